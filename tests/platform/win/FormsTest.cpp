// Tests of forms and the application object: close queries and close actions,
// modal loops (results, disabled owners, timers inside), deferred release,
// exception reporting through the error box, and the main form ending the run.
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/Forms.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/kernel/WinBase.h"

#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises forms by building them, posting messages or injecting keys, pumping the queue with
// ProcessMessages, ShowModal or Run, and checking what remains. The fixture supplies a fake clock,
// collects error boxes as strings and deletes its registered forms that are still alive when a
// test ends. Modal tests must arrange the ending beforehand, by a queued message, an idle handler
// or a timer, because ShowModal blocks until a result is set. The streaming tests write one form
// to memory and read it back into a second one for comparison.
class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetTickCountHook([this] { return FNow += 5; });   // time passes while loops wait
    }
    // Deletion comes first, then a last pump for messages still queued, and the clock hook goes
    // last. The hook captures this fixture, so it must not outlive it.
    void TearDown() override {
        // A test may already have freed a form, by caFree or Release for instance, so the list can
        // hold stale pointers. ControlAlive has to be asked before the delete, or such a form
        // would be deleted twice.
        for (TControl* c : FOwned)
            if (ControlAlive(c)) delete c;
        Application->ProcessMessages();
        SetTickCountHook({});
    }
    // Registers the form for deletion in TearDown, so callers do not free it themselves. It has no
    // border, which makes window and client coordinates coincide; only the left edge varies, so
    // that several forms can stand side by side.
    TForm* MakeForm(int left = 100) {
        TForm* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBorderStyle(bsNone);
        f->SetBounds(left, 100, 120, 80);
        return f;
    }

    // The fake tick count in milliseconds. Under the hook from SetUp a first reading gives 9000005
    // and the next 9000010; the timer test installs a hook that returns the value without stepping
    // it.
    ULONGLONG FNow = 9000000;
    std::vector<TControl*> FOwned;
    RecordedBoxes FRecorded;
    // Bound to a member of FRecorded, so it has to be declared after it. An entry reads title, a
    // bar, then the message text.
    std::vector<std::string>& FBoxes = FRecorded.Boxes;
};

// Event handlers need an object to live on.
struct Handlers : TObject {
    // What OnClose writes into its by-reference argument; a test that leaves it alone asks for
    // hiding.
    TCloseAction action = caHide;
    bool allow = true;
    // Counts OnClose calls, so a test can tell a refused close (0) from one that went through (1).
    int closes = 0;
    void OnClose(TObject*, TCloseAction& a) {
        ++closes;
        a = action;
    }
    void OnCloseQuery(TObject*, bool& can) { can = allow; }
};

// Runs four close scenarios from a table, with a new form and new handlers for each row. The query
// is asked first; only if it agrees does OnClose run and choose what becomes of the form.
TEST_F(FormsTest, CloseAsksFirstAndThenHidesFreesOrKeepsTheForm) {
    struct Case {
        const char* name;
        bool allow;
        // False leaves the handler's initial caHide in place, and the row's action column is then
        // not used.
        bool setAction;
        TCloseAction action;
        bool visibleAfter;
        bool aliveAfter;
    } cases[] = {
        {"default hides", true, false, caHide, false, true},
        {"free releases", true, true, caFree, false, false},
        {"none keeps it", true, true, caNone, true, true},
        {"query refuses", false, false, caHide, true, true},
    };
    for (const Case& c : cases) {
        TForm* f = MakeForm();
        Handlers h;
        h.allow = c.allow;
        if (c.setAction) h.action = c.action;
        f->OnClose = TCloseEvent(&h, &Handlers::OnClose);
        f->OnCloseQuery = TCloseQueryEvent(&h, &Handlers::OnCloseQuery);
        f->Show();
        Application->ProcessMessages();
        f->Close();
        // A form closed with caFree is not expected to be gone until the queue has been pumped, so
        // this must come before the ControlAlive check.
        Application->ProcessMessages();
        // A refused query must stop the close before OnClose: the last row has allow false and
        // expects 0 calls, the other three expect 1.
        EXPECT_EQ(h.closes, c.allow ? 1 : 0) << c.name;
        EXPECT_EQ(ControlAlive(f), c.aliveAfter) << c.name;
        // In the caFree row the pointer is dangling by now, so Visible may only be asked of a form
        // that is still alive.
        if (ControlAlive(f)) {
            EXPECT_EQ(f->Visible(), c.visibleAfter) << c.name;
        }
    }
}

