// PlotEdi3D: the 3D page of the chart editor.
#include "chart/editors/chartpages/PlotEdi3D.h"

#include "chart/editors/dialogs/PlotGalleryPanel.h"
#include "chart/editors/dialogs/PlotNumberFields.h"
#include "chart/editors/editor/PlotPageBuilder.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/series/PlotPie.h"

#include <cmath>
#include <cstdlib>

using namespace PlotPage;

// Edits the 3D settings of one chart on two tabs: controls for the single values, and a gallery of
// ready-made views. RefreshOptions copies the chart into the controls, the change handlers copy a
// control back into the chart, and CheckControls greys out what the current view can't use. The
// gallery is built when its tab is first opened; choosing a picture copies its view settings to
// the chart. Three flags keep the directions apart: FRefreshing and FShowing while controls are
// being filled, FSelecting while a gallery picture is selected by code.
KW_IMPLEMENT_CLASS(TFormPlot3D)
void TFormPlot3D::DescribeClass(TClassBuilder<TFormPlot3D>&) {}

namespace {
// Makes a track bar with two labels: a caption on its left, named "L" plus the bar's name, and an
// empty value label on its right, handed back through Value. For SBZoom these are LSBZoom and
// LZoom, so the names don't clash. The value label gets its text from the bar's change handler.
TTrackBar* Bar(TComponent* Owner, TWinControl* Parent, const AnsiString& Name, const AnsiString& Caption, int Top,
               int Min, int Max, TLabel*& Value, const AnsiString& ValueName) {
    TTrackBar* bar = Make<TTrackBar>(Owner, Parent, Name, 232, Top, 126, 26);
    bar->SetMin(Min);
    bar->SetMax(Max);
    Label(Owner, Parent, "L" + Name, Caption, 160, Top + 4, bar);
    Value = Label(Owner, Parent, ValueName, "", 360, Top + 4);
    Value->SetWidth(30);
    return bar;
}
}  // namespace

