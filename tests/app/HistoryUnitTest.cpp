// Z-meter physics: the transient fit (worked example and an independent
// least-squares search), Z, the correction terms and the material properties
// with their worked examples, and "no result" for inputs that have none.
#include "app/HistoryUnit.h"

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/Grids.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/WinUser.h"
#include "support/ProgramFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The cooler of the worked examples.
TEC_kw4170 ExampleCooler() {
    TEC_kw4170 t;
    t.ColdA = t.ColdB = t.HotA = t.HotB = 40;
    t.CeramicsThickness = 0.8;
    t.PelletA = t.PelletB = 1.4;
    t.PelletHeight = 1.6;
    t.PelletCount = 254;
    t.WireResistivity = 1.7e-5;
    t.WireThermalConductivity = 0.4;
    t.WireLength = 100;
    t.WireDiameter = 1.0;
    t.StripGap = 0.5;
    t.StripThickness = 0.3;
    return t;
}

std::vector<double> Transient(double ua, double tau, int n, int stepMs, double noise = 0) {
    std::vector<double> y(n);
    for (int i = 0; i < n; ++i)
        y[i] = ua * (1 - std::exp(-i * stepMs * 0.001 / tau)) + noise * (((i * 37) % 11) - 5) / 5.0;
    return y;
}

// Direct least squares of y = Ua (1 - exp(-t/tau)) over samples 1..n-1: for
// each tau the best Ua is closed-form; tau by golden-section search.
struct DirectFit {
    double tau, ua;
};
DirectFit DirectLeastSquares(const std::vector<double>& y, int stepMs, double lo, double hi) {
    auto best = [&](double tau, double* ua) {
        double sy = 0, ss = 0;
        for (size_t i = 1; i < y.size(); ++i) {
            const double f = 1 - std::exp(-(i * stepMs * 0.001) / tau);
            sy += f * y[i];
            ss += f * f;
        }
        *ua = sy / ss;
        double err = 0;
        for (size_t i = 1; i < y.size(); ++i) {
            const double r = y[i] - *ua * (1 - std::exp(-(i * stepMs * 0.001) / tau));
            err += r * r;
        }
        return err;
    };
    const double g = (std::sqrt(5.0) - 1) / 2;
    double a = lo, b = hi, ua;
    for (int k = 0; k < 200; ++k) {
        const double c = b - g * (b - a), d = a + g * (b - a);
        if (best(c, &ua) < best(d, &ua)) b = d; else a = c;
    }
    const double tau = (a + b) / 2;
    best(tau, &ua);
    return {tau, ua};
}

TEST(TransientFitTest, WorkedExampleAndIndependentLeastSquares) {
    TTransientFit fit;
    const auto exact = Transient(5.0, 2.0, 500, 40);
    fit.LoadSamples(exact.data(), 500, 40);
    const auto r = fit.FitExponential(40, 20);
    EXPECT_NEAR(r.Tau, 2.0282, 1e-4);
    EXPECT_NEAR(r.Ua, 5.0062, 1e-4);
    EXPECT_LE(std::fabs(r.Tau - 2.0), 0.04);  // within the bisection tolerance

    struct {
        double ua, tau, noise;
        int stepMs, timeS;
    } cases[] = {
        {5.0, 2.0, 0.05, 40, 20},
        {1.2, 0.7, 0.01, 20, 10},
        {12.0, 6.0, 0.2, 100, 60},
    };
    for (const auto& c : cases) {
        const int n = c.timeS * 1000 / c.stepMs;
        const auto y = Transient(c.ua, c.tau, n, c.stepMs, c.noise);
        fit.LoadSamples(y.data(), n, c.stepMs);
        const auto got = fit.FitExponential(c.stepMs, c.timeS);
        const auto direct = DirectLeastSquares(y, c.stepMs, c.stepMs * 0.001, c.timeS);
        EXPECT_LE(std::fabs(got.Tau - direct.tau), c.stepMs * 0.001) << "tau " << c.tau;
        EXPECT_NEAR(got.Ua, direct.ua, 0.01 * direct.ua) << "tau " << c.tau;
    }
}

