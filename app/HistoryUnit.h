// HistoryUnit: the physics of the Z-meter: the transient fit of the Seebeck
// voltage and the figure of merit Z, the corrections of Z for the heat and
// resistance the module's surroundings add (air, radiation, lead wires), the
// pellet material properties, and the rule by which windows show a result.
//
// Every result is what its formula gives: a zero size or resistive voltage it
// divides by gives an infinite result, the root of a negative NaN, and the
// windows and the measuring history show and store them as FormatFloat writes
// them ("INF", "-INF", "NAN"). Nothing here raises.
#pragma once

#include "app/Settings.h"
#include "app/TecFile.h"
#include "platform/rtl/System.h"

#include <string_view>
#include <vector>

// The text of a result that was not computed for want of its inputs (no
// cooler, no conductivity polynomial).
constexpr const char* NotComputedText = "-";

// ---------------------------------------------------------------------------
// Transient fit: U(t) = Ur + Ua * (1 - exp(-t / tau)).

// Time constant and amplitude of one polarity; both NaN when the samples
// cannot be fitted (see FitExponential).
struct TTransientFitResult {
    double Ua;   // mV
    double Tau;  // s
};

// True when a and b have opposite signs, and also when either is NaN.
bool OppositeSigns(double a, double b);

// The fit's work data, allocated once and reused for every polarity.
class TTransientFit {
public:
    static constexpr int MaxSamples = 65535;

    TTransientFit();

    // FitY[i] = seebeck[i] (mV), FitT[i] = i * timeStep / 1000 (s) for i < count.
    void LoadSamples(const double* seebeck, int count, int timeStepMs);
    int Count() const noexcept { return FCount; }

    // Fills S1..S4 for tau over samples 1..Count-1 (sample 0 is never used)
    // and returns F(tau) = S1/S2 - S3/S4, zero at the least-squares tau.
    double ExpFitSums(double tau);

    // Bisection of F on [timeStep, measuringTime], to a tolerance of one step.
    // No root in the bracket gives tau = measuringTime; a bracket already within
    // the tolerance gives its centre. A step or time that is not positive, or
    // fewer than two samples, give NaN.
    TTransientFitResult FitExponential(int timeStepMs, int measuringTimeS);

    std::vector<double> FitY;
    std::vector<double> FitT;
    double S1 = 0.0, S2 = 0.0, S3 = 0.0, S4 = 0.0;

private:
    int FCount = 0;
};

// Ua * (1 - exp(-t / tau)): the fitted curve the window draws.
double TransientModel(double t, double ua, double tau);

// Mean of total minus Seebeck voltage over the last ten of n samples; NaN when
// fewer than ten samples exist.
double ResistiveVoltage(const double* total, const double* seebeck, int n);

// Z in 1/1000 K: Ua / ((T + 273.15) * Ur) * 1000, T in deg C.
double ZFromVoltages(double t, double ua, double ur);

// ACR reduced from Ta to Tref with 0.005 per kelvin.
double ReducedResistance(double ta, double tref, double acr);

// ---------------------------------------------------------------------------
// Material and air model (T in kelvin).

// Thermal conductivities of the pellet materials a and b, W/(mm*K): selector
// -1, -2, -3 choose a set; any other value interpolates between sets 1 and 4.
double MaterialKappa1(double t, double selector);
double MaterialKappa2(double t, double selector);
// Mean conductivity of the two materials of set 1, W/(m*K).
double MeanPelletKappa(double t);

double AirConductivityLinear(double t);
double AirConductivity(double t);
double AirViscosity(double t);
double AirDensity(double t);
double PrandtlNumber(double t, const TPhysicalConstants& c);
double GrashofNumber(double deltaT, double t, double length);
double ConvectionCoefficient(double t, double length, const TPhysicalConstants& c);
double RadiationCoefficient(double emissivity, double t, const TPhysicalConstants& c);
double EffectiveEmissivity(double surface, const TPhysicalConstants& c);
double ColdSideConductance(double t, double surface, double length, bool radiationOnly,
                           const TPhysicalConstants& c);
double HotSideConductance(double t, double surface, double length, double kw, double sw, double lw,
                          bool radiationOnly, const TPhysicalConstants& c);
double PelletConductance(double sp, double h);

// ---------------------------------------------------------------------------
// Corrections of Z.

