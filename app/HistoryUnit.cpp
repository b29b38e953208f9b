// HistoryUnit: the physics of the Z-meter (transient fit, Z, corrections,
// material properties) and the display rule of its results.
#include "app/HistoryUnit.h"

#include "app/Polinom.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/Grids.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>

namespace {

// NaN marks a result that could not be computed; it carries through later arithmetic instead of
// passing for a real number.
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// ---------------------------------------------------------------------------
// Transient fit

bool OppositeSigns(double a, double b) {
    // Written as the negation so that a NaN operand counts as a sign change.
    return !(std::fabs(a + b) >= std::fabs(a) + std::fabs(b));
}

// Both buffers get their full size once, so LoadSamples can write by index without resizing.
TTransientFit::TTransientFit() : FitY(MaxSamples, 0.0), FitT(MaxSamples, 0.0) {}

// Samples beyond MaxSamples are dropped and a negative count becomes 0. Times are in seconds: with
// a 20 ms step, sample 3 lies at 0.06.
void TTransientFit::LoadSamples(const double* seebeck, int count, int timeStepMs) {
    FCount = std::clamp(count, 0, MaxSamples);
    for (int i = 0; i < FCount; ++i) {
        FitY[i] = seebeck[i];
        FitT[i] = i * (timeStepMs * 0.001);
    }
}

// Least squares for y = U(1 - e^(-t/tau)). Setting the derivative by U to zero gives U = S3/S1,
// the one by tau gives U = S4/S2. Both agree where S1/S2 - S3/S4 is zero, and that difference is
// returned. The sums stay in the members for FitExponential.
double TTransientFit::ExpFitSums(double tau) {
    S1 = S2 = S3 = S4 = 0.0;
    // Sample 0 is skipped: at t = 0 both 1 - e and t are zero, so it would add nothing.
    for (int i = 1; i < FCount; ++i) {
        const double t = FitT[i];
        const double y = FitY[i];
        const double e = std::exp(-t / tau);
        S1 += (1.0 - e) * (1.0 - e);
        S2 += (1.0 - e) * e * t;
        S3 += (1.0 - e) * y;
        S4 += y * e * t;
    }
    return S1 / S2 - S3 / S4;
}

TTransientFitResult TTransientFit::FitExponential(int timeStepMs, int measuringTimeS) {
    // A step of 0 would make the tolerance 0 and the bisection endless.
    if (timeStepMs <= 0 || measuringTimeS <= 0 || FCount < 2)
        return {NotANumber, NotANumber};

    // One time step, in seconds, serves both as the lower end of the bracket and as the accuracy
    // of tau.
    const double tol = timeStepMs * 0.001;
    double lo = tol;
    double hi = measuringTimeS;
    double fLo = ExpFitSums(lo);
    const double fHi = ExpFitSums(hi);

    // Without a sign change there is no root to bisect, and tau stays at the measuring time.
    double tau = hi;
    if (OppositeSigns(fLo, fHi)) {
        tau = (hi + lo) / 2;  // the bracket is already within the tolerance
        // Each round halves the bracket. With a 20 ms step and 10 s measuring time its width falls
        // from 9.98 to about 0.0195 in nine rounds. The absolute value also copes with a step
        // longer than the measuring time.
        while (std::fabs(hi - lo) > tol) {
            const double mid = (hi + lo) / 2;
            const double fMid = ExpFitSums(mid);
            // A sign change between lo and mid puts the root in the lower half. fLo has to follow
            // lo, while the value at hi is not needed again. A NaN counts as a change, so the
            // bracket still shrinks.
            if (OppositeSigns(fLo, fMid)) {
                hi = mid;
            } else {
                lo = mid;
                fLo = fMid;
            }
            tau = mid;
        }
    }
    // S1 and S3 must belong to the tau returned. If the loop did not run, the last call was made
    // for hi and not for the midpoint.
    ExpFitSums(tau);
    return {S3 / S1, tau};
}

// At t = tau the curve has reached about 63.2 % of ua.
double TransientModel(double t, double ua, double tau) {
    return ua * (1.0 - std::exp(-t / tau));
}

// Averages total minus Seebeck voltage over the last ten samples, which evens out noise. Both
// arrays must hold n values; fewer than ten give NaN.
double ResistiveVoltage(const double* total, const double* seebeck, int n) {
    if (n < 10)
        return NotANumber;
    double sum = 0.0;
    for (int j = n - 10; j < n; ++j)
        sum += total[j] - seebeck[j];
    return sum / 10;
}

// t is in Celsius, and ua and ur share one unit. A ratio of 0.75 at 26.85 C (300 K) gives 0.75 /
// 300 * 1000 = 2.5, in units of 1e-3 per kelvin.
double ZFromVoltages(double t, double ua, double ur) {
    return ua / ((t + 273.15) * ur) * 1000;
}

double ReducedResistance(double ta, double tref, double acr) {
    return acr / ((ta - tref) * 0.005 + 1);
}

// ---------------------------------------------------------------------------
// Material model. Polynomials of T in descending powers (c4 .. c0).

namespace {

// Cubic sets carry a leading 0, because Quartic reads five coefficients from every array.
constexpr double Ka1[] = {0, 5.622e-8, -2.335e-5, -0.0036, 3.1035};
constexpr double Kb1[] = {0, -9.921e-9, 2.937e-5, -0.0177, 4.3676};
constexpr double Ka2[] = {1.576e-9, -1.439e-6, 5.041e-4, -0.083, 6.99};
constexpr double Kb2[] = {1.095e-9, -9.508e-7, 3.285e-4, -0.055, 5.083};
constexpr double Ka3[] = {6.84905e-10, -7.6518620269e-7, 3.8440858e-4, -0.10663543956, 14.10615384615};
constexpr double Kb3[] = {8.5745658662e-10, -9.3122541039e-7, 3.8448947e-4, -0.07596993284, 7.96461538462};
constexpr double Ka4[] = {0, 2.646e-8, 2.249e-6, -0.01, 3.326};
constexpr double Kb4[] = {0, 7.192e-8, -4.206e-5, 0.004297, 1.575};
// Markers that place a grade between sets 1 and 4.
constexpr double Ma1[] = {0, -9.838e-6, 0.006065, -0.73, 146.885};
// At 300 K the first pair of markers gives about 208.1 for set 1 and 253.8 for set 4, the second
// pair about 205.0 and 258.1. These are the ends of the selector's scale.
constexpr double Ma4[] = {0, -5.952e-6, 0.002202, 0.496, 67.571};
constexpr double Mb1[] = {0, -2.728e-6, -0.0006746, 1.471, -101.905};
constexpr double Mb4[] = {0, -3.39e-6, -0.0009392, 1.694, -74.063};

double Quartic(const double* coefficients, double t) {
    return PolynomialValue(t, 4, coefficients);
}

// Selectors -1, -2 and -3 name a fixed set; another value is a grade, placed by linear
// interpolation between sets 1 and 4. Sets 2 and 3 take no part in that.
double MaterialKappa(double t, double selector, const double* k1, const double* k2, const double* k3,
                     const double* k4, const double* m1, const double* m4) {
    double kappa;
    // Exact comparison works here because these small whole numbers are represented exactly in a
    // double.
    if (selector == -1)
        kappa = Quartic(k1, t);
    else if (selector == -2)
        kappa = Quartic(k2, t);
    else if (selector == -3)
        kappa = Quartic(k3, t);
    else {
        // The markers are evaluated at 300 whatever t is, so a grade keeps its place between the
        // sets at all temperatures. Nothing clamps it: a selector outside low..high extrapolates.
        const double low = Quartic(m1, 300), high = Quartic(m4, 300);
        kappa = Quartic(k1, t) + (Quartic(k4, t) - Quartic(k1, t)) * (selector - low) / (high - low);
    }
    // MeanPelletKappa multiplies by 1000 to undo this scaling; the two factors belong together.
    return kappa * 0.001;
}

}  // namespace

double MaterialKappa1(double t, double selector) {
    return MaterialKappa(t, selector, Ka1, Ka2, Ka3, Ka4, Ma1, Ma4);
}

double MaterialKappa2(double t, double selector) {
    return MaterialKappa(t, selector, Kb1, Kb2, Kb3, Kb4, Mb1, Mb4);
}

// Averages set 1 of both materials: at 300 K about 1.440 and 1.433, so 1.437.
double MeanPelletKappa(double t) {
    return (MaterialKappa1(t, -1) + MaterialKappa2(t, -1)) * 0.5 * 1000;
}

// AirConductionTerm uses this straight line, while convection and the Prandtl number use the
// quadratic below. At 300 K they give 0.027 and about 0.0262, so exchanging them shifts the
// results.
double AirConductivityLinear(double t) {
    return 0.003 + 0.00008 * t;
}

double AirConductivity(double t) {
    return -2.78251599147139e-8 * t * t + 9.55085287846491e-5 * t + 4.77611940297508e-5;
}

// About 1.61e-5 at 300 K. The line crosses zero near 120 K, and GrashofNumber divides by its
// square, so t has to stay well above that.
double AirViscosity(double t) {
    return 8.975e-8 * t - 1.08e-5;
}

double AirDensity(double t) {
    return 2.62 - 0.004625 * t;
}

// Kinematic viscosity over thermal diffusivity, the latter being conductivity / (density * heat
// capacity).
double PrandtlNumber(double t, const TPhysicalConstants& c) {
    return AirViscosity(t) / (AirConductivity(t) / (AirDensity(t) * c.Cp));
}

// 1 / t is the expansion coefficient of an ideal gas, so t must be absolute and not zero.
double GrashofNumber(double deltaT, double t, double length) {
    const double nu = AirViscosity(t);
    return length * length * length * (1 / t) * 9.8 * deltaT / (nu * nu);
}

// The Grashof number is taken for a fixed difference of 3 degrees, so the coefficient does not
// follow the module's real heating. A length of 0 would divide by zero; callers pass it only
// together with radiationOnly.
double ConvectionCoefficient(double t, double length, const TPhysicalConstants& c) {
    return AirConductivity(t) / length * 0.75 * std::pow(GrashofNumber(3, t, length) * PrandtlNumber(t, c), 0.25);
}

// The fourth-power law linearised around t, which holds for small temperature differences; t is
// absolute.
double RadiationCoefficient(double emissivity, double t, const TPhysicalConstants& c) {
    return 4 * emissivity * c.Sb * t * t * t;
}

// Combines two exchanges in series, adding their reciprocals, with the second weighted by surface
// / c.Fe. If c.A1, c.A2 and c.Ae were all 1, e1 and e2 would be 1 and the result 1 / (1 + surface
// / c.Fe).
double EffectiveEmissivity(double surface, const TPhysicalConstants& c) {
    const double e1 = 1 / ((surface / c.Fe) * (1 / c.Ae - 1) + 1 / c.A1);
    const double e2 = 1 / ((c.Fe / c.F2) * (1 / c.A2 - 1) + 1 / c.Ae);
    return 1 / (1 / e1 + (surface / c.Fe) / e2);
}

double ColdSideConductance(double t, double surface, double length, bool radiationOnly,
                           const TPhysicalConstants& c) {
    // The conditional also protects the division by length: the convection formula is not
    // evaluated when length is passed as 0.
    const double convection = radiationOnly ? 0.0 : ConvectionCoefficient(t, length, c);
    return (RadiationCoefficient(EffectiveEmissivity(surface, c), t, c) + convection) * surface;
}

double HotSideConductance(double t, double surface, double length, double kw, double sw, double lw,
                          bool radiationOnly, const TPhysicalConstants& c) {
    const double convection = radiationOnly ? 0.0 : ConvectionCoefficient(t, length, c);
    // Unlike the cold side, this side takes c.A1 directly as emissivity and adds the heat
    // conducted along two lead wires, so lw must not be zero.
    return (RadiationCoefficient(c.A1, t, c) + convection) * surface + 2 * kw * sw / lw;
}

// Conductance of a single pellet with a fixed conductivity of 1.5; LeadHeatLoss multiplies by the
// pellet count where it needs the whole module.
double PelletConductance(double sp, double h) {
    return 1.5 * sp / h;
}

// ---------------------------------------------------------------------------
// Corrections

TCoolerGeometry::TCoolerGeometry(const TEC_kw4170& cooler)
    : a(cooler.ColdA * 0.001),
      b(cooler.ColdB * 0.001),
      a2(cooler.HotA * 0.001),
      b2(cooler.HotB * 0.001),
      c(cooler.CeramicsThickness * 0.001),
      Sp(cooler.PelletA * 0.001 * cooler.PelletB * 0.001),
      Sm(a * b),
      h(cooler.PelletHeight * 0.001),
      N(cooler.PelletCount),
      Phi(N * Sp / Sm),
      Sc((a + b) * 2 * c + a * b),
      Sh((a2 + b2) * 2 * c + a2 * b2),
      L(b >= a ? b : a),
      Sw(std::numbers::pi * std::pow(cooler.WireDiameter * 0.001 * 0.5, 2)),
      Lw(cooler.WireLength * 0.001),
      kw(cooler.WireThermalConductivity * 1000),
      Rlead(cooler.WireResistivity * 0.001 * 2 * cooler.WireLength * 0.001 / Sw) {}

namespace {

// The correction terms use 273 here, whereas the Z formulas add 273.15. Merging the two would
// change computed values slightly.
double AbsoluteTemperature(double celsius) {
    return celsius + 273;
}

}  // namespace

// Only variant 0 has air between the pellets; the others get no conduction term.
double AirConductionTerm(const TEC_kw4170& cooler, const TPhysicalConstants& c, const TZMeterConditions& z) {
    if (z.Variant != 0)
        return 0.0;
    const TCoolerGeometry g(cooler);
    const double t = AbsoluteTemperature(z.Ta);
    // 1 / Phi - 1 is the free area per pellet area. 254 pellets of 1.4 x 1.4 mm on 40 x 40 mm give
    // Phi = 0.311 and a ratio of 2.21; at 300 K the term is 0.027 / 1.437 * 2.21, about 0.042.
    return AirConductivityLinear(t) / MeanPelletKappa(t) * (1 / g.Phi - 1);
}

// Applies to every variant, since radiation crosses the gap with or without air. It uses the same
// free-area ratio as AirConductionTerm.
double RadiationTerm(const TEC_kw4170& cooler, const TPhysicalConstants& c, const TZMeterConditions& z) {
    const TCoolerGeometry g(cooler);
    const double t = AbsoluteTemperature(z.Ta);
    return t * t * t * (4 * g.h / MeanPelletKappa(t) * c.Gam * c.Sb) * (1 / g.Phi - 1);
}

double AirHeatLoss(const TEC_kw4170& cooler, const TPhysicalConstants& c, const TZMeterConditions& z) {
    if (z.Variant < 0 || z.Variant > 3)
        return 0.0;
    return AirConductionTerm(cooler, c, z) + RadiationTerm(cooler, c, z);
}

double LeadResistanceRatio(const TEC_kw4170& cooler, double acr) {
    const TCoolerGeometry g(cooler);
    return g.Rlead / (acr - g.Rlead);
}

double LeadHeatLoss(const TEC_kw4170& cooler, const TPhysicalConstants& c, const TZMeterConditions& z) {
    const TCoolerGeometry g(cooler);
    // The conditions hold the current in mA; the formulas below need amperes.
    const double current = z.Current * 0.001;
    const double rm = z.ACR - g.Rlead;
    const double kp = PelletConductance(g.Sp, g.h);
    constexpr double alpha0 = 0.0002;  // fixed Seebeck coefficient, V/K

    switch (z.Variant) {
    case 0:
    case 1: {
        const double t = AbsoluteTemperature(z.Ta);
        const bool vacuum = z.Variant == 1;
        // In vacuum the length is a dummy 0, valid because the same flag switches convection off
        // in both conductance functions.
        const double length = vacuum ? 0.0 : g.L;
        const double kc = ColdSideConductance(t, g.Sc, length, vacuum, c);
        const double kh = HotSideConductance(t, g.Sh, length, g.kw, g.Sw, g.Lw, vacuum, c);
        const double k = kc + kh;
        // Joule heat carried off through both sides, relative to the absolute temperature. It
        // enters the result twice: alone, and as a factor on x2.
        const double x1 = current * current * rm / (k * (z.Ta + 273.15));
        // The first part compares the two sides in series, kc * kh / (kc + kh), with the
        // conductance of all pellets; the second adds the Peltier share, which grows with the
        // square of the current.
        const double x2 = -(kc * kh) / (k * kp * g.N) + (alpha0 * current) * (alpha0 * current) * g.N / (kp * k);
        // Accounts for unequal sides: it is zero when kc equals kh and changes sign with their
        // difference.
        const double x3 = current * current * rm * ((kc - kh) / k) / (2 * kp * (z.Ta + 273));
        return x1 + (1 + x1) * x2 + x3;
    }
    case 2:
    case 3: {
        // Variants 2 and 3 work from the module's temperature instead of the ambient one, and
        // count radiation from the cold side alone.
        const double t = AbsoluteTemperature(z.TModule);
        const double kc = ColdSideConductance(t, g.Sc, 0.0, true, c);
        return -kc / (kp * g.N) + current * current * rm / (2 * kp * t);
    }
    default:
        return 0.0;
    }
}

TCorrectionTerms CorrectionTerms(const TEC_kw4170* cooler, const TPhysicalConstants& c, const TZMeterConditions& z) {
    TCorrectionTerms terms;
    // Without a cooler or with a variant outside 0..3 the terms keep the values they are
    // constructed with.
    if (!cooler || z.Variant < 0 || z.Variant > 3)
        return terms;
    terms.Br = LeadResistanceRatio(*cooler, z.ACR);
    terms.Bair = AirConductionTerm(*cooler, c, z);
    terms.Brad = RadiationTerm(*cooler, c, z);
    terms.Bth = terms.Bair + terms.Brad;
    terms.BT = LeadHeatLoss(*cooler, c, z);
    // Lead and gap losses raise the factor, BT divides it. With Br = 0.025, Bth = 0.05 and BT =
    // -0.02 it is 1.025 * 1.05 / 0.98, about 1.098. Bth has to be summed before this line.
    terms.Corr = (1 + terms.Br) * (1 + terms.Bth) / (1 + terms.BT);
    return terms;
}

double CorrectionFactor(const TEC_kw4170* cooler, const TPhysicalConstants& c, const TZMeterConditions& z) {
    return CorrectionTerms(cooler, c, z).Corr;
}

// ZFromVoltages multiplied by the correction factor. Without a cooler the result is 0, not the
// uncorrected Z.
double CorrectedZ(double t, double ua, double ur, const TEC_kw4170* cooler, const TPhysicalConstants& c,
                  const TZMeterConditions& z) {
    if (!cooler)
        return 0.0;
    return 1 / (t + 273.15) * (ua / ur) * CorrectionFactor(cooler, c, z) * 1000;
}

// ---------------------------------------------------------------------------
// Material properties

double MetalContactResistance(double rho, double gap, double c, double t) {
    // 1.0 / 3 has to stay a floating-point division; 1 / 3 would be 0 and drop the first part of
    // the path length.
    return rho * (c * 2 * (1.0 / 3) + gap) / (c * t);
}

// Returns false before touching results when there is no cooler. Otherwise each value builds on
// those set above it, so the assignments cannot be reordered.
bool ComputeMaterialProperties(const TEC_kw4170* cooler, const TKappaPolynomial& kappaN,
                               const TKappaPolynomial& kappaP, double acr, double z, double zp,
                               const double firstT[2], TMaterialProperties& results) {
    if (!cooler)
        return false;
    const TCoolerGeometry g(*cooler);
    // firstT is in Celsius, with element 0 for the n material and element 1 for the p material;
    // the polynomials take kelvin.
    const double kappaNValue = kappaN.ValueAt(firstT[0] + 273);
    const double kappaPValue = kappaP.ValueAt(firstT[1] + 273);

    results.Rme = MetalContactResistance(CopperResistivity, cooler->StripGap * 0.001, cooler->PelletA * 0.001,
                                         cooler->StripThickness * 0.001);
    results.Rpellet = (acr - 2 * g.Rlead - g.N * results.Rme) / g.N;
    results.Rho = results.Rpellet * g.Sp / g.h;
    results.Sigma = 1 / results.Rho;
    results.Kappa = (kappaNValue + kappaPValue) / 2;
    // A negative square (a pellet resistance or Z below zero) gives NaN.
    results.Alfa = std::sqrt(z * 0.001 * results.Kappa / results.Sigma);
    // Solves Z = alfa^2 * sigma / kappa for alfa; 0.001 undoes the display scale of Z. For Z =
    // 2.5, kappa = 1.5 and sigma = 1e5 this gives about 1.94e-4 V/K.
    results.Alfap = std::sqrt(zp * 0.001 * results.Kappa / results.Sigma);
    return true;
}

// ---------------------------------------------------------------------------
// Measuring history table

const char* const HistoryColumnCaptions[HistoryCaptionCount] = {
    "",
    "  Ta [C]  ",
    "  Ra [Ohm]  ",
    "  Tr [C]  ",
    "  Rr [Ohm]  ",
    "TM [sec]",
    "  I [mA]  ",
    "Z [1000*K-1]",
    "Tconst [\xF1]",   // "Tconst [с]", Cyrillic Es in code page 1251
    "",
    "   bT   ",
    "   Bair   ",
    "   Brad   ",
    "   bth   ",
    "   br   ",
    "   corr   ",
    "Z` [1000*K-1]",
    "Ua [mV]",
    "dT [\xCA]",   // "dT [К]", Cyrillic Ka in code page 1251
    "Rme [Ohm]",
    "Rpellet [Ohm]",
    "sigma [1/Ohmcm]    ",
    "alfa [V/K x 1e-6]  ",
    "alfa` [V/K x 1e-6]  ",
    "kappa [W/mK]       ",
    "Rme [Ohm x 1e4]",
};

// The numbers index HistoryColumnCaptions. Their order is a contract with HistoryRowCells, which
// supplies the cells from the second heading on: 16 for kind 11, 13 for kinds 12 and 13, 14 for
// kind 14.
std::vector<int> HistoryColumnHeadings(int kind) {
    switch (kind) {
    case 11: return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    case 12:
    case 13: return {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 13, 14, 15, 16};
    // Every heading names the value below it: column 3 holds the mean time
    // constant, column 9 the contact resistance times 1e4, and kappa comes
    // before the corrected alfa.
    case 14: return {0, 1, 2, 8, 6, 17, 18, 7, 16, 25, 20, 21, 22, 24, 23};
    // An unknown kind has no headings; InitHistoryTable then falls back to two columns.
    default: return {};
    }
}

std::vector<AnsiString> HistoryRowCells(int kind, const THistoryRowValues& v) {
    std::vector<AnsiString> cells;
    // A value that was not computed still takes up its cell as NotComputedText, so the cells after
    // it stay under their headings.
    auto add = [&](const char* format, double value, bool computed = true) {
        cells.push_back(computed ? FormatFloat(format, value) : AnsiString(NotComputedText));
    };
    if (kind == 14) {
        // Alfa, kappa and corrected alfa depend on the conductivity polynomials as well as on the
        // cooler, so they need both flags.
        const bool kappa = v.HasCooler && v.HasKappa;
        add("0.0", v.TModule);
        add("0.00", v.ACR);
        add("0.0", v.TauMean);
        cells.push_back(v.CurrentText);
        add("0.00", v.UaMean);
        add("0.00", v.TModule - v.TSecond);
        add("0.000", v.Z);
        add("0.000", v.Zp);
        add("0.000", v.Material.Rme * 10000.0, v.HasCooler);
        add("0.000", v.Material.Rpellet, v.HasCooler);
        // Converts from 1/(Ohm m) to the heading's 1/(Ohm cm): 1e5 is shown as 1000.
        add("0.000", v.Material.Sigma * 0.01, v.HasCooler);
        add("0.000", v.Material.Alfa * 1000000.0, kappa);
        add("0.000", v.Material.Kappa, kappa);
        add("0.000", v.Material.Alfap * 1000000.0, kappa);
        return cells;
    }
    if (kind < 11 || kind > 13) return cells;
    add("0.0", v.Ta);
    add("0.00", v.ACR);
    add("0.0", v.Tref);
    add("0.00", ReducedResistance(v.Ta, v.Tref, v.ACR));
    cells.push_back(IntToStr(v.MeasuringTime));
    cells.push_back(v.CurrentText);
    add("0.000", v.Z);
    add("0.0", v.TauMean);
    // Fills the column with the blank heading that kind 11 alone has; without it the corrections
    // would move one column to the left.
    if (kind == 11) cells.push_back("");
    std::vector<std::pair<const char*, double>> corrections;
    // The factor is shown as its distance from 1 in percent, without its sign: 1.098 appears as
    // 9.80.
    if (kind == 11)
        corrections = {{"0.000", v.Terms.BT},   {"0.000", v.Terms.Bair}, {"0.000", v.Terms.Brad},
                       {"0.000", v.Terms.Bth},  {"0.000", v.Terms.Br},
                       {"0.00", std::fabs(1.0 - v.Terms.Corr) * 100.0}, {"0.000", v.Zp}};
    else
        corrections = {{"0.000", v.Terms.BT}, {"0.000", v.Terms.Bth}, {"0.000", v.Terms.Br},
                       {"0.00", std::fabs(1.0 - v.Terms.Corr) * 100.0}, {"0.000", v.Zp}};
    for (const auto& [format, value] : corrections) add(format, value, v.HasCooler);
    return cells;
}

namespace {

// The mark of a row is the object beside its column-0 cell.
TObject MarkToken;

// Column 0 is left out because it holds the row number, which an empty row may have too.
bool RowEmpty(const TStringGrid* grid, int row) {
    for (int c = 1; c < grid->ColCount(); ++c)
        if (!grid->Cells(c, row).IsEmpty()) return false;
    return true;
}

}  // namespace

void InitHistoryTable(TStringGrid* grid, int kind) {
    const std::vector<int> headings = HistoryColumnHeadings(kind);
    grid->SetRowCount(2);
    grid->SetColCount(headings.empty() ? 2 : static_cast<int>(headings.size()));
    // Texts and marks of an earlier table are wiped, since changing the size alone does not
    // promise empty cells.
    for (int r = 0; r < grid->RowCount(); ++r) {
        ClearGridRow(grid, r);
        SetHistoryRowMark(grid, r, false);
    }
    for (size_t c = 0; c < headings.size(); ++c)
        grid->SetCells(static_cast<int>(c), 0, HistoryColumnCaptions[headings[c]]);
    grid->SetCells(0, 1, "1");
}

bool HistoryRowMarked(const TStringGrid* grid, int row) {
    return grid->Objects(0, row) == &MarkToken;
}

// The token's address is the mark and nothing reads its contents. Row 0 can be marked as well,
// which serves as the state of the corner's toggle.
void SetHistoryRowMark(TStringGrid* grid, int row, bool marked) {
    grid->SetObjects(0, row, marked ? &MarkToken : nullptr);
}

void ClearGridRow(TStringGrid* grid, int row) {
    for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, row, "");
}

