// Tests of the dialog service: scripted answers taken in order, failures on
// surprises and on answers left over, fast failure where nobody can answer,
// the fake clock pumped before an answer, and ShowModal answered by form name
// (also nested); links, mail and help go the same road.
#include "platform/win/DialogService.h"
#include "platform/services/Dialogs.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Forms.h"
#include "platform/kernel/WinBase.h"

#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts each dialog entry point through a scripted service and checks what the caller gets back,
// what lands in the log and which answers remain. A script object becomes the current service
// while it lives: calls made meanwhile take their answers from the front of its queue, and its
// destruction brings the earlier service back. Tests that expect a complaint use the collecting
// variant and read its failures, the others let a complaint fail the test. Forms are matched by
// component name, so they are named before ShowModal is called.
std::vector<std::string> Strings(const std::vector<AnsiString>& list) {
    std::vector<std::string> out;
    for (const AnsiString& s : list) out.emplace_back(s.c_str());
    return out;
}

// A scripted service whose failures are collected instead of failing the test.
class Collecting : public TScriptedDialogs {
public:
    // SetDialogService hands back the service it replaces, which the destructor reinstalls. Two of
    // these alive at once must therefore be destroyed in reverse order of creation.
    Collecting() { FPrevious = SetDialogService(this); }
    ~Collecting() override { SetDialogService(FPrevious); }

private:
    TDialogService* FPrevious;
};

// The form has no owner, so the test that asks for it must delete it. The name given here is the
// one AnswerModal and WhileModal entries are matched against.
TForm* NamedForm(const char* name) {
    TForm* f = NewForm<TForm>(nullptr);
    static_cast<TComponent*>(f)->SetName(name);   // as a form resource names it
    f->SetBorderStyle(bsNone);
    f->SetBounds(50, 50, 100, 60);
    return f;
}

TEST(DialogServiceTest, AnswersAreTakenInOrderAndEveryCallIsLogged) {
    ScriptedDialogs dialogs;
    // The queue is one sequence across all kinds of dialog, so these four entries have to stand in
    // the order of the calls below.
    dialogs.AnswerMessageBox(mrNo);
    dialogs.AnswerInputQuery(true, "");
    dialogs.AnswerModal("Settings", mrOk);
    dialogs.AnswerMessageBox(mrYes);

    EXPECT_EQ(MessageBox(nullptr, "Delete point?", "Question ...", MB_YESNO), IDNO);
    AnsiString value = "old";
    EXPECT_TRUE(InputQuery("Add new group", "Group name:", value));
    EXPECT_EQ(value, "");   // an empty answer comes back as it is
    TForm* form = NamedForm("Settings");
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(form->Visible());   // answered without being shown
    delete form;
    // MessageDlg draws on the same answers as MessageBox. Its log entry carries the caption
    // Confirm, which comes from mtConfirmation.
    EXPECT_EQ(MessageDlg("Apply Changes ?", mtConfirmation, mbYesNoCancel), mrYes);

    EXPECT_EQ(Strings(dialogs.Log()),
              (std::vector<std::string>{"MessageBox Question ...|Delete point?", "InputQuery Add new group|Group name:",
                                        "Modal Settings", "MessageBox Confirm|Apply Changes ?"}));
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST(DialogServiceTest, SurprisesFailAtOnceWithTheSafeAnswer) {
    struct Case {
        const char* name;
        std::function<void(TScriptedDialogs&)> script;
        std::function<int()> call;
        // When the script cannot answer, the caller gets the button that commits to least: IDNO
        // for yes/no, IDCANCEL where there is a cancel button, and IDOK only where OK is the sole
        // button.
        int expected;          // what the call returns
        const char* failure;   // part of the failure text
        // An answer meant for another service or form stays queued and counts as 1 here. An answer
        // of the right kind with an impossible button is used up, which leaves 0.
        size_t leftover;       // answers still queued afterwards
    } cases[] = {
        {"empty queue, yes/no box", [](TScriptedDialogs&) {},
         [] { return MessageBox(nullptr, "Are you sure?", "Questions", MB_YESNO); }, IDNO, "no answer left", 0},
        {"empty queue, OK box", [](TScriptedDialogs&) {}, [] { return MessageBox(nullptr, "x", "y", MB_OK); }, IDOK,
         "Unexpected MessageBox y|x", 0},
        {"wrong service", [](TScriptedDialogs& s) { s.AnswerMessageBox(mrOk); },
         [] {
             AnsiString v;
             // The cast lets a bool result share the int signature of the table, so a refused
             // query shows as 0.
             return int(InputQuery("Change Series Title", "New Series Title:", v));
         },
         0, "the script expects MessageBox", 1},
        {"wrong form", [](TScriptedDialogs& s) { s.AnswerModal("Pen", mrOk); },
         [] {
             TForm* f = NamedForm("Brush");
             int r = f->ShowModal();
             delete f;
             return r;
         },
         mrCancel, "expects Modal Pen", 1},
        {"answer is not a button of the box", [](TScriptedDialogs& s) { s.AnswerMessageBox(mrOk); },
         [] { return MessageBox(nullptr, "Save?", "Information...", MB_YESNOCANCEL); }, IDCANCEL, "has no button 1", 0},
    };
    for (const Case& c : cases) {
        // A new service for each row keeps the answers and failures of one case out of the next.
        Collecting s;
        c.script(s);
        EXPECT_EQ(c.call(), c.expected) << c.name;
        // This has to be an ASSERT, because the next check reads element 0.
        ASSERT_EQ(s.Failures().size(), 1u) << c.name;
        EXPECT_NE(std::string(s.Failures()[0].c_str()).find(c.failure), std::string::npos)
            << c.name << ": " << s.Failures()[0].c_str();
        EXPECT_EQ(s.Pending(), c.leftover) << c.name;
        s.CheckLeftovers();
        // Each answer left over adds one failure and is dropped from the queue. The wrong form row
        // goes from 1 failure to 2 and ends with nothing pending, while a row with no leftover
        // stays at 1.
        EXPECT_EQ(s.Failures().size(), 1 + c.leftover) << c.name;
        EXPECT_EQ(s.Pending(), 0u) << c.name;
    }
}

TEST(DialogServiceTest, TheTestHelperReportsSurprisesAndLeftovers) {
    // The inner braces end the life of the script inside the checked statement, so whatever its
    // destructor reports is caught here too. The macro wants exactly one non-fatal failure
    // containing the given text.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            ShowMessage("Incorrect value. Reason: empty");
        },
        "Unexpected MessageBox");
    // Nothing asks for the colour answer, so the failure arises only when the script goes out of
    // scope.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            dialogs.AnswerColor(false);
        },
        "Answer never asked for: ColorDialog");
    // The previous service is back afterwards.
    EXPECT_EQ(&DialogService(), &SystemDialogService());
}

