// DialogService: the one road every modal or blocking service takes (message
// boxes, input query, open/save, colour, font, print range, printer set-up,
// help, opening links, e-mail, and ShowModal of a form), so that a test can
// replace all of them at once and answer them from a script.
//
// Each service is one virtual taking one plain request record. The system
// service shows the real dialogs; TScriptedDialogs answers from an ordered
// queue and reports every surprise. Services of other units (links, mail,
// help) hand their real action in the request's Perform, which only the system
// service runs.
#pragma once

#include "platform/win/Forms.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/System.h"

#include <deque>
#include <functional>
#include <vector>

// The page orientation of a print job; declared here because the printer set-up
// request carries it, below the printer object.
enum TPrinterOrientation { poPortrait, poLandscape };
KW_ENUM_INFO(TPrinterOrientation, poPortrait, poLandscape)

// --- options the dialogs carry ------------------------------------------------
enum TOpenOption {
    ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, ofAllowMultiSelect,
    ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
    ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify,
    ofEnableSizing, ofDontAddToRecent, ofForceShowHidden
};
KW_ENUM_INFO(TOpenOption, ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
             ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware,
             ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog,
             ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden)
using TOpenOptions = TSet<TOpenOption>;

enum TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
KW_ENUM_INFO(TColorDialogOption, cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor)
using TColorDialogOptions = TSet<TColorDialogOption>;

enum TFontDialogOption {
    fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly, fdForceFontExist, fdNoFaceSel, fdNoOEMFonts, fdNoSimulations,
    fdNoSizeSel, fdNoStyleSel, fdNoVectorFonts, fdShowHelp, fdWysiwyg, fdLimitSize, fdScalableOnly, fdApplyButton
};
KW_ENUM_INFO(TFontDialogOption, fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly, fdForceFontExist, fdNoFaceSel,
             fdNoOEMFonts, fdNoSimulations, fdNoSizeSel, fdNoStyleSel, fdNoVectorFonts, fdShowHelp, fdWysiwyg,
             fdLimitSize, fdScalableOnly, fdApplyButton)
using TFontDialogOptions = TSet<TFontDialogOption>;

enum TPrintRange { prAllPages, prSelection, prPageNums };
KW_ENUM_INFO(TPrintRange, prAllPages, prSelection, prPageNums)
enum TPrintDialogOption { poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile };
KW_ENUM_INFO(TPrintDialogOption, poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile)
using TPrintDialogOptions = TSet<TPrintDialogOption>;

// --- requests -----------------------------------------------------------------
enum class TBoxIcon { None, Warning, Error, Information, Question };

// A message box. Buttons are listed as shown, by their results (mrOk ... mrYesToAll,
// which equal the Win32 IDOK ... IDNO); the answer is one of them.
struct TMessageBoxRequest {
    AnsiString Text;
    AnsiString Caption;
    TBoxIcon Icon = TBoxIcon::None;
    std::vector<TModalResult> Buttons{mrOk};
    int DefaultButton = 0;   // index into Buttons
    int X = -1, Y = -1;      // top-left on the screen; -1: centred
    UINT Flags = MB_OK;      // the same box in MB_ flags
};

struct TInputQueryRequest {
    AnsiString Caption;
    AnsiString Prompt;
    AnsiString Value;        // in: the initial text; out: the text entered
};

enum class TFileDialogKind { Open, Save };
struct TFileDialogRequest {
    TFileDialogKind Kind = TFileDialogKind::Open;
    AnsiString Title;
    AnsiString Filter;       // "text|mask|text|mask", masks like "*.a;*.b"
    int FilterIndex = 1;     // 1-based; in and out
    AnsiString DefaultExt;   // without the dot
    AnsiString InitialDir;
    AnsiString FileName;     // in and out
    TOpenOptions Options;
};

struct TColorRequest {
    TColor Color = clBlack;            // in: an RGB colour; out: the choice
    std::vector<TColor> CustomColors;  // sixteen RGB colours, in and out
    TColorDialogOptions Options;
};

