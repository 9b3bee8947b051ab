#include "engine/report_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ruvola {

namespace {

// 128-bit integers hold a double's 53-bit significand times a power of 5 or
// 10 exactly, which is all the exact rounding below needs.
__extension__ typedef unsigned __int128 Wide;

constexpr int kSignificantDigits = 16;
constexpr std::uint64_t kLowest16 = 1000000000000000ull;   // 10^15
constexpr std::uint64_t kBeyond16 = 10000000000000000ull;  // 10^16

// 5^32 < 2^75, so a significand (< 2^53) times any of these fits in 128 bits.
constexpr int kMaxPower5 = 32;
// 10^38 < 2^127.
constexpr int kMaxPower10 = 38;

// Powers of ten as doubles (the nearest double to each), for the guess of
// the decimal exponent.
constexpr int kFirstPower10 = -30;
constexpr int kLastPower10 = 40;
constexpr double kPowers10[] = {
    1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19,
    1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,
    1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,
    1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,
    1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,  1e26,  1e27,  1e28,  1e29,
    1e30,  1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38,  1e39,  1e40};
static_assert(sizeof kPowers10 / sizeof kPowers10[0] == kLastPower10 - kFirstPower10 + 1);

struct Powers {
    Wide five[kMaxPower5 + 1];
    Wide ten[kMaxPower10 + 1];
};

constexpr Powers MakePowers() {
    Powers p{};
    Wide five = 1;
    for (int i = 0; i <= kMaxPower5; ++i, five *= 5)
        p.five[i] = five;
    Wide ten = 1;
    for (int i = 0; i <= kMaxPower10; ++i, ten *= 10)
        p.ten[i] = ten;
    return p;
}

constexpr Powers kPowers = MakePowers();

constexpr char kPairs[] =
    "00010203040506070809"
    "10111213141516171819"
    "20212223242526272829"
    "30313233343536373839"
    "40414243444546474849"
    "50515253545556575859"
    "60616263646566676869"
    "70717273747576777879"
    "80818283848586878889"
    "90919293949596979899";

void FourDigits(std::uint32_t v, char* d) {
    std::memcpy(d, kPairs + 2 * (v / 100), 2);
    std::memcpy(d + 2, kPairs + 2 * (v % 100), 2);
}

void EightDigits(std::uint32_t v, char* d) {
    FourDigits(v / 10000, d);
    FourDigits(v % 10000, d + 4);
}

// floor(e * log10(2)), exact for |e| <= 1650.
int FloorLog10Pow2(int e) {
    return (e * 78913) >> 18;
}

char* Fallback(char* out, double value) {
    return std::to_chars(out, out + kReportNumberMaxLength, value, std::chars_format::general,
                         kSignificantDigits)
        .ptr;
}

// The integer part of m x 2^e x 10^p, and where the fraction stands against
// one half: -1 below, 0 exactly half, 1 above. False when the numbers would
// not fit the 128-bit arithmetic (the caller then falls back); the integer
// part is below 10^17 whenever p is at most one too large.
bool Scale(std::uint64_t m, int e, int p, std::uint64_t& integer, int& half) {
    constexpr Wide kLimit = static_cast<Wide>(kBeyond16) * 10;
    Wide whole = 0;
    if (p >= 0) {
        if (p > kMaxPower5) return false;
        // m x 2^e x 10^p = (m x 5^p) x 2^(e + p)
        const Wide product = static_cast<Wide>(m) * kPowers.five[p];
        const int shift = e + p;
        if (shift >= 0) {
            // Shifting must not lose bits.
            if (shift > 63 || product >= (kLimit >> shift)) return false;
            whole = product << shift;
            half = -1;
        } else {
            const int t = -shift;
            if (t > 127) return false;
            whole = product >> t;
            const Wide rest = product - (whole << t);
            const Wide halfway = static_cast<Wide>(1) << (t - 1);
            half = rest < halfway ? -1 : (rest == halfway ? 0 : 1);
        }
    } else {
        // A value of 10^16 or more: an integer (e >= 0), divided by 10^q.
        const int q = -p;
        if (q > kMaxPower10 || e < 0 || e > 74) return false;
        const Wide value = static_cast<Wide>(m) << e;
        const Wide divisor = kPowers.ten[q];
        whole = value / divisor;
        const Wide twice = 2 * (value - whole * divisor);
        half = twice < divisor ? -1 : (twice == divisor ? 0 : 1);
    }
    if (whole >= kLimit) return false;
    integer = static_cast<std::uint64_t>(whole);
    return true;
}

}  // namespace

