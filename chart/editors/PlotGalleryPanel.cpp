// PlotGalleryPanel: the gallery panel.
#include "chart/editors/PlotGalleryPanel.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotSeries.h"
#include "chart/series/PlotStandardSeries.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <memory>

// Shows a grid of small sample charts, one for each series type, function or sub-style on offer,
// and lets the user pick one by mouse or keyboard. CreateGalleryPage and CreateSubStyles rebuild
// the grid: they clear the old charts, work out the rows and cell size, create the charts and then
// mark the selection. FCharts holds the charts in grid order, so a chart's index gives its row and
// column. Clicks and arrow keys go through SelectChart, and ShowSelectedChart restyles the charts
// and raises OnChangeChart. This colour is the end colour of the selected chart's gradient.
TColor clPlotGallery = clWhite;

namespace {
// TColor keeps blue in the high byte, so this is a dark blue, not a dark red.
constexpr TColor kTitleColor = static_cast<TColor>(0x800000);
constexpr TColor kGrey = static_cast<TColor>(0x808080);
constexpr TColor kSilver = static_cast<TColor>(0xC0C0C0);
}  // namespace

KW_IMPLEMENT_CLASS(TGalleryChart)
void TGalleryChart::DescribeClass(TClassBuilder<TGalleryChart>&) {}

TGalleryChart::TGalleryChart(TComponent* AOwner) : TCustomChart(AOwner) {
    Legend()->SetVisible(false);
    LeftAxis()->SetLabels(false);
    BottomAxis()->SetLabels(false);
    Title()->Font()->SetColor(kTitleColor);
    View3DOptions()->SetOrthogonal(false);
    View3DOptions()->SetZoom(90);
    View3DOptions()->SetPerspective(55);
    // FocusRotation is read once here, so it must be set before the charts are created. An owner
    // that is not a gallery panel gets the rotated view too.
    auto* panel = dynamic_cast<TChartGalleryPanel*>(AOwner);
    if (!panel || panel->FocusRotation) {
        // The same angle ShowSelectedChart gives unselected charts, so a new chart does not turn
        // when it is first drawn unselected.
        View3DOptions()->SetRotation(335);
        View3DOptions()->SetElevation(350);
    }
    SetClipPoints(false);
    Frame()->SetVisible(false);
    SetBevelWidth(2);
    SetBevelOuter(bvNone);
    for (TChartWall* wall : {LeftWall(), BottomWall()}) {
        wall->SetColor(clWhite);
        wall->SetSize(4);
        wall->Pen()->SetColor(kGrey);
    }
}

KW_IMPLEMENT_CLASS(TChartGalleryPanel)
void TChartGalleryPanel::DescribeClass(TClassBuilder<TChartGalleryPanel>&) {}

TChartGalleryPanel::TChartGalleryPanel(TComponent* AOwner) : TCustomPanelNoCaption(AOwner) {
    // The standard types are always offered; registering again adds nothing.
    // Done here rather than at program start so it never runs before the
    // engine's own start-up.
    RegisterPlotStandardSeries();
    // FSmoothRead remembers the stored value, so the destructor can tell whether the user's choice
    // differs from it.
    FSmooth = FSmoothRead = DefaultSmooth();
    SetTabStop(true);
}

TChartGalleryPanel::~TChartGalleryPanel() {
    // Written only on a difference: switching smoothing on and off again leaves the stored option
    // alone.
    if (FSmooth != FSmoothRead) SaveSmooth(FSmooth);
    ClearCharts();
}

bool TChartGalleryPanel::DefaultSmooth() { return PlotReadBoolOption("SmoothGallery", false); }
int TChartGalleryPanel::DefaultMode() { return PlotReadIntegerOption("GalleryMode", 0); }
void TChartGalleryPanel::SaveSmooth(bool Value) { PlotSaveBoolOption("SmoothGallery", Value); }
void TChartGalleryPanel::SaveMode(int Value) { PlotSaveIntegerOption("GalleryMode", Value); }

