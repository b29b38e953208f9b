// Every series and function type the program registers finds its editor page
// by the class name it asks for (the tools have their own walk): the program's
// units started as the program starts them, then each registered type made,
// its page class looked up and the page made and shown on it.
#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/editor/PlotUnits.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotFunctions.h"
#include "platform/win/Forms.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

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
