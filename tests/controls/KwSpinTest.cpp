// Tests of the spinner: its defaults, the range and its absence, vetoed
// changes, auto-repeat while a button is held and a release that steps only
// over the pressed button, keys and wheel, and the obsolete stream properties.
#include "controls/KwSpin.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TSpinForm : public TForm {
    KW_CLASS(TSpinForm, TForm)
public:
    explicit TSpinForm(TComponent* AOwner) : TForm(AOwner) {}
    TKwSpinner* YearSpinner = nullptr;
};

KW_IMPLEMENT_CLASS(TSpinForm)
void TSpinForm::DescribeClass(TClassBuilder<TSpinForm>& c) { c.Field("YearSpinner", &TSpinForm::YearSpinner); }

const bool gSpinFormResource = RegisterFormResource("TSpinForm", R"(object SpinForm: TSpinForm
  Left = 40
  Top = 40
  BorderStyle = bsNone
  ClientWidth = 200
  ClientHeight = 100
  object YearSpinner: TKwSpinner
    Left = 8
    Top = 8
    Width = 85
    Height = 21
    Max = 2100
    Min = 1900
    Value = 2026
    Flat = True
    NumGlyphsMinus = 2
    ShowHexValue = True
    HexValuePrefix = '0x'
    TabOrder = 0
  end
end
)");

class KwSpinTest : public FormTest {
protected:
    struct TSink : TObject {
        std::vector<std::string> events;
        bool veto = false;
        void Change(TObject*) { events.push_back("change"); }
        void Changing(TObject*, int v, bool& allow) {
            events.push_back("changing " + std::to_string(v));
            if (veto) allow = false;
        }
        void Inc(TObject*, int a) { events.push_back("inc " + std::to_string(a)); }
        void Dec(TObject*, int a) { events.push_back("dec " + std::to_string(a)); }
    };

    TKwSpinner* NewSpinner() {
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBorderStyle(bsNone);
        f->SetBounds(100, 100, 300, 200);
        auto* s = new TKwSpinner(f);
        s->SetParent(f);
        s->SetBounds(10, 10, 85, 21);
        FNext = new TKwSpinner(f);
        FNext->SetParent(f);
        FNext->SetBounds(10, 50, 85, 21);
        s->OnChange = TNotifyEvent(&FSink, &TSink::Change);
        s->OnChanging = TKwSpinnerEvent(&FSink, &TSink::Changing);
        s->OnIncrement = TKwSpinnerIncDecEvent(&FSink, &TSink::Inc);
        s->OnDecrement = TKwSpinnerIncDecEvent(&FSink, &TSink::Dec);
        f->Show();
        s->SetFocus();
        Settle();
        return s;
    }
    POINT At(TControl* c, int x, int y) {
        const TPoint p = c->ClientToScreen(TPoint(x, y));
        return POINT{p.x, p.y};
    }
    void Press(POINT p, bool down) {
        InputMouseMove(p);
        InputMouseButton(p, MouseButton::Left, down);
        Settle();
    }
    TSink FSink;
    TKwSpinner* FNext = nullptr;
};

TEST_F(KwSpinTest, NewSpinnerAndItsRangeWithVetoAndAtTheBound) {
    TKwSpinner* s = NewSpinner();
    EXPECT_EQ(s->Width(), 85);
    EXPECT_EQ(s->Height(), 21);
    EXPECT_EQ(s->Value(), 0);
    EXPECT_EQ(s->Min(), 0);
    EXPECT_EQ(s->Max(), 100);
    s->SetValue(100);
    FSink.events.clear();
    s->IncValue(1);
    EXPECT_TRUE(FSink.events.empty());   // at the bound: no change, no increment
    FSink.veto = true;
    s->DecValue(5);
    EXPECT_EQ(s->Value(), 100);
    EXPECT_EQ(FSink.events, (std::vector<std::string>{"changing 95"}));
    FSink.veto = false;
    s->SetMax(0);
    EXPECT_EQ(s->Min(), 0);
    EXPECT_EQ(s->Value(), 100);   // Min = Max: nothing is clamped
    s->SetValue(-500);   // Min = Max = 0 without CheckRange: no bounds
    EXPECT_EQ(s->Value(), -500);
    s->SetCheckRange(true);
    EXPECT_EQ(s->Value(), 0);
}

TEST_F(KwSpinTest, HoldingPlusRepeatsAndAReleaseStepsOnlyOverThePressedButton) {
    TKwSpinner* s = NewSpinner();
    const POINT plus = At(s, 80, 10), minus = At(s, 4, 10), middle = At(s, 40, 10);
    Press(plus, true);
    FNow += 450;
    Settle();
    EXPECT_EQ(s->Value(), 1);   // one step by the timer
    Press(plus, false);
    EXPECT_EQ(s->Value(), 2);   // and one on release

    // Held plus, cursor moved onto minus: no counting down, no step on release.
    Press(plus, true);
    InputMouseMove(minus);
    FNow += 450;
    Settle();
    FNow += 100;
    Settle();
    Press(minus, false);
    EXPECT_EQ(s->Value(), 2);
    // A press that began on the value and ends on a button steps nothing.
    Press(middle, true);
    Press(plus, false);
    EXPECT_EQ(s->Value(), 2);
    Press(minus, true);
    Press(minus, false);
    EXPECT_EQ(s->Value(), 1);
}

TEST_F(KwSpinTest, KeysAndWheelStepByIncrementAndPageSize) {
    TKwSpinner* s = NewSpinner();
    s->SetValue(50);
    struct Case {
        WORD key;
        int expect;
    } cases[] = {{VK_PRIOR, 60}, {VK_NEXT, 50}, {VK_UP, 51}, {VK_RIGHT, 52}, {VK_LEFT, 51}, {VK_DOWN, 50}};
    for (const Case& c : cases) {
        InputKey(c.key, true);
        InputKey(c.key, false);
        Settle();
        EXPECT_EQ(s->Value(), c.expect) << c.key;
    }
    InputMouseWheel(At(s, 40, 10), WHEEL_DELTA);
    Settle();
    EXPECT_EQ(s->Value(), 51);
    s->SetTabOnEnter(true);
    InputKey(VK_RETURN, true, '\r');
    InputKey(VK_RETURN, false);
    Settle();
    EXPECT_TRUE(FNext->Focused());
}

TEST_F(KwSpinTest, FormResourceDropsTheObsoletePropertiesAndWritesOnlyWhatDiffers) {
    auto* form = NewForm<TSpinForm>(nullptr);
    FForm = form;
    EXPECT_EQ(form->YearSpinner->Value(), 2026);
    EXPECT_EQ(form->YearSpinner->HexValuePrefix(), "0x");
    TMemoryStream binary;
    {
        TWriter writer(&binary);
        writer.WriteRootComponent(form);
    }
    binary.SetPosition(0);
    TStringStream text;
    ObjectBinaryToText(&binary, &text);
    const std::string written = text.DataString().c_str();
    EXPECT_EQ(written.find("Flat"), std::string::npos) << written;
    EXPECT_EQ(written.find("NumGlyphs"), std::string::npos) << written;
    EXPECT_NE(written.find("HexValuePrefix = '0x'"), std::string::npos) << written;
    EXPECT_NE(written.find("Value = 2026"), std::string::npos) << written;
}

}  // namespace
