// PlotXMLSourceEdit: the data-source page of an XML series source.
#include "chart/editors/editor/PlotXMLSourceEdit.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotProcs.h"
#include "chart/tools/PlotXML.h"
#include "platform/StdCtrls.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/services/Dialogs.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/ExtCtrls.h"

#include <memory>

namespace {
// Edits the XML source that feeds a series. FormShow takes the series' own source, or makes one
// for the page, and copies its settings into the controls with FFilling set so that the change
// handlers stay quiet. Edits by the user then only enable Apply, except the Active box, which acts
// at once. ApplyChanges attaches the source to the series, writes the controls into it and opens
// it again. FOwnSource records that the page made the source, and free notifications clear the
// pointer when the source is deleted elsewhere.
const bool gPlotXMLSourceEditForm = RegisterFormResource("TXMLSourceEditor",
#include "PlotXMLSourceEdit.dfm.inc"
);
// The XML source finds its page by this name.
const bool gPlotXMLSourceEditClasses = (RegisterClasses({TXMLSourceEditor::StaticClass(), TEdit::StaticClass(),
                                        TComboBox::StaticClass(), TSpeedButton::StaticClass(),
                                        TOpenDialog::StaticClass()}),
                       true);
}  // namespace

KW_IMPLEMENT_CLASS(TXMLSourceEditor)
void TXMLSourceEditor::DescribeClass(TClassBuilder<TXMLSourceEditor>& c) {
    c.Field("LFile", &TXMLSourceEditor::LFile);
    c.Field("EFile", &TXMLSourceEditor::EFile);
    c.Field("SpeedButton1", &TXMLSourceEditor::SpeedButton1);
    c.Field("LSeries", &TXMLSourceEditor::LSeries);
    c.Field("CBSeries", &TXMLSourceEditor::CBSeries);
    c.Field("LSource", &TXMLSourceEditor::LSource);
    c.Field("ESource", &TXMLSourceEditor::ESource);
    c.Field("LLoadMode", &TXMLSourceEditor::LLoadMode);
    c.Field("CBLoadMode", &TXMLSourceEditor::CBLoadMode);
    c.Field("CBActive", &TXMLSourceEditor::CBActive);
    c.Field("OpenDialog1", &TXMLSourceEditor::OpenDialog1);
    c.Method("FormCreate", &TXMLSourceEditor::FormCreate);
    c.Method("FormShow", &TXMLSourceEditor::FormShow);
    c.Method("SpeedButton1Click", &TXMLSourceEditor::SpeedButton1Click);
    c.Method("EFileChange", &TXMLSourceEditor::EFileChange);
    c.Method("CBSeriesChange", &TXMLSourceEditor::CBSeriesChange);
    c.Method("CBSeriesDropDown", &TXMLSourceEditor::CBSeriesDropDown);
    c.Method("ESourceChange", &TXMLSourceEditor::ESourceChange);
    c.Method("CBLoadModeChange", &TXMLSourceEditor::CBLoadModeChange);
    c.Method("CBActiveClick", &TXMLSourceEditor::CBActiveClick);
}

TXMLSourceEditor::TXMLSourceEditor(TComponent* AOwner) : TBaseSourceEditor(AOwner) {}

// The pointer is copied first because SetSource clears FSource. Dropping the notification before
// the delete also keeps the dying source from calling back into this form during its destruction.
TXMLSourceEditor::~TXMLSourceEditor() {
    TPlotXMLSource* source = FSource;
    SetSource(nullptr);
    // Made here and never applied: nobody else knows of it.
    if (source && FOwnSource && !source->Series()) delete source;
}

// The source can be freed by its owner while the page is open. Clearing both fields keeps the
// destructor from deleting it a second time.
void TXMLSourceEditor::Notification(TComponent* AComponent, TOperation Operation) {
    TBaseSourceEditor::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSource) {
        FSource = nullptr;
        FOwnSource = false;
    }
}

// Moves the free notification from the old source to the new one. It neither deletes the old
// source nor touches FOwnSource, so callers must settle ownership themselves.
void TXMLSourceEditor::SetSource(TPlotXMLSource* Source) {
    if (FSource == Source) return;
    if (FSource) FSource->RemoveFreeNotification(this);
    FSource = Source;
    if (FSource) FSource->FreeNotification(this);
}

bool TXMLSourceEditor::Applied() const { return FSource && TheSeries && TheSeries->DataSource() == FSource; }

void TXMLSourceEditor::FormCreate(TObject* Sender) {
    TBaseSourceEditor::FormCreate(Sender);
    // An open dialog filter is a description and a mask separated by a bar.
    OpenDialog1->Filter = PlotExtended::PlotMsg_XMLFile + "|*.xml";
    SpeedButton1->HelpContext = 1865;
}

