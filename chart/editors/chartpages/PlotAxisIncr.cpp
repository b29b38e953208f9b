// PlotAxisIncr: the axis increment dialog.
#include "chart/editors/chartpages/PlotAxisIncr.h"

#include "chart/editors/chartpages/PlotAxMaxMin.h"
#include "chart/editors/editor/PlotPageBuilder.h"
#include "chart/engine/PlotConst.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

using namespace PlotPage;

// Asks for an axis increment in a modal form built in code. The caller sets IsDateTime, IsExact,
// Increment and IStep, shows the form, and reads them again after OK. For a date-time axis the
// radio group switches between a standard step from the combo and a custom text of days and time;
// for other axes just the number field is left. FChoosing is raised around changes the code makes
// to the check box and radio group, so that their click handlers don't take them for the user's.
KW_IMPLEMENT_CLASS(TAxisIncrement)
void TAxisIncrement::DescribeClass(TClassBuilder<TAxisIncrement>&) {}

AnsiString PlotDateTimeIncrementText(double Increment) {
    if (Increment <= 0) return TimeToStr(DateTimeStep[dtOneSecond]);
    if (Increment >= 1) {
        // Splits days from time: 2.25 gives "2", a blank and the time text of 0.25, which is six
        // o'clock; 3 gives plain "3". BOkClick splits at that blank again.
        const double days = std::trunc(Increment);
        AnsiString text = FloatToStr(days);
        const double fraction = Increment - days;
        if (fraction != 0) text += " " + TimeToStr(fraction);
        return text;
    }
    return TimeToStr(Increment);
}

TAxisIncrement::TAxisIncrement(TComponent* AOwner) : TForm(AOwner) {
    NameForm(this, "AxisIncrement");
    // Over the page that asks, wherever the editor stands.
    SetPosition(poOwnerFormCenter);
    SetClientWidth(290);
    SetClientHeight(150);
    CBExact = Check(this, this, "CBExact", "&Exact Date Time", 8, 4, 160);
    RadioGroup1 = Radio(this, this, "RadioGroup1", "Increment:", 8, 28, 100, 70, {"&Standard:", "&Custom:"});
    // The order of these entries must follow TDateTimeStep from dtOneMicroSecond on, because the
    // item index is cast straight to the enumeration and back.
    CBSteps = Combo(this, this, "CBSteps", 116, 40, 160,
                    {"One Microsecond", "One Millisecond", "One Second", "Five Seconds", "Ten Seconds",
                     "Fifteen Seconds", "Thirty Seconds", "One Minute", "Five Minutes", "Ten Minutes",
                     "Fifteen Minutes", "Thirty Minutes", "One Hour", "Two Hours", "Six Hours", "Twelve Hours",
                     "One Day", "Two Days", "Three Days", "One Week", "Half Month", "One Month", "Two Months",
                     "Three Months", "Four Months", "Six Months", "One Year"});
    CBSteps->SetDropDownCount(18);
    ECustom = Make<TEdit>(this, this, "ECustom", 116, 72, 160, 24);
    Label1 = Label(this, this, "Label1", "&Increment:", 116, 100, ECustom);
    Label1->SetVisible(false);
    BOk = Button(this, this, "BOk", "OK", 116, 118, 75);
    BOk->SetDefault(true);
    BCancel = Button(this, this, "BCancel", "Cancel", 200, 118, 75);
    BCancel->SetCancel(true);
    BCancel->SetModalResult(mrCancel);
    CBExact->OnClick = TNotifyEvent(this, &TAxisIncrement::CBExactClick);
    RadioGroup1->OnClick = TNotifyEvent(this, &TAxisIncrement::RadioGroup1Click);
    CBSteps->OnChange = TNotifyEvent(this, &TAxisIncrement::CBStepsChange);
    BOk->OnClick = TNotifyEvent(this, &TAxisIncrement::BOkClick);
    OnCreate = TNotifyEvent(this, &TAxisIncrement::FormCreate);
    OnShow = TNotifyEvent(this, &TAxisIncrement::FormShow);
}

void TAxisIncrement::FormCreate(TObject*) { SetBorderStyle(bsDialog); }

void TAxisIncrement::SetEditText() { ECustom->SetText(PlotDateTimeIncrementText(Increment)); }

