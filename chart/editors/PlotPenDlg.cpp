// PlotPenDlg: the shared machinery of the chart editor dialogs.
#include "chart/editors/PlotPenDlg.h"

#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotProcs.h"
#include "platform/gdi/Graphics.h"
#include "platform/services/Dialogs.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/win/Controls.h"
#include "platform/win/Forms.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cstdlib>

// Collects helpers the chart editor dialogs share: creating dialogs, embedding a form as a page,
// yes/no questions, moving list rows and turning cursors into names and back. PlotCreateForm makes
// a stand-alone dialog, centred on its owner or, without one, on the screen; a control passed as
// owner is replaced by the form it sits on. The AddFormTo overloads all end in the one with an
// integer tag. The cursor helpers share one name table, with crPlotHand handled beside it.
TCustomForm* PlotCreateForm(TClass FormClass, TComponent* AOwner) {
    TComponent* owner = AOwner;
    if (auto* control = dynamic_cast<TControl*>(AOwner))
        if (TCustomForm* form = GetParentForm(control)) owner = form;
    TCustomForm* result = NewFormOfClass(FormClass, owner);
    result->SetAlign(alNone);
    result->SetPosition(owner ? poOwnerFormCenter : poScreenCenter);
    result->SetBorderStyle(bsDialog);
    return result;
}

// The typed zero is needed: a plain 0 would fit the pointer and the integer overload equally well
// and not compile.
void AddFormTo(TCustomForm* Form, TWinControl* Parent) { AddFormTo(Form, Parent, std::intptr_t{0}); }

void AddFormTo(TCustomForm* Form, TWinControl* Parent, TObject* Element) {
    // The pointer travels in the form's Tag, so Element must live as long as the form may read it
    // back.
    AddFormTo(Form, Parent, reinterpret_cast<std::intptr_t>(Element));
}

void AddFormTo(TCustomForm* Form, TWinControl* Parent, std::intptr_t Tag) {
    Form->SetParentColor(true);
    // Keeps the Left and Top set below from being replaced by automatic centring.
    Form->SetPosition(poDesigned);
    Form->SetBorderStyle(bsNone);
    Form->SetBorderIcons(TBorderIcons{});
    Form->SetTag(Tag);
    Form->SetParent(Parent);
    // The parent is made visible while the form is placed and shown, then gets its earlier state
    // back, so a hidden page stays hidden.
    const bool wasVisible = Parent->Visible();
    Parent->SetVisible(true);
    Form->SetLeft(4);
    // Half the height difference, but at most 4: a parent of 300 and a form of 296 give 2, a
    // parent of 400 gives 4. The absolute value keeps the top from going negative when the form is
    // the taller one.
    Form->SetTop(std::min(4, std::abs(Parent->ClientHeight() - Form->ClientHeight()) / 2));
    Form->Show();
    Parent->SetVisible(wasVisible);
}

bool PlotYesNo(const AnsiString& Message, TControl* Control) {
    // A busy cursor would otherwise stay over the question; the earlier cursor is not put back
    // afterwards.
    Screen->SetCursor(crDefault);
    // With no control, -1 leaves the placing to MessageDlgPos; otherwise the box opens 20 right of
    // and 30 below the control's top left corner.
    int x = -1, y = -1;
    if (Control) {
        const TPoint p = Control->ClientToScreen(TPoint{0, 0});
        x = p.x + 20;
        y = p.y + 30;
    }
    // Closing the box without choosing Yes counts as No.
    return MessageDlgPos(Message, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0, x, y) == mrYes;
}

bool PlotYesNoDelete(const AnsiString& Name, TControl* Control) {
    return PlotYesNo(Format(PlotMsg_SureToDelete, Name), Control);
}

void ShowControls(bool Visible, const std::vector<TControl*>& Controls) {
    for (TControl* c : Controls) c->SetVisible(Visible);
}

void PlotLoadArrowBitmaps(TBitmap* Up, TBitmap* Down) {
    PlotLoadBitmap(Up, "PlotArrowUp", "PlotArrowUp");
    PlotLoadBitmap(Down, "PlotArrowDown", "PlotArrowDown");
}

// Rows are copied forwards to keep their order, then deleted backwards so that a removal does not
// shift rows still to be tested. With rows 1 and 3 selected, 3 goes first and 1 keeps its index.
void MoveList(TCustomListBox* Source, TCustomListBox* Dest) {
    TStrings* from = Source->Items();
    for (int i = 0; i < from->Count(); ++i)
        if (Source->Selected(i)) Dest->Items()->AddObject(from->Strings(i), from->Objects(i));
    for (int i = from->Count() - 1; i >= 0; --i)
        if (Source->Selected(i)) from->Delete(i);
}

