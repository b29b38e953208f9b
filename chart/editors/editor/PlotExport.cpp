// PlotExport (dialog): the export dialog.
#include "chart/editors/editor/PlotExport.h"

#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotProcs.h"
#include "chart/tools/PlotStore.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/services/Dialogs.h"
#include "platform/services/SysInfo.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/win/Clipbrd.h"

#include <cmath>
#include <memory>
#include <optional>

namespace {
// Exports a panel or chart as a picture, as series data or as a native file, to the clipboard, to
// disk or by mail. The active tab decides what is exported: the copy, save and send handlers each
// look at it. FormShow must run first, since it fills the format list, the sizes and the ratio.
// The base form works with any panel; the derived form overrides the virtual steps to add what
// needs a chart, such as series data, and falls back to the base otherwise. The format objects
// belong to the rows of LBFormat.
const bool gExportForm = RegisterFormResource("TPlotExportFormBase",
#include "PlotExport.dfm.inc"
);
const bool gPlotExportClasses = (RegisterClasses({TPlotExportFormBase::StaticClass(), TPlotExportForm::StaticClass()}), true);

// These values are the item positions in RGText and CBDelim. The items in the form resource must
// keep this order, and the data filter built in FormCreate relies on it too.
enum { kText, kXML, kHTML, kExcel };
enum { kSpace, kTab, kComma, kColon, kCustom };

// The mask of the 1-based entry of a "text|mask|text|mask" filter.
AnsiString FilterMask(const AnsiString& Filter, int Index) {
    std::string s = Filter.c_str();
    int part = 0;
    size_t start = 0;
    for (;;) {
        const size_t bar = s.find('|', start);
        const std::string piece = s.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        // Texts and masks alternate from part 0, so the mask of entry n is part 2n - 1. In
        // "A|*.a|B|*.b" entry 2 is part 3, "*.b". An entry past the end gives an empty string.
        if (part == 2 * Index - 1) return AnsiString(piece.c_str());
        if (bar == std::string::npos) return AnsiString();
        start = bar + 1;
        ++part;
    }
}

// Empty until first asked. The answer is kept because EnableButtons asks for it over and over.
std::optional<bool> gMailAvailable;

// Asked when the name written differs from the one the save dialog checked.
const char* const kReplaceFile = "%s already exists.\nDo you want to replace it?";
}  // namespace

bool PlotCanSendMail() {
    if (!gMailAvailable) {
        // Loaded only to learn whether it is there, and released at once.
        const HMODULE mapi = LoadLibrary("Mapi32.dll");
        gMailAvailable = mapi != 0;
        if (mapi) FreeLibrary(mapi);
    }
    return *gMailAvailable;
}

// The next PlotCanSendMail then looks for the library again.
void PlotResetMailProbe() { gMailAvailable.reset(); }

