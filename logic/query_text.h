#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace temarik {

// A page's query as the browsers' URLSearchParams holds it, so that what
// the page's address says and what the rules take from it are one text:
// '&' parts the pairs (empty ones dropped), the first '=' a name from its
// value, '+' stands for a blank and %XX for a byte of UTF-8, each
// ill-formed part of which reads as U+FFFD. Written back as URLSearchParams
// writes it, so a query the rules change reads as it would had the page
// changed it: blanks as '+', every byte but an ASCII letter, digit or one
// of "*-._" as %XX, each name with its '='.
class QueryText {
public:
    // A leading '?' is skipped.
    explicit QueryText(std::u16string_view query);

    // The value of the first pair of that name; nothing when none has it.
    std::optional<std::u16string_view> Value(std::u16string_view name) const;
    // The first pair of that name takes the value, or goes last when there
    // is none; any other pair of that name goes. Without a value, every
    // pair of the name goes.
    void Put(std::u16string_view name, std::optional<std::u16string_view> value);

    // "name=value&…", without the '?'.
    std::u16string Text() const;

private:
    // Each pair's name and value as they read, one after the other, each
    // after its length in two units.
    std::u16string pairs_;
};

}  // namespace temarik
