// PlotPenDlg: the shared machinery of the chart editor dialogs.
#include "chart/editors/dialogs/PlotPenDlg.h"

#include "chart/editors/dialogs/PlotNumberFields.h"
#include "chart/editors/editor/PlotEditorPictures.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotProcs.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/services/Dialogs.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/win/Controls.h"
#include "platform/win/Forms.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cstdlib>

// Creates modal dialogs centred on the form they are opened from, embeds editor pages in a host
// control and edits a pen live. An embedded page finds its element through a small component it
// owns, which hears when a component element is freed; a page shown alone carries the bare pointer
// in its Tag. A pen button opens the pen dialog on its linked pen: showing it takes a backup, the
// controls then write straight to the pen, and a modal close without OK puts the backup back. The
// pen must therefore be set before the dialog is shown and must outlive it.
TCustomForm* PlotCreateForm(TClass FormClass, TComponent* AOwner) {
    TComponent* owner = AOwner;
    if (auto* control = dynamic_cast<TControl*>(AOwner))
        if (TCustomForm* form = GetParentForm(control)) owner = form;
    TCustomForm* result = NewFormOfClass(FormClass, owner);
    result->SetAlign(alNone);
    result->SetPosition(owner ? poOwnerFormCenter : poScreenCenter);
    result->SetBorderStyle(bsDialog);
    PlotKeepSpinEdits(result);
    return result;
}

// The zero is typed because a bare 0 converts equally well to a tag and to an element pointer, and
// the call would be ambiguous.
void AddFormTo(TCustomForm* Form, TWinControl* Parent) { AddFormTo(Form, Parent, std::intptr_t{0}); }

// The binding is made before the form is embedded, because embedding runs the page's show handler,
// and that handler asks PlotPageElement for the element.
void AddFormTo(TCustomForm* Form, TWinControl* Parent, TObject* Element) {
    // A form embedded again drops its earlier binding first; EditedElementOf takes the first one
    // it meets and would go on returning the old element. Deleting a component takes it out of its
    // owner's list, so the loop runs from the end to keep the remaining indexes valid.
    for (int i = Form->ComponentCount() - 1; i >= 0; --i)
        if (auto* old = dynamic_cast<TEditedElement*>(Form->Components(i))) delete old;
    // The form owns the binding and frees it with itself. A null element gets no binding, only a
    // Tag of 0.
    if (Element) new TEditedElement(Form, Element);
    AddFormTo(Form, Parent, reinterpret_cast<std::intptr_t>(Element));
}

KW_IMPLEMENT_CLASS(TEditedElement)
void TEditedElement::DescribeClass(TClassBuilder<TEditedElement>&) {}

TEditedElement::TEditedElement(TCustomForm* Page, TObject* Element)
    : TComponent(Page), FPage(Page), FElement(Element), FComponent(dynamic_cast<TComponent*>(Element)) {
    // Asks the element to call Notification when it is destroyed. An element that is no component
    // sends no such call, so its pointer stays in FElement for as long as the binding lives.
    if (FComponent) FComponent->FreeNotification(this);
}

// The element itself may be gone (one that is no component tells nobody):
// only the component remembered at the start is touched.
TEditedElement::~TEditedElement() {
    if (FComponent) FComponent->RemoveFreeNotification(this);
}

void TEditedElement::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FPage) {
        FPage = nullptr;
    } else if (FComponent && AComponent == FComponent) {
        // Both pointers go together: Element() then reads null, and the destructor does not call
        // into a component that no longer exists.
        FElement = nullptr;
        FComponent = nullptr;
        if (FPage && !FPage->ComponentState().Contains(csDestroying)) FPage->SetTag(0);
    }
}

namespace {
// Searches the components the page owns, since AddFormTo creates the binding with the page as
// owner. A null page or one without a binding gives null.
TEditedElement* EditedElementOf(TCustomForm* Page) {
    if (!Page) return nullptr;
    for (int i = 0; i < Page->ComponentCount(); ++i)
        if (auto* e = dynamic_cast<TEditedElement*>(Page->Components(i))) return e;
    return nullptr;
}
}  // namespace

