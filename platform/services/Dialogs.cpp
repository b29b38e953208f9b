// Dialogs: the drawn message box, the message functions, the common dialog
// components, and the system dialog service that shows real dialogs (the
// drawn box, Qt's file, colour, font and input dialogs, and small Qt forms for
// the print range and the printer set-up).
#include "platform/services/Dialogs.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/QtText.h"
#include "platform/services/Printers.h"
#include "platform/rtl/SysUtils.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowBridge.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace {
// Form resources name these classes.
const bool gDialogsRegistered = [] {
    // This runs during static initialisation, before main, so it relies on StaticClass() and
    // RegisterClasses working that early. A further dialog component has to be added to this list
    // before a form resource can name it; the abstract part, TCommonDialog, is not in it.
    RegisterClasses({TOpenDialog::StaticClass(), TSaveDialog::StaticClass(), TColorDialog::StaticClass(),
                     TFontDialog::StaticClass(), TPrintDialog::StaticClass(), TPrinterSetupDialog::StaticClass()});
    return true;
}();
}  // namespace


// ===========================================================================
// The drawn box

namespace {

// The "&" marks both the letter drawn underlined and the one Accelerator finds. OK and Cancel
// carry no mark, so from the keyboard they are reached through the focus, Enter or Esc. A result
// without a case gives an empty caption, hence a blank button with no letter.
const char* ButtonCaption(TModalResult r) {
    switch (r) {
    case mrOk: return "OK";
    case mrCancel: return "Cancel";
    case mrAbort: return "&Abort";
    case mrRetry: return "&Retry";
    case mrIgnore: return "&Ignore";
    case mrYes: return "&Yes";
    case mrNo: return "&No";
    case mrAll: return "&All";
    case mrNoToAll: return "N&o to All";
    case mrYesToAll: return "Yes to &All";
    default: return "";
    }
}

// The letter after "&" presses the button.
char Accelerator(const char* caption) {
    // The first "&" that has a character after it decides, and the letter is returned in upper
    // case because KeyDown compares it with a key code: "N&o to All" gives 'O'. Zero means that no
    // letter presses the button, and a "&" at the very end counts as none. The cast to unsigned
    // char is needed because toupper is undefined for negative values.
    for (const char* p = caption; *p; ++p)
        if (*p == '&' && p[1]) return static_cast<char>(std::toupper(static_cast<unsigned char>(p[1])));
    return 0;
}

// Sizes in pixels, shared by Layout, ButtonRect and PaintIcon. Layout reserves the space that the
// other two draw and hit-test in, so a size changed in only one of those places would move the
// picture away from the mouse areas.
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 6;
constexpr int kTextWidth = 400;

// The box as a form without child controls: text, icon and buttons are painted, and the mouse and
// keys are matched against the same rectangles. Layout fixes the geometry once in the constructor;
// afterwards only the focused and the pressed button change, each change followed by Invalidate.
// Every answer goes through Choose, which sets the modal result that ShowModal returns.
class TMessageForm : public TForm {
public:
    explicit TMessageForm(const TMessageBoxRequest& r) : TForm(nullptr), FRequest(r) {
        SetName("MessageBox");
        SetCaption(r.Caption);
        SetBorderStyle(bsDialog);
        SetBorderIcons(TBorderIcons{biSystemMenu});
        // A box over a window that stays on top stays on top too, or it would
        // open beneath the window it answers.
        if (HWND active = GetActiveWindow(); active && (GetWindowLong(active, GWL_EXSTYLE) & WS_EX_TOPMOST))
            SetFormStyle(fsStayOnTop);
        // An empty list becomes a single OK. The rest of the class depends on this: the clamp
        // below needs an upper bound of at least 0, and KeyDown divides by the number of buttons
        // and indexes the list with FFocused.
        if (FRequest.Buttons.empty()) FRequest.Buttons = {mrOk};
        // A default outside the list is pulled to the nearest button: with two buttons, 5 becomes
        // 1 and -1 becomes 0.
        FFocused = std::clamp(r.DefaultButton, 0, static_cast<int>(FRequest.Buttons.size()) - 1);
        const auto& b = FRequest.Buttons;
        // Esc answers Cancel where there is such a button, and OK when OK is the only one. For Yes
        // and No alone FEscape stays mrNone, so the user has to choose one of them.
        if (std::find(b.begin(), b.end(), mrCancel) != b.end())
            FEscape = mrCancel;
        else if (b.size() == 1 && b[0] == mrOk)
            FEscape = mrOk;
        // Must follow the repair of the button list and the setting of the caption and border,
        // since it sizes the client area from the number of buttons.
        Layout();
        // Both coordinates must be zero or more for the place to count; one negative value, such
        // as the -1 that MessageDlg passes, centres the box on the screen.
        if (r.X >= 0 && r.Y >= 0) {
            SetPosition(poDesigned);
            SetLeft(r.X);
            SetTop(r.Y);
        } else {
            SetPosition(poScreenCenter);
        }
    }

