// Every series, function and tool type the program registers finds its editor
// page by the class name it asks for: the program's units started as the
// program starts them, then each registered type made, its page class looked
// up and the page made and shown on it. Each page of a series or tool, shown
// on an element whose colours were set beforehand, shows those colours on its
// colour buttons, and the series colour as the series is drawn when the
// colour is automatic.
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/dialogs/PlotTypePictures.h"
#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/editor/PlotUnits.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotFunctions.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Forms.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

TEST(EditorPagesWalk, EveryRegisteredSeriesAndFunctionFindsItsPage) {
    InitializePlotUnits();
    ASSERT_GT(PlotSeriesTypes->Count(), 40);
    std::set<std::string> seen;
    int pages = 0;
    for (int t = 0; t < PlotSeriesTypes->Count(); ++t) {
        const TPlotSeriesType* type = PlotSeriesTypes->Get(t);
        for (TClass cls : {type->SeriesClass, type->FunctionClass}) {
            if (!cls || !seen.insert(cls->ClassName().c_str()).second) continue;
            std::unique_ptr<TObject> element(cls->CreateComponent(nullptr));
            AnsiString name;
            if (auto* series = dynamic_cast<TChartSeries*>(element.get())) name = series->GetEditorClass();
            else if (auto* function = dynamic_cast<TPlotFunction*>(element.get())) name = function->GetEditorClass();
            // A type that asks for no page of its own shows only the host's tabs.
            if (name.IsEmpty()) continue;
            SCOPED_TRACE(std::string(cls->ClassName().c_str()) + " asks for " + name.c_str());
            const TClass page = GetClass(name);
            ASSERT_NE(page, nullptr);
            ScriptedDialogs dialogs;
            TForm host(nullptr);
            std::unique_ptr<TCustomForm> form(NewFormOfClass(page, &host));
            ASSERT_NE(form, nullptr);
            ++pages;
        }
    }
    EXPECT_GT(pages, 40);
}

namespace {

class PageValuesWalk : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        InitializePlotUnits();
        FForm->SetBounds(10, 10, 760, 600);
        FForm->Show();
        chart->SetBounds(0, 0, 300, 200);
        host = new TPanel(FForm);
        host->SetBounds(0, 0, 460, 420);
        host->SetParent(FForm);
    }
    // Gives every published colour of the element but the series colour a
    // value of its own; returns them by property name.
    static std::map<std::string, TColor> SetColours(TObject* Element) {
        std::map<std::string, TColor> set;
        int n = 0;
        for (const TPropInfo* p : Element->ClassType()->Properties()) {
            if (p->Idents != IdentMapOf(static_cast<TColor*>(nullptr)) || !p->SetOrd || !p->GetOrd) continue;
            if (SameText(p->Name, "SeriesColor")) continue;
            const TColor c = static_cast<TColor>(RGB(0x20 + 9 * n, 0x90 - 3 * n, 0xC0 + n));
            ++n;
            SetOrdProp(Element, p->Name, c);
            if (static_cast<TColor>(GetOrdProp(Element, p->Name)) == c) set[p->Name.c_str()] = c;
        }
        return set;
    }
    // Every colour button on the page bound to the element shows what the
    // element is drawn in.
    static int CheckColourButtons(TWinControl* Parent, TObject* Element, const std::map<std::string, TColor>& Set) {
        int checked = 0;
        for (int i = 0; i < Parent->ControlCount(); ++i) {
            TControl* c = Parent->Controls(i);
            if (auto* b = dynamic_cast<TButtonColor*>(c); b && b->LinkedInstance() && b->LinkedProperty()) {
                const std::string prop = b->LinkedProperty()->Name.c_str();
                SCOPED_TRACE(std::string(b->Name().c_str()) + " shows " + prop);
                const auto shown = ColorToRGB(b->SymbolColor());
                auto* series = dynamic_cast<TChartSeries*>(b->LinkedInstance());
                if (series && prop == "SeriesColor") {
                    // The series colour, or the colour of the part the button
                    // stands for when that part has one of its own (an area's fill).
                    bool own = false;
                    for (const auto& [name, colour] : Set) own |= ColorToRGB(colour) == shown;
                    if (!own) {
                        EXPECT_EQ(shown, ColorToRGB(series->GetSeriesColor()));
                    }
                    ++checked;
                } else if (b->LinkedInstance() == Element && Set.count(prop)) {
                    EXPECT_EQ(shown, ColorToRGB(Set.at(prop)));
                    ++checked;
                }
            }
            if (auto* w = dynamic_cast<TWinControl*>(c)) checked += CheckColourButtons(w, Element, Set);
        }
        return checked;
    }
    TCustomForm* Open(TObject* Element, const AnsiString& PageName) {
        const TClass cls = GetClass(PageName);
        if (!cls) return nullptr;
        TCustomForm* page = NewFormOfClass(cls, FForm);
        page->SetAlign(alClient);
        AddFormTo(page, host, Element);
        return page;
    }
    TPanel* host = nullptr;
};

