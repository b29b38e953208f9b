// UnitQdT: the Q(dT) test window and its wire corrections and line fits.
#include "app/UnitQdT.h"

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
#include <climits>
#include <cmath>
#include <limits>

namespace {

const bool gQdTForm = RegisterFormResource("TForm_QdT",
#include "UnitQdT.dfm.inc"
);

// The form names these classes; naming them here links their units.
const bool gUnitQdTFormClasses = (RegisterClasses({TKwPanel::StaticClass(), TKwGroupBox::StaticClass(), TKwBitBtn::StaticClass(),
                                            TKwSpinEdit::StaticClass(), TKwNumericEdit::StaticClass(),
                                            TKwStringGrid::StaticClass(), TKwLabel::StaticClass(),
                                            TChart::StaticClass(), TPointSeries::StaticClass(),
                                            TLineSeries::StaticClass(), TNearestTool::StaticClass(), TKwBmpButton::StaticClass(),
                                            TKwSplitter::StaticClass()}),
                           true);

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr TColor PointColour = static_cast<TColor>(255);

const std::vector<AnsiString> PointHeadings = {"", "N", "I [mA]", "dT [C]", "Q [mW]", "Q` [mW]", "Qw1 [mW]", "Qw2 [mW]"};
const std::vector<AnsiString> ResultHeadings = {"", "I [mA]", "Qmax [mW]", "dT [C]", "Qmax` [mW]", "dT` [C]"};

int WholeMilliAmperes(double current) {
    if (!std::isfinite(current)) return 0;
    return static_cast<int>(std::clamp<double>(std::round(current), INT_MIN, INT_MAX));
}

}  // namespace

// --- wires, fits and files -------------------------------------------------------

TQdTWire QdTWireFromSettings(const TWireSettings& s) {
    TQdTWire w;
    w.N = s.N;
    w.d = s.d;
    w.k = s.k;
    w.p = s.p;
    w.G = s.G;
    w.L = s.L;
    return w;
}

double WireHeatLeak(int set, TQdTWire& w, double dT, const TQdTWireConditions& c) {
    // No wire, or one without cross-section, length or conductivity, carries
    // no heat (the formulas would divide by zero).
    if (w.N <= 0 || !(w.d > 0) || !(w.L > 0) || !(w.k > 0)) return 0.0;
    const double r = w.d * 0.001 * 0.5;
    const double A = Pi * r * r;
    const double l = w.L * 0.001;
    if (set == 0) return w.N * w.k * A * dT / l;

    const double Ta = c.Ambient + 273;
    const double Tm = ((c.T1 + 273) + Ta) / 2;
    w.h = w.G * c.Sigma * (Tm * Tm + Ta * Ta) * (Tm + Ta);
    const double P = w.d * 0.5 * 2 * Pi * 0.001;
    const double H = (P / A) * w.h;
    const double I = c.Iq1 * 0.001;
    if (!(H > 0)) {
        // A wire that radiates nothing: the fin formula's limit for m -> 0.
        return w.N * (w.k * A * dT / l + A * I * I * w.p * l / 2);
    }
    const double m = std::sqrt(H / w.k);
    const double M = std::sqrt(H * w.k) * A;
    const double q = I * I * w.p / H;
    const double ml = m * l;
    double Q = w.N * M * ((dT + q * (1 - std::exp(ml))) * std::cosh(ml) / std::sinh(ml) + q * std::exp(ml));
    // A long fin overflows cosh and exp; the same value without them.
    if (!std::isfinite(Q)) Q = w.N * M * (dT / std::tanh(ml) + q * std::tanh(ml / 2));
    return Q;
}