void MarkAndClearRow(TStringGrid* grid, int row) {
    SetHistoryRowMark(grid, row, true);
    ClearGridRow(grid, row);
}

// Column 0 and the mark move along with the row, so the row numbers are out of order until
// RenumberRows runs.
void SwapGridRows(TStringGrid* grid, int row1, int row2) {
    for (int c = 0; c < grid->ColCount(); ++c) {
        AnsiString text = grid->Cells(c, row1);
        grid->SetCells(c, row1, grid->Cells(c, row2));
        grid->SetCells(c, row2, text);
    }
    const bool mark = HistoryRowMarked(grid, row1);
    SetHistoryRowMark(grid, row1, HistoryRowMarked(grid, row2));
    SetHistoryRowMark(grid, row2, mark);
}

// Moves marked rows to the end by swapping each with the nearest unmarked row below. The unmarked
// rows keep their order: A, x, B, C becomes A, B, C, x.
void CompactMarkedRows(TStringGrid* grid) {
    for (int r = 1; r < grid->RowCount(); ++r) {
        if (!HistoryRowMarked(grid, r)) continue;
        for (int u = r + 1; u < grid->RowCount(); ++u)
            if (!HistoryRowMarked(grid, u)) {
                SwapGridRows(grid, r, u);
                break;
            }
    }
}