TEST(TransientFitTest, BracketEdges) {
    TTransientFit fit;
    // A steady ramp has no finite time constant: no root in the bracket, so
    // tau is the measuring time and Ua the best amplitude for it.
    std::vector<double> ramp(250);
    for (int i = 0; i < 250; ++i) ramp[i] = i * 0.01;
    fit.LoadSamples(ramp.data(), 250, 40);
    auto r = fit.FitExponential(40, 10);
    EXPECT_EQ(r.Tau, 10.0);
    EXPECT_DOUBLE_EQ(r.Ua, fit.S3 / fit.S1);

    // All-zero samples make F NaN, a sign change at every test: the bisection
    // runs down to the lower end and Ua is 0, so Z is 0.
    std::vector<double> zero(500, 0.0);
    fit.LoadSamples(zero.data(), 500, 40);
    r = fit.FitExponential(40, 20);
    EXPECT_GT(r.Tau, 0.04);
    EXPECT_LT(r.Tau, 0.08);
    EXPECT_EQ(r.Ua, 0.0);
    EXPECT_EQ(ZFromVoltages(25, r.Ua, 20), 0.0);

    // A bracket already within the tolerance (1 s at 500 ms) takes its centre.
    fit.LoadSamples(zero.data(), 2, 500);
    r = fit.FitExponential(500, 1);
    EXPECT_DOUBLE_EQ(r.Tau, 0.75);

    // A step or time of 0 would bisect for ever; too few samples fit nothing.
    const auto y = Transient(5, 2, 500, 40);
    fit.LoadSamples(y.data(), 500, 40);
    for (auto [step, time] : {std::pair{0, 20}, {-40, 20}, {40, 0}}) {
        r = fit.FitExponential(step, time);
        EXPECT_TRUE(std::isnan(r.Tau) && std::isnan(r.Ua)) << step << " ms, " << time << " s";
    }
    fit.LoadSamples(y.data(), 1, 40);
    EXPECT_TRUE(std::isnan(fit.FitExponential(40, 20).Ua));
}

TEST(TransientFitTest, OppositeSignsTreatsNaNAsChange) {
    const double nan = std::nan("");
    struct {
        double a, b;
        bool expected;
    } cases[] = {{1, -1, true}, {-2, 3, true}, {1, 2, false}, {-1, -2, false},
                 {0, 5, false}, {0, 0, false}, {nan, 1, true}, {1, nan, true}};
    for (const auto& c : cases)
        EXPECT_EQ(OppositeSigns(c.a, c.b), c.expected) << c.a << ", " << c.b;
}

TEST(FigureOfMeritTest, ZAndResistanceAsTheFormulasGiveThem) {
    EXPECT_NEAR(ZFromVoltages(26.85, 6, 20), 1.0, 1e-12);
    EXPECT_NEAR(ReducedResistance(30, 20, 2.0), 2.0 / 1.05, 1e-12);
    EXPECT_EQ(FormatFloat("0.00", ReducedResistance(30, 20, 2.0)), "1.90");

    // A zero divisor gives an infinite result, signed as the numerator.
    EXPECT_EQ(ZFromVoltages(25, 6, 0), HUGE_VAL);
    EXPECT_EQ(ZFromVoltages(25, -6, 0), -HUGE_VAL);
    EXPECT_EQ(ZFromVoltages(-273.15, 6, 20), HUGE_VAL);
    EXPECT_EQ(ReducedResistance(-180, 20, 2.0), HUGE_VAL);

    std::vector<double> total(500), seebeck(500);
    for (int i = 0; i < 500; ++i) total[i] = 20 + i, seebeck[i] = i;  // differences 20
    total[489] = 1000;  // outside the last ten
    EXPECT_DOUBLE_EQ(ResistiveVoltage(total.data(), seebeck.data(), 500), 20.0);
    EXPECT_TRUE(std::isnan(ResistiveVoltage(total.data(), seebeck.data(), 9)));
}

