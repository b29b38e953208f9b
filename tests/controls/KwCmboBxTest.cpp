// Tests of the framed combo box: the read-only mode, completion in the edit
// field (list-only, kept case), incremental search of drop-down lists, the
// wheel on a closed list, the not-in-list event, item values, and reading
// one from a form resource.
#include "controls/KwCmboBx.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TComboForm : public TForm {
    KW_CLASS(TComboForm, TForm)
public:
    explicit TComboForm(TComponent* AOwner) : TForm(AOwner) {}
    TKwComboBox* BaudCombo = nullptr;
    TKwComboBox* PortCombo = nullptr;
};

KW_IMPLEMENT_CLASS(TComboForm)
void TComboForm::DescribeClass(TClassBuilder<TComboForm>& c) {
    c.Field("BaudCombo", &TComboForm::BaudCombo);
    c.Field("PortCombo", &TComboForm::PortCombo);
}

const bool gComboFormResource = RegisterFormResource("TComboForm", R"(object ComboForm: TComboForm
  Left = 40
  Top = 40
  BorderStyle = bsNone
  ClientWidth = 200
  ClientHeight = 100
  object BaudCombo: TKwComboBox
    Left = 8
    Top = 8
    Width = 120
    Height = 21
    ReadOnly = True
    FlatButtons = True
    Items.Strings = (
      '9600'
      '19200'
      '115200')
    ItemIndex = 1
    TabOrder = 0
    Text = '19200'
  end
  object PortCombo: TKwComboBox
    Left = 8
    Top = 40
    Width = 120
    Height = 21
    AllowEdit = False
    Items.Strings = (
      '1'
      '2'
      '10')
    TabOrder = 1
  end
end
)");

class KwCmboBxTest : public FormTest {
protected:
    struct TSink : TObject {
        std::vector<std::string> events;
        void Click(TObject*) { events.push_back("click"); }
        void Change(TObject*) { events.push_back("change"); }
        void NotInList(TObject*) { events.push_back("notinlist"); }
    };

    TKwComboBox* NewCombo(std::initializer_list<const char*> items, TComboBoxStyle style = csDropDown) {
        auto* f = NewForm<TForm>(nullptr);
        FOwned.push_back(f);
        f->SetBorderStyle(bsNone);
        f->SetBounds(100, 100, 300, 200);
        auto* combo = new TKwComboBox(f);
        combo->SetParent(f);
        combo->SetStyle(style);
        combo->SetBounds(8, 8, 150, 21);
        for (const char* s : items) combo->Add(s);
        FOther = new TKwComboBox(f);
        FOther->SetParent(f);
        FOther->SetBounds(8, 60, 150, 21);
        combo->OnClick = TNotifyEvent(&FSink, &TSink::Click);
        combo->OnChange = TNotifyEvent(&FSink, &TSink::Change);
        combo->OnNotInList = TNotifyEvent(&FSink, &TSink::NotInList);
        f->Show();
        combo->SetFocus();
        Settle();
        return combo;
    }
    void Char(char ch) {
        InputKey(0, true, ch);
        InputKey(0, false);
        Settle();
    }
    void Type(const std::string& s) {
        for (char c : s) Char(c);
    }
    void Wheel(TControl* c, int delta) {
        const TPoint p = c->ClientToScreen(TPoint(10, 5));
        InputMouseWheel(POINT{p.x, p.y}, delta);
        Settle();
    }
    TSink FSink;
    TKwComboBox* FOther = nullptr;
};

TEST_F(KwCmboBxTest, ListOnlyComboCompletesTypedPrefixesAndRefusesOthers) {
    TKwComboBox* combo = NewCombo({"1", "2", "10"});
    combo->SetAllowEdit(false);
    Char('1');
    EXPECT_EQ(combo->Text(), "1");
    EXPECT_EQ(combo->ItemIndex(), 0);
    Char('0');
    EXPECT_EQ(combo->Text(), "10");
    EXPECT_EQ(combo->ItemIndex(), 2);
    const int beeps = GetMessageBeepCount();
    Char('x');
    EXPECT_EQ(combo->Text(), "10");
    EXPECT_EQ(GetMessageBeepCount(), beeps + 1);
}

TEST_F(KwCmboBxTest, CompletionSelectsTheTailAndKeepsTypedCaseWhenAsked) {
    TKwComboBox* combo = NewCombo({"Peltier", "THERMO"});
    Type("pe");
    EXPECT_EQ(combo->Text(), "Peltier");
    EXPECT_EQ(combo->SelStart(), 2);
    EXPECT_EQ(combo->SelLength(), 5);

    combo->SetText("");
    combo->SetItemIndex(-1);
    combo->ClearSearchString();
    combo->SetKeepSearchCase(true);
    Type("th");
    EXPECT_EQ(combo->Text(), "thERMO");
    // Free text still types where nothing matches.
    combo->SetText("");
    combo->ClearSearchString();
    Type("zz");
    EXPECT_EQ(combo->Text(), "zz");
}

