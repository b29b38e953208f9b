// A translation installed for a test's span, as an application installs one
// through the chart's translation hook: it walks the control handed over and
// the controls inside it, leaves out those the caller excludes, and gives each
// other control to TranslateOne. The hook it replaced is back when it goes.
#pragma once

#include "chart/engine/PlotProcs.h"
#include "platform/win/Controls.h"

#include <functional>
#include <utility>
#include <vector>

class TestTranslation {
public:
    explicit TestTranslation(std::function<void(TControl*)> TranslateOne) : FSaved(PlotTranslateHook) {
        PlotTranslateHook = [one = std::move(TranslateOne)](TControl* Control, const std::vector<TControl*>& Exclude) {
            Walk(Control, Exclude, one);
        };
    }
    ~TestTranslation() { PlotTranslateHook = FSaved; }
    TestTranslation(const TestTranslation&) = delete;
    TestTranslation& operator=(const TestTranslation&) = delete;

private:
    static void Walk(TControl* Control, const std::vector<TControl*>& Exclude,
                     const std::function<void(TControl*)>& TranslateOne) {
        for (TControl* kept : Exclude)
            if (kept == Control) return;
        TranslateOne(Control);
        if (auto* w = dynamic_cast<TWinControl*>(Control))
            for (int i = 0; i < w->ControlCount(); ++i) Walk(w->Controls(i), Exclude, TranslateOne);
    }
    TPlotTranslateHook FSaved;
};
