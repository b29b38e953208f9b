// PlotNumberFields: the number fields of the editor pages.
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "platform/rtl/SysUtils.h"
#include "platform/services/Dialogs.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/Forms.h"

#include <algorithm>
#include <memory>
#include <utility>

bool PlotSpinValue(TUpDown* UpDown, int& Value) {
    if (!UpDown) return false;
    if (!UpDown->Associate()) {
        Value = UpDown->Position();
        return true;
    }
    int typed = 0;
    if (!UpDown->AssociateValue(typed)) return false;
    // The edit already reads as this number, so it keeps its text.
    UpDown->SetPosition(typed);
    Value = typed;
    return true;
}

namespace {

// One spin field of a page, owned by the page: it stands between the edit
// and the page's handlers of the edit's change and exit (unless the page
// reads the field itself).
class TSpinField : public TComponent {
    KW_CLASS(TSpinField, TComponent)
public:
    TSpinField(TComponent* Page, TCustomEdit* Edit, TUpDown* UpDown, bool UntilApply, bool EmptyAllowed,
               bool WhenLeft, bool ReadByPage)
        : TComponent(Page), FEdit(Edit), FUpDown(UpDown), FEmptyAllowed(EmptyAllowed),
          FWhenLeft(WhenLeft && !UntilApply), FChange(Edit->OnChange), FExit(Edit->OnExit) {
        Edit->FreeNotification(this);
        UpDown->FreeNotification(this);
        if (ReadByPage) return;
        Edit->OnChange = TNotifyEvent(this, &TSpinField::EditChange);
        Edit->OnExit = TNotifyEvent(this, &TSpinField::EditExit);
        // Enter ends the typing as leaving does, before it reaches the
        // default button: a dialog closed by it never leaves the field.
        auto inner = Edit->WindowProc;
        Edit->WindowProc = [field = FAlive, inner](TMessage& Message) {
            if (Message.Msg == CN_KEYDOWN && Message.WParam == VK_RETURN && *field) (*field)->EnterPressed();
            inner(Message);
        };
    }
    ~TSpinField() override {
        *FAlive = nullptr;
        if (FEdit) FEdit->RemoveFreeNotification(this);
        if (FUpDown) FUpDown->RemoveFreeNotification(this);
    }
    TCustomEdit* Edit() const { return FEdit; }
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation != opRemove) return;
        if (AComponent == FEdit) FEdit = nullptr;
        if (AComponent == FUpDown) FUpDown = nullptr;
    }

    // Each whole number in range goes on as it stands in the edit, typed or
    // put there by the up-down or the page's code. A field that takes what is
    // typed when left only lets the up-down follow the typing (so that a
    // reader of its position sees it).
    void EditChange(TObject* Sender) {
        if (FRestoring || !FEdit || !FUpDown) return;
        const bool typing = FEdit->Modified();
        if (typing && !FTyping) {
            FTyping = true;
            FInForce = FUpDown->Position();
        }
        if (typing && FWhenLeft) {
            int value = 0;
            PlotSpinValue(FUpDown, value);
            return;
        }
        if (Taken()) FChange(Sender);
    }

    void EditExit(TObject* Sender) {
        if (FEdit && FUpDown && FUpDown->Associate() == FEdit) Check(Sender);
        FExit(Sender);
    }

    void EnterPressed() {
        if (FEdit && FUpDown && FUpDown->Associate() == FEdit) Check(FEdit);
    }

private:
    // A whole number within range (the up-down takes it), or an empty text
    // where the page allows one.
    bool Taken() {
        int value = 0;
        return PlotSpinValue(FUpDown, value) || (FEmptyAllowed && FEdit->Text().Trim().IsEmpty());
    }

    void Check(TObject* Sender) {
        const AnsiString text = FEdit->Text().Trim();
        const bool typed = FTyping;
        FTyping = false;
        FEdit->SetModified(false);
        if (Taken()) {
            if (typed && FWhenLeft) FChange(Sender);
            return;
        }
        // Refused. A field taken when left goes back to the value in force
        // before the typing, quietly; elsewhere the last number taken is in
        // force.
        FRestoring = true;
        if (typed && FWhenLeft) FUpDown->SetPosition(FInForce);
        FRestoring = false;
        // A whole number beyond the range gives the range's end, which the
        // page hears of as the up-down rewrites the edit.
        AnsiString digits;
        for (int i = 1; i <= text.Length(); ++i)
            if (text[i] != ',') digits += text[i];
        int number = 0;
        if (FUpDown->Min() <= FUpDown->Max() && !digits.IsEmpty() && TryStrToInt(digits, number)) {
            const int end = std::clamp(number, FUpDown->Min(), FUpDown->Max());
            if (end != FUpDown->Position()) {
                FUpDown->SetPosition(end);
                return;
            }
        }
        FRestoring = true;
        FEdit->SetText(FUpDown->PositionText(FUpDown->Position()));
        FRestoring = false;
    }

    TCustomEdit* FEdit;
    TUpDown* FUpDown;
    bool FEmptyAllowed;
    bool FWhenLeft;        // what is typed goes on when the field is left
    bool FRestoring = false;
    bool FTyping = false;  // the user has typed since the field was entered
    int FInForce = 0;      // the up-down's position before that
    TNotifyEvent FChange;
    TNotifyEvent FExit;
    // The field as the edit's message hook sees it: nil once it is gone.
    std::shared_ptr<TSpinField*> FAlive = std::make_shared<TSpinField*>(this);
};

}  // namespace

