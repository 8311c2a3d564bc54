// The drill's address, read as the browser gives the page its query and
// written back as the page's own URLSearchParams would have written it:
// printed codes and bookmarked reloads depend on every character.
#include "drill_address.h"

#include <gtest/gtest.h>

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

TEST(DrillAddressTest, TheQueryReadsAsTheBrowsersReadIt) {
    struct Case {
        const char* name;
        std::u16string_view query;
        // Names' values as the browser reads them (nothing: not there), and
        // the query as the page's URLSearchParams writes it back.
        std::vector<std::pair<std::u16string_view, std::optional<std::u16string_view>>> values;
        std::u16string_view written;
    };
    const std::vector<Case> cases{
        {"nothing", u"", {{u"a", std::nullopt}}, u""},
        {"a question mark alone", u"?", {{u"", std::nullopt}}, u""},
        {"pairs as written",
         u"?sheet=101&problems=12",
         {{u"sheet", u"101"}, {u"problems", u"12"}},
         u"sheet=101&problems=12"},
        {"no question mark", u"sheet=101", {{u"sheet", u"101"}}, u"sheet=101"},
        {"empty pairs dropped", u"?&&sheet=1&", {{u"sheet", u"1"}}, u"sheet=1"},
        {"a name alone", u"?hints", {{u"hints", u""}}, u"hints="},
        {"the first = parts", u"?a==b=c", {{u"a", u"=b=c"}}, u"a=%3Db%3Dc"},
        {"'+' is a blank", u"?a=+1+2+", {{u"a", u" 1 2 "}}, u"a=+1+2+"},
        {"%2B is a plus", u"?a=%2B5", {{u"a", u"+5"}}, u"a=%2B5"},
        {"full-width digits",
         u"?sheet=%EF%BC%91%EF%BC%90%ef%bc%91",
         {{u"sheet", u"１０１"}},
         u"sheet=%EF%BC%91%EF%BC%90%EF%BC%91"},
        {"an encoded name", u"?%73heet=1", {{u"sheet", u"1"}}, u"sheet=1"},
        {"a '%' without two hex digits",
         u"?a=%2&b=%zz1&c=5%",
         {{u"a", u"%2"}, {u"b", u"%zz1"}, {u"c", u"5%"}},
         u"a=%252&b=%25zz1&c=5%25"},
        {"a character past the BMP",
         u"?a=%F0%9F%98%80",
         {{u"a", u"\U0001F600"}},
         u"a=%F0%9F%98%80"},
        {"a cut sequence is one U+FFFD", u"?a=%E3%81x", {{u"a", u"\uFFFDx"}}, u"a=%EF%BF%BDx"},
        {"a byte no sequence starts with",
         u"?a=%FF%C0%80",
         {{u"a", u"\uFFFD\uFFFD\uFFFD"}},
         u"a=%EF%BF%BD%EF%BF%BD%EF%BF%BD"},
        {"an encoded surrogate",
         u"?a=%ED%A0%80",
         {{u"a", u"\uFFFD\uFFFD\uFFFD"}},
         u"a=%EF%BF%BD%EF%BF%BD%EF%BF%BD"},
        {"past U+10FFFF",
         u"?a=%F4%90%80%80",
         {{u"a", u"\uFFFD\uFFFD\uFFFD\uFFFD"}},
         u"a=%EF%BF%BD%EF%BF%BD%EF%BF%BD%EF%BF%BD"},
        {"text handed in unencoded",
         u"?a=１&b=\U0001F600",
         {{u"a", u"１"}, {u"b", u"\U0001F600"}},
         u"a=%EF%BC%91&b=%F0%9F%98%80"},
        {"the first of repeated names",
         u"?a=1&b=2&a=3",
         {{u"a", u"1"}, {u"b", u"2"}, {u"c", std::nullopt}},
         u"a=1&b=2&a=3"},
        {"others written as URLSearchParams writes them",
         u"?note=a%20b+c&x&y=~!'()%2a",
         {{u"note", u"a b c"}, {u"y", u"~!'()*"}},
         u"note=a+b+c&x=&y=%7E%21%27%28%29*"},
    };
    for (const Case& c : cases) {
        const QueryText query(c.query);
        EXPECT_EQ(query.Text(), c.written) << c.name;
        for (const auto& [name, value] : c.values) EXPECT_EQ(query.Value(name), value) << c.name;
    }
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
        {"full-width digits, encoded", u"?sheet=%EF%BC%91%EF%BC%90%EF%BC%91&problems=%EF%BC%95",
         SheetChoice{101, 5}, Operations::Both, true, std::nullopt, u""},
        {"'+' blanks around a number", u"?sheet=+101+&problems=%2B5", SheetChoice{101, 5},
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
        {"ops in full width", u"?ops=%EF%BC%B3%EF%BC%B5%EF%BC%A2", std::nullopt,
         Operations::SubOnly, true, std::nullopt, u""},
        {"ops of neither", u"?ops=mul", std::nullopt, Operations::Both, true, std::nullopt, u""},
        {"hints=0", u"?hints=0", std::nullopt, Operations::Both, false, std::nullopt, u""},
        {"hints as written only", u"?hints=%EF%BC%90&hints=0", std::nullopt, Operations::Both, true,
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
        const DrillAddress read = ReadDrillAddress(QueryText(c.query));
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
    const DrillAddress atPlace = ReadDrillAddress(QueryText(u"?sheet=9&at=%EF%BC%93&marks=oox"));
    ASSERT_TRUE(atPlace.options.progress);
    EXPECT_EQ(atPlace.options.progress->at, 3);
}

TEST(DrillAddressTest, ARunOfPracticeIsReadWithOrWithoutASheet) {
    for (const std::u16string_view query : {u"?practice=s.4.2", u"?sheet=5&practice=s.4.2"}) {
        const DrillAddress read = ReadDrillAddress(QueryText(query));
        ASSERT_TRUE(read.options.practice) << query.size();
        EXPECT_EQ(read.options.practice->done, 4);
        EXPECT_EQ(read.options.practice->inARow, 2);
    }
    EXPECT_FALSE(ReadDrillAddress(QueryText(u"?practice=nonsense")).options.practice);
}

TEST(DrillAddressTest, TheProgressIsKeptAsThePageWouldHaveWrittenIt) {
    struct Case {
        const char* name;
        std::u16string_view query;
        std::vector<std::u16string_view> progress;  // one after another
        std::u16string_view written;
    };
    const std::vector<Case> cases{
        {"no progress, no query", u"", {u""}, u""},
        {"a question mark alone goes", u"?", {u""}, u""},
        {"a sheet begun",
         u"?sheet=101&problems=12",
         {u"at=1&marks="},
         u"sheet=101&problems=12&at=1&marks="},
        {"in place, where the address had them",
         u"?at=1&sheet=101&marks=o",
         {u"at=3&marks=oox"},
         u"at=3&sheet=101&marks=oox"},
        {"repeated kept names become one",
         u"?sheet=101&marks=x&at=1&marks=o",
         {u"at=2&marks=o"},
         u"sheet=101&marks=o&at=2"},
        {"a round ended and a run left",
         u"?sheet=101&at=3&marks=oox&redo=x&practice=s.1.0",
         {u"at=13&marks=oox"},
         u"sheet=101&at=13&marks=oox"},
        {"a run ended with no sheet", u"?practice=s.1.0&hints=0", {u""}, u"hints=0"},
        {"one event after another",
         u"?sheet=1",
         {u"at=1&marks=&practice=s.0.0", u"at=1&marks=", u"at=2&marks=o"},
         u"sheet=1&at=2&marks=o"},
        {"others re-encoded as the page's URLSearchParams writes them",
         u"?sheet=%EF%BC%91&note=a%20b+c&x&y=~!'()%2a&%7A=1",
         {u"at=1&marks="},
         u"sheet=%EF%BC%91&note=a+b+c&x=&y=%7E%21%27%28%29*&z=1&at=1&marks="},
        {"an ill-formed part once read", u"?a=%FF", {u""}, u"a=%EF%BF%BD"},
        {"the teacher's form and ops stay",
         u"?sheet=3&ops=sub&form=g1234.5....x&at=2&marks=x",
         {u"at=2&marks=x&slips=z"},
         u"sheet=3&ops=sub&form=g1234.5....x&at=2&marks=x&slips=z"},
    };
    for (const Case& c : cases) {
        QueryText query(c.query);
        for (const std::u16string_view progress : c.progress) KeepProgress(query, progress);
        EXPECT_EQ(query.Text(), c.written) << c.name;
    }
}

}  // namespace
}  // namespace temarik
