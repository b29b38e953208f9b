// Tests of the message boxes and the common dialog components: what reaches
// the dialog service (texts, captions, buttons, icons, position, flags), the
// drawn box answering keys and its close box, the open/save filter index and
// default extension, the colour dialog's custom list, the font dialog's copy,
// the print range, the printer set-up and the input query.
#include "platform/services/Dialogs.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"
#include "platform/services/Printers.h"

#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QHeaderView>
#include <QListView>
#include <QTreeView>

#include <filesystem>
#include <fstream>

#include <memory>
#include <string>
#include <vector>
#include <thread>
#include <chrono>

namespace {

// Tests the dialog layer on two levels. Where DialogsTest cases open a dialog, ScriptedDialogs
// takes the place of the user: an answer is queued first, then the call under test hands it the
// request, which the answer may record, change and accept or cancel. AttendedTest cases let the
// drawn box or a Qt dialog really open and answer it from a timer inside its modal loop. The
// application title, the printer list and the switch for unattended dialogs are shared by the
// process, so a test that changes one puts it back.
TEST(DialogsTest, MessageDialogsReachTheServiceExactly) {
    struct Case {
        const char* name;
        // Held as a callable so that the dialog opens inside the loop, after its answer is queued,
        // and not while the table is built.
        std::function<int()> call;
        const char* text;
        const char* caption;
        std::vector<TModalResult> buttons;
        TBoxIcon icon;
        // An index into buttons, counted from 0: MB_DEFBUTTON2 gives 1, which is mrNo among yes,
        // no and cancel.
        int defaultButton;
        // MessageDlg has to derive these from its button set. No and Cancel together match no
        // Win32 combination, so the flags fall back to MB_OK while buttons still lists both.
        UINT flags;
    } cases[] = {
        {"worker error box", [] { return Application->MessageBox("Can`t open com port. Check communication parameters.", "Error", MB_OK | MB_ICONERROR); },
         "Can`t open com port. Check communication parameters.", "Error", {mrOk}, TBoxIcon::Error, 0, MB_OK | MB_ICONERROR},
        {"line break kept", [] { return MessageBox(nullptr, "The measuring history not saved.\nDo you want save it?", "Question ...", MB_YESNO | MB_ICONQUESTION); },
         "The measuring history not saved.\nDo you want save it?", "Question ...", {mrYes, mrNo}, TBoxIcon::Question, 0, MB_YESNO | MB_ICONQUESTION},
        {"second button default", [] { return MessageBox(nullptr, "Do you want save changes?", "Information...", MB_YESNOCANCEL | MB_ICONINFORMATION | MB_DEFBUTTON2); },
         "Do you want save changes?", "Information...", {mrYes, mrNo, mrCancel}, TBoxIcon::Information, 1, MB_YESNOCANCEL | MB_ICONINFORMATION | MB_DEFBUTTON2},
        {"no caption given", [] { return MessageBox(nullptr, "x", nullptr, MB_RETRYCANCEL | MB_ICONWARNING); },
         "x", "Error", {mrRetry, mrCancel}, TBoxIcon::Warning, 0, MB_RETRYCANCEL | MB_ICONWARNING},
        {"confirmation", [] { return MessageDlg("Delete Series1 ?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}); },
         "Delete Series1 ?", "Confirm", {mrYes, mrNo}, TBoxIcon::Question, 0, MB_YESNO | MB_ICONQUESTION},
        {"warning, buttons in fixed order", [] { return MessageDlg("w", mtWarning, TMsgDlgButtons{mbCancel, mbOK}); },
         "w", "Warning", {mrOk, mrCancel}, TBoxIcon::Warning, 0, MB_OKCANCEL | MB_ICONWARNING},
        {"error", [] { return MessageDlg("e", mtError, TMsgDlgButtons{mbAbort, mbRetry, mbIgnore}); },
         "e", "Error", {mrAbort, mrRetry, mrIgnore}, TBoxIcon::Error, 0, MB_ABORTRETRYIGNORE | MB_ICONERROR},
        {"a set with no Win32 twin", [] { return MessageDlg("i", mtInformation, TMsgDlgButtons{mbNo, mbCancel}); },
         "i", "Information", {mrNo, mrCancel}, TBoxIcon::Information, 0, MB_OK | MB_ICONINFORMATION},
        {"yes is default over no", [] { return MessageDlg("Apply Changes ?", mtConfirmation, mbYesNoCancel); },
         "Apply Changes ?", "Confirm", {mrYes, mrNo, mrCancel}, TBoxIcon::Question, 0, MB_YESNOCANCEL | MB_ICONQUESTION},
    };
    for (const Case& c : cases) {
        // A new script for each row keeps an answer left unused by one row from serving the next.
        ScriptedDialogs dialogs;
        TMessageBoxRequest seen;
        dialogs.AnswerMessageBox([&](const TMessageBoxRequest& r) {
            seen = r;
            // The last button is the answer because in rows such as yes/no it is not the default,
            // so a result that ignored the answer would show.
            return r.Buttons.back();
        });
        EXPECT_EQ(c.call(), c.buttons.back()) << c.name;
        EXPECT_EQ(std::string(seen.Text.c_str()), c.text) << c.name;
        EXPECT_EQ(std::string(seen.Caption.c_str()), c.caption) << c.name;
        EXPECT_EQ(seen.Buttons, c.buttons) << c.name;
        EXPECT_EQ(seen.Icon, c.icon) << c.name;
        EXPECT_EQ(seen.DefaultButton, c.defaultButton) << c.name;
        EXPECT_EQ(seen.Flags, c.flags) << c.name;
    }
}

TEST(DialogsTest, ShowMessageUsesTheTitleAndPositionsAreKept) {
    ScriptedDialogs dialogs;
    AnsiString oldTitle = Application->Title;
    Application->Title = "KW4170 Operation Programm";
    std::vector<TMessageBoxRequest> seen;
    // Three answers for three calls: ShowMessage, ShowMessagePos and MessageDlgPos use up one
    // each, in this order.
    for (int i = 0; i < 3; ++i)
        dialogs.AnswerMessageBox([&](const TMessageBoxRequest& r) {
            seen.push_back(r);
            return mrOk;
        });
    ShowMessage("Date is beyond valid date range");
    ShowMessagePos("p", 10, 20);
    MessageDlgPos("Delete Line1 ?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo, mbOK}, 0, 120, 230);
    // Restored before the ASSERT below, which can leave the test early and would keep the changed
    // title for later tests.
    Application->Title = oldTitle;
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].Caption, "KW4170 Operation Programm");
    EXPECT_EQ(seen[0].Icon, TBoxIcon::None);
    // ShowMessage gives no position, and -1 says so in the request.
    EXPECT_EQ(seen[0].X, -1);
    EXPECT_EQ(seen[1].X, 10);
    EXPECT_EQ(seen[1].Y, 20);
    EXPECT_EQ(seen[2].X, 120);
    EXPECT_EQ(seen[2].Y, 230);
    // The buttons stand in the fixed order Yes, No, OK, which puts OK at index 2.
    EXPECT_EQ(seen[2].DefaultButton, 2);   // OK wins over Yes
}

// Real dialogs (the drawn box, Qt's dialogs) allowed on the offscreen screen and
// answered while they are up, as a person answers them.
class AttendedTest : public ::testing::Test {
protected:
    void SetUp() override { AllowUnattendedDialogs(true); }
    void TearDown() override {
        AllowUnattendedDialogs(false);
        // Lets messages still waiting after a dialog has closed be handled now, so they do not
        // turn up in the next test.
        Application->ProcessMessages();
    }
    // Sends one full stroke, down and then up. ch is the character the key produces, and stays 0
    // for keys such as the arrows.
    static void Press(WORD vk, char ch = 0) {
        InputKey(vk, true, ch);
        InputKey(vk, false);
    }
    // Runs Action from the first timer tick of the next modal loop; a box
    // still up half a second later is ended with mrAbort instead of hanging.
    void WhenUp(std::function<void()> Action) {
        // One fixture object serves all rows of a loop, so the count starts again for each dialog.
        // WhenUp only arms the timer and must come before the modal call.
        FTicks = 0;
        FAction = std::move(Action);
        // Assigning the new timer destroys that of the previous row, which may still be ticking.
        FTimer = std::make_unique<TTimer>(nullptr);
        FTimer->SetInterval(10);
        // Set before the event is bound, because OnTimer calls tick without checking that it holds
        // anything.
        FHandler.tick = [this] { Tick(); };
        FTimer->SetOnTimer(TNotifyEvent(&FHandler, &Handler::OnTimer));
    }

private:
    // Links the timer's event, which needs an object and a method, to a std::function. The fixture
    // itself is not a TObject.
    struct Handler : TObject {
        std::function<void()> tick;
        void OnTimer(TObject*) { tick(); }
    };
    void Tick() {
        // Counted before the action runs: an action that processes events can let further ticks
        // in, and those must not start it a second time.
        if (++FTicks == 1) {
            FAction();
        } else if (FTicks > 50) {
            // No row expects mrAbort, so a box ended this way fails its comparison. Qt's own
            // dialogs are not forms and are not closed by this.
            if (TCustomForm* f = Screen->ActiveForm()) f->SetModalResult(mrAbort);
            FTimer->SetEnabled(false);
        }
    }
    int FTicks = 0;
    std::function<void()> FAction;
    Handler FHandler;
    // Declared after FHandler and so destroyed before it: the timer never outlives the object its
    // event points to.
    std::unique_ptr<TTimer> FTimer;
};

TEST_F(AttendedTest, KeysAnswerTheBoxAndEscOnlyWhenThereIsAWayOut) {
    struct Case {
        const char* name;
        UINT flags;
        // A key that must be ignored is followed by one that answers. For yes/no, Esc and then
        // Enter must give IDYES, which shows that Esc left the box up.
        std::vector<std::pair<WORD, char>> keys;
        int expected;
    } cases[] = {
        {"yes/no ignores Esc", MB_YESNO, {{VK_ESCAPE, 27}, {VK_RETURN, 13}}, IDYES},
        {"yes/no/cancel: Esc is Cancel", MB_YESNOCANCEL, {{VK_ESCAPE, 27}}, IDCANCEL},
        {"OK only: Esc is OK", MB_OK, {{VK_ESCAPE, 27}}, IDOK},
        {"Enter takes the default button", MB_OKCANCEL | MB_DEFBUTTON2, {{VK_RETURN, 13}}, IDCANCEL},
        {"a letter presses its button", MB_YESNO, {{'N', 'n'}}, IDNO},
        {"arrows move the focus", MB_YESNO, {{VK_RIGHT, 0}, {VK_RETURN, 13}}, IDNO},
        {"Tab moves the focus", MB_YESNO, {{VK_TAB, '\t'}, {VK_RETURN, 13}}, IDNO},
        {"Tab goes round", MB_YESNOCANCEL, {{VK_TAB, '\t'}, {VK_TAB, '\t'}, {VK_TAB, '\t'}, {VK_TAB, '\t'}, {' ', ' '}},
         IDNO},
        {"abort/retry/ignore ignores Esc", MB_ABORTRETRYIGNORE, {{VK_ESCAPE, 27}, {'I', 'i'}}, IDIGNORE},
    };
    // In the row that goes round, four Tabs lead from Yes to No, Cancel, Yes and No again, and the
    // space bar then presses No.
    for (const Case& c : cases) {
        WhenUp([&] {
            for (auto [vk, ch] : c.keys) Press(vk, ch);
        });
        EXPECT_EQ(MessageBox(nullptr, "Are you sure?", "Questions", c.flags), c.expected) << c.name;
    }
}

TEST_F(AttendedTest, TheCloseBoxCountsAsEsc) {
    struct Case {
        const char* name;
        TMsgDlgButtons buttons;
        TModalResult expected;   // after WM_CLOSE and then Enter
    } cases[] = {
        {"yes/no stays up", TMsgDlgButtons{mbYes, mbNo}, mrYes},
        {"yes/no/cancel closes as Cancel", mbYesNoCancel, mrCancel},
    };
    for (const Case& c : cases) {
        // The caller receives the form itself and has to free it, which the unique_ptr does at the
        // end of each row.
        std::unique_ptr<TForm> box(CreateMessageDialog("Delete point?", mtConfirmation, c.buttons));
        EXPECT_EQ(box->Caption(), "Confirm");
        WhenUp([&] {
            // Posted, so the box's own loop handles it like a click on the close box. With a
            // Cancel button the result is mrCancel and not the default mrYes, which shows that the
            // close took effect.
            PostMessage(box->Handle(), WM_CLOSE, 0, 0);
            Press(VK_RETURN, 13);
        });
        EXPECT_EQ(box->ShowModal(), c.expected) << c.name;
    }
}

TEST_F(AttendedTest, TheBoxFitsItsTextAndWrapsOnlyLongLines) {
    std::unique_ptr<TForm> small(CreateMessageDialog("Short", mtCustom, TMsgDlgButtons{mbOK}));
    std::unique_ptr<TForm> twoLines(CreateMessageDialog(
        "KW4170 device not found. Check connection and\ncommunication parameters.", mtError, mbYesNoCancel));
    AnsiString paragraph;
    // Forty times ten characters make one line of 400 characters without a break, far too wide for
    // the limit unless it is wrapped.
    for (int i = 0; i < 40; ++i) paragraph += "measuring ";
    std::unique_ptr<TForm> wrapped(CreateMessageDialog(paragraph, mtCustom, TMsgDlgButtons{mbOK}));

    // Three 75-pixel buttons side by side with their gaps and margins.
    EXPECT_GE(twoLines->ClientWidth(), 3 * 75 + 2 * 6 + 2 * 12);
    // The boxes are compared with each other and not with fixed sizes, since the size of text
    // depends on the font.
    EXPECT_LT(small->ClientWidth(), twoLines->ClientWidth());
    EXPECT_GT(twoLines->ClientHeight(), small->ClientHeight());
    // A long line wraps at 400 pixels of text instead of widening the box.
    EXPECT_LE(wrapped->ClientWidth(), 400 + 2 * 12);
    EXPECT_GT(wrapped->ClientHeight(), twoLines->ClientHeight());
}

// --- open and save ------------------------------------------------------------------
TEST(DialogsTest, TheFileDialogListsOneEntryPerFilterPairInOrder) {
    struct Case {
        // Descriptions and masks alternate, separated by bars. The mask is added in brackets, with
        // semicolons turned into blanks, even if the description already shows it. A description
        // without a mask gives no entry.
        const char* filter;
        std::vector<std::string> entries;
    } cases[] = {
        {"KW4170 Text File|*.txt", {"KW4170 Text File (*.txt)"}},
        {"Bitmap|*.bmp|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf",
         {"Bitmap (*.bmp)", "Enhanced Metafiles (*.emf) (*.emf)", "Metafiles (*.wmf) (*.wmf)"}},
        {"Pictures|*.bmp;*.png;*.jpg|All|*.*", {"Pictures (*.bmp *.png *.jpg)", "All (*.*)"}},
        {"Text without a mask", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> entries;
        for (const AnsiString& e : FileDialogFilterEntries(c.filter)) entries.emplace_back(e.c_str());
        EXPECT_EQ(entries, c.entries) << c.filter;
    }
}

TEST(DialogsTest, DefaultExtensionIsAddedOnlyToANameWithoutOne) {
    struct Case {
        // May be written as "*.txt", ".plot" or "txt"; the component reduces it to the bare
        // extension before the dialog sees it.
        const char* defaultExt;
        // The dot has to be in the file name to count: "/data.old/run1" still gets its ".txt".
        const char* answered;
        const char* result;
    } cases[] = {
        {"*.txt", "/data/run1", "/data/run1.txt"},
        {"txt", "/data/run1", "/data/run1.txt"},
        {".plot", "/data/chart", "/data/chart.plot"},
        {"txt", "/data/run1.csv", "/data/run1.csv"},
        {"txt", "/data.old/run1", "/data.old/run1.txt"},
        {"", "/data/run1", "/data/run1"},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        TSaveDialog save(nullptr);
        save.DefaultExt = c.defaultExt;
        AnsiString extensionSeen;
        dialogs.AnswerFileDialog([&](TFileDialogRequest& r) {
            extensionSeen = r.DefaultExt;
            // The scripted service returns the name just as typed, so an extension in the result
            // was added by Execute.
            r.FileName = c.answered;
            return true;
        });
        ASSERT_TRUE(save.Execute());
        EXPECT_EQ(std::string(save.FileName.c_str()), c.result) << c.defaultExt << " " << c.answered;
        // Pos counts from 1, so 0 means that no dot is left.
        EXPECT_EQ(extensionSeen.Pos("."), 0) << c.defaultExt;
    }
}

TEST(DialogsTest, FilterIndexGoesInAndComesBackAndTheNameStays) {
    ScriptedDialogs dialogs;
    TSaveDialog save(nullptr);
    save.Filter = "Text (Tab delimited)|*.txt|Comma|*.csv|XML|*.xml";
    // Counted from 1 over the filter pairs, so 2 is the Comma entry.
    save.FilterIndex = 2;
    save.Options = TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofPathMustExist};
    save.Title = "Export";
    TFileDialogRequest first;
    dialogs.AnswerFileDialog([&](TFileDialogRequest& r) {
        // The request carries values in both directions; it is copied here before the answer
        // overwrites what the component sent.
        first = r;
        r.FileName = "/tmp/out.xml";
        r.FilterIndex = 3;
        return true;
    });
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(first.Kind, TFileDialogKind::Save);
    EXPECT_EQ(first.FilterIndex, 2);
    EXPECT_EQ(first.Filter, save.Filter);
    EXPECT_EQ(first.Title, "Export");
    EXPECT_TRUE(first.Options.Contains(ofOverwritePrompt));
    EXPECT_EQ(save.FilterIndex, 3);
    EXPECT_EQ(save.FileName, "/tmp/out.xml");

    // The next use starts from the last name; Cancel changes nothing.
    AnsiString nameSeen;
    dialogs.AnswerFileDialog([&](TFileDialogRequest& r) {
        nameSeen = r.FileName;
        r.FileName = "/tmp/other.txt";
        r.FilterIndex = 1;
        // The fields above were changed all the same, to show that Execute takes nothing from a
        // cancelled request.
        return false;
    });
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(nameSeen, "/tmp/out.xml");
    EXPECT_EQ(save.FileName, "/tmp/out.xml");
    EXPECT_EQ(save.FilterIndex, 3);

    TOpenDialog open(nullptr);
    dialogs.AnswerFileDialog(true, "/tmp/in.xml");
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, "/tmp/in.xml");
    // A dialog whose FilterIndex was never set ends on 1, the first pair.
    EXPECT_EQ(open.FilterIndex, 1);
}

// The name typed in the save dialog is the file written, whatever the list
// still has selected; a name picked in the list is taken as it is.
TEST_F(AttendedTest, TheTypedFileNameWinsOverTheListSelection) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "typed-name";
    std::filesystem::create_directories(dir);
    // Each stream is a temporary that writes and closes its file at once, so both files are on
    // disk before a dialog lists the folder.
    for (const char* name : {"log1.txt", "run2.txt"}) std::ofstream(dir / name) << "kept";
    struct Case {
        const char* name;
        const char* typed;    // nullptr: the user picks run2.txt in the list
        const char* result;
    } cases[] = {
        {"a new name", "expert1.txt", "expert1.txt"},
        {"another file's name", "run2.txt", "run2.txt"},
        {"a name without its extension", "expert1", "expert1.txt"},
        {"picked in the list", nullptr, "run2.txt"},
    };
    for (const Case& c : cases) {
        TFileDialogRequest request;
        request.Kind = TFileDialogKind::Save;
        request.Filter = "KW4170 Text File|*.txt";
        request.DefaultExt = "txt";
        request.FileName = AnsiString((dir / "log1.txt").string());   // proposed and selected
        WhenUp([&] {
            QFileDialog* dialog = nullptr;
            // The dialog is created inside the service call, so Qt's list of top-level windows is
            // the way to reach it. The visibility check passes over any that are already closed.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
            ASSERT_NE(dialog, nullptr);
            // These are the object names inside Qt's own file dialog; a native dialog of the
            // platform would have no such child widgets.
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
            auto* model = qobject_cast<QFileSystemModel*>(list->model());
            if (!edit || !list || !model) {
                // Closed first, because FAIL only leaves this lambda and the modal FileDialog call
                // would go on waiting.
                QMetaObject::invokeMethod(dialog, "reject");
                FAIL() << "the dialog's edit or list is not there";
            }
            // Brings list and edit into agreement, as a click on the file would. ClearAndSelect
            // leaves one file selected, so the save has a single candidate.
            auto select = [&](const char* name) {
                const QModelIndex row = model->index(QString::fromStdString((dir / name).string()));
                list->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                edit->setText(QString::fromLatin1(name));
            };
            select("log1.txt");
            if (c.typed) {
                // Typed (an edit by the user, not a text set) while the edit
                // does not hold the focus.
                edit->clearFocus();
                // With everything selected, insert replaces the proposed name; otherwise the typed
                // text would be added to "log1.txt".
                edit->selectAll();
                edit->insert(QString::fromLatin1(c.typed));
                // Confirms the starting point: if something had completed or altered the typed
                // text, the result below would prove nothing.
                EXPECT_EQ(edit->text().toStdString(), c.typed);
            } else {
                select("run2.txt");
            }
            // Called by name through the meta-object, since accept is protected in QFileDialog.
            QMetaObject::invokeMethod(dialog, "accept");   // Save
        });
        // Blocks until the dialog closes; the action armed above runs inside this call.
        ASSERT_TRUE(SystemDialogService().FileDialog(request)) << c.name;
        // The name typed as "expert1" arrives as "expert1.txt", completed from DefaultExt.
        EXPECT_EQ(std::filesystem::path(request.FileName.str()), dir / c.result) << c.name;
    }
}

