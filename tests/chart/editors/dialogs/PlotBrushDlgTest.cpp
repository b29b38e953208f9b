// The brush dialog: styles, patterns and textures put into the brush, the
// image button, Cancel restoring the brush, the pattern bits, and pictures
// turned into bitmaps with a cap on their size.
#include "chart/editors/dialogs/PlotBrushDlg.h"

#include "chart/editors/editor/PlotEditorPictures.h"
#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotCanvas.h"
#include "platform/gdi/Graphics.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdListBox.h"
#include "support/FormTest.h"
#include "support/ScriptedDialogs.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Fixture whose tests run a script inside the modal brush dialog. Edit blocks until the script
// closes the dialog, and both work on the same brush member, so checks inside the script see edits
// as they happen and checks after it see what OK or Cancel left behind.
class BrushDialogTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
    }
    // The script is registered under the form's name before EditChartBrush is called, because that
    // call returns only once the dialog is closed. While therefore has to close the dialog itself;
    // the result is true for OK and false for Cancel.
    bool Edit(const std::function<void(TBrushDialog*)>& While) {
        ScriptedDialogs dialogs;
        dialogs.WhileModal("BrushDialog", [&](TCustomForm* f) { While(static_cast<TBrushDialog*>(f)); });
        return EditChartBrush(FForm, &brush);
    }
    // Sets the row and then calls the click handler by hand, since it is the handler that carries
    // the choice into the brush.
    static void Choose(TBrushDialog* f, int item) {
        f->LStyle->SetItemIndex(item);
        f->LStyleClick(f->LStyle);
    }
    TChartBrush brush;
};