// Unlike PlotPageElement this does not fall back to the Tag, so a page shown alone gives null
// here.
TObject* PlotEditedElement(TCustomForm* Page) {
    TEditedElement* e = EditedElementOf(Page);
    return e ? e->Element() : nullptr;
}

// A binding answers alone: while its page is being destroyed a freed element
// leaves the Tag as it was, and the Tag would then point at freed memory.
TObject* PlotPageElement(TCustomForm* Page) {
    if (!Page) return nullptr;
    if (TEditedElement* e = EditedElementOf(Page)) return e->Element();
    return reinterpret_cast<TObject*>(Page->Tag());
}

void AddFormTo(TCustomForm* Form, TWinControl* Parent, std::intptr_t Tag) {
    Form->SetParentColor(true);
    Form->SetPosition(poDesigned);
    Form->SetBorderStyle(bsNone);
    Form->SetBorderIcons(TBorderIcons{});
    // Has to be set before Show, because the show handler may read its element from the Tag.
    Form->SetTag(Tag);
    PlotKeepSpinEdits(Form);
    Form->SetParent(Parent);
    // A control counts as showing only while its parents are visible, so the parent is made
    // visible for the length of the call and gets its own state back at the end.
    const bool wasVisible = Parent->Visible();
    Parent->SetVisible(true);
    Form->SetLeft(4);
    // With a parent 206 high and a form 200 high the top is 3; with 300 and 200 half the
    // difference is 50 and the limit of 4 applies.
    Form->SetTop(std::min(4, std::abs(Parent->ClientHeight() - Form->ClientHeight()) / 2));
    Form->Show();
    // A host not on screen yet (a dialog still being shown) holds the show
    // back: the page reads its element now all the same, so that what it
    // adds to its host (tabs, filled controls) is there before it is seen.
    // It runs again when the form does come on screen.
    if (!Form->Showing() && Form->OnShow) Form->OnShow(Form);
    Parent->SetVisible(wasVisible);
}

bool PlotYesNo(const AnsiString& Message, TControl* Control) {
    Screen->SetCursor(crDefault);
    // -1 for both leaves the placement to the message box. A control whose client origin is at
    // (100, 200) on screen puts the box at (120, 230).
    int x = -1, y = -1;
    if (Control) {
        const TPoint p = Control->ClientToScreen(TPoint{0, 0});
        x = p.x + 20;
        y = p.y + 30;
    }
    return MessageDlgPos(Message, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0, x, y) == mrYes;
}

bool PlotYesNoDelete(const AnsiString& Name, TControl* Control) {
    return PlotYesNo(Format(PlotMsg_SureToDelete, Name), Control);
}

void ShowControls(bool Visible, const std::vector<TControl*>& Controls) {
    for (TControl* c : Controls) c->SetVisible(Visible);
}

// SetFocus raises an exception on a control that is hidden or disabled, hence the test first.
void PlotFocusControl(TWinControl* Control) {
    if (Control->CanFocus()) Control->SetFocus();
}

void PlotLoadArrowBitmaps(TBitmap* Up, TBitmap* Down) {
    // The pictures are registered first because the two loads below ask for them by name.
    RegisterEditorPictures();
    PlotLoadBitmap(Up, "PlotArrowUp", "PlotArrowUp");
    PlotLoadBitmap(Down, "PlotArrowDown", "PlotArrowDown");
}

// Copying and deleting are separate passes. The copy runs upwards to keep the order of the items;
// the deletion runs downwards so that the indexes still to be visited stay right. With rows 1 and
// 3 selected, deleting row 1 first would move row 3 to 2.
void MoveList(TCustomListBox* Source, TCustomListBox* Dest) {
    TStrings* from = Source->Items();
    for (int i = 0; i < from->Count(); ++i)
        if (Source->Selected(i)) Dest->Items()->AddObject(from->Strings(i), from->Objects(i));
    for (int i = from->Count() - 1; i >= 0; --i)
        if (Source->Selected(i)) from->Delete(i);
}

