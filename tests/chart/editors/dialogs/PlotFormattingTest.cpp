// The value format editor: format texts read into the dialog's options and
// built back (the table), the kinds chosen from the lists, percent against
// thousands and currency, Cancel, and a locale writing "." for thousands.
#include "chart/editors/dialogs/PlotFormatting.h"

#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/win/WinUser.h"
#include "support/FormTest.h"
#include "support/ScriptedDialogs.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace userinput;

// Fixture that opens the format editor on a text and returns the text it gives back. The global
// format settings are pinned to known separators, currency and date texts, so results do not
// depend on the machine's locale, and are put back afterwards.
class FormatEditorTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FSaved = FormatSettings;
        FormatSettings.ThousandSeparator = ',';
        FormatSettings.CurrencyString = "$";
        FormatSettings.ShortDateFormat = "dd/mm/yyyy";
        FormatSettings.ShortTimeFormat = "h:nn";
    }
    void TearDown() override {
        // The settings are shared by the whole program, so a test that changes a separator must
        // not leave it behind.
        FormatSettings = FSaved;
        FormTest::TearDown();
    }
    // Opens the editor on Format; While runs with it up and answers it.
    AnsiString Open(const AnsiString& Format, bool DateTime, const std::function<void(TFormatEditor*)>& While) {
        // The script has to be in place before Change is called, which returns only once the
        // dialog is closed.
        ScriptedDialogs dialogs;
        dialogs.WhileModal("FormatEditor", [&](TCustomForm* f) { While(static_cast<TFormatEditor*>(f)); });
        return TFormatEditor::Change(nullptr, Format, DateTime);
    }
    TFormatSettings FSaved;
};

// A click on the control, Height / 2 down and X pixels in (a box's or radio
// button's mark, a button's face).
void ClickOn(TControl* Control, int X = 8) {
    const TPoint at(X, Control->Height() / 2);
    // The pointer is moved onto the control first, and the click is then given at the same point.
    MoveMouseTo(Control, at);
    ClickAt(Control, at);
}

// The letter is used as the virtual key code, which matches only for capitals A to Z.
void PressAlt(char Letter) {
    InputKey(VK_MENU, true);
    PressKey(static_cast<WORD>(Letter));
    InputKey(VK_MENU, false);
    Application->ProcessMessages();
}

