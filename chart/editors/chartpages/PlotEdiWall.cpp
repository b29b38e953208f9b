// PlotEdiWall: the walls page of the chart editor.
#include "chart/editors/chartpages/PlotEdiWall.h"

#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/editor/PlotPageBuilder.h"
#include "chart/engine/Chart.h"

using namespace PlotPage;

// Edits one wall of a chart, together with the chart's wall switch and common wall size. The
// constructor builds and hooks the controls, FormCreate adds the tabs, and FormShow settles on a
// wall, fills the controls and then lets edits through. TabSubWallsChange points TheWall at
// another wall and fills again. Handlers write to TheWall or to the chart found through it, and
// FLoading marks the writes that FillControls makes so that they are not taken for edits.
KW_IMPLEMENT_CLASS(TFormPlotWall)
void TFormPlotWall::DescribeClass(TClassBuilder<TFormPlotWall>&) {}

TFormPlotWall::TFormPlotWall(TComponent* AOwner, TChartWall* Wall) : TForm(AOwner) {
    NameForm(this, "FormPlotWall");
    SetClientWidth(360);
    SetClientHeight(230);
    PanelTop = Panel(this, this, "PanelTop", alTop, 32);
    CBView3dWalls = Check(this, PanelTop, "CBView3dWalls", "&Visible Walls", 4, 6, 120);
    UpDownEdit(this, PanelTop, "EAllSize", "UDAllSize", 190, 4, 0, 100, 1, EAllSize, UDAllSize);
    Label(this, PanelTop, "LAllSize", "Size:", 150, 8, EAllSize);
    TabSubWalls = Make<TTabControl>(this, this, "TabSubWalls", 0, 32, 360, 198);
    TabSubWalls->SetAlign(alClient);
    CBVisible = Check(this, TabSubWalls, "CBVisible", "V&isible", 8, 30, 100);
    BWallColor = Make<TButtonColor>(this, TabSubWalls, "BWallColor", 8, 54, 100, 25);
    BWallColor->SetCaption("&Color...");
    BWallPen = Make<TButtonPen>(this, TabSubWalls, "BWallPen", 8, 84, 100, 25);
    BWallPen->SetCaption("B&order...");
    BWallBrush = Button(this, TabSubWalls, "BWallBrush", "&Pattern...", 8, 114, 100);
    BGradient = Make<TButtonGradient>(this, TabSubWalls, "BGradient", 8, 144, 100, 25);
    BGradient->SetCaption("&Gradient...");
    UpDownEdit(this, TabSubWalls, "SEWallSize", "UDWallSize", 200, 30, 0, 100, 1, SEWallSize, UDWallSize);
    Label(this, TabSubWalls, "LWallSize", "Siz&e:", 130, 34, SEWallSize);
    CBDark3D = Check(this, TabSubWalls, "CBDark3D", "&Dark 3D", 130, 60, 100);
    CBTransp = Check(this, TabSubWalls, "CBTransp", "&Transparent", 130, 84, 110);
    UpDownEdit(this, TabSubWalls, "Edit1", "UDTransp", 230, 110, 0, 100, 1, Edit1, UDTransp);
    Label(this, TabSubWalls, "LTransp", "T&ransparency:", 130, 114, Edit1);
    CBAutoHide = Check(this, TabSubWalls, "CBAutoHide", "&Auto Hide", 130, 140, 100);

    OnCreate = TNotifyEvent(this, &TFormPlotWall::FormCreate);
    OnShow = TNotifyEvent(this, &TFormPlotWall::FormShow);
    TabSubWalls->OnChange = TNotifyEvent(this, &TFormPlotWall::TabSubWallsChange);
    CBView3dWalls->OnClick = TNotifyEvent(this, &TFormPlotWall::CBView3dWallsClick);
    EAllSize->OnChange = TNotifyEvent(this, &TFormPlotWall::EAllSizeChange);
    CBVisible->OnClick = TNotifyEvent(this, &TFormPlotWall::CBVisibleClick);
    BWallBrush->OnClick = TNotifyEvent(this, &TFormPlotWall::BWallBrushClick);
    BGradient->OnClick = TNotifyEvent(this, &TFormPlotWall::BGradientClick);
    SEWallSize->OnChange = TNotifyEvent(this, &TFormPlotWall::SEWallSizeChange);
    CBDark3D->OnClick = TNotifyEvent(this, &TFormPlotWall::CBDark3DClick);
    CBTransp->OnClick = TNotifyEvent(this, &TFormPlotWall::CBTranspClick);
    Edit1->OnChange = TNotifyEvent(this, &TFormPlotWall::Edit1Change);
    CBAutoHide->OnClick = TNotifyEvent(this, &TFormPlotWall::CBAutoHideClick);
    // Set once the handlers are hooked; until FormShow raises FShowing, CanChange is false even
    // with a wall given here.
    TheWall = Wall;
    AfterConstruction();
}

// Worked out from the wall's parent at each call, so there is no second pointer to keep in step
// when TheWall changes. The result is null without a wall or when the parent is not a chart, and
// callers have to test for that.
TCustomChart* TFormPlotWall::Chart() const {
    return TheWall ? dynamic_cast<TCustomChart*>(TheWall->Parent()) : nullptr;
}

void TFormPlotWall::FormCreate(TObject*) {
    SetAlign(alClient);
    // This order fixes the tab indexes, Left 0 to Back 3, used by FormShow and TabSubWallsChange;
    // change them together. The tabs must exist before FormShow selects one.
    for (const char* tab : {"Left", "Right", "Bottom", "Back"}) TabSubWalls->Tabs()->Add(tab);
}