KW_IMPLEMENT_CLASS(TPlotExportFormBase)
void TPlotExportFormBase::DescribeClass(TClassBuilder<TPlotExportFormBase>& c) {
    // The names must match the form resource, which fills these fields and looks up the handlers
    // by name.
    c.Field("PageControl1", &TPlotExportFormBase::PageControl1);
    c.Field("TabPicture", &TPlotExportFormBase::TabPicture);
    c.Field("RGFormat", &TPlotExportFormBase::RGFormat);
    c.Field("LBFormat", &TPlotExportFormBase::LBFormat);
    c.Field("SplitPic", &TPlotExportFormBase::SplitPic);
    c.Field("PageOptions", &TPlotExportFormBase::PageOptions);
    c.Field("TabOptions", &TPlotExportFormBase::TabOptions);
    c.Field("TabSize", &TPlotExportFormBase::TabSize);
    c.Field("LabelWidth", &TPlotExportFormBase::LabelWidth);
    c.Field("EWidth", &TPlotExportFormBase::EWidth);
    c.Field("UDWidth", &TPlotExportFormBase::UDWidth);
    c.Field("LabelHeight", &TPlotExportFormBase::LabelHeight);
    c.Field("EHeight", &TPlotExportFormBase::EHeight);
    c.Field("UDHeight", &TPlotExportFormBase::UDHeight);
    c.Field("CBAspect", &TPlotExportFormBase::CBAspect);
    c.Field("TabNative", &TPlotExportFormBase::TabNative);
    c.Field("CBNativeData", &TPlotExportFormBase::CBNativeData);
    c.Field("CBFileSize", &TPlotExportFormBase::CBFileSize);
    c.Field("LabelSize", &TPlotExportFormBase::LabelSize);
    c.Field("LabelNativeFormat", &TPlotExportFormBase::LabelNativeFormat);
    c.Field("CBNativeFormat", &TPlotExportFormBase::CBNativeFormat);
    c.Field("TabData", &TPlotExportFormBase::TabData);
    c.Field("LabelSeries", &TPlotExportFormBase::LabelSeries);
    c.Field("CBSeries", &TPlotExportFormBase::CBSeries);
    c.Field("RGText", &TPlotExportFormBase::RGText);
    c.Field("GBInclude", &TPlotExportFormBase::GBInclude);
    c.Field("CBIndex", &TPlotExportFormBase::CBIndex);
    c.Field("CBLabels", &TPlotExportFormBase::CBLabels);
    c.Field("CBHeader", &TPlotExportFormBase::CBHeader);
    c.Field("CBColors", &TPlotExportFormBase::CBColors);
    c.Field("LabelDelim", &TPlotExportFormBase::LabelDelim);
    c.Field("CBDelim", &TPlotExportFormBase::CBDelim);
    c.Field("ECustom", &TPlotExportFormBase::ECustom);
    c.Field("LabelQuotes", &TPlotExportFormBase::LabelQuotes);
    c.Field("EQuotes", &TPlotExportFormBase::EQuotes);
    c.Field("BCopy", &TPlotExportFormBase::BCopy);
    c.Field("BSave", &TPlotExportFormBase::BSave);
    c.Field("BSend", &TPlotExportFormBase::BSend);
    c.Field("BClose", &TPlotExportFormBase::BClose);
    c.Field("SaveDialogPicture", &TPlotExportFormBase::SaveDialogPicture);
    c.Field("SaveDialogData", &TPlotExportFormBase::SaveDialogData);
    c.Field("SaveDialogNative", &TPlotExportFormBase::SaveDialogNative);
    c.Method("FormCreate", &TPlotExportFormBase::FormCreate);
    c.Method("FormShow", &TPlotExportFormBase::FormShow);
    c.Method("PageControl1Change", &TPlotExportFormBase::PageControl1Change);
    c.Method("LBFormatClick", &TPlotExportFormBase::LBFormatClick);
    c.Method("EWidthChange", &TPlotExportFormBase::EWidthChange);
    c.Method("EHeightChange", &TPlotExportFormBase::EHeightChange);
    c.Method("CBNativeFormatChange", &TPlotExportFormBase::CBNativeFormatChange);
    c.Method("CBNativeDataClick", &TPlotExportFormBase::CBNativeDataClick);
    c.Method("CBFileSizeClick", &TPlotExportFormBase::CBFileSizeClick);
    c.Method("RGTextClick", &TPlotExportFormBase::RGTextClick);
    c.Method("CBDelimChange", &TPlotExportFormBase::CBDelimChange);
    c.Method("BCopyClick", &TPlotExportFormBase::BCopyClick);
    c.Method("BSaveClick", &TPlotExportFormBase::BSaveClick);
    c.Method("BSendClick", &TPlotExportFormBase::BSendClick);
}

TPlotExportFormBase::TPlotExportFormBase(TComponent* AOwner) : TForm(AOwner) {}

TPlotExportFormBase::~TPlotExportFormBase() { FreeFormats(); }

