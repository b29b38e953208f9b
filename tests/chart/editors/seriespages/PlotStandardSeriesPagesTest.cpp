// The editor pages of the standard series: each control writes its series
// property at once and shows it again when the page opens (one table for the
// family), the pages built on the pen dialog and the pointer editor, the
// enabling rules, the tabs a page adds to the series editor, and number
// fields that accept a half-typed value without writing it.
#include "chart/editors/seriespages/PlotAreaEdit.h"
#include "chart/editors/seriespages/PlotArrowEdi.h"
#include "chart/editors/seriespages/PlotBubbleEdit.h"
#include "chart/editors/seriespages/PlotCircledEdit.h"
#include "chart/editors/seriespages/PlotCustEdit.h"
#include "chart/editors/dialogs/PlotEdiFont.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/chartpages/PlotEdiLege.h"
#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/seriespages/PlotFLineEdi.h"
#include "chart/editors/seriespages/PlotGanttEdi.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotPieEdit.h"
#include "chart/editors/dialogs/PlotPoEdi.h"
#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/editors/dialogs/PlotShadowEditor.h"
#include "chart/editors/seriespages/PlotShapeEdi.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotFastLine.h"
#include "chart/engine/PlotSeries.h"
#include "chart/series/PlotArea.h"
#include "chart/series/PlotArrow.h"
#include "chart/series/PlotBubble.h"
#include "chart/series/PlotGantt.h"
#include "chart/series/PlotPie.h"
#include "chart/series/PlotShape.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/stdctrls/StdScrollBar.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Tests of this family open a page on a series and then drive its controls. Nothing here deletes
// what Add and Open return; a test deletes a page itself when it wants to open a second one and
// see what that page reads from the series.
class SeriesPagesTest : public EditorFixture {
protected:
    // The base set-up has to run first, because FForm is used straight after it. The form is shown
    // before any page is put on it, which the tests that set focus or click with the mouse depend
    // on.
    void SetUp() override {
        EditorFixture::SetUp();
        FForm->Show();
        host = new TPanel(FForm);
        host->SetParent(FForm);
        host->SetBounds(0, 0, 480, 320);
    }
    // Creates a series with its default values, puts it in the fixture's chart and returns it, so
    // a test can change it before a page is opened. FForm is passed as the owner.
    template <class S>
    S* Add() {
        auto* s = new S(FForm);
        chart->AddSeries(s);
        return s;
    }
    // Creates a page through its class reference, the same way the table test does, then lets
    // AddFormTo place it in host and hand it the series. The static_cast is right because the
    // object is made from P's own class. Set the series up before calling this when the test is
    // about what the page shows on opening. Owner matters to the pages that add tabs, see Embed.
    template <class P>
    P* Open(TChartSeries* Series, TComponent* Owner = nullptr) {
        auto* page = static_cast<P*>(NewFormOfClass(P::StaticClass(), Owner ? Owner : FForm));
        AddFormTo(page, host, Series);
        return page;
    }
    // Imitates a user picking an entry: the index is set first, because the handler reads the new
    // choice from the combo box, and then the handler is called by hand. Pick does the same
    // outside the fixture for the table rows.
    static void Choose(TComboBox* Combo, int Index) {
        Combo->SetItemIndex(Index);
        Combo->OnChange(Combo);
    }
    // Parent of the pages that Open and the table test show. It is null until SetUp has run.
    TPanel* host = nullptr;
};

// One row: the page class and its series; a control set by the user and the
// property it must hold then; a property set in the series and what the
// control shows when the page opens.
struct PageCase {
    // Put in the failure message through SCOPED_TRACE, so a failed expectation inside the loop
    // tells which row it belongs to.
    const char* name;
    // Kept as a class reference, so that one loop can create pages of different types.
    TClass page;
    // A factory and not a ready series, because the loop calls it twice: the writing half and the
    // showing half of a row each start from a new series with default values.
    std::function<TChartSeries*(TComponent*)> series;
    // Runs on a page that is already open on the series; wrote then looks at that same series. The
    // two are a pair and must name the same property.
    std::function<void(TCustomForm*)> setControl;
    std::function<bool(TChartSeries*)> wrote;
    // Runs before the page is created, so that shows tests how the page loads its values. Most
    // rows use a value here that differs from the one setControl uses, for instance a line height
    // of 12 in the first half and 7 in the second.
    std::function<void(TChartSeries*)> setSeries;
    std::function<bool(TCustomForm*)> shows;
};

// Turns lambdas typed for one page and one series into the untyped functions of PageCase. Callers
// have to name P and S: a lambda converts to a std::function parameter, but the compiler cannot
// deduce P or S from it.
template <class P, class S>
PageCase Row(const char* name, std::function<void(P*)> setControl, std::function<bool(S*)> wrote,
             std::function<void(S*)> setSeries, std::function<bool(P*)> shows) {
    // The fields are filled by position, so this order must follow the declaration of PageCase.
    // The casts down to P and S are valid because the row supplies both the page class and the
    // series factory itself. A row with the wrong P or S for its lambdas does not compile, while a
    // cast to a type other than these two would go unnoticed.
    return PageCase{name,
                    P::StaticClass(),
                    [](TComponent* owner) -> TChartSeries* { return new S(owner); },
                    [setControl](TCustomForm* f) { setControl(static_cast<P*>(f)); },
                    [wrote](TChartSeries* s) { return wrote(static_cast<S*>(s)); },
                    [setSeries](TChartSeries* s) { setSeries(static_cast<S*>(s)); },
                    [shows](TCustomForm* f) { return shows(static_cast<P*>(f)); }};
}

// The table's counterpart of Choose: index first, handler second. For "line stack", Pick(CBStack,
// 3) must leave the series at cssStack100.
void Pick(TComboBox* Combo, int Index) {
    Combo->SetItemIndex(Index);
    Combo->OnChange(Combo);
}