TQdTLine FitQdTLine(const std::vector<TQdTPoint>& points) {
    TQdTLine line;
    std::vector<double> x, y;
    for (const TQdTPoint& p : points) {
        x.push_back(p.X);
        y.push_back(p.Y);
    }
    double c[2];
    PolynomialFit(1, x.data(), y.data(), static_cast<int>(x.size()), c);
    line.Slope = c[0];
    line.Offset = c[1];
    line.Qmax = std::isfinite(c[1]) ? c[1] : NaN;
    // A level line never reaches 0: no dTmax. The fit leaves a slope of
    // rounding noise where the loads are all equal.
    double span = 0, scale = 0;
    for (const TQdTPoint& p : points) {
        span = std::max(span, std::fabs(p.X - points.front().X));
        scale = std::max(scale, std::fabs(p.Y));
    }
    const bool level = !(std::fabs(c[0]) * span > 1e-12 * scale);
    const double dTmax = -c[1] / c[0];
    line.dTmax = std::isfinite(dTmax) && !level ? dTmax : NaN;
    if (!std::isfinite(c[0]) || !std::isfinite(c[1])) return line;

    double top = -std::numeric_limits<double>::infinity();
    for (double v : x)
        if (std::isfinite(v)) top = std::max(top, v);
    if (!std::isfinite(top) || top < 0) return line;
    if (top / 0.1 < QdTMaxDrawnPoints - 2) {
        for (double dT = top; dT >= 0 && static_cast<int>(line.Drawn.size()) < QdTMaxDrawnPoints; dT -= 0.1)
            line.Drawn.push_back({dT, PolynomialValue(dT, 1, c)});
    } else {
        // A range this wide would take millions of 0.1 steps.
        for (int i = 0; i < QdTMaxDrawnPoints; ++i) {
            const double dT = top * (1.0 - static_cast<double>(i) / (QdTMaxDrawnPoints - 1));
            line.Drawn.push_back({dT, PolynomialValue(dT, 1, c)});
        }
    }
    return line;
}

AnsiString QdTPointRowText(int n, double I, double dT, double Q, double correctedQ, double Qw1, double Qw2) {
    return Format("\t%d\t%1.0f\t%1.2f\t%1.0f\t%1.3f\t%1.3f\t%1.3f\t", n, I, dT, Q, correctedQ, Qw1, Qw2);
}

std::string QdTFileBytes(const TStringGrid* results, const TStringGrid* points, const TQdTFileHeader& header) {
    std::string bytes = "KW4170 Standard mode: Q(dT) test\r\n";
    bytes += CFormat("Date/Time:\t%s\r\n", DateTimeToStr(header.Now)).str();
    bytes += CFormat("TE Cooler:\t%s\r\n", header.CoolerName.IsEmpty() ? AnsiString("Default") : header.CoolerName).str();
    bytes += CFormat("Base temperature :\t%f\t[C]\r\n", header.BaseTemperature).str();
    bytes += CFormat("Current of the measuring :\t%d\t[mA]\r\n", WholeMilliAmperes(header.Current)).str();
    auto rows = [&](const TStringGrid* grid, int lastColumn) {
        for (int r = 0; r < grid->RowCount(); ++r) {
            for (int c = 1; c <= lastColumn; ++c) {
                bytes += grid->Cells(c, r).str();
                bytes += '\t';
            }
            bytes += "\r\n";
        }
    };
    rows(results, 5);
    bytes += "Results table\r\n";
    rows(points, 7);
    return bytes;
}

AnsiString ProposedQdTFileName(const AnsiString& coolerName, TDateTime now) {
    return "Standard Q(dT) " + (coolerName.IsEmpty() ? AnsiString("Default") : coolerName) + " " +
           DateTimeToFileNameStr(now) + ".txt";
}

void RegisterQdTWindow() {
    RegisterTestWindow(2, [](TForm_Main_* main) -> TForm* { return TForm_QdT::Create(Application, main); });
}

