// PlotAbout: the about box.
#include "chart/editors/dialogs/PlotAbout.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotProcs.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/WinGdi.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/services/ShellApi.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Shows a modal about box with a moving gradient background and a link that opens on the desktop.
// PlotShowAboutBox creates the form from its registered resource; FormCreate then sets the texts,
// the first colours and the drawn pictures. On each timer tick Color1 and Color2 move in opposite
// directions and the form is invalidated, and FormPaint draws the gradient from them. GotoURL also
// serves as a separate function for opening a link.
const char* const PlotProductTitle = "KW4170 Chart";
const char* const PlotProductAddress = "https://www.kw4170.example/chart";

namespace {
// The variable exists for its initializer, which registers the form resource during static
// initialization, before the form is asked for.
const bool gAboutForm = RegisterFormResource("TPlotAboutForm",
#include "PlotAbout.dfm.inc"
);

// Adds Delta to red, green and blue and clamps each to 0..255, so a value cannot wrap round: 224
// with -4 gives 220, and 3 with -4 gives 0. ColorToRGB comes first because a system colour has no
// usable channel values of its own.
TColor Shift(TColor Color, int Delta) {
    const COLORREF c = static_cast<COLORREF>(ColorToRGB(Color));
    auto part = [Delta](int v) { return static_cast<BYTE>(std::clamp(v + Delta, 0, 255)); };
    return static_cast<TColor>(RGB(part(GetRValue(c)), part(GetGValue(c)), part(GetBValue(c))));
}

// The engine's pictures, drawn here: a small chart of bars under a line for
// Image1, and a round mark for Image2 (its corner colour keyed out).
void DrawPictures(TImage* Chart, TImage* Mark) {
    TBitmap* b = Chart->Picture()->Bitmap();
    b->SetPixelFormat(pf24bit);
    b->SetSize(64, 48);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(TRect(0, 0, 64, 48));
    const int heights[6] = {18, 30, 24, 38, 28, 42};
    for (int i = 0; i < 6; ++i) {
        c->Brush()->SetColor(i % 2 ? clNavy : clTeal);
        // Bars are 8 wide, 10 apart and stand on y 46. The first, of height 18, covers x 4 to 12
        // and y 28 to 46.
        c->FillRect(TRect(4 + i * 10, 46 - heights[i], 12 + i * 10, 46));
    }
    c->Pen()->SetColor(clRed);
    c->Pen()->SetWidth(2);
    c->MoveTo(4, 34);
    // The points lie at the middle of the bars and 6 above their tops: for the first bar x is 8
    // and y is 40 - 18 = 22.
    for (int i = 0; i < 6; ++i) c->LineTo(8 + i * 10, 40 - heights[i]);
    TBitmap* m = Mark->Picture()->Bitmap();
    m->SetPixelFormat(pf24bit);
    m->SetSize(32, 32);
    m->Canvas()->Brush()->SetColor(clFuchsia);
    m->Canvas()->FillRect(TRect(0, 0, 32, 32));
    m->Canvas()->Brush()->SetColor(clNavy);
    m->Canvas()->Pen()->SetColor(clNavy);
    m->Canvas()->Ellipse(2, 2, 30, 30);
    m->Canvas()->Brush()->SetColor(clYellow);
    m->Canvas()->Ellipse(10, 10, 22, 22);
}
}  // namespace

KW_IMPLEMENT_CLASS(TPlotAboutForm)
void TPlotAboutForm::DescribeClass(TClassBuilder<TPlotAboutForm>& c) {
    // Ties names to members so that loading the form resource can fill these pointers. FormCreate
    // uses them without creating them, so a missing entry would leave it with an unset control.
    c.Field("Bevel1", &TPlotAboutForm::Bevel1);
    c.Field("Image1", &TPlotAboutForm::Image1);
    c.Field("Image2", &TPlotAboutForm::Image2);
    c.Field("LabelCopy", &TPlotAboutForm::LabelCopy);
    c.Field("LabelVersion", &TPlotAboutForm::LabelVersion);
    c.Field("Label1", &TPlotAboutForm::Label1);
    c.Field("Labelwww", &TPlotAboutForm::Labelwww);
    c.Field("BClose", &TPlotAboutForm::BClose);
    c.Field("Timer1", &TPlotAboutForm::Timer1);
    c.Method("FormCreate", &TPlotAboutForm::FormCreate);
    c.Method("FormPaint", &TPlotAboutForm::FormPaint);
    c.Method("Timer1Timer", &TPlotAboutForm::Timer1Timer);
    c.Method("LabelwwwClick", &TPlotAboutForm::LabelwwwClick);
    c.Method("BCloseClick", &TPlotAboutForm::BCloseClick);
}

