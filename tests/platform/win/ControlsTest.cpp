// Tests of the control classes: a form read from its text resource with nested
// windows and drawn headless, alignment and anchors, the painting order of
// windowed and window-less controls, the mouse pipeline (clicks, capture,
// double clicks, enter and leave) and the key pipeline with focus changes.
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Controls.h"
#include "platform/stdwin/ComboBoxControl.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/win/Forms.h"
#include "platform/kernel/WinBase.h"

#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Runs forms and controls headless and judges them by their bounds, their pixels and the order of
// what happened. The logging controls append strings such as "box:down@10,10" to this shared log,
// so one comparison checks a whole sequence, including what must be absent. SetUp clears it, and
// tests clear it again where showing a form or an earlier step has already logged something. Input
// is injected at screen positions, after which messages must be pumped before anything is checked.
// The stream tests at the end need no fixture and work on panels without a form.
std::vector<std::string> gEvents;

// --- a form described by its resource ---

class TTestForm : public TForm {
    KW_CLASS(TTestForm, TForm)
public:
    explicit TTestForm(TComponent* AOwner) : TForm(AOwner) {}
    TPanel* Outer = nullptr;
    TPanel* Inner = nullptr;
    TPanel* Bottom = nullptr;
    bool Created = false;
    int InnerClicks = 0;
    // Notes whether the panel fields were already bound when OnCreate ran; a handler called too
    // early would leave Created false.
    void FormCreate(TObject*) { Created = Outer != nullptr && Inner != nullptr; }
    void InnerClick(TObject*) { ++InnerClicks; }
};

KW_IMPLEMENT_CLASS(TTestForm)
void TTestForm::DescribeClass(TClassBuilder<TTestForm>& c) {
    // These strings are what the resource is matched against: field names with its object names,
    // method names with its event values. Renaming one side means renaming the other.
    c.Field("Outer", &TTestForm::Outer);
    c.Field("Inner", &TTestForm::Inner);
    c.Field("Bottom", &TTestForm::Bottom);
    c.Method("FormCreate", &TTestForm::FormCreate);
    c.Method("InnerClick", &TTestForm::InnerClick);
}

// Registered during static initialization, before any test runs, under the class name that
// NewForm's form type carries. The sizes stored for the aligned panels do not last: Outer is
// stored 10 wide but becomes 200, and Bottom grows from 10 by 10 to 200 by 90.
const bool gTestFormResource = RegisterFormResource("TTestForm", R"(object TestForm: TTestForm
  Left = 40
  Top = 30
  BorderStyle = bsNone
  ClientWidth = 200
  ClientHeight = 150
  Caption = 'Test'
  Color = clBtnFace
  OnCreate = FormCreate
  object Outer: TPanel
    Left = 0
    Top = 0
    Width = 10
    Height = 60
    Align = alTop
    BevelOuter = bvLowered
    object Inner: TPanel
      Left = 10
      Top = 10
      Width = 40
      Height = 30
      BevelOuter = bvNone
      Color = clRed
      OnClick = InnerClick
    end
  end
  object Bottom: TPanel
    Left = 0
    Top = 60
    Width = 10
    Height = 10
    Align = alClient
    BevelOuter = bvNone
    Color = clBlue
  end
end
)");

// A panel whose form narrows the limits its Constraints give.
class TLimitForm : public TForm {
    KW_CLASS(TLimitForm, TForm)
public:
    explicit TLimitForm(TComponent* AOwner) : TForm(AOwner) {}
    TPanel* Box = nullptr;
    std::vector<std::string> Offered;   // the limits the handler was handed
    int MaxWidth = 120;
    int MinHeight = 40;
    // The limits come in by reference. The handler logs them as offered, then overwrites only the
    // largest width and the smallest height; the other two stay as the Constraints gave them.
    void BoxConstrainedResize(TObject*, int& MinW, int& MinH, int& MaxW, int& MaxH) {
        Offered.push_back(std::to_string(MinW) + " " + std::to_string(MinH) + " " + std::to_string(MaxW) + " " +
                          std::to_string(MaxH));
        MaxW = MaxWidth;
        MinH = MinHeight;
    }
};

KW_IMPLEMENT_CLASS(TLimitForm)
void TLimitForm::DescribeClass(TClassBuilder<TLimitForm>& c) {
    c.Field("Box", &TLimitForm::Box);
    c.Method("BoxConstrainedResize", &TLimitForm::BoxConstrainedResize);
}

// Only two of the four limits are stored, so the handler is offered "50 0 250 0", where zero
// stands for no limit.
const bool gLimitFormResource = RegisterFormResource("TLimitForm", R"(object LimitForm: TLimitForm
  Left = 40
  Top = 30
  BorderStyle = bsNone
  ClientWidth = 300
  ClientHeight = 200
  object Box: TPanel
    Left = 0
    Top = 0
    Width = 100
    Height = 60
    Constraints.MaxWidth = 250
    Constraints.MinWidth = 50
    OnConstrainedResize = BoxConstrainedResize
  end
end
)");

// Turns system colours such as clBtnFace into the plain RGB value that a window pixel can be
// compared with.
COLORREF Rgb(TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); }

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gEvents.clear();
        // The clock stands still unless a test moves FNow, so whether two presses make a double
        // click never depends on how fast the machine is. The hook captures the fixture and must
        // be removed before the fixture goes.
        SetTickCountHook([this] { return FNow; });
    }
    void TearDown() override {
        // A control may have been freed in the test already, so each one is looked up before it is
        // deleted.
        for (TControl* c : FOwned)
            if (ControlAlive(c)) delete c;
        // Messages left by the deletions are handled while the clock hook is still in place.
        Settle();
        SetTickCountHook({});
    }

    // Painting can post further messages, so the queue is emptied once before the paint and once
    // after it.
    void Settle() {
        Application->ProcessMessages();
        FlushPaint();
        Application->ProcessMessages();
    }

    // Hands a control to TearDown for deletion. The tests pass forms only; child controls go with
    // their owner or parent.
    template <class T>
    T* Own(T* c) {
        FOwned.push_back(c);
        return c;
    }

    // Without a border the client area starts at screen position 100,100 and is as large as the
    // bounds. Tests build on that: 105,105 is client point 5,5, and 5,5 on the screen lies outside
    // the form.
    TForm* PlainForm(int w = 200, int h = 150) {
        TForm* f = Own(NewForm<TForm>(nullptr));
        f->SetBorderStyle(bsNone);
        f->SetBounds(100, 100, w, h);
        return f;
    }

    // Takes client coordinates of the control. The pointer is moved there first, so enter notices
    // and hit testing see the new position before the press.
    static void Click(TControl* c, int x, int y) {
        TPoint p = c->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        Application->ProcessMessages();   // a person's release comes after the press is handled
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Application->ProcessMessages();
    }

    ULONGLONG FNow = 5000000;
    std::vector<TControl*> FOwned;
    RecordedBoxes FRecorded;
    std::vector<std::string>& FBoxes = FRecorded.Boxes;
};