void TChartGalleryPanel::SetNumRows(int Value) {
    // Lasts only until the next CreateGalleryPage or CreateSubStyles, which work out the row count
    // themselves.
    FNumRows = Value;
    ResizeCharts();
}

void TChartGalleryPanel::SetNumCols(int Value) {
    FNumCols = Value;
    ResizeCharts();
}

void TChartGalleryPanel::SetSmooth(bool Value) {
    FSmooth = Value;
    // Only switching off touches the axes, hiding labels that may have been shown meanwhile.
    if (!Value)
        for (TGalleryChart* c : FCharts) {
            c->LeftAxis()->SetLabels(false);
            c->BottomAxis()->SetLabels(false);
        }
    Invalidate();
}

void TChartGalleryPanel::SetView3D(bool Value) {
    FView3D = Value;
    for (TGalleryChart* c : FCharts) {
        c->SetView3D(Value);
        for (int i = 0; i < c->SeriesCount(); ++i) c->Series(i)->GalleryChanged3D(Value);
        // The same margins as in CreateChart, so charts made before and after a change of view
        // match.
        const int m = Value ? 4 : 5;
        for (int k = 0; k < 4; ++k) c->SetMargin(k, m);
    }
}

int TChartGalleryPanel::Margin() const { return BevelWidth() + BorderWidth(); }

void TChartGalleryPanel::ClearCharts() {
    // Dropped before the deletes, so nothing that runs during them can reach a freed chart through
    // the selection.
    SelectedChart = nullptr;
    std::vector<TGalleryChart*> charts;
    // FCharts is already empty while the charts are destroyed, so a resize or key event in between
    // finds no half-deleted entries.
    charts.swap(FCharts);
    for (TGalleryChart* c : charts) delete c;
}

// Rebuilds the grid with the registered types whose page text equals Page. The cell size must be
// known before the first CreateChart, which places its chart at once.
void TChartGalleryPanel::CreateGalleryPage(const AnsiString& Page) {
    std::vector<const TPlotSeriesType*> valid;
    if (PlotSeriesTypes)
        for (int i = 0; i < PlotSeriesTypes->Count(); ++i) {
            const TPlotSeriesType* t = PlotSeriesTypes->Get(i);
            // A type with a function class is taken only in FunctionsMode, and one without only
            // outside it.
            if (t->GalleryPageText() == Page && (t->FunctionClass != nullptr) == FunctionsMode) valid.push_back(t);
        }
    // The row count is rounded up and is at least three: 13 types in 4 columns give (13 + 3) / 4 =
    // 4 rows, while 5 types give 2, raised to 3 so that a few charts are not stretched over the
    // full height.
    const int n = static_cast<int>(valid.size());
    // A column count of 0 or less lays the charts out in one column.
    FNumRows = std::max(3, (n + Columns() - 1) / Columns());
    ClearCharts();
    ResizeCharts();
    for (const TPlotSeriesType* t : valid) CreateChart(*t);
    // Preselects the first plain chart of the current series' own class; charts that carry a
    // function are passed over. Without a match the selection stays null and ShowSelectedChart
    // looks for an enabled chart.
    if (CurrentSeries)
        for (TGalleryChart* c : FCharts)
            if (c->SeriesCount() > 0 && c->Series(0)->ClassType() == CurrentSeries->ClassType() &&
                !c->Series(0)->FunctionType()) {
                SelectedChart = c;
                break;
            }
    ShowSelectedChart();
}

