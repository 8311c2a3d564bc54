#include "answer_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace temarik {
namespace {

struct Reading {
    std::u16string text;
    double value;
};

const double kInf = std::numeric_limits<double>::infinity();

TEST(ReadLeadingNumberTest, ReadsTheLeadingNumberLeniently) {
    for (const Reading& r : std::vector<Reading>{
             {u"12", 12},
             {u"+3", 3},
             {u"-4χ", -4},
             {u"3.0", 3},
             {u"2.5", 2.5},
             {u"1 2", 12},
             {u" -\t1\n0 ", -10},
             {u".5", 0.5},
             {u"5.", 5},
             {u"-.25", -0.25},
             {u"", 0},
             {u"-", 0},
             {u"+", 0},
             {u"++3", 0},
             {u"--3", 0},
             {u"+-3", 0},
             {u"abc", 0},
             {u".", 0},
             {u"1.2.3", 1.2},
             {u"1e3", 1000},
             {u"1E+2", 100},
             {u"25e-1", 2.5},
             {u"1d2", 100},
             {u"1D-1", 0.1},
             {u"3e", 3},
             {u"3e+", 3},
             {u"3ex", 3},
             {u"e5", 0},
             {u"-0", 0},
             {u"4 χ", 4},
             {u"0x10", 0},
             {u"&H10", 0},
             {u"&O17", 0},
             {u"inf", 0},
             {u"nan", 0},
             {u"1,5", 1},
             {u"\r5", 0},
             {u"007", 7},
             {u"1e-999", 0},
             {u"1e999", kInf},
             {u"-1e999", -kInf},
             {u"0e999999999", 0},
             {u"1e99999999999999999999", kInf},
             {u"1.8e308", kInf},
             {u"1.7976931348623158e308", std::numeric_limits<double>::max()},
             {u"2.2250738585072011e-308", 2.2250738585072009e-308},
             {u"2.2250738585072012e-308", std::numeric_limits<double>::min()},
             {u"4.9e-324", std::numeric_limits<double>::denorm_min()},
             {u"2.4703282292062328e-324", std::numeric_limits<double>::denorm_min()},
             {u"2.4703282292062327e-324", 0},
         }) {
        EXPECT_EQ(ReadLeadingNumber(r.text), r.value) << ::testing::PrintToString(r.text);
    }
}

TEST(ReadLeadingNumberTest, FoldsWhatAJapaneseInputMethodTypes) {
    for (const Reading& r : std::vector<Reading>{
             {u"３", 3},
             {u"－３", -3},
             {u"＋３", 3},
             {u"．５", 0.5},
             {u"１２", 12},
             {u"１\u3000２", 12},
             {u"\u22123", -3},
             {u"−７ｙ", -7},
             {u"１Ｅ２", 100},
             {u"４χ", 4},
             {u"＋＋３", 0},
             {u"\uFF10\uFF58\uFF11", 0},
         }) {
        EXPECT_EQ(ReadLeadingNumber(r.text), r.value) << ::testing::PrintToString(r.text);
    }
}

TEST(ReadLeadingNumberTest, LongPastedTextsReadTheirValue) {
    EXPECT_EQ(ReadLeadingNumber(std::u16string(497, u'0') + u"123"), 123);
    EXPECT_DOUBLE_EQ(ReadLeadingNumber(u"3." + std::u16string(498, u'3')), 10.0 / 3.0);
    EXPECT_EQ(ReadLeadingNumber(std::u16string(400, u'9')), kInf);
    EXPECT_NEAR(ReadLeadingNumber(u"1" + std::u16string(300, u'0')), 1e300, 1e286);
    EXPECT_EQ(ReadLeadingNumber(u"0." + std::u16string(500, u'0') + u"1"), 0);
    EXPECT_NEAR(ReadLeadingNumber(u"0." + std::u16string(300, u'0') + u"1e305"), 1e4, 1e-8);

    const std::u16string hundredThousandDigits = u"-3." + std::u16string(100000, u'3');
    EXPECT_DOUBLE_EQ(ReadLeadingNumber(hundredThousandDigits), -10.0 / 3.0);
    std::u16string blanksAndDigits;
    for (int i = 0; i < 50000; ++i) blanksAndDigits += u" 0";
    EXPECT_EQ(ReadLeadingNumber(blanksAndDigits + u"5"), 5);
    EXPECT_EQ(ReadLeadingNumber(std::u16string(100000, u'x')), 0);
}

TEST(ReadAnswerBoxTest, LoneSignsAndTheEmptyBoxStandForUnitCoefficients) {
    for (const Reading& r : std::vector<Reading>{
             {u"", 1},
             {u"-", -1},
             {u"+", 1},
             {u"－", -1},
             {u"＋", 1},
             {u"- 3", -3},
             {u"4χ", 4},
             {u" ", 1},
             {u"\t", 1},
             {u"\u3000", 1},
             {u" \u3000\t\n ", 1},
             {u" -", -1},
             {u"- ", -1},
             {u"－\u3000", -1},
             {u"\t+ ", 1},
             {u"＋\u3000", 1},
             {u"- -", 0},
             {u"+ -", 0},
             {u" 3 ", 3},
             {u"\r", 0},
             {u"\r-", 0},
             {u"++", 0},
             {u"3", 3},
             {u"-20", -20},
             {u"+19", 19},
             {u"4.0", 4},
             {u"4.5", 4.5},
         }) {
        EXPECT_EQ(ReadAnswerBox(r.text, Column::X), r.value) << ::testing::PrintToString(r.text);
    }
}

// A sign and the box's own letter are the term as the rows write it (-ｙ,
// χ): that sign's 1. Another letter, or more than the term, reads as ever.
TEST(ReadAnswerBoxTest, TheTermAsTheRowsWriteItIsItsSignsOne) {
    struct TermCase {
        std::u16string_view text;
        Column column;
        double value;
        BoxContent content;
    };
    for (const TermCase& c : std::vector<TermCase>{
             {u"χ", Column::X, 1, BoxContent::Written},
             {u"-χ", Column::X, -1, BoxContent::Written},
             {u"+χ", Column::X, 1, BoxContent::Written},
             {u"-x", Column::X, -1, BoxContent::Written},
             {u"X", Column::X, 1, BoxContent::Written},
             {u"ｘ", Column::X, 1, BoxContent::Written},
             {u"ー χ ", Column::X, -1, BoxContent::Written},
             {u"-ｙ", Column::Y, -1, BoxContent::Written},
             {u"+ｙ", Column::Y, 1, BoxContent::Written},
             {u"-y", Column::Y, -1, BoxContent::Written},
             {u"Ｙ", Column::Y, 1, BoxContent::Written},
             {u"ｙ", Column::X, 0, BoxContent::NoNumber},
             {u"-χ", Column::Y, 0, BoxContent::NoNumber},
             {u"χχ", Column::X, 0, BoxContent::NoNumber},
             {u"-χ-", Column::X, 0, BoxContent::NoNumber},
             {u"--χ", Column::X, 0, BoxContent::NoNumber},
             {u"χ-", Column::X, 0, BoxContent::NoNumber},
             {u"2χ", Column::X, 2, BoxContent::Written},
             {u"5y", Column::Y, 5, BoxContent::Written},
             {u"abc", Column::X, 0, BoxContent::NoNumber},
             {u"？", Column::Y, 0, BoxContent::NoNumber},
             {u".", Column::Y, 0, BoxContent::NoNumber},
             {u"--5", Column::X, 0, BoxContent::NoNumber},
             {u"0", Column::X, 0, BoxContent::Written},
             {u"", Column::X, 1, BoxContent::Empty},
             {u" \u3000", Column::Y, 1, BoxContent::Empty},
             {u"-", Column::Y, -1, BoxContent::Written},
         }) {
        const BoxReading read = ReadBox(c.text, c.column);
        EXPECT_EQ(read.value, c.value) << ::testing::PrintToString(std::u16string(c.text));
        EXPECT_EQ(read.content, c.content) << ::testing::PrintToString(std::u16string(c.text));
        EXPECT_EQ(ReadAnswerBox(PrefixPlus(c.text), c.column), read.value);
    }
}

TEST(PrefixPlusTest, PutsOnePlusBeforeAPositiveAnswer) {
    struct Case {
        std::u16string text, pressed;
    };
    for (const Case& c : std::vector<Case>{{u"3", u"+3"},
                                           {u"3ｙ", u"+3ｙ"},
                                           {u"０．５", u"+０．５"},
                                           {u" 7", u"+ 7"},
                                           {u"1e999", u"+1e999"},
                                           {u"+3", u"+3"},
                                           {u" +3", u" +3"},
                                           {u"＋3", u"＋3"},
                                           {u"+", u"+"},
                                           {u"-3", u"-3"},
                                           {u"-", u"-"},
                                           {u"", u""},
                                           {u"0", u"0"},
                                           {u"x3", u"x3"}}) {
        EXPECT_EQ(PrefixPlus(c.text), c.pressed) << ::testing::PrintToString(c.text);
    }
}

TEST(PrefixPlusTest, PressingEnterNeverChangesWhatTheBoxReads) {
    for (const std::u16string& text : std::vector<std::u16string>{
             u"",       u"+",      u"-",        u"3",  u"+3", u"++3", u"-3", u" ",
             u"\t+",    u"0",      u"0.0",      u"5x", u"＋", u"－",  u"３", u"1e999",
             u"1e-999", u"\u3000", u"\u3000１", u".",  u"e",  u"+ ",  u" +"}) {
        EXPECT_EQ(ReadAnswerBox(PrefixPlus(text), Column::Y), ReadAnswerBox(text, Column::Y))
            << ::testing::PrintToString(text);
    }
}

// Hiragana mode types the "-" key as the long-vowel mark "ー"; other tools
// paste hyphens and dashes. Each reads as a minus wherever a sign may stand,
// and no neighbour of them does.
TEST(DashesTypedForAMinusTest, ReadAsAMinusWhereASignMayStand) {
    for (const Reading& r : std::vector<Reading>{
             {u"ー８", -8},         {u"ｰ8", -8},       {u"\u20103", -3},    {u"\u20113", -3},
             {u"\u20123", -3},      {u"–3", -3},       {u"—3", -3},         {u"―3", -3},
             {u"ー\u3000８ｙ", -8}, {u"ー．５", -0.5}, {u"１ｅー２", 0.01}, {u"3ー", 3},
             {u"8ー2", 8},          {u"ーー３", 0},    {u"＋ー３", 0},      {u"ー＋３", 0},
             {u"\u200F3", 0},       {u"\u20163", 0},   {u"\u30FB3", 0},     {u"\u30FD3", 0},
             {u"\uFF6F3", 0},       {u"\uFF713", 0},
         }) {
        EXPECT_EQ(ReadLeadingNumber(r.text), r.value) << ::testing::PrintToString(r.text);
    }
}

TEST(DashesTypedForAMinusTest, AloneInABoxStandForMinusOne) {
    for (const Reading& r : std::vector<Reading>{
             {u"ー", -1},
             {u"ｰ", -1},
             {u"\u2010", -1},
             {u"\u2011", -1},
             {u"\u2012", -1},
             {u"–", -1},
             {u"—", -1},
             {u"―", -1},
             {u"ーー", 0},
             {u" ー", -1},
             {u"ー\u3000", -1},
             {u"ー８", -8},
             {u"\u2016", 0},
             {u"\u30FB", 0},
         }) {
        EXPECT_EQ(ReadAnswerBox(r.text, Column::X), r.value) << ::testing::PrintToString(r.text);
    }
}

TEST(DashesTypedForAMinusTest, PressingEnterInTheYBoxKeepsTheirReading) {
    struct Case {
        std::u16string text, pressed;
    };
    for (const Case& c : std::vector<Case>{{u"ー", u"ー"},
                                           {u"ー８", u"ー８"},
                                           {u"―3", u"―3"},
                                           {u"８ー", u"+８ー"},
                                           {u"ーー", u"ーー"},
                                           {u"＋ー", u"＋ー"},
                                           {u"ー ", u"ー "},
                                           {u" ー", u" ー"},
                                           {u"１ｅー２", u"+１ｅー２"}}) {
        EXPECT_EQ(PrefixPlus(c.text), c.pressed) << ::testing::PrintToString(c.text);
        EXPECT_EQ(ReadAnswerBox(PrefixPlus(c.text), Column::Y), ReadAnswerBox(c.text, Column::Y))
            << ::testing::PrintToString(c.text);
    }
}

}  // namespace
}  // namespace temarik
