// PlotEdiLege: the legend page of the chart editor, TFormPlotLegend: style,
// position, symbols and title of a legend, with the legend box's and the
// title's frame, pattern, gradient and shadow tabs. Changes apply at once.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

// Declares a form that edits one legend in place, plus a function that shows the same form as a
// dialog. The form can be created with a legend or without one, in which case it finds its legend
// when it is first shown. The controls are public members that start null and are filled in by
// Build, while the embedded editor forms come later, once a legend is known.
class TButtonPen;
class TCheckBox;
class TComboBox;
class TCustomChartLegend;
class TEdit;
class TFormPlotShape;
class TGroupBox;
class TMemo;
class TPageControl;
class TRadioGroup;
class TSymbolEditor;
class TTabSheet;
class TUpDown;

class TFormPlotLegend : public TForm {
    KW_CLASS(TFormPlotLegend, TForm)
public:
    // Leaves the page without a legend; SetLegend or FormShow supplies it.
    explicit TFormPlotLegend(TComponent* AOwner);
    TFormPlotLegend(TComponent* AOwner, TCustomChartLegend* Legend);

    // Binds the legend and adds the custom-shape tabs of its box and title.
    void SetLegend(TCustomChartLegend* Legend);
    TCustomChartLegend* TheLegend() const { return FLegend; }

    TPageControl* PageLegend = nullptr;
    TTabSheet* TabStyle = nullptr;
    TCheckBox* CBShow = nullptr;
    TCheckBox* CBInverted = nullptr;
    TComboBox* CBLegendStyle = nullptr;
    TComboBox* CBLegStyle = nullptr;
    TButtonPen* BDivLines = nullptr;
    TEdit* EVertSpacing = nullptr;
    TUpDown* UDVertSpacing = nullptr;
    TCheckBox* CBFontColor = nullptr;
    TComboBox* CBCheckBoxes = nullptr;

    TTabSheet* TabPosition = nullptr;
    TCheckBox* CBResizeChart = nullptr;
    TEdit* SETopPos = nullptr;
    TUpDown* UDTopPos = nullptr;
    TEdit* SEMargin = nullptr;
    TUpDown* UDMargin = nullptr;
    TRadioGroup* RGPosition = nullptr;
    TGroupBox* GBCustPos = nullptr;
    TCheckBox* CBCustPos = nullptr;
    TCheckBox* CBPosPercent = nullptr;
    TEdit* ECustLeft = nullptr;
    TUpDown* UDLeft = nullptr;
    TEdit* ECustTop = nullptr;
    TUpDown* UDTop = nullptr;

    TTabSheet* TabSymbols = nullptr;
    // Null until FormShow first runs with a legend bound.
    TSymbolEditor* SymbolEditor = nullptr;

    TTabSheet* TabTitle = nullptr;
    TPageControl* PageTitle = nullptr;
    TTabSheet* TabTitleOptions = nullptr;
    TMemo* MemoText = nullptr;
    TComboBox* CBTextAlign = nullptr;
    TCheckBox* CBTitleVisible = nullptr;

    // Both shape forms are created together in SetLegend. A non-null ShapeForm marks the tabs as
    // built, so they are not added twice.
    TFormPlotShape* ShapeForm = nullptr;
    TFormPlotShape* TitleShapeForm = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBShowClick(TObject* Sender);
    void CBInvertedClick(TObject* Sender);
    void CBLegendStyleChange(TObject* Sender);
    void CBLegStyleChange(TObject* Sender);
    void EVertSpacingChange(TObject* Sender);
    void CBFontColorClick(TObject* Sender);
    void CBCheckBoxesChange(TObject* Sender);
    void CBResizeChartClick(TObject* Sender);
    void SETopPosChange(TObject* Sender);
    void SEMarginChange(TObject* Sender);
    void RGPositionClick(TObject* Sender);
    void CBCustPosClick(TObject* Sender);
    void CBPosPercentClick(TObject* Sender);
    void ECustLeftChange(TObject* Sender);
    void ECustTopChange(TObject* Sender);
    void MemoTextChange(TObject* Sender);
    void CBTextAlignChange(TObject* Sender);
    void CBTitleVisibleClick(TObject* Sender);

private:
    void Build();
    void EnableCustomPosition();
    void ShowCustomPosition();
    void ShowMargin();
    // Handlers that write to the legend test this first: it is false while controls are being
    // filled and while no legend is bound.
    bool CanChange() const { return !FLoading && FLegend; }
    // The legend being edited; the form does not delete it.
    TCustomChartLegend* FLegend = nullptr;
    // Starts true, so events raised before the first complete FormShow are ignored.
    bool FLoading = true;
};

// The legend page as a dialog on Legend.
void EditChartLegend(TComponent* AOwner, TCustomChartLegend* Legend);
