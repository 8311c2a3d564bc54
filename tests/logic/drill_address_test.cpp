// The drill's address, read from its pairs as the browser reads them:
// printed codes and bookmarked reloads depend on every character. (The
// page's own reading of the address, through its URLSearchParams, is tested
// with the page's wrapper, tests/wasm.)
#include "drill_address.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "form_link.h"
#include "query_text.h"
#include "typed_value.h"

namespace temarik {
namespace {

constexpr std::u16string_view kUnreadableSheet =
    u"アドレスのプリントの番号が読み取れませんでした。プリントの答え合わせは、プリントの QR "
    u"コードから開き直してください。今はプリントにない問題で練習します。";
constexpr std::u16string_view kSheetRange =
    u"プリントの番号は 1\u00a0から 99999\u00a0までです。No.99999 の答え合わせをします。";
constexpr std::u16string_view kNoCount =
    u"アドレスの問題の数が読み取れませんでした。12\u00a0問で答え合わせをします。";

// The pairs of a query as the browser reads them, from a query with no
// escapes in it: '&' parts the pairs, the first '=' a name from its value.
QueryText Read(std::u16string_view query) {
    QueryText pairs;
    if (query.starts_with(u'?')) query.remove_prefix(1);
    while (!query.empty()) {
        const std::u16string_view pair = query.substr(0, query.find(u'&'));
        query.remove_prefix(std::min(pair.size() + 1, query.size()));
        if (pair.empty()) continue;
        const std::size_t equals = std::min(pair.find(u'='), pair.size());
        pairs.Add(pair.substr(0, equals), pair.substr(std::min(equals + 1, pair.size())));
    }
    return pairs;
}

TEST(DrillAddressTest, APairsValueIsTheFirstOfItsName) {
    const QueryText query = Read(u"?a=1&b=&a=3&=x&\u3000=\u3000");
    EXPECT_EQ(query.Value(u"a"), u"1");
    EXPECT_EQ(query.Value(u"b"), u"");
    EXPECT_EQ(query.Value(u""), u"x");
    EXPECT_EQ(query.Value(u"\u3000"), u"\u3000");
    EXPECT_EQ(query.Value(u"c"), std::nullopt);
    EXPECT_EQ(QueryText().Value(u"a"), std::nullopt);
    // Pairs cut short, as no page writes them, end where they are cut.
    const std::u16string whole{0, 1, u'a', 0, 1, u'1'};
    EXPECT_EQ(QueryText(whole).Value(u"a"), u"1");
    for (const std::u16string& cut : {whole.substr(0, 5), whole.substr(0, 1), whole.substr(0, 3)})
        EXPECT_EQ(QueryText(cut).Value(u"a"), std::nullopt) << cut.size();
}

TEST(DrillAddressTest, NumbersAreReadAsTyped) {
    const double none = std::nan("");
    const std::vector<std::pair<std::u16string_view, double>> cases{
        {u"12", 12},
        {u"+5", 5},
        {u"-3", -3},
        {u"１２", 12},
        {u"－３", -3},
        {u"＋３", 3},
        {u" 101\u3000", 101},
        {u"\u00a0\t7\u2028", 7},
        {u"0012", 12},
        {u"-0", 0},
        {u"1 2", none},
        {u"", none},
        {u"-", none},
        {u"+-1", none},
        {u"2.5", none},
        {u"1e3", none},
        {u"0x10", none},
        // A minus sign, a long-vowel mark: an answer box takes them for a
        // minus, a page's NFKC does not.
        {u"\u22123", none},
        {u"ー3", none},
    };
    for (const auto& [typed, number] : cases) {
        const double read = TypedWholeNumber(typed);
        if (std::isnan(number))
            EXPECT_TRUE(std::isnan(read)) << read;
        else
            EXPECT_EQ(read, number);
    }
    EXPECT_EQ(TypedWholeNumber(std::u16string(400, u'9')), HUGE_VAL);
}

TEST(DrillAddressTest, WordsAreReadAsTyped) {
    struct Case {
        std::u16string_view typed, word;
        bool is;
    };
    const std::vector<Case> cases{
        {u"sub", u"sub", true},          {u"ＳＵＢ", u"sub", true}, {u" Add\u3000", u"add", true},
        {u"ａｄｄ", u"add", true},       {u"sub", u"add", false},   {u"subs", u"sub", false},
        {u"s ub", u"sub", false},        {u"", u"add", false},      {u"@dd", u"add", false},
        {u"constructor", u"add", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsTypedWord(c.typed, c.word), c.is) << c.typed.size();
}

std::u16string DrillAddressFormCode() {
    return FormCode({FormService::Google,
                     u"1FAIpQLSdZ3fN8kTqW7yV2bXcR4mJ6hL9pA1sE5uO0iK_t-Xw8gQaB3z",
                     u"entry.1234567890", u"", u"entry.55555", u""});
}

TEST(DrillAddressTest, EachParameterIsReadFromTheQuery) {
    struct Case {
        const char* name;
        std::u16string query;
        std::optional<SheetChoice> sheet;
        Operations ops;
        bool hints;
        std::optional<std::u16string_view> marks;  // the progress read
        std::u16string notice;
    };
    const std::u16string form = DrillAddressFormCode();
    const std::vector<Case> cases{
        {"the drill's own", u"", std::nullopt, Operations::Both, true, std::nullopt, u""},
        {"a sheet", u"?sheet=101&problems=12", SheetChoice{101, 12}, Operations::Both, true,
         std::nullopt, u""},
        {"full-width digits", u"?sheet=１０１&problems=５", SheetChoice{101, 5}, Operations::Both,
         true, std::nullopt, u""},
        {"blanks around a number", u"?sheet= 101 &problems=+5", SheetChoice{101, 5},
         Operations::Both, true, std::nullopt, u""},
        {"the first of repeated names", u"?sheet=7&sheet=8&ops=sub&ops=add", SheetChoice{7, 12},
         Operations::SubOnly, true, std::nullopt, u""},
        {"out of range", u"?sheet=100000", SheetChoice{99999, 12}, Operations::Both, true,
         std::nullopt, std::u16string(kSheetRange)},
        {"no count", u"?sheet=1&problems=", SheetChoice{1, 12}, Operations::Both, true,
         std::nullopt, std::u16string(kNoCount)},
        {"no sheet number", u"?sheet=abc&problems=12", std::nullopt, Operations::Both, true,
         std::nullopt, std::u16string(kUnreadableSheet)},
        {"a count alone", u"?problems=12", std::nullopt, Operations::Both, true, std::nullopt, u""},
        {"ops in full width", u"?ops=ＳＵＢ", std::nullopt, Operations::SubOnly, true, std::nullopt,
         u""},
        {"ops of neither", u"?ops=mul", std::nullopt, Operations::Both, true, std::nullopt, u""},
        {"hints=0", u"?hints=0", std::nullopt, Operations::Both, false, std::nullopt, u""},
        {"hints as written only", u"?hints=０&hints=0", std::nullopt, Operations::Both, true,
         std::nullopt, u""},
        {"the progress", u"?sheet=101&problems=12&at=4&marks=oox&slips=z", SheetChoice{101, 12},
         Operations::Both, true, u"oox", u""},
        {"a progress with no sheet", u"?marks=oox", std::nullopt, Operations::Both, true,
         std::nullopt, u""},
        {"marks it cannot read", u"?sheet=101&marks=zzz", SheetChoice{101, 12}, Operations::Both,
         true, std::nullopt, UnreadableProgressNotice()},
        {"a form", u"?sheet=101&form=" + form, SheetChoice{101, 12}, Operations::Both, true,
         std::nullopt, u""},
        {"a form cut short", u"?sheet=101&at=2&marks=zzz&form=" + form.substr(0, 12),
         SheetChoice{101, 12}, Operations::Both, true, std::nullopt,
         UnreadableProgressNotice() + UnreadableFormNotice()},
        {"a form with no sheet", u"?form=x", std::nullopt, Operations::Both, true, std::nullopt,
         u""},
    };
    for (const Case& c : cases) {
        const DrillAddress read = ReadDrillAddress(Read(c.query));
        EXPECT_EQ(read.sheet, c.sheet) << c.name;
        EXPECT_EQ(read.ops, c.ops) << c.name;
        EXPECT_EQ(read.options.hints, c.hints) << c.name;
        EXPECT_EQ(read.options.progress.has_value(), c.marks.has_value()) << c.name;
        if (read.options.progress && c.marks) {
            EXPECT_EQ(read.options.progress->marks, *c.marks) << c.name;
        }
        EXPECT_EQ(read.options.addressNotice, c.notice) << c.name;
        EXPECT_EQ(read.options.form.has_value(),
                  c.query.find(u"form=g") != std::u16string::npos && c.notice.empty())
            << c.name;
    }
    const DrillAddress atPlace = ReadDrillAddress(Read(u"?sheet=9&at=３&marks=oox"));
    ASSERT_TRUE(atPlace.options.progress);
    EXPECT_EQ(atPlace.options.progress->at, 3);
}

TEST(DrillAddressTest, ARunOfPracticeIsReadWithOrWithoutASheet) {
    for (const std::u16string_view query : {u"?practice=s.4.2", u"?sheet=5&practice=s.4.2"}) {
        const DrillAddress read = ReadDrillAddress(Read(query));
        ASSERT_TRUE(read.options.practice) << query.size();
        EXPECT_EQ(read.options.practice->done, 4);
        EXPECT_EQ(read.options.practice->inARow, 2);
    }
    EXPECT_FALSE(ReadDrillAddress(Read(u"?practice=nonsense")).options.practice);
}

}  // namespace
}  // namespace temarik