TFormPlot3D::TFormPlot3D(TComponent* AOwner, TCustomChart* Chart) : TForm(AOwner) {
    NameForm(this, "FormPlot3D");
    SetClientWidth(420);
    SetClientHeight(260);
    PageControl1 = Pages(this, this, "PageControl1");
    TabOptions = Sheet(this, PageControl1, "TabOptions", "Options");
    CBView3d = Check(this, TabOptions, "CBView3d", "&3 Dimensions", 4, 4, 120);
    UpDownEdit(this, TabOptions, "SE3d", "UD3D", 60, 28, 1, 100, 5, SE3d, UD3D, 40);
    // This and the other starting positions are set before the handlers are attached, and they
    // stand until RefreshOptions reads the chart.
    UD3D->SetPosition(15);
    Label(this, TabOptions, "L3d", "3&D %:", 4, 32, SE3d);
    CBOrthogonal = Check(this, TabOptions, "CBOrthogonal", "&Orthogonal", 4, 58, 120);
    UpDownEdit(this, TabOptions, "EOrthoAngle", "UDOrthoAngle", 60, 80, 0, 180, 5, EOrthoAngle, UDOrthoAngle, 40);
    UDOrthoAngle->SetPosition(45);
    Label(this, TabOptions, "LOrthoAngle", "&Angle:", 4, 84, EOrthoAngle);
    CBZoomText = Check(this, TabOptions, "CBZoomText", "Zoom &Text", 4, 112, 100);
    UpDownEdit(this, TabOptions, "ETextSize", "UDTextSize", 4, 134, 1, 2000, 5, ETextSize, UDTextSize, 50);
    UDTextSize->SetPosition(100);
    Label(this, TabOptions, "LTextSize", "%", 76, 138, ETextSize);
    CBClipPoints = Check(this, TabOptions, "CBClipPoints", "&Clip Points", 4, 164, 110);
    SBZoom = Bar(this, TabOptions, "SBZoom", "&Zoom:", 4, 1, 500, LZoom, "LZoom");
    SBZoom->SetPageSize(5);
    SBZoom->SetFrequency(20);
    SBRotation = Bar(this, TabOptions, "SBRotation", "&Rotation:", 34, 0, 360, LRotation, "LRotation");
    SBRotation->SetPageSize(10);
    // This is the range for a canvas without full rotation; RefreshOptions lowers the minimum to 0
    // when the canvas can turn freely.
    SBElevation = Bar(this, TabOptions, "SBElevation", "E&levation:", 64, 270, 360, LElevation, "LElevation");
    SBElevation->SetPageSize(10);
    // The offset bars start with this range, and RefreshOptions widens it for a chart that lies
    // further out.
    SBHOffset = Bar(this, TabOptions, "SBHOffset", "&Horiz. Offset:", 94, -1500, 1500, LHOffset, "LHOffset");
    SBHOffset->SetLineSize(10);
    SBHOffset->SetFrequency(250);
    SBVOffset = Bar(this, TabOptions, "SBVOffset", "&Vert. Offset:", 124, -1500, 1500, LVOffset, "LVOffset");
    SBVOffset->SetLineSize(10);
    SBVOffset->SetFrequency(250);
    SBPerspec = Bar(this, TabOptions, "SBPerspec", "&Perspective:", 154, 0, 200, LPerspec, "LPerspec");
    SBPerspec->SetFrequency(10);
    TabViews = Sheet(this, PageControl1, "TabViews", "Views");

    // The handlers are attached once all the controls exist, since refreshing one control can lead
    // to others being read or enabled.
    OnShow = TNotifyEvent(this, &TFormPlot3D::FormShow);
    PageControl1->OnChange = TNotifyEvent(this, &TFormPlot3D::PageControl1Change);
    CBView3d->OnClick = TNotifyEvent(this, &TFormPlot3D::CBView3dClick);
    SE3d->OnChange = TNotifyEvent(this, &TFormPlot3D::SE3dChange);
    CBOrthogonal->OnClick = TNotifyEvent(this, &TFormPlot3D::CBOrthogonalClick);
    EOrthoAngle->OnChange = TNotifyEvent(this, &TFormPlot3D::EOrthoAngleChange);
    SBZoom->OnChange = TNotifyEvent(this, &TFormPlot3D::SBZoomChange);
    SBRotation->OnChange = TNotifyEvent(this, &TFormPlot3D::SBRotationChange);
    SBElevation->OnChange = TNotifyEvent(this, &TFormPlot3D::SBElevationChange);
    SBHOffset->OnChange = TNotifyEvent(this, &TFormPlot3D::SBHOffsetChange);
    SBVOffset->OnChange = TNotifyEvent(this, &TFormPlot3D::SBVOffsetChange);
    SBPerspec->OnChange = TNotifyEvent(this, &TFormPlot3D::SBPerspecChange);
    CBZoomText->OnClick = TNotifyEvent(this, &TFormPlot3D::CBZoomTextClick);
    ETextSize->OnChange = TNotifyEvent(this, &TFormPlot3D::ETextSizeChange);
    CBClipPoints->OnClick = TNotifyEvent(this, &TFormPlot3D::CBClipPointsClick);
    // May be null for a page made by name; FormShow then looks the chart up.
    TheChart = Chart;
    // The 3D percent goes to the chart as typed, whatever its number: the
    // chart refuses one outside its range with its own error. Left with text
    // the chart did not take, the field shows the percent in force again.
    PlotKeepSpinEdits(this, {.ReadByPage = {SE3d}});
    // The first function supplies the text to fall back to, the second tells whether a typed
    // number is the one the chart now has. Both allow for a missing chart.
    PlotKeepPlainNumber(
        SE3d, [this] { return IntToStr(TheChart ? TheChart->Chart3DPercent() : UD3D->Position()); }, true,
        [this](double Typed) { return TheChart && Typed == TheChart->Chart3DPercent(); });
    // Comes last, so whatever runs on creation finds the controls, the handlers and TheChart in
    // place.
    AfterConstruction();
}

