// The chart editor at the size it opens with: every control of every page a
// user can open lies inside what can be seen of its page, so it can be seen
// and reached without enlarging the window (a tab past the row's end after
// clicking its scroll arrows), and no control hides part of another beside
// it (a label's text under an edit). The editor is opened by its
// entry routines, as a user opens it, on every registered series, function
// and tool class and on the chart itself; each tab of each page control is
// clicked open in turn and its controls measured.
#include "chart/editors/chartpages/PlotAxMaxMin.h"
#include "chart/editors/chartpages/PlotAxisIncr.h"
#include "chart/editors/dialogs/PlotAbout.h"
#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/dialogs/PlotCustomShapeEditor.h"
#include "chart/editors/dialogs/PlotEdiFont.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/dialogs/PlotFormatting.h"
#include "chart/editors/dialogs/PlotGalleryAlternate.h"
#include "chart/editors/dialogs/PlotGally.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/dialogs/PlotPoEdi.h"
#include "chart/editors/dialogs/PlotSelectList.h"
#include "chart/editors/dialogs/PlotShadowEditor.h"
#include "chart/editors/dialogs/PlotSymbolEditor.h"
#include "chart/editors/dialogs/PlotToolsGallery.h"
#include "chart/editors/editor/Editchar.h"
#include "chart/editors/editor/PlotEditCha.h"
#include "chart/editors/editor/PlotEditTools.h"
#include "chart/editors/editor/PlotUnits.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotFunctions.h"
#include "chart/series/PlotBar.h"
#include "chart/tools/PlotTools.h"
#include "platform/gdi/Graphics.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

TRect Intersect(const TRect& a, const TRect& b) {
    return TRect(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                 std::min(a.Bottom, b.Bottom));
}

bool Contains(const TRect& outer, const TRect& inner) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

// The control's client area on the screen.
TRect ScreenClient(const TControl* c) {
    const TPoint o = c->ClientOrigin();
    return TRect(o.x, o.y, o.x + c->ClientWidth(), o.y + c->ClientHeight());
}

// What can be seen of the control's client area: cut by every parent's.
TRect Seen(const TControl* c) {
    TRect r = ScreenClient(c);
    for (const TControl* p = c->Parent(); p; p = p->Parent()) r = Intersect(r, ScreenClient(p));
    return r;
}

std::string Describe(const TControl* c) {
    std::string name = c->Name().IsEmpty() ? std::string(c->ClassName().c_str()) : std::string(c->Name().c_str());
    for (const TControl* p = c->Parent(); p && !dynamic_cast<const TChartEditForm*>(p); p = p->Parent())
        if (!p->Name().IsEmpty()) name = std::string(p->Name().c_str()) + "." + name;
    return name;
}

TControl* FindControl(TWinControl* Parent, const char* Name) {
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        TControl* c = Parent->Controls(i);
        if (c->Name() == Name) return c;
        if (auto* w = dynamic_cast<TWinControl*>(c))
            if (TControl* found = FindControl(w, Name)) return found;
    }
    return nullptr;
}

// Measures every visible control under a root, opening every tab of every
// page control met on the way (by clicking it) and measuring what it shows.
class ReachWalk {
public:
    ReachWalk(std::string Where, std::function<void()> Tick) : FWhere(std::move(Where)), FTick(std::move(Tick)) {}

    void Walk(TWinControl* Root) {
        Settle();
        if (Root->Parent()) Measure(Root, Seen(Root->Parent()));
        Children(Root);
    }