void TAxisIncrement::FormShow(TObject*) {
    CBExact->SetVisible(IsDateTime);
    // Unchecking the box by code could otherwise run CBExactClick, which would switch to the
    // custom choice in the middle of the set-up.
    FChoosing = true;
    CBExact->SetChecked(IsExact);
    FChoosing = false;
    if (IsDateTime) {
        ECustom->SetHint(PlotMsg_EnterDateTime);
        SetEditText();
        // The standard choice needs both an exact increment and a known step; an exact increment
        // without a step opens as custom.
        if (IsExact && IStep != dtNone) {
            FChoosing = true;
            RadioGroup1->SetItemIndex(0);
            FChoosing = false;
            CBSteps->SetItemIndex(IStep);
            ECustom->SetText("");
            ECustom->SetEnabled(false);
            // Focusing a control that can't take the focus raises an error in this kind of form
            // library, hence the test.
            if (CBSteps->CanFocus()) CBSteps->SetFocus();
        } else {
            FChoosing = true;
            RadioGroup1->SetItemIndex(1);
            FChoosing = false;
            CBSteps->SetItemIndex(-1);
        }
    } else {
        CBSteps->SetVisible(false);
        RadioGroup1->SetVisible(false);
        FChoosing = true;
        RadioGroup1->SetItemIndex(1);
        FChoosing = false;
        ECustom->SetHint("");
        ECustom->SetText(FloatToStr(Increment));
        // With the combo and radio group hidden, the field moves down next to the buttons: OK
        // stands at 118, so the field goes to 88 and its label to 92.
        ECustom->SetTop(BOk->Top() - 30);
        Label1->SetVisible(true);
        Label1->SetLeft(8);
        Label1->SetTop(ECustom->Top() + 4);
        if (ECustom->CanFocus()) ECustom->SetFocus();
    }
    PlotTranslateControl(this);
}

void TAxisIncrement::ChooseStandard() {
    ECustom->SetEnabled(false);
    FChoosing = true;
    CBExact->SetChecked(true);
    FChoosing = false;
    CBExact->SetEnabled(true);
    CBSteps->SetEnabled(true);
    // dtNone has no entry in the list, so the first one is shown, and IStep is then set to match.
    // BOkClick relies on this when it indexes the step table.
    CBSteps->SetItemIndex(IStep == dtNone ? 0 : IStep);
    if (IStep == dtNone) IStep = dtOneMicroSecond;
    if (CBSteps->CanFocus()) CBSteps->SetFocus();
}

void TAxisIncrement::ChooseCustom() {
    ECustom->SetEnabled(true);
    FChoosing = true;
    CBExact->SetChecked(false);
    FChoosing = false;
    CBExact->SetEnabled(false);
    CBSteps->SetEnabled(false);
    // Increment changes on OK alone, so this puts back the text of the value the dialog was opened
    // with, not that of a step picked meanwhile.
    SetEditText();
    if (ECustom->CanFocus()) ECustom->SetFocus();
}

void TAxisIncrement::RadioGroup1Click(TObject*) {
    if (FChoosing) return;
    if (RadioGroup1->ItemIndex() == 0) ChooseStandard();
    else ChooseCustom();
}

void TAxisIncrement::CBExactClick(TObject*) {
    // Checking the box changes nothing else; unchecking it means the user wants a free value, so
    // the dialog goes over to custom.
    if (FChoosing || CBExact->Checked()) return;
    FChoosing = true;
    RadioGroup1->SetItemIndex(1);
    FChoosing = false;
    ChooseCustom();
}

void TAxisIncrement::CBStepsChange(TObject*) {
    // An index of -1, meaning no selection, keeps the earlier step.
    if (CBSteps->ItemIndex() >= 0) IStep = static_cast<TDateTimeStep>(CBSteps->ItemIndex());
}

void TAxisIncrement::BOkClick(TObject*) {
    try {
        double value = 0;
        if (!IsDateTime) value = StrToFloat(ECustom->Text());
        else if (RadioGroup1->ItemIndex() == 0) {
            IsExact = CBExact->Checked();
            // IStep is a real step here: the standard choice is set either by FormShow, which
            // tests for dtNone, or by ChooseStandard, which replaces it.
            value = DateTimeStep[IStep];
        } else {
            IsExact = CBExact->Checked();
            const AnsiString text = ECustom->Text();
            const int blank = text.Pos(" ");
            // Text with a blank is days and time: "2 6:00" gives 2 + 0.25 = 2.25.
            if (blank > 0) {
                const double days = StrToFloat(text.SubString(1, blank - 1));
                value = days + StrToTime(text.SubString(blank + 1, 255));
            } else {
                int whole = 0;
                TDateTime time = 0;
                // A whole number is tried first so that "3" means three days and can't be taken
                // for an hour. "6:00" then reads as the time 0.25, and the final StrToFloat takes
                // fractions such as 1.5 or throws for unreadable text.
                if (TryStrToInt(text, whole)) value = whole;
                else if (TryStrToTime(text, time)) value = time;
                else value = StrToFloat(text);
            }
        }
        // Assigned after all parsing, so a conversion error leaves Increment as it was and the
        // dialog open.
        Increment = value;
        SetModalResult(mrOk);
    } catch (const EConvertError& e) {
        PlotShowIncorrect(e.Message);
    }
}