TEST_F(ControlsTest, FormFromItsResourceBuildsNestedWindowsBindsEventsAndDrawsThem) {
    auto* form = Own(NewForm<TTestForm>(nullptr));
    ASSERT_NE(form->Outer, nullptr);
    ASSERT_NE(form->Inner, nullptr);
    EXPECT_TRUE(form->Created);   // OnCreate ran after the whole form was read
    EXPECT_EQ(form->Inner->Parent(), form->Outer);
    EXPECT_EQ(form->ClientWidth(), 200);
    form->Show();
    Settle();
    // Alignment: the top panel spans the width, the client panel takes the rest.
    EXPECT_EQ(form->Outer->BoundsRect(), TRect(0, 0, 200, 60));
    EXPECT_EQ(form->Bottom->BoundsRect(), TRect(0, 60, 200, 150));
    // Stored as left, top, width and height, compared as edges: 10 + 40 gives 50 and 10 + 30 gives
    // 40. Not being aligned, Inner keeps its stored size while its parent is stretched.
    EXPECT_EQ(form->Inner->BoundsRect(), TRect(10, 10, 50, 40));

    HWND wnd = form->Handle();
    // Positions are in the form's client area. Right and bottom edges are exclusive, so 199,59 is
    // the last pixel of Outer, and 30,25 falls inside Inner, which spans 10 to 50 and 10 to 40.
    struct Probe {
        int x, y;
        TColor color;
    } probes[] = {
        {0, 0, clBtnShadow},        // lowered bevel: dark top-left
        {199, 59, clBtnHighlight},  // light bottom-right
        {100, 30, clBtnFace},       // panel face
        {30, 25, clRed},            // nested panel in the panel
        {100, 100, clBlue},         // client-aligned panel
    };
    for (const Probe& p : probes)
        EXPECT_EQ(GetWindowPixel(wnd, p.x, p.y), Rgb(p.color)) << p.x << "," << p.y;

    // The same form drawn again gives the same pixels.
    std::vector<COLORREF> first;
    // A coarse grid of 22 rows by 40 columns, 880 samples, is compared instead of all 30000
    // pixels.
    for (int y = 0; y < 150; y += 7)
        for (int x = 0; x < 200; x += 5) first.push_back(GetWindowPixel(wnd, x, y));
    form->Invalidate();
    // RDW_UPDATENOW paints before the call returns, so the second set of samples can be read
    // without Settle. RDW_ALLCHILDREN brings in the panels, which are windows of their own.
    RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    std::vector<COLORREF> second;
    for (int y = 0; y < 150; y += 7)
        for (int x = 0; x < 200; x += 5) second.push_back(GetWindowPixel(wnd, x, y));
    EXPECT_EQ(first, second);
    // Anyone can look at it.
    std::string png = ::testing::TempDir() + "resource_form.png";
    EXPECT_TRUE(SaveWindowToPng(wnd, png.c_str()));

    // Client point 5,5 of Inner is 15,15 in the form; the click must reach the innermost panel and
    // the method bound by name in the resource.
    Click(form->Inner, 5, 5);
    Settle();
    EXPECT_EQ(form->InnerClicks, 1);
}

TEST_F(ControlsTest, TheLimitsAConstrainedResizeHandlerGivesAreTheOnesANewSizeIsHeldTo) {
    auto* form = Own(NewForm<TLimitForm>(nullptr));
    TPanel* box = form->Box;
    ASSERT_NE(box, nullptr);
    // Reading the form may already have resized the box and called the handler.
    form->Offered.clear();
    struct Case {
        int width, height, maxWidth, minHeight;
        int expectedWidth, expectedHeight;
    } cases[] = {
        {200, 10, 120, 40, 120, 40},   // the handler's limits, not the stored 250 and 0
        {20, 80, 120, 40, 50, 80},     // the stored minimum the handler kept
        {240, 10, 0, 0, 240, 10},      // limits the handler lifts are none
        {300, 10, 0, 0, 300, 10},
    };
    // In the first case 200 by 10 is cut to the handler's width 120 and raised to its height 40.
    // In the second the untouched stored minimum lifts 20 to 50. In the last the handler returns
    // zero, so 300 stands although the stored maximum is 250.
    for (const Case& c : cases) {
        form->MaxWidth = c.maxWidth;
        form->MinHeight = c.minHeight;
        box->SetBounds(0, 0, c.width, c.height);
        EXPECT_EQ(box->Width(), c.expectedWidth) << c.width;
        EXPECT_EQ(box->Height(), c.expectedHeight) << c.height;
        // Each resize starts again from the stored limits; values the handler returned last time
        // are not carried over.
        EXPECT_EQ(form->Offered.back(), "50 0 250 0");   // each time from the Constraints
    }
    // A windowless control goes the same way.
    auto* shape = new TShape(form);
    shape->SetParent(form);
    shape->Constraints()->SetMinWidth(30);
    // The form's handler serves the shape too, so its calls land in the same Offered list.
    // MinHeight is still 0 from the last case, which leaves the height at 50.
    shape->OnConstrainedResize = TConstrainedResizeEvent(form, &TLimitForm::BoxConstrainedResize);
    form->MaxWidth = 60;
    shape->SetBounds(0, 0, 90, 50);
    EXPECT_EQ(shape->Width(), 60);
    // The maximum of 60 does not matter here; the shape's own stored minimum raises 10 to 30.
    shape->SetWidth(10);
    EXPECT_EQ(shape->Width(), 30);
    EXPECT_EQ(form->Offered.back(), "30 0 0 0");
}

// A control following its parent's colour keeps following when given the
// colour it has; another colour is its own.
TEST_F(ControlsTest, OnlyAColourOtherThanTheOneItHasStopsAControlFollowingItsParent) {
    TForm* form = PlainForm(300, 200);
    form->SetColor(clTeal);
    struct Case {
        const char* what;
        TColor given;
        bool followsAfter;
        TColor colourAfterParentTurnsAqua;
    } cases[] = {
        {"the parent's colour again", clTeal, true, clAqua},
        {"another colour", clRed, false, clRed},
    };
    for (const Case& c : cases) {
        // The case before left the form aqua, and the panel has to begin by taking teal from it.
        form->SetColor(clTeal);
        auto* panel = new TPanel(form);
        panel->SetParent(form);
        panel->SetParentColor(true);
        ASSERT_EQ(panel->Color(), clTeal);
        // Giving the panel the colour it already shows must not clear ParentColor. In the first
        // case it therefore turns aqua with the form; in the second it stays red.
        panel->SetColor(c.given);
        EXPECT_EQ(panel->ParentColor(), c.followsAfter) << c.what;
        form->SetColor(clAqua);
        EXPECT_EQ(panel->Color(), c.colourAfterParentTurnsAqua) << c.what;
        delete panel;
    }
}

