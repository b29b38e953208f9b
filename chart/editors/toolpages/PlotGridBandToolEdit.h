// PlotGridBandToolEdit: the grid band tool page, TGridBandToolEdit: the brush,
// back colour, gradient and transparency of the band the tab selects, with a
// preview of it.
#pragma once

#include "chart/editors/toolpages/PlotAxisToolEdit.h"
#include "platform/win/Controls.h"

class TButton;
class TButtonColor;
class TButtonGradient;
class TEdit;
class TGridBandBrush;
class TGridBandTool;
class TTabControl;
class TUpDown;

// The preview of one band: its brush, or its gradient when that is visible.
class TGridBandPreview : public TCustomControl {
    KW_CLASS(TGridBandPreview, TCustomControl)
public:
    explicit TGridBandPreview(TComponent* AOwner) : TCustomControl(AOwner) {}
    TGridBandTool* Tool = nullptr;
    TGridBandBrush* Band = nullptr;

protected:
    void Paint() override;
};

class TGridBandToolEdit : public TAxisToolEditor {
    KW_CLASS(TGridBandToolEdit, TAxisToolEditor)
public:
    explicit TGridBandToolEdit(TComponent* AOwner);

    TTabControl* TabControl1 = nullptr;
    TGridBandPreview* Draw3D1 = nullptr;
    TButton* BBand1 = nullptr;
    TButtonColor* ButtonColor1 = nullptr;
    TButtonGradient* ButtonGradient1 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UpDown1 = nullptr;

    // The band the tab selects; nil without a tool.
    TGridBandBrush* Band() const;

    void FormShow(TObject* Sender);
    void TabControl1Change(TObject* Sender);
    void Draw3D1Click(TObject* Sender);
    void BBand1Click(TObject* Sender);
    void ButtonColor1Click(TObject* Sender);
    void ButtonGradient1Click(TObject* Sender);
    void Edit1Change(TObject* Sender);

private:
    TGridBandTool* Tool() const;
    void ShowBand();
    bool FLoading = true;
};