// Source and Dest must be different lists: the count is read again on each pass, so a list added
// to itself would never reach its end.
void MoveListAll(TStrings* Source, TStrings* Dest) {
    for (int i = 0; i < Source->Count(); ++i) Dest->AddObject(Source->Strings(i), Source->Objects(i));
    Source->Clear();
}

void AddDefaultValueFormats(TStrings* Items) {
    // Each literal is wrapped in AnsiString because a braced list in a range loop needs one
    // element type.
    for (const AnsiString& f : {PlotMsg_DefValueFormat, AnsiString("0"), AnsiString("0.0"), AnsiString("0.#"),
                                AnsiString("#.#"), AnsiString("#,##0.00;(#,##0.00)"), AnsiString("00e-0"),
                                AnsiString("#.0 \"x10\" E+0"), AnsiString("#.# x10E-#")})
        Items->Add(f);
}

// ---------------------------------------------------------------------------
// Cursors by name.

namespace {
// The class library's cursor identifiers, in its order: the names a cursor
// list offers (the library's map gives no list of its own).
const std::pair<const char*, TCursor> kCursors[] = {
    {"crDefault", crDefault},     {"crNone", crNone},         {"crArrow", crArrow},       {"crCross", crCross},
    {"crIBeam", crIBeam},         {"crSizeNESW", crSizeNESW}, {"crSizeNS", crSizeNS},     {"crSizeNWSE", crSizeNWSE},
    {"crSizeWE", crSizeWE},       {"crUpArrow", crUpArrow},   {"crHourGlass", crHourGlass}, {"crDrag", crDrag},
    {"crNoDrop", crNoDrop},       {"crHSplit", crHSplit},     {"crVSplit", crVSplit},     {"crMultiDrag", crMultiDrag},
    {"crSQLWait", crSQLWait},     {"crNo", crNo},             {"crAppStart", crAppStart}, {"crHelp", crHelp},
    {"crHandPoint", crHandPoint}, {"crSizeAll", crSizeAll}};

// AnsiString positions start at 1, so "crHandPoint" gives "HandPoint". The prefix test is
// case-sensitive, and a string without the prefix comes back whole.
AnsiString WithoutCr(const AnsiString& S) { return S.SubString(1, 2) == "cr" ? S.SubString(3, S.Length()) : S; }
}  // namespace

void TTempCursors::ProcGetCursors(const AnsiString& S) { FCombo->Items()->Add(WithoutCr(S)); }

// The engine's own hand is matched first, without regard to case. An unknown name returns false
// and leaves Cursor untouched.
bool PlotIdentToCursor(const AnsiString& Ident, TCursor& Cursor) {
    if (SameText(Ident, "crPlotHand")) {
        Cursor = crPlotHand;
        return true;
    }
    // Every other name as the class library maps it (the names streamed forms use).
    int value = 0;
    if (!CursorIdents().IdentToInt(Ident, value)) return false;
    Cursor = static_cast<TCursor>(value);
    return true;
}

bool PlotCursorToIdent(TCursor Cursor, AnsiString& Ident) {
    if (Cursor == crPlotHand) {
        Ident = "crPlotHand";
        return true;
    }
    return CursorIdents().IntToIdent(Cursor, Ident);
}

// Name is the text the combo shows: "Drag" is looked up as "crDrag". A name that already carries
// the prefix would be searched as "crcrDrag" and leave Current in force.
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
    // The row is found by its text and not by its place in kCursors, so the selection is right
    // even if the combo sorts its items. A cursor without a name selects nothing.
    Combo->SetItemIndex(PlotCursorToIdent(Cursor, ident) ? items->IndexOf(WithoutCr(ident)) : -1);
}

KW_IMPLEMENT_CLASS(TTempCursors)
void TTempCursors::DescribeClass(TClassBuilder<TTempCursors>&) {}

// ---------------------------------------------------------------------------
// The pen dialog and the pen button.

