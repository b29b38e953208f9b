// DialogService: the service in force, the unattended rule and the scripted
// service that tests answer dialogs with.
#include "platform/win/DialogService.h"

#include "platform/win/WinUser.h"

#include <QGuiApplication>

#include <algorithm>

namespace {
// Null means SystemDialogService() answers. The pointer is not owned: nothing here deletes it, so
// whoever installs a service must keep it alive until another takes its place.
TDialogService* gService = nullptr;
// Only stored and handed back here. DialogsUnattended() does not consult it, so a caller that
// cares about both must ask both.
bool gAllowUnattended = false;

const char* KindName(TScriptedDialogs::TKind Kind) {
    switch (Kind) {
    case TScriptedDialogs::TKind::MessageBox: return "MessageBox";
    case TScriptedDialogs::TKind::InputQuery: return "InputQuery";
    case TScriptedDialogs::TKind::FileDialog: return "FileDialog";
    case TScriptedDialogs::TKind::Color: return "ColorDialog";
    case TScriptedDialogs::TKind::Font: return "FontDialog";
    case TScriptedDialogs::TKind::Print: return "PrintDialog";
    case TScriptedDialogs::TKind::PrinterSetup: return "PrinterSetupDialog";
    case TScriptedDialogs::TKind::Help: return "Help";
    case TScriptedDialogs::TKind::OpenUrl: return "OpenUrl";
    case TScriptedDialogs::TKind::Mail: return "SendMail";
    case TScriptedDialogs::TKind::Modal: return "Modal";
    }
    return "?";
}

AnsiString Describe(const TScriptedDialogs::TAnswer& A) {
    AnsiString s = KindName(A.Kind);
    if (!A.FormName.IsEmpty()) s += AnsiString(" ") + A.FormName;
    return s;
}

// What a box answers when nobody may choose: the way out that changes least.
TModalResult SafeAnswer(const TMessageBoxRequest& R) {
    // The order is the rule: Yes/No/Cancel gives mrCancel, Yes/No gives mrNo, and a lone OK gives
    // mrOk.
    for (TModalResult r : {mrCancel, mrNo, mrOk})
        if (std::find(R.Buttons.begin(), R.Buttons.end(), r) != R.Buttons.end()) return r;
    // With none of the three present the last button is taken. An empty list must be tested first,
    // because back() on an empty container is undefined.
    return R.Buttons.empty() ? mrCancel : R.Buttons.back();
}
}  // namespace

// Resolved on every call, so a swap takes effect at the next request. A reference kept across
// SetDialogService() would still point at the old service.
TDialogService& DialogService() { return gService ? *gService : SystemDialogService(); }

// Returns the previous raw pointer, null if the system service was in force. Passing that value
// back restores the earlier state, so replacements can be nested.
TDialogService* SetDialogService(TDialogService* Service) {
    TDialogService* old = gService;
    gService = Service;
    return old;
}

