// Printers: the printer object over Qt's printing, which the printing module
// holds. Pages are drawn by our device contexts into a page bitmap at the
// printer's resolution and handed to the module one by one; the PDF printer
// seam writes the same pages to a file.
#include "platform/services/Printers.h"

#include "platform/win/DialogService.h"
#include "platform/win/Forms.h"
#include "platform/gdi/GdiPrivate.h"
#include "platform/gdi/WinGdi.h"

#include "platform/late/PrintModule.h"
#include "platform/rtl/QtText.h"
#include "platform/services/LateModules.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// Keeps the list of printers and runs print jobs over the printing module. The Use functions
// choose the source in one shared seam and make an idle printer object read its list again.
// SetupOf turns a printer name into the setup used for page metrics and for starting a job.
// BeginDoc opens the job and StartPage puts a bitmap into FDC, so the canvas draws there;
// FinishPage hands that image to the module. EndDoc and Abort both end in EndJob, which records
// the job; like NewPage, they throw unless BeginDoc has started one.
enum class TSource { Default, System, None, Pdf };

struct TSeam {
    TSource source = TSource::Default;
    std::vector<TPdfPrinter> pdfPrinters;
    AnsiString pdfFolder;
    // Counts PDF jobs for the file names. Neither ClearPrintJobs nor a change of source resets it,
    // so a later job gets a new number.
    int jobCount = 0;
    std::vector<TPrintJobRecord> jobs;
};

TSeam& Seam() {
    // Allocated once and not deleted, so it can still be used while other statics are destroyed at
    // exit.
    static TSeam* seam = new TSeam;
    return *seam;
}

TSource Source() {
    TSource s = Seam().source;
    // An explicit choice wins; Default is worked out anew on each call.
    if (s != TSource::Default) return s;
    // Nobody prints from a screen nobody sees: CI starts without printers.
    return DialogsUnattended() ? TSource::None : TSource::System;
}


TPrinter* gPrinter = nullptr;

void ResetPrinter() {
    // A printer object that does not exist yet reads the list in its constructor. During a job the
    // list stays as it is.
    if (gPrinter && !gPrinter->Printing()) gPrinter->Refresh();
}

// The page of the named printer of the current source; JobNumber > 0 names
// the PDF printer's file.
TPageSetup SetupOf(const AnsiString& Name, TPrinterOrientation Orientation, int JobNumber) {
    TPageSetup setup;
    setup.Pdf = Source() == TSource::Pdf;
    if (setup.Pdf) {
        for (const TPdfPrinter& p : Seam().pdfPrinters)
            if (p.Name == Name) setup.PdfDpi = p.PixelsPerInch;
        // Job 3 in folder /tmp/out gives /tmp/out/job3.pdf. UpdateDevice passes 0, as it only asks
        // for metrics and writes no file.
        if (JobNumber > 0)
            setup.OutputFile = QDir(ToQString(Seam().pdfFolder)).filePath(QStringLiteral("job%1.pdf").arg(JobNumber));
    } else {
        setup.Printer = ToQString(Name);
    }
    setup.Landscape = Orientation == poLandscape;
    return setup;
}

// The printing module; printing without it fails with the reason.
const TPrintModule& Module() {
    AnsiString reason;
    const TPrintModule* module = PrintModule(&reason);
    if (!module) throw EPrinter("The printing library could not be loaded: " + reason);
    return *module;
}

}  // namespace

// What EndJob needs for the record once the module has closed the job: the printer's name, the
// file and the resolution.
struct TPrinter::TJob {
    TPrintJob* job = nullptr;   // the module's
    AnsiString name;
    AnsiString file;
    int dpiX = 0, dpiY = 0;
};

TPrinter::TPrinter() : FPrinters(new TStringList), FCanvas(new TCanvas) {
    // The DC must exist before Refresh, which writes the page metrics into it through
    // UpdateDevice.
    FDC = CreateCompatibleDC(nullptr);
    Refresh();
}

TPrinter::~TPrinter() {
    if (FPrinting) {
        // An exception leaving a destructor would end the program, so a failing Abort is
        // swallowed.
        try {
            Abort();
        } catch (...) {
        }
    }
    FCanvas->SetHandle(nullptr);
    // After a completed Abort both fields are null. They are still set only if it threw early; the
    // bitmap must then leave the DC before it can be deleted.
    if (FOldBitmap) SelectObject(FDC, FOldBitmap);
    if (FPage) DeleteObject(FPage);
    DeleteDC(FDC);
    if (gPrinter == this) gPrinter = nullptr;
}

