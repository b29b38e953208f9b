// UnitStddTI: the dT(I) test window, its points and its fits.
#include "app/UnitStddTI.h"

#include "app/GridRoutines.h"
#include "app/HistoryUnit.h"
#include "app/Polinom.h"
#include "app/TestTables.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

// --- points ----------------------------------------------------------------------

int TStddTIPoints::Add(double I, double dT, double U, int row) {
    // upper_bound finds the first point with a larger current, so a repeated current goes behind
    // its equals. With currents 100, 200, 200, 300, a new 200 gets index 3.
    auto at = std::upper_bound(FPoints.begin(), FPoints.end(), I,
                               [](double value, const TStddTIPoint& p) { return value < p.I; });
    const int index = static_cast<int>(at - FPoints.begin());
    // The id stays with the point while its index and table row shift, so code that must find a
    // point again later keeps the id.
    FPoints.insert(at, TStddTIPoint{I, dT, U, row, FNextId++});
    return index;
}

// Takes the place from the caller instead of searching for it, so the list can follow the order
// the chart chose for equal currents. The caller must pass an index that keeps the currents
// ascending, since the fit takes its ends from the first and last point.
void TStddTIPoints::Insert(int index, double I, double dT, double U, int row) {
    index = std::clamp(index, 0, Count());
    FPoints.insert(FPoints.begin() + index, TStddTIPoint{I, dT, U, row, FNextId++});
}

// Removes the point and closes the gap in the row numbers, to match a table that loses the same
// row. With rows 1, 2, 3, deleting the point of row 2 turns row 3 into row 2. An index out of
// range changes nothing.
void TStddTIPoints::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    // Read before the erase, which destroys the point that holds it.
    const int row = FPoints[static_cast<size_t>(index)].Row;
    FPoints.erase(FPoints.begin() + index);
    for (TStddTIPoint& p : FPoints)
        if (p.Row > row) --p.Row;
}

// Returns -1 once the point is deleted, which tells callers that a remembered point is gone.
int TStddTIPoints::IndexOfId(unsigned id) const {
    for (int i = 0; i < Count(); ++i)
        if (FPoints[static_cast<size_t>(i)].Id == id) return i;
    return -1;
}

int TStddTIPoints::IndexOfRow(int row) const {
    for (int i = 0; i < Count(); ++i)
        if (FPoints[static_cast<size_t>(i)].Row == row) return i;
    return -1;
}

// --- fits ------------------------------------------------------------------------

TStddTIFit FitStddTICurves(const TStddTIPoints& points, int first, int last) {
    // Results start as NaN, so a value that cannot be determined stays recognisable and isn't
    // mistaken for a measured 0.
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    TStddTIFit fit;
    std::fill(std::begin(fit.Parabola), std::end(fit.Parabola), NaN);
    std::fill(std::begin(fit.Line), std::end(fit.Line), NaN);
    fit.dTmax = fit.Imax = fit.Umax = NaN;
    const int n = points.Count();
    if (n == 0) return fit;
    // After both clamps the range holds at least one point: last can't fall below first, and
    // neither leaves 0 to n - 1.
    first = std::clamp(first, 0, n - 1);
    last = std::clamp(last, first, n - 1);

    std::vector<double> x, y;
    for (int i = first; i <= last; ++i) {
        x.push_back(points[i].I);
        y.push_back(points[i].dT);
    }
    // NaN coefficients when the range holds fewer than three currents.
    PolynomialFit(2, x.data(), y.data(), static_cast<int>(x.size()), fit.Parabola);
    fit.Imax = -fit.Parabola[1] / (2.0 * fit.Parabola[0]);
    // Only a parabola that opens downwards has a maximum, and only a bend
    // beyond rounding noise over the range: points in line leave a curvature
    // of noise whose top lies anywhere, even at a 13-digit current. The noise
    // grows with the fourth power of how far the currents lie from 0 against
    // their spread (measured: below 4e-14 of the values' size at power 1).
    const auto [low, high] = std::minmax_element(x.begin(), x.end());
    // A range with a single current makes the span 0 and the quotient below infinite or NaN; the
    // negated comparison then rejects the maximum.
    const double span = *high - *low;
    const double far = std::max(std::fabs(*low), std::fabs(*high)) / span;
    double scale = 0;
    for (double v : y) scale = std::max(scale, std::fabs(v));
    // The left side is the bend over the range in degrees. With a = -0.0001 and currents 100 to
    // 1000 it is 81, far above the threshold. An upward parabola makes it negative. Writing the
    // test as !(x > y) also catches NaN, which x <= y would let through.
    if (!(-fit.Parabola[0] * span * span > 1e-11 * scale * std::pow(far, 4))) fit.Imax = NaN;
    // A rejected Imax is NaN and carries through the polynomial, so dTmax, and Umax further down,
    // become NaN with it.
    fit.dTmax = PolynomialValue(fit.Imax, 2, fit.Parabola);

    // The voltage line uses every point, while the parabola uses the chosen range: first and last
    // have no effect on this fit.
    std::vector<double> current, voltage;
    for (const TStddTIPoint& p : points.Points()) {
        current.push_back(p.I);
        voltage.push_back(p.U);
    }
    PolynomialFit(1, current.data(), voltage.data(), n, fit.Line);
    fit.Umax = PolynomialValue(fit.Imax, 1, fit.Line);

    auto finite = [](const double* c, int size) {
        return std::all_of(c, c + size, [](double v) { return std::isfinite(v); });
    };
    // Every 1 mA, but never more points than a curve may hold.
    if (finite(fit.Parabola, 3)) {
        const double from = points[first].I, to = points[last].I;
        // The step is 1 mA until the range exceeds the limit in mA; from there it is the range
        // divided by the limit.
        const double step = std::max(1.0, (to - from) / StddTIMaxCurvePoints);
        for (int k = 0; from + k * step <= to && k <= StddTIMaxCurvePoints; ++k) {
            // Computed from k each time instead of adding the step up, so rounding errors don't
            // accumulate along the curve.
            const double I = from + k * step;
            fit.ParabolaCurve.push_back({I, PolynomialValue(I, 2, fit.Parabola)});
        }
    }
    // In steps of the first two currents' distance; when they are equal the
    // line is drawn between its ends.
    if (finite(fit.Line, 2)) {
        // The points are in current order, so the first and last are the ends of the whole
        // measured range, not of the fit range.
        const double from = points[0].I, to = points[n - 1].I;
        double step = n >= 2 ? points[1].I - points[0].I : 0.0;
        // Equal first currents leave a step of 0, which would never advance. The full range as the
        // step yields just the two ends; if that is 0 too, the single point below is drawn.
        if (!(step > 0)) step = to - from;
        if (step > 0 && (to - from) / step > StddTIMaxCurvePoints) step = (to - from) / StddTIMaxCurvePoints;
        if (step > 0) {
            for (int k = 0; from + k * step <= to && k <= StddTIMaxCurvePoints; ++k) {
                const double I = from + k * step;
                fit.LineCurve.push_back({I, PolynomialValue(I, 1, fit.Line)});
            }
        } else {
            fit.LineCurve.push_back({from, PolynomialValue(from, 1, fit.Line)});
        }
    }
    return fit;
}

