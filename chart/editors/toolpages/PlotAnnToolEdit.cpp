// PlotAnnToolEdit: the annotation tool page.
#include "chart/editors/toolpages/PlotAnnToolEdit.h"

#include "chart/editors/dialogs/PlotCustomShapeEditor.h"
#include "chart/editors/dialogs/PlotNumberFields.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotProcs.h"
#include "chart/tools/PlotTools.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"

#include <algorithm>

// Shows an annotation tool on tabbed pages and writes each edit straight back to it. The
// constructor builds the controls, FormShow copies the tool's state into them, and the change
// handlers carry edits the other way. CanChange guards nearly all handlers: it refuses while
// FLoading is set, so values put in by code are not taken for user edits, and while there is no
// tool. EnableCustomPosition and EnableCustomSize keep the dependent fields in step with the
// custom and automatic boxes, and are called both on show and after a change.
KW_IMPLEMENT_CLASS(TAnnotationToolEdit)
void TAnnotationToolEdit::DescribeClass(TClassBuilder<TAnnotationToolEdit>& c) {
    using T = TAnnotationToolEdit;
    c.Field("PageControl1", &T::PageControl1);
    c.Field("TabOptions", &T::TabOptions);
    c.Field("TabPosition", &T::TabPosition);
    c.Field("TabSize", &T::TabSize);
    c.Field("TabCallout", &T::TabCallout);
    c.Field("MemoText", &T::MemoText);
    c.Field("CBTextAlign", &T::CBTextAlign);
    c.Field("CBCursor", &T::CBCursor);
    c.Field("CBPos", &T::CBPos);
    c.Field("CBCustPos", &T::CBCustPos);
    c.Field("ECustLeft", &T::ECustLeft);
    c.Field("UDLeft", &T::UDLeft);
    c.Field("ECustTop", &T::ECustTop);
    c.Field("UDTop", &T::UDTop);
    c.Field("CBUnits", &T::CBUnits);
    c.Field("CBAutoSize", &T::CBAutoSize);
    c.Field("ECustWidth", &T::ECustWidth);
    c.Field("UDWidth", &T::UDWidth);
    c.Field("ECustHeight", &T::ECustHeight);
    c.Field("UDHeight", &T::UDHeight);
    c.Field("BCalloutPen", &T::BCalloutPen);
    c.Field("BCalloutPointer", &T::BCalloutPointer);
    c.Field("EX", &T::EX);
    c.Field("EY", &T::EY);
    c.Field("EZ", &T::EZ);
    c.Field("EArrowDist", &T::EArrowDist);
    c.Field("UDArrowDist", &T::UDArrowDist);
    c.Field("CBHead", &T::CBHead);
    c.Field("Edit1", &T::Edit1);
    c.Field("UDHeadSize", &T::UDHeadSize);
    c.Method("FormShow", &T::FormShow);
    c.Method("MemoTextChange", &T::MemoTextChange);
    c.Method("CBTextAlignChange", &T::CBTextAlignChange);
    c.Method("CBCursorChange", &T::CBCursorChange);
    c.Method("CBPosChange", &T::CBPosChange);
    c.Method("CBCustPosClick", &T::CBCustPosClick);
    c.Method("ECustLeftChange", &T::ECustLeftChange);
    c.Method("ECustTopChange", &T::ECustTopChange);
    c.Method("CBUnitsChange", &T::CBUnitsChange);
    c.Method("CBAutoSizeClick", &T::CBAutoSizeClick);
    c.Method("ECustWidthChange", &T::ECustWidthChange);
    c.Method("ECustHeightChange", &T::ECustHeightChange);
    c.Method("BCalloutPointerClick", &T::BCalloutPointerClick);
    c.Method("EXChange", &T::EXChange);
    c.Method("EYChange", &T::EYChange);
    c.Method("EZChange", &T::EZChange);
    c.Method("EArrowDistChange", &T::EArrowDistChange);
    c.Method("CBHeadChange", &T::CBHeadChange);
    c.Method("Edit1Change", &T::Edit1Change);
}

namespace {
// The text alignments in the order of the list.
constexpr TAlignment kAlignments[] = {taLeftJustify, taCenter, taRightJustify};
}  // namespace

