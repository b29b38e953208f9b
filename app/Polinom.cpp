// Polinom: least-squares polynomials and the linear solver beneath them.
#include "app/Polinom.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

void FillNaN(double* values, int count) {
    std::fill(values, values + count, NoValue);
}

int DistinctCount(const double* x, int n) {
    // The copy leaves the caller's points in their order. Sorting must come first because
    // std::unique drops only adjacent repeats: 2, 1, 2 becomes 1, 2, 2 and counts as 2.
    std::vector<double> sorted(x, x + n);
    std::sort(sorted.begin(), sorted.end());
    return static_cast<int>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
}

}  // namespace

double PowerSum(const double* x, int n, int k) {
    if (k == 0)
        return n;
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += std::pow(x[i], k);
    return sum;
}

double PowerProductSum(const double* x, const double* y, int n, int k) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += (k == 0) ? y[i] : std::pow(x[i], k) * y[i];
    return sum;
}

double PolynomialValue(double x, int degree, const double* coefficients) {
    if (degree < 0)
        return 0.0;
    double sum = 0.0;
    // Element 0 belongs to the highest power. The loop stops at k = 1 and the constant is added
    // apart, so pow is not called for it. With {3, 2, 1}, degree 2 and x = 2 the sum is 12 + 4 + 1
    // = 17.
    for (int k = degree; k >= 1; --k)
        sum += static_cast<double>(coefficients[degree - k] * std::pow(static_cast<long double>(x), k));
    return sum + coefficients[degree];
}

double PolynomialFit(int degree, const double* x, const double* y, int n, double* coefficients) {
    if (degree < 0)
        return NoValue;
    const int size = degree + 1;
    // The normal matrix is singular exactly when fewer distinct abscissae than
    // coefficients are given; rounding may hide that, so it is decided here.
    if (n <= 0 || DistinctCount(x, n) < size) {
        FillNaN(coefficients, size);
        return NoValue;
    }

    std::vector<double> matrix(static_cast<std::size_t>(size) * size);
    // These pointers lead into matrix, which must not be resized before GaussSolve returns.
    std::vector<const double*> rows(size);
    std::vector<double> rhs(size);
    for (int i = 0; i < size; ++i) {
        // Unknowns run in descending powers, so exponents fall along rows and columns: degree 2
        // gives 4 3 2, then 3 2 1, then 2 1 0, the last element being n.
        for (int j = 0; j < size; ++j)
            matrix[static_cast<std::size_t>(i) * size + j] = PowerSum(x, n, 2 * degree - i - j);
        rows[i] = &matrix[static_cast<std::size_t>(i) * size];
        rhs[i] = PowerProductSum(x, y, n, degree - i);
    }
    if (!GaussSolve(static_cast<unsigned>(size), rows.data(), rhs.data(), coefficients))
        return NoValue;

    double squares = 0.0;
    for (int i = 0; i < n; ++i) {
        const long double residual = static_cast<long double>(PolynomialValue(x[i], degree, coefficients)) - y[i];
        squares += static_cast<double>(residual * residual);
    }
    // The mean is over n points, not n - size; n is above zero after the check at the top.
    return std::sqrt(squares / n);
}

bool GaussSolve(unsigned size, const double* const* a, const double* b, double* solution) {
    const int n = static_cast<int>(size);
    // Later steps index n - 1, so an empty system must leave here.
    if (n == 0)
        return true;
    // Augmented work matrix: n rows of n + 1 columns, the right-hand side last.
    std::vector<std::vector<double>> w(n, std::vector<double>(n + 1));
    for (int i = 0; i < n; ++i) {
        std::copy(a[i], a[i] + n, w[i].begin());
        w[i][n] = b[i];
    }

    auto giveUp = [&] {
        FillNaN(solution, n);
        return false;
    };

    for (int i = 0; i + 1 < n; ++i) {
        if (w[i][i] == 0.0) {
            int row = i + 1;
            while (row < n && w[row][i] == 0.0)
                ++row;
            // Column i is zero in every remaining row: the matrix has no full
            // rank, so there is no unique solution whatever b holds.
            if (row == n)
                return giveUp();
            // The right-hand side moves with its row, so the order of the unknowns stays the same.
            std::swap(w[i], w[row]);
        }
        const double pivot = w[i][i];
        for (int k = n; k >= i; --k)
            w[i][k] /= pivot;
        // Row i now has a unit pivot, so subtracting factor times it clears column i below. factor
        // is saved first because the inner loop overwrites w[j][i].
        for (int j = i + 1; j < n; ++j) {
            const double factor = w[j][i];
            for (int k = n; k >= i; --k)
                w[j][k] -= w[i][k] * factor;
        }
    }
    // The elimination loop stops before the last row, so its pivot is tested here and divided out
    // below.
    if (w[n - 1][n - 1] == 0.0)
        return giveUp();

    solution[n - 1] = w[n - 1][n] / w[n - 1][n - 1];
    // Each row needs the unknowns after it, hence bottom to top. For 2x + y = 5 and x + 3y = 10,
    // the last row gives y = 7.5 / 2.5 = 3, then x = 2.5 - 0.5 * 3 = 1.
    for (int r = n - 2; r >= 0; --r) {
        double value = w[r][n];
        for (int k = r + 1; k < n; ++k)
            value -= w[r][k] * solution[k];
        solution[r] = value;
    }
    // Overflow or non-finite input can pass the zero tests; one such element turns the whole
    // solution into NaN.
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(solution[i]))
            return giveUp();
    return true;
}
