// PlotSeriesPageTabs: what the editor pages of the extended series share:
// the extra tabs a page adds to the series editor that embeds it, and the
// number fields typed by hand (accepted while typing, checked when left).
#pragma once

#include "platform/rtl/System.h"

class TComponent;
class TCustomForm;
class TEdit;
class TObject;
class TUpDown;

// Registers the control classes the pages' form resources name.
void PlotRegisterPageControls();

// Adds a tab holding the page registered as ClassName, bound to Element, at
// tab 1 of the series editor that owns Page; nil when Page is not embedded
// in a series editor or no unit registered that class.
TCustomForm* PlotInsertSeriesTab(TCustomForm* Page, const AnsiString& ClassName, TObject* Element,
                                 const AnsiString& Caption);

// The number an edit holds, false while its text is not one ("-", "1e" or
// empty while the user is still typing).
bool PlotFieldFloat(TEdit* Edit, double& Value);
bool PlotFieldInteger(TEdit* Edit, int& Value);

// Checks an edit that is being left: a text that is not a number is
// reported (the conversion error's own message) and the edit shows Current
// again. An empty text is put back silently when AllowEmpty. True when the
// text was a number.
bool PlotCheckFloatField(TEdit* Edit, const AnsiString& Current, bool AllowEmpty = false);
bool PlotCheckIntegerField(TEdit* Edit, const AnsiString& Current);

// The up-down's position, for the units of bar-based series, whose bar names
// clash with the names the up-down's header brings.
int PlotUpDownPosition(TUpDown* UpDown);
void PlotSetUpDownPosition(TUpDown* UpDown, int Position);
