#include "answer_reading.h"

#include "nearest_double.h"
#include "text_folding.h"

namespace temarik {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsExponentLetter(char16_t c) { return c == u'e' || c == u'E' || c == u'd' || c == u'D'; }

// The text of the leading number, and whether it holds a digit at all and a
// digit other than 0 before its exponent.
struct LeadingNumber {
    LeadingNumberText text;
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
                    number_.text.negative = c == u'-';
                    return true;
                }
                return AcceptMantissa(c);
            case Stage::Mantissa:
                return AcceptMantissa(c);
            case Stage::ExponentSign:
                stage_ = Stage::ExponentDigits;
                if (c == u'+' || c == u'-') {
                    number_.text.magnitude += static_cast<char>(c);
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
            number_.text.magnitude += '.';
            return true;
        }
        if (IsExponentLetter(c) && number_.hasDigit) {
            mantissaLength_ = number_.text.magnitude.size();
            number_.text.magnitude += 'e';
            stage_ = Stage::ExponentSign;
            return true;
        }
        return false;
    }

    void AcceptMantissaDigit(char16_t c) {
        number_.text.magnitude += static_cast<char>(c);
        number_.hasDigit = true;
        if (c != u'0') number_.hasNonZeroDigit = true;
    }

    bool AcceptExponentDigit(char16_t c) {
        if (!IsDigit(c)) return false;
        number_.text.magnitude += static_cast<char>(c);
        exponentDigits_ = true;
        return true;
    }

    void Finish() {
        // An exponent letter with no digits after it is not part of the number.
        if (stage_ >= Stage::ExponentSign && !exponentDigits_)
            number_.text.magnitude.resize(mantissaLength_);
    }

    LeadingNumber number_;
    Stage stage_ = Stage::Sign;
    bool pointSeen_ = false;
    std::size_t mantissaLength_ = 0;
    bool exponentDigits_ = false;
};

// Read by the rules' own exact reader, in the desktop and the page alike,
// so both read every text the same: the C library's strtod would bring the
// page's WebAssembly musl's reader and its 128-bit soft floating point,
// over 6 KB, and the desktop's depends on the learner's locale.
double MagnitudeOf(const LeadingNumber& number) {
    if (!number.hasNonZeroDigit) return 0.0;
    return NearestDouble(number.text.magnitude);
}

// Blanks count for nothing anywhere in a number, so a box that holds only
// blanks looks empty and is: a learner who typed a space (or an input
// method's full-width one) has typed no answer, and "- " is a lone sign.
// The coefficient 1 or -1 a box stands for when it holds, besides blanks,
// nothing, a lone sign, or a sign and the column's letter (-ｙ, χ); 0 when
// it holds anything else.
int UnitCoefficient(std::u16string_view text, Column column) {
    int sign = 0;
    bool letter = false;
    for (char16_t raw : text) {
        const char16_t c = FoldToAscii(raw);
        if (IsBlank(c)) continue;
        if (sign == 0 && !letter && (c == u'+' || c == u'-')) {
            sign = c == u'-' ? -1 : 1;
        } else if (!letter && IsLetterOf(column, c)) {
            letter = true;
            if (sign == 0) sign = 1;
        } else {
            return 0;
        }
    }
    return sign;
}

bool HoldsOnlyBlanks(std::u16string_view text) {
    for (char16_t raw : text)
        if (!IsBlank(FoldToAscii(raw))) return false;
    return true;
}

}  // namespace

bool IsLetterOf(Column column, char16_t folded) {
    if (column == Column::Y) return folded == u'y' || folded == u'Y';
    return folded == u'x' || folded == u'X' || folded == u'\u03C7' || folded == u'\u03A7';
}

LeadingNumberText ScanLeadingNumber(std::u16string_view text) {
    return NumberScanner{}.Scan(text).text;
}

double ReadLeadingNumber(std::u16string_view text) {
    const LeadingNumber number = NumberScanner{}.Scan(text);
    if (!number.hasDigit) return 0.0;
    const double magnitude = MagnitudeOf(number);
    return number.text.negative ? -magnitude : magnitude;
}

BoxReading ReadBox(std::u16string_view text, Column column) {
    if (HoldsOnlyBlanks(text)) return {1.0, BoxContent::Empty};
    if (const int unit = UnitCoefficient(text, column); unit != 0)
        return {static_cast<double>(unit), BoxContent::Written};
    const LeadingNumber number = NumberScanner{}.Scan(text);
    if (!number.hasDigit) return {0.0, BoxContent::NoNumber};
    const double magnitude = MagnitudeOf(number);
    return {number.text.negative ? -magnitude : magnitude, BoxContent::Written};
}

double ReadAnswerBox(std::u16string_view text, Column column) {
    return ReadBox(text, column).value;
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
