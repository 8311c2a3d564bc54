// Feeds arbitrary UTF-16 text (lone surrogates included) to the readers and
// checks that the leading number reads to the bits fast_float gives its
// scanned magnitude, with errno left alone, and that pressing Enter in the y
// box never changes what the box reads.
#include <fast_float/fast_float.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "answer_reading.h"

namespace {

// fast_float stops taking an exponent's digits once its magnitude passes
// 2^28, and a digit run of that length could move the point back past where
// it stopped: fast_float would misread such a text, where the program's
// reader, holding the exponent at the text's length, does not. Short of that
// its readings are exact, as the inputs here all are.
constexpr std::size_t kTrustedLength = 100000000;

std::uint64_t BitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// What fast_float makes of the number the scanner found, as the reader
// gives it: +0 when the text begins with no number.
double TrustedReading(const temarik::LeadingNumberText& number) {
    const std::string& magnitude = number.magnitude;
    if (magnitude.find_first_of("0123456789") == std::string::npos) return 0.0;
    double value = 0.0;
    const char* last = magnitude.data() + magnitude.size();
    // The scanner promises a magnitude of the form the reader takes whole.
    if (fast_float::from_chars(magnitude.data(), last, value).ptr != last) std::abort();
    return number.negative ? -value : value;
}

void CheckLeadingNumber(const std::u16string& text) {
    const temarik::LeadingNumberText scanned = temarik::ScanLeadingNumber(text);
    errno = EDOM;
    const double read = temarik::ReadLeadingNumber(text);
    if (errno != EDOM) std::abort();
    if (scanned.magnitude.size() > kTrustedLength) return;
    if (BitsOf(read) != BitsOf(TrustedReading(scanned))) std::abort();
}

// Enter signs the ｙ box's text without changing what it reads, in the ｙ
// box and in the χ box alike (the same text may be typed in either).
void CheckEnterInTheYBox(const std::u16string& text) {
    const std::u16string pressed = temarik::PrefixPlus(text);
    for (const temarik::Column column : {temarik::Column::X, temarik::Column::Y}) {
        const temarik::BoxReading before = temarik::ReadBox(text, column);
        const temarik::BoxReading after = temarik::ReadBox(pressed, column);
        if (std::isnan(before.value) || !(before.value == after.value)) std::abort();
        // A box with a number in it reads as that number; with none, as 0.
        if (before.content == temarik::BoxContent::NoNumber && before.value != 0) std::abort();
    }
    if (pressed != text && pressed != u"+" + text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * 2);
    CheckLeadingNumber(text);
    CheckEnterInTheYBox(text);
    return 0;
}
