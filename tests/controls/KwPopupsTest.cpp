// The lenient date and time parsers under a dd.MM.yyyy locale: splitting of
// digit runs, numbers moved to the day, month names, short years through the
// strict conversion's window, impossible dates; 12-hour times, folding of
// out-of-range parts, and failure kept apart from midnight.
#include "controls/KwPopups.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {

class KwDateTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSaved = FormatSettings;
        FormatSettings.ShortDateFormat = "dd.MM.yyyy";
        FormatSettings.DateSeparator = '.';
        FormatSettings.LongTimeFormat = "hh:mm:ss";
        DecodeDate(Date(), FYear, FMonth, FDay);
    }
    void TearDown() override { FormatSettings = FSaved; }
    TDateTime D(int y, int m, int d) { return EncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d)); }
    TFormatSettings FSaved;
    Word FYear = 0, FMonth = 0, FDay = 0;
};

TEST_F(KwDateTextTest, DatesFromWhatUsersType) {
    TDateTime shortYear = 0;
    ASSERT_TRUE(TryStrToDate("03.12.24", shortYear));
    const struct {
        const char* Text;
        TDateTime Expected;
    } cases[] = {
        {"3.12", D(FYear, 12, 3)},
        {"0312", D(FYear, 12, 3)},
        {"031224", shortYear},
        {"03122024", D(2024, 12, 3)},
        {"25 12 2024", D(2024, 12, 25)},
        {"12 25 2024", D(2024, FMonth, 25)},
        {"13 14", D(FYear, FMonth, 14)},
        {"dec 5", D(FYear, 12, 5)},
        {"5 December", D(FYear, 12, 5)},
        {"5-DeCeMbEr-2024", D(2024, 12, 5)},
        {"312", D(FYear, 12, 3)},
        {"1.1.1999", D(1999, 1, 1)},
    };
    for (const auto& c : cases) {
        TDateTime v = -1;
        EXPECT_TRUE(StrToDateEx(c.Text, v)) << c.Text;
        EXPECT_EQ(v, c.Expected) << c.Text;
    }
    TDateTime dec = 0;
    EXPECT_TRUE(StrToDateEx("Dec 311224", dec));
    TDateTime windowed = 0;
    ASSERT_TRUE(TryStrToDate("31.12.12", windowed));
    EXPECT_EQ(dec, windowed) << "day 31, year 12 through the window, the third part dropped";
}

TEST_F(KwDateTextTest, EmptyAndImpossibleDates) {
    for (const char* text : {"", "   "}) {
        TDateTime v = 5;
        EXPECT_TRUE(StrToDateEx(text, v));
        EXPECT_EQ(v, 0);
    }
    for (const char* text : {"31.02.2024", "99999999", "0.0.0", "12.12.99999999999999999999"}) {
        TDateTime v = 5;
        EXPECT_FALSE(StrToDateEx(text, v)) << text;
        EXPECT_EQ(v, 0) << text;
    }
}

TEST_F(KwDateTextTest, TimesFromWhatUsersType) {
    const struct {
        const char* Text;
        int H, M, S;
    } cases[] = {
        {"7:05 pm", 19, 5, 0}, {"12 am", 0, 0, 0},  {"1230", 12, 30, 0}, {"25:70", 1, 0, 0},
        {"10 20 1230", 10, 20, 12}, {"905", 9, 5, 0}, {"12 P", 12, 0, 0}, {"0", 0, 0, 0},
    };
    for (const auto& c : cases) {
        TDateTime v = -1;
        EXPECT_TRUE(StrToTimeEx(c.Text, v)) << c.Text;
        EXPECT_NEAR(v, EncodeTime(static_cast<Word>(c.H), static_cast<Word>(c.M), static_cast<Word>(c.S), 0), 1e-9)
            << c.Text;
        EXPECT_EQ(StrToTimeEx(AnsiString(c.Text)), v);
    }
}

TEST_F(KwDateTextTest, ATextWithoutANumberIsNoTimeNotMidnight) {
    for (const char* text : {"", "pm", "noon", "::"}) {
        TDateTime v = 5;
        EXPECT_FALSE(StrToTimeEx(text, v)) << text;
        EXPECT_EQ(v, 0);
    }
    TDateTime midnight = 5;
    EXPECT_TRUE(StrToTimeEx("00:00", midnight));
    EXPECT_EQ(midnight, 0);
}

}  // namespace

// --- the popup host ------------------------------------------------------------------

#include "platform/StdCtrls.h"
#include "platform/win/Forms.h"
#include "support/FormTest.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs an action when its posted message is dispatched: inside the drop-down's loop.
class TActor : public TWinControl {
public:
    explicit TActor(TComponent* AOwner) : TWinControl(AOwner) {}
    std::function<void()> Action;
    void Dispatch(TMessage& m) override {
        if (m.Msg == WM_APP + 7) {
            if (Action) Action();
            return;
        }
        TWinControl::Dispatch(m);
    }
    void Later(std::function<void()> a) {
        Action = std::move(a);
        PostMessage(Handle(), WM_APP + 7, 0, 0);
    }
};

