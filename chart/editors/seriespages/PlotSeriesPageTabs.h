// PlotSeriesPageTabs: what the editor pages of the extended series share:
// the extra tabs a page adds to the series editor that embeds it.
#pragma once

#include "platform/rtl/System.h"

class TComponent;
class TCustomForm;
class TObject;

// Registers the control classes the pages' form resources name.
void PlotRegisterPageControls();

// Adds a tab holding the page registered as ClassName, bound to Element, at
// tab 1 of the series editor that owns Page; nil when Page is not embedded
// in a series editor or no unit registered that class.
TCustomForm* PlotInsertSeriesTab(TCustomForm* Page, const AnsiString& ClassName, TObject* Element,
                                 const AnsiString& Caption);
