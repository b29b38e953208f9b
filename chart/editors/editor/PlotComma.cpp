// PlotComma: the commander bar.
#include "chart/editors/editor/PlotComma.h"
#include "chart/editors/editor/PlotChartListening.h"

#include "chart/editors/chartpages/PlotEdiGene.h"
#include "chart/editors/editor/Editchar.h"
#include "chart/editors/editor/PlotEdit.h"
#include "chart/editors/editor/PlotEditPro.h"
#include "chart/editors/editor/PlotEditorPictures.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/series/PlotPie.h"
#include "chart/tools/PlotTools.h"
#include "platform/gdi/Graphics.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"

#include <cmath>
#include <string>

using namespace PlotExtended;

namespace {
// Runs while the program's statics are set up, so the class can be found by name when a form is
// streamed in. The comma expression only gives the constant a value.
const bool gPlotCommaClasses = (RegisterClasses({TPlotCommander::StaticClass()}), true);

constexpr int kButtonSize = 25;
// One button of 25 pixels and a gap of 4.
constexpr int kItemStep = 29;
// A bevel is 2 pixels thick, which also leaves a gap of 4.
constexpr int kSeparatorStep = 6;
constexpr int kFirstPosition = 4;

// Takes off or adds one turn at most: 370 gives 10, -10 gives 350, and 360 stays 360. Callers must
// pass a value less than a turn outside the range.
int Wrap360(int Value) {
    if (Value > 360) return Value - 360;
    if (Value < 0) return Value + 360;
    return Value;
}

// The glyphs, drawn once: 22 pixels square, transparent olive background.
std::vector<std::string>& GlyphFiles() {
    // Holds the bytes of the bitmap files for the rest of the program, after the streams they came
    // from are gone. Each is over a thousand bytes, so a string keeps its heap buffer when the
    // vector grows and moves it.
    static std::vector<std::string> files;
    return files;
}

void RegisterGlyph(const char* Name, void (*Draw)(TCanvas*)) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(22, 22);
    TCanvas* c = b.Canvas();
    // The olive brush serves for the background alone; pen and brush are then set to navy and
    // white, so each Draw function starts from the same state and changes only its own bitmap.
    c->Brush()->SetColor(clOlive);
    c->FillRect(TRect(0, 0, 22, 22));
    c->Pen()->SetColor(clNavy);
    c->Pen()->SetWidth(1);
    c->Brush()->SetColor(clWhite);
    Draw(c);
    TMemoryStream stream;
    b.SaveToStream(&stream);
    // The stream dies on return, so the registered pointer is taken from the copy in GlyphFiles.
    std::string& file =
        GlyphFiles().emplace_back(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    RegisterResourceBitmap(Name, file.data(), file.size());
}

// Draws a plain line. An arrowhead takes two more calls with short lines that end at the tip.
void Arrow(TCanvas* c, int X0, int Y0, int X1, int Y1) {
    c->MoveTo(X0, Y0);
    c->LineTo(X1, Y1);
}

void RegisterCommanderGlyphs() {
    // CreateButton calls this for each button with a named glyph; the flag makes the calls after
    // the first return at once.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterGlyph("PlotNormal", [](TCanvas* c) {   // the mouse pointer
        const TPoint p[] = {{6, 3}, {6, 17}, {9, 14}, {12, 19}, {14, 18}, {11, 13}, {15, 13}};
        c->Polygon(p, 7);
    });
    RegisterGlyph("PlotRotate", [](TCanvas* c) {   // a turning arrow
        c->Arc(4, 4, 18, 18, 18, 11, 11, 4);
        const TPoint p[] = {{15, 14}, {19, 14}, {17, 18}};
        c->Polygon(p, 3);
    });
    RegisterGlyph("PlotMove", [](TCanvas* c) {   // four ways
        Arrow(c, 11, 3, 11, 19);
        Arrow(c, 3, 11, 19, 11);
        Arrow(c, 9, 5, 11, 3);
        Arrow(c, 13, 5, 11, 3);
        Arrow(c, 9, 17, 11, 19);
        Arrow(c, 13, 17, 11, 19);
        Arrow(c, 5, 9, 3, 11);
        Arrow(c, 5, 13, 3, 11);
        Arrow(c, 17, 9, 19, 11);
        Arrow(c, 17, 13, 19, 11);
    });
    RegisterGlyph("PlotZoom", [](TCanvas* c) {   // a magnifier
        c->Ellipse(3, 3, 14, 14);
        // The thick pen is set after the lens, so only the handle is drawn with it.
        c->Pen()->SetWidth(3);
        Arrow(c, 13, 13, 18, 18);
    });
    RegisterGlyph("PlotDepth", [](TCanvas* c) {   // a box and its depth
        c->Rectangle(3, 8, 14, 19);
        Arrow(c, 3, 8, 8, 3);
        Arrow(c, 8, 3, 19, 3);
        Arrow(c, 19, 3, 19, 14);
        Arrow(c, 19, 14, 14, 19);
        Arrow(c, 14, 8, 19, 3);
    });
    RegisterGlyph("PlotView3D", [](TCanvas* c) {   // a solid box
        c->Brush()->SetColor(clSilver);
        const TPoint top[] = {{3, 8}, {8, 3}, {19, 3}, {14, 8}};
        c->Polygon(top, 4);
        c->Brush()->SetColor(clGray);
        const TPoint side[] = {{14, 8}, {19, 3}, {19, 14}, {14, 19}};
        c->Polygon(side, 4);
        c->Brush()->SetColor(clWhite);
        // Drawn last, over the edges of the top and side. A rectangle leaves out its right and
        // bottom bounds, so 15 and 20 put its corner on pixel (14, 19), where the side polygon
        // ends.
        c->Rectangle(3, 8, 15, 20);
    });
    RegisterGlyph("PlotEdit", [](TCanvas* c) {   // a little bar chart
        c->Rectangle(3, 3, 19, 19);
        c->Brush()->SetColor(clRed);
        c->Rectangle(5, 11, 8, 18);
        c->Brush()->SetColor(clBlue);
        c->Rectangle(9, 6, 12, 18);
        c->Brush()->SetColor(clGreen);
        c->Rectangle(13, 9, 16, 18);
    });
    RegisterGlyph("PlotPrint", [](TCanvas* c) {   // a printer
        c->Rectangle(6, 2, 16, 9);
        c->Brush()->SetColor(clSilver);
        // The order makes the overlap: the body covers the foot of the upper sheet, and the lower
        // sheet then covers part of the body.
        c->Rectangle(2, 8, 20, 16);
        c->Brush()->SetColor(clWhite);
        c->Rectangle(6, 13, 16, 20);
    });
    RegisterGlyph("PlotCopy", [](TCanvas* c) {   // two sheets
        c->Rectangle(3, 3, 13, 15);
        c->Rectangle(9, 7, 19, 19);
    });
    RegisterGlyph("PlotSave", [](TCanvas* c) {   // a disk
        c->Brush()->SetColor(clNavy);
        c->Rectangle(3, 3, 19, 19);
        c->Brush()->SetColor(clWhite);
        c->Rectangle(6, 3, 16, 10);
        c->Brush()->SetColor(clSilver);
        c->Rectangle(7, 13, 15, 19);
    });
}
}  // namespace

