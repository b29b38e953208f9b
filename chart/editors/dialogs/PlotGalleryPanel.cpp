// PlotGalleryPanel: the gallery panel.
#include "chart/editors/dialogs/PlotGalleryPanel.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotGalleryChart.h"
#include "chart/engine/PlotProcs.h"
#include "chart/engine/PlotSeries.h"
#include "chart/series/PlotStandardSeries.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <memory>

// Draws sample charts in a grid and lets the user pick one by mouse or keyboard. The panel fills
// its chart list from registered series types or from the sub-styles of one class, and cell sizes
// are worked out before the charts are made. The selected chart is marked by a visible gradient,
// which also decides whether the sub-style arrow is drawn. That arrow opens a modal window holding
// a second panel, and the style chosen there is applied to the selected chart through its Tag.
// With smoothing on, a chart is drawn enlarged and then shrunk.
TColor clPlotGallery = clWhite;
// When false, ApplyMaximizeRule returns at once and the axis labels stay as they were last set.
bool PlotGalleryCheckMaximize = true;

namespace {
// The high byte of a TColor is blue, so 0x800000 is a dark blue.
constexpr TColor kTitleColor = static_cast<TColor>(0x800000);
constexpr TColor kGrey = static_cast<TColor>(0x808080);
constexpr TColor kSilver = static_cast<TColor>(0xC0C0C0);
// Smooth drawing draws this many times larger, then shrinks.
constexpr int kSmoothScale = 4;
// TSubGalleryStrip paints its box in rows 2 to 10, so a lower strip would cut it off.
constexpr int kSubStripHeight = 12;

// The top strip of a sub-gallery window: a box with an upward triangle; a
// click on it accepts the focused style.
class TSubGalleryStrip : public TGraphicControl {
public:
    explicit TSubGalleryStrip(TComponent* AOwner) : TGraphicControl(AOwner) {}

protected:
    void Paint() override {
        TCanvas* c = Canvas();
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(TRect(0, 0, Width(), Height()));
        c->Pen()->SetColor(kGrey);
        // A clear brush leaves the fill alone and draws just the outline of the box. The brush
        // must be solid again before the triangle is filled.
        c->Brush()->SetStyle(bsClear);
        c->Rectangle(4, 2, 13, 11);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clBlack);
        c->Pen()->SetColor(clBlack);
        const TPoint up[] = {{4, 10}, {8, 2}, {13, 10}};
        c->Polygon(up, 3);
    }
};

// The window of a sub-gallery: Esc cancels, other keys go to its panel.
class TSubGalleryForm : public TForm {
public:
    explicit TSubGalleryForm(TComponent* AOwner) : TForm(AOwner) {}
    // Set by ShowSubGallery after the window is made. Until then it is null, which KeyDown allows
    // for.
    TChartGalleryPanel* Panel = nullptr;
    // Tests answer its modal loop by this name.
    void Named() { SetName("PlotSubGallery"); }
    // Ends the modal loop as accepted. ShowSubGallery then takes whichever style is selected in
    // the panel.
    void StripClick(TObject*) { SetModalResult(mrOk); }

protected:
    // Esc is handled before the panel sees the key. Enter reaches NavigateKey, which fires
    // OnSelectedChart and so closes the window through SubChartChosen.
    void KeyDown(Word& Key, TShiftState Shift) override {
        if (Key == VK_ESCAPE) {
            SetModalResult(mrCancel);
            Key = 0;
            return;
        }
        if (Panel && Panel->NavigateKey(Key, Shift)) Key = 0;
    }
};
}  // namespace

namespace {
// A sample chart shows its axis labels exactly while its form's window is
// maximized (when the rule is on and the chart shows its axes).
void ApplyMaximizeRule(TGalleryChart* Chart) {
    if (!PlotGalleryCheckMaximize || !Chart->AxisVisible()) return;
    const TCustomForm* form = GetParentForm(Chart);
    // A chart without a parent form counts as not maximized, so its labels are hidden.
    const bool labels = form && form->WindowState() == wsMaximized;
    // Draw calls this function, so leaving when nothing changes also keeps a drawing from asking
    // for another drawing without end.
    if (Chart->LeftAxis()->Labels() == labels && Chart->BottomAxis()->Labels() == labels) return;
    // Repainting is held back so that two label changes lead to one Invalidate. A caller that
    // already switched it off, such as CreateChart, gets none.
    const bool repaint = Chart->AutoRepaint;
    Chart->AutoRepaint = false;
    Chart->LeftAxis()->SetLabels(labels);
    Chart->BottomAxis()->SetLabels(labels);
    Chart->AutoRepaint = repaint;
    if (repaint && !Chart->Smoothing()) Chart->Invalidate();
}
}  // namespace

KW_IMPLEMENT_CLASS(TGalleryChart)
void TGalleryChart::DescribeClass(TClassBuilder<TGalleryChart>&) {}

