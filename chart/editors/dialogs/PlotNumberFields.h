// PlotNumberFields: the number fields of the editor pages, one rule for all.
// A spin field is an edit with an up-down. Each whole number within the
// up-down's range that the edit holds, typed or not, becomes the up-down's
// position and the page hears of it at once; other text ("", "-", a number
// beyond the range) is not passed on. When the field is left, or Enter is
// pressed in it, a whole number beyond the range becomes the range's end and
// any other text is replaced by the value in force. A field where a number would be refused on the way to
// the one being typed takes what is typed when it is left instead. On pages
// that write on Apply, Apply reads the positions. A plain number field takes
// a number and refuses other text as its page says (kept silently, or
// reported with the conversion error); left with text it refused, it shows
// the value in force again.
#pragma once

#include "platform/rtl/System.h"

#include <functional>
#include <initializer_list>

class TCustomEdit;
class TCustomForm;
class TUpDown;

// The whole number a spin field holds; the up-down takes it (its edit keeps
// the text as typed). False while the text is no whole number within the
// up-down's range ("", "-", "1e", a number beyond the range). An up-down without an edit gives its
// position.
bool PlotSpinValue(TUpDown* UpDown, int& Value);

// How a page's spin fields reach the page.
struct TPlotSpinFields {
    // The page writes on Apply: it hears of each whole number as it is typed.
    bool UntilApply = false;
    // Fields whose empty text the page reads as "none": it passes on.
    std::initializer_list<TCustomEdit*> EmptyAllowed = {};
    // Fields whose page would refuse a number on the way to the one typed
    // (a start typed up to an end): what is typed goes on when left.
    std::initializer_list<TCustomEdit*> WhenLeft = {};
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