// Proposes run settings from the cooler's maximum current: the end 20 % above it, and a tenth of
// that, rounded down, as both step and start. An Imax of 1234 gives an end of 1480.8 and a step
// and start of 148.
TStddTIStartValues StddTIStartValues(double coolerImax) {
    TStddTIStartValues v;
    v.End = 1.2 * coolerImax;
    v.Step = std::floor(1.2 * coolerImax * 0.1);
    v.Start = v.Step;
    return v;
}

// --- texts and the result file ------------------------------------------------------

AnsiString StddTIRowText(int n, double T2, double T1, double dT, double U, double I) {
    // The leading tab leaves column 0 empty, so the number lands in column 1 and the cells line up
    // with StddTIHeadings. The cold side T2 comes before the hot side T1, as in the headings.
    return Format("\t%d\t%2.2f\t%2.2f\t%2.2f\t%1.0f\t%1.0f\t", n, T2, T1, dT, U, I);
}

// Entry 0 belongs to the unused first column. The order must match StddTIRowText, and AppendRows
// writes columns 1 to 6, so a new column needs a change in all three.
const std::vector<AnsiString>& StddTIHeadings() {
    static const std::vector<AnsiString> h = {"",
                                              "N",
                                              AnsiString::FromUtf8(u8"Tcold [°C]"),
                                              AnsiString::FromUtf8(u8"Thot [°C]"),
                                              AnsiString::FromUtf8(u8"dT [°C]"),
                                              "U [mV]",
                                              "I [mA]"};
    return h;
}

// The first three columns take the highest measured point, the three marked with a backquote take
// the fitted values; CalcStddTIPolynomial fills them by these column numbers.
const std::vector<AnsiString>& StddTIMaxHeadings() {
    static const std::vector<AnsiString> h = {"",
                                              AnsiString::FromUtf8(u8"dTmax [°C]"),
                                              "Umax [mV]",
                                              "Imax [mA]",
                                              AnsiString::FromUtf8(u8"dTmax` [°C]"),
                                              "Umax` [mV]",
                                              "Imax` [mA]"};
    return h;
}

namespace {

// Starts at row 0, so the headings go into the file as well. Each cell is followed by a tab, the
// last one too, so every line ends in tab, CR, LF.
void AppendRows(std::string& bytes, const TStringGrid* grid) {
    for (int r = 0; r < grid->RowCount(); ++r) {
        for (int c = 1; c <= 6; ++c) {
            bytes += grid->Cells(c, r).str();
            bytes += '\t';
        }
        bytes += "\r\n";
    }
}

// Used for both the file header and the proposed file name, so that they name the same cooler.
AnsiString CoolerText(const AnsiString& name) {
    return name.IsEmpty() ? AnsiString("Default") : name;
}

}  // namespace

