#pragma once

#include <string_view>

namespace temarik {

// The double nearest a decimal number written in plain ASCII: digits with
// at most one "." among them, then optionally "e", a sign and digits
// ("12.5e-3"); ties go to the even neighbour, past the largest double is
// infinity and below half the smallest subnormal is 0. Exact for every
// length of digits and every exponent, and errno is left as it was. The
// text must have that form (the caller has scanned it so); nothing else is
// checked here.
double NearestDouble(std::string_view text);

}  // namespace temarik