void TXMLSourceEditor::FormShow(TObject* Sender) {
    // Must come first, since the base handler sets TheSeries.
    TBaseSourceEditor::FormShow(Sender);
    if (!TheSeries) return;
    if (auto* own = dynamic_cast<TPlotXMLSource*>(TheSeries->DataSource())) {
        // The page's own unapplied source is no longer needed once the series has another XML
        // source. Its deletion reaches Notification, which sets FSource to null, so SetSource does
        // not touch the freed object.
        if (FSource != own && FOwnSource && FSource && !FSource->Series()) delete FSource;
        SetSource(own);
        FOwnSource = false;
    } else if (!FSource) {
        // One new source per page, however often it is shown.
        TComponent* owner = TheSeries->Owner();
        // Owned by the owner of the series, not by the page, so that it can outlive the page once
        // applied. Until then the destructor removes it.
        auto* source = new TPlotXMLSource(owner);
        if (owner) source->SetName(PlotGetUniqueName(owner, "PlotXMLSource"));
        SetSource(source);
        FOwnSource = true;
    }
    // Setting the controls can fire their change events. Without the flag, EFileChange would empty
    // the series list and Apply would light up with no edit by the user.
    FFilling = true;
    try {
        // The file name goes in before FillXMLSeries, which reads it from this edit and not from
        // FSource.
        EFile->SetText(FSource->FileName());
        CBSeries->Items()->Clear();
        // A file gone since it was chosen leaves the list empty; the page still opens.
        try {
            FillXMLSeries();
        } catch (const Exception&) {
            CBSeries->Items()->Clear();
        }
        // A node that is not in the list gives -1, which leaves nothing selected.
        CBSeries->SetItemIndex(CBSeries->Items()->IndexOf(FSource->SeriesNode()));
        ESource->SetText(FSource->ValueSource());
        CBActive->SetChecked(FSource->Active());
        CBLoadMode->SetItemIndex(FSource->LoadMode() == lmAppend ? 1 : 0);
    } catch (...) {
        // Reset on failure too, or the handlers would ignore later edits.
        FFilling = false;
        throw;
    }
    FFilling = false;
    // A source just made here is not yet the series' data source, so Apply is on at once and can
    // attach it without an edit. A source already in use starts with Apply off.
    BApply->SetEnabled(!Applied());
}

// A file name in the edit wins over XML lines held by the source. The file is read through a
// temporary source, so FSource keeps its old settings until Apply, and the unique_ptr frees the
// temporary even when reading throws.
void TXMLSourceEditor::FillXMLSeries() {
    if (!FSource) return;
    TScreenHourGlass wait;  // while the document is read
    if (!EFile->Text().IsEmpty()) {
        std::unique_ptr<TPlotXMLSource> temp(new TPlotXMLSource(nullptr));
        temp->SetFileName(EFile->Text());
        temp->FillSeries(CBSeries->Items());
    } else if (FSource->XML()->Count() > 0) {
        FSource->FillSeries(CBSeries->Items());
    }
}

void TXMLSourceEditor::CBSeriesDropDown(TObject*) {
    // The file is read only when the list is wanted. EFileChange empties the list, so the next
    // drop-down reads the new file instead of each keystroke doing so.
    if (CBSeries->Items()->Count() == 0) FillXMLSeries();
}

void TXMLSourceEditor::SpeedButton1Click(TObject*) {
    OpenDialog1->FileName = EFile->Text();
    // The new text passes through EFileChange, which clears the list and enables Apply; cancelling
    // the dialog leaves everything as it was.
    if (OpenDialog1->Execute()) EFile->SetText(OpenDialog1->FileName);
}

void TXMLSourceEditor::EFileChange(TObject*) {
    if (FFilling) return;
    // The listed elements belong to the previous file.
    CBSeries->Items()->Clear();
    BApply->SetEnabled(true);
}

void TXMLSourceEditor::CBSeriesChange(TObject*) {
    if (!FFilling) BApply->SetEnabled(true);
}

void TXMLSourceEditor::ESourceChange(TObject*) {
    if (!FFilling) BApply->SetEnabled(true);
}

void TXMLSourceEditor::CBLoadModeChange(TObject*) {
    if (!FFilling) BApply->SetEnabled(true);
}

void TXMLSourceEditor::CBActiveClick(TObject*) {
    // At once, before Apply too (Apply opens the source again anyway).
    if (FFilling || !FSource) return;
    FSource->SetActive(CBActive->Checked());
}

// The source is attached first, which may free the one the series had, and then receives its
// settings. It is closed and opened again so that the data is loaded with the new values.
void TXMLSourceEditor::ApplyChanges() {
    if (!FSource || !TheSeries) return;
    CheckReplaceSource(FSource);
    FSource->SetFileName(EFile->Text());
    // With nothing selected the node name is written as empty, replacing any earlier one.
    FSource->SetSeriesNode(CBSeries->ItemIndex() >= 0 ? CBSeries->Items()->Strings(CBSeries->ItemIndex())
                                                      : AnsiString());
    FSource->SetValueSource(ESource->Text());
    // Tells FormCloseQuery that the changes were taken. It comes before the reopening, so an
    // exception from Open leaves the button off.
    BApply->SetEnabled(false);
    // Mirrors FormShow: item 0 is lmClear and any other index gives lmAppend.
    FSource->SetLoadMode(CBLoadMode->ItemIndex() == 0 ? lmClear : lmAppend);
    FSource->Close();
    // With neither a file name nor XML lines there is nothing to load, and the source stays
    // closed.
    if (!FSource->FileName().IsEmpty() || FSource->XML()->Count() > 0) FSource->Open();
    // Shows the state after reopening; the flag keeps CBActiveClick from passing it back to the
    // source.
    FFilling = true;
    CBActive->SetChecked(FSource->Active());
    FFilling = false;
}