// Each row goes through two halves. First a control is changed on an open page and the series is
// asked for the result; then a new series is given a value and a new page is asked what it shows.
// To cover another control, add a row; the loop needs no change.
TEST_F(SeriesPagesTest, EveryControlWritesItsPropertyAndShowsItAgain) {
    using L = TCustomSeriesEditor;
    using A = TAreaSeriesEditor;
    using P = TPieSeriesEditor;
    using C = TCircledSeriesEditor;
    using F = TFastLineSeriesEditor;
    using W = TArrowSeriesEditor;
    using B = TBubbleSeriesEditor;
    using G = TGanttSeriesEditor;
    using H = TChartShapeEditor;
    // A row says something about writing only if its value differs from the default of a new
    // series. "fast draw all" flips the box whatever it shows and expects false, so it counts on
    // the box opening ticked. Some rows pin a conversion: a YOrigin of 41.6 must show as spinner
    // position 42, since the spinner holds whole numbers, and list entries follow the page's
    // order, so cssOverlap is entry 1 and cssStack100 entry 3. Others also check a neighbour, such
    // as CBInvStairs being enabled once stairs are on.
    const PageCase cases[] = {
        Row<L, TLineSeries>("line colour each", [](L* p) { p->CBColorEach->SetChecked(true); },
                            [](TLineSeries* s) { return s->ColorEachPoint(); },
                            [](TLineSeries* s) { s->SetColorEachPoint(true); },
                            [](L* p) { return p->CBColorEach->Checked(); }),
        Row<L, TLineSeries>("line colour each line", [](L* p) { p->CheckBox1->SetChecked(false); },
                            [](TLineSeries* s) { return !s->ColorEachLine(); },
                            [](TLineSeries* s) { s->SetColorEachLine(false); },
                            [](L* p) { return !p->CheckBox1->Checked(); }),
        Row<L, TLineSeries>("line stack", [](L* p) { Pick(p->CBStack, 3); },
                            [](TLineSeries* s) { return s->Stacked() == cssStack100; },
                            [](TLineSeries* s) { s->SetStacked(cssOverlap); },
                            [](L* p) { return p->CBStack->ItemIndex() == 1; }),
        Row<L, TLineSeries>("line clickable", [](L* p) { p->CBClick->SetChecked(false); },
                            [](TLineSeries* s) { return !s->ClickableLine(); },
                            [](TLineSeries* s) { s->SetClickableLine(false); },
                            [](L* p) { return !p->CBClick->Checked(); }),
        Row<L, TLineSeries>("line stairs", [](L* p) { p->CBStairs->SetChecked(true); },
                            [](TLineSeries* s) { return s->Stairs(); }, [](TLineSeries* s) { s->SetStairs(true); },
                            [](L* p) { return p->CBStairs->Checked() && p->CBInvStairs->Enabled(); }),
        Row<L, TLineSeries>("line inverted stairs", [](L* p) { p->CBInvStairs->SetChecked(true); },
                            [](TLineSeries* s) { return s->InvertedStairs(); },
                            [](TLineSeries* s) { s->SetInvertedStairs(true); },
                            [](L* p) { return p->CBInvStairs->Checked() && !p->CBInvStairs->Enabled(); }),
        Row<L, TLineSeries>("line dark 3D", [](L* p) { p->CBDark3D->SetChecked(false); },
                            [](TLineSeries* s) { return !s->Dark3D(); }, [](TLineSeries* s) { s->SetDark3D(false); },
                            [](L* p) { return !p->CBDark3D->Checked(); }),
        Row<L, TLineSeries>("line height", [](L* p) { p->EHeight->SetText("12"); },
                            [](TLineSeries* s) { return s->LineHeight() == 12; },
                            [](TLineSeries* s) { s->SetLineHeight(7); },
                            [](L* p) { return p->UDHeight->Position() == 7 && p->EHeight->Text() == "7"; }),
        Row<A, TAreaSeries>("area multiple", [](A* p) { p->RGMultiArea->SetItemIndex(2); },
                            [](TAreaSeries* s) { return s->MultiArea() == maStacked100; },
                            [](TAreaSeries* s) { s->SetMultiArea(maStacked); },
                            [](A* p) { return p->RGMultiArea->ItemIndex() == 1; }),
        Row<A, TAreaSeries>("area colour each", [](A* p) { p->CBColorEach->SetChecked(true); },
                            [](TAreaSeries* s) { return s->ColorEachPoint(); },
                            [](TAreaSeries* s) { s->SetColorEachPoint(true); },
                            [](A* p) { return p->CBColorEach->Checked() && !p->BAreaColor->Enabled(); }),
        Row<A, TAreaSeries>("area use origin", [](A* p) { p->CBUseOrigin->SetChecked(true); },
                            [](TAreaSeries* s) { return s->UseYOrigin(); },
                            [](TAreaSeries* s) { s->SetUseYOrigin(true); },
                            [](A* p) { return p->CBUseOrigin->Checked() && p->EOrigin->Enabled(); }),
        Row<A, TAreaSeries>("area origin", [](A* p) { p->EOrigin->SetText("-250"); },
                            [](TAreaSeries* s) { return s->YOrigin() == -250; },
                            [](TAreaSeries* s) { s->SetYOrigin(41.6); },
                            [](A* p) { return p->UDOrigin->Position() == 42; }),
        Row<A, TAreaSeries>("area transparency", [](A* p) { p->UDTransp->SetPosition(35); },
                            [](TAreaSeries* s) { return s->GetTransparency() == 35; },
                            [](TAreaSeries* s) { s->SetTransparency(60); },
                            [](A* p) { return p->UDTransp->Position() == 60; }),
        Row<A, TAreaSeries>("area stairs", [](A* p) { p->CBStairs->SetChecked(true); },
                            [](TAreaSeries* s) { return s->Stairs(); }, [](TAreaSeries* s) { s->SetStairs(true); },
                            [](A* p) { return p->CBStairs->Checked() && p->CBInvStairs->Enabled(); }),
        Row<P, TPieSeries>("pie dark 3D", [](P* p) { p->CBDark3d->SetChecked(false); },
                           [](TPieSeries* s) { return !s->Dark3D(); }, [](TPieSeries* s) { s->SetDark3D(false); },
                           [](P* p) { return !p->CBDark3d->Checked(); }),
        Row<P, TPieSeries>("pie explode", [](P* p) { p->UDExpBig->SetPosition(30); },
                           [](TPieSeries* s) { return s->ExplodeBiggest() == 30; },
                           [](TPieSeries* s) { s->SetExplodeBiggest(15); },
                           [](P* p) { return p->UDExpBig->Position() == 15; }),
        Row<P, TPieSeries>("pie patterns", [](P* p) { p->CBPatterns->SetChecked(true); },
                           [](TPieSeries* s) { return s->UsePatterns(); }, [](TPieSeries* s) { s->SetUsePatterns(true); },
                           [](P* p) { return p->CBPatterns->Checked(); }),
        Row<P, TPieSeries>("pie angle", [](P* p) { p->Edit1->SetText("180"); },
                           [](TPieSeries* s) { return s->AngleSize() == 180; },
                           [](TPieSeries* s) { s->SetAngleSize(90); },
                           [](P* p) { return p->UDAngleSize->Position() == 90; }),
        Row<P, TPieSeries>("pie dark pen", [](P* p) { p->UpDown1->SetPosition(200); },
                           [](TPieSeries* s) { return s->DarkPen() == 200; }, [](TPieSeries* s) { s->SetDarkPen(55); },
                           [](P* p) { return p->UpDown1->Position() == 55; }),
        Row<P, TPieSeries>("pie multiple", [](P* p) { Pick(p->CBMultiple, 1); },
                           [](TPieSeries* s) { return s->MultiPie() == mpDisabled; },
                           [](TPieSeries* s) { s->SetMultiPie(mpDisabled); },
                           [](P* p) { return p->CBMultiple->ItemIndex() == 1; }),
        Row<P, TPieSeries>("pie other style", [](P* p) { Pick(p->CBOther, 2); },
                           [](TPieSeries* s) { return s->OtherSlice()->Style() == poBelowValue; },
                           [](TPieSeries* s) { s->OtherSlice()->SetStyle(poBelowPercent); },
                           [](P* p) { return p->CBOther->ItemIndex() == 1 && p->EOtherValue->Enabled(); }),
        Row<P, TPieSeries>("pie other value", [](P* p) { p->EOtherValue->SetText("12.5"); },
                           [](TPieSeries* s) { return s->OtherSlice()->Value() == 12.5; },
                           [](TPieSeries* s) { s->OtherSlice()->SetValue(3.25); },
                           [](P* p) { return p->EOtherValue->Text() == "3.25"; }),
        Row<P, TPieSeries>("pie other label", [](P* p) { p->EOtherLabel->SetText("Rest"); },
                           [](TPieSeries* s) { return s->OtherSlice()->Text() == "Rest"; },
                           [](TPieSeries* s) { s->OtherSlice()->SetText("Small"); },
                           [](P* p) { return p->EOtherLabel->Text() == "Small"; }),
        Row<P, TPieSeries>("pie colour each", [](P* p) { p->CBColorEach->SetChecked(false); },
                           [](TPieSeries* s) { return !s->ColorEachPoint(); },
                           [](TPieSeries* s) { s->SetColorEachPoint(false); },
                           [](P* p) { return !p->CBColorEach->Checked() && p->BColor->Enabled(); }),
        Row<C, TPieSeries>("circled", [](C* p) { p->CBCircled->SetChecked(true); },
                           [](TPieSeries* s) { return s->Circled(); }, [](TPieSeries* s) { s->SetCircled(true); },
                           [](C* p) { return p->CBCircled->Checked(); }),
        Row<C, TPieSeries>("circled rotation", [](C* p) { p->UDRot->SetPosition(45); },
                           [](TPieSeries* s) { return s->RotationAngle() == 45; },
                           [](TPieSeries* s) { s->SetRotationAngle(270); },
                           [](C* p) { return p->UDRot->Position() == 270; }),
        Row<C, TPieSeries>("circled x radius", [](C* p) { p->Edit2->SetText("120"); },
                           [](TPieSeries* s) { return s->CustomXRadius() == 120; },
                           [](TPieSeries* s) { s->SetCustomXRadius(80); },
                           [](C* p) { return p->UDX->Position() == 80 && !p->CBAutoXR->Checked(); }),
        Row<C, TPieSeries>("circled y radius", [](C* p) { p->UDY->SetPosition(65); },
                           [](TPieSeries* s) { return s->CustomYRadius() == 65; },
                           [](TPieSeries* s) { s->SetCustomYRadius(0); },
                           [](C* p) { return p->CBAutoYR->Checked(); }),
        Row<F, TFastLineSeries>("fast draw all", [](F* p) { p->CBDrawAll->SetChecked(!p->CBDrawAll->Checked()); },
                                [](TFastLineSeries* s) { return !s->DrawAllPoints(); },
                                [](TFastLineSeries* s) { s->SetDrawAllPoints(false); },
                                [](F* p) { return !p->CBDrawAll->Checked(); }),
        Row<F, TFastLineSeries>("fast stairs", [](F* p) { p->CBStairs->SetChecked(true); },
                                [](TFastLineSeries* s) { return s->Stairs(); },
                                [](TFastLineSeries* s) { s->SetStairs(true); },
                                [](F* p) { return p->CBStairs->Checked() && p->CBInvStairs->Enabled(); }),
        Row<F, TFastLineSeries>("fast nulls", [](F* p) { p->CBNulls->SetChecked(false); },
                                [](TFastLineSeries* s) { return !s->IgnoreNulls(); },
                                [](TFastLineSeries* s) { s->SetIgnoreNulls(false); },
                                [](F* p) { return !p->CBNulls->Checked(); }),
        Row<F, TFastLineSeries>("fast pen width", [](F* p) { p->UDWidth->SetPosition(3); },
                                [](TFastLineSeries* s) { return s->Pen()->Width() == 3; },
                                [](TFastLineSeries* s) { s->Pen()->SetWidth(2); },
                                [](F* p) { return p->UDWidth->Position() == 2; }),
        Row<W, TArrowSeries>("arrow width", [](W* p) { p->SEArrowWidth->SetText("30"); },
                             [](TArrowSeries* s) { return s->ArrowWidth() == 30; },
                             [](TArrowSeries* s) { s->SetArrowWidth(12); },
                             [](W* p) { return p->UDArrowWidth->Position() == 12; }),
        Row<W, TArrowSeries>("arrow height", [](W* p) { p->UDArrowHeight->SetPosition(9); },
                             [](TArrowSeries* s) { return s->ArrowHeight() == 9; },
                             [](TArrowSeries* s) { s->SetArrowHeight(20); },
                             [](W* p) { return p->SEArrowHeight->Text() == "20"; }),
        Row<W, TArrowSeries>("arrow percent", [](W* p) { p->SBPercent->SetPosition(75); },
                             [](TArrowSeries* s) { return s->ArrowPercent() == 75; },
                             [](TArrowSeries* s) { s->SetArrowPercent(20); },
                             [](W* p) { return p->SBPercent->Position() == 20 && p->LPercent->Caption() == "20%"; }),
        Row<W, TArrowSeries>("arrow colour each", [](W* p) { p->CBColorEach->SetChecked(true); },
                             [](TArrowSeries* s) { return s->ColorEachPoint(); },
                             [](TArrowSeries* s) { s->SetColorEachPoint(true); },
                             [](W* p) { return p->CBColorEach->Checked(); }),
        Row<B, TBubbleSeries>("bubble transparency", [](B* p) { p->UDTransp->SetPosition(40); },
                              [](TBubbleSeries* s) { return s->GetTransparency() == 40; },
                              [](TBubbleSeries* s) { s->SetTransparency(25); },
                              [](B* p) { return p->UDTransp->Position() == 25 && !p->CBDrawPoint->Visible(); }),
        Row<B, TBubbleSeries>("bubble style", [](B* p) { Pick(p->CBStyle, psDiamond); },
                              [](TBubbleSeries* s) { return s->Pointer()->Style() == psDiamond; },
                              [](TBubbleSeries* s) { s->Pointer()->SetStyle(psTriangle); },
                              [](B* p) { return p->CBStyle->ItemIndex() == psTriangle; }),
        Row<G, TGanttSeries>("gantt height", [](G* p) { p->SEPointVertSize->SetText("14"); },
                             [](TGanttSeries* s) { return s->Pointer()->VertSize() == 14; },
                             [](TGanttSeries* s) { s->Pointer()->SetVertSize(8); },
                             [](G* p) { return p->UDPointVertSize->Position() == 8; }),
        Row<G, TGanttSeries>("gantt colour each", [](G* p) { p->CBColorEach->SetChecked(true); },
                             [](TGanttSeries* s) { return s->ColorEachPoint(); },
                             [](TGanttSeries* s) { s->SetColorEachPoint(true); },
                             [](G* p) { return p->CBColorEach->Checked() && !p->BColor->Enabled(); }),
        Row<G, TGanttSeries>("gantt transparency", [](G* p) { p->UpDown1->SetPosition(70); },
                             [](TGanttSeries* s) { return s->GetTransparency() == 70; },
                             [](TGanttSeries* s) { s->SetTransparency(10); },
                             [](G* p) { return p->UpDown1->Position() == 10; }),
        Row<H, TChartShape>("shape style", [](H* p) { Pick(p->CBStyle, chasStar); },
                            [](TChartShape* s) { return s->Style() == chasStar; },
                            [](TChartShape* s) { s->SetStyle(chasCube); },
                            [](H* p) { return p->CBStyle->ItemIndex() == chasCube; }),
        Row<H, TChartShape>("shape transparent", [](H* p) { p->CBTrans->SetChecked(true); },
                            [](TChartShape* s) { return s->Transparent(); },
                            [](TChartShape* s) { s->SetTransparent(true); },
                            [](H* p) { return p->CBTrans->Checked(); }),
        Row<H, TChartShape>("shape text", [](H* p) { p->MemoText->SetText("one\r\ntwo"); },
                            [](TChartShape* s) { return s->Text()->Count() == 2 && s->Text()->Strings(1) == "two"; },
                            [](TChartShape* s) { s->Text()->SetText("hello"); },
                            [](H* p) { return p->MemoText->Lines()->Strings(0) == "hello"; }),
        Row<H, TChartShape>("shape horizontal alignment", [](H* p) { p->RGAlign->SetItemIndex(2); },
                            [](TChartShape* s) { return s->Alignment() == taRightJustify; },
                            [](TChartShape* s) { s->SetAlignment(taCenter); },
                            [](H* p) { return p->RGAlign->ItemIndex() == 1; }),
        Row<H, TChartShape>("shape vertical alignment", [](H* p) { p->RGVertAlign->SetItemIndex(0); },
                            [](TChartShape* s) { return s->VertAlign() == vaTop; },
                            [](TChartShape* s) { s->SetVertAlign(vaBottom); },
                            [](H* p) { return p->RGVertAlign->ItemIndex() == 2; }),
        Row<H, TChartShape>("shape left", [](H* p) { p->SEX0->SetText("-7.5"); },
                            [](TChartShape* s) { return s->X0() == -7.5; }, [](TChartShape* s) { s->SetX0(4); },
                            [](H* p) { return p->SEX0->Text() == "4"; }),
        Row<H, TChartShape>("shape bottom", [](H* p) { p->SEY1->SetText("99"); },
                            [](TChartShape* s) { return s->Y1() == 99; }, [](TChartShape* s) { s->SetY1(2.5); },
                            [](H* p) { return p->SEY1->Text() == "2.5"; }),
        Row<H, TChartShape>("shape units", [](H* p) { Pick(p->CBUnits, 0); },
                            [](TChartShape* s) { return s->XYStyle() == xysPixels; },
                            [](TChartShape* s) { s->SetXYStyle(xysAxisOrigin); },
                            [](H* p) { return p->CBUnits->ItemIndex() == 2; }),
    };
    // Set once for the whole table. The pie's CBDark3d, which one row unticks, is enabled only in
    // a 3D view, as ThePieGroupsAndDarkensOnlyWhereItCan checks.
    chart->SetView3D(true);
    // Both halves use EXPECT and not ASSERT, so a failing row still reaches its deletes and the
    // rows after it still run.
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The writing half: the series keeps its default values until the control is changed.
        TChartSeries* s = c.series(FForm);
        chart->AddSeries(s);
        auto* page = static_cast<TCustomForm*>(NewFormOfClass(c.page, FForm));
        // The series is handed over before the control changes, because the handlers write to the
        // series the page was given. Without one they write nothing, which
        // APageWithoutASeriesWritesNothing covers.
        AddFormTo(page, host, s);
        c.setControl(page);
        EXPECT_TRUE(c.wrote(s));
        // The page goes before its series, because it refers to the series for as long as it is
        // open.
        delete page;
        delete s;
        // The showing half takes a new series, so a value left by the first half cannot make it
        // pass.
        s = c.series(FForm);
        chart->AddSeries(s);
        // This has to stay above AddFormTo. A value set after the page had opened would not test
        // the loading of the controls.
        c.setSeries(s);
        page = static_cast<TCustomForm*>(NewFormOfClass(c.page, FForm));
        AddFormTo(page, host, s);
        EXPECT_TRUE(c.shows(page));
        delete page;
        delete s;
    }
}