TEST_F(PageValuesWalk, EverySeriesAndToolPageShowsTheColoursOfItsElement) {
    ScriptedDialogs dialogs;
    std::set<std::string> seen;
    int pages = 0, buttons = 0, autoColours = 0;
    for (int t = 0; t < PlotSeriesTypes->Count(); ++t) {
        const TClass cls = PlotSeriesTypes->Get(t)->SeriesClass;
        if (!cls || !seen.insert(cls->ClassName().c_str()).second) continue;
        auto* series = dynamic_cast<TChartSeries*>(cls->CreateComponent(FForm));
        ASSERT_NE(series, nullptr);
        chart->AddSeries(series);
        series->FillSampleValues(5);
        SCOPED_TRACE(std::string(cls->ClassName().c_str()) + " on " + series->GetEditorClass().c_str());
        const auto set = SetColours(series);
        if (series->SeriesColor() == clPlotAuto) ++autoColours;
        if (TCustomForm* page = Open(series, series->GetEditorClass())) {
            ++pages;
            buttons += CheckColourButtons(page, series, set);
            delete page;
        }
        delete series;
    }
    for (int i = 0; i < PlotToolTypes->Count(); ++i) {
        const TClass cls = PlotToolTypes->Get(i);
        auto* tool = dynamic_cast<TPlotCustomTool*>(cls->CreateComponent(FForm));
        ASSERT_NE(tool, nullptr);
        tool->SetParentChart(chart);
        SCOPED_TRACE(std::string(cls->ClassName().c_str()) + " on " + tool->GetEditorClass().c_str());
        const auto set = SetColours(tool);
        if (TCustomForm* page = Open(tool, tool->GetEditorClass())) {
            ++pages;
            buttons += CheckColourButtons(page, tool, set);
            delete page;
        }
        delete tool;
    }
    EXPECT_GT(pages, 80);
    EXPECT_GT(buttons, 30);
    EXPECT_GT(autoColours, 30);
}

}  // namespace

// Every registered series and tool class has a picture of its own, which the
// series list, the series page's header and the tool lists show; the
// pictures differ from class to class (a series' is its gallery sample).
TEST_F(PageValuesWalk, EverySeriesAndToolClassHasAPicture) {
    std::set<std::string> seen;
    std::map<std::string, std::string> byPicture;
    int series = 0, tools = 0;
    auto picture = [&](TObject* element) {
        SCOPED_TRACE(element->ClassName().c_str());
        PlotEnsureTypePicture(element);
        TBitmap b;
        b.LoadFromResourceName(nullptr, element->ClassName());
        EXPECT_EQ(b.Width(), PlotTypePictureSize);
        EXPECT_EQ(b.Height(), PlotTypePictureSize);
        std::string pixels;
        int ink = 0;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) {
                const auto c = ColorToRGB(b.Canvas()->Pixels(x, y));
                ink += c != 0xFFFFFF;
                pixels += std::to_string(c) + ",";
            }
        EXPECT_GT(ink, 6) << "a blank picture";
        return pixels;
    };
    for (int t = 0; t < PlotSeriesTypes->Count(); ++t) {
        const TClass cls = PlotSeriesTypes->Get(t)->SeriesClass;
        if (!cls || !seen.insert(cls->ClassName().c_str()).second) continue;
        std::unique_ptr<TObject> element(cls->CreateComponent(nullptr));
        const std::string p = picture(element.get());
        ++series;
        // A class drawn exactly as another, different class would not be told apart.
        if (auto [at, fresh] = byPicture.emplace(p, cls->ClassName().c_str()); !fresh)
            ADD_FAILURE() << cls->ClassName().c_str() << " looks like " << at->second;
    }
    for (int i = 0; i < PlotToolTypes->Count(); ++i) {
        std::unique_ptr<TObject> tool(PlotToolTypes->Get(i)->CreateComponent(nullptr));
        const std::string p = picture(tool.get());
        ++tools;
        if (auto [at, fresh] = byPicture.emplace(p, tool->ClassName().c_str()); !fresh)
            ADD_FAILURE() << tool->ClassName().c_str() << " looks like " << at->second;
    }
    EXPECT_GT(series, 40);
    EXPECT_GT(tools, 20);
}

// The program's start-up registers the standard series first: the "Standard"
// gallery page opens on the line, and bubble, gantt and shape follow the nine.
TEST(EditorPagesWalk, TheStandardPageLeadsWithTheStandardTypes) {
    InitializePlotUnits();
    std::vector<std::string> standard;
    for (int t = 0; t < PlotSeriesTypes->Count(); ++t) {
        const TPlotSeriesType* type = PlotSeriesTypes->Get(t);
        if (type->GalleryPageText() == "Standard" && !type->FunctionClass && type->SeriesClass)
            standard.push_back(type->SeriesClass->ClassName().c_str());
    }
    ASSERT_GE(standard.size(), 12u);
    EXPECT_EQ(standard.front(), "TLineSeries");
    const auto at = [&](const char* name) { return std::find(standard.begin(), standard.end(), name) - standard.begin(); };
    for (const char* late : {"TBubbleSeries", "TGanttSeries", "TChartShape"})
        EXPECT_GE(at(late), 9) << late;
}