// Also clears the marks, so it must run after the steps that still depend on them. Row 0 is left
// alone.
void RenumberRows(TStringGrid* grid) {
    for (int r = 1; r < grid->RowCount(); ++r) {
        grid->SetCells(0, r, IntToStr(r));
        SetHistoryRowMark(grid, r, false);
    }
}

void AddHistoryRow(TStringGrid* grid, const std::vector<AnsiString>& cells) {
    // A result never goes over another one, whatever happened to the last row.
    if (!RowEmpty(grid, grid->RowCount() - 1)) {
        grid->SetRowCount(grid->RowCount() + 1);
        ClearGridRow(grid, grid->RowCount() - 1);
    }
    const int r = grid->RowCount() - 1;
    grid->SetCells(0, r, IntToStr(r));
    // The number column was fitted to "1" as the window opened: it widens
    // when a number no longer fits, so the tenth result's "10" is not cut.
    if (grid->Parent()) {
        // The same allowance as in AutoSizeColumn, so both fit a column alike.
        const int needed = grid->Canvas()->TextWidth(IntToStr(r)) + grid->GridLineWidth() + 3;
        if (needed > grid->ColWidths(0)) grid->SetColWidths(0, needed);
    }
    for (size_t i = 0; i < cells.size() && static_cast<int>(i) + 1 < grid->ColCount(); ++i)
        grid->SetCells(static_cast<int>(i) + 1, r, cells[i]);
    // Keeps one empty row at the end for the next result. It gets no number here, which is how
    // HGridMouseUp recognises it.
    grid->SetRowCount(r + 2);
    ClearGridRow(grid, r + 1);
    SetHistoryRowMark(grid, r + 1, false);
}

