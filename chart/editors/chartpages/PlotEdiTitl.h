// PlotEdiTitl: the titles page of the chart editor, TFormPlotTitle: one of
// the chart's four titles (chosen on top) with its text, alignment, custom
// position and its box's frame, pattern, gradient and shadow tabs.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

// Declares a form that edits one title of a chart, with the chart and title pointers kept private
// and readable through Chart and TheTitle. Handlers take control events to the title, while
// FillControls carries values the other way. CanChange and the two flags keep these directions
// apart.
class TChartTitle;
class TCheckBox;
class TComboBox;
class TCustomChart;
class TEdit;
class TFormPlotShape;
class TMemo;
class TPageControl;
class TTabSheet;
class TUpDown;

class TFormPlotTitle : public TForm {
    KW_CLASS(TFormPlotTitle, TForm)
public:
    // Starts with neither chart nor title; FormShow then tries to find them.
    explicit TFormPlotTitle(TComponent* AOwner) : TFormPlotTitle(AOwner, nullptr, nullptr) {}
    TFormPlotTitle(TComponent* AOwner, TCustomChart* Chart, TChartTitle* Title);

    TCustomChart* Chart() const { return FChart; }
    TChartTitle* TheTitle() const { return FTitle; }

    TComboBox* CBTitles = nullptr;
    TPageControl* PageControlTitle = nullptr;
    TTabSheet* TabStyle = nullptr;
    TCheckBox* CBVisible = nullptr;
    TCheckBox* CBAdjust = nullptr;
    TComboBox* CBAlign = nullptr;
    TMemo* MText = nullptr;
    TTabSheet* TabPosition = nullptr;
    TCheckBox* CBCustPos = nullptr;
    TEdit* ECustLeft = nullptr;
    TUpDown* UDLeft = nullptr;
    TEdit* ECustTop = nullptr;
    TUpDown* UDTop = nullptr;
    // Null until a title is known, so code that refreshes it has to test it first.
    TFormPlotShape* ShapeForm = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBTitlesChange(TObject* Sender);
    void CBVisibleClick(TObject* Sender);
    void CBAdjustClick(TObject* Sender);
    void CBAlignChange(TObject* Sender);
    void MTextChange(TObject* Sender);
    void CBCustPosClick(TObject* Sender);
    void ECustLeftChange(TObject* Sender);
    void ECustTopChange(TObject* Sender);

private:
    void FillControls();
    void EnableCustomPosition();
    // Covers the handlers for check boxes, alignment and position. MTextChange goes by FMemo and
    // FTitle instead.
    bool CanChange() const { return !FLoading && FTitle; }
    TCustomChart* FChart = nullptr;
    TChartTitle* FTitle = nullptr;
    // Starts true, unlike FMemo, so control events count as loading until the first fill has
    // ended.
    bool FLoading = true;
    bool FMemo = false;
};
