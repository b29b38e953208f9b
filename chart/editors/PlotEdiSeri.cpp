// PlotEdiSeri: the series editor page and the editor lookup of a series.
#include "chart/editors/PlotEdiSeri.h"

#include "chart/editors/PlotCustomShapeEditor.h"
#include "chart/editors/PlotLisB.h"
#include "chart/editors/PlotPenDlg.h"
#include "chart/engine/PlotEngine.h"
#include "chart/tools/RazAradeGrid.h"
#include "platform/StdCtrls.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"

// Finds the editor form class that belongs to a series and declares, by name, the controls and
// handlers of the series editor page. The lookup runs from the series to a class name and from
// that name to the registered class, so it succeeds only after the unit of that editor has
// registered itself. The two creation hooks are program-wide variables that start unassigned, and
// nothing here calls them.
TOnCreateEditSeries InternalOnCreateEditSeries = nullptr;
// Kept beside the plain hook as a second variable with its own type; it relies on its default
// constructor for the unassigned state, where the one above is set to null.
TOnCreateEditSeriesObj InternalOnCreateEditSeriesObj;

// The series names its editor as text, so this unit needs no knowledge of the single editor forms.
// A caller gets null in three cases: no series, a series that names no editor, and a name that no
// unit has registered.
TClass SeriesEditorForm(TChartSeries* Series) {
    // Must come first, since the next statement calls a method of the series.
    if (!Series) return nullptr;
    const AnsiString name = Series->GetEditorClass();
    // An empty name means that the series has no editor of its own, and the class registry is then
    // not asked at all.
    return name.IsEmpty() ? nullptr : GetClass(name);
}

KW_IMPLEMENT_CLASS(TSeriesColorBox)
void TSeriesColorBox::DescribeClass(TClassBuilder<TSeriesColorBox>&) {}
// A graphic control has no window handle of its own; it is drawn on the surface of its parent.
TSeriesColorBox::TSeriesColorBox(TComponent* AOwner) : TGraphicControl(AOwner) {}
// The box draws nothing itself: the whole picture comes from the OnPaint handler, which receives
// the box as its sender. What is shown therefore depends on the handler that is assigned.
void TSeriesColorBox::Paint() { OnPaint(this); }

