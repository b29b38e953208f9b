// The gradient editor: schemes by name, the enabling rules of radial and
// no-end editing, colours and balance into the gradient, Cancel restoring it
// with one notification, the embedded form, and the gradient button.
#include "chart/editors/dialogs/PlotEdiGrad.h"

#include "chart/editors/dialogs/PlotGalleryPanel.h"

#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/stdctrls/StdScrollBar.h"
#include "support/FormTest.h"
#include "support/ScriptedDialogs.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Counts the gradient's notifications. It derives from TObject so that its method can be bound as
// a TNotifyEvent.
struct Changes : TObject {
    int count = 0;
    void Changed(TObject*) { ++count; }
};

// Fixture that edits one visible green-to-blue gradient in the modal editor. The editor writes
// each change straight into the gradient, so the scripts check it while the dialog is up, and the
// counter tells how often the gradient reported a change.
class GradientEditorTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        gradient.OnChange = TNotifyEvent(&changes, &Changes::Changed);
        gradient.SetVisible(true);
        gradient.SetStartColor(clGreen);
        gradient.SetEndColor(clBlue);
        // The setters above may already have notified, so counting starts from zero here.
        changes.count = 0;
    }
    // NoEnd opens the editor without an end colour. As the call is modal, While has to close the
    // form before Edit can return.
    bool Edit(const std::function<void(TPlotGradientEditor*)>& While, bool NoEnd = false) {
        ScriptedDialogs dialogs;
        dialogs.WhileModal("PlotGradientEditor", [&](TCustomForm* f) { While(static_cast<TPlotGradientEditor*>(f)); });
        return EditPlotGradient(FForm, &gradient, NoEnd, false);
    }
    // Finds the scheme by name because its row depends on the list's order, then calls the handler
    // that applies it.
    static void Pick(TPlotGradientEditor* f, const char* scheme) {
        f->Gallery->SetItemIndex(f->Gallery->Items()->IndexOf(scheme));
        f->GalleryClick(f->Gallery);
    }
    // Declared before the gradient and so destroyed after it: the gradient's OnChange points at
    // this object.
    Changes changes;
    TPlotGradient gradient;
};

TEST_F(GradientEditorTest, SchemesAreListedByNameAndApplyTheirOwnIndex) {
    Edit([&](TPlotGradientEditor* f) {
        EXPECT_EQ(f->Caption(), "Gradient Editor");
        TStrings* items = f->Gallery->Items();
        ASSERT_EQ(items->Count(), 17);
        EXPECT_EQ(items->Strings(0), "Ace");
        EXPECT_EQ(items->Strings(16), "Tropical");
        EXPECT_EQ(f->PageControl1->ActivePage(), f->TabColors);
        Pick(f, "Hot");
        EXPECT_EQ(ColorToRGB(gradient.StartColor()), ColorToRGB(clRed));
        EXPECT_EQ(ColorToRGB(gradient.EndColor()), ColorToRGB(clYellow));
        // No middle colour is stored as clNone, and CBMid checked means just that: no middle
        // colour.
        EXPECT_EQ(gradient.MidColor(), clNone);
        EXPECT_TRUE(f->CBMid->Checked());
        Pick(f, "Ace");
        EXPECT_EQ(gradient.Direction(), gdBottomTop);
        EXPECT_EQ(gradient.Balance(), 74);
        // The scheme's balance must reach the scroll bar as well as the gradient, or the control
        // would show a stale value.
        EXPECT_EQ(f->SBBalance->Position(), 74);
        f->BOk->Click();
    });
    EXPECT_EQ(gradient.Balance(), 74);
}

