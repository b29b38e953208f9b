// PlotExport: picture export formats. Each format turns a chart panel into a
// picture file, a stream or a clipboard object; the formats form one global
// list that the export and save dialogs offer. Also the e-mail of an exported
// file and the plain component streams of a panel.
#pragma once

#include "chart/engine/PlotProcs.h"
#include "platform/services/Dialogs.h"
#include "platform/win/Forms.h"

#include <vector>

// The largest picture an export makes.
constexpr int PlotExportMaxSide = 32767;
constexpr long long PlotExportMaxPixels = 64LL * 1024 * 1024;

class TPlotExportFormat;
// A format "class": makes a new format of its kind.
using TPlotExportFormatClass = TPlotExportFormat* (*)();

class TPlotExportFormat : public TObject {
    KW_CLASS(TPlotExportFormat, TObject)
public:
    TPlotExportFormat() = default;
    ~TPlotExportFormat() override;
    TPlotExportFormat(const TPlotExportFormat&) = delete;
    TPlotExportFormat& operator=(const TPlotExportFormat&) = delete;

    TCustomPlotPanel* Panel = nullptr;   // not owned
    int Width = 0;                       // 0: the panel's
    int Height = 0;

    virtual void DoCopyToClipboard() = 0;
    // The 1-based position of this format's first entry in a dialog's filter.
    virtual int FileFilterIndex() { return FFilterIndex; }
    virtual void IncFileFilterIndex(int& Counter);
    virtual bool WantsFilterIndex(int Index) { return Index == FileFilterIndex(); }
    virtual AnsiString Description() = 0;
    // Without the dot.
    virtual AnsiString FileExtension() = 0;
    // Pairs of a text and a file mask, joined by vertical bars.
    virtual AnsiString FileFilter() = 0;
    virtual TGraphicClass GraphicClass() { return nullptr; }
    virtual void SaveToStream(TStream* Stream) = 0;
    // The options form, created first when asked; nullptr for none.
    virtual TForm* Options(bool Create = true) { return nullptr; }

    void CopyToClipboard();
    // Atomic: a failed write raises and leaves an existing file as it was.
    void SaveToFile(const AnsiString& FileName);
    static void SaveToFile(TPlotExportFormatClass Format, TCustomPlotPanel* Panel, const AnsiString& FileName);

protected:
    // The panel must be set; a zero width or height becomes the panel's; a
    // negative size, or one past PlotExportMaxSide or PlotExportMaxPixels,
    // raises Exception before any memory is taken for it.
    void CheckPanel();
    void CheckSize();
    int FFilterIndex = 0;
    TForm* FOptions = nullptr;   // owned
};

// The registered formats in registration order.
class TPlotExportFormats {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TPlotExportFormatClass Get(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    void Add(TPlotExportFormatClass Format) { FItems.push_back(Format); }
    void Remove(TPlotExportFormatClass Format);

private:
    std::vector<TPlotExportFormatClass> FItems;
};

// Starts with the bitmap and the metafile format.
TPlotExportFormats* PlotExportFormats();
void RegisterPlotExportFormat(TPlotExportFormatClass Format);
void UnRegisterPlotExportFormat(TPlotExportFormatClass Format);

// Appends every registered format's filter to the dialog's filter, giving each
// format its filter index; the formats go to List (under their descriptions
// without "&", owned by the caller) or are freed when List is nullptr.
void PlotFillPictureDialog(TOpenDialog* Dialog, TCustomPlotPanel* Panel, TStrings* List);
// Asks for a file name for that format and saves the panel there.
void PlotExportSavePanel(TPlotExportFormatClass Format, TCustomPlotPanel* Panel);
// The panel as a bitmap of the rectangle's size.
void PlotSaveToBitmap(TCustomPlotPanel* Panel, const AnsiString& FileName, const TRect& R);
// An empty picture of the first format whose ".EXT" matches (any case), or nullptr.
TGraphic* WithFileExtension(const AnsiString& Extension);
// Hands the file to the mail program; raises with the mail error on failure.
void InternalPlotEmailFile(const AnsiString& FileName, const AnsiString& Subject);

// The help folder registered for the help file (local machine, key
// "SOFTWARE\Microsoft\Windows\Help"), a backslash and the file name; ""
// when the key cannot be opened or the file has no folder registered.
AnsiString GetRegistryHelpPath(const AnsiString& HelpFile);

// Unit start: the formats, and the text renderer's pictures by file
// extension (WithFileExtension); the end undoes both.
void PlotExportInitialization();
void PlotExportFinalization();

// The panel alone as a component stream (no chart header).
void SavePlotToStream(TCustomPlotPanel* Panel, TStream* Stream);
void SavePlotToFile(TCustomPlotPanel* Panel, const AnsiString& FileName);
void LoadPlotFromStream(TCustomPlotPanel*& Panel, TStream* Stream);
void LoadPlotFromFile(TCustomPlotPanel*& Panel, const AnsiString& FileName);
