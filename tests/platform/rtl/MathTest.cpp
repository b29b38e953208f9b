// Math: rounding to even, truncation toward zero and floor, the checked
// conversions, and the seedable random generator.
#include "platform/rtl/Math.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

TEST(Math, RoundTakesHalvesToTheEvenNeighbour) {
    struct Case {
        long double Value;
        Int64 Round, Trunc;
        int Floor, Ceil;
    };
    // Columns are value, Round, Trunc, Floor, Ceil. Ties show the even rule: 0.5 and 2.5 go down
    // to 0 and 2, while 1.5 and 3.5 go up to 2 and 4. Values just off a tie, 2.4999 and 2.5001, go
    // to the nearer side. For -2.5 the four results are -2, -2, -3 and -2.
    const Case cases[] = {
        {0.5L, 0, 0, 0, 1},      {1.5L, 2, 1, 1, 2},      {2.5L, 2, 2, 2, 3},    {3.5L, 4, 3, 3, 4},
        {-0.5L, 0, 0, -1, 0},    {-1.5L, -2, -1, -2, -1}, {-2.5L, -2, -2, -3, -2}, {2.4999L, 2, 2, 2, 3},
        {2.5001L, 3, 2, 2, 3},   {-7.9L, -8, -7, -8, -7}, {0.0L, 0, 0, 0, 0},
        {1e15L + 0.5L, 1000000000000000LL, 1000000000000000LL, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.Value));
        EXPECT_EQ(Round(c.Value), c.Round);
        EXPECT_EQ(Trunc(c.Value), c.Trunc);
        // Floor and Ceil are compared as int, so the 1e15 row is kept out of these two checks; its
        // last two zeros are only fillers.
        if (std::fabs(c.Value) < 1e9L) {
            EXPECT_EQ(Floor(c.Value), c.Floor);
            EXPECT_EQ(Ceil(c.Value), c.Ceil);
        }
    }
    // The step counter of the wait: k = Round(step / 20) - 1.
    EXPECT_EQ(Round(50.0 / 20) - 1, 1);
    // 70 / 20 is 3.5, a tie that goes up to 4, giving 3; 50 / 20 is 2.5, a tie that goes down to
    // 2, giving 1.
    EXPECT_EQ(Round(70.0 / 20) - 1, 3);
}

// A ratio rounded exactly: the halves a floating-point quotient misses go to
// the even neighbour too, whatever the signs.
TEST(Math, RoundRatioTakesExactHalvesToTheEvenNeighbour) {
    // 10900 / 200 is 54.5 and goes to 54, 11500 / 200 is 57.5 and goes to 58. A negative
    // denominator counts as a sign: 3 / -2 is -1.5 and gives -2. 7 / 3 and 8 / 3 are not ties and
    // go to the nearest.
    struct Case {
        Int64 Num, Den, Rounded;
    } cases[] = {{10900, 200, 54}, {11500, 200, 58}, {2300, 40, 58}, {70 * 45, 100, 32}, {1, 2, 0},
                 {3, 2, 2},        {-1, 2, 0},       {-3, 2, -2},     {3, -2, -2},        {7, 3, 2},
                 {8, 3, 3},        {-7, 3, -2},      {0, 5, 0},       {300, 8, 38}};
    for (const Case& c : cases) EXPECT_EQ(RoundRatio(c.Num, c.Den), c.Rounded) << c.Num << " / " << c.Den;
    EXPECT_THROW(RoundRatio(1, 0), EZeroDivide);
}

TEST(Math, ConversionsThatCannotFitRaise) {
    // Int64 ends near 9.22e18, so 1e19 is finite but too large in both directions.
    const long double bad[] = {std::numeric_limits<long double>::quiet_NaN(),
                               std::numeric_limits<long double>::infinity(), 1e19L, -1e19L};
    for (long double v : bad) {
        EXPECT_THROW(Round(v), EInvalidOp);
        EXPECT_THROW(Trunc(v), EInvalidOp);
    }
    // 3e9 would fit Int64 but not a 32-bit int, whose largest value is 2147483647.
    EXPECT_THROW(Floor(3e9L), EInvalidOp);
    EXPECT_THROW(Ceil(std::numeric_limits<long double>::quiet_NaN()), EMathError);
    // Close to the lower end of Int64 but still inside it, so the range check must let it through.
    EXPECT_EQ(Trunc(-9.2e18L), static_cast<Int64>(-9.2e18L));
}

TEST(Math, PowersComparisonsAndRanges) {
    EXPECT_EQ(Power(2, 10), 1024);
    EXPECT_EQ(Power(0, 0), 1);
    EXPECT_EQ(Power(10, -2), 0.01L);
    EXPECT_NEAR(static_cast<double>(Power(2, 0.5)), std::sqrt(2.0), 1e-15);
    // A negative base with a fractional exponent gives NaN instead of raising.
    EXPECT_TRUE(IsNan(Power(-8, 1.0L / 3)));
    EXPECT_EQ(IntPower(-3, 3), -27);
    EXPECT_NEAR(static_cast<double>(Log10(1000)), 3, 1e-15);
    EXPECT_NEAR(static_cast<double>(LogN(2, 8)), 3, 1e-15);
    EXPECT_TRUE(IsInfinite(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(IsInfinite(1e308));
    EXPECT_TRUE(SameValue(0.1L + 0.2L, 0.3L));
    EXPECT_FALSE(SameValue(1.0L, 1.0001L));
    // The third argument is the tolerance: the difference of 0.05 lies within 0.1.
    EXPECT_TRUE(SameValue(1.0L, 1.05L, 0.1L));
    EXPECT_EQ(Min(3, -4), -4);
    EXPECT_EQ(Max(2.5, 1.0), 2.5);
    EXPECT_EQ(EnsureRange(15, 0, 10), 10);
    EXPECT_TRUE(InRange(0.5, 0.0, 1.0));
    const double data[] = {3, -1, 7};
    EXPECT_EQ(MinValue(data, 3), -1);
    EXPECT_EQ(MaxValue(data, 3), 7);
    // With a count of 0 the result is 0, although the array holds values.
    EXPECT_EQ(MaxValue(data, 0), 0);
    EXPECT_EQ(Sign(-0.1), -1);
    // The fraction keeps the sign: -2.75 less its truncated part -2 leaves -0.75.
    EXPECT_EQ(Frac(-2.75L), -0.75L);
}

TEST(Math, RandomValueStaysInRangeAndRepeatsForASeed) {
    SetRandSeed(7774443);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(RandomValue(1000));
    // Setting the same seed again must restart the sequence, so the next 50 draws match the stored
    // ones in order.
    SetRandSeed(7774443);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomValue(1000), first[static_cast<std::size_t>(i)]);

    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int r = RandomValue(10);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 10);
        seen.insert(r);
        const double u = Random();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    EXPECT_EQ(seen.size(), 10u) << "every value of a small range turns up";
    // An empty or negative range yields 0 and does not raise.
    for (int n : {0, -5}) EXPECT_EQ(RandomValue(n), 0);
    EXPECT_EQ(RandomValue(1), 0);

    Randomize();
    // The seed after Randomize is not predictable, so the test only compares it with the seed
    // after one draw.
    const std::uint32_t a = GetRandSeed();
    (void)Random();
    EXPECT_NE(GetRandSeed(), a) << "each draw moves the seed";
}
