// The floor of the start-up benchmark: a bare Qt widgets program, built
// apart from the tester program's libraries, that shows one window of the
// screen's working size (maximised, like the main window) and answers at its
// first paint with its peak resident memory and processor time, as
// bench_startup's roles do.
//
//   bench_startup_floor FD
#include "BenchProcess.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Qt fills a window's background before its paint event: the whole window
// is drawn, as the program's main window is.
class PaintedWidget : public QWidget {
public:
    bool Painted = false;

protected:
    void paintEvent(QPaintEvent*) override { Painted = true; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const int fd = std::atoi(argv[1]);
    QApplication app(argc, argv);
    PaintedWidget w;
    w.setWindowTitle("floor");
    // Without a window manager nothing would carry out the maximising.
    if (QScreen* screen = QGuiApplication::primaryScreen()) w.setGeometry(screen->availableGeometry());
    w.showMaximized();
    while (!w.Painted) app.processEvents(QEventLoop::WaitForMoreEvents);
    const std::string text = std::to_string(PeakResidentKiB()) + " 0 " + std::to_string(CpuMs()) + "\n";
    (void)!write(fd, text.data(), text.size());
    close(fd);
    std::_Exit(0);
}
