// PlotEdiWall: the walls page of the chart editor, TFormPlotWall: the
// chart's 3D walls switch and common size, and one wall (chosen on the tabs)
// with its colour, border, pattern, gradient, size and transparency.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

// Declares a form that edits one wall at a time through the public pointer TheWall, and reaches
// the chart through that wall. FillControls moves values from the wall to the controls, and the
// handlers move them back. Three flags tell the handlers whether a control event comes from the
// user.
class TButton;
class TButtonColor;
class TButtonGradient;
class TButtonPen;
class TChartWall;
class TCheckBox;
class TCustomChart;
class TEdit;
class TPanel;
class TTabControl;
class TUpDown;

class TFormPlotWall : public TForm {
    KW_CLASS(TFormPlotWall, TForm)
public:
    // Passes a null wall, which leaves the choice of wall to FormShow.
    explicit TFormPlotWall(TComponent* AOwner) : TFormPlotWall(AOwner, nullptr) {}
    TFormPlotWall(TComponent* AOwner, TChartWall* Wall);

    // Changed by the tabs while the form is open, so a caller that reads it gets the wall
    // currently shown.
    TChartWall* TheWall = nullptr;
    TCustomChart* Chart() const;

    TPanel* PanelTop = nullptr;
    TCheckBox* CBView3dWalls = nullptr;
    TEdit* EAllSize = nullptr;
    TUpDown* UDAllSize = nullptr;
    TTabControl* TabSubWalls = nullptr;
    TCheckBox* CBVisible = nullptr;
    TButtonColor* BWallColor = nullptr;
    TButtonPen* BWallPen = nullptr;
    TButton* BWallBrush = nullptr;
    TButtonGradient* BGradient = nullptr;
    TEdit* SEWallSize = nullptr;
    TUpDown* UDWallSize = nullptr;
    TCheckBox* CBDark3D = nullptr;
    TCheckBox* CBTransp = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDTransp = nullptr;
    TCheckBox* CBAutoHide = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void TabSubWallsChange(TObject* Sender);
    void CBView3dWallsClick(TObject* Sender);
    void EAllSizeChange(TObject* Sender);
    void CBVisibleClick(TObject* Sender);
    void BWallBrushClick(TObject* Sender);
    void BGradientClick(TObject* Sender);
    void SEWallSizeChange(TObject* Sender);
    void CBDark3DClick(TObject* Sender);
    void CBTranspClick(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void CBAutoHideClick(TObject* Sender);

private:
    void FillControls();
    // An edit needs a form that has been filled once, no fill in progress and a wall to write to.
    bool CanChange() const { return FShowing && !FLoading && TheWall; }
    // Goes true at the end of FormShow and is not cleared again by this class, so later fills rely
    // on FLoading.
    bool FShowing = false;
    bool FLoading = false;
    // Guards the common size field alone; EAllSizeChange tests it beside CanChange.
    bool FWritingAllSize = false;
};
