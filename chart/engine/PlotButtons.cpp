// PlotButtons: symbol and colour buttons, the editors' colour dialog and the
// flat combo box.
#include "chart/engine/PlotButtons.h"

#include "chart/engine/PlotCanvas.h"
#include "platform/services/Dialogs.h"
#include "platform/stdwin/ComboBoxControl.h"
#include "platform/win/Controls.h"
#include "platform/win/Messages.h"
#include "platform/win/WinUser.h"

#include <memory>

// Paints a symbol over a standard push button, edits a colour through the colour dialog and draws
// a combo box flat. A paint runs the platform's button painting first and then the virtual
// DrawSymbol, which TButtonColor uses for a swatch in the colour SymbolColor answers. A click
// hands that colour to EditColorDialog and stores the result only when it differs. The combo box
// shares one mouse flag between Dispatch, which changes it, and PaintWindow, which reads it.
KW_IMPLEMENT_CLASS(TPlotButton)
void TPlotButton::DescribeClass(TClassBuilder<TPlotButton>& c) {
    c.Property("Height", &TPlotButton::Height, &TPlotButton::SetHeight).Default(25);
    c.Property("Width", &TPlotButton::Width, &TPlotButton::SetWidth).Default(75);
}

TPlotButton::TPlotButton(TComponent* AOwner) : TButton(AOwner) {}

void TPlotButton::LinkProperty(TObject* Instance, const AnsiString& Name) {
    FInstance = Instance;
    if (!Instance) return;
    // An empty name links the object alone. The nil return above leaves FInfo at its old value, so
    // code that reads the link must test FInstance and FInfo together, as the colour methods do.
    FInfo = Name.IsEmpty() ? nullptr : GetPropInfo(Instance, Name);
    Invalidate();
}

TRect TPlotButton::SymbolRectangle() const {
    const int w = Width();
    const int h = Height();
    // The swatch is 13 pixels wide and takes the middle half of the height in whole quarters: at
    // height 25, h / 4 is 6, so it runs from 7 to 19.
    return TRect(w - 19, h - (h / 4) * 3, w - 6, h - h / 4);
}

void TPlotButton::PaintWindow(HDC DC) {
    ControlState << csCustomPaint;
    try {
        TButton::PaintWindow(DC);
    } catch (...) {
        ControlState >> csCustomPaint;
        throw;
    }
    ControlState >> csCustomPaint;
    // The symbol goes over the platform's own face, through a chart canvas
    // lent the paint's device context for this one paint.
    TCanvas canvas;
    canvas.SetHandle(DC);
    // Declared after canvas, so it is destroyed first and takes the borrowed context back even
    // when DrawSymbol throws.
    struct ReleaseDC {
        TCanvas& c;
        ~ReleaseDC() { c.SetHandle(nullptr); }
    } release{canvas};
    TPlotCanvas3D plot;
    plot.SetCanvas(&canvas);
    DrawSymbol(&plot);
}

void TPlotButton::Dispatch(TMessage& Message) {
    TButton::Dispatch(Message);
    if (Message.Msg == CM_TEXTCHANGED) Invalidate();
    else if (Message.Msg == CM_ENABLEDCHANGED) Repaint();
}

KW_IMPLEMENT_CLASS(TButtonColor)
void TButtonColor::DescribeClass(TClassBuilder<TButtonColor>&) {}

TColor TButtonColor::SymbolColor() const {
    if (GetColorProc) return GetColorProc();
    if (FInstance && FInfo) return static_cast<TColor>(ColorToRGB(static_cast<TColor>(GetOrdProp(FInstance, FInfo->Name))));
    return FColor;
}

void TButtonColor::SetSymbolColor(TColor Value) {
    if (FInstance && FInfo) SetOrdProp(FInstance, FInfo->Name, static_cast<Int64>(Value));
    else FColor = Value;
}

void TButtonColor::DrawSymbol(TPlotCanvas* ACanvas) {
    const TColor color = SymbolColor();
    ACanvas->Brush()->SetColor(color);
    if (color == clNone) return;
    if (!Enabled()) ACanvas->Pen()->SetStyle(psClear);
    const TRect r = SymbolRectangle();
    ACanvas->Rectangle(r);
}