// A limit set on a control holds its present size to it at once, as it does
// on a control read with the limit.
TEST_F(ControlsTest, ANewSizeLimitHoldsThePresentSizeToItAtOnce) {
    TForm* form = PlainForm(300, 200);
    struct Case {
        const char* limit;
        // A pointer to the setter lets one loop body try all four limits.
        void (TSizeConstraints::*set)(int);
        int value;
        int expectedWidth, expectedHeight;
    } cases[] = {
        {"MaxWidth", &TSizeConstraints::SetMaxWidth, 60, 60, 50},
        {"MaxHeight", &TSizeConstraints::SetMaxHeight, 20, 100, 20},
        {"MinWidth", &TSizeConstraints::SetMinWidth, 150, 150, 50},
        {"MinHeight", &TSizeConstraints::SetMinHeight, 70, 100, 70},
        {"MaxWidth above the size", &TSizeConstraints::SetMaxWidth, 500, 100, 50},
    };
    for (const Case& c : cases) {
        for (bool windowed : {true, false}) {
            // The cast on one branch gives both branches the common type TControl*, which the
            // conditional operator needs to mix a panel and a shape.
            TControl* control = windowed ? static_cast<TControl*>(new TPanel(form)) : new TShape(form);
            control->SetParent(form);
            // No SetBounds follows the setter, so a changed size can only come from setting the
            // limit. MaxWidth 60 turns 100 by 50 into 60 by 50, while MaxWidth 500 leaves it
            // alone.
            control->SetBounds(10, 10, 100, 50);
            (control->Constraints()->*c.set)(c.value);
            EXPECT_EQ(control->Width(), c.expectedWidth) << c.limit << (windowed ? " panel" : " shape");
            EXPECT_EQ(control->Height(), c.expectedHeight) << c.limit << (windowed ? " panel" : " shape");
            delete control;
        }
    }
}

TEST_F(ControlsTest, AlignPlacesSidesInOrderInsideBorderWidthAndAnchorsKeepDistances) {
    TForm* form = PlainForm(300, 200);
    auto* host = new TPanel(form);
    host->SetParent(form);
    host->SetBounds(0, 0, 300, 200);
    host->SetBevelOuter(bvNone);
    // Leaves 5,5 to 295,195 for the children. Top and bottom take the full width first, giving 5
    // to 25 and 165 to 195; left and right share the height between them, 25 to 165; the client
    // panel gets the rest, 45 to 245 across.
    host->SetBorderWidth(5);
    struct Side {
        TAlign align;
        int w, h;
        TRect expected;
    } sides[] = {
        {alTop, 10, 20, TRect(5, 5, 295, 25)},
        {alBottom, 10, 30, TRect(5, 165, 295, 195)},
        {alLeft, 40, 10, TRect(5, 25, 45, 165)},
        {alRight, 50, 10, TRect(245, 25, 295, 165)},
        {alClient, 1, 1, TRect(45, 25, 245, 165)},
    };
    std::vector<TPanel*> panels;
    for (const Side& s : sides) {
        auto* p = new TPanel(form);
        // The size is given before the alignment. Only the dimension across the side survives: the
        // height for top and bottom, the width for left and right.
        p->SetBounds(0, 0, s.w, s.h);
        p->SetAlign(s.align);
        p->SetParent(host);
        panels.push_back(p);
    }
    form->Show();
    Settle();
    // Each side in its turn, inside the border width.
    for (size_t i = 0; i < panels.size(); ++i) EXPECT_EQ(panels[i]->BoundsRect(), sides[i].expected) << i;

    auto* anchored = new TPanel(form);
    anchored->SetParent(form);
    // The right edge is 300 - 280 = 20 from the form's and the bottom 200 - 170 = 30. With the
    // form at 340 by 230 the panel therefore ends at 320 and 200 and keeps its size, as neither
    // left nor top is anchored.
    anchored->SetBounds(250, 150, 30, 20);
    anchored->SetAnchors(TAnchors{akRight, akBottom});
    auto* stretched = new TPanel(form);
    stretched->SetParent(form);
    stretched->SetBounds(10, 10, 100, 20);
    // Anchored on both sides, it keeps 10 on the left and 300 - 110 = 190 on the right, so its
    // right edge moves to 340 - 190 = 150 and it grows from 100 to 140 wide.
    stretched->SetAnchors(TAnchors{akLeft, akTop, akRight});
    form->SetBounds(100, 100, 340, 230);
    Settle();
    EXPECT_EQ(anchored->BoundsRect(), TRect(290, 180, 320, 200));
    EXPECT_EQ(stretched->BoundsRect(), TRect(10, 10, 150, 30));
}

// Records its own painting; the graphic kind is drawn by its parent.
class TLoggingControl : public TCustomControl {
public:
    TLoggingControl(TComponent* owner, std::string name) : TCustomControl(owner), FName(std::move(name)) {}
    // The erase is logged before it is passed on, so the base class still fills the background.
    void Dispatch(TMessage& m) override {
        if (m.Msg == WM_ERASEBKGND) gEvents.push_back(FName + ":erase");
        TCustomControl::Dispatch(m);
    }

protected:
    // Draws nothing, which leaves the erased background visible in the pixel tests.
    void Paint() override { gEvents.push_back(FName + ":paint"); }
    std::string FName;
};

// Logs its painting and fills its whole area from 0,0. That lands in the right place only if the
// parent has moved the canvas origin to this control and not left it at its own corner.
class TLoggingGraphic : public TGraphicControl {
public:
    TLoggingGraphic(TComponent* owner, std::string name, TColor color)
        : TGraphicControl(owner), FName(std::move(name)), FFill(color) {}

protected:
    void Paint() override {
        gEvents.push_back(FName + ":paint");
        Canvas()->Brush()->SetColor(FFill);
        Canvas()->FillRect(TRect(0, 0, Width(), Height()));
    }
    std::string FName;
    TColor FFill;
};

