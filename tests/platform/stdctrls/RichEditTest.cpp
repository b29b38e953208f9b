// The rich edit: formats held over edits and undo, each run drawn in its
// colour and weight, rich text out through Lines and back in, selection and
// change events, and a malformed document refused without losing the text.
#include "platform/stdctrls/RichEdit.h"

#include "platform/rtl/Classes.h"
#include "platform/stdwin/RichEditControl.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Events : TObject {
    int selections = 0;
    int changes = 0;
    void Selected(TObject*) { ++selections; }
    void Changed(TObject*) { ++changes; }
};

class RichEditTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(40, 40, 400, 200);
        Edit = NewEdit(10, 10);
    }
    TRichEdit* NewEdit(int x, int y) {
        auto* e = new TRichEdit(FForm);
        e->SetBounds(x, y, 300, 80);
        e->SetParent(FForm);
        e->OnSelectionChange = TNotifyEvent(&FEvents, &Events::Selected);
        e->OnChange = TNotifyEvent(&FEvents, &Events::Changed);
        return e;
    }
    void Select(TRichEdit* e, int from, int to) { SendMessage(e->Handle(), EM_SETSEL, from, to); }
    // Pixels clearly of red ink (thin antialiased strokes seldom reach pure red).
    int RedInk(TRichEdit* e) {
        FlushPaint();
        int n = 0;
        for (int y = 0; y < e->Height(); ++y)
            for (int x = 0; x < e->Width(); ++x) {
                const COLORREF c = GetWindowPixel(FForm->Handle(), e->Left() + x, e->Top() + y);
                n += int(GetRValue(c)) - std::max(int(GetGValue(c)), int(GetBValue(c))) >= 128;
            }
        return n;
    }
    std::string Saved(TRichEdit* e) {
        TStringStream s("");
        e->Lines()->SaveToStream(&s);
        return s.DataString().c_str();
    }

    TRichEdit* Edit = nullptr;
    Events FEvents;
};

TEST_F(RichEditTest, FormatsAreHeldDrawnAndFollowEditsAndUndo) {
    Edit->SetText("plain bold red");
    Select(Edit, 6, 10);
    Edit->SelAttributes()->SetStyle(TFontStyles{fsBold});
    Select(Edit, 11, 14);
    Edit->SelAttributes()->SetColor(clRed);
    FForm->Show();
    FForm->SetActiveControl(nullptr);   // unfocused: the selection shows no highlight over the red
    EXPECT_GT(RedInk(Edit), 5);

    Select(Edit, 6, 10);
    EXPECT_EQ(Edit->SelAttributes()->Style(), TFontStyles{fsBold});
    Select(Edit, 0, 5);
    EXPECT_EQ(Edit->SelAttributes()->Style(), TFontStyles{});
    // A selection over two formats reports the weight as not consistent.
    Select(Edit, 0, 10);
    EXPECT_EQ(Edit->SelAttributes()->ConsistentAttributes() & CFM_BOLD, 0u);

    // Text typed into the bold word is bold; text before it moves it along.
    Select(Edit, 8, 8);
    SendMessage(Edit->Handle(), WM_CHAR, 'X', 0);
    Select(Edit, 0, 0);
    SendMessage(Edit->Handle(), WM_CHAR, '>', 0);
    EXPECT_EQ(Edit->Text(), ">plain boXld red");
    Select(Edit, 7, 12);
    EXPECT_EQ(Edit->SelAttributes()->Style(), TFontStyles{fsBold});
    Select(Edit, 13, 16);
    EXPECT_EQ(Edit->SelAttributes()->Color(), clRed);

    // A format chosen with nothing selected waits for what is typed next.
    Select(Edit, 16, 16);
    Edit->SelAttributes()->SetStyle(TFontStyles{fsItalic});
    SendMessage(Edit->Handle(), WM_CHAR, '!', 0);
    Select(Edit, 16, 17);
    EXPECT_EQ(Edit->SelAttributes()->Style(), TFontStyles{fsItalic});

    // Undo takes the text and its formats back together.
    SendMessage(Edit->Handle(), EM_UNDO, 0, 0);
    EXPECT_EQ(Edit->Text(), ">plain boXld red");
    Select(Edit, 13, 16);
    EXPECT_EQ(Edit->SelAttributes()->Color(), clRed);
}

TEST_F(RichEditTest, LinesSaveRichTextAndLoadItBack) {
    Edit->SetText("one\r\n\xCF\xF0\xE8\xE2\xE5\xF2 {two}");
    Select(Edit, 5, 11);
    Edit->SelAttributes()->SetStyle(TFontStyles{fsBold, fsUnderline});
    Edit->SelAttributes()->SetSize(14);
    Edit->SelAttributes()->SetName("Courier New");
    const std::string rtf = Saved(Edit);
    EXPECT_EQ(rtf.compare(0, 6, "{\\rtf1"), 0);
    EXPECT_NE(rtf.find("\\b"), std::string::npos);
    EXPECT_NE(rtf.find("\\fs28"), std::string::npos);
    EXPECT_NE(rtf.find("\\{two\\}"), std::string::npos);
    EXPECT_NE(rtf.find("\\'cf"), std::string::npos);

    TRichEdit* copy = NewEdit(10, 100);
    TStringStream in(AnsiString(rtf.c_str()));
    copy->Lines()->LoadFromStream(&in);
    EXPECT_EQ(copy->Text(), Edit->Text());
    ASSERT_EQ(copy->Lines()->Count(), 2);
    EXPECT_EQ(copy->Lines()->Strings(1), "\xCF\xF0\xE8\xE2\xE5\xF2 {two}");
    Select(copy, 5, 11);
    EXPECT_EQ(copy->SelAttributes()->Style(), (TFontStyles{fsBold, fsUnderline}));
    EXPECT_EQ(copy->SelAttributes()->Size(), 14);
    EXPECT_EQ(copy->SelAttributes()->Name(), "Courier New");
    // What was saved is saved again unchanged.
    EXPECT_EQ(Saved(copy), rtf);

    copy->SetPlainText(true);
    EXPECT_EQ(Saved(copy), std::string(Edit->Text().c_str()));
}

TEST_F(RichEditTest, AMalformedDocumentIsRefusedAndTheTextStays) {
    Edit->SetText("kept");
    TStringStream in("{\\rtf1 never closed");
    EXPECT_THROW(Edit->Lines()->LoadFromStream(&in), Exception);
    EXPECT_EQ(Edit->Text(), "kept");
}

TEST_F(RichEditTest, SelectionAndChangeEventsAndTheCaretPosition) {
    FForm->Show();
    Edit->SetText("first\r\nsecond");
    FEvents.selections = FEvents.changes = 0;
    Select(Edit, 7, 7);
    EXPECT_EQ(FEvents.selections, 1);
    EXPECT_EQ(Edit->CaretPos(), TPoint(0, 1));
    Select(Edit, 7, 7);
    EXPECT_EQ(FEvents.selections, 1);   // no move, no event
    SendMessage(Edit->Handle(), WM_CHAR, 'x', 0);
    EXPECT_EQ(FEvents.changes, 1);
    EXPECT_EQ(FEvents.selections, 2);
}

}  // namespace