TEST_F(GradientEditorTest, EnablingFollowsDirectionVisibilityAndNoEnd) {
    Edit([&](TPlotGradientEditor* f) {
        // The combo lists the directions in the order of the enum, so the value serves as the row.
        f->CBDirection->SetItemIndex(static_cast<int>(gdRadial));
        f->CBDirectionChange(f->CBDirection);
        EXPECT_EQ(gradient.Direction(), gdRadial);
        // Radial uses the two centre offsets and no middle colour, so the track bars go on and the
        // middle colour controls go off; a linear direction turns this round.
        EXPECT_TRUE(f->TrackBar1->Enabled());
        EXPECT_TRUE(f->TrackBar2->Enabled());
        EXPECT_FALSE(f->CBMid->Enabled());
        EXPECT_FALSE(f->BMid->Enabled());
        // Moving the bar from code is enough to update both the gradient and the label.
        f->TrackBar1->SetPosition(-120);
        EXPECT_EQ(gradient.RadialX(), -120);
        EXPECT_EQ(f->LRadialX->Caption(), "-120");
        f->CBDirection->SetItemIndex(static_cast<int>(gdLeftRight));
        f->CBDirectionChange(f->CBDirection);
        EXPECT_FALSE(f->TrackBar1->Enabled());
        EXPECT_TRUE(f->BMid->Enabled());
        f->CBVisible->SetChecked(false);
        EXPECT_FALSE(gradient.Visible());
        EXPECT_FALSE(f->BStart->Enabled());
        f->BOk->Click();
    });
    // Without end colour: End and Swap hidden, colours enabled even when invisible.
    Edit([&](TPlotGradientEditor* f) {
        EXPECT_FALSE(f->BEnd->Visible());
        EXPECT_FALSE(f->BSwap->Visible());
        // The first Edit was accepted with the gradient invisible, which had BStart disabled. The
        // same gradient is opened here with NoEnd, and now the button is enabled.
        EXPECT_TRUE(f->BStart->Enabled());
        EXPECT_TRUE(f->BMid->Enabled());
        EXPECT_TRUE(f->CBMid->Enabled());
        f->BCancel->Click();
    }, true);
}

TEST_F(GradientEditorTest, EditsGoIntoTheGradientAndCancelRestoresIt) {
    const bool ok = Edit([&](TPlotGradientEditor* f) {
        {
            ScriptedDialogs colours;
            colours.AnswerColor(true, clMaroon);
            f->BStart->Click();
        }
        EXPECT_EQ(gradient.StartColor(), clMaroon);
        // Start was just made maroon and end is still blue, so the swap gives blue to maroon.
        f->BSwapClick(f->BSwap);
        EXPECT_EQ(gradient.StartColor(), clBlue);
        EXPECT_EQ(gradient.EndColor(), clMaroon);
        // Unchecking turns a middle colour on, and white is the one it starts with.
        f->CBMid->SetChecked(false);
        EXPECT_EQ(ColorToRGB(gradient.MidColor()), ColorToRGB(clWhite));
        f->SBBalance->SetPosition(20);
        EXPECT_EQ(gradient.Balance(), 20);
        Pick(f, "Sea");
        // Reset right before Cancel, so that only the notifications of the restoring are counted.
        changes.count = 0;
        f->BCancel->Click();
    });
    EXPECT_FALSE(ok);
    // Start, end, middle, balance and direction all go back, yet listeners hear of it once.
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(gradient.StartColor(), clGreen);
    EXPECT_EQ(gradient.EndColor(), clBlue);
    EXPECT_EQ(gradient.MidColor(), clNone);
    // The fixture never sets balance or direction, so 50 and gdTopBottom are the values a new
    // gradient starts with.
    EXPECT_EQ(gradient.Balance(), 50);
    EXPECT_EQ(gradient.Direction(), gdTopBottom);
    changes.count = 0;
    Edit([](TPlotGradientEditor* f) { f->BCancel->Click(); });
    // With nothing edited there is nothing to restore, so Cancel must stay silent.
    EXPECT_EQ(changes.count, 0);
}