TGalleryChart::TGalleryChart(TComponent* AOwner) : TCustomChart(AOwner) {
    // The series fill in their styles' sample data on these charts only.
    PlotGalleryChartClass = StaticClass();
    Legend()->SetVisible(false);
    LeftAxis()->SetLabels(false);
    BottomAxis()->SetLabels(false);
    Title()->Font()->SetColor(kTitleColor);
    Zoom()->SetAnimated(true);
    View3DOptions()->SetOrthogonal(false);
    View3DOptions()->SetZoom(90);
    View3DOptions()->SetPerspective(55);
    // The owner is the panel when the panel makes the chart. With any other owner the cast gives
    // null and the chart gets the turned view as well.
    auto* panel = dynamic_cast<TChartGalleryPanel*>(AOwner);
    if (!panel || panel->FocusRotation) {
        // The same rotation that ShowSelectedChart gives to a chart without focus, so a new chart
        // does not jump at the first selection.
        View3DOptions()->SetRotation(335);
        View3DOptions()->SetElevation(350);
    }
    Set3DPercent(100);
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

// Null when the chart's owner is not a gallery panel; callers must check.
TChartGalleryPanel* TGalleryChart::GalleryPanel() const { return dynamic_cast<TChartGalleryPanel*>(Owner()); }

// Both drawings of the arrow and the hit test in SelectChart use this point, so they must change
// together. With a visible border of 2 and a shadow of 3 it is (6, Height - 5), and with smoothing
// the halves round down to (5, Height - 2).
TPoint TGalleryChart::SubArrowOrigin() const {
    const TChartGalleryPanel* panel = GalleryPanel();
    const bool smooth = panel && panel->Smooth();
    const int border = Border()->Visible() ? Border()->Width() : 0;
    const int x = 4 + (smooth ? border / 2 : border);
    const int drop = border + Shadow()->Size();
    return TPoint(x, Height() - (smooth ? drop / 2 : drop));
}

void TGalleryChart::DoOnAfterDraw() {
    TCustomChart::DoOnAfterDraw();
    TChartGalleryPanel* panel = GalleryPanel();
    // The smooth draw puts the arrow on its finished picture instead.
    if (FSmoothing || !panel || !panel->DisplaySub || !Gradient()->Visible()) return;
    const TPoint o = SubArrowOrigin();
    TCanvas3D* c = Canvas3D();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBlack);
    c->Pen()->SetStyle(psClear);
    // pmNot inverts the pixels below the shape, so the arrow contrasts with the gradient and the
    // black brush colour has no effect.
    c->Pen()->SetMode(pmNot);
    c->Polygon(TPointArray{{o.x, o.y - 8}, {o.x + 7, o.y - 8}, {o.x + 3, o.y - 4}});
    // The mode has to go back to copy, or whatever this pen draws next would be inverted too.
    c->Pen()->SetMode(pmCopy);
    c->Pen()->SetStyle(psSolid);
}

void TGalleryChart::Draw(TCanvas* UserCanvas, const TRect& UserRect) {
    // Checked at every drawing: the window may have been maximized or restored.
    if (!FSmoothing) ApplyMaximizeRule(this);
    TChartGalleryPanel* panel = GalleryPanel();
    // FSmoothing is set while SmoothDraw runs, so a draw that arrives in between takes the plain
    // path. Areas less than 4 pixels wide or high are also drawn plainly.
    if (!panel || !panel->Smooth() || FSmoothing || UserRect.Width() < 4 || UserRect.Height() < 4) {
        TCustomChart::Draw(UserCanvas, UserRect);
        return;
    }
    SmoothDraw(UserCanvas, UserRect);
}