// Zero stands for an automatic radius, and the box and the number field must agree in both
// directions. The X radius goes 50, 0, 35 and back to 0: typing 0 ticks the box, typing 35 clears
// it, and ticking it writes 0 to the series and to the field.
TEST_F(SeriesPagesTest, CircledRadiusZeroIsAutomatic) {
    auto* pie = Add<TPieSeries>();
    pie->SetCustomXRadius(50);
    auto* e = Open<TCircledSeriesEditor>(pie);
    EXPECT_FALSE(e->CBAutoXR->Checked());
    e->Edit2->SetText("0");
    EXPECT_TRUE(e->CBAutoXR->Checked());
    EXPECT_EQ(pie->CustomXRadius(), 0);
    e->Edit2->SetText("35");
    EXPECT_FALSE(e->CBAutoXR->Checked());
    EXPECT_EQ(pie->CustomXRadius(), 35);
    // The reverse direction: here the box is the source, and both the property and the text of the
    // field have to follow it.
    e->CBAutoXR->SetChecked(true);
    EXPECT_EQ(pie->CustomXRadius(), 0);
    EXPECT_EQ(e->Edit2->Text(), "0");
    // The Y radius is driven through its spinner instead of the edit. It passes through 0 first,
    // so the step to 20 is a move away from the automatic value, and that step must clear the box.
    e->UDY->SetPosition(0);
    e->UDY->SetPosition(20);
    EXPECT_FALSE(e->CBAutoYR->Checked());
    e->CBAutoYR->SetChecked(true);
    EXPECT_EQ(pie->CustomYRadius(), 0);
}