void TPlotExportFormBase::FormCreate(TObject*) {
    SetBorderStyle(bsDialog);
    FNativeExtension = PlotMsg_PlotExtension;
    FNativeFilter = PlotMsg_NativeFilter;
    // The order matters: entries 1 to 5 are the text formats in the order of CBDelim, and 6 to 8
    // are XML, HTML and Excel. The index arithmetic in CurrentExtension and BSaveClick depends on
    // it.
    FDataFilter = PlotMsg_TextFilter1 + "|" + PlotMsg_TextFilter2 + "|" + PlotMsg_TextFilter3 + "|" +
                  PlotMsg_TextFilter4 + "|" + PlotMsg_TextFilter5 + "|" + PlotMsg_XMLFilter + "|" +
                  PlotMsg_HTMLFilter + "|" + PlotMsg_ExcelFilter;
    PageControl1->SetActivePage(TabPicture);
    CBNativeFormat->SetItemIndex(0);
    for (TSaveDialog* dialog : {SaveDialogPicture, SaveDialogData, SaveDialogNative})
        dialog->Options = TOpenOptions{ofOverwritePrompt, ofHideReadOnly};
}

void TPlotExportFormBase::FreeFormats() {
    // The destructor comes here too, possibly for a form whose controls were never loaded.
    if (!LBFormat) return;
    TStrings* items = LBFormat->Items();
    for (int t = 0; t < items->Count(); ++t) {
        delete items->Objects(t);
        // Cleared at once, so that no row points to a freed format while the rest are being
        // deleted.
        items->SetObjects(t, nullptr);
    }
    items->Clear();
}

void TPlotExportFormBase::FormShow(TObject*) {
    RGText->SetItemIndex(kText);
    for (TSaveDialog* dialog : {SaveDialogPicture, SaveDialogData, SaveDialogNative}) dialog->Options << ofEnableSizing;
    // With a Tag the panel comes from there; without one the panel set by the caller, as
    // PlotExport does, stays.
    if (Tag() != 0)
        if (auto* panel = PlotPageElement<TCustomPlotPanel>(this)) ExportPanel = panel;
    if (ExportPanel) {
        // Setting the two positions fires the change handlers, which would adjust one size from
        // the other. The flag holds them off, and the catch below resets it, or the sizes would no
        // longer follow each other after a failure.
        FUpdating = true;
        try {
            UDWidth->SetPosition(ExportPanel->Width());
            UDHeight->SetPosition(ExportPanel->Height());
            // A panel without height has no ratio: the sizes then change alone.
            FRatio = ExportPanel->Height() != 0 ? double(ExportPanel->Width()) / ExportPanel->Height() : 0.0;
            // Virtual: the chart form shows the data tab and fills the series combo here.
            PrepareOnShow();
            // The list owns the formats of the previous show, so they are freed before it is
            // filled again.
            FreeFormats();
            // The filter is rebuilt at each show rather than growing.
            SaveDialogPicture->Filter = AnsiString();
            PlotFillPictureDialog(SaveDialogPicture, ExportPanel, LBFormat->Items());
            CBDelim->SetItemIndex(kTab);
            if (LBFormat->Items()->Count() > 0) LBFormat->SetItemIndex(0);
            // Called by hand to show the options of the row just selected.
            LBFormatClick(this);
            EnableButtons();
        } catch (...) {
            FUpdating = false;
            throw;
        }
        FUpdating = false;
    }
    // The series combo lists the chart's series by the titles the user gave them.
    PlotTranslateControl(this, {CBSeries});
}

// A plain panel has no series, so the data tab and the choice to include data are hidden.
void TPlotExportFormBase::PrepareOnShow() {
    TabData->SetTabVisible(false);
    CBNativeData->SetVisible(false);
}

TPlotExportFormat* TPlotExportFormBase::SelectedFormat() const {
    const int index = LBFormat->ItemIndex();
    if (index < 0 || index >= LBFormat->Items()->Count()) return nullptr;
    // The unchecked cast relies on the rows holding nothing but the formats put there by
    // PlotFillPictureDialog.
    return static_cast<TPlotExportFormat*>(LBFormat->Items()->Objects(index));
}