TEST_F(KwCmboBxTest, ReadOnlyComboRefusesKeysWheelAndClicksAndHidesItsButton) {
    TKwComboBox* combo = NewCombo({"110", "9600", "921600"});
    combo->SetItemIndex(1);
    combo->SetReadOnly(true);
    Settle();
    EXPECT_EQ(combo->Color(), clWindow);   // focused, no read-only colour on focus
    Type("9");
    InputKey(VK_DOWN, true);
    InputKey(VK_DOWN, false);
    Wheel(combo, -WHEEL_DELTA);
    const TPoint p = combo->ClientToScreen(TPoint(140, 10));
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
    InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
    Settle();
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "9600");
    EXPECT_FALSE(combo->DroppedDown());
    FOther->SetFocus();
    Settle();
    EXPECT_EQ(combo->Color(), clInfoBk);
    // Where the button was, the combo's colour.
    const int bx = combo->Width() - 2 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    EXPECT_EQ(GetWindowPixel(combo->Parent()->Handle(), combo->Left() + bx, combo->Top() + 10),
              static_cast<COLORREF>(ColorToRGB(clInfoBk)));
}

TEST_F(KwCmboBxTest, WheelOnAClosedListAnnouncesEveryChangeAndNothingAtTheEnds) {
    TKwComboBox* combo = NewCombo({"a", "b"}, csDropDownList);
    Wheel(combo, -WHEEL_DELTA);
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(FSink.events, (std::vector<std::string>{"click", "change"}));
    FSink.events.clear();
    Wheel(combo, WHEEL_DELTA);   // at the first item
    EXPECT_EQ(combo->ItemIndex(), 0);
    Wheel(combo, -WHEEL_DELTA);
    Wheel(combo, -WHEEL_DELTA);  // at the last item
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(FSink.events, (std::vector<std::string>{"click", "change"}));

    TKwComboBox* empty = NewCombo({}, csDropDownList);
    FSink.events.clear();
    Wheel(empty, -WHEEL_DELTA);
    EXPECT_EQ(empty->ItemIndex(), -1);
    EXPECT_TRUE(FSink.events.empty());
}

TEST_F(KwCmboBxTest, DropDownListSearchesTypedPrefixesAndBackspaceNeedsItems) {
    TKwComboBox* combo = NewCombo({"apple", "Abacus", "cherry"}, csDropDownList);
    Type("ab");
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->SearchText(), "ab");
    Char('\b');
    Char('\b');
    EXPECT_EQ(combo->ItemIndex(), 0);

    TKwComboBox* empty = NewCombo({}, csDropDownList);
    FSink.events.clear();
    Char('q');
    Char('\b');
    EXPECT_EQ(empty->ItemIndex(), -1);
    EXPECT_TRUE(FSink.events.empty());
}

TEST_F(KwCmboBxTest, TextOutsideTheListIsReportedOnLeaving) {
    TKwComboBox* combo = NewCombo({"one"});
    Type("xy");
    FOther->SetFocus();
    Settle();
    EXPECT_EQ(FSink.events.back(), "notinlist");
    combo->SetFocus();
    combo->SetText("");
    Settle();
    FSink.events.clear();
    FOther->SetFocus();
    Settle();
    EXPECT_TRUE(FSink.events.empty());
}

TEST_F(KwCmboBxTest, ValuesStandApartFromTheTexts) {
    TKwComboBox* combo = NewCombo({"a", "b"}, csDropDownList);
    combo->Values()->Add("x");
    EXPECT_EQ(combo->GetItemValue(0), "x");
    EXPECT_EQ(combo->GetItemValue(1), "b");
    EXPECT_EQ(combo->GetItemValue(5), "");
    combo->SetItemIndex(0);
    EXPECT_EQ(combo->GetValue(), "x");
    combo->SetValue("b");
    EXPECT_EQ(combo->ItemIndex(), 1);
    combo->SetValue("nope");
    EXPECT_EQ(combo->ItemIndex(), -1);
}

TEST_F(KwCmboBxTest, FormResourcePlacesReadOnlyAndListOnlyCombos) {
    auto* form = NewForm<TComboForm>(nullptr);
    FForm = form;
    form->Show();
    Settle();
    EXPECT_TRUE(form->BaudCombo->ReadOnly());
    EXPECT_EQ(form->BaudCombo->ItemIndex(), 1);
    EXPECT_EQ(form->BaudCombo->Text(), "19200");
    EXPECT_EQ(form->BaudCombo->Color(), clInfoBk);
    EXPECT_FALSE(form->PortCombo->AllowEdit());
    EXPECT_EQ(form->PortCombo->Items()->Count(), 3);

    TMemoryStream binary;
    {
        TWriter writer(&binary);
        writer.WriteRootComponent(form);
    }
    binary.SetPosition(0);
    TStringStream text;
    ObjectBinaryToText(&binary, &text);
    const std::string written = text.DataString().c_str();
    EXPECT_NE(written.find("ReadOnly = True"), std::string::npos) << written;
    EXPECT_NE(written.find("AllowEdit = False"), std::string::npos) << written;
    EXPECT_NE(written.find("FlatButtons = True"), std::string::npos) << written;
}

}  // namespace
