// PlotExport: the export format base, its registry, the save dialog filters,
// e-mail and the panel streams.
#include "chart/tools/PlotExport.h"

#include "chart/tools/PlotBmpOptions.h"
#include "chart/tools/PlotEmfOptions.h"

#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotHtml.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/SysUtils.h"
#include "platform/services/Mapi.h"

#include <algorithm>
#include <memory>
#include <string>

// Runs picture exports and keeps the registry of formats. The registry holds creating functions,
// not objects, so each dialog, lookup or save makes format objects of its own. An export goes
// through the panel check, the options form and the size check before the format writes its bytes.
// Separate functions stream the panel itself as a component and load it back.
KW_IMPLEMENT_CLASS(TPlotExportFormat)
void TPlotExportFormat::DescribeClass(TClassBuilder<TPlotExportFormat>&) {}

TPlotExportFormat::~TPlotExportFormat() { delete FOptions; }

void TPlotExportFormat::IncFileFilterIndex(int& Counter) {
    ++Counter;
    FFilterIndex = Counter;
}

void TPlotExportFormat::CheckPanel() {
    if (!Panel) throw Exception(PlotMsg_ExportPanelNotSet);
}

// A side of 0 takes the panel's own, so the panel must be checked first. The product is computed
// in 64 bits, as two large sides would overflow an int.
void TPlotExportFormat::CheckSize() {
    if (Width == 0) Width = Panel->Width();
    if (Height == 0) Height = Panel->Height();
    if (Width < 0 || Height < 0 || Width > PlotExportMaxSide || Height > PlotExportMaxSide ||
        static_cast<long long>(Width) * Height > PlotExportMaxPixels)
        throw Exception(Format("A picture of %d x %d pixels is too large to export", Width, Height));
}

void TPlotExportFormat::CopyToClipboard() {
    CheckPanel();
    Options(true);
    CheckSize();
    DoCopyToClipboard();
}

void TPlotExportFormat::SaveToFile(const AnsiString& FileName) {
    CheckPanel();
    Options(true);
    CheckSize();
    TMemoryStream bytes;
    // The picture is built in memory first, so a format that throws leaves an existing file
    // untouched.
    SaveToStream(&bytes);
    bytes.SaveToFile(FileName);
}

void TPlotExportFormat::SaveToFile(TPlotExportFormatClass Format, TCustomPlotPanel* Panel, const AnsiString& FileName) {
    std::unique_ptr<TPlotExportFormat> format(Format());
    format->Panel = Panel;
    format->SaveToFile(FileName);
}

void TPlotExportFormats::Remove(TPlotExportFormatClass Format) {
    // Removes every entry equal to Format, so a format registered twice is gone after one call.
    FItems.erase(std::remove(FItems.begin(), FItems.end(), Format), FItems.end());
}

namespace {
// A static inside a function is made on first use, so units may register formats in whatever order
// they start.
std::unique_ptr<TPlotExportFormats>& FormatsList() {
    static std::unique_ptr<TPlotExportFormats> list;
    return list;
}

AnsiString WithoutAmpersands(const AnsiString& Text) {
    std::string s = Text.c_str();
    s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
    return AnsiString(s.c_str());
}
}  // namespace

// The list starts with the two formats of this system, bitmap before
// metafile, whatever unit asks first.
TPlotExportFormats* PlotExportFormats() {
    if (!FormatsList()) {
        FormatsList() = std::make_unique<TPlotExportFormats>();
        FormatsList()->Add(TBMPExportFormat::Create);
        FormatsList()->Add(TEMFExportFormat::Create);
    }
    return FormatsList().get();
}

void PlotExportInitialization() {
    PlotExportFormats();
    GraphicFileExtension = WithFileExtension;
}

void PlotExportFinalization() {
    // The hook is cleared only while it still points to WithFileExtension; one installed since by
    // other code stays.
    auto* hook = GraphicFileExtension.target<TGraphic* (*)(const AnsiString&)>();
    if (hook && *hook == WithFileExtension) GraphicFileExtension = nullptr;
    FormatsList().reset();
}

void RegisterPlotExportFormat(TPlotExportFormatClass Format) { PlotExportFormats()->Add(Format); }

void UnRegisterPlotExportFormat(TPlotExportFormatClass Format) {
    // Asks FormatsList directly, because PlotExportFormats would build the list anew after
    // finalization.
    if (FormatsList()) FormatsList()->Remove(Format);
}

