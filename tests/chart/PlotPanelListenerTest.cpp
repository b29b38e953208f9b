// Listeners of a chart panel (registering, the broadcast of mouse and view
// events, a listener that stops a mouse event) and the export data base
// (stream, file, clipboard).
#include "chart/engine/Chart.h"
#include "chart/engine/PlotProcs.h"

#include "platform/rtl/SysUtils.h"
#include "platform/win/Clipbrd.h"

#include "support/ChartOnAForm.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {
// One delivery to one listener. For an event that is not a mouse event, kind is filled with meDown
// and x and y with 0, so mouse must be checked before the other fields mean anything.
struct Heard {
    std::string who;
    TPlotMouseEventKind kind;
    int x, y;
    bool mouse;
};

// Writes each event it gets to a log shared by the listeners of a test, so the order of entries is
// the order of delivery. The log is held by reference and must outlive the listener.
class Listener : public IPlotEventListener {
public:
    Listener(std::string name, std::vector<Heard>& log, bool cancel = false)
        : FName(std::move(name)), FLog(log), FCancel(cancel) {}
    void PlotEvent(TPlotEvent* Event) override {
        EXPECT_NE(Event->Sender, nullptr);
        auto* mouse = dynamic_cast<TPlotMouseEvent*>(Event);
        FLog.push_back({FName, mouse ? mouse->Event : meDown, mouse ? mouse->X : 0, mouse ? mouse->Y : 0, mouse != nullptr});
        // The flag is set on the sending panel, after this listener's own entry is written and for
        // view events as well as mouse events.
        if (FCancel) Event->Sender->CancelMouse = true;
        // Runs after the entry is in the log, so a callback that removes this listener still
        // leaves a record of the event.
        if (OnEvent) OnEvent();
    }
    std::function<void()> OnEvent;

private:
    std::string FName;
    std::vector<Heard>& FLog;
    bool FCancel;
};
}  // namespace

TEST(PlotPanelListeners, AddOnceRemoveByIdentityAndHoldAReference) {
    TCustomPlotPanel panel(nullptr);
    std::vector<Heard> log;
    auto a = std::make_shared<Listener>("a", log);
    auto b = std::make_shared<Listener>("b", log);
    EXPECT_EQ(panel.Listeners()->Add(a), 0);
    EXPECT_EQ(panel.Listeners()->Add(b), 1);
    // Adding a listener twice gives back the index it already has, here 0, and leaves the count at
    // 2.
    EXPECT_EQ(panel.Listeners()->Add(a), 0);
    EXPECT_EQ(panel.Listeners()->Count(), 2);
    // One reference is the local variable, the other the list's; the repeated Add took no third
    // one.
    EXPECT_EQ(a.use_count(), 2);
    auto stranger = std::make_shared<Listener>("c", log);
    // Remove goes by pointer: an unknown listener gives -1 and changes nothing, a known one gives
    // the index it had.
    EXPECT_EQ(panel.Listeners()->Remove(stranger), -1);
    EXPECT_EQ(panel.Listeners()->Count(), 2);
    EXPECT_EQ(panel.Listeners()->Remove(a), 0);
    EXPECT_EQ(a.use_count(), 1);
    // With "a" gone from index 0, "b" moves down from index 1.
    EXPECT_EQ(panel.Listeners()->Get(0), b);
    panel.RemoveListener(b);
    EXPECT_EQ(panel.Listeners()->Count(), 0);
}

TEST(PlotPanelListeners, MouseAndViewEventsReachTheListenersInOrder) {
    TCustomPlotPanel panel(nullptr);
    std::vector<Heard> log;
    panel.Listeners()->Add(std::make_shared<Listener>("a", log));
    panel.Listeners()->Add(std::make_shared<Listener>("b", log));
    panel.MouseDown(mbLeft, TShiftState{}, 3, 4);
    panel.MouseMove(TShiftState{}, 5, 6);
    panel.MouseUp(mbLeft, TShiftState{}, 7, 8);
    panel.SetView3D(false);
    panel.SetView3D(false);  // no change, no event
    // Four events reach two listeners each, and the repeated SetView3D adds none. Entry 2 * event
    // + listener is the one to look at: log[5] is event 2 (the mouse up) heard by listener 1,
    // hence y = 8.
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log[0].who, "a");
    EXPECT_EQ(log[1].who, "b");
    EXPECT_EQ(log[0].kind, meDown);
    EXPECT_EQ(log[2].kind, meMove);
    EXPECT_EQ(log[2].x, 5);
    EXPECT_EQ(log[4].kind, meUp);
    EXPECT_EQ(log[5].y, 8);
    EXPECT_FALSE(log[6].mouse);
    EXPECT_FALSE(log[7].mouse);
}

TEST(PlotPanelListeners, CancelMouseStopsOnlyMouseEvents) {
    TCustomPlotPanel panel(nullptr);
    std::vector<Heard> log;
    panel.Listeners()->Add(std::make_shared<Listener>("stopper", log, true));
    panel.Listeners()->Add(std::make_shared<Listener>("behind", log));
    panel.MouseDown(mbLeft, TShiftState{}, 1, 1);
    // The broadcast ended at the first listener, so "behind" has no entry.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].who, "stopper");
    log.clear();
    panel.SetView3D(false);
    // The stopper sets CancelMouse during this event too, yet the view event still goes on to the
    // second listener.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].who, "behind");
}