KW_IMPLEMENT_CLASS(TFormPlotSeries)
void TFormPlotSeries::DescribeClass(TClassBuilder<TFormPlotSeries>& c) {
    // Each entry ties a run-time name to a member, and the loader fills the member whose name
    // equals that of a control in the form text. Renaming a control means changing the string here
    // as well; a renamed C++ member alone leaves the string as it is.
    c.Field("PanTop", &TFormPlotSeries::PanTop);
    c.Field("ImageSeries", &TFormPlotSeries::ImageSeries);
    c.Field("LabelSeriesClass", &TFormPlotSeries::LabelSeriesClass);
    c.Field("SHColor", &TFormPlotSeries::SHColor);
    c.Field("CBSeries", &TFormPlotSeries::CBSeries);
    c.Field("CBPersistent", &TFormPlotSeries::CBPersistent);
    // The page control and its sheets are separate entries: a sheet is not reached through its
    // page control but has its own member, so both must be listed.
    c.Field("PageSeries", &TFormPlotSeries::PageSeries);
    c.Field("TheTabSheet", &TFormPlotSeries::TheTabSheet);
    c.Field("TabGeneral", &TFormPlotSeries::TabGeneral);
    c.Field("TabMarks", &TFormPlotSeries::TabMarks);
    c.Field("TabDataSource", &TFormPlotSeries::TabDataSource);
    c.Field("CBShowInLegend", &TFormPlotSeries::CBShowInLegend);
    c.Field("LCursor", &TFormPlotSeries::LCursor);
    c.Field("CBCursor", &TFormPlotSeries::CBCursor);
    c.Field("LDepth", &TFormPlotSeries::LDepth);
    // The edit box and its up-down partner are bound separately. Only the edit box has a change
    // handler in the list below, so a step of the up-down has to arrive as a change of the edit
    // text. The same holds for the other SE and UD pairs.
    c.Field("SEDepth", &TFormPlotSeries::SEDepth);
    c.Field("UDDepth", &TFormPlotSeries::UDDepth);
    c.Field("CBDepthAuto", &TFormPlotSeries::CBDepthAuto);
    c.Field("LValues", &TFormPlotSeries::LValues);
    c.Field("CBFormat", &TFormPlotSeries::CBFormat);
    c.Field("BFormat", &TFormPlotSeries::BFormat);
    c.Field("LPercents", &TFormPlotSeries::LPercents);
    c.Field("EPercentFormat", &TFormPlotSeries::EPercentFormat);
    c.Field("BPercentFormat", &TFormPlotSeries::BPercentFormat);
    c.Field("GBHorizAxis", &TFormPlotSeries::GBHorizAxis);
    c.Field("CBHorizAxis", &TFormPlotSeries::CBHorizAxis);
    c.Field("CBXDateTime", &TFormPlotSeries::CBXDateTime);
    c.Field("GBVertAxis", &TFormPlotSeries::GBVertAxis);
    c.Field("CBVertAxis", &TFormPlotSeries::CBVertAxis);
    c.Field("CBYDateTime", &TFormPlotSeries::CBYDateTime);
    c.Field("LSort", &TFormPlotSeries::LSort);
    c.Field("CBSort", &TFormPlotSeries::CBSort);
    c.Field("CBZDateTime", &TFormPlotSeries::CBZDateTime);
    c.Field("CBShowInEditor", &TFormPlotSeries::CBShowInEditor);
    // A second page control with its own sheets, bound like the outer one. The handlers
    // PageSeriesChange and PageSeriesChanging below have no counterpart for this one.
    c.Field("PageMarks", &TFormPlotSeries::PageMarks);
    c.Field("TabMarksStyle", &TFormPlotSeries::TabMarksStyle);
    c.Field("TabArrows", &TFormPlotSeries::TabArrows);
    c.Field("TabSymbol", &TFormPlotSeries::TabSymbol);
    c.Field("CBMarksVisible", &TFormPlotSeries::CBMarksVisible);
    c.Field("CBMarkClip", &TFormPlotSeries::CBMarkClip);
    c.Field("SEMarksAngle", &TFormPlotSeries::SEMarksAngle);
    c.Field("UDMarksAngle", &TFormPlotSeries::UDMarksAngle);
    c.Field("SEDrawEvery", &TFormPlotSeries::SEDrawEvery);
    c.Field("UDDrawEvery", &TFormPlotSeries::UDDrawEvery);
    c.Field("CBMultiLine", &TFormPlotSeries::CBMultiLine);
    c.Field("CBAllVisible", &TFormPlotSeries::CBAllVisible);
    c.Field("CBMarkStyle", &TFormPlotSeries::CBMarkStyle);
    c.Field("BMarkLinCol", &TFormPlotSeries::BMarkLinCol);
    c.Field("SEArrowLength", &TFormPlotSeries::SEArrowLength);
    c.Field("UDArrowLength", &TFormPlotSeries::UDArrowLength);
    c.Field("SEArrowDistance", &TFormPlotSeries::SEArrowDistance);
    c.Field("UDArrowDistance", &TFormPlotSeries::UDArrowDistance);
    c.Field("BPointer", &TFormPlotSeries::BPointer);
    c.Field("CBArrowHead", &TFormPlotSeries::CBArrowHead);
    c.Field("SEHeadSize", &TFormPlotSeries::SEHeadSize);
    c.Field("UDHeadSize", &TFormPlotSeries::UDHeadSize);
    c.Field("PanDataSource", &TFormPlotSeries::PanDataSource);
    c.Field("CBDataSourcestyle", &TFormPlotSeries::CBDataSourcestyle);
    c.Field("BNew", &TFormPlotSeries::BNew);
    c.Field("BEdit", &TFormPlotSeries::BEdit);
    c.Field("BDelete", &TFormPlotSeries::BDelete);
    c.Field("PanForm", &TFormPlotSeries::PanForm);
    c.Field("ChartGrid1", &TFormPlotSeries::ChartGrid1);
    c.Field("ChartGridNavigator1", &TFormPlotSeries::ChartGridNavigator1);
    c.Field("PanRandom", &TFormPlotSeries::PanRandom);
    c.Field("LSamples", &TFormPlotSeries::LSamples);
    c.Field("ESamples", &TFormPlotSeries::ESamples);
    c.Field("CBDefaultSamples", &TFormPlotSeries::CBDefaultSamples);
    c.Field("BApplyRandom", &TFormPlotSeries::BApplyRandom);
    c.Field("BClearRandom", &TFormPlotSeries::BClearRandom);
    // The timer is a component without a visible face, yet it is bound by name like the controls,
    // and its tick handler is the last entry of the method list.
    c.Field("Timer1", &TFormPlotSeries::Timer1);
    // From here on the names are those of event handlers. The form text refers to a handler by
    // this string, so a handler that is missing from the list cannot be connected from there.
    c.Method("FormCreate", &TFormPlotSeries::FormCreate);
    c.Method("FormShow", &TFormPlotSeries::FormShow);
    c.Method("FormDestroy", &TFormPlotSeries::FormDestroy);
    // This handler and PageSeriesChanging take a bool by reference besides the sender: the event
    // asks a question, and the handler answers through that argument. Their signatures must keep
    // it to fit their events.
    c.Method("FormCloseQuery", &TFormPlotSeries::FormCloseQuery);
    c.Method("CBSeriesChange", &TFormPlotSeries::CBSeriesChange);
    c.Method("PageSeriesChange", &TFormPlotSeries::PageSeriesChange);
    c.Method("PageSeriesChanging", &TFormPlotSeries::PageSeriesChanging);
    c.Method("SHColorPaint", &TFormPlotSeries::SHColorPaint);
    c.Method("SHColorClick", &TFormPlotSeries::SHColorClick);
    c.Method("CBPersistentClick", &TFormPlotSeries::CBPersistentClick);
    c.Method("CBShowInLegendClick", &TFormPlotSeries::CBShowInLegendClick);
    c.Method("CBCursorChange", &TFormPlotSeries::CBCursorChange);
    c.Method("SEDepthChange", &TFormPlotSeries::SEDepthChange);
    c.Method("CBDepthAutoClick", &TFormPlotSeries::CBDepthAutoClick);
    c.Method("CBFormatChange", &TFormPlotSeries::CBFormatChange);
    c.Method("BFormatClick", &TFormPlotSeries::BFormatClick);
    c.Method("EPercentFormatChange", &TFormPlotSeries::EPercentFormatChange);
    c.Method("BPercentFormatClick", &TFormPlotSeries::BPercentFormatClick);
    c.Method("CBHorizAxisChange", &TFormPlotSeries::CBHorizAxisChange);
    c.Method("CBVertAxisChange", &TFormPlotSeries::CBVertAxisChange);
    c.Method("CBXDateTimeClick", &TFormPlotSeries::CBXDateTimeClick);
    c.Method("CBYDateTimeClick", &TFormPlotSeries::CBYDateTimeClick);
    c.Method("CBZDateTimeClick", &TFormPlotSeries::CBZDateTimeClick);
    c.Method("CBSortChange", &TFormPlotSeries::CBSortChange);
    c.Method("CBShowInEditorClick", &TFormPlotSeries::CBShowInEditorClick);
    c.Method("CBMarksVisibleClick", &TFormPlotSeries::CBMarksVisibleClick);
    c.Method("CBMarkClipClick", &TFormPlotSeries::CBMarkClipClick);
    c.Method("SEMarksAngleChange", &TFormPlotSeries::SEMarksAngleChange);
    // The string has to match the form text letter for letter apart from case, as Delphi-style
    // names do not distinguish case.
    c.Method("SEDrawEveryChange", &TFormPlotSeries::SEDrawEveryChange);
    c.Method("CBMultiLineClick", &TFormPlotSeries::CBMultiLineClick);
    c.Method("CBAllVisibleClick", &TFormPlotSeries::CBAllVisibleClick);
    c.Method("CBMarkStyleChange", &TFormPlotSeries::CBMarkStyleChange);
    c.Method("SEArrowLengthChange", &TFormPlotSeries::SEArrowLengthChange);
    c.Method("SEArrowDistanceChange", &TFormPlotSeries::SEArrowDistanceChange);
    c.Method("BPointerClick", &TFormPlotSeries::BPointerClick);
    c.Method("CBArrowHeadChange", &TFormPlotSeries::CBArrowHeadChange);
    c.Method("SEHeadSizeChange", &TFormPlotSeries::SEHeadSizeChange);
    c.Method("CBDataSourcestyleChange", &TFormPlotSeries::CBDataSourcestyleChange);
    c.Method("ESamplesChange", &TFormPlotSeries::ESamplesChange);
    c.Method("CBDefaultSamplesClick", &TFormPlotSeries::CBDefaultSamplesClick);
    c.Method("BApplyRandomClick", &TFormPlotSeries::BApplyRandomClick);
    c.Method("BClearRandomClick", &TFormPlotSeries::BClearRandomClick);
    c.Method("ChartGrid1SetEditText", &TFormPlotSeries::ChartGrid1SetEditText);
    c.Method("Timer1Timer", &TFormPlotSeries::Timer1Timer);
}