TGalleryChart* TChartGalleryPanel::CreateChart(const TPlotSeriesType& Type) {
    // A type without a series class is shown with line series.
    const TClass seriesClass = Type.SeriesClass ? Type.SeriesClass : TLineSeries::StaticClass();
    auto* chart = new TGalleryChart(this);
    chart->SetColor(Color());
    // Kept off until the chart is complete, so the many settings below do not each cause a
    // repaint.
    chart->AutoRepaint = false;
    // Must come before ResizeChart, which finds the cell through the chart's index in FCharts and
    // ignores a chart that is not listed.
    FCharts.push_back(chart);
    TStrings* title = chart->Title()->Text();
    title->Clear();
    AnsiString rest = Type.DescriptionText();
    // Each carriage return starts a new title line. For "A\rB" the return is at 2, so "A" is added
    // and rest becomes "B", which the line after the loop adds.
    for (int at; (at = rest.Pos("\r")) > 0; rest = rest.SubString(at + 1, rest.Length())) title->Add(rest.SubString(1, at - 1));
    title->Add(rest);
    chart->SetParent(this);
    ResizeChart(chart);
    // A type that asks for zero series still gets one, since selection and GetSeriesClass read
    // Series(0).
    const int count = std::max(1, Type.NumGallerySeries);
    for (int i = 0; i < count; ++i) CreateNewSeries(chart, chart, seriesClass, Type.FunctionClass);
    // With CheckSeries on, a chart whose series can't be a source for CurrentSeries is greyed. It
    // gets no click handlers, and SelectChart refuses it.
    if (CheckSeries && CurrentSeries && chart->SeriesCount() > 0 &&
        !chart->Series(0)->IsValidSourceOf(CurrentSeries)) {
        chart->Disabled = true;
        chart->SetCursor(crNo);
        chart->Title()->Font()->SetColor(kGrey);
        chart->LeftWall()->Pen()->SetColor(kGrey);
        chart->BottomWall()->Pen()->SetColor(kGrey);
        for (TChartAxis* a : {chart->LeftAxis(), chart->BottomAxis()}) {
            a->Axis()->SetWidth(1);
            a->Axis()->SetColor(clWhite);
        }
    } else {
        chart->SetCursor(crHandPoint);
        chart->OnClick = TNotifyEvent(this, &TChartGalleryPanel::ChartClick);
        chart->OnDblClick = TNotifyEvent(this, &TChartGalleryPanel::ChartDblClick);
    }
    // Set for disabled charts too: keys go to the chart that has the focus, not to the panel.
    chart->OnKeyDown = TKeyEvent(this, &TChartGalleryPanel::ChartKeyDown);
    chart->SetView3D(FView3D);
    if (chart->SeriesCount() > 0) chart->Series(0)->GalleryChanged3D(FView3D);
    if (Type.FunctionClass) {
        // The function is a throwaway instance without an owner, used only to prepare the sample
        // chart, so it must be deleted here whatever its type.
        if (TObject* made = Type.FunctionClass->CreateComponent(nullptr)) {
            if (auto* f = dynamic_cast<TPlotFunction*>(made)) f->PrepareForGallery(chart);
            delete made;
        }
    } else {
        for (int i = 0; i < chart->SeriesCount(); ++i) chart->Series(i)->PrepareForGallery(!chart->Disabled);
    }
    const int m = FView3D ? 4 : 5;
    for (int k = 0; k < 4; ++k) chart->SetMargin(k, m);
    chart->AutoRepaint = true;
    return chart;
}

void TChartGalleryPanel::ResizeCharts() {
    const int m = Margin();
    // The margin comes off once, at the left and top. At width 404, margin 4 and 4 columns, a cell
    // is 400 / 4 = 100 wide and the last one spans 304 to 404. A count of zero or less gives cells
    // of size zero instead of a division by zero.
    if (FNumRows > 0 && FNumCols > 0) {
        FChartWidth = (Width() - m) / FNumCols;
        FChartHeight = (Height() - m) / FNumRows;
    } else {
        FChartWidth = FChartHeight = 0;
    }
    for (TGalleryChart* c : FCharts) ResizeChart(c);
}

