// The series list box: rows in step with the chart, columns and check
// toggling, radio style, deleting one or several series, renaming, moving,
// the colour double click, the in-place title editor and the gallery hooks.
#include "chart/editors/dialogs/PlotLisB.h"

#include "chart/engine/PlotSeries.h"
#include "chart/series/PlotBar.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/WinUser.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The using declarations make KeyUp and MouseDown public here, so the tests can call these
// handlers directly with a key or a point of their own.
class TestList : public TChartListBox {
public:
    using TChartListBox::TChartListBox;
    using TChartListBox::KeyUp;
    using TChartListBox::MouseDown;
};

// Writes four different events into one log, so a test can compare their order as well as their
// number. Removed logs no name, so a test sees how many series went but not which.
struct Seen : TObject {
    std::vector<std::string> log;
    void Active(TObject*, TChartSeries* s) { log.push_back("active " + std::string(s->Name().c_str())); }
    void Colour(TObject*, TChartSeries* s) { log.push_back("colour " + std::string(s->Name().c_str())); }
    void Removed(TObject*, TChartSeries* s) { log.push_back("removed"); }
    void Order(TObject*, TChartSeries* a, TChartSeries* b) {
        log.push_back("order " + std::string(a->Name().c_str()) + " " + b->Name().c_str());
    }
};

// Puts a third line series, Series4, into the fixture's chart and attaches a list box to it, so
// the tests start with three rows. The form owns the list; the events report to seen and the
// second string list is other.
class ListBoxTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        s3b = AddLine(chart, "Series4");
        FForm->Show();
        list = new TestList(FForm);
        list->SetParent(FForm);
        list->SetBounds(0, 0, 300, 200);
        list->OnChangeActive = TNotifySeriesEvent(&seen, &Seen::Active);
        list->OnChangeColor = TNotifySeriesEvent(&seen, &Seen::Colour);
        list->OnRemovedSeries = TNotifySeriesEvent(&seen, &Seen::Removed);
        list->OnChangeOrder = TListChangeOrderEvent(&seen, &Seen::Order);
        // The events and the second list are set before the chart is given, so the first filling
        // reaches other too. Attaching the chart logs nothing: MovingRowsSwapsTheSeries still
        // expects an empty log after its first moves.
        list->OtherItems = &other;
        list->SetChart(chart);
    }
    // Returns the row texts and checks the pairing on the way: row i must stand for series i of
    // the chart, and OtherItems must have as many entries as the list. The checks do not stop the
    // test, so the texts come back even when one fails.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (int i = 0; i < list->Items()->Count(); ++i) {
            out.push_back(list->Items()->Strings(i).c_str());
            EXPECT_EQ(list->Series(i), chart->Series(i));
        }
        EXPECT_EQ(other.Count(), list->Items()->Count());
        return out;
    }
    // A press in row Row at x.
    void Press(int Row, int X, TShiftState Shift = {}) {
        // The handler is called directly and no real click is made, so the row is made current by
        // hand first. The y is the middle of the row, so only X decides which column is hit.
        list->SetItemIndex(Row);
        const TRect r = list->ItemRect(Row);
        list->MouseDown(mbLeft, Shift, X, (r.Top + r.Bottom) / 2);
    }
    void DoubleClick(int Row, int X) {
        // DblClick takes no position, so the press before it is what tells the list which column
        // was meant.
        Press(Row, X);
        list->SetSelected(Row, true);
        list->DblClick();
    }
    TLineSeries* s3b = nullptr;
    TestList* list = nullptr;
    TStringList other;
    Seen seen;
};