namespace {
const bool gPenDialogForm = RegisterFormResource("TPenDialog",
#include "PlotPenDlg.dfm.inc"
);
// The comma expression gives the constant a value, so that the registration runs while the
// program's statics are initialised, before a form can be created from the resource.
const bool gPenClasses = (RegisterClasses({TEdit::StaticClass(), TComboBox::StaticClass(),
                                           TButtonColor::StaticClass(), TButtonPen::StaticClass()}),
                          true);
constexpr int kWidestSample = 6;
}  // namespace

KW_IMPLEMENT_CLASS(TPenDialog)
void TPenDialog::DescribeClass(TClassBuilder<TPenDialog>& c) {
    // The strings are the names the form resource uses for its controls and handlers, so renaming
    // one here means renaming it there too.
    c.Field("CBVisible", &TPenDialog::CBVisible);
    c.Field("Label1", &TPenDialog::Label1);
    c.Field("SEWidth", &TPenDialog::SEWidth);
    c.Field("UDWidth", &TPenDialog::UDWidth);
    c.Field("Label2", &TPenDialog::Label2);
    c.Field("CBStyle", &TPenDialog::CBStyle);
    c.Field("CBEndStyle", &TPenDialog::CBEndStyle);
    c.Field("BColor", &TPenDialog::BColor);
    c.Field("BOK", &TPenDialog::BOK);
    c.Field("BCancel", &TPenDialog::BCancel);
    c.Method("FormShow", &TPenDialog::FormShow);
    c.Method("FormClose", &TPenDialog::FormClose);
    c.Method("SEWidthChange", &TPenDialog::SEWidthChange);
    c.Method("CBVisibleClick", &TPenDialog::CBVisibleClick);
    c.Method("CBStyleChange", &TPenDialog::CBStyleChange);
    c.Method("CBEndStyleChange", &TPenDialog::CBEndStyleChange);
    c.Method("BColorClick", &TPenDialog::BColorClick);
    c.Method("BCancelClick", &TPenDialog::BCancelClick);
    c.Method("CBStyleDrawItem", &TPenDialog::CBStyleDrawItem);
}

TPenDialog::TPenDialog(TComponent* AOwner) : TForm(AOwner) {}
TPenDialog::~TPenDialog() = default;

// Null for a plain pen and when no pen is set. Visibility, end style and small dots exist only on
// a chart pen, so code that touches them goes through this test.
TChartPen* TPenDialog::ChartPen() const { return dynamic_cast<TChartPen*>(ThePen); }

// The edit and its up-down are switched together, so that neither can change the width while the
// other is disabled.
void TPenDialog::EnableWidth(bool Enabled) {
    SEWidth->SetEnabled(Enabled);
    UDWidth->SetEnabled(Enabled);
}

namespace {
constexpr int kSmallDotsItem = 5;  // after the five platform styles

// The style list holds the five platform styles in their order; any other
// style (clear, inside frame) has no item.
int StyleItem(TPenStyle Style) {
    // The item number is the enumeration value: psDash is 1 and selects row 1. psClear is 5, which
    // is the row of the small dots, so values from 5 up must give -1.
    const int item = static_cast<int>(Style);
    return item < kSmallDotsItem ? item : -1;
}
}  // namespace

void TPenDialog::FormShow(TObject*) {
    if (!ThePen) return;
    // Filling the controls can fire their change handlers. While this is set they return at once,
    // so showing the dialog neither writes to the pen nor marks it as modified.
    FLoading = true;
    // The backup is a chart pen even for a plain pen, so one type serves both. It is taken before
    // the controls are filled and thus holds the pen as it was opened.
    FBackup = std::make_unique<TChartPen>();
    FBackup->Assign(ThePen);
    if (TChartPen* pen = ChartPen()) {
        CBVisible->SetChecked(pen->Visible());
        // Small dots and end styles need the engine's geometric pens.
        if (IsWindowsNT) {
            // The count is tested so that showing the dialog again does not add the row a second
            // time.
            if (CBStyle->Items()->Count() == kSmallDotsItem) CBStyle->Items()->Add(PlotMsg_SmallDotsPen);
            CBEndStyle->SetItemIndex(static_cast<int>(pen->EndStyle()));
        } else {
            CBEndStyle->SetVisible(false);
        }
        if (pen->SmallDots() && IsWindowsNT) {
            CBStyle->SetItemIndex(kSmallDotsItem);
            EnableWidth(false);
        } else {
            CBStyle->SetItemIndex(StyleItem(pen->Style()));
        }
    } else {
        CBVisible->SetVisible(false);
        CBEndStyle->SetVisible(false);
        CBStyle->SetItemIndex(StyleItem(ThePen->Style()));
    }
    UDWidth->SetPosition(ThePen->Width());
    ApplyStyleRule();
    // The button is linked to the pen's Color property and edits it by itself; BColorClick only
    // does the follow-up work.
    BColor->LinkProperty(ThePen, "Color");
    PlotTranslateControl(this);
    FModified = false;
    FLoading = false;
}

