// ToolPageHost: opens a chart tool's editor page as the tools page does: the
// class its tool names, found ignoring case, created on a host panel and
// embedded with the tool as its element.
#pragma once

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/toolpages/PlotToolPages.h"
#include "chart/engine/PlotEngine.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdComboBox.h"
#include "support/ChartEditorFixture.h"

#include <gtest/gtest.h>

class ToolPageFixture : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        PlotToolPagesInitialization();
        FForm->SetBounds(10, 10, 700, 560);
        FForm->Show();
        chart->SetBounds(0, 0, 400, 300);
        host = new TPanel(FForm);
        host->SetBounds(0, 0, 460, 420);
        host->SetParent(FForm);
    }
    // The page of the tool, embedded in the host panel (nil when its class
    // is not registered).
    TCustomForm* Open(TPlotCustomTool* Tool) {
        const TClass cls = GetClass(Tool->GetEditorClass());
        if (!cls) return nullptr;
        TCustomForm* page = NewFormOfClass(cls, FForm);
        page->SetAlign(alClient);
        AddFormTo(page, host, Tool);
        return page;
    }
    template <class TPage>
    TPage* OpenAs(TPlotCustomTool* Tool) {
        TCustomForm* page = Open(Tool);
        EXPECT_NE(dynamic_cast<TPage*>(page), nullptr) << Tool->GetEditorClass().c_str();
        return dynamic_cast<TPage*>(page);
    }
    template <class TTool>
    TTool* AddTool() {
        auto* tool = new TTool(FForm);
        tool->SetParentChart(chart);
        return tool;
    }
    // A choice as the user makes it: the selection, then the change event.
    static void Choose(TComboBox* Combo, int Index) {
        Combo->SetItemIndex(Index);
        Combo->OnChange(Combo);
    }
    static void Choose(TComboBox* Combo, const AnsiString& Text) { Choose(Combo, Combo->Items()->IndexOf(Text)); }
    static AnsiString Selected(TComboBox* Combo) {
        return Combo->ItemIndex() < 0 ? AnsiString("<none>") : Combo->Items()->Strings(Combo->ItemIndex());
    }

    TPanel* host = nullptr;
};