void TPrinter::Refresh() {
    // The current printer is remembered by name because positions can shift: with C chosen from A,
    // B, C, a new list C, A moves the index from 2 to 0. If the name is gone, IndexOf gives -1,
    // the default printer.
    AnsiString current = FIndex >= 0 && FIndex < FPrinters->Count() ? FPrinters->Strings(FIndex) : AnsiString();
    FPrinters->Clear();
    switch (Source()) {
    case TSource::Pdf:
        for (const TPdfPrinter& p : Seam().pdfPrinters) FPrinters->Add(p.Name);
        break;
    case TSource::System:
        // Without the printing module there is no printer to offer.
        if (const TPrintModule* module = PrintModule())
            for (const QString& n : module->PrinterNames()) FPrinters->Add(FromQString(n));
        break;
    default: break;
    }
    FIndex = current.IsEmpty() ? -1 : FPrinters->IndexOf(current);
    UpdateDevice();
}

int TPrinter::PrinterIndex() const {
    if (FPrinters->Count() == 0) return -1;
    // An explicit choice comes first, then the system's default printer if it is listed, then the
    // first entry. -1 is returned only for an empty list.
    if (FIndex >= 0) return FIndex;
    if (Source() == TSource::System) {
        int i = FPrinters->IndexOf(FromQString(Module().DefaultPrinterName()));
        if (i >= 0) return i;
    }
    return 0;
}

void TPrinter::SetPrinterIndex(int Value) {
    CheckPrinting(false);
    // With three printers, -1 to 2 are accepted; -1 goes back to the default printer.
    if (Value < -1 || Value >= FPrinters->Count()) throw EPrinter("Printer index out of range");
    FIndex = Value;
    UpdateDevice();
}

void TPrinter::CheckPrinter() const {
    if (FPrinters->Count() == 0) throw EPrinter("There is no default printer currently selected");
}

void TPrinter::CheckPrinting(bool Wanted) const {
    if (FPrinting == Wanted) return;
    throw EPrinter(Wanted ? "Printer is not currently printing" : "Printing in progress");
}

TPrinterOrientation TPrinter::Orientation() const {
    CheckPrinter();
    return FOrientation;
}

void TPrinter::SetOrientation(TPrinterOrientation Value) {
    CheckPrinter();
    CheckPrinting(false);
    if (FOrientation == Value) return;
    FOrientation = Value;
    UpdateDevice();
}

// Page metrics of the current printer go into the DC, where GetDeviceCaps finds them.
void TPrinter::UpdateDevice() {
    const TPrintModule* module = PrintModule();
    // Without a printer or the module, the DC keeps the metrics it had.
    if (FPrinters->Count() == 0 || !module) return;
    int width = 0, height = 0, dpi = 0;
    module->PageMetrics(SetupOf(FPrinters->Strings(PrinterIndex()), FOrientation, 0), width, height, dpi);
    // Width and height are kept at 1 or more, since StartPage creates the page bitmap from these
    // values.
    SetPrinterDeviceCaps(FDC, std::max(1, width), std::max(1, height), dpi, dpi);
}

int TPrinter::PageWidth() const {
    CheckPrinter();
    return GetDeviceCaps(FDC, HORZRES);
}

int TPrinter::PageHeight() const {
    CheckPrinter();
    return GetDeviceCaps(FDC, VERTRES);
}

HDC TPrinter::Handle() {
    CheckPrinter();
    return FDC;
}

TCanvas* TPrinter::Canvas() {
    CheckPrinter();
    if (!FCanvas->HandleAllocated()) FCanvas->SetHandle(FDC);
    // Set on each call, because another printer may have brought another resolution since the last
    // one.
    FCanvas->Font()->PixelsPerInch = GetDeviceCaps(FDC, LOGPIXELSY);
    return FCanvas.get();
}

void TPrinter::StartPage() {
    ++FPageNumber;
    // One bitmap serves the whole job. It is created on the first page, and the DC's former bitmap
    // is kept for EndJob to put back.
    if (!FPage) {
        FPage = CreateCompatibleBitmap(nullptr, GetDeviceCaps(FDC, HORZRES), GetDeviceCaps(FDC, VERTRES));
        // The canvas lets go of its tools so the page can be swapped in.
        FCanvas->Refresh();
        FOldBitmap = SelectObject(FDC, FPage);
    }
    // The bitmap still holds the previous page, so it is cleared for each new one.
    GdiBitmapOf(FPage)->image.fill(Qt::white);
}