// What the corrections read from the Z-meter window.
struct TZMeterConditions {
    int Variant = 0;         // 0 air, 1 vacuum, 2 hot side stabilised, 3 materials
    double Ta = 0.0;         // module temperature, deg C
    double TModule = 0.0;    // variants 2 and 3, deg C
    double ACR = 0.0;        // measured module resistance, Ohm
    double Current = 0.0;    // measuring current, mA
};

// The cooler's sizes in SI units, as the record gives them: a zero size makes
// the terms that divide by it infinite or NaN.
struct TCoolerGeometry {
    explicit TCoolerGeometry(const TEC_kw4170& cooler);

    double a, b;        // cold side, m
    double a2, b2;      // hot side, m
    double c;           // plate thickness, m
    double Sp;          // pellet cross-section, m^2
    double Sm;          // module area, m^2
    double h;           // pellet height, m
    double N;           // pellet count
    double Phi;         // fill factor N * Sp / Sm
    double Sc, Sh;      // plate surfaces, m^2
    double L;           // longer cold side, m
    double Sw;          // wire cross-section, m^2
    double Lw;          // wire length, m
    double kw;          // wire conductivity, W/(m*K)
    double Rlead;       // both leads, Ohm
};

// The terms of one evaluation, as the window and the history row show them.
struct TCorrectionTerms {
    double Bair = 0.0;   // conduction through the air between the pellets
    double Brad = 0.0;   // radiation between the plates
    double Bth = 0.0;    // Bair + Brad
    double Br = 0.0;     // the leads' share of the resistance
    double BT = 0.0;     // heat exchange with the surroundings and the leads
    double Corr = 1.0;   // (1 + Br)(1 + Bth) / (1 + BT)
};

// Each term on its own.
double AirConductionTerm(const TEC_kw4170& cooler, const TPhysicalConstants& c, const TZMeterConditions& z);
double RadiationTerm(const TEC_kw4170& cooler, const TPhysicalConstants& c, const TZMeterConditions& z);
// Bth = Bair + Brad (Bair is 0 but in variant 0; both 0 for another variant).
double AirHeatLoss(const TEC_kw4170& cooler, const TPhysicalConstants& c, const TZMeterConditions& z);
double LeadResistanceRatio(const TEC_kw4170& cooler, double acr);
double LeadHeatLoss(const TEC_kw4170& cooler, const TPhysicalConstants& c, const TZMeterConditions& z);

// All terms; without a cooler (nullptr) or for another variant Corr is 1 and
// the other terms 0.
TCorrectionTerms CorrectionTerms(const TEC_kw4170* cooler, const TPhysicalConstants& c, const TZMeterConditions& z);
double CorrectionFactor(const TEC_kw4170* cooler, const TPhysicalConstants& c, const TZMeterConditions& z);

// Corrected Z of one polarity in 1/1000 K; 0 without a cooler.
double CorrectedZ(double t, double ua, double ur, const TEC_kw4170* cooler, const TPhysicalConstants& c,
                  const TZMeterConditions& z);

// ---------------------------------------------------------------------------
// Material properties (materials variant).

struct TMaterialProperties {
    double Rme = 0.0;      // contact strip between two pellets, Ohm
    double Rpellet = 0.0;  // one pellet, Ohm
    double Rho = 0.0;      // Ohm*m
    double Sigma = 0.0;    // S/m
    double Kappa = 0.0;    // W/(m*K)
    double Alfa = 0.0;     // V/K, from Z
    double Alfap = 0.0;    // V/K, from the corrected Z
};

// Resistivity of copper, Ohm*m.
constexpr double CopperResistivity = 1.667e-8;

// rho * (c * 2/3 + gap) / (c * t): infinite for a zero strip cross-section.
double MetalContactResistance(double rho, double gap, double c, double t);

// Fills `results` from the cooler, the polynomials, ACR (Ohm), Z and Zp
// (1/1000 K) and the temperatures reported after each polarity (deg C).
// Without a cooler nothing is computed and false is returned. A negative
// pellet resistance or Z gives alfa as the root of a negative, NaN.
bool ComputeMaterialProperties(const TEC_kw4170* cooler, const TKappaPolynomial& kappaN,
                               const TKappaPolynomial& kappaP, double acr, double z, double zp,
                               const double firstT[2], TMaterialProperties& results);

// ---------------------------------------------------------------------------
// The measuring history table: one row of results per completed Z-meter
// measurement, kept in a string grid (row 0 headings, column 0 row numbers,
// the last row always empty for the next result). A row's mark lives with its
// column-0 cell, so it moves with the row.