void TPlotExportFormBase::LBFormatClick(TObject*) {
    // An options form stays in the tab after another format is chosen, so the earlier ones are
    // hidden first.
    for (int t = 0; t < TabOptions->ControlCount(); ++t) TabOptions->Controls(t)->SetVisible(false);
    TForm* options = nullptr;
    if (TPlotExportFormat* format = SelectedFormat()) options = format->Options(true);
    // A format without options, or with an empty options form, hides the tab and brings the size
    // tab forward.
    if (options && options->ControlCount() > 0) {
        TabOptions->SetTabVisible(true);
        PageOptions->SetActivePage(TabOptions);
        AddFormTo(options, TabOptions);
        PlotTranslateControl(options);
    } else {
        TabOptions->SetTabVisible(false);
        PageOptions->SetActivePage(TabSize);
    }
    EnableButtons();
}

void TPlotExportFormBase::EWidthChange(TObject*) {
    // A ratio of 0 marks a panel without height; going on would divide by it.
    if (!Showing() || FUpdating || !CBAspect->Checked() || FRatio == 0) return;
    // Without the flag the height's change would come back and alter the typed width. At a ratio
    // of 1.5 a width of 100 gives a height of 67, and 67 gives 100.5, rounded to 101.
    FUpdating = true;
    UDHeight->SetPosition(static_cast<int>(std::lround(ExportWidth() / FRatio)));
    FUpdating = false;
}

void TPlotExportFormBase::EHeightChange(TObject*) {
    if (!Showing() || FUpdating || !CBAspect->Checked() || FRatio == 0) return;
    FUpdating = true;
    // The reverse of the width's rule: at a ratio of 1.5 a height of 200 gives a width of 300.
    UDWidth->SetPosition(static_cast<int>(std::lround(ExportHeight() * FRatio)));
    FUpdating = false;
}

// The sizes as the edits show them: typing does not move their up-downs.
int TPlotExportFormBase::ExportWidth() const { return StrToIntDef(EWidth->Text(), 0); }
// Text that is not a number counts as 0, for the width as well.
int TPlotExportFormBase::ExportHeight() const { return StrToIntDef(EHeight->Text(), 0); }

// The second entry of the combo is the text form. It decides whether the native page can be
// copied, and how a chart is written.
bool TPlotExportFormBase::IsNativeText() const { return CBNativeFormat->ItemIndex() == 1; }

void TPlotExportFormBase::EnableButtons() {
    TTabSheet* page = PageControl1->ActivePage();
    // Pictures can be copied, data only when there is some, and the native form only as text,
    // because it goes to the clipboard as text.
    bool copy = page == TabPicture || (page == TabData && ExistData()) || (page == TabNative && IsNativeText());
    // Settled before the Excel exception below: Excel data can be saved but not copied. A native
    // file can be saved in either form.
    const bool save = copy || page == TabNative;
    if (page == TabData && RGText->ItemIndex() == kExcel) copy = false;
    BCopy->SetEnabled(copy);
    BSave->SetEnabled(save);
    // Sending writes a file first, so it needs whatever saving needs, and a mail library besides.
    BSend->SetEnabled(save && PlotCanSendMail());
}

void TPlotExportFormBase::PageControl1Change(TObject*) { EnableButtons(); }

void TPlotExportFormBase::CBNativeFormatChange(TObject*) {
    // The format decides both whether copying is possible and how big the file is, so both are
    // refreshed.
    EnableButtons();
    CBFileSizeClick(this);
}

void TPlotExportFormBase::CBNativeDataClick(TObject*) { CBFileSizeClick(this); }

void TPlotExportFormBase::CBFileSizeClick(TObject*) {
    // The size is found by writing the whole file to memory, which is why it is done only while
    // the box is checked.
    if (CBFileSize->Checked() && ExportPanel) {
        std::unique_ptr<TMemoryStream> stream(CreateNativeStream());
        LabelSize->SetCaption(Format(PlotMsg_FileSize, static_cast<int>(stream->Size())));
    } else {
        LabelSize->SetCaption("?");
    }
}

