// Tests of the menus: a form's menu bar driven by mouse, keys and shortcuts,
// popup menus that block until chosen (answered by the test hook or by real
// input), owner drawing, context menus on right-button-up, the pointer's
// enter/leave while a menu is up, and the shortcut texts.
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Forms.h"
#include "platform/win/Menus.h"
#include "platform/kernel/WinBase.h"
#include "platform/rtl/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Gives menus synthetic input and compares what their handlers logged, mostly in gClicks, with
// what was expected. Menu bars come from TMenuForm, which is built from a form resource, and
// popups from NewPopup. A popup call does not return until its menu ends, so input is queued
// before the call or given from inside the menu's loop by Step, whose posted messages that loop
// dispatches. With SetMenuHook a callback answers in place of the user. MenusTest resets the
// shared logs, steps, hook and clock around each test.
std::vector<std::string> gClicks;

class TMenuForm : public TForm {
    KW_CLASS(TMenuForm, TForm)
public:
    explicit TMenuForm(TComponent* AOwner) : TForm(AOwner) {}
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* File1 = nullptr;
    TMenuItem* Connect1 = nullptr;
    TMenuItem* Settings1 = nullptr;
    TMenuItem* Save1 = nullptr;
    TMenuItem* Tests1 = nullptr;
    TMenuItem* Expert1 = nullptr;
    TMenuItem* History1 = nullptr;
    TPanel* Panel1 = nullptr;
    // Logs the component name, while the popups' TClickLog logs the caption. Expected values must
    // match the logger in use.
    void ItemClick(TObject* Sender) { gClicks.push_back(static_cast<TMenuItem*>(Sender)->Name().c_str()); }
};

KW_IMPLEMENT_CLASS(TMenuForm)
void TMenuForm::DescribeClass(TClassBuilder<TMenuForm>& c) {
    // These strings tie the resource text to the members: each must equal an object name there, or
    // the pointer stays null. The method name is what lets the text's OnClick = ItemClick find its
    // handler. N1, the separator, has no member because no test reaches for it.
    c.Field("MainMenu1", &TMenuForm::MainMenu1);
    c.Field("File1", &TMenuForm::File1);
    c.Field("Connect1", &TMenuForm::Connect1);
    c.Field("Settings1", &TMenuForm::Settings1);
    c.Field("Save1", &TMenuForm::Save1);
    c.Field("Tests1", &TMenuForm::Tests1);
    c.Field("Expert1", &TMenuForm::Expert1);
    c.Field("History1", &TMenuForm::History1);
    c.Field("Panel1", &TMenuForm::Panel1);
    c.Method("ItemClick", &TMenuForm::ItemClick);
}

// A namespace-scope initialiser, so the resource is registered before a test asks NewForm for the
// class. The tests count on this layout: two visible bar items, four entries under File with the
// separator second, one under Tests, and History1 hidden.
const bool gMenuFormResource = RegisterFormResource("TMenuForm", R"(object MenuForm: TMenuForm
  Left = 60
  Top = 50
  BorderStyle = bsNone
  Width = 300
  Height = 200
  Menu = MainMenu1
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 300
    Height = 100
    Align = alClient
    TabStop = True
  end
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      object Connect1: TMenuItem
        Caption = 'Co&nnect'
        OnClick = ItemClick
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Settings1: TMenuItem
        Caption = '&Settings'
        OnClick = ItemClick
      end
      object Save1: TMenuItem
        Caption = 'Save'
        ShortCut = 16467
        OnClick = ItemClick
      end
    end
    object Tests1: TMenuItem
      Caption = '&Tests'
      object Expert1: TMenuItem
        Caption = '&Expert mode'
        OnClick = ItemClick
      end
    end
    object History1: TMenuItem
      Caption = '&ZMeter History'
      Visible = False
      OnClick = ItemClick
    end
  end
end
)");