// Opening a page ticks and clears boxes from code, and that must not count as the user's choice. A
// tick by the user writes clPlotAuto and hides the gradient, so the same write during filling
// would destroy the background colour of a series that was merely being looked at.
TEST_F(SeriesPagesTest, CircledFillingNeverClearsTheBackground) {
    auto* pie = Add<TPieSeries>();
    pie->SetCircleBackColor(clNone);  // no background: "Transparent" is ticked while filling
    auto* e = Open<TCircledSeriesEditor>(pie);
    EXPECT_TRUE(e->CBTransp->Checked());
    EXPECT_FALSE(e->CBTransp->Enabled());
    // This tells filling from editing: had the tick made on opening been written, the colour would
    // now be clPlotAuto, as it is after the user's tick further down.
    EXPECT_EQ(pie->CircleBackColor(), clNone);
    delete e;
    // The other starting state, with a colour and a visible gradient to lose. Both are needed for
    // the checks after the tick, which expect the colour to become automatic and the gradient to
    // go.
    pie->SetCircleBackColor(clYellow);
    pie->CircleGradient()->SetVisible(true);
    e = Open<TCircledSeriesEditor>(pie);
    EXPECT_FALSE(e->CBTransp->Checked());
    EXPECT_TRUE(e->CBTransp->Enabled());
    EXPECT_EQ(pie->CircleBackColor(), clYellow);
    e->CBTransp->SetChecked(true);
    EXPECT_EQ(pie->CircleBackColor(), clPlotAuto);
    EXPECT_FALSE(pie->CircleGradient()->Visible());
    // Once the background is transparent the box is disabled, so it cannot be unticked directly.
    // The way back is to choose a colour with BBack, which clears the box and enables it again.
    EXPECT_FALSE(e->CBTransp->Enabled());
    ScriptedDialogs dialogs;
    // The answer has to be scripted before the click, because the colour dialog opens inside it.
    // The first argument accepts the dialog and the second is the chosen colour.
    dialogs.AnswerColor(true, clAqua);
    e->BBack->Click();
    EXPECT_EQ(pie->CircleBackColor(), clAqua);
    EXPECT_FALSE(e->CBTransp->Checked());
    EXPECT_TRUE(e->CBTransp->Enabled());
}

// The box edits the chart and not the pie, so it affects whatever else the chart draws. The chart
// is made 2D before the page opens to have an unticked box to start from.
TEST_F(SeriesPagesTest, CircledThreeDimensionsIsTheChartsView) {
    auto* pie = Add<TPieSeries>();
    chart->SetView3D(false);
    auto* e = Open<TCircledSeriesEditor>(pie);
    EXPECT_FALSE(e->CB3D->Checked());
    e->CB3D->SetChecked(true);
    EXPECT_TRUE(chart->View3D());
    // With Wrap on, the rotation spinner goes from one end of its range to the other instead of
    // stopping there, which suits an angle.
    EXPECT_TRUE(e->UDRot->Wrap());
}