// The file dialog's detail view shows each file's size, type and date whole
// ("29.5 KiB", "plain text document"), not cut to "29....KiB" and "pla...ent".
TEST_F(AttendedTest, TheFileDialogsDetailColumnsShowTheirTextsWhole) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "detail-columns";
    std::filesystem::create_directories(dir);
    // The size is chosen for a long text: 30200 / 1024 is about 29.5, shown as "29.5 KiB". The
    // long file name competes with the other columns for width.
    std::ofstream(dir / "Standard dT(I) Default 2026-12-15 10-00-00.txt") << std::string(30200, 'x');
    TFileDialogRequest request;
    request.Kind = TFileDialogKind::Save;
    request.Filter = "KW4170 Text File|*.txt";
    request.InitialDir = AnsiString(dir.string());
    WhenUp([&] {
        QFileDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
        ASSERT_NE(dialog, nullptr);
        // The plain list has no columns, so the detail view must be on before widths are measured.
        dialog->setViewMode(QFileDialog::Detail);
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!tree) {
            QMetaObject::invokeMethod(dialog, "reject");
            FAIL() << "the dialog has no detail view";
        }
        // The folder is read in the background: wait for its file.
        for (int i = 0; i < 200 && tree->model()->rowCount(tree->rootIndex()) == 0; ++i) {
            // The model delivers what it read through events, so sleeping alone would never show a
            // row. 200 rounds of 5 ms limit the wait to about a second.
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One more round lets work set off by the new row, such as a layout, finish before the
        // widths are read.
        QApplication::processEvents();
        ASSERT_GT(tree->model()->rowCount(tree->rootIndex()), 0);
        // Starts at 1 because column 0 holds the file name, which may be cut.
        for (int column = 1; column < tree->header()->count(); ++column) {
            if (tree->isColumnHidden(column)) continue;
            const QModelIndex cell = tree->model()->index(0, column, tree->rootIndex());
            // The size hint is the width the cell needs for its whole text; in a narrower column
            // the text is shortened.
            EXPECT_GE(tree->columnWidth(column), tree->sizeHintForIndex(cell).width())
                << "column " << column << ": " << cell.data().toString().toStdString();
            EXPECT_GE(tree->columnWidth(column), tree->header()->sectionSizeHint(column)) << "heading " << column;
        }
        QMetaObject::invokeMethod(dialog, "reject");
    });
    // The reject at the end of the action comes back as false, like Cancel.
    EXPECT_FALSE(SystemDialogService().FileDialog(request));
}