// Builds the content from the texts of the two grids, so the numbers carry the rounding shown on
// screen. The summary table comes first, then a title line and the measured points.
std::string StddTIFileBytes(const TStringGrid* maxGrid, const TStringGrid* grid, const AnsiString& coolerName,
                            double baseTemperature, TDateTime now) {
    std::string bytes = "KW4170 Standard mode: dT(I) test\r\n";
    bytes += CFormat("Date/Time:\t%s\r\n", DateTimeToStr(now)).str();
    bytes += CFormat("TE Cooler:\t%s\r\n", CoolerText(coolerName)).str();
    bytes += CFormat("Base temperature :\t%f\t[C]\r\n", baseTemperature).str();
    AppendRows(bytes, maxGrid);
    bytes += "Results table\r\n";
    AppendRows(bytes, grid);
    return bytes;
}

AnsiString ProposedStddTIFileName(const AnsiString& coolerName, TDateTime now) {
    return "Standard dT(I) " + CoolerText(coolerName) + " " + DateTimeToFileNameStr(now) + ".txt";
}

// The number shown is the place in current order counted from 1, which can differ from the N
// column when points were not measured by rising current.
AnsiString StddTIPointInfo(int index, double I, double dT) {
    return Format(AnsiString::FromUtf8(u8"Point #%d - I [мА] = %2.0f; dTmax [К] = %2.1f"), index + 1, I, dT);
}

// ---------------------------------------------------------------------------
// The window

namespace {

// The variable exists for its initialiser, which registers the form under its class name during
// static initialisation. The included file supplies the remaining argument of the call.
const bool gStddTIForm = RegisterFormResource("TForm_StddTI",
#include "UnitStddTI.dfm.inc"
);

// The form names these classes; naming them here links their units.
const bool gUnitStddTIFormClasses = (RegisterClasses({TForm_StddTI::StaticClass(), TKwPanel::StaticClass(),
                                            TKwGroupBox::StaticClass(), TKwBitBtn::StaticClass(),
                                            TKwSpinEdit::StaticClass(), TKwNumericEdit::StaticClass(),
                                            TKwStringGrid::StaticClass(), TKwLabel::StaticClass(),
                                            TChart::StaticClass(), TPointSeries::StaticClass(),
                                            TLineSeries::StaticClass(), TColorLineTool::StaticClass(),
                                            TNearestTool::StaticClass(), TChartEditor::StaticClass(), TKwBmpButton::StaticClass(),
                                            TKwSplitter::StaticClass()}),
                           true);

// Shared by the measured points and both fitted curves.
constexpr TColor PlotColour = static_cast<TColor>(255);

}  // namespace

// Registers a factory under kind 1: each call makes a new window owned by Application, which suits
// FormClose freeing the old one.
void RegisterStddTIWindow() {
    RegisterTestWindow(1, [](TForm_Main_* main) -> TForm* { return TForm_StddTI::Create(Application, main); });
}

KW_IMPLEMENT_CLASS(TForm_StddTI)
void TForm_StddTI::DescribeClass(TClassBuilder<TForm_StddTI>& c) {
// The macro registers each member under its own spelling, and the form refers to members by these
// names. Renaming a member therefore means renaming it in the form as well.
#define KW_FIELD(name) c.Field(#name, &TForm_StddTI::name)
#define KW_METHOD(name) c.Method(#name, &TForm_StddTI::name)
    KW_FIELD(Panel_Top);
    KW_FIELD(Label_TopName);
    KW_FIELD(BmpButton_Close);
    KW_FIELD(Panel_Charts);
    KW_FIELD(Chart_dT);
    KW_FIELD(Series1);
    KW_FIELD(Series2);
    KW_FIELD(ChartTool_MinPoint);
    KW_FIELD(ChartTool_MaxPoint);
    KW_FIELD(ChartTool_NearPoint);
    KW_FIELD(Chart_U);
    KW_FIELD(Series3);
    KW_FIELD(Series4);
    KW_FIELD(Splitter1);
    KW_FIELD(Panel_Bottom);
    KW_FIELD(Panel_Live);
    KW_FIELD(GroupBox_dT);
    KW_FIELD(GroupBox_I);
    KW_FIELD(GroupBox_U);
    KW_FIELD(Label_dT);
    KW_FIELD(Label_I);
    KW_FIELD(Label_U);
    KW_FIELD(Panel_Right);
    KW_FIELD(GroupBox_Param);
    KW_FIELD(KwSpinEdit_Ic);
    KW_FIELD(KwBitBtn1);
    KW_FIELD(NumericEdit_Is);
    KW_FIELD(NumericEdit_Ie);
    KW_FIELD(NumericEdit_Istep);
    KW_FIELD(NumericEdit_Tstab);
    KW_FIELD(BitBtn_Start);
    KW_FIELD(BitBtn_Stop);
    KW_FIELD(Panel_GetPoint);
    KW_FIELD(KwBitBtn_GetPoint);
    KW_FIELD(Panel_Tables);
    KW_FIELD(StringGrid);
    KW_FIELD(StringGrid_Max);
    KW_FIELD(PopupMenu1);
    KW_FIELD(PointInfo1);
    KW_FIELD(N2);
    KW_FIELD(N3);
    KW_FIELD(N7);
    KW_FIELD(N5);
    KW_FIELD(Linkwithtable);
    KW_FIELD(SaveDialog);
    KW_FIELD(ChartEditor1);
    KW_FIELD(Timer1);
    // Event handlers the form can name. TableResize is absent because FormCreate assigns it in
    // code.
    KW_METHOD(FormCreate);
    KW_METHOD(FormResize);
    KW_METHOD(FormCloseQuery);
    KW_METHOD(FormClose);
    KW_METHOD(BitBtn_StartClick);
    KW_METHOD(BitBtn_StopClick);
    KW_METHOD(KwBitBtn1Click);
    KW_METHOD(KwSpinEdit_IcKeyPress);
    KW_METHOD(KwBitBtn_GetPointClick);
    KW_METHOD(Timer1Timer);
    KW_METHOD(PopupMenuPopup);
    KW_METHOD(N2Click);
    KW_METHOD(N3Click);
    KW_METHOD(N5Click);
    KW_METHOD(N7Click);
    KW_METHOD(LinkwithtableClick);
    KW_METHOD(ChartTool_NearPointChange);
    KW_METHOD(StringGridDrawCell);
    KW_METHOD(StringGrid_MaxDrawCell);
    KW_METHOD(BmpButton_CloseClick);
#undef KW_FIELD
#undef KW_METHOD
}

