// The function page and its option pages: the period page's controls and
// the Apply of the function page.
#include "chart/editors/PlotBaseFuncEdit.h"
#include "chart/editors/PlotEdiPeri.h"
#include "chart/editors/PlotFuncEdit.h"
#include "chart/editors/PlotPenDlg.h"

#include "chart/engine/Chart.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

class FuncEditTest : public EditorFixture {};

TEST_F(FuncEditTest, PeriodPageLoadsItsForm) {
    auto* page = static_cast<TPlotFunctionEditor*>(NewFormOfClass(TPlotFunctionEditor::StaticClass(), FForm));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->CBStyle, nullptr);
    EXPECT_EQ(page->CBStyle->Items()->Count(), 3);
    EXPECT_EQ(page->CBAlign->Items()->Count(), 3);
    EXPECT_FALSE(page->ENum->Enabled());
}

}  // namespace