TEST(CorrectionsTest, WorkedExample) {
    const TEC_kw4170 cooler = ExampleCooler();
    const TPhysicalConstants constants;
    const TCoolerGeometry g(cooler);
    EXPECT_NEAR(g.Phi, 0.31115, 1e-5);
    EXPECT_NEAR(MeanPelletKappa(298), 1.44177, 1e-5);
    EXPECT_NEAR(g.Rlead, 0.00432901, 1e-8);

    struct {
        int variant;
        double bair, brad, bth, bT, corr;
    } cases[] = {
        {0, 0.0412137, 0.0117967, 0.0530104, -0.0155856, 1.07200},
        {1, 0.0, 0.0117967, 0.0117967, -0.00102251, 1.01503},
        {2, 0.0, 0.0117967, 0.0117967, 0.0000627344, 1.01393},
    };
    for (const auto& c : cases) {
        const TZMeterConditions z{c.variant, 25, 25, 2.0, 20};
        const TCorrectionTerms t = CorrectionTerms(&cooler, constants, z);
        EXPECT_NEAR(t.Br, 0.0021692, 1e-7) << c.variant;
        EXPECT_NEAR(t.Bair, c.bair, 1e-7) << c.variant;
        EXPECT_NEAR(t.Brad, c.brad, 1e-7) << c.variant;
        EXPECT_NEAR(t.Bth, c.bth, 1e-7) << c.variant;
        EXPECT_NEAR(t.BT, c.bT, std::fabs(c.bT) * 1e-5) << c.variant;
        EXPECT_NEAR(t.Corr, c.corr, 5e-6) << c.variant;
        // The named terms give the same values one by one.
        EXPECT_DOUBLE_EQ(AirHeatLoss(cooler, constants, z), t.Bth);
        EXPECT_DOUBLE_EQ(LeadHeatLoss(cooler, constants, z), t.BT);
        EXPECT_DOUBLE_EQ(LeadResistanceRatio(cooler, 2.0), t.Br);
        EXPECT_NEAR(CorrectedZ(25, 6, 20, &cooler, constants, z), 6.0 / 20 / 298.15 * 1000 * c.corr, 1e-5);
    }
    // The materials variant uses the stabilised form of the lead term too.
    const TZMeterConditions materials{3, 25, 25, 2.0, 20};
    EXPECT_NEAR(CorrectionFactor(&cooler, constants, materials), 1.01393, 5e-6);
}

TEST(CorrectionsTest, WithoutCoolerOrWithZeroSizes) {
    const TPhysicalConstants constants;
    const TZMeterConditions z{0, 25, 25, 2.0, 20};
    EXPECT_EQ(CorrectionFactor(nullptr, constants, z), 1.0);
    EXPECT_EQ(CorrectedZ(25, 6, 20, nullptr, constants, z), 0.0);

    // A zero size divides some terms by zero; the factor is what the terms
    // then give, finite where the infinite part cancels out of a term (the
    // worked example's cooler, Ta 25 C, ACR 2 Ohm, 20 mA; computed apart).
    const double nan = std::nan("");
    struct {
        const char* field;
        void (*spoil)(TEC_kw4170&);
        double corr[4];   // variants 0 .. 3; NaN: not a number
    } cases[] = {
        {"PelletHeight", [](TEC_kw4170& t) { t.PelletHeight = 0; }, {1.043391737, 1.00199, 1.00217, 1.00217}},
        {"ColdA", [](TEC_kw4170& t) { t.ColdA = 0; }, {0.979742, 0.997543, 0.996439, 0.996439}},
        {"WireLength", [](TEC_kw4170& t) { t.WireLength = 0; }, {nan, nan, 1.011732, 1.011732}},
        {"PelletCount", [](TEC_kw4170& t) { t.PelletCount = 0; }, {nan, nan, nan, nan}},
    };
    for (const auto& c : cases) {
        TEC_kw4170 cooler = ExampleCooler();
        c.spoil(cooler);
        for (int variant = 0; variant <= 3; ++variant) {
            const TZMeterConditions zv{variant, 25, 25, 2.0, 20};
            const double corr = CorrectionFactor(&cooler, constants, zv);
            if (std::isnan(c.corr[variant])) {
                EXPECT_TRUE(std::isnan(corr)) << c.field << " variant " << variant << ": " << corr;
            } else {
                EXPECT_NEAR(corr, c.corr[variant], 5e-6) << c.field << " variant " << variant;
                EXPECT_NEAR(CorrectedZ(25, 6, 20, &cooler, constants, zv), 6.0 / 20 / 298.15 * 1000 * corr, 1e-9);
            }
        }
    }
    // Terms that do not divide by the missing size keep their values.
    TEC_kw4170 noWire = ExampleCooler();
    noWire.WireDiameter = 0;
    EXPECT_NEAR(RadiationTerm(noWire, constants, z), 0.0117967, 1e-7);
    TEC_kw4170 noPellets = ExampleCooler();
    noPellets.PelletCount = 0;
    EXPECT_NEAR(LeadResistanceRatio(noPellets, 2.0), 0.0021692, 1e-7);

    // A resistance equal to the leads' leaves no module resistance; no
    // resistive voltage no finite Z.
    const TEC_kw4170 cooler = ExampleCooler();
    EXPECT_EQ(LeadResistanceRatio(cooler, TCoolerGeometry(cooler).Rlead), HUGE_VAL);
    EXPECT_EQ(CorrectedZ(25, 6, 0, &cooler, constants, z), HUGE_VAL);
}