// Without geometric pens only a one-pixel line can have a style.
void TPenDialog::ApplyStyleRule() {
    if (!IsWindowsNT) CBStyle->SetEnabled(UDWidth->Position() == 1);
}

// Whatever closes the dialog other than OK (Cancel, Esc, the close box)
// gives the pen back as it was opened. A page built on the dialog and
// embedded in the editor edits for good: it has no Cancel.
void TPenDialog::FormClose(TObject*, TCloseAction&) {
    if (FormState.Contains(fsModal) && ModalResult() != mrOk) Restore();
    // Released only after Restore has read it. The next showing takes a new one.
    FBackup.reset();
}

void TPenDialog::SEWidthChange(TObject*) {
    // Besides loading, a change that arrives before the form is on screen is no user input and
    // must not reach the pen.
    if (FLoading || !ThePen || !Showing()) return;
    FModified = true;
    // The width comes from the up-down's position, not from the text typed in the edit.
    ThePen->SetWidth(UDWidth->Position());
    ApplyStyleRule();
}

void TPenDialog::CBVisibleClick(TObject*) {
    if (FLoading || !Showing()) return;
    if (TChartPen* pen = ChartPen()) {
        FModified = true;
        pen->SetVisible(CBVisible->Checked());
    }
}

void TPenDialog::CBEndStyleChange(TObject*) {
    if (FLoading) return;
    if (TChartPen* pen = ChartPen(); pen && CBEndStyle->ItemIndex() >= 0) {
        FModified = true;
        pen->SetEndStyle(static_cast<TPenEndStyle>(CBEndStyle->ItemIndex()));
    }
}

void TPenDialog::CBStyleChange(TObject*) {
    if (FLoading || !ThePen) return;
    const int item = CBStyle->ItemIndex();
    if (item < 0) return;
    FModified = true;
    TChartPen* pen = ChartPen();
    // Small dots are a flag of the chart pen and not a platform style, so this row sets the flag
    // and locks the width. The other rows clear the flag and free the width again.
    if (pen && item == kSmallDotsItem) {
        pen->SetSmallDots(true);
        EnableWidth(false);
    } else {
        // The reverse of StyleItem: row 2 becomes the style with value 2, psDot.
        ThePen->SetStyle(static_cast<TPenStyle>(item));
        if (pen) pen->SetSmallDots(false);
        EnableWidth(true);
    }
}

// The colour button changes the pen without passing through the other handlers. Marking the change
// here lets Cancel undo it, and the repaint shows the style samples in the new colour.
void TPenDialog::BColorClick(TObject*) {
    FModified = true;
    CBStyle->Invalidate();
}

// Setting the result ends the modal loop; FormClose then sees a result other than mrOk and
// restores the pen.
void TPenDialog::BCancelClick(TObject*) { SetModalResult(mrCancel); }

void TPenDialog::Restore() {
    // An unchanged pen is left alone, so cancelling without an edit sends its owner no
    // notification.
    if (!FModified || !ThePen || !FBackup) return;
    // One change notification for the whole restore, so the owner repaints once.
    const TNotifyEvent onChange = ThePen->OnChange;
    ThePen->OnChange = nullptr;
    ThePen->Assign(FBackup.get());
    if (TChartPen* pen = ChartPen()) pen->SetVisible(FBackup->Visible());
    ThePen->OnChange = onChange;
    if (onChange) onChange(ThePen);
    FModified = false;
}

