// Tests of the standard buttons, check boxes, radio buttons, labels, group
// boxes and radio groups on headless forms: clicks by mouse and keys, Default
// and Cancel with ModalResult, states fired from code, exclusivity, label
// accelerators and measuring, painting over a button, and forms read from
// their text resources.
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Forms.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/kernel/WinBase.h"

#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gEvents;

// Event handlers need an object to live on.
struct Recorder : TObject {
    void PressEnter(TObject* Sender) {
        InputKey(VK_RETURN, true, '\r');
        InputKey(VK_RETURN, false);
        PostMessage(static_cast<TForm*>(Sender)->Handle(), WM_CLOSE, 0, 0);
    }
    void Clicked(TObject* Sender) {
        gEvents.push_back("click:" + std::string(static_cast<TComponent*>(Sender)->Name().c_str()));
    }
};

COLORREF Rgb(TColor c) { return static_cast<COLORREF>(ColorToRGB(c)); }

class StdButtonsTest : public FormTest {
protected:
    StdButtonsTest() { FNow = 7000000; }
    void SetUp() override {
        gEvents.clear();
        FormTest::SetUp();
    }


    TForm* PlainForm(int w = 300, int h = 200) {
        TForm* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBorderStyle(bsNone);
        f->SetBounds(100, 100, w, h);
        f->SetColor(clBtnFace);
        return f;
    }

    template <class T>
    T* Add(TForm* form, TWinControl* parent, const char* name, int x, int y, int w, int h) {
        T* c = new T(form);
        static_cast<TComponent*>(c)->SetName(name);
        c->SetBounds(x, y, w, h);
        c->SetParent(parent);
        c->OnClick = TNotifyEvent(&FRecorder, &Recorder::Clicked);
        return c;
    }

    void Mouse(TControl* c, int x, int y, bool down) {
        TPoint p = c->ClientToScreen(TPoint(x, y));
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, down);
        Application->ProcessMessages();
    }
    void Click(TControl* c, int x = 5, int y = 5) {
        FNow += 1000;   // never a double click
        Mouse(c, x, y, true);
        Mouse(c, x, y, false);
    }
    void Key(WORD vk, char ch = 0) {
        InputKey(vk, true, ch);
        InputKey(vk, false);
        Application->ProcessMessages();
    }
    void AltKey(WORD vk, char ch) {
        InputKey(VK_MENU, true);
        InputKey(vk, true, ch);
        InputKey(vk, false);
        InputKey(VK_MENU, false);
        Application->ProcessMessages();
    }
    std::vector<std::string> Take() {
        std::vector<std::string> r;
        r.swap(gEvents);
        return r;
    }

    Recorder FRecorder;
};

using Log = std::vector<std::string>;

TEST_F(StdButtonsTest, ButtonClicksOnReleaseOverItAndSetsTheFormsModalResultEveryTime) {
    TForm* form = PlainForm();
    auto* ok = Add<TButton>(form, form, "Ok", 10, 10, 75, 25);
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    auto* plain = Add<TButton>(form, form, "Plain", 100, 10, 75, 25);
    form->Show();
    Settle();

    // Pressed, dragged away and released there: no click.
    FNow += 1000;
    Mouse(ok, 10, 10, true);
    Mouse(ok, 150, 100, false);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(form->ModalResult(), mrNone);

    Click(ok);
    EXPECT_EQ(Take(), (Log{"click:Ok"}));
    EXPECT_EQ(form->ModalResult(), mrOk);
    Click(plain);   // a button with no result still sets it: to 0
    EXPECT_EQ(Take(), (Log{"click:Plain"}));
    EXPECT_EQ(form->ModalResult(), mrNone);

    // Space on the focused button.
    EXPECT_TRUE(plain->Focused());
    ok->SetFocus();
    Key(VK_SPACE, ' ');
    EXPECT_EQ(Take(), (Log{"click:Ok"}));

    // The caption lives in the window and changes at run time.
    ok->SetCaption("&Apply");
    EXPECT_EQ(ok->Caption(), "&Apply");
    char text[32] = {};
    GetWindowText(ok->Handle(), text, sizeof text);
    EXPECT_STREQ(text, "&Apply");
    AltKey('A', 'a');   // its accelerator clicks it
    EXPECT_EQ(Take(), (Log{"click:Ok"}));
}