bool DialogsUnattended() {
    if (!WindowingSystemRunning()) return true;
    QString platform = QGuiApplication::platformName();
    // These two Qt platforms show no windows on a screen, so a dialog there would wait for a user
    // who cannot see it.
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void AllowUnattendedDialogs(bool Allow) { gAllowUnattended = Allow; }
bool UnattendedDialogsAllowed() { return gAllowUnattended; }

// Runs the script against the open form, lets pending messages take effect, and cancels the form
// if neither gave it a modal result. An empty WhileUp skips straight to the messages.
void RunWhileModal(const TModalFormAnswer& Answer, TCustomForm* Form) {
    if (Answer.WhileUp) Answer.WhileUp(Form);
    // The script may have destroyed the form, so it must be checked before any further use.
    if (!ControlAlive(Form)) return;
    if (Application) Application->ProcessMessages();
    // Message handlers can also destroy the form, hence the second check ahead of ModalResult(). A
    // result other than mrNone means the script has already ended the dialog.
    if (!ControlAlive(Form) || Form->ModalResult() != mrNone) return;
    AnsiString name = Form->Name().IsEmpty() ? AnsiString(Form->ClassName()) : Form->Name();
    // The failure can be recorded only when the service in force is a scripted one; the form is
    // cancelled either way.
    if (auto* scripted = dynamic_cast<TScriptedDialogs*>(&DialogService()))
        scripted->Fail("Modal " + name + " is still up after its script: cancelled");
    Form->SetModalResult(mrCancel);
}

// ===========================================================================
// TScriptedDialogs

TScriptedDialogs::TScriptedDialogs() = default;
// Leftover answers are not reported on destruction, so a test has to call CheckLeftovers() itself.
TScriptedDialogs::~TScriptedDialogs() = default;

// The text is stored before the callback runs, so it stays in FFailures even if OnFailure throws.
void TScriptedDialogs::Fail(const AnsiString& Text) {
    FFailures.push_back(Text);
    if (OnFailure) OnFailure(Text);
}

// Reports one failure per unused answer and empties the queue, so a second call straight after
// adds nothing.
void TScriptedDialogs::CheckLeftovers() {
    while (!FQueue.empty()) {
        Fail("Answer never asked for: " + Describe(FQueue.front()));
        FQueue.pop_front();
    }
}

// The reference is to the queued entry itself, which lets callers fill in FormName, WhileUp or
// PumpMs afterwards. It must not be used once Take() has removed the entry.
TScriptedDialogs::TAnswer& TScriptedDialogs::Add(TKind Kind, std::function<int(void*)> Answer) {
    FQueue.push_back(TAnswer{Kind, AnsiString(), 0, std::move(Answer), {}});
    return FQueue.back();
}

void TScriptedDialogs::Pump(DWORD Ms) {
    if (!AdvanceClock) {
        // The wait is skipped but Take() carries on, so the answer is still delivered after this
        // failure.
        Fail("An answer waits " + IntToStr(static_cast<int>(Ms)) + " ms but the script has no clock");
        return;
    }
    // Timers have a 10 ms minimum, so 10 ms steps let each one fire in turn.
    for (DWORD done = 0; done < Ms;) {
        // The last step is cut to what remains: 25 ms runs as 10, 10 and 5.
        DWORD step = std::min<DWORD>(10, Ms - done);
        AdvanceClock(step);
        done += step;
        if (Application) Application->ProcessMessages();
    }
}

// Answers are used strictly in the order queued. Each request is logged first, so FLog also holds
// those that fail.
bool TScriptedDialogs::Take(TKind Kind, const AnsiString& What, const AnsiString& FormName, TAnswer& Out) {
    FLog.push_back(What);
    if (FQueue.empty()) {
        Fail("Unexpected " + What + ": no answer left");
        return false;
    }
    TAnswer& next = FQueue.front();
    // Form names are compared for modal forms only. On a mismatch the entry stays at the front, so
    // a later request that fits can still use it.
    if (next.Kind != Kind || (Kind == TKind::Modal && next.FormName != FormName)) {
        Fail("Unexpected " + What + ": the script expects " + Describe(next));
        return false;
    }
    // The entry is moved out and popped before pumping, because a handler run by Pump() may open
    // another dialog and re-enter Take(), which must then see the next answer.
    Out = std::move(next);
    FQueue.pop_front();
    if (Out.PumpMs) Pump(Out.PumpMs);
    return true;
}

// --- answers --------------------------------------------------------------------
TScriptedDialogs::TAnswer& TScriptedDialogs::AnswerMessageBox(TModalResult Result) {
    // Whether the box really has this button is checked later, in MessageBox().
    return Add(TKind::MessageBox, [Result](void*) { return Result; });
}

TScriptedDialogs::TAnswer& TScriptedDialogs::AnswerMessageBox(
    std::function<TModalResult(const TMessageBoxRequest&)> Answer) {
    // One queue serves all kinds, so requests travel as void*. The cast back is valid because
    // Take() hands out an entry only when its Kind matches.
    return Add(TKind::MessageBox,
               [Answer](void* r) { return Answer(*static_cast<const TMessageBoxRequest*>(r)); });
}

TScriptedDialogs::TAnswer& TScriptedDialogs::AnswerInputQuery(bool Ok, const AnsiString& Value) {
    return AnswerInputQuery([Ok, Value](TInputQueryRequest& r) {
        // A refused query leaves the request's value as it was.
        if (Ok) r.Value = Value;
        return Ok;
    });
}

TScriptedDialogs::TAnswer& TScriptedDialogs::AnswerInputQuery(std::function<bool(TInputQueryRequest&)> Answer) {
    return Add(TKind::InputQuery, [Answer](void* r) { return int(Answer(*static_cast<TInputQueryRequest*>(r))); });
}

TScriptedDialogs::TAnswer& TScriptedDialogs::AnswerFileDialog(bool Ok, const AnsiString& FileName, int FilterIndex) {
    return AnswerFileDialog([Ok, FileName, FilterIndex](TFileDialogRequest& r) {
        // An empty name or an index of 0 or less keeps what the request already holds, even when
        // the dialog is accepted.
        if (Ok && !FileName.IsEmpty()) r.FileName = FileName;
        if (Ok && FilterIndex > 0) r.FilterIndex = FilterIndex;
        return Ok;
    });
}

TScriptedDialogs::TAnswer& TScriptedDialogs::AnswerFileDialog(std::function<bool(TFileDialogRequest&)> Answer) {
    return Add(TKind::FileDialog, [Answer](void* r) { return int(Answer(*static_cast<TFileDialogRequest*>(r))); });
}

TScriptedDialogs::TAnswer& TScriptedDialogs::AnswerColor(bool Ok, TColor Color) {
    return AnswerColor([Ok, Color](TColorRequest& r) {
        if (Ok) r.Color = Color;
        return Ok;
    });
}

TScriptedDialogs::TAnswer& TScriptedDialogs::AnswerColor(std::function<bool(TColorRequest&)> Answer) {
    return Add(TKind::Color, [Answer](void* r) { return int(Answer(*static_cast<TColorRequest*>(r))); });
}

TScriptedDialogs::TAnswer& TScriptedDialogs::AnswerFont(std::function<bool(TFontRequest&)> Answer) {
    return Add(TKind::Font, [Answer](void* r) { return int(Answer(*static_cast<TFontRequest*>(r))); });
}

TScriptedDialogs::TAnswer& TScriptedDialogs::AnswerPrint(std::function<bool(TPrintRequest&)> Answer) {
    return Add(TKind::Print, [Answer](void* r) { return int(Answer(*static_cast<TPrintRequest*>(r))); });
}

TScriptedDialogs::TAnswer& TScriptedDialogs::AnswerPrinterSetup(std::function<bool(TPrinterSetupRequest&)> Answer) {
    return Add(TKind::PrinterSetup,
               [Answer](void* r) { return int(Answer(*static_cast<TPrinterSetupRequest*>(r))); });
}

TScriptedDialogs::TAnswer& TScriptedDialogs::AnswerHelp(bool Shown) {
    return Add(TKind::Help, [Shown](void*) { return int(Shown); });
}

TScriptedDialogs::TAnswer& TScriptedDialogs::AnswerOpenUrl(bool Opened) {
    return Add(TKind::OpenUrl, [Opened](void*) { return int(Opened); });
}

TScriptedDialogs::TAnswer& TScriptedDialogs::AnswerMail(int Result) {
    return Add(TKind::Mail, [Result](void*) { return Result; });
}

TScriptedDialogs::TAnswer& TScriptedDialogs::AnswerModal(const AnsiString& FormName, TModalResult Result) {
    TAnswer& a = Add(TKind::Modal, [Result](void*) { return Result; });
    a.FormName = FormName;
    return a;
}

TScriptedDialogs::TAnswer& TScriptedDialogs::WhileModal(const AnsiString& FormName,
                                                         std::function<void(TCustomForm*)> WhileUp) {
    // Answer stays empty here, so WhileUp must hold a callable: ShowModal() tests it first and
    // would otherwise invoke the empty Answer.
    TAnswer& a = Add(TKind::Modal, {});
    a.FormName = FormName;
    a.WhileUp = std::move(WhileUp);
    return a;
}

// --- the services ---------------------------------------------------------------
TModalResult TScriptedDialogs::MessageBox(const TMessageBoxRequest& Request) {
    TAnswer a;
    if (!Take(TKind::MessageBox, "MessageBox " + Request.Caption + "|" + Request.Text, "", a))
        return SafeAnswer(Request);
    // The const_cast only fits the void* parameter; the wrappers made by AnswerMessageBox() ignore
    // the pointer or turn it back into a const reference.
    auto result = static_cast<TModalResult>(a.Answer(const_cast<TMessageBoxRequest*>(&Request)));
    // A scripted mrOk for a Yes/No box is recorded as a failure and the caller receives mrNo
    // instead.
    if (std::find(Request.Buttons.begin(), Request.Buttons.end(), result) == Request.Buttons.end()) {
        Fail("MessageBox " + Request.Caption + "|" + Request.Text + " has no button " + IntToStr(result));
        return SafeAnswer(Request);
    }
    return result;
}

bool TScriptedDialogs::InputQuery(TInputQueryRequest& Request) {
    TAnswer a;
    // With no fitting answer the query counts as refused and the request is left untouched.
    if (!Take(TKind::InputQuery, "InputQuery " + Request.Caption + "|" + Request.Prompt, "", a)) return false;
    return a.Answer(&Request) != 0;
}

bool TScriptedDialogs::FileDialog(TFileDialogRequest& Request) {
    TAnswer a;
    // Every kind other than Open is logged as SaveDialog.
    AnsiString what = AnsiString(Request.Kind == TFileDialogKind::Open ? "OpenDialog " : "SaveDialog ") + Request.Filter;
    if (!Take(TKind::FileDialog, what, "", a)) return false;
    return a.Answer(&Request) != 0;
}

bool TScriptedDialogs::ColorDialog(TColorRequest& Request) {
    TAnswer a;
    if (!Take(TKind::Color, "ColorDialog", "", a)) return false;
    return a.Answer(&Request) != 0;
}

bool TScriptedDialogs::FontDialog(TFontRequest& Request) {
    TAnswer a;
    if (!Take(TKind::Font, "FontDialog " + Request.Name, "", a)) return false;
    return a.Answer(&Request) != 0;
}

bool TScriptedDialogs::PrintDialog(TPrintRequest& Request) {
    TAnswer a;
    if (!Take(TKind::Print, "PrintDialog", "", a)) return false;
    return a.Answer(&Request) != 0;
}

bool TScriptedDialogs::PrinterSetupDialog(TPrinterSetupRequest& Request) {
    TAnswer a;
    if (!Take(TKind::PrinterSetup, "PrinterSetupDialog", "", a)) return false;
    return a.Answer(&Request) != 0;
}

bool TScriptedDialogs::Help(const THelpRequest& Request) {
    TAnswer a;
    if (!Take(TKind::Help, "Help " + Request.HelpFile + "|" + IntToStr(Request.Context), "", a)) return false;
    // Null is enough because the function queued by AnswerHelp() ignores its argument.
    return a.Answer(nullptr) != 0;
}

bool TScriptedDialogs::OpenUrl(const TOpenUrlRequest& Request) {
    TAnswer a;
    if (!Take(TKind::OpenUrl, "OpenUrl " + Request.Url, "", a)) return false;
    return a.Answer(nullptr) != 0;
}

int TScriptedDialogs::SendMail(const TMailRequest& Request) {
    TAnswer a;
    // The fallback is 1 rather than 0, since this service returns an int that is passed on
    // unchanged, not a yes or no.
    if (!Take(TKind::Mail, "SendMail " + Request.Subject + "|" + Request.Attachment, "", a)) return 1;
    return a.Answer(nullptr);
}

TModalFormAnswer TScriptedDialogs::ShowModal(const TModalFormRequest& Request) {
    TModalFormAnswer answer;
    // Set before Take(), so a form with no fitting answer still comes back marked as scripted,
    // with the other fields at their defaults.
    answer.Scripted = true;
    TAnswer a;
    if (!Take(TKind::Modal, "Modal " + Request.FormName, Request.FormName, a)) return answer;
    // The script is handed over, not run, because it needs the form, which RunWhileModal()
    // receives together with this answer. Result keeps its default in that case.
    if (a.WhileUp)
        answer.WhileUp = std::move(a.WhileUp);
    else
        answer.Result = static_cast<TModalResult>(a.Answer(nullptr));
    return answer;
}