TEST(MaterialModelTest, KappaSelectorsAndConvectionLength) {
    EXPECT_NEAR(MaterialKappa1(300, -1), 0.00143994, 1e-10);
    EXPECT_NEAR(MaterialKappa1(300, 208.109), 0.00143994, 1e-8);     // marker of set 1: weight 0
    EXPECT_NEAR(MaterialKappa1(300, 253.847), 0.00124283, 1e-8);     // marker of set 4: weight 1
    EXPECT_NEAR(MaterialKappa2(300, -1), 0.001433033, 1e-10);
    EXPECT_NEAR(MaterialKappa1(300, -2), 0.0013716, 1e-8);
    EXPECT_NEAR(MaterialKappa2(300, -3), 0.00158, 1e-7);

    TEC_kw4170 wide = ExampleCooler();
    wide.ColdA = 30;
    TEC_kw4170 tall = wide;
    std::swap(tall.ColdA, tall.ColdB);
    EXPECT_DOUBLE_EQ(TCoolerGeometry(wide).L, 0.04);
    EXPECT_DOUBLE_EQ(TCoolerGeometry(tall).L, 0.04);
}

TEST(MaterialPropertiesTest, WorkedExampleAndFaults) {
    const TEC_kw4170 cooler = ExampleCooler();
    const TKappaPolynomial kappaN{0, {1.5}}, kappaP{0, {1.4}};
    const double firstT[2] = {25, 26};
    TMaterialProperties m;
    ASSERT_TRUE(ComputeMaterialProperties(&cooler, kappaN, kappaP, 2.0, 0.8, 0.85, firstT, m));
    EXPECT_NEAR(m.Rme, 5.68897e-5, 1e-10);
    EXPECT_NEAR(m.Rpellet, 0.00778304, 1e-8);
    EXPECT_NEAR(m.Rho, 9.53422e-6, 1e-11);
    EXPECT_NEAR(m.Sigma, 104885, 1);
    EXPECT_DOUBLE_EQ(m.Kappa, 1.45);
    EXPECT_NEAR(m.Alfa, 105.165e-6, 1e-9);
    EXPECT_NEAR(m.Alfap, 108.402e-6, 1e-9);
    EXPECT_EQ(FormatFloat("0.000", m.Rme * 10000), "0.569");
    EXPECT_EQ(FormatFloat("0.000", m.Sigma * 0.01), "1048.853");

    // The polynomials are evaluated at each polarity's temperature in kelvin.
    const TKappaPolynomial linearN{1, {0.01, 0}}, linearP{1, {0.02, 0}};
    ASSERT_TRUE(ComputeMaterialProperties(&cooler, linearN, linearP, 2.0, 0.8, 0.85, firstT, m));
    EXPECT_NEAR(m.Kappa, (0.01 * 298 + 0.02 * 299) / 2, 1e-12);

    // Without a cooler nothing changes.
    TMaterialProperties kept;
    kept.Sigma = 7;
    EXPECT_FALSE(ComputeMaterialProperties(nullptr, kappaN, kappaP, 2.0, 0.8, 0.85, firstT, kept));
    EXPECT_EQ(kept.Sigma, 7);

    // A version-5 cooler carries no strip: an infinite contact resistance,
    // a pellet of minus infinite resistance, sigma -0, and alfa the root of
    // minus infinity.
    TEC_kw4170 noStrip = cooler;
    noStrip.StripGap = noStrip.StripThickness = 0;
    ASSERT_TRUE(ComputeMaterialProperties(&noStrip, kappaN, kappaP, 2.0, 0.8, 0.85, firstT, m));
    EXPECT_EQ(m.Rme, HUGE_VAL);
    EXPECT_EQ(m.Rpellet, -HUGE_VAL);
    EXPECT_TRUE(m.Sigma == 0 && std::signbit(m.Sigma));
    EXPECT_TRUE(std::isnan(m.Alfa) && std::isnan(m.Alfap));
    EXPECT_DOUBLE_EQ(m.Kappa, 1.45);

    // ACR below the leads and strips: a negative pellet resistance, and a
    // negative resistivity and sigma; alfa of a positive Z is then the root
    // of a negative, of a negative Z a number.
    ASSERT_TRUE(ComputeMaterialProperties(&cooler, kappaN, kappaP, 0.01, 0.8, 0.85, firstT, m));
    EXPECT_LT(m.Rpellet, 0);
    EXPECT_NEAR(m.Rho, -6.32178e-8, 1e-12);
    EXPECT_NEAR(m.Sigma, -1.58183e7, 1e2);
    EXPECT_TRUE(std::isnan(m.Alfa) && std::isnan(m.Alfap));
    ASSERT_TRUE(ComputeMaterialProperties(&cooler, kappaN, kappaP, 0.01, -0.8, -0.85, firstT, m));
    EXPECT_NEAR(m.Alfa, 8.56345e-6, 1e-11);
    EXPECT_NEAR(m.Alfap, 8.82700e-6, 1e-11);

    // A negative Z alone: no Seebeck coefficient from it.
    ASSERT_TRUE(ComputeMaterialProperties(&cooler, kappaN, kappaP, 2.0, -0.8, 0.85, firstT, m));
    EXPECT_TRUE(std::isnan(m.Alfa));
    EXPECT_NEAR(m.Alfap, 108.402e-6, 1e-9);
    // No pellets: infinite resistance and resistivity, sigma 0, alfa infinite.
    TEC_kw4170 noPellets = cooler;
    noPellets.PelletCount = 0;
    ASSERT_TRUE(ComputeMaterialProperties(&noPellets, kappaN, kappaP, 2.0, 0.8, 0.85, firstT, m));
    EXPECT_EQ(m.Rpellet, HUGE_VAL);
    EXPECT_EQ(m.Rho, HUGE_VAL);
    EXPECT_EQ(m.Sigma, 0.0);
    EXPECT_EQ(m.Alfa, HUGE_VAL);

    // A polynomial the settings do not give: no conductivity and no Seebeck
    // coefficient, the electrical results as before.
    const TKappaPolynomial notGiven{4, {1, 1, 1, 1, 1}, false};
    for (const auto& [n, p] : {std::pair{notGiven, kappaP}, std::pair{kappaN, notGiven}, std::pair{TKappaPolynomial{}, kappaP}}) {
        ASSERT_TRUE(ComputeMaterialProperties(&cooler, n, p, 2.0, 0.8, 0.85, firstT, m));
        EXPECT_TRUE(std::isnan(m.Kappa) && std::isnan(m.Alfa) && std::isnan(m.Alfap));
        EXPECT_NEAR(m.Sigma, 104885, 1);
    }
}

