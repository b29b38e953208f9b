// The series pointer editor: each control writes its pointer property at
// once and shows it again when the page opens, the 3D boxes follow the
// chart and the style, the default-colour box, and the dialog form.
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/dialogs/PlotPoEdi.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotSeries.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Fixture that gives each test a shown form, a panel on it to hold the embedded editor page, and
// two helpers. Open builds a page for a series or a bare pointer, and Choose picks a combo item as
// a user's choice would reach the editor.
class PointerEditorTest : public EditorFixture {
protected:
    // The form is shown before any page goes in, because embedded pages fill their controls when
    // they show; on a hidden form the tests would read unfilled controls.
    void SetUp() override {
        EditorFixture::SetUp();
        FForm->Show();
        host = new TPanel(FForm);
        host->SetParent(FForm);
        host->SetBounds(0, 0, 400, 300);
    }
    // Element may be a series or a pointer; the page works out from it which pointer to edit. A
    // test that opens a second page deletes the first one itself.
    TSeriesPointerEditor* Open(TObject* Element) {
        auto* e = static_cast<TSeriesPointerEditor*>(NewFormOfClass(TSeriesPointerEditor::StaticClass(), FForm));
        AddFormTo(e, host, Element);
        return e;
    }
    // Sets the index and then calls the handler by hand, so the editor reacts to the new item.
    static void Choose(TComboBox* Combo, int Index) {
        Combo->SetItemIndex(Index);
        Combo->OnChange(Combo);
    }
    TPanel* host = nullptr;
};

// One row of the table below, checked in both directions: setControl and controlWrote go from page
// to pointer, setPointer and pageShows from pointer to page.
struct PointerCase {
    const char* name;
    std::function<void(TSeriesPointerEditor*)> setControl;
    std::function<bool(TSeriesPointer*)> controlWrote;
    std::function<void(TSeriesPointer*)> setPointer;
    std::function<bool(TSeriesPointerEditor*)> pageShows;
};

TEST_F(PointerEditorTest, EveryControlWritesItsPropertyAndShowsItAgain) {
    // With a flat chart the 3D and dark boxes are disabled, so the chart is made 3D before their
    // rows run.
    chart->SetView3D(true);
    // The size rows cross over between the edit and its up-down. Width is written through the
    // up-down (17) and read back from the edit ("9"), while Height is written through the edit
    // ("23") and read back from the up-down (11). Together they show that both halves stay linked.
    // The Style row ties item 11 to psRightTriangle and psStar to item 6, so reordering the
    // combo's items breaks it.
    const PointerCase cases[] = {
        {"Visible", [](auto* e) { e->CBDrawPoint->SetChecked(false); }, [](auto* p) { return !p->Visible(); },
         [](auto* p) { p->SetVisible(false); }, [](auto* e) { return !e->CBDrawPoint->Checked(); }},
        {"3D", [](auto* e) { e->CB3dPoint->SetChecked(false); }, [](auto* p) { return !p->Draw3D(); },
         [](auto* p) { p->SetDraw3D(false); }, [](auto* e) { return !e->CB3dPoint->Checked(); }},
        {"Dark 3D", [](auto* e) { e->CBPoDark->SetChecked(false); }, [](auto* p) { return !p->Dark3D(); },
         [](auto* p) { p->SetDark3D(false); }, [](auto* e) { return !e->CBPoDark->Checked(); }},
        {"Inflate", [](auto* e) { e->CBInflate->SetChecked(false); }, [](auto* p) { return !p->InflateMargins(); },
         [](auto* p) { p->SetInflateMargins(false); }, [](auto* e) { return !e->CBInflate->Checked(); }},
        {"Width", [](auto* e) { e->UDPointHorizSize->SetPosition(17); }, [](auto* p) { return p->HorizSize() == 17; },
         [](auto* p) { p->SetHorizSize(9); }, [](auto* e) { return e->SEPointHorizSize->Text() == "9"; }},
        {"Height", [](auto* e) { e->SEPointVertSize->SetText("23"); }, [](auto* p) { return p->VertSize() == 23; },
         [](auto* p) { p->SetVertSize(11); }, [](auto* e) { return e->UDPointVertSize->Position() == 11; }},
        {"Style", [](auto* e) { Choose(e->CBStyle, 11); }, [](auto* p) { return p->Style() == psRightTriangle; },
         [](auto* p) { p->SetStyle(psStar); }, [](auto* e) { return e->CBStyle->ItemIndex() == 6; }},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer of s2 is never edited here and serves as the clean starting state. Without
        // this copy a row would inherit the last one's result; the Visible row, for one, leaves
        // the pointer hidden, which disables the other controls.
        s1->Pointer()->Assign(s2->Pointer());
        TSeriesPointerEditor* e = Open(s1);
        EXPECT_EQ(e->ThePointer, s1->Pointer());
        c.setControl(e);
        EXPECT_TRUE(c.controlWrote(s1->Pointer()));
        // The first page goes before the pointer is changed, so the value can only reach the
        // second page through its filling on opening.
        delete e;
        s1->Pointer()->Assign(s2->Pointer());
        c.setPointer(s1->Pointer());
        e = Open(s1);
        EXPECT_TRUE(c.pageShows(e));
        delete e;
    }
}