// With 4 columns, index 5 lands in row 5 / 4 = 1 and column 5 % 4 = 1. A positive Offset moves the
// chart up by that many pixels.
void TChartGalleryPanel::ResizeChart(TGalleryChart* Chart, int Offset) {
    const auto at = std::find(FCharts.begin(), FCharts.end(), Chart);
    if (at == FCharts.end()) return;
    const int index = static_cast<int>(at - FCharts.begin());
    const int row = index / Columns();
    const int col = index % Columns();
    const int m = Margin();
    const int left = m + col * FChartWidth;
    const int top = m + row * FChartHeight - Offset;
    Chart->SetBounds(left, top, std::min(FChartWidth, Width() - m), std::min(FChartHeight, Height() - m));
}

void TChartGalleryPanel::Resize() {
    TCustomPanelNoCaption::Resize();
    ResizeCharts();
}

// Keeps an existing selection; if all charts are disabled, SelectedChart stays null.
void TChartGalleryPanel::FindSelectedChart() {
    if (SelectedChart) return;
    for (TGalleryChart* c : FCharts)
        if (!c->Disabled) {
            SelectedChart = c;
            return;
        }
}

void TChartGalleryPanel::ShowSelectedChart() {
    FindSelectedChart();
    for (TGalleryChart* c : FCharts) {
        const bool focused = c == SelectedChart;
        c->AutoRepaint = false;
        TPlotGradient* g = c->Gradient();
        g->SetVisible(focused);
        if (focused) {
            g->SetDirection(gdFromTopLeft);
            g->SetStartColor(kSilver);
            g->SetEndColor(clPlotGallery);
            c->SetBevelOuter(bvRaised);
            c->Title()->Font()->SetStyle(TFontStyles{fsBold});
            c->Title()->Font()->SetColor(clBlack);
            c->Title()->Font()->SetSize(9);
            // The selected chart turns from 335 to 345; the other branch turns it back once the
            // selection moves on.
            if (FocusRotation) {
                c->View3DOptions()->SetRotation(345);
                if (c->SeriesCount() > 0) c->Series(0)->GalleryChanged3D(FView3D);
            }
        } else {
            c->SetBevelOuter(bvNone);
            c->Title()->Font()->SetStyle(TFontStyles{});
            c->Title()->Font()->SetColor(c->Disabled ? kGrey : kTitleColor);
            c->Title()->Font()->SetSize(8);
            if (FocusRotation) c->View3DOptions()->SetRotation(335);
        }
        c->AutoRepaint = true;
        c->Invalidate();
    }
    // Focusing a control that is hidden or can't take the focus raises an exception, hence the
    // tests.
    if (SelectedChart && SelectedChart->Showing() && SelectedChart->CanFocus()) SelectedChart->SetFocus();
    // Also raised after a rebuild, when the user has picked nothing, so a handler must cope with a
    // null SelectedChart.
    if (OnChangeChart) OnChangeChart(this);
}

void TChartGalleryPanel::SelectChart(TGalleryChart* Chart) {
    // Choosing the selected chart again ends here, so OnChangeChart is not raised twice for it.
    if (!Chart || Chart->Disabled || Chart == SelectedChart) return;
    SelectedChart = Chart;
    ShowSelectedChart();
}

// On false the three output arguments are left untouched. SubIndex comes from the chart's tag,
// which CreateSubStyles sets to the style's position.
bool TChartGalleryPanel::GetSeriesClass(TClass& SeriesClass, TClass& FunctionClass, int& SubIndex) const {
    if (!SelectedChart || SelectedChart->SeriesCount() == 0) return false;
    TChartSeries* s = SelectedChart->Series(0);
    SeriesClass = s->ClassType();
    FunctionClass = s->FunctionType() ? s->FunctionType()->ClassType() : nullptr;
    SubIndex = static_cast<int>(SelectedChart->Tag());
    return true;
}