struct PopupLog : TObject {
    std::vector<std::string> log;
    void Opened(TObject*) { log.push_back("popup"); }
    void Closed(TObject*) { log.push_back("close"); }
    void Pressed(TObject*, TMouseButton, TShiftState, int, int) { log.push_back("form press"); }
};

class KwPopupTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(0, 0, 640, 480);
        FForm->Show();
        FCaller = new TEdit(FForm);
        FCaller->SetParent(FForm);
        FCaller->SetBounds(100, 200, 200, 21);
        FPanel = new TKwPopupPanel(FForm);
        FPanel->SetParent(FForm);
        FPanel->SetBounds(0, 0, 150, 100);
        FChild = new TButton(FForm);
        FChild->SetParent(FPanel);
        FChild->SetBounds(10, 10, 60, 25);
        FActor = new TActor(FForm);
        FActor->SetParent(FForm);
        FActor->SetBounds(600, 0, 10, 10);
        FPanel->OnPopup = TNotifyEvent(&FLog, &PopupLog::Opened);
        FPanel->OnClose = TNotifyEvent(&FLog, &PopupLog::Closed);
        Settle();
    }
    void Key(WORD vk) {
        InputKey(vk, true);
        InputKey(vk, false);
    }
    TEdit* FCaller = nullptr;
    TKwPopupPanel* FPanel = nullptr;
    TButton* FChild = nullptr;
    TActor* FActor = nullptr;
    PopupLog FLog;
};

TEST_F(KwPopupTest, APickClosesWithTrueAndTheControlsGoBack) {
    TRect placed;
    bool second = true;
    FActor->Later([&] {
        placed = FPanel->PopupWindow()->BoundsRect();
        EXPECT_EQ(FChild->Parent(), FPanel->PopupWindow());
        EXPECT_EQ(FPanel->PopupWindow()->KeyboardTarget(), FChild);
        second = FPanel->Popup(FCaller);
        FPanel->Close();
    });
    EXPECT_TRUE(FPanel->Popup(FCaller));
    EXPECT_FALSE(second) << "a second drop-down while one is up";
    EXPECT_EQ(placed, TRect(150, 221, 300, 321)) << "right-justified under the caller";
    EXPECT_EQ(FChild->Parent(), FPanel);
    EXPECT_FALSE(FPanel->GetActive());
    EXPECT_EQ(FLog.log, (std::vector<std::string>{"popup", "close"}));
}

TEST_F(KwPopupTest, PlacementFollowsTheAlignmentAndTheScreen) {
    const struct {
        TAlignment Alignment;
        int CallerTop;
        int PanelHeight;
        TPoint Expected;
    } cases[] = {{taLeftJustify, 200, 100, {100, 221}}, {taCenter, 200, 100, {125, 221}}};
    for (const auto& c : cases) {
        FPanel->SetAlignment(c.Alignment);
        FCaller->SetTop(c.CallerTop);
        TPoint at;
        FActor->Later([&] {
            at = FPanel->PopupWindow()->BoundsRect().TopLeft();
            FPanel->Close();
        });
        FPanel->Popup(FCaller);
        EXPECT_EQ(at.x, c.Expected.x);
        EXPECT_EQ(at.y, c.Expected.y);
    }
}

TEST_F(KwPopupTest, EscAndClicksOutsideDismiss) {
    FActor->Later([&] { Key(VK_ESCAPE); });
    EXPECT_FALSE(FPanel->Popup(FCaller));
    EXPECT_EQ(FChild->Parent(), FPanel);

    FForm->OnMouseDown = TMouseEvent(&FLog, &PopupLog::Pressed);
    FLog.log.clear();
    FActor->Later([&] {
        const TPoint p = FForm->ClientToScreen(TPoint(400, 400));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
    });
    EXPECT_FALSE(FPanel->Popup(FCaller));
    Application->ProcessMessages();
    EXPECT_EQ(FLog.log, (std::vector<std::string>{"popup", "close"})) << "the click is not delivered";
}

TEST_F(KwPopupTest, TheLoopEndsWhenItsCallerIsFreed) {
    FActor->Later([&] {
        delete FCaller;
        FCaller = nullptr;
    });
    EXPECT_FALSE(FPanel->Popup(FCaller));
    EXPECT_EQ(FChild->Parent(), FPanel);
    EXPECT_EQ(FPanel->PopupControl(), nullptr);
}

}  // namespace

// --- the time picker -------------------------------------------------------------------

#include <cmath>

