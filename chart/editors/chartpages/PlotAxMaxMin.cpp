// PlotAxMaxMin: the axis minimum/maximum dialog.
#include "chart/editors/chartpages/PlotAxMaxMin.h"

#include "chart/editors/editor/PlotPageBuilder.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotProcs.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/services/Dialogs.h"

using namespace PlotPage;

// Asks for one axis limit in a small modal form built in code. The caller sets IsDateTime and
// MaxMin before showing it; the show handler then decides which fields appear, and the OK handler
// parses those same fields back into MaxMin. Text that can't be parsed brings up the message made
// here and leaves the dialog open.
void PlotShowIncorrect(const AnsiString& Message) { ShowMessage(Format(PlotMsg_IncorrectMaxMinValue, Message)); }

KW_IMPLEMENT_CLASS(TAxisMaxMin)
void TAxisMaxMin::DescribeClass(TClassBuilder<TAxisMaxMin>&) {}

TAxisMaxMin::TAxisMaxMin(TComponent* AOwner) : TForm(AOwner) {
    NameForm(this, "AxisMaxMin");
    // Over the page that asks, wherever the editor stands.
    SetPosition(poOwnerFormCenter);
    SetClientWidth(250);
    SetClientHeight(100);
    EMaximum = Make<TEdit>(this, this, "EMaximum", 60, 8, 100, 24);
    EMaximum->SetHint("Enter Date");
    Label1 = Label(this, this, "Label1", "&Date:", 8, 12, EMaximum);
    EMinimum = Make<TEdit>(this, this, "EMinimum", 60, 40, 100, 24);
    EMinimum->SetHint("Enter Time");
    Label2 = Label(this, this, "Label2", "&Time:", 8, 44, EMinimum);
    // OK gets no modal result of its own, unlike Cancel: BitBtn1Click closes the dialog once the
    // text has been parsed.
    BitBtn1 = Button(this, this, "BitBtn1", "OK", 168, 8, 75);
    BitBtn1->SetDefault(true);
    BitBtn2 = Button(this, this, "BitBtn2", "Cancel", 168, 40, 75);
    BitBtn2->SetCancel(true);
    BitBtn2->SetModalResult(mrCancel);
    BitBtn1->OnClick = TNotifyEvent(this, &TAxisMaxMin::BitBtn1Click);
    OnCreate = TNotifyEvent(this, &TAxisMaxMin::FormCreate);
    OnShow = TNotifyEvent(this, &TAxisMaxMin::FormShow);
}

void TAxisMaxMin::FormCreate(TObject*) { SetBorderStyle(bsDialog); }

void TAxisMaxMin::FormShow(TObject*) {
    if (IsDateTime) {
        // A date-time counts days, with the time as its fraction. Thus 45000.5 shows a date and
        // noon, while 0.75 has no day part and shows just 18:00.
        if (MaxMin >= 1) EMaximum->SetText(DateToStr(MaxMin));
        else {
            Label1->SetVisible(false);
            EMaximum->SetVisible(false);
        }
        EMinimum->SetText(TimeToStr(MaxMin));
    } else {
        EMaximum->SetHint("");
        EMinimum->SetHint("");
        Label1->SetCaption("Value:");
        EMaximum->SetText(FloatToStr(MaxMin));
        Label2->SetVisible(false);
        EMinimum->SetVisible(false);
    }
    // What the user types first replaces the value shown.
    TEdit* first = EMaximum->Visible() ? EMaximum : EMinimum;
    SetActiveControl(first);
    first->SelectAll();
    // Translated last, so that the "Value:" caption set above is covered too.
    PlotTranslateControl(this);
}

void TAxisMaxMin::BitBtn1Click(TObject*) {
    try {
        // The visibility of EMaximum records which form FormShow chose, so the text is read back
        // the way it was written: number, date and time, or time alone.
        if (!IsDateTime) MaxMin = StrToFloat(EMaximum->Text());
        else if (EMaximum->Visible())
            MaxMin = StrToDateTime(EMaximum->Text() + " " + EMinimum->Text());
        else
            MaxMin = StrToTime(EMinimum->Text());
        // Reached only when parsing succeeded; a conversion error skips both the assignment to
        // MaxMin and the closing.
        SetModalResult(mrOk);
    } catch (const EConvertError& e) {
        PlotShowIncorrect(e.Message);
    }
}