TEST(DialogServiceTest, WithoutAScriptNobodyCanAnswerOnTheOffscreenScreen) {
    // Checked first and fatally, since on an attended screen the calls below could open a real
    // dialog and wait for a user.
    ASSERT_TRUE(DialogsUnattended());
    EXPECT_THROW(MessageBox(nullptr, "Check input value.", "Error.", MB_OK | MB_ICONERROR), EDialogUnanswered);
    TColorDialog dialog(nullptr);
    EXPECT_THROW(dialog.Execute(), EDialogUnanswered);
}

TEST(DialogServiceTest, LinksMailAndHelpRunTheirActionOnlyWithoutAScript) {
    int performed = 0;
    // Each request carries its own action, and all three count in the same variable. The mail
    // action returns 3 and the script later answers 0, so the result tells which of the two
    // replied.
    TOpenUrlRequest url{"https://example.org/", [&] { ++performed; return true; }};
    TMailRequest mail{"RazArade", "/tmp/chart.plot", [&] { ++performed; return 3; }};
    THelpRequest help{"RadOduv7.odu", 1488, [&] { ++performed; return true; }};

    EXPECT_TRUE(DialogService().OpenUrl(url));
    EXPECT_EQ(DialogService().SendMail(mail), 3);
    EXPECT_TRUE(DialogService().Help(help));
    EXPECT_EQ(performed, 3);

    // From here to the end of the test the script answers. The counter must stay at 3 although the
    // same requests are sent again.
    ScriptedDialogs dialogs;
    dialogs.AnswerOpenUrl(false);
    dialogs.AnswerMail(0);
    dialogs.AnswerHelp(true);
    EXPECT_FALSE(DialogService().OpenUrl(url));
    EXPECT_EQ(DialogService().SendMail(mail), 0);
    EXPECT_TRUE(DialogService().Help(help));
    EXPECT_EQ(performed, 3);
    EXPECT_EQ(Strings(dialogs.Log()),
              (std::vector<std::string>{"OpenUrl https://example.org/", "SendMail RazArade|/tmp/chart.plot",
                                        "Help RadOduv7.odu|1488"}));
}