// Qt's own dialogs lie outside the window layer, which keeps its active window
// through them. A window manager without focus rules of its own leaves the
// keyboard nowhere when such a dialog closes: the active window asks for it
// again, whether the dialog was accepted or cancelled.
TEST_F(AttendedTest, TheActiveWindowAsksForTheKeyboardBackWhenAQtDialogCloses) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(50, 50, 300, 200);
    form->Show();
    // Showing the form takes effect through messages; they are run here so that it is the active
    // window before the first dialog opens.
    Application->ProcessMessages();
    ASSERT_EQ(GetActiveWindow(), form->Handle());
    for (bool accept : {false, true}) {
        // The counter runs on through the whole process, so only its growth during this dialog
        // means anything.
        const unsigned before = WindowingSystemRequests().activations;
        TInputQueryRequest request;
        request.Caption = "Name";
        WhenUp([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    QMetaObject::invokeMethod(d, accept ? "accept" : "reject");
        });
        EXPECT_EQ(SystemDialogService().InputQuery(request), accept);
        // The form stays the active window throughout, so this alone does not show that the
        // keyboard was asked for; the counter below does.
        EXPECT_EQ(GetActiveWindow(), form->Handle());
        EXPECT_GT(WindowingSystemRequests().activations, before) << (accept ? "accepted" : "cancelled");
    }
}