// --- the measuring history table --------------------------------------------

std::unique_ptr<TStringGrid> HistoryGrid(int kind) {
    auto grid = std::make_unique<TStringGrid>(nullptr);
    InitHistoryTable(grid.get(), kind);
    return grid;
}

THistoryRowValues AirRow() {
    THistoryRowValues v;
    v.Ta = 24.96;
    v.ACR = 2.5;
    v.Tref = 20;
    v.MeasuringTime = 20;
    v.CurrentText = "20";
    v.Z = 2.71828;
    v.Zp = 3.14159;
    v.TauMean = 2.04;
    v.HasCooler = true;
    v.Terms.BT = 0.0123;
    v.Terms.Bair = 0.002;
    v.Terms.Brad = 0.001;
    v.Terms.Bth = 0.003;
    v.Terms.Br = 0.05;
    v.Terms.Corr = 1.0612;
    return v;
}

TEST(HistoryTable, HeadingsOfEachKind) {
    auto air = HistoryGrid(11);
    ASSERT_EQ(air->ColCount(), 17);
    EXPECT_EQ(air->RowCount(), 2);
    EXPECT_EQ(air->Cells(0, 1), "1");
    EXPECT_EQ(air->Cells(8, 0), "Tconst [\xF1]");
    EXPECT_EQ(air->Cells(16, 0), "Z` [1000*K-1]");
    EXPECT_EQ(air->Cells(9, 0), "");
    auto vacuum = HistoryGrid(12);
    ASSERT_EQ(vacuum->ColCount(), 14);
    EXPECT_EQ(vacuum->Cells(9, 0), "   bT   ");
    EXPECT_EQ(vacuum->Cells(10, 0), "   bth   ");
    // Materials: every heading names the value below it.
    auto materials = HistoryGrid(14);
    ASSERT_EQ(materials->ColCount(), 15);
    EXPECT_EQ(materials->Cells(3, 0), "Tconst [\xF1]");
    EXPECT_EQ(materials->Cells(6, 0), "dT [\xCA]");
    EXPECT_EQ(materials->Cells(9, 0), "Rme [Ohm x 1e4]");
    EXPECT_EQ(materials->Cells(13, 0), "kappa [W/mK]       ");
    EXPECT_EQ(materials->Cells(14, 0), "alfa` [V/K x 1e-6]  ");
    EXPECT_EQ(HistoryGrid(20)->ColCount(), 2);
}