TEST_F(ControlsTest, ParentPaintsThenGraphicChildrenInZOrderThenChildWindows) {
    TForm* form = PlainForm();
    auto* host = new TLoggingControl(form, "host");
    host->SetParent(form);
    host->SetBounds(0, 0, 200, 150);
    auto* low = new TLoggingGraphic(form, "low", clRed);
    low->SetBounds(10, 10, 40, 40);
    low->SetParent(host);
    auto* high = new TLoggingGraphic(form, "high", clLime);
    high->SetBounds(30, 30, 40, 40);
    high->SetParent(host);
    auto* child = new TLoggingControl(form, "child");
    child->SetBounds(100, 10, 50, 50);
    child->SetParent(host);
    form->Show();
    Settle();
    // Showing the form has painted everything once already; only the repaint that follows is
    // compared.
    gEvents.clear();
    host->Invalidate();
    Settle();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"host:erase", "host:paint", "low:paint", "high:paint",
                                                 "child:erase", "child:paint"}));
    // The graphic controls drew with their own origin; the later one is on top.
    EXPECT_EQ(GetWindowPixel(host->Handle(), 15, 15), Rgb(clRed));
    // Point 45,45 lies in both squares, low reaching 50 and high starting at 30, so lime here
    // proves the drawing order. Point 15,15 is in low alone.
    EXPECT_EQ(GetWindowPixel(host->Handle(), 45, 45), Rgb(clLime));

    // A graphic control invalidates its parent's area only.
    gEvents.clear();
    low->Invalidate();
    Settle();
    // The area of low ends at 50. High overlaps it and is painted again, while the child window
    // starts at 100 and logs nothing.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"host:erase", "host:paint", "low:paint", "high:paint"}));
}

TEST_F(ControlsTest, DoubleBufferedControlsPaintTheSamePixelsInOneBlit) {
    TForm* form = PlainForm();
    // Indexed by the loop's bool: plain painting goes to 0, buffered painting to 1.
    std::vector<COLORREF> seen[2];
    for (bool buffered : {false, true}) {
        auto* host = new TLoggingControl(form, "host");
        host->DoubleBuffered = buffered;
        host->SetColor(clYellow);
        host->SetParent(form);
        host->SetBounds(0, 0, 100, 100);
        auto* glyph = new TLoggingGraphic(form, "glyph", clRed);
        glyph->SetBounds(10, 10, 30, 30);
        glyph->SetParent(host);
        form->Show();
        Settle();
        gEvents.clear();
        host->Invalidate();
        Settle();
        // One paint each: a buffered control must not paint into the buffer and then again into
        // the window.
        EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "host:paint"), 1) << buffered;
        EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "glyph:paint"), 1) << buffered;
        for (int y = 0; y < 100; y += 9)
            for (int x = 0; x < 100; x += 9) seen[buffered].push_back(GetWindowPixel(host->Handle(), x, y));
        // Frees the glyph as well, so the buffered host is shown in the same place with nothing
        // beneath it.
        delete host;
    }
    EXPECT_EQ(seen[0], seen[1]);
    // The first sample is the corner 0,0, outside the glyph. Finding yellow there rules out two
    // windows that are equal only because both are blank.
    EXPECT_EQ(seen[1][0], Rgb(clYellow));
}

// Logs the mouse pipeline of a windowed control. A press that arrives with ssDouble gets a "2"
// after "down", so the second press of a double click can be told from a plain one.
class TMouseLog : public TCustomControl {
public:
    TMouseLog(TComponent* owner, std::string name) : TCustomControl(owner), FName(std::move(name)) {}
    void Dispatch(TMessage& m) override {
        if (m.Msg == CM_MOUSEENTER) gEvents.push_back(FName + ":enter");
        if (m.Msg == CM_MOUSELEAVE) gEvents.push_back(FName + ":leave");
        TCustomControl::Dispatch(m);
    }

protected:
    void MouseDown(TMouseButton, TShiftState s, int x, int y) override {
        gEvents.push_back(FName + ":down" + (s.Contains(ssDouble) ? "2" : "") + "@" + std::to_string(x) + "," +
                          std::to_string(y));
    }
    void MouseUp(TMouseButton, TShiftState, int, int) override { gEvents.push_back(FName + ":up"); }
    void Click() override { gEvents.push_back(FName + ":click"); }
    void DblClick() override { gEvents.push_back(FName + ":dblclick"); }
    std::string FName;
};

// The same log for a control without a window, whose mouse messages come through its parent; the
// logged position shows whether they were translated to its own corner.
class TGraphicMouseLog : public TGraphicControl {
public:
    TGraphicMouseLog(TComponent* owner, std::string name) : TGraphicControl(owner), FName(std::move(name)) {}
    void Dispatch(TMessage& m) override {
        if (m.Msg == CM_MOUSEENTER) gEvents.push_back(FName + ":enter");
        if (m.Msg == CM_MOUSELEAVE) gEvents.push_back(FName + ":leave");
        TGraphicControl::Dispatch(m);
    }

protected:
    void MouseDown(TMouseButton, TShiftState, int x, int y) override {
        gEvents.push_back(FName + ":down@" + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseUp(TMouseButton, TShiftState, int, int) override { gEvents.push_back(FName + ":up"); }
    void Click() override { gEvents.push_back(FName + ":click"); }
    std::string FName;
};

TEST_F(ControlsTest, ClicksNeedPressAndReleaseInsideAndGraphicChildrenGetTheirOwnCoordinates) {
    TForm* form = PlainForm();
    auto* box = new TMouseLog(form, "box");
    box->SetParent(form);
    box->SetBounds(0, 0, 100, 100);
    auto* glyph = new TGraphicMouseLog(form, "glyph");
    glyph->SetBounds(50, 50, 20, 20);
    glyph->SetParent(box);
    form->Show();
    Settle();
    // Takes positions in the box's client area, even when they lie outside it or over the glyph,
    // and pumps messages after every press or release.
    auto at = [&](int x, int y, bool down) {
        TPoint p = box->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, down);
        Application->ProcessMessages();
    };
    at(10, 10, true);
    at(10, 10, false);
    Settle();
    // The click comes before the up notice: it is raised while the release is being handled, ahead
    // of MouseUp.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"box:enter", "box:down@10,10", "box:click", "box:up"}));
    gEvents.clear();

    // Released outside (the capture keeps the release coming): no click; the
    // pointer left the box once.
    FNow += 1000;
    at(20, 20, true);
    at(150, 20, false);
    Settle();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"box:down@20,20", "box:leave", "box:up"}));
    gEvents.clear();

    FNow += 1000;
    // The glyph starts at 50,50, so 55,56 in the box becomes 5,6 in the glyph. The box logs
    // nothing, although the message arrives at its window.
    at(55, 56, true);
    at(55, 56, false);
    Settle();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"glyph:enter", "glyph:down@5,6", "glyph:click", "glyph:up"}));
}

