#include "query_text.h"

namespace temarik {

namespace {

void AppendPart(std::u16string& pairs, std::u16string_view part) {
    pairs += {static_cast<char16_t>(part.size() >> 16), static_cast<char16_t>(part.size())};
    pairs += part;
}

// The next name or value of the pairs as held, taken off their front;
// nothing where the pairs are cut short, which ends them.
std::optional<std::u16string_view> NextPart(std::u16string_view& pairs) {
    if (pairs.size() < 2) return std::nullopt;
    const std::size_t size = std::size_t{pairs[0]} << 16 | pairs[1];
    if (pairs.size() - 2 < size) return std::nullopt;
    const std::u16string_view part = pairs.substr(2, size);
    pairs.remove_prefix(2 + size);
    return part;
}

}  // namespace

QueryText::QueryText(std::u16string pairs) : pairs_(std::move(pairs)) {}

void QueryText::Add(std::u16string_view name, std::u16string_view value) {
    AppendPart(pairs_, name);
    AppendPart(pairs_, value);
}

std::optional<std::u16string_view> QueryText::Value(std::u16string_view name) const {
    for (std::u16string_view rest = pairs_;;) {
        const std::optional<std::u16string_view> named = NextPart(rest), value = NextPart(rest);
        if (!value) return std::nullopt;
        if (*named == name) return value;
    }
}

}  // namespace temarik