TEST(PlotPanelListeners, AListenerMayRemoveItselfOrAddAnotherDuringABroadcast) {
    TCustomPlotPanel panel(nullptr);
    std::vector<Heard> log;
    auto self = std::make_shared<Listener>("self", log);
    auto late = std::make_shared<Listener>("late", log);
    // The callback is stored inside the listener itself. Capturing the shared pointer there would
    // make the listener keep itself alive, and the expiry check below would fail.
    Listener* raw = self.get();
    self->OnEvent = [&panel, &late, raw] {
        // "late" is added while "self" is still in the list, so the list goes from [self] to
        // [self, late] and then to [late], with "late" at index 0.
        panel.Listeners()->Add(late);
        for (int i = 0; i < panel.Listeners()->Count(); ++i)
            if (panel.Listeners()->Get(i).get() == raw) {
                panel.RemoveListener(panel.Listeners()->Get(i));
                break;
            }
    };
    panel.Listeners()->Add(self);
    // Watches the listener without owning it, so expiry shows that neither the list nor the
    // finished broadcast still holds a reference.
    std::weak_ptr<Listener> watch = self;
    self.reset();  // the list holds the only reference now
    panel.SetView3D(false);
    // The broadcast follows the list as it changed: "late" took the removed
    // listener's place, which was already served.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(watch.expired());
    panel.SetView3D(true);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].who, "late");
}

namespace {
// Follows a chart as the data grid does: on every event it looks at the
// chart's parts.
class PartsReader : public IPlotEventListener {
public:
    std::vector<std::string> heard;
    // While a chart is being destroyed, the cast gives null once its TCustomChart part is gone. A
    // late event would then be recorded as "chart without its parts" instead of touching freed
    // parts.
    void PlotEvent(TPlotEvent* Event) override {
        auto* chart = dynamic_cast<TCustomChart*>(Event->Sender);
        heard.push_back(chart && chart->Legend() && chart->Title() ? "whole chart" : "chart without its parts");
    }
};
}  // namespace

class PlotPanelListenersOnAForm : public ChartOnAForm {};

// Closing the form frees the chart with the series it owns; the listeners
// hear nothing from the chart while it goes.
TEST_F(PlotPanelListenersOnAForm, AChartBeingFreedSendsNoEvents) {
    TChart* chart = NewChartOnForm();
    auto* owned = new TChartSeries(chart);
    chart->AddSeries(owned);
    owned->Add(4);
    auto reader = std::make_shared<PartsReader>();
    chart->Listeners()->Add(reader);
    FForm->Show();
    Settle();
    // Switching to the opposite value makes sure there is a change to report. Exactly one entry
    // also shows that opening the form sent nothing to the reader.
    chart->SetView3D(!chart->View3D());
    ASSERT_EQ(reader->heard, std::vector<std::string>{"whole chart"});
    // Emptied here so that whatever is heard afterwards can come just from the destruction.
    reader->heard.clear();
    delete FForm;
    FForm = nullptr;
    EXPECT_EQ(reader->heard, std::vector<std::string>{});
    EXPECT_EQ(reader.use_count(), 1) << "the chart released its listener";
}

namespace {
// Supplies the text through AsString; the inherited stream, file and clipboard methods are what
// the tests exercise.
class TTextExport : public TPlotExportData {
public:
    explicit TTextExport(AnsiString text) : FText(std::move(text)) {}
    AnsiString AsString() override { return FText; }

private:
    AnsiString FText;
};

// Reads in binary mode so that "\r\n" comes back unchanged. A file that can't be opened gives
// "<missing>", which keeps it apart from an empty file, "".
std::string FileText(const std::string& name) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return "<missing>";
    std::string out;
    char buffer[256];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) out.append(buffer, n);
    std::fclose(f);
    return out;
}
}  // namespace

// A full disk during an export: the old file stays whole and the error says
// which file and why.
TEST(PlotPanelExportData, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    const std::string name = ::testing::TempDir() + "plot_export_data_full.txt";
    {
        std::FILE* f = std::fopen(name.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs("old export", f);
        std::fclose(f);
    }
    TTextExport data(AnsiString(std::string(4096, 'x').c_str()));
    std::string message;
    {
        // The 4096 characters exceed this limit of 100. The limit object lives just for this
        // block, so the checks and the clean-up come after it.
        FileSizeLimit limit(100);
        try {
            data.SaveToFile(name.c_str());
        } catch (const EInOutError& e) {
            message = e.Message.c_str();
        } catch (const Exception& e) {
            // Another exception type is caught as well and marked, so that a failing check prints
            // what was really thrown.
            message = std::string("wrong error: ") + e.Message.c_str();
        }
    }
    EXPECT_NE(message.find(name), std::string::npos) << message;
    EXPECT_NE(message.find("too large"), std::string::npos) << message;
    EXPECT_EQ(FileText(name), "old export");
    std::remove(name.c_str());
}

TEST(PlotPanelExportData, WritesItsTextToStreamFileAndClipboard) {
    const std::string name = ::testing::TempDir() + "plot_export_data.txt";
    TTextExport data("x\ty\r\n1\t2\r\n");
    TMemoryStream stream;
    data.SaveToStream(&stream);
    // Two rows of 5 characters each, for example x, tab, y, CR, LF: no terminating zero and no
    // length is written.
    EXPECT_EQ(stream.Size(), 10);
    data.SaveToFile(name.c_str());
    EXPECT_EQ(FileText(name), "x\ty\r\n1\t2\r\n");
    // The braces matter: with parentheses around AnsiString() this line would declare a function
    // instead of an object.
    TTextExport empty{AnsiString()};
    empty.SaveToFile(name.c_str());
    EXPECT_EQ(FileText(name), "") << "an empty export overwrites with an empty file";
    std::remove(name.c_str());
    data.CopyToClipboard();
    EXPECT_EQ(Clipboard()->AsText(), "x\ty\r\n1\t2\r\n");
    // A path that can't be opened raises the same exception type as a write that fails halfway.
    EXPECT_THROW(data.SaveToFile("/nonexistent-dir/x.txt"), EInOutError);
}
