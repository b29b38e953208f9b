// Math: rounding, powers, comparisons and the pseudo-random generator.
#include "platform/rtl/Math.h"

#include "platform/rtl/SysUtils.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>

namespace {
// Converts an already integral value, refusing what does not fit.
Int64 ToInt64(long double x) {
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr long double kLimit = 9223372036854775808.0L;
    // The bounds are not symmetric: -2^63 fits an Int64 and 2^63 does not, hence >= above and <
    // below. NaN would pass both comparisons, so isfinite has to catch it.
    if (!std::isfinite(x) || x >= kLimit || x < -kLimit) throw EInvalidOp("Invalid floating point operation");
    return static_cast<Int64>(x);
}

int ToInt(long double x) {
    if (!std::isfinite(x) || x > std::numeric_limits<int>::max() || x < std::numeric_limits<int>::min())
        throw EInvalidOp("Invalid floating point operation");
    return static_cast<int>(x);
}
}  // namespace

// nearbyint follows the rounding mode, which nobody here changes from the
// default "to nearest, ties to even"; std::round would take halves away.
Int64 Round(long double x) { return ToInt64(std::nearbyint(x)); }
Int64 RoundRatio(Int64 Num, Int64 Den) {
    if (Den == 0) throw EZeroDivide("Floating point division by zero");
    if (Den < 0) {
        // The sign moves to Num, so the steps below can count on a positive Den.
        Num = -Num;
        Den = -Den;
    }
    // Integer division drops toward zero: -5 / 2 gives q = -2, r = -1. The correction below turns
    // that into q = -3, r = 1.
    Int64 q = Num / Den, r = Num % Den;
    if (r < 0) {  // toward minus infinity, so that 0 <= r < Den
        --q;
        r += Den;
    }
    // Comparing r with Den - r finds the half without forming 2 * r, which could overflow. On an
    // exact half only an odd q moves up: -5 / 2 goes from -3 to -2, while 10900 / 200 (q = 54, r =
    // 100) stays 54.
    if (r > Den - r || (r == Den - r && (q & 1))) ++q;
    return q;
}

Int64 Trunc(long double x) { return ToInt64(std::trunc(x)); }
int Floor(long double x) { return ToInt(std::floor(x)); }
int Ceil(long double x) { return ToInt(std::ceil(x)); }
long double Frac(long double x) { return x - std::trunc(x); }
long double Int(long double x) { return std::trunc(x); }

long double Power(long double base, long double exponent) {
    // Tested before the base, so Power(0, 0) is 1.
    if (exponent == 0) return 1;
    if (base == 0 && exponent > 0) return 0;
    // Whole exponents are multiplied out; the bound keeps the cast to int in range.
    if (exponent == std::trunc(exponent) && std::fabs(exponent) <= std::numeric_limits<int>::max())
        return IntPower(base, static_cast<int>(exponent));
    return std::pow(base, exponent);
}

long double IntPower(long double base, int exponent) {
    long double result = 1;
    long double factor = base;
    // Widened first, because the negated smallest int does not fit an int.
    long long e = exponent < 0 ? -static_cast<long long>(exponent) : exponent;
    while (e > 0) {
        // Each set bit of e multiplies in the matching square: for 3 to the 5th (binary 101)
        // result takes 3, skips 9 and takes 81, giving 243.
        if (e & 1) result *= factor;
        factor *= factor;
        e >>= 1;
    }
    return exponent < 0 ? 1 / result : result;
}

long double Log10(long double x) { return std::log10(x); }
long double Log2(long double x) { return std::log2(x); }
long double LogN(long double base, long double x) { return std::log(x) / std::log(base); }
long double Ln(long double x) { return std::log(x); }
long double ArcTan2(long double y, long double x) { return std::atan2(y, x); }
long double Tan(long double x) { return std::tan(x); }
long double Hypot(long double x, long double y) { return std::hypot(x, y); }
long double DegToRad(long double degrees) { return degrees * (Pi / 180); }
long double RadToDeg(long double radians) { return radians * (180 / Pi); }

double MinValue(const double* data, int count) {
    if (!data || count <= 0) return 0;
    double m = data[0];
    for (int i = 1; i < count; ++i) m = data[i] < m ? data[i] : m;
    return m;
}

double MaxValue(const double* data, int count) {
    if (!data || count <= 0) return 0;
    double m = data[0];
    for (int i = 1; i < count; ++i) m = data[i] > m ? data[i] : m;
    return m;
}

// The lower bound is tested first, so min wins when min is above max.
int EnsureRange(int value, int min, int max) { return value < min ? min : value > max ? max : value; }
double EnsureRange(double value, double min, double max) { return value < min ? min : value > max ? max : value; }
bool InRange(int value, int min, int max) { return value >= min && value <= max; }
bool InRange(double value, double min, double max) { return value >= min && value <= max; }
int Sign(double x) { return x < 0 ? -1 : x > 0 ? 1 : 0; }

bool IsNan(long double x) { return std::isnan(x); }
bool IsInfinite(long double x) { return std::isinf(x); }

bool SameValue(long double a, long double b, long double epsilon) {
    // The tolerance is relative: near 1e12 it is about 1, near 1 about 1e-12. Against 0 it shrinks
    // with the other value, so a test for zero belongs to IsZero.
    if (epsilon == 0) epsilon = std::max(std::fabs(a), std::fabs(b)) * 1e-12L;
    if (a > b) return a - b <= epsilon;
    return b - a <= epsilon;
}

bool IsZero(long double x, long double epsilon) {
    if (epsilon == 0) epsilon = 1e-12L;
    return std::fabs(x) <= epsilon;
}

// A 32-bit linear congruential generator: cheap, and a given seed always
// gives the same sequence, which is all the charts' sample data needs.
namespace {
std::atomic<std::uint32_t> gRandSeed{0};

std::uint32_t NextRandom() {
    std::uint32_t seed = gRandSeed.load(std::memory_order_relaxed);
    std::uint32_t next;
    do {
        // Unsigned arithmetic wraps modulo 2^32, which is the generator's modulus. When another
        // thread has advanced the seed, the failed exchange loads its value into seed and the step
        // is computed again, so no step is handed out twice.
        next = seed * 134775813u + 1u;
    } while (!gRandSeed.compare_exchange_weak(seed, next, std::memory_order_relaxed));
    return next;
}
}  // namespace

int RandomValue(int range) {
    if (range <= 0) return 0;
    // Scales the 32-bit state to the range by its high bits, as the low bits of such a generator
    // repeat in short cycles. State 2^31 with range 10 gives 5; the result stays below range
    // because the state is below 2^32.
    return static_cast<int>((static_cast<std::uint64_t>(NextRandom()) * static_cast<std::uint64_t>(range)) >> 32);
}

int Random(int range) { return RandomValue(range); }

double Random() { return static_cast<double>(NextRandom()) / 4294967296.0; }

void Randomize() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count() ^
                     std::chrono::system_clock::now().time_since_epoch().count();
    // The upper half is folded in so that the cut to 32 bits does not lose it.
    SetRandSeed(static_cast<std::uint32_t>(now ^ (now >> 32)));
}

std::uint32_t GetRandSeed() { return gRandSeed.load(std::memory_order_relaxed); }
void SetRandSeed(std::uint32_t seed) { gRandSeed.store(seed, std::memory_order_relaxed); }