    std::vector<std::string> Out;
    int Checked = 0;

private:
    void Settle() {
        Application->ProcessMessages();
        Application->ProcessMessages();
    }
    void Measure(TControl* c, const TRect& Area) {
        const TPoint o = c->Parent()->ClientToScreen(TPoint(c->Left(), c->Top()));
        const TRect r(o.x, o.y, o.x + c->Width(), o.y + c->Height());
        ++Checked;
        if (!Contains(Area, r))
            Out.push_back(FWhere + ": " + Describe(c) + " (" + c->ClassName().c_str() + ") at " +
                          std::to_string(r.Left - Area.Left) + "," + std::to_string(r.Top - Area.Top) + " size " +
                          std::to_string(r.Width()) + "x" + std::to_string(r.Height()) + " in " +
                          std::to_string(Area.Width()) + "x" + std::to_string(Area.Height()));
    }
    // Two visible controls side by side that overlap: one hides part of the
    // other (a label's text under an edit, a combo's arrow under a group box).
    void Overlaps(const std::vector<TControl*>& Kids) {
        auto solid = [](TControl* c) {
            const std::string cls = c->ClassName().c_str();
            return ControlAlive(c) && c->Visible() && c->Width() > 0 && c->Height() > 0 && cls != "TBevel" &&
                   cls != "TShape" && cls != "TImage" && cls != "TSplitter" && cls != "TPaintBox";
        };
        for (std::size_t i = 0; i < Kids.size(); ++i)
            for (std::size_t j = i + 1; j < Kids.size(); ++j) {
                TControl* a = Kids[i];
                TControl* b = Kids[j];
                if (!solid(a) || !solid(b)) continue;
                const TRect r = Intersect(a->BoundsRect(), b->BoundsRect());
                ++Checked;
                if (r.Left < r.Right && r.Top < r.Bottom)
                    Out.push_back(FWhere + ": " + Describe(a) + " and " + Describe(b) + " overlap by " +
                                  std::to_string(r.Width()) + "x" + std::to_string(r.Height()));
            }
    }
    void Children(TWinControl* Parent) {
        const TRect area = Seen(Parent);
        std::vector<TControl*> kids;
        for (int i = 0; i < Parent->ControlCount(); ++i) kids.push_back(Parent->Controls(i));
        Overlaps(kids);
        for (TControl* c : kids) {
            if (!ControlAlive(c) || !c->Visible() || c->Width() <= 0 || c->Height() <= 0) continue;
            Measure(c, area);
            if (auto* pages = dynamic_cast<TPageControl*>(c))
                Tabs(pages);
            else if (auto* w = dynamic_cast<TWinControl*>(c))
                Children(w);
        }
    }
    // Every tab of the page control opens its sheet when clicked.
    void Tabs(TPageControl* Pages) {
        TTabSheet* was = Pages->ActivePage();
        std::vector<TTabSheet*> sheets;
        for (int i = 0; i < Pages->PageCount(); ++i)
            if (Pages->Pages(i)->TabVisible()) sheets.push_back(Pages->Pages(i));
        for (TTabSheet* sheet : sheets) {
            if (!ControlAlive(Pages) || !ControlAlive(sheet)) return;
            ++Checked;
            if (!Reach(Pages, sheet->TabIndex())) {
                Out.push_back(FWhere + ": tab \"" + std::string(sheet->Caption().c_str()) + "\" cannot be reached");
                continue;
            }
            if (Pages->ActivePage() != sheet) Click(Pages, Pages->TabRect(sheet->TabIndex()));
            if (Pages->ActivePage() != sheet) {
                Out.push_back(FWhere + ": tab \"" + std::string(sheet->Caption().c_str()) + "\" does not open");
                continue;
            }
            Children(Pages);
        }
        if (ControlAlive(Pages) && was && ControlAlive(was) && Pages->ActivePage() != was &&
            Reach(Pages, was->TabIndex()))
            Click(Pages, Pages->TabRect(was->TabIndex()));
    }
    // Brings the tab whole into the row by clicking the scroll arrows, as a
    // user would; false when it stays out of sight.
    bool Reach(TPageControl* Pages, int Index) {
        auto whole = [&] {
            const TRect arrows = Pages->ScrollArrowsRect();
            const TRect tab = Pages->TabRect(Index);
            const int end = arrows.Width() > 0 ? arrows.Left : Pages->Width();
            return tab.Left >= 0 && tab.Right <= end && tab.Bottom <= Pages->Height();
        };
        for (int i = 0; i < Pages->PageCount() && !whole(); ++i) {
            const TRect arrows = Pages->ScrollArrowsRect();
            if (arrows.Width() <= 0) break;
            const bool back = Pages->TabRect(Index).Left < 0;
            const int x = back ? arrows.Left + 2 : arrows.Right - 3;
            Click(Pages, TRect(x, arrows.Top, x + 1, arrows.Bottom));
        }
        return whole();
    }
    void Click(TPageControl* Pages, const TRect& Tab) {
        const LPARAM at = MAKELPARAM((Tab.Left + Tab.Right) / 2, (Tab.Top + Tab.Bottom) / 2);
        SendMessage(Pages->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessage(Pages->Handle(), WM_LBUTTONUP, 0, at);
        FTick();
        Settle();
    }

    std::string FWhere;
    std::function<void()> FTick;
};

class EditorFitTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        InitializePlotUnits();
        FForm->SetBounds(10, 10, 760, 600);
        chart->SetBounds(0, 0, 300, 200);
        FForm->Show();
    }
    // Opens the editor through Open (an entry routine) and walks what Root
    // gives of it at the size it opened with.
    void Check(const std::string& Where, const std::function<void()>& Open,
               const std::function<TWinControl*(TChartEditForm*)>& Root) {
        ScriptedDialogs dialogs;
        dialogs.WhileModal("ChartEditForm", [&](TCustomForm* f) {
            auto* e = dynamic_cast<TChartEditForm*>(f);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->Width(), 414);
            if (TWinControl* root = Root(e)) {
                ReachWalk walk(Where, [this] { FNow += 2000; });   // never a double click
                walk.Walk(root);
                Checked += walk.Checked;
                Out.insert(Out.end(), walk.Out.begin(), walk.Out.end());
            } else {
                ADD_FAILURE() << Where << ": nothing to walk";
            }
            // A function the walk left unapplied would hold the editor open.
            if (auto* apply = dynamic_cast<TButton*>(FindControl(e, "BApply")); apply && apply->Enabled())
                apply->Click();
            e->BClose->Click();
        });
        Open();
    }
    void ExpectAllInReach(int AtLeast) {
        for (const std::string& o : Out) ADD_FAILURE() << o;
        std::printf("%d controls and tabs measured, %d out of reach\n", Checked, static_cast<int>(Out.size()));
        EXPECT_GT(Checked, AtLeast);
    }

    std::vector<std::string> Out;
    int Checked = 0;
};