// ===========================================================================
// TCustomPlotCommander

// Reaches the commander while it lives; the panel's list keeps it alive.
class TCustomPlotCommander::TListener : public TPlotEventForwarder<TCustomPlotCommander, &TCustomPlotCommander::PlotEvent> {
public:
    using TPlotEventForwarder::TPlotEventForwarder;
};

KW_IMPLEMENT_CLASS(TCustomPlotCommander)
void TCustomPlotCommander::DescribeClass(TClassBuilder<TCustomPlotCommander>& c) {
    c.Property("Panel", &TCustomPlotCommander::Panel, &TCustomPlotCommander::SetPanel);
    c.Property("Vertical", &TCustomPlotCommander::Vertical, &TCustomPlotCommander::SetVertical).Default(false);
    c.Property("Gradient", &TCustomPlotCommander::Gradient, &TCustomPlotCommander::SetGradient);
    // Made showing hints: hints switched off is what the stream writes.
    c.Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Default(true);
    // Showing hints of its own, it is made not following its parent's.
    c.Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(false);
}

TCustomPlotCommander::TCustomPlotCommander(TComponent* AOwner)
    : TCustomPanelNoCaption(AOwner), FListener(std::make_shared<TListener>(this)) {
    // The size of a horizontal bar: 33 pixels hold a button of 25 with a margin of 4 above and
    // below.
    SetBounds(Left(), Top(), 400, 33);
    // Must agree with the default declared for ShowHint above, or the stream would leave out a
    // value the constructor doesn't restore.
    SetShowHint(true);
    // Only a bar newly placed in the designer goes to the top; one being loaded gets its alignment
    // from the stream.
    if (IsDesigning() && !ComponentState().Contains(csLoading)) SetAlign(alTop);
}

TCustomPlotCommander::~TCustomPlotCommander() {
    // Sets csDestroying first, the state that Notification and DoSetPanel test before they touch
    // the controls.
    Destroying();
    // The panel's list may hold the listener longer than the bar lives; with Target null a late
    // event does nothing.
    FListener->Target = nullptr;
    DetachPanel();
    delete FGradient;
}

void TCustomPlotCommander::DetachPanel() {
    // The panel must still be alive here, since both registrations are withdrawn from it. When the
    // panel itself is being freed, Notification just clears FPanel instead.
    if (!FPanel) return;
    FPanel->RemoveFreeNotification(this);
    FPanel->RemoveListener(FListener);
    FPanel = nullptr;
}

void TCustomPlotCommander::DoSetPanel(TCustomPlotPanel* Value) {
    // Setting the same panel again must not register the listener a second time.
    if (Value == FPanel) return;
    DetachPanel();
    FPanel = Value;
    if (FPanel) {
        FPanel->FreeNotification(this);
        FPanel->Listeners()->Add(FListener);
    }
    // ShowHideControls is virtual and works on the child controls, which may already be going
    // while the bar is destroyed.
    if (!ComponentState().Contains(csDestroying)) ShowHideControls(FPanel != nullptr);
}