TEST(HistoryTable, KindElevenFileHoldsHeadingsResultAndEmptyRowByteForByte) {
    auto grid = HistoryGrid(11);
    AddHistoryRow(grid.get(), HistoryRowCells(11, AirRow()));
    ASSERT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Cells(0, 2), "");
    const std::string expected =
        "\t  Ta [C]  \t  Ra [Ohm]  \t  Tr [C]  \t  Rr [Ohm]  \tTM [sec]\t  I [mA]  \tZ [1000*K-1]\tTconst [\xF1]\t\t"
        "   bT   \t   Bair   \t   Brad   \t   bth   \t   br   \t   corr   \tZ` [1000*K-1]\t\r\n"
        "1\t25.0\t2.50\t20.0\t" + std::string(FormatFloat("0.00", ReducedResistance(24.96, 20, 2.5)).c_str()) +
        "\t20\t20\t2.718\t2.0\t\t0.012\t0.002\t0.001\t0.003\t0.050\t6.12\t3.142\t\r\n"
        "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\r\n";
    EXPECT_EQ(HistoryTableBytes(grid.get()), expected);

    TempProgramFolder folder;
    WriteHistoryTable(grid.get(), AnsiString(folder.Path("h.txt")));
    EXPECT_EQ(FileBytes(folder.Path("h.txt")), expected);
    auto back = HistoryGrid(12);
    ReadHistoryTable(back.get(), AnsiString(folder.Path("h.txt")));
    EXPECT_EQ(back->ColCount(), 17);
    EXPECT_EQ(back->RowCount(), 3);
    // Read back, the empty last row gets its number as after every renumbering.
    std::string renumbered = expected;
    renumbered.insert(renumbered.size() - 19, "2");
    EXPECT_EQ(HistoryTableBytes(back.get()), renumbered);
    EXPECT_THROW(WriteHistoryTable(grid.get(), AnsiString(folder.Path("missing/dir/h.txt"))), EInOutError);
    std::ofstream(folder.Path("junk.txt")) << "no table";
    EXPECT_THROW(ReadHistoryTable(back.get(), AnsiString(folder.Path("junk.txt"))), EConvertError);
    EXPECT_THROW(ReadHistoryTable(back.get(), AnsiString(folder.Path("none.txt"))), EInOutError);
    EXPECT_THROW(HistoryTableFromBytes(back.get(), "a\tb\t\r\nc\t\r\n"), EConvertError);
}

TEST(HistoryTable, WithoutCoolerCorrectionsShowDash) {
    THistoryRowValues v = AirRow();
    v.HasCooler = false;
    const auto air = HistoryRowCells(11, v);
    ASSERT_EQ(air.size(), 16u);
    for (size_t i = 9; i < 16; ++i) EXPECT_EQ(air[i], "-") << i;
    const auto stab = HistoryRowCells(13, v);
    ASSERT_EQ(stab.size(), 13u);
    for (size_t i = 8; i < 13; ++i) EXPECT_EQ(stab[i], "-") << i;
    // The materials row: the properties not computed, Z` as the window has it.
    const auto materials = HistoryRowCells(14, v);
    ASSERT_EQ(materials.size(), 14u);
    EXPECT_EQ(materials[7], "3.142");
    for (size_t i = 8; i < 14; ++i) EXPECT_EQ(materials[i], "-") << i;
}

std::unique_ptr<TStringGrid> FiveRows() {
    auto grid = HistoryGrid(12);
    for (int i = 1; i <= 5; ++i) AddHistoryRow(grid.get(), {IntToStr(i * 10)});
    return grid;
}

std::vector<std::string> Column(const TStringGrid* grid, int col) {
    std::vector<std::string> out;
    for (int r = 1; r < grid->RowCount(); ++r) out.push_back(grid->Cells(col, r).str());
    return out;
}

TEST(HistoryTable, DeletingMarkedRowsKeepsOrderAndRenumbers) {
    auto grid = FiveRows();
    SetHistoryRowMark(grid.get(), 2, true);
    SetHistoryRowMark(grid.get(), 4, true);
    DeleteHistoryRows(grid.get(), 5);   // marked rows go, not the remembered one
    EXPECT_EQ(Column(grid.get(), 1), (std::vector<std::string>{"10", "30", "50", ""}));
    EXPECT_EQ(Column(grid.get(), 0), (std::vector<std::string>{"1", "2", "3", "4"}));
    for (int r = 0; r < grid->RowCount(); ++r) EXPECT_FALSE(HistoryRowMarked(grid.get(), r));

    DeleteHistoryRows(grid.get(), 1);   // nothing marked: the remembered row
    EXPECT_EQ(Column(grid.get(), 1), (std::vector<std::string>{"30", "50", ""}));
}