// Creates no controls, so the form has to be made through NewFormOfClass, as PlotShowAboutBox
// does, and not by calling this constructor alone.
TPlotAboutForm::TPlotAboutForm(TComponent* AOwner) : TForm(AOwner) {}

void TPlotAboutForm::FormCreate(TObject*) {
    // The whole background is redrawn at each tick; drawing it off screen first avoids flicker.
    DoubleBuffered = true;
    Color1 = static_cast<TColor>(RGB(224, 224, 224));
    Color2 = static_cast<TColor>(RGB(128, 128, 128));
    Step = 4;
    // Adds to the caption the form already has, so it must run once per form.
    SetCaption(Caption() + " " + PlotProductTitle);
    LabelVersion->SetCaption(PlotProductTitle);
    LabelCopy->SetCaption("Chart engine of the KW4170 module tester");
    Labelwww->SetCaption(PlotProductAddress);
    Labelwww->SetHint(PlotProductAddress);
    SetBorderStyle(bsDialog);
    DrawPictures(Image1, Image2);
}

void TPlotAboutForm::FormPaint(TObject*) {
    TPlotGradient gradient;
    gradient.SetStartColor(Color1);
    gradient.SetEndColor(Color2);
    gradient.SetDirection(gdDiagonalUp);
    gradient.SetBalance(50);
    gradient.SetVisible(true);
    TPlotCanvas3D plot;
    plot.SetCanvas(Canvas());
    gradient.Draw(&plot, ClientRect());
}

void TPlotAboutForm::Timer1Timer(TObject*) {
    // With Step 4 the greys go from 224 and 128 to 220 and 132. Color1 reaches black after 56
    // ticks, when Step becomes -4 and the colours turn back.
    Color1 = Shift(Color1, -Step);
    Color2 = Shift(Color2, Step);
    // The exact test for black works because Shift clamps: a grey of 3 less 4 ends at 0 and cannot
    // skip past it. The colour that was black moves away on the next tick, so Step does not flip
    // straight back.
    if (ColorToRGB(Color1) == ColorToRGB(clBlack) || ColorToRGB(Color2) == ColorToRGB(clBlack)) Step = -Step;
    Invalidate();
}

void TPlotAboutForm::LabelwwwClick(TObject*) { GotoURL(Handle(), Labelwww->Caption()); }

void TPlotAboutForm::BCloseClick(TObject*) { Close(); }

void PlotShowAboutBox(const AnsiString& ACaption, const AnsiString& AVersion) {
    // The form is created without an owner, so the unique_ptr alone frees it, after ShowModal has
    // returned.
    std::unique_ptr<TPlotAboutForm> about(
        static_cast<TPlotAboutForm*>(NewFormOfClass(TPlotAboutForm::StaticClass(), nullptr)));
    // Empty arguments keep the texts set by FormCreate.
    if (!ACaption.IsEmpty()) about->SetCaption(ACaption);
    if (!AVersion.IsEmpty()) about->LabelVersion->SetCaption(AVersion);
    // Runs after the caption and version are in place, so translation sees the final texts.
    PlotTranslateControl(about.get());
    about->Labelwww->SetWidth(313);
    about->ShowModal();
}

bool GotoURL(HWND Handle, const AnsiString& URL) {
    // The text may come from a translation: only web and mail addresses go
    // to the desktop, whole, never a file or a program.
    const AnsiString address = Trim(URL);
    // The lower-case copy is for the tests alone; the address is opened with its own letter case.
    const AnsiString lower = LowerCase(address);
    if (lower.Pos("http://") != 1 && lower.Pos("https://") != 1 && lower.Pos("mailto:") != 1) return false;
    // ShellExecute reports success with a value above 32 and errors with lower ones, so the result
    // tells whether the request was accepted.
    return reinterpret_cast<std::intptr_t>(ShellExecuteA(Handle, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}