TPlotGradient* TCustomPlotCommander::Gradient() {
    // Made on first request. Paint looks at FGradient itself, so a bar whose gradient was never
    // asked for doesn't get one by being painted.
    if (!FGradient) FGradient = new TPlotGradient(TNotifyEvent(this, &TCustomPlotCommander::GradientChanged));
    return FGradient;
}

void TCustomPlotCommander::SetGradient(TPlotGradient* Value) {
    // The settings are copied into the bar's own gradient, and the caller keeps Value. Null
    // changes nothing.
    if (Value) Gradient()->Assign(Value);
}

void TCustomPlotCommander::SetVertical(bool Value) {
    if (Value == FVertical) return;
    FVertical = Value;
    // An unaligned bar stays where it is. An aligned one goes to the left or the top, whatever
    // side it had: a bar at the bottom made vertical and then horizontal again ends at the top.
    if (Align() != alNone) SetAlign(FVertical ? alLeft : alTop);
    // Hidden controls too: the label hidden on a vertical bar shows again
    // when the bar turns back, and must then lie on it.
    LayControls(false);
    OrientationChanged();
}

// Skips hidden controls, so the visible ones close up over their places.
void TCustomPlotCommander::RepositionControls() { LayControls(true); }

// Places the controls in the parent's order, keeping their own sizes but for bevels. The step
// depends on the kind alone, not on the size: button, bevel, button lie at 0, 29 and 35.
void TCustomPlotCommander::LayControls(bool VisibleOnly) {
    int position = 0;
    for (int t = 0; t < ControlCount(); ++t) {
        TControl* control = Controls(t);
        if (VisibleOnly && !control->Visible()) continue;
        if (auto* bevel = dynamic_cast<TBevel*>(control)) {
            if (FVertical) {
                bevel->SetShape(bsTopLine);
                // A bevel is stretched across the bar with 4 pixels free at each end, so its
                // length follows the bar's size at the time of the call.
                bevel->SetBounds(4, position, Width() - 8, 2);
            } else {
                bevel->SetShape(bsLeftLine);
                bevel->SetBounds(position, 4, 2, Height() - 8);
            }
            position += kSeparatorStep;
        } else {
            if (FVertical)
                control->SetBounds(4, position, control->Width(), control->Height());
            else
                control->SetBounds(position, 4, control->Width(), control->Height());
            position += kItemStep;
        }
    }
}

void TCustomPlotCommander::ShowHideControls(bool Show) {
    // Goes through the components the bar owns, not the controls lying on it; a control owned by
    // the form is left as it is.
    for (int t = 0; t < ComponentCount(); ++t)
        if (auto* control = dynamic_cast<TControl*>(Components(t))) control->SetEnabled(Show);
}

void TCustomPlotCommander::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomPanelNoCaption::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The panel is on its way out, so neither the listener nor the notification is withdrawn from
    // it; the pointer is dropped and the controls are disabled.
    if (AComponent == FPanel) {
        FPanel = nullptr;
        if (!ComponentState().Contains(csDestroying)) ShowHideControls(false);
    }
    if (auto* control = dynamic_cast<TControl*>(AComponent)) RemovingControl(control);
}

void TCustomPlotCommander::Loaded() {
    TCustomPanelNoCaption::Loaded();
    // A panel set by the stream is kept. Otherwise the bar attaches itself to its parent, if that
    // is a plot panel, or else to the first plot panel among the components its parent owns.
    if (!FPanel) {
        if (auto* panel = dynamic_cast<TCustomPlotPanel*>(Parent())) {
            SetPanel(panel);
        } else if (Parent()) {
            for (int t = 0; t < Parent()->ComponentCount(); ++t)
                if (auto* found = dynamic_cast<TCustomPlotPanel*>(Parent()->Components(t))) {
                    SetPanel(found);
                    break;
                }
        }
    }
    // Needed for the case where no panel was found: SetPanel wasn't called then, and the controls
    // have to be disabled.
    ShowHideControls(FPanel != nullptr);
}

// The plain bar ignores the panel's events; TPlotCommander overrides this to follow the mouse.
void TCustomPlotCommander::PlotEvent(TPlotEvent*) {}

void TCustomPlotCommander::Paint() {
    TCustomPanelNoCaption::Paint();
    if (!FGradient || !FGradient->Visible()) return;
    // Keeps the gradient off the bevels. With both drawn at a width of 1 the inset is 2, so a 400
    // by 33 bar gets a gradient of 396 by 29.
    int inset = 0;
    if (BevelInner() != bvNone) inset += BevelWidth();
    if (BevelOuter() != bvNone) inset += BevelWidth();
    const TRect client = ClientRect();
    const TRect r(client.Left + inset, client.Top + inset, client.Right - inset, client.Bottom - inset);
    TPlotCanvas3D plot;
    plot.SetCanvas(Canvas());
    FGradient->Draw(&plot, r);
}