TAnnotationToolEdit::TAnnotationToolEdit(TComponent* AOwner) : TForm(AOwner) {
    using T = TAnnotationToolEdit;
    SetCaption("Annotation tool");
    SetClientWidth(420);
    SetClientHeight(320);
    SetAlign(alClient);
    // The page control and its sheets come first, since each layout below places its controls on
    // one of the sheets.
    PageControl1 = AddToolPageControl(this, this, "PageControl1");
    TabOptions = AddToolPageSheet(this, PageControl1, "Options");
    TabPosition = AddToolPageSheet(this, PageControl1, "Position");
    TabSize = AddToolPageSheet(this, PageControl1, "Size");
    TabCallout = AddToolPageSheet(this, PageControl1, "Callout");

    TToolPageLayout options(this, TabOptions);
    options.Label("LabelText", "&Text:");
    // Moves down past the label, so the memo starts beneath it.
    options.Skip(18);
    MemoText = new TMemo(this);
    static_cast<TComponent*>(MemoText)->SetName("MemoText");
    MemoText->SetBounds(8, options.Top(), 244, 70);
    MemoText->SetParent(TabOptions);
    MemoText->OnChange = TNotifyEvent(this, &T::MemoTextChange);
    // The memo is 70 high; the other 8 are the gap to the next control.
    options.Skip(78);
    CBTextAlign = options.Combo("CBTextAlign", "Text &alignment:", {"Left", "Center", "Right"},
                                TNotifyEvent(this, &T::CBTextAlignChange));
    // The list starts empty, as FormShow fills it with the cursors.
    CBCursor = options.Combo("CBCursor", "&Cursor:", {}, TNotifyEvent(this, &T::CBCursorChange));
    // Sorting means an item's index says nothing about the cursor, so CBCursorChange goes by the
    // item's text.
    CBCursor->SetSorted(true);

    TToolPageLayout position(this, TabPosition);
    CBPos = position.Combo("CBPos", "&Auto:", {"Left top", "Left bottom", "Right top", "Right bottom"},
                           TNotifyEvent(this, &T::CBPosChange));
    CBCustPos = position.Check("CBCustPos", "&Custom", TNotifyEvent(this, &T::CBCustPosClick));
    // Number returns the edit and also sets the up-down passed to it, here UDLeft. Handlers read
    // the up-down's position and not the edit's text. The upper limit of 1000 is lowered to 100 by
    // ClampPercent while the units are percent.
    ECustLeft = position.Number("ECustLeft", "UDLeft", "L&eft:", -100, 1000, TNotifyEvent(this, &T::ECustLeftChange),
                                UDLeft, 5);
    ECustTop = position.Number("ECustTop", "UDTop", "T&op:", -100, 1000, TNotifyEvent(this, &T::ECustTopChange),
                               UDTop, 5);
    CBUnits = position.Combo("CBUnits", "&Units:", {"Percent", "Pixels"}, TNotifyEvent(this, &T::CBUnitsChange));

    TToolPageLayout size(this, TabSize);
    CBAutoSize = size.Check("CBAutoSize", "&Automatic", TNotifyEvent(this, &T::CBAutoSizeClick));
    ECustWidth = size.Number("ECustWidth", "UDWidth", "&Width:", 0, 2000, TNotifyEvent(this, &T::ECustWidthChange),
                             UDWidth, 1, false);
    ECustHeight = size.Number("ECustHeight", "UDHeight", "&Height:", 0, 2000,
                              TNotifyEvent(this, &T::ECustHeightChange), UDHeight, 1, false);

    TToolPageLayout callout(this, TabCallout);
    BCalloutPen = callout.Button<TButtonPen>("BCalloutPen", "&Border...");
    BCalloutPointer = callout.Button<TButton>("BCalloutPointer", "&Pointer...",
                                              TNotifyEvent(this, &T::BCalloutPointerClick));
    // Beside the border button, so the tab fits the editor as it opens.
    BCalloutPointer->SetBounds(140, BCalloutPen->Top(), 110, 25);
    // The second button was moved up beside the first, so the layout steps back over the row it
    // had taken.
    callout.Skip(-30);
    callout.Label("LabelPosition", "P&osition:");
    callout.Skip(20);
    EX = callout.Edit("EX", "&X:", TNotifyEvent(this, &T::EXChange));
    EY = callout.Edit("EY", "&Y:", TNotifyEvent(this, &T::EYChange));
    EZ = callout.Edit("EZ", "&Z:", TNotifyEvent(this, &T::EZChange));
    // The function looks the tool up at the time it is called, so it gives the current position
    // even after the page is bound to another tool. Without a tool it hands back the edit's own
    // text, which leaves the field unchanged. It captures the page, so it must not be called after
    // the page is gone.
    PlotKeepPlainNumber(
        EX, [this] { return Tool() ? IntToStr(Tool()->Callout()->XPosition()) : EX->Text(); }, true);
    PlotKeepPlainNumber(
        EY, [this] { return Tool() ? IntToStr(Tool()->Callout()->YPosition()) : EY->Text(); }, true);
    PlotKeepPlainNumber(
        EZ, [this] { return Tool() ? IntToStr(Tool()->Callout()->ZPosition()) : EZ->Text(); }, true);
    EArrowDist = callout.Number("EArrowDist", "UDArrowDist", "&Distance:", -1000, 1000,
                                TNotifyEvent(this, &T::EArrowDistChange), UDArrowDist);
    CBHead = callout.Combo("CBHead", "&Arrow head:", {"None", "Line", "Solid"}, TNotifyEvent(this, &T::CBHeadChange));
    Edit1 = callout.Number("Edit1", "UDHeadSize", "&Size:", -1000, 1000, TNotifyEvent(this, &T::Edit1Change),
                           UDHeadSize);

    // The box's own tabs (border, colour, gradient, shadow...), bound on show.
    ShapeEditor = InsertPlotObjectForm(PageControl1, nullptr);
    // Done after the shape editor has been inserted, so the page opens on the text options
    // whatever inserting the other tabs did to the selection.
    PageControl1->SetActivePage(TabOptions);
    OnShow = TNotifyEvent(this, &T::FormShow);
}

