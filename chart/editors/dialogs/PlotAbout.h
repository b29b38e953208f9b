// PlotAbout: the chart engine's about box, TPlotAboutForm ("About"): the
// engine's pictures, its version, a link and a slowly pulsing background.
#pragma once

#include "platform/rtl/System.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TBevel;
class TButton;
class TImage;
class TLabel;
class TTimer;

// The engine's title, shown in the caption and as its version.
extern const char* const PlotProductTitle;
// The address the about box links to.
extern const char* const PlotProductAddress;

class TPlotAboutForm : public TForm {
    KW_CLASS(TPlotAboutForm, TForm)
public:
    explicit TPlotAboutForm(TComponent* AOwner);

    // The pulsing background: the first colour darkens and the second
    // brightens by Step a tick, turning back when either reaches black.
    TColor Color1 = clNone;
    TColor Color2 = clNone;
    int Step = 0;

    // --- controls (from the form resource)
    TBevel* Bevel1 = nullptr;
    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;
    TLabel* LabelCopy = nullptr;
    TLabel* LabelVersion = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Labelwww = nullptr;
    TButton* BClose = nullptr;
    TTimer* Timer1 = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormPaint(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void LabelwwwClick(TObject* Sender);
    void BCloseClick(TObject* Sender);
};

// Shows the about box modally; a non-empty caption or version replaces the
// built-in one.
void PlotShowAboutBox(const AnsiString& ACaption = "", const AnsiString& AVersion = "");
// Opens a web or mail address (http, https, mailto) in the user's browser or
// mail program; any other address (files, programs) is refused. False when
// refused or not opened.
bool GotoURL(HWND Handle, const AnsiString& URL);