TEST_F(GradientEditorTest, TheDirectionGalleryFollowsAndSetsTheDirection) {
    gradient.SetDirection(gdFromCenter);
    gradient.SetMidColor(clYellow);
    EXPECT_TRUE(Edit([&](TPlotGradientEditor* f) {
        const auto& charts = f->Directions->Charts();
        ASSERT_EQ(charts.size(), 10u);
        EXPECT_EQ(f->Directions->NumCols(), 5);
        // Sample d shows direction d in the edited gradient's colours and carries the combo's text
        // for that row as its hint, so gallery, combo and enum must keep one order.
        for (std::size_t d = 0; d < charts.size(); ++d) {
            EXPECT_EQ(charts[d]->Hint(), f->CBDirection->Items()->Strings(static_cast<int>(d)));
            TPlotGradient* wall = charts[d]->BackWall()->Gradient();
            EXPECT_EQ(wall->Direction(), static_cast<TGradientDirection>(d));
            EXPECT_EQ(wall->StartColor(), clGreen);
            EXPECT_EQ(wall->MidColor(), clYellow);
            EXPECT_EQ(wall->EndColor(), clBlue);
        }
        EXPECT_EQ(f->Directions->SelectedChart, charts[gdFromCenter]);
        // A chart chosen sets the direction and the combo.
        f->Directions->SelectChart(charts[gdRadial]);
        EXPECT_EQ(gradient.Direction(), gdRadial);
        EXPECT_EQ(f->CBDirection->ItemIndex(), static_cast<int>(gdRadial));
        EXPECT_TRUE(f->TrackBar1->Enabled());
        // The combo moves the gallery's selection.
        f->CBDirection->SetItemIndex(static_cast<int>(gdLeftRight));
        f->CBDirectionChange(f->CBDirection);
        EXPECT_EQ(f->Directions->SelectedChart, charts[gdLeftRight]);
        // A new colour reaches the samples.
        f->BStart->SetSymbolColor(clRed);
        // Giving the button a colour and calling its handler takes the place of the colour dialog.
        f->ColorClick(f->BStart);
        EXPECT_EQ(charts[3]->BackWall()->Gradient()->StartColor(), clRed);
        f->SetModalResult(mrOk);
    }));
    // The combo's choice came after the gallery's, so it is the one that stays.
    EXPECT_EQ(gradient.Direction(), gdLeftRight);
}

TEST_F(GradientEditorTest, TheEmbeddedEditorHasNoButtonBar) {
    auto* host = new TPanel(FForm);
    host->SetParent(FForm);
    // Built directly on a panel and not through EditPlotGradient, the editor hides its button bar
    // and works on the caller's own gradient.
    auto* editor = new TPlotGradientEditor(host, &gradient);
    EXPECT_FALSE(editor->PanelButtons->Visible());
    EXPECT_EQ(editor->TheGradient, &gradient);
    EXPECT_TRUE(editor->CBVisible->Checked());
    EXPECT_EQ(editor->Preview()->Gradient()->StartColor(), clGreen);
}

TEST_F(GradientEditorTest, TheButtonOpensTheEditor) {
    auto* b = new TButtonGradient(FForm);
    b->SetParent(FForm);
    b->LinkGradient(&gradient);
    EXPECT_EQ(b->Gradient(), &gradient);
    ScriptedDialogs dialogs;
    dialogs.WhileModal("PlotGradientEditor", [](TCustomForm* f) {
        // A visible End button shows that the button opens the full editor and not the one without
        // an end colour.
        EXPECT_TRUE(static_cast<TPlotGradientEditor*>(f)->BEnd->Visible());
        f->SetModalResult(mrOk);
    });
    b->Click();
    // Nothing is checked after this: the button, now linked to a gradient, is painted and must
    // come through it.
    FForm->Show();
    FlushPaint();
}


// The close box (Alt+F4) answers Cancel: the gradient goes back as Cancel
// gives it back, with one notification; an unchanged one hears nothing.
TEST_F(GradientEditorTest, ClosingTheWindowIsACancel) {
    using namespace userinput;
    // Holds Alt around one key and then pumps the messages, so the effect is visible when the call
    // returns. F4 produces no character, hence the 0 passed for it.
    const auto altKey = [](WORD vk, char ch) {
        InputKey(VK_MENU, true);
        PressKey(vk, ch);
        InputKey(VK_MENU, false);
        Application->ProcessMessages();
    };
    const bool ok = Edit([&](TPlotGradientEditor* f) {
        altKey('W', 'w');  // "S&wap"
        ASSERT_EQ(gradient.StartColor(), clBlue);
        // The scheme list is on another tab, which must be showing before a real click can land on
        // a row.
        ClickTab(f->TabDefault);
        ClickAt(f->Gallery, MiddleOf(f->Gallery->ItemRect(f->Gallery->Items()->IndexOf("Hot"))));
        ASSERT_EQ(gradient.Direction(), gdTopBottom);
        ASSERT_EQ(ColorToRGB(gradient.StartColor()), ColorToRGB(clRed));
        changes.count = 0;
        altKey(VK_F4, 0);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(gradient.StartColor(), clGreen);
    EXPECT_EQ(gradient.EndColor(), clBlue);
    EXPECT_EQ(gradient.MidColor(), clNone);
    EXPECT_EQ(changes.count, 1);

    changes.count = 0;
    // The second closing comes without any edit, so no notification is due.
    Edit([&](TPlotGradientEditor*) { altKey(VK_F4, 0); });
    EXPECT_EQ(changes.count, 0);
}

}  // namespace