    // What Esc and the close box answer; mrNone: they are ignored.
    TModalResult EscapeResult() const { return FEscape; }

protected:
    // Measures the text in the form's font and derives the client size, the text rectangle and the
    // top of the button row. With an icon and a text 200 wide and 16 high, the text starts at x =
    // 12 + 32 + 12 = 56 and y = 12 + (32 - 16) / 2 = 20, the buttons at y = 12 + 32 + 12 + 4 = 60,
    // and the client height is 60 + 25 + 12 = 97.
    void Layout() {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, Font()->Handle());
        // Lines as broken by the text itself, wrapped only when wider than the box allows.
        RECT r{0, 0, 0, 0};
        // DT_CALCRECT only measures and draws nothing. DT_NOPREFIX keeps a "&" in the message as a
        // plain character; Paint has to use the same prefix and tab flags, or the text would not
        // fit the rectangle found here.
        DrawText(dc, FRequest.Text.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
        if (r.right > kTextWidth) {
            r = RECT{0, 0, kTextWidth, 0};
            DrawText(dc, FRequest.Text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        }
        // The font belongs to the form and must be out of the DC before the DC is given back.
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        bool icon = FRequest.Icon != TBoxIcon::None;
        int textLeft = kMargin + (icon ? kIconSize + kMargin : 0);
        int contentHeight = std::max<int>(r.bottom, icon ? kIconSize : 0);
        // A text lower than the icon is centred beside it; a higher one starts at the top margin
        // and determines the height itself.
        int textTop = kMargin + (icon && r.bottom < kIconSize ? (kIconSize - r.bottom) / 2 : 0);
        FTextRect = TRect(textLeft, textTop, textLeft + r.right, textTop + r.bottom);
        int buttons = static_cast<int>(FRequest.Buttons.size());
        int buttonsWidth = buttons * (kButtonWidth + kButtonGap) - kButtonGap;
        // The wider of the text line and the button row wins. Three buttons take 3 * 81 - 6 = 237,
        // so the client area is at least 237 + 24 = 261 wide, however short the text is.
        SetClientWidth(std::max<int>(textLeft + r.right + kMargin, buttonsWidth + 2 * kMargin));
        FButtonsTop = kMargin + contentHeight + kMargin + 4;
        SetClientHeight(FButtonsTop + kButtonHeight + kMargin);
    }

    // The one source of button positions, for painting and for the mouse. The row is centred as a
    // whole: three buttons in a client width of 261 start at (261 - 237) / 2 = 12, then at 93 and
    // 174.
    TRect ButtonRect(int i) const {
        int n = static_cast<int>(FRequest.Buttons.size());
        int total = n * (kButtonWidth + kButtonGap) - kButtonGap;
        int left = (ClientWidth() - total) / 2 + i * (kButtonWidth + kButtonGap);
        return TRect(left, FButtonsTop, left + kButtonWidth, FButtonsTop + kButtonHeight);
    }

    // Right and bottom edges are exclusive, and a point in the gap between two buttons belongs to
    // none and gives -1.
    int ButtonAt(int X, int Y) const {
        for (int i = 0; i < static_cast<int>(FRequest.Buttons.size()); ++i) {
            TRect b = ButtonRect(i);
            if (X >= b.Left && X < b.Right && Y >= b.Top && Y < b.Bottom) return i;
        }
        return -1;
    }

    // Draws the sign as a filled shape with a letter on it: a triangle for a warning, a circle for
    // the others. The switch picks brush colour and glyph before the shape is drawn, because the
    // brush fills the shape.
    void PaintIcon(TCanvas* c) {
        TRect r(kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize);
        const char* glyph = "";
        c->Pen()->SetColor(clBlack);
        switch (FRequest.Icon) {
        case TBoxIcon::None: return;
        case TBoxIcon::Error: c->Brush()->SetColor(clRed); glyph = "X"; break;
        case TBoxIcon::Information: c->Brush()->SetColor(clBlue); glyph = "i"; break;
        case TBoxIcon::Question: c->Brush()->SetColor(clBlue); glyph = "?"; break;
        case TBoxIcon::Warning: c->Brush()->SetColor(clYellow); glyph = "!"; break;
        }
        if (FRequest.Icon == TBoxIcon::Warning) {
            std::vector<TPoint> tri{TPoint(r.Left + kIconSize / 2, r.Top + 1), TPoint(r.Right - 1, r.Bottom - 2),
                                    TPoint(r.Left, r.Bottom - 2)};
            c->Polygon(tri);
        } else {
            c->Ellipse(r);
        }
        c->Font()->Assign(Font());
        c->Font()->SetStyle(TFontStyles{fsBold});
        // A negative height asks for the height of the characters themselves, without the internal
        // leading.
        c->Font()->SetHeight(-20);
        c->Font()->SetColor(FRequest.Icon == TBoxIcon::Warning ? clBlack : clWhite);
        // With a clear brush the glyph is written without a background box over the shape. The
        // solid style is put back at the end, so later drawing on this canvas fills again.
        c->Brush()->SetStyle(bsClear);
        TSize s = c->TextExtent(glyph);
        c->TextOut(r.Left + (kIconSize - s.cx) / 2, r.Top + (kIconSize - s.cy) / 2 + 1, glyph);
        c->Brush()->SetStyle(bsSolid);
    }

    void Paint() override {
        TCanvas* c = Canvas();
        PaintIcon(c);
        // Taken after PaintIcon has finished with the canvas; from here on everything goes to the
        // DC directly, and the font selected into it must be taken out again before returning.
        HDC dc = c->Handle();
        // Drawn straight on the DC: the canvas would select its font only for its own calls.
        HGDIOBJ oldFont = SelectObject(dc, Font()->Handle());
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnText)));
        SetBkMode(dc, TRANSPARENT);
        RECT tr{FTextRect.Left, FTextRect.Top, FTextRect.Right, FTextRect.Bottom};
        // Word breaking is on even for a text that Layout did not wrap. That changes nothing
        // there, since the rectangle is as wide as the longest line.
        DrawText(dc, FRequest.Text.c_str(), -1, &tr, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        for (int i = 0; i < static_cast<int>(FRequest.Buttons.size()); ++i) {
            TRect b = ButtonRect(i);
            RECT br{b.Left, b.Top, b.Right, b.Bottom};
            // The focused button gets a black frame, and its edge is drawn one pixel further in,
            // so the button keeps its outer size. The dotted focus rectangle comes last, on top of
            // the face and the caption.
            if (i == FFocused) {
                FrameRect(dc, &br, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                InflateRect(&br, -1, -1);
            }
            // A button looks pressed only while the mouse is over it, so dragging off shows that
            // letting go will not choose it.
            bool down = i == FPressed && FPressedInside;
            DrawEdge(dc, &br, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
            RECT text{b.Left, b.Top, b.Right, b.Bottom};
            // The caption moves one pixel right and down with the sunken edge. It is drawn after
            // DrawEdge because BF_MIDDLE fills the face of the button.
            if (down) OffsetRect(&text, 1, 1);
            SetBkMode(dc, TRANSPARENT);
            DrawText(dc, ButtonCaption(FRequest.Buttons[static_cast<size_t>(i)]), -1, &text,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            if (i == FFocused) {
                RECT f{b.Left + 4, b.Top + 4, b.Right - 4, b.Bottom - 4};
                DrawFocusRect(dc, &f);
            }
        }
        SelectObject(dc, oldFont);
    }

    // Starts a press: the button is remembered and focused, and the mouse is captured so that
    // MouseMove and MouseUp still arrive when the pointer leaves the box. A click beside the
    // buttons leaves FPressed at -1, which the other two handlers take as no press under way.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        TForm::MouseDown(Button, Shift, X, Y);
        if (Button != mbLeft) return;
        FPressed = ButtonAt(X, Y);
        FPressedInside = FPressed >= 0;
        if (FPressed >= 0) {
            FFocused = FPressed;
            SetMouseCapture(true);
            Invalidate();
        }
    }

    void MouseMove(TShiftState Shift, int X, int Y) override {
        TForm::MouseMove(Shift, X, Y);
        if (FPressed < 0) return;
        // Only the button first pressed counts; moving onto another one reads as outside.
        // Repainting happens just when this state changes, not with every move.
        bool inside = ButtonAt(X, Y) == FPressed;
        if (inside != FPressedInside) {
            FPressedInside = inside;
            Invalidate();
        }
    }

    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        TForm::MouseUp(Button, Shift, X, Y);
        if (Button != mbLeft || FPressed < 0) return;
        // The press is ended completely, with state reset, capture released and repaint requested,
        // before the answer is chosen. Letting go anywhere but on the button that was pressed
        // cancels the click.
        int pressed = FPressed;
        FPressed = -1;
        SetMouseCapture(false);
        Invalidate();
        if (ButtonAt(X, Y) == pressed) Choose(FRequest.Buttons[static_cast<size_t>(pressed)]);
    }

    // Enter and the space bar choose the focused button, Tab and the arrows move the focus, Esc
    // gives the escape answer, and other keys are tried as button letters. Whatever the key was,
    // it is set to 0 at the end, the sign that it has been dealt with.
    void KeyDown(Word& Key, TShiftState Shift) override {
        TForm::KeyDown(Key, Shift);
        int n = static_cast<int>(FRequest.Buttons.size());
        switch (Key) {
        case VK_RETURN:
        case VK_SPACE: Choose(FRequest.Buttons[static_cast<size_t>(FFocused)]); break;
        case VK_ESCAPE:
            if (FEscape != mrNone) Choose(FEscape);
            break;
        case VK_TAB:
        case VK_RIGHT:
        case VK_LEFT: {
            bool back = Key == VK_LEFT || (Key == VK_TAB && Shift.Contains(ssShift));
            // Moves round in a circle. Stepping back adds n - 1 instead of subtracting 1, so the
            // remainder never sees a negative number: with three buttons, back from 0 is (0 + 2) %
            // 3 = 2.
            FFocused = (FFocused + (back ? n - 1 : 1)) % n;
            Invalidate();
            break;
        }
        default:
            // Letter keys have the code of their upper-case letter, so the comparison ignores
            // Shift. When several captions share a letter, as "&Abort" and "&All" do, the first in
            // the order of the request is chosen.
            for (TModalResult r : FRequest.Buttons) {
                char acc = Accelerator(ButtonCaption(r));
                if (acc && acc == static_cast<char>(Key)) {
                    Choose(r);
                    break;
                }
            }
        }
        Key = 0;
    }

    void Dispatch(TMessage& Message) override {
        // The close box counts as Esc.
        if (Message.Msg == WM_CLOSE) {
            // Returning without the inherited handling keeps the box open when there is no escape
            // answer; otherwise the modal result closes it like a button does.
            if (FEscape != mrNone) Choose(FEscape);
            return;
        }
        // Tab and the arrows move among the box's own buttons, which are no
        // controls the form could move the focus to.
        if (Message.Msg == WM_GETDLGCODE) {
            Message.Result = DLGC_WANTTAB | DLGC_WANTARROWS;
            return;
        }
        TForm::Dispatch(Message);
    }

    void Choose(TModalResult r) { SetModalResult(r); }

private:
    // A copy, not a reference: the constructor may fill in the missing button, and the form may
    // outlive the request it was made from.
    TMessageBoxRequest FRequest;
    TModalResult FEscape = mrNone;
    // Index into the buttons, valid from the constructor on; it is the button that Enter chooses.
    int FFocused = 0;
    int FPressed = -1;
    bool FPressedInside = false;
    int FButtonsTop = 0;
    TRect FTextRect;
};

// The form has no owner, so it is held here and freed after the answer, also when ShowModal
// throws.
TModalResult RunDrawnBox(const TMessageBoxRequest& Request) {
    std::unique_ptr<TForm> box(CreateMessageBoxForm(Request));
    return box->ShowModal();
}

// Called first in each method that puts up a dialog, so nothing is created when nobody could close
// it. Without the exception the modal loop would wait for an answer that cannot come. What ends up
// in the message and should say which dialog it was.
void CheckAttended(const AnsiString& What) {
    if (DialogsUnattended() && !UnattendedDialogsAllowed())
        throw EDialogUnanswered("Nobody can answer " + What + " on a screen nobody sees");
}

// Runs a Qt dialog inside our own modal loop, so timers, painting and worker
// hand-overs go on while it is up.
int RunQtDialog(QDialog& Dialog) {
    // Set before show(), since Qt applies a change of modality only when a window is shown anew.
    Dialog.setWindowModality(Qt::ApplicationModal);
    bool done = false;
    int result = QDialog::Rejected;
    QObject::connect(&Dialog, &QDialog::finished, [&](int r) {
        done = true;
        result = r;
        // Our loop waits for its own queue: wake it to see the dialog is done.
        PostMessage(nullptr, WM_NULL, 0, 0);
    });
    Dialog.show();
    // Without the Application object there is no modal loop of our own, so Qt's is used. The
    // return value of exec() is the same Accepted or Rejected code.
    if (!Application) return Dialog.exec();
    // Paired with ModalFinished in the destructor of Finish, so the count of modal dialogs is put
    // right also when something thrown from the loop passes through here.
    Application->ModalStarted();
    struct Finish {
        ~Finish() {
            Application->ModalFinished();
            // Closed: the keyboard goes back to the window it came from.
            ReturnActivation();
        }
    } finish;
    Application->ModalLoop([&] { return done; });
    // The loop can end without the dialog having finished. Rejecting it then hides it and sends
    // finished, which sets result, so the caller sees a cancel.
    if (!done) Dialog.reject();
    return result;
}

// A TColor holds red in its low byte and blue in the third: 0x0000FF is pure red and 0xFF0000 pure
// blue. ColorToRGB first turns a system colour into the colour it stands for. FromQColor packs the
// bytes the same way and gives a plain colour, so a system colour does not survive the way there
// and back.
QColor ToQColor(TColor c) {
    auto rgb = static_cast<std::uint32_t>(ColorToRGB(c));
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>((rgb >> 16) & 0xFF));
}
TColor FromQColor(const QColor& c) { return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16)); }

