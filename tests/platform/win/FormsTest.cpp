// Tests of forms and the application object: close queries and close actions,
// modal loops (results, disabled owners, timers inside), deferred release,
// exception reporting through the error box, and the main form ending the run.
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Forms.h"
#include "platform/rtl/SysUtils.h"
#include "platform/kernel/WinBase.h"

#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetTickCountHook([this] { return FNow += 5; });   // time passes while loops wait
    }
    void TearDown() override {
        for (TControl* c : FOwned)
            if (ControlAlive(c)) delete c;
        Application->ProcessMessages();
        SetTickCountHook({});
    }
    TForm* MakeForm(int left = 100) {
        TForm* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBorderStyle(bsNone);
        f->SetBounds(left, 100, 120, 80);
        return f;
    }

    ULONGLONG FNow = 9000000;
    std::vector<TControl*> FOwned;
    RecordedBoxes FRecorded;
    std::vector<std::string>& FBoxes = FRecorded.Boxes;
};

// Event handlers need an object to live on.
struct Handlers : TObject {
    TCloseAction action = caHide;
    bool allow = true;
    int closes = 0;
    void OnClose(TObject*, TCloseAction& a) {
        ++closes;
        a = action;
    }
    void OnCloseQuery(TObject*, bool& can) { can = allow; }
};

TEST_F(FormsTest, CloseAsksFirstAndThenHidesFreesOrKeepsTheForm) {
    struct Case {
        const char* name;
        bool allow;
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
        Application->ProcessMessages();
        EXPECT_EQ(h.closes, c.allow ? 1 : 0) << c.name;
        EXPECT_EQ(ControlAlive(f), c.aliveAfter) << c.name;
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
    bool OwnerWasEnabled = true;
    HWND Owner = nullptr;
    void Dispatch(TMessage& m) override {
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
    PostMessage(dlg->Handle(), WM_USER + 7, mrYes, 0);
    EXPECT_EQ(dlg->ShowModal(), mrYes);
    EXPECT_FALSE(dlg->OwnerWasEnabled);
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

TEST_F(FormsTest, TimersKeepFiringInsideModalLoopsAndAnIntervalChangeAppliesNextTick) {
    auto* dlg = NewForm<TAnswerForm>(nullptr);
    FOwned.push_back(dlg);
    dlg->SetBorderStyle(bsNone);
    struct Ticker : TObject {
        // The loop's idle time drives the test clock instead of waiting.
        void Idle(TObject*, bool& done) {
            *now += 10;
            done = false;
        }
        TTimer* timer = nullptr;
        TForm* form = nullptr;
        std::vector<ULONGLONG> ticks;
        ULONGLONG* now = nullptr;
        void Tick(TObject*) {
            ticks.push_back(*now);
            if (ticks.size() == 1) timer->SetInterval(100);   // 400 -> 100 from the next tick
            if (ticks.size() == 3) form->SetModalResult(mrOk);
        }
    } ticker;
    TTimer timer(nullptr);
    ticker.timer = &timer;
    ticker.form = dlg;
    ticker.now = &FNow;
    timer.SetInterval(400);
    timer.SetOnTimer(TNotifyEvent(&ticker, &Ticker::Tick));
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
        Application = &app;
        TForm* main = nullptr;
        app.CreateForm(main);
        main->SetBorderStyle(bsNone);
        EXPECT_EQ(app.MainForm(), main);
        PostMessage(nullptr, WM_NULL, 0, 0);
        main->Show();
        app.ProcessMessages();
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
    EXPECT_EQ(r.left - hostRect.left, 50);
    EXPECT_EQ(r.top - hostRect.top, 40);
    delete inner;   // before the panel it lives in
    FOwned.pop_back();
}

TEST_F(FormsTest, ScreenKnowsStandardAndProgramCursorsAndFixedDpi) {
    EXPECT_EQ(Screen->PixelsPerInch(), 96);
    EXPECT_EQ(GetCursorStandardId(Screen->Cursors(crHandPoint)), IDC_HAND);
    EXPECT_EQ(GetCursorStandardId(Screen->Cursors(crSizeNS)), IDC_SIZENS);
    BYTE andPlane[32 * 4], xorPlane[32 * 4];
    std::fill(std::begin(andPlane), std::end(andPlane), 0xFF);
    std::fill(std::begin(xorPlane), std::end(xorPlane), 0x00);
    HCURSOR hand = CreateCursor(nullptr, 8, 8, 32, 32, andPlane, xorPlane);
    Screen->SetCursors(2020, hand);
    EXPECT_EQ(Screen->Cursors(2020), hand);
    Screen->SetCursors(2020, nullptr);
    EXPECT_NE(Screen->Cursors(2020), hand);   // removed: the default cursor again
    DestroyCursor(hand);
}

}  // namespace