// --- the window --------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TForm_QdT)
void TForm_QdT::DescribeClass(TClassBuilder<TForm_QdT>& c) {
#define KW_FIELD(name) c.Field(#name, &TForm_QdT::name)
#define KW_METHOD(name) c.Method(#name, &TForm_QdT::name)
    KW_FIELD(Panel_Top);
    KW_FIELD(Label_TopName);
    KW_FIELD(BmpButton_Close);
    KW_FIELD(Panel_Charts);
    KW_FIELD(Chart_QdT);
    KW_FIELD(Series1);
    KW_FIELD(Series2);
    KW_FIELD(ChartTool_NearPoint);
    KW_FIELD(Chart1);
    KW_FIELD(Series3);
    KW_FIELD(Series4);
    KW_FIELD(Splitter);
    KW_FIELD(Panel_Bottom);
    KW_FIELD(Panel_Live);
    KW_FIELD(GroupBox_dT);
    KW_FIELD(GroupBox_I);
    KW_FIELD(GroupBox_Q);
    KW_FIELD(Label_dT);
    KW_FIELD(Label_I);
    KW_FIELD(Label_Q);
    KW_FIELD(Panel_Tables);
    KW_FIELD(StringGrid);
    KW_FIELD(StringGrid_Max);
    KW_FIELD(GroupBox_Param);
    KW_FIELD(KwSpinEdit_Ic);
    KW_FIELD(KwBitBtn4);
    KW_FIELD(KwSpinEdit_Qc);
    KW_FIELD(KwBitBtn1);
    KW_FIELD(NumericEdit_Q1);
    KW_FIELD(NumericEdit_Q2);
    KW_FIELD(NumericEdit_Q3);
    KW_FIELD(NumericEdit_Q4);
    KW_FIELD(NumericEdit_Q5);
    KW_FIELD(NumericEdit_Tstab);
    KW_FIELD(BitBtn_Start);
    KW_FIELD(BitBtn_Stop);
    KW_FIELD(KwBitBtn_GetPoint);
    KW_FIELD(PopupMenu);
    KW_FIELD(PointInfo1);
    KW_FIELD(N7);
    KW_FIELD(Deletepoint1);
    KW_FIELD(Linktotable1);
    KW_FIELD(SaveDialog);
    KW_FIELD(Timer1);
    KW_METHOD(FormCreate);
    KW_METHOD(FormResize);
    KW_METHOD(FormCloseQuery);
    KW_METHOD(FormClose);
    KW_METHOD(BitBtn_StartClick);
    KW_METHOD(BitBtn_StopClick);
    KW_METHOD(KwBitBtn4Click);
    KW_METHOD(KwSpinEdit_IcKeyPress);
    KW_METHOD(KwBitBtn1Click);
    KW_METHOD(KwBitBtn_GetPointClick);
    KW_METHOD(Timer1Timer);
    KW_METHOD(PopupMenuPopup);
    KW_METHOD(N7Click);
    KW_METHOD(Deletepoint1Click);
    KW_METHOD(Linktotable1Click);
    KW_METHOD(ChartTool_NearPointChange);
    KW_METHOD(StringGridDrawCell);
    KW_METHOD(StringGrid_MaxDrawCell);
    KW_METHOD(BmpButton_CloseClick);
#undef KW_FIELD
#undef KW_METHOD
}

TForm_QdT::TForm_QdT(TComponent* AOwner, TForm_Main_* main, TPoster poster)
    : TForm(AOwner), TTestWindowLink(main, std::move(poster)) {}

TForm_QdT::~TForm_QdT() {
    // Readings must not reach a window that is going.
    ReleaseMain(this);
}

TForm_QdT* TForm_QdT::Create(TComponent* owner, TForm_Main_* main, TPoster poster) {
    auto* form = new TForm_QdT(owner, main, std::move(poster));
    form->AfterConstruction();
    return form;
}

TKwNumericEdit* TForm_QdT::HeatLoadEdit(int n) const {
    TKwNumericEdit* const edits[5] = {NumericEdit_Q1, NumericEdit_Q2, NumericEdit_Q3, NumericEdit_Q4, NumericEdit_Q5};
    return edits[std::clamp(n, 1, 5) - 1];
}

void TForm_QdT::TableResize(TObject* Sender) {
    FitGridColumns(static_cast<TStringGrid*>(Sender));
}

