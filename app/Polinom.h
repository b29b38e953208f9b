// Polinom: least-squares polynomials for the curve fits of the test windows and
// the evaluation of coefficient arrays. A polynomial of degree m is an array of
// m + 1 doubles in descending powers: element 0 multiplies x^m, element m is the
// constant term. Free functions on plain arrays; no state between calls.
#pragma once

// Sum of x[i]^k over i < n; for k = 0 the count n itself (0^0 never evaluated).
double PowerSum(const double* x, int n, int k);

// Sum of x[i]^k * y[i] over i < n; for k = 0 the sum of y.
double PowerProductSum(const double* x, const double* y, int n, int k);

// Value at x of the polynomial of the given degree; a negative degree gives 0.
double PolynomialValue(double x, int degree, const double* coefficients);

// Fits the polynomial of the given degree through the n points (x, y) in the
// least-squares sense, writes its degree + 1 coefficients and returns the
// root-mean-square residual. When there is no unique fit (no points, fewer
// distinct x values than coefficients, a negative degree) every coefficient and
// the returned residual are NaN, so a caller never shows a stale result.
double PolynomialFit(int degree, const double* x, const double* y, int n, double* coefficients);

// Solves A * solution = b for the size x size matrix A given as row arrays,
// by elimination that exchanges rows only where a pivot is exactly zero. A and
// b are not changed. Returns false (and NaN in every element of the solution)
// when the system is singular or inconsistent.
bool GaussSolve(unsigned size, const double* const* a, const double* b, double* solution);