namespace {

struct TimeLog : TObject {
    int changes = 0;
    void Changed(TObject*) { ++changes; }
};

class KwTimePickerTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(0, 0, 400, 400);
        FForm->Show();
        FPicker = new TKwTimePicker(FForm);
        FPicker->SetParent(FForm);
        FPicker->OnChange = TNotifyEvent(&FLog, &TimeLog::Changed);
        FPicker->CalcRects();
        Settle();
    }
    // The point at a clock position (v of n per turn) on the face.
    TPoint At(double v, int n, double share = 0.6) {
        const double a = v * 2 * 3.14159265358979323846 / n - 3.14159265358979323846 / 2;
        const TPoint c = FPicker->Centre();
        const int r = static_cast<int>(FPicker->Radius() * share);
        return TPoint(c.x + static_cast<int>(std::lround(r * std::cos(a))), c.y + static_cast<int>(std::lround(r * std::sin(a))));
    }
    int Minutes() { return static_cast<int>(std::lround(FPicker->Time() * 1440)); }
    TKwTimePicker* FPicker = nullptr;
    TimeLog FLog;
};

TEST_F(KwTimePickerTest, HoursFromTheFace) {
    EXPECT_TRUE(FPicker->IsClear());
    EXPECT_FALSE(FPicker->PM());
    const TPoint c = FPicker->Centre();
    EXPECT_EQ(FPicker->GetHourFromXY(c.x, c.y - 20), 12);
    EXPECT_EQ(FPicker->GetHourFromXY(c.x, c.y + 20), 6);
    for (int h = 2; h <= 11; ++h)
        for (double off : {-0.4, 0.0, 0.4}) EXPECT_EQ(FPicker->GetHourFromXY(At(h + off, 12).x, At(h + off, 12).y), h) << h << off;
    EXPECT_EQ(FPicker->GetHourFromXY(At(12.6, 12).x, At(12.6, 12).y), 12) << "12 reaches up to the 1 o'clock mark";
    EXPECT_EQ(FPicker->GetHourFromXY(At(1.3, 12).x, At(1.3, 12).y), 1);
    FPicker->SetHour(3);
    EXPECT_EQ(Minutes(), 3 * 60);
    FPicker->ChangeToPM();
    EXPECT_EQ(Minutes(), 15 * 60);
    FPicker->SetHour(12);
    EXPECT_EQ(Minutes(), 12 * 60) << "12 while PM is noon";
    FPicker->ChangeToAM();
    EXPECT_EQ(Minutes(), 0);
}

TEST_F(KwTimePickerTest, MinutesSnapWithoutDividingByZero) {
    EXPECT_EQ(FPicker->GetMinuteFromXY(At(15, 60).x, At(15, 60).y, false), 15);
    EXPECT_EQ(FPicker->GetMinuteFromXY(At(11, 60).x, At(11, 60).y, true), 10);
    EXPECT_EQ(FPicker->GetMinuteFromXY(At(58, 60).x, At(58, 60).y, true), 0);
    FPicker->SetRestrictMinutesBy(0);
    EXPECT_EQ(FPicker->RestrictMinutesBy(), 1);
    FPicker->RestrictMinutes = true;
    EXPECT_EQ(FPicker->GetMinuteFromXY(At(37, 60).x, At(37, 60).y, false), 37);
}

TEST_F(KwTimePickerTest, KeysWrapAroundMidnight) {
    FPicker->SetTime((23 * 60 + 30) / 1440.0);
    FPicker->SetFocus();
    FPicker->Perform(WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(Minutes(), 30);
    FPicker->SetTime(0);
    FPicker->Perform(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Minutes(), 23 * 60 + 59);
    EXPECT_TRUE(FPicker->PM());
}

TEST_F(KwTimePickerTest, SetTimeKeepsWholeMinutesAndReportsOnlyAChange) {
    const double t = (10 * 3600 + 15 * 60 + 40) / 86400.0;
    FPicker->SetTime(t);
    EXPECT_EQ(Minutes(), 10 * 60 + 15);
    EXPECT_EQ(FLog.changes, 1);
    FPicker->SetTime((10 * 3600 + 15 * 60 + 5) / 86400.0);
    EXPECT_EQ(FLog.changes, 1) << "the picker already shows 10:15";
    FPicker->ChangeToAM();
    EXPECT_EQ(FLog.changes, 1) << "already AM";
}

TEST_F(KwTimePickerTest, MouseSetsHourAndMinute) {
    const TPoint three = At(3, 12);
    const TPoint s = FPicker->ClientToScreen(three);
    InputMouseMove(POINT{s.x, s.y});
    InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, true);
    InputMouseButton(POINT{s.x, s.y}, MouseButton::Left, false);
    Application->ProcessMessages();
    EXPECT_EQ(Minutes(), 3 * 60);
    FNow += 1000;
    const TPoint q = FPicker->ClientToScreen(At(20, 60));
    InputMouseMove(POINT{q.x, q.y});
    InputMouseButton(POINT{q.x, q.y}, MouseButton::Right, true);
    InputMouseButton(POINT{q.x, q.y}, MouseButton::Right, false);
    Application->ProcessMessages();
    EXPECT_EQ(Minutes(), 3 * 60 + 20);
}

}  // namespace