void TForm_QdT::FormCreate(TObject*) {
    SetUpTestTable(StringGrid, PointHeadings);
    SetUpTestTable(StringGrid_Max, ResultHeadings);
    StringGrid->OnResize = TNotifyEvent(this, &TForm_QdT::TableResize);
    StringGrid_Max->OnResize = TNotifyEvent(this, &TForm_QdT::TableResize);

    if (const TEC_kw4170* cooler = Cooler()) {
        KwSpinEdit_Ic->SetValue(cooler->Imax);
        try {
            for (int n = 1; n <= 5; ++n)
                HeatLoadEdit(n)->SetValue(ReadDecimalSetting("QdT", "Q" + IntToStr(n), 0.0) * cooler->Qmax / 2);
        } catch (Exception& e) {
            // Shown once; the loads not read stay as they were.
            Application->ShowException(&e);
        }
    }
    for (int set = 0; set < 2; ++set) {
        try {
            FWire[set] = QdTWireFromSettings(ReadWireSettings(set));
        } catch (Exception& e) {
            Application->ShowException(&e);
        }
    }
    FNoPoint = true;
    Post(dcModeQdT, "");
    FormResize(this);
}

namespace {
// The width a box needs to show all its controls, with their left margin on
// the right as well.
int WidthOfItsControls(TWinControl* box) {
    int right = 0, left = box->ClientWidth();
    for (int i = 0; i < box->ControlCount(); ++i) {
        TControl* c = box->Controls(i);
        if (!c->Visible() || c->Align() != alNone) continue;
        right = std::max(right, c->Left() + c->Width());
        left = std::min(left, c->Left());
    }
    return right + std::max(0, left) + box->Width() - box->ClientWidth();
}
}  // namespace

void TForm_QdT::FormResize(TObject*) {
    if (!Panel_Charts || !StringGrid) return;
    BmpButton_Close->SetLeft(Panel_Top->Width() - BmpButton_Close->Width() - 1);
    BmpButton_Close->SetTop(1);
    const int third = static_cast<int>(Panel_Live->ClientWidth() * 0.333);
    int left = 0;
    for (TKwGroupBox* box : {GroupBox_dT, GroupBox_I, GroupBox_Q}) {
        box->SetBounds(left, 0, third, Panel_Live->ClientHeight());
        left += third;
    }
    Chart_QdT->SetWidth(Panel_Charts->ClientWidth() / 2);
    // The parameters keep the width their controls need; the tables take
    // half of the rest at most.
    const int params = WidthOfItsControls(GroupBox_Param);
    Panel_Tables->SetWidth(std::max(0, std::min(Panel_Bottom->ClientWidth() / 2, Panel_Bottom->ClientWidth() - params)));
    FitGridColumns(StringGrid);
    FitGridColumns(StringGrid_Max);
}

void TForm_QdT::SetRunning(bool running) {
    Timer1->SetEnabled(running);
    BitBtn_Stop->SetEnabled(running);
    BitBtn_Start->SetEnabled(!running);
    for (TControl* c : std::initializer_list<TControl*>{KwSpinEdit_Ic, KwBitBtn4, KwSpinEdit_Qc, KwBitBtn1})
        c->SetEnabled(!running);
}

void TForm_QdT::BitBtn_StartClick(TObject*) {
    FStep = 1;
    // The edit takes any number; a countdown below 0 would never reach 0.
    FCountdown = static_cast<int>(std::clamp<long double>(NumericEdit_Tstab->GetValue(), 0, INT_MAX));
    if (FCountdown == 0) PointFallsDue();
    KwSpinEdit_Qc->SetValue(HeatLoadEdit(1)->GetValue());
    // The values as the edits hold them: typed text beyond the range is not posted.
    if (!PostCommand(dcCurrent, FormatFloatPoint(static_cast<double>(KwSpinEdit_Ic->GetValue()))) ||
        !PostCommand(dcHeatLoads, FormatFloatPoint(static_cast<double>(KwSpinEdit_Qc->GetValue()))))
        return;
    SetRunning(true);
}

void TForm_QdT::BitBtn_StopClick(TObject*) {
    SetRunning(false);
    KwBitBtn_GetPoint->SetCaption("Get Point");
}