TEST_F(ListBoxTest, RowsFollowTheChart) {
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Series1", "Series2", "Series4"}));
    EXPECT_EQ(list->ItemHeight(), 24);
    EXPECT_TRUE(list->MultiSelect());
    // Attaching the chart selects the first series without any call from the test.
    EXPECT_EQ(list->SelectedSeries(), s1);
    // A title takes the place of the name in the row, and the list follows the change without
    // being told. SetNames(true) below brings the name back while the title stays set.
    s2->SetTitle("Voltage");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Series1", "Voltage", "Series4"}));
    TLineSeries* added = AddLine(chart, "Series5");
    EXPECT_EQ(Rows().size(), 4u);
    // RemoveSeries takes the series out without freeing it, so the test deletes it itself. Only
    // the removal is logged; adding the series left no entry.
    chart->RemoveSeries(added);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Series1", "Voltage", "Series4"}));
    EXPECT_EQ(seen.log, (std::vector<std::string>{"removed"}));
    delete added;
    list->SetNames(true);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Series1", "Series2", "Series4"}));
    // Freeing the chart empties and detaches the list.
    delete chart;
    // The pointer is cleared so that nothing after this reaches the freed chart.
    chart = nullptr;
    EXPECT_EQ(list->Items()->Count(), 0);
    EXPECT_EQ(list->Chart(), nullptr);
}

TEST_F(ListBoxTest, ColumnsAndTheActiveCheck) {
    struct Case {
        bool icon, check, colour;
        int checkLeft, colourLeft, titleLeft;
    };
    // Each column starts where the shown ones before it end: the icon takes 26 pixels, the check
    // 16 and the colour 26. With all three the title starts at 26 + 16 + 26 = 68; without the icon
    // it starts at 16 + 26 = 42. A hidden column takes no room, so its left edge is that of the
    // next one.
    for (const Case& c : {Case{true, true, true, 26, 42, 68}, Case{false, true, true, 0, 16, 42},
                          Case{false, false, true, 0, 0, 26}, Case{true, true, false, 26, 42, 42}}) {
        list->SetShowSeriesIcon(c.icon);
        list->SetShowActiveCheck(c.check);
        list->SetShowSeriesColor(c.colour);
        EXPECT_EQ(list->SectionLeft(clsActive), c.checkLeft);
        EXPECT_EQ(list->SectionLeft(clsColor), c.colourLeft);
        EXPECT_EQ(list->SectionLeft(clsTitle), c.titleLeft);
    }
    // Without the icon the check column runs from 0 to 16, so x 5 falls on it and x 30 lies beyond
    // it.
    list->SetShowSeriesIcon(false);
    list->SetShowActiveCheck(true);
    Press(1, 5);
    EXPECT_FALSE(s2->Active());
    Press(1, 5);
    EXPECT_TRUE(s2->Active());
    // Each toggle is told once, switching off as well as on.
    EXPECT_EQ(seen.log, (std::vector<std::string>{"active Series2", "active Series2"}));
    Press(1, 30);  // on the colour: no toggle
    EXPECT_TRUE(s2->Active());
    FlushPaint();  // every row draws
}