// A window whose posted WM_USER messages run the next step while a menu is
// up: the steps find the menu's windows and give input as a person would.
std::deque<std::function<void()>> gSteps;
LRESULT StepProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_USER && !gSteps.empty()) {
        // The step leaves the queue before it runs, because a step may queue another one or start
        // handling messages itself. Left at the front, it could be run twice.
        auto step = gSteps.front();
        gSteps.pop_front();
        step();
        return 0;
    }
    return DefWindowProc(wnd, msg, wp, lp);
}
HWND StepWindow() {
    // Made at the first call and then kept for the whole run, so the window class is registered
    // once. A test that creates its own window of this class needs an earlier call to this
    // function.
    static HWND wnd = nullptr;
    if (wnd) return wnd;
    WNDCLASS wc;
    wc.lpfnWndProc = StepProc;
    wc.lpszClassName = "KwMenuTestSteps";
    RegisterClass(&wc);
    wnd = CreateWindowEx(0, "KwMenuTestSteps", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    return wnd;
}
// Queues a step behind the input already given.
void Step(std::function<void()> step) {
    // The function goes in before its message is posted, so the message finds it. Messages and
    // steps pair up by order alone, one step to a message.
    gSteps.push_back(std::move(step));
    PostMessage(StepWindow(), WM_USER, 0, 0);
}

void Key(WORD vk, char ch = 0) {
    // A full press and release. The character is passed separately because it differs from the key
    // code: 't' for the T key, 0x13 for S with Ctrl held, 0 for keys that type nothing.
    InputKey(vk, true, ch);
    InputKey(vk, false, ch);
}

void ClickAt(POINT p, MouseButton button = MouseButton::Left) {
    // The move comes first so that whatever lies under the point has the pointer before the button
    // goes down.
    InputMouseMove(p);
    InputMouseButton(p, button, true);
    InputMouseButton(p, button, false);
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The shown popup windows of the menus, top-most first.
std::vector<HWND> PopupWindows() {
    std::vector<HWND> found;
    EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            char name[32] = {};
            GetClassName(w, name, sizeof(name));
            // "#32768" is the window class name of menus in Win32. The callback is a plain
            // function pointer and cannot capture, so the vector travels in the LPARAM.
            if (std::string(name) == "#32768" && IsWindowVisible(w)) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both containers are globals, so clicks or unrun steps of one test would otherwise show
        // up in the next.
        gClicks.clear();
        gSteps.clear();
        SetTickCountHook([this] { return FNow; });
    }
    void TearDown() override {
        // The hook goes first because tests install lambdas that refer to their own locals, which
        // are gone by now. The clock hook stays until the forms are deleted and the last messages
        // handled.
        SetMenuHook({});
        for (TComponent* c : FOwned) delete c;
        Settle();
        SetTickCountHook({});
    }
    void Settle() {
        Application->ProcessMessages();
        FlushPaint();
        Application->ProcessMessages();
    }
    template <class T>
    T* Own(T* c) {
        FOwned.push_back(c);
        return c;
    }
    TMenuForm* ShownMenuForm() {
        auto* form = Own(NewForm<TMenuForm>(nullptr));
        form->Show();
        // Focus on the panel gives shortcut keys a control to arrive at, and one whose OnKeyDown a
        // test can watch.
        form->Panel1->SetFocus();
        Settle();
        return form;
    }
    // Keys go to the focused window: real popups need one, as in the program.
    void FocusSomeForm() {
        TForm* form = Own(NewForm<TForm>(nullptr));
        form->SetBorderStyle(bsNone);
        // Placed at 600,600 so that it stays clear of the popups, which these tests open near the
        // top left or at the far corner.
        form->SetBounds(600, 600, 50, 50);
        form->Show();
        Settle();
        ASSERT_NE(GetFocus(), nullptr);
    }
    TPopupMenu* NewPopup(const std::vector<const char*>& captions) {
        auto* menu = Own(new TPopupMenu(nullptr));
        for (const char* caption : captions) {
            // The menu owns the item and so frees it; Add separately puts it in the list shown.
            // The fixture needs to own just the menu.
            auto* item = new TMenuItem(menu);
            item->SetCaption(caption);
            item->OnClick = TNotifyEvent(&FClickLog, &TClickLog::Clicked);
            menu->Items()->Add(item);
        }
        return menu;
    }
    struct TClickLog : TObject {
        // The caption is read at the click, ampersand included: "&Last" is logged with its mark,
        // and a caption changed in OnPopup is logged in its new form.
        void Clicked(TObject* Sender) { gClicks.push_back(static_cast<TMenuItem*>(Sender)->Caption().c_str()); }
    } FClickLog;

    ULONGLONG FNow = 7000000;
    std::vector<TComponent*> FOwned;
};

TEST_F(MenusTest, TheMenuBarTakesTheTopOfTheFormAndShowsOnlyVisibleItems) {
    TMenuForm* form = ShownMenuForm();
    HWND wnd = form->Handle();
    HMENU bar = GetMenu(wnd);
    ASSERT_NE(bar, nullptr);
    // The form has no border, so the bar is the sole difference between its height and its client
    // height.
    EXPECT_EQ(form->ClientHeight(), form->Height() - GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(GetMenuItemCount(bar), 2);   // "&ZMeter History" is hidden

    RECT file;
    ASSERT_TRUE(GetMenuItemRect(wnd, bar, 0, &file));
    RECT wr;
    GetWindowRect(wnd, &wr);
    EXPECT_EQ(file.top, wr.top);
    EXPECT_EQ(file.bottom - file.top, GetSystemMetrics(SM_CYMENU));
    // The bar is painted above the client in the menu colour.
    HDC dc = GetWindowDC(wnd);
    // Three pixels from the right edge is past the two short captions, so this reads the bar's own
    // background and not an item's text.
    EXPECT_EQ(GetPixel(dc, wr.right - wr.left - 3, 3), GetSysColor(COLOR_MENU));
    ReleaseDC(wnd, dc);

    form->History1->SetVisible(true);
    EXPECT_EQ(GetMenuItemCount(GetMenu(wnd)), 3);
    form->Connect1->SetEnabled(false);
    form->Settings1->SetChecked(true);
    // The handle read before History1 was shown is still used here, so the test also depends on
    // the bar keeping its handle when its items change.
    HMENU sub = GetSubMenu(bar, 0);
    EXPECT_TRUE(GetMenuState(sub, form->Connect1->Command(), MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(sub, form->Settings1->Command(), MF_BYCOMMAND) & MF_CHECKED);
    form->Settings1->SetVisible(false);
    // File has four entries with the separator; hiding Settings1 removes its entry and does not
    // merely grey it.
    EXPECT_EQ(GetMenuItemCount(sub), 3);

    // Taking the menu away gives the bar's room back to the client.
    int height = form->Height();
    form->SetMenu(nullptr);
    EXPECT_EQ(GetMenu(wnd), nullptr);
    EXPECT_EQ(form->ClientHeight(), height);
}

TEST_F(MenusTest, TheMenuBarRunsItemsFromKeysMnemonicsShortcutsAndTheMouse) {
    struct Case {
        const char* name;
        std::function<void(TMenuForm*)> input;
        std::vector<std::string> clicks;
    };
    const std::vector<Case> cases = {
        {"Alt then Down Down Enter skips the separator",
         [](TMenuForm*) {
             // Alt selects File on the bar. The first Down opens it with Connect1 selected, the
             // second passes over the separator to Settings1, and Enter runs that.
             Key(VK_MENU);
             Key(VK_DOWN);
             Key(VK_DOWN);
             Key(VK_RETURN);
         },
         {"Settings1"}},
        {"F10, Right to the second menu, Down opens it, Enter",
         [](TMenuForm*) {
             Key(VK_F10);
             Key(VK_RIGHT);
             Key(VK_DOWN);
             Key(VK_RETURN);
         },
         {"Expert1"}},
        {"Alt+T opens Tests, its mnemonic E chooses",
         [](TMenuForm*) {
             // Alt stays down around T, as for a person typing Alt+T. E comes after its release,
             // since inside an open menu the letter alone is enough.
             InputKey(VK_MENU, true);
             Key('T', 't');
             InputKey(VK_MENU, false);
             Key('E', 'e');
         },
         {"Expert1"}},
        {"Esc twice leaves without a command",
         [](TMenuForm*) {
             Key(VK_MENU);
             Key(VK_DOWN);
             // Each Escape goes back one level: the first closes the File menu, the second leaves
             // the bar.
             Key(VK_ESCAPE);
             Key(VK_ESCAPE);
         },
         {}},
        {"Ctrl+S on the focused control runs Save",
         [](TMenuForm*) {
             InputKey(VK_CONTROL, true);
             Key('S', 0x13);
             InputKey(VK_CONTROL, false);
         },
         {"Save1"}},
        {"a press on File then a click on Connect",
         [](TMenuForm* form) {
             HWND wnd = form->Handle();
             RECT file;
             GetMenuItemRect(wnd, GetMenu(wnd), 0, &file);
             ClickAt(Centre(file));
             // The item's place can be asked for once the menu is open, so this waits in a step
             // behind the click. Keys need no such step, as they do not depend on a position.
             Step([wnd] {
                 RECT item;
                 ASSERT_TRUE(GetMenuItemRect(wnd, GetSubMenu(GetMenu(wnd), 0), 0, &item));
                 ClickAt(Centre(item));
             });
         },
         {"Connect1"}},
        {"a press on File then a press outside closes it",
         [](TMenuForm* form) {
             HWND wnd = form->Handle();
             RECT file;
             GetMenuItemRect(wnd, GetMenu(wnd), 0, &file);
             ClickAt(Centre(file));
             // The form covers 60 to 360 across and 50 to 250 down, so this point is outside both
             // the form and its open menu.
             Step([] { ClickAt(POINT{5, 1000}); });
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMenuForm* form = ShownMenuForm();
        gClicks.clear();
        c.input(form);
        Settle();
        EXPECT_FALSE(MenuTracking());
        EXPECT_TRUE(PopupWindows().empty());
        EXPECT_EQ(gClicks, c.clicks);
        // The form is deleted here by hand, so it must leave the list first or TearDown would
        // delete it a second time. Clearing the whole list is right because the form is its one
        // entry.
        FOwned.clear();
        delete form;
        // The clock does not move by itself; without this, the clicks of successive cases would
        // all carry the same time.
        FNow += 1000;
    }
}

TEST_F(MenusTest, ShortcutsOfDisabledItemsDoNothingAndTheKeyReachesTheControl) {
    TMenuForm* form = ShownMenuForm();
    int keys = 0;
    struct Log : TObject {
        int* count;
        void KeyDown(TObject*, Word& key, TShiftState) {
            // Ctrl is a key press too, so the count is limited to S. The key here is the key code,
            // not the character 0x13.
            if (key == 'S') ++*count;
        }
    } log;
    log.count = &keys;
    form->Panel1->OnKeyDown = TKeyEvent(&log, &Log::KeyDown);
    form->Save1->SetEnabled(false);
    InputKey(VK_CONTROL, true);
    Key('S', 0x13);
    InputKey(VK_CONTROL, false);
    Settle();
    EXPECT_TRUE(gClicks.empty());
    // A disabled item does not use up its shortcut: the key goes on to the focused panel exactly
    // once.
    EXPECT_EQ(keys, 1);
}

TEST_F(MenusTest, PopupRunsOnPopupFirstThenTheHookSeesVisibleItemsAndPicks) {
    TPopupMenu* menu = NewPopup({"Point info", "-", "&Delete point", "Hidden", "Link with table"});
    TMenuItem* info = menu->Items()->Items(0);
    info->SetName("PointInfo1");
    menu->Items()->Items(4)->SetChecked(true);
    menu->Items()->Items(2)->SetEnabled(false);
    struct Popup : TObject {
        TPopupMenu* menu;
        void OnPopup(TObject*) {
            gClicks.push_back("popup");
            // Changed from inside the handler to prove the order: the hook must already see the
            // new caption and miss the hidden item. Five items become four, and "Link with table"
            // moves from index 4 to index 3.
            menu->Items()->Items(0)->SetCaption("Point #3");
            menu->Items()->Items(3)->SetVisible(false);
        }
    } handler;
    handler.menu = menu;
    menu->OnPopup = TNotifyEvent(&handler, &Popup::OnPopup);

    std::vector<TMenuHookItem> seen;
    // The callback stands in for the user: it gets the items that would be shown, and its return
    // value names the choice.
    SetMenuHook([&](const std::vector<TMenuHookItem>& items) {
        seen = items;
        return AnsiString("Link with table");
    });
    menu->Popup(100, 100);
    // Popup returned after the chosen item's click.
    EXPECT_EQ(gClicks, (std::vector<std::string>{"popup", "Link with table"}));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_STREQ(seen[0].Caption.c_str(), "Point #3");
    EXPECT_STREQ(seen[0].Name.c_str(), "PointInfo1");
    EXPECT_STREQ(seen[1].Caption.c_str(), "-");
    EXPECT_FALSE(seen[2].Enabled);
    EXPECT_TRUE(seen[3].Checked);

    struct Pick {
        const char* answer;
        std::vector<std::string> clicks;
    };
    // An answer may be a component name or a caption, and case does not matter: both "PointInfo1"
    // and "point #3" click the first item, logged by its caption. The renaming and hiding done by
    // the first popup still hold.
    for (const Pick& p : std::vector<Pick>{{"PointInfo1", {"Point #3"}},
                                           {"point #3", {"Point #3"}},
                                           {"Delete point", {}},    // disabled: nothing runs
                                           {"Hidden", {}},          // not shown
                                           {"", {}}}) {
        SCOPED_TRACE(p.answer);
        // Without its handler the menu no longer logs "popup", so the log holds nothing but the
        // chosen item's click.
        menu->OnPopup = nullptr;
        gClicks.clear();
        SetMenuHook([&](const std::vector<TMenuHookItem>&) { return AnsiString(p.answer); });
        menu->Popup(100, 100);
        EXPECT_EQ(gClicks, p.clicks);
    }
}

TEST_F(MenusTest, ARealPopupBlocksUntilAKeyAClickOrAPressOutsideEndsIt) {
    FocusSomeForm();
    struct Case {
        const char* name;
        std::function<void(TPopupMenu*)> input;
        std::vector<std::string> clicks;
    };
    const std::vector<Case> cases = {
        {"Down Down Enter skips the separator", [](TPopupMenu*) {
             // A popup opens with nothing selected, unlike a bar menu opened with Down. The first
             // Down therefore lands on "First", and the second skips the separator to "Second".
             Key(VK_DOWN);
             Key(VK_DOWN);
             Key(VK_RETURN);
         },
         {"Second"}},
        {"the mnemonic chooses", [](TPopupMenu*) { Key('L', 'l'); }, {"&Last"}},
        {"Esc dismisses", [](TPopupMenu*) { Key(VK_ESCAPE); }, {}},
        {"a press outside dismisses", [](TPopupMenu*) { Step([] { ClickAt(POINT{2, 2}); }); }, {}},
        {"the program losing the activation dismisses",
         [](TPopupMenu*) {
             // The activation is given back at once so the next case starts normally; the menu
             // must be closed by the loss all the same.
             Step([] {
                 InputAppActivate(false);
                 InputAppActivate(true);
             });
         },
         {}},
        {"a click on the item chooses it",
         [](TPopupMenu* menu) {
             Step([menu] {
                 RECT r;
                 // Position 3 counts the separator. The window argument is null because the popup
                 // belongs to no menu bar.
                 ASSERT_TRUE(GetMenuItemRect(nullptr, menu->Handle(), 3, &r));
                 ClickAt(Centre(r));
             });
         },
         {"&Last"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPopupMenu* menu = NewPopup({"First", "-", "Second", "&Last"});
        gClicks.clear();
        // Must come before Popup, which does not return until some input ends the menu.
        c.input(menu);
        menu->Popup(200, 200);
        EXPECT_EQ(gClicks, c.clicks);
        EXPECT_TRUE(PopupWindows().empty());
        FNow += 1000;
    }
}

TEST_F(MenusTest, PopupsAlignOnTheirPointAndStayInsideTheWorkArea) {
    FocusSomeForm();
    RECT work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    struct Case {
        TPopupAlignment alignment;
        POINT at;
        bool flipped;
    };
    // The last case asks for a spot 2 pixels from the corner of the work area, where no menu fits
    // to the right or below.
    for (const Case& c : std::vector<Case>{{paLeft, {300, 300}, false},
                                           {paRight, {300, 300}, false},
                                           {paCenter, {300, 300}, false},
                                           {paLeft, {work.right - 2, work.bottom - 2}, true}}) {
        TPopupMenu* menu = NewPopup({"One", "Two"});
        menu->Alignment = c.alignment;
        RECT shown{};
        // The window exists only while Popup is running, so it is measured from inside the menu's
        // loop. The Escape then lets Popup return.
        Step([&] {
            auto windows = PopupWindows();
            ASSERT_EQ(windows.size(), 1u);
            GetWindowRect(windows[0], &shown);
            Key(VK_ESCAPE);
        });
        menu->Popup(c.at.x, c.at.y);
        int w = shown.right - shown.left;
        if (!c.flipped) {
            // For a menu 80 pixels wide at x = 300, paLeft starts at 300, paRight at 220 and
            // paCenter at 260.
            int left = c.alignment == paLeft ? c.at.x : c.alignment == paRight ? c.at.x - w : c.at.x - w / 2;
            EXPECT_EQ(shown.left, left);
            EXPECT_EQ(shown.top, c.at.y);
        } else {
            // Flipped to the left of and above the point.
            EXPECT_EQ(shown.right, c.at.x);
            EXPECT_EQ(shown.bottom, c.at.y);
        }
        EXPECT_GE(shown.left, work.left);
        EXPECT_LE(shown.bottom, work.bottom);
    }
}

TEST_F(MenusTest, TimersAndPaintingGoOnWhileAPopupIsUp) {
    FocusSomeForm();
    TPopupMenu* menu = NewPopup({"One", "Two"});
    auto* timer = Own(new TTimer(nullptr));
    timer->SetInterval(100);
    int ticks = 0;
    struct Tick : TObject {
        int* ticks;
        void OnTimer(TObject*) {
            ++*ticks;
            // This is also what ends the test: were timers held up by the open menu, no Escape
            // would come and Popup would not return.
            Key(VK_ESCAPE);   // the person gives up
        }
    } tick;
    tick.ticks = &ticks;
    timer->SetOnTimer(TNotifyEvent(&tick, &Tick::OnTimer));
    // Runs inside the menu's loop, so the time passes while the popup is up. Two intervals of 100
    // go by in one jump, yet a single tick is expected.
    Step([this] { FNow += 200; });
    menu->Popup(150, 150);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(gClicks.empty());
}

// Owner-drawn items: measured and drawn by their handlers, with the states.
class OwnerDraw : public TObject {
public:
    std::vector<std::string> log;
    // The fixed size makes the expected numbers simple. A popup uses both values; a menu bar takes
    // the width and keeps its own height.
    void Measure(TObject* Sender, TCanvas*, int& Width, int& Height) {
        log.push_back("measure " + std::string(static_cast<TMenuItem*>(Sender)->Caption().c_str()));
        Width = 100;
        Height = 30;
    }
    void Draw(TObject* Sender, TCanvas* Canvas, TRect R, TOwnerDrawState State) {
        // Each line reads "draw", caption, size, then the states in the order of the flags array,
        // whatever order they were set in. Drawn in OwnerDrawnBarTest takes this format apart, so
        // change both together.
        std::string s = "draw " + std::string(static_cast<TMenuItem*>(Sender)->Caption().c_str()) + " " +
                        std::to_string(R.Width()) + "x" + std::to_string(R.Height());
        struct Flag {
            TOwnerDrawStateFlag flag;
            const char* name;
        } const flags[] = {{odSelected, "selected"}, {odGrayed, "grayed"},   {odDisabled, "disabled"}, {odChecked, "checked"},
                           {odDefault, "default"},   {odHotLight, "hot"},    {odNoAccel, "noaccel"},
                           {odInactive, "inactive"}};
        for (const Flag& f : flags)
            if (State.Contains(f.flag)) s += std::string(" ") + f.name;
        log.push_back(s);
        // A solid colour lets a test read one pixel to see that the handler's drawing reached the
        // window.
        Canvas->Brush()->SetColor(clRed);
        Canvas->FillRect(R);
    }
};

TEST_F(MenusTest, OwnerDrawnItemsAreMeasuredAndDrawnWithTheirStates) {
    FocusSomeForm();
    TPopupMenu* menu = NewPopup({"Plain", "Checked", "Off", "Bold"});
    menu->SetOwnerDraw(true);
    OwnerDraw od;
    for (int i = 0; i < 4; ++i) {
        menu->Items()->Items(i)->OnMeasureItem = TMenuMeasureItemEvent(&od, &OwnerDraw::Measure);
        menu->Items()->Items(i)->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(&od, &OwnerDraw::Draw);
    }
    menu->Items()->Items(1)->SetChecked(true);
    menu->Items()->Items(2)->SetEnabled(false);
    menu->Items()->Items(3)->SetDefault(true);
    RECT shown{};
    COLORREF inside = 0;
    // The first paint is forced and measured here, then "--" is logged to divide it from what Down
    // causes. The inner step is queued behind that key, so it paints with the selection already
    // moved.
    Step([&] {
        FlushPaint();
        HWND w = PopupWindows().at(0);
        GetWindowRect(w, &shown);
        inside = GetWindowPixel(w, 50, 10);
        od.log.push_back("--");
        Key(VK_DOWN);
        Step([] {
            FlushPaint();
            Key(VK_ESCAPE);
        });
    });
    menu->Popup(100, 100);
    // The menu window is 6 pixels larger than its items each way: 100 + 6 across, and four items
    // of 30 plus 6, so 126, down.
    EXPECT_EQ(shown.right - shown.left, 100 + 6);
    EXPECT_EQ(shown.bottom - shown.top, 4 * 30 + 6);
    EXPECT_EQ(inside, RGB(255, 0, 0));
    // All items are measured before the first is drawn. After the mark just "Plain" appears, since
    // Down changed the look of no other item.
    EXPECT_EQ(od.log, (std::vector<std::string>{"measure Plain", "measure Checked", "measure Off", "measure Bold",
                                                "draw Plain 100x30", "draw Checked 100x30 checked",
                                                "draw Off 100x30 grayed disabled", "draw Bold 100x30 default", "--",
                                                "draw Plain 100x30 selected"}));
}

TEST_F(MenusTest, AnOwnerDrawnMenuBarDrawsItsItemsAndTheSelectedOneHot) {
    TMenuForm* form = Own(NewForm<TMenuForm>(nullptr));
    // Owner drawing and the handlers are set before Show, so the first measuring and drawing
    // already go through them; ShownMenuForm would show the form too early.
    form->MainMenu1->SetOwnerDraw(true);
    OwnerDraw od;
    for (TMenuItem* item : {form->File1, form->Tests1}) {
        item->OnMeasureItem = TMenuMeasureItemEvent(&od, &OwnerDraw::Measure);
        item->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(&od, &OwnerDraw::Draw);
    }
    form->Show();
    form->Panel1->SetFocus();
    Settle();
    RECT tests;
    ASSERT_TRUE(GetMenuItemRect(form->Handle(), GetMenu(form->Handle()), 1, &tests));
    // The width comes from Measure, but its height of 30 is not used: the drawing below is as high
    // as SM_CYMENU.
    EXPECT_EQ(tests.right - tests.left, 100);
    EXPECT_NE(std::find(od.log.begin(), od.log.end(), "draw &Tests 100x" + std::to_string(GetSystemMetrics(SM_CYMENU))),
              od.log.end());
    od.log.clear();
    Key(VK_F10);
    // Painting has to happen while the bar is still selected, hence a step between F10 and Escape.
    Step([] {
        FlushPaint();
        Key(VK_ESCAPE);
    });
    Settle();
    // The first drawing once F10 selected the bar is File's, selected and hot.
    auto first = std::find_if(od.log.begin(), od.log.end(), [](const std::string& l) { return l.rfind("draw", 0) == 0; });
    ASSERT_NE(first, od.log.end());
    EXPECT_EQ(*first, "draw &File 100x" + std::to_string(GetSystemMetrics(SM_CYMENU)) + " selected hot");
}

// An owner-drawn bar is drawn again as its window becomes inactive and
// active, and its items hear which it is.
TEST_F(MenusTest, AnOwnerDrawnMenuBarIsToldWhenItsWindowIsInactive) {
    TMenuForm* form = Own(NewForm<TMenuForm>(nullptr));
    form->MainMenu1->SetOwnerDraw(true);
    OwnerDraw od;
    for (TMenuItem* item : {form->File1, form->Tests1}) {
        item->OnMeasureItem = TMenuMeasureItemEvent(&od, &OwnerDraw::Measure);
        item->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(&od, &OwnerDraw::Draw);
    }
    form->Show();
    form->Panel1->SetFocus();
    Settle();
    const std::string size = " 100x" + std::to_string(GetSystemMetrics(SM_CYMENU));
    // Returns the draw lines and empties the log, so each check sees what happened since the one
    // before. Measure lines are dropped.
    auto drawn = [&] {
        std::vector<std::string> lines;
        for (const std::string& l : od.log)
            if (l.rfind("draw", 0) == 0) lines.push_back(l);
        od.log.clear();
        return lines;
    };
    od.log.clear();
    TForm* other = Own(NewForm<TForm>(nullptr));
    // Far from the menu form, so the drawing that follows comes from the change of activation and
    // not from being covered.
    other->SetBounds(600, 600, 50, 50);
    other->Show();
    Settle();
    ASSERT_EQ(GetActiveWindow(), other->Handle());
    EXPECT_EQ(drawn(), (std::vector<std::string>{"draw &File" + size + " inactive", "draw &Tests" + size + " inactive"}));
    form->SetFocus();
    Settle();
    ASSERT_EQ(GetActiveWindow(), form->Handle());
    EXPECT_EQ(drawn(), (std::vector<std::string>{"draw &File" + size, "draw &Tests" + size}));
}

// A shown menu form whose bar items and File's first item are drawn by an
// OwnerDraw log, with a scratch registry for the desktop's settings.
class OwnerDrawnBarTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        char pattern[] = "/tmp/kw-menubar-XXXXXX";
        // mkdtemp writes the final name into the array it is given, so this has to be a writable
        // array and not a string literal.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        FDir = pattern;
        // The registry now lives in this test's own directory, so masks written here neither reach
        // other settings nor outlast the test.
        SetRegistryFileName((FDir + "/registry").c_str());
    }
    void TearDown() override {
        // The forms go first, while the scratch registry is still in place; the directory is
        // removed last, when nothing refers to it.
        MenusTest::TearDown();
        SetRegistryFileName("");
        std::filesystem::remove_all(FDir);
    }
    void ShowForm() {
        Form = Own(NewForm<TMenuForm>(nullptr));
        Form->MainMenu1->SetOwnerDraw(true);
        for (TMenuItem* item : {Form->File1, Form->Tests1, Form->Connect1}) {
            item->OnMeasureItem = TMenuMeasureItemEvent(&Od, &OwnerDraw::Measure);
            item->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(&Od, &OwnerDraw::Draw);
        }
        Form->Show();
        Form->Panel1->SetFocus();
        Settle();
        ASSERT_EQ(GetActiveWindow(), Form->Handle());
        // Throws away what showing the form drew, so a test starts with an empty log.
        Drawn();
    }
    // The desktop's preference mask, whose first byte holds the keyboard cues
    // (0x20); a negative byte removes it.
    void SetPreferenceMask(int first) {
        TRegistry reg;
        // The true argument has the key created if absent, as it is in a fresh scratch registry.
        ASSERT_TRUE(reg.OpenKey("\\Control Panel\\Desktop", true));
        if (first < 0) {
            reg.DeleteValue("UserPreferencesMask");
            return;
        }
        // The first byte alone varies. 0xBE and 0x9E, the values used below, differ just in bit
        // 0x20, so a changed result can come from the cues and nothing else.
        const unsigned char mask[8] = {static_cast<unsigned char>(first), 0x1E, 0x07, 0x80, 0x12, 0, 0, 0};
        reg.WriteBinaryData("UserPreferencesMask", mask, 8);
    }
    RECT BarItem(int index) {
        RECT r{};
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one
        // to return. On failure the rectangle is empty.
        EXPECT_TRUE(GetMenuItemRect(Form->Handle(), GetMenu(Form->Handle()), static_cast<UINT>(index), &r));
        return r;
    }
    // What was drawn since last asked, without the sizes.
    std::vector<std::string> Drawn() {
        std::vector<std::string> lines;
        for (const std::string& l : Od.log)
            if (l.rfind("draw", 0) == 0) {
                // Position 5 is just behind "draw ", so the first space found ends the caption and
                // the next ends the size: "draw &File 100x20 hot" becomes "draw &File hot". A
                // caption containing a space would break this.
                const size_t size = l.find(' ', 5);
                const size_t end = l.find(' ', size + 1);
                lines.push_back(l.substr(0, size) + (end == std::string::npos ? "" : l.substr(end)));
            }
        Od.log.clear();
        return lines;
    }

    TMenuForm* Form = nullptr;
    OwnerDraw Od;
    const std::string File = "draw &File", Tests = "draw &Tests";
    std::string FDir;
};

// With no menu open the bar item under the pointer is drawn hot, and plain
// again once the pointer leaves it for another item, the client area or
// another place of the screen.
TEST_F(OwnerDrawnBarTest, TheItemUnderThePointerIsDrawnHotUntilThePointerLeavesIt) {
    ShowForm();
    const RECT file = BarItem(0), tests = BarItem(1);
    const TPoint panel = Form->Panel1->ClientToScreen(TPoint(20, 20));
    struct Move {
        const char* name;
        POINT to;
        std::vector<std::string> drawn;
    } const moves[] = {
        {"onto Tests", Centre(tests), {File, Tests + " hot"}},
        {"onto File", Centre(file), {File + " hot", Tests}},
        {"within File", POINT{file.left + 2, file.top + 2}, {}},
        {"into the client area", POINT{panel.x, panel.y}, {File, Tests}},
        {"back onto Tests", Centre(tests), {File, Tests + " hot"}},
        {"off every window", POINT{5, 900}, {File, Tests}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        InputMouseMove(m.to);
        Settle();
        EXPECT_EQ(Drawn(), m.drawn);
    }
}

// Where the desktop hides accelerator underlines, the items are told so,
// except in a menu entered from the keyboard.
TEST_F(OwnerDrawnBarTest, ItemsHideTheirUnderlinesWhereTheDesktopDoesUnlessTheKeyboardOpenedTheMenu) {
    ShowForm();
    const std::string connect = "draw Co&nnect";
    auto overTests = [this] {
        InputMouseMove(Centre(BarItem(1)));
        Settle();
        return Drawn();
    };
    // What was drawn while the menu was up, then closed by Escape.
    auto whileOpen = [this](std::function<void()> open) {
        std::vector<std::string> seen;
        open();
        Step([&] {
            FlushPaint();
            seen = Drawn();
            Key(VK_ESCAPE);
            Step([] { Key(VK_ESCAPE); });
        });
        Settle();
        return seen;
    };
    struct Case {
        const char* name;
        int mask;   // first byte of the preference mask, -1 for none
        std::function<std::vector<std::string>()> input;
        std::vector<std::string> drawn;
    } const cases[] = {
        {"no mask: the pointer over Tests", -1, overTests, {File, Tests + " hot"}},
        {"cues on: the pointer over Tests", 0xBE, overTests, {File, Tests + " hot"}},
        {"cues off: the pointer over Tests", 0x9E, overTests, {File + " noaccel", Tests + " hot noaccel"}},
        {"cues off: a click on File",
         0x9E,
         [&] { return whileOpen([&] { ClickAt(Centre(BarItem(0))); }); },
         {File + " hot noaccel", Tests + " noaccel", File + " selected hot noaccel", Tests + " noaccel",
          connect + " noaccel"}},
        {"cues off: F10 then Down", 0x9E, [&] { return whileOpen([] { Key(VK_F10); Key(VK_DOWN); }); },
         {File + " selected hot", Tests, File + " selected hot", Tests, connect + " selected"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPreferenceMask(c.mask);
        // Takes the pointer off the bar after the mask has been changed, and then drops that
        // drawing, so no item is hot at the start of a case.
        InputMouseMove(POINT{5, 900});
        Settle();
        Drawn();
        EXPECT_EQ(c.input(), c.drawn);
        EXPECT_FALSE(MenuTracking());
    }
}

TEST_F(MenusTest, ItemsWithoutDrawHandlersOfAnOwnerDrawnMenuLookStandard) {
    FocusSomeForm();
    TPopupMenu* plain = NewPopup({"Alpha", "Beta"});
    TPopupMenu* owner = NewPopup({"Alpha", "Beta"});
    owner->SetOwnerDraw(true);
    std::vector<std::vector<COLORREF>> pictures;
    // Both menus have the same captions and open at the same point, so the owner-draw setting is
    // the one difference between the two pictures.
    for (TPopupMenu* menu : {plain, owner}) {
        Step([&] {
            FlushPaint();
            HWND w = PopupWindows().at(0);
            RECT r;
            GetClientRect(w, &r);
            std::vector<COLORREF> pixels;
            for (int y = 0; y < r.bottom; ++y)
                for (int x = 0; x < r.right; ++x) pixels.push_back(GetWindowPixel(w, x, y));
            pictures.push_back(pixels);
            Key(VK_ESCAPE);
        });
        menu->Popup(100, 100);
    }
    // Checked first, since a step that never ran would leave a picture missing and the comparison
    // would index past the end.
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

// A control that logs the pointer's enter and leave and the context menu.
class TPointerLog : public TCustomControl {
public:
    explicit TPointerLog(TComponent* owner) : TCustomControl(owner) {}
    std::vector<std::string> log;
    bool SwallowRightUp = false;
    // Overridden at Dispatch so that messages are seen before the control acts on them; they are
    // then passed on unchanged.
    void Dispatch(TMessage& m) override {
        if (m.Msg == CM_MOUSEENTER) log.push_back("enter");
        if (m.Msg == CM_MOUSELEAVE) log.push_back("leave");
        // Returning here keeps the message from the base class, so neither OnContextPopup nor the
        // menu can follow from it.
        if (m.Msg == WM_RBUTTONUP && SwallowRightUp) return;
        TCustomControl::Dispatch(m);
    }
};

TEST_F(MenusTest, ContextMenusOpenOnRightButtonUpUnlessSwallowedOrHandled) {
    struct Case {
        const char* name;
        bool swallow;
        bool autoPopup;
        bool handled;
        bool onGraphicChild;
        const char* expected;   // the popup component's name, "" for no menu
    };
    // The first row is the normal case, and each of the next three changes one thing that must
    // stop the menu. In the last, the child's menu must win over the one its parent has.
    const Case cases[] = {
        {"right-button-up opens the menu", false, true, false, false, "log"},
        {"a swallowed right-button-up opens nothing", true, true, false, false, ""},
        {"AutoPopup off opens nothing", false, false, false, false, ""},
        {"OnContextPopup handled opens nothing", false, true, true, false, ""},
        {"a graphic child's own menu", false, true, false, true, "shape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm* form = Own(NewForm<TForm>(nullptr));
        form->SetBorderStyle(bsNone);
        form->SetBounds(100, 100, 200, 150);
        auto* log = new TPointerLog(form);
        static_cast<TComponent*>(log)->SetName("log");
        log->SetParent(form);
        log->SetBounds(0, 0, 150, 100);
        log->SwallowRightUp = c.swallow;
        TPopupMenu* menu = NewPopup({"Delete"});
        menu->AutoPopup = c.autoPopup;
        log->SetPopupMenu(menu);
        struct Handler : TObject {
            bool handled;
            void OnContextPopup(TObject*, TPoint, bool& Handled) { Handled = handled; }
        } handler;
        handler.handled = c.handled;
        log->OnContextPopup = TContextPopupEvent(&handler, &Handler::OnContextPopup);
        class TGlyph : public TGraphicControl {
        public:
            using TGraphicControl::TGraphicControl;
        };
        // Made in each case but attached in the last one only. Like the other menu it belongs to
        // the fixture, not to the form.
        TPopupMenu* glyphMenu = NewPopup({"Glyph"});
        if (c.onGraphicChild) {
            auto* glyph = new TGlyph(form);
            static_cast<TComponent*>(glyph)->SetName("shape");
            // Covers 10 to 40 each way, so the click at 20,20 lands on the child.
            glyph->SetBounds(10, 10, 30, 30);
            glyph->SetParent(log);
            glyph->SetPopupMenu(glyphMenu);
        }
        form->Show();
        Settle();
        std::string shownFor;
        // Set anew for each case because it refers to that case's locals. If no menu opens,
        // shownFor stays empty; "?" would mean that a menu opened without knowing its component.
        SetMenuHook([&](const std::vector<TMenuHookItem>&) {
            TComponent* pc = (c.onGraphicChild ? glyphMenu : menu)->PopupComponent();
            shownFor = pc ? pc->Name().c_str() : "?";
            return AnsiString();
        });
        TPoint p = log->ClientToScreen(TPoint(20, 20));
        ClickAt(POINT{p.x, p.y}, MouseButton::Right);
        Settle();
        EXPECT_EQ(shownFor, c.expected);
        FNow += 1000;
    }
}

TEST_F(MenusTest, TheControlUnderThePointerHearsNoLeaveWhileItsMenuIsUp) {
    TForm* form = Own(NewForm<TForm>(nullptr));
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 100, 300, 200);
    auto* log = new TPointerLog(form);
    log->SetParent(form);
    log->SetBounds(0, 0, 100, 100);
    TPopupMenu* menu = NewPopup({"Delete point", "Link"});
    log->SetPopupMenu(menu);
    form->Show();
    Settle();
    std::vector<std::string> duringMenu;
    TPoint p = log->ClientToScreen(TPoint(90, 90));
    InputMouseMove(POINT{p.x, p.y});
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Right, true);
    // The menu opens on this release, so the steps queued next run in the menu's own loop.
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Right, false);
    Step([&] {
        // Onto the menu and over its items, then away from every window.
        RECT r;
        ASSERT_TRUE(GetMenuItemRect(nullptr, menu->Handle(), 1, &r));
        InputMouseMove(Centre(r));
        InputMouseMove(POINT{r.left + 2, r.top + 2});
        Step([&] {
            // Copied in a second step, behind the two moves, so that a leave caused by them would
            // already be in the log.
            duringMenu = log->log;
            InputMouseMove(POINT{5, 900});
            // The pointer is off all windows by now, yet Return still chooses "Link", the last
            // item it was over: leaving the menu does not undo the selection.
            Key(VK_RETURN);
        });
    });
    Settle();
    EXPECT_EQ(duringMenu, (std::vector<std::string>{"enter"}));
    EXPECT_EQ(gClicks, (std::vector<std::string>{"Link"}));
    // Once the menu is gone the pointer is elsewhere: the leave comes then.
    EXPECT_EQ(log->log, (std::vector<std::string>{"enter", "leave"}));
}

TEST_F(MenusTest, PlainMenuHandlesReturnOrPostTheCommand) {
    FocusSomeForm();
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 101, "&Undo");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING | MF_GRAYED, 102, "&Paste");
    AppendMenu(menu, MF_STRING, 103, "Select &All");
    std::vector<TMenuHookItem> seen;
    SetMenuHook([&](const std::vector<TMenuHookItem>& items) {
        seen = items;
        return AnsiString("Select All");
    });
    // The hook's answer leaves out the ampersand of "Select &All" and still matches. With
    // TPM_RETURNCMD the call returns the item's id itself.
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, 10, 10, 0, StepWindow(), nullptr), 103);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[2].Enabled);
    SetMenuHook([](const std::vector<TMenuHookItem>&) { return AnsiString("&Paste"); });
    // Zero means nothing was chosen: the item is grayed, so naming it exactly does not help.
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, StepWindow(), nullptr), 0);

    // Without TPM_RETURNCMD the owner hears WM_COMMAND.
    SetMenuHook({});
    // A window of its own, so that the messages read below are meant for it alone. Its class
    // exists because StepWindow was called earlier in this test.
    HWND owner = CreateWindowEx(0, "KwMenuTestSteps", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    Key('U', 'u');
    EXPECT_TRUE(TrackPopupMenu(menu, 0, 10, 10, 0, owner, nullptr));
    MSG msg;
    bool command = false;
    // The command is posted, not sent, and so is still waiting after TrackPopupMenu has returned.
    // The loop empties the window's queue and remembers whether it saw id 101.
    while (PeekMessage(&msg, owner, 0, 0, PM_REMOVE))
        if (msg.message == WM_COMMAND && LOWORD(msg.wParam) == 101) command = true;
    EXPECT_TRUE(command);
    DestroyWindow(owner);
    DestroyMenu(menu);
    EXPECT_FALSE(IsMenu(menu));
}

TEST_F(MenusTest, ShortcutTextsGoBothWays) {
    struct Case {
        TShortCut shortCut;
        const char* text;
    };
    // Modifiers come out in a fixed order, Shift before Ctrl, and each text must lead back to the
    // same value.
    const Case cases[] = {{ShortCut('S', TShiftState{ssCtrl}), "Ctrl+S"},
                          {ShortCut(VK_INSERT, TShiftState{ssShift}), "Shift+Ins"},
                          {ShortCut(VK_F10, TShiftState{}), "F10"},
                          {ShortCut(VK_BACK, TShiftState{ssAlt}), "Alt+BkSp"},
                          {ShortCut('A', TShiftState{ssShift, ssCtrl}), "Shift+Ctrl+A"},
                          {ShortCut(VK_DELETE, TShiftState{ssCtrl}), "Ctrl+Del"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(ShortCutToText(c.shortCut).c_str(), c.text);
        EXPECT_EQ(TextToShortCut(c.text), c.shortCut) << c.text;
    }
    // The key code sits in the low byte and Ctrl adds 0x4000: 16384 + 83 for 'S' is 16467, the
    // number written for Save1 in the form resource.
    EXPECT_EQ(ShortCut('S', TShiftState{ssCtrl}), 16467);
    // An unknown key name makes the whole text invalid: the result is 0, not a bare Ctrl.
    EXPECT_EQ(TextToShortCut("Ctrl+Nothing"), 0);
    EXPECT_STREQ(StripHotkey("Save && &Exit").c_str(), "Save & Exit");
}

TEST_F(MenusTest, TheDropDownWidthIsTheWidestTopLevelCaptionPlus56) {
    TPopupMenu* menu = NewPopup({"Short", "A much longer caption"});
    auto* sub = new TMenuItem(menu);
    sub->SetCaption("An even much longer caption inside a submenu");
    // The longest caption of all, but one level down, so it must not affect the width.
    menu->Items()->Items(0)->Add(sub);
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetSize(10, 10);
    // The expected width has to be measured in the menu font; the bitmap's default font could give
    // other numbers.
    bmp->Canvas()->Font()->Assign(Screen->MenuFont());
    EXPECT_EQ(MenuDropDownWidth(menu), bmp->Canvas()->TextWidth("A much longer caption") + 56);
}

}  // namespace

namespace {

// A component of the form that watches menu items come and go, as a menu
// controller does.
class TItemWatcher : public TComponent {
public:
    using TComponent::TComponent;
    std::vector<std::string> log;
    std::vector<TComponent*> hooked;
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        auto it = std::find(hooked.begin(), hooked.end(), AComponent);
        // An item already in the list is passed over, so being told twice of the same one logs a
        // single insert.
        if (Operation == opInsert && dynamic_cast<TMenuItem*>(AComponent) && it == hooked.end()) {
            hooked.push_back(AComponent);
            log.push_back("insert");
        }
        // Removal goes by address and not by dynamic_cast, because an object already being
        // destroyed may no longer count as a TMenuItem.
        if (Operation == opRemove && it != hooked.end()) {
            hooked.erase(it);
            log.push_back(std::string("remove ") + AComponent->Name().c_str());
        }
    }
};

TEST_F(MenusTest, TheOwnerFormHearsOfItemsMadeAndFreedAndFreedItemsLeaveTheirMenu) {
    TMenuForm* form = ShownMenuForm();
    // Created once the form is complete, so the items from the resource are not reported and the
    // log holds the extra one alone.
    auto* watcher = new TItemWatcher(form);
    // The insert is reported from the constructor, before the name is set, which is why that log
    // line carries none while the removal does.
    auto* extra = new TMenuItem(form);
    extra->SetName("Extra1");
    form->Tests1->Add(extra);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(GetMenu(form->Handle()), 1)), 2);
    delete extra;
    // Deleting the item must take it out of both the component's list and the live menu handle,
    // leaving Expert1 in each.
    EXPECT_EQ(form->Tests1->Count(), 1);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(GetMenu(form->Handle()), 1)), 1);
    EXPECT_EQ(watcher->log, (std::vector<std::string>{"insert", "remove Extra1"}));
}