// The page serves more than one series class and hides what does not apply. The same page class is
// opened first on a point series and then on the line s1, so the second half shows that the
// controls are hidden for the points and not in general.
TEST_F(SeriesPagesTest, TheLinePageHidesLineOnlyControlsForOtherSeries) {
    auto* points = Add<TPointSeries>();
    // The page class is named directly here. Looked up by its class, a point series gets
    // TSeriesPointerEditor, as EverySeriesOfTheFamilyFindsItsPage lists.
    auto* e = Open<TCustomSeriesEditor>(points);
    for (TControl* c : std::initializer_list<TControl*>{e->BBrush, e->BOutline, e->GBStair, e->CBDark3D, e->LHeight,
                                                        e->EHeight, e->UDHeight})
        EXPECT_FALSE(c->Visible()) << c->Name().c_str();
    EXPECT_TRUE(e->CBStack->Visible());
    delete e;
    e = Open<TCustomSeriesEditor>(s1);
    EXPECT_TRUE(e->GBStair->Visible());
    EXPECT_TRUE(e->BOutline->Visible());
    // Pens are compared by address: the buttons must hold the series' own pen objects, since
    // editing a copy would not reach the series.
    EXPECT_EQ(e->BOutline->GetPen(), s1->OutLine());
    EXPECT_EQ(e->BLineBorder->GetPen(), s1->LinePen());
    // A precondition for the next check. Because the stored colour is clPlotAuto, the button can
    // match only by showing the resolved colour from GetSeriesColor; with an explicit colour the
    // two could be equal and the check would prove nothing.
    ASSERT_EQ(s1->SeriesColor(), clPlotAuto);
    EXPECT_EQ(e->BLineColor->SymbolColor(), s1->GetSeriesColor());  // the colour it draws in
}

// The series is navy and its pen green, so the series colour tells whether the pen's colour was
// copied over. Accepting the pen dialog leaves navy in 3D and gives green in 2D. The page stays
// open while the view changes, so the view has to be looked at when the button is clicked and not
// when the page opens.
TEST_F(SeriesPagesTest, TheLineBorderGivesTheSeriesItsColourOnlyIn2D) {
    auto* e = Open<TCustomSeriesEditor>(s1);
    s1->SetSeriesColor(clNavy);
    s1->LinePen()->SetColor(clGreen);
    chart->SetView3D(true);
    {
        ScriptedDialogs dialogs;
        // The callback runs while the pen dialog is up and accepts it unchanged, which lets the
        // Click below return. Accepting is enough for the colour to be taken over; no pen setting
        // has to be altered.
        dialogs.WhileModal("PenDialog", [](TCustomForm* f) { static_cast<TPenDialog*>(f)->BOK->Click(); });
        e->BLineBorder->Click();
    }
    EXPECT_EQ(s1->SeriesColor(), clNavy);
    chart->SetView3D(false);
    {
        // The second click gets its own script, after the first has gone out of scope.
        ScriptedDialogs dialogs;
        dialogs.WhileModal("PenDialog", [](TCustomForm* f) { static_cast<TPenDialog*>(f)->BOK->Click(); });
        e->BLineBorder->Click();
    }
    EXPECT_EQ(s1->SeriesColor(), clGreen);
}

// The line page reuses the general shadow dialog but hides four of its controls. The checks have
// to be made inside the callback, since the dialog is inspected while it is open.
TEST_F(SeriesPagesTest, TheShadowDialogOfTheLinePageHasNoSmoothingOrTransparency) {
    auto* e = Open<TCustomSeriesEditor>(s1);
    ScriptedDialogs dialogs;
    dialogs.WhileModal("PlotShadowEditor", [&](TCustomForm* f) {
        auto* shadow = static_cast<TPlotShadowEditor*>(f);
        EXPECT_EQ(shadow->TheShadow, s1->Shadow());
        EXPECT_FALSE(shadow->CBSmooth->Visible());
        EXPECT_FALSE(shadow->EShadowTransp->Visible());
        EXPECT_FALSE(shadow->UDShadowTransp->Visible());
        EXPECT_FALSE(shadow->Label3->Visible());
        // Changing the size and accepting shows that the dialog works on the series' own shadow.
        // The check after the click also depends on the callback: if the dialog did not open, the
        // expectations in here would be skipped without a failure of their own.
        shadow->UDShadowSize->SetPosition(6);
        shadow->BOK->Click();
    });
    e->Button1->Click();
    EXPECT_EQ(s1->Shadow()->HorizSize(), 6);
}

// The user's tick has two effects on the arrow page: the button is disabled and the pointer's
// colour is reset to clPlotAuto. Red is set beforehand so that the reset can be seen. Unticking
// enables the button again. The area page is checked for the button alone.
TEST_F(SeriesPagesTest, ColourEachDisablesTheColourButton) {
    auto* arrow = Add<TArrowSeries>();
    arrow->Pointer()->SetColor(clRed);
    auto* e = Open<TArrowSeriesEditor>(arrow);
    EXPECT_EQ(e->BPen->GetPen(), arrow->Pointer()->Pen());
    e->CBColorEach->SetChecked(true);
    EXPECT_TRUE(arrow->ColorEachPoint());
    EXPECT_FALSE(e->BArrowColor->Enabled());
    EXPECT_EQ(arrow->Pointer()->GetColor(), clPlotAuto);
    e->CBColorEach->SetChecked(false);
    EXPECT_TRUE(e->BArrowColor->Enabled());

    auto* area = Add<TAreaSeries>();
    auto* a = Open<TAreaSeriesEditor>(area);
    EXPECT_TRUE(a->BAreaColor->Enabled());
    a->CBColorEach->SetChecked(true);
    EXPECT_FALSE(a->BAreaColor->Enabled());
}

// On the pie's "Colors" tab and on the arrow page the colour button follows
// "Color Each" when the user changes it, not when the page opens: a series
// already coloured point by point opens with the button usable, so its own
// colour can be chosen before colour-each is switched off.
TEST_F(SeriesPagesTest, ThePieAndArrowColourButtonsFollowColourEachOnlyWhenItChanges) {
    auto* pie = Add<TPieSeries>();
    pie->SetColorEachPoint(true);
    auto* p = Open<TPieSeriesEditor>(pie);
    // The box is clicked with the mouse below, so the tab that holds it must be the one in front.
    p->PageControl1->SetActivePage(p->TabColors);
    Settle();
    EXPECT_TRUE(p->CBColorEach->Checked());
    EXPECT_TRUE(p->BColor->Enabled()) << "the pie's colour button as the page opens";
    // The box starts ticked, so the first click clears it and the second ticks it again. Real
    // clicks are used because the rule depends on the user changing the box: the button stays
    // enabled after the first and is disabled by the second.
    userinput::ClickMiddle(p->CBColorEach);
    EXPECT_FALSE(pie->ColorEachPoint());
    EXPECT_TRUE(p->BColor->Enabled());
    userinput::ClickMiddle(p->CBColorEach);
    EXPECT_TRUE(pie->ColorEachPoint());
    EXPECT_FALSE(p->BColor->Enabled());

    auto* arrow = Add<TArrowSeries>();
    arrow->SetColorEachPoint(true);
    auto* w = Open<TArrowSeriesEditor>(arrow);
    Settle();
    EXPECT_TRUE(w->BArrowColor->Enabled()) << "the arrow's colour button as the page opens";
    userinput::ClickMiddle(w->CBColorEach);
    EXPECT_FALSE(arrow->ColorEachPoint());
    EXPECT_TRUE(w->BArrowColor->Enabled());
    userinput::ClickMiddle(w->CBColorEach);
    EXPECT_FALSE(w->BArrowColor->Enabled());
}

// The swatch is asked for its colour again after the area colour changes, without reopening the
// page, so it has to look the colour up each time and not keep the one from opening. With only the
// series colour set it gives blue, and once an area colour exists it gives lime.
TEST_F(SeriesPagesTest, TheAreaSwatchShowsTheAreaColourElseTheSeriesColour) {
    auto* area = Add<TAreaSeries>();
    area->SetSeriesColor(clBlue);
    auto* e = Open<TAreaSeriesEditor>(area);
    EXPECT_EQ(e->BAreaColor->SymbolColor(), clBlue);
    area->SetAreaColor(clLime);
    EXPECT_EQ(e->BAreaColor->SymbolColor(), clLime);
    ScriptedDialogs dialogs;
    dialogs.AnswerColor(true, clMaroon);
    e->BAreaColor->Click();
    // The colour chosen in the dialog goes to the series colour, although the swatch was showing
    // the area colour at the time of the click.
    EXPECT_EQ(area->SeriesColor(), clMaroon);
}

