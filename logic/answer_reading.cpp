#include "answer_reading.h"

#include <fast_float/fast_float.h>

#include <system_error>

#include "text_folding.h"

namespace temarik {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsExponentLetter(char16_t c) { return c == u'e' || c == u'E' || c == u'd' || c == u'D'; }

// The leading number of a text, taken apart: its sign, and the ASCII text of
// its magnitude in the form fast_float reads ("12.5e-3").
struct LeadingNumber {
    bool negative = false;
    std::string magnitude;
    bool hasDigit = false;
    bool hasNonZeroDigit = false;
};

class NumberScanner {
public:
    LeadingNumber Scan(std::u16string_view text) {
        for (char16_t raw : text) {
            const char16_t c = FoldToAscii(raw);
            if (IsBlank(c)) continue;
            if (!Accept(c)) break;
        }
        Finish();
        return number_;
    }

private:
    enum class Stage { Sign, Mantissa, ExponentSign, ExponentDigits };

    bool Accept(char16_t c) {
        switch (stage_) {
            case Stage::Sign:
                stage_ = Stage::Mantissa;
                if (c == u'+' || c == u'-') {
                    number_.negative = c == u'-';
                    return true;
                }
                return AcceptMantissa(c);
            case Stage::Mantissa:
                return AcceptMantissa(c);
            case Stage::ExponentSign:
                stage_ = Stage::ExponentDigits;
                if (c == u'+' || c == u'-') {
                    number_.magnitude += static_cast<char>(c);
                    return true;
                }
                return AcceptExponentDigit(c);
            case Stage::ExponentDigits:
                return AcceptExponentDigit(c);
        }
        return false;
    }

    bool AcceptMantissa(char16_t c) {
        if (IsDigit(c)) {
            AcceptMantissaDigit(c);
            return true;
        }
        if (c == u'.' && !pointSeen_) {
            pointSeen_ = true;
            number_.magnitude += '.';
            return true;
        }
        if (IsExponentLetter(c) && number_.hasDigit) {
            mantissaLength_ = number_.magnitude.size();
            number_.magnitude += 'e';
            stage_ = Stage::ExponentSign;
            return true;
        }
        return false;
    }

    void AcceptMantissaDigit(char16_t c) {
        number_.magnitude += static_cast<char>(c);
        number_.hasDigit = true;
        if (c != u'0') number_.hasNonZeroDigit = true;
    }

    bool AcceptExponentDigit(char16_t c) {
        if (!IsDigit(c)) return false;
        number_.magnitude += static_cast<char>(c);
        exponentDigits_ = true;
        return true;
    }

    void Finish() {
        // An exponent letter with no digits after it is not part of the number.
        if (stage_ >= Stage::ExponentSign && !exponentDigits_)
            number_.magnitude.resize(mantissaLength_);
    }

    LeadingNumber number_;
    Stage stage_ = Stage::Sign;
    bool pointSeen_ = false;
    std::size_t mantissaLength_ = 0;
    bool exponentDigits_ = false;
};

// fast_float is the reader in every build: the same code, so the same
// answers, natively and in the browser; and, unlike strtod, it ignores the
// process locale. A magnitude past the range of a double reads as infinity,
// one below it as 0; fast_float rounds so whether or not its version also
// reports the range error.
double MagnitudeOf(const LeadingNumber& number) {
    if (!number.hasNonZeroDigit) return 0.0;
    const char* first = number.magnitude.data();
    const char* last = first + number.magnitude.size();
    double value = 0.0;
    const auto [end, error] =
        fast_float::from_chars(first, last, value, fast_float::chars_format::general);
    if (error != std::errc{} && error != std::errc::result_out_of_range) return 0.0;
    if (end != last) return 0.0;
    return value;
}

}  // namespace

double ReadLeadingNumber(std::u16string_view text) {
    const LeadingNumber number = NumberScanner{}.Scan(text);
    if (!number.hasDigit) return 0.0;
    const double magnitude = MagnitudeOf(number);
    return number.negative ? -magnitude : magnitude;
}

double ReadAnswerBox(std::u16string_view text) {
    const std::u16string folded = FoldToAscii(text);
    if (folded.empty() || folded == u"+") return 1.0;
    if (folded == u"-") return -1.0;
    return ReadLeadingNumber(folded);
}

std::u16string PrefixPlus(std::u16string_view text) {
    for (char16_t raw : text) {
        const char16_t c = FoldToAscii(raw);
        if (IsBlank(c)) continue;
        if (c == u'+') return std::u16string(text);
        break;
    }
    if (ReadLeadingNumber(text) > 0) return u"+" + std::u16string(text);
    return std::u16string(text);
}

}  // namespace temarik