TAnnotationTool* TAnnotationToolEdit::Tool() const {
    // Looked up on each call and not kept, so there is no stored pointer to go stale; the result
    // can be null.
    return PlotPageElement<TAnnotationTool>(const_cast<TAnnotationToolEdit*>(this));
}

void TAnnotationToolEdit::FormShow(TObject*) {
    if (TAnnotationTool* tool = Tool()) {
        // Stays set until the end of the method, because filling the memo, lists and up-downs can
        // raise the same change events as typing.
        FLoading = true;
        if (ShapeEditor) ShapeEditor->RefreshControls(tool->Shape());
        // The tool keeps its lines apart by carriage returns alone; the memo
        // breaks lines at CR LF.
        MemoText->SetText(AdjustLineBreaks(tool->Text()));
        // The position in kAlignments is also the list index: taCenter is found at 1 and selects
        // "Center". An alignment outside the table would give 3, one past the last entry.
        const auto* align = std::find(std::begin(kAlignments), std::end(kAlignments), tool->TextAlignment());
        CBTextAlign->SetItemIndex(static_cast<int>(align - std::begin(kAlignments)));
        PlotFillCursors(CBCursor, tool->Cursor);
        // The position's numeric value serves as the list index, so the order of the captions must
        // follow that of TAnnotationPosition. CBPosChange relies on the same match when it casts
        // back.
        CBPos->SetItemIndex(tool->Position());
        // Must come before EnableCustomPosition, which goes by this list to choose the upper limit
        // of the position fields.
        CBUnits->SetItemIndex(tool->PositionUnits() == muPercent ? 0 : 1);
        BCalloutPen->LinkPen(tool->Callout()->Arrow());
        // The pointer dialog is reached through a hook that may be unset; the button is then
        // disabled.
        BCalloutPointer->SetEnabled(PlotToolPagePointerDialog != nullptr);
        EX->SetText(IntToStr(tool->Callout()->XPosition()));
        EY->SetText(IntToStr(tool->Callout()->YPosition()));
        EZ->SetText(IntToStr(tool->Callout()->ZPosition()));
        UDArrowDist->SetPosition(tool->Callout()->Distance());
        CBHead->SetItemIndex(tool->Callout()->ArrowHead());
        UDHeadSize->SetPosition(tool->Callout()->ArrowHeadSize());
        EnableCustomPosition();
        EnableCustomSize();
        PlotTranslateControl(this, {CBCursor});
    }
    // Cleared outside the test, so also when no tool was found; the handlers are then still held
    // back by the tool test in CanChange.
    FLoading = false;
}