TForm_StddTI::TForm_StddTI(TComponent* AOwner, TForm_Main_* main, TPoster poster)
    : TForm(AOwner), TTestWindowLink(main, std::move(poster)) {}

// FormClose releases the main window too; this call covers a window destroyed without being
// closed, for instance by its owner. ReleaseMain can thus run twice for one window.
TForm_StddTI::~TForm_StddTI() {
    // Readings must not reach a window that is going.
    ReleaseMain(this);
}

// AfterConstruction is called once the constructor has finished, because virtual calls made inside
// a base constructor would not reach this class yet.
TForm_StddTI* TForm_StddTI::Create(TComponent* owner, TForm_Main_* main, TPoster poster) {
    auto* form = new TForm_StddTI(owner, main, std::move(poster));
    form->AfterConstruction();
    return form;
}

namespace {

// Holds the run's timer while a question or dialog of the window is open: its
// loop would otherwise take points and move them under the question.
class TTimerHold {
public:
    // Remembers whether this hold is the one that stopped the timer. In a nested hold, as when
    // FormCloseQuery calls SaveStddTIResults, the inner one finds the timer off and does nothing,
    // so the outer one decides about restarting.
    TTimerHold(TTimer* timer, bool& held) : FTimer(timer), FHeld(held), FWas(timer->Enabled()) {
        if (FWas) {
            FTimer->SetEnabled(false);
            // Marks a run that is paused, not ended. StopRun clears the flag, and the destructor
            // then leaves the timer off.
            FHeld = true;
        }
    }
    ~TTimerHold() {
        if (!FWas) return;
        // Stop may have ended the run meanwhile.
        if (FHeld) FTimer->SetEnabled(true);
        FHeld = false;
    }

private:
    TTimer* FTimer;
    bool& FHeld;
    bool FWas;
};

}  // namespace

// The cast relies on the handler being assigned to the two grids alone, as FormCreate does.
void TForm_StddTI::TableResize(TObject* Sender) {
    FitGridColumns(static_cast<TStringGrid*>(Sender));
}

void TForm_StddTI::FormCreate(TObject*) {
    SetUpTestTable(StringGrid, StddTIHeadings());
    SetUpTestTable(StringGrid_Max, StddTIMaxHeadings());
    StringGrid->OnResize = TNotifyEvent(this, &TForm_StddTI::TableResize);
    StringGrid_Max->OnResize = TNotifyEvent(this, &TForm_StddTI::TableResize);
    // One tick per second makes Countdown a number of seconds.
    Timer1->SetInterval(1000);

    // Selects this test's mode on the device; TakeTimedReadings drops readings that arrive under
    // another mode.
    Post(dcModeDTI, "");
    if (const TEC_kw4170* cooler = Cooler()) {
        const TStddTIStartValues v = StddTIStartValues(cooler->Imax);
        NumericEdit_Ie->SetValue(v.End);
        NumericEdit_Istep->SetValue(v.Step);
        // Read back from the step edit, so the start equals what that edit made of the value.
        // Without a cooler the settings from the form stay.
        NumericEdit_Is->SetValue(NumericEdit_Istep->GetValue());
        NumericEdit_Tstab->SetValue(120);
    }
    NoPoint = true;
    // Comes last because it fits the grid columns, which the table setup above must have created.
    FormResize(this);
}

void TForm_StddTI::FormResize(TObject*) {
    // A resize can arrive before the form's components are linked.
    if (!Panel_Charts || !StringGrid) return;
    const int half = Panel_Charts->Width() / 2;
    Chart_dT->SetWidth(half);
    Panel_Right->SetWidth(half);
    // Truncated to whole pixels: a width of 900 gives 299, with the boxes at 0, 299 and 598.
    const int third = static_cast<int>(Panel_Live->Width() * 0.3333);
    TKwGroupBox* boxes[3] = {GroupBox_dT, GroupBox_I, GroupBox_U};
    for (int i = 0; i < 3; ++i) {
        boxes[i]->SetBounds(i * third, 0, third, Panel_Live->Height());
        TLabel* label = i == 0 ? Label_dT : i == 1 ? Label_I : Label_U;
        label->SetWidth(std::max(0, third - 16));
    }
    BmpButton_Close->SetLeft(Panel_Top->Width() - BmpButton_Close->Width() - 1);
    BmpButton_Close->SetTop(1);
    const int buttonWidth = static_cast<int>(Panel_GetPoint->Width() * 0.95);
    // Centred in its panel both ways: a low panel leaves it whole.
    const int buttonTop = std::max(0, std::min(KwBitBtn_GetPoint->Top(),
                                               (Panel_GetPoint->ClientHeight() - KwBitBtn_GetPoint->Height()) / 2));
    KwBitBtn_GetPoint->SetBounds((Panel_GetPoint->Width() - buttonWidth) / 2, buttonTop, buttonWidth,
                                 KwBitBtn_GetPoint->Height());
    FitGridColumns(StringGrid);
    FitGridColumns(StringGrid_Max);
}

