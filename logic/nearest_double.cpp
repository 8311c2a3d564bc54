#include "nearest_double.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace temarik {

namespace {

// A whole number of any size, its 32-bit limbs lowest first, with no
// leading zero limb.
using Big = std::vector<std::uint32_t>;

void MultiplyAdd(Big& n, std::uint32_t factor, std::uint32_t add) {
    std::uint64_t carry = add;
    for (std::uint32_t& limb : n) {
        carry += static_cast<std::uint64_t>(limb) * factor;
        limb = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    if (carry != 0) n.push_back(static_cast<std::uint32_t>(carry));
}

void TimesPowerOfTen(Big& n, int power) {
    for (; power >= 9; power -= 9) MultiplyAdd(n, 1000000000, 0);
    for (; power > 0; --power) MultiplyAdd(n, 10, 0);
}

void ShiftLeft(Big& n, int bits) {
    if (n.empty() || bits <= 0) return;
    n.insert(n.begin(), static_cast<std::size_t>(bits / 32), 0);
    if (const int rest = bits % 32; rest != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : n) {
            const std::uint32_t next = limb >> (32 - rest);
            limb = (limb << rest) | carry;
            carry = next;
        }
        if (carry != 0) n.push_back(carry);
    }
}

void ShiftRightOne(Big& n) {
    for (std::size_t i = 0; i < n.size(); ++i)
        n[i] = (n[i] >> 1) | (i + 1 < n.size() ? n[i + 1] << 31 : 0);
    if (!n.empty() && n.back() == 0) n.pop_back();
}

int BitLength(const Big& n) {
    if (n.empty()) return 0;
    int bits = static_cast<int>(n.size() - 1) * 32;
    for (std::uint32_t top = n.back(); top != 0; top >>= 1) ++bits;
    return bits;
}

bool Bit(const Big& n, int i) {
    return ((n[static_cast<std::size_t>(i / 32)] >> (i % 32)) & 1) != 0;
}

bool AtLeast(const Big& a, const Big& b) {
    if (a.size() != b.size()) return a.size() > b.size();
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] > b[i];
    return true;
}

// a -= b, where a >= b.
void Subtract(Big& a, const Big& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t d = static_cast<std::int64_t>(a[i]) - borrow - (i < b.size() ? b[i] : 0);
        borrow = d < 0;
        a[i] = static_cast<std::uint32_t>(d + (borrow << 32));
    }
    while (!a.empty() && a.back() == 0) a.pop_back();
}