// The row under the mouse wherever the mouse is: on a row, below the last
// row, outside the list; and an empty list has no item index.
TEST_F(ListBoxTest, TheRowUnderTheMouse) {
    Application->ProcessMessages();
    struct Case {
        int x, y;  // client point
        int row;
    };
    const TRect second = list->ItemRect(1);
    // Rows are 24 high, so three of them end at 72 and y 82 is below the last. The last point is
    // level with the first row but left of the list. Both give -1, and the point is still filled
    // in.
    for (const Case& c : {Case{40, second.Top + 3, 1}, Case{200, 2, 0}, Case{40, second.Top + 3 + 24, 2},
                          Case{40, 3 * 24 + 10, -1}, Case{-20, 10, -1}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const TPoint screen = list->ClientToScreen(TPoint(c.x, c.y));
        InputMouseMove(POINT{screen.x, screen.y});
        Application->ProcessMessages();
        // Starts at a point no case uses, so a call that left it unwritten would fail the two
        // checks on it.
        TPoint at(-99, -99);
        EXPECT_EQ(list->SeriesAtMousePos(at), c.row);
        EXPECT_EQ(at.x, c.x);
        EXPECT_EQ(at.y, c.y);
    }
    list->SetItemIndex(1);
    delete chart;
    chart = nullptr;
    EXPECT_EQ(list->Items()->Count(), 0);
    // The index was 1 before the chart went, so it must drop to -1 and not stay on a row that is
    // gone.
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(list->SelectedSeries(), nullptr);
}

// The icon column shows each row's type picture at the row's top: ink where
// the column would otherwise be the list's colour, the same for two series of
// one type and another for a series of another type.
TEST_F(ListBoxTest, TheIconColumnShowsTheTypePicture) {
    auto* bar = new TBarSeries(FForm);
    bar->SetName("Bars");
    // The bar series is added last and so becomes row 3, below the three line series.
    chart->AddSeries(bar);
    Settle();
    // Reads a square of 16 by 16 pixels from the window at the row's top and the icon column's
    // left edge, so pictures of different rows can be compared pixel by pixel.
    auto icon = [&](int row) {
        const TRect r = list->ItemRect(row);
        std::vector<COLORREF> pixels;
        for (int y = r.Top; y < r.Top + 16; ++y)
            for (int x = list->SectionLeft(clsIcon); x < list->SectionLeft(clsIcon) + 16; ++x)
                pixels.push_back(GetWindowPixel(list->Handle(), x, y));
        return pixels;
    };
    const auto line = icon(0), bars = icon(3);
    const COLORREF back = static_cast<COLORREF>(ColorToRGB(list->Color()));
    int ink = 0;
    // Counts the pixels that are neither the list's colour nor white, so an empty column or a
    // blank white picture gives 0 and fails.
    for (COLORREF p : line) ink += p != back && p != 0xFFFFFF;
    EXPECT_GT(ink, 12);
    EXPECT_EQ(icon(1), line);
    EXPECT_NE(bars, line);
}

TEST_F(ListBoxTest, RadioStyleKeepsOneActiveSeries) {
    list->SetCheckStyle(cbsRadio);
    // Setting the style is enough to leave only the first series active, before any click.
    EXPECT_EQ(std::vector<bool>({s1->Active(), s2->Active(), s3b->Active()}), std::vector<bool>({true, false, false}));
    // With all columns shown the check runs from 26 to 42, so x 30 is on it. Activating the third
    // series switches the first one off.
    Press(2, 30);
    EXPECT_EQ(std::vector<bool>({s1->Active(), s2->Active(), s3b->Active()}), std::vector<bool>({false, false, true}));
}

TEST_F(ListBoxTest, DeletingAsksThenFreesEverySelectedSeries) {
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerMessageBox([](const TMessageBoxRequest& r) {
            // With several rows selected the question uses a general text; with one row, as
            // further down, it names the series.
            EXPECT_EQ(r.Text, "Delete (Selected Series) ?");
            return mrYes;
        });
        list->SetSelected(0, true);
        list->SetSelected(2, true);
        EXPECT_TRUE(list->DeleteSeries());
    }
    EXPECT_EQ(chart->SeriesCount(), 1);
    // Rows 0 and 2 go in one call, and the series between them is kept. This would fail if the
    // second deletion used an index that the first had shifted.
    EXPECT_EQ(chart->Series(0), s2);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Series2"}));
    EXPECT_EQ(seen.log, (std::vector<std::string>{"removed", "removed"}));
    // The list freed this series, so the fixture's pointer must not be used again.
    s1 = nullptr;
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerMessageBox([](const TMessageBoxRequest& r) {
            EXPECT_EQ(r.Text, "Delete Series2 ?");
            return mrNo;
        });
        list->SetSelected(0, true);
        // Answering No returns false and leaves the chart as it was.
        EXPECT_FALSE(list->DeleteSeries());
    }
    EXPECT_EQ(chart->SeriesCount(), 1);
    // Without asking, the Delete key frees it.
    list->AskDelete = false;
    list->SetSelected(0, true);
    Word key = VK_DELETE;
    list->KeyUp(key, {});
    EXPECT_EQ(chart->SeriesCount(), 0);
    EXPECT_EQ(list->Items()->Count(), 0);
    s2 = nullptr;
}

