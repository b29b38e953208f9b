// PlotToolPageKit: what the editor pages of the chart tools share: a small
// layout helper that builds a page's controls in code, row under row, each
// control named as the page's code refers to it, and the series and axis
// lists the pages offer.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/Controls.h"

#include <initializer_list>

class TButton;
class TButtonColor;
class TButtonGradient;
class TButtonPen;
class TCheckBox;
class TComboBox;
class TCustomAxisPanel;
class TChartAxis;
class TEdit;
class TLabel;
class TPageControl;
class TTabSheet;
class TUpDown;
class TWinControl;

// Places labelled controls from (Left, Top) downwards inside Parent; the
// controls are owned by Owner (the page) and carry the given names.
class TToolPageLayout {
public:
    TToolPageLayout(TComponent* Owner, TWinControl* Parent, int Left = 8, int Top = 8);
    TWinControl* Parent() const { return FParent; }
    int Top() const { return FTop; }
    void Skip(int Pixels) { FTop += Pixels; }

    TLabel* Label(const AnsiString& Name, const AnsiString& Caption);
    TCheckBox* Check(const AnsiString& Name, const AnsiString& Caption, TNotifyEvent OnClick);
    // A drop-down list with its label in front.
    TComboBox* Combo(const AnsiString& Name, const AnsiString& Caption, std::initializer_list<const char*> Items,
                     TNotifyEvent OnChange);
    // An edit with its label in front.
    TEdit* Edit(const AnsiString& Name, const AnsiString& Caption, TNotifyEvent OnChange);
    // An edit with an up-down (named UpDownName) from Min to Max.
    TEdit* Number(const AnsiString& Name, const AnsiString& UpDownName, const AnsiString& Caption, int Min, int Max,
                  TNotifyEvent OnChange, TUpDown*& UpDown, int Increment = 1, bool Thousands = true,
                  const AnsiString& Suffix = AnsiString());
    template <class TButtonKind>
    TButtonKind* Button(const AnsiString& Name, const AnsiString& Caption, TNotifyEvent OnClick = nullptr);

private:
    void Place(TControl* Control, const AnsiString& Name, int Left, int Width, int Height);
    TComponent* FOwner;
    TWinControl* FParent;
    int FLeft;
    int FTop;
};

// A new tab sheet of Pages captioned Caption.
TTabSheet* AddToolPageSheet(TComponent* Owner, TPageControl* Pages, const AnsiString& Caption);
// A page control filling Parent.
TPageControl* AddToolPageControl(TComponent* Owner, TWinControl* Parent, const AnsiString& Name);

// The axis tool pages list the axes as PlotAddAxes does without the depth
// axes; the chart's axis list holds its six standard axes first, so custom
// entries sit two places lower.
constexpr int ToolDepthAxesOffset = 2;

// The entry of Axis in the axis tool pages' list (PlotAddAxes without the
// depth axes), -1 for none.
int ToolAxisItemIndex(TCustomAxisPanel* Chart, TChartAxis* Axis);
// The axis of an entry of that list, nil for none.
TChartAxis* ToolAxisOfItem(TCustomAxisPanel* Chart, int Index);

// Selects the entry whose object is Object (none when absent).
void SelectItemObject(TComboBox* Combo, TObject* Object);
// The object of the selected entry, nil for none.
TObject* SelectedItemObject(TComboBox* Combo);
// Text that is a number gives it; anything else keeps Current.
double ToolPageFloat(const AnsiString& Text, double Current);
int ToolPageInteger(const AnsiString& Text, int Current);

class TSeriesPointer;
class TChartLegend;
// Dialogs that belong to other editor units, reached through these hooks
// until those units are linked in: the pointer editor as a dialog and the
// legend editor as a dialog. A button whose hook is unset is disabled.
using TToolPagePointerDialog = void (*)(TComponent* AOwner, TSeriesPointer* Pointer);
using TToolPageLegendDialog = void (*)(TComponent* AOwner, TChartLegend* Legend);
extern TToolPagePointerDialog PlotToolPagePointerDialog;
extern TToolPageLegendDialog PlotToolPageLegendDialog;
