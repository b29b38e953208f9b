// The tester's windows as the operator meets them with keyboard and mouse
// alone: a dialog takes typed keys the moment it opens, and the main window's
// size grip resizes the window as it is dragged.
#include "app/UnitMainV2.h"
#include "app/UnitPropForm.h"
#include "app/UnitPropert.h"
#include "controls/KwStatus.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/SettledKeys.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using settledkeys::Key;
using settledkeys::Settle;

class FormKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Folder = std::make_unique<TempProgramFolder>();
        GlobalSettings = TGlobalSettings{};
    }
    void TearDown() override {
        if (Main && ControlAlive(Main)) delete Main;
        Settle();
        GlobalSettings = TGlobalSettings{};
        Folder.reset();
    }
    std::unique_ptr<TempProgramFolder> Folder;
    TForm_Main_* Main = nullptr;
};

// File > Connect > Settings: Down picks the next port at once, Enter keeps it.
TEST_F(FormKeyboardTest, ConnectionSettingsTakeTheArrowKeysAsTheyOpen) {
    Folder->WriteIni("[General]\nComPort=1\nBaudPort=9600\n");
    Main = NewForm<TForm_Main_>(nullptr);
    ScriptedDialogs dialogs;
    dialogs.WhileModal("Form_Proper", [&](TCustomForm* f) {
        auto* d = static_cast<TForm_Proper*>(f);
        EXPECT_EQ(d->ComboBox_Port->Text(), "1");
        Key(VK_DOWN);
        EXPECT_EQ(d->ComboBox_Port->Text(), "2");
        Key(VK_RETURN, '\r');
        if (f->ModalResult() == mrNone) {
            ADD_FAILURE() << "Enter did not close the dialog";
            f->SetModalResult(mrCancel);
        }
    });
    Main->Settings1->Click();
    EXPECT_EQ(ReadConnectionSettings().ComPort, 2);
    EXPECT_EQ(ReadConnectionSettings().BaudPort, 9600);
}

// A stored baud rate the list does not offer (14400) shows no rate; OK then
// fails with the conversion failure and stores nothing, the port neither.
TEST_F(FormKeyboardTest, ConnectionSettingsWithARateNotOfferedStoreNothing) {
    const std::string ini = "[General]\nComPort=1\nBaudPort=14400\n";
    Folder->WriteIni(ini);
    Main = NewForm<TForm_Main_>(nullptr);
    ScriptedDialogs dialogs;
    dialogs.WhileModal("Form_Proper", [&](TCustomForm* f) {
        auto* d = static_cast<TForm_Proper*>(f);
        EXPECT_EQ(d->ComboBox_Baud->ItemIndex(), -1);
        EXPECT_EQ(d->ComboBox_Baud->Text(), "");
        Key(VK_DOWN);                          // port 2
        Key(VK_RETURN, '\r');
        if (f->ModalResult() == mrNone) f->SetModalResult(mrCancel);
    });
    dialogs.AnswerMessageBox(mrOk);            // the conversion failure
    Main->Settings1->Click();
    Settle();
    EXPECT_EQ(ReadConnectionSettings().ComPort, 1);
    EXPECT_EQ(ReadConnectionSettings().BaudPort, 14400);
}

// Tests > Raza Parameters: the highlighted "Number of wires" value has the
// keyboard at once, so a typed digit goes into it; Shift+Tab reaches the
// page tabs, where Left shows the constants' page without a click.
TEST_F(FormKeyboardTest, PropertiesDialogTakesKeysAsItOpens) {
    Main = NewForm<TForm_Main_>(nullptr);
    ScriptedDialogs dialogs;
    dialogs.WhileModal("Form_Prop", [&](TCustomForm* f) {
        auto* d = static_cast<TForm_Prop*>(f);
        EXPECT_EQ(d->PageControl1->ActivePage(), d->TabSheet2);
        EXPECT_EQ(GetFocus(), d->StringGrid_Wire->Handle());
        Key('2', '2');
        ASSERT_TRUE(d->StringGrid_Wire->EditorMode());
        EXPECT_EQ(d->StringGrid_Wire->InplaceEditor()->Text(), "2");
        Key(VK_ESCAPE, 27);                    // the cell as it was
        for (int i = 0; i < 4 && GetFocus() != d->PageControl1->Handle(); ++i) {
            InputKey(VK_SHIFT, true);
            Key(VK_TAB, '\t');
            InputKey(VK_SHIFT, false);
        }
        ASSERT_EQ(GetFocus(), d->PageControl1->Handle());
        Key(VK_LEFT);
        EXPECT_EQ(d->PageControl1->ActivePage(), d->TabSheet1);
        f->SetModalResult(mrCancel);
    });
    Main->Raza1->Click();
}

// The grip at the status bar's right end: pressed and dragged, the window
// grows by as much as the pointer moved.
TEST_F(FormKeyboardTest, TheStatusBarsGripResizesTheMainWindow) {
    Main = NewForm<TForm_Main_>(nullptr);
    Main->SetWindowState(wsNormal);   // the window opens maximized, where it has no grip
    Main->SetBounds(20, 20, 640, 480);
    Main->Show();
    Settle();
    FlushPaint();
    const int width = Main->Width(), height = Main->Height();
    TKwStatusBar* bar = Main->KwStatusBar1;
    const TPoint grip = bar->ClientToScreen(TPoint(bar->Width() - 4, bar->Height() - 4));
    InputMouseMove(POINT{grip.x, grip.y});
    InputMouseButton(POINT{grip.x, grip.y}, MouseButton::Left, true);
    Settle();
    InputMouseMove(POINT{grip.x + 20, grip.y + 10});
    Settle();
    InputMouseMove(POINT{grip.x + 40, grip.y + 30});
    Settle();
    InputMouseButton(POINT{grip.x + 40, grip.y + 30}, MouseButton::Left, false);
    Settle();
    EXPECT_EQ(Main->Width(), width + 40);
    EXPECT_EQ(Main->Height(), height + 30);
    // The bar follows the new bottom edge, its grip under the pointer again.
    const TPoint moved = bar->ClientToScreen(TPoint(bar->Width() - 4, bar->Height() - 4));
    EXPECT_EQ(moved.x, grip.x + 40);
    EXPECT_EQ(moved.y, grip.y + 30);
}

}  // namespace
