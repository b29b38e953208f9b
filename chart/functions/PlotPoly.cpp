// PlotPoly: least-squares polynomial fitting.
#include "chart/functions/PlotPoly.h"

#include "chart/engine/PlotExtendedConst.h"
#include "platform/rtl/System.h"

#include <cmath>
#include <utility>

using namespace PlotExtended;

namespace {

using TMatrix = long double[MaxPolyTerms + 1][MaxPolyTerms + 1];
using TWork = long double[MaxPolyTerms + 1];

// Solves M·a = B (indices 1..T) and returns the determinant, 0 when a pivot
// falls below the tolerance (a is then not written).
long double SolveByElimination(int T, TMatrix& M, TWork& B, long double tol, TWork& a) {
    int swaps = 0;
    for (int c = 1; c <= T - 1; ++c) {
        int r = c;
        for (int k = c + 1; k <= T; ++k)
            if (std::fabs(M[k][c]) > std::fabs(M[r][c])) r = k;
        if (r != c) {
            for (int m = c; m <= T; ++m) std::swap(M[r][m], M[c][m]);
            std::swap(B[r], B[c]);
            ++swaps;
        }
        // NaN pivots fail too: a fit of NaN values has no answer.
        if (!(std::fabs(M[c][c]) >= tol)) return 0;
        for (int k = c + 1; k <= T; ++k) {
            const long double f = M[k][c] / M[c][c];
            for (int m = c + 1; m <= T; ++m) M[k][m] -= f * M[c][m];
            B[k] -= f * B[c];
        }
    }
    if (!(std::fabs(M[T][T]) >= tol)) return 0;
    long double det = 1;
    for (int j = T; j >= 1; --j) {
        long double s = 0;
        for (int m = j + 1; m <= T; ++m) s += M[j][m] * a[m];
        a[j] = (B[j] - s) / M[j][j];
        det *= M[j][j];
    }
    return swaps % 2 ? -det : det;
}

}  // namespace

void PolyFitting(int N, int T, const TVector& X, const TVector& Y, TPolyAnswer& Answer) {
    // The sums of the normal equations in one pass over the points, each in
    // the points' order as a table of all the powers would give them: no
    // T x N table is made at every fit.
    TMatrix M{};
    TWork B{}, a{}, p{};
    for (int k = 1; k <= N; ++k) {
        long double power = 1;
        for (int j = 0; j < T; ++j) {
            p[j] = power;
            power *= X[static_cast<size_t>(k)];
        }
        for (int j = 0; j < T; ++j) {
            for (int m = j; m < T; ++m) M[j + 1][m + 1] += p[m] * p[j];
            B[j + 1] += p[j] * Y[static_cast<size_t>(k)];
        }
    }
    for (int j = 0; j < T; ++j)
        for (int m = j + 1; m < T; ++m) M[m + 1][j + 1] = M[j + 1][m + 1];
    if (SolveByElimination(T, M, B, 1e-15L, a) == 0) throw Exception(PlotMsg_FittingError);
    for (int j = 0; j < T; ++j) Answer[j] = a[j + 1];
}

long double CalcFitting(int T, const TPolyAnswer& Answer, long double x) {
    long double r = 0, p = 1;
    for (int j = 0; j < T; ++j) {
        r += Answer[j] * p;
        p *= x;
    }
    return r;
}

long double GetVectorValue(const TVector& V, int Index) { return V.at(static_cast<size_t>(Index)); }
void SetVectorValue(TVector& V, int Index, long double Value) { V.at(static_cast<size_t>(Index)) = Value; }