TEST_F(BrushDialogTest, StylesPatternsAndTexturesGoIntoTheBrush) {
    // Row numbers follow the style values, so bsCross opens the list on row 6.
    brush.SetStyle(bsCross);
    const bool ok = Edit([&](TBrushDialog* f) {
        EXPECT_EQ(f->Caption(), "Pattern Color Editor");
        EXPECT_EQ(f->LStyle->Items()->Count(), 27);
        EXPECT_EQ(f->LStyle->ItemIndex(), 6);
        EXPECT_EQ(f->Button1->Caption(), "B&rowse...");
        Choose(f, 10);  // "Fill 40%"
        // ASSERT_TRUE leaves only the callback when it fails, which is enough to keep the Image()
        // calls below from running without a picture.
        ASSERT_TRUE(brush.HasImage());
        TGraphic* g = brush.Image()->Graphic();
        ASSERT_NE(dynamic_cast<TBitmap*>(g), nullptr);
        EXPECT_EQ(g->Width(), 16);
        EXPECT_EQ(g->Height(), 16);
        EXPECT_EQ(brush.Style(), bsCross);  // the brush keeps its style
        // One button does two jobs: it browses while the brush has no picture and clears once it
        // has one.
        EXPECT_EQ(f->Button1->Caption(), "Clea&r");
        // The widths go 16, 32, 16 over these choices, so each check shows that the new picture
        // replaced the one before.
        Choose(f, 23);  // "Clouds"
        EXPECT_EQ(brush.Image()->Width(), 32);
        Choose(f, 20);  // "Metal"
        EXPECT_EQ(brush.Image()->Width(), 16);
        // A plain style drops the picture as well as setting the style. With bsClear there is
        // nothing to colour, so the colour button goes off until row 4 brings a visible style
        // back.
        Choose(f, 1);  // "None"
        EXPECT_FALSE(brush.HasImage());
        EXPECT_EQ(brush.Style(), bsClear);
        EXPECT_FALSE(f->BColor->Enabled());
        Choose(f, 4);
        EXPECT_EQ(brush.Style(), bsFDiagonal);
        EXPECT_TRUE(f->BColor->Enabled());
        // Button2 is OK in this dialog and Button3 is Cancel.
        f->Button2->Click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(brush.Style(), bsFDiagonal);
}

TEST_F(BrushDialogTest, ABrushWithAPictureOpensWithNoStyleAndCanBeCleared) {
    TBitmap b;
    b.SetSize(4, 4);
    TPicture picture;
    picture.SetGraphic(&b);
    brush.SetImage(&picture);
    Edit([&](TBrushDialog* f) {
        // A picture matches no style row, so the list opens with nothing selected, which is index
        // -1.
        EXPECT_EQ(f->LStyle->ItemIndex(), -1);
        EXPECT_EQ(f->Button1->Caption(), "Clea&r");
        EXPECT_FALSE(f->Image1->Picture()->Empty());
        Choose(f, 0);
        EXPECT_FALSE(brush.HasImage());
        EXPECT_EQ(brush.Style(), bsSolid);
        EXPECT_EQ(f->Button1->Caption(), "B&rowse...");
        EXPECT_TRUE(f->Image1->Picture()->Empty());
        f->Button2->Click();
    });
}

TEST_F(BrushDialogTest, CancelRestoresTheBrushAsOpened) {
    brush.SetStyle(bsHorizontal);
    brush.SetColor(clGreen);
    Edit([&](TBrushDialog* f) {
        Choose(f, 13);
        // The colour dialog opens from inside the brush dialog, so its answer must be in place
        // before the click that waits for it.
        ScriptedDialogs colours;
        colours.AnswerColor(true, clRed);
        f->BColor->Click();
        EXPECT_EQ(brush.Color(), clRed);
        // Going from row 13 to a hatch and on to row 25 changes the brush several times, so Cancel
        // has to return to the opening state and not just one step back.
        Choose(f, 7);
        Choose(f, 25);
        f->Button3->Click();
    });
    EXPECT_EQ(brush.Style(), bsHorizontal);
    EXPECT_EQ(brush.Color(), clGreen);
    // A picture object may remain on the brush after Cancel as long as it holds nothing.
    EXPECT_FALSE(brush.HasImage() && !brush.Image()->Empty());
}

// As the list shows itself: each hatch swatch is black lines on white (the
// hatch as the device draws it), and the selected row's text is light on the
// highlight.
TEST_F(BrushDialogTest, HatchSwatchesShowTheirLinesAndTheSelectedRowIsReadable) {
    // This makes row 6 the selected one. The loop below covers it too, so its swatch must stay
    // black on white inside the highlight.
    brush.SetStyle(bsCross);
    Edit([&](TBrushDialog* f) {
        f->LStyle->SetFocus();
        // Pixels are read from the window itself, so the painting has to be finished first.
        Settle();
        const HWND list = f->LStyle->Handle();
        for (int item = 2; item <= 7; ++item) {
            SCOPED_TRACE(item);
            const TRect r = f->LStyle->ItemRect(item);
            // The hatch drawn by the device on white, as the swatch's reference.
            TBitmap want;
            // The swatch is 14 pixels wide with a margin of 2 at the left, top and bottom, hence
            // the row height less 4.
            want.SetSize(14, r.Height() - 4);
            want.Canvas()->Brush()->SetColor(clWhite);
            want.Canvas()->FillRect(Rect(0, 0, 14, r.Height() - 4));
            HDC dc = want.Canvas()->Handle();
            // Transparent mode leaves the white fill showing between the hatch lines; otherwise
            // the device would paint the gaps in its background colour.
            SetBkMode(dc, TRANSPARENT);
            // A hatch is aligned to the device's origin and not to the filled rectangle. Moving
            // the origin back by the swatch's place in the list gives both the same phase: a row
            // at Left 0, Top 32 gives (-2, -34).
            SetBrushOrgEx(dc, -(r.Left + 2), -(r.Top + 2), nullptr);
            // Rows 2 to 7 map to the system hatch numbers 0 to 5, so row 6 gives 4, HS_CROSS.
            // Colour 0 is black.
            HBRUSH hatch = CreateHatchBrush(item - 2, 0);
            RECT all{0, 0, 14, r.Height() - 4};
            ::FillRect(dc, &all, hatch);
            // The brush was never selected into the device context, so it can go as soon as the
            // fill is done; each pass creates another.
            DeleteObject(hatch);
            int black = 0;
            for (int y = 0; y < r.Height() - 4; ++y)
                for (int x = 0; x < 14; ++x) {
                    const COLORREF seen = GetWindowPixel(list, r.Left + 2 + x, r.Top + 2 + y);
                    ASSERT_EQ(seen, static_cast<COLORREF>(ColorToRGB(want.Canvas()->Pixels(x, y)))) << x << "," << y;
                    black += seen == 0;
                }
            // Swatch and reference would also match if both were blank or solid. These bounds rule
            // that out: a row 16 high has 14 * 12 pixels, so between 1 and 83 may be black.
            EXPECT_GT(black, 0);
            EXPECT_LT(black, 14 * (r.Height() - 4) / 2);
        }
        // The selected row ("Cross"): its text's darkest pixel is lighter than the highlight.
        const TRect r = f->LStyle->ItemRect(6);
        const COLORREF back = static_cast<COLORREF>(ColorToRGB(clHighlight));
        int light = 0, dark = 0;
        // The columns start at Left + 20, clear of the swatch, which ends at Left + 16.
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left + 20; x < r.Left + 60; ++x) {
                const COLORREF p = GetWindowPixel(list, x, y);
                // The three channels added give a brightness from 0 to 765. With a highlight of
                // (0, 120, 215), sum 335, a pixel counts as light above 535 and as dark below 305;
                // blended edges in between count as neither.
                const int sum = GetRValue(p) + GetGValue(p) + GetBValue(p);
                const int backSum = GetRValue(back) + GetGValue(back) + GetBValue(back);
                light += sum > backSum + 200;
                dark += sum < backSum - 30;
            }
        EXPECT_GT(light, 10);
        EXPECT_EQ(dark, 0);
        f->Button3->Click();
    });
}

// The small patterns' samples are their 16 x 16 pictures drawn smaller: the
// lines survive the shrinking, so "Horiz. small" shows its four lines and
// "Cross small" is "Vertical small" with those lines across.
TEST_F(BrushDialogTest, SmallPatternSamplesKeepTheirLinesWhenShrunk) {
    Edit([&](TBrushDialog* f) {
        f->LStyle->SetFocus();
        // Rows 14 to 18 must be scrolled into view, as only painted rows have pixels to read.
        f->LStyle->SetTopIndex(12);
        Settle();
        const HWND list = f->LStyle->Handle();
        // Turns a swatch into text, one character per pixel. Anything but pure black or white
        // becomes a question mark, so a line blended to grey by the shrinking matches neither a
        // full line nor a blank.
        auto sample = [&](int item) {
            const TRect r = f->LStyle->ItemRect(item);
            std::vector<std::string> rows;
            for (int y = 0; y < r.Height() - 4; ++y) {
                std::string row;
                for (int x = 0; x < 14; ++x) {
                    const COLORREF p = GetWindowPixel(list, r.Left + 2 + x, r.Top + 2 + y);
                    row += p == 0 ? '#' : p == 0xFFFFFF ? '.' : '?';
                }
                rows.push_back(row);
            }
            return rows;
        };
        const auto vertical = sample(14), horizontal = sample(15), cross = sample(18);
        ASSERT_EQ(horizontal.size(), 12u) << "16 rows drawn in 12";
        const std::string line(14, '#'), blank(14, '.');
        int lines = 0;
        for (size_t y = 0; y < horizontal.size(); ++y) {
            SCOPED_TRACE(y);
            EXPECT_TRUE(horizontal[y] == line || horizontal[y] == blank) << horizontal[y];
            lines += horizontal[y] == line;
            // Where the horizontal sample has a line the cross must be solid across; elsewhere it
            // must equal the vertical sample's row.
            EXPECT_EQ(cross[y], horizontal[y] == line ? line : vertical[y]);
        }
        // Dropping 4 of the 16 rows blindly could lose a line, so the count is checked as well as
        // the shape of each row.
        EXPECT_EQ(lines, 4);
        f->Button3->Click();
    });
}

// The small patterns' swatches, drawn smaller than their pictures, keep
// their lines: "Horiz. small" shows black lines, and each swatch differs from
// every other ("Cross small" is not "Vertical small").
TEST_F(BrushDialogTest, SmallPatternSwatchesKeepTheirLines) {
    Edit([&](TBrushDialog* f) {
        const int first = f->LStyle->Items()->IndexOf("Vertical small");
        // IndexOf gives -1 for a missing name, which must not be used as a row.
        ASSERT_GE(first, 0);
        // The list scrolled to show them.
        f->LStyle->SetTopIndex(first);
        Settle();
        const HWND list = f->LStyle->Handle();
        std::vector<std::vector<COLORREF>> swatches;
        for (int item = first; item < first + 6; ++item) {
            const TRect r = f->LStyle->ItemRect(item);
            std::vector<COLORREF> pixels;
            int black = 0;
            for (int y = r.Top + 2; y < r.Bottom - 2; ++y)
                for (int x = r.Left + 2; x < r.Left + 16; ++x) {
                    pixels.push_back(GetWindowPixel(list, x, y));
                    black += pixels.back() == 0;
                }
            EXPECT_GT(black, 0) << f->LStyle->Items()->Strings(item).c_str() << " shows no line";
            // Compares with the swatches kept so far and adds this one only afterwards, so each
            // pair is compared once and none with itself.
            for (size_t k = 0; k < swatches.size(); ++k)
                EXPECT_NE(pixels, swatches[k]) << f->LStyle->Items()->Strings(item).c_str() << " looks like "
                                               << f->LStyle->Items()->Strings(first + static_cast<int>(k)).c_str();
            swatches.push_back(pixels);
        }
        f->Button3->Click();
    });
}

TEST_F(BrushDialogTest, PatternsAreTheirFourRowsRepeatedInBlackAndWhite) {
    // No dialog is opened here, so the pictures are registered directly before being loaded by
    // name.
    RegisterEditorPictures();
    struct Case {
        int index;
        unsigned short rows[4];
    };
    for (const Case& c : {Case{1, {0xAAAA, 0x0000, 0xAAAA, 0x0000}}, Case{6, {0xEFBE, 0xD75D, 0xBAEB, 0x7DF7}},
                          Case{12, {0xBBBB, 0x5555, 0xEEEE, 0x5555}}}) {
        SCOPED_TRACE(c.index);
        TBitmap b;
        b.LoadFromResourceName(nullptr, "PlotBrush" + IntToStr(c.index));
        ASSERT_EQ(b.Width(), 16);
        EXPECT_EQ(b.PixelFormat(), pf1bit);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The highest bit is the leftmost pixel and the four rows repeat downwards. In
                // 0xAAAA, x = 0 reads bit 15, a 1, so white, and x = 1 is black; y = 5 uses
                // rows[1].
                const bool white = (c.rows[y % 4] >> (15 - x)) & 1;
                ASSERT_EQ(ColorToRGB(b.Canvas()->Pixels(x, y)), ColorToRGB(white ? clWhite : clBlack)) << x << "," << y;
            }
    }
}