// The chart drawn four times larger with doubled axis labels and no title,
// shrunk with smoothing; the title and the arrow go on top, sharp, where the
// normal draw put them. The result replaces the chart's off-screen picture.
void TGalleryChart::SmoothDraw(TCanvas* UserCanvas, const TRect& UserRect) {
    const int w = UserRect.Width(), h = UserRect.Height();
    // While this is set, DoOnAfterDraw leaves out the arrow and the maximize rule is not applied,
    // so neither interferes with the temporary settings.
    FSmoothing = true;
    const bool repaint = AutoRepaint;
    // The settings changed below would otherwise ask for a repaint from within the drawing itself.
    AutoRepaint = false;
    const bool buffered = GetBufferedDisplay();
    const bool leftLabels = LeftAxis()->Labels(), bottomLabels = BottomAxis()->Labels();
    const int leftSize = LeftAxis()->LabelsFont()->Size(), bottomSize = BottomAxis()->LabelsFont()->Size();
    const bool titleVisible = Title()->Visible();
    const int top = GetMargin(1);
    // Runs after the large draw and again when something throws. A second run does no harm,
    // because it writes the same saved values.
    auto restore = [&] {
        SetBufferedDisplay(buffered);
        LeftAxis()->SetLabels(leftLabels);
        BottomAxis()->SetLabels(bottomLabels);
        LeftAxis()->LabelsFont()->SetSize(leftSize);
        BottomAxis()->LabelsFont()->SetSize(bottomSize);
        Title()->SetVisible(titleVisible);
        SetMargin(1, top);
    };
    TBitmap big;
    // 32-bit: the device context fills it a span at a time.
    big.SetPixelFormat(pf32bit);
    // An area of 100 by 80 becomes 400 by 320, which takes 512,000 bytes at 32 bits a pixel.
    big.SetSize(w * kSmoothScale, h * kSmoothScale);
    big.Canvas()->Brush()->SetColor(Color());
    big.Canvas()->FillRect(TRect(0, 0, big.Width(), big.Height()));
    try {
        LeftAxis()->SetLabels(true);
        BottomAxis()->SetLabels(true);
        // Doubled, not multiplied by four, so labels end up at half their size: 8 is drawn as 16
        // and shrinks to about 4.
        LeftAxis()->LabelsFont()->SetSize(leftSize * 2);
        BottomAxis()->LabelsFont()->SetSize(bottomSize * 2);
        // The title is left out of the large picture because it is drawn sharp on the small one
        // later. The top margin of 30 holds for this draw alone.
        Title()->SetVisible(false);
        SetMargin(1, 30);
        // Without buffering the chart draws straight into the large bitmap and leaves its own
        // off-screen picture alone.
        SetBufferedDisplay(false);
        TCustomChart::Draw(big.Canvas(), TRect(0, 0, big.Width(), big.Height()));
        // The saved settings must be back before the normal draw, as that draw places the title
        // and fills the off-screen picture.
        restore();
        // The normal picture gives the off-screen picture and the title's place.
        TCustomChart::Draw(UserCanvas, UserRect);
    } catch (...) {
        // Without this cleanup FSmoothing would stay set and the chart would never be drawn
        // smoothly again.
        restore();
        AutoRepaint = repaint;
        FSmoothing = false;
        throw;
    }
    AutoRepaint = repaint;
    FSmoothing = false;

    TBitmap small;
    small.SetPixelFormat(pf24bit);
    small.SetSize(w, h);
    SmoothStretch(&big, &small, ssBestPerformance);
    TCanvas* c = small.Canvas();
    if (Title()->Visible()) {
        TRect bounds = Title()->GetShapeBounds();
        // The small picture starts at 0, 0. An unbuffered draw placed the title relative to the
        // canvas, so the origin of the area is taken off: a title at 80 in an area starting at 50
        // goes to 30.
        if (!buffered) bounds = TRect(bounds.Left - UserRect.Left, bounds.Top - UserRect.Top,
                                      bounds.Right - UserRect.Left, bounds.Bottom - UserRect.Top);
        c->Font()->Assign(Title()->Font());
        c->Brush()->SetStyle(bsClear);
        // A capital and a letter with a descender give one line height that does not depend on the
        // text of the title.
        const int lineHeight = c->TextHeight("Wg");
        TStrings* lines = Title()->Text();
        for (int i = 0; i < lines->Count(); ++i) {
            const AnsiString line = lines->Strings(i);
            // Centres each line on the title's place. Bounds from 20 to 120 and a text 60 wide
            // give (140 - 60) / 2 = 40.
            const int x = (bounds.Left + bounds.Right - c->TextWidth(line)) / 2;
            c->TextOut(x, bounds.Top + i * lineHeight, line);
        }
        c->Brush()->SetStyle(bsSolid);
    }
    TChartGalleryPanel* panel = GalleryPanel();
    // The same shape and conditions as in DoOnAfterDraw, which skipped the arrow while FSmoothing
    // was set.
    if (panel && panel->DisplaySub && Gradient()->Visible()) {
        const TPoint o = SubArrowOrigin();
        c->Brush()->SetColor(clBlack);
        c->Pen()->SetStyle(psClear);
        c->Pen()->SetMode(pmNot);
        const TPoint arrow[] = {{o.x, o.y - 8}, {o.x + 7, o.y - 8}, {o.x + 3, o.y - 4}};
        c->Polygon(arrow, 3);
        c->Pen()->SetMode(pmCopy);
        c->Pen()->SetStyle(psSolid);
    }
    // The normal draw left its plain picture in the buffer. Without this copy, a repaint served
    // from the buffer would show the unsmoothed chart.
    if (auto* plot = dynamic_cast<TPlotCanvas3D*>(Canvas3D()); plot && plot->Bitmap())
        plot->Bitmap()->Canvas()->Draw(0, 0, &small);
    UserCanvas->Draw(UserRect.Left, UserRect.Top, &small);
}

// Draws straight on the canvas and keeps no state, so a repaint wipes the frame. Passing false
// paints over it in the chart's own colour.
void TGalleryChart::DrawHoverFrame(bool Raised) {
    TCanvas* c = Canvas();
    const int r = Width() - 1, b = Height() - 1;
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetColor(Raised ? clWhite : Color());
    // One continuous path: up the left side and along the top in the light colour, then down the
    // right side and back along the bottom in the dark one.
    c->MoveTo(0, b);
    c->LineTo(0, 0);
    c->LineTo(r, 0);
    c->Pen()->SetColor(Raised ? kGrey : Color());
    c->LineTo(r, b);
    c->LineTo(0, b);
}

