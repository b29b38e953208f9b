// The chart editor as it opens, drawn offscreen and compared pixel for pixel
// with its stored pictures (tests/data/formpictures/editor-*.png): each main
// tab, each tab of the chart's pages, and the pages of a gauge, a polar, a
// candle, a surface and a contour series. A control moved out of the window,
// a cut combo box or a blank page changes a picture. To accept a deliberate
// change, run with KW_REGENERATE_FORM_PICTURES=1 (see README), look at the
// new pictures and commit them.
#include "chart/editors/editor/Editchar.h"
#include "chart/editors/editor/PlotEditCha.h"
#include "chart/editors/editor/PlotUnits.h"
#include "chart/series/CandleCh.h"
#include "chart/series/DizOzadu.h"
#include "chart/series/PlotGauges.h"
#include "chart/series/PlotPolar.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/win/WinUser.h"
#include "support/ChartEditorFixture.h"
#include "support/FormPictures.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

namespace {

class EditorPicturesTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        InitializePlotUnits();
        FForm->SetBounds(10, 10, 600, 400);
        chart->SetBounds(0, 0, 300, 200);
        for (int i = 0; i < 5; ++i) {
            s1->AddXY(i, 10 + 3 * i);
            s2->AddXY(i, 20 - 2 * i);
        }
        FForm->Show();
    }
    // Clicks the tab as a user does and lets the page settle.
    void Open(TTabSheet* Sheet) {
        TPageControl* pages = Sheet->PageControl();
        if (pages->ActivePage() != Sheet) {
            const TRect r = pages->TabRect(Sheet->TabIndex());
            const LPARAM at = MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
            SendMessage(pages->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessage(pages->Handle(), WM_LBUTTONUP, 0, at);
            FNow += 2000;
        }
        ASSERT_EQ(pages->ActivePage(), Sheet);
    }
    static std::string Lower(const AnsiString& Caption) {
        std::string out;
        for (char c : std::string(Caption.c_str()))
            if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(c));
        return out;
    }
    void WhileUp(const std::function<void()>& Open, const std::function<void(TChartEditForm*)>& Check) {
        ScriptedDialogs dialogs;
        dialogs.WhileModal("ChartEditForm", [&](TCustomForm* f) {
            auto* e = dynamic_cast<TChartEditForm*>(f);
            ASSERT_NE(e, nullptr);
            Check(e);
            e->BClose->Click();
        });
        Open();
    }
};

TEST_F(EditorPicturesTest, EveryTabAtTheSizeTheEditorOpensWith) {
    WhileUp([&] { EditChart(nullptr, chart); },
            [&](TChartEditForm* e) {
                for (int i = 0; i < e->SubPage->PageCount(); ++i) {
                    TTabSheet* sheet = e->SubPage->Pages(i);
                    if (!sheet->TabVisible()) continue;
                    Open(sheet);
                    ExpectPicture(e->Handle(), "editor-chart-" + Lower(sheet->Caption()));
                }
                for (int i = 1; i < e->MainPage->PageCount(); ++i) {
                    TTabSheet* sheet = e->MainPage->Pages(i);
                    if (!sheet->TabVisible()) continue;
                    Open(sheet);
                    ExpectPicture(e->Handle(), "editor-" + Lower(sheet->Caption()));
                }
            });
}

TEST_F(EditorPicturesTest, TypePagesAtTheSizeTheEditorOpensWith) {
    const std::pair<TClass, const char*> types[] = {{TGaugeSeries::StaticClass(), "gauge"},
                                                    {TPolarSeries::StaticClass(), "polar"},
                                                    {TCandleSeries::StaticClass(), "candle"},
                                                    {TSurfaceSeries::StaticClass(), "surface"},
                                                    {TContourSeries::StaticClass(), "contour"}};
    for (const auto& type : types) {
        const TClass cls = type.first;
        const std::string name = type.second;
        SCOPED_TRACE(name);
        auto* series = dynamic_cast<TChartSeries*>(cls->CreateComponent(FForm));
        ASSERT_NE(series, nullptr);
        series->SetName(AnsiString(("Picture" + name).c_str()));
        chart->AddSeries(series);
        WhileUp([&] { EditSeries(nullptr, series); },
                [&](TChartEditForm* e) { ExpectPicture(e->Handle(), "editor-series-" + name); });
        delete series;
    }
}

}  // namespace