void TPlotExportFormBase::RGTextClick(TObject*) {
    const bool text = RGText->ItemIndex() == kText;
    CBDelim->SetEnabled(text);
    // The custom delimiter can be typed only when the format is text and the delimiter is the
    // custom one.
    ECustom->SetEnabled(text && CBDelim->ItemIndex() == kCustom);
    EnableButtons();
}

void TPlotExportFormBase::CBDelimChange(TObject*) {
    const bool custom = CBDelim->ItemIndex() == kCustom;
    ECustom->SetEnabled(custom);
    if (custom && ECustom->CanFocus()) ECustom->SetFocus();
}

char TPlotExportFormBase::Delimiter() const {
    switch (CBDelim->ItemIndex()) {
    case kSpace: return ' ';
    case kTab: return '\t';
    case kComma: return ',';
    // Despite its name this entry writes a semicolon.
    case kColon: return ';';
    default: {
        const AnsiString custom = ECustom->Text();
        // Strings count from 1, so this is the first character; the rest of the text is ignored.
        // An empty edit gives a space.
        return custom.IsEmpty() ? ' ' : custom[1];
    }
    }
}

TMemoryStream* TPlotExportFormBase::CreateNativeStream() {
    // Held by a smart pointer until the end, so a save that throws does not leak it. The caller
    // owns what is returned and must delete it.
    auto stream = std::make_unique<TMemoryStream>();
    SavePlotToStream(ExportPanel, stream.get());
    return stream.release();
}

// The flag for including data has no use here, since a plain panel has none; the chart form's
// override passes it on.
void TPlotExportFormBase::DoSaveNativeToFile(const AnsiString& FileName, bool) {
    SavePlotToFile(ExportPanel, FileName);
}