// --- the run ------------------------------------------------------------------------

void TForm_StddTI::BitBtn_StartClick(TObject*) {
    const long double stab = NumericEdit_Tstab->GetValue();
    // Clamped before the cast, since converting a value outside int's range is undefined. 12.7
    // becomes 12 seconds, a negative time becomes 0.
    Countdown = static_cast<int>(std::clamp<long double>(std::trunc(stab), 0, 1000000));
    // Without a stabilisation time no tick will count down to 0, so the point has to be marked as
    // due here.
    if (Countdown == 0) PointFallsDue();
    KwSpinEdit_Ic->SetValue(NumericEdit_Is->GetValue());
    // Leaves before the timer and the buttons change, so a failed command starts no run.
    if (!PostCommand(dcCurrent, FormatFloatPoint(static_cast<double>(KwSpinEdit_Ic->GetValue())))) return;
    // During a run the edit holds the next current, one step ahead of the one applied. With start
    // and step at 100, the device gets 100 and the edit shows 200.
    KwSpinEdit_Ic->SetValue(KwSpinEdit_Ic->GetValue() + NumericEdit_Istep->GetValue());
    Timer1->SetEnabled(true);
    // The run reads its next current from this edit, so typing into it must be blocked until
    // StopRun.
    KwSpinEdit_Ic->SetEnabled(false);
    KwBitBtn1->SetEnabled(false);
    BitBtn_Start->SetEnabled(false);
    BitBtn_Stop->SetEnabled(true);
}

// Common end for the Stop button, the last point, a lost tester and closing. It sends nothing to
// the device; callers that want the current off post 0 themselves.
void TForm_StddTI::StopRun() {
    Timer1->SetEnabled(false);
    // Keeps a TTimerHold that is still open from restarting the run when its dialog closes.
    FTimerHeld = false;
    BitBtn_Stop->SetEnabled(false);
    BitBtn_Start->SetEnabled(true);
    KwSpinEdit_Ic->SetEnabled(true);
    KwBitBtn1->SetEnabled(true);
    KwBitBtn_GetPoint->SetCaption("Get Point");
}

void TForm_StddTI::BitBtn_StopClick(TObject*) {
    StopRun();
}

void TForm_StddTI::KwBitBtn1Click(TObject*) {
    PostCommand(dcCurrent, FormatFloatPoint(static_cast<double>(KwSpinEdit_Ic->GetValue())));
}

// Either separator types the decimal one, in the current and the start, end
// and step currents: a refused one would run the digits together and set
// another current (12.5 mA as 125).
void TForm_StddTI::KwSpinEdit_IcKeyPress(TObject*, char& Key) {
    TakeEitherDecimalSeparator(Key);
}

void TForm_StddTI::KwBitBtn_GetPointClick(TObject*) {
    if (Running()) {
        // Skips the rest of the wait. The point itself is still taken by Timer1Timer, once
        // readings newer than this click have arrived.
        Countdown = 0;
        PointFallsDue();
    } else if (!FHaveReadings) {
        // No tester to read from: a point would repeat readings it never sent.
        Application->MessageBox(DeviceNotFoundText, DeviceErrorCaption, MB_OK | MB_ICONERROR);
    } else {
        // Outside a run the point is taken at once from the last readings received.
        AddStddTIPoint(Readings.T2, Readings.T1, Readings.U, Readings.I);
    }
}

// Counts down, waits for fresh readings, takes the point, then sets the next current. With start
// 100, step 100 and end 300 it takes points at 100, 200 and 300; after the third, next is 400,
// which ends the run.
void TForm_StddTI::Timer1Timer(TObject*) {
    if (Countdown != 0) {
        --Countdown;
        KwBitBtn_GetPoint->SetCaption("Get Point (" + IntToStr(Countdown) + " [sec])");
        if (Countdown == 0) PointFallsDue();
        return;
    }
    if (!FNewReadings) return;   // the point waits for readings of after it fell due
    // Uses the readings up, so the next point can't be made from the same set.
    FNewReadings = false;
    AddStddTIPoint(Readings.T2, Readings.T1, Readings.U, Readings.I);
    const double next = static_cast<double>(KwSpinEdit_Ic->GetValue());
    if (!Post(dcCurrent, FormatFloatPoint(next))) {
        // The tester is gone: the run cannot go on.
        StopRun();
        // Shown after StopRun, because the box runs a message loop in which the timer would go on
        // ticking.
        Application->MessageBox(DeviceNotFoundText, DeviceErrorCaption, MB_OK | MB_ICONERROR);
        return;
    }
    // The first current beyond the end is set for an instant and replaced by 0.
    if (static_cast<double>(NumericEdit_Ie->GetValue()) < next) {
        // Switches the current off before the results are computed.
        Post(dcCurrent, "0");
        StopRun();
        CalcStddTIPolynomial();
        return;
    }
    // Moves the edit one step ahead again, as in the start handler, and begins a new stabilisation
    // time.
    KwSpinEdit_Ic->SetValue(KwSpinEdit_Ic->GetValue() + NumericEdit_Istep->GetValue());
    const long double stab = NumericEdit_Tstab->GetValue();
    Countdown = static_cast<int>(std::clamp<long double>(std::trunc(stab), 0, 1000000));
    if (Countdown == 0) PointFallsDue();
}