// q × 2^exponent, which a double holds exactly: q at most 2^53 and
// exponent at least -1074. Its bits are put together here rather than by
// ldexp, which sets errno on overflow in glibc and not in musl: the desktop
// and the page would leave their callers different errno.
double Exactly(std::uint64_t q, int exponent) {
    if (q == 0) return 0.0;
    // Up to 53 bits, or as far as the subnormals reach.
    int length = 0;
    for (std::uint64_t rest = q; rest != 0; rest >>= 1) ++length;
    const int shift = std::min(53 - length, exponent + 1074);
    if (shift > 0) {
        q <<= shift;
        exponent -= shift;
    }
    if (exponent > 971) return std::numeric_limits<double>::infinity();
    // The bits are the exponent field, taken one low, plus q: a normal q's
    // 2^52 bit (the leading 1, which a double does not store) raises the
    // field by that one, a subnormal has no such bit and keeps its field 0,
    // and a q of 2^53, carried out of rounding, raises it by two, at the top
    // to the infinity's.
    const std::uint64_t bits = (static_cast<std::uint64_t>(exponent + 1074) << 52) + q;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// (q + a fraction that is not zero when `inexact`) × 2^exponent, rounded
// once to a double: 53 bits, fewer among the subnormals.
double Rounded(std::uint64_t q, bool inexact, int exponent) {
    int length = 0;
    for (std::uint64_t rest = q; rest != 0; rest >>= 1) ++length;
    // The bits dropped: those past 53, and those below the last a
    // subnormal keeps (2^-1074).
    int drop = length - 53;
    if (drop < -1074 - exponent) drop = -1074 - exponent;
    if (drop > 64) return 0.0;
    if (drop > 0) {
        const std::uint64_t kept = drop == 64 ? 0 : q >> drop;
        const bool half = ((q >> (drop - 1)) & 1) != 0;
        const std::uint64_t below = drop == 1 ? 0 : q & ((std::uint64_t{1} << (drop - 1)) - 1);
        q = kept;
        exponent += drop;
        if (half && (inexact || below != 0 || (q & 1) != 0)) ++q;
    }
    return Exactly(q, exponent);
}

// A decimal as the digits that can decide its double, taken by a power of
// ten: the number lies in [10^(place - 1), 10^place) for place = count +
// power. Both counts are 64-bit whatever the platform's long: a text's
// length bounds them, and on the page long is 32 bits.
struct Decimal {
    Big digits;
    std::int64_t count = 0;
    std::int64_t power = 0;
};

// Past 768 significant digits no digit can move the rounding but by being
// there, so the rest count as one 1 beyond them. 768 is the most that any
// halfway point between neighbouring doubles has (the one above the largest
// double below 2^-1021 has that many), so none lies strictly between a
// number's first 768 digits and the number, nor between those digits and
// those digits with that 1: the three round alike. 780 keeps a margin over
// 768, at no cost.
constexpr std::int64_t kDecidingDigits = 780;

// The digits before any "e": leading zeros count only to the power, and
// digits past the deciding ones only to it and to whether they are all 0.
Decimal MantissaOf(std::string_view mantissa) {
    Decimal decimal;
    bool moreNonZero = false;
    bool point = false;
    for (const char c : mantissa) {
        if (c == '.') {
            point = true;
        } else if (decimal.count == 0 && c == '0') {
            if (point) --decimal.power;
        } else if (decimal.count < kDecidingDigits) {
            MultiplyAdd(decimal.digits, 10, static_cast<std::uint32_t>(c - '0'));
            ++decimal.count;
            if (point) --decimal.power;
        } else {
            moreNonZero = moreNonZero || c != '0';
            if (!point) ++decimal.power;
        }
    }
    if (moreNonZero) {
        MultiplyAdd(decimal.digits, 10, 1);
        ++decimal.count;
        --decimal.power;
    }
    return decimal;
}

// The exponent after the "e", its magnitude held at `bound` once past it.
std::int64_t ExponentOf(std::string_view exponent, std::int64_t bound) {
    bool negative = false;
    std::int64_t magnitude = 0;
    for (const char c : exponent) {
        if (c == '-' || c == '+')
            negative = c == '-';
        else
            magnitude = std::min(bound, magnitude * 10 + (c - '0'));
    }
    return negative ? -magnitude : magnitude;
}

// How far an exponent's magnitude is read: its digits stand at most the
// text's length from the point, so an exponent 400 past that length puts the
// number over 400 powers of ten past the doubles whichever way the digits
// move it, where its true value lies too, and it reads the same held there.
// (The length is held where ten times the bound still fits 64 bits: no text
// in memory is that long.)
std::int64_t ExponentBound(std::size_t textLength) {
    constexpr std::uint64_t kLongest = std::uint64_t{1} << 58;
    const std::uint64_t length = textLength;
    return static_cast<std::int64_t>(std::min(length, kLongest)) + 400;
}

// A whole number of 15 digits or fewer and a power of ten a double holds
// exactly: one correctly rounded product or quotient.
bool SmallExactly(const Decimal& decimal, double& value) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const std::int64_t power = decimal.power;
    if (decimal.count > 15 || power < -22 || power > 22) return false;
    double whole = 0;
    for (std::size_t k = decimal.digits.size(); k-- > 0;)
        whole = whole * 4294967296.0 + decimal.digits[k];
    value = power >= 0 ? whole * kPowers[power] : whole / kPowers[-power];
    return true;
}

// digits × 10^power, power at least 0, rounded from its top 64 bits and
// whether any below them is set. The digits are worked on in place.
double WholeNumber(Big& digits, int power) {
    TimesPowerOfTen(digits, power);
    const int length = BitLength(digits);
    const int drop = length > 64 ? length - 64 : 0;
    std::uint64_t q = 0;
    bool inexact = false;
    for (int bit = 0; bit < length; ++bit) {
        if (!Bit(digits, bit)) continue;
        if (bit < drop)
            inexact = true;
        else
            q |= std::uint64_t{1} << (bit - drop);
    }
    return Rounded(q, inexact, drop);
}

// digits / 10^places, rounded from a quotient of 63 or 64 bits and whether
// anything is left. The digits are worked on in place.
double Quotient(Big& digits, int places) {
    Big divisor{1};
    TimesPowerOfTen(divisor, places);
    const int shift = 63 + BitLength(divisor) - BitLength(digits);
    if (shift > 0)
        ShiftLeft(digits, shift);
    else
        ShiftLeft(divisor, -shift);
    ShiftLeft(divisor, 63);
    std::uint64_t q = 0;
    for (int bit = 63; bit >= 0; --bit) {
        if (AtLeast(digits, divisor)) {
            Subtract(digits, divisor);
            q |= std::uint64_t{1} << bit;
        }
        ShiftRightOne(divisor);
    }
    return Rounded(q, !digits.empty(), -shift);
}

}  // namespace

double NearestDouble(std::string_view text) {
    std::size_t e = 0;
    while (e < text.size() && text[e] != 'e') ++e;
    Decimal decimal = MantissaOf({text.data(), e});
    if (e < text.size())
        decimal.power +=
            ExponentOf({text.data() + e + 1, text.size() - e - 1}, ExponentBound(text.size()));
    if (decimal.count == 0) return 0.0;
    const std::int64_t place = decimal.count + decimal.power;
    if (place > 310) return std::numeric_limits<double>::infinity();
    if (place < -324) return 0.0;
    // From here on power lies within [-324 - 781, 310]: an int holds it.
    if (double small; SmallExactly(decimal, small)) return small;
    const int power = static_cast<int>(decimal.power);
    if (power >= 0) return WholeNumber(decimal.digits, power);
    return Quotient(decimal.digits, -power);
}

}  // namespace temarik
