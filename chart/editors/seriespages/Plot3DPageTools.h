// Plot3DPageTools: what the pages of the 3D series share: reading the number
// an edit holds while the user types, checking a number field when it is
// left, and adding a tab to the series editor that hosts a page.
#pragma once

#include "platform/rtl/System.h"
#include "platform/rtl/TypInfo.h"

class TComponent;
class TCustomEdit;
class TCustomForm;
class TObject;
class TUpDown;

namespace Plot3DPages {

// The whole number of an edit/up-down pair: the edit's text (thousands
// separators allowed) within the up-down's range. False while the text is no
// whole number in range yet ("", "-"), so a half-typed value is never written.
bool SpinValue(TUpDown* UpDown, int& Value);

// The number a plain edit holds; false while its text is no number ("-", "1e").
bool TypedFloat(TCustomEdit* Edit, double& Value);

// The check of a number field when it is left: a number passes; anything
// else is reported with the platform's conversion error and the edit shows
// Current again. False when it reported.
bool CheckFloatEdit(TCustomEdit* Edit, double Current, const AnsiString& Format);

// The element a page edits: the one AddFormTo handed it, else its Tag.
TObject* PageElement(TCustomForm* Page);

// Adds a tab at Position of the series editor that owns Page, holding a form
// of FormClass bound to Element; nil when Page is not in a series editor.
TCustomForm* InsertSeriesForm(TComponent* Page, TClass FormClass, int Position, TObject* Element,
                              const AnsiString& Caption);

}  // namespace Plot3DPages