void TPlotExportFormBase::BCopyClick(TObject*) {
    TTabSheet* page = PageControl1->ActivePage();
    if (page == TabPicture) {
        if (TPlotExportFormat* format = SelectedFormat()) {
            // The sizes are handed over just before use, because the edits may have changed since
            // the format was selected.
            format->Width = ExportWidth();
            format->Height = ExportHeight();
            format->CopyToClipboard();
        }
    } else if (page == TabData) {
        TScreenHourGlass wait;  // a slow export
        std::unique_ptr<TPlotExportData> data(CreateData());
        // Nothing is made when the panel is not a chart.
        if (data) data->CopyToClipboard();
    } else if (page == TabNative && IsNativeText()) {
        std::unique_ptr<TMemoryStream> stream(CreateNativeStream());
        // The length is given because the stream's bytes do not end in a zero.
        std::string text(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
        Clipboard()->SetAsText(AnsiString(text.c_str()));
    }
}

AnsiString TPlotExportFormBase::CurrentExtension() const {
    TTabSheet* page = PageControl1->ActivePage();
    if (page == TabPicture) {
        TPlotExportFormat* format = SelectedFormat();
        return format ? format->FileExtension() : AnsiString();
    }
    if (page == TabNative) return FNativeExtension;
    const int text = RGText->ItemIndex();
    // The entry of the data filter: text with a comma gives 2 + 1 = 3, XML 1 + 5 = 6 and Excel 3 +
    // 5 = 8.
    const int index = text == kText ? CBDelim->ItemIndex() + 1 : text + 5;
    const AnsiString mask = FilterMask(FDataFilter, index);
    const int dot = mask.Pos(".");
    // Takes what follows the first dot: in "*.abc" the dot is at 2 and the three characters from 3
    // on remain. A mask without a dot gives an empty extension.
    return dot > 0 ? mask.SubString(dot + 1, mask.Length() - dot) : AnsiString();
}

// Writes the active page to the given name without asking anything; the save and send buttons both
// end here, except for the native save, which writes on its own.
void TPlotExportFormBase::SaveCurrentPage(const AnsiString& FileName) {
    TTabSheet* page = PageControl1->ActivePage();
    if (page == TabPicture) {
        TPlotExportFormat* format = SelectedFormat();
        const AnsiString ext = ExtractFileExt(FileName);
        // The extension of the name decides, since the user may have chosen another type in the
        // dialog than in the list. The first format with that extension wins, whatever the case of
        // its letters; if none has it, the selected format is used.
        for (int t = 0; t < LBFormat->Items()->Count(); ++t) {
            auto* candidate = static_cast<TPlotExportFormat*>(LBFormat->Items()->Objects(t));
            if (SameText("." + candidate->FileExtension(), ext)) {
                format = candidate;
                break;
            }
        }
        if (!format) return;
        TScreenHourGlass wait;  // a slow export
        format->Width = ExportWidth();
        format->Height = ExportHeight();
        format->SaveToFile(FileName);
    } else if (page == TabNative) {
        DoSaveNativeToFile(FileName, CBNativeData->Checked());
    } else {
        TScreenHourGlass wait;  // a slow export
        std::unique_ptr<TPlotExportData> data(CreateData());
        if (data) data->SaveToFile(FileName);
    }
}

void TPlotExportFormBase::BSaveClick(TObject*) {
    TTabSheet* page = PageControl1->ActivePage();
    if (page == TabPicture) {
        TPlotExportFormat* format = SelectedFormat();
        if (!format) return;
        SaveDialogPicture->DefaultExt = format->FileExtension();
        // Opens the dialog on the type selected in the list.
        SaveDialogPicture->FilterIndex = format->FileFilterIndex();
        // Cleared so that the name of the previous save is not offered again.
        SaveDialogPicture->FileName = AnsiString();
        if (SaveDialogPicture->Execute()) SaveCurrentPage(SaveDialogPicture->FileName);
    } else if (page == TabNative) {
        SaveDialogNative->FileName = AnsiString();
        SaveDialogNative->DefaultExt = FNativeExtension;
        SaveDialogNative->Filter = FNativeFilter;
        if (!SaveDialogNative->Execute()) return;
        // The dialog asked about the name the user gave; when the extension
        // changes the file written is another one, so that one is asked for.
        const AnsiString chosen = SaveDialogNative->FileName;
        // A name typed with another extension is changed: "a.txt" is written as "a." plus the
        // native extension.
        const AnsiString name = ChangeFileExt(chosen, "." + FNativeExtension);
        if (name != chosen && FileExists(name) &&
            MessageDlg(Format(kReplaceFile, name.c_str()), mtConfirmation, TMsgDlgButtons{mbYes, mbNo}) !=
                mrYes)
            return;
        DoSaveNativeToFile(name, CBNativeData->Checked());
    } else if (page == TabData) {
        SaveDialogData->FileName = AnsiString();
        SaveDialogData->Filter = FDataFilter;
        const int text = RGText->ItemIndex();
        // The same arithmetic as in CurrentExtension, so the dialog opens on the format chosen on
        // the page.
        SaveDialogData->FilterIndex = text == kText ? CBDelim->ItemIndex() + 1 : text + 5;
        if (!SaveDialogData->Execute()) return;
        const int chosen = SaveDialogData->FilterIndex;
        // The way back from filter entry to format: 1 to 5 are text, 6 becomes 1 for XML and 8
        // becomes 3 for Excel. It must come before the save, because CreateData reads the format
        // from RGText.
        RGText->SetItemIndex(chosen > 5 ? chosen - 5 : kText);
        SaveCurrentPage(SaveDialogData->FileName);
    }
}

void TPlotExportFormBase::BSendClick(TObject*) {
    // A folder of this program alone, removed when it exits: the mail program
    // reads the attachment after the hand-over returns.
    const AnsiString folder = PrivateTempFolder();
    // Without a folder nothing is written and no mail is started.
    if (folder.IsEmpty()) throw Exception(PlotMsg_CanNotFindTempPath);
    // The extension is more than a label: for a picture SaveCurrentPage finds the format by it.
    const AnsiString name = folder + "/" + FMailBaseName + "." + CurrentExtension();
    // The file must be complete before the next line hands its name to the mail program.
    SaveCurrentPage(name);
    PlotEmailFile(name, FMailBaseName);
}

// ---------------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TPlotExportForm)
void TPlotExportForm::DescribeClass(TClassBuilder<TPlotExportForm>&) {}

// Builds the exporter for the chosen format from the controls as they stand. The caller owns the
// result; null means that the panel is not a chart.
TPlotExportData* TPlotExportForm::CreateData() {
    auto* chart = dynamic_cast<TCustomChart*>(ExportPanel);
    if (!chart) return nullptr;
    // Stays null when the "all" row is selected, as that row carries no series object.
    TChartSeries* series = nullptr;
    const int index = CBSeries->ItemIndex();
    if (index >= 0 && index < CBSeries->Items()->Count())
        series = dynamic_cast<TChartSeries*>(CBSeries->Items()->Objects(index));
    TSeriesData* data = nullptr;
    switch (RGText->ItemIndex()) {
    case kXML: data = new TSeriesDataXML(chart, series); break;
    case kHTML: data = new TSeriesDataHTML(chart, series); break;
    case kExcel: data = new TSeriesDataXLS(chart, series); break;
    default: {
        auto* text = new TSeriesDataText(chart, series);
        // Delimiter and quotes exist only on the text exporter, so they are set before it is held
        // as the common type.
        text->Delimiter = Delimiter();
        text->Quotes = EQuotes->Text();
        data = text;
    }
    }
    data->IncludePointLabels = CBLabels->Checked();
    data->IncludePointIndex = CBIndex->Checked();
    data->IncludeHeader = CBHeader->Checked();
    data->IncludePointColors = CBColors->Checked();
    return data;
}

// A chart without series leaves the data page with nothing to copy or save, and EnableButtons
// turns its buttons off.
bool TPlotExportForm::ExistData() {
    auto* chart = dynamic_cast<TCustomChart*>(ExportPanel);
    return chart && chart->SeriesCount() > 0;
}

void TPlotExportForm::DoSaveNativeToFile(const AnsiString& FileName, bool IncludeData) {
    if (auto* chart = dynamic_cast<TCustomChart*>(ExportPanel))
        SaveChartToFile(chart, FileName, IncludeData, IsNativeText());
    else
        TPlotExportFormBase::DoSaveNativeToFile(FileName, IncludeData);
}

void TPlotExportForm::PrepareOnShow() {
    auto* chart = dynamic_cast<TCustomChart*>(ExportPanel);
    if (!chart) {
        TPlotExportFormBase::PrepareOnShow();
        return;
    }
    // Shown explicitly, because an earlier show with a plain panel may have hidden both.
    TabData->SetTabVisible(true);
    CBNativeData->SetVisible(true);
    FillSeriesItems(CBSeries->Items(), chart->SeriesList());
    // Inserted after the series are filled in, so it stands first, and without an object, which
    // CreateData takes as no particular series.
    CBSeries->Items()->Insert(0, PlotMsg_All);
    CBSeries->SetItemIndex(0);
}

TMemoryStream* TPlotExportForm::CreateNativeStream() {
    auto* chart = dynamic_cast<TCustomChart*>(ExportPanel);
    if (!chart) return TPlotExportFormBase::CreateNativeStream();
    auto stream = std::make_unique<TMemoryStream>();
    // Uses the same two settings as the save to file, so the size shown and the text copied match
    // what would be saved.
    SaveChartToStream(chart, stream.get(), CBNativeData->Checked(), IsNativeText());
    return stream.release();
}

// ---------------------------------------------------------------------------

void PlotExport(TComponent* AOwner, TCustomPlotPanel* Panel) {
    std::unique_ptr<TPlotExportForm> form(NewForm<TPlotExportForm>(AOwner));
    // Set directly while Tag is left alone; FormShow then keeps this panel.
    form->ExportPanel = Panel;
    // A typed size is taken when its edit is left, as on the editor's page.
    PlotKeepSpinEdits(form.get());
    form->ShowModal();
}

void PlotSavePanel(TPlotExportFormatClass Format, TCustomPlotPanel* Panel) { PlotExportSavePanel(Format, Panel); }

void PlotEmailFile(const AnsiString& FileName, const AnsiString& Subject) { InternalPlotEmailFile(FileName, Subject); }