void TAnnotationToolEdit::EnableCustomPosition() {
    TAnnotationTool* tool = Tool();
    if (!tool) return;
    // Saved and restored because this runs inside FormShow, where the flag must stay set, as well
    // as from handlers, where it must end up clear.
    const bool loading = FLoading;
    FLoading = true;
    const bool custom = tool->Shape()->CustomPosition();
    // The units matter just for a custom position, so the list is switched together with the four
    // position controls.
    for (TControl* c : std::initializer_list<TControl*>{ECustLeft, UDLeft, ECustTop, UDTop, CBUnits})
        c->SetEnabled(custom);
    CBCustPos->SetChecked(custom);
    if (custom) {
        // The limits must fit the units before the values go in. With a limit of 100 still in
        // force, a pixel position of 400 could not be shown.
        ClampPercent();
        // Filled in for a custom position alone; otherwise the disabled fields keep what they
        // showed before.
        UDLeft->SetPosition(tool->Left());
        UDTop->SetPosition(tool->Top());
    }
    FLoading = loading;
}

void TAnnotationToolEdit::EnableCustomSize() {
    TAnnotationTool* tool = Tool();
    if (!tool) return;
    const bool loading = FLoading;
    FLoading = true;
    // The box and the fields are opposites: automatic size checks the box and disables width and
    // height.
    const bool custom = !tool->AutoSize();
    for (TControl* c : std::initializer_list<TControl*>{ECustWidth, UDWidth, ECustHeight, UDHeight}) c->SetEnabled(custom);
    CBAutoSize->SetChecked(tool->AutoSize());
    if (custom) {
        // As with the position, the fields are refreshed just when they can be edited; an
        // automatic size leaves the old numbers in the disabled fields.
        UDWidth->SetPosition(tool->Width());
        UDHeight->SetPosition(tool->Height());
    }
    FLoading = loading;
}

// Percent positions cannot pass 100; pixels reach the up-downs' full range.
void TAnnotationToolEdit::ClampPercent() {
    // Percent is the first entry of the list. Another index, also -1 for no selection, gives the
    // pixel limit. The lower limit of -100 is the same for both units.
    const int max = CBUnits->ItemIndex() == 0 ? 100 : 1000;
    UDLeft->SetMax(max);
    UDTop->SetMax(max);
}