void TForm_StddTI::TakeTimedReadings(const TDeviceReadings& readings, Word mode, Cardinal) {
    // Readings from another mode may still arrive around a mode change; they must neither be shown
    // nor become points.
    if (mode != dcModeDTI) return;
    Readings = readings;
    FHaveReadings = true;
    // Lets a waiting run take its point. FHaveReadings, in contrast, stays set until the tester is
    // lost and permits manual points.
    FNewReadings = true;
    // Signed here, while a stored point takes the absolute difference.
    Label_dT->SetCaption(FormatFloat("0.0", readings.T1 - readings.T2));
    Label_I->SetCaption(FormatFloat("0", readings.I));
    Label_U->SetCaption(FormatFloat("0", readings.U));
}

void TForm_StddTI::TesterGone() {
    // The run stops where it was: every later point would repeat the last
    // readings, and its end would fit results to them.
    FHaveReadings = FNewReadings = false;
    if (Running()) StopRun();
    for (TLabel* label : {Label_dT, Label_I, Label_U}) label->SetCaption("-");
}

// Repeats the mode command from FormCreate so that readings for this test can arrive again. A run
// that TesterGone stopped is not resumed.
void TForm_StddTI::TesterConnected() {
    Post(dcModeDTI, "");
}

// --- points -----------------------------------------------------------------------

void TForm_StddTI::AddStddTIPoint(double T2, double T1, double U, double I) {
    // From now on saving is possible, and closing the window asks about it.
    NoPoint = false;
    const double dT = std::fabs(T1 - T2);
    // The row AppendGridRow fills: row 1 while it is empty, else a new last row.
    const int row = StringGrid->Cells(1, 1).IsEmpty() ? 1 : StringGrid->RowCount();
    const int near = ChartTool_NearPoint->Point;
    // The insertion below can shift indexes, so the nearest point is remembered by id, with 0 for
    // none.
    const unsigned nearId = near >= 0 && near < FPoints.Count() ? FPoints[near].Id : 0;
    // Both series keep their points in current order; the points follow
    // their place, each with its table row.
    const int index = Series1->AddXY(I, dT, "", PlotColour);
    // Same currents in the same order give this series the same indexes as Series1, which deleting
    // by one shared index depends on.
    Series3->AddXY(I, U, "", PlotColour);
    FPoints.Insert(index, I, dT, U, row);
    // The fit range and the nearest point keep their points.
    if (FirstFitPoint != 0 || LastFitPoint != 0) {
        // With a range of 1 to 3, a point inserted at 1 gives 2 to 4, one inserted at 3 gives 1 to
        // 4 and so joins the range, and one at 4 changes nothing.
        if (index <= FirstFitPoint) ++FirstFitPoint;
        if (index <= LastFitPoint) ++LastFitPoint;
    }
    if (nearId) ChartTool_NearPoint->Point = FPoints.IndexOfId(nearId);
    // Count already includes the new point, so the first row is numbered 1.
    AppendGridRow(StringGrid, StddTIRowText(FPoints.Count(), T2, T1, dT, U, I));
    // The file header's base temperature is therefore the hot side of the point added last.
    BaseTemperature = T1;
    // Series4 copies Series3's new point; a fitted line stays whole.
    if (FFitted) ShowFitCurves();
}

// Must run after the point has left FPoints, because it uses the new count and reads the currents
// at the new indexes. From a range of 2 to 5, deleting point 1 gives 1 to 4, deleting 2 or 3 gives
// 2 to 4.
void TForm_StddTI::FixFitRangeAfterDelete(int index) {
    if (FirstFitPoint == 0 && LastFitPoint == 0) return;
    if (index < FirstFitPoint) --FirstFitPoint;
    if (index <= LastFitPoint) --LastFitPoint;
    LastFitPoint = std::min(LastFitPoint, FPoints.Count() - 1);
    if (FirstFitPoint >= LastFitPoint) {
        // Too few points left in the range: back to all points.
        FirstFitPoint = LastFitPoint = 0;
        ChartTool_MinPoint->SetActive(false);
        ChartTool_MaxPoint->SetActive(false);
        return;
    }
    // If a limit's own point was deleted, a neighbour takes its place, so the marker lines move to
    // the current of the new limits.
    if (ChartTool_MinPoint->Active()) ChartTool_MinPoint->SetValue(FPoints[FirstFitPoint].I);
    if (ChartTool_MaxPoint->Active()) ChartTool_MaxPoint->SetValue(FPoints[LastFitPoint].I);
}