KW_IMPLEMENT_CLASS(TSpinField)
void TSpinField::DescribeClass(TClassBuilder<TSpinField>& c) {
    c.Method("EditChange", &TSpinField::EditChange);
    c.Method("EditExit", &TSpinField::EditExit);
}

void PlotKeepSpinEdits(TCustomForm* Page, const TPlotSpinFields& Fields) {
    if (!Page) return;
    auto kept = [Page](TCustomEdit* Edit) {
        for (int i = 0; i < Page->ComponentCount(); ++i)
            if (auto* field = dynamic_cast<TSpinField*>(Page->Components(i)); field && field->Edit() == Edit)
                return true;
        return false;
    };
    for (int i = 0, count = Page->ComponentCount(); i < count; ++i) {
        auto* upDown = dynamic_cast<TUpDown*>(Page->Components(i));
        auto* edit = upDown ? dynamic_cast<TCustomEdit*>(upDown->Associate()) : nullptr;
        if (!edit || kept(edit)) continue;
        auto listed = [edit](std::initializer_list<TCustomEdit*> List) {
            return std::find(List.begin(), List.end(), edit) != List.end();
        };
        new TSpinField(Page, edit, upDown, Fields.UntilApply, listed(Fields.EmptyAllowed), listed(Fields.WhenLeft),
                       listed(Fields.ReadByPage));
    }
}

bool PlotTypedFloat(TCustomEdit* Edit, double& Value) {
    if (!Edit) return false;
    const AnsiString text = Edit->Text().Trim();
    double typed = 0;
    if (text.IsEmpty() || !TryStrToFloat(text, typed)) return false;
    Value = typed;
    return true;
}

bool PlotTypedInteger(TCustomEdit* Edit, int& Value) {
    if (!Edit) return false;
    const AnsiString text = Edit->Text().Trim();
    int typed = 0;
    if (text.IsEmpty() || !TryStrToInt(text, typed)) return false;
    Value = typed;
    return true;
}

namespace {
template <class TConvert>
bool CheckNumberEdit(TCustomEdit* Edit, const AnsiString& Shown, TPlotEmptyField Empty, TConvert Convert) {
    if (!Edit) return true;
    const AnsiString text = Edit->Text().Trim();
    if (text.IsEmpty() && Empty != TPlotEmptyField::Refused) {
        if (Empty == TPlotEmptyField::Passes) return true;
        Edit->SetText(Shown);
        return false;
    }
    try {
        Convert(text);
        return true;
    } catch (const EConvertError& e) {
        Edit->SetText(Shown);
        MessageDlg(e.Message, mtError, TMsgDlgButtons{mbOK}, 0);
        return false;
    }
}
}  // namespace

bool PlotCheckFloatEdit(TCustomEdit* Edit, const AnsiString& Shown, TPlotEmptyField Empty) {
    return CheckNumberEdit(Edit, Shown, Empty, [](const AnsiString& Text) { (void)StrToFloat(Text); });
}

bool PlotCheckIntegerEdit(TCustomEdit* Edit, const AnsiString& Shown) {
    return CheckNumberEdit(Edit, Shown, TPlotEmptyField::Refused, [](const AnsiString& Text) { (void)StrToInt(Text); });
}

namespace {

// One lenient plain number field, owned by its page: it checks the edit's
// text when the edit is left, before the page's own exit handler.
class TPlainField : public TComponent {
    KW_CLASS(TPlainField, TComponent)
public:
    TPlainField(TComponent* Page, TCustomEdit* Edit, std::function<AnsiString()> InForce, bool Integer,
                std::function<bool(double)> Taken)
        : TComponent(Page),
          FEdit(Edit),
          FInForce(std::move(InForce)),
          FInteger(Integer),
          FTaken(std::move(Taken)),
          FExit(Edit->OnExit) {
        Edit->FreeNotification(this);
        Edit->OnExit = TNotifyEvent(this, &TPlainField::EditExit);
    }
    ~TPlainField() override {
        if (FEdit) FEdit->RemoveFreeNotification(this);
    }
    TCustomEdit* Edit() const { return FEdit; }
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == FEdit) FEdit = nullptr;
    }

    void EditExit(TObject* Sender) {
        if (FEdit && FInForce) {
            double number = 0;
            int whole = 0;
            bool taken = FInteger ? PlotTypedInteger(FEdit, whole) : PlotTypedFloat(FEdit, number);
            if (taken && FTaken) taken = FTaken(FInteger ? whole : number);
            if (!taken) {
                // The page holds the value in force already: it hears nothing.
                const TNotifyEvent change = FEdit->OnChange;
                FEdit->OnChange = nullptr;
                FEdit->SetText(FInForce());
                FEdit->OnChange = change;
                FEdit->SetModified(false);
            }
        }
        FExit(Sender);
    }

private:
    TCustomEdit* FEdit;
    std::function<AnsiString()> FInForce;
    bool FInteger;
    std::function<bool(double)> FTaken;
    TNotifyEvent FExit;
};

}  // namespace

KW_IMPLEMENT_CLASS(TPlainField)
void TPlainField::DescribeClass(TClassBuilder<TPlainField>& c) { c.Method("EditExit", &TPlainField::EditExit); }

void PlotKeepPlainNumber(TCustomEdit* Edit, std::function<AnsiString()> InForce, bool Integer,
                         std::function<bool(double)> Taken) {
    if (!Edit) return;
    TComponent* page = Edit->Owner() ? Edit->Owner() : Edit;
    for (int i = 0; i < page->ComponentCount(); ++i)
        if (auto* field = dynamic_cast<TPlainField*>(page->Components(i)); field && field->Edit() == Edit) return;
    new TPlainField(page, Edit, std::move(InForce), Integer, std::move(Taken));
}
