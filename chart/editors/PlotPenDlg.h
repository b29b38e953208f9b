// PlotPenDlg: the machinery shared by the chart editor dialogs: creating a
// free-standing dialog (PlotCreateForm), embedding a form into a page or panel
// (AddFormTo, the edited element in the form's Tag), the Yes/No confirmation,
// and small list and control helpers of the editor units.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/System.h"
#include "platform/rtl/TypInfo.h"

#include "chart/engine/PlotProcs.h"
#include "platform/win/Controls.h"

#include <cstdint>
#include <vector>

class TBitmap;
class TComboBox;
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
// and shows it; the element it edits goes into its Tag, read by its show handler.
void AddFormTo(TCustomForm* Form, TWinControl* Parent);
void AddFormTo(TCustomForm* Form, TWinControl* Parent, std::intptr_t Tag);
void AddFormTo(TCustomForm* Form, TWinControl* Parent, TObject* Element);

// Asks Message with Yes and No under the default cursor; true for Yes. With a
// control the box's corner is 20 pixels right of and 30 below its client origin.
bool PlotYesNo(const AnsiString& Message, TControl* Control = nullptr);
bool PlotYesNoDelete(const AnsiString& Name, TControl* Control = nullptr);

void ShowControls(bool Visible, const std::vector<TControl*>& Controls);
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