// ===========================================================================
// TPlotCommander

KW_IMPLEMENT_CLASS(TPlotCommander)
void TPlotCommander::DescribeClass(TClassBuilder<TPlotCommander>& c) {
    c.Property("ChartEditor", &TPlotCommander::ChartEditor, &TPlotCommander::SetChartEditor);
    c.Property("Previewer", &TPlotCommander::Previewer, &TPlotCommander::SetPreviewer);
    // Bound straight to the field, as nothing has to be redone on a change: GetPieSeries reads it
    // at the next mouse press.
    c.Property("EnablePieExploding", &TPlotCommander::EnablePieExploding).Default(true);
    c.Property("LabelValues", &TPlotCommander::LabelValues, &TPlotCommander::SetLabelValues).Default(true);
    c.Property("OnEditedChart", &TPlotCommander::OnEditedChart);
    c.Property("OnSetLabel", &TPlotCommander::OnSetLabel);
}

TPlotCommander::TPlotCommander(TComponent* AOwner) : TCustomPlotCommander(AOwner) {
    // The base part is complete by now, so the virtual calls made inside reach this class. There
    // is no panel yet, so the buttons start disabled. Positions run 4 for the first button, 33 for
    // the separator, 39 for Rotate, and so on to 306 for the label.
    CreateControls({tcbNormal, tcbSeparator, tcbRotate, tcbMove, tcbZoom, tcbDepth, tcb3D, tcbSeparator, tcbEdit,
                    tcbPrintPreview, tcbCopy, tcbSave, tcbLabel});
}

TPlotCommander::~TPlotCommander() {
    Destroying();
    // The setters withdraw this bar's free notifications from both components.
    SetChartEditor(nullptr);
    SetPreviewer(nullptr);
}

void TPlotCommander::SetChartEditor(TChartEditor* Value) {
    if (Value == FChartEditor) return;
    // The old editor must stop reporting to this bar, and the new one must report its end, so that
    // Notification can clear the pointer.
    if (FChartEditor) FChartEditor->RemoveFreeNotification(this);
    FChartEditor = Value;
    if (FChartEditor) FChartEditor->FreeNotification(this);
}

void TPlotCommander::SetPreviewer(TChartPreviewer* Value) {
    if (Value == FPreviewer) return;
    if (FPreviewer) FPreviewer->RemoveFreeNotification(this);
    FPreviewer = Value;
    if (FPreviewer) FPreviewer->FreeNotification(this);
}

void TPlotCommander::Notification(TComponent* AComponent, TOperation Operation) {
    // The base goes first and drops FPanel if that is what is being removed. It may already have
    // called RemovingControl, in which case the loop below finds nothing.
    TCustomPlotCommander::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // A control being freed is no longer a TControl when its owner hears of
    // it, so it is found by its address among the controls made here.
    for (TControl* control : FControls)
        if (static_cast<TComponent*>(control) == AComponent) {
            // RemovingControl erases from FControls, which makes the loop's iterators invalid, so
            // the loop must end here.
            RemovingControl(control);
            break;
        }
    if (AComponent == FChartEditor) FChartEditor = nullptr;
    if (AComponent == FPreviewer) FPreviewer = nullptr;
    // If the pie goes in the middle of a drag, the index is reset with it, and DoMouseMove then
    // skips the slice.
    if (AComponent == FPieSeries) {
        FPieSeries = nullptr;
        FPieIndex = -1;
    }
}

void TPlotCommander::RemovingControl(TControl* AControl) {
    // Addresses of the members, so that the loop can clear the one that points to the control.
    TSpeedButton** buttons[] = {&ButtonNormal, &ButtonRotate, &ButtonMove,  &ButtonZoom, &ButtonDepth,
                                &Button3D,     &ButtonEdit,   &ButtonPrint, &ButtonCopy, &ButtonSave};
    for (TSpeedButton** b : buttons)
        if (*b == AControl) *b = nullptr;
    if (LabelText == AControl) LabelText = nullptr;
    // Does nothing if the control isn't in the list, so a second call for the same control is
    // harmless.
    std::erase(FControls, AControl);
}

void TPlotCommander::SetLabelValues(bool Value) {
    FLabelValues = Value;
    ShowLabel();
}

void TPlotCommander::ShowLabel() {
    // The label needs both: values switched on and a horizontal bar.
    if (LabelText) LabelText->SetVisible(FLabelValues && !FVertical);
}

TSpeedButton* TPlotCommander::CreateButton(int Position, const AnsiString& Hint, int Group, TBitmap* Glyph,
                                           const TNotifyEvent& Click) {
    // The bar owns the button and frees it; FControls only lists it.
    auto* button = new TSpeedButton(this);
    button->SetFlat(true);
    if (FVertical)
        button->SetBounds(kFirstPosition, Position, kButtonSize, kButtonSize);
    else
        button->SetBounds(Position, kFirstPosition, kButtonSize, kButtonSize);
    button->SetHint(Hint);
    // Buttons of one group above zero release each other: the five mouse modes share group 1 and
    // the 3D button has group 2. Group 0 makes a plain push button.
    button->SetGroupIndex(Group);
    if (Glyph) button->SetGlyph(Glyph);
    button->OnClick = Click;
    // The order in which controls get their parent is the order LayControls later places them in.
    button->SetParent(this);
    FControls.push_back(button);
    return button;
}

