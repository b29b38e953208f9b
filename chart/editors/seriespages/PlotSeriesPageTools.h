// PlotSeriesPageTools: what the editor pages of the series share: reading the
// number an edit holds while the user types, checking a number field when it
// is left, and adding a tab to the series editor that hosts a page.
#pragma once

#include "platform/rtl/System.h"
#include "platform/rtl/TypInfo.h"

class TButtonColor;
class TChartSeries;
class TComponent;
class TCustomEdit;
class TCustomForm;
class TObject;
class TPageControl;
class TTabSheet;
class TUpDown;

// The whole number of an edit/up-down pair: the edit's text (thousands
// separators allowed) brought into the up-down's range, which the up-down
// then holds. False while the text is no whole number yet ("", "-"), so a
// half-typed value is never written.
bool PlotSpinValue(TUpDown* UpDown, int& Value);

// Keeps the edits of the page's up-downs truthful: one left without a whole
// number shows its up-down's position (the value in force) again. Call it
// when the page is created.
void PlotKeepSpinEdits(TCustomForm* Page);

// The number a plain edit holds; false while its text is no number ("-",
// "1e", "").
bool PlotTypedFloat(TCustomEdit* Edit, double& Value);

// The check of a number field when it is left: an empty text or a number
// passes; anything else is reported with the conversion error's text and the
// edit shows Current again. False when it reported.
bool PlotCheckFloatEdit(TCustomEdit* Edit, double Current);

// Links a colour button to the series colour; its swatch shows the colour the
// series draws in, also while that is the automatic one.
void PlotLinkSeriesColor(TButtonColor* Button, TChartSeries* Series);

// The element a page edits: the one AddFormTo handed it, else its Tag.
TObject* PlotPageElement(TCustomForm* Page);

// True when Page was created by the series editor (it is the page's owner).
bool PlotPageInSeriesEditor(TComponent* Page);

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