// False as well when there is no chart or no 3D canvas, so callers then get the narrower limits.
bool TFormPlot3D::FullRotation() const {
    return TheChart && TheChart->Canvas3D() && TheChart->Canvas3D()->GetSupportsFullRotation();
}

void TFormPlot3D::FormShow(TObject*) {
    // A chart given to the constructor wins over the one found through the page. With neither, the
    // page stays unfilled and its handlers do nothing to a chart.
    if (!TheChart) TheChart = PlotPageElement<TCustomChart>(this);
    if (!TheChart) return;
    // Down while the fields are filled and up afterwards, so from here on a change counts as the
    // user's.
    FShowing = false;
    RefreshOptions();
    FShowing = true;
}

void TFormPlot3D::RefreshOptions() {
    if (!TheChart) return;
    // Setting a position or a check fires the control's handler. With this flag up the bar
    // handlers update their labels but don't write to the chart.
    FRefreshing = true;
    TView3DOptions* view = TheChart->View3DOptions();
    CBView3d->SetChecked(TheChart->View3D());
    UD3D->SetPosition(TheChart->Chart3DPercent());
    CBClipPoints->SetChecked(TheChart->ClipPoints());
    // The elevation range has to be right before the position is set below, because a bar clamps
    // its position: an elevation of 90 needs the minimum of 0 and would end up as 270 under the
    // narrow range.
    if (FullRotation()) {
        SBRotation->SetFrequency(20);
        SBElevation->SetMin(0);
        SBElevation->SetFrequency(20);
    } else {
        SBRotation->SetFrequency(45);
        SBElevation->SetMin(270);
        SBElevation->SetFrequency(10);
    }
    SBZoom->SetPosition(view->Zoom());
    CBOrthogonal->SetChecked(view->Orthogonal());
    SBRotation->SetPosition(view->Rotation());
    SBElevation->SetPosition(view->Elevation());
    for (auto [bar, offset] : {std::pair{SBHOffset, view->HorizOffset()}, std::pair{SBVOffset, view->VertOffset()}}) {
        // An offset beyond the bar widens it first.
        if (std::abs(offset) > bar->Max()) {
            // Half as much again leaves room to drag further out. An offset of 2000 or -2000 is
            // beyond 1500, so the bar becomes -3000 to 3000; the wider range then stays for later
            // refreshes.
            const int max = static_cast<int>(std::lround(std::abs(offset) * 1.5));
            bar->SetMax(max);
            bar->SetMin(-max);
        }
        bar->SetPosition(offset);
    }
    SBPerspec->SetPosition(view->Perspective());
    UDOrthoAngle->SetPosition(view->OrthoAngle());
    UDTextSize->SetPosition(view->FontZoom());
    CBZoomText->SetChecked(view->ZoomText());
    // Labels of bars whose position did not move. While refreshing the bars
    // write nothing back: a value beyond a bar's range would be clamped.
    for (TTrackBar* bar : {SBZoom, SBRotation, SBElevation, SBHOffset, SBVOffset, SBPerspec}) bar->OnChange(bar);
    // Lowered before CheckControls, which changes the active tab and the enabled states but no
    // values.
    FRefreshing = false;
    CheckControls();
}