void ToggleAllHistoryMarks(TStringGrid* grid, bool leftButton) {
    if (leftButton) {
        // The corner's own mark remembers the last state: the left button sets all rows, corner
        // included, to its opposite. The other branch inverts the rows one by one and leaves the
        // corner.
        const bool mark = !HistoryRowMarked(grid, 0);
        for (int r = 0; r < grid->RowCount(); ++r) SetHistoryRowMark(grid, r, mark);
    } else {
        for (int r = 1; r < grid->RowCount(); ++r) SetHistoryRowMark(grid, r, !HistoryRowMarked(grid, r));
    }
}

void DeleteHistoryRows(TStringGrid* grid, int rememberedRow) {
    int marked = 0;
    // A bool counts as 0 or 1, so this sums the marked rows.
    for (int r = 1; r < grid->RowCount(); ++r) marked += HistoryRowMarked(grid, r);
    if (marked > 0) {
        for (int r = 1; r < grid->RowCount(); ++r)
            if (HistoryRowMarked(grid, r)) ClearGridRow(grid, r);
    } else if (rememberedRow >= 1 && rememberedRow < grid->RowCount()) {
        // The remembered row counts only when nothing is marked. It is marked here so that it
        // takes the same path as the others.
        MarkAndClearRow(grid, rememberedRow);
        marked = 1;
    } else {
        return;
    }
    // Brings the marked rows to the end, where lowering the row count removes them. With A, B, C
    // and an empty row and B marked, the order becomes A, C, empty, B and the last row is cut off.
    CompactMarkedRows(grid);
    // Never down to the heading row alone: the grid would take the headings
    // for a result row, no longer fixed, and scroll them out of sight.
    grid->SetRowCount(std::max(2, grid->RowCount() - marked));
    // The empty last row went too (the corner marks it): give it back so the
    // next result has a row of its own.
    if (!RowEmpty(grid, grid->RowCount() - 1)) {
        grid->SetRowCount(grid->RowCount() + 1);
        ClearGridRow(grid, grid->RowCount() - 1);
    }
    // The corner's toggle is not a row: it stays as it was.
    RenumberRows(grid);
}