// Only the owner is passed on here. The control members are filled when the form text is loaded,
// so code that runs during construction must not use them.
TFormPlotSeries::TFormPlotSeries(TComponent* AOwner) : TForm(AOwner) {}
// Defined here and not inline, so the destruction of the members is generated in this unit, where
// the headers of the control types are included.
TFormPlotSeries::~TFormPlotSeries() = default;

void TFormPlotSeries::SetCBSeries() {}
TCustomForm* TFormPlotSeries::InsertSeriesForm(TClass, int, TObject*, const AnsiString&) { return nullptr; }
void TFormPlotSeries::AddToTab(TCustomForm*, TTabSheet*, TObject*) {}
void TFormPlotSeries::DestroySeriesForms() {}
void TFormPlotSeries::DestroyDataSourceForm() {}
void TFormPlotSeries::FillAxes() {}
bool TFormPlotSeries::CheckCanClose() { return true; }
TFormPlotShape* TFormPlotSeries::MarkSymbolsForm(TComponent*, TPlotMarksSymbol*, TTabSheet*) { return nullptr; }

void TFormPlotSeries::FormCreate(TObject*) {}
void TFormPlotSeries::FormShow(TObject*) {}
void TFormPlotSeries::FormDestroy(TObject*) {}
void TFormPlotSeries::FormCloseQuery(TObject*, bool& CanClose) {}
void TFormPlotSeries::CBSeriesChange(TObject*) {}
void TFormPlotSeries::PageSeriesChange(TObject*) {}
void TFormPlotSeries::PageSeriesChanging(TObject*, bool& AllowChange) {}
void TFormPlotSeries::SHColorPaint(TObject*) {}
void TFormPlotSeries::SHColorClick(TObject*) {}
void TFormPlotSeries::CBPersistentClick(TObject*) {}
void TFormPlotSeries::CBShowInLegendClick(TObject*) {}
void TFormPlotSeries::CBCursorChange(TObject*) {}
void TFormPlotSeries::SEDepthChange(TObject*) {}
void TFormPlotSeries::CBDepthAutoClick(TObject*) {}
void TFormPlotSeries::CBFormatChange(TObject*) {}
void TFormPlotSeries::BFormatClick(TObject*) {}
void TFormPlotSeries::EPercentFormatChange(TObject*) {}
void TFormPlotSeries::BPercentFormatClick(TObject*) {}
void TFormPlotSeries::CBHorizAxisChange(TObject*) {}
void TFormPlotSeries::CBVertAxisChange(TObject*) {}
void TFormPlotSeries::CBXDateTimeClick(TObject*) {}
void TFormPlotSeries::CBYDateTimeClick(TObject*) {}
void TFormPlotSeries::CBZDateTimeClick(TObject*) {}
void TFormPlotSeries::CBSortChange(TObject*) {}
void TFormPlotSeries::CBShowInEditorClick(TObject*) {}
void TFormPlotSeries::CBMarksVisibleClick(TObject*) {}
void TFormPlotSeries::CBMarkClipClick(TObject*) {}
void TFormPlotSeries::SEMarksAngleChange(TObject*) {}
void TFormPlotSeries::SEDrawEveryChange(TObject*) {}
void TFormPlotSeries::CBMultiLineClick(TObject*) {}
void TFormPlotSeries::CBAllVisibleClick(TObject*) {}
void TFormPlotSeries::CBMarkStyleChange(TObject*) {}
void TFormPlotSeries::SEArrowLengthChange(TObject*) {}
void TFormPlotSeries::SEArrowDistanceChange(TObject*) {}
void TFormPlotSeries::BPointerClick(TObject*) {}
void TFormPlotSeries::CBArrowHeadChange(TObject*) {}
void TFormPlotSeries::SEHeadSizeChange(TObject*) {}
void TFormPlotSeries::CBDataSourcestyleChange(TObject*) {}
void TFormPlotSeries::ESamplesChange(TObject*) {}
void TFormPlotSeries::CBDefaultSamplesClick(TObject*) {}
void TFormPlotSeries::BApplyRandomClick(TObject*) {}
void TFormPlotSeries::BClearRandomClick(TObject*) {}
void TFormPlotSeries::ChartGrid1SetEditText(TObject*) {}
void TFormPlotSeries::Timer1Timer(TObject*) {}