TEST_F(MenusTest, TheMenusImagesAreDrawnInTheCheckColumn) {
    FocusSomeForm();
    TPopupMenu* menu = NewPopup({"Red", "Plain"});
    // Put in the owned list after the menu, so TearDown deletes the menu that uses the images
    // first.
    auto* images = Own(new TImageList(nullptr));
    images->SetWidth(16);
    images->SetHeight(16);
    TBitmap red;
    red.SetSize(16, 16);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(TRect(0, 0, 16, 16));
    images->Add(&red, nullptr);
    menu->SetImages(images);
    // The second item is given no image index, so the same spot in its row shows the plain menu
    // colour for comparison.
    menu->Items()->Items(0)->SetImageIndex(0);
    COLORREF withImage = 0, without = 0;
    Step([&] {
        FlushPaint();
        RECT r0, r1, wr;
        HWND w = PopupWindows().at(0);
        GetWindowRect(w, &wr);
        GetMenuItemRect(nullptr, menu->Handle(), 0, &r0);
        GetMenuItemRect(nullptr, menu->Handle(), 1, &r1);
        // Item rectangles are in screen coordinates but the pixel is read relative to the window,
        // so the window's corner is subtracted. The spot is 10 pixels into the row, at half its
        // height.
        withImage = GetWindowPixel(w, r0.left - wr.left + 10, (r0.top + r0.bottom) / 2 - wr.top);
        without = GetWindowPixel(w, r1.left - wr.left + 10, (r1.top + r1.bottom) / 2 - wr.top);
        Key(VK_ESCAPE);
    });
    menu->Popup(100, 100);
    EXPECT_EQ(withImage, RGB(255, 0, 0));
    EXPECT_EQ(without, GetSysColor(COLOR_MENU));
}

}  // namespace
