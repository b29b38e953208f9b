// PlotButtons: the small controls the chart editors share: a push button that
// paints a symbol through a chart canvas and can be bound to a property by
// name, the colour button that edits a colour through the colour dialog, and
// a combo box drawn flat while the mouse is elsewhere. The custom colours of
// every colour dialog stay available for the whole run.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/TypInfo.h"
#include "platform/gdi/Graphics.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"

#include <functional>

class TPlotCanvas;

class TPlotButton : public TButton {
    KW_CLASS(TPlotButton, TButton)
public:
    explicit TPlotButton(TComponent* AOwner);

    // Binds the button to the published property Name of Instance (nothing
    // more happens for a nil instance; an empty name links the object only).
    void LinkProperty(TObject* Instance, const AnsiString& Name);
    TObject* LinkedInstance() const { return FInstance; }
    const TPropInfo* LinkedProperty() const { return FInfo; }
    // The swatch at the right of the button.
    TRect SymbolRectangle() const;
    virtual void DrawSymbol(TPlotCanvas* ACanvas) {}

    void Dispatch(TMessage& Message) override;

protected:
    void PaintWindow(HDC DC) override;

    TObject* FInstance = nullptr;
    const TPropInfo* FInfo = nullptr;
};

// A method of the owning editor that answers the colour to show.
using TButtonGetColorProc = std::function<TColor()>;

class TButtonColor : public TPlotButton {
    KW_CLASS(TButtonColor, TPlotButton)
public:
    explicit TButtonColor(TComponent* AOwner) : TPlotButton(AOwner) {}

    TColor SymbolColor() const;
    void SetSymbolColor(TColor Value);
    // When set, it answers SymbolColor ahead of the linked property.
    TButtonGetColorProc GetColorProc;

    void DrawSymbol(TPlotCanvas* ACanvas) override;
    void Click() override;

private:
    TColor FColor = clBlack;
};

// The colour dialog of the editors: the chosen colour, or Color when cancelled.
TColor EditColor(TComponent* AOwner, TColor Color);
// True when the user chose another colour (Color then holds it).
bool EditColorDialog(TComponent* AOwner, TColor& Color);

class TComboFlat : public TComboBox {
    KW_CLASS(TComboFlat, TComboBox)
public:
    explicit TComboFlat(TComponent* AOwner);

    int DropDownWidth();
    void SetDropDownWidth(int Value);
    bool MouseInside() const { return FMouseInside; }

    void Dispatch(TMessage& Message) override;

protected:
    void PaintWindow(HDC DC) override;

private:
    bool DropDownWidthStored() const;
    bool FMouseInside = false;
};