TEST_F(SeriesPagesTest, TheOtherSliceValueIsWrittenOnlyWhenItIsANumber) {
    auto* pie = Add<TPieSeries>();
    pie->OtherSlice()->SetStyle(poBelowValue);
    pie->OtherSlice()->SetValue(8);
    auto* e = Open<TPieSeriesEditor>(pie);
    EXPECT_TRUE(e->EOtherValue->Enabled());
    // Each of these is a stage on the way to a number, such as "1e-" before "1e-3" is complete.
    // The field writes as the user types, so these texts must leave 8 in place without raising an
    // error.
    for (const char* typed : {"", "-", "1e", "1e-", "."}) {
        e->EOtherValue->SetText(typed);
        EXPECT_EQ(pie->OtherSlice()->Value(), 8) << typed;
    }
    // Exponents are accepted: -1e2 is -1 times 10 to the power 2, so -100 is written as soon as
    // the text is complete.
    e->EOtherValue->SetText("-1e2");
    EXPECT_EQ(pie->OtherSlice()->Value(), -100);
    // Left with a text that is no number: reported, and the value in force shows again.
    e->PageControl1->SetActivePage(e->TabOther);
    // The field needs the focus before it can lose it, and it can take the focus only while its
    // tab is in front.
    e->EOtherValue->SetFocus();
    e->EOtherValue->SetText("1e");
    {
        ScriptedDialogs dialogs;
        // The box must quote what was typed, so the callback looks for "1e" in its text. It runs
        // when the focus moves to EOtherLabel, which is why the answer is scripted before that
        // line.
        dialogs.AnswerMessageBox([](const TMessageBoxRequest& r) {
            EXPECT_NE(std::string(r.Text.c_str()).find("1e"), std::string::npos) << r.Text.c_str();
            return mrOk;
        });
        e->EOtherLabel->SetFocus();  // leaving the field
        Settle();
    }
    EXPECT_EQ(pie->OtherSlice()->Value(), -100);
    // The text is rebuilt from the value in force, so it comes back as "-100" and not as the
    // "-1e2" that was typed earlier.
    EXPECT_EQ(e->EOtherValue->Text(), "-100");
    // A number, or nothing, passes without a word.
    ScriptedDialogs quiet;
    // The exit handler is called directly here, so no focus change is needed. An empty text is
    // accepted on leaving, although, like the half-typed ones, it is not written to the slice.
    e->EOtherValue->SetText("");
    e->EOtherValueExit(e->EOtherValue);
    e->EOtherValue->SetText("2.5");
    e->EOtherValueExit(e->EOtherValue);
    EXPECT_EQ(pie->OtherSlice()->Value(), 2.5);
}

// Button2 edits the legend of the pie's other slice, which is an object of its own and not the
// chart's legend. The legend page is borrowed for it, shown as a modal form and released when it
// closes.
TEST_F(SeriesPagesTest, TheOtherSliceLegendOpensInTheLegendPage) {
    auto* pie = Add<TPieSeries>();
    auto* e = Open<TPieSeriesEditor>(pie);
    ScriptedDialogs dialogs;
    // Keeps the form's address beyond the callback, so its release can be checked once the click
    // has returned.
    TCustomForm* seen = nullptr;
    dialogs.WhileModal("FormPlotLegend", [&](TCustomForm* f) {
        seen = f;
        auto* legend = dynamic_cast<TFormPlotLegend*>(f);
        ASSERT_NE(legend, nullptr);
        EXPECT_EQ(legend->TheLegend(), pie->OtherSlice()->Legend());
        // Ends the modal form. There is no OK button to press here, so the result is set on the
        // form itself.
        f->SetModalResult(mrOk);
    });
    e->Button2->Click();
    EXPECT_FALSE(ControlAlive(static_cast<TControl*>(seen)));  // freed afterwards
}

// Two separate rules. The dark box depends on the chart being 3D, and the value and label of the
// other slice depend on a grouping style being chosen. The pie starts ungrouped, so both fields
// are disabled until entry 1 of the list, poBelowPercent, is picked.
TEST_F(SeriesPagesTest, ThePieGroupsAndDarkensOnlyWhereItCan) {
    auto* pie = Add<TPieSeries>();
    chart->SetView3D(false);
    auto* e = Open<TPieSeriesEditor>(pie);
    EXPECT_FALSE(e->CBDark3d->Enabled());
    EXPECT_FALSE(e->EOtherValue->Enabled());
    EXPECT_FALSE(e->EOtherLabel->Enabled());
    EXPECT_EQ(e->EOtherLabel->Text(), "Other");
    Choose(e->CBOther, 1);
    EXPECT_TRUE(e->EOtherValue->Enabled());
    EXPECT_TRUE(e->EOtherLabel->Enabled());
    EXPECT_EQ(e->BPen->GetPen(), pie->PiePen());
    EXPECT_EQ(e->BGradient->Gradient(), pie->Gradient());
    EXPECT_TRUE(e->BGradient->EditNoEnd);
    // The view changes between two pages, so the second one shows the dark box's state as read on
    // opening.
    delete e;
    chart->SetView3D(true);
    e = Open<TPieSeriesEditor>(pie);
    EXPECT_TRUE(e->CBDark3d->Enabled());
}

// The page is the pen dialog used in place. It works on the series' own pen, and its OK and Cancel
// buttons are hidden because changes are written at once, leaving nothing to accept or take back.
TEST_F(SeriesPagesTest, TheFastLinePageIsThePenDialogOnTheSeriesPen) {
    auto* fast = Add<TFastLineSeries>();
    auto* e = Open<TFastLineSeriesEditor>(fast);
    EXPECT_EQ(e->ThePen, fast->Pen());
    EXPECT_FALSE(e->BOK->Visible());
    EXPECT_FALSE(e->BCancel->Visible());
    EXPECT_TRUE(e->CBVisible->Visible());
    ScriptedDialogs dialogs;
    dialogs.AnswerColor(true, clPurple);
    e->BColor->Click();
    EXPECT_EQ(fast->Pen()->Color(), clPurple);
    // A fast line takes its colour from one choice: picking a pen colour has to set the series
    // colour as well, or the two would disagree.
    EXPECT_EQ(fast->SeriesColor(), clPurple);
}

// The page inherits the pointer editor, so it must fill both ThePointer and TheSeries for the
// inherited controls to work. Its own transparency field is placed in the inherited GPPoint group,
// and the last check drives an inherited control to show that it reaches the bubble's pointer.
TEST_F(SeriesPagesTest, TheBubblePageIsThePointerEditorOnTheBubbles) {
    auto* bubble = Add<TBubbleSeries>();
    auto* e = Open<TBubbleSeriesEditor>(bubble);
    EXPECT_EQ(e->ThePointer, bubble->Pointer());
    EXPECT_EQ(e->TheSeries, bubble);
    EXPECT_EQ(e->Edit1->Parent(), e->GPPoint);
    EXPECT_EQ(e->UDTransp->Increment(), 5);
    EXPECT_FALSE(e->CBDrawPoint->Visible());
    e->UDPointHorizSize->SetPosition(21);
    EXPECT_EQ(bubble->Pointer()->HorizSize(), 21);
}

