#include "query_text.h"

#include <algorithm>
#include <bit>

namespace temarik {

namespace {

// Bytes are held one to a UTF-16 unit, so the rules use one kind of string.
void AppendUtf8(std::u16string& bytes, char32_t c) {
    const int more = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    // The lead byte has as many bits set on top as the sequence has bytes.
    bytes += static_cast<char16_t>(more == 0 ? c : (0xFF00 >> (more + 1) & 0xFF) | c >> (6 * more));
    for (int k = more - 1; k >= 0; --k)
        bytes += static_cast<char16_t>(0x80 | (c >> (6 * k) & 0x3F));
}

// The character at `at`, moving past it; a lone surrogate reads as U+FFFD,
// as the browsers encode it.
char32_t NextCharacter(std::u16string_view text, std::size_t& at) {
    const char32_t c = text[at++];
    if (c < 0xD800 || c > 0xDFFF) return c;
    if (c <= 0xDBFF && at < text.size() && text[at] >= 0xDC00 && text[at] <= 0xDFFF)
        return 0x10000 + ((c - 0xD800) << 10) + (text[at++] - 0xDC00);
    return 0xFFFD;
}

// Bytes of UTF-8 read as the browsers read them: each ill-formed part, as
// far as it could have begun a character, is one U+FFFD. The bounds of the
// second byte keep out overlong forms, surrogates and code points past
// U+10FFFF.
std::u16string FromUtf8(std::u16string_view bytes) {
    std::u16string text;
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned lead = bytes[i++];
        // A lead byte has as many bits set on top as its sequence has bytes.
        const int more = lead < 0x80                  ? 0
                         : lead < 0xC2 || lead > 0xF4 ? -1
                                                      : std::countl_one(lead << 24) - 1;
        char32_t c = more < 0 ? 0xFFFD : lead & (0x7F >> more);
        unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        for (int k = 0; k < more; ++k, low = 0x80, high = 0xBF) {
            if (i == bytes.size() || bytes[i] < low || bytes[i] > high) {
                c = 0xFFFD;
                break;
            }
            c = c << 6 | (bytes[i++] & 0x3F);
        }
        if (c > 0xFFFF) text += static_cast<char16_t>(0xD7C0 + (c >> 10));
        text += static_cast<char16_t>(c > 0xFFFF ? 0xDC00 | (c & 0x3FF) : c);
    }
    return text;
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    c |= 0x20;
    return c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
}

// A name or a value as it reads; a '%' without two hex digits after it
// stands for itself.
std::u16string Decoded(std::u16string_view part) {
    std::u16string bytes;
    for (std::size_t i = 0; i < part.size();) {
        const int high = part[i] == u'%' && i + 2 < part.size() ? HexValue(part[i + 1]) : -1;
        const int low = high < 0 ? -1 : HexValue(part[i + 2]);
        if (low >= 0) {
            bytes += static_cast<char16_t>(high * 16 + low);
            i += 3;
        } else if (part[i] == u'+') {
            bytes += u' ';
            ++i;
        } else {
            AppendUtf8(bytes, NextCharacter(part, i));
        }
    }
    return FromUtf8(bytes);
}

void AppendEncoded(std::u16string& query, std::u16string_view text) {
    std::u16string bytes;
    for (std::size_t i = 0; i < text.size();) AppendUtf8(bytes, NextCharacter(text, i));
    constexpr std::u16string_view kHex = u"0123456789ABCDEF";
    for (const char16_t b : bytes) {
        const char16_t letter = b | 0x20;
        if ((letter >= u'a' && letter <= u'z') || (b >= u'0' && b <= u'9') || b == u'*' ||
            b == u'-' || b == u'.' || b == u'_') {
            query += b;
        } else if (b == u' ') {
            query += u'+';
        } else {
            query += {u'%', kHex[b >> 4], kHex[b & 0xF]};
        }
    }
}

// The next pair of a written query that is not empty, taken off its front;
// "" when there is none.
std::u16string_view NextPair(std::u16string_view& query) {
    std::u16string_view pair;
    while (pair.empty() && !query.empty()) {
        pair = query.substr(0, query.find(u'&'));
        query.remove_prefix(std::min(pair.size() + 1, query.size()));
    }
    return pair;
}

void AppendPart(std::u16string& pairs, std::u16string_view part) {
    pairs += {static_cast<char16_t>(part.size() >> 16), static_cast<char16_t>(part.size())};
    pairs += part;
}

// The next name or value of the pairs as held, taken off their front.
std::u16string_view NextPart(std::u16string_view& pairs) {
    const std::size_t size = std::size_t{pairs[0]} << 16 | pairs[1];
    const std::u16string_view part = pairs.substr(2, size);
    pairs.remove_prefix(2 + size);
    return part;
}

}  // namespace

QueryText::QueryText(std::u16string_view query) {
    if (query.starts_with(u'?')) query.remove_prefix(1);
    while (!query.empty()) {
        const std::u16string_view pair = NextPair(query);
        if (pair.empty()) break;
        const std::size_t equals = std::min(pair.find(u'='), pair.size());
        AppendPart(pairs_, Decoded(pair.substr(0, equals)));
        AppendPart(pairs_, Decoded(pair.substr(std::min(equals + 1, pair.size()))));
    }
}

std::optional<std::u16string_view> QueryText::Value(std::u16string_view name) const {
    for (std::u16string_view rest = pairs_; !rest.empty();) {
        const std::u16string_view named = NextPart(rest), value = NextPart(rest);
        if (named == name) return value;
    }
    return std::nullopt;
}

void QueryText::Put(std::u16string_view name, std::optional<std::u16string_view> value) {
    std::u16string pairs;
    const auto put = [&] {
        AppendPart(pairs, name);
        AppendPart(pairs, *value);
        value.reset();
    };
    for (std::u16string_view rest = pairs_; !rest.empty();) {
        const std::u16string_view named = NextPart(rest), given = NextPart(rest);
        if (named != name) {
            AppendPart(pairs, named);
            AppendPart(pairs, given);
        } else if (value) {
            put();
        }
    }
    if (value) put();
    pairs_ = std::move(pairs);
}

std::u16string QueryText::Text() const {
    std::u16string query;
    for (std::u16string_view rest = pairs_; !rest.empty();) {
        if (!query.empty()) query += u'&';
        AppendEncoded(query, NextPart(rest));
        query += u'=';
        AppendEncoded(query, NextPart(rest));
    }
    return query;
}

}  // namespace temarik