std::string HistoryTableBytes(const TStringGrid* grid) {
    std::string bytes;
    for (int r = 0; r < grid->RowCount(); ++r) {
        // Every cell ends with a TAB, the last one too. HistoryTableFromBytes counts cells by
        // these TABs, so the writer and the reader must change together.
        for (int c = 0; c < grid->ColCount(); ++c) {
            bytes += grid->Cells(c, r).str();
            bytes += '\t';
        }
        bytes += "\r\n";
    }
    return bytes;
}

void WriteHistoryTable(const TStringGrid* grid, const AnsiString& fileName) {
    SaveFileAtomically(fileName, HistoryTableBytes(grid));
}

void ReadHistoryTable(TStringGrid* grid, const AnsiString& fileName) {
    std::optional<std::string> bytes = ReadFileBytes(fileName);
    // Thrown before the grid is touched, so the shown history survives an unreadable file.
    if (!bytes) throw EInOutError("The file " + fileName + " cannot be read.");
    HistoryTableFromBytes(grid, *bytes);
}

// Parses and checks the whole text before the first change to the grid, so a file that is refused
// leaves the table as it was.
void HistoryTableFromBytes(TStringGrid* grid, std::string_view bytes) {
    std::vector<std::vector<AnsiString>> rows;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        // The last line may lack its line break; it then ends with the data.
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<AnsiString> cells;
        size_t start = 0;
        // Text after the last TAB is not a cell: "1", TAB, "25.0", TAB yields two cells. A blank
        // line yields none and is refused by the column check below.
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '\t') {
                cells.emplace_back(line.substr(start, i - start));
                start = i + 1;
            }
        rows.push_back(std::move(cells));
    }
    const AnsiString notHistory = "The file holds no measuring history.";
    // At most the widest table's columns; rows are bounded by the file.
    if (rows.empty() || rows[0].size() < 2 || rows[0].size() > HistoryColumnHeadings(11).size())
        throw EConvertError(notHistory);
    const size_t cols = rows[0].size();
    for (const auto& row : rows)
        if (row.size() != cols) throw EConvertError(notHistory);
    grid->SetColCount(static_cast<int>(cols));
    grid->SetRowCount(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        // Marks are not stored in the file, so those of the previous table have to go.
        SetHistoryRowMark(grid, static_cast<int>(r), false);
        for (size_t c = 0; c < cols; ++c) grid->SetCells(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
    }
    // Restores the empty last row if the file had none. This also covers a file with nothing but
    // headings, which would leave no row for results.
    if (!RowEmpty(grid, grid->RowCount() - 1)) {
        grid->SetRowCount(grid->RowCount() + 1);
        ClearGridRow(grid, grid->RowCount() - 1);
    }
    RenumberRows(grid);
}

