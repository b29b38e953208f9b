// PlotPo3DEdit: the point 3D page, TPoint3DSeriesEditor: colour (unless each
// point has its own), line and base line pens and point depth; embedded in a
// series editor it adds the series pointer editor as the "Point" tab.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButtonColor;
class TButtonPen;
class TCheckBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPoint3DSeries;
class TUpDown;

class TPoint3DSeriesEditor : public TForm {
    KW_CLASS(TPoint3DSeriesEditor, TForm)
public:
    explicit TPoint3DSeriesEditor(TComponent* AOwner);

    TPoint3DSeries* Series() const { return FSeries; }
    // The pointer editor this page added (nil outside a series editor).
    TCustomForm* PointerPage() const { return FPointerForm; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // --- controls (from the form resource)
    TGroupBox* GPLine = nullptr;
    TButtonColor* BColor = nullptr;
    TCheckBox* CBColorEach = nullptr;
    TButtonPen* Button1 = nullptr;
    TButtonPen* BBasePen = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* SEPointDepth = nullptr;
    TUpDown* UDPointDepth = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBColorEachClick(TObject* Sender);
    void SEPointDepthChange(TObject* Sender);

private:
    bool CanChange() const { return !FFilling && FSeries; }
    TPoint3DSeries* FSeries = nullptr;
    TCustomForm* FPointerForm = nullptr;
    bool FPointerAdded = false;
    bool FFilling = true;
};

// Unit start-up: registers the page class by name.
void PlotPo3DEditInitialization();
