// Feeds arbitrary UTF-16 text (lone surrogates included) to the readers and
// checks that pressing Enter in the y box never changes what the box reads.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "answer_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * 2);

    const double before = temarik::ReadAnswerBox(text);
    const std::u16string pressed = temarik::PrefixPlus(text);
    const double after = temarik::ReadAnswerBox(pressed);
    if (std::isnan(before) || !(before == after)) std::abort();
    if (pressed != text && pressed != u"+" + text) std::abort();
    return 0;
}