QStringList QtFilters(const AnsiString& Filter) {
    QStringList filters;
    for (const AnsiString& entry : FileDialogFilterEntries(Filter)) filters << ToQString(entry);
    return filters;
}

// Qt's file dialog takes the files selected in its list over the name in its
// edit, and typing drops that selection only while the edit has the focus: a
// name typed without it left the proposed file selected, and the dialog asked
// to replace that one. The name in the edit is the user's choice: a selection
// it does not name goes before the dialog acts.
class TTypedNameFileDialog : public QFileDialog {
public:
    // Call once the dialog draws its own widgets (after DontUseNativeDialog):
    // each key typed drops a selection the name no longer names, and Qt then
    // selects the file typed, if there is one.
    void FollowTypedNames() {
        // The edit exists only when Qt draws the dialog itself; with a native one findChild gives
        // null and nothing is connected. textEdited reports typing but not texts set by the
        // program, so a click in the list, which fills the edit, does not start this.
        if (QLineEdit* edit = Edit())
            QObject::connect(edit, &QLineEdit::textEdited, this, [this] { DropUnnamedSelection(); });
    }
    // The last check before Qt acts on the dialog, for a name that got into the edit without a
    // textEdited signal.
    void accept() override {
        DropUnnamedSelection();
        QFileDialog::accept();
    }
    // The detail view's size, type and date columns take the width of their
    // texts ("29.49 KiB", "plain text document"): at Qt's fixed widths they
    // were cut to "29....KiB" and "pla...ent". The name column takes the rest.
    void FitDetailColumns() {
        // The widget is found by the object name Qt gives it internally. If Qt uses another name,
        // the columns just keep their usual widths.
        auto* tree = findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!tree) return;
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        // Wide enough for them beside a name column of some width, without
        // a scroll bar for a usual file.
        resize(std::max(width(), 800), std::max(height(), 460));
    }