void TForm_QdT::KwBitBtn4Click(TObject*) {
    FCurrent = static_cast<double>(KwSpinEdit_Ic->GetValue());
    PostCommand(dcCurrent, FormatFloatPoint(FCurrent));
}

// Either separator types the decimal one, in the current, the heat power and
// the heat power list: a refused one would run the digits together and set
// another value (1234.5 mW as 12345, held at 6000). The spin edits keep no
// decimals, so they round what was typed when they are left.
void TForm_QdT::KwSpinEdit_IcKeyPress(TObject*, char& Key) {
    TakeEitherDecimalSeparator(Key);
}

void TForm_QdT::KwBitBtn1Click(TObject*) {
    PostCommand(dcHeatLoads, FormatFloatPoint(static_cast<double>(KwSpinEdit_Qc->GetValue())));
}

void TForm_QdT::KwBitBtn_GetPointClick(TObject*) {
    if (Timer1->Enabled()) {
        FCountdown = 0;
        PointFallsDue();
    } else if (!FHaveReadings) {
        // No tester to read from: a point would repeat readings it never sent.
        Application->MessageBox(DeviceNotFoundText, DeviceErrorCaption, MB_OK | MB_ICONERROR);
    } else {
        AddQdTPoint();
    }
}

void TForm_QdT::TesterGone() {
    // The run stops at the load it reached: every later point would repeat
    // the last readings, and its end would fit lines to them.
    FHaveReadings = FNewReadings = false;
    if (Timer1->Enabled()) BitBtn_StopClick(this);
    for (TLabel* label : {Label_dT, Label_I, Label_Q}) label->SetCaption("-");
}

void TForm_QdT::TesterConnected() {
    Post(dcModeQdT, "");
}

void TForm_QdT::Timer1Timer(TObject*) {
    // A tick that arrives while the last one still runs (a loop of its own
    // inside it) must not take a second point.
    if (FInTimer) return;
    FInTimer = true;
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset{FInTimer};
    if (!Timer1->Enabled()) return;   // stopped while the tick was queued
    if (FCountdown != 0) {
        --FCountdown;
        KwBitBtn_GetPoint->SetCaption("Get Point (" + IntToStr(FCountdown) + " [sec])");
        if (FCountdown == 0) PointFallsDue();
        return;
    }
    if (!FNewReadings) return;   // the point waits for readings of after it fell due
    FNewReadings = false;
    AddQdTPoint();
    ++FStep;
    if (FStep > 5) {
        Post(dcCurrent, "0");
        Post(dcHeatLoads, "0");
        BitBtn_StopClick(this);
        ShowQdTResults();
        return;
    }
    KwSpinEdit_Qc->SetValue(HeatLoadEdit(FStep)->GetValue());
    if (!Post(dcHeatLoads, FormatFloatPoint(static_cast<double>(KwSpinEdit_Qc->GetValue())))) {
        // The tester is gone: the run cannot go on.
        BitBtn_StopClick(this);
        Application->MessageBox(DeviceNotFoundText, DeviceErrorCaption, MB_OK | MB_ICONERROR);
        return;
    }
    FCountdown = static_cast<int>(std::clamp<long double>(NumericEdit_Tstab->GetValue(), 0, INT_MAX));
    if (FCountdown == 0) PointFallsDue();
}

double TForm_QdT::WireHeatLeak(int set, double dT) {
    TQdTWireConditions c;
    c.T1 = Readings.T1;
    c.Iq1 = Readings.Iq1;
    c.Ambient = AmbientTemperature;
    c.Sigma = GlobalSettings.Constants.Sb;
    return ::WireHeatLeak(set, FWire[set ? 1 : 0], dT, c);
}