TEST_F(PointerEditorTest, ColorEachIsOfferedOnlyForASeries) {
    TSeriesPointerEditor* e = Open(s1);
    EXPECT_TRUE(e->CBColorEach->Visible());
    e->CBColorEach->SetChecked(true);
    EXPECT_TRUE(s1->ColorEachPoint());
    delete e;
    // Opened on the pointer alone the page has no series, and ColorEachPoint is a property of the
    // series, so the box is both hidden and disabled.
    e = Open(s1->Pointer());
    EXPECT_EQ(e->TheSeries, nullptr);
    EXPECT_FALSE(e->CBColorEach->Visible());
    EXPECT_FALSE(e->CBColorEach->Enabled());
}

TEST_F(PointerEditorTest, ThreeDBoxesFollowTheChartAndTheStyle) {
    chart->SetView3D(false);
    TSeriesPointerEditor* e = Open(s1);
    // While the chart is flat no style may enable the boxes, so the whole list is walked.
    for (int style = 0; style < e->CBStyle->Items()->Count(); ++style) {
        Choose(e->CBStyle, style);
        EXPECT_FALSE(e->CB3dPoint->Enabled()) << style;
        EXPECT_FALSE(e->CBPoDark->Enabled()) << style;
    }
    chart->SetView3D(true);  // the GDI canvas: no full rotation
    // The boxes are read again only after a style is chosen. In a 3D chart the circle still leaves
    // the 3D box disabled, while the rectangle enables it.
    Choose(e->CBStyle, psCircle);
    EXPECT_FALSE(e->CB3dPoint->Enabled());
    Choose(e->CBStyle, psRectangle);
    EXPECT_TRUE(e->CB3dPoint->Enabled());
    // The dark box needs more than a suitable style: it follows the 3D box as well, on and off.
    e->CB3dPoint->SetChecked(true);
    EXPECT_TRUE(e->CBPoDark->Enabled());
    e->CB3dPoint->SetChecked(false);
    EXPECT_FALSE(e->CBPoDark->Enabled());
    // The 3D box is still unchecked here, which must not keep it from being offered.
    Choose(e->CBStyle, psDownTriangle);
    EXPECT_TRUE(e->CB3dPoint->Enabled());
}

TEST_F(PointerEditorTest, HidingThePointerDisablesItsControlsAndShowingRestoresThem) {
    // A 3D chart, a rectangle and Draw3D on are what both 3D boxes need to be enabled; otherwise
    // the last two checks could not hold after the pointer is shown again.
    chart->SetView3D(true);
    s1->Pointer()->SetStyle(psRectangle);
    s1->Pointer()->SetDraw3D(true);
    TSeriesPointerEditor* e = Open(s1);
    e->CBDrawPoint->SetChecked(false);
    for (TControl* c : std::initializer_list<TControl*>{e->CB3dPoint, e->CBPoDark, e->CBInflate, e->SEPointHorizSize,
                                                        e->UDPointVertSize, e->BPointFillColor, e->CBStyle,
                                                        e->BPoinPenCol, e->CBDefBrushColor})
        EXPECT_FALSE(c->Enabled()) << c->Name().c_str();
    e->CBDrawPoint->SetChecked(true);
    EXPECT_TRUE(e->CBStyle->Enabled());
    EXPECT_TRUE(e->CB3dPoint->Enabled());
    EXPECT_TRUE(e->CBPoDark->Enabled());
}

TEST_F(PointerEditorTest, DefaultColoursBox) {
    TSeriesPointer* p = s1->Pointer();
    p->Brush()->SetColor(clPlotAuto);
    p->Pen()->SetColor(clPlotAuto);
    TSeriesPointerEditor* e = Open(s1);
    EXPECT_TRUE(e->CBDefBrushColor->Checked());
    // Unchecking gives only the pen a fixed colour, black; the brush keeps clPlotAuto. Checking
    // the box again returns the pen to clPlotAuto.
    e->CBDefBrushColor->SetChecked(false);
    EXPECT_EQ(p->Pen()->Color(), clBlack);
    EXPECT_EQ(p->Brush()->Color(), clPlotAuto);
    e->CBDefBrushColor->SetChecked(true);
    EXPECT_EQ(p->Pen()->Color(), clPlotAuto);
    delete e;
    // The pen is back at clPlotAuto by now, so this shows that a brush colour of its own is enough
    // for the box to open unchecked.
    p->Brush()->SetColor(clRed);
    e = Open(s1);
    EXPECT_FALSE(e->CBDefBrushColor->Checked());
}

