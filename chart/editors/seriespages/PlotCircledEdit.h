// PlotCircledEdit: the circle options of round series (TCircledSeriesEditor):
// circled, 3D, rotation, radii, background colour and gradient, each change
// written at once. A tab of the pie page and of other round series' pages.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButtonColor;
class TButtonGradient;
class TCheckBox;
class TCircledSeries;
class TEdit;
class TGroupBox;
class TLabel;
class TUpDown;

class TCircledSeriesEditor : public TForm {
    KW_CLASS(TCircledSeriesEditor, TForm)
public:
    explicit TCircledSeriesEditor(TComponent* AOwner);

    TCircledSeries* Circled = nullptr;

    // --- controls (from the form resource)
    TCheckBox* CBCircled = nullptr;
    TCheckBox* CB3D = nullptr;
    TLabel* LRot = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDRot = nullptr;
    TGroupBox* GBRadius = nullptr;
    TLabel* LXRadius = nullptr;
    TEdit* Edit2 = nullptr;
    TUpDown* UDX = nullptr;
    TCheckBox* CBAutoXR = nullptr;
    TLabel* LYRadius = nullptr;
    TEdit* Edit3 = nullptr;
    TUpDown* UDY = nullptr;
    TCheckBox* CBAutoYR = nullptr;
    TButtonColor* BBack = nullptr;
    TCheckBox* CBTransp = nullptr;
    TButtonGradient* BGradient = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBCircledClick(TObject* Sender);
    void CB3DClick(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void Edit2Change(TObject* Sender);
    void CBAutoXRClick(TObject* Sender);
    void Edit3Change(TObject* Sender);
    void CBAutoYRClick(TObject* Sender);
    void BBackClick(TObject* Sender);
    void CBTranspClick(TObject* Sender);
    void BGradientClick(TObject* Sender);

private:
    bool CanChange() const { return !FLoading && Circled; }
    // A background was given: the circle is no longer transparent.
    void Opaque();
    void SetAuto(TCheckBox* Box, bool Checked);
    bool FLoading = true;
};
