// PlotEditPro: the save-chart dialog and the chart picture.
#include "chart/editors/editor/PlotEditPro.h"

#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/tools/PlotExport.h"
#include "chart/tools/PlotStore.h"
#include "platform/services/Dialogs.h"

#include <memory>

// Saves a chart through a file dialog, wraps a chart as a picture, and opens the editor form of
// one series. The picture makes its chart only when something asks for it through Chart(), so
// loading, drawing and sizing work on an empty picture too. FOwned travels with FChart and decides
// whether Clear() frees the chart or just lets it go. The save dialog lists the chart file first
// and the picture formats after it, and the chosen filter index picks the writer.
KW_IMPLEMENT_CLASS(TChartImage)
void TChartImage::DescribeClass(TClassBuilder<TChartImage>&) {}

namespace {
// The chart file extension as a literal: the texts of other units may not be
// set yet while static initialisers run. The unit start registers it again
// under the text in force.
const bool gChartImageFormat = (TPicture::RegisterFileFormat("plot", "RazArade", TChartImage::StaticClass()), true);
}  // namespace

void PlotEditProInitialization() {
    // The registration made during static initialisation goes first, so the class stays registered
    // once, under the text now in force.
    TPicture::UnregisterGraphicClass(TChartImage::StaticClass());
    TPicture::RegisterFileFormat(PlotMsg_PlotExtension, "RazArade", TChartImage::StaticClass());
}

void PlotEditProFinalization() { TPicture::UnregisterGraphicClass(TChartImage::StaticClass()); }

AnsiString SaveChartDialog(TCustomChart* Chart) {
    const AnsiString ext = PlotMsg_PlotExtension;
    TSaveDialog dialog(nullptr);
    dialog.Filter = PlotExtended::PlotMsg_PlotFiles + " (*." + ext + ")|*." + ext;
    dialog.Options << ofOverwritePrompt << ofHideReadOnly;
    TStringList formats;
    // Its destructor frees the format objects on each way out, cancel and exceptions included. It
    // is declared after the list, so it runs while the list still exists.
    struct TFreeFormats {
        TStringList& List;
        ~TFreeFormats() {
            for (int t = 0; t < List.Count(); ++t) delete List.Objects(t);
        }
    } freeFormats{formats};
    PlotFillPictureDialog(&dialog, Chart, &formats);
    dialog.DefaultExt = ext;
    if (!dialog.Execute()) return AnsiString();
    // Entry 1 is the chart file put into Filter above; a later entry belongs to the format that
    // claims its index.
    if (dialog.FilterIndex == 1) {
        // The two flags are data included and not as text; the picture's own save methods pass the
        // same pair.
        SaveChartToFile(Chart, dialog.FileName, true, false);
    } else {
        for (int t = 0; t < formats.Count(); ++t) {
            auto* format = static_cast<TPlotExportFormat*>(formats.Objects(t));
            if (format->WantsFilterIndex(dialog.FilterIndex)) {
                format->SaveToFile(dialog.FileName);
                break;
            }
        }
    }
    return dialog.FileName;
}

TChartImage::~TChartImage() { Clear(); }

TChart* TChartImage::Chart() {
    if (!FChart) {
        FChart = new TChart(nullptr);
        FChart->SetBufferedDisplay(false);
        FOwned = true;
    }
    return FChart;
}

void TChartImage::SetChart(TChart* Value) {
    Clear();
    FChart = Value;
    // Must follow Clear(), which sets the flag back to true; otherwise the outside chart would be
    // freed with the picture.
    FOwned = false;
    Changed(this);
}

void TChartImage::Clear() {
    if (FOwned) delete FChart;
    FChart = nullptr;
    FOwned = true;
}

void TChartImage::SetWidth(int Value) {
    TChart* c = Chart();
    c->SetBounds(c->Left(), c->Top(), Value, c->Height());
}

void TChartImage::SetHeight(int Value) {
    TChart* c = Chart();
    c->SetBounds(c->Left(), c->Top(), c->Width(), Value);
}

// Transparent clears the chart's colour; opaque again gives it back.
void TChartImage::SetTransparent(bool Value) {
    // Read before the base call changes it, so that only a real change touches the colour.
    const bool was = Transparent();
    TGraphic::SetTransparent(Value);
    if (Value == was) return;
    if (Value) {
        FOpaqueColor = Chart()->Color();
        Chart()->SetColor(clNone);
    } else if (Chart()->Color() == clNone) {
        // Reached only while the chart still has no colour: one given in the meantime is kept.
        Chart()->SetColor(FOpaqueColor);
    }
}

void TChartImage::LoadFromStream(TStream* Stream) {
    TCustomChart* chart = Chart();
    LoadChartFromStream(chart, Stream);
    // Turned off again after the load, since the loaded settings may include buffering.
    FChart->SetBufferedDisplay(false);
}

void TChartImage::SaveToStream(TStream* Stream) { SaveChartToStream(Chart(), Stream, true, false); }

void TChartImage::SaveToFile(const AnsiString& FileName) { SaveChartToFile(Chart(), FileName, true, false); }

void TChartImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
    // White goes down first because a transparent chart paints no background of its own.
    ACanvas->Brush()->SetStyle(bsSolid);
    ACanvas->Brush()->SetColor(clWhite);
    ACanvas->FillRect(Rect);
    Chart()->Draw(ACanvas, Rect);
}

void TChartImage::Assign(TPersistent* Source) {
    if (!Source) return;
    if (auto* image = dynamic_cast<TChartImage*>(Source)) {
        // A source without a chart leaves this picture's chart as it is.
        if (image->FChart) Chart()->Assign(image->FChart);
        return;
    }
    TGraphic::Assign(Source);
}

// ---------------------------------------------------------------------------
// One series in a dialog.

void EditOneSeries(TControl* AOwner, TChartSeries* ASeries) {
    const TClass editorClass = SeriesEditorForm(ASeries);
    if (!editorClass) return;
    std::unique_ptr<TCustomForm> form(PlotCreateForm(editorClass, AOwner));
    form->SetBorderIcons(TBorderIcons{biSystemMenu});
    form->Scaled = false;
    form->SetCaption(Format(PlotMsg_Editing, ASeries->Name()));
    // The cast to TObject comes first because a page reads its Tag back as a TObject pointer; a
    // pointer of another static type need not have the same address.
    form->SetTag(reinterpret_cast<std::intptr_t>(static_cast<TObject*>(ASeries)));
    // Adds the height of the dialog frame and caption, so that they don't take it from the page
    // itself.
    form->SetHeight(form->Height() + GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION));
    form->ShowModal();
}
