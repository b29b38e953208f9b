// PlotNumberFields: the number fields of the editor pages, one rule for all.
// A spin field is an edit with an up-down. What the user types there is taken
// when the field is left: a whole number within the up-down's range becomes
// the up-down's position and the page hears of the change then; a whole
// number beyond the range becomes the range's end; any other text is refused
// and the field shows the value in force again, writing nothing. A field only
// visited writes nothing. Changes the up-down's arrows or the page's own code
// make reach the page at once. On pages that write on Apply the page hears of
// a whole number while it is typed (to enable Apply), and Apply reads the
// positions. A plain number field takes a number and refuses other text as
// its page says (kept silently, or reported with the conversion error); left
// with text it refused, it shows the value in force again.
#pragma once

#include "platform/rtl/System.h"

#include <functional>
#include <initializer_list>

class TCustomEdit;
class TCustomForm;
class TUpDown;

// The whole number a spin field holds; the up-down takes it (its edit keeps
// the text as typed). False while the text is no whole number within the
// up-down's range ("", "-", "1e", a first digit of a longer number), so a
// half-typed value is never written. An up-down without an edit gives its
// position.
bool PlotSpinValue(TUpDown* UpDown, int& Value);

// How a page's spin fields reach the page.
struct TPlotSpinFields {
    // The page writes on Apply: it hears of each whole number as it is typed.
    bool UntilApply = false;
    // Fields whose empty text the page reads as "none": it passes on.
    std::initializer_list<TCustomEdit*> EmptyAllowed = {};
    // Fields the page reads itself, by a rule of its own.
    std::initializer_list<TCustomEdit*> ReadByPage = {};
};

// Puts the rule above on every spin field Page owns. Called for every page
// that is embedded or opened as a dialog; a page with fields of its own kind
// calls it first, when it is created. Once per field however often.
void PlotKeepSpinEdits(TCustomForm* Page, const TPlotSpinFields& Fields = {});

// The number a plain field holds; false while its text is no number ("",
// "-", "1e").
bool PlotTypedFloat(TCustomEdit* Edit, double& Value);
bool PlotTypedInteger(TCustomEdit* Edit, int& Value);

// What the check of a plain field does with an empty text: lets it pass (the
// page ignores it), puts the value in force back silently, or refuses it as
// any other text that is no number.
enum class TPlotEmptyField { Passes, ShownAgain, Refused };

// The check of a plain number field when it is left or applied: a number
// passes; other text is reported with the conversion error's text and the
// edit shows Shown (the value in force) again. True when the text was a
// number (or an empty text passed).
bool PlotCheckFloatEdit(TCustomEdit* Edit, const AnsiString& Shown, TPlotEmptyField Empty = TPlotEmptyField::Passes);
bool PlotCheckIntegerEdit(TCustomEdit* Edit, const AnsiString& Shown);

// A plain number field whose page keeps the value in force, silently, for
// text that is no number (or an empty text): when the field is left with such
// text it shows the value in force again, as InForce writes it, and the page
// does not hear of that text. Integer fields take whole numbers only. A page
// that refuses some numbers too says which it took (Taken): a number it did
// not take is shown again the same way. Once per field however often.
void PlotKeepPlainNumber(TCustomEdit* Edit, std::function<AnsiString()> InForce, bool Integer = false,
                         std::function<bool(double)> Taken = {});
