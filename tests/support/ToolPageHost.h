// ToolPageHost: opens a chart tool's editor page as the tools page does: the
// class its tool names, found ignoring case, created on a host panel and
// embedded with the tool as its element.
#pragma once

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/toolpages/PlotToolPages.h"
#include "chart/engine/PlotEngine.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/rtl/TypInfo.h"
#include "support/ChartEditorFixture.h"
#include "support/ComponentText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

// Every handler a page of PageClass wires to itself or to its controls is a
// published method of the page, and the control a published field: the
// page's form text names each handler, and a resource naming them wires a
// page the same way.
inline void ExpectHandlersPublished(TClass PageClass) {
    SCOPED_TRACE(PageClass->ClassName().c_str());
    struct TWire {
        AnsiString Component;
        const char* Event;
        TMethodCode Code;
    };
    const auto wires = [](TCustomForm* Page) {
        std::vector<TWire> found;
        std::vector<TComponent*> all{Page};
        for (int i = 0; i < Page->ComponentCount(); ++i) all.push_back(Page->Components(i));
        for (TComponent* c : all)
            for (const char* event : {"OnClick", "OnChange", "OnShow", "OnCloseQuery"}) {
                if (!IsPublishedProp(c, event)) continue;
                const TMethod m = GetMethodProp(c, event);
                if (m.Data == Page && m.Code) found.push_back({c == Page ? AnsiString() : c->Name(), event, m.Code});
            }
        return found;
    };
    std::unique_ptr<TCustomForm> page(NewFormOfClass(PageClass, nullptr));
    const std::vector<TWire> wired = wires(page.get());
    ASSERT_FALSE(wired.empty());
    const std::string text = ComponentToText(page.get());
    for (const TWire& w : wired) {
        SCOPED_TRACE((w.Component + "." + w.Event).c_str());
        const TMethodInfo* method = PageClass->FindMethod(w.Code);
        ASSERT_NE(method, nullptr);
        if (!w.Component.IsEmpty()) {
            EXPECT_NE(PageClass->FindField(w.Component), nullptr);
        }
        EXPECT_NE(text.find(std::string(w.Event) + " = " + method->Name.c_str()), std::string::npos);
    }
    // A resource naming each handler on the page's own controls.
    std::unique_ptr<TCustomForm> again(NewFormOfClass(PageClass, nullptr));
    std::string resource = "object Page: " + std::string(PageClass->ClassName().c_str()) + "\n";
    for (const TWire& w : wired) {
        TComponent* c = w.Component.IsEmpty() ? again.get() : again->FindComponent(w.Component);
        ASSERT_NE(c, nullptr);
        SetMethodProp(c, w.Event, TMethod{});
        const std::string line = std::string(w.Event) + " = " + PageClass->FindMethod(w.Code)->Name.c_str() + "\n";
        if (w.Component.IsEmpty())
            resource += "  " + line;
        else
            resource += "  inherited " + std::string(w.Component.c_str()) + ": " + c->ClassName().c_str() + "\n    " +
                        line + "  end\n";
    }
    resource += "end\n";
    ASSERT_NO_THROW(ComponentFromText(resource, again.get())) << resource;
    for (const TWire& w : wired) {
        TComponent* c = w.Component.IsEmpty() ? again.get() : again->FindComponent(w.Component);
        const TMethod m = GetMethodProp(c, w.Event);
        EXPECT_TRUE(m.Data == again.get() && m.Code == w.Code) << (w.Component + "." + w.Event).c_str();
    }
}