void TFormPlotWall::FormShow(TObject*) {
    if (!TheWall) {
        // A wall found directly wins; a chart alone leads to its left wall.
        if (auto* wall = PlotPageElement<TChartWall>(this)) TheWall = wall;
        else if (auto* chart = PlotPageElement<TCustomChart>(this)) TheWall = chart->LeftWall();
    }
    if (!TheWall) return;
    TCustomChart* chart = Chart();
    // Back is what remains when the wall matches none of the other three, or when no chart can be
    // reached.
    int index = 3;
    if (chart) {
        if (TheWall == chart->LeftWall()) index = 0;
        else if (TheWall == chart->RightWall()) index = 1;
        else if (TheWall == chart->BottomWall()) index = 2;
    }
    TabSubWalls->SetTabIndex(index);
    FillControls();
    // Raised after the first fill, so events from setting the tab and the controls cannot change
    // the wall.
    FShowing = true;
}

// Needs a non-null TheWall. It clears FLoading itself at the end, so callers have nothing to
// reset.
void TFormPlotWall::FillControls() {
    FLoading = true;
    if (TCustomChart* chart = Chart()) CBView3dWalls->SetChecked(chart->View3DWalls());
    UDWallSize->SetPosition(TheWall->Size());
    CBTransp->SetChecked(TheWall->Transparent());
    CBDark3D->SetChecked(TheWall->Dark3D());
    // Dark 3D can be switched only on a wall with thickness: size 0 disables the box, size 1
    // enables it.
    CBDark3D->SetEnabled(TheWall->Size() > 0);
    CBVisible->SetChecked(TheWall->Visible());
    CBAutoHide->SetChecked(TheWall->AutoHide());
    UDTransp->SetPosition(TheWall->Transparency());
    // The common size field shows the current wall's size, so writing it here must not be read as
    // a request to resize the walls.
    FWritingAllSize = true;
    UDAllSize->SetPosition(TheWall->Size());
    FWritingAllSize = false;
    // The pen, gradient and colour buttons are linked to objects of the wall, so they must be
    // linked again whenever TheWall changes or they would go on editing the previous one.
    BWallPen->LinkPen(TheWall->Pen());
    BGradient->LinkGradient(TheWall->Gradient());
    // The box is hidden for the bottom wall and shown for the others, so each fill has to set it
    // both ways.
    CBAutoHide->SetVisible(!(Chart() && TheWall == Chart()->BottomWall()));
    BWallColor->LinkProperty(TheWall, "Color");
    BWallColor->Repaint();
    FLoading = false;
}

void TFormPlotWall::TabSubWallsChange(TObject*) {
    TCustomChart* chart = Chart();
    if (!chart) return;
    switch (TabSubWalls->TabIndex()) {
        case 0: TheWall = chart->LeftWall(); break;
        case 1: TheWall = chart->RightWall(); break;
        case 2: TheWall = chart->BottomWall(); break;
        case 3: TheWall = chart->BackWall(); break;
        // An index outside the four tabs keeps the current wall and skips the refill.
        default: return;
    }
    FillControls();
}

void TFormPlotWall::CBView3dWallsClick(TObject*) {
    if (CanChange() && Chart()) Chart()->SetView3DWalls(CBView3dWalls->Checked());
}

void TFormPlotWall::EAllSizeChange(TObject*) {
    if (!CanChange() || FWritingAllSize || !Chart()) return;
    // The size goes to the chart's walls together. The refill then brings the single wall's size
    // field and the Dark 3D box up to date, and its guards stop that from calling back into this
    // handler.
    Chart()->Walls()->SetSize(UDAllSize->Position());
    FillControls();
}

void TFormPlotWall::CBVisibleClick(TObject*) {
    if (CanChange()) TheWall->SetVisible(CBVisible->Checked());
}

void TFormPlotWall::BWallBrushClick(TObject*) {
    // Tests the wall alone, since filling the controls does not press this button.
    if (TheWall) EditChartBrush(this, TheWall->Brush());
}

void TFormPlotWall::BGradientClick(TObject*) {
    // Closed with OK: a visible gradient needs an opaque wall.
    if (!TheWall || !TheWall->Gradient()->Visible()) return;
    TheWall->SetTransparent(false);
    // Unticking the box could raise CBTranspClick; FLoading makes that handler skip a second
    // write, and the saved value is put back afterwards.
    const bool loading = FLoading;
    FLoading = true;
    CBTransp->SetChecked(false);
    FLoading = loading;
}

void TFormPlotWall::SEWallSizeChange(TObject*) {
    if (!CanChange()) return;
    TheWall->SetSize(UDWallSize->Position());
    // Judged by the size the wall reports after the write, so the box follows what was really
    // stored.
    CBDark3D->SetEnabled(TheWall->Size() > 0);
}

void TFormPlotWall::CBDark3DClick(TObject*) {
    if (CanChange()) TheWall->SetDark3D(CBDark3D->Checked());
}
void TFormPlotWall::CBTranspClick(TObject*) {
    if (CanChange()) TheWall->SetTransparent(CBTransp->Checked());
}
void TFormPlotWall::Edit1Change(TObject*) {
    if (CanChange()) TheWall->SetTransparency(UDTransp->Position());
}
void TFormPlotWall::CBAutoHideClick(TObject*) {
    if (CanChange()) TheWall->SetAutoHide(CBAutoHide->Checked());
}
