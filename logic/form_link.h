#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result_line.h"

namespace temarik {

// A printed sheet's result reaches the teacher through the teacher's own
// Google Form or Microsoft Form: the learner's press opens the form with the
// result filled in, and the learner sends it. No server of ours is involved.
//
// The teacher makes the form's pre-filled link (Google: 「事前入力した URL を
// 取得」; Microsoft: 「事前入力済み URL を取得」) with a marker word typed as the
// sample answer of each question that is to receive part of the result:
//   けっか    the whole result line (required)
//   ばんごう  the sheet's number          (optional)
//   てんすう  the count right the first time (optional)
//   まちがい  the wrong problems' places   (optional)
// Each is also taken in katakana, half-width katakana, kanji (結果, 番号, 点数,
// 間違い), romaji in any case (kekka, bangou or bango, tensuu or tensu,
// machigai), full-width, with blanks around it or inside 「」 or quotes.

enum class FormService { Google, Microsoft };

// The form a result goes to, and the questions it fills, each named as the
// form's own address names it: "entry.1234567890" on Google, "r" and 32 hex
// digits on Microsoft. A question the teacher marked none for is "".
struct FormTarget {
    FormService service = FormService::Google;
    std::u16string formId;
    std::u16string resultKey;
    std::u16string numberKey;
    std::u16string scoreKey;
    std::u16string wrongKey;

    bool operator==(const FormTarget&) const = default;
};

// What is wrong with a pasted link, if anything.
enum class FormLinkProblem {
    None,
    Empty,                  // nothing pasted
    NotAnAddress,           // no "scheme://", a blank or backslash inside
    NotHttps,               // http:, javascript:, data:, …
    HostNotTaken,           // not one of the forms' own hosts
    NotAnAnswerPage,        // a form's host, but not the page a learner answers on
    NoPrefilledAnswers,     // the plain link, or a short one (forms.gle, forms.office.com/r/…)
    NoResultMarker,         // no question holds 「けっか」
    MarkerTwice,            // two questions hold the same marker
    TwoMarkersOneQuestion,  // one question holds two markers
    CharactersNotAllowed,   // a form id or question key outside its strict shape
};

// A pasted link as read: the target when it can take a result, and words for
// the teacher either way: what was found, or what is wrong and what to do.
struct FormLinkReading {
    std::optional<FormTarget> target;
    FormLinkProblem problem = FormLinkProblem::None;
    std::u16string words;
};

// Reads what the teacher pasted. Only https and the forms' own hosts are
// taken (docs.google.com; forms.office.com, forms.microsoft.com and
// forms.cloud.microsoft), the host in any ASCII case, with no user, port or
// trailing dot; the form id and question keys must have their strict shape,
// so that nothing of the link but those can reach the address built from it,
// and the address always goes to the form's own host. The link's other
// parameters, other pre-filled answers and fragment are left out.
FormLinkReading ReadFormLink(std::u16string_view pasted);

// The target in short, for a sheet's printed code to carry in its address:
//   <service><check>.<result>.<number>.<score>.<wrong>.<form id>
// with service "g" or "m", the question keys without their "entry." or "r",
// "" for a question not marked, and a check of four base-36 digits over all
// the rest, so a truncated or mistyped code is refused whole. URL-safe as it
// stands. For example the Google form 1FAIpQLSdZ3f…aB3z (56 characters) with
// 「けっか」 in entry.1234567890 and 「てんすう」 in entry.55555:
//   g6nx8.1234567890..55555..1FAIpQLSdZ3fN8kTqW7yV2bXcR4mJ6hL9pA1sE5uO0iK_t-Xw8gQaB3z
std::u16string FormCode(const FormTarget& target);

// The target a code names, read exactly as strictly as ReadFormLink reads a
// link; nullopt for anything else, never part of a target.
std::optional<FormTarget> ReadFormCode(std::u16string_view code);

// The longest address FormAddress gives: far below the 8,000 or so characters
// of query past which Google answers with an error.
inline constexpr std::size_t kLongestFormAddress = 2000;

// The address that opens the form with the result filled in: the result line
// in 「けっか」, "101" in 「ばんごう」, "9" in 「てんすう」 (a count a
// spreadsheet sorts and a number question takes), "(3)(7)(10)" or "なし" in
// 「まちがい」, each encoded as UTF-8 with RFC 3986's unreserved characters
// kept. Where it would pass kLongestFormAddress, the last slips, then the
// last places, give way to 「など」. "" for a target no link could give.
//   https://docs.google.com/forms/d/e/<id>/viewform?usp=pp_url&entry.N=<v>&…
//   https://forms.office.com/Pages/ResponsePage.aspx?id=<id>&r<key>=<v>&…
std::u16string FormAddress(const FormTarget& target, const FormResult& result);

}  // namespace temarik
