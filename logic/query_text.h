#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace temarik {

// A page's query as the browser reads it (URLSearchParams): its pairs in
// order, each name and value decoded, the browser's reading of the address
// being the one the rules take. The page hands them in as one text.
class QueryText {
public:
    // The pairs as the page hands them in (rules.js writes them): each name
    // and value after its length in two units.
    explicit QueryText(std::u16string pairs = u"");
    // One pair more, after those there are.
    void Add(std::u16string_view name, std::u16string_view value);

    // The value of the first pair of that name; nothing when none has it.
    std::optional<std::u16string_view> Value(std::u16string_view name) const;

private:
    std::u16string pairs_;
};

}  // namespace temarik
