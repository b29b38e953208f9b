// PlotPoly: least-squares polynomial fitting: the normal equations of a fit
// solved by Gaussian elimination with partial pivoting, and the evaluation of
// the fitted polynomial.
#pragma once

#include <vector>

// 1-based: element 0 is not used.
using TVector = std::vector<long double>;
constexpr int MaxPolyTerms = 20;
using TPolyAnswer = long double[MaxPolyTerms];

// The coefficients Answer[0..T-1] of y = Answer[0] + Answer[1]·x + ... over the
// points 1..N of X and Y; T in 1..20. Raises "Cannot process fitting" when the
// normal equations are singular (Answer is then left as it was).
void PolyFitting(int N, int T, const TVector& X, const TVector& Y, TPolyAnswer& Answer);
// Answer[0] + Answer[1]·x + ... + Answer[T-1]·x^(T-1).
long double CalcFitting(int T, const TPolyAnswer& Answer, long double x);
long double GetVectorValue(const TVector& V, int Index);
void SetVectorValue(TVector& V, int Index, long double Value);
