// PrintModule: what the printer object asks of the printing module, a library
// of its own loaded when printers are first listed or a page is first set up
// (LateModules), so Qt's printing library is not loaded at every start of the
// program. Both sides are built from this header in one tree; the module uses
// Qt alone, none of our libraries.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

constexpr int kPrintModuleVersion = 1;
constexpr const char* kPrintModuleFile = "kwprint.so";
constexpr const char* kPrintModuleEntry = "KwPrintModule";

// The printer a page is set up for: a system printer by name, or the PDF
// printer (A4, its own resolution) writing to OutputFile.
struct TPageSetup {
    bool Pdf = false;
    QString Printer;
    int PdfDpi = 150;
    bool Landscape = false;
    QString OutputFile;   // the PDF printer's job file; empty to only measure
};

struct TPrintJob;

// The table the module's entry point (kPrintModuleEntry, extern "C",
// taking nothing and answering const void*) points to.
struct TPrintModule {
    int Version;
    QStringList (*PrinterNames)();
    QString (*DefaultPrinterName)();
    // The printable page of the setup in device pixels, and its resolution.
    void (*PageMetrics)(const TPageSetup& setup, int& width, int& height, int& dpi);
    // Starts a job: nullptr when the printer refuses. Answers the file it
    // writes ("" for a system printer) and its resolution.
    TPrintJob* (*BeginJob)(const TPageSetup& setup, const QString& title, const QString& creator,
                           QString& outputFile, int& dpi);
    // Draws a finished page (the page's pixels fill the whole page).
    void (*DrawPage)(TPrintJob* job, const QImage& page);
    void (*NewPage)(TPrintJob* job);
    // Ends the job (abort: the printer drops it) and frees it.
    void (*EndJob)(TPrintJob* job, bool abort);
};