void TFormPlot3D::CheckControls() {
    if (!TheChart) return;
    TChartSeries* first = nullptr;
    // The loop ends at the first active series, and that one alone decides about rotation; hidden
    // series in front of it don't count.
    for (int t = 0; t < TheChart->SeriesCount() && !first; ++t)
        if (TheChart->Series(t)->Active()) first = TheChart->Series(t);
    // A pie as first active series rules out rotation unless the canvas can rotate fully. A chart
    // without active series may be rotated.
    AllowRotation = FullRotation() || !first || !dynamic_cast<TPieSeries*>(first);
    // Any call brings the Options tab to the front, so this method must not be used while the user
    // is working in the gallery.
    PageControl1->SetActivePage(TabOptions);
    const bool view3D = TheChart->View3D();
    CBOrthogonal->SetEnabled(view3D && AllowRotation);
    // An orthogonal view has a fixed elevation unless the canvas rotates fully.
    SBElevation->SetEnabled(view3D && (FullRotation() || !TheChart->View3DOptions()->Orthogonal()));
    // Reads the states set just above, so the order matters. For a 3D chart without full rotation
    // and not orthogonal, a line series leaves all three enabled, while a pie leaves just the
    // elevation. In 2D all three are off.
    SBRotation->SetEnabled(SBElevation->Enabled() && CBOrthogonal->Enabled());
    EOrthoAngle->SetEnabled(CBOrthogonal->Enabled());
    UDOrthoAngle->SetEnabled(CBOrthogonal->Enabled());
}

void TFormPlot3D::PageControl1Change(TObject*) {
    if (PageControl1->ActivePage() == TabOptions) {
        // The old value is put back rather than simply set to true, as the tab may change before
        // the page has been shown.
        const bool showing = FShowing;
        FShowing = false;
        // Choosing a view in the gallery changes the chart but not these controls, so they are
        // read again on the way back.
        RefreshOptions();
        FShowing = showing;
    } else if (PageControl1->ActivePage() == TabViews) {
        BuildViews();
        // Done on each visit, because the options may have changed since the gallery was last
        // seen.
        SelectView();
    }
}

void TFormPlot3D::BuildViews() {
    // The gallery is kept once built; later visits just select in it.
    if (ChartGalleryPanel1) return;
    ChartGalleryPanel1 = Make<TChartGalleryPanel>(this, TabViews, "ChartGalleryPanel1", 0, 0, 400, 220);
    ChartGalleryPanel1->SetAlign(alClient);
    ChartGalleryPanel1->SetSmooth(false);
    ChartGalleryPanel1->DisplaySub = false;
    ChartGalleryPanel1->FocusRotation = false;
    // Three columns by two rows hold the six views made below.
    ChartGalleryPanel1->SetNumCols(3);
    ChartGalleryPanel1->SetNumRows(2);
    const TPlotSeriesType fallback;
    // The pictures use the first registered series type, or an empty description when none is
    // registered. The reference may point to the local fallback, so it must not outlive this
    // method.
    const TPlotSeriesType& type = PlotSeriesTypes && PlotSeriesTypes->Count() > 0 ? *PlotSeriesTypes->Get(0) : fallback;
    // Makes one gallery chart with the common settings and the given title. With set3D it also
    // gets a perspective view, both vertical axes and an elevation of 360, so the caller has just
    // the rotation, walls and axis depth to add.
    auto view = [&](const AnsiString& name, bool set3D) {
        TGalleryChart* c = ChartGalleryPanel1->CreateChart(type);
        c->BackWall()->SetTransparent(false);
        c->Walls()->SetSize(5);
        // The sample points are removed, which leaves the axes and walls to show the view.
        for (int t = 0; t < c->SeriesCount(); ++t) c->Series(t)->Clear();
        TStrings* title = c->Title()->Text();
        if (title->Count() > 0) title->SetStrings(0, name);
        else title->Add(name);
        if (set3D) {
            c->SetView3D(true);
            c->View3DOptions()->SetOrthogonal(false);
            for (int t = 0; t < c->SeriesCount(); ++t) c->Series(t)->SetVertAxis(aBothVertAxis);
            c->View3DOptions()->SetElevation(360);
        }
        return c;
    };
    TGalleryChart* c = view(PlotMsg_View2D, false);
    c->SetView3D(false);
    c->LeftAxis()->SetLabels(true);
    c = view(PlotMsg_ViewOrthoRight, false);
    c->View3DOptions()->SetOrthogonal(true);
    c->LeftAxis()->SetLabels(true);
    c = view(PlotMsg_ViewOrthoLeft, false);
    c->View3DOptions()->SetOrthogonal(true);
    c->LeftWall()->SetVisible(false);
    c->RightWall()->SetVisible(true);
    for (int t = 0; t < c->SeriesCount(); ++t) c->Series(t)->SetVertAxis(aRightAxis);
    c->RightAxis()->SetZPosition(0);
    // 135 is 180 - 45, the mirror image of a 45 degree slant; it goes with the visible right wall
    // and the values on the right axis.
    c->View3DOptions()->SetOrthoAngle(135);
    c = view(PlotMsg_View3DFront, true);
    c->LeftWall()->SetVisible(true);
    c->RightWall()->SetVisible(true);
    c->RightAxis()->SetZPosition(0);
    c->View3DOptions()->SetRotation(360);
    c = view(PlotMsg_View3DRight, true);
    c->LeftWall()->SetVisible(true);
    c->RightWall()->SetVisible(false);
    c->RightAxis()->SetZPosition(100);
    c->View3DOptions()->SetRotation(300);
    c = view(PlotMsg_View3DLeft, true);
    c->LeftWall()->SetVisible(false);
    c->RightWall()->SetVisible(true);
    c->RightAxis()->SetZPosition(0);
    c->LeftAxis()->SetZPosition(100);
    c->View3DOptions()->SetRotation(45);
    ChartGalleryPanel1->ResizeCharts();
    // Attached after all six charts exist, so nothing done while building can reach GalleryChange
    // and alter the user's chart.
    ChartGalleryPanel1->OnChangeChart = TNotifyEvent(this, &TFormPlot3D::GalleryChange);
}

