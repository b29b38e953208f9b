// Printers: the printer object over Qt's printing. Pages are drawn by our
// device contexts into a page bitmap at the printer's resolution and handed to
// QPrinter one by one; the PDF printer seam writes the same pages to a file.
#include "platform/services/Printers.h"

#include "platform/win/DialogService.h"
#include "platform/win/Forms.h"
#include "platform/gdi/GdiPrivate.h"
#include "platform/gdi/WinGdi.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace {

enum class TSource { Default, System, None, Pdf };

struct TSeam {
    TSource source = TSource::Default;
    AnsiString pdfName, pdfFolder;
    int pdfDpi = 150;
    int jobCount = 0;
    std::vector<TPrintJobRecord> jobs;
};

TSeam& Seam() {
    static TSeam* seam = new TSeam;
    return *seam;
}

TSource Source() {
    TSource s = Seam().source;
    if (s != TSource::Default) return s;
    // Nobody prints from a screen nobody sees: CI starts without printers.
    return DialogsUnattended() ? TSource::None : TSource::System;
}

// The resolution pages are drawn at for a system printer.
constexpr int kSystemDpi = 300;

QString Q(const AnsiString& s) { return QString::fromStdString(s.ToUtf8()); }
AnsiString A(const QString& s) { return AnsiString::FromUtf8(s.toStdString()); }

TPrinter* gPrinter = nullptr;

void ResetPrinter() {
    if (gPrinter && !gPrinter->Printing()) gPrinter->Refresh();
}