KW_IMPLEMENT_CLASS(TChartGalleryPanel)
void TChartGalleryPanel::DescribeClass(TClassBuilder<TChartGalleryPanel>& c) {
    using T = TChartGalleryPanel;
    // Made a tab stop, for the keyboard walks its charts.
    c.Property("TabStop", &T::TabStop, &T::SetTabStop).Default(true);
    c.Property("DisplaySub", &T::DisplaySub).Default(true);
    c.Property("FocusRotation", &T::FocusRotation).Default(true);
    c.Property("NumRows", &T::NumRows, &T::SetNumRows).Default(3);
    c.Property("NumCols", &T::NumCols, &T::SetNumCols).Default(4);
    c.Property("Smooth", &T::Smooth, &T::SetStoredSmooth).Default(false);
    c.Property("View3D", &T::View3D, &T::SetView3D).Default(true);
    c.Property("OnSelectedChart", &T::OnSelectedChart);
    c.Property("OnChangeChart", &T::OnChangeChart);
    c.Property("OnSubSelected", &T::OnSubSelected);
}

// A value read while the component is loading is dropped, so the user's saved option, read in the
// constructor, is not overruled by the form resource.
void TChartGalleryPanel::SetStoredSmooth(bool Value) {
    if (!ComponentState().Contains(csLoading)) SetSmooth(Value);
}

TChartGalleryPanel::TChartGalleryPanel(TComponent* AOwner) : TCustomPanelNoCaption(AOwner) {
    // The standard types are always offered; registering again adds nothing.
    // Done here rather than at program start so it never runs before the
    // engine's own start-up.
    RegisterPlotStandardSeries();
    // FSmoothRead remembers the stored option, so the destructor can tell whether there is a
    // change to save.
    FSmooth = FSmoothRead = DefaultSmooth();
    SetTabStop(true);
}

TChartGalleryPanel::~TChartGalleryPanel() {
    if (FSmooth != FSmoothRead && !IsSubPanel) SaveSmooth(FSmooth);
    // Deleted here, while the panel is still whole, because the charts refer back to it through
    // their owner.
    ClearCharts();
}

bool TChartGalleryPanel::DefaultSmooth() { return PlotReadBoolOption("SmoothGallery", false); }
int TChartGalleryPanel::DefaultMode() { return PlotReadIntegerOption("GalleryMode", 0); }
void TChartGalleryPanel::SaveSmooth(bool Value) { PlotSaveBoolOption("SmoothGallery", Value); }
void TChartGalleryPanel::SaveMode(int Value) { PlotSaveIntegerOption("GalleryMode", Value); }

void TChartGalleryPanel::SetNumRows(int Value) {
    FNumRows = Value;
    ResizeCharts();
}

void TChartGalleryPanel::SetNumCols(int Value) {
    FNumCols = Value;
    ResizeCharts();
}

void TChartGalleryPanel::SetSmooth(bool Value) {
    FSmooth = Value;
    // The panel clips its charts: each one is drawn again in the new way.
    for (TGalleryChart* c : FCharts) {
        // Smoothing off starts from hidden labels. The maximize rule can show them again at the
        // next drawing.
        if (!Value) {
            c->LeftAxis()->SetLabels(false);
            c->BottomAxis()->SetLabels(false);
        }
        c->Invalidate();
    }
    Invalidate();
}

void TChartGalleryPanel::SetView3D(bool Value) {
    FView3D = Value;
    for (TGalleryChart* c : FCharts) {
        c->SetView3D(Value);
        for (int i = 0; i < c->SeriesCount(); ++i) c->Series(i)->GalleryChanged3D(Value);
        // These margins are the ones CreateChart sets; keep both places the same, or new charts
        // would differ from switched ones.
        const int m = Value ? 4 : 5;
        for (int k = 0; k < 4; ++k) c->SetMargin(k, m);
    }
}

int TChartGalleryPanel::Margin() const { return BevelWidth() + BorderWidth(); }

// The list is emptied before the charts are deleted, so code that runs during a delete finds no
// pointer to a chart already gone. SelectedChart points into the same list and is dropped first.
void TChartGalleryPanel::ClearCharts() {
    SelectedChart = nullptr;
    std::vector<TGalleryChart*> charts;
    charts.swap(FCharts);
    for (TGalleryChart* c : charts) delete c;
}

// Takes the types whose page text equals Page, and either function types or plain ones depending
// on FunctionsMode. Nothing found leaves an empty panel.
void TChartGalleryPanel::CreateGalleryPage(const AnsiString& Page) {
    std::vector<const TPlotSeriesType*> valid;
    if (PlotSeriesTypes)
        for (int i = 0; i < PlotSeriesTypes->Count(); ++i) {
            const TPlotSeriesType* t = PlotSeriesTypes->Get(i);
            if (t->GalleryPageText() == Page && (t->FunctionClass != nullptr) == FunctionsMode) valid.push_back(t);
        }
    const int n = static_cast<int>(valid.size());
    // A column count of 0 or less lays the charts out in one column.
    FNumRows = std::max(3, (n + Columns() - 1) / Columns());
    ClearCharts();
    // The cell size must be known before CreateChart places its chart, and it depends on the row
    // count just set.
    ResizeCharts();
    for (const TPlotSeriesType* t : valid) CreateChart(*t);
    Preselect();
}