private:
    QLineEdit* Edit() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
    void DropUnnamedSelection() {
        QLineEdit* edit = Edit();
        auto* list = findChild<QListView*>(QStringLiteral("listView"));
        QItemSelectionModel* selection = list ? list->selectionModel() : nullptr;
        // An empty edit leaves the selection alone, since then no name has been given that could
        // contradict it. Without a list, edit or selection model nothing happens.
        if (edit && selection && !edit->text().trimmed().isEmpty() && !EditNames(edit->text(), *selection))
            selection->clearSelection();
    }
    // The edit holds one name, or several each in quotes.
    static bool EditNames(const QString& text, const QItemSelectionModel& selection) {
        // With nothing selected there is nothing to contradict. A single row must equal the whole
        // text apart from outer spaces. With several rows each must appear in quotes: for "a.txt"
        // "b.txt" a selection of these two stays, while one that also holds c.txt is dropped.
        const QModelIndexList rows = selection.selectedRows();
        if (rows.isEmpty()) return true;
        if (rows.size() == 1) return rows.first().data(QFileSystemModel::FileNameRole).toString() == text.trimmed();
        for (const QModelIndex& row : rows)
            if (!text.contains(u'"' + row.data(QFileSystemModel::FileNameRole).toString() + u'"')) return false;
        return true;
    }
};

// Each request carries the values to start with and takes the answers back. Methods returning bool
// give false for a cancel, and the file, input, font and print dialogs then leave the request as
// it was. The Qt dialogs all run through RunQtDialog.
class TSystemDialogs : public TDialogService {
public:
    TModalResult MessageBox(const TMessageBoxRequest& Request) override {
        CheckAttended("the message box \"" + Request.Caption + "\": " + Request.Text);
        return RunDrawnBox(Request);
    }

    bool InputQuery(TInputQueryRequest& Request) override {
        CheckAttended("the input query \"" + Request.Caption + "\"");
        QInputDialog d;
        d.setWindowTitle(ToQString(Request.Caption));
        d.setLabelText(ToQString(Request.Prompt));
        d.setTextValue(ToQString(Request.Value));
        if (RunQtDialog(d) != QDialog::Accepted) return false;
        Request.Value = FromQString(d.textValue());
        return true;
    }