TSpeedButton* TPlotCommander::CreateButton(int Position, const AnsiString& Hint, int Group,
                                           const AnsiString& GlyphName, const TNotifyEvent& Click) {
    // The glyphs must be registered before the next lines look one up by name.
    RegisterCommanderGlyphs();
    TBitmap glyph;
    glyph.LoadFromResourceName(nullptr, GlyphName);
    return CreateButton(Position, Hint, Group, &glyph, Click);
}

TBevel* TPlotCommander::CreateBevel(int Position) {
    auto* bevel = new TBevel(this);
    if (FVertical) {
        bevel->SetShape(bsTopLine);
        // Leaves 2 pixels free at each end; once LayControls has run, it is 4.
        bevel->SetBounds(2, Position, Width() - 4, 2);
    } else {
        bevel->SetShape(bsLeftLine);
        bevel->SetBounds(Position, 2, 2, Height() - 4);
    }
    bevel->SetParent(this);
    FControls.push_back(bevel);
    return bevel;
}

TLabel* TPlotCommander::CreateLabel(int Position, TColor Color) {
    auto* label = new TLabel(this);
    label->SetTransparent(true);
    label->Font()->SetColor(Color);
    label->Font()->SetName(GetDefaultFontName);
    label->Font()->SetSize(GetDefaultFontSize);
    if (FVertical)
        label->SetBounds(kFirstPosition, Position, label->Width(), label->Height());
    else
        label->SetBounds(Position, 12, label->Width(), label->Height());
    label->SetCaption("");
    // The same condition as in ShowLabel, so a label made on a vertical bar starts hidden.
    label->SetVisible(FLabelValues && !FVertical);
    label->SetParent(this);
    FControls.push_back(label);
    return label;
}

void TPlotCommander::CreateControls(const std::vector<TCommanderControls>& Controls) {
    // Clears the earlier set, last control first. RemovingControl takes the control out of
    // FControls before the delete, so the loop moves on and no member still points to it when its
    // removal is notified.
    while (!FControls.empty()) {
        TControl* control = FControls.back();
        RemovingControl(control);
        delete control;
    }
    int position = kFirstPosition;
    auto bind = [this](void (TPlotCommander::*Handler)(TObject*)) { return TNotifyEvent(this, Handler); };
    // If a kind is listed twice, both buttons are made, but the member points to the later one.
    for (TCommanderControls kind : Controls) {
        switch (kind) {
        case tcbNormal:
            ButtonNormal = CreateButton(position, PlotCommanMsg_Normal, 1, "PlotNormal", bind(&TPlotCommander::ButtonNormalClick));
            break;
        case tcbRotate:
            ButtonRotate = CreateButton(position, PlotCommanMsg_Rotate, 1, "PlotRotate", bind(&TPlotCommander::ButtonRotateClick));
            break;
        case tcbMove:
            ButtonMove = CreateButton(position, PlotCommanMsg_Move, 1, "PlotMove", bind(&TPlotCommander::ButtonMoveClick));
            break;
        case tcbZoom:
            ButtonZoom = CreateButton(position, PlotCommanMsg_Zoom, 1, "PlotZoom", bind(&TPlotCommander::ButtonZoomClick));
            break;
        case tcbDepth:
            ButtonDepth = CreateButton(position, PlotCommanMsg_Depth, 1, "PlotDepth", bind(&TPlotCommander::ButtonDepthClick));
            break;
        case tcb3D:
            Button3D = CreateButton(position, PlotCommanMsg_3D, 2, "PlotView3D", bind(&TPlotCommander::Button3DClick));
            // Alone in its group, the button could not be released by a click without this. With
            // it, it works as an on/off switch.
            Button3D->SetAllowAllUp(true);
            break;
        case tcbEdit:
            ButtonEdit = CreateButton(position, PlotCommanMsg_Edit, 0, "PlotEdit", bind(&TPlotCommander::ButtonEditClick));
            break;
        case tcbPrintPreview:
            ButtonPrint = CreateButton(position, PlotCommanMsg_Print, 0, "PlotPrint", bind(&TPlotCommander::ButtonPrintClick));
            break;
        case tcbCopy:
            ButtonCopy = CreateButton(position, PlotCommanMsg_Copy, 0, "PlotCopy", bind(&TPlotCommander::ButtonCopyClick));
            break;
        case tcbSave:
            ButtonSave = CreateButton(position, PlotCommanMsg_Save, 0, "PlotSave", bind(&TPlotCommander::ButtonSaveClick));
            break;
        case tcbSeparator:
            CreateBevel(position);
            position += kSeparatorStep;
            // Skips the step of 29 below, since a separator takes just 6.
            continue;
        case tcbLabel: LabelText = CreateLabel(position, clNavy); break;
        }
        position += kItemStep;
    }
    ShowHideControls(FPanel != nullptr);
    if (ButtonNormal) {
        ButtonNormal->SetDown(true);
        // Setting Down doesn't run the click handler, so it is called here to put the mode's text
        // in the label.
        ButtonNormalClick(ButtonNormal);
    }
}