TEST(HistoryTable, DeletingEverythingStillLeavesAnEmptyRowForTheNextResult) {
    auto grid = FiveRows();
    ToggleAllHistoryMarks(grid.get(), true);   // the corner marks the empty row too
    for (int r = 0; r < grid->RowCount(); ++r) EXPECT_TRUE(HistoryRowMarked(grid.get(), r));
    SetHistoryRowMark(grid.get(), 3, false);
    DeleteHistoryRows(grid.get(), -1);
    EXPECT_EQ(Column(grid.get(), 1), (std::vector<std::string>{"30", ""}));
    AddHistoryRow(grid.get(), {"60"});
    EXPECT_EQ(Column(grid.get(), 1), (std::vector<std::string>{"30", "60", ""}));
    EXPECT_EQ(grid->Cells(1, 0), "  Ta [C]  ");

    // The corner stays on through the delete; the right button inverts rows
    // 1... and leaves it so.
    EXPECT_TRUE(HistoryRowMarked(grid.get(), 0));
    ToggleAllHistoryMarks(grid.get(), false);
    EXPECT_TRUE(HistoryRowMarked(grid.get(), 0));
    EXPECT_TRUE(HistoryRowMarked(grid.get(), 1));
}

TEST(HistoryTable, ProposedNameUsesTheFileNameDateForm) {
    const TDateTime when = EncodeDate(2026, 12, 12) + EncodeTime(13, 5, 9, 0);
    const AnsiString name = ProposedHistoryFileName(nullptr, when);
    EXPECT_EQ(name, "Z-Meter Default " + DateTimeToFileNameStr(when) + ".txt");
    EXPECT_EQ(name.Pos("\\"), 0);
    EXPECT_EQ(name.Pos("/"), 0);
    TEC_kw4170 cooler;
    cooler.Name = "TB-127";
    EXPECT_EQ(ProposedHistoryFileName(&cooler, when).Pos("Z-Meter TB-127 "), 1);
}

// The window opens at its own size, 695 x 442, its grid filling it.
TEST(HistoryWindow, OpensAtItsOwnSize) {
    THistoryForm* form = THistoryForm::Create(nullptr, 11);
    form->Show();
    FlushPaint();
    EXPECT_EQ(form->ClientWidth(), 695);
    EXPECT_EQ(form->ClientHeight(), 442);
    EXPECT_EQ(form->HGrid->BoundsRect(), TRect(0, 0, 695, 442));
    delete form;
}

// The window: marks by clicks on the row numbers and the corner, "Delete"
// from the popup of a result cell.
TEST(HistoryWindow, ClicksMarkRowsAndThePopupDeletes) {
    THistoryForm* form = THistoryForm::Create(nullptr, 12);
    TStringGrid* g = form->HGrid;
    EXPECT_EQ(form->Caption(), "History");
    EXPECT_EQ(g->ColCount(), 14);
    EXPECT_GT(g->ColWidths(1), g->Canvas()->TextWidth("  Ta [C]  "));
    for (int i = 1; i <= 3; ++i) AddHistoryRow(g, {IntToStr(i * 10)});
    form->Show();
    FlushPaint();
    auto click = [&](int col, int row, bool right) {
        const TRect r = g->CellRect(col, row);
        const LPARAM at = MAKELPARAM(r.Left + 2, r.Top + 2);
        g->Perform(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, at);
        g->Perform(right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
    };
    click(0, 2, false);
    EXPECT_TRUE(HistoryRowMarked(g, 2));
    FlushPaint();
    // Marked rows paint in the marking colour.
    const TRect cell = g->CellRect(3, 2);
    EXPECT_EQ(GetWindowPixel(g->Handle(), cell.Left + 1, cell.Bottom - 2), static_cast<COLORREF>(10365208));
    std::vector<std::string> offered;
    SetMenuHook([&](const std::vector<TMenuHookItem>& items) {
        for (const auto& i : items) offered.push_back(i.Caption.str());
        return AnsiString("Delete");
    });
    click(1, 3, true);   // a marked row exists: the marked one goes, not the clicked one
    SetMenuHook({});
    EXPECT_EQ(offered, std::vector<std::string>{"Delete"});
    EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"10", "30", ""}));
    click(0, 0, false);  // the corner marks every row
    for (int r = 0; r < g->RowCount(); ++r) EXPECT_TRUE(HistoryRowMarked(g, r));
    click(0, 0, false);
    for (int r = 0; r < g->RowCount(); ++r) EXPECT_FALSE(HistoryRowMarked(g, r));
    delete form;
}


