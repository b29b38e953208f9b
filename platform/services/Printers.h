// Printers: the printer object (Printer()): the list of printers, the current
// one, orientation, page metrics in device pixels and the print job, whose
// canvas is one of our device contexts holding the page; each finished page is
// rendered into the job's PDF, which goes to the printer (CUPS) at the end.
//
// Which printers exist is a seam: the system's CUPS destinations for a person
// at a screen, none on the offscreen platform (CI), or one PDF printer that
// writes each job to a file; every job is recorded either way.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/System.h"
#include "platform/win/DialogService.h"   // TPrinterOrientation

#include <memory>
#include <vector>

// Raised when there is no printer to ask, and by misuse of the job calls.
class EPrinter : public Exception {
public:
    using Exception::Exception;
};

struct TPrintJobRecord {
    AnsiString Printer;
    AnsiString Title;
    int Pages = 0;
    int PageWidth = 0, PageHeight = 0;          // device pixels
    int PixelsPerInchX = 0, PixelsPerInchY = 0;
    TPrinterOrientation Orientation = poPortrait;
    bool Aborted = false;
    AnsiString OutputFile;   // the PDF printer's file ("" for system printers)
};

class TPrinter : public TObject {
public:
    TPrinter();
    ~TPrinter() override;
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Printer names; PrinterIndex -1 means the default printer.
    TStrings* Printers() const { return FPrinters.get(); }
    int PrinterIndex() const;
    void SetPrinterIndex(int Value);
    // Reads the list of printers again (keeps the current one when it still exists).
    void Refresh();
    bool HasPrinter() const { return FPrinters->Count() > 0; }

    TPrinterOrientation Orientation() const;
    void SetOrientation(TPrinterOrientation Value);
    int PageWidth() const;
    int PageHeight() const;
    int PageNumber() const { return FPageNumber; }
    // A device context of the current printer: GetDeviceCaps answers its
    // resolution and page size, and while printing it draws on the page.
    TCanvas* Canvas();
    HDC Handle();

    AnsiString Title;
    void BeginDoc();
    void NewPage();
    void EndDoc();
    void Abort();
    bool Printing() const { return FPrinting; }
    bool Aborted() const { return FAborted; }

private:
    struct TJob;
    void CheckPrinter() const;
    void CheckPrinting(bool Wanted) const;
    void UpdateDevice();
    void StartPage();
    void FinishPage();
    void EndJob(bool Aborted);
    std::unique_ptr<TStrings> FPrinters;
    int FIndex = -1;
    TPrinterOrientation FOrientation = poPortrait;
    std::unique_ptr<TCanvas> FCanvas;
    HDC FDC = nullptr;
    HBITMAP FPage = nullptr;
    HGDIOBJ FOldBitmap = nullptr;
    std::unique_ptr<TJob> FJob;
    bool FPrinting = false;
    bool FAborted = false;
    int FPageNumber = 0;
    int FSavedCursor = 0;
};

// The program's printer object.
TPrinter* Printer();

// --- the printer seam ----------------------------------------------------------
// The system's printers (the default outside the offscreen platform).
void UseSystemPrinters();
// No printer at all (the default on the offscreen platform).
void UseNoPrinters();
// One printer named Name that writes job n to "<Folder>/job<n>.pdf" at the
// given resolution on A4 paper.
void UsePdfPrinter(const AnsiString& Name, const AnsiString& Folder, int PixelsPerInch = 150);
// Several such printers, in this order, each at its own resolution; the jobs
// of all of them are numbered in one row in Folder.
struct TPdfPrinter {
    AnsiString Name;
    int PixelsPerInch = 150;
};
void UsePdfPrinters(const std::vector<TPdfPrinter>& Printers, const AnsiString& Folder);
// Every job ended or aborted since the last ClearPrintJobs.
std::vector<TPrintJobRecord> PrintJobs();
void ClearPrintJobs();
