// PlotPenDlg: the machinery shared by the chart editor dialogs: creating a
// free-standing dialog (PlotCreateForm), embedding a form into a page or panel
// (AddFormTo, the edited element in the form's Tag), the Yes/No confirmation,
// and small list and control helpers of the editor units.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/System.h"
#include "platform/rtl/TypInfo.h"

#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotProcs.h"
#include "platform/win/Controls.h"
#include "platform/win/Forms.h"

#include <cstdint>
#include <memory>
#include <vector>

class TBitmap;
class TButton;
class TChartPen;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TPen;
class TUpDown;
class TComponent;
class TControl;
class TCustomForm;
class TCustomListBox;
class TStrings;
class TWinControl;

// A dialog of FormClass owned by the form the component sits on (or by the
// component itself when it is no control on a form; nil gives no owner),
// centred on that owner, else on the screen, with a dialog border.
TCustomForm* PlotCreateForm(TClass FormClass, TComponent* AOwner);

// Embeds Form into Parent borderless at (4, min(4, |client height difference| / 2))
// and shows it; the element it edits goes into its Tag, read by its show handler,
// which runs before the call returns, also when the host is not on screen yet.
void AddFormTo(TCustomForm* Form, TWinControl* Parent);
void AddFormTo(TCustomForm* Form, TWinControl* Parent, std::intptr_t Tag);
void AddFormTo(TCustomForm* Form, TWinControl* Parent, TObject* Element);

// The element a page embedded with AddFormTo edits. A component element
// tells it when it is freed: the element then reads nil and the page's Tag
// is cleared, so a page never reaches a freed element.
class TEditedElement : public TComponent {
    KW_CLASS(TEditedElement, TComponent)
public:
    TEditedElement(TCustomForm* Page, TObject* Element);
    ~TEditedElement() override;
    TObject* Element() const { return FElement; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TCustomForm* FPage;
    TObject* FElement;
    TComponent* FComponent;   // the element when it is a component, else nil
};

// The element of a page embedded with AddFormTo; nil when none or freed.
TObject* PlotEditedElement(TCustomForm* Page);
// The element a page edits, the one way every page reads it: the one AddFormTo
// handed it (nil once freed), else a plain object its Tag holds (a page shown
// alone, as EditOneSeries does).
TObject* PlotPageElement(TCustomForm* Page);
template <class T>
T* PlotPageElement(TCustomForm* Page) {
    return dynamic_cast<T*>(PlotPageElement(Page));
}

// Asks Message with Yes and No under the default cursor; true for Yes. With a
// control the box's corner is 20 pixels right of and 30 below its client origin.
bool PlotYesNo(const AnsiString& Message, TControl* Control = nullptr);
bool PlotYesNoDelete(const AnsiString& Name, TControl* Control = nullptr);

void ShowControls(bool Visible, const std::vector<TControl*>& Controls);
// Gives the control the focus when it can take it (shown, enabled, on a shown form).
void PlotFocusControl(TWinControl* Control);
// The move-up and move-down arrow glyphs.
void PlotLoadArrowBitmaps(TBitmap* Up, TBitmap* Down);
// Appends the selected items of Source (text and object, in order) to Dest
// and deletes them from Source.
void MoveList(TCustomListBox* Source, TCustomListBox* Dest);
// Appends every item of Source to Dest and clears Source.
void MoveListAll(TStrings* Source, TStrings* Dest);
// The nine value formats the editors offer, the engine's default first.
void AddDefaultValueFormats(TStrings* Items);

// --- cursors by name ("crPlotHand" is the engine's hand, crPlotHand)

// Holds the combo being filled while the cursor identifiers are enumerated.
class TTempCursors : public TObject {
    KW_CLASS(TTempCursors, TObject)
public:
    explicit TTempCursors(TComboBox* Combo) : FCombo(Combo) {}
    // Appends an identifier without its leading "cr".
    void ProcGetCursors(const AnsiString& S);

private:
    TComboBox* FCombo;
};

bool PlotIdentToCursor(const AnsiString& Ident, TCursor& Cursor);
bool PlotCursorToIdent(TCursor Cursor, AnsiString& Ident);
// The cursor named "cr" + Name, else Current unchanged.
TCursor PlotSetCursor(TCursor Current, const AnsiString& Name);
// Every cursor name (without "cr"), the engine's hand last; selects Cursor's
// name, or nothing when it has none.
void PlotFillCursors(TComboBox* Combo, TCursor Cursor);

// --- the pen dialog ("Border Editor") and the pen button

// Edits one pen live: visibility (chart pens), width, style (with the
// engine's small dots for chart pens), end style and colour; Cancel gives
// the pen back exactly as it was opened.
class TPenDialog : public TForm {
    KW_CLASS(TPenDialog, TForm)
public:
    explicit TPenDialog(TComponent* AOwner);
    ~TPenDialog() override;

    // The edited pen: a TChartPen or a plain pen (not owned).
    TPen* ThePen = nullptr;

    // --- controls (from the form resource)
    TCheckBox* CBVisible = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* SEWidth = nullptr;
    TUpDown* UDWidth = nullptr;
    TLabel* Label2 = nullptr;
    TComboBox* CBStyle = nullptr;
    TComboBox* CBEndStyle = nullptr;
    TButtonColor* BColor = nullptr;
    TButton* BOK = nullptr;
    TButton* BCancel = nullptr;

    // --- handlers (named in the form resource)
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void SEWidthChange(TObject* Sender);
    void CBVisibleClick(TObject* Sender);
    void CBStyleChange(TObject* Sender);
    void CBEndStyleChange(TObject* Sender);
    void BColorClick(TObject* Sender);
    void BCancelClick(TObject* Sender);
    void CBStyleDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);

    // The colour a style sample is drawn in over Background: the pen's, or
    // black (white for a black pen) where the pen's would not show.
    static TColor SampleColor(TColor PenColor, TColor Background);

private:
    TChartPen* ChartPen() const;
    void EnableWidth(bool Enabled);
    void ApplyStyleRule();
    // Gives the pen back its settings from the dialog's opening, when changed.
    void Restore();
    std::unique_ptr<TChartPen> FBackup;
    bool FModified = false;
    bool FLoading = false;
};

// Opens the pen dialog on Pen ("&Color..." hidden when HideColor); true on OK.
bool EditChartPen(TComponent* AOwner, TPen* Pen, bool HideColor = false);

// The button an editor page places for a pen: a sample of the pen's line,
// and the pen dialog when clicked.
class TButtonPen : public TPlotButton {
    KW_CLASS(TButtonPen, TPlotButton)
public:
    explicit TButtonPen(TComponent* AOwner) : TPlotButton(AOwner) {}

    void LinkPen(TPen* Pen);
    TPen* GetPen() const;
    // Hides the dialog's colour button.
    bool HideColor = false;

    void Click() override;
    // The pen's line at half height, drawn at most 6 pixels wide from a copy,
    // so the linked pen is never touched by painting.
    void DrawSymbol(TPlotCanvas* ACanvas) override;
};