    bool FileDialog(TFileDialogRequest& Request) override {
        CheckAttended("the file dialog \"" + Request.Title + "\"");
        TTypedNameFileDialog d;
        bool save = Request.Kind == TFileDialogKind::Save;
        d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // A file that must exist can be demanded only when opening; a save dialog accepts a new
        // name in any case.
        d.setFileMode(save ? QFileDialog::AnyFile
                           : Request.Options.Contains(ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        d.setOption(QFileDialog::DontConfirmOverwrite, !Request.Options.Contains(ofOverwritePrompt));
        // Has to come before the two calls below and before fileTypeCombo is looked up: they
        // search for Qt's own widgets, which a native dialog does not have.
        d.setOption(QFileDialog::DontUseNativeDialog, true);
        d.FollowTypedNames();
        d.FitDetailColumns();
        if (!Request.Title.IsEmpty()) d.setWindowTitle(ToQString(Request.Title));
        QStringList filters = QtFilters(Request.Filter);
        // Entries are chosen and read by position in the dialog's list, so two
        // entries with the same text still give their own index.
        auto* list = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        if (!filters.isEmpty()) {
            d.setNameFilters(filters);
            // FilterIndex counts from 1 and the list from 0. An index out of range goes to the
            // nearest entry: with three filters, 0 becomes 1 and 9 becomes 3.
            int index = std::clamp(Request.FilterIndex, 1, static_cast<int>(filters.size()));
            d.selectNameFilter(filters[index - 1]);
            // selectNameFilter searches by text and so stops at the first of two equal entries;
            // this moves on to the wanted one. Setting the index by program does not send
            // activated, the signal for a user's choice, so it is sent by hand to make the dialog
            // apply the filter.
            if (list && list->count() == filters.size() && list->currentIndex() != index - 1) {
                list->setCurrentIndex(index - 1);
                Q_EMIT list->activated(index - 1);
            }
        }
        // Qt adds the suffix before its overwrite question, so the question is
        // about the file that will really be written.
        if (!Request.DefaultExt.IsEmpty()) d.setDefaultSuffix(ToQString(Request.DefaultExt));
        // The directory goes first, so that a file name without a path is taken as one in that
        // directory.
        if (!Request.InitialDir.IsEmpty()) d.setDirectory(ToQString(Request.InitialDir));
        if (!Request.FileName.IsEmpty()) d.selectFile(ToQString(Request.FileName));
        if (RunQtDialog(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
        Request.FileName = FromQString(d.selectedFiles().first());
        // Read by position where the list matches the filters, otherwise by text. Without filters
        // the text is not found, -1 comes back and FilterIndex keeps its value.
        int chosen = list && list->count() == filters.size() ? list->currentIndex()
                                                             : static_cast<int>(filters.indexOf(d.selectedNameFilter()));
        if (chosen >= 0) Request.FilterIndex = chosen + 1;
        return true;
    }

    bool ColorDialog(TColorRequest& Request) override {
        CheckAttended("the colour dialog");
        // Qt keeps one list of custom colours for the process: fill it before
        // each show and read it back after.
        for (int i = 0; i < static_cast<int>(Request.CustomColors.size()) && i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, ToQColor(Request.CustomColors[static_cast<size_t>(i)]));
        QColorDialog d(ToQColor(Request.Color));
        d.setOption(QColorDialog::DontUseNativeDialog, true);
        // The custom colours are read back after a cancel too, while Color changes only on OK.
        // Whether the custom colours of a cancelled dialog are kept is up to the caller.
        bool ok = RunQtDialog(d) == QDialog::Accepted;
        for (int i = 0; i < static_cast<int>(Request.CustomColors.size()) && i < QColorDialog::customCount(); ++i)
            Request.CustomColors[static_cast<size_t>(i)] = FromQColor(QColorDialog::customColor(i));
        if (ok) Request.Color = FromQColor(d.selectedColor());
        return ok;
    }

    bool FontDialog(TFontRequest& Request) override {
        CheckAttended("the font dialog");
        // Qt's font dialog has no colour: it sits in a form with a colour button.
        QDialog d;
        d.setWindowTitle(QStringLiteral("Font"));
        auto* layout = new QVBoxLayout(&d);
        auto* fonts = new QFontDialog(&d);
        // QFontDialog is a window of its own by default; as a plain widget it can sit in the
        // layout. Its own buttons are switched off because the form's OK and Cancel close the
        // whole.
        fonts->setWindowFlags(Qt::Widget);
        fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        QFont initial(ToQString(Request.Name), Request.Size);
        initial.setBold(Request.Style.Contains(fsBold));
        initial.setItalic(Request.Style.Contains(fsItalic));
        initial.setUnderline(Request.Style.Contains(fsUnderline));
        initial.setStrikeOut(Request.Style.Contains(fsStrikeOut));
        fonts->setCurrentFont(initial);
        // A face this machine lacks shows as its substitute; left as it is, the
        // font keeps its own name.
        QString shownFamily = fonts->currentFont().family();
        layout->addWidget(fonts);
        QColor colour = ToQColor(Request.Color);
        auto* colourButton = new QPushButton(QStringLiteral("Colour..."), &d);
        // Shows the current choice as the button's background. The lambdas hold references to
        // local variables, which is possible because RunQtDialog returns only after the form has
        // been closed.
        auto paintButton = [&] {
            colourButton->setStyleSheet(QStringLiteral("background-color: %1").arg(colour.name()));
        };
        paintButton();
        QObject::connect(colourButton, &QPushButton::clicked, [&] {
            QColorDialog cd(colour, &d);
            // A second modal run inside the first one. Cancelling it changes only nothing of the
            // colour; the font form stays open either way.
            if (RunQtDialog(cd) == QDialog::Accepted) {
                colour = cd.selectedColor();
                paintButton();
            }
        });
        layout->addWidget(colourButton);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        layout->addWidget(buttons);
        if (RunQtDialog(d) != QDialog::Accepted) return false;
        QFont f = fonts->currentFont();
        if (f.family() != shownFamily) Request.Name = FromQString(f.family());
        // Qt gives -1 as point size for a font whose size was set in pixels; the request then
        // keeps its size.
        if (f.pointSize() > 0) Request.Size = f.pointSize();
        TFontStyles style;
        if (f.bold()) style << fsBold;
        if (f.italic()) style << fsItalic;
        if (f.underline()) style << fsUnderline;
        if (f.strikeOut()) style << fsStrikeOut;
        Request.Style = style;
        Request.Color = FromQColor(colour);
        return true;
    }

    bool PrintDialog(TPrintRequest& Request) override {
        CheckAttended("the print dialog");
        QDialog d;
        d.setWindowTitle(QStringLiteral("Print"));
        auto* form = new QFormLayout(&d);
        auto* all = new QRadioButton(QStringLiteral("All pages"), &d);
        auto* pages = new QRadioButton(QStringLiteral("Pages"), &d);
        auto* from = new QSpinBox(&d);
        auto* to = new QSpinBox(&d);
        auto* copies = new QSpinBox(&d);
        // The upper limit is never below the lower one, which both setRange and std::clamp need:
        // with MinPage 1 and MaxPage 0 both limits are 1, and FromPage 0 is shown as 1.
        int lo = Request.MinPage, hi = std::max(Request.MinPage, Request.MaxPage);
        from->setRange(lo, hi);
        to->setRange(lo, hi);
        from->setValue(std::clamp(Request.FromPage, lo, hi));
        to->setValue(std::clamp(Request.ToPage, lo, hi));
        copies->setRange(1, 999);
        copies->setValue(std::max(1, Request.Copies));
        // Without poPageNums the page choice is greyed out and "All pages" is checked, even if the
        // request asked for a page range.
        bool pageNums = Request.Options.Contains(poPageNums);
        pages->setEnabled(pageNums);
        from->setEnabled(pageNums);
        to->setEnabled(pageNums);
        (Request.PrintRange == prPageNums && pageNums ? pages : all)->setChecked(true);
        form->addRow(all);
        form->addRow(pages);
        form->addRow(QStringLiteral("From"), from);
        form->addRow(QStringLiteral("To"), to);
        form->addRow(QStringLiteral("Copies"), copies);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        form->addRow(buttons);
        if (RunQtDialog(d) != QDialog::Accepted) return false;
        Request.PrintRange = pages->isChecked() ? prPageNums : prAllPages;
        // The two fields are independent, so the user can enter them the wrong way round: from 7
        // to 3 comes back as 3 to 7.
        Request.FromPage = std::min(from->value(), to->value());
        Request.ToPage = std::max(from->value(), to->value());
        Request.Copies = copies->value();
        return true;
    }

    bool PrinterSetupDialog(TPrinterSetupRequest& Request) override {
        CheckAttended("the printer set-up dialog");
        QDialog d;
        d.setWindowTitle(QStringLiteral("Print Setup"));
        auto* form = new QFormLayout(&d);
        auto* printers = new QComboBox(&d);
        TStrings* names = Printer()->Printers();
        for (int i = 0; i < names->Count(); ++i) printers->addItem(ToQString(names->Strings(i)));
        // An index of -1, meaning no printer, shows the first entry.
        printers->setCurrentIndex(Request.PrinterIndex >= 0 ? Request.PrinterIndex : 0);
        auto* portrait = new QRadioButton(QStringLiteral("Portrait"), &d);
        auto* landscape = new QRadioButton(QStringLiteral("Landscape"), &d);
        (Request.Orientation == poLandscape ? landscape : portrait)->setChecked(true);
        form->addRow(QStringLiteral("Printer"), printers);
        form->addRow(portrait);
        form->addRow(landscape);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        form->addRow(buttons);
        // Without printers there is nothing to confirm: OK is greyed out and the dialog can only
        // be cancelled, so no index is handed back from an empty list.
        if (names->Count() == 0) {
            printers->setEnabled(false);
            buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
        }
        if (RunQtDialog(d) != QDialog::Accepted) return false;
        Request.PrinterIndex = printers->currentIndex();
        Request.Orientation = landscape->isChecked() ? poLandscape : poPortrait;
        return true;
    }

    // These requests bring their own action along, and its result is passed on. A request without
    // one counts as failed: false here and in OpenUrl, 1 from SendMail.
    bool Help(const THelpRequest& Request) override { return Request.Perform ? Request.Perform() : false; }
    bool OpenUrl(const TOpenUrlRequest& Request) override { return Request.Perform ? Request.Perform() : false; }
    int SendMail(const TMailRequest& Request) override { return Request.Perform ? Request.Perform() : 1; }
    // An empty answer; the form is not shown by this service.
    TModalFormAnswer ShowModal(const TModalFormRequest&) override { return {}; }
};

}  // namespace

TDialogService& SystemDialogService() {
    // Made at first use and never deleted, so the reference stays valid while other static objects
    // are being destroyed at exit.
    static TSystemDialogs* service = new TSystemDialogs;
    return *service;
}

// The caller owns the form, which has no owner component; RunDrawnBox shows how to hold it. The
// Application object is created first if it is missing, and AfterConstruction is called by hand
// because a C++ constructor cannot run it once the whole object is complete.
TForm* CreateMessageBoxForm(const TMessageBoxRequest& Request) {
    if (!Application) InitApplication();
    auto* form = new TMessageForm(Request);
    form->AfterConstruction();
    return form;
}

// ===========================================================================
// Message functions

namespace {

// Expresses buttons and icon as the flags of the system's MessageBox, the reverse of the two
// switches in MessageBox below. The lists are compared exactly, order included; a combination
// without a flag of its own stays MB_OK, so Buttons and not Flags is the full description.
UINT FlagsOf(const std::vector<TModalResult>& Buttons, TBoxIcon Icon) {
    UINT flags = MB_OK;
    using V = std::vector<TModalResult>;
    if (Buttons == V{mrOk, mrCancel}) flags = MB_OKCANCEL;
    else if (Buttons == V{mrAbort, mrRetry, mrIgnore}) flags = MB_ABORTRETRYIGNORE;
    else if (Buttons == V{mrYes, mrNo, mrCancel}) flags = MB_YESNOCANCEL;
    else if (Buttons == V{mrYes, mrNo}) flags = MB_YESNO;
    else if (Buttons == V{mrRetry, mrCancel}) flags = MB_RETRYCANCEL;
    switch (Icon) {
    case TBoxIcon::Error: flags |= MB_ICONERROR; break;
    case TBoxIcon::Question: flags |= MB_ICONQUESTION; break;
    case TBoxIcon::Warning: flags |= MB_ICONWARNING; break;
    case TBoxIcon::Information: flags |= MB_ICONINFORMATION; break;
    case TBoxIcon::None: break;
    }
    return flags;
}

TMessageBoxRequest DlgRequest(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int X, int Y) {
    // Indexed by TMsgDlgBtn, so the order must be that of the enumeration from mbYes to
    // mbYesToAll. The loop below walks the same range, which makes the buttons appear in this
    // order, whatever order the caller wrote the set in.
    static const TModalResult results[] = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll, mrNoToAll, mrYesToAll};
    TMessageBoxRequest r;
    r.Text = Msg;
    switch (DlgType) {
    case mtWarning: r.Caption = "Warning"; r.Icon = TBoxIcon::Warning; break;
    case mtError: r.Caption = "Error"; r.Icon = TBoxIcon::Error; break;
    case mtInformation: r.Caption = "Information"; r.Icon = TBoxIcon::Information; break;
    case mtConfirmation: r.Caption = "Confirm"; r.Icon = TBoxIcon::Question; break;
    // The title of the application serves as caption, and the icon stays as the request was
    // created.
    case mtCustom: r.Caption = Application ? Application->Title : AnsiString(); break;
    }
    r.Buttons.clear();
    for (int b = mbYes; b <= mbYesToAll; ++b)
        if (Buttons.Contains(static_cast<TMsgDlgBtn>(b))) r.Buttons.push_back(results[b]);
    if (r.Buttons.empty()) r.Buttons.push_back(mrOk);
    // OK, else Yes, else the first button is the default.
    r.DefaultButton = 0;
    // OK is looked for last and so overrides Yes. For Yes, No and Cancel the default is 0, the Yes
    // button; for No and Cancel neither is found and the first button stays the default.
    for (TModalResult preferred : {mrYes, mrOk}) {
        auto it = std::find(r.Buttons.begin(), r.Buttons.end(), preferred);
        if (it != r.Buttons.end()) r.DefaultButton = static_cast<int>(it - r.Buttons.begin());
    }
    r.X = X;
    r.Y = Y;
    r.Flags = FlagsOf(r.Buttons, r.Icon);
    return r;
}

}  // namespace

// The position -1, -1 leads to a centred box.
int MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
    return MessageDlgPos(Msg, DlgType, Buttons, HelpCtx, -1, -1);
}

int MessageDlgPos(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int, int X, int Y) {
    // Goes through DialogService() rather than straight to the drawn box, so the answer comes from
    // whichever service is in place.
    return DialogService().MessageBox(DlgRequest(Msg, DlgType, Buttons, X, Y));
}

void ShowMessage(const AnsiString& Msg) { ShowMessagePos(Msg, -1, -1); }

void ShowMessagePos(const AnsiString& Msg, int X, int Y) { MessageDlgPos(Msg, mtCustom, TMsgDlgButtons{mbOK}, 0, X, Y); }

// Only creates the box, for a caller that shows and frees it itself. It does not pass through the
// dialog service, so the check for an unattended screen is not made here.
TForm* CreateMessageDialog(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
    return CreateMessageBoxForm(DlgRequest(Msg, DlgType, Buttons, -1, -1));
}

// Takes the system's call apart into a request: the button group and the icon are separate fields
// of type, each cut out with its mask. Null is allowed for both strings; a null caption becomes
// "Error" and a null text becomes empty.
int MessageBox(HWND, const char* text, const char* caption, UINT type) {
    TMessageBoxRequest r;
    r.Text = text ? text : "";
    r.Caption = caption ? caption : "Error";
    r.Flags = type;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: r.Buttons = {mrOk, mrCancel}; break;
    case MB_ABORTRETRYIGNORE: r.Buttons = {mrAbort, mrRetry, mrIgnore}; break;
    case MB_YESNOCANCEL: r.Buttons = {mrYes, mrNo, mrCancel}; break;
    case MB_YESNO: r.Buttons = {mrYes, mrNo}; break;
    case MB_RETRYCANCEL: r.Buttons = {mrRetry, mrCancel}; break;
    default: r.Buttons = {mrOk}; break;
    }
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: r.Icon = TBoxIcon::Error; break;
    case MB_ICONQUESTION: r.Icon = TBoxIcon::Question; break;
    case MB_ICONWARNING: r.Icon = TBoxIcon::Warning; break;
    case MB_ICONINFORMATION: r.Icon = TBoxIcon::Information; break;
    default: break;
    }
    // The default button sits in bits 8 and 9: MB_DEFBUTTON2 is 0x100, which gives index 1. A
    // number beyond the last button is lowered to it, so with OK alone the result is 0.
    r.DefaultButton = std::min<int>(static_cast<int>((type >> 8) & 3), static_cast<int>(r.Buttons.size()) - 1);
    return DialogService().MessageBox(r);
}

