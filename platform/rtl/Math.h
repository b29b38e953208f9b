// Math: the class library's arithmetic: rounding (Round takes halves to the
// even neighbour), powers and logarithms, Min/Max, the float tests and the
// seedable pseudo-random generator.
#pragma once

#include "platform/rtl/System.h"

#include <cstdint>

constexpr long double Pi = 3.141592653589793238462643383279502884L;

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). A value
// outside the 64-bit range or not finite raises EInvalidOp.
Int64 Round(long double x);
// Round(Num / Den) computed exactly in integers: a quotient in floating point
// can miss an exact half (109 / 200 * 100 gives 54.500...01). Den 0 raises
// EZeroDivide.
Int64 RoundRatio(Int64 Num, Int64 Den);
// Toward zero / toward minus infinity / toward plus infinity.
Int64 Trunc(long double x);
int Floor(long double x);
int Ceil(long double x);
long double Frac(long double x);
long double Int(long double x);

long double Power(long double base, long double exponent);
long double IntPower(long double base, int exponent);
long double Log10(long double x);
long double Log2(long double x);
long double LogN(long double base, long double x);
long double Ln(long double x);
long double ArcTan2(long double y, long double x);
long double Tan(long double x);
long double Hypot(long double x, long double y);
long double DegToRad(long double degrees);
long double RadToDeg(long double radians);
inline long double Sqr(long double x) { return x * x; }

inline int Min(int a, int b) { return a < b ? a : b; }
inline Int64 Min(Int64 a, Int64 b) { return a < b ? a : b; }
inline double Min(double a, double b) { return a < b ? a : b; }
inline long double Min(long double a, long double b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }
inline Int64 Max(Int64 a, Int64 b) { return a > b ? a : b; }
inline double Max(double a, double b) { return a > b ? a : b; }
inline long double Max(long double a, long double b) { return a > b ? a : b; }
double MinValue(const double* data, int count);  // count <= 0 -> 0
double MaxValue(const double* data, int count);
int EnsureRange(int value, int min, int max);
double EnsureRange(double value, double min, double max);
bool InRange(int value, int min, int max);
bool InRange(double value, double min, double max);
int Sign(double x);  // -1, 0, 1

bool IsNan(long double x);
bool IsInfinite(long double x);
// Equal within epsilon; epsilon 0 picks a tolerance from the magnitudes.
bool SameValue(long double a, long double b, long double epsilon = 0);
bool IsZero(long double x, long double epsilon = 0);

// Pseudo-random numbers from one process-wide generator.
// RandomValue(n): integer 0 <= r < n; n <= 0 gives 0.
int RandomValue(int range);
int Random(int range);
// Uniform real in [0, 1).
double Random();
// Seeds from the clock.
void Randomize();
// The seed, readable and settable: the same seed gives the same sequence.
std::uint32_t GetRandSeed();
void SetRandSeed(std::uint32_t seed);