// Sets up a QPrinter for the named printer of the current source.
void Configure(QPrinter& P, const AnsiString& Name, TPrinterOrientation Orientation, int JobNumber) {
    if (Source() == TSource::Pdf) {
        P.setOutputFormat(QPrinter::PdfFormat);
        P.setFullPage(true);
        P.setPageSize(QPageSize(QPageSize::A4));
        P.setResolution(Seam().pdfDpi);
        if (JobNumber > 0)
            P.setOutputFileName(QDir(Q(Seam().pdfFolder)).filePath(QStringLiteral("job%1.pdf").arg(JobNumber)));
    } else {
        P.setPrinterName(Q(Name));
        P.setResolution(kSystemDpi);
    }
    P.setPageOrientation(Orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

}  // namespace

struct TPrinter::TJob {
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    AnsiString name;
    AnsiString file;
    int dpiX = 0, dpiY = 0;
};

TPrinter::TPrinter() : FPrinters(new TStringList), FCanvas(new TCanvas) {
    FDC = CreateCompatibleDC(nullptr);
    Refresh();
}

TPrinter::~TPrinter() {
    if (FPrinting) {
        try {
            Abort();
        } catch (...) {
        }
    }
    FCanvas->SetHandle(nullptr);
    if (FOldBitmap) SelectObject(FDC, FOldBitmap);
    if (FPage) DeleteObject(FPage);
    DeleteDC(FDC);
    if (gPrinter == this) gPrinter = nullptr;
}

void TPrinter::Refresh() {
    AnsiString current = FIndex >= 0 && FIndex < FPrinters->Count() ? FPrinters->Strings(FIndex) : AnsiString();
    FPrinters->Clear();
    switch (Source()) {
    case TSource::Pdf: FPrinters->Add(Seam().pdfName); break;
    case TSource::System:
        for (const QString& n : QPrinterInfo::availablePrinterNames()) FPrinters->Add(A(n));
        break;
    default: break;
    }
    FIndex = current.IsEmpty() ? -1 : FPrinters->IndexOf(current);
    UpdateDevice();
}

int TPrinter::PrinterIndex() const {
    if (FPrinters->Count() == 0) return -1;
    if (FIndex >= 0) return FIndex;
    if (Source() == TSource::System) {
        int i = FPrinters->IndexOf(A(QPrinterInfo::defaultPrinterName()));
        if (i >= 0) return i;
    }
    return 0;
}

void TPrinter::SetPrinterIndex(int Value) {
    CheckPrinting(false);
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
    if (FPrinters->Count() == 0) return;
    QPrinter p(QPrinter::HighResolution);
    Configure(p, FPrinters->Strings(PrinterIndex()), FOrientation, 0);
    QRect page = p.pageLayout().paintRectPixels(p.resolution());
    if (page.isEmpty()) page = p.pageLayout().fullRectPixels(p.resolution());
    SetPrinterDeviceCaps(FDC, std::max(1, page.width()), std::max(1, page.height()), p.resolution(), p.resolution());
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
    FCanvas->Font()->PixelsPerInch = GetDeviceCaps(FDC, LOGPIXELSY);
    return FCanvas.get();
}

void TPrinter::StartPage() {
    ++FPageNumber;
    if (!FPage) {
        FPage = CreateCompatibleBitmap(nullptr, GetDeviceCaps(FDC, HORZRES), GetDeviceCaps(FDC, VERTRES));
        // The canvas lets go of its tools so the page can be swapped in.
        FCanvas->Refresh();
        FOldBitmap = SelectObject(FDC, FPage);
    }
    GdiBitmapOf(FPage)->image.fill(Qt::white);
}

void TPrinter::FinishPage() {
    FCanvas->Refresh();
    GdiFlush();
    const QImage& image = GdiBitmapOf(FPage)->image;
    FJob->painter.drawImage(QRect(0, 0, image.width(), image.height()), image);
}

void TPrinter::BeginDoc() {
    CheckPrinter();
    CheckPrinting(false);
    auto job = std::make_unique<TJob>();
    job->name = FPrinters->Strings(PrinterIndex());
    int number = 0;
    if (Source() == TSource::Pdf) {
        number = ++Seam().jobCount;
        QDir().mkpath(Q(Seam().pdfFolder));
    }
    Configure(job->printer, job->name, FOrientation, number);
    job->printer.setDocName(Q(Title));
    job->printer.setCreator(QStringLiteral("KW4170"));
    job->file = A(job->printer.outputFileName());
    job->dpiX = job->dpiY = job->printer.resolution();
    if (!job->painter.begin(&job->printer)) throw EPrinter("Cannot start printing on " + job->name);
    FJob = std::move(job);
    FPrinting = true;
    FAborted = false;
    FPageNumber = 0;
    // The hourglass shows for the whole job.
    if (Screen) {
        FSavedCursor = Screen->Cursor();
        Screen->SetCursor(crHourGlass);
    }
    Canvas();
    StartPage();
}

void TPrinter::NewPage() {
    CheckPrinting(true);
    FinishPage();
    FJob->printer.newPage();
    StartPage();
}

void TPrinter::EndDoc() {
    CheckPrinting(true);
    FinishPage();
    EndJob(false);
}

void TPrinter::Abort() {
    CheckPrinting(true);
    FJob->printer.abort();
    EndJob(true);
}

void TPrinter::EndJob(bool Aborted) {
    if (FJob->painter.isActive()) FJob->painter.end();
    TPrintJobRecord record;
    record.Printer = FJob->name;
    record.Title = Title;
    record.Pages = FPageNumber;
    record.PageWidth = GetDeviceCaps(FDC, HORZRES);
    record.PageHeight = GetDeviceCaps(FDC, VERTRES);
    record.PixelsPerInchX = FJob->dpiX;
    record.PixelsPerInchY = FJob->dpiY;
    record.Orientation = FOrientation;
    record.Aborted = Aborted;
    record.OutputFile = FJob->file;
    if (Aborted && !FJob->file.IsEmpty()) QFile::remove(Q(FJob->file));
    FJob.reset();
    FCanvas->Refresh();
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
    Seam().source = TSource::Pdf;
    Seam().pdfName = Name;
    Seam().pdfFolder = Folder;
    Seam().pdfDpi = std::max(1, PixelsPerInch);
    ResetPrinter();
}

std::vector<TPrintJobRecord> PrintJobs() { return Seam().jobs; }
void ClearPrintJobs() { Seam().jobs.clear(); }