char* WriteReportNumber(char* out, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    // Zeros, subnormals, infinities and NaNs are rare: the library does them.
    if (biased == 0 || biased == 0x7ff) return Fallback(out, value);

    char* p = out;
    if (bits >> 63) *p++ = '-';
    const double magnitude = std::fabs(value);

    // Whole numbers below 10^16 (times, record numbers) print as integers.
    if (magnitude < 1e16) {
        const auto whole = static_cast<std::uint64_t>(magnitude);
        if (static_cast<double>(whole) == magnitude) return std::to_chars(p, p + 20, whole).ptr;
    }

    // magnitude = m x 2^e. The decimal exponent k is guessed from the binary
    // one and a table; a guess one off is put right by scaling again.
    const std::uint64_t m = (bits & ((1ull << 52) - 1)) | (1ull << 52);
    const int e = biased - 1075;
    int k = FloorLog10Pow2(biased - 1023);
    if (k + 1 >= kFirstPower10 && k + 1 <= kLastPower10 &&
        magnitude >= kPowers10[k + 1 - kFirstPower10]) {
        ++k;
    }
    std::uint64_t n = 0;
    int half = 0;
    for (int attempt = 0;; ++attempt) {
        if (attempt == 3 || !Scale(m, e, kSignificantDigits - 1 - k, n, half))
            return Fallback(out, value);
        if (n < kLowest16) {
            --k;
        } else if (n >= kBeyond16) {
            ++k;
        } else {
            break;
        }
    }
    // Round to nearest, halves to even.
    if (half > 0 || (half == 0 && (n & 1) != 0)) ++n;
    if (n == kBeyond16) {
        n = kLowest16;
        ++k;
    }

    // The 16 digits, and room after them for the fixed-size copies below.
    char digits[2 * kSignificantDigits];
    const auto high = static_cast<std::uint32_t>(n / 100000000);
    const auto low = static_cast<std::uint32_t>(n % 100000000);
    EightDigits(high, digits);
    EightDigits(low, digits + 8);
    int count = low == 0 ? 8 : kSignificantDigits;
    while (digits[count - 1] == '0')
        --count;

    // Copies are of fixed size (16 characters) and then cut to length, which
    // is why the caller leaves kReportNumberRoom characters of room.
    if (k >= -4 && k < kSignificantDigits) {
        if (k >= 0) {
            std::memcpy(p, digits, kSignificantDigits);
            if (count <= k + 1) return p + k + 1;
            // The fraction moves one place right to make room for the point.
            std::memcpy(p + k + 2, digits + k + 1, kSignificantDigits);
            p[k + 1] = '.';
            return p + count + 1;
        }
        std::memcpy(p, "0.000", 5);
        p += 1 - k;
        std::memcpy(p, digits, kSignificantDigits);
        return p + count;
    }
    p[0] = digits[0];
    if (count > 1) {
        p[1] = '.';
        std::memcpy(p + 2, digits + 1, kSignificantDigits);
        p += count + 1;
    } else {
        p += 1;
    }
    *p++ = 'e';
    *p++ = k < 0 ? '-' : '+';
    const int exponent = k < 0 ? -k : k;
    if (exponent >= 100) {
        *p++ = static_cast<char>('0' + exponent / 100);
        std::memcpy(p, kPairs + 2 * (exponent % 100), 2);
    } else {
        std::memcpy(p, kPairs + 2 * exponent, 2);
    }
    return p + 2;
}

}  // namespace ruvola