TEST_F(ControlsTest, DoubleClicksOnlyWithTheStyleAndEnterLeaveComeInPairs) {
    TForm* form = PlainForm();
    auto* dbl = new TMouseLog(form, "dbl");
    dbl->SetParent(form);
    dbl->SetBounds(0, 0, 50, 50);
    auto* plain = new TMouseLog(form, "plain");
    // Takes the flag out of the control's style set; the second press then has to arrive as
    // another plain press.
    plain->ControlStyle >> csDoubleClicks;
    plain->SetParent(form);
    plain->SetBounds(100, 0, 50, 50);
    form->Show();
    Settle();
    gEvents.clear();
    for (TControl* c : {static_cast<TControl*>(dbl), static_cast<TControl*>(plain)}) {
        // Moves the clock between the two controls but not between the two clicks on one control,
        // which therefore fall at the same instant.
        FNow += 2000;
        Click(c, 5, 5);
        Click(c, 5, 5);
    }
    Settle();
    // With the style, the second press gives dblclick and then down2, and its release gives no
    // further click. Without the style the sequence down, click, up simply repeats.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"dbl:enter", "dbl:down@5,5", "dbl:click", "dbl:up", "dbl:dblclick",
                                                 "dbl:down2@5,5", "dbl:up", "dbl:leave", "plain:enter",
                                                 "plain:down@5,5", "plain:click", "plain:up", "plain:down@5,5",
                                                 "plain:click", "plain:up"}));
    gEvents.clear();
    // Leaving the program's windows ends the last enter.
    InputMouseLeaveApp();
    InputMouseMove(POINT{5, 5});   // outside every window
    Settle();
    // One leave only: the pointer move that follows the departure must not report it a second
    // time.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"plain:leave"}));
}

// An edit-like control that takes the focus, logging keys and focus notices.
class TFocusLog : public TCustomControl {
public:
    // Being a tab stop is what lets the Tab tests reach this control.
    TFocusLog(TComponent* owner, std::string name) : TCustomControl(owner), FName(std::move(name)) {
        SetTabStop(true);
    }
    // Runs inside the handling of CM_EXIT, after the notice is logged and before the base class
    // sees it, so a test can move the focus in the middle of a focus change.
    std::function<void()> OnExitHook;
    void Dispatch(TMessage& m) override {
        // The suffix records whether the control held the focus at the moment of the notice. The
        // tests expect it on enter and not on exit.
        if (m.Msg == CM_ENTER) gEvents.push_back(FName + ":enter" + (Focused() ? "(focused)" : ""));
        if (m.Msg == CM_EXIT) {
            gEvents.push_back(FName + ":exit" + (Focused() ? "(focused)" : ""));
            if (OnExitHook) OnExitHook();
        }
        // Asks for characters but not for Tab, so typed letters arrive here while Tab is left to
        // the form's navigation.
        if (m.Msg == WM_GETDLGCODE) {
            m.Result = DLGC_WANTCHARS;
            return;
        }
        TCustomControl::Dispatch(m);
    }

protected:
    void KeyDown(Word& key, TShiftState s) override {
        gEvents.push_back(FName + ":keydown" + std::to_string(key));
        TCustomControl::KeyDown(key, s);
    }
    void KeyPress(char& key) override { gEvents.push_back(FName + ":char" + std::string(1, key)); }
    std::string FName;
};

TEST_F(ControlsTest, TabAndPostedTabMoveFocusInTabOrderWithExitBeforeEnter) {
    TForm* form = PlainForm();
    auto* group = new TPanel(form);
    group->SetParent(form);
    group->SetBounds(0, 0, 200, 100);
    auto* a = new TFocusLog(form, "a");
    a->SetParent(form);
    a->SetBounds(0, 110, 20, 20);
    auto* b = new TFocusLog(form, "b");
    b->SetParent(group);
    b->SetBounds(0, 0, 20, 20);
    auto* c = new TFocusLog(form, "c");
    c->SetParent(group);
    c->SetBounds(30, 0, 20, 20);
    // The order is set by hand because a was given its parent after the panel. Inside the panel b
    // comes before c, as they were added.
    a->SetTabOrder(0);
    group->SetTabOrder(1);
    form->Show();
    Settle();
    a->SetFocus();
    Settle();
    EXPECT_TRUE(a->Focused());
    gEvents.clear();

    // The last argument is the character the key produces, 9 for Tab.
    InputKey(VK_TAB, true, 9);
    InputKey(VK_TAB, false);
    Settle();
    // Into the panel: a exits, then the panel is entered before b.
    EXPECT_TRUE(b->Focused());
    // No "a:keydown9" may appear: the form takes Tab for navigation before the control's key
    // handler.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a:exit", "b:enter(focused)"}));
    EXPECT_EQ(form->ActiveControl(), b);
    gEvents.clear();

    // Enter-as-Tab: a posted key takes the same path as a typed one.
    PostMessage(b->Handle(), WM_KEYDOWN, VK_TAB, 0);
    Settle();
    EXPECT_TRUE(c->Focused());
    EXPECT_EQ(gEvents, (std::vector<std::string>{"b:exit", "c:enter(focused)"}));
    gEvents.clear();

    // Shift+Tab goes back; typed characters reach the focused control.
    InputKey(VK_SHIFT, true);
    InputKey(VK_TAB, true, 9);
    InputKey(VK_TAB, false);
    InputKey(VK_SHIFT, false);
    InputKey('Q', true, 'q');
    InputKey('Q', false);
    Settle();
    EXPECT_TRUE(b->Focused());
    // 16 is the Shift key, which c still sees; the Tab after it moves back to b and is not logged
    // as a key. Q then reaches b twice, as key 81 and as the character q.
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"c:keydown16", "c:exit", "b:enter(focused)", "b:keydown81", "b:charq"}));
}

TEST_F(ControlsTest, AHandlerThatRefocusesOnExitWinsAndTheOtherChangeIsDropped) {
    TForm* form = PlainForm();
    auto* a = new TFocusLog(form, "a");
    a->SetParent(form);
    a->SetBounds(0, 0, 20, 20);
    auto* b = new TFocusLog(form, "b");
    b->SetParent(form);
    b->SetBounds(30, 0, 20, 20);
    auto* c = new TFocusLog(form, "c");
    c->SetParent(form);
    c->SetBounds(60, 0, 20, 20);
    form->Show();
    Settle();
    a->SetFocus();
    Settle();
    gEvents.clear();
    // Lets the hook move the focus on the first exit only.
    bool once = true;
    a->OnExitHook = [&] {
        if (once) {
            once = false;
            c->SetFocus();   // a validator sends the user elsewhere
        }
    };
    // While a is still being left for b, the hook sends the focus to c. The abandoned change must
    // leave no trace: b logs no enter, and a logs a single exit.
    b->SetFocus();
    Settle();
    EXPECT_TRUE(c->Focused());
    EXPECT_EQ(form->ActiveControl(), c);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a:exit", "c:enter(focused)"}));
}