TEST_F(SeriesPagesTest, ShapePositionsNeedTwoPointsAndNumbers) {
    auto* shape = Add<TChartShape>();
    // Four different values, so that a field wired to the wrong corner would show the wrong
    // number: Y0 must read 2 and X1 must read 3.
    shape->SetX0(1);
    shape->SetY0(2);
    shape->SetX1(3);
    shape->SetY1(4);
    auto* e = Open<TChartShapeEditor>(shape);
    EXPECT_EQ(e->SEY0->Text(), "2");
    EXPECT_EQ(e->SEX1->Text(), "3");
    {
        // No answer is scripted here, as no dialog is expected. This differs from the pie's other
        // value, which reports a text that is no number when the field is left.
        ScriptedDialogs none;  // ignored without a message
        for (const char* typed : {"abc", "-", "", "1e"}) {
            e->SEX1->SetText(typed);
            EXPECT_EQ(shape->X1(), 3) << typed;
        }
    }
    delete e;
    // With a further point, the four fields no longer describe the whole shape, so the page leaves
    // them blank instead of showing corners. After Clear there are no points at all and they are
    // blank too. The page is reopened each time because the fields are filled on opening.
    shape->AddXY(5, 6);
    e = Open<TChartShapeEditor>(shape);
    for (TEdit* edit : {e->SEX0, e->SEY0, e->SEX1, e->SEY1}) EXPECT_EQ(edit->Text(), "") << edit->Name().c_str();
    delete e;
    shape->Clear();
    e = Open<TChartShapeEditor>(shape);
    EXPECT_EQ(e->SEX0->Text(), "");
}

// The box needs both conditions: the rectangle style and a 2D view. One half breaks the style and
// the other breaks the view, so each condition is tested with the other one met.
TEST_F(SeriesPagesTest, ShapeRoundCornersOnlyForA2DRectangle) {
    auto* shape = Add<TChartShape>();
    shape->SetStyle(chasRectangle);
    chart->SetView3D(false);
    auto* e = Open<TChartShapeEditor>(shape);
    EXPECT_TRUE(e->CBRound->Enabled());
    e->CBRound->SetChecked(true);
    EXPECT_TRUE(shape->RoundRectangle());
    // The change of style is made through the page, so the box has to follow at once and not just
    // when the page is next opened.
    Choose(e->CBStyle, chasCircle);
    EXPECT_FALSE(e->CBRound->Enabled());
    delete e;
    chart->SetView3D(true);
    // Choosing the circle above also wrote it to the shape. The rectangle must be put back, or the
    // box would be disabled because of the style and the check would say nothing about 3D.
    shape->SetStyle(chasRectangle);
    e = Open<TChartShapeEditor>(shape);
    EXPECT_FALSE(e->CBRound->Enabled());
    // Asserted and not just expected, because the next lines follow the pointer.
    ASSERT_NE(e->FontEditor, nullptr);
    EXPECT_EQ(e->FontEditor->Parent(), e->TabText);
    // The embedded font editor has to work on the shape's own font object, so that its changes
    // reach the shape.
    EXPECT_EQ(e->FontEditor->TheFont, shape->Font());
    EXPECT_EQ(e->BGradient->Gradient(), shape->Gradient());
}

// There are few expectations to look for here: the test passes if no handler follows the null
// series while its control changes. A new page class of the family should be added to this list.
TEST_F(SeriesPagesTest, APageWithoutASeriesWritesNothing) {
    const TClass pages[] = {TCustomSeriesEditor::StaticClass(), TAreaSeriesEditor::StaticClass(),
                            TPieSeriesEditor::StaticClass(),    TCircledSeriesEditor::StaticClass(),
                            TFastLineSeriesEditor::StaticClass(), TArrowSeriesEditor::StaticClass(),
                            TBubbleSeriesEditor::StaticClass(), TGanttSeriesEditor::StaticClass(),
                            TChartShapeEditor::StaticClass(),   TSeriesPointerEditor::StaticClass()};
    for (TClass cls : pages) {
        SCOPED_TRACE(cls->ClassName().c_str());
        auto* page = static_cast<TCustomForm*>(NewFormOfClass(cls, FForm));
        // AddFormTo is still called, since it is what shows the page and hands over the element;
        // only the element is null.
        AddFormTo(page, host, static_cast<TObject*>(nullptr));
        // Every box and edit the page has, changed once: nothing to write to, nothing happens.
        for (int i = 0; i < page->ComponentCount(); ++i) {
            // Flipping the box guarantees a real change whichever way it opened, and so a run of
            // its handler. Setting it to a fixed value could leave it as it was.
            if (auto* box = dynamic_cast<TCheckBox*>(page->Components(i))) box->SetChecked(!box->Checked());
            // A whole number is used so that numeric fields accept it and go on to the point where
            // they would write.
            if (auto* edit = dynamic_cast<TEdit*>(page->Components(i))) edit->SetText("7");
        }
        delete page;
    }
}

// The page is found from the series and not named by the test, which ties three things together:
// the page the series asks for, its registration under that name, and its ability to open on that
// series.
TEST_F(SeriesPagesTest, EverySeriesOfTheFamilyFindsItsPage) {
    // Several classes share a page: vertical and horizontal lines use one, and so do the two area
    // classes. Page names are compared as text, so renaming a page class needs a change here too.
    const std::pair<TClass, const char*> family[] = {
        {TLineSeries::StaticClass(), "TCustomSeriesEditor"},      {THorizLineSeries::StaticClass(), "TCustomSeriesEditor"},
        {TPointSeries::StaticClass(), "TSeriesPointerEditor"},    {TAreaSeries::StaticClass(), "TAreaSeriesEditor"},
        {THorizAreaSeries::StaticClass(), "TAreaSeriesEditor"},   {TPieSeries::StaticClass(), "TPieSeriesEditor"},
        {TFastLineSeries::StaticClass(), "TFastLineSeriesEditor"}, {TArrowSeries::StaticClass(), "TArrowSeriesEditor"},
        {TBubbleSeries::StaticClass(), "TBubbleSeriesEditor"},   {TGanttSeries::StaticClass(), "TGanttSeriesEditor"},
        {TChartShape::StaticClass(), "TChartShapeEditor"}};
    for (const auto& [cls, page] : family) {
        SCOPED_TRACE(cls->ClassName().c_str());
        // Created through the class reference, so one loop can make every series in the table. The
        // class must therefore be constructible with nothing but an owner.
        auto* series = static_cast<TChartSeries*>(cls->CreateComponent(FForm));
        chart->AddSeries(series);
        TClass found = SeriesEditorForm(series);
        // Asserted because the next line calls through it. Unlike an expectation this leaves the
        // test at once, so the rest of the table is not run.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->ClassName(), page);
        EXPECT_EQ(GetClass(AnsiString(page).LowerCase()), found);  // the host looks it up ignoring case
        auto* form = static_cast<TCustomForm*>(NewFormOfClass(found, FForm));
        AddFormTo(form, host, series);
        // Reads back the element the page was opened on, which confirms that AddFormTo handed over
        // this series.
        EXPECT_EQ(PlotEditedElement(form), series);
        delete form;
        delete series;
    }
}