void PlotFillPictureDialog(TOpenDialog* Dialog, TCustomPlotPanel* Panel, TStrings* List) {
    // A filter already in the dialog is taken as one entry, so the first format then gets index 2
    // instead of 1.
    int counter = Dialog->Filter.IsEmpty() ? 0 : 1;
    TPlotExportFormats* formats = PlotExportFormats();
    for (int t = 0; t < formats->Count(); ++t) {
        std::unique_ptr<TPlotExportFormat> format(formats->Get(t)());
        format->Panel = Panel;
        format->IncFileFilterIndex(counter);
        if (!Dialog->Filter.IsEmpty()) Dialog->Filter += "|";
        Dialog->Filter += format->FileFilter();
        if (List) {
            // The description is read before release empties the pointer; within a single call the
            // order of the arguments would not be certain. The list entry then holds the format
            // object, which this function no longer frees.
            const AnsiString description = WithoutAmpersands(format->Description());
            List->AddObject(description, format.release());
        }
    }
}

void PlotExportSavePanel(TPlotExportFormatClass Format, TCustomPlotPanel* Panel) {
    std::unique_ptr<TPlotExportFormat> format(Format());
    format->Panel = Panel;
    TSaveDialog dialog(nullptr);
    dialog.Filter = format->FileFilter();
    dialog.DefaultExt = format->FileExtension();
    dialog.Options << ofOverwritePrompt;
    if (dialog.Execute()) format->SaveToFile(dialog.FileName);
}

void PlotSaveToBitmap(TCustomPlotPanel* Panel, const AnsiString& FileName, const TRect& R) {
    TBMPExportFormat format;
    format.Panel = Panel;
    // Only the size of R is used, not its position. An empty R gives 0 for both sides, which
    // CheckSize replaces with the panel's size.
    format.Width = R.Width();
    format.Height = R.Height();
    format.SaveToFile(FileName);
}

TGraphic* WithFileExtension(const AnsiString& Extension) {
    const AnsiString wanted = UpperCase(Extension);
    TPlotExportFormats* formats = PlotExportFormats();
    for (int t = 0; t < formats->Count(); ++t) {
        std::unique_ptr<TPlotExportFormat> format(formats->Get(t)());
        // The wanted extension includes its dot, and case doesn't matter: ".bmp" and ".BMP" find
        // the same format. The first match decides, even when it has no graphic class and the
        // result is null. The caller owns the graphic.
        if ("." + UpperCase(format->FileExtension()) != wanted) continue;
        TGraphicClass cls = format->GraphicClass();
        if (!cls) return nullptr;
        return static_cast<TGraphic*>(cls->CreateObject());
    }
    return nullptr;
}

// The desktop's mail program may read the file after this returns: a caller
// keeps the file rather than deleting it at once.
void InternalPlotEmailFile(const AnsiString& FileName, const AnsiString& Subject) {
    // MAPI takes pointers to writable characters, so these local copies must live until the send
    // call returns.
    std::string path = FileName.c_str();
    std::string name = ExtractFileName(FileName).c_str();
    std::string subject = Subject.c_str();
    MapiFileDesc file;
    file.lpszPathName = path.data();
    file.lpszFileName = name.data();
    MapiMessage message;
    message.lpszSubject = subject.data();
    message.nFileCount = 1;
    message.lpFiles = &file;
    const ULONG result = MAPISendMail(0, 0, &message, MAPI_LOGON_UI | MAPI_NEW_SESSION | MAPI_DIALOG, 0);
    // Every result but success raises, so a user who cancels the mail dialog also ends up here.
    if (result != SUCCESS_SUCCESS) throw Exception(Format(PlotMsg_CanNotEmailChart, static_cast<int>(result)));
}

AnsiString GetRegistryHelpPath(const AnsiString& HelpFile) {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!registry.OpenKeyReadOnly("SOFTWARE\\Microsoft\\Windows\\Help")) return AnsiString();
    // A file without a registered folder has no help path, not a bare "\name".
    if (!registry.ValueExists(HelpFile)) return AnsiString();
    return registry.ReadString(HelpFile) + "\\" + HelpFile;
}

void SavePlotToStream(TCustomPlotPanel* Panel, TStream* Stream) {
    TWriter writer(Stream, 4096);
    writer.WriteRootComponent(Panel);
}

void SavePlotToFile(TCustomPlotPanel* Panel, const AnsiString& FileName) {
    TMemoryStream bytes;
    const bool visible = Panel->Visible();
    // The panel is made visible while it is written, so a hidden chart is stored as a visible one.
    // The old state comes back on success and on an exception alike.
    Panel->SetVisible(true);
    try {
        SavePlotToStream(Panel, &bytes);
    } catch (...) {
        Panel->SetVisible(visible);
        throw;
    }
    Panel->SetVisible(visible);
    bytes.SaveToFile(FileName);
}

void LoadPlotFromStream(TCustomPlotPanel*& Panel, TStream* Stream) {
    TReader reader(Stream, 4096);
    reader.ReadRootComponent(Panel);
}

void LoadPlotFromFile(TCustomPlotPanel*& Panel, const AnsiString& FileName) {
    // Others may read the file during loading but not write to it.
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadPlotFromStream(Panel, &file);
}