TEST_F(BrushDialogTest, APictureFileBecomesABitmapAndAHugeOneIsRefused) {
    const std::string file = std::filesystem::temp_directory_path() / "kwbrush.bmp";
    {
        TBitmap b;
        // A width of 5 cannot be mistaken for the 16 or 32 of the built-in pictures checked above.
        b.SetSize(5, 3);
        b.SaveToFile(file.c_str());
    }
    Edit([&](TBrushDialog* f) {
        ScriptedDialogs files;
        files.AnswerFileDialog(true, file.c_str());
        f->Button1->Click();
        EXPECT_EQ(brush.Image()->Width(), 5);
        EXPECT_EQ(f->Button1->Caption(), "Clea&r");
        f->Button1->Click();  // now it clears
        EXPECT_FALSE(brush.HasImage());
        f->Button2->Click();
    });
    std::remove(file.c_str());

    TPicture small;
    small.Metafile()->SetWidth(40);
    small.Metafile()->SetHeight(30);
    // The conversion swaps the metafile inside the picture for a bitmap of the same size.
    PlotPictureToBitmap(&small);
    ASSERT_NE(dynamic_cast<TBitmap*>(small.Graphic()), nullptr);
    EXPECT_EQ(small.Width(), 40);
    EXPECT_EQ(small.Height(), 30);
    TPicture huge;
    // 60000 by 60000 is 3.6 billion pixels, more than a signed 32-bit count can hold. The
    // conversion has to throw.
    huge.Metafile()->SetWidth(60000);
    huge.Metafile()->SetHeight(60000);
    EXPECT_THROW(PlotPictureToBitmap(&huge), EInvalidGraphic);
}


// The close box (Alt+F4) answers Cancel: a caller told so finds its brush as
// it gave it, not with the style and picture the user tried.
TEST_F(BrushDialogTest, ClosingTheWindowIsACancel) {
    brush.SetStyle(bsCross);
    brush.SetColor(clGreen);
    const bool ok = Edit([&](TBrushDialog* f) {
        using namespace userinput;
        // Real mouse clicks, unlike Choose, go through the list's own input handling.
        ClickAt(f->LStyle, MiddleOf(f->LStyle->ItemRect(2)));  // "Horizontal"
        ASSERT_EQ(brush.Style(), bsHorizontal);
        ClickAt(f->LStyle, MiddleOf(f->LStyle->ItemRect(10)));  // "Fill 40%"
        ASSERT_TRUE(brush.HasImage());
        // Alt is held around F4 and released afterwards, so it does not stay down for later input;
        // the messages are then pumped so that the close is handled inside the callback.
        InputKey(VK_MENU, true);
        PressKey(VK_F4);
        InputKey(VK_MENU, false);
        Application->ProcessMessages();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(brush.Style(), bsCross);
    EXPECT_EQ(brush.Color(), clGreen);
    EXPECT_FALSE(brush.HasImage());
}

}  // namespace