// --- colour and font ----------------------------------------------------------------
TEST(DialogsTest, CustomColoursRoundTripAndBadEntriesAreSkipped) {
    ScriptedDialogs dialogs;
    TColorDialog colour(nullptr);
    colour.CustomColors()->Add("ColorA=FF0000");   // blue: blue is most significant
    // Not hexadecimal, and ColorD below has seven digits instead of six. Both entries are passed
    // over, and their slots 1 and 3 stay white.
    colour.CustomColors()->Add("ColorB=zz12");
    colour.CustomColors()->Add("ColorC=00ff80");
    colour.CustomColors()->Add("ColorD=1234567");
    colour.SetColor(clBtnFace);
    TColorRequest seen;
    dialogs.AnswerColor([&](TColorRequest& r) {
        seen = r;
        // Fills the slot whose text was bad, so after OK the list must hold a proper ColorB.
        r.CustomColors[1] = TColorOf(0x0A0B0C);
        r.Color = TColorOf(0x123456);
        return true;
    });
    ASSERT_TRUE(colour.Execute());
    EXPECT_EQ(seen.Color, ColorToRGB(clBtnFace));   // a system colour starts resolved
    // The dialog gets 16 slots however few entries the list has; they match the names ColorA to
    // ColorP, and the empty ones are white.
    ASSERT_EQ(seen.CustomColors.size(), 16u);
    EXPECT_EQ(seen.CustomColors[0], TColorOf(0xFF0000));
    EXPECT_EQ(seen.CustomColors[1], clWhite);
    EXPECT_EQ(seen.CustomColors[2], TColorOf(0x00FF80));
    EXPECT_EQ(seen.CustomColors[3], clWhite);
    EXPECT_EQ(seen.CustomColors[15], clWhite);
    EXPECT_EQ(colour.Color(), TColorOf(0x123456));
    TStrings* list = colour.CustomColors();
    EXPECT_EQ(list->Values("ColorA"), "FF0000");
    EXPECT_EQ(list->Values("ColorB"), "0A0B0C");
    // After OK the whole list is written anew with six upper-case digits, so even an untouched
    // "00ff80" changes its spelling.
    EXPECT_EQ(list->Values("ColorC"), "00FF80");
    EXPECT_EQ(list->Values("ColorD"), "FFFFFF");
    EXPECT_EQ(list->Values("ColorP"), "FFFFFF");
    EXPECT_EQ(list->Count(), 16);

    // Cancel leaves colour and list; "no colour" starts the dialog on black.
    colour.SetColor(clNone);
    dialogs.AnswerColor([&](TColorRequest& r) {
        seen = r;
        r.Color = clRed;
        // The dialog works on its own copy of the colours: after Cancel, ColorA must still be
        // FF0000.
        r.CustomColors[0] = clRed;
        return false;
    });
    EXPECT_FALSE(colour.Execute());
    EXPECT_EQ(seen.Color, clBlack);
    EXPECT_EQ(colour.Color(), clNone);
    EXPECT_EQ(list->Values("ColorA"), "FF0000");
}

