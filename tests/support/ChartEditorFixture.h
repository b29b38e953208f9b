// ChartEditorFixture: a form with two line charts (two series and one) and a
// private registry file, for the tests of the chart editor dialogs.
#pragma once

#include "chart/engine/Chart.h"
#include "chart/engine/PlotSeries.h"
#include "platform/rtl/Registry.h"
#include "support/FormTest.h"

#include <cstdio>
#include <filesystem>
#include <string>

// Gives each test a new form with its charts and series, and points the registry at a file in a
// new temporary folder. AddLine makes its series with FForm as owner, so it needs SetUp to have
// run. Remember and Remembered open the editor key anew on each call, so values pass between test
// and dialogs through the registry alone.
class EditorFixture : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        char dir[] = "/tmp/kweditorXXXXXX";
        // mkdtemp fills in the X's in place, so dir must be a writable array.
        ASSERT_NE(mkdtemp(dir), nullptr);
        FDir = dir;
        SetRegistryFileName(AnsiString((FDir + "/registry").c_str()));
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBounds(10, 10, 500, 400);
        chart = new TChart(FForm);
        static_cast<TComponent*>(chart)->SetName("Chart1");
        chart->SetParent(FForm);
        chart2 = new TChart(FForm);
        static_cast<TComponent*>(chart2)->SetName("Chart2");
        chart2->SetParent(FForm);
        s1 = AddLine(chart, "Series1");
        s2 = AddLine(chart, "Series2");
        s3 = AddLine(chart2, "Series3");
    }
    void TearDown() override {
        // The form is freed first, while the private registry file is still in use.
        FormTest::TearDown();
        SetRegistryFileName("");
        std::filesystem::remove_all(FDir);
    }
    TLineSeries* AddLine(TChart* owner, const char* name) {
        auto* s = new TLineSeries(FForm);
        s->SetName(name);
        owner->AddSeries(s);
        return s;
    }
    // The editor key's integer value, or -1 when missing.
    static int Remembered(const char* name) {
        TRegistry registry;
        // A stored -1 can't be told from a missing value.
        if (!registry.OpenKeyReadOnly(PlotEditorKey) || !registry.ValueExists(name)) return -1;
        return registry.ReadInteger(name);
    }
    static void Remember(const char* name, int value) {
        TRegistry registry;
        // A failure here ends only this helper; the calling test runs on.
        ASSERT_TRUE(registry.OpenKey(PlotEditorKey, true));
        registry.WriteInteger(name, value);
    }

    std::string FDir;
    TChart* chart = nullptr;
    TChart* chart2 = nullptr;
    TLineSeries* s1 = nullptr;
    TLineSeries* s2 = nullptr;
    TLineSeries* s3 = nullptr;
};