TEST_F(EditorFitTest, EveryChartPageFitsTheEditor) {
    ScriptedDialogs quiet;
    auto* tool = new TColorLineTool(FForm);
    tool->SetParentChart(chart);
    Check("chart", [&] { EditChart(nullptr, chart); }, [](TChartEditForm* e) { return e; });
    ExpectAllInReach(200);
}

TEST_F(EditorFitTest, EverySeriesPageFitsTheEditor) {
    std::set<std::string> seen;
    for (int t = 0; t < PlotSeriesTypes->Count(); ++t) {
        const TClass cls = PlotSeriesTypes->Get(t)->SeriesClass;
        if (!cls || !seen.insert(cls->ClassName().c_str()).second) continue;
        auto* series = dynamic_cast<TChartSeries*>(cls->CreateComponent(FForm));
        ASSERT_NE(series, nullptr);
        chart->AddSeries(series);
        series->FillSampleValues(5);
        Check(cls->ClassName().c_str(), [&] { EditSeries(nullptr, series); },
              [](TChartEditForm* e) { return e->TabSeries; });
        delete series;
    }
    ExpectAllInReach(2000);
}

TEST_F(EditorFitTest, EveryFunctionPageFitsTheEditor) {
    std::set<std::string> seen;
    for (int t = 0; t < PlotSeriesTypes->Count(); ++t) {
        const TPlotSeriesType* type = PlotSeriesTypes->Get(t);
        if (!type->FunctionClass || !seen.insert(type->FunctionClass->ClassName().c_str()).second) continue;
        auto* series = dynamic_cast<TChartSeries*>((type->SeriesClass ? type->SeriesClass : TLineSeries::StaticClass())
                                                       ->CreateComponent(FForm));
        ASSERT_NE(series, nullptr);
        chart->AddSeries(series);
        series->SetFunction(CreateNewPlotFunction(series, type->FunctionClass));
        // Only the data source tab: leaving it would ask to apply the function.
        Check(type->FunctionClass->ClassName().c_str(), [&] { EditSeriesDataSource(nullptr, series); },
              [](TChartEditForm* e) { return dynamic_cast<TWinControl*>(e->SeriesPage()->Form()->FindComponent("TabDataSource")); });
        delete series;
    }
    ExpectAllInReach(500);
}