TColor TPenDialog::SampleColor(TColor PenColor, TColor Background) {
    // Both colours are resolved to RGB first, so that a system colour and a fixed colour with the
    // same value count as equal. A white pen on a white list is drawn black, a black pen on a
    // black one white.
    if (ColorToRGB(PenColor) != ColorToRGB(Background)) return PenColor;
    return ColorToRGB(PenColor) == ColorToRGB(clBlack) ? clWhite : clBlack;
}

void TPenDialog::CBStyleDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* canvas = CBStyle->Canvas();
    const TColor background = State.Contains(odSelected) ? clHighlight : CBStyle->Color();
    canvas->Brush()->SetColor(background);
    // A row drawn earlier leaves the brush clear, and it has to be solid again for the fill.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(Rect);
    const TColor penColor = ThePen ? ThePen->Color() : clBlack;
    const TColor color = SampleColor(penColor, background);
    if (Index == kSmallDotsItem) {
        // Small dots have no platform style to select, so the sample takes a pen handle made by
        // the engine.
        canvas->Pen()->SetHandle(PlotCreatePenSmallDots(color, 0));
    } else {
        canvas->Pen()->SetStyle(static_cast<TPenStyle>(Index));
        canvas->Pen()->SetWidth(1);
        canvas->Pen()->SetColor(color);
    }
    // The sample runs from 2 to 30 pixels from the left edge and the text starts at 34, so they do
    // not overlap.
    canvas->MoveTo(Rect.Left + 2, Rect.Top + 8);
    canvas->LineTo(Rect.Left + 30, Rect.Top + 8);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(State.Contains(odSelected) ? clHighlightText : clWindowText);
    canvas->TextOut(Rect.Left + 34, Rect.Top + 2, CBStyle->Items()->Strings(Index));
    // Keeps the style of this sample from carrying over into whatever is drawn next on the list's
    // canvas.
    canvas->Pen()->SetStyle(psSolid);
}

bool EditChartPen(TComponent* AOwner, TPen* Pen, bool HideColor) {
    std::unique_ptr<TPenDialog> dialog(static_cast<TPenDialog*>(PlotCreateForm(TPenDialog::StaticClass(), AOwner)));
    // FormShow returns at once when there is no pen, so it must be set before ShowModal. When the
    // result is false, FormClose has already undone the edits.
    dialog->ThePen = Pen;
    if (HideColor) dialog->BColor->SetVisible(false);
    return dialog->ShowModal() == mrOk;
}

KW_IMPLEMENT_CLASS(TButtonPen)
void TButtonPen::DescribeClass(TClassBuilder<TButtonPen>&) {}

void TButtonPen::LinkPen(TPen* Pen) {
    LinkProperty(Pen, "");
    Invalidate();
}

// Null when nothing is linked or the linked object is no pen.
TPen* TButtonPen::GetPen() const { return dynamic_cast<TPen*>(FInstance); }

// With a pen linked, the button's click event fires only after the dialog was closed with OK, so a
// page can use it as the sign of an accepted change. Without a pen it behaves as a plain button.
void TButtonPen::Click() {
    if (TPen* pen = GetPen()) {
        if (EditChartPen(this, pen, HideColor)) {
            Repaint();
            TButton::Click();
        }
    } else {
        TButton::Click();
    }
}

void TButtonPen::DrawSymbol(TPlotCanvas* ACanvas) {
    TPen* pen = GetPen();
    if (!Enabled() || !pen) return;
    TChartPen sample;
    sample.Assign(pen);
    // A pen 10 pixels wide is drawn 6 wide here, while the linked pen keeps its 10.
    if (sample.Width() > kWidestSample) sample.SetWidth(kWidestSample);
    ACanvas->AssignVisiblePen(&sample);
    ACanvas->Brush()->SetStyle(bsClear);
    const int y = Height() / 2;
    // The sample sits at the right end: on a button 75 wide it runs from x 58 to 69.
    ACanvas->Line(Width() - 17, y, Width() - 6, y);
}