AnsiString ProposedHistoryFileName(const TEC_kw4170* cooler, double now) {
    return "Z-Meter " + (cooler ? cooler->Name : AnsiString("Default")) + " " +
           DateTimeToFileNameStr(now) + ".txt";
}

// ---------------------------------------------------------------------------
// The history window

namespace {
const bool gHistoryForm = RegisterFormResource("THistoryForm",
#include "HistoryUnit.dfm.inc"
);
}  // namespace

// Measures every row, heading included, so the widest text decides. It needs the grid's canvas and
// its font.
void AutoSizeColumn(TStringGrid* grid, int col) {
    int widest = 0;
    for (int r = 0; r < grid->RowCount(); ++r) widest = std::max(widest, grid->Canvas()->TextWidth(grid->Cells(col, r)));
    grid->SetColWidths(col, widest + grid->GridLineWidth() + 3);
}

// The text stays inside its cell, off its edges: a text wider than the cell
// (a table made narrow) starts at its left and is cut at its right, never
// running into the next cell.
void DrawCellTextCentred(TCanvas* canvas, const AnsiString& text, const TRect& rect) {
    // A clear brush lets the background painted by the caller show through behind the text.
    canvas->Brush()->SetStyle(bsClear);
    const TSize size = canvas->TextExtent(text);
    const TRect inner(rect.Left + CellTextPadding, rect.Top, rect.Right - CellTextPadding, rect.Bottom);
    if (inner.Width() <= 0) return;
    const int x = size.cx <= inner.Width() ? inner.Left + (inner.Width() - size.cx) / 2 : inner.Left;
    // Drawing is clipped to the padded rectangle, while the height is centred in the full cell. A
    // 40 pixel text in a 60 pixel inner width starts 10 pixels in.
    canvas->TextRect(inner, x, rect.Top + (rect.Height() - size.cy) / 2, text);
}