bool InputQuery(const AnsiString& Caption, const AnsiString& Prompt, AnsiString& Value) {
    // The service works on a copy, so Value changes only when the user confirms.
    TInputQueryRequest r{Caption, Prompt, Value};
    if (!DialogService().InputQuery(r)) return false;
    Value = r.Value;
    return true;
}

AnsiString InputBox(const AnsiString& Caption, const AnsiString& Prompt, const AnsiString& Default) {
    AnsiString value = Default;
    // The return value is not needed: after a cancel, value still holds Default, and that is what
    // the caller gets.
    InputQuery(Caption, Prompt, value);
    return value;
}

// ===========================================================================
// Common dialogs

KW_IMPLEMENT_CLASS(TCommonDialog)
void TCommonDialog::DescribeClass(TClassBuilder<TCommonDialog>& c) {
    c.Property("Ctl3D", &TCommonDialog::Ctl3D).Default(true);
    c.Property("HelpContext", &TCommonDialog::HelpContext).Default(0);
}

KW_IMPLEMENT_CLASS(TOpenDialog)
void TOpenDialog::DescribeClass(TClassBuilder<TOpenDialog>& c) {
    c.Property("DefaultExt", &TOpenDialog::DefaultExt);
    c.Property("FileName", &TOpenDialog::FileName);
    c.Property("Filter", &TOpenDialog::Filter);
    c.Property("FilterIndex", &TOpenDialog::FilterIndex).Default(1);
    c.Property("InitialDir", &TOpenDialog::InitialDir);
    c.Property("Options", &TOpenDialog::Options).Default(TOpenOptions{ofHideReadOnly, ofEnableSizing});
    c.Property("Title", &TOpenDialog::Title);
}