TEST_F(ControlsTest, DisabledOrHiddenControlsAreNotFocusedAndLoseTheFocus) {
    TForm* form = PlainForm();
    auto* a = new TFocusLog(form, "a");
    a->SetParent(form);
    a->SetBounds(0, 0, 20, 20);
    auto* b = new TFocusLog(form, "b");
    b->SetParent(form);
    b->SetBounds(30, 0, 20, 20);
    form->Show();
    Settle();
    b->SetEnabled(false);
    // CanFocus gives the answer beforehand; SetFocus on the same control then quietly does
    // nothing.
    EXPECT_FALSE(b->CanFocus());
    b->SetFocus();   // refused, nothing raised
    EXPECT_FALSE(b->Focused());
    a->SetFocus();
    Settle();
    EXPECT_TRUE(a->Focused());
    a->Hide();
    Settle();
    EXPECT_FALSE(a->Focused());
    // Hiding the active control leaves the form with none; no other control is picked in its
    // place.
    EXPECT_EQ(form->ActiveControl(), nullptr);
}

TEST_F(ControlsTest, FreeingAContainerOfTheFocusedControlLeavesTheFormConsistent) {
    TForm* form = PlainForm();
    auto* group = new TPanel(nullptr);   // not owned by the form: freed on its own
    group->SetParent(form);
    group->SetBounds(0, 0, 100, 100);
    auto* inner = new TFocusLog(nullptr, "inner");   // goes with its parent
    inner->SetParent(group);
    inner->SetBounds(10, 10, 20, 20);
    auto* other = new TFocusLog(form, "other");
    other->SetParent(form);
    other->SetBounds(120, 10, 20, 20);
    form->Show();
    Settle();
    inner->SetFocus();
    Settle();
    ASSERT_EQ(form->ActiveControl(), inner);
    delete group;   // takes the focused child's window with it
    Settle();
    EXPECT_EQ(form->ActiveControl(), nullptr);
    // The focus falls back to the form's own window and does not stay with a destroyed one.
    EXPECT_EQ(GetFocus(), form->Handle());
    gEvents.clear();
    other->SetFocus();
    Settle();
    EXPECT_TRUE(other->Focused());
    // There is no exit to report, as the control that had the focus no longer exists.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"other:enter(focused)"}));
    EXPECT_FALSE(ControlAlive(inner));
}

// A freed container frees every control it holds, whoever owns it; the owner
// forgets an owned one, so freeing the owner later frees nothing twice.
TEST_F(ControlsTest, FreeingAContainerFreesEveryChildWhoeverOwnsIt) {
    TForm* form = PlainForm();
    auto* group = new TPanel(form);
    group->SetParent(form);
    group->SetBounds(0, 0, 100, 100);
    auto* ownedByForm = new TPanel(form);
    ownedByForm->SetParent(group);
    auto* grandchild = new TPanel(form);
    grandchild->SetParent(ownedByForm);
    auto* ownedByNobody = new TPanel(nullptr);
    ownedByNobody->SetParent(group);
    static_cast<TComponent*>(ownedByForm)->SetName("Held");
    // Counted after all controls are made, so the difference below comes from the deletion alone.
    const int before = form->ComponentCount();
    form->Show();
    Settle();
    delete group;
    Settle();
    EXPECT_FALSE(ControlAlive(ownedByForm));
    EXPECT_FALSE(ControlAlive(grandchild));
    EXPECT_FALSE(ControlAlive(ownedByNobody));
    // The three are group, ownedByForm and grandchild. The panel without an owner was never in the
    // count, though it is freed too.
    EXPECT_EQ(form->ComponentCount(), before - 3);
    EXPECT_EQ(form->FindComponent("Held"), nullptr);
}

TEST_F(ControlsTest, ShortcutPrePassAndAcceleratorCharactersBeforeTheControlSeesTheKey) {
    TForm* form = PlainForm();
    auto* a = new TFocusLog(form, "a");
    a->SetParent(form);
    a->SetBounds(0, 0, 20, 20);
    // Answers the accelerator search the way a button would: S matches the marked letter of
    // "&Start", and a result of 1 reports the character as taken.
    struct TAccelTarget : TCustomControl {
        using TCustomControl::TCustomControl;
        int Hits = 0;
        void Dispatch(TMessage& m) override {
            if (m.Msg == CM_DIALOGCHAR && IsAccel(static_cast<Word>(m.WParam), Caption())) {
                ++Hits;
                m.Result = 1;
                return;
            }
            TCustomControl::Dispatch(m);
        }
    };
    auto* target = new TAccelTarget(form);
    target->SetCaption("&Start");
    target->SetParent(form);
    target->SetBounds(50, 0, 20, 20);
    form->Show();
    Settle();
    a->SetFocus();
    struct Shortcuts : TObject {
        int seen = 0;
        // Setting handled is what stops the key here; other keys pass on untouched.
        void Handle(TWMKey& key, bool& handled) {
            if (key.CharCode() == VK_F4) {
                ++seen;
                handled = true;
            }
        }
    } shortcuts;
    form->OnShortCut = TShortCutEvent(&shortcuts, &Shortcuts::Handle);
    Settle();
    gEvents.clear();
    InputKey(VK_F4, true);
    InputKey(VK_F4, false);
    // Holding Alt while pressing S makes it an accelerator, which finds the target although the
    // focus is on a.
    InputKey(VK_MENU, true);
    InputKey('S', true);
    InputKey('S', false);
    InputKey(VK_MENU, false);
    Settle();
    EXPECT_EQ(shortcuts.seen, 1);
    EXPECT_EQ(target->Hits, 1);
    // The shortcut was consumed before the control's key handler.
    for (const std::string& e : gEvents) EXPECT_EQ(e.find("keydown115"), std::string::npos) << e;
    // The handler object is a local of this test, while the form lives on until TearDown, so the
    // link is cut first.
    form->OnShortCut = nullptr;
}