// The tabs a page adds to the series editor that hosts it: where, under
// which caption, with what, and once however often the page shows.
class SeriesEditorTabsTest : public SeriesPagesTest {
protected:
    // Adds a shown series editor inside the test form, on top of the base fixture. The base has to
    // be set up first, since it provides FForm. The inherited Open still makes pages outside this
    // editor, which the first test uses for comparison.
    void SetUp() override {
        SeriesPagesTest::SetUp();
        editor = static_cast<TFormPlotSeries*>(NewFormOfClass(TFormPlotSeries::StaticClass(), FForm));
        editor->SetParent(FForm);
        editor->Show();
    }
    // The editor goes before the series: its tabs hold parts of them.
    void TearDown() override {
        delete editor;
        SeriesPagesTest::TearDown();
    }
    // The page of class P for Series, in the editor's "Format" tab as the editor embeds it.
    template <class P>
    P* Embed(TChartSeries* Series) {
        // The owner is the editor, where Open uses FForm. That is what links the page to the
        // editor: in ThePointerFormGoesIntoTheSeriesEditor a form with the editor as owner and no
        // parent set is enough to get a tab.
        auto* page = static_cast<P*>(NewFormOfClass(P::StaticClass(), editor));
        // Falls back to host when the editor has no tab sheet, so the call does not depend on one.
        // The cast is required because TTabSheet and TPanel pointers have no common type in a
        // conditional expression unless one side is turned into the base class.
        AddFormTo(page, editor->TheTabSheet ? static_cast<TWinControl*>(editor->TheTabSheet) : host, Series);
        return page;
    }
    // Must be true before Caption or FormIn is used, because both follow PageSeries without a
    // check. The tab tests skip themselves when it is false.
    bool HostInserts() const { return editor->PageSeries && editor->TheTabSheet; }
    // Index counts from 0, so the first tab added behind the "Format" tab is 1.
    AnsiString Caption(int Index) const { return editor->PageSeries->Pages(Index)->Caption(); }
    // Looks at the direct children of the tab and returns the first form among them, or null if it
    // holds none. The tests compare the result by address with the form the page says it added.
    TCustomForm* FormIn(int Index) const {
        TTabSheet* tab = editor->PageSeries->Pages(Index);
        for (int i = 0; i < tab->ControlCount(); ++i)
            if (auto* f = dynamic_cast<TCustomForm*>(tab->Controls(i))) return f;
        return nullptr;
    }
    // Makes the page go through being shown a second time. A page that added its tabs on every
    // show would then have them twice.
    void Reshow(TCustomForm* Page) {
        Page->Hide();
        Page->Show();
    }
    TFormPlotSeries* editor = nullptr;
};

// Pages opened with FForm as owner have no series editor to extend, so the members for the extra
// forms must stay null and code using them has to allow for that.
TEST_F(SeriesEditorTabsTest, APageOutsideTheSeriesEditorAddsNoTab) {
    auto* e = Open<TCustomSeriesEditor>(s1);
    EXPECT_EQ(e->PointerForm, nullptr);
    auto* pie = Add<TPieSeries>();
    auto* p = Open<TPieSeriesEditor>(pie);
    EXPECT_EQ(p->CircledForm, nullptr);
}

TEST_F(SeriesEditorTabsTest, ThePieAddsCircledOnceWithoutItsBackgroundControls) {
    // GTEST_SKIP returns from the test body, so nothing below runs without the editor's tab
    // controls. TearDown still runs and deletes the editor.
    if (!HostInserts()) GTEST_SKIP() << "the series editor does not insert tabs yet";
    auto* pie = Add<TPieSeries>();
    // Counted before the page is embedded. The later check is made after Reshow and allows exactly
    // one more tab, so a second copy would be noticed.
    const int before = editor->PageSeries->PageCount();
    auto* p = Embed<TPieSeriesEditor>(pie);
    Reshow(p);
    ASSERT_NE(p->CircledForm, nullptr);
    EXPECT_EQ(editor->PageSeries->PageCount(), before + 1);
    EXPECT_EQ(Caption(1), "Circled");
    EXPECT_EQ(FormIn(1), p->CircledForm);
    EXPECT_EQ(p->CircledForm->Circled, pie);
    // The circled page serves other hosts with these controls; when a pie embeds it they are
    // hidden, although the same page opened alone on a pie lets them be used.
    EXPECT_FALSE(p->CircledForm->BBack->Visible());
    EXPECT_FALSE(p->CircledForm->CBTransp->Visible());
    EXPECT_FALSE(p->CircledForm->BGradient->Visible());
}

// Two tabs are added and their order matters: the pointer comes first and the gradient after it.
// The form inside each tab must be the very one that the page keeps in its member.
TEST_F(SeriesEditorTabsTest, TheAreaAddsPointAndGradient) {
    if (!HostInserts()) GTEST_SKIP() << "the series editor does not insert tabs yet";
    auto* area = Add<TAreaSeries>();
    auto* a = Embed<TAreaSeriesEditor>(area);
    Reshow(a);
    ASSERT_NE(a->PointerForm, nullptr);
    ASSERT_NE(a->GradientForm, nullptr);
    EXPECT_EQ(Caption(1), "Point");
    EXPECT_EQ(Caption(2), "Gradient");
    EXPECT_EQ(FormIn(1), a->PointerForm);
    EXPECT_EQ(FormIn(2), a->GradientForm);
    // The member has a more general type, so a cast is needed to reach the dialog's own controls.
    // OK and Cancel are hidden because the gradient editor sits in a tab here and is not opened as
    // a dialog.
    auto* gradient = static_cast<TPlotGradientEditor*>(a->GradientForm);
    EXPECT_EQ(gradient->TheGradient, area->GetGradient());
    EXPECT_FALSE(gradient->BOk->Visible());
    EXPECT_FALSE(gradient->BCancel->Visible());
    EXPECT_EQ(static_cast<TSeriesPointerEditor*>(a->PointerForm)->ThePointer, area->Pointer());
}

// The extra tab belongs to the page and not to the line alone: a point series gets it as well, on
// its own pointer, while the stairs group stays hidden for it.
TEST_F(SeriesEditorTabsTest, ALineOrOtherCustomSeriesAddsPoint) {
    if (!HostInserts()) GTEST_SKIP() << "the series editor does not insert tabs yet";
    auto* points = Add<TPointSeries>();
    auto* e = Embed<TCustomSeriesEditor>(points);
    ASSERT_NE(e->PointerForm, nullptr);
    EXPECT_EQ(Caption(1), "Point");
    EXPECT_EQ(e->PointerForm->ThePointer, points->Pointer());
    EXPECT_FALSE(e->GBStair->Visible());
}

// The tab is called "Gantt" and not "Point". The size controls are hidden in it because the height
// of the bars already has its own field on the page, SEPointVertSize, and a second one could show
// a different number.
TEST_F(SeriesEditorTabsTest, TheGanttAddsItsPointerWithoutSizes) {
    if (!HostInserts()) GTEST_SKIP() << "the series editor does not insert tabs yet";
    auto* gantt = Add<TGanttSeries>();
    auto* g = Embed<TGanttSeriesEditor>(gantt);
    ASSERT_NE(g->PointerForm, nullptr);
    EXPECT_EQ(Caption(1), "Gantt");
    EXPECT_FALSE(g->PointerForm->SEPointHorizSize->Visible());
    EXPECT_FALSE(g->PointerForm->UDPointVertSize->Visible());
    EXPECT_FALSE(g->PointerForm->LHeight->Visible());
}

TEST_F(SeriesEditorTabsTest, ThePointerFormGoesIntoTheSeriesEditor) {
    if (!HostInserts()) GTEST_SKIP() << "the series editor does not insert tabs yet";
    // A bare form whose owner is the series editor stands in for a page, to test the insertion
    // function without any page class around it.
    auto* page = new TForm(editor);
    TSeriesPointerEditor* e = PlotInsertPointerForm(page, s1->Pointer(), "Point");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Caption(1), "Point");
    EXPECT_EQ(e->ThePointer, s1->Pointer());
    // The function is given a pointer and no series, so the form works on the pointer alone and
    // TheSeries stays null. Code in the pointer editor must therefore not count on having a
    // series.
    EXPECT_EQ(e->TheSeries, nullptr);
}

}  // namespace