struct TFontRequest {
    AnsiString Name;
    int Size = 8;            // points
    TFontStyles Style;
    TColor Color = clWindowText;
    TFontDialogOptions Options;
};

struct TPrintRequest {
    TPrintDialogOptions Options;
    int FromPage = 0, ToPage = 0, MinPage = 0, MaxPage = 0;
    TPrintRange PrintRange = prAllPages;
    int Copies = 1;
};

struct TPrinterSetupRequest {
    int PrinterIndex = -1;   // in and out
    TPrinterOrientation Orientation = poPortrait;
};

struct THelpRequest {
    AnsiString HelpFile;
    int Context = 0;
    std::function<bool()> Perform;
};

struct TOpenUrlRequest {
    AnsiString Url;
    std::function<bool()> Perform;
};

struct TMailRequest {
    AnsiString Subject;
    AnsiString Attachment;
    std::function<int()> Perform;   // 0 when sent, else the error code
};

// ShowModal of a form, known by its Name (or, without one, its class name).
struct TModalFormRequest {
    TCustomForm* Form = nullptr;
    AnsiString FormName;
};
struct TModalFormAnswer {
    bool Scripted = false;                      // false: the form runs as usual
    TModalResult Result = mrCancel;             // returned at once when WhileUp is empty
    std::function<void(TCustomForm*)> WhileUp;  // runs once the form is up
};

class TDialogService {
public:
    virtual ~TDialogService() = default;
    virtual TModalResult MessageBox(const TMessageBoxRequest& Request) = 0;
    virtual bool InputQuery(TInputQueryRequest& Request) = 0;
    virtual bool FileDialog(TFileDialogRequest& Request) = 0;
    virtual bool ColorDialog(TColorRequest& Request) = 0;
    virtual bool FontDialog(TFontRequest& Request) = 0;
    virtual bool PrintDialog(TPrintRequest& Request) = 0;
    virtual bool PrinterSetupDialog(TPrinterSetupRequest& Request) = 0;
    virtual bool Help(const THelpRequest& Request) = 0;
    virtual bool OpenUrl(const TOpenUrlRequest& Request) = 0;
    virtual int SendMail(const TMailRequest& Request) = 0;
    virtual TModalFormAnswer ShowModal(const TModalFormRequest& Request) = 0;
};

// The service in force: the one installed, else the system's.
TDialogService& DialogService();
TDialogService& SystemDialogService();
// Installs a service (nullptr: the system's again); returns the previous one.
TDialogService* SetDialogService(TDialogService* Service);

// Nobody can answer a real dialog when the program runs without a visible
// screen (the offscreen platform, or no windowing system): there the system
// service raises EDialogUnanswered at once instead of blocking. A test that
// drives the real drawn boxes with queued input allows them here.
class EDialogUnanswered : public Exception {
public:
    using Exception::Exception;
};
bool DialogsUnattended();
void AllowUnattendedDialogs(bool Allow);
bool UnattendedDialogsAllowed();

// Runs a scripted WhileUp for a modal form that is up: the callback, then
// everything it queued. A form still waiting for an answer after that would
// block the test: it is cancelled and the script is told.
void RunWhileModal(const TModalFormAnswer& Answer, TCustomForm* Form);

// --- the scripted service -------------------------------------------------------
// Answers come from an ordered queue; every call takes the next answer, which
// must be for the same service (and form name). An unexpected call, an answer
// not among a box's buttons, or a call with the queue empty is a failure; the
// call then returns at once with its safe answer (Cancel, No, false). Answers
// still queued at the end are failures too (CheckLeftovers).
class TScriptedDialogs : public TDialogService {
public:
    enum class TKind { MessageBox, InputQuery, FileDialog, Color, Font, Print, PrinterSetup, Help, OpenUrl, Mail, Modal };
    struct TAnswer {
        TKind Kind;
        AnsiString FormName;
        DWORD PumpMs = 0;
        std::function<int(void*)> Answer;
        std::function<void(TCustomForm*)> WhileUp;
        // Before answering, lets Ms milliseconds of the fake clock pass with
        // messages, timers and worker hand-overs served (needs AdvanceClock).
        TAnswer& AfterMs(DWORD Ms) {
            PumpMs = Ms;
            return *this;
        }
    };

