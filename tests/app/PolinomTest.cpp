// Least-squares polynomials: worked cases, a check against an independent
// computation, and the singular systems that must not leave stale results.
#include "app/Polinom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Checks the least-squares code from its parts up to the whole: power sums and polynomial
// evaluation, the fit, and the linear solver GaussSolve. Coefficients run from the highest power
// down to the constant, so {1, 0, -4} means x * x - 4 and gives 5 at x = 3. Results are compared
// with hand-worked numbers or with properties that a least-squares solution must have. Where no
// unique solution exists, the outputs must be NaN, so that old values in the caller's array cannot
// pass for a result.
TEST(PolinomTest, SumsAndValues) {
    const double x[] = {0.0, 2.0, -3.0};
    const double y[] = {1.0, 4.0, 5.0};
    EXPECT_EQ(PowerSum(x, 3, 0), 3.0);  // the count, although x[0] is 0
    EXPECT_EQ(PowerSum(x, 3, 2), 13.0);
    EXPECT_EQ(PowerSum(x, 3, 3), -19.0);
    EXPECT_EQ(PowerProductSum(x, y, 3, 0), 10.0);
    EXPECT_EQ(PowerProductSum(x, y, 3, 1), -7.0);

    const double parabola[] = {1.0, 0.0, -4.0};
    const double constant[] = {2.5};
    struct {
        double x;
        int degree;
        const double* c;
        double expected;
    } cases[] = {
        {2.0, 2, parabola, 0.0},
        {3.0, 2, parabola, 5.0},
        {-1.5, 0, constant, 2.5},
        {7.0, -1, parabola, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PolynomialValue(c.x, c.degree, c.c), c.expected) << c.x << " degree " << c.degree;
}

// Two points fix the line y = 2x + 1, so the slope comes first in c and the residual is zero but
// for rounding.
TEST(PolinomTest, FitThroughTwoPointsIsExact) {
    const double x[] = {0.0, 1.0};
    const double y[] = {1.0, 3.0};
    double c[2];
    EXPECT_NEAR(PolynomialFit(1, x, y, 2, c), 0.0, 1e-12);
    EXPECT_NEAR(c[0], 2.0, 1e-12);
    EXPECT_NEAR(c[1], 1.0, 1e-12);
}

TEST(PolinomTest, FitAgreesWithIndependentLeastSquares) {
    // Noisy samples of a parabola, as a dT(I) curve gives them.
    std::vector<double> x, y;
    for (int i = 0; i < 12; ++i) {
        const double xi = 100.0 * i;
        x.push_back(xi);
        // The disturbance is computed, not random, so each run fits the same data. It stays within
        // -0.6 to 0.6: i = 0 gives -0.6, i = 1 gives 0 and i = 2 gives 0.6.
        y.push_back(-2e-5 * xi * xi + 0.05 * xi + 3.0 + ((i * 7) % 5 - 2) * 0.3);
    }
    const int n = static_cast<int>(x.size());

    // Straight line: the closed form slope = cov(x, y) / var(x).
    double mx = 0, my = 0;
    for (int i = 0; i < n; ++i) mx += x[i] / n, my += y[i] / n;
    double sxy = 0, sxx = 0;
    // Both sums lack the division by n, which cancels in sxy / sxx.
    for (int i = 0; i < n; ++i) sxy += (x[i] - mx) * (y[i] - my), sxx += (x[i] - mx) * (x[i] - mx);
    double line[2];
    PolynomialFit(1, x.data(), y.data(), n, line);
    EXPECT_NEAR(line[0], sxy / sxx, 1e-9);
    EXPECT_NEAR(line[1], my - sxy / sxx * mx, 1e-7);

    // Parabola: at the least-squares solution the residual is orthogonal to
    // every basis function, and the returned residual is its RMS.
    double p[3];
    const double rms = PolynomialFit(2, x.data(), y.data(), n, p);
    double dot[3] = {0, 0, 0}, squares = 0;
    for (int i = 0; i < n; ++i) {
        const double r = p[0] * x[i] * x[i] + p[1] * x[i] + p[2] - y[i];
        dot[0] += r * x[i] * x[i];
        dot[1] += r * x[i];
        dot[2] += r;
        squares += r * r;
    }
    // x reaches 1100, so the sums with x squared and x are scaled down by 1e6 and 1e3. One
    // tolerance then suits all three.
    EXPECT_NEAR(dot[0] / (1e6 * n), 0.0, 1e-8);
    EXPECT_NEAR(dot[1] / (1e3 * n), 0.0, 1e-8);
    EXPECT_NEAR(dot[2] / n, 0.0, 1e-8);
    // The mean is taken over n points, not over n less the number of coefficients.
    EXPECT_NEAR(rms, std::sqrt(squares / n), 1e-9);
    // The disturbance shifts the fitted coefficient, so only agreement within 10 percent of the
    // true -2e-5 is asked for.
    EXPECT_NEAR(p[0], -2e-5, 2e-6);
}

TEST(PolinomTest, GaussSolveExchangesRowsOnlyForZeroPivot) {
    // The first pivot is 0, so elimination cannot begin without exchanging the rows. The equations
    // read x[1] = 2 and x[0] = 3.
    const double r0[] = {0.0, 1.0}, r1[] = {1.0, 0.0};
    const double* a[] = {r0, r1};
    const double b[] = {2.0, 3.0};
    double x[2];
    ASSERT_TRUE(GaussSolve(2, a, b, x));
    EXPECT_DOUBLE_EQ(x[0], 3.0);
    EXPECT_DOUBLE_EQ(x[1], 2.0);
    EXPECT_EQ(r0[0], 0.0);  // the caller's matrix is not touched
    EXPECT_EQ(b[0], 2.0);

    // Elimination in the given order meets the pivots 2, 0.5 and -1, so this system can be solved
    // without an exchange.
    const double s0[] = {2.0, 1.0, -1.0}, s1[] = {-3.0, -1.0, 2.0}, s2[] = {-2.0, 1.0, 2.0};
    const double* a3[] = {s0, s1, s2};
    const double b3[] = {8.0, -11.0, -3.0};
    double x3[3];
    ASSERT_TRUE(GaussSolve(3, a3, b3, x3));
    EXPECT_NEAR(x3[0], 2.0, 1e-12);
    EXPECT_NEAR(x3[1], 3.0, 1e-12);
    EXPECT_NEAR(x3[2], -1.0, 1e-12);
}

// In the last two cases, taking twice the first row from the second leaves 0 = 0 or 0 = 1. Many
// solutions and none at all are both reported as failure.
TEST(PolinomTest, SingularSystemsReportFailureAndLeaveNoStaleSolution) {
    struct {
        const char* what;
        double a[2][2];
        double b[2];
    } cases[] = {
        {"zero matrix", {{0, 0}, {0, 0}}, {0, 0}},
        {"zero first column", {{0, 1}, {0, 2}}, {1, 2}},
        {"dependent rows, last pivot zero", {{1, 2}, {2, 4}}, {3, 6}},
        {"inconsistent", {{1, 2}, {2, 4}}, {3, 7}},
    };
    for (const auto& c : cases) {
        const double* rows[] = {c.a[0], c.a[1]};
        // Preset to an ordinary number, so a solver that returned without writing x would be
        // caught.
        double x[2] = {42.0, 42.0};
        EXPECT_FALSE(GaussSolve(2, rows, c.b, x)) << c.what;
        EXPECT_TRUE(std::isnan(x[0]) && std::isnan(x[1])) << c.what;
    }
}

TEST(PolinomTest, FitWithoutUniqueSolutionGivesNaN) {
    const double x[] = {1.0, 1.0, 2.0, 2.0};
    const double y[] = {1.0, 2.0, 3.0, 4.0};
    struct {
        const char* what;
        int degree;
        // Only the first n points are used: with n = 2 both x are 1, and with n = 4 there are just
        // two distinct x for three coefficients.
        int n;
    } cases[] = {
        {"no points", 1, 0},
        {"two distinct x for a parabola", 2, 4},
        {"one distinct x for a line", 1, 2},
    };
    for (const auto& c : cases) {
        double coefficients[3] = {7.0, 7.0, 7.0};  // stale values from an earlier fit
        EXPECT_TRUE(std::isnan(PolynomialFit(c.degree, x, y, c.n, coefficients))) << c.what;
        // A fit of this degree has degree + 1 coefficients; array elements beyond them are not
        // checked.
        for (int i = 0; i <= c.degree; ++i)
            EXPECT_TRUE(std::isnan(coefficients[i])) << c.what << " coefficient " << i;
    }
}

}  // namespace