// True means the key is used up, even when the selection could not move. Return is used up without
// a selection as well, but then raises no event.
bool TChartGalleryPanel::NavigateKey(Word Key, TShiftState Shift) {
    if (Key == VK_RETURN) {
        if (SelectedChart && OnSelectedChart) OnSelectedChart(this);
        return true;
    }
    if (Key != VK_LEFT && Key != VK_RIGHT && Key != VK_UP && Key != VK_DOWN) return false;
    if (Key == VK_DOWN && Shift.Contains(ssAlt)) return true;  // the sub-gallery is not offered here
    const auto at = std::find(FCharts.begin(), FCharts.end(), SelectedChart);
    if (at == FCharts.end()) return true;
    const int index = static_cast<int>(at - FCharts.begin());
    const int cols = Columns();
    int row = index / cols;
    int col = index % cols;
    switch (Key) {
    case VK_LEFT: col = std::max(0, col - 1); break;
    case VK_UP: row = std::max(0, row - 1); break;
    // Never past the last column or row of the grid.
    case VK_RIGHT: col = std::min(cols - 1, col + 1); break;
    case VK_DOWN: row = std::min(std::max(FNumRows, 1) - 1, row + 1); break;
    default: break;
    }
    // The last row may be partly filled: with 7 charts in 4 columns, Down from index 3 gives 1 * 4
    // + 3 = 7, which has no chart, so the selection stays. A disabled target stops the move too;
    // it is not jumped over.
    const int next = row * cols + col;
    if (next >= 0 && next < static_cast<int>(FCharts.size()) && !FCharts[static_cast<std::size_t>(next)]->Disabled)
        SelectChart(FCharts[static_cast<std::size_t>(next)]);
    return true;
}

void TChartGalleryPanel::KeyDown(Word& Key, TShiftState Shift) {
    TCustomPanelNoCaption::KeyDown(Key, Shift);
    // A zero key tells the caller that the key has been handled.
    if (NavigateKey(Key, Shift)) Key = 0;
}

void TChartGalleryPanel::ChartKeyDown(TObject*, Word& Key, TShiftState Shift) {
    if (NavigateKey(Key, Shift)) Key = 0;
}

void TChartGalleryPanel::ChartClick(TObject* Sender) { SelectChart(dynamic_cast<TGalleryChart*>(Sender)); }

void TChartGalleryPanel::ChartDblClick(TObject* Sender) {
    // Selecting comes first, so that a handler of OnSelectedChart reads the chart just
    // double-clicked.
    SelectChart(dynamic_cast<TGalleryChart*>(Sender));
    if (OnSelectedChart) OnSelectedChart(this);
}

// Fills the grid with one chart for each sub-style of SeriesClass; a null class leaves the grid
// empty.
void TChartGalleryPanel::CreateSubStyles(TClass SeriesClass) {
    ClearCharts();
    if (!SeriesClass) return;
    std::vector<AnsiString> names;
    {
        // This instance only supplies the style names and is freed at the end of the block, before
        // any chart is made.
        std::unique_ptr<TObject> made(SeriesClass->CreateComponent(nullptr));
        if (auto* s = dynamic_cast<TChartSeries*>(made.get()))
            s->CreateSubGallery([&names](const AnsiString& Name) { names.push_back(Name); });
    }
    FNumRows = std::max(1, (static_cast<int>(names.size()) + Columns() - 1) / Columns());
    if (FNumRows < 3) FNumRows = 3;
    ResizeCharts();
    // Description points into names, so the vector must not grow or go away while the charts are
    // being created.
    for (std::size_t i = 0; i < names.size(); ++i) {
        TPlotSeriesType type;
        type.SeriesClass = SeriesClass;
        type.Description = &names[i];
        type.NumGallerySeries = 1;
        TGalleryChart* chart = CreateChart(type);
        // The tag carries the style's index to GetSeriesClass, and the same index is applied to
        // the chart's series below.
        chart->SetTag(static_cast<std::intptr_t>(i));
        for (int k = 0; k < chart->SeriesCount(); ++k)
            chart->Series(k)->SetSubGallery(chart->Series(k), static_cast<int>(i));
    }
    ShowSelectedChart();
}
