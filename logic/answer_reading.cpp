#include "answer_reading.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "text_folding.h"

namespace temarik {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsExponentLetter(char16_t c) { return c == u'e' || c == u'E' || c == u'd' || c == u'D'; }

// The leading number of a text, taken apart: its sign, and the ASCII text of
// its magnitude in the form std::from_chars reads ("12.5e-3").
struct LeadingNumber {
    bool negative = false;
    std::string magnitude;
    bool hasDigit = false;
    bool hasNonZeroDigit = false;
    // Where the first non-zero digit stands relative to the point: 2 for
    // "12.5", -1 for "0.05"; plus the exponent, saturated. Only its sign is
    // used, to tell overflow from underflow.
    std::int64_t decimalScale = 0;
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
                    exponentNegative_ = c == u'-';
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
        if (c != u'0' && !number_.hasNonZeroDigit) {
            number_.hasNonZeroDigit = true;
            number_.decimalScale = pointSeen_ ? -zerosAfterPoint_ : 1;
        } else if (number_.hasNonZeroDigit && !pointSeen_) {
            ++number_.decimalScale;
        } else if (!number_.hasNonZeroDigit && pointSeen_) {
            ++zerosAfterPoint_;
        }
    }

    bool AcceptExponentDigit(char16_t c) {
        if (!IsDigit(c)) return false;
        number_.magnitude += static_cast<char>(c);
        exponentDigits_ = true;
        constexpr std::int64_t kCap = std::int64_t{1} << 40;  // far past any double's range
        if (exponent_ < kCap) exponent_ = exponent_ * 10 + (c - u'0');
        return true;
    }

    void Finish() {
        // An exponent letter with no digits after it is not part of the number.
        if (stage_ >= Stage::ExponentSign && !exponentDigits_) {
            number_.magnitude.resize(mantissaLength_);
            exponent_ = 0;
        }
        number_.decimalScale += exponentNegative_ ? -exponent_ : exponent_;
    }

    LeadingNumber number_;
    Stage stage_ = Stage::Sign;
    bool pointSeen_ = false;
    std::int64_t zerosAfterPoint_ = 0;
    std::size_t mantissaLength_ = 0;
    bool exponentNegative_ = false;
    bool exponentDigits_ = false;
    std::int64_t exponent_ = 0;
};

double MagnitudeOf(const LeadingNumber& number) {
    if (!number.hasNonZeroDigit) return 0.0;
    const char* first = number.magnitude.data();
    const char* last = first + number.magnitude.size();
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars leaves the value untouched when it is out of range: decide
    // between overflow and underflow from where the first digit stands.
    if (error == std::errc::result_out_of_range)
        return number.decimalScale > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    if (error != std::errc{} || end != last) return 0.0;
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