TEST_F(ControlsTest, WheelGoesToTheFocusedControlAndBubblesUpUnhandled) {
    TForm* form = PlainForm();
    auto* a = new TFocusLog(form, "a");
    a->SetParent(form);
    a->SetBounds(0, 0, 20, 20);
    form->Show();
    Settle();
    a->SetFocus();
    struct Wheel : TObject {
        int down = 0, up = 0;
        void Down(TObject*, TShiftState, TPoint, bool& handled) {
            ++down;
            handled = true;
        }
        void Up(TObject*, TShiftState, TPoint, bool& handled) {
            ++up;
            handled = true;
        }
    } wheel;
    form->OnMouseWheelDown = TMouseWheelUpDownEvent(&wheel, &Wheel::Down);
    form->OnMouseWheelUp = TMouseWheelUpDownEvent(&wheel, &Wheel::Up);
    // A full notch is 120. The single -120 counts once as down, and the two halves of 60 add up to
    // one notch up. The point is 5,5 inside a, which has no wheel handler, so both notches end at
    // the form's.
    InputMouseWheel(POINT{105, 105}, -120);
    InputMouseWheel(POINT{105, 105}, 60);    // half a notch: nothing yet
    InputMouseWheel(POINT{105, 105}, 60);
    Settle();
    EXPECT_EQ(wheel.down, 1);
    EXPECT_EQ(wheel.up, 1);
}

TEST_F(ControlsTest, DraggingOntoAnAcceptingControlDropsThereAndShowsTheDragCursor) {
    TForm* form = PlainForm();
    auto* source = new TMouseLog(form, "source");
    source->SetParent(form);
    source->SetBounds(0, 0, 50, 50);
    source->SetDragMode(dmAutomatic);
    source->SetDragCursor(crHandPoint);
    auto* target = new TMouseLog(form, "target");
    target->SetParent(form);
    target->SetBounds(100, 0, 50, 50);
    struct Drop : TObject {
        std::vector<std::string> log;
        // Starts as a pointer that is neither null nor a control, so a missing end notice cannot
        // pass for a drag that ended on nothing. It is compared and never followed.
        TObject* endTarget = reinterpret_cast<TObject*>(1);
        void Over(TObject*, TObject*, int x, int, TDragState st, bool& accept) {
            log.push_back(st == dsDragEnter ? "enter" : st == dsDragLeave ? "leave" : "move");
            // Splits the target at 40, so that one control can show both the refusing and the
            // accepting cursor.
            accept = x < 40;   // only the left part takes it
        }
        void Dropped(TObject*, TObject*, int x, int y) { log.push_back("drop@" + std::to_string(x) + "," + std::to_string(y)); }
        void Ended(TObject*, TObject* t, int, int) { endTarget = t; }
    } drop;
    target->OnDragOver = TDragOverEvent(&drop, &Drop::Over);
    target->OnDragDrop = TDragDropEvent(&drop, &Drop::Dropped);
    source->OnEndDrag = TEndDragEvent(&drop, &Drop::Ended);
    form->Show();
    Settle();
    auto move = [&](TControl* c, int x, int y) {
        TPoint p = c->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{p.x, p.y});
        Application->ProcessMessages();
    };
    move(source, 10, 10);
    TPoint start = source->ClientToScreen(TPoint(10, 10));
    InputMouseButton(POINT{start.x, start.y}, MouseButton::Left, true);
    Application->ProcessMessages();
    // The press alone already counts as dragging, even though the target hears nothing until the
    // pointer has passed the threshold.
    EXPECT_TRUE(source->Dragging());
    move(source, 12, 11);            // within the threshold: no drag yet
    EXPECT_TRUE(drop.log.empty());
    move(target, 45, 10);            // over the target, where it refuses
    EXPECT_EQ(GetCursorStandardId(GetCursor()), IDC_NO);
    move(target, 20, 10);            // where it accepts
    // The hand is the source's own DragCursor, shown only where the drop would be taken; at 45 the
    // refusal cursor was shown instead.
    EXPECT_EQ(GetCursorStandardId(GetCursor()), IDC_HAND);
    TPoint end = target->ClientToScreen(TPoint(20, 10));
    InputMouseButton(POINT{end.x, end.y}, MouseButton::Left, false);
    Application->ProcessMessages();
    EXPECT_EQ(drop.log, (std::vector<std::string>{"enter", "move", "move", "drop@20,10"}));
    // The end notice goes to the source and names the control that took the drop.
    EXPECT_EQ(drop.endTarget, target);
    EXPECT_FALSE(source->Dragging());
}

// An automatic drag waits for the mouse to move past the threshold: until then
// the press and release are the list's own, and pick an item with a click.
TEST_F(ControlsTest, APlainClickOnAnAutomaticDragListPicksTheItemAndAMoveStillDrags) {
    TForm* form = PlainForm();
    auto* list = new TListBox(form);
    list->SetParent(form);
    list->SetBounds(0, 0, 80, 120);
    for (const char* s : {"TB-7", "TB-127", "KW-3", "KW-9"}) list->Items()->Add(s);
    list->SetDragMode(dmAutomatic);
    auto* target = new TMouseLog(form, "target");
    target->SetParent(form);
    target->SetBounds(100, 0, 50, 50);
    struct Events : TObject {
        std::vector<std::string> log;
        void Clicked(TObject*) { log.push_back("click"); }
        void Over(TObject*, TObject*, int, int, TDragState, bool& accept) { accept = true; }
        void Dropped(TObject*, TObject*, int, int) { log.push_back("drop"); }
    } ev;
    list->OnClick = TNotifyEvent(&ev, &Events::Clicked);
    target->OnDragOver = TDragOverEvent(&ev, &Events::Over);
    target->OnDragDrop = TDragDropEvent(&ev, &Events::Dropped);
    form->Show();
    Settle();
    const int row = list->ItemHeight();

    for (int item : {1, 3, 0}) {
        SCOPED_TRACE(item);
        FNow += 1000;   // apart enough not to make a double click
        // Half a row is added to hit the middle of the item; item 3 is clicked three and a half
        // rows down.
        Click(list, 10, item * row + row / 2);
        EXPECT_EQ(list->ItemIndex(), item);
        EXPECT_EQ(ev.log, std::vector<std::string>{"click"});
        EXPECT_FALSE(list->Dragging());
        // A capture kept after the release would send the next mouse messages to the list,
        // wherever the pointer is.
        EXPECT_FALSE(list->MouseCapture());
        ev.log.clear();
    }

    FNow += 1000;
    TPoint p = list->ClientToScreen(TPoint(10, 2 * row + row / 2));
    InputMouseMove(POINT{p.x, p.y});
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
    Application->ProcessMessages();
    for (TPoint q : {target->ClientToScreen(TPoint(5, 10)), target->ClientToScreen(TPoint(20, 10))}) {
        InputMouseMove(POINT{q.x, q.y});
        Application->ProcessMessages();
    }
    const TPoint end = target->ClientToScreen(TPoint(20, 10));
    InputMouseButton(POINT{end.x, end.y}, MouseButton::Left, false);
    Application->ProcessMessages();
    // Only the last entry is compared, so this part says nothing about notices that came before
    // the drop.
    EXPECT_EQ(ev.log.back(), "drop");
    EXPECT_FALSE(list->Dragging());
    EXPECT_FALSE(list->MouseCapture());
}