namespace {
// "*.txt" and ".txt" are taken as "txt".
AnsiString PlainExtension(AnsiString ext) {
    // Strings count from 1, so ext[1] is the first character. Leading stars and dots go one at a
    // time: "*.txt" becomes ".txt", then "txt", while "*.*" ends up empty and so adds no
    // extension.
    ext = Trim(ext);
    while (!ext.IsEmpty() && (ext[1] == '*' || ext[1] == '.')) ext = ext.SubString(2, ext.Length() - 1);
    return ext;
}

bool HasExtension(const AnsiString& FileName) {
    // ExtractFileExt returns the extension with its dot, so a name that merely ends in a dot gives
    // length 1 and counts as having none.
    AnsiString ext = ExtractFileExt(FileName);
    return ext.Length() > 1;
}
}  // namespace

// Splits the filter at its bars and joins each pair of description and masks in the form Qt
// expects. "Text|*.txt;*.log|All|*.*" gives "Text (*.txt *.log)" and "All (*.*)". The masks have
// to be separated by spaces, as Qt does not split at semicolons in the way the components write
// them.
std::vector<AnsiString> FileDialogFilterEntries(const AnsiString& Filter) {
    std::vector<AnsiString> parts;
    AnsiString rest = Filter;
    for (int bar = rest.Pos("|"); bar > 0; bar = rest.Pos("|")) {
        parts.push_back(rest.SubString(1, bar - 1));
        rest = rest.SubString(bar + 1, rest.Length() - bar);
    }
    parts.push_back(rest);
    std::vector<AnsiString> entries;
    // A description left without masks at the end is dropped. That also covers an empty filter,
    // which gives one empty part and no entries.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        AnsiString masks = parts[i + 1];
        for (int k = 1; k <= masks.Length(); ++k)
            if (masks[k] == ';') masks[k] = ' ';
        entries.push_back(parts[i] + " (" + masks + ")");
    }
    return entries;
}

// The properties change only after OK, and of the request only FileName and FilterIndex are taken
// over, so DefaultExt keeps the form the program gave it.
bool TOpenDialog::Execute() {
    TFileDialogRequest r;
    r.Kind = Kind();
    r.Title = Title;
    r.Filter = Filter;
    r.FilterIndex = FilterIndex;
    r.DefaultExt = PlainExtension(DefaultExt);
    r.InitialDir = InitialDir;
    r.FileName = FileName;
    r.Options = Options;
    if (!DialogService().FileDialog(r)) return false;
    FileName = r.FileName;
    // Covers an answer whose service did not add the extension itself; a name that already has one
    // is left alone. "notes" with the default "txt" becomes "notes.txt".
    if (!r.DefaultExt.IsEmpty() && !FileName.IsEmpty() && !HasExtension(FileName)) FileName += "." + r.DefaultExt;
    FilterIndex = r.FilterIndex;
    return true;
}

KW_IMPLEMENT_CLASS(TSaveDialog)
void TSaveDialog::DescribeClass(TClassBuilder<TSaveDialog>&) {}