TEST(DialogServiceTest, AnAnswerCanLetTheFakeClockRunFirst) {
    ULONGLONG now = 5000000;
    // The hook reads the local variable by reference, so advancing the clock is just adding to it.
    // For the same reason the hook is cleared before the test returns.
    SetTickCountHook([&] { return now; });
    TTimer timer(nullptr);
    struct Counter : TObject {
        int ticks = 0;
        void Tick(TObject*) { ++ticks; }
    } counter;
    timer.SetInterval(100);
    timer.SetOnTimer(TNotifyEvent(&counter, &Counter::Tick));
    {
        ScriptedDialogs dialogs;
        dialogs.AdvanceClock = [&](DWORD ms) { now += ms; };
        // With a 100 ms interval, 350 ms of fake time hold ticks at 100, 200 and 300, hence the 3
        // expected below.
        dialogs.AnswerMessageBox(mrOk).AfterMs(350);
        // Starts at -1 so that a callback that never ran cannot be mistaken for one that saw no
        // ticks.
        int ticksWhenAnswered = -1;
        dialogs.AnswerMessageBox([&](const TMessageBoxRequest&) {
            ticksWhenAnswered = counter.ticks;
            return mrOk;
        });
        MessageBox(nullptr, "TE Cooler not selected.\nAll corrections not be calculated.", "Information ...", MB_OK);
        EXPECT_EQ(counter.ticks, 3);
        MessageBox(nullptr, "Measuring failed. Check TE Cooler.", "Error.", MB_OK);
        EXPECT_EQ(ticksWhenAnswered, 3);   // no pumping without AfterMs
    }
    timer.SetEnabled(false);
    SetTickCountHook({});
}

TEST(DialogServiceTest, ModalFormsNestAndEachScriptRunsWhileItsFormIsUp) {
    ScriptedDialogs dialogs;
    TForm* editor = NamedForm("Editor");
    TForm* pen = NamedForm("PenEditor");
    TModalResult penResult = mrNone;
    bool editorWasUpForPen = false;
    TColor chosen = clNone;
    // This entry is taken first and is still running when the inner ShowModal takes the PenEditor
    // entry. Setting the modal result is what lets the outer ShowModal return.
    dialogs.WhileModal("Editor", [&](TCustomForm* f) {
        EXPECT_TRUE(f->Visible());
        penResult = pen->ShowModal();
        f->SetModalResult(mrOk);
    });
    dialogs.WhileModal("PenEditor", [&](TCustomForm* f) {
        // A form beneath a modal one stays visible but its window is disabled, and both halves are
        // checked while the inner form is up.
        editorWasUpForPen = editor->Visible() && !IsWindowEnabled(editor->Handle());
        TColorDialog colour(nullptr);
        colour.SetColor(clBlack);
        // The dialog starts from black, so red can only have come from the scripted answer.
        if (colour.Execute()) chosen = colour.Color();
        f->SetModalResult(mrYes);
    });
    dialogs.AnswerColor(true, clRed);

    EXPECT_EQ(editor->ShowModal(), mrOk);
    EXPECT_EQ(penResult, mrYes);
    EXPECT_TRUE(editorWasUpForPen);
    EXPECT_EQ(chosen, clRed);
    EXPECT_FALSE(editor->Visible());
    EXPECT_EQ(Strings(dialogs.Log()), (std::vector<std::string>{"Modal Editor", "Modal PenEditor", "ColorDialog"}));
    delete pen;
    delete editor;
}

TEST(DialogServiceTest, AFormStillUpAfterItsScriptIsCancelledNotWaitedFor) {
    TForm* form = NamedForm("Waiting");
    Collecting s;
    // The script sets no modal result. ShowModal must still return, with mrCancel and one recorded
    // failure, instead of looping for input that will not come.
    s.WhileModal("Waiting", [](TCustomForm*) {});
    EXPECT_EQ(form->ShowModal(), mrCancel);
    ASSERT_EQ(s.Failures().size(), 1u);
    EXPECT_NE(std::string(s.Failures()[0].c_str()).find("Modal Waiting is still up"), std::string::npos);

    // Input the script queued is handled before the form is judged.
    s.WhileModal("Waiting", [](TCustomForm* f) { PostMessage(f->Handle(), WM_CLOSE, 0, 0); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    // The result is mrCancel as before, but the count has not grown: the posted close ended the
    // form in the regular way.
    EXPECT_EQ(s.Failures().size(), 1u);
    delete form;
}

}  // namespace