// Keeps the order of the given classes and takes the first registered type of each. A class that
// is not registered is skipped, and one given twice gets two charts.
void TChartGalleryPanel::CreateChartList(const std::vector<TClass>& SeriesClasses) {
    std::vector<const TPlotSeriesType*> found;
    for (TClass cls : SeriesClasses)
        for (int i = 0; PlotSeriesTypes && i < PlotSeriesTypes->Count(); ++i)
            if (PlotSeriesTypes->Get(i)->SeriesClass == cls) {
                found.push_back(PlotSeriesTypes->Get(i));
                break;
            }
    FNumRows = std::max(3, (static_cast<int>(found.size()) + Columns() - 1) / Columns());
    ClearCharts();
    ResizeCharts();
    for (const TPlotSeriesType* t : found) CreateChart(*t);
    Preselect();
}

void TChartGalleryPanel::UseTheme(TChartThemeClass ThemeClass) {
    if (!ThemeClass) return;
    for (TGalleryChart* c : FCharts) {
        // The theme object is needed just for Apply and is deleted at the end of each pass. The
        // series are prepared afterwards, with the disabled state passed on again.
        std::unique_ptr<TChartTheme> theme(ThemeClass(c));
        if (theme) theme->Apply();
        for (int i = 0; i < c->SeriesCount(); ++i) c->Series(i)->PrepareForGallery(!c->Disabled);
    }
}

// Looks for a chart with the class of CurrentSeries and no function. Without a match SelectedChart
// stays null after ClearCharts, and ShowSelectedChart falls back to the first enabled chart.
void TChartGalleryPanel::Preselect() {
    if (CurrentSeries)
        for (TGalleryChart* c : FCharts)
            if (c->SeriesCount() > 0 && c->Series(0)->ClassType() == CurrentSeries->ClassType() &&
                !c->Series(0)->FunctionType()) {
                SelectedChart = c;
                break;
            }
    ShowSelectedChart();
}

// Adds a chart without series and connects its handlers at once, whereas CreateChart first decides
// whether the chart may be chosen.
TGalleryChart* TChartGalleryPanel::AddChart() {
    auto* chart = new TGalleryChart(this);
    chart->SetColor(Color());
    // Must come before ResizeChart, which works out the cell from the chart's position in this
    // list and does nothing for a chart it cannot find.
    FCharts.push_back(chart);
    chart->SetParent(this);
    ResizeChart(chart);
    chart->SetCursor(crHandPoint);
    chart->OnClick = TNotifyEvent(this, &TChartGalleryPanel::ChartClick);
    chart->OnDblClick = TNotifyEvent(this, &TChartGalleryPanel::ChartDblClick);
    chart->OnMouseEnter = TNotifyEvent(this, &TChartGalleryPanel::ChartMouseEnter);
    chart->OnMouseLeave = TNotifyEvent(this, &TChartGalleryPanel::ChartMouseLeave);
    chart->OnKeyDown = TKeyEvent(this, &TChartGalleryPanel::ChartKeyDown);
    return chart;
}

TGalleryChart* TChartGalleryPanel::CreateChart(const TPlotSeriesType& Type) {
    // A type without a series class is shown with line series.
    const TClass seriesClass = Type.SeriesClass ? Type.SeriesClass : TLineSeries::StaticClass();
    auto* chart = new TGalleryChart(this);
    chart->SetColor(Color());
    // Held back until the chart is complete, so the many settings below cause no drawing of a
    // half-made chart.
    chart->AutoRepaint = false;
    FCharts.push_back(chart);
    TStrings* title = chart->Title()->Text();
    title->Clear();
    // Splits the description into title lines at each carriage return. For "Fast\rLine" the
    // position is 5, so "Fast" is added and the rest begins at 6.
    AnsiString rest = Type.DescriptionText();
    for (int at; (at = rest.Pos("\r")) > 0; rest = rest.SubString(at + 1, rest.Length())) title->Add(rest.SubString(1, at - 1));
    title->Add(rest);
    chart->SetParent(this);
    static_cast<TComponent*>(chart)->SetName(PlotGetUniqueName(this, "PlotGalleryChart"));
    ResizeChart(chart);
    // A count of 0 or less still gives one series, so the chart is not empty.
    const int count = std::max(1, Type.NumGallerySeries);
    for (int i = 0; i < count; ++i) CreateNewSeries(chart, chart, seriesClass, Type.FunctionClass);
    // The check looks at the first series alone. A chart that cannot serve as a source for
    // CurrentSeries is greyed and gets no mouse handlers, and SelectChart refuses it too.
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
        chart->OnMouseEnter = TNotifyEvent(this, &TChartGalleryPanel::ChartMouseEnter);
        chart->OnMouseLeave = TNotifyEvent(this, &TChartGalleryPanel::ChartMouseLeave);
    }
    // A sub-gallery's window sends the keys to its panel itself.
    if (!IsSubPanel) chart->OnKeyDown = TKeyEvent(this, &TChartGalleryPanel::ChartKeyDown);
    chart->SetView3D(FView3D);
    if (chart->SeriesCount() > 0) chart->Series(0)->GalleryChanged3D(FView3D);
    if (Type.FunctionClass) {
        // Made without an owner, just to set up the sample data, so it must be deleted here.
        if (TObject* made = Type.FunctionClass->CreateComponent(nullptr)) {
            if (auto* f = dynamic_cast<TPlotFunction*>(made)) f->PrepareForGallery(chart);
            delete made;
        }
    } else {
        for (int i = 0; i < chart->SeriesCount(); ++i) chart->Series(i)->PrepareForGallery(!chart->Disabled);
    }
    const int m = FView3D ? 4 : 5;
    for (int k = 0; k < 4; ++k) chart->SetMargin(k, m);
    // Comes before AutoRepaint is switched on, so the rule changes the labels without asking for a
    // repaint.
    ApplyMaximizeRule(chart);
    chart->AutoRepaint = true;
    return chart;
}