TEST_F(ControlsTest, RecreatingTheWindowKeepsFocusTextBoundsVisibilityAndChildren) {
    TForm* form = PlainForm();
    auto* host = new TFocusLog(form, "host");
    host->SetParent(form);
    host->SetBounds(10, 20, 80, 60);
    host->SetCaption("caption");
    auto* inner = new TPanel(form);
    inner->SetParent(host);
    inner->SetBounds(5, 5, 20, 20);
    form->Show();
    Settle();
    host->SetFocus();
    Settle();
    HWND before = host->Handle();
    // Destroys the window and makes another for the same control object, so everything checked
    // below has to be carried across by the control.
    host->RecreateWnd();
    Settle();
    EXPECT_NE(host->Handle(), before);
    EXPECT_FALSE(IsWindow(before));
    EXPECT_TRUE(host->Focused());
    EXPECT_TRUE(IsWindowVisible(host->Handle()));
    EXPECT_EQ(host->BoundsRect(), TRect(10, 20, 90, 80));
    char text[32];
    GetWindowText(host->Handle(), text, sizeof text);
    EXPECT_STREQ(text, "caption");
    // Checked before Handle() is used, because asking a control for its handle creates a window
    // that is not there yet and would hide a lost child.
    ASSERT_TRUE(inner->HandleAllocated());
    EXPECT_EQ(GetParent(inner->Handle()), host->Handle());
    EXPECT_TRUE(IsWindowVisible(inner->Handle()));
}

TEST_F(ControlsTest, NotificationsFromAChildWindowComeBackToItsControl) {
    TForm* form = PlainForm();
    struct TReflected : TCustomControl {
        using TCustomControl::TCustomControl;
        std::vector<UINT> seen;
        void Dispatch(TMessage& m) override {
            if (m.Msg == CN_COMMAND || m.Msg == CN_KEYDOWN) seen.push_back(m.Msg);
            // Answers the reflected message itself; the 1 set here has to travel back through the
            // form to the sender.
            if (m.Msg == CN_COMMAND) {
                m.Result = 1;
                return;
            }
            TCustomControl::Dispatch(m);
        }
    };
    auto* child = new TReflected(form);
    child->SetParent(form);
    form->Show();
    Settle();
    // Sent to the form, as a child window does with its notices: the code is in the high word and
    // the child's handle in the last parameter. The form finds the control by that handle and
    // passes the message on as CN_COMMAND.
    LRESULT r = SendMessage(form->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELENDOK),
                            reinterpret_cast<LPARAM>(child->Handle()));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(child->seen, (std::vector<UINT>{CN_COMMAND}));
}

}  // namespace

#include "support/ComponentText.h"

namespace {

// Forms of the right-to-left systems load; the controls read left to right.
TEST(ControlReadingOrder, FormsNamingAnotherModeLoadAndStayLeftToRight) {
    TPanel panel(nullptr);
    EXPECT_EQ(panel.BiDiMode(), bdLeftToRight);
    EXPECT_TRUE(panel.ParentBiDiMode());
    // The mode is read without an error but does not stick, whereas ParentBiDiMode is stored as
    // given.
    ComponentFromText("object P: TPanel\n  BiDiMode = bdRightToLeft\n  ParentBiDiMode = False\nend\n", &panel);
    EXPECT_EQ(panel.BiDiMode(), bdLeftToRight);
    EXPECT_FALSE(panel.ParentBiDiMode());
    EXPECT_FALSE(panel.UseRightToLeftAlignment());
    EXPECT_FALSE(panel.UseRightToLeftReading());
    const std::string text = ComponentToText(&panel);
    // Searching up to "bd" keeps the line "ParentBiDiMode = False" from matching, since it ends
    // with the same property name.
    EXPECT_EQ(text.find("BiDiMode = bd"), std::string::npos) << "left to right is the default";
    EXPECT_NE(text.find("ParentBiDiMode = False"), std::string::npos);
}

}  // namespace

namespace {

// An aligned control's anchors follow its alignment; anchors set otherwise
// are stored and read back, and a form holding none reads back the alignment's.
TEST(ControlAnchorsStream, AnchorsSetOtherThanTheAlignmentGivesComeBackAndTheAlignmentsAreNotWritten) {
    struct Case {
        const char* what;
        TAlign align;
        TAnchors anchors;
        // Whether the text should hold an Anchors line. Top alignment implies left, top and right,
        // and no alignment implies left and top; the same pair top-left is therefore written in
        // the first case and left out in the fifth.
        bool written;
    } cases[] = {
        {"top-aligned, anchored top-left", alTop, TAnchors{akLeft, akTop}, true},
        {"top-aligned, the alignment's anchors", alTop, TAnchors{akLeft, akTop, akRight}, false},
        {"bottom-aligned, anchored bottom", alBottom, TAnchors{akBottom}, true},
        {"bottom-aligned, the alignment's anchors", alBottom, TAnchors{akLeft, akRight, akBottom}, false},
        {"not aligned, top-left", alNone, TAnchors{akLeft, akTop}, false},
        {"not aligned, bottom-right", alNone, TAnchors{akRight, akBottom}, true},
    };
    for (const Case& c : cases) {
        TPanel panel(nullptr);
        static_cast<TComponent&>(panel).SetName("P");
        panel.SetAlign(c.align);
        // Has to follow SetAlign, which brings anchors of its own and would replace the ones set
        // here.
        panel.SetAnchors(c.anchors);
        const std::string text = ComponentToText(&panel);
        EXPECT_EQ(text.find("Anchors = ") != std::string::npos, c.written) << c.what << "\n" << text;
        TPanel back(nullptr);
        ComponentFromText(text, &back);
        EXPECT_EQ(back.Align(), c.align) << c.what;
        // This holds for the unwritten cases as well: with no Anchors line in the text, the
        // anchors come back from the alignment that was read.
        EXPECT_TRUE(back.Anchors() == c.anchors) << c.what << "\n" << text;
    }
}

}  // namespace