class TStringGrid;

constexpr int HistoryCaptionCount = 26;
// The heading texts by index; index 25 heads the materials table's contact
// resistance in the unit its values are given in.
extern const char* const HistoryColumnCaptions[HistoryCaptionCount];

// The heading index of each column for the Z-meter window kind (11 to 14);
// any other kind has no columns of its own.
std::vector<int> HistoryColumnHeadings(int kind);

// What one result row is made of.
struct THistoryRowValues {
    double Ta = 0, ACR = 0, Tref = 0;
    int MeasuringTime = 0;
    AnsiString CurrentText;
    double Z = 0, Zp = 0, TauMean = 0;
    bool HasCooler = false;   // else the corrections and materials are not computed
    bool HasKappa = true;     // else kappa and the alfas are not computed
    TCorrectionTerms Terms;
    double TModule = 0, TSecond = 0, UaMean = 0;
    TMaterialProperties Material;
};
// The texts of one row's cells, column 1 onwards (column 0 is the row number).
std::vector<AnsiString> HistoryRowCells(int kind, const THistoryRowValues& values);

// Sets up an empty table for the kind: headings, one empty row numbered "1".
void InitHistoryTable(TStringGrid* grid, int kind);
bool HistoryRowMarked(const TStringGrid* grid, int row);
void SetHistoryRowMark(TStringGrid* grid, int row, bool marked);

void ClearGridRow(TStringGrid* grid, int row);
void MarkAndClearRow(TStringGrid* grid, int row);
void SwapGridRows(TStringGrid* grid, int row1, int row2);
void CompactMarkedRows(TStringGrid* grid);
void RenumberRows(TStringGrid* grid);

// Writes a result into the empty last row and adds a new empty last row.
void AddHistoryRow(TStringGrid* grid, const std::vector<AnsiString>& cells);
// The corner cell: the left button marks every row (or clears every mark when
// the corner is marked), another button inverts the marks of the rows below.
void ToggleAllHistoryMarks(TStringGrid* grid, bool leftButton);
// Deletes the marked rows, or the given row when none is marked; the table
// keeps its empty last row and is renumbered.
void DeleteHistoryRows(TStringGrid* grid, int rememberedRow);

// The file: every row, every cell followed by a TAB, lines ending in CR LF.
std::string HistoryTableBytes(const TStringGrid* grid);
// Saves atomically; raises EInOutError when it cannot be written.
void WriteHistoryTable(const TStringGrid* grid, const AnsiString& fileName);
// Reads a saved table back; raises EInOutError when it cannot be read and
// EConvertError when it is no history table. The table keeps one empty last row.
void ReadHistoryTable(TStringGrid* grid, const AnsiString& fileName);
void HistoryTableFromBytes(TStringGrid* grid, std::string_view bytes);
// "Z-Meter <the selected cooler's name> <date and time>.txt", "Default" for
// the name without a selected cooler (nullptr); a selected cooler's empty name
// stays empty.
AnsiString ProposedHistoryFileName(const TEC_kw4170* cooler, double now);

// ---------------------------------------------------------------------------
// The history window: the table in a grid drawn by the window itself, marks
// toggled by clicks, and a popup menu that deletes rows.

#include "platform/stdctrls/Grids.h"
#include "platform/win/Forms.h"
#include "platform/win/Menus.h"

// The column's width: its widest text, one grid line and 3 pixels.
void AutoSizeColumn(TStringGrid* grid, int col);
// A cell's text centred in it and cut to it, CellTextPadding pixels off its
// left and right edges.
constexpr int CellTextPadding = 1;
void DrawCellTextCentred(TCanvas* canvas, const AnsiString& text, const TRect& rect);

class THistoryForm : public TForm {
    KW_CLASS(THistoryForm, TForm)
public:
    // kind: the main window's open window kind when the Z-meter opened.
    explicit THistoryForm(TComponent* AOwner, int kind = 0);
    // Constructed and read from its form.
    static THistoryForm* Create(TComponent* owner, int kind);

    TStringGrid* HGrid = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Delete1 = nullptr;

    int Kind() const { return FKind; }
    int RememberedRow() const { return FRememberedRow; }

    void FormCreate(TObject* Sender);
    void HGridDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void HGridMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Delete1Click(TObject* Sender);

private:
    int FKind;
    int FRememberedRow = -1;
};
