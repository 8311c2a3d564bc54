/*
 * Turns a pasted prefilled-form link into a FormTarget (the service, the form's id and the
 * question keys), packs that target into a short checked code and back, and builds the address
 * that opens the form with a result filled in. ReadFormLink takes the link apart in stages, host,
 * then path, then query, and stops at the first stage that refuses it, with words for the teacher.
 * FormCode and ReadFormCode are each other's inverse. They and FormAddress let a target through
 * only if IsWellFormed accepts it, which is what allows ids and keys to go into an address
 * unescaped. Nothing is kept between calls: the target under construction is passed from step to
 * step.
 */
#include "form_link.h"

#include <algorithm>
#include <array>

#include "joined_text.h"
#include "problem_text.h"
#include "text_folding.h"

namespace temarik {

namespace {

// ---- The strict shapes of what a form's link names. Nothing outside them
// is ever put into an address, so none of it needs escaping there.

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsHexDigit(char16_t c) {
    return IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
bool IsGoogleIdChar(char16_t c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'-' || c == u'_';
}
bool IsMicrosoftIdChar(char16_t c) { return IsGoogleIdChar(c) || c == u'.'; }
// Leaves everything but A to Z as it is, so a full-width letter has to be folded to ASCII before
// it comes here.
char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Both bounds are inclusive and count UTF-16 units. A shortest of 1 is what refuses an empty tail,
// such as the key "r" with nothing after it.
bool Shaped(std::u16string_view text, std::size_t shortest, std::size_t longest,
            bool (*allowed)(char16_t)) {
    if (text.size() < shortest || text.size() > longest) return false;
    for (const char16_t c : text)
        if (!allowed(c)) return false;
    return true;
}

// Google's published form ids are 56 characters ("1FAIpQLS…"), its question
// keys "entry." and a number of up to 10 digits; Microsoft's form ids are
// base64 text of 80 or so, its question keys "r" and 32 hex digits. Each
// bound leaves room around what the services make today.
bool IsFormId(FormService service, std::u16string_view id) {
    return service == FormService::Google ? Shaped(id, 20, 120, IsGoogleIdChar)
                                          : Shaped(id, 16, 200, IsMicrosoftIdChar);
}

// FormCode leaves this prefix out of the code and ReadFormCode puts it back, so changing it
// changes what existing codes mean.
std::u16string_view KeyPrefix(FormService service) {
    return service == FormService::Google ? u"entry." : u"r";
}

bool IsKeyTail(FormService service, std::u16string_view tail) {
    return service == FormService::Google ? Shaped(tail, 1, 12, IsAsciiDigit)
                                          : Shaped(tail, 8, 64, IsHexDigit);
}

bool IsQuestionKey(FormService service, std::u16string_view key) {
    const std::u16string_view prefix = KeyPrefix(service);
    // The comparison has to come first: substr throws when it starts past the end, and a key equal
    // to the prefix so far is at least as long as it.
    return key.substr(0, prefix.size()) == prefix && IsKeyTail(service, key.substr(prefix.size()));
}

// ---- The four questions a result fills.

enum class Field { Result, Number, Score, Wrong };
// This order is the order of the keys inside a form's code. Reordering it would give the keys of
// codes already made to the wrong fields, with their check still matching. The enum's own values
// also index kNames, kWhat and the values in AddressKeeping, so those tables must follow it.
constexpr std::array<Field, 4> kFields{Field::Result, Field::Number, Field::Score, Field::Wrong};

// The key of a field's question, for reading or for writing.
template <typename Target>
auto& KeyOf(Target& target, Field field) {
    // Target is deduced const or not, so this one switch both reads a key and hands out a
    // reference to assign to. Wrong leaves the switch for the last return, so every path returns a
    // key.
    switch (field) {
        case Field::Result:
            return target.resultKey;
        case Field::Number:
            return target.numberKey;
        case Field::Score:
            return target.scoreKey;
        case Field::Wrong:
            break;
    }
    return target.wrongKey;
}

// Only the result's key is required. The other three may be empty, and empty keys do not count as
// equal to one another; two filled fields may not share a question.
bool IsWellFormed(const FormTarget& target) {
    if (!IsFormId(target.service, target.formId) || target.resultKey.empty()) return false;
    for (const Field field : kFields) {
        const std::u16string& key = KeyOf(target, field);
        if (key.empty()) continue;
        if (!IsQuestionKey(target.service, key)) return false;
        for (const Field other : kFields)
            if (other != field && KeyOf(target, other) == key) return false;
    }
    return true;
}

// ---- UTF-8, as addresses carry text. Its bytes are held one to a UTF-16
// unit: the rules then use one kind of string only, which keeps a second
// one's code out of the page's WebAssembly.

void AppendUtf8(std::u16string& bytes, char32_t c) {
    auto add = [&bytes](char32_t byte) { bytes += static_cast<char16_t>(byte); };
    if (c < 0x80) {
        add(c);
    } else if (c < 0x800) {
        add(0xC0 | (c >> 6));
        add(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // け (U+3051) goes this way: 0x3051 >> 12 is 3, giving E3, the middle six bits are 0x01,
        // giving 81, and the last six are 0x11, giving 91.
        add(0xE0 | (c >> 12));
        add(0x80 | ((c >> 6) & 0x3F));
        add(0x80 | (c & 0x3F));
    } else {
        add(0xF0 | (c >> 18));
        add(0x80 | ((c >> 12) & 0x3F));
        add(0x80 | ((c >> 6) & 0x3F));
        add(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& text, char32_t c) {
    if (c < 0x10000) {
        text += static_cast<char16_t>(c);
        return;
    }
    // Beyond U+FFFF a character takes two units: U+1F600 less 0x10000 is 0xF600, whose upper part
    // 0x3D gives D83D and whose lower ten bits 0x200 give DE00.
    text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
}

// The character at `at`, moving past it; a lone surrogate reads as U+FFFD.
char32_t NextCharacter(std::u16string_view text, std::size_t& at) {
    // Needs `at` to be inside the text; both callers loop on that condition.
    const char16_t c = text[at++];
    if (c < 0xD800 || c > 0xDFFF) return c;
    // The second unit is consumed only when it completes the pair, so a high surrogate before an
    // ordinary character costs that character nothing.
    if (c <= 0xDBFF && at < text.size() && text[at] >= 0xDC00 && text[at] <= 0xDFFF)
        return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[at++] - 0xDC00);
    return 0xFFFD;
}

// How many bytes follow a sequence's first; -1 for a byte no sequence
// starts with.
int FollowingBytes(char16_t lead) {
    if (lead < 0x80) return 0;
    // C0 and C1 are left out because they could only begin overlong forms, and F5 upwards because
    // they would lead past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return -1;
}

// Strict: an overlong form, a surrogate, a value past U+10FFFF or a cut
// sequence is no text at all.
std::optional<std::u16string> Utf16FromUtf8(std::u16string_view bytes) {
    std::u16string text;
    for (std::size_t i = 0; i < bytes.size();) {
        const char16_t lead = bytes[i++];
        const int more = FollowingBytes(lead);
        // Tested before any following byte is read. The subtraction cannot wrap, as i never passes
        // the size.
        if (more < 0 || bytes.size() - i < static_cast<std::size_t>(more)) return std::nullopt;
        // The shift leaves only the lead's own value bits: 0x1F for one following byte, 0x0F for
        // two, 0x07 for three.
        char32_t c = more == 0 ? lead : lead & (0x3F >> more);
        for (int k = 0; k < more; ++k) {
            const char16_t next = bytes[i++];
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // The least value each length may carry, by the number of following bytes. E0 80 AF
        // decodes to 0x2F, below the 0x800 three bytes must reach, and is refused as overlong.
        constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (c < kLeast[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        AppendUtf16(text, c);
    }
    return text;
}

// Only for a character IsHexDigit has accepted: anything else gives a meaningless number. "B"
// becomes "b" and then 11.
int HexValue(char16_t c) {
    if (IsAsciiDigit(c)) return c - u'0';
    return AsciiLower(c) - u'a' + 10;
}

// A query value as a form reads it: "+" a blank, "%XX" a byte of UTF-8.
// What the paste holds unencoded (a browser's address bar may show けっか as
// itself) stands for itself. nullopt where it is no text.
std::optional<std::u16string> QueryValueText(std::u16string_view value) {
    // Bytes are gathered for the whole value and decoded once at the end, because one character is
    // usually spread over several "%XX". Both "%E3%81%91" and a plain け leave the same three bytes
    // here.
    std::u16string bytes;
    for (std::size_t i = 0; i < value.size();) {
        const char16_t c = value[i];
        if (c == u'%') {
            // The size is tested first so that a "%" or "%4" at the very end is refused without
            // reading past it.
            if (value.size() - i < 3 || !IsHexDigit(value[i + 1]) || !IsHexDigit(value[i + 2]))
                return std::nullopt;
            bytes += static_cast<char16_t>(HexValue(value[i + 1]) * 16 + HexValue(value[i + 2]));
            i += 3;
        } else if (c == u'+') {
            bytes += u' ';
            ++i;
        } else {
            AppendUtf8(bytes, NextCharacter(value, i));
        }
    }
    return Utf16FromUtf8(bytes);
}

// Takes one byte of UTF-8. A byte from 0x80 up matches none of these, so all of a Japanese
// character is escaped, as are "&", "=" and "#", which would otherwise end a value early. A blank
// becomes "%20", not "+".
bool IsUnreserved(char16_t b) {
    return IsAsciiLetter(b) || IsAsciiDigit(b) || b == '-' || b == '.' || b == '_' || b == '~';
}

std::u16string PercentEncoded(std::u16string_view text) {
    std::u16string bytes;
    for (std::size_t i = 0; i < text.size();) AppendUtf8(bytes, NextCharacter(text, i));
    constexpr std::u16string_view kHex = u"0123456789ABCDEF";
    std::u16string encoded;
    for (const char16_t b : bytes) {
        if (IsUnreserved(b)) {
            encoded += b;
        } else {
            encoded += u'%';
            // Both indexes stay below 16, as AppendUtf8 puts no more than one byte in each unit.
            // 「、」 comes out as "%E3%80%81", the 9 characters FormAddress counts on.
            encoded += kHex[b >> 4];
            encoded += kHex[b & 0xF];
        }
    }
    return encoded;
}

// ---- The marker words, every spelling taken, after folding: full-width to
// ASCII, ASCII to lower case, katakana to hiragana. Half-width katakana is
// spelled out, as its voiced marks are characters of their own.

struct Marker {
    Field field;
    std::u16string_view spelling;
};
// A spelling is compared with an answer already folded, so it must be written here in folded form:
// an entry "KEKKA" or "ケッカ" would never match, while a teacher's answer typed either way does.
constexpr Marker kMarkers[] = {
    {Field::Result, u"けっか"},  {Field::Result, u"結果"},     {Field::Result, u"kekka"},
    {Field::Result, u"ｹｯｶ"},     {Field::Number, u"ばんごう"}, {Field::Number, u"番号"},
    {Field::Number, u"bangou"},  {Field::Number, u"bangoh"},   {Field::Number, u"bango"},
    {Field::Number, u"ﾊﾞﾝｺﾞｳ"},  {Field::Score, u"てんすう"},  {Field::Score, u"点数"},
    {Field::Score, u"tensuu"},   {Field::Score, u"tensu"},     {Field::Score, u"ﾃﾝｽｳ"},
    {Field::Wrong, u"まちがい"}, {Field::Wrong, u"間違い"},    {Field::Wrong, u"machigai"},
    {Field::Wrong, u"ﾏﾁｶﾞｲ"},
};

// What may stand around a marker as the teacher typed it: blanks, and the
// brackets or quotes the instructions show it in.
bool IsAroundMarker(char16_t folded) {
    return std::u16string_view(u" \t\u00a0「」『』\"'\u201c\u201d\u2018\u2019").find(folded) !=
           std::u16string_view::npos;
}

char16_t FoldedForMarker(char16_t c) {
    constexpr char16_t kKatakanaFirst = 0x30A1, kKatakanaLast = 0x30F6, kToHiragana = 0x60;
    // Each katakana in this range stands 0x60 above its hiragana: ケ (U+30B1) becomes け (U+3051).
    if (c >= kKatakanaFirst && c <= kKatakanaLast) return static_cast<char16_t>(c - kToHiragana);
    return AsciiLower(FoldToAscii(c));
}

std::optional<Field> MarkerOf(std::u16string_view answer) {
    std::u16string folded;
    for (const char16_t c : answer) folded += FoldedForMarker(c);
    // A view into `folded`, trimmed without copying. What is left must equal a spelling whole:
    // 「けっか」 in its brackets is a marker, an answer that merely contains けっか is not.
    std::u16string_view word = folded;
    while (!word.empty() && IsAroundMarker(word.front())) word.remove_prefix(1);
    while (!word.empty() && IsAroundMarker(word.back())) word.remove_suffix(1);
    for (const Marker& marker : kMarkers)
        if (word == marker.spelling) return marker.field;
    return std::nullopt;
}

// The one spelling shown to the teacher for each field, whichever spelling was typed. Indexed by
// the field's value.
std::u16string_view MarkerName(Field field) {
    constexpr std::u16string_view kNames[] = {u"けっか", u"ばんごう", u"てんすう", u"まちがい"};
    return kNames[static_cast<int>(field)];
}

// ---- The words for the teacher.

FormLinkReading Refused(FormLinkProblem problem) {
    // The words point at literals until the return copies them. The two problems that must name a
    // field, MarkerTwice and TwoMarkersOneQuestion, have functions of their own below.
    std::u16string_view words;
    switch (problem) {
        case FormLinkProblem::Empty:
            words = u"フォームの事前入力した URL を貼ってください。";
            break;
        case FormLinkProblem::NotAnAddress:
            words =
                u"アドレスとして読めません。フォームで作ったリンクを、https:// から終わりまで"
                u"そのまま貼ってください。";
            break;
        case FormLinkProblem::NotHttps:
            words = u"https:// で始まるフォームのアドレスだけを使えます。";
            break;
        case FormLinkProblem::HostNotTaken:
            words =
                u"フォームのアドレスではありません。使えるのは Google フォーム"
                u"（docs.google.com）と Microsoft Forms（forms.office.com、"
                u"forms.microsoft.com、forms.cloud.microsoft）のアドレスです。";
            break;
        case FormLinkProblem::NotAnAnswerPage:
            words =
                u"フォームに答えるページのアドレスではありません。Google フォームは"
                u"「事前入力した URL を取得」、Microsoft Forms は「事前入力済み URL を取得」で"
                u"作ったリンクを貼ってください。";
            break;
        case FormLinkProblem::NoPrefilledAnswers:
            words =
                u"このリンクには事前入力した答えが入っていません（forms.gle などの短いリンクも"
                u"同じです）。結果を入れる質問に「けっか」と入れて、事前入力したリンクを"
                u"作ってください。";
            break;
        case FormLinkProblem::NoResultMarker:
            words =
                u"「けっか」と入れた質問が見つかりません。結果を入れる質問の答えに「けっか」と"
                u"入れてください。番号・点数・まちがえた問題も別の質問に入れるなら、それぞれ"
                u"「ばんごう」「てんすう」「まちがい」と入れます。";
            break;
        // Reached for CharactersNotAllowed. A new FormLinkProblem without a case of its own would
        // get these words too.
        default:
            words =
                u"フォームの ID か質問の名前が、フォームの作るリンクの形になっていません。"
                u"リンクを書きかえずに、そのまま貼ってください。";
            break;
    }
    return {std::nullopt, problem, std::u16string(words)};
}

FormLinkReading MarkerTwice(Field field) {
    return {std::nullopt, FormLinkProblem::MarkerTwice,
            Joined({u"「", MarkerName(field),
                    u"」と入れた質問が 2 つあります。1 つの質問だけに入れてください。"})};
}

FormLinkReading TwoMarkersOneQuestion(Field first, Field second) {
    return {std::nullopt, FormLinkProblem::TwoMarkersOneQuestion,
            Joined({u"1 つの質問に「", MarkerName(first), u"」と「", MarkerName(second),
                    u"」の両方が入っています。1 つの質問には 1 つだけ入れてください。"})};
}

// Says what was understood, so that the teacher can see which questions will be filled. With
// number and score keys the bracket reads 「（番号・点数も別の質問に入ります）」; with neither these nor the wrong
// places it is left out.
std::u16string FoundWords(const FormTarget& target, bool otherAnswers) {
    // The result's entry is blank because the fixed part of the sentence already names it; it
    // holds the place so that the field's value can be the index.
    constexpr std::u16string_view kWhat[] = {u"", u"番号", u"点数", u"まちがえた問題"};
    std::u16string also;
    for (const Field field : {Field::Number, Field::Score, Field::Wrong}) {
        if (KeyOf(target, field).empty()) continue;
        if (!also.empty()) also += u'・';
        also += kWhat[static_cast<int>(field)];
    }
    return Joined({target.service == FormService::Google ? u"Google フォームです。"
                                                         : u"Microsoft Forms です。",
                   u"結果は「けっか」の質問に入ります", also.empty() ? u"" : u"（", also,
                   also.empty() ? u"" : u"も別の質問に入ります）", u"。",
                   otherAnswers ? u"ほかの質問に事前入力した答えは使いません。" : u""});
}

// ---- The link taken apart.

struct LinkParts {
    std::u16string host;  // in lower case
    // Views into the pasted text, valid only as long as that is. The host is a string of its own
    // because it is changed to lower case.
    std::u16string_view path, query;
};

// Besides the ASCII blanks, these are the full-width blank, the no-break space and the byte order
// mark, which can come along unseen with a paste.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u3000' ||
           c == u'\u00a0' || c == u'\ufeff';
}

std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsSchemeChar(char16_t c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'+' || c == u'-' || c == u'.';
}

// A blank, a control character or a backslash inside is no address: a
// browser reads "\" as "/", which would put a host where none is seen.
bool HasForbiddenCharacter(std::u16string_view text) {
    // The first test also covers every control character below the blank. The link is trimmed
    // before this, so a blank found here stands inside it.
    for (const char16_t c : text)
        if (c <= u' ' || c == 0x7F || c == u'\\' || IsBlank(c)) return true;
    return false;
}

// Returns the problem, or nullopt when the link was split. The host is appended to, so `parts`
// must come in empty.
std::optional<FormLinkProblem> SplitLink(std::u16string_view text, LinkParts& parts) {
    if (HasForbiddenCharacter(text)) return FormLinkProblem::NotAnAddress;
    const std::size_t colon = text.find(u':');
    if (colon == std::u16string_view::npos || colon == 0 || !IsAsciiLetter(text[0]))
        return FormLinkProblem::NotAnAddress;
    std::u16string scheme;
    for (const char16_t c : text.substr(0, colon)) {
        if (!IsSchemeChar(c)) return FormLinkProblem::NotAnAddress;
        scheme += AsciiLower(c);
    }
    // A well-formed scheme other than https gets its own words, while text with no scheme at all
    // was refused above as no address. "HTTPS" passes, as it was put in lower case.
    if (scheme != u"https") return FormLinkProblem::NotHttps;
    if (text.substr(colon + 1, 2) != u"//") return FormLinkProblem::NotAnAddress;
    // Cannot start past the end, since the "//" after the colon has just been matched.
    std::u16string_view rest = text.substr(colon + 3);
    const std::size_t fragment = rest.find(u'#');
    if (fragment != std::u16string_view::npos) rest = rest.substr(0, fragment);
    // find_first_of gives npos when nothing follows the host; the minimum turns that into the
    // whole rest.
    const std::size_t hostEnd = std::min(rest.find_first_of(u"/?"), rest.size());
    // ":" and "@" are not among the characters taken, so a host with a port or with a user name
    // before it is refused, not cut down to the part that looks familiar.
    for (const char16_t c : rest.substr(0, hostEnd)) {
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != u'.' && c != u'-')
            return FormLinkProblem::HostNotTaken;
        parts.host += AsciiLower(c);
    }
    rest = rest.substr(hostEnd);
    const std::size_t question = std::min(rest.find(u'?'), rest.size());
    parts.path = rest.substr(0, question);
    // Capped so that a link without "?" gives an empty query. For "/forms/x?a=1" the question mark
    // is at 8: the path is "/forms/x" and the query "a=1".
    parts.query = rest.substr(std::min(question + 1, rest.size()));
    return std::nullopt;
}

std::optional<FormService> ServiceOf(std::u16string_view host) {
    // The whole host must match, so a longer name containing one of these is not taken. The
    // short-link host is recognised only so that ReadGooglePath can say its links carry no
    // answers.
    if (host == u"docs.google.com" || host == u"forms.gle") return FormService::Google;
    if (host == u"forms.office.com" || host == u"forms.microsoft.com" ||
        host == u"forms.cloud.microsoft")
        return FormService::Microsoft;
    return std::nullopt;
}

// The text before the first `separator`, taken off the front of `text`
// with the separator; all of it where there is none.
std::u16string_view TakePiece(std::u16string_view& text, char16_t separator) {
    // From "a&b" this returns "a" and leaves "b". "a&" and "a" both leave nothing, so a caller
    // cannot tell from the rest whether the separator was there.
    const std::size_t at = std::min(text.find(separator), text.size());
    const std::u16string_view piece = text.substr(0, at);
    text.remove_prefix(std::min(at + 1, text.size()));
    return piece;
}

// Leaves the text untouched when the prefix is not there, which lets a caller try an optional part
// and carry on.
bool TakePrefix(std::u16string_view& text, std::u16string_view prefix) {
    if (text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Google's answering page: /forms/d/e/<id>/viewform, or with /u/<n>/ after
// "forms" when the teacher was signed in to more than one account (which
// the address built later leaves out, as it names the teacher's account).
std::optional<FormLinkProblem> ReadGooglePath(const LinkParts& parts, FormTarget& target) {
    if (parts.host == u"forms.gle") return FormLinkProblem::NoPrefilledAnswers;
    std::u16string_view path = parts.path;
    if (!TakePrefix(path, u"/forms/")) return FormLinkProblem::NotAnAnswerPage;
    // From "u/1/d/e/…" this takes "u/", then "1" with its slash, leaving "d/e/…" as if the account
    // part had never been there. A path without "u/" skips the shape test.
    if (TakePrefix(path, u"u/") && !Shaped(TakePiece(path, u'/'), 1, 2, IsAsciiDigit))
        return FormLinkProblem::NotAnAnswerPage;
    if (!TakePrefix(path, u"d/e/")) return FormLinkProblem::NotAnAnswerPage;
    const std::u16string_view id = TakePiece(path, u'/');
    // What follows the id is tested before the id itself, so another page of the form is reported
    // as the wrong page and not as a malformed id.
    if (path != u"viewform") return FormLinkProblem::NotAnAnswerPage;
    if (!IsFormId(FormService::Google, id)) return FormLinkProblem::CharactersNotAllowed;
    target.formId = id;
    return std::nullopt;
}

bool SameLetters(std::u16string_view text, std::u16string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (AsciiLower(text[i]) != lower[i]) return false;
    return true;
}

// Microsoft's answering page, in the case the link gives it; its short
// links /r/… and /e/… hold no answers.
std::optional<FormLinkProblem> ReadMicrosoftPath(const LinkParts& parts) {
    // The form's id is in the query here, not in the path, so the target still has none after
    // this; ReadQuery fills it in.
    if (SameLetters(parts.path, u"/pages/responsepage.aspx")) return std::nullopt;
    if (SameLetters(parts.path.substr(0, 3), u"/r/") ||
        SameLetters(parts.path.substr(0, 3), u"/e/"))
        return FormLinkProblem::NoPrefilledAnswers;
    return FormLinkProblem::NotAnAnswerPage;
}

// Lets ReadFormLink tell a link with nothing filled in from one whose answers hold no けっか, as the
// teacher needs different advice for each.
struct QueryFindings {
    bool otherAnswers = false;
    bool anyMarker = false;
};

// Returns a refusal, or nullopt to go on, whether the parameter was taken or passed over.
std::optional<FormLinkReading> TakeParameter(std::u16string_view key, std::u16string_view value,
                                             FormTarget& target, QueryFindings& found) {
    const std::optional<std::u16string> answer = QueryValueText(value);
    const std::optional<Field> field = answer ? MarkerOf(*answer) : std::nullopt;
    const bool question = IsQuestionKey(target.service, key);
    if (!field) {
        // An answer that is no marker, or no readable text, counts as another answer if its key is
        // a question's. A parameter like "usp=pp_url" is neither and leaves no trace.
        found.otherAnswers = found.otherAnswers || question;
        return std::nullopt;
    }
    if (!question) return Refused(FormLinkProblem::CharactersNotAllowed);
    // Tested before the key is stored, so a second question with the same marker never replaces
    // the first.
    if (!KeyOf(target, *field).empty()) return MarkerTwice(*field);
    // The same question can come twice with different markers, as when it takes several answers.
    // An empty key cannot match here, as `key` has passed IsQuestionKey.
    for (const Field other : kFields)
        if (KeyOf(target, other) == key) return TwoMarkersOneQuestion(other, *field);
    KeyOf(target, *field) = std::u16string(key);
    found.anyMarker = true;
    return std::nullopt;
}

std::optional<FormLinkReading> ReadQuery(std::u16string_view query, FormTarget& target,
                                         QueryFindings& found) {
    bool idSeen = false;
    while (!query.empty()) {
        const std::u16string_view parameter = TakePiece(query, u'&');
        if (parameter.empty()) continue;
        // A parameter without "=" is all key, with an empty value.
        const std::size_t equals = std::min(parameter.find(u'='), parameter.size());
        const std::u16string_view key = parameter.substr(0, equals);
        const std::u16string_view value = parameter.substr(std::min(equals + 1, parameter.size()));
        if (target.service == FormService::Microsoft && key == u"id") {
            // The id is tested as written, without decoding, so one holding "%" is refused. A
            // second id is refused as well, since nothing says which of the two forms is meant.
            if (idSeen || !IsFormId(FormService::Microsoft, value))
                return Refused(FormLinkProblem::CharactersNotAllowed);
            idSeen = true;
            target.formId = value;
            continue;
        }
        if (std::optional<FormLinkReading> refused = TakeParameter(key, value, target, found))
            return refused;
    }
    // Google's id was set from the path before this, so only a Microsoft link without "id" ends
    // here.
    if (target.formId.empty()) return Refused(FormLinkProblem::NotAnAnswerPage);
    return std::nullopt;
}

// ---- The code's check: FNV-1a over the code's other characters, as four
// base-36 digits.

constexpr std::u16string_view kBase36 = u"0123456789abcdefghijklmnopqrstuvwxyz";

std::u16string CheckOf(char16_t letter, std::u16string_view body) {
    std::uint32_t hash = 2166136261u;
    auto mix = [&hash](char16_t c) {
        hash ^= c;
        // The product is meant to wrap at 32 bits, which unsigned arithmetic guarantees; another
        // width would give other checks and refuse existing codes.
        hash *= 16777619u;
    };
    mix(letter);
    for (const char16_t c : body) mix(c);
    std::uint32_t rest = hash % (36u * 36u * 36u * 36u);
    std::u16string check(4, u'0');
    // Filled from the last digit back, with leading zeros kept so that the check always has four
    // characters: 50 becomes "001e", as 50 is 1 × 36 + 14.
    for (int i = 3; i >= 0; --i, rest /= 36) check[i] = kBase36[rest % 36];
    return check;
}

// ReadFormCode tests for these same two letters, so a change here needs one there.
char16_t ServiceLetter(FormService service) { return service == FormService::Google ? u'g' : u'm'; }

// ---- The address.

std::u16string AddressKeeping(const FormTarget& target, const FormResult& result,
                              std::size_t slipsKept, std::size_t placesKept) {
    // The page is rebuilt from the service and id alone, so a Microsoft link goes to this one host
    // whichever of the three was pasted, and other parameters of the paste are gone.
    std::u16string address =
        target.service == FormService::Google
            ? Joined(
                  {u"https://docs.google.com/forms/d/e/", target.formId, u"/viewform?usp=pp_url"})
            : Joined({u"https://forms.office.com/Pages/ResponsePage.aspx?id=", target.formId});
    // In the order of Field, whose value is the index below. With nothing wrong the last is なし, so
    // the question still gets an answer.
    const std::u16string values[] = {
        ResultLineKeeping(result, slipsKept, placesKept),
        NumberText(static_cast<int>(result.sheetNumber)),
        NumberText(result.rightFirstTime),
        result.wrongPlaces.empty() ? u"なし" : WrongPlacesText(result, placesKept),
    };
    for (const Field field : kFields) {
        const std::u16string& key = KeyOf(target, field);
        if (key.empty()) continue;
        // Only the value is encoded. The key needs no escaping because the caller has put the
        // target through IsWellFormed. The "&" always fits, as both openings already hold a "?"
        // with a parameter.
        address.append(Joined({u"&", key, u"=", PercentEncoded(values[static_cast<int>(field)])}));
    }
    return address;
}

}  // namespace

FormLinkReading ReadFormLink(std::u16string_view pasted) {
    const std::u16string_view text = Trimmed(pasted);
    if (text.empty()) return Refused(FormLinkProblem::Empty);
    LinkParts parts;
    if (const std::optional<FormLinkProblem> problem = SplitLink(text, parts))
        return Refused(*problem);
    const std::optional<FormService> service = ServiceOf(parts.host);
    if (!service) return Refused(FormLinkProblem::HostNotTaken);
    FormTarget target;
    // Set before the query is read, because the shapes of keys and ids depend on the service.
    target.service = *service;
    const std::optional<FormLinkProblem> pathProblem =
        *service == FormService::Google ? ReadGooglePath(parts, target) : ReadMicrosoftPath(parts);
    if (pathProblem) return Refused(*pathProblem);
    QueryFindings found;
    if (std::optional<FormLinkReading> refused = ReadQuery(parts.query, target, found))
        return *refused;
    // Must come before the test for the result's key: a link with no answers at all lacks that key
    // too and would get the wrong advice. A link with only ばんごう filled in passes this and is
    // refused by the next test.
    if (!found.anyMarker && !found.otherAnswers)
        return Refused(FormLinkProblem::NoPrefilledAnswers);
    if (target.resultKey.empty()) return Refused(FormLinkProblem::NoResultMarker);
    return {target, FormLinkProblem::None, FoundWords(target, found.otherAnswers)};
}

// The code is the service's letter, the four-digit check, then the body. A Google target with
// result key "entry.12" and score key "entry.34" has the body ".12..34.." followed by its id. An
// ill-formed target gives an empty code.
std::u16string FormCode(const FormTarget& target) {
    if (!IsWellFormed(target)) return u"";
    std::u16string body;
    for (const Field field : kFields) {
        const std::u16string& key = KeyOf(target, field);
        // The dot is written for an empty key too, because a key's field is known only by its
        // place.
        body += u'.';
        if (!key.empty()) body.append(key, KeyPrefix(target.service).size());
    }
    // The id goes last because a Microsoft id may itself hold dots; the reader takes all that is
    // left after the fourth key.
    body.append(Joined({u".", target.formId}));
    const char16_t letter = ServiceLetter(target.service);
    return Joined({std::u16string_view(&letter, 1), CheckOf(letter, body), body});
}

std::optional<FormTarget> ReadFormCode(std::u16string_view code) {
    // The service and check, four keys of at most 64 characters and an id
    // of at most 200, with their dots.
    constexpr std::size_t kLongestCode = 5 + 4 * 65 + 1 + 200;
    // The lower bound is tested first, so that reading code[5] here and code[0] below stays inside
    // the code.
    if (code.size() < 6 || code.size() > kLongestCode || code[5] != u'.') return std::nullopt;
    FormTarget target;
    if (code[0] == u'm')
        target.service = FormService::Microsoft;
    else if (code[0] != u'g')
        return std::nullopt;
    // Keeps the dot at its front, because FormCode computed the check with it.
    const std::u16string_view body = code.substr(5);
    if (code.substr(1, 4) != CheckOf(code[0], body)) return std::nullopt;
    std::u16string_view rest = body.substr(1);
    for (const Field field : kFields) {
        const std::size_t dot = rest.find(u'.');
        if (dot == std::u16string_view::npos) return std::nullopt;
        // An empty piece leaves the field's key empty, meaning the form has no question for it,
        // and must not become a bare prefix.
        if (dot > 0)
            KeyOf(target, field) = Joined({KeyPrefix(target.service), rest.substr(0, dot)});
        rest.remove_prefix(dot + 1);
    }
    target.formId = rest;
    // The check only shows that the characters belong together. Shapes, the required result key
    // and keys used twice are still to be tested, as this target will go into an address.
    if (!IsWellFormed(target)) return std::nullopt;
    return target;
}

std::u16string FormAddress(const FormTarget& target, const FormResult& result) {
    if (!IsWellFormed(target)) return u"";
    // Past the first, each slip takes at least its 「、」 (9 characters
    // encoded) and each place "%281%29": no more of them than could fit are
    // ever tried.
    std::size_t slipsKept = std::min(result.slips.size(), kLongestFormAddress / 9 + 1);
    std::size_t placesKept = std::min(result.wrongPlaces.size(), kLongestFormAddress / 7 + 1);
    // The first try holds all that could fit. When it is too long, slips are dropped one by one,
    // and wrong places only once no slip is left. The sheet's number and the score are never
    // shortened. Each try builds the address anew, which is why the counts are capped beforehand.
    std::u16string address = AddressKeeping(target, result, slipsKept, placesKept);
    while (address.size() > kLongestFormAddress && slipsKept > 0)
        address = AddressKeeping(target, result, --slipsKept, placesKept);
    while (address.size() > kLongestFormAddress && placesKept > 0)
        address = AddressKeeping(target, result, slipsKept, --placesKept);
    return address;
}

}  // namespace temarik
