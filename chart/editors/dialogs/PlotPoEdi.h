// PlotPoEdi: the series pointer editor, TSeriesPointerEditor: style, size,
// 3D look, fill, border and gradient of the marker a series draws at its
// points, applied at once; a tab of the series editor or a modal dialog.
#pragma once

#include "platform/rtl/System.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/Controls.h"
#include "platform/win/Forms.h"

class TButton;
class TButtonPen;
class TCheckBox;
class TComboBox;
class TCustomSeries;
class TEdit;
class TGroupBox;
class TLabel;
class TPanel;
class TSeriesPointer;
class TUpDown;

class TSeriesPointerEditor : public TForm {
    KW_CLASS(TSeriesPointerEditor, TForm)
public:
    explicit TSeriesPointerEditor(TComponent* AOwner);

    // The edited pointer (not owned), and its series when the Tag was one.
    TSeriesPointer* ThePointer = nullptr;
    TCustomSeries* TheSeries = nullptr;

    // Hides the width and height labels, edits and up-downs.
    void HideSizeOptions();

    // --- controls (from the form resource)
    TGroupBox* GPPoint = nullptr;
    TCheckBox* CBDrawPoint = nullptr;
    TCheckBox* CB3dPoint = nullptr;
    TCheckBox* CBPoDark = nullptr;
    TCheckBox* CBInflate = nullptr;
    TLabel* LWidth = nullptr;
    TEdit* SEPointHorizSize = nullptr;
    TUpDown* UDPointHorizSize = nullptr;
    TLabel* LHeight = nullptr;
    TEdit* SEPointVertSize = nullptr;
    TUpDown* UDPointVertSize = nullptr;
    TLabel* LStyle = nullptr;
    TComboBox* CBStyle = nullptr;
    TGroupBox* GBColors = nullptr;
    TButton* BPointFillColor = nullptr;
    TCheckBox* CBDefBrushColor = nullptr;
    TButtonPen* BPoinPenCol = nullptr;
    TCheckBox* CBColorEach = nullptr;
    TButton* BGradient = nullptr;
    TPanel* PanelBottom = nullptr;
    TButton* Button1 = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBDrawPointClick(TObject* Sender);
    void CB3dPointClick(TObject* Sender);
    void CBPoDarkClick(TObject* Sender);
    void CBInflateClick(TObject* Sender);
    void SEPointHorizSizeChange(TObject* Sender);
    void SEPointVertSizeChange(TObject* Sender);
    void CBStyleChange(TObject* Sender);
    void CBStyleDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void BPointFillColorClick(TObject* Sender);
    void CBDefBrushColorClick(TObject* Sender);
    void BPoinPenColClick(TObject* Sender);
    void CBColorEachClick(TObject* Sender);
    void BGradientClick(TObject* Sender);
    void Button1Click(TObject* Sender);

protected:
    // True while the controls are being filled: the handlers write nothing.
    bool FLoading = false;

private:
    void SetPointerVisible(bool Visible);
    void Check3DEnabled();
    void CheckDefaultColors();
};

// The pointer editor as a modal "Pointer" dialog with its "Close" button.
bool EditSeriesPointer(TComponent* AOwner, TSeriesPointer* Pointer);