void TButtonColor::Click() {
    TColor color = SymbolColor();
    // A cancelled dialog and an unchanged colour both answer false, so TButton::Click runs only
    // after a new colour is stored.
    if (EditColorDialog(this, color)) {
        SetSymbolColor(color);
        Repaint();
        TButton::Click();
    }
}

TColor EditColor(TComponent* AOwner, TColor Color) {
    auto dialog = std::make_unique<TColorDialog>(AOwner);
    dialog->SetColor(Color);
    // Made on first use and kept for the next dialog; PlotCanvas.cpp deletes it at shut-down.
    if (!PlotCustomEditColors) PlotCustomEditColors = new TStringList;
    dialog->SetCustomColors(PlotCustomEditColors);
    if (!dialog->Execute()) return Color;
    PlotCustomEditColors->Assign(dialog->CustomColors());
    return dialog->Color();
}

bool EditColorDialog(TComponent* AOwner, TColor& Color) {
    const TColor chosen = EditColor(AOwner, Color);
    if (chosen == Color) return false;
    Color = chosen;
    return true;
}

KW_IMPLEMENT_CLASS(TComboFlat)
void TComboFlat::DescribeClass(TClassBuilder<TComboFlat>& c) {
    using T = TComboFlat;
    c.Property("DropDownWidth", &T::DropDownWidth, &T::SetDropDownWidth).Stored(&T::DropDownWidthStored);
    c.Property("Height", &T::Height, &T::SetHeight).Default(21);
    c.Property("ItemHeight", &T::ItemHeight, &T::SetItemHeight).Default(13);
    c.Property("ItemIndex", &T::ItemIndex, &T::SetItemIndex).Default(-1);
    c.Property("Style", &T::Style, &T::SetStyle).Default(csDropDownList);
}

TComboFlat::TComboFlat(TComponent* AOwner) : TComboBox(AOwner) {
    SetHeight(21);
    SetItemHeight(13);
    SetStyle(csDropDownList);
}

int TComboFlat::DropDownWidth() { return static_cast<int>(Perform(CB_GETDROPPEDWIDTH, 0, 0)); }

void TComboFlat::SetDropDownWidth(int Value) { Perform(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(Value), 0); }

bool TComboFlat::DropDownWidthStored() const {
    return const_cast<TComboFlat*>(this)->DropDownWidth() != Width();
}

void TComboFlat::PaintWindow(HDC DC) {
    TComboBox::PaintWindow(DC);
    // Under the mouse or with the focus the platform's own frame stays; otherwise the lines below
    // cover it.
    if (FMouseInside || Focused()) return;
    TControlCanvas canvas;
    canvas.SetControl(this);
    canvas.SetHandle(DC);
    canvas.Pen()->SetColor(clBtnFace);
    canvas.Brush()->SetStyle(bsClear);
    TRect r = GetClientRect();
    canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    canvas.Rectangle(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    // The drop button's width is taken as SM_CXSIZE, so its outline follows the system setting.
    const int left = r.Right - GetSystemMetrics(SM_CXSIZE) - 2;
    canvas.Pen()->SetColor(clWindow);
    canvas.Rectangle(left, r.Top + 1, r.Right - 1, r.Bottom - 1);
    canvas.MoveTo(r.Right - 2, r.Top + 1);
    canvas.LineTo(r.Right - 2, r.Bottom - 1);
    canvas.SetHandle(nullptr);
}

void TComboFlat::Dispatch(TMessage& Message) {
    TComboBox::Dispatch(Message);
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        FMouseInside = true;
        Repaint();
        break;
    // Entering or leaving by focus clears the flag as well; the repaint then goes by Focused()
    // alone until the mouse comes in again.
    case CM_MOUSELEAVE:
    case CM_ENTER:
    case CM_EXIT:
        FMouseInside = false;
        Repaint();
        break;
    default:
        break;
    }
}