void TAnnotationToolEdit::MemoTextChange(TObject*) {
    if (!CanChange()) return;
    // Lines are kept apart by carriage returns alone.
    std::string out;
    // Dropping the line feeds turns "a", CR, LF, "b" into "a", CR, "b", the reverse of what
    // AdjustLineBreaks does in FormShow.
    for (char ch : std::string(MemoText->Text().c_str()))
        if (ch != '\n') out += ch;
    // Tool() needs no null test after CanChange, which has just found it; the other handlers rely
    // on this too.
    Tool()->SetText(AnsiString(out.c_str()));
}
void TAnnotationToolEdit::CBTextAlignChange(TObject*) {
    const int i = CBTextAlign->ItemIndex();
    // The index is -1 when nothing is selected, so both ends are checked before the table is read.
    if (CanChange() && i >= 0 && i < 3) Tool()->SetTextAlignment(kAlignments[i]);
}
void TAnnotationToolEdit::CBCursorChange(TObject*) {
    if (CanChange() && CBCursor->ItemIndex() >= 0)
        Tool()->Cursor = PlotSetCursor(Tool()->Cursor, CBCursor->Items()->Strings(CBCursor->ItemIndex()));
}
void TAnnotationToolEdit::CBPosChange(TObject*) {
    // Tested before the cast, as -1 is no position.
    if (!CanChange() || CBPos->ItemIndex() < 0) return;
    Tool()->SetPosition(static_cast<TAnnotationPosition>(CBPos->ItemIndex()));
    // Picking an automatic corner gives up the custom position; the refresh that follows unchecks
    // the box and disables its fields.
    Tool()->Shape()->SetCustomPosition(false);
    EnableCustomPosition();
}
void TAnnotationToolEdit::CBCustPosClick(TObject*) {
    if (!CanChange()) return;
    Tool()->Shape()->SetCustomPosition(CBCustPos->Checked());
    // Enables or disables the fields, and for a custom position loads the tool's current left and
    // top as the starting values.
    EnableCustomPosition();
}
void TAnnotationToolEdit::ECustLeftChange(TObject*) {
    // Left and top are written just while the position is custom, so a stray change event cannot
    // move a box that is placed automatically.
    if (CanChange() && Tool()->Shape()->CustomPosition()) Tool()->SetLeft(UDLeft->Position());
}
void TAnnotationToolEdit::ECustTopChange(TObject*) {
    if (CanChange() && Tool()->Shape()->CustomPosition()) Tool()->SetTop(UDTop->Position());
}
void TAnnotationToolEdit::CBUnitsChange(TObject*) {
    if (!CanChange() || CBUnits->ItemIndex() < 0) return;
    Tool()->SetPositionUnits(CBUnits->ItemIndex() == 0 ? muPercent : muPixels);
    // The limit depends on the list's selection, so it has to be set anew after each change of
    // units.
    ClampPercent();
}
void TAnnotationToolEdit::CBAutoSizeClick(TObject*) {
    if (!CanChange()) return;
    Tool()->SetAutoSize(CBAutoSize->Checked());
    // Turning automatic size off enables width and height and fills them with the tool's present
    // size, from which the user goes on.
    EnableCustomSize();
}
void TAnnotationToolEdit::ECustWidthChange(TObject*) {
    // Width and height are ignored while the size is automatic, for the same reason as left and
    // top.
    if (CanChange() && !Tool()->AutoSize()) Tool()->SetWidth(UDWidth->Position());
}
void TAnnotationToolEdit::ECustHeightChange(TObject*) {
    if (CanChange() && !Tool()->AutoSize()) Tool()->SetHeight(UDHeight->Position());
}
void TAnnotationToolEdit::BCalloutPointerClick(TObject*) {
    // The hook is tested again here, so the handler does nothing if it is called while no dialog
    // is set, whatever state the button is in.
    if (Tool() && PlotToolPagePointerDialog) PlotToolPagePointerDialog(this, Tool()->Callout());
}
void TAnnotationToolEdit::EXChange(TObject*) {
    // The current position goes along as the fallback for text that is no whole number, such as an
    // empty field or a lone minus sign in the middle of typing. Y and Z work the same way.
    if (CanChange()) Tool()->Callout()->SetXPosition(ToolPageInteger(EX->Text(), Tool()->Callout()->XPosition()));
}
void TAnnotationToolEdit::EYChange(TObject*) {
    if (CanChange()) Tool()->Callout()->SetYPosition(ToolPageInteger(EY->Text(), Tool()->Callout()->YPosition()));
}
void TAnnotationToolEdit::EZChange(TObject*) {
    if (CanChange()) Tool()->Callout()->SetZPosition(ToolPageInteger(EZ->Text(), Tool()->Callout()->ZPosition()));
}
void TAnnotationToolEdit::EArrowDistChange(TObject*) {
    if (CanChange()) Tool()->Callout()->SetDistance(UDArrowDist->Position());
}
void TAnnotationToolEdit::CBHeadChange(TObject*) {
    // The index is cast directly, so the captions "None", "Line", "Solid" must stay in the order
    // of TArrowHeadStyle.
    if (CanChange() && CBHead->ItemIndex() >= 0)
        Tool()->Callout()->SetArrowHead(static_cast<TArrowHeadStyle>(CBHead->ItemIndex()));
}
void TAnnotationToolEdit::Edit1Change(TObject*) {
    // Despite its name, Edit1 is the edit of the arrow head size; its up-down holds the value.
    if (CanChange()) Tool()->Callout()->SetArrowHeadSize(UDHeadSize->Position());
}