void TChartGalleryPanel::ResizeCharts() {
    const int m = Margin();
    if (FNumRows > 0 && FNumCols > 0) {
        // Whole pixels only: a width of 404 with a margin of 2 and 4 columns gives cells of 100,
        // and the 2 pixels left over stay free at the right.
        FChartWidth = (Width() - m) / FNumCols;
        FChartHeight = (Height() - m) / FNumRows;
    } else {
        // Without a positive row and column count there is no grid, and the charts shrink to
        // nothing instead of dividing by zero.
        FChartWidth = FChartHeight = 0;
    }
    for (TGalleryChart* c : FCharts) {
        ResizeChart(c);
        // A maximized or restored window resizes the panel: the labels follow.
        ApplyMaximizeRule(c);
    }
}

// The chart's index gives its cell, row by row. Index 5 with 4 columns is row 1, column 1; with
// cells 100 wide and a margin of 2, its left edge is 102. Offset moves the chart up by that many
// pixels.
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

// An existing selection is kept. When no chart is enabled SelectedChart stays null, so callers
// must allow for that.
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
        // Each chart's changes are gathered and followed by a single Invalidate.
        c->AutoRepaint = false;
        TPlotGradient* g = c->Gradient();
        // More than decoration: DoOnAfterDraw and SmoothDraw draw the arrow only on a chart whose
        // gradient is visible.
        g->SetVisible(focused);
        if (focused) {
            g->SetDirection(gdFromTopLeft);
            g->SetStartColor(kSilver);
            g->SetEndColor(clPlotGallery);
            c->SetBevelOuter(bvRaised);
            c->Title()->Font()->SetStyle(TFontStyles{fsBold});
            c->Title()->Font()->SetColor(clBlack);
            c->Title()->Font()->SetSize(9);
            if (FocusRotation) {
                // The focused chart is turned 10 degrees from the 335 of the others.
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
    // The charts may be made before the window is on screen, and a control that is not showing
    // cannot take the focus.
    if (SelectedChart && SelectedChart->Showing() && SelectedChart->CanFocus()) SelectedChart->SetFocus();
    // Fires at each call, also when the selection is the same as before, for instance after a
    // sub-gallery closes.
    if (OnChangeChart) OnChangeChart(this);
}

void TChartGalleryPanel::SelectChart(TGalleryChart* Chart) {
    if (!Chart || Chart->Disabled) return;
    // A click on the chart already selected skips the restyling but still goes on to the arrow
    // test below.
    if (Chart != SelectedChart) {
        SelectedChart = Chart;
        ShowSelectedChart();
    }
    if (!DisplaySub || IsSubPanel) return;
    // A press on the arrow of the selected chart opens its sub-styles.
    POINT cursor{};
    // The click event carries no position, so the cursor is asked for and turned into chart
    // coordinates.
    GetCursorPos(&cursor);
    const TPoint mouse = SelectedChart->ScreenToClient(TPoint(cursor.x, cursor.y));
    const TPoint o = SelectedChart->SubArrowOrigin();
    // The hit area is 12 by 12 pixels, larger than the arrow itself. With the origin at (4, 100)
    // it covers x from 4 to 15 and y from 89 to 100.
    if (mouse.x >= o.x && mouse.x < o.x + 12 && mouse.y > o.y - 12 && mouse.y <= o.y) ShowSubGallery();
}

// Returns false and leaves the three results untouched when there is no selected chart with a
// series. SubIndex comes from the chart's Tag, where ApplySubStyle and CreateSubStyles store the
// style number.
bool TChartGalleryPanel::GetSeriesClass(TClass& SeriesClass, TClass& FunctionClass, int& SubIndex) const {
    if (!SelectedChart || SelectedChart->SeriesCount() == 0) return false;
    TChartSeries* s = SelectedChart->Series(0);
    SeriesClass = s->ClassType();
    FunctionClass = s->FunctionType() ? s->FunctionType()->ClassType() : nullptr;
    SubIndex = static_cast<int>(SelectedChart->Tag());
    return true;
}

// True means the key is used up, and the callers then set it to 0. This also holds for an arrow
// key that cannot move any further, so the key does not reach another control.
bool TChartGalleryPanel::NavigateKey(Word Key, TShiftState Shift) {
    if (Key == VK_RETURN) {
        if (SelectedChart && OnSelectedChart) OnSelectedChart(this);
        return true;
    }
    if (Key != VK_LEFT && Key != VK_RIGHT && Key != VK_UP && Key != VK_DOWN) return false;
    // Tested before the plain arrows, as Alt+Down would otherwise move one row down.
    if (Key == VK_DOWN && Shift.Contains(ssAlt)) {
        if (DisplaySub && !IsSubPanel && SelectedChart) ShowSubGallery();
        return true;
    }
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
    // A row count of 0 or less is taken as one row, so the limit is never negative.
    case VK_DOWN: row = std::min(std::max(FNumRows, 1) - 1, row + 1); break;
    default: break;
    }
    const int next = row * cols + col;
    // The last row may be short: with 6 charts in 4 columns, Down from index 3 leads to 7, which
    // does not exist, so the selection stays. A disabled chart stops the move too and is not
    // jumped over.
    if (next >= 0 && next < static_cast<int>(FCharts.size()) && !FCharts[static_cast<std::size_t>(next)]->Disabled)
        SelectChart(FCharts[static_cast<std::size_t>(next)]);
    return true;
}