TEST_F(StdButtonsTest, EnterPressesTheDefaultOrTheFocusedButtonAndEscTheCancelOne) {
    TForm* form = PlainForm();
    auto* box = Add<TCheckBox>(form, form, "Box", 10, 50, 97, 17);
    auto* ok = Add<TButton>(form, form, "Ok", 10, 10, 75, 25);
    auto* cancel = Add<TButton>(form, form, "Cancel", 100, 10, 75, 25);
    auto* other = Add<TButton>(form, form, "Other", 190, 10, 75, 25);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    form->Show();
    Settle();
    box->SetFocus();
    Take();

    Key(VK_RETURN, '\r');
    EXPECT_EQ(Take(), (Log{"click:Ok"}));
    Key(VK_ESCAPE, 27);
    EXPECT_EQ(Take(), (Log{"click:Cancel"}));
    EXPECT_EQ(form->ModalResult(), mrCancel);
    // The default button shows the thick frame while a non-button has the focus.
    EXPECT_EQ(GetWindowLong(ok->Handle(), GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_DEFPUSHBUTTON));

    // A focused button takes Enter for itself and the default one gives up its frame.
    other->SetFocus();
    Settle();
    EXPECT_TRUE(other->Active());
    EXPECT_FALSE(ok->Active());
    EXPECT_EQ(GetWindowLong(ok->Handle(), GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_PUSHBUTTON));
    Key(VK_RETURN, '\r');
    EXPECT_EQ(Take(), (Log{"click:Other"}));
    box->SetFocus();
    EXPECT_TRUE(ok->Active());

    // A disabled default button is not pressed.
    ok->SetEnabled(false);
    Key(VK_RETURN, '\r');
    EXPECT_TRUE(Take().empty());
}

TEST_F(StdButtonsTest, EnterEndsAModalFormWithTheDefaultButtonsResult) {
    TForm* form = PlainForm();
    auto* box = Add<TCheckBox>(form, form, "Box", 10, 50, 97, 17);
    auto* ok = Add<TButton>(form, form, "Ok", 10, 10, 75, 25);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    form->SetActiveControl(box);
    // Enter arrives once the form is up; a close behind it would end a loop the key missed.
    form->OnActivate = TNotifyEvent(&FRecorder, &Recorder::PressEnter);
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(Take(), (Log{"click:Ok"}));
}

