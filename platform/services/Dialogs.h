// Dialogs: message boxes (MessageDlg, ShowMessage, the Win32 MessageBox, all
// drawn by us), the input query, and the common dialog components: open and
// save, colour, font, print and printer set-up. Every one of them asks through
// the dialog service (DialogService.h), so tests answer them from a script;
// for a person the system service shows the drawn box or Qt's dialogs.
#pragma once

#include "platform/win/DialogService.h"
#include "platform/win/Forms.h"
#include "platform/gdi/Graphics.h"

#include <memory>
#include <vector>

// --- message boxes ---------------------------------------------------------------
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
KW_ENUM_INFO(TMsgDlgType, mtWarning, mtError, mtInformation, mtConfirmation, mtCustom)
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
KW_ENUM_INFO(TMsgDlgBtn, mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp)
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// The box's caption follows the type ("Warning", "Error", "Information",
// "Confirm"; the application's title for mtCustom); buttons show in the
// order above; the result is the pressed button's mr value.
int MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx = 0);
// The same with the box's top-left corner at (X, Y) on the screen; -1 centres it.
int MessageDlgPos(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx, int X, int Y);
void ShowMessage(const AnsiString& Msg);
void ShowMessagePos(const AnsiString& Msg, int X, int Y);
// The drawn box as a form of its own (named "MessageBox"): ShowModal gives the
// pressed button's mr value. The caller frees it.
TForm* CreateMessageDialog(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
// The drawn box for a request; Enter presses the focused button (the default
// one at first), letters press their buttons, Esc and the close box answer
// Cancel when the box has one, OK when OK is its only button, and are ignored
// otherwise (a Yes/No box can only be answered Yes or No).
TForm* CreateMessageBoxForm(const TMessageBoxRequest& Request);

// Caption and prompt; true on OK, with Value as typed (empty included).
bool InputQuery(const AnsiString& Caption, const AnsiString& Prompt, AnsiString& Value);
AnsiString InputBox(const AnsiString& Caption, const AnsiString& Prompt, const AnsiString& Default);

// --- common dialogs ----------------------------------------------------------------
class TCommonDialog : public TComponent {
    KW_CLASS(TCommonDialog, TComponent)
public:
    explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
    virtual bool Execute() = 0;
    int HelpContext = 0;
    bool Ctl3D = true;
};

// FilterIndex is 1-based: set before Execute, read after (the filter chosen).
// DefaultExt has no dot ("*.txt" and ".txt" are taken as "txt") and is added to
// a chosen name without an extension. FileName stays between uses.
class TOpenDialog : public TCommonDialog {
    KW_CLASS(TOpenDialog, TCommonDialog)
public:
    explicit TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
    bool Execute() override;

    AnsiString Filter;
    int FilterIndex = 1;
    AnsiString DefaultExt;
    AnsiString FileName;
    AnsiString InitialDir;
    AnsiString Title;
    TOpenOptions Options{ofHideReadOnly, ofEnableSizing};

protected:
    virtual TFileDialogKind Kind() const { return TFileDialogKind::Open; }
};

// The filter as the file dialog lists it, by index: "text (mask mask)" for
// each "text|mask;mask" pair, in order.
std::vector<AnsiString> FileDialogFilterEntries(const AnsiString& Filter);

class TSaveDialog : public TOpenDialog {
    KW_CLASS(TSaveDialog, TOpenDialog)
public:
    explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

protected:
    TFileDialogKind Kind() const override { return TFileDialogKind::Save; }
};

// The colour in and out (Cancel leaves it). CustomColors holds "ColorA=" to
// "ColorP=" with six upper-case hex digits, blue most significant; entries that
// do not read as a colour are left white in the dialog and rewritten on OK.
class TColorDialog : public TCommonDialog {
    KW_CLASS(TColorDialog, TCommonDialog)
public:
    explicit TColorDialog(TComponent* AOwner);
    ~TColorDialog() override;
    bool Execute() override;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TStrings* CustomColors() const { return FCustomColors.get(); }
    void SetCustomColors(TStrings* Value);
    TColorDialogOptions Options;

private:
    TColor FColor = clBlack;
    std::unique_ptr<TStrings> FCustomColors;
};

// Name, size, style and colour of Font; the dialog works on a copy that is
// assigned back only on OK.
class TFontDialog : public TCommonDialog {
    KW_CLASS(TFontDialog, TCommonDialog)
public:
    explicit TFontDialog(TComponent* AOwner);
    ~TFontDialog() override;
    bool Execute() override;

    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TFontDialogOptions Options{fdEffects};

private:
    std::unique_ptr<TFont> FFont;
};

// The page range: with poPageNums the user may choose FromPage..ToPage within
// MinPage..MaxPage; PrintRange tells which range was chosen.
class TPrintDialog : public TCommonDialog {
    KW_CLASS(TPrintDialog, TCommonDialog)
public:
    explicit TPrintDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
    bool Execute() override;

    TPrintDialogOptions Options;
    int FromPage = 0, ToPage = 0, MinPage = 0, MaxPage = 0;
    TPrintRange PrintRange = prAllPages;
    int Copies = 1;
};

// Chooses the printer and its orientation; Printer() takes them on OK.
class TPrinterSetupDialog : public TCommonDialog {
    KW_CLASS(TPrinterSetupDialog, TCommonDialog)
public:
    explicit TPrinterSetupDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
    bool Execute() override;
};