// The mode isn't stored anywhere: it is read from the button that is down. With none down, or none
// made, it is tcbNormal.
TCommanderControls TPlotCommander::DefaultButton() const {
    const std::pair<TSpeedButton*, TCommanderControls> modes[] = {
        {ButtonNormal, tcbNormal}, {ButtonRotate, tcbRotate}, {ButtonMove, tcbMove}, {ButtonZoom, tcbZoom},
        {ButtonDepth, tcbDepth}};
    for (const auto& [button, kind] : modes)
        if (button && button->Down()) return kind;
    return tcbNormal;
}

void TPlotCommander::SetDefaultButton(TCommanderControls Value) {
    TSpeedButton* button = nullptr;
    switch (Value) {
    case tcbNormal: button = ButtonNormal; break;
    case tcbRotate: button = ButtonRotate; break;
    case tcbMove: button = ButtonMove; break;
    case tcbZoom: button = ButtonZoom; break;
    case tcbDepth: button = ButtonDepth; break;
    // Values that aren't mouse modes, such as tcbCopy, change nothing.
    default: return;
    }
    if (button) {
        button->SetDown(true);
        // Click runs the button's handler, which sets the label as a real press would.
        button->Click();
    }
}

bool TPlotCommander::IsAxisPanel() const { return dynamic_cast<TCustomAxisPanel*>(FPanel) != nullptr; }

void TPlotCommander::ShowHideControls(bool Show) {
    // These need just a panel. The next group also needs it to be an axis panel, so Depth, Edit
    // and Save stay disabled on other plot panels.
    for (TSpeedButton* b : {ButtonRotate, ButtonMove, ButtonZoom, ButtonNormal, ButtonCopy, ButtonPrint, Button3D})
        if (b) b->SetEnabled(Show);
    const bool axes = Show && IsAxisPanel();
    for (TSpeedButton* b : {ButtonDepth, ButtonEdit, ButtonSave})
        if (b) b->SetEnabled(axes);
    // The 3D button shows the panel's state whatever Show says, and is up when there is no panel.
    if (Button3D) Button3D->SetDown(FPanel && FPanel->View3D());
}

void TPlotCommander::PlotEvent(TPlotEvent* Event) {
    if (ComponentState().Contains(csDestroying) || !FPanel) return;
    if (auto* mouse = dynamic_cast<TPlotMouseEvent*>(Event)) {
        switch (mouse->Event) {
        case meDown:
            // Kept for the moves that follow, where a drag with the right button scrolls.
            FButton = mouse->Button;
            DoMouseDown(mouse->X, mouse->Y);
            break;
        case meUp: DoMouseUp(); break;
        case meMove: DoMouseMove(mouse->X, mouse->Y); break;
        }
        // Tested again because the handlers above can run a user's OnSetLabel. CancelMouse is true
        // while Rotate, Move, Zoom or Depth is down and false otherwise.
        if (FPanel) FPanel->CancelMouse = !DoPanelMouse();
    } else if (dynamic_cast<TPlotView3DEvent*>(Event)) {
        // The view was changed elsewhere, so the 3D button is matched to it again.
        ShowHideControls(true);
    }
}

bool TPlotCommander::DoPanelMouse() {
    for (TSpeedButton* b : {ButtonRotate, ButtonMove, ButtonZoom, ButtonDepth})
        if (b && b->Down()) return false;
    return true;
}

// A pie under the point comes first, then the first active pie of the chart. A press beside the
// pie therefore still finds it, and the result is null only when the option is off, the panel
// isn't a chart, or no pie qualifies.
TPieSeries* TPlotCommander::GetPieSeries(int X, int Y) {
    if (!EnablePieExploding) return nullptr;
    auto* chart = dynamic_cast<TCustomChart*>(FPanel);
    if (!chart) return nullptr;
    TChartClickedPart part;
    chart->CalcClickedPart(TPoint(X, Y), part);
    if (part.Part == cpSeries)
        if (auto* pie = dynamic_cast<TPieSeries*>(part.ASeries)) return pie;
    for (int t = 0; t < chart->SeriesCount(); ++t)
        if (auto* pie = dynamic_cast<TPieSeries*>(chart->Series(t)); pie && pie->Active()) return pie;
    return nullptr;
}