void TPrinter::FinishPage() {
    FCanvas->Refresh();
    // Pending drawing has to reach the bitmap before its image is read.
    GdiFlush();
    const QImage& image = GdiBitmapOf(FPage)->image;
    Module().DrawPage(FJob->job, image);
}

void TPrinter::BeginDoc() {
    CheckPrinter();
    CheckPrinting(false);
    // The job stays local until the module has accepted it. If the start throws, FPrinting is
    // still false and BeginDoc can be called again.
    auto job = std::make_unique<TJob>();
    job->name = FPrinters->Strings(PrinterIndex());
    int number = 0;
    if (Source() == TSource::Pdf) {
        number = ++Seam().jobCount;
        QDir().mkpath(ToQString(Seam().pdfFolder));
    }
    QString file;
    int dpi = 0;
    job->job = Module().BeginJob(SetupOf(job->name, FOrientation, number), ToQString(Title), QStringLiteral("KW4170"), file, dpi);
    if (!job->job) throw EPrinter("Cannot start printing on " + job->name);
    job->file = FromQString(file);
    job->dpiX = job->dpiY = dpi;
    FJob = std::move(job);
    FPrinting = true;
    FAborted = false;
    FPageNumber = 0;
    // The hourglass shows for the whole job.
    if (Screen) {
        FSavedCursor = Screen->Cursor();
        Screen->SetCursor(crHourGlass);
    }
    // Attaches the canvas to the DC before StartPage selects the page into it.
    Canvas();
    StartPage();
}

void TPrinter::NewPage() {
    CheckPrinting(true);
    // The finished page must be drawn into the job before the module moves on to the next one.
    FinishPage();
    Module().NewPage(FJob->job);
    StartPage();
}

void TPrinter::EndDoc() {
    CheckPrinting(true);
    FinishPage();
    EndJob(false);
}

void TPrinter::Abort() {
    CheckPrinting(true);
    EndJob(true);
}

void TPrinter::EndJob(bool Aborted) {
    Module().EndJob(FJob->job, Aborted);
    TPrintJobRecord record;
    record.Printer = FJob->name;
    record.Title = Title;
    // Counts the pages started: BeginDoc and two NewPage calls give 3. An aborted job includes the
    // page it was on.
    record.Pages = FPageNumber;
    record.PageWidth = GetDeviceCaps(FDC, HORZRES);
    record.PageHeight = GetDeviceCaps(FDC, VERTRES);
    record.PixelsPerInchX = FJob->dpiX;
    record.PixelsPerInchY = FJob->dpiY;
    record.Orientation = FOrientation;
    record.Aborted = Aborted;
    record.OutputFile = FJob->file;
    // An aborted job leaves no partial file, though its record still names it.
    if (Aborted && !FJob->file.IsEmpty()) QFile::remove(ToQString(FJob->file));
    FJob.reset();
    FCanvas->Refresh();
    // The page must be out of the DC before it is deleted. Clearing FPage makes the next job
    // create a bitmap at the size then in force.
    SelectObject(FDC, FOldBitmap);
    FOldBitmap = nullptr;
    DeleteObject(FPage);
    FPage = nullptr;
    FPrinting = false;
    FAborted = Aborted;
    if (Screen) Screen->SetCursor(FSavedCursor);
    Seam().jobs.push_back(record);
}

TPrinter* Printer() {
    if (!gPrinter) gPrinter = new TPrinter;
    return gPrinter;
}

void UseSystemPrinters() {
    Seam().source = TSource::System;
    ResetPrinter();
}

void UseNoPrinters() {
    Seam().source = TSource::None;
    ResetPrinter();
}

void UsePdfPrinter(const AnsiString& Name, const AnsiString& Folder, int PixelsPerInch) {
    UsePdfPrinters({{Name, PixelsPerInch}}, Folder);
}

void UsePdfPrinters(const std::vector<TPdfPrinter>& Printers, const AnsiString& Folder) {
    Seam().source = TSource::Pdf;
    Seam().pdfPrinters = Printers;
    // Resolutions below 1 are raised to 1, in the seam's own copy of the list.
    for (TPdfPrinter& p : Seam().pdfPrinters) p.PixelsPerInch = std::max(1, p.PixelsPerInch);
    Seam().pdfFolder = Folder;
    ResetPrinter();
}

std::vector<TPrintJobRecord> PrintJobs() { return Seam().jobs; }
void ClearPrintJobs() { Seam().jobs.clear(); }