TEST_F(EditorFitTest, EveryToolPageFitsTheEditor) {
    for (int i = 0; i < PlotToolTypes->Count(); ++i) {
        const TClass cls = PlotToolTypes->Get(i);
        auto* tool = dynamic_cast<TPlotCustomTool*>(cls->CreateComponent(FForm));
        ASSERT_NE(tool, nullptr);
        tool->SetParentChart(chart);
        Check(cls->ClassName().c_str(), [&] { EditChartTool(nullptr, tool); },
              [](TChartEditForm* e) { return e->TabTools; });
        delete tool;
    }
    ExpectAllInReach(500);
}

// The dialogs the pages open, shown on their own at the size they open with:
// every control within the dialog, none hiding part of another.
TEST_F(EditorFitTest, EveryDialogShowsItsControlsWhole) {
    ScriptedDialogs quiet;
    for (const TClass cls :
         {TPenDialog::StaticClass(), TBrushDialog::StaticClass(), TPlotGradientEditor::StaticClass(),
          TFormatEditor::StaticClass(), TPlotFontEditor::StaticClass(), TPlotShadowEditor::StaticClass(),
          TFormPlotShape::StaticClass(), TSymbolEditor::StaticClass(), TSeriesPointerEditor::StaticClass(),
          TSelectListForm::StaticClass(), TPlotToolsGallery::StaticClass(), TPlotGallery::StaticClass(),
          TPlotGalleryForm::StaticClass(), TPlotAboutForm::StaticClass(), TAxisIncrement::StaticClass(),
          TAxisMaxMin::StaticClass()}) {
        const char* name = cls->ClassName().c_str();
        SCOPED_TRACE(name);
        TCustomForm* form = NewFormOfClass(cls, FForm);
        form->Show();
        ReachWalk walk(name, [this] { FNow += 2000; });
        walk.Walk(form);
        Checked += walk.Checked;
        Out.insert(Out.end(), walk.Out.begin(), walk.Out.end());
        delete form;
    }
    ExpectAllInReach(100);
}

// Every tool's name shows whole in its row of the tools page, right of the
// picture, on a chart with as many tools as the list shows without scrolling.
TEST_F(EditorFitTest, EveryToolsNameFitsTheToolsList) {
    constexpr int kShown = 11;  // rows of the list as the page opens
    int names = 0;
    for (int first = 0; first < PlotToolTypes->Count(); first += kShown) {
        chart->Tools()->Clear();
        for (int i = first; i < std::min(first + kShown, PlotToolTypes->Count()); ++i) {
            auto* tool = dynamic_cast<TPlotCustomTool*>(PlotToolTypes->Get(i)->CreateComponent(FForm));
            ASSERT_NE(tool, nullptr);
            tool->SetParentChart(chart);
        }
        auto* page = NewForm<TFormPlotTools>(FForm);
        page->SetTag(reinterpret_cast<std::intptr_t>(static_cast<TObject*>(chart)));
        page->FormShow(page);
        Application->ProcessMessages();
        TBitmap measure;
        measure.Canvas()->Font()->Assign(page->LBTools->Font());
        for (int i = 0; i < page->LBTools->Items()->Count(); ++i, ++names) {
            const AnsiString name = page->LBTools->Items()->Strings(i);
            EXPECT_LE(22 + measure.Canvas()->TextWidth(name), page->LBTools->ClientWidth()) << name.c_str();
        }
        delete page;
    }
    chart->Tools()->Clear();
    EXPECT_GT(names, 20);
}