    TScriptedDialogs();
    ~TScriptedDialogs() override;

    TAnswer& AnswerMessageBox(TModalResult Result);
    TAnswer& AnswerMessageBox(std::function<TModalResult(const TMessageBoxRequest&)> Answer);
    TAnswer& AnswerInputQuery(bool Ok, const AnsiString& Value);
    TAnswer& AnswerInputQuery(std::function<bool(TInputQueryRequest&)> Answer);
    // Name "" keeps the request's name; FilterIndex 0 keeps the request's index.
    TAnswer& AnswerFileDialog(bool Ok, const AnsiString& FileName = "", int FilterIndex = 0);
    TAnswer& AnswerFileDialog(std::function<bool(TFileDialogRequest&)> Answer);
    TAnswer& AnswerColor(bool Ok, TColor Color = clBlack);
    TAnswer& AnswerColor(std::function<bool(TColorRequest&)> Answer);
    TAnswer& AnswerFont(std::function<bool(TFontRequest&)> Answer);
    TAnswer& AnswerPrint(std::function<bool(TPrintRequest&)> Answer);
    TAnswer& AnswerPrinterSetup(std::function<bool(TPrinterSetupRequest&)> Answer);
    TAnswer& AnswerHelp(bool Shown);
    TAnswer& AnswerOpenUrl(bool Opened);
    TAnswer& AnswerMail(int Result);
    // ShowModal of the named form returns Result without showing it.
    TAnswer& AnswerModal(const AnsiString& FormName, TModalResult Result);
    // ShowModal of the named form shows it and runs WhileUp inside its loop.
    TAnswer& WhileModal(const AnsiString& FormName, std::function<void(TCustomForm*)> WhileUp);

    // Every call, one line each ("MessageBox Caption|Text", "Modal Name", ...).
    const std::vector<AnsiString>& Log() const { return FLog; }
    const std::vector<AnsiString>& Failures() const { return FFailures; }
    // Reports each answer left unused as a failure and drops it.
    void CheckLeftovers();
    size_t Pending() const { return FQueue.size(); }

    // Called with each failure as it happens (a test reports it there).
    std::function<void(const AnsiString&)> OnFailure;
    // Advances the test's fake clock (AfterMs pumps through it).
    std::function<void(DWORD Ms)> AdvanceClock;

    TModalResult MessageBox(const TMessageBoxRequest& Request) override;
    bool InputQuery(TInputQueryRequest& Request) override;
    bool FileDialog(TFileDialogRequest& Request) override;
    bool ColorDialog(TColorRequest& Request) override;
    bool FontDialog(TFontRequest& Request) override;
    bool PrintDialog(TPrintRequest& Request) override;
    bool PrinterSetupDialog(TPrinterSetupRequest& Request) override;
    bool Help(const THelpRequest& Request) override;
    bool OpenUrl(const TOpenUrlRequest& Request) override;
    int SendMail(const TMailRequest& Request) override;
    TModalFormAnswer ShowModal(const TModalFormRequest& Request) override;

    void Fail(const AnsiString& Text);

private:
    TAnswer& Add(TKind Kind, std::function<int(void*)> Answer);
    // Takes the next answer if it is for Kind (and form), pumping first; false after a failure.
    bool Take(TKind Kind, const AnsiString& What, const AnsiString& FormName, TAnswer& Out);
    void Pump(DWORD Ms);
    std::deque<TAnswer> FQueue;
    std::vector<AnsiString> FLog;
    std::vector<AnsiString> FFailures;
};
