// PlotCustEdit: the editor page of line series and the other series that join
// their points with lines (TCustomSeriesEditor): colours, stacking, stairs,
// 3D ribbon, pattern, outline and shadow, each change written at once; the
// pointer editor joins as the "Point" tab.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TButtonColor;
class TButtonPen;
class TCheckBox;
class TComboFlat;
class TCustomSeries;
class TEdit;
class TGroupBox;
class TLabel;
class TSeriesPointerEditor;
class TUpDown;

class TCustomSeriesEditor : public TForm {
    KW_CLASS(TCustomSeriesEditor, TForm)
public:
    explicit TCustomSeriesEditor(TComponent* AOwner);

    TCustomSeries* TheSeries = nullptr;
    // The "Point" tab this page added (once).
    TSeriesPointerEditor* PointerForm = nullptr;

    // --- controls (from the form resource)
    TButtonPen* BLineBorder = nullptr;
    TButtonColor* BLineColor = nullptr;
    TCheckBox* CBColorEach = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TLabel* LStack = nullptr;
    TComboFlat* CBStack = nullptr;
    TCheckBox* CBClick = nullptr;
    TGroupBox* GBStair = nullptr;
    TCheckBox* CBStairs = nullptr;
    TCheckBox* CBInvStairs = nullptr;
    TCheckBox* CBDark3D = nullptr;
    TLabel* LHeight = nullptr;
    TEdit* EHeight = nullptr;
    TUpDown* UDHeight = nullptr;
    TButton* BBrush = nullptr;
    TButtonPen* BOutline = nullptr;
    TButton* Button1 = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void BLineBorderClick(TObject* Sender);
    void BLineColorClick(TObject* Sender);
    void CBColorEachClick(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
    void CBStackChange(TObject* Sender);
    void CBClickClick(TObject* Sender);
    void CBStairsClick(TObject* Sender);
    void CBInvStairsClick(TObject* Sender);
    void CBDark3DClick(TObject* Sender);
    void EHeightChange(TObject* Sender);
    void BBrushClick(TObject* Sender);
    void Button1Click(TObject* Sender);

private:
    bool CanChange() const { return !FLoading && TheSeries; }
    bool FLoading = true;
};