TEST_F(FormatEditorTest, NumberFormatsOpenAsTheirOptionsAndComeBackUnchanged) {
    struct Case {
        const char* format;
        bool percent, thousands, currency;
        int decimals;
        bool fixed;
        int digits;
    };
    // Zeros before the point give the fixed digits and places after it the decimals, fixed when
    // they are zeros. So "#,##0.00" reads as 1 digit and 2 fixed decimals, and "#.##" as none and
    // 2 optional ones.
    const Case cases[] = {
        {"#,##0.00", false, true, false, 2, true, 1},
        {"0.0%", true, false, false, 1, true, 1},
        {"#.##", false, false, false, 2, false, 0},
        {"$#,###", false, true, true, 0, false, 0},
        {"00,000", false, true, false, 0, false, 5},
        {"#,#00.0", false, true, false, 1, true, 2},
        {"000", false, false, false, 0, false, 3},
        {"#", false, false, false, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const AnsiString result = Open(c.format, false, [&](TFormatEditor* f) {
            EXPECT_TRUE(f->RBInteger->Checked());
            EXPECT_FALSE(f->CBCustom->Enabled());
            EXPECT_EQ(f->CBPercent->Checked(), c.percent);
            EXPECT_EQ(f->CBThousands->Checked(), c.thousands);
            EXPECT_EQ(f->CBCurrency->Checked(), c.currency);
            // Percent excludes thousands and currency, so both boxes are available only without
            // it.
            EXPECT_EQ(f->CBThousands->Enabled(), !c.percent);
            EXPECT_EQ(f->CBCurrency->Enabled(), !c.percent);
            EXPECT_EQ(f->UpDown1->Position(), c.decimals);
            EXPECT_EQ(f->CBFixedDecimals->Checked(), c.fixed);
            EXPECT_EQ(f->UpDown2->Position(), c.digits);
            // Button1 is OK in this dialog and Button2 is Cancel.
            f->Button1->Click();
        });
        // Reading and rebuilding must agree exactly, or opening a format and pressing OK would
        // change it.
        EXPECT_EQ(result, c.format);
    }
}

TEST_F(FormatEditorTest, OptionsBuildTheirFormat) {
    struct Case {
        bool thousands;
        int digits, decimals;
        bool fixed, percent, currency;
        const char* format;
    };
    // With thousands the pattern has at least four places, and the zeros fill it from the right: 2
    // digits give "#,#00", while 5 widen it to "00,000". Without thousands, 0 digits still leave
    // one "#" before the point.
    const Case cases[] = {
        {true, 2, 0, false, false, false, "#,#00"},   {true, 5, 0, false, false, false, "00,000"},
        {true, 0, 0, false, false, false, "#,###"},   {true, 3, 0, false, false, false, "#,000"},
        {true, 4, 0, false, false, false, "0,000"},   {false, 0, 3, false, false, false, "#.###"},
        {false, 1, 2, true, true, false, "0.00%"},    {false, 2, 0, false, false, true, "$00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        TNumberFormatOptions o;
        o.Thousands = c.thousands;
        o.FixedDigits = c.digits;
        o.Decimals = c.decimals;
        o.FixedDecimals = c.fixed;
        o.Percent = c.percent;
        o.Currency = c.currency;
        EXPECT_EQ(BuildNumberFormat(o), c.format);
    }
    // The same through the dialog's controls.
    const AnsiString built = Open("0", false, [](TFormatEditor* f) {
        // "0" opens with one fixed digit, so the digits go from 1 to 5. The decimal is not fixed
        // and is written as "#".
        f->CBThousands->SetChecked(true);
        f->UpDown2->SetPosition(5);
        f->UpDown1->SetPosition(1);
        f->Button1->Click();
    });
    EXPECT_EQ(built, "00,000.#");
}

TEST_F(FormatEditorTest, ListedAndOtherFormatsChooseTheirKind) {
    struct Case {
        const char* format;
        const char* kind;  // the radio button expected checked
        bool dateTime;
    };
    // A format that is not a plain number goes to the list that holds it, and to the custom list
    // when none does. "ddd mm ss" is thus geographic, while "hh:nn" is in neither list and becomes
    // custom.
    const Case cases[] = {
        {"mmm", "RBDate", false},  // a date format even when date-time was not asked for
        {"mm-dd-yy", "RBDate", true},
        {"h:nn", "RBDate", true},  // the system's short time format joins the date list
        {"ddd mm ss", "RBGeo", false},
        {"ddd", "RBDate", false},  // the date list is looked at first
        {"hh:nn", "RBCustom", true},
        {"#,##0.00;(#,##0.00)", "RBCustom", false},
        {"0.000000000000000000000000", "RBCustom", false},  // more decimals than the counter holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const AnsiString result = Open(c.format, c.dateTime, [&](TFormatEditor* f) {
            // The button is found by its component name, and a name that is not there must stop
            // the case before it is used.
            auto* kind = static_cast<TRadioButton*>(f->FindComponent(c.kind));
            ASSERT_NE(kind, nullptr);
            EXPECT_TRUE(kind->Checked());
            EXPECT_FALSE(f->RBInteger->Checked());
            // Only the list belonging to the checked kind may be enabled; the loop checks all
            // three against it.
            TComboBox* list = kind == f->RBDate ? f->CBDate : kind == f->RBGeo ? f->CBGeo : f->CBCustom;
            for (TComboBox* combo : {f->CBDate, f->CBGeo, f->CBCustom}) EXPECT_EQ(combo->Enabled(), combo == list);
            EXPECT_EQ(list->Text(), c.format);
            // The date button shows only when date-time was asked for. With "mmm" it is therefore
            // checked but hidden.
            EXPECT_EQ(f->RBDate->Visible(), c.dateTime);
            f->Button1->Click();
        });
        // OK without an edit returns the text as it came, whichever kind it was read as.
        EXPECT_EQ(result, c.format);
    }
}