// The arrow keys move among the charts: they reach the panel instead of
// moving the focus to the next control.
void TChartGalleryPanel::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_GETDLGCODE) {
        Message.Result = DLGC_WANTARROWS;
        return;
    }
    TCustomPanelNoCaption::Dispatch(Message);
}

void TChartGalleryPanel::KeyDown(Word& Key, TShiftState Shift) {
    // The base runs first; if it sets the key to 0, NavigateKey returns false and nothing moves.
    TCustomPanelNoCaption::KeyDown(Key, Shift);
    if (NavigateKey(Key, Shift)) Key = 0;
}

void TChartGalleryPanel::ChartKeyDown(TObject*, Word& Key, TShiftState Shift) {
    if (NavigateKey(Key, Shift)) Key = 0;
}

void TChartGalleryPanel::ChartMouseEnter(TObject* Sender) {
    if (auto* chart = dynamic_cast<TGalleryChart*>(Sender); chart && !chart->Disabled) chart->DrawHoverFrame(true);
}

void TChartGalleryPanel::ChartMouseLeave(TObject* Sender) {
    if (auto* chart = dynamic_cast<TGalleryChart*>(Sender)) chart->DrawHoverFrame(false);
}

void TChartGalleryPanel::ShowSubGallery() {
    // Not null only when an earlier run did not reach its cleanup at the end, for example after an
    // exception.
    delete FSubForm;
    FSubForm = nullptr;
    FSubPanel = nullptr;
    TGalleryChart* chart = SelectedChart;
    if (!chart || chart->SeriesCount() == 0) return;
    const TClass seriesClass = chart->Series(0)->ClassType();
    // The selected chart loses its focus look while its styles are shown.
    chart->Gradient()->SetVisible(false);
    chart->SetBevelOuter(bvNone);

    auto* form = new TSubGalleryForm(this);
    form->AfterConstruction();
    FSubForm = form;
    form->Named();
    form->SetBorderStyle(bsNone);
    // Lets the form's KeyDown see the keys before the focused chart does.
    form->KeyPreview = true;
    auto* strip = new TSubGalleryStrip(form);
    strip->SetParent(form);
    strip->SetAlign(alTop);
    strip->SetHeight(kSubStripHeight);
    strip->OnClick = TNotifyEvent(form, &TSubGalleryForm::StripClick);
    auto* sub = new TChartGalleryPanel(form);
    // Set before any chart is made, because CreateChart reads it to decide on the key handler. It
    // also keeps the sub panel from opening a further level.
    sub->IsSubPanel = true;
    sub->DisplaySub = false;
    sub->SetView3D(FView3D);
    sub->SetSmooth(FSmooth);
    sub->FSmoothRead = FSmooth;   // the sub panel saves no setting of its own
    sub->SetNumCols(FNumCols);
    sub->SetParent(form);
    sub->SetAlign(alClient);
    // Raised by Enter or a double click in the sub panel. A single click there just selects a
    // style, and the strip on top can then accept it.
    sub->OnSelectedChart = TNotifyEvent(this, &TChartGalleryPanel::SubChartChosen);
    form->Panel = sub;
    FSubPanel = sub;

    // One row per NumCols styles, each a cell of this panel's size.
    int styles = 0;
    {
        // A temporary series names its styles through the callback, and only their number is
        // needed here.
        std::unique_ptr<TObject> made(seriesClass->CreateComponent(nullptr));
        if (auto* s = dynamic_cast<TChartSeries*>(made.get())) s->CreateSubGallery([&styles](const AnsiString&) { ++styles; });
    }
    // Rounded up, with at least one row: 9 styles in 4 columns give 12 / 4 = 3 rows.
    const int rows = std::max(1, (styles + Columns() - 1) / Columns());
    const int width = Width();
    const int height = rows * FChartHeight + 8;   // the top strip takes its part of that
    // The window opens below the chart, aligned with its left edge.
    TPoint at = chart->ClientToScreen(TPoint(0, chart->Height()));
    const TRect work = Screen->WorkAreaRect();
    // Kept inside the work area, 2 pixels from its edge.
    if (at.x + width > work.Right) at.x = work.Right - width - 2;
    if (at.y + height > work.Bottom) at.y = work.Bottom - height - 2;
    form->SetBounds(at.x, at.y, width, height);
    sub->CreateSubStyles(seriesClass);
    // Must follow CreateSubStyles, which sets at least three rows. This brings back the real
    // number and resizes the cells to fill the window.
    sub->SetNumRows(rows);

    const int result = form->ShowModal();
    if (result == mrOk && sub->SelectedChart) {
        // The Tag of a chart in the sub panel is its style number, so it must be read before the
        // form is deleted.
        ApplySubStyle(static_cast<int>(sub->SelectedChart->Tag()));
        if (OnSubSelected) OnSubSelected(this);
    }
    // Both pointers are cleared before the delete, so nothing can reach the form or its panel
    // while they are destroyed.
    FSubForm = nullptr;
    FSubPanel = nullptr;
    delete form;
    // Gives the chart its focus look back, which was taken away above, also when the window was
    // cancelled.
    ShowSelectedChart();
}