TEST_F(FormsTest, CloseBoxOfTheWindowTakesTheSameWay) {
    TForm* f = MakeForm();
    Handlers h;
    f->OnClose = TCloseEvent(&h, &Handlers::OnClose);
    f->Show();
    Application->ProcessMessages();
    // SC_CLOSE is the command Windows sends for the close box and for Alt+F4. It has to end in the
    // same OnClose call as Close(), with no query handler set to refuse.
    PostMessage(f->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Application->ProcessMessages();
    EXPECT_EQ(h.closes, 1);
    EXPECT_TRUE(ControlAlive(f));
    EXPECT_FALSE(f->Visible());
}

// A form that ends its own modal loop when a message arrives.
class TAnswerForm : public TForm {
public:
    using TForm::TForm;
    // Starts as true so that the test's expectation of false can only be met if the message
    // handler really looked at the window while the loop was running.
    bool OwnerWasEnabled = true;
    HWND Owner = nullptr;
    void Dispatch(TMessage& m) override {
        // The sender puts the wanted modal result in WParam: posting mrYes there makes ShowModal
        // return mrYes. The other window's state is read first, while the modal loop still holds
        // it disabled.
        if (m.Msg == WM_USER + 7) {
            if (Owner) OwnerWasEnabled = IsWindowEnabled(Owner);
            SetModalResult(static_cast<TModalResult>(m.WParam));
            return;
        }
        TForm::Dispatch(m);
    }
};

TEST_F(FormsTest, ShowModalDisablesOtherWindowsAndReturnsTheResult) {
    TForm* main = MakeForm(10);
    main->Show();
    Application->ProcessMessages();
    auto* dlg = NewForm<TAnswerForm>(nullptr);
    FOwned.push_back(dlg);
    dlg->SetBorderStyle(bsNone);
    dlg->Owner = main->Handle();
    // Posted before the loop exists, the message waits in the queue until ShowModal pumps it.
    // Without it nothing would end the loop and the test would hang. Asking for Handle() also
    // creates the window the message is addressed to.
    PostMessage(dlg->Handle(), WM_USER + 7, mrYes, 0);
    EXPECT_EQ(dlg->ShowModal(), mrYes);
    EXPECT_FALSE(dlg->OwnerWasEnabled);
    // Disabling lasts only as long as the modal loop; once ShowModal has returned, the other
    // window must take input again.
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
    EXPECT_FALSE(dlg->Visible());   // hidden, not freed: the caller frees it
    EXPECT_TRUE(ControlAlive(dlg));

    // A second run of the same form works the same way.
    PostMessage(dlg->Handle(), WM_USER + 7, mrCancel, 0);
    EXPECT_EQ(dlg->ShowModal(), mrCancel);
    // Showing a visible form modally is an error.
    dlg->Show();
    EXPECT_THROW(dlg->ShowModal(), EInvalidOperation);
}

// A form that comes up hands the keyboard to its active control, else to the
// first control in tab order that can take it: what the user types goes there
// before any click. Disabled, hidden and tab-stop-less controls are passed by.
TEST_F(FormsTest, AFormThatComesUpFocusesItsActiveControlElseItsFirstTabStop) {
    struct Built {
        TForm* form;
        TEdit* disabled;
        TEdit* noTabStop;
        TEdit* first;
        TEdit* second;
    };
    auto build = [&](int left) {
        TForm* f = MakeForm(left);
        f->SetBounds(left, 100, 200, 160);
        auto* panel = new TPanel(f);   // a container in between, itself no tab stop
        panel->SetParent(f);
        panel->SetBounds(0, 0, 200, 160);
        auto edit = [&](int top) {
            auto* e = new TEdit(f);
            e->SetParent(panel);
            e->SetBounds(10, top, 100, 21);
            return e;
        };
        // Braced initialisers are evaluated left to right, so the edits are created in the order
        // of the fields and get tab places 0 to 3. The two unsuitable ones come first, which means
        // focus must skip places 0 and 1 and land on the edit at 55.
        Built b{f, edit(5), edit(30), edit(55), edit(80)};
        b.disabled->SetEnabled(false);
        b.noTabStop->SetTabStop(false);
        return b;
    };
    // Presses and releases a key, then pumps, so the character has reached the focused control
    // when the lambda returns. No control is named: the key goes wherever the focus is.
    auto type = [](WORD vk, char ch) {
        InputKey(vk, true, ch);
        InputKey(vk, false);
        Application->ProcessMessages();
    };

    Built plain = build(100);
    plain.form->Show();
    Application->ProcessMessages();
    EXPECT_EQ(GetFocus(), plain.first->Handle());
    EXPECT_EQ(plain.form->ActiveControl(), plain.first);
    type('7', '7');
    EXPECT_EQ(plain.first->Text(), "7");
    plain.form->Hide();
    Application->ProcessMessages();

    Built chosen = build(320);
    // Chosen before the form is shown, and it must win over the edit that comes earlier in tab
    // order.
    chosen.form->SetActiveControl(chosen.second);
    chosen.form->Show();
    Application->ProcessMessages();
    EXPECT_EQ(GetFocus(), chosen.second->Handle());
    chosen.form->Hide();
    Application->ProcessMessages();

    // A modal form the same: the first key typed inside its loop lands.
    auto* modal = NewForm<TAnswerForm>(nullptr);
    FOwned.push_back(modal);
    modal->SetBorderStyle(bsNone);
    modal->SetBounds(540, 100, 200, 100);
    auto* edit = new TEdit(modal);
    edit->SetParent(modal);
    edit->SetBounds(10, 10, 100, 21);
    // Works from the idle event because ShowModal does not return to the test while its loop runs.
    // Stage 0 notes the focus and types a 5, stage 1 posts the ending message, and later idles do
    // nothing.
    struct Typist : TObject {
        TForm* form = nullptr;
        HWND focus = nullptr;
        int stage = 0;
        void Idle(TObject*, bool& done) {
            done = true;
            // An idle call that comes before the form is up must not use up a stage, as the focus
            // would be read too early.
            if (!form->Showing()) return;
            if (stage == 0) {
                focus = GetFocus();
                InputKey('5', true, '5');
                InputKey('5', false);
            } else if (stage == 1) {
                // The next idle: the key and its character are handled.
                PostMessage(form->Handle(), WM_USER + 7, mrOk, 0);
            }
            ++stage;
        }
    } typist;
    typist.form = modal;
    Application->OnIdle = TIdleEvent(&typist, &Typist::Idle);
    EXPECT_EQ(modal->ShowModal(), mrOk);
    // The handler lives on a local object, so the shared Application must let go of it before the
    // test returns.
    Application->OnIdle = nullptr;
    EXPECT_EQ(typist.focus, edit->Handle());
    EXPECT_EQ(edit->Text(), "5");
}

// Checks the timer against a clock that only idle calls move, 10 ms at a time. The upper limits of
// 420 and 120 leave room for one or two such steps after the 400 and 100 ms intervals have passed.
TEST_F(FormsTest, TimersKeepFiringInsideModalLoopsAndAnIntervalChangeAppliesNextTick) {
    auto* dlg = NewForm<TAnswerForm>(nullptr);
    FOwned.push_back(dlg);
    dlg->SetBorderStyle(bsNone);
    struct Ticker : TObject {
        // The loop's idle time drives the test clock instead of waiting.
        void Idle(TObject*, bool& done) {
            *now += 10;
            // Not done means the loop calls idle again rather than waiting for a message;
            // otherwise the clock would stand still and the timer would never come due.
            done = false;
        }
        TTimer* timer = nullptr;
        TForm* form = nullptr;
        std::vector<ULONGLONG> ticks;
        ULONGLONG* now = nullptr;
        void Tick(TObject*) {
            ticks.push_back(*now);
            if (ticks.size() == 1) timer->SetInterval(100);   // 400 -> 100 from the next tick
            // The third tick is the only thing that ends this modal loop, and that is why exactly
            // three ticks are expected.
            if (ticks.size() == 3) form->SetModalResult(mrOk);
        }
    } ticker;
    TTimer timer(nullptr);
    ticker.timer = &timer;
    ticker.form = dlg;
    ticker.now = &FNow;
    timer.SetInterval(400);
    timer.SetOnTimer(TNotifyEvent(&ticker, &Ticker::Tick));
    // Replaces the stepping hook from SetUp. If reading the clock still moved it, the distances
    // between ticks would depend on how often the loop looks at the time.
    SetTickCountHook([this] { return FNow; });
    Application->OnIdle = TIdleEvent(&ticker, &Ticker::Idle);
    ULONGLONG start = FNow;
    EXPECT_EQ(dlg->ShowModal(), mrOk);
    Application->OnIdle = nullptr;
    ASSERT_EQ(ticker.ticks.size(), 3u);
    EXPECT_GE(ticker.ticks[0] - start, 400u);
    EXPECT_LT(ticker.ticks[0] - start, 420u);
    EXPECT_GE(ticker.ticks[1] - ticker.ticks[0], 100u);
    EXPECT_LT(ticker.ticks[1] - ticker.ticks[0], 120u);
    timer.SetEnabled(false);
}

TEST_F(FormsTest, AFormReleasingItselfFromItsOwnHandlerIsFreedAfterwards) {
    class TSelfRelease : public TForm {
    public:
        using TForm::TForm;
        bool AfterRelease = false;
        void Dispatch(TMessage& m) override {
            if (m.Msg == WM_USER + 3) {
                Release();
                AfterRelease = true;   // the form is still there for the rest of its handler
                return;
            }
            TForm::Dispatch(m);
        }
    };
    auto* f = NewForm<TSelfRelease>(nullptr);
    FOwned.push_back(f);
    f->Show();
    Application->ProcessMessages();
    PostMessage(f->Handle(), WM_USER + 3, 0, 0);
    Application->ProcessMessages();
    EXPECT_FALSE(ControlAlive(f));
}

// Three handlers fail in one pump: a conversion error, an EAbort and a standard C++ exception. The
// first and the last must each give one box, in that order; the EAbort between them gives none.
TEST_F(FormsTest, ErrorsInHandlersShowTheBoxWithTheTitleAndTheSilentOneShowsNothing) {
    AnsiString savedTitle = Application->Title;
    Application->Title = "KW4170 Operation Programm";
    class TFailing : public TForm {
    public:
        using TForm::TForm;
        void Dispatch(TMessage& m) override {
            if (m.Msg == WM_USER + 1) throw EConvertError("'abc' is not a valid floating point value");
            if (m.Msg == WM_USER + 2) throw EAbort("");
            if (m.Msg == WM_USER + 4) throw std::runtime_error("foreign");
            TForm::Dispatch(m);
        }
    };
    auto* f = NewForm<TFailing>(nullptr);
    FOwned.push_back(f);
    f->Show();
    Application->ProcessMessages();
    PostMessage(f->Handle(), WM_USER + 1, 0, 0);
    PostMessage(f->Handle(), WM_USER + 2, 0, 0);
    PostMessage(f->Handle(), WM_USER + 4, 0, 0);
    Application->ProcessMessages();
    EXPECT_EQ(FBoxes, (std::vector<std::string>{"KW4170 Operation Programm|'abc' is not a valid floating point value",
                                                "KW4170 Operation Programm|foreign"}));
    EXPECT_TRUE(ControlAlive(f));   // the window stays
    Application->Title = savedTitle;
}

TEST_F(FormsTest, AFailingOnCreateIsReportedAndTheFormStillComesUp) {
    struct Creator : TObject {
        void Create(TObject*) { throw Exception("no settings"); }
    } creator;
    class TLate : public TForm {
    public:
        using TForm::TForm;
    };
    // Made with plain new instead of NewForm, so that OnCreate is attached before
    // AfterConstruction is called by hand.
    auto* f = new TLate(nullptr);
    FOwned.push_back(f);
    f->OnCreate = TNotifyEvent(&creator, &Creator::Create);
    f->AfterConstruction();
    EXPECT_EQ(FBoxes.size(), 1u);
    f->Show();
    Application->ProcessMessages();
    EXPECT_TRUE(f->Showing());
}

TEST_F(FormsTest, ClosingTheMainFormEndsTheApplication) {
    TApplication* saved = Application;
    {
        TApplication app(nullptr);
        // The global is switched to the local object while it runs and must be put back
        // afterwards, as TearDown and the other tests use Application.
        Application = &app;
        TForm* main = nullptr;
        app.CreateForm(main);
        main->SetBorderStyle(bsNone);
        EXPECT_EQ(app.MainForm(), main);
        PostMessage(nullptr, WM_NULL, 0, 0);
        main->Show();
        app.ProcessMessages();
        // Queued before Run so that its loop finds the close request; nothing else in the test
        // would end it.
        PostMessage(main->Handle(), WM_CLOSE, 0, 0);
        app.Run();   // returns once the main form closed
        EXPECT_TRUE(app.Terminated());
    }
    Application = saved;
    // The quit message of that run is not left for the next loop.
    MSG m;
    while (PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

TEST_F(FormsTest, AFormPlacedInAPanelBecomesABorderlessChildFillingIt) {
    TForm* host = MakeForm();
    host->SetBounds(0, 0, 300, 200);
    auto* panel = new TPanel(host);
    panel->SetParent(host);
    panel->SetBounds(50, 40, 200, 120);
    // Without the outer bevel the whole 200 by 120 panel is free for the aligned form, which the
    // exact bounds check below relies on.
    panel->SetBevelOuter(bvNone);
    host->Show();
    Application->ProcessMessages();
    TForm* inner = NewForm<TForm>(nullptr);
    FOwned.push_back(inner);
    inner->SetBorderStyle(bsNone);
    inner->SetParent(panel);
    inner->SetAlign(alClient);
    inner->Show();
    Application->ProcessMessages();
    ASSERT_TRUE(inner->HandleAllocated());
    EXPECT_TRUE(GetWindowLong(inner->Handle(), GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(GetParent(inner->Handle()), panel->Handle());
    EXPECT_EQ(inner->BoundsRect(), TRect(0, 0, 200, 120));
    EXPECT_TRUE(IsWindowVisible(inner->Handle()));
    RECT r;
    GetWindowRect(inner->Handle(), &r);
    RECT hostRect;
    GetWindowRect(host->Handle(), &hostRect);
    // GetWindowRect gives screen coordinates, so the difference to the host is the place inside
    // it. It equals the panel's 50 and 40 because the host has no border and the inner form starts
    // at the panel's corner.
    EXPECT_EQ(r.left - hostRect.left, 50);
    EXPECT_EQ(r.top - hostRect.top, 40);
    delete inner;   // before the panel it lives in
    // Removes the entry of the form just deleted; this works because it was the last one pushed.
    FOwned.pop_back();
}

// A form as a plot editor saves it: a plot control holding traces (children
// of the plot in the stream, owned by the form), one trace taking its values
// from a non-visual feed the form owns.
class TFeedStub : public TComponent {
    KW_CLASS(TFeedStub, TComponent)
public:
    explicit TFeedStub(TComponent* AOwner) : TComponent(AOwner) {}
    int Rate = 0;
};
KW_IMPLEMENT_CLASS(TFeedStub)
void TFeedStub::DescribeClass(TClassBuilder<TFeedStub>& c) { c.Property("Rate", &TFeedStub::Rate).Default(0); }

class TTraceStub;
class TPlotStub : public TCustomControl {
    KW_CLASS(TPlotStub, TCustomControl)
public:
    explicit TPlotStub(TComponent* AOwner) : TCustomControl(AOwner) {}
    // Pointers only: the traces belong to the form, and their order here is the order in which
    // they are written.
    std::vector<TTraceStub*> Traces;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
};
KW_IMPLEMENT_CLASS(TPlotStub)
void TPlotStub::DescribeClass(TClassBuilder<TPlotStub>&) {}

class TTraceStub : public TComponent {
    KW_CLASS(TTraceStub, TComponent)
public:
    explicit TTraceStub(TComponent* AOwner) : TComponent(AOwner) {}
    // Says that the trace is saved through its parent, so the plot's GetChildren is what brings it
    // into the stream.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override { return FPlot; }
    void SetParentComponent(TComponent* Value) override {
        // The assignment inside the condition is intended: a value that is not a plot, null
        // included, clears FPlot and registers nowhere. A call with a plot always appends, so
        // calling twice with the same one would list the trace twice.
        if ((FPlot = dynamic_cast<TPlotStub*>(Value))) FPlot->Traces.push_back(this);
    }
    TComponent* DataSource = nullptr;

private:
    TPlotStub* FPlot = nullptr;
};
KW_IMPLEMENT_CLASS(TTraceStub)
void TTraceStub::DescribeClass(TClassBuilder<TTraceStub>& c) { c.Property("DataSource", &TTraceStub::DataSource); }

// The base class reports the child controls; the traces are no controls and are added here. Only
// those owned by Root are passed on, so a trace belonging to another owner stays out of the
// stream.
void TPlotStub::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    TCustomControl::GetChildren(Proc, Root);
    for (TTraceStub* t : Traces)
        if (t->Owner() == Root) Proc(t);
}

TEST_F(FormsTest, ASavedFormKeepsItsNonVisualComponentsAndTheLinksToThem) {
    RegisterClasses({TFeedStub::StaticClass(), TPlotStub::StaticClass(), TTraceStub::StaticClass()});
    TForm* form = MakeForm();
    static_cast<TComponent*>(form)->SetName("Editor");
    auto* plot = new TPlotStub(form);
    static_cast<TComponent*>(plot)->SetName("Plot");
    plot->SetParent(form);
    auto* src = new TFeedStub(form);
    src->SetName("Src");
    // Differs from the declared default of 0, so finding 4 after loading proves that the value
    // came from the stream.
    src->Rate = 4;
    auto* linked = new TTraceStub(form);
    linked->SetName("Series1");
    linked->SetParentComponent(plot);
    linked->DataSource = src;
    auto* plain = new TTraceStub(form);
    plain->SetName("Series2");
    plain->SetParentComponent(plot);

    TMemoryStream binary;
    {
        TWriter writer(&binary);
        writer.WriteRootComponent(form);
    }
    // Writing leaves the position at the end, and the conversion to text moves it again; hence a
    // rewind before each of the two readings.
    binary.SetPosition(0);
    TStringStream text;
    ObjectBinaryToText(&binary, &text);
    const std::string written = text.DataString().c_str();
    // The controls first (the traces inside their plot), then what the form owns besides.
    EXPECT_LT(written.find("object Plot: TPlotStub"), written.find("object Series1: TTraceStub")) << written;
    EXPECT_LT(written.find("object Series2: TTraceStub"), written.find("object Src: TFeedStub")) << written;
    EXPECT_NE(written.find("DataSource = Src"), std::string::npos) << written;
    EXPECT_EQ(written.find("object Src"), written.rfind("object Src")) << written;   // once only

    TForm* back = MakeForm(300);
    binary.SetPosition(0);
    {
        TReader reader(&binary);
        reader.ReadRootComponent(back);
    }
    auto* plot2 = dynamic_cast<TPlotStub*>(back->FindComponent("Plot"));
    auto* src2 = dynamic_cast<TFeedStub*>(back->FindComponent("Src"));
    ASSERT_NE(plot2, nullptr);
    ASSERT_NE(src2, nullptr);
    EXPECT_EQ(src2->Owner(), back);
    EXPECT_EQ(src2->Rate, 4);
    ASSERT_EQ(plot2->Traces.size(), 2u);
    EXPECT_EQ(plot2->Traces[0]->Name(), "Series1");
    // Series1 stands before Src in the stream, so its link names a component that does not exist
    // yet when it is read. It must end up at the new form's own Src, not at the one in the saved
    // form.
    EXPECT_EQ(plot2->Traces[0]->DataSource, src2);
    EXPECT_EQ(plot2->Traces[1]->DataSource, nullptr);
    UnRegisterClasses({TFeedStub::StaticClass(), TPlotStub::StaticClass(), TTraceStub::StaticClass()});
}

// The tab order a form was saved with is the one it walks after loading, whatever
// order its controls were made in (a control read early names places not yet filled).
TEST_F(FormsTest, ASavedTabOrderComesBackAndTheTabKeyWalksIt) {
    RegisterClasses({TEdit::StaticClass()});
    // The index is the edit, the value its tab place: {2, 0, 1} puts E0 third, E1 first and E2
    // second.
    const int orders[][3] = {{2, 1, 0}, {1, 2, 0}, {2, 0, 1}, {0, 1, 2}};
    int left = 100;
    for (const auto& order : orders) {
        TForm* form = MakeForm(left);
        static_cast<TComponent*>(form)->SetName("Saved");
        form->SetBounds(left, 100, 200, 120);
        TEdit* made[3];
        for (int i = 0; i < 3; ++i) {
            made[i] = new TEdit(form);
            static_cast<TComponent*>(made[i])->SetName(AnsiString("E") + IntToStr(i));
            made[i]->SetParent(form);
            made[i]->SetBounds(10, 5 + 30 * i, 100, 21);
        }
        // Places are handed out in ascending order so that a later move does not disturb an
        // earlier one. For {2, 0, 1} the sequence E0 E1 E2 becomes E1 E0 E2, then E1 E2 E0, and E0
        // is already last.
        for (int place = 0; place < 3; ++place)
            for (int i = 0; i < 3; ++i)
                if (order[i] == place) made[i]->SetTabOrder(place);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(made[i]->TabOrder(), order[i]);

        TMemoryStream binary;
        {
            TWriter writer(&binary);
            writer.WriteRootComponent(form);
        }
        TForm* back = MakeForm(left + 220);
        binary.SetPosition(0);
        {
            TReader reader(&binary);
            reader.ReadRootComponent(back);
        }
        TEdit* read[3];
        for (int i = 0; i < 3; ++i) {
            read[i] = dynamic_cast<TEdit*>(back->FindComponent(AnsiString("E") + IntToStr(i)));
            ASSERT_NE(read[i], nullptr);
            EXPECT_EQ(read[i]->TabOrder(), order[i]) << "E" << i << " of " << order[0] << order[1] << order[2];
        }
        // The user's walk: the form comes up on its first tab stop, Tab goes on in order.
        back->Show();
        Application->ProcessMessages();
        // The focus is checked before Tab is pressed, so place 0 tests where the form comes up and
        // the next two test the walk. The third Tab has no check after it.
        for (int place = 0; place < 3; ++place) {
            TEdit* expected = nullptr;
            for (int i = 0; i < 3; ++i)
                if (order[i] == place) expected = read[i];
            EXPECT_EQ(GetFocus(), expected->Handle()) << "place " << place;
            InputKey(VK_TAB, true, 9);
            InputKey(VK_TAB, false);
            Application->ProcessMessages();
        }
        back->Hide();
        Application->ProcessMessages();
        left += 40;
    }
    UnRegisterClasses({TEdit::StaticClass()});
}

TEST_F(FormsTest, ScreenKnowsStandardAndProgramCursorsAndFixedDpi) {
    EXPECT_EQ(Screen->PixelsPerInch(), 96);
    EXPECT_EQ(GetCursorStandardId(Screen->Cursors(crHandPoint)), IDC_HAND);
    EXPECT_EQ(GetCursorStandardId(Screen->Cursors(crSizeNS)), IDC_SIZENS);
    // One bit per pixel: 32 pixels take 4 bytes a row, times 32 rows. An AND plane of ones with an
    // XOR plane of zeros leaves the screen unchanged, so the cursor is invisible.
    BYTE andPlane[32 * 4], xorPlane[32 * 4];
    std::fill(std::begin(andPlane), std::end(andPlane), 0xFF);
    std::fill(std::begin(xorPlane), std::end(xorPlane), 0x00);
    HCURSOR hand = CreateCursor(nullptr, 8, 8, 32, 32, andPlane, xorPlane);
    Screen->SetCursors(2020, hand);
    EXPECT_EQ(Screen->Cursors(2020), hand);
    // Taken out of Screen before DestroyCursor, so that no destroyed handle stays registered
    // there.
    Screen->SetCursors(2020, nullptr);
    EXPECT_NE(Screen->Cursors(2020), hand);   // removed: the default cursor again
    DestroyCursor(hand);
}

}  // namespace