// Marks the picture that matches the chart. Five settings are compared, the same five that
// GalleryChange copies; zoom, offsets and perspective play no part, so a zoomed chart still
// matches its view. The rotation must be equal to the degree: 301 doesn't match the picture with
// 300.
void TFormPlot3D::SelectView() {
    if (!TheChart || !ChartGalleryPanel1) return;
    TView3DOptions* mine = TheChart->View3DOptions();
    TGalleryChart* match = nullptr;
    for (TGalleryChart* c : ChartGalleryPanel1->Charts()) {
        TView3DOptions* v = c->View3DOptions();
        if (c->View3D() == TheChart->View3D() && v->Orthogonal() == mine->Orthogonal() &&
            v->OrthoAngle() == mine->OrthoAngle() && v->Rotation() == mine->Rotation() &&
            v->Elevation() == mine->Elevation()) {
            match = c;
            break;
        }
    }
    // Keeps a selection made by code from being handled in GalleryChange as the user's choice.
    FSelecting = true;
    if (match) ChartGalleryPanel1->SelectChart(match);
    else {
        // No view matches: none is selected (the gallery's own show would
        // fall back to the first).
        ChartGalleryPanel1->SelectedChart = nullptr;
        // SelectedChart was assigned directly and not through SelectChart, so the gradients are
        // switched off here by hand.
        for (TGalleryChart* c : ChartGalleryPanel1->Charts()) c->Gradient()->SetVisible(false);
    }
    FSelecting = false;
}

void TFormPlot3D::GalleryChange(TObject*) {
    TGalleryChart* c = ChartGalleryPanel1 ? ChartGalleryPanel1->SelectedChart : nullptr;
    // The selection can be null, since SelectView clears it when no view fits.
    if (FSelecting || !TheChart || !c) return;
    TView3DOptions* from = c->View3DOptions();
    TView3DOptions* to = TheChart->View3DOptions();
    // Zoom, offsets and perspective are left as the user set them. The Options tab catches up when
    // it is opened again.
    TheChart->SetView3D(c->View3D());
    to->SetOrthogonal(from->Orthogonal());
    to->SetOrthoAngle(from->OrthoAngle());
    to->SetRotation(from->Rotation());
    to->SetElevation(from->Elevation());
}