// --- results ------------------------------------------------------------------------

void TForm_StddTI::CalcStddTIPolynomial() {
    const int n = FPoints.Count();
    if (n == 0) return;   // nothing measured: nothing to compute
    int k = 0;
    // The strict comparison keeps the point with the lowest current among equal maxima.
    for (int i = 1; i < n; ++i)
        if (FPoints[i].dT > FPoints[k].dT) k = i;
    dTmax = FPoints[k].dT;
    Imax = FPoints[k].I;
    Umax = FPoints[k].U;
    // 0 to 0 stands for no chosen range and becomes all points. The range then stays set and moves
    // with its points as others are added or deleted.
    if (FirstFitPoint == 0 && LastFitPoint == 0) {
        FirstFitPoint = 0;
        LastFitPoint = n - 1;
    }
    // Sets the Fit values that cells 4 to 6 show, so it must come before them.
    FitStddTICurves(FirstFitPoint, LastFitPoint);
    StringGrid_Max->SetCells(1, 1, FormatFloat("0.00", dTmax));
    StringGrid_Max->SetCells(2, 1, FormatFloat("0", Umax));
    StringGrid_Max->SetCells(3, 1, FormatFloat("0", Imax));
    // The fitted values can be NaN when there is no usable maximum, so they take a different path
    // to text than the measured ones.
    StringGrid_Max->SetCells(4, 1, FittedResultText("0.00", FitdTmax));
    StringGrid_Max->SetCells(5, 1, FittedResultText("0", FitUmax));
    StringGrid_Max->SetCells(6, 1, FittedResultText("0", FitImax));
}

void TForm_StddTI::FitStddTICurves(int first, int last) {
    // The :: is needed: without it the name finds this member function, which hides the free one.
    FFit = ::FitStddTICurves(FPoints, first, last);
    // From here on adding or deleting a point redraws the stored curves; the fit itself changes on
    // the next calculation.
    FFitted = true;
    std::copy(std::begin(FFit.Parabola), std::end(FFit.Parabola), Parabola);
    std::copy(std::begin(FFit.Line), std::end(FFit.Line), Line);
    FitdTmax = FFit.dTmax;
    FitImax = FFit.Imax;
    FitUmax = FFit.Umax;
    ShowFitCurves();
}

// --- charts ---------------------------------------------------------------------------

void TForm_StddTI::ShowFitCurves() {
    // Redraws from the stored fit without computing it again, so it can be repeated after any
    // change to the charts.
    Series2->Clear();
    Series4->Clear();
    for (const auto& [x, y] : FFit.ParabolaCurve) Series2->AddXY(x, y, "", PlotColour);
    for (const auto& [x, y] : FFit.LineCurve) Series4->AddXY(x, y, "", PlotColour);
}

TPoint TForm_StddTI::PointPixel(int index) const {
    return TPoint(Series1->CalcXPos(index), Series1->CalcYPos(index));
}

void TForm_StddTI::ChartTool_NearPointChange(TObject*) {
    const int index = ChartTool_NearPoint->Point;
    if (index < 0 || index >= FPoints.Count()) return;
    const int row = FPoints[index].Row;
    // Row 0 holds the headings, so a valid point row starts at 1.
    if (row < 1 || row >= StringGrid->RowCount()) return;
    HighlightedRow = row;
    // With the link on, the table's selection follows the point; otherwise just the highlight
    // moves.
    if (Linkwithtable->Checked()) StringGrid->SetRow(row);
    StringGrid->Invalidate();
}

// --- popup ----------------------------------------------------------------------------

void TForm_StddTI::PopupMenuPopup(TObject*) {
    // The point the menu acts on is the one it opened on.
    const int near = ChartTool_NearPoint->Point;
    FPopupPoint = near >= 0 && near < FPoints.Count() ? near : -1;
    // A running test can insert points while the menu is open, so the commands look the point up
    // by this id.
    FPopupPointId = FPopupPoint >= 0 ? FPoints[FPopupPoint].Id : 0;
    if (FPopupPoint >= 0)
        PointInfo1->SetCaption(StddTIPointInfo(FPopupPoint, FPoints[FPopupPoint].I, FPoints[FPopupPoint].dT));
    else
        PointInfo1->SetCaption("Point info");
}

void TForm_StddTI::N2Click(TObject*) {
    const int index = FPoints.IndexOfId(FPopupPointId);
    // The start of the range must stay below its end. While the range is still 0 to 0 no index
    // passes, so the end or a calculation has to set it first.
    if (index < 0 || index >= FPoints.Count() || index >= LastFitPoint) return;
    FirstFitPoint = index;
    ChartTool_MinPoint->SetValue(FPoints[index].I);
    ChartTool_MinPoint->SetActive(true);
}

void TForm_StddTI::N3Click(TObject*) {
    const int index = FPoints.IndexOfId(FPopupPointId);
    if (index < 0 || index >= FPoints.Count() || index <= FirstFitPoint) return;
    // Changes the range and its marker line; the curves follow when N7Click recalculates.
    LastFitPoint = index;
    ChartTool_MaxPoint->SetValue(FPoints[index].I);
    ChartTool_MaxPoint->SetActive(true);
}