void TForm_QdT::AddQdTPoint() {
    FNoPoint = false;
    const TDeviceReadings r = Readings;
    const double dT = r.T1 - r.T2;
    const double Qw1 = WireHeatLeak(0, dT) * 1000;
    const double Qw2 = WireHeatLeak(1, dT) * 1000;
    const double Q = r.Q1;
    const double corrected = Q + Qw1 + Qw2;
    // The table's new row: row 1 while it is still empty.
    const int row = StringGrid->Cells(1, 1).IsEmpty() ? 1 : StringGrid->RowCount();
    // The series order their points by dT; the points follow their place,
    // each with its table row.
    const int at = Series1->AddXY(dT, Q, "", PointColour);
    const int atCorrected = Series3->AddXY(dT, corrected, "", PointColour);
    FPoints[0].insert(FPoints[0].begin() + std::clamp<std::ptrdiff_t>(at, 0, std::ssize(FPoints[0])),
                      TQdTPoint{dT, Q, row});
    FPoints[1].insert(FPoints[1].begin() + std::clamp<std::ptrdiff_t>(atCorrected, 0, std::ssize(FPoints[1])),
                      TQdTPoint{dT, corrected, row});
    // The nearest-point tool keeps its point.
    if (ChartTool_NearPoint->Point >= at) ++ChartTool_NearPoint->Point;
    AppendGridRow(StringGrid, QdTPointRowText(static_cast<int>(FPoints[0].size()), r.I, dT, Q, corrected, Qw1, Qw2));
    FBaseTemperature = r.T1;
    FCurrent = r.I;
}

void TForm_QdT::ShowLine(TChartSeries* series, const TQdTLine& line) {
    series->Clear();
    for (const auto& [x, y] : line.Drawn) series->AddXY(x, y, "", PointColour);
}

void TForm_QdT::FitQdTLines() {
    if (FPoints[0].empty()) return;
    const TQdTLine measured = FitQdTLine(FPoints[0]);
    FSlope = measured.Slope;
    FOffset = measured.Offset;
    FQmax = measured.Qmax;
    FdTmax = measured.dTmax;
    ShowLine(Series2, measured);
    if (!FPoints[1].empty()) {
        const TQdTLine corrected = FitQdTLine(FPoints[1]);
        FSlope = corrected.Slope;
        FOffset = corrected.Offset;
        FCorrectedQmax = corrected.Qmax;
        FCorrecteddTmax = corrected.dTmax;
        ShowLine(Series4, corrected);
    }
}

void TForm_QdT::ShowQdTResults() {
    FitQdTLines();
    StringGrid_Max->SetCells(1, 1, FittedResultText("0", FCurrent));
    StringGrid_Max->SetCells(2, 1, FittedResultText("0.00", FQmax));
    StringGrid_Max->SetCells(3, 1, FittedResultText("0.00", FdTmax));
    StringGrid_Max->SetCells(4, 1, FittedResultText("0.00", FCorrectedQmax));
    StringGrid_Max->SetCells(5, 1, FittedResultText("0.00", FCorrecteddTmax));
}

void TForm_QdT::N7Click(TObject*) {
    ShowQdTResults();
}

void TForm_QdT::PopupMenuPopup(TObject*) {
    // The menu acts on the point it opened on, wherever the mouse goes next.
    const int i = ChartTool_NearPoint->Point;
    FPopupRow = 0;
    if (i >= 0 && i < static_cast<int>(FPoints[0].size())) {
        const TQdTPoint& p = FPoints[0][static_cast<size_t>(i)];
        FPopupRow = p.Row;
        PointInfo1->SetCaption(Format("Point #%d - dT [C] = %2.1f; Q [mW] = %2.1f", p.Row, p.X, p.Y));
    } else {
        PointInfo1->SetCaption("Point info");
    }
}