TEST_F(StdButtonsTest, CheckBoxCyclesItsStatesAndReportsEveryChangeAlsoFromCode) {
    TForm* form = PlainForm();
    auto* box = Add<TCheckBox>(form, form, "Box", 10, 10, 120, 17);
    box->SetCaption("&Grayed too");
    form->Show();
    Settle();
    HWND wnd = box->Handle();
    auto check = [&] { return SendMessage(wnd, BM_GETCHECK, 0, 0); };

    box->SetAllowGrayed(true);
    struct Step {
        TCheckBoxState state;
        LRESULT check;
    } steps[] = {{cbGrayed, BST_INDETERMINATE}, {cbChecked, BST_CHECKED}, {cbUnchecked, BST_UNCHECKED}};
    for (const Step& s : steps) {
        Click(box);
        EXPECT_EQ(box->State(), s.state);
        EXPECT_EQ(check(), s.check);
    }
    EXPECT_EQ(Take(), (Log{"click:Box", "click:Box", "click:Box"}));

    box->SetAllowGrayed(false);
    Key(VK_SPACE, ' ');
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(check(), BST_CHECKED);
    // From code: a change fires OnClick, the same value does not.
    box->SetChecked(false);
    box->SetChecked(false);
    box->SetState(cbGrayed);
    EXPECT_EQ(check(), BST_INDETERMINATE);
    EXPECT_EQ(Take(), (Log{"click:Box", "click:Box", "click:Box"}));

    // The state survives the window being made again.
    box->SetAlignment(taLeftJustify);
    EXPECT_NE(box->Handle(), nullptr);
    EXPECT_EQ(SendMessage(box->Handle(), BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    EXPECT_NE(GetWindowLong(box->Handle(), GWL_STYLE) & BS_LEFTTEXT, 0);
    AltKey('G', 'g');   // the accelerator focuses and toggles it
    EXPECT_TRUE(box->Focused());
    EXPECT_EQ(box->State(), cbChecked);
}

TEST_F(StdButtonsTest, RadioButtonsAreExclusiveAmongSiblingsAndCheckingFromCodeClicks) {
    TForm* form = PlainForm();
    auto* a = Add<TRadioButton>(form, form, "A", 10, 10, 100, 17);
    auto* b = Add<TRadioButton>(form, form, "B", 10, 30, 100, 17);
    b->SetCaption("&Bee");
    auto* panel = Add<TPanel>(form, form, "Panel", 150, 10, 120, 60);
    auto* c = Add<TRadioButton>(form, panel, "C", 5, 5, 100, 17);
    form->Show();
    Settle();

    c->SetChecked(true);
    a->SetChecked(true);
    EXPECT_EQ(Take(), (Log{"click:C", "click:A"}));
    Click(b);
    EXPECT_EQ(Take(), (Log{"click:B"}));
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
    EXPECT_TRUE(c->Checked());   // another parent, another set
    EXPECT_EQ(SendMessage(a->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(b->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    // Only the chosen one is a tab stop.
    EXPECT_FALSE(a->TabStop());
    EXPECT_TRUE(b->TabStop());

    // Clicking the checked one again changes nothing; unchecking from code is silent.
    Click(b);
    b->SetChecked(false);
    EXPECT_TRUE(Take().empty());

    // The accelerator focuses the button, which chooses it.
    a->SetChecked(true);
    Take();
    AltKey('B', 'b');
    EXPECT_TRUE(b->Focused());
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    EXPECT_EQ(Take(), (Log{"click:B"}));
}

// Records how the label is asked to draw.
class TProbeLabel : public TLabel {
public:
    using TLabel::TLabel;
    std::vector<std::pair<TRect, UINT>> calls;

protected:
    void DoDrawText(TRect& Rect, UINT Flags) override {
        calls.emplace_back(Rect, Flags);
        TLabel::DoDrawText(Rect, Flags);
    }
};

TEST_F(StdButtonsTest, LabelMeasuresItsTextForAutoSizeAndLayout) {
    TForm* form = PlainForm();
    auto* label = Add<TProbeLabel>(form, form, "Probe", 10, 10, 65, 17);
    form->Show();
    Settle();

    // AutoSize: the size DT_CALCRECT gives for the text in the label's font.
    HDC dc = GetDC(nullptr);
    SelectObject(dc, label->Font()->Handle());
    SIZE hello;
    GetTextExtentPoint32(dc, "Hello", 5, &hello);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    ReleaseDC(nullptr, dc);
    label->SetCaption("&Hello");   // the accelerator mark takes no room
    EXPECT_EQ(label->Width(), hello.cx);
    EXPECT_EQ(label->Height(), tm.tmHeight);
    ASSERT_FALSE(label->calls.empty());
    EXPECT_NE(label->calls.back().second & DT_CALCRECT, 0u);
    label->SetCaption("");         // still one line high
    EXPECT_EQ(label->Height(), tm.tmHeight);

    // A right-aligned label keeps its right edge; word wrap keeps the width.
    label->SetCaption("Hello");
    label->SetAlignment(taRightJustify);
    label->SetBounds(100, 10, 200, 17);
    label->SetCaption("Hello Hello");
    EXPECT_EQ(label->Left() + label->Width(), 300);
    label->SetAlignment(taLeftJustify);
    label->SetBounds(10, 10, hello.cx + 4, 17);
    label->SetWordWrap(true);   // two lines, as wide as the wider of them
    EXPECT_EQ(label->Width(), hello.cx);
    EXPECT_EQ(label->Height(), 2 * tm.tmHeight);

    // Layout: the text is measured first and then drawn lower by the free height.
    label->SetWordWrap(false);
    label->SetAutoSize(false);
    label->SetCaption("Hi");
    label->SetBounds(10, 10, 80, 40);
    struct Case {
        TTextLayout layout;
        int top;
    } cases[] = {{tlTop, 0}, {tlCenter, (40 - tm.tmHeight) / 2}, {tlBottom, 40 - tm.tmHeight}};
    for (const Case& c : cases) {
        label->SetLayout(c.layout);
        label->calls.clear();
        label->Repaint();
        Settle();
        ASSERT_FALSE(label->calls.empty()) << c.layout;
        const auto& last = label->calls.back();
        EXPECT_EQ(last.second & DT_CALCRECT, 0u) << c.layout;
        EXPECT_EQ(last.first.Top, c.top) << c.layout;
        EXPECT_EQ(label->calls.size(), c.layout == tlTop ? 1u : 2u) << c.layout;
    }
}

TEST_F(StdButtonsTest, LabelIsOpaqueOrTransparentAndDisabledTextIsEtched) {
    TForm* form = PlainForm();
    form->SetColor(clRed);
    auto* label = Add<TLabel>(form, form, "Lbl", 10, 10, 60, 20);
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 60, 20);
    label->SetColor(clYellow);
    label->SetCaption("WWW");
    form->Show();
    Settle();
    HWND wnd = form->Handle();
    // Text is smoothed, so the look is judged by the kinds of pixel it leaves
    // on the yellow face and by the extent of the ink.
    struct Look {
        int dark = 0;        // darker than the grey of disabled text
        int light = 0;       // the white copy blended into yellow
        int right = 0, bottom = 0;
    };
    auto look = [&] {
        Look l;
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 70; ++x) {
                COLORREF c = GetWindowPixel(wnd, x, y);
                int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
                if (c == Rgb(clYellow)) continue;
                l.right = std::max(l.right, x);
                l.bottom = std::max(l.bottom, y);
                if (r + g + b < 3 * 128 - 12) ++l.dark;
                if (r == 255 && g == 255 && b > 0) ++l.light;
            }
        return l;
    };
    EXPECT_EQ(GetWindowPixel(wnd, 65, 28), Rgb(clYellow));   // opaque: its own colour
    Look enabled = look();
    EXPECT_GT(enabled.dark, 0);
    EXPECT_EQ(enabled.light, 0);

    label->SetEnabled(false);
    Settle();
    Look disabled = look();
    EXPECT_EQ(disabled.dark, 0);      // grey, never black
    EXPECT_GT(disabled.light, 0);     // with a light copy
    EXPECT_EQ(disabled.right, enabled.right + 1);   // one pixel right and down
    EXPECT_EQ(disabled.bottom, enabled.bottom + 1);

    label->SetTransparent(true);
    Settle();
    EXPECT_EQ(GetWindowPixel(wnd, 65, 28), Rgb(clRed));   // the form shows through
    EXPECT_FALSE(label->ControlStyle.Contains(csOpaque));
}

TEST_F(StdButtonsTest, LabelAcceleratorFocusesItsControlOnlyWhenItMay) {
    TForm* form = PlainForm();
    auto* first = Add<TButton>(form, form, "First", 10, 60, 75, 25);
    auto* target = Add<TCheckBox>(form, form, "Target", 10, 100, 97, 17);
    auto* label = Add<TLabel>(form, form, "Lbl", 10, 10, 60, 17);
    label->SetCaption("&Name");
    label->SetFocusControl(target);
    form->Show();
    Settle();
    first->SetFocus();

    AltKey('N', 'n');
    EXPECT_TRUE(target->Focused());
    EXPECT_EQ(target->State(), cbUnchecked);   // focused, not toggled

    struct Case {
        const char* why;
        bool showAccel, enabled;
    } refusals[] = {{"no accelerators", false, true}, {"disabled label", true, false}};
    for (const Case& c : refusals) {
        first->SetFocus();
        label->SetShowAccelChar(c.showAccel);
        label->SetEnabled(c.enabled);
        AltKey('N', 'n');
        EXPECT_TRUE(first->Focused()) << c.why;
        label->SetShowAccelChar(true);
        label->SetEnabled(true);
    }
    // A freed focus control is forgotten.
    delete target;
    EXPECT_EQ(label->FocusControl(), nullptr);
    AltKey('N', 'n');
    EXPECT_TRUE(first->Focused());
}

// Paints over the default drawing through a canvas on the paint DC.
class TMarkedButton : public TButton {
public:
    using TButton::TButton;

protected:
    void PaintWindow(HDC DC) override {
        TButton::PaintWindow(DC);
        TCanvas canvas;
        canvas.SetHandle(DC);
        canvas.Brush()->SetColor(clRed);
        canvas.FillRect(TRect(20, 8, 30, 16));
        canvas.SetHandle(nullptr);
    }
};

TEST_F(StdButtonsTest, ASubclassPaintsOverTheDefaultButtonDrawing) {
    TForm* form = PlainForm();
    auto* button = Add<TMarkedButton>(form, form, "Marked", 10, 10, 75, 25);
    form->Show();
    form->SetActiveControl(nullptr);   // unfocused: no default frame around it
    Settle();
    HWND wnd = button->Handle();
    EXPECT_EQ(GetWindowPixel(wnd, 25, 12), Rgb(clRed));                 // its own mark
    EXPECT_EQ(GetWindowPixel(wnd, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));   // the frame under it
    EXPECT_EQ(GetWindowPixel(wnd, 60, 12), GetSysColor(COLOR_BTNFACE));
    // A changed caption repaints both.
    button->SetCaption("x");
    Settle();
    EXPECT_EQ(GetWindowPixel(wnd, 25, 12), Rgb(clRed));
}

TEST_F(StdButtonsTest, GroupBoxInsetsItsChildrenAndItsAcceleratorSelectsTheFirst) {
    TForm* form = PlainForm();
    auto* group = Add<TGroupBox>(form, form, "Group", 10, 10, 200, 150);
    group->SetCaption("&Options");
    auto* inner = Add<TCheckBox>(form, group, "Inner", 0, 0, 10, 10);
    inner->SetAlign(alClient);
    auto* outside = Add<TButton>(form, form, "Outside", 220, 10, 75, 25);
    form->Show();
    Settle();
    const int line = [&] {
        HDC dc = GetDC(nullptr);
        SelectObject(dc, group->Font()->Handle());
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        ReleaseDC(nullptr, dc);
        return static_cast<int>(tm.tmHeight);
    }();
    EXPECT_EQ(inner->BoundsRect(), TRect(2, line + 2, 198, 148));
    // The etched frame starts half a line down.
    HWND wnd = group->Handle();
    EXPECT_EQ(GetWindowPixel(wnd, 0, line / 2 + 40), Rgb(clBtnShadow));
    EXPECT_EQ(GetWindowPixel(wnd, 1, line / 2 + 40), Rgb(clBtnHighlight));

    outside->SetFocus();
    AltKey('O', 'o');
    EXPECT_TRUE(inner->Focused());
}

TEST_F(StdButtonsTest, RadioGroupMakesAButtonPerItemAndReportsItsIndex) {
    TForm* form = PlainForm();
    auto* group = Add<TRadioGroup>(form, form, "Rg", 10, 10, 210, 105);
    auto* list = Add<TPanel>(form, group, "Extra", 150, 20, 40, 40);   // a group may hold other controls
    form->Show();
    Settle();
    group->Items()->Add("One");
    group->Items()->Add("Two");
    group->Items()->Add("&Three");
    ASSERT_EQ(group->ButtonCount(), 3);
    EXPECT_EQ(group->Buttons(2)->Caption(), "&Three");
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_TRUE(Take().empty());

    group->SetItemIndex(1);   // from code: OnClick fires
    EXPECT_EQ(Take(), (Log{"click:Rg"}));
    EXPECT_TRUE(group->Buttons(1)->Checked());
    Click(group->Buttons(0));
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_FALSE(group->Buttons(1)->Checked());
    EXPECT_EQ(Take(), (Log{"click:Rg"}));
    group->SetItemIndex(7);   // clamped to the last item
    EXPECT_EQ(group->ItemIndex(), 2);
    group->SetItemIndex(-1);
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_FALSE(group->Buttons(2)->Checked());
    Take();

    // Two columns: the buttons fill the first column, then the second.
    group->SetColumns(2);
    const int column = (210 - 10) / 2;
    EXPECT_EQ(group->Buttons(0)->Left(), 8);
    EXPECT_EQ(group->Buttons(1)->Left(), 8);
    EXPECT_EQ(group->Buttons(2)->Left(), 8 + column);
    EXPECT_EQ(group->Buttons(2)->Top(), group->Buttons(0)->Top());
    EXPECT_EQ(group->Buttons(2)->Width(), column);

    // Fewer items: fewer buttons, the index follows; the other control stays.
    group->SetItemIndex(2);
    group->Items()->Delete(2);
    EXPECT_EQ(group->ButtonCount(), 2);
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(list->Parent(), group);
}

class TButtonsForm : public TForm {
    KW_CLASS(TButtonsForm, TForm)
public:
    explicit TButtonsForm(TComponent* AOwner) : TForm(AOwner) {}
    TButton* Apply = nullptr;
    TCheckBox* Wire = nullptr;
    TRadioGroup* Mode = nullptr;
    TLabel* Caption1 = nullptr;
    int clicks = 0;
    void ModeClick(TObject*) { ++clicks; }
};

KW_IMPLEMENT_CLASS(TButtonsForm)
void TButtonsForm::DescribeClass(TClassBuilder<TButtonsForm>& c) {
    c.Field("Apply", &TButtonsForm::Apply);
    c.Field("Wire", &TButtonsForm::Wire);
    c.Field("Mode", &TButtonsForm::Mode);
    c.Field("Caption1", &TButtonsForm::Caption1);
    c.Method("ModeClick", &TButtonsForm::ModeClick);
}

const bool gButtonsFormResource = RegisterFormResource("TButtonsForm", R"(object ButtonsForm: TButtonsForm
  Left = 50
  Top = 50
  BorderStyle = bsNone
  ClientWidth = 300
  ClientHeight = 200
  Color = clBtnFace
  object Caption1: TLabel
    Left = 8
    Top = 8
    Caption = '&Wire'
    FocusControl = Wire
    Layout = tlCenter
  end
  object Apply: TButton
    Left = 200
    Top = 8
    Caption = 'Apply'
    Default = True
    ModalResult = 1
    TabOrder = 0
  end
  object Wire: TCheckBox
    Left = 8
    Top = 30
    State = cbGrayed
    AllowGrayed = True
    TabOrder = 1
  end
  object Mode: TRadioGroup
    Left = 8
    Top = 60
    Width = 200
    Height = 100
    Caption = 'Mode'
    Columns = 2
    ItemIndex = 1
    Items.Strings = (
      'Fast'
      'Slow'
      'Off')
    OnClick = ModeClick
    TabOrder = 2
  end
end
)");

TEST_F(StdButtonsTest, FormResourceSetsTheControlsAndWritesNoMadeUpButtons) {
    auto* form = NewForm<TButtonsForm>(nullptr);
    FOwned.push_back(form);
    ASSERT_NE(form->Mode, nullptr);
    EXPECT_TRUE(form->Apply->Default());
    EXPECT_EQ(form->Apply->ModalResult(), mrOk);
    EXPECT_EQ(form->Wire->State(), cbGrayed);
    EXPECT_EQ(form->Caption1->FocusControl(), form->Wire);
    EXPECT_EQ(form->Caption1->Layout(), tlCenter);
    EXPECT_EQ(form->Mode->ButtonCount(), 3);
    EXPECT_EQ(form->Mode->ItemIndex(), 1);
    EXPECT_TRUE(form->Mode->Buttons(1)->Checked());
    EXPECT_EQ(form->Mode->Columns(), 2);
    EXPECT_EQ(form->clicks, 0);   // reading the index is not a click
    form->Show();
    Settle();
    EXPECT_EQ(SendMessage(form->Wire->Handle(), BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    EXPECT_GT(form->Caption1->Width(), 0);   // sized to its text once read

    // Written back: the radio group's buttons are not children in the stream.
    TStringStream text;
    TMemoryStream binary;
    binary.WriteComponent(form);
    binary.SetPosition(0);
    ObjectBinaryToText(&binary, &text);
    std::string written = text.DataString().c_str();
    EXPECT_NE(written.find("'Slow'"), std::string::npos);
    EXPECT_EQ(written.find("TGroupButton"), std::string::npos);
    EXPECT_NE(written.find("ItemIndex = 1"), std::string::npos);
}

}  // namespace