// --- colour -------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TColorDialog)
void TColorDialog::DescribeClass(TClassBuilder<TColorDialog>& c) {
    c.Property("Color", &TColorDialog::Color, &TColorDialog::SetColor).Default(clBlack);
    c.Property("CustomColors", &TColorDialog::CustomColors, &TColorDialog::SetCustomColors);
    c.Property("Options", &TColorDialog::Options).Default(TColorDialogOptions{});
}

TColorDialog::TColorDialog(TComponent* AOwner) : TCommonDialog(AOwner), FCustomColors(new TStringList) {}
TColorDialog::~TColorDialog() = default;

// Copies the lines into the dialog's own list; the caller keeps its list.
void TColorDialog::SetCustomColors(TStrings* Value) { FCustomColors->Assign(Value); }

namespace {
constexpr int kCustomColors = 16;
constexpr TColor kWhite = clWhite;

// The name under which a custom colour is kept in the list: 0 gives "ColorA" and 15 gives
// "ColorP".
AnsiString CustomColorName(int i) { return AnsiString("Color") + static_cast<char>('A' + i); }

// One to six hex digits; anything else is no colour.
bool ParseCustomColor(const AnsiString& Text, TColor& Color) {
    // Color is written only on success, so the caller can keep its own value otherwise. Six digits
    // at most also keep v within 24 bits, clear of an overflow. "FF" is read as 15 * 16 + 15 =
    // 255.
    AnsiString t = Trim(Text);
    if (t.IsEmpty() || t.Length() > 6) return false;
    int v = 0;
    for (int i = 1; i <= t.Length(); ++i) {
        char ch = t[i];
        int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
        if (d < 0) return false;
        v = v * 16 + d;
    }
    Color = TColorOf(static_cast<std::uint32_t>(v));
    return true;
}
}  // namespace

// The custom colours live in a string list as lines such as "ColorA=0000FF", with blue first and
// red last. They are parsed into the sixteen places before the dialog and written back after OK;
// after a cancel neither the colour nor the list changes.
bool TColorDialog::Execute() {
    TColorRequest r;
    // A system colour starts as the colour it stands for; no colour at all
    // (clNone, clDefault) starts on black.
    r.Color = FColor == clNone || FColor == clDefault ? clBlack : static_cast<TColor>(ColorToRGB(FColor));
    r.Options = Options;
    // All places start white, so a missing or unreadable line leaves a white one instead of
    // failing.
    r.CustomColors.assign(kCustomColors, kWhite);
    for (int i = 0; i < kCustomColors; ++i) {
        TColor c;
        if (ParseCustomColor(FCustomColors->Values(CustomColorName(i)), c)) r.CustomColors[static_cast<size_t>(i)] = c;
    }
    if (!DialogService().ColorDialog(r)) return false;
    FColor = r.Color;
    // The second condition guards against a service that returns fewer colours. The mask and the
    // six digits write what ParseCustomColor accepts again.
    for (int i = 0; i < kCustomColors && i < static_cast<int>(r.CustomColors.size()); ++i)
        FCustomColors->SetValues(CustomColorName(i), IntToHex(r.CustomColors[static_cast<size_t>(i)] & 0xFFFFFF, 6));
    return true;
}

// --- font ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TFontDialog)
void TFontDialog::DescribeClass(TClassBuilder<TFontDialog>& c) {
    c.Property("Font", &TFontDialog::Font);
    c.Property("Options", &TFontDialog::Options).Default(TFontDialogOptions{fdEffects});
}

TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner), FFont(new TFont) {}
TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute() {
    TFontRequest r;
    r.Name = FFont->Name();
    r.Size = FFont->Size();
    r.Style = FFont->Style();
    r.Color = FFont->Color();
    r.Options = Options;
    if (!DialogService().FontDialog(r)) return false;
    // The answers are gathered in a copy that starts with everything FFont has, so properties the
    // dialog does not know are kept, and FFont takes the result in one step.
    TFont copy;
    copy.Assign(FFont.get());
    copy.SetName(r.Name);
    // The size goes back only when changed, so a height in pixels survives OK.
    if (r.Size != FFont->Size()) copy.SetSize(r.Size);
    copy.SetStyle(r.Style);
    copy.SetColor(r.Color);
    FFont->Assign(&copy);
    return true;
}

// --- print and printer set-up -------------------------------------------------------
KW_IMPLEMENT_CLASS(TPrintDialog)
void TPrintDialog::DescribeClass(TClassBuilder<TPrintDialog>& c) {
    c.Property("Copies", &TPrintDialog::Copies).Default(1);
    c.Property("FromPage", &TPrintDialog::FromPage).Default(0);
    c.Property("MaxPage", &TPrintDialog::MaxPage).Default(0);
    c.Property("MinPage", &TPrintDialog::MinPage).Default(0);
    c.Property("Options", &TPrintDialog::Options).Default(TPrintDialogOptions{});
    c.Property("PrintRange", &TPrintDialog::PrintRange).Default(prAllPages);
    c.Property("ToPage", &TPrintDialog::ToPage).Default(0);
}

bool TPrintDialog::Execute() {
    // The values are given by position, so this order must match the fields of TPrintRequest;
    // several are plain integers, and a mix-up among them would compile.
    TPrintRequest r{Options, FromPage, ToPage, MinPage, MaxPage, PrintRange, Copies};
    if (!DialogService().PrintDialog(r)) return false;
    FromPage = r.FromPage;
    ToPage = r.ToPage;
    PrintRange = r.PrintRange;
    Copies = r.Copies;
    return true;
}

KW_IMPLEMENT_CLASS(TPrinterSetupDialog)
void TPrinterSetupDialog::DescribeClass(TClassBuilder<TPrinterSetupDialog>&) {}

bool TPrinterSetupDialog::Execute() {
    TPrinter* p = Printer();
    TPrinterSetupRequest r;
    // Without a printer its index and orientation are not asked for; the request then says -1 and
    // portrait.
    r.PrinterIndex = p->HasPrinter() ? p->PrinterIndex() : -1;
    r.Orientation = p->HasPrinter() ? p->Orientation() : poPortrait;
    if (!DialogService().PrinterSetupDialog(r)) return false;
    if (p->HasPrinter()) {
        // The index is checked against the list as it is now, since a service may answer with -1
        // or an index that no longer exists. The orientation is set after the printer has been
        // chosen, so it applies to the new one.
        if (r.PrinterIndex >= 0 && r.PrinterIndex < p->Printers()->Count()) p->SetPrinterIndex(r.PrinterIndex);
        p->SetOrientation(r.Orientation);
    }
    return true;
}