void TForm_QdT::Deletepoint1Click(TObject*) {
    // The point by its row: points taken while the question is open move the indices.
    const int row = FPopupRow;
    if (row <= 0 || FPoints[0].empty()) return;
    if (Application->MessageBox("Delete point?", "Question ...", MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
    if (!ControlAlive(this)) return;
    FPopupRow = 0;
    bool found = false;
    TChartSeries* const series[2] = {Series1, Series3};
    for (int s = 0; s < 2; ++s) {
        auto& points = FPoints[s];
        auto it = std::find_if(points.begin(), points.end(), [row](const TQdTPoint& p) { return p.Row == row; });
        if (it == points.end()) continue;
        found = true;
        series[s]->Delete(static_cast<int>(it - points.begin()));
        points.erase(it);
        for (TQdTPoint& p : points)
            if (p.Row > row) --p.Row;
    }
    if (!found) return;
    DeleteTestTableRow(StringGrid, row);
    if (FHighlightedRow == row)
        FHighlightedRow = 0;
    else if (FHighlightedRow > row)
        --FHighlightedRow;
    ChartTool_NearPoint->Point = -1;
    StringGrid->Invalidate();
}

void TForm_QdT::Linktotable1Click(TObject*) {
    Linktotable1->SetChecked(!Linktotable1->Checked());
}

void TForm_QdT::ChartTool_NearPointChange(TObject*) {
    const int i = ChartTool_NearPoint->Point;
    if (i < 0 || i >= static_cast<int>(FPoints[0].size())) return;
    const int row = FPoints[0][static_cast<size_t>(i)].Row;
    if (row < 1 || row >= StringGrid->RowCount()) return;
    FHighlightedRow = row;
    if (Linktotable1->Checked()) StringGrid->SetRow(row);
    StringGrid->Invalidate();
}

void TForm_QdT::StringGridDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState) {
    DrawTestTableCell(StringGrid, ACol, ARow, Rect, FHighlightedRow);
}

void TForm_QdT::StringGrid_MaxDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState) {
    TCanvas* canvas = StringGrid_Max->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(ARow == 0 ? clBtnFace : clWhite);
    canvas->FillRect(Rect);
    canvas->Font()->Assign(StringGrid_Max->Font());
    DrawCellTextCentred(canvas, StringGrid_Max->Cells(ACol, ARow), Rect);
}

void TForm_QdT::TakeTimedReadings(const TDeviceReadings& readings, Word mode, Cardinal) {
    if (mode != dcModeQdT) return;
    Readings = readings;
    FHaveReadings = true;
    FNewReadings = true;
    Label_dT->SetCaption(FormatFloat("0.0", readings.T1 - readings.T2));
    Label_I->SetCaption(FormatFloat("0", readings.I));
    Label_Q->SetCaption(FormatFloat("0", readings.Q1));
}

bool TForm_QdT::SaveQdTResults() {
    if (FNoPoint) return true;
    return SaveResultsAs(SaveDialog, ProposedQdTFileName(CoolerName(), Now()),
                         [this](const AnsiString& fileName) { WriteQdTFile(fileName); });
}

void TForm_QdT::WriteQdTFile(const AnsiString& fileName) {
    TQdTFileHeader header;
    header.CoolerName = CoolerName();
    header.BaseTemperature = FBaseTemperature;
    header.Current = FCurrent;
    header.Now = Now();
    SaveFileAtomically(fileName, QdTFileBytes(StringGrid_Max, StringGrid, header));
}

void TForm_QdT::BmpButton_CloseClick(TObject*) {
    Close();
}

void TForm_QdT::FormCloseQuery(TObject*, bool& CanClose) {
    CanClose = false;
    if (Application->MessageBox("Do you want exit from test?", "Question ...", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!FNoPoint &&
        Application->MessageBox("The measuring history not saved.\nDo you want save it?", "Question ...",
                                MB_YESNO | MB_ICONQUESTION) == IDYES &&
        !SaveQdTResults())
        return;   // the points must not be lost to a cancelled or failed save
    CanClose = true;
    Timer1->SetEnabled(false);
    if (FMain) FMain->FOpenWindowKind = 0;
    // The tester must not go on heating and driving the cooler after the test.
    Post(dcCurrent, "0");
    Post(dcHeatLoads, "0 0");
    Post(dcModeIdle, "");
}

void TForm_QdT::FormClose(TObject*, TCloseAction& Action) {
    Timer1->SetEnabled(false);
    ReleaseMain(this);
    // A closed test window goes; the next menu choice makes a new one.
    Action = caFree;
}
