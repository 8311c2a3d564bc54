// The reader's numbers to the last bit, in each build the same: the desktop
// and the page read with the rules' own reader, built by two compilers with
// two C++ libraries, and both are held to
// the same seeded texts, drawn alike in both builds, and to the halfway
// points between neighbouring doubles, where a reader that rounds less than
// correctly goes wrong.
#include <fast_float/fast_float.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "answer_reading.h"

namespace temarik {
namespace {

// Draws from the raw outputs of a 64-bit Mersenne Twister alone, whose
// sequence the standard fixes: its distributions are each library's own,
// and the desktop's (libstdc++) and the page's (libc++) would draw different
// texts from the same seed.
class SeededDraw {
public:
    explicit SeededDraw(std::uint64_t seed) : engine_(seed) {}

    std::uint64_t Bits() { return engine_(); }
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
    bool OneIn(std::size_t n) { return Below(n) == 0; }
    char16_t Of(std::u16string_view set) { return set[Below(set.size())]; }

private:
    std::mt19937_64 engine_;
};

// std::bit_cast, which emscripten's libc++ lacks.
std::uint64_t BitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double DoubleOf(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string Utf8(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

const double kBeyondDoubles = std::numeric_limits<double>::infinity();

std::string Hex(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

// A text as a failure shows it, shortened if it is long.
std::string Shown(std::u16string_view text) {
    std::string shown = "\"" + Utf8(text.substr(0, 80)) + "\"";
    if (text.size() > 80) shown += "... (" + std::to_string(text.size()) + " characters)";
    return shown;
}

// What the scanned magnitude is worth to fast_float, which rounds correctly:
// the trusted reader, held here apart from the program's. None if fast_float
// takes the magnitude for less than the whole of it.
std::optional<double> TrustedReading(const LeadingNumberText& number) {
    const std::string& magnitude = number.magnitude;
    if (std::none_of(magnitude.begin(), magnitude.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
        return 0.0;
    double value = 0.0;
    const char* last = magnitude.data() + magnitude.size();
    if (fast_float::from_chars(magnitude.data(), last, value).ptr != last) return std::nullopt;
    return number.negative ? -value : value;
}

// A digit run as a learner might type or paste it: short mostly, now and
// then hundreds of digits, past the 768 that can decide a double's rounding.
std::u16string DigitRun(SeededDraw& draw) {
    static constexpr std::u16string_view kDigits = u"0123456789";
    static constexpr std::u16string_view kWideDigits = u"０１２３４５６７８９";
    const std::size_t kind = draw.Below(100);
    const std::size_t length = kind < 40   ? draw.Below(4)
                               : kind < 80 ? draw.Below(20)
                               : kind < 95 ? 20 + draw.Below(60)
                                           : 100 + draw.Below(1100);
    const std::size_t style = draw.Below(8);
    std::u16string run;
    for (std::size_t i = 0; i < length; ++i) {
        char16_t digit = draw.Of(kDigits);
        if (style == 0) digit = draw.OneIn(40) ? digit : u'0';
        if (style == 1) digit = draw.OneIn(40) ? digit : u'9';
        if (style == 2 && i + 1 < length) digit = i == 0 ? u'5' : u'0';
        if (draw.OneIn(30)) digit = kWideDigits[digit - u'0'];
        run += digit;
    }
    return run;
}

// An exponent's digits: small mostly, else around where doubles overflow or
// turn subnormal for a mantissa of `leading` digits before its point, or far
// past any double, with as many digits as a paste may bring.
std::u16string ExponentDigits(SeededDraw& draw, std::size_t leading, bool& negative) {
    const std::size_t kind = draw.Below(10);
    if (kind < 4) return DigitRun(draw);
    if (kind == 9) {
        std::u16string digits;
        for (std::size_t n = 15 + draw.Below(12); n > 0; --n)
            digits += static_cast<char16_t>(u'0' + draw.Below(10));
        return digits;
    }
    const long edge = kind < 6 ? 290 + static_cast<long>(draw.Below(30))
                               : -(300 + static_cast<long>(draw.Below(40)));
    const long exponent = edge - static_cast<long>(leading);
    negative = exponent < 0;
    std::u16string digits;
    for (char c : std::to_string(exponent < 0 ? -exponent : exponent))
        digits += static_cast<char16_t>(c);
    return digits;
}

std::u16string RandomText(SeededDraw& draw) {
    static constexpr std::u16string_view kBlanks = u" \t\u3000";
    static constexpr std::u16string_view kSigns = u"+-＋－ー\u2212";
    static constexpr std::u16string_view kPoints = u".．";
    static constexpr std::u16string_view kExponentLetters = u"eEdDｅＥ";
    static constexpr std::u16string_view kNoise = u"xχｙ,+-.eEdD09 \r&H";

    std::u16string text;
    const std::size_t blanks = draw.Below(4) == 0 ? 6 : 60;
    auto add = [&](std::u16string_view part) {
        for (char16_t c : part) {
            if (draw.OneIn(blanks)) text += draw.Of(kBlanks);
            text += draw.OneIn(400) ? draw.Of(kNoise) : c;
        }
    };
    if (draw.OneIn(3)) add(std::u16string(1, draw.Of(kSigns)));
    const std::u16string whole = DigitRun(draw);
    add(whole);
    if (draw.Below(3) != 0) {
        add(std::u16string(1, draw.Of(kPoints)));
        add(DigitRun(draw));
    }
    if (draw.Below(3) != 0) {
        add(std::u16string(1, draw.Of(kExponentLetters)));
        bool negative = draw.OneIn(2);
        const std::u16string digits = ExponentDigits(draw, whole.size(), negative);
        if (negative || draw.OneIn(4)) add(std::u16string(1, negative ? u'-' : u'+'));
        add(digits);
    }
    for (std::size_t n = draw.OneIn(2) ? draw.Below(6) : 0; n > 0; --n) text += draw.Of(kNoise);
    return text;
}

// Texts that read otherwise than they should, the first few of them shown.
class Mismatches {
public:
    void Check(std::u16string_view text, double read, double expected) {
        if (BitsOf(read) != BitsOf(expected))
            Note(text, "read " + Hex(read) + ", not " + Hex(expected));
    }
    void Note(std::u16string_view text, const std::string& what) {
        if (++count_ <= 10) shown_ += "\n" + Shown(text) + " " + what;
    }
    std::size_t count() const { return count_; }
    const std::string& shown() const { return shown_; }

private:
    std::size_t count_ = 0;
    std::string shown_;
};

// Folds values into a 64-bit FNV-1a digest.
class Digest {
public:
    void Add(std::uint64_t value) {
        for (int i = 0; i < 8; ++i, value >>= 8) hash_ = (hash_ ^ (value & 0xFF)) * 0x100000001B3;
    }
    std::string Hex() const {
        char text[20];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
        return text;
    }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325;
};

// What the random texts reached: each kind a thousand times at least, or the
// drawing has gone wrong.
struct Reached {
    std::size_t infinite = 0, subnormal = 0, underflowed = 0, pastDecidingDigits = 0;
};

void ReadRandomTexts(std::uint64_t seed, int count, Mismatches& mismatches, Reached& reached,
                     Digest& texts, Digest& readings) {
    SeededDraw draw(seed);
    for (int i = 0; i < count; ++i) {
        const std::u16string text = RandomText(draw);
        const LeadingNumberText scanned = ScanLeadingNumber(text);
        const double read = ReadLeadingNumber(text);
        for (char16_t c : text) texts.Add(c);
        texts.Add(0x10000);
        readings.Add(BitsOf(read));

        const std::optional<double> expected = TrustedReading(scanned);
        const std::string& magnitude = scanned.magnitude;
        if (!expected) {
            mismatches.Note(text, "scanned as \"" + magnitude.substr(0, 80) + "\", no number");
            continue;
        }
        mismatches.Check(text, read, *expected);
        if (std::isinf(*expected)) ++reached.infinite;
        if (std::fpclassify(*expected) == FP_SUBNORMAL) ++reached.subnormal;
        if (*expected == 0 && magnitude.find_first_of("123456789") < magnitude.find('e'))
            ++reached.underflowed;
        if (magnitude.size() > 800) ++reached.pastDecidingDigits;
    }
}

TEST(ReadLeadingNumberBitsTest, SeededRandomTextsReadAsTheTrustedReaderReadsThem) {
    Mismatches mismatches;
    Reached reached;
    Digest texts, readings;
    ReadRandomTexts(20270101, 100000, mismatches, reached, texts, readings);
    EXPECT_EQ(mismatches.count(), 0u) << mismatches.shown();
    EXPECT_GE(reached.infinite, 1000u);
    EXPECT_GE(reached.subnormal, 1000u);
    EXPECT_GE(reached.underflowed, 1000u);
    EXPECT_GE(reached.pastDecidingDigits, 1000u);
    // Pinned, so that the desktop's run and the page's each must draw these
    // texts and read them to these bits: two builds that agreed with
    // fast_float on different texts would pass the checks above. A change to
    // the drawing changes both; pin them again only once both builds agree.
    EXPECT_EQ(texts.Hex(), "639e603ce8f688c7");
    EXPECT_EQ(readings.Hex(), "38e47ef2a1da08e5");
}

// A paste may carry a long run of digits and a long exponent that, each
// past any double, together write a plain number.
TEST(ReadLeadingNumberBitsTest, LongDigitRunsOffsetLongExponents) {
    const std::u16string zeros(100000, u'0');
    struct Case {
        std::u16string text;
        double value;
    };
    Mismatches mismatches;
    for (const Case& c : std::vector<Case>{
             {u"4" + zeros + u"e-1000000", 0},
             {u"4" + zeros + u"e-100001", 0.4},
             {u"4" + zeros + u"e-99999999999999999999", 0},
             {u"4" + zeros + u"e-100325", 0},
             {u"4" + zeros + u"e-100324", 4e-324},
             {u"4" + zeros + u"e-100323", 4e-323},
             {u"0." + zeros + u"4e100001", 4},
             {u"0." + zeros + u"4e1000001", kBeyondDoubles},
             {u"-0." + zeros + u"4e1000001", -kBeyondDoubles},
             {u"0." + zeros + u"17976931348623157e100309", 1.7976931348623157e308},
             {u"0." + zeros + u"4e99999999999999999999", kBeyondDoubles},
             {u"0." + zeros + u"4e-99999999999999999999", 0},
         }) {
        mismatches.Check(c.text, ReadLeadingNumber(c.text), c.value);
    }
    EXPECT_EQ(mismatches.count(), 0u) << mismatches.shown();
}

// A failed conversion is no error to the caller: the reader gives what it
// can and leaves errno alone, as strtod would not.
TEST(ReadLeadingNumberBitsTest, LeavesTheCallersErrnoAsItWas) {
    for (const std::u16string& text : std::vector<std::u16string>{
             u"1e999",
             u"1e-999",
             u"1e-400",
             u"4e-320",
             u"4.9e-324",
             u"2.4703282292062328e-324",
             u"2.4703282292062327e-324",
             u"1.8e308",
             u"-1.8e308",
             u"1.7976931348623158e308",
             u"1.7976931348623159e308",
             u"4" + std::u16string(100000, u'0') + u"e-1000000",
             u"2.5",
             u"x",
         }) {
        errno = EDOM;
        ReadLeadingNumber(text);
        EXPECT_EQ(errno, EDOM) << Shown(text);
    }
}

#ifndef __EMSCRIPTEN__
// The desktop runs in the learner's locale, whose decimal point may be a
// comma. The tests' build makes a German locale (see tests/CMakeLists.txt).
TEST(ReadLeadingNumberBitsTest, TheFullStopIsThePointWhateverTheLocale) {
    // The other tests run in the process's own locale, however this ends.
    struct Restore {
        std::string locale = setlocale(LC_ALL, nullptr);
        ~Restore() {
            setlocale(LC_ALL, locale.c_str());
            unsetenv("LOCPATH");
        }
    } restore;
    setenv("LOCPATH", TEMARIK_TEST_LOCPATH, 1);
    ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    ASSERT_STREQ(localeconv()->decimal_point, ",");

    EXPECT_EQ(ReadLeadingNumber(u"2.5"), 2.5);
    EXPECT_EQ(ReadLeadingNumber(u"-0.125e1"), -1.25);
    EXPECT_EQ(ReadLeadingNumber(u"2,5"), 2);
    Mismatches mismatches;
    Reached reached;
    Digest texts, readings;
    ReadRandomTexts(20270103, 5000, mismatches, reached, texts, readings);
    EXPECT_EQ(mismatches.count(), 0u) << mismatches.shown();
}
#endif

// A nonnegative whole number in base 10^9, least significant limb first.
class Decimal {
public:
    explicit Decimal(std::uint64_t value) {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(value % kBase));
            value /= kBase;
        } while (value != 0);
    }

    // By factor^times, factor below 2^32 / 2 so that a limb's product and
    // carry stay inside 64 bits.
    void MultiplyBy(std::uint32_t factor, int times) {
        for (; times > 0; --times) {
            std::uint64_t carry = 0;
            for (std::uint32_t& limb : limbs_) {
                const std::uint64_t product = std::uint64_t{limb} * factor + carry;
                limb = static_cast<std::uint32_t>(product % kBase);
                carry = product / kBase;
            }
            for (; carry != 0; carry /= kBase)
                limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
        }
    }

    void MultiplyByPowerOf(std::uint32_t base, int exponent, int exponentPerStep) {
        std::uint32_t step = 1;
        for (int i = 0; i < exponentPerStep; ++i) step *= base;
        MultiplyBy(step, exponent / exponentPerStep);
        MultiplyBy(base, exponent % exponentPerStep);
    }

    std::string Digits() const {
        std::string digits = std::to_string(limbs_.back());
        for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
            const std::string part = std::to_string(*limb);
            digits += std::string(9 - part.size(), '0') + part;
        }
        return digits;
    }

private:
    static constexpr std::uint64_t kBase = 1000000000;
    std::vector<std::uint32_t> limbs_;
};

// The exact decimal of m * 2^e as digits and a power of ten.
struct ExactDecimal {
    std::string digits;
    int exponent10;
};

ExactDecimal ExactlyInDecimal(std::uint64_t m, int e) {
    Decimal value(m);
    if (e >= 0) {
        value.MultiplyByPowerOf(2, e, 29);
        return {value.Digits(), 0};
    }
    // m * 2^e = m * 5^-e / 10^-e
    value.MultiplyByPowerOf(5, -e, 13);
    return {value.Digits(), e};
}

std::u16string Text(const std::string& digits, int exponent10) {
    std::u16string text(digits.begin(), digits.end());
    if (exponent10 != 0) {
        for (char c : "e" + std::to_string(exponent10)) text += static_cast<char16_t>(c);
    }
    return text;
}

// One less, by the last digit: the number is never 0 here.
std::string OneLess(std::string digits) {
    std::size_t i = digits.size();
    while (digits[--i] == '0') digits[i] = '9';
    --digits[i];
    if (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
    return digits;
}

TEST(ReadLeadingNumberBitsTest, HalfwayPointsRoundToEvenAndAHairOffThemToTheNearer) {
    constexpr std::uint64_t kFractionBits = (std::uint64_t{1} << 52) - 1;
    const double kMax = std::numeric_limits<double>::max();
    // The edges, then doubles of random fraction across every binade,
    // subnormals among them: each and its successor.
    std::vector<std::uint64_t> doubles = {
        0,
        1,
        kFractionBits,
        kFractionBits + 1,
        // The halfway point above it has 768 significant digits, the most
        // any has.
        (std::uint64_t{1} << 53) - 1,
        BitsOf(1.0),
        BitsOf(9007199254740992.0),
        BitsOf(kMax) - 1,
        BitsOf(kMax),
    };
    SeededDraw draw(20270102);
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t exponentField = draw.OneIn(10) ? 0 : draw.Below(2047);
        doubles.push_back(exponentField << 52 | (draw.Bits() & kFractionBits));
    }

    Mismatches mismatches;
    auto check = [&](const std::u16string& text, double expected) {
        mismatches.Check(text, ReadLeadingNumber(text), expected);
    };
    for (const std::uint64_t bits : doubles) {
        const double low = DoubleOf(bits);
        const double high = std::nextafter(low, std::numeric_limits<double>::infinity());
        const std::uint64_t exponentField = bits >> 52;
        const std::uint64_t significand =
            (bits & kFractionBits) | (exponentField != 0 ? kFractionBits + 1 : 0);
        const int exponent = static_cast<int>(exponentField != 0 ? exponentField : 1) - 1075;
        // The halfway point, (2 significand + 1) * 2^(exponent - 1), and it
        // moved a hair up and down in a digit far past the ones written.
        const ExactDecimal half = ExactlyInDecimal(2 * significand + 1, exponent - 1);
        const int hair = draw.OneIn(4) ? 300 + static_cast<int>(draw.Below(700))
                                       : 1 + static_cast<int>(draw.Below(30));
        check(Text(half.digits, half.exponent10), (bits & 1) != 0 ? high : low);
        check(Text(half.digits + std::string(hair - 1, '0') + "1", half.exponent10 - hair), high);
        check(Text(OneLess(half.digits) + std::string(hair, '9'), half.exponent10 - hair), low);
    }
    EXPECT_EQ(mismatches.count(), 0u) << mismatches.shown();
}

}  // namespace
}  // namespace temarik