TEST(DialogsTest, TheFontDialogChangesItsFontOnlyOnOk) {
    ScriptedDialogs dialogs;
    TFontDialog dialog(nullptr);
    dialog.Font()->SetName("Arial");
    dialog.Font()->SetHeight(-13);
    dialog.Font()->SetColor(clBlue);
    TFontRequest seen;
    dialogs.AnswerFont([&](TFontRequest& r) {
        seen = r;
        r.Name = "Courier New";
        r.Color = clRed;
        return false;
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(seen.Name, "Arial");
    // A negative height is the character height in pixels. At 96 dots per inch, 13 * 72 / 96 =
    // 9.75, which rounds to 10 points.
    EXPECT_EQ(seen.Size, 10);
    EXPECT_EQ(seen.Color, clBlue);
    EXPECT_EQ(dialog.Font()->Name(), "Arial");
    EXPECT_EQ(dialog.Font()->Color(), clBlue);

    dialogs.AnswerFont([](TFontRequest& r) {
        r.Name = "Courier New";
        r.Style = TFontStyles{fsBold, fsItalic};
        r.Color = clRed;
        return true;
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Font()->Name(), "Courier New");
    EXPECT_EQ(dialog.Font()->Style(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(dialog.Font()->Color(), clRed);
    EXPECT_EQ(dialog.Font()->Height(), -13);   // the size was not touched

    dialogs.AnswerFont([](TFontRequest& r) {
        r.Size = 12;
        return true;
    });
    ASSERT_TRUE(dialog.Execute());
    // The same conversion the other way: 12 points are 12 * 96 / 72 = 16 pixels, with the minus
    // sign kept.
    EXPECT_EQ(dialog.Font()->Height(), -16);
}

// --- print range, printer set-up, input query ----------------------------------------
TEST(DialogsTest, PrintRangeIsReadAfterOk) {
    ScriptedDialogs dialogs;
    TPrintDialog print(nullptr);
    print.Options = TPrintDialogOptions{poPageNums};
    // The document has pages 1 to 7, and the range proposed at the start covers all of them.
    print.FromPage = print.MinPage = 1;
    print.ToPage = print.MaxPage = 7;
    TPrintRequest seen;
    dialogs.AnswerPrint([&](TPrintRequest& r) {
        seen = r;
        r.PrintRange = prPageNums;
        r.FromPage = 2;
        r.ToPage = 4;
        return true;
    });
    ASSERT_TRUE(print.Execute());
    EXPECT_TRUE(seen.Options.Contains(poPageNums));
    EXPECT_EQ(seen.MinPage, 1);
    EXPECT_EQ(seen.MaxPage, 7);
    EXPECT_EQ(print.PrintRange, prPageNums);
    EXPECT_EQ(print.FromPage, 2);
    EXPECT_EQ(print.ToPage, 4);

    // The cancelled request asks for page 5, but FromPage must keep the 2 accepted before.
    dialogs.AnswerPrint([](TPrintRequest& r) {
        r.FromPage = 5;
        return false;
    });
    EXPECT_FALSE(print.Execute());
    EXPECT_EQ(print.FromPage, 2);
}

TEST(DialogsTest, PrinterSetUpGivesThePrinterItsOrientation) {
    // Makes a PDF printer the one at index 0, so the result does not depend on the printers of the
    // machine.
    UsePdfPrinter("PDF", ::testing::TempDir().c_str(), 72);
    Printer()->SetOrientation(poPortrait);
    ScriptedDialogs dialogs;
    TPrinterSetupDialog setup(nullptr);
    dialogs.AnswerPrinterSetup([](TPrinterSetupRequest& r) {
        // Checked inside the answer, where the request can be seen before its orientation is
        // changed.
        EXPECT_EQ(r.PrinterIndex, 0);
        EXPECT_EQ(r.Orientation, poPortrait);
        r.Orientation = poLandscape;
        return true;
    });
    ASSERT_TRUE(setup.Execute());
    // The dialog keeps nothing for itself here: the new orientation goes to the shared Printer()
    // object. The lines below undo that and remove the printer for later tests.
    EXPECT_EQ(Printer()->Orientation(), poLandscape);
    Printer()->SetOrientation(poPortrait);
    UseNoPrinters();
}

TEST(DialogsTest, InputQueryKeepsTheValueOnCancel) {
    ScriptedDialogs dialogs;
    AnsiString value = "Series1";
    TInputQueryRequest seen;
    dialogs.AnswerInputQuery([&](TInputQueryRequest& r) {
        seen = r;
        // InputQuery takes value by reference, so a cancelled edit could reach the caller; the
        // last check on value rules that out.
        r.Value = "changed";
        return false;
    });
    EXPECT_FALSE(InputQuery("Change Series Title", "New Series Title:", value));
    EXPECT_EQ(seen.Caption, "Change Series Title");
    EXPECT_EQ(seen.Prompt, "New Series Title:");
    EXPECT_EQ(seen.Value, "Series1");
    EXPECT_EQ(value, "Series1");

    dialogs.AnswerInputQuery(false, "x");
    // InputBox has no flag for Cancel: it returns the given default, and the typed "x" is lost.
    EXPECT_EQ(InputBox("Change group name", "Group name:", "Group 1"), "Group 1");
    dialogs.AnswerInputQuery(true, "Group 2");
    EXPECT_EQ(InputBox("Change group name", "Group name:", "Group 1"), "Group 2");
}

}  // namespace