void TForm_StddTI::N7Click(TObject*) {
    CalcStddTIPolynomial();
}

void TForm_StddTI::N5Click(TObject*) {
    if (FPoints.Count() == 0 || FPopupPoint < 0 || FPopupPoint >= FPoints.Count()) return;
    const unsigned id = FPopupPointId;
    int answer;
    {
        // The inner block ends the hold as soon as the question is answered, so the timer is
        // running again before the deletion.
        TTimerHold hold(Timer1, FTimerHeld);
        answer = Application->MessageBox("Delete point?", "Question ...", MB_YESNO | MB_ICONINFORMATION);
    }
    if (answer != IDYES) return;
    // The point the question was about, wherever it is now.
    const int index = FPoints.IndexOfId(id);
    if (index < 0) return;
    // Taken before anything is deleted: the table needs the row, the series and the list need the
    // index.
    const int row = FPoints[index].Row;
    const int near = ChartTool_NearPoint->Point;
    const unsigned nearId = near >= 0 && near < FPoints.Count() ? FPoints[near].Id : 0;
    // Table row, both series and the list must lose the same point together. FPoints.Delete then
    // lowers the later row numbers to match the shortened table.
    DeleteTestTableRow(StringGrid, row);
    Series3->Delete(index);
    Series1->Delete(index);
    FPoints.Delete(index);
    FixFitRangeAfterDelete(index);
    // The highlight follows its row: with row 5 highlighted, deleting row 3 moves it to 4.
    if (HighlightedRow == row)
        HighlightedRow = 0;
    else if (HighlightedRow > row)
        --HighlightedRow;
    // If the nearest point was the deleted one, the lookup by id gives -1, meaning none.
    ChartTool_NearPoint->Point = nearId ? FPoints.IndexOfId(nearId) : -1;
    FPopupPoint = -1;
    FPopupPointId = 0;
    if (FFitted) ShowFitCurves();
    StringGrid->Invalidate();
}

void TForm_StddTI::LinkwithtableClick(TObject*) {
    Linkwithtable->SetChecked(!Linkwithtable->Checked());
}

// --- tables -------------------------------------------------------------------------

void TForm_StddTI::StringGridDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState) {
    // HighlightedRow is 0 when no point's row is marked.
    DrawTestTableCell(StringGrid, ACol, ARow, Rect, HighlightedRow);
}

void TForm_StddTI::StringGrid_MaxDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
    TCanvas* canvas = StringGrid_Max->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    // The headings are fixed cells and get their own colour; this table marks no row, unlike the
    // points table.
    canvas->Brush()->SetColor(State.Contains(gdFixed) ? StringGrid_Max->FixedColor() : StringGrid_Max->Color());
    canvas->FillRect(Rect);
    canvas->Font()->Assign(StringGrid_Max->Font());
    DrawCellTextCentred(canvas, StringGrid_Max->Cells(ACol, ARow), Rect);
}

// --- saving and closing ------------------------------------------------------------

bool TForm_StddTI::SaveStddTIResults() {
    // Returns false without opening a dialog when no point was taken. Callers read false as not
    // saved.
    if (NoPoint) return false;
    TTimerHold hold(Timer1, FTimerHeld);
    return SaveResultsAs(SaveDialog, ProposedStddTIFileName(CoolerName(), Now()),
                         [this](const AnsiString& fileName) { WriteStddTIFile(fileName); });
}

void TForm_StddTI::WriteStddTIFile(const AnsiString& fileName) {
    // The complete content is built in memory before the file is touched. The time is read again
    // here, so it can be later than the one in the proposed name.
    SaveFileAtomically(fileName, StddTIFileBytes(StringGrid_Max, StringGrid, CoolerName(), BaseTemperature, Now()));
}

void TForm_StddTI::BmpButton_CloseClick(TObject*) {
    Close();
}

void TForm_StddTI::FormCloseQuery(TObject*, bool& CanClose) {
    // Set first so that each early return below keeps the window open.
    CanClose = false;
    {
        TTimerHold hold(Timer1, FTimerHeld);
        if (Application->MessageBox("Do you want exit from test?", "Question ...", MB_YESNO | MB_ICONQUESTION) !=
            IDYES)
            return;
        // Answering No discards the points and goes on closing; answering Yes goes on only if the
        // save succeeds.
        if (!NoPoint &&
            Application->MessageBox("The measuring history not saved.\nDo you want save it?", "Question ...",
                                    MB_YESNO | MB_ICONQUESTION) == IDYES &&
            !SaveStddTIResults())
            return;   // the points must not be lost to a cancelled or failed save
    }
    CanClose = true;
    StopRun();
    if (FMain) FMain->FOpenWindowKind = 0;
    // The current goes to 0 before the device is set idle, and both are posted before FormClose
    // releases the main window.
    Post(dcCurrent, "0");
    Post(dcModeIdle, "");
}

void TForm_StddTI::FormClose(TObject*, TCloseAction& Action) {
    Timer1->SetEnabled(false);
    // Cuts the link at once, since the object itself is destroyed later through caFree.
    ReleaseMain(this);
    // A closed test window goes; the next menu choice makes a new one.
    Action = caFree;
}