void MoveListAll(TStrings* Source, TStrings* Dest) {
    // Source and Dest must be different lists: Count is read on each pass, so a list added to
    // itself would never end.
    for (int i = 0; i < Source->Count(); ++i) Dest->AddObject(Source->Strings(i), Source->Objects(i));
    Source->Clear();
}

void AddDefaultValueFormats(TStrings* Items) {
    for (const AnsiString& f : {PlotMsg_DefValueFormat, AnsiString("0"), AnsiString("0.0"), AnsiString("0.#"),
                                AnsiString("#.#"), AnsiString("#,##0.00;(#,##0.00)"), AnsiString("00e-0"),
                                AnsiString("#.0 \"x10\" E+0"), AnsiString("#.# x10E-#")})
        Items->Add(f);
}

// ---------------------------------------------------------------------------
// Cursors by name.

namespace {
// The class library's cursor identifiers, in its order.
const std::pair<const char*, TCursor> kCursors[] = {
    {"crDefault", crDefault},     {"crNone", crNone},         {"crArrow", crArrow},       {"crCross", crCross},
    {"crIBeam", crIBeam},         {"crSizeNESW", crSizeNESW}, {"crSizeNS", crSizeNS},     {"crSizeNWSE", crSizeNWSE},
    {"crSizeWE", crSizeWE},       {"crUpArrow", crUpArrow},   {"crHourGlass", crHourGlass}, {"crDrag", crDrag},
    {"crNoDrop", crNoDrop},       {"crHSplit", crHSplit},     {"crVSplit", crVSplit},     {"crMultiDrag", crMultiDrag},
    {"crSQLWait", crSQLWait},     {"crNo", crNo},             {"crAppStart", crAppStart}, {"crHelp", crHelp},
    {"crHandPoint", crHandPoint}, {"crSizeAll", crSizeAll}};

// Turns "crArrow" into "Arrow" for display; this test is case-sensitive, and a name without the
// prefix comes back unchanged.
AnsiString WithoutCr(const AnsiString& S) { return S.SubString(1, 2) == "cr" ? S.SubString(3, S.Length()) : S; }
}  // namespace

void TTempCursors::ProcGetCursors(const AnsiString& S) { FCombo->Items()->Add(WithoutCr(S)); }

// Ignores case and writes Cursor only on a match, so a caller can preset a fallback.
bool PlotIdentToCursor(const AnsiString& Ident, TCursor& Cursor) {
    if (SameText(Ident, "crPlotHand")) {
        Cursor = crPlotHand;
        return true;
    }
    for (const auto& [name, value] : kCursors)
        if (SameText(Ident, name)) {
            Cursor = value;
            return true;
        }
    return false;
}

bool PlotCursorToIdent(TCursor Cursor, AnsiString& Ident) {
    if (Cursor == crPlotHand) {
        Ident = "crPlotHand";
        return true;
    }
    for (const auto& [name, value] : kCursors)
        if (value == Cursor) {
            Ident = name;
            return true;
        }
    return false;
}

// Name comes without its prefix, as the combo shows it: "HandPoint" is looked up as "crHandPoint".
// An unknown name gives Current back.
TCursor PlotSetCursor(TCursor Current, const AnsiString& Name) {
    TCursor found = Current;
    return PlotIdentToCursor("cr" + Name, found) ? found : Current;
}

void PlotFillCursors(TComboBox* Combo, TCursor Cursor) {
    TStrings* items = Combo->Items();
    items->BeginUpdate();
    items->Clear();
    {
        TTempCursors carrier(Combo);
        for (const auto& entry : kCursors) carrier.ProcGetCursors(entry.first);
        carrier.ProcGetCursors("crPlotHand");
    }
    items->EndUpdate();
    AnsiString ident;
    // The row is found by its text, so the order of the items does not matter; a cursor without a
    // name leaves nothing selected.
    Combo->SetItemIndex(PlotCursorToIdent(Cursor, ident) ? items->IndexOf(WithoutCr(ident)) : -1);
}

KW_IMPLEMENT_CLASS(TTempCursors)
void TTempCursors::DescribeClass(TClassBuilder<TTempCursors>&) {}