void TPlotCommander::DoMouseDown(int X, int Y) {
    TPieSeries* pie = GetPieSeries(X, Y);
    // In normal mode a drag has a use only with a pie, so without one it doesn't start.
    if (!pie && ButtonNormal && ButtonNormal->Down()) return;
    if (FPieSeries != pie) {
        // The notification moves with the pointer; Notification relies on it to drop a pie freed
        // during the drag.
        if (FPieSeries) FPieSeries->RemoveFreeNotification(this);
        FPieSeries = pie;
        if (FPieSeries) FPieSeries->FreeNotification(this);
    }
    FDragging = true;
    // FDownX and FDownY stay at the press for the modes that measure the whole drag (slice and
    // depth); FOldX and FOldY follow the mouse for those that add steps.
    FOldX = FDownX = X;
    FOldY = FDownY = Y;
    // -1 stands for no slice, and DoMouseMove tests for it.
    FPieIndex = pie ? pie->Clicked(X, Y) : -1;
}

void TPlotCommander::DoMouseUp() {
    if (FPieSeries) FPieSeries->RemoveFreeNotification(this);
    FPieSeries = nullptr;
    FDragging = false;
    FPieIndex = -1;
}

void TPlotCommander::PressIn3D() {
    // Called by each mode but the normal one before it changes the view. The button is set here
    // too, so it agrees at once.
    FPanel->SetView3D(true);
    if (Button3D) Button3D->SetDown(true);
}

void TPlotCommander::DoMouseMove(int X, int Y) {
    if (!FDragging || !FPanel) return;
    // Off while the move is handled, so a move that arrives from inside it returns at the test
    // above. The last line turns it on again.
    FDragging = false;
    TView3DOptions* view = FPanel->View3DOptions();
    const double d = std::hypot(double(X - FDownX), double(Y - FDownY));
    // The chart area's diagonal; a collapsed area stops the steps that divide by it.
    const double area = std::hypot(double(FPanel->ChartWidth), double(FPanel->ChartHeight));
    const TCommanderControls mode = DefaultButton();
    if (!ButtonNormal || ButtonNormal->Down()) {
        if (FPieIndex != -1 && FPieSeries) {
            // The drag is measured against the diagonal of the pie's box: for a pie of 300 by 400
            // that is 500, so 50 pixels from the press give 10 percent. The result stops at 100,
            // and a pie without size is left out, as it would divide by zero.
            const double r = std::hypot(double(FPieSeries->CircleWidth()), double(FPieSeries->CircleHeight()));
            if (r > 0)
                FPieSeries->ExplodedSlice().Put(FPieIndex,
                                                static_cast<int>(std::min<long>(100, std::lround(100 * d / r))));
        }
    } else if (FButton == mbRight || mode == tcbMove) {
        // Tested before the other modes, so the right button scrolls in Rotate, Zoom and Depth as
        // well. In normal mode the branch above has already taken the drag.
        PressIn3D();
        view->SetHorizOffset(view->HorizOffset() + X - FOldX);
        view->SetVertOffset(view->VertOffset() + Y - FOldY);
        FOldX = X;
        FOldY = Y;
    } else if (mode == tcbRotate) {
        PressIn3D();
        view->SetOrthogonal(false);
        if (FPanel->Width() > 0 && FPanel->Height() > 0) {
            // A drag across the whole panel turns the view by 90 degrees: on a panel 450 wide, 5
            // pixels make 1 degree. Vertically the sign is turned round, so moving up raises the
            // elevation.
            const int h = static_cast<int>(std::lround((X - FOldX) * 90.0 / FPanel->Width()));
            const int v = static_cast<int>(std::lround((FOldY - Y) * 90.0 / FPanel->Height()));
            // With full rotation the angles wrap round at 360. On other canvases TRotateTool works
            // out the new values.
            if (FPanel->Canvas3D() && FPanel->Canvas3D()->GetSupportsFullRotation()) {
                view->SetRotation(Wrap360(view->Rotation() + h));
                view->SetElevation(Wrap360(view->Elevation() + v));
            } else {
                if (FPieSeries) {
                    // The view is held at 360 without perspective, and the pie turns by its own
                    // angle instead.
                    view->SetRotation(360);
                    view->SetPerspective(0);
                    if (h != 0) FPieSeries->SetRotationAngle(Wrap360(FPieSeries->RotationAngle() + h));
                } else {
                    view->SetRotation(TRotateTool::RotationChange(false, view->Rotation(), h));
                }
                view->SetElevation(TRotateTool::ElevationChange(false, view->Elevation(), v));
            }
        }
        FOldX = X;
        FOldY = Y;
    } else if (mode == tcbZoom) {
        PressIn3D();
        if (area > 0) {
            // Moving up gives a positive s, moving down a negative one. With a diagonal of 500 and
            // a zoom of 100, 50 pixels up give s = 1 and a = 10, so the zoom becomes 110. A single
            // pixel gives a = 0.2, which is raised to 1 so that small moves still count. Going
            // down, the zoom stops at 1.
            const double s = (FOldY - Y) * 10.0 / area;
            const double a = s * 10.0 * view->Zoom() / 100.0;
            if (s > 0)
                view->SetZoom(view->Zoom() + static_cast<int>(std::lround(std::max(a, 1.0))));
            else if (s < 0)
                view->SetZoom(std::max(view->Zoom() + static_cast<int>(std::lround(std::min(a, -1.0))), 1));
        }
        FOldY = Y;
    } else if (mode == tcbDepth) {
        PressIn3D();
        if (auto* axes = dynamic_cast<TCustomAxisPanel*>(FPanel); axes && area > 0) {
            // The distance from the press counts, not its direction: half the diagonal makes 100
            // percent. With a diagonal of 500, 50 pixels give 20. A distance that rounds to 0
            // leaves the depth as it was.
            const long p = std::lround(200 * d / area);
            if (p >= 1) axes->Set3DPercent(static_cast<int>(std::min<long>(100, p)));
        }
    }
    // Comes after the view has changed, so the label shows the new values.
    if (FLabelValues && !FVertical) ShowValues();
    FDragging = true;
}