KW_IMPLEMENT_CLASS(THistoryForm)
void THistoryForm::DescribeClass(TClassBuilder<THistoryForm>& c) {
    c.Field("HGrid", &THistoryForm::HGrid);
    c.Field("PopupMenu1", &THistoryForm::PopupMenu1);
    c.Field("Delete1", &THistoryForm::Delete1);
    c.Method("FormCreate", &THistoryForm::FormCreate);
    c.Method("HGridDrawCell", &THistoryForm::HGridDrawCell);
    c.Method("HGridMouseUp", &THistoryForm::HGridMouseUp);
    c.Method("Delete1Click", &THistoryForm::Delete1Click);
}

THistoryForm::THistoryForm(TComponent* AOwner, int kind) : TForm(AOwner), FKind(kind) {}

THistoryForm* THistoryForm::Create(TComponent* owner, int kind) {
    auto* form = new THistoryForm(owner, kind);
    form->AfterConstruction();
    return form;
}

void THistoryForm::FormCreate(TObject*) {
    // Half a line of extra height per row: a text height of 13 gives 19.5, rounded to 20.
    HGrid->SetDefaultRowHeight(static_cast<int>(std::lround(1.5 * HGrid->Canvas()->TextHeight("M"))));
    // The headings must be in place before the columns are sized to them.
    InitHistoryTable(HGrid, FKind);
    for (int c = 0; c < HGrid->ColCount(); ++c) AutoSizeColumn(HGrid, c);
}

