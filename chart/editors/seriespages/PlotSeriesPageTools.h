// PlotSeriesPageTools: what the editor pages of the series share: the element
// a page edits, the tabs a page adds to the series editor that hosts it, the
// series colour button, and the up-down operations the bar pages need.
#pragma once

#include "platform/rtl/System.h"
#include "platform/rtl/TypInfo.h"
#include "chart/editors/dialogs/PlotPenDlg.h"

class TButtonColor;
class TSeriesPointer;
class TSeriesPointerEditor;
class TChartSeries;
class TComponent;
class TCustomForm;
class TObject;
class TPageControl;
class TTabSheet;
class TUpDown;

// Links a colour button to the series colour; its swatch shows the colour the
// series draws in, also while that is the automatic one.
void PlotLinkSeriesColor(TButtonColor* Button, TChartSeries* Series);


// True when Page was created by the series editor (it is the page's owner).
bool PlotPageInSeriesEditor(TComponent* Page);

// Adds the pointer editor as tab 1 of the series editor that owns Control,
// bound to Pointer; nil when Control is not in a series editor.
TSeriesPointerEditor* PlotInsertPointerForm(TComponent* Control, TSeriesPointer* Pointer, const AnsiString& Caption);

// Adds a tab at Position of the series editor that owns Page, holding a form
// of FormClass bound to Element; nil when Page is not in a series editor.
TCustomForm* PlotInsertSeriesForm(TComponent* Page, TClass FormClass, int Position, TObject* Element,
                                  const AnsiString& Caption);

// For the units of the bar series, whose names clash with the menus' that
// the common controls' header brings: the up-down and page control
// operations they need, without that header.
void PlotSetSpinPosition(TUpDown* UpDown, int Position);
int PlotSpinPosition(TUpDown* UpDown);
void PlotEnableSpin(TUpDown* UpDown, bool Enabled);
void PlotShowSpin(TUpDown* UpDown, bool Visible);
void PlotSetActivePage(TPageControl* Pages, TTabSheet* Tab);