TEST_F(FormatEditorTest, ACustomFormatIsListedOnceAfterTheTwoCustomEntries) {
    Open("0.0 \"mV\"", false, [](TFormatEditor* f) {
        TStrings* items = f->CBCustom->Items();
        // Two standing entries and the opened format make three, the opened one last.
        ASSERT_EQ(items->Count(), 3);
        EXPECT_EQ(items->Strings(0), "#.#");
        EXPECT_EQ(items->Strings(1), "0.0%");
        EXPECT_EQ(items->Strings(2), "0.0 \"mV\"");
        EXPECT_EQ(f->CBGeo->Items()->Count(), 8);
        f->Button2->Click();
    });
    // "0.0%" opens as a number and is not added again.
    Open("#.#", false, [](TFormatEditor* f) {
        EXPECT_EQ(f->CBCustom->Items()->Count(), 2);
        f->Button2->Click();
    });
}

TEST_F(FormatEditorTest, KindsAndPercentSwitchTheControls) {
    const AnsiString result = Open("#.#", true, [](TFormatEditor* f) {
        f->CBThousands->SetChecked(true);
        // Turning percent on has to uncheck thousands as well as disable it, or the hidden choice
        // would still go into the format.
        f->CBPercent->SetChecked(true);
        EXPECT_FALSE(f->CBThousands->Checked());
        EXPECT_FALSE(f->CBThousands->Enabled());
        EXPECT_FALSE(f->CBCurrency->Enabled());
        f->CBPercent->SetChecked(false);
        EXPECT_TRUE(f->CBThousands->Enabled());
        // Geographic: unchecks Number, enables its list and fills an empty text.
        f->RBGeo->SetChecked(true);
        EXPECT_FALSE(f->RBInteger->Checked());
        EXPECT_TRUE(f->CBGeo->Enabled());
        EXPECT_EQ(f->CBGeo->Text(), f->CBGeo->Items()->Strings(0));
        f->RBCustom->SetChecked(true);
        EXPECT_FALSE(f->CBGeo->Enabled());
        EXPECT_FALSE(f->CBPercent->Enabled());
        // A custom text is returned as typed and not rebuilt from the number options.
        f->CBCustom->SetText("0.00 \"V\"");
        f->Button1->Click();
    });
    EXPECT_EQ(result, "0.00 \"V\"");
    // Back to Number after another kind builds the number again.
    EXPECT_EQ(Open("mmm", true,
                   [](TFormatEditor* f) {
                       // "mmm" gave the number options nothing to read, so going back to Number
                       // builds the bare "#".
                       f->RBInteger->SetChecked(true);
                       EXPECT_FALSE(f->RBDate->Checked());
                       EXPECT_FALSE(f->CBDate->Enabled());
                       f->Button1->Click();
                   }),
              "#");
}

TEST_F(FormatEditorTest, CancelReturnsTheFormatItWasOpenedWith) {
    const AnsiString result = Open("#,##0.00", false, [](TFormatEditor* f) {
        // An option, a counter and the kind are all changed, so returning any part of the edited
        // state would show.
        f->CBPercent->SetChecked(true);
        f->UpDown1->SetPosition(5);
        f->RBCustom->SetChecked(true);
        f->Button2->Click();
    });
    EXPECT_EQ(result, "#,##0.00");
}