TEST_F(PointerEditorTest, AHalfTypedSizeIsNotWritten) {
    s1->Pointer()->SetHorizSize(6);
    s1->Pointer()->SetVisible(true);
    TSeriesPointerEditor* e = Open(s1);
    // The edit must hold the focus, since the editor treats text differently while it is being
    // typed and once the field is left.
    e->SEPointHorizSize->SetFocus();
    e->SEPointHorizSize->SetText("");
    e->SEPointHorizSize->SetText("-");
    EXPECT_EQ(s1->Pointer()->HorizSize(), 6);
    // Left halfway: the field shows the size in force again.
    e->SEPointVertSize->SetFocus();
    // Lets the change of focus be handled before the text is read.
    Settle();
    EXPECT_EQ(e->SEPointHorizSize->Text(), "6");
    // The comma counts as a thousands separator: the text means 1200, which is cut to the upper
    // limit of 1000 in the pointer, the edit and the up-down alike.
    e->SEPointHorizSize->SetFocus();
    e->SEPointHorizSize->SetText("1,200");  // beyond the range: not taken while typing ...
    EXPECT_EQ(s1->Pointer()->HorizSize(), 6);
    e->SEPointVertSize->SetFocus();  // ... its end, shown, when the field is left
    Settle();
    EXPECT_EQ(s1->Pointer()->HorizSize(), 1000);
    EXPECT_EQ(e->SEPointHorizSize->Text(), "1000");
    EXPECT_EQ(e->UDPointHorizSize->Position(), 1000);
}

TEST_F(PointerEditorTest, APointerThatKeepsItsSizeHidesTheSizeControls) {
    s1->Pointer()->SizeEditable = false;
    TSeriesPointerEditor* e = Open(s1);
    EXPECT_FALSE(e->SEPointHorizSize->Visible());
    EXPECT_FALSE(e->UDPointVertSize->Visible());
    EXPECT_FALSE(e->LWidth->Visible());
    s1->Pointer()->SizeEditable = true;
}

// A plain form that is not inside a series editor and a null page both give a null result instead
// of a new page.
TEST_F(PointerEditorTest, InsertingOutsideTheSeriesEditorAddsNothing) {
    auto* page = new TForm(FForm);
    EXPECT_EQ(PlotInsertPointerForm(page, s1->Pointer(), "Point"), nullptr);
    EXPECT_EQ(PlotInsertPointerForm(nullptr, s1->Pointer(), "Point"), nullptr);
}

TEST_F(PointerEditorTest, TheDialogShowsCloseAndHidesInflateAndColorEach) {
    TSeriesPointer* p = s1->Pointer();
    ScriptedDialogs dialogs;
    // The script must be in place before EditSeriesPointer is called, because that call runs the
    // modal dialog and returns only after the script has clicked Close.
    dialogs.WhileModal("SeriesPointerEditor", [&](TCustomForm* f) {
        auto* e = static_cast<TSeriesPointerEditor*>(f);
        EXPECT_EQ(e->Caption(), "Pointer");
        EXPECT_EQ(e->ThePointer, p);
        EXPECT_TRUE(e->PanelBottom->Visible());
        EXPECT_EQ(e->Button1->Caption(), "Close");
        EXPECT_FALSE(e->CBInflate->Visible());
        EXPECT_FALSE(e->CBColorEach->Visible());
        // Written at once, so the 14 is still there after Close.
        e->UDPointHorizSize->SetPosition(14);
        e->Button1->Click();
    });
    EXPECT_TRUE(EditSeriesPointer(FForm, p));
    EXPECT_EQ(p->HorizSize(), 14);
}

// Calls the draw handler directly for each item and compares the brush colour before and after,
// since painting a sample must not change the pointer being edited.
TEST_F(PointerEditorTest, StyleItemsDrawWithoutTouchingThePointer) {
    TSeriesPointerEditor* e = Open(s1);
    const TColor before = s1->Pointer()->Brush()->Color();
    for (int i = 0; i < e->CBStyle->Items()->Count(); ++i)
        e->CBStyleDrawItem(e->CBStyle, i, TRect(0, 0, 120, 16), TOwnerDrawState{});
    EXPECT_EQ(s1->Pointer()->Brush()->Color(), before);
}

}  // namespace