// The tools tab of the editor as it opens, on a chart holding every tool
// class: more rows than the list shows, so it has a scroll bar, and every
// name still shows whole beside its picture; each tool's page beside the
// list, narrower then, keeps every control in sight.
TEST_F(EditorFitTest, EveryToolsNameFitsTheToolsListWhenItScrolls) {
    for (int i = 0; i < PlotToolTypes->Count(); ++i) {
        auto* tool = dynamic_cast<TPlotCustomTool*>(PlotToolTypes->Get(i)->CreateComponent(FForm));
        ASSERT_NE(tool, nullptr);
        tool->SetParentChart(chart);
    }
    ScriptedDialogs dialogs;
    int rows = 0;
    dialogs.WhileModal("ChartEditForm", [&](TCustomForm* f) {
        auto* e = dynamic_cast<TChartEditForm*>(f);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Width(), 414);
        TPageControl* pages = e->TabTools->PageControl();
        const TRect tab = pages->TabRect(e->TabTools->TabIndex());
        const LPARAM at = MAKELPARAM((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
        SendMessage(pages->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessage(pages->Handle(), WM_LBUTTONUP, 0, at);
        FNow += 2000;
        Application->ProcessMessages();
        ASSERT_EQ(pages->ActivePage(), e->TabTools);
        ASSERT_NE(e->ToolsPage, nullptr);
        TListBox* list = e->ToolsPage->LBTools;
        FlushPaint();
        ASSERT_GT(list->Items()->Count() * list->ItemHeight(), list->ClientHeight());
        ASSERT_NE(GetWindowLong(list->Handle(), GWL_STYLE) & static_cast<LONG>(WS_VSCROLL), 0) << "no scroll bar";
        TBitmap measure;
        measure.Canvas()->Font()->Assign(list->Font());
        for (int i = 0; i < list->Items()->Count(); ++i, ++rows) {
            const AnsiString name = list->Items()->Strings(i);
            // The text starts 22 pixels in and keeps a pixel clear of the edge.
            EXPECT_LE(22 + measure.Canvas()->TextWidth(name) + 1, list->ClientWidth()) << name.c_str();
        }
        // Each tool's page beside the wider list keeps every control in
        // sight: the rows chosen with the arrow keys, as a user goes down.
        SetFocus(list->Handle());
        for (int i = 0; i < list->Items()->Count(); ++i) {
            if (i > 0) {
                InputKey(VK_DOWN, true);
                InputKey(VK_DOWN, false);
                Application->ProcessMessages();
            }
            ASSERT_EQ(list->ItemIndex(), i);
            ReachWalk walk(list->Items()->Strings(i).c_str(), [this] { FNow += 2000; });
            walk.Walk(e->ToolsPage->PanelToolEditor);
            Checked += walk.Checked;
            Out.insert(Out.end(), walk.Out.begin(), walk.Out.end());
            if (ControlAlive(list) && !list->Focused()) SetFocus(list->Handle());
        }
        e->BClose->Click();
    });
    EditChart(nullptr, chart);
    EXPECT_EQ(rows, PlotToolTypes->Count());
    chart->Tools()->Clear();
    ExpectAllInReach(200);
}

// A chart with as many tools as the list shows without a scroll bar; the
// editor, made shorter while open, gives the list a scroll bar, and the
// names still show whole.
TEST_F(EditorFitTest, ToolsNamesStayWholeWhenTheEditorIsMadeShorter) {
    const std::set<std::string> longest = {"Series Animation", "Legend Scrollbar", "Surface Nearest", "3D Grid Transpose"};
    for (int i = 0; i < PlotToolTypes->Count(); ++i) {
        auto* tool = dynamic_cast<TPlotCustomTool*>(PlotToolTypes->Get(i)->CreateComponent(FForm));
        ASSERT_NE(tool, nullptr);
        if (longest.count(tool->Description().c_str())) tool->SetParentChart(chart);
        else delete tool;
    }
    ASSERT_EQ(chart->Tools()->Count(), 4);
    ScriptedDialogs dialogs;
    dialogs.WhileModal("ChartEditForm", [&](TCustomForm* f) {
        auto* e = dynamic_cast<TChartEditForm*>(f);
        ASSERT_NE(e, nullptr);
        TPageControl* pages = e->TabTools->PageControl();
        const TRect tab = pages->TabRect(e->TabTools->TabIndex());
        const LPARAM at = MAKELPARAM((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
        SendMessage(pages->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessage(pages->Handle(), WM_LBUTTONUP, 0, at);
        FNow += 2000;
        Application->ProcessMessages();
        ASSERT_NE(e->ToolsPage, nullptr);
        TListBox* list = e->ToolsPage->LBTools;
        ASSERT_LE(list->Items()->Count() * list->ItemHeight(), list->ClientHeight());
        // Shorter by the window's edge, as a user drags it: three rows left.
        e->SetHeight(e->Height() - (list->ClientHeight() - 3 * list->ItemHeight()));
        Application->ProcessMessages();
        FlushPaint();
        ASSERT_GT(list->Items()->Count() * list->ItemHeight(), list->ClientHeight());
        ASSERT_NE(GetWindowLong(list->Handle(), GWL_STYLE) & static_cast<LONG>(WS_VSCROLL), 0) << "no scroll bar";
        TBitmap measure;
        measure.Canvas()->Font()->Assign(list->Font());
        for (int i = 0; i < list->Items()->Count(); ++i) {
            const AnsiString name = list->Items()->Strings(i);
            EXPECT_LE(22 + measure.Canvas()->TextWidth(name) + 1, list->ClientWidth()) << name.c_str();
        }
        e->BClose->Click();
    });
    EditChart(nullptr, chart);
    chart->Tools()->Clear();
}

// The series page's header shows the type's picture of the series edited,
// and another one for a series of another type.
TEST_F(EditorFitTest, TheSeriesPageHeaderShowsTheTypePicture) {
    auto* bar = new TBarSeries(FForm);
    chart->AddSeries(bar);
    auto header = [&](TChartSeries* Series) {
        std::vector<COLORREF> pixels;
        ScriptedDialogs dialogs;
        dialogs.WhileModal("ChartEditForm", [&](TCustomForm* f) {
            auto* e = dynamic_cast<TChartEditForm*>(f);
            Application->ProcessMessages();
            FlushPaint();
            auto* image = dynamic_cast<TControl*>(e->SeriesPage()->Form()->FindComponent("ImageSeries"));
            ASSERT_NE(image, nullptr);
            ASSERT_TRUE(image->Visible());
            for (int y = 0; y < image->Height(); ++y)
                for (int x = 0; x < image->Width(); ++x)
                    pixels.push_back(GetWindowPixel(image->Parent()->Handle(), image->Left() + x, image->Top() + y));
            e->BClose->Click();
        });
        EditSeries(nullptr, Series);
        return pixels;
    };
    const auto line = header(s1), bars = header(bar);
    ASSERT_FALSE(line.empty());
    int ink = 0;
    for (COLORREF p : line) ink += p != line.front();
    EXPECT_GT(ink, 12) << "a blank header picture";
    EXPECT_NE(line, bars);
}

}  // namespace