TEST_F(FormatEditorTest, ALocaleWritingAPointForThousandsStillReadsThePointAsDecimals) {
    FormatSettings.ThousandSeparator = '.';
    // In a format text the point marks the decimals, so a locale that uses it for thousands falls
    // back to the comma.
    EXPECT_EQ(FormatThousandSeparator(), ',');
    TNumberFormatOptions o;
    ASSERT_TRUE(ReadNumberFormat("#,##0.00", o));
    EXPECT_TRUE(o.Thousands);
    EXPECT_EQ(o.Decimals, 2);
    EXPECT_TRUE(o.FixedDecimals);
    EXPECT_EQ(o.FixedDigits, 1);
    EXPECT_EQ(BuildNumberFormat(o), "#,##0.00");
    // Another locale's separator is used as it is.
    FormatSettings.ThousandSeparator = ' ';
    // The same options object is read into again, so the result must come from this text and not
    // from the one before.
    ASSERT_TRUE(ReadNumberFormat("# ##0.0", o));
    EXPECT_TRUE(o.Thousands);
    EXPECT_EQ(BuildNumberFormat(o), "# ##0.0");
}

TEST_F(FormatEditorTest, AnAcceleratorReachesItsControlFromAFormatList) {
    // The focus in each kind's list, typed into; Alt+N goes back to a number.
    struct Case {
        const char* opened;
        const char* kind;
    };
    // The first three cases open as a number and switch kind by a click; the last has no button to
    // click because its text already opens as custom.
    const Case cases[] = {{"#.#", "RBCustom"}, {"#.#", "RBGeo"}, {"#.#", "RBDate"}, {"0.0 \"V\"", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.opened) + " " + (c.kind ? c.kind : "opened custom"));
        const AnsiString result = Open(c.opened, true, [&](TFormatEditor* f) {
            if (c.kind) ClickOn(static_cast<TControl*>(f->FindComponent(c.kind)));
            ASSERT_FALSE(f->RBInteger->Checked());
            // The accelerator matters only if the focus sits in a combo box, where a letter could
            // be taken as typing.
            ASSERT_TRUE(dynamic_cast<TComboBox*>(f->ActiveControl()));
            PressAlt('N');
            EXPECT_TRUE(f->RBInteger->Checked());
            for (TComboBox* list : {f->CBDate, f->CBGeo, f->CBCustom}) EXPECT_FALSE(list->Enabled());
            PressAlt('P');
            EXPECT_TRUE(f->CBPercent->Checked());
            // Enter closes the dialog as OK, so the result holds the options set by the
            // accelerators.
            PressKey(VK_RETURN, '\r');
        });
        // "#.#" was read as a number on opening, so its decimal survives the change of kind and
        // gives "#.#%". The custom text was never read as one, so the number starts from "#".
        EXPECT_EQ(result, c.kind ? "#.#%" : "#%");
    }
}

TEST_F(FormatEditorTest, EnterTakesACounterTypedBeyondItsRangeAsItsEnd) {
    // Closed by Enter the field is never left: it still ends at 20, as a
    // click on OK (which leaves it) gives.
    struct Case {
        const char* counter;
        const char* typed;
        bool enter;
        const char* format;
    };
    // The counters end at 20: 25 decimals become 20 signs after the point, and 30 digits become 20
    // zeros before it. The 3 lies within the range and is taken as typed.
    const Case cases[] = {
        {"Edit1", "25", true, "#.####################"},
        {"Edit1", "25", false, "#.####################"},
        {"Edit2", "30", true, "00000000000000000000.#"},
        {"Edit1", "3", true, "#.###"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.counter) + " " + c.typed + (c.enter ? " Enter" : " OK clicked"));
        const AnsiString result = Open("#.#", false, [&](TFormatEditor* f) {
            auto* edit = static_cast<TEdit*>(f->FindComponent(c.counter));
            // Clicking the middle of the field gives it the focus, which typing over its text
            // depends on.
            ClickOn(edit, edit->Width() / 2);
            ASSERT_TRUE(edit->Focused());
            TypeOverFocused(c.typed);
            // Enter closes the dialog with the focus still in the field, while a click on OK moves
            // the focus out first. Both ways must give the same limited value.
            if (c.enter)
                PressKey(VK_RETURN, '\r');
            else
                ClickOn(f->Button1, 30);
        });
        EXPECT_EQ(result, c.format);
    }
}

}  // namespace