// Runs on the panel that opened the window, not on the sub panel. Setting the result ends
// ShowModal, and ShowSubGallery then applies the style.
void TChartGalleryPanel::SubChartChosen(TObject*) {
    if (FSubForm) FSubForm->SetModalResult(mrOk);
}

void TChartGalleryPanel::ApplySubStyle(int Position) {
    TGalleryChart* chart = SelectedChart;
    if (!chart || chart->SeriesCount() == 0) return;
    // Remembered on the chart so that GetSeriesClass can report the style as SubIndex.
    chart->SetTag(Position);
    if (Position == 0) {
        // The type's own look: fresh series of the same class and count.
        const TClass seriesClass = chart->Series(0)->ClassType();
        const int count = chart->SeriesCount();
        chart->AutoRepaint = false;
        while (chart->SeriesCount() > 0) delete chart->Series(chart->SeriesCount() - 1);
        for (int i = 0; i < count; ++i) CreateNewSeries(chart, chart, seriesClass, nullptr);
        for (int i = 0; i < chart->SeriesCount(); ++i) {
            chart->Series(i)->GalleryChanged3D(FView3D);
            chart->Series(i)->PrepareForGallery(true);
        }
        chart->AutoRepaint = true;
    } else {
        for (int i = 0; i < chart->SeriesCount(); ++i) chart->Series(i)->SetSubGallery(chart->Series(i), Position);
    }
    chart->Invalidate();
}

void TChartGalleryPanel::ChartClick(TObject* Sender) { SelectChart(dynamic_cast<TGalleryChart*>(Sender)); }

void TChartGalleryPanel::ChartDblClick(TObject* Sender) {
    // Selecting first makes sure that the OnSelectedChart handler finds the clicked chart in
    // SelectedChart.
    SelectChart(dynamic_cast<TGalleryChart*>(Sender));
    if (OnSelectedChart) OnSelectedChart(this);
}

// Shows one chart for each style of the class. A null class, or one that is not a series, leaves
// the panel without charts.
void TChartGalleryPanel::CreateSubStyles(TClass SeriesClass) {
    ClearCharts();
    if (!SeriesClass) return;
    std::vector<AnsiString> names;
    {
        std::unique_ptr<TObject> made(SeriesClass->CreateComponent(nullptr));
        if (auto* s = dynamic_cast<TChartSeries*>(made.get()))
            s->CreateSubGallery([&names](const AnsiString& Name) { names.push_back(Name); });
    }
    FNumRows = std::max(1, (static_cast<int>(names.size()) + Columns() - 1) / Columns());
    // Fewer than three rows would make the cells very high; ShowSubGallery sets its own count
    // afterwards.
    if (FNumRows < 3) FNumRows = 3;
    ResizeCharts();
    for (std::size_t i = 0; i < names.size(); ++i) {
        TPlotSeriesType type;
        type.SeriesClass = SeriesClass;
        // Points into names, which is complete before this loop and outlives it. Adding to names
        // in here could move the strings and leave the pointer dangling.
        type.Description = &names[i];
        type.NumGallerySeries = 1;
        TGalleryChart* chart = CreateChart(type);
        // The index follows the order in which the series named its styles, and SetSubGallery
        // below takes the same number.
        chart->SetTag(static_cast<std::intptr_t>(i));
        for (int k = 0; k < chart->SeriesCount(); ++k)
            chart->Series(k)->SetSubGallery(chart->Series(k), static_cast<int>(i));
    }
    // Used instead of Preselect, so CurrentSeries plays no part and the first enabled style
    // becomes the selected one.
    ShowSelectedChart();
}
