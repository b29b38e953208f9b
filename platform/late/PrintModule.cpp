// PrintModule: printing over Qt's printing library, in a module loaded on
// first use (see the header). Only Qt is called here.
#include "platform/late/PrintModule.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The resolution pages are drawn at for a system printer.
constexpr int kSystemDpi = 300;

// PageMetrics and BeginJob both set up their printer here, so a page measured with a given setup
// has the size and resolution of the page later drawn with it.
void Configure(QPrinter& p, const TPageSetup& setup) {
    if (setup.Pdf) {
        p.setOutputFormat(QPrinter::PdfFormat);
        // With the full page on, the paint rectangle is the whole sheet and drawing starts at the
        // paper's corner, not inside the margins.
        p.setFullPage(true);
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setResolution(setup.PdfDpi);
        if (!setup.OutputFile.isEmpty()) p.setOutputFileName(setup.OutputFile);
    } else {
        p.setPrinterName(setup.Printer);
        p.setResolution(kSystemDpi);
    }
    p.setPageOrientation(setup.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

QStringList PrinterNames() { return QPrinterInfo::availablePrinterNames(); }
QString DefaultPrinterName() { return QPrinterInfo::defaultPrinterName(); }

void PageMetrics(const TPageSetup& setup, int& width, int& height, int& dpi) {
    QPrinter p(QPrinter::HighResolution);
    Configure(p, setup);
    QRect page = p.pageLayout().paintRectPixels(p.resolution());
    // A layout without a paintable area falls back to the whole sheet, margins included.
    if (page.isEmpty()) page = p.pageLayout().fullRectPixels(p.resolution());
    width = page.width();
    height = page.height();
    dpi = p.resolution();
}

}  // namespace

// The painter is declared after the printer so that it is destroyed first, while its device still
// exists.
struct TPrintJob {
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
};

namespace {

TPrintJob* BeginJob(const TPageSetup& setup, const QString& title, const QString& creator, QString& outputFile,
                    int& dpi) {
    auto* job = new TPrintJob;
    Configure(job->printer, setup);
    job->printer.setDocName(title);
    job->printer.setCreator(creator);
    outputFile = job->printer.outputFileName();
    dpi = job->printer.resolution();
    // On failure the caller gets null and has no job to end, though outputFile and dpi are already
    // filled in.
    if (!job->painter.begin(&job->printer)) {
        delete job;
        return nullptr;
    }
    return job;
}

// One image pixel becomes one device pixel, with no scaling: at 300 dpi an image 600 pixels wide
// covers two inches.
void DrawPage(TPrintJob* job, const QImage& page) {
    job->painter.drawImage(QRect(0, 0, page.width(), page.height()), page);
}

// Needed only between pages, as beginning the painter already opens the first one.
void NewPage(TPrintJob* job) { job->printer.newPage(); }

void EndJob(TPrintJob* job, bool abort) {
    // The abort must come before the painter ends, since ending it completes the job.
    if (abort) job->printer.abort();
    if (job->painter.isActive()) job->painter.end();
    delete job;
}

const TPrintModule gModule{kPrintModuleVersion, &PrinterNames, &DefaultPrinterName, &PageMetrics,
                           &BeginJob,           &DrawPage,     &NewPage,            &EndJob};

}  // namespace

// The loader calls it as a function answering an untyped table.
extern "C" __attribute__((visibility("default"))) const void* KwPrintModule() { return &gModule; }