TEST_F(ListBoxTest, RenamingThroughTheDialog) {
    struct Case {
        const char* answer;
        bool ok;
        const char* title;
        bool changed;
    };
    // The cases run in order on one series, each starting from the title the last one left. Typing
    // the series' own name clears the title "Current" and counts as a change. The empty answer
    // then finds the title already empty and returns false, as a cancelled dialog does.
    for (const Case& c : {Case{"Current", true, "Current", true}, Case{"Series1", true, "", true},
                          Case{"", true, "", false}, Case{"Other", false, "", false}}) {
        SCOPED_TRACE(c.answer);
        ScriptedDialogs dialogs;
        dialogs.AnswerInputQuery([&](TInputQueryRequest& r) {
            EXPECT_EQ(r.Caption, "Change Series Title");
            r.Value = c.answer;
            return c.ok;
        });
        list->SetItemIndex(0);
        EXPECT_EQ(list->RenameSeries(), c.changed);
        EXPECT_EQ(s1->Title(), c.title);
    }
}

TEST_F(ListBoxTest, MovingRowsSwapsTheSeries) {
    list->SetItemIndex(0);
    // The first row cannot go up nor the last one down, and neither attempt sends an order event.
    list->MoveCurrentUp();
    list->SetItemIndex(2);
    list->MoveCurrentDown();
    EXPECT_TRUE(seen.log.empty());
    list->SetItemIndex(0);
    list->MoveCurrentDown();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Series2", "Series1", "Series4"}));
    // The selection moves along with the series, from row 0 to row 1. The event names the moved
    // series first, then the one it changed places with.
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(seen.log, (std::vector<std::string>{"order Series1 Series2"}));
    // Dropping row 1 onto row 2.
    list->SetItemIndex(1);
    const TRect r = list->ItemRect(2);
    list->DragDrop(list, 100, (r.Top + r.Bottom) / 2);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Series2", "Series4", "Series1"}));
    // Starts as true, so the refusal must come from DragOver itself: a drag from another control
    // than the list is not taken.
    bool accept = true;
    list->DragOver(FForm, 10, 10, dsDragMove, accept);
    EXPECT_FALSE(accept);
}

TEST_F(ListBoxTest, DoubleClickOnTheColourEditsIt) {
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerColor(true, clBlue);
        // With all columns shown the colour runs from 42 to 68, so x 50 is on it.
        DoubleClick(0, 50);
    }
    EXPECT_EQ(s1->SeriesColor(), clBlue);
    EXPECT_EQ(seen.log, (std::vector<std::string>{"colour Series1"}));
    // A series coloured point by point: nothing asked, nothing changed.
    s2->SetColorEachPoint(true);
    {
        ScriptedDialogs dialogs;
        DoubleClick(1, 50);
    }
    // Still only the entry of the first double click.
    EXPECT_EQ(seen.log.size(), 1u);
}

TEST_F(ListBoxTest, TheInPlaceEditorStoresTheTitle) {
    list->SetItemIndex(1);
    Word f2 = VK_F2;
    list->KeyUp(f2, {});
    ASSERT_NE(list->Editor(), nullptr);
    EXPECT_TRUE(list->Editor()->Visible());
    // Without a title the editor starts with the series' name.
    EXPECT_EQ(list->Editor()->Text(), "Series2");
    // The same text as the name is stored as a title here, whereas RenameSeries clears the title
    // for it.
    list->Editor()->SetText("Series2");
    Word enter = VK_RETURN;
    list->Editor()->OnKeyDown(list->Editor(), enter, TShiftState{});
    EXPECT_FALSE(list->Editor()->Visible());
    EXPECT_EQ(s2->Title(), "Series2");  // stored as typed
    list->ShowEditor();
    list->Editor()->SetText("Dropped");
    Word esc = VK_ESCAPE;
    list->Editor()->OnKeyDown(list->Editor(), esc, TShiftState{});
    // Escape closes the edit without storing "Dropped", so the title from the Enter key stays.
    EXPECT_EQ(s2->Title(), "Series2");
}

