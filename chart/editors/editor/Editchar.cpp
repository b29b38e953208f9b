// Editchar: the chart editor's entry routines.
#include "chart/editors/editor/Editchar.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotProcs.h"
#include "platform/stdctrls/ComCtrls.h"

#include <functional>
#include <memory>

namespace {
// The opening step every routine shares: an editor owned by the
// application, with the chart, its help file and the translation; Prepare
// sets the routine's own fields; the editor is freed whatever happens.
void OpenEditor(TCustomChart* Chart, const std::function<void(TChartEditForm*)>& Prepare) {
    // The unique_ptr frees the form when the routine ends or an exception leaves it, even though
    // the application is its owner.
    std::unique_ptr<TChartEditForm> editor(NewForm<TChartEditForm>(Application));
    editor->SetChart(Chart);
    editor->CheckHelpFile();
    PlotTranslateControl(editor.get());
    // Prepare runs after the chart is set and before the form shows, so the page and part it
    // chooses are in place when ShowModal starts. An empty function is skipped.
    if (Prepare) Prepare(editor.get());
    editor->ShowModal();
}

// The cast gives null for a null panel and for one that isn't a TCustomChart; OpenEditor then
// passes that null to SetChart.
TCustomChart* ChartOf(TCustomAxisPanel* Panel) { return dynamic_cast<TCustomChart*>(Panel); }
TCustomChart* ChartOf(TCustomPlotPanel* Panel) { return dynamic_cast<TCustomChart*>(Panel); }

}  // namespace

void EditChartPage(TCustomForm*, TCustomChart* AChart, int PageIndex) {
    // A null AChart isn't stopped here: it goes on to SetChart as it is.
    OpenEditor(AChart, [PageIndex](TChartEditForm* e) { e->DefaultTab = PageIndex; });
}

void EditChart(TCustomForm* AOwner, TCustomChart* AChart) { EditChartPage(AOwner, AChart, cetMain); }

void EditChartLegend(TCustomForm* AOwner, TCustomChart* AChart) { EditChartPage(AOwner, AChart, cetLegend); }

void EditChartTitle(TCustomForm*, TChartTitle* ATitle) {
    // With no title nothing is created or shown. The test has to come before Parent() is called on
    // it.
    if (!ATitle) return;
    OpenEditor(ChartOf(ATitle->Parent()), [ATitle](TChartEditForm* e) {
        e->EditedTitle = ATitle;
        e->DefaultTab = cetTitles;
    });
}

void EditChartWall(TCustomForm*, TChartWall* AWall) {
    if (!AWall) return;
    OpenEditor(ChartOf(AWall->Parent()), [AWall](TChartEditForm* e) {
        e->EditedWall = AWall;
        e->DefaultTab = cetWalls;
    });
}

void EditChartAxis(TCustomForm*, TChartAxis* Axis) {
    if (!Axis) return;
    OpenEditor(ChartOf(Axis->ParentChart()), [Axis](TChartEditForm* e) {
        e->EditedAxis = Axis;
        e->DefaultTab = cetAxis;
    });
}

void EditChartTool(TCustomForm*, TPlotCustomTool* ATool) {
    if (!ATool) return;
    // DefaultTab is left alone here, so the form itself decides the page from EditedTool.
    OpenEditor(ChartOf(ATool->ParentChart()), [ATool](TChartEditForm* e) { e->EditedTool = ATool; });
}

void EditSeries(TCustomForm*, TChartSeries* ASeries) {
    if (!ASeries) return;
    OpenEditor(ChartOf(ASeries->ParentChart()), [ASeries](TChartEditForm* e) { e->EditedSeries = ASeries; });
}

namespace {
// The editor edits the series; once it shows, the series page opens the tab.
void EditSeriesOn(TChartSeries* Series, TChartEditorSeriesPage::TTab Tab) {
    // Covers both callers below, which pass their series on untested.
    if (!Series) return;
    OpenEditor(ChartOf(Series->ParentChart()), [Series, Tab](TChartEditForm* e) {
        e->EditedSeries = Series;
        e->OpenSeriesTabOnShow = Tab;
    });
}
}  // namespace

void EditSeriesMarks(TCustomForm*, TChartSeries* ASeries, bool SymbolTab) {
    EditSeriesOn(ASeries, SymbolTab ? TChartEditorSeriesPage::MarksSymbol : TChartEditorSeriesPage::Marks);
}

void EditSeriesDataSource(TCustomForm*, TChartSeries* ASeries) {
    EditSeriesOn(ASeries, TChartEditorSeriesPage::DataSource);
}

void EditDSSChart(TComponent*, TCustomChart* AChart) {
    OpenEditor(AChart, [](TChartEditForm* e) { e->DssMode = true; });
}

void EditChartPart(TCustomForm* AOwner, TCustomChart* AChart, const TChartClickedPart& Part) {
    // The title cases below call methods of AChart, so a null chart has to leave here.
    if (!AChart) return;
    switch (Part.Part) {
    case cpLegend: EditChartLegend(AOwner, AChart); break;
    case cpAxis:
        // A click can name the axis part without giving the axis; the whole chart is then edited
        // instead. The series and marks cases fall back the same way.
        if (Part.AAxis) EditChartAxis(AOwner, Part.AAxis);
        else EditChart(AOwner, AChart);
        break;
    case cpSeries:
        if (Part.ASeries) EditSeries(AOwner, Part.ASeries);
        else EditChart(AOwner, AChart);
        break;
    case cpSeriesMarks:
        // The false picks the "Marks" tab, not "Symbol".
        if (Part.ASeries) EditSeriesMarks(AOwner, Part.ASeries, false);
        else EditChart(AOwner, AChart);
        break;
    // The four titles share one routine and differ just in the object passed. A null title opens
    // nothing, with no fallback to the whole chart.
    case cpTitle: EditChartTitle(AOwner, AChart->Title()); break;
    case cpFoot: EditChartTitle(AOwner, AChart->Foot()); break;
    case cpSubTitle: EditChartTitle(AOwner, AChart->SubTitle()); break;
    case cpSubFoot: EditChartTitle(AOwner, AChart->SubFoot()); break;
    // Parts without a case of their own open the editor on its main page.
    default: EditChart(AOwner, AChart); break;
    }
}
