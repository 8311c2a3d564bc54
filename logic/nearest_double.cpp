#include "nearest_double.h"

#include <cmath>
#include <cstdint>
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
    // Exact from here on: q holds at most 54 bits, and 2^54 is a power of 2.
    return std::ldexp(static_cast<double>(q), exponent);
}

}  // namespace

double NearestDouble(std::string_view text) {
    // The digits from the first that is not 0, and the power of ten they
    // are to be taken by. Past 768 digits, none can move the rounding but
    // by being there: the rest count as one 1 beyond them.
    constexpr std::size_t kDecidingDigits = 780;
    Big digits;
    std::size_t count = 0;
    bool moreNonZero = false;
    long power = 0;
    bool point = false;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        const char c = text[i];
        if (c == '.') {
            point = true;
            continue;
        }
        if (count == 0 && c == '0') {
            if (point) --power;
            continue;
        }
        if (count < kDecidingDigits) {
            MultiplyAdd(digits, 10, static_cast<std::uint32_t>(c - '0'));
            ++count;
            if (point) --power;
        } else {
            moreNonZero = moreNonZero || c != '0';
            if (!point) ++power;
        }
    }
    if (moreNonZero) {
        MultiplyAdd(digits, 10, 1);
        ++count;
        --power;
    }
    if (i < text.size()) {
        bool negative = false;
        long exponent = 0;
        for (++i; i < text.size(); ++i) {
            if (text[i] == '-' || text[i] == '+') {
                negative = text[i] == '-';
                continue;
            }
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        }
        power += negative ? -exponent : exponent;
    }
    if (count == 0) return 0.0;
    // The number lies in [10^(place - 1), 10^place).
    const long place = static_cast<long>(count) + power;
    if (place > 310) return std::numeric_limits<double>::infinity();
    if (place < -324) return 0.0;

    // A whole number of 15 digits or fewer and a power of ten a double holds
    // exactly: one correctly rounded product or quotient.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (count <= 15 && power >= -22 && power <= 22) {
        double whole = 0;
        for (std::size_t k = digits.size(); k-- > 0;) whole = whole * 4294967296.0 + digits[k];
        return power >= 0 ? whole * kPowers[power] : whole / kPowers[-power];
    }

    if (power >= 0) {
        TimesPowerOfTen(digits, static_cast<int>(power));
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
    // digits / 10^-power, as a quotient of 63 or 64 bits and what is left.
    Big divisor{1};
    TimesPowerOfTen(divisor, static_cast<int>(-power));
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

}  // namespace temarik