// The corner's mark is its toggle: a left click marks every row when it is
// off and clears every mark when it is on. Delete clears the rows' marks, not
// the corner's: after the corner marked everything, a right click on it
// unmarked the rows and one row was marked and deleted, the corner is still
// on, so its next left click clears (nothing shows marked) and the one after
// marks every row.
TEST(HistoryWindow, TheCornerKeepsItsToggleThroughADelete) {
    THistoryForm* form = THistoryForm::Create(nullptr, 11);
    TStringGrid* g = form->HGrid;
    for (int i = 1; i <= 3; ++i) AddHistoryRow(g, {IntToStr(i * 10)});
    form->Show();
    FlushPaint();
    auto click = [&](int col, int row, MouseButton button) {
        const TRect r = g->CellRect(col, row);
        const TPoint p = g->ClientToScreen(TPoint(r.Left + 3, r.Top + 3));
        InputMouseButton(POINT{p.x, p.y}, button, true);
        InputMouseButton(POINT{p.x, p.y}, button, false);
        Application->ProcessMessages();
    };
    auto marked = [&] {
        std::vector<int> rows;
        for (int r = 0; r < g->RowCount(); ++r)
            if (HistoryRowMarked(g, r)) rows.push_back(r);
        return rows;
    };
    click(0, 0, MouseButton::Left);    // every row, the corner too
    click(0, 0, MouseButton::Right);   // the rows below inverted: none
    EXPECT_EQ(marked(), std::vector<int>{0});
    click(0, 2, MouseButton::Left);
    SetMenuHook([](const std::vector<TMenuHookItem>&) { return AnsiString("Delete"); });
    click(2, 1, MouseButton::Right);
    SetMenuHook({});
    EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"10", "30", ""}));

    click(0, 0, MouseButton::Left);
    EXPECT_EQ(marked(), std::vector<int>{}) << "the corner was still on: its click clears";
    click(0, 0, MouseButton::Left);
    EXPECT_EQ(marked(), (std::vector<int>{0, 1, 2, 3}));
    delete form;
}


// The heading row stays on top of the table whatever was deleted: after the
// corner marked every row and Delete took them all, results that outgrow
// the window scroll under the headings, and their numbers can be read.
TEST(HistoryWindow, HeadingsAndRowNumbersStayInSightAfterEverythingWasDeleted) {
    THistoryForm* form = THistoryForm::Create(nullptr, 11);
    TStringGrid* g = form->HGrid;
    for (int i = 1; i <= 3; ++i) AddHistoryRow(g, HistoryRowCells(11, AirRow()));
    form->Show();
    FlushPaint();
    auto click = [&](int col, int row, MouseButton button) {
        const TRect r = g->CellRect(col, row);
        const TPoint p = g->ClientToScreen(TPoint(r.Left + 3, r.Top + 3));
        InputMouseButton(POINT{p.x, p.y}, button, true);
        InputMouseButton(POINT{p.x, p.y}, button, false);
        Application->ProcessMessages();
    };
    click(0, 0, MouseButton::Left);   // the corner marks every row
    SetMenuHook([](const std::vector<TMenuHookItem>&) { return AnsiString("Delete"); });
    click(2, 1, MouseButton::Right);
    SetMenuHook({});
    ASSERT_EQ(g->RowCount(), 2);
    EXPECT_EQ(g->Cells(1, 0), "  Ta [C]  ");

    for (int i = 1; i <= 40; ++i) AddHistoryRow(g, HistoryRowCells(11, AirRow()));
    click(2, 1, MouseButton::Left);
    for (int i = 0; i < 4; ++i) {
        InputKey(VK_NEXT, true);
        InputKey(VK_NEXT, false);
        Application->ProcessMessages();
    }
    ASSERT_GT(g->TopRow(), 10);
    FlushPaint();
    const TRect heading = g->CellRect(3, 0);
    ASSERT_GT(heading.Height(), 0) << "the heading row scrolled away";
    EXPECT_EQ(heading.Top, 0);
    EXPECT_EQ(GetWindowPixel(g->Handle(), heading.Left + 1, heading.Top + 1), static_cast<COLORREF>(15791348));
    // Two-digit numbers fit their column.
    const int row = g->TopRow();
    EXPECT_GE(g->Cells(0, row).Length(), 2);
    EXPECT_LE(g->Canvas()->TextWidth(g->Cells(0, row)), g->ColWidths(0) - 2);
    delete form;
}

}  // namespace