// Acts as the gallery: it puts the new series into the chart itself and returns it, and
// AddSeriesGallery then selects it.
TChartSeries* AddFromGallery(TComponent*, TCustomChart* c, TChartSeries*) {
    auto* s = new TLineSeries(c->Owner());
    s->SetName("Added");
    c->AddSeries(s);
    return s;
}
// The series comes by reference because changing its type puts another object in its place, and
// the caller must get the new pointer.
TClass ChangeToPoints(TComponent*, TChartSeries*& s) {
    ChangeSeriesType(s, TPointSeries::StaticClass());
    return TPointSeries::StaticClass();
}

TEST_F(ListBoxTest, TheGalleryHooksAddAndChangeSeries) {
    // The hooks are global, so their values are kept here and put back at the end for the tests
    // that follow.
    const TPlotAddGalleryProc add = PlotAddGalleryProc;
    const TPlotChangeGalleryProc change = PlotChangeGalleryProc;
    PlotAddGalleryProc = nullptr;
    EXPECT_EQ(list->AddSeriesGallery(), nullptr);  // no gallery
    PlotAddGalleryProc = AddFromGallery;
    PlotChangeGalleryProc = ChangeToPoints;
    TChartSeries* added = list->AddSeriesGallery();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(list->SelectedSeries(), added);
    EXPECT_EQ(Rows().size(), 4u);
    // The added series was left selected. It is deselected so that only rows 0 and 1 change type,
    // and row 2 shows that an unselected series keeps its own.
    list->SetSelected(3, false);
    list->SetSelected(0, true);
    list->SetSelected(1, true);
    list->ChangeTypeSeries();
    EXPECT_NE(dynamic_cast<TPointSeries*>(chart->Series(0)), nullptr);
    EXPECT_NE(dynamic_cast<TPointSeries*>(chart->Series(1)), nullptr);
    EXPECT_EQ(dynamic_cast<TPointSeries*>(chart->Series(2)), nullptr);
    PlotAddGalleryProc = add;
    PlotChangeGalleryProc = change;
    // The type change replaced both objects, so the old pointers are dropped.
    s1 = s2 = nullptr;
}

}  // namespace

namespace {

struct Refreshes : TObject {
    int count = 0;
    void Refresh(TObject*) { ++count; }
};

// A selection the user changes, with a click on a row or with the arrow
// keys, is told through OnRefresh as one the list makes itself: once per
// change, and not for a click that leaves it as it was.
TEST_F(ListBoxTest, ASelectionTheUserChangesIsTold) {
    Refreshes seenRefresh;
    // Hooked after SetUp has filled the list, so the selection made there is not counted.
    list->OnRefresh = TNotifyEvent(&seenRefresh, &Refreshes::Refresh);
    Settle();
    const TRect third = list->ItemRect(2);
    // This click goes through real input, unlike Press. At x 150 it is past the check and colour
    // columns and only selects the row.
    userinput::ClickAt(list, TPoint(150, (third.Top + third.Bottom) / 2));
    ASSERT_EQ(list->SelectedSeries(), s3b);
    EXPECT_EQ(seenRefresh.count, 1) << "a click on a row";
    FNow += 2000;
    userinput::ClickAt(list, TPoint(150, (third.Top + third.Bottom) / 2));
    EXPECT_EQ(seenRefresh.count, 1) << "a click that changes nothing";
    FNow += 2000;
    userinput::PressKey(VK_UP);
    ASSERT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(seenRefresh.count, 2) << "the Up key";
}

}  // namespace