void TPlotCommander::SetLabel(const AnsiString& Text) {
    AnsiString text = Text;
    // Called before the label is tested, so the handler gets the text even on a bar without one.
    if (OnSetLabel) OnSetLabel(this, text);
    if (!LabelText) return;
    LabelText->SetCaption(text);
    ShowLabel();
}

void TPlotCommander::ShowValues() {
    AnsiString text;
    if (FPanel) {
        TView3DOptions* view = FPanel->View3DOptions();
        switch (DefaultButton()) {
        case tcbRotate: text = Format(PlotCommanMsg_Rotating, view->Rotation(), view->Elevation()); break;
        case tcbMove: text = Format(PlotCommanMsg_Moving, view->HorizOffset(), view->VertOffset()); break;
        case tcbZoom: text = Format(PlotCommanMsg_Zooming, view->Zoom()); break;
        case tcbDepth:
            if (auto* axes = dynamic_cast<TCustomAxisPanel*>(FPanel))
                text = Format(PlotCommanMsg_Depthing, axes->Chart3DPercent());
            break;
        // Normal mode has a value only while a slice is dragged. In other cases the text stays
        // empty and clears the label.
        default:
            if (FPieSeries && FPieIndex != -1)
                text = Format(PlotCommanMsg_PieExploding, FPieIndex, FPieSeries->ExplodedSlice()[FPieIndex]);
            break;
        }
    }
    SetLabel(text);
    // Paints at once, so the numbers keep up with the mouse during a drag.
    if (LabelText) LabelText->Repaint();
}

void TPlotCommander::ModeLabel(const AnsiString& Message) {
    // Message has a place for the word for a chart or a panel, chosen by the kind of panel
    // attached.
    SetLabel(Format(Message, (IsAxisPanel() ? PlotCommanMsg_Chart : PlotCommanMsg_Panel).c_str()));
}

void TPlotCommander::ButtonNormalClick(TObject*) {
    // The point doesn't matter here: GetPieSeries falls back to the first active pie, so this only
    // asks whether there is a pie to explode.
    SetLabel(GetPieSeries(0, 0) ? PlotCommanMsg_NormalPieLabel : PlotCommanMsg_NormalLabel);
}
void TPlotCommander::ButtonRotateClick(TObject*) { ModeLabel(PlotCommanMsg_RotateLabel); }
void TPlotCommander::ButtonMoveClick(TObject*) { ModeLabel(PlotCommanMsg_MoveLabel); }
void TPlotCommander::ButtonZoomClick(TObject*) { ModeLabel(PlotCommanMsg_ZoomLabel); }
void TPlotCommander::ButtonDepthClick(TObject*) { ModeLabel(PlotCommanMsg_DepthLabel); }

void TPlotCommander::Button3DClick(TObject*) {
    // The click has already switched the button, and the panel follows it.
    if (FPanel && Button3D) FPanel->SetView3D(Button3D->Down());
}

void TPlotCommander::ButtonEditClick(TObject*) {
    auto* chart = dynamic_cast<TCustomChart*>(FPanel);
    // An attached editor comes before the built-in routine, and is run even if the panel isn't a
    // chart.
    if (FChartEditor) {
        FChartEditor->Execute();
    } else if (chart) {
        EditChart(nullptr, chart);
    }
    // Reached on each click, edited or not; chart is null when the panel isn't a chart.
    if (OnEditedChart) OnEditedChart(this, chart);
    // The user may have switched 3D in the editor, so the button is matched again.
    if (Button3D && FPanel) Button3D->SetDown(FPanel->View3D());
}

void TPlotCommander::ButtonPrintClick(TObject*) {
    // As with the editor, an attached previewer comes first; without one the panel itself is
    // previewed.
    if (FPreviewer)
        FPreviewer->Execute();
    else if (FPanel)
        ChartPreview(nullptr, FPanel);
}

void TPlotCommander::ButtonCopyClick(TObject*) {
    if (FPanel) FPanel->CopyToClipboardBitmap();
}

void TPlotCommander::ButtonSaveClick(TObject*) {
    // Save is enabled for axis panels, but this works only on a TCustomChart; for another panel
    // the click does nothing.
    if (auto* chart = dynamic_cast<TCustomChart*>(FPanel)) SaveChartDialog(chart);
}