void THistoryForm::HGridDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState) {
    TCanvas* canvas = HGrid->Canvas();
    // Set again for each cell, because DrawCellTextCentred leaves the brush clear and FillRect
    // needs a solid one.
    canvas->Brush()->SetStyle(bsSolid);
    // The number column and the heading row keep one colour even when marked; elsewhere a mark
    // takes precedence over the alternating stripes.
    if (ACol == 0 || ARow == 0)
        canvas->Brush()->SetColor(static_cast<TColor>(15791348));
    else
        canvas->Brush()->SetColor(static_cast<TColor>(
            HistoryRowMarked(HGrid, ARow) ? 10365208 : (ARow % 2 == 0 ? 13158600 : 16777215)));
    canvas->FillRect(Rect);
    canvas->Font()->Assign(HGrid->Font());
    canvas->Font()->SetStyle(TFontStyles{});
    DrawCellTextCentred(canvas, HGrid->Cells(ACol, ARow), Rect);
}

void THistoryForm::HGridMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    int col = -1, row = -1;
    HGrid->MouseToCell(X, Y, col, row);
    if (col == 0 && row == 0) {
        ToggleAllHistoryMarks(HGrid, Button == mbLeft);
        HGrid->Invalidate();
    } else if (col == 0 && row >= 1) {
        // In the number column the button makes no difference: a click toggles that row's mark.
        SetHistoryRowMark(HGrid, row, !HistoryRowMarked(HGrid, row));
        HGrid->Invalidate();
    } else if (Button == mbRight && row >= 1 && col >= 1) {
        // No number means the spare empty row, so no menu opens. The remembered row is dropped
        // too, or a later delete could hit an earlier choice.
        if (HGrid->Cells(0, row).IsEmpty()) {
            FRememberedRow = -1;
            return;
        }
        // Stored before the menu opens, because Delete1Click reads it.
        FRememberedRow = row;
        const TPoint at = HGrid->ClientToScreen(TPoint(X, Y));
        PopupMenu1->Popup(at.x, at.y);
    }
}

void THistoryForm::Delete1Click(TObject*) {
    DeleteHistoryRows(HGrid, FRememberedRow);
    // Deleting moves the rows, so the old index could now point at another result.
    FRememberedRow = -1;
    HGrid->Invalidate();
}