void TFormPlot3D::CBView3dClick(TObject*) {
    // During a refresh the value comes from the chart itself, and RefreshOptions calls
    // CheckControls once at its end.
    if (FRefreshing || !TheChart) return;
    TheChart->SetView3D(CBView3d->Checked());
    CheckControls();
}
void TFormPlot3D::SE3dChange(TObject*) {
    int typed = 0;
    // Text that isn't a number yet, such as an emptied field, leaves the chart unchanged.
    if (!CanEdit() || !PlotTypedInteger(SE3d, typed)) return;
    TheChart->Set3DPercent(typed);
    PlotSpinValue(UD3D, typed);   // the up-down follows, the edit keeps its text
}
void TFormPlot3D::CBOrthogonalClick(TObject*) {
    if (FRefreshing || !TheChart) return;
    TheChart->View3DOptions()->SetOrthogonal(CBOrthogonal->Checked());
    // Orthogonal mode decides whether elevation and rotation can be used, so their states are
    // worked out again.
    CheckControls();
}
void TFormPlot3D::EOrthoAngleChange(TObject*) {
    // Takes the up-down's position instead of parsing the field's text.
    if (CanEdit()) TheChart->View3DOptions()->SetOrthoAngle(UDOrthoAngle->Position());
}
void TFormPlot3D::SBZoomChange(TObject*) {
    // The caption is set even during a refresh, which is how RefreshOptions fills the labels by
    // calling the handlers itself; the flag holds back just the write to the chart.
    LZoom->SetCaption(IntToStr(SBZoom->Position()) + "%");
    if (!FRefreshing && TheChart) TheChart->View3DOptions()->SetZoom(SBZoom->Position());
}
void TFormPlot3D::SBRotationChange(TObject*) {
    LRotation->SetCaption(IntToStr(SBRotation->Position()));
    if (!FRefreshing && TheChart) TheChart->View3DOptions()->SetRotation(SBRotation->Position());
}
void TFormPlot3D::SBElevationChange(TObject*) {
    LElevation->SetCaption(IntToStr(SBElevation->Position()));
    // The test matters most here: an elevation outside the bar's range is clamped by the bar, and
    // writing that back would turn the chart when the page is merely opened.
    if (!FRefreshing && TheChart) TheChart->View3DOptions()->SetElevation(SBElevation->Position());
}
void TFormPlot3D::SBHOffsetChange(TObject*) {
    LHOffset->SetCaption(IntToStr(SBHOffset->Position()));
    // In a refresh the bar may be moved while its range is being widened; the flag keeps such
    // in-between positions away from the chart.
    if (!FRefreshing && TheChart) TheChart->View3DOptions()->SetHorizOffset(SBHOffset->Position());
}
void TFormPlot3D::SBVOffsetChange(TObject*) {
    LVOffset->SetCaption(IntToStr(SBVOffset->Position()));
    if (!FRefreshing && TheChart) TheChart->View3DOptions()->SetVertOffset(SBVOffset->Position());
}
void TFormPlot3D::SBPerspecChange(TObject*) {
    LPerspec->SetCaption(IntToStr(SBPerspec->Position()));
    if (!FRefreshing && TheChart) TheChart->View3DOptions()->SetPerspective(SBPerspec->Position());
}
void TFormPlot3D::CBZoomTextClick(TObject*) {
    // Needs no refresh test: while refreshing, the box holds the value just read from the chart,
    // so the same value goes back.
    if (TheChart) TheChart->View3DOptions()->SetZoomText(CBZoomText->Checked());
}
void TFormPlot3D::ETextSizeChange(TObject*) {
    if (CanEdit()) TheChart->View3DOptions()->SetFontZoom(UDTextSize->Position());
}
void TFormPlot3D::CBClipPointsClick(TObject*) {
    // As with the zoom text, a refresh writes back the chart's own value.
    if (TheChart) TheChart->SetClipPoints(CBClipPoints->Checked());
}
