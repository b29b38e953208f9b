// The editor pages of the 3D series: each found by the name its series
// gives, every control written into the series at once and filled from it,
// the grid 3D page's colouring modes and grid sizes, the contour levels, a
// picture loaded into a colour grid, and the calendar's cell editors.
#include "chart/editors/seriespages/Plot3DSeriesPages.h"
#include "chart/editors/dialogs/PlotBrushDlg.h"
#include "chart/editors/seriespages/PlotCalendarEditor.h"
#include "chart/editors/seriespages/PlotColorGridEditor.h"
#include "chart/editors/seriespages/PlotContourEdit.h"
#include "chart/editors/dialogs/PlotCustomShapeEditor.h"
#include "chart/editors/dialogs/PlotEdiGrad.h"
#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/seriespages/PlotGriEd.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotPo3DEdit.h"
#include "chart/editors/dialogs/PlotPoEdi.h"
#include "chart/editors/seriespages/PlotSurfEdit.h"
#include "chart/editors/seriespages/PlotTowerEdit.h"
#include "chart/editors/seriespages/PlotTriSurfEdit.h"
#include "chart/editors/seriespages/PlotVectorEdit.h"
#include "chart/editors/seriespages/PlotWaterFallEdit.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/series/DizOzadu.h"
#include "chart/series/PlotCalendar.h"
#include "chart/series/PlotPoin3.h"
#include "chart/series/PlotTriSurface.h"
#include "platform/gdi/Graphics.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/WinUser.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace userinput;

// Heights for grid series that make their own sample grid.
struct Heights : TObject {
    void Get(TChartSeries*, int X, int Z, double& Y) { Y = X * 10.0 + Z; }
};

class Series3DPagesTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // The pages' units register their classes at start-up.
        Plot3DSeriesPagesInitialization();
        FForm->Show();  // embedded pages fill when they show
        host = new TPanel(FForm);
        host->SetParent(FForm);
        host->SetBounds(0, 0, 480, 380);
    }
    template <class S>
    S* Add() {
        auto* s = new S(FForm);
        chart->AddSeries(s);
        return s;
    }
    // The page the series names, embedded with the series as the host does.
    TCustomForm* Open(TChartSeries* Series, TClass PageClass = nullptr) {
        if (!PageClass) PageClass = GetClass(Series->GetEditorClass());
        EXPECT_NE(PageClass, nullptr) << Series->GetEditorClass().c_str();
        if (!PageClass) return nullptr;
        TCustomForm* page = NewFormOfClass(PageClass, FForm);
        AddFormTo(page, host, Series);
        return page;
    }
    static void Type(TEdit* Edit, const char* Text) { Edit->SetText(Text); }
    static void Pick(TComboBox* Combo, int Index) {
        Combo->SetItemIndex(Index);
        Combo->OnChange(Combo);
    }
    TPanel* host = nullptr;
};

TEST_F(Series3DPagesTest, EverySeriesOfTheFamilyFindsItsPageByName) {
    struct Expect {
        TChartSeries* series;
        const char* page;
    };
    auto* waterfall = Add<TWaterFallSeries>();
    waterfall->SetWaterFall(true);
    const std::vector<Expect> cases = {
        {Add<TSurfaceSeries>(), "TSurfaceSeriesEditor"},     {waterfall, "TWaterFallEditor"},
        {Add<TContourSeries>(), "TContourSeriesEditor"},     {Add<TColorGridSeries>(), "TColorGridEditor"},
        {Add<TTowerSeries>(), "TTowerSeriesEditor"},         {Add<TVector3DSeries>(), "TVectorSeriesEditor"},
        {Add<TTriSurfaceSeries>(), "TTriSurfaceSeriesEditor"}, {Add<TPoint3DSeries>(), "TPoint3DSeriesEditor"},
        {Add<TBubble3DSeries>(), "TPoint3DSeriesEditor"},    {Add<TCalendarSeries>(), "TCalendarSeriesEditor"},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.page);
        // The host looks the name up ignoring case.
        TClass cls = GetClass(AnsiString(c.page).LowerCase());
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(AnsiString(cls->ClassName()), AnsiString(c.page));
        TCustomForm* page = Open(c.series);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(AnsiString(page->ClassName()), AnsiString(c.page));
        delete page;
    }
    EXPECT_NE(GetClass("TGrid3DSeriesEditor"), nullptr);
    EXPECT_TRUE(TWaterFallEditor::StaticClass()->InheritsFrom(TSurfaceSeriesEditor::StaticClass()));
}

// One case: set a control and read the series; set the series, show a new
// page and read the control.
struct ControlCase {
    std::string name;
    std::function<TChartSeries*()> make;
    std::function<void(TCustomForm*, TChartSeries*)> toSeries;
    std::function<void(TChartSeries*)> setSeries;
    std::function<void(TCustomForm*, TChartSeries*)> toControl;
    TClass page = nullptr;
};

template <class P, class S>
ControlCase Case(std::string Name, std::function<S*()> Make, std::function<void(P*, S*)> ToSeries,
                 std::function<void(S*)> SetSeries, std::function<void(P*, S*)> ToControl, TClass Page = nullptr) {
    return {std::move(Name), [Make] { return static_cast<TChartSeries*>(Make()); },
            [ToSeries](TCustomForm* p, TChartSeries* s) { ToSeries(static_cast<P*>(p), static_cast<S*>(s)); },
            [SetSeries](TChartSeries* s) { SetSeries(static_cast<S*>(s)); },
            [ToControl](TCustomForm* p, TChartSeries* s) { ToControl(static_cast<P*>(p), static_cast<S*>(s)); },
            Page};
}

TEST_F(Series3DPagesTest, ControlsWriteTheSeriesAtOnceAndShowItsValues) {
    using G = TGrid3DSeriesEditor;
    using Su = TSurfaceSeriesEditor;
    using W = TWaterFallEditor;
    using Co = TContourSeriesEditor;
    using CG = TColorGridEditor;
    using To = TTowerSeriesEditor;
    using V = TVectorSeriesEditor;
    using Tr = TTriSurfaceSeriesEditor;
    using P3 = TPoint3DSeriesEditor;
    using Ca = TCalendarSeriesEditor;
    std::function<TSurfaceSeries*()> surface = [this] { return Add<TSurfaceSeries>(); };
    std::function<TWaterFallSeries*()> waterfall = [this] {
        auto* s = Add<TWaterFallSeries>();
        s->SetWaterFall(true);
        return s;
    };
    std::function<TContourSeries*()> contour = [this] {
        auto* s = Add<TContourSeries>();
        s->FillSampleValues(10);
        return s;
    };
    std::function<TColorGridSeries*()> colorgrid = [this] { return Add<TColorGridSeries>(); };
    std::function<TTowerSeries*()> tower = [this] { return Add<TTowerSeries>(); };
    std::function<TVector3DSeries*()> vector = [this] { return Add<TVector3DSeries>(); };
    std::function<TTriSurfaceSeries*()> trisurface = [this] { return Add<TTriSurfaceSeries>(); };
    std::function<TPoint3DSeries*()> point3d = [this] { return Add<TPoint3DSeries>(); };
    std::function<TCalendarSeries*()> calendar = [this] { return Add<TCalendarSeries>(); };
    const TClass grid = TGrid3DSeriesEditor::StaticClass();

    const std::vector<ControlCase> cases = {
        // --- the grid 3D page (on a surface)
        Case<G, TSurfaceSeries>(
            "grid depth", surface, [](G* p, TSurfaceSeries* s) { Type(p->EDepth, "7"); EXPECT_EQ(s->TimesZOrder(), 7); },
            [](TSurfaceSeries* s) { s->SetTimesZOrder(9); },
            [](G* p, TSurfaceSeries*) { EXPECT_EQ(p->UDDepth->Position(), 9); EXPECT_EQ(p->UDDepth->Max(), 100); },
            grid),
        Case<G, TSurfaceSeries>(
            "palette steps", surface,
            [](G* p, TSurfaceSeries* s) { Type(p->SEPalette, "12"); EXPECT_EQ(s->PaletteSteps(), 12); },
            [](TSurfaceSeries* s) { s->SetPaletteSteps(40); },
            [](G* p, TSurfaceSeries*) { EXPECT_EQ(p->UDPalette->Position(), 40); }, grid),
        Case<G, TSurfaceSeries>(
            "legend every", surface,
            [](G* p, TSurfaceSeries* s) { Type(p->Edit1, "4"); EXPECT_EQ(s->LegendEvery(), 4); },
            [](TSurfaceSeries* s) { s->SetLegendEvery(6); },
            [](G* p, TSurfaceSeries*) { EXPECT_EQ(p->UDLegendEvery->Position(), 6); }, grid),
        Case<G, TSurfaceSeries>(
            "palette style", surface,
            [](G* p, TSurfaceSeries* s) { Pick(p->CBPalStyle, 4); EXPECT_EQ(s->PaletteStyle(), psRainbow); },
            [](TSurfaceSeries* s) { s->SetPaletteStyle(psGrayScale); },
            [](G* p, TSurfaceSeries*) { EXPECT_EQ(p->CBPalStyle->ItemIndex(), 2); }, grid),
        Case<G, TSurfaceSeries>(
            "palette minimum in use", surface,
            [](G* p, TSurfaceSeries* s) {
                EXPECT_FALSE(p->EPaletteMin->Enabled());
                p->CBUseMin->SetChecked(true);
                EXPECT_TRUE(s->UsePaletteMin());
                EXPECT_TRUE(p->EPaletteMin->Enabled());
            },
            [](TSurfaceSeries* s) { s->SetUsePaletteMin(true); },
            [](G* p, TSurfaceSeries*) { EXPECT_TRUE(p->CBUseMin->Checked()); EXPECT_TRUE(p->EPaletteMin->Enabled()); },
            grid),
        Case<G, TSurfaceSeries>(
            "palette minimum and step", surface,
            [](G* p, TSurfaceSeries* s) {
                Type(p->EPaletteMin, "2.5");
                Type(p->EPaletteStep, "0.25");
                EXPECT_EQ(s->PaletteMin(), 2.5);
                EXPECT_EQ(s->PaletteStep(), 0.25);
                // Text that is no number keeps the value.
                Type(p->EPaletteMin, "-");
                Type(p->EPaletteStep, "1e");
                EXPECT_EQ(s->PaletteMin(), 2.5);
                EXPECT_EQ(s->PaletteStep(), 0.25);
            },
            [](TSurfaceSeries* s) { s->SetPaletteMin(-1.5), s->SetPaletteStep(3); },
            [](G* p, TSurfaceSeries*) {
                EXPECT_EQ(p->EPaletteMin->Text(), "-1.5");
                EXPECT_EQ(p->EPaletteStep->Text(), "3");
            },
            grid),
        Case<G, TSurfaceSeries>(
            "irregular grid", surface,
            [](G* p, TSurfaceSeries* s) { p->CBIrreg->SetChecked(true); EXPECT_TRUE(s->IrregularGrid()); },
            [](TSurfaceSeries* s) { s->SetIrregularGrid(true); },
            [](G* p, TSurfaceSeries*) { EXPECT_TRUE(p->CBIrreg->Checked()); EXPECT_TRUE(p->CBIrreg->Visible()); }, grid),
        Case<G, TSurfaceSeries>(
            "colour buttons", surface,
            [](G* p, TSurfaceSeries* s) {
                ScriptedDialogs dialogs;
                dialogs.AnswerColor(true, clRed);
                dialogs.AnswerColor(true, clLime);
                p->BFromColor->Click();
                p->BToColor->Click();
                EXPECT_EQ(s->StartColor(), clRed);
                EXPECT_EQ(s->EndColor(), clLime);
            },
            [](TSurfaceSeries* s) { s->SetSeriesColor(clNavy); },
            [](G* p, TSurfaceSeries*) { EXPECT_EQ(p->BColor->SymbolColor(), ColorToRGB(clNavy)); }, grid),
        // --- surface
        Case<Su, TSurfaceSeries>(
            "drawing mode", surface,
            [](Su* p, TSurfaceSeries* s) {
                p->RadioGroup1->SetItemIndex(1);
                EXPECT_TRUE(s->WireFrame());
                p->RadioGroup1->SetItemIndex(0);
                EXPECT_FALSE(s->WireFrame());
                EXPECT_FALSE(s->DotFrame());
                p->RadioGroup1->SetItemIndex(2);
                EXPECT_TRUE(s->DotFrame());
            },
            [](TSurfaceSeries* s) { s->SetDotFrame(true); },
            [](Su* p, TSurfaceSeries*) { EXPECT_EQ(p->RadioGroup1->ItemIndex(), 2); }),
        Case<Su, TSurfaceSeries>(
            "smooth palette and fast brush", surface,
            [](Su* p, TSurfaceSeries* s) {
                p->CBSmooth->SetChecked(true);
                p->CBFastBrush->SetChecked(true);
                EXPECT_TRUE(s->SmoothPalette());
                EXPECT_TRUE(s->FastBrush());
            },
            [](TSurfaceSeries* s) { s->SetSmoothPalette(true); },
            [](Su* p, TSurfaceSeries* s) {
                EXPECT_TRUE(p->CBSmooth->Checked());
                EXPECT_TRUE(p->CBFastBrush->Checked());
                EXPECT_EQ(p->Button2->GetPen(), s->Pen());
                EXPECT_EQ(p->BSideLines->GetPen(), s->SideLines());
            }),
        Case<Su, TSurfaceSeries>(
            "surface transparency", surface,
            [](Su* p, TSurfaceSeries* s) { Type(p->Edit1, "35"); EXPECT_EQ(s->Transparency(), 35); },
            [](TSurfaceSeries* s) { s->SetTransparency(60); },
            [](Su* p, TSurfaceSeries*) {
                EXPECT_EQ(p->UDTransp->Position(), 60);
                EXPECT_EQ(p->UDTransp->Increment(), 5);
                EXPECT_EQ(p->UDTransp->Max(), 100);
            }),
        // --- water fall: the surface page plus the lines
        Case<W, TWaterFallSeries>(
            "water fall lines", waterfall,
            [](W* p, TWaterFallSeries* s) {
                p->RadioGroup1->SetItemIndex(1);
                EXPECT_TRUE(s->WireFrame());
                EXPECT_EQ(p->BLines->GetPen(), s->WaterLines());
            },
            [](TWaterFallSeries* s) { s->SetSmoothPalette(true); },
            [](W* p, TWaterFallSeries* s) {
                EXPECT_TRUE(p->CBSmooth->Checked());
                EXPECT_EQ(p->BLines->GetPen(), s->WaterLines());
            }),
        // --- contour
        Case<Co, TContourSeries>(
            "levels position", contour,
            [](Co* p, TContourSeries* s) {
                p->CBYPosLevel->SetChecked(true);
                EXPECT_TRUE(s->YPositionLevel());
                EXPECT_FALSE(p->SEYPos->Enabled());
            },
            [](TContourSeries* s) { s->SetYPositionLevel(true); },
            [](Co* p, TContourSeries*) { EXPECT_TRUE(p->CBYPosLevel->Checked()); EXPECT_FALSE(p->SEYPos->Enabled()); }),
        Case<Co, TContourSeries>(
            "vertical position", contour,
            [](Co* p, TContourSeries* s) {
                Type(p->SEYPos, "-120");
                EXPECT_EQ(s->YPosition(), -120);
                Type(p->SEYPos, "-");
                EXPECT_EQ(s->YPosition(), -120);
            },
            [](TContourSeries* s) { s->SetYPosition(12.6); },
            [](Co* p, TContourSeries*) {
                EXPECT_EQ(p->UDYPos->Position(), 13);
                EXPECT_EQ(p->UDYPos->Min(), -30000);
                EXPECT_FALSE(p->UDYPos->Thousands());
            }),
        Case<Co, TContourSeries>(
            "smoothing", contour,
            [](Co* p, TContourSeries* s) {
                EXPECT_FALSE(p->CBInterpolate->Enabled());
                p->CBSmooth->SetChecked(true);
                EXPECT_TRUE(s->Smoothing()->Active());
                EXPECT_TRUE(p->CBInterpolate->Enabled());
                p->CBInterpolate->SetChecked(true);
                EXPECT_TRUE(s->Smoothing()->Interpolate());
            },
            [](TContourSeries* s) { s->Smoothing()->SetActive(true), s->Smoothing()->SetInterpolate(true); },
            [](Co* p, TContourSeries*) {
                EXPECT_TRUE(p->CBSmooth->Checked());
                EXPECT_TRUE(p->CBInterpolate->Checked());
                EXPECT_TRUE(p->CBInterpolate->Enabled());
            }),
        Case<Co, TContourSeries>(
            "automatic levels", contour,
            [](Co* p, TContourSeries* s) {
                p->CBAutoLevels->SetChecked(false);
                EXPECT_FALSE(s->AutomaticLevels());
                EXPECT_FALSE(p->SENum->Enabled());
                EXPECT_FALSE(p->CBColorEach->Enabled());
            },
            [](TContourSeries* s) { s->SetAutomaticLevels(false); },
            [](Co* p, TContourSeries*) { EXPECT_FALSE(p->CBAutoLevels->Checked()); EXPECT_FALSE(p->UDNum->Enabled()); }),
        Case<Co, TContourSeries>(
            "number of levels", contour,
            [](Co* p, TContourSeries* s) {
                Type(p->SENum, "5");
                EXPECT_EQ(s->NumLevels(), 5);
                EXPECT_EQ(s->Levels()->Count(), 5);
                EXPECT_EQ(p->UDLevel->Max(), 4);
            },
            [](TContourSeries* s) { s->SetNumLevels(7); },
            [](Co* p, TContourSeries*) {
                EXPECT_EQ(p->UDNum->Position(), 7);
                EXPECT_EQ(p->UDNum->Max(), 150);
                EXPECT_EQ(p->UDLevel->Max(), 6);
            }),
        Case<Co, TContourSeries>(
            "colour each", contour,
            [](Co* p, TContourSeries* s) {
                p->CBColorEach->SetChecked(!s->ColorEachPoint());
                EXPECT_EQ(s->ColorEachPoint(), p->CBColorEach->Checked());
            },
            [](TContourSeries* s) { s->SetColorEachPoint(false); },
            [](Co* p, TContourSeries* s) { EXPECT_FALSE(p->CBColorEach->Checked()); EXPECT_EQ(p->Button2->GetPen(), s->Pen()); }),
        // --- colour grid
        Case<CG, TColorGridSeries>(
            "centred and smooth", colorgrid,
            [](CG* p, TColorGridSeries* s) {
                p->CBCentered->SetChecked(true);
                p->CBSmooth->SetChecked(true);
                EXPECT_TRUE(s->CenteredPoints());
                EXPECT_TRUE(s->SmoothBitmap());
            },
            [](TColorGridSeries* s) { s->SetCenteredPoints(true); },
            [](CG* p, TColorGridSeries* s) {
                EXPECT_TRUE(p->CBCentered->Checked());
                EXPECT_TRUE(p->CBSmooth->Checked());
                EXPECT_EQ(p->BGrid->GetPen(), s->Pen());
                EXPECT_EQ(p->ButtonPen1->GetPen(), s->Frame());
            }),
        Case<CG, TColorGridSeries>(
            "grid every", colorgrid,
            [](CG* p, TColorGridSeries* s) {
                Type(p->Edit2, "3");
                Type(p->Edit1, "4");
                EXPECT_EQ(s->XGridEvery(), 3);
                EXPECT_EQ(s->ZGridEvery(), 4);
                Type(p->Edit2, "0");  // below the range: not written
                EXPECT_EQ(s->XGridEvery(), 3);
            },
            [](TColorGridSeries* s) { s->SetXGridEvery(5), s->SetZGridEvery(6); },
            [](CG* p, TColorGridSeries*) { EXPECT_EQ(p->UDX->Position(), 5); EXPECT_EQ(p->UDZ->Position(), 6); }),
        // --- tower
        Case<To, TTowerSeries>(
            "tower style and dark 3D", tower,
            [](To* p, TTowerSeries* s) {
                Pick(p->CBStyle, 7);
                EXPECT_EQ(s->TowerStyle(), tsSlantCube);
                p->CBDark3D->SetChecked(false);
                EXPECT_FALSE(s->Dark3D());
            },
            [](TTowerSeries* s) { s->SetTowerStyle(tsCone); },
            [](To* p, TTowerSeries* s) { EXPECT_EQ(p->CBStyle->ItemIndex(), 5); EXPECT_EQ(p->ButtonPen1->GetPen(), s->Pen()); }),
        Case<To, TTowerSeries>(
            "tower origin", tower,
            [](To* p, TTowerSeries* s) {
                p->CBOrigin->SetChecked(true);
                Type(p->EOrigin, "2.5");
                EXPECT_TRUE(s->UseOrigin());
                EXPECT_EQ(s->Origin(), 2.5);
                Type(p->EOrigin, "x");
                EXPECT_EQ(s->Origin(), 2.5);
            },
            [](TTowerSeries* s) { s->SetOrigin(-4), s->SetUseOrigin(true); },
            [](To* p, TTowerSeries*) { EXPECT_EQ(p->EOrigin->Text(), "-4"); EXPECT_TRUE(p->CBOrigin->Checked()); }),
        Case<To, TTowerSeries>(
            "tower percents and transparency", tower,
            [](To* p, TTowerSeries* s) {
                Type(p->Edit1, "35");
                Type(p->Edit2, "45");
                Type(p->Edit3, "55");
                EXPECT_EQ(s->PercentDepth(), 35);
                EXPECT_EQ(s->PercentWidth(), 45);
                EXPECT_EQ(s->Transparency(), 55);
            },
            [](TTowerSeries* s) { s->SetPercDepth(20), s->SetPercWidth(30), s->SetTransparency(40); },
            [](To* p, TTowerSeries*) {
                EXPECT_EQ(p->UDDepth->Position(), 20);
                EXPECT_EQ(p->UDWidth->Position(), 30);
                EXPECT_EQ(p->UDTransp->Position(), 40);
                EXPECT_EQ(p->UDWidth->Increment(), 5);
            }),
        // --- vector
        Case<V, TVector3DSeries>(
            "arrow default colours", vector,
            [](V* p, TVector3DSeries* s) {
                p->CBStart->SetChecked(false);
                EXPECT_EQ(s->StartArrow()->Color(), clBlack);
                p->CBStart->SetChecked(true);
                EXPECT_EQ(s->StartArrow()->Color(), clPlotAuto);
                p->CBEnd->SetChecked(false);
                EXPECT_EQ(s->EndArrow()->Color(), clBlack);
                EXPECT_EQ(s->StartArrow()->Color(), clPlotAuto);
            },
            [](TVector3DSeries* s) { s->StartArrow()->SetColor(clRed), s->EndArrow()->SetColor(clPlotAuto); },
            [](V* p, TVector3DSeries* s) {
                EXPECT_FALSE(p->CBStart->Checked());
                EXPECT_TRUE(p->CBEnd->Checked());
                EXPECT_EQ(p->BStart->GetPen(), s->StartArrow());
            }),
        Case<V, TVector3DSeries>(
            "arrow width and height each alone", vector,
            [](V* p, TVector3DSeries* s) {
                Type(p->Edit1, "12");
                EXPECT_EQ(s->ArrowWidth(), 12);
                EXPECT_EQ(s->ArrowHeight(), 4);
                Type(p->Edit2, "9");
                EXPECT_EQ(s->ArrowWidth(), 12);
                EXPECT_EQ(s->ArrowHeight(), 9);
            },
            [](TVector3DSeries* s) { s->SetArrowWidth(300), s->SetArrowHeight(2); },
            [](V* p, TVector3DSeries*) { EXPECT_EQ(p->UDWidth->Position(), 300); EXPECT_EQ(p->UDHeight->Position(), 2); }),
        // --- triangle surface
        Case<Tr, TTriSurfaceSeries>(
            "triangle surface", trisurface,
            [](Tr* p, TTriSurfaceSeries* s) {
                EXPECT_TRUE(p->CBHide->Checked());
                p->CBHide->SetChecked(false);
                p->CBFastBrush->SetChecked(true);
                Type(p->ETransp, "25");
                EXPECT_FALSE(s->HideTriangles());
                EXPECT_TRUE(s->FastBrush());
                EXPECT_EQ(s->Transparency(), 25);
            },
            [](TTriSurfaceSeries* s) { s->SetHideTriangles(false), s->SetTransparency(70); },
            [](Tr* p, TTriSurfaceSeries* s) {
                EXPECT_FALSE(p->CBHide->Checked());
                EXPECT_EQ(p->UDTransp->Position(), 70);
                EXPECT_EQ(p->Button1->GetPen(), s->Border());
                EXPECT_EQ(p->Button2->GetPen(), s->Pen());
            }),
        // --- point 3D
        Case<P3, TPoint3DSeries>(
            "point colour each", point3d,
            [](P3* p, TPoint3DSeries* s) {
                p->CBColorEach->SetChecked(true);
                EXPECT_TRUE(s->ColorEachPoint());
                EXPECT_FALSE(p->BColor->Enabled());
            },
            [](TPoint3DSeries* s) { s->SetColorEachPoint(true); },
            [](P3* p, TPoint3DSeries* s) {
                EXPECT_TRUE(p->CBColorEach->Checked());
                EXPECT_FALSE(p->BColor->Enabled());
                EXPECT_EQ(p->Button1->GetPen(), s->LinePen());
                EXPECT_EQ(p->BBasePen->GetPen(), s->BaseLine());
            }),
        Case<P3, TPoint3DSeries>(
            "point depth", point3d,
            [](P3* p, TPoint3DSeries* s) { Type(p->SEPointDepth, "40"); EXPECT_EQ(s->DepthSize(), 40); },
            [](TPoint3DSeries* s) { s->SetDepthSize(12.7); },
            [](P3* p, TPoint3DSeries*) { EXPECT_EQ(p->UDPointDepth->Position(), 13); }),
        // --- calendar
        Case<Ca, TCalendarSeries>(
            "calendar parts", calendar,
            [](Ca* p, TCalendarSeries* s) {
                p->CBWeekDays->SetChecked(false);
                p->CBTrailing->SetChecked(false);
                p->CBToday->SetChecked(false);
                p->CBMonths->SetChecked(false);
                EXPECT_FALSE(s->WeekDays()->Visible());
                EXPECT_FALSE(s->Trailing()->Visible());
                EXPECT_FALSE(s->Today()->Visible());
                EXPECT_FALSE(s->Months()->Visible());
            },
            [](TCalendarSeries* s) { s->Today()->SetVisible(true), s->Months()->SetVisible(true); },
            [](Ca* p, TCalendarSeries* s) {
                EXPECT_TRUE(p->CBToday->Checked());
                EXPECT_TRUE(p->CBMonths->Checked());
                EXPECT_FALSE(p->CBWeekDays->Checked());
                EXPECT_FALSE(p->CBTrailing->Checked());
                EXPECT_EQ(p->ButtonPen1->GetPen(), s->Pen());
            }),
        Case<Ca, TCalendarSeries>(
            "calendar upper case and buttons", calendar,
            [](Ca* p, TCalendarSeries* s) {
                p->CBWeekUpper->SetChecked(true);
                p->CBMonthUpper->SetChecked(true);
                p->CBPrevious->SetChecked(false);
                p->CBNext->SetChecked(false);
                EXPECT_TRUE(s->WeekDays()->UpperCase());
                EXPECT_TRUE(s->Months()->UpperCase());
                EXPECT_FALSE(s->GetPreviousVisible());
                EXPECT_FALSE(s->GetNextVisible());
            },
            [](TCalendarSeries* s) { s->Months()->SetUpperCase(false), s->SetPreviousVisible(true); },
            [](Ca* p, TCalendarSeries*) {
                EXPECT_TRUE(p->CBWeekUpper->Checked());
                EXPECT_FALSE(p->CBMonthUpper->Checked());
                EXPECT_FALSE(p->CBNext->Checked());
                EXPECT_TRUE(p->CBPrevious->Checked());
            }),
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        TChartSeries* series = c.make();
        TCustomForm* page = Open(series, c.page);
        ASSERT_NE(page, nullptr);
        c.toSeries(page, series);
        delete page;
        c.setSeries(series);
        page = Open(series, c.page);
        c.toControl(page, series);
        delete page;
        delete series;
    }
}

// --- the grid 3D page

TEST_F(Series3DPagesTest, ColouringTabsSwitchRangeAndPaletteExactly) {
    auto* s = Add<TSurfaceSeries>();
    s->SetUseColorRange(false);
    s->SetUsePalette(true);
    auto* p = static_cast<TGrid3DSeriesEditor*>(Open(s, TGrid3DSeriesEditor::StaticClass()));
    EXPECT_EQ(p->PageControl1->ActivePage(), p->TabPalette);
    struct Mode {
        TTabSheet* tab;
        bool range, palette;
    };
    for (const Mode& m : {Mode{p->TabSingle, false, false}, Mode{p->TabRange, true, false},
                          Mode{p->TabPalette, false, true}, Mode{p->TabSingle, false, false}}) {
        p->PageControl1->SetActivePage(m.tab);
        p->PageControl1Change(p->PageControl1);
        EXPECT_EQ(s->UseColorRange(), m.range);
        EXPECT_EQ(s->UsePalette(), m.palette);
    }
    delete p;
    s->SetUseColorRange(true);
    p = static_cast<TGrid3DSeriesEditor*>(Open(s, TGrid3DSeriesEditor::StaticClass()));
    EXPECT_EQ(p->PageControl1->ActivePage(), p->TabRange);
    delete p;
}

TEST_F(Series3DPagesTest, NoMiddleSwapAndRemoveCustomColors) {
    auto* s = Add<TSurfaceSeries>();
    s->FillSampleValues(5);
    s->SetValueColor(2, clRed);
    s->SetStartColor(clBlue);
    s->SetEndColor(clYellow);
    s->SetMidColor(clNone);
    auto* p = static_cast<TGrid3DSeriesEditor*>(Open(s, TGrid3DSeriesEditor::StaticClass()));
    EXPECT_TRUE(p->CheckBox1->Checked());
    EXPECT_FALSE(p->CheckBox1->Enabled());
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerColor(true, clGreen);
        p->BMidColor->Click();
    }
    EXPECT_EQ(s->MidColor(), clGreen);
    EXPECT_FALSE(p->CheckBox1->Checked());
    EXPECT_TRUE(p->CheckBox1->Enabled());
    p->CheckBox1->SetChecked(true);
    EXPECT_EQ(s->MidColor(), clNone);
    EXPECT_FALSE(p->CheckBox1->Enabled());

    p->Button1->Click();
    EXPECT_EQ(s->StartColor(), clYellow);
    EXPECT_EQ(s->EndColor(), clBlue);

    ASSERT_TRUE(p->BRemove->Enabled());
    p->BRemove->Click();
    for (int i = 0; i < s->Count(); ++i) EXPECT_EQ(s->InternalColor(i), clPlotAuto) << i;
    EXPECT_FALSE(p->BRemove->Enabled());
    delete p;
}

TEST_F(Series3DPagesTest, GridSizeRebuildsOnlyForNewSizesAndOnlyForGridSeries) {
    auto* s = Add<TSurfaceSeries>();
    Heights heights;
    s->OnGetYValue = TChartSurfaceGetY(&heights, &Heights::Get);
    s->CreateValues(4, 3);
    s->SetValue(1, 1, 1234.5);
    const int points = s->Count();
    auto* p = static_cast<TGrid3DSeriesEditor*>(Open(s, TGrid3DSeriesEditor::StaticClass()));
    EXPECT_EQ(p->UDXGrid->Position(), 4);
    EXPECT_EQ(p->UDZGrid->Position(), 3);
    ASSERT_TRUE(p->SEXGrid->Enabled());
    Type(p->SEXGrid, "4");  // the same sizes: the grid stays
    Type(p->SEZGrid, "3");
    EXPECT_EQ(s->GetValue(1, 1), 1234.5);
    Type(p->SEXGrid, "");   // half typed: nothing happens
    EXPECT_EQ(s->Count(), points);
    Type(p->SEXGrid, "6");
    EXPECT_EQ(s->NumXValues(), 6);
    EXPECT_EQ(s->Count(), 18);
    delete p;

    // A palette series that is no grid series: sizes disabled, no "Irregular".
    auto* t = Add<TTriSurfaceSeries>();
    p = static_cast<TGrid3DSeriesEditor*>(Open(t, TGrid3DSeriesEditor::StaticClass()));
    EXPECT_FALSE(p->SEXGrid->Enabled());
    EXPECT_FALSE(p->UDZGrid->Enabled());
    EXPECT_FALSE(p->CBIrreg->Visible());
    Type(p->SEXGrid, "20");
    EXPECT_EQ(t->Count(), 0);
    delete p;
}

TEST_F(Series3DPagesTest, GalleryWritesThePresetColoursOnOkOnly) {
    auto* s = Add<TSurfaceSeries>();
    s->SetStartColor(clBlue);
    s->SetMidColor(clNone);
    s->SetEndColor(clYellow);
    auto* p = static_cast<TGrid3DSeriesEditor*>(Open(s, TGrid3DSeriesEditor::StaticClass()));
    TColor start = clNone, mid = clNone, end = clNone;
    {
        ScriptedDialogs dialogs;
        dialogs.WhileModal("PlotGradientEditor", [&](TCustomForm* f) {
            auto* e = static_cast<TPlotGradientEditor*>(f);
            EXPECT_FALSE(e->Panel1->Visible());
            EXPECT_FALSE(e->TabColors->TabVisible());
            EXPECT_FALSE(e->TabOptions->TabVisible());
            EXPECT_TRUE(e->TabDefault->TabVisible());
            e->Gallery->SetItemIndex(3);
            e->GalleryClick(e->Gallery);
            start = e->TheGradient->StartColor();
            mid = e->TheGradient->MidColor();
            end = e->TheGradient->EndColor();
            e->SetModalResult(mrCancel);
        });
        p->Button2->Click();
    }
    EXPECT_EQ(s->StartColor(), clBlue);  // cancelled: nothing written
    {
        ScriptedDialogs dialogs;
        dialogs.WhileModal("PlotGradientEditor", [&](TCustomForm* f) {
            auto* e = static_cast<TPlotGradientEditor*>(f);
            e->Gallery->SetItemIndex(3);
            e->GalleryClick(e->Gallery);
            e->SetModalResult(mrOk);
        });
        p->Button2->Click();
    }
    EXPECT_EQ(s->StartColor(), start);
    EXPECT_EQ(s->MidColor(), mid);
    EXPECT_EQ(s->EndColor(), end);
    EXPECT_EQ(p->CheckBox1->Checked(), mid == clNone);
    delete p;
}

// "Gallery..." offers the presets alone: of the gradient editor only the
// "Default" tab shows, so no direction can be picked that the series would
// not take.
TEST_F(Series3DPagesTest, TheGalleryDialogShowsOnlyThePresets) {
    auto* s = Add<TSurfaceSeries>();
    auto* p = static_cast<TGrid3DSeriesEditor*>(Open(s, TGrid3DSeriesEditor::StaticClass()));
    std::vector<std::string> tabs;
    {
        ScriptedDialogs dialogs;
        dialogs.WhileModal("PlotGradientEditor", [&](TCustomForm* f) {
            auto* e = static_cast<TPlotGradientEditor*>(f);
            for (int i = 0; i < e->PageControl1->PageCount(); ++i)
                if (e->PageControl1->Pages(i)->TabVisible()) tabs.push_back(e->PageControl1->Pages(i)->Caption().c_str());
            e->BCancel->Click();
        });
        auto click = [](TControl* c, TPoint at) {
            at = c->ClientToScreen(at);
            InputMouseButton(POINT{at.x, at.y}, MouseButton::Left, true);
            Application->ProcessMessages();
            InputMouseButton(POINT{at.x, at.y}, MouseButton::Left, false);
            Application->ProcessMessages();
        };
        click(p->PageControl1, TabMiddle(p->TabRange));  // where "Gallery..." lies
        click(p->Button2, MiddleOf(p->Button2));
    }
    EXPECT_EQ(tabs, std::vector<std::string>{"Default"});
    delete p;
}

TEST_F(Series3DPagesTest, GridPageListensToItsChartUntilDestroyed) {
    auto* s = Add<TSurfaceSeries>();
    const int before = chart->Listeners() ? chart->Listeners()->Count() : 0;
    auto* p = static_cast<TGrid3DSeriesEditor*>(Open(s, TGrid3DSeriesEditor::StaticClass()));
    EXPECT_EQ(p->ListenedChart(), chart);
    ASSERT_NE(chart->Listeners(), nullptr);
    EXPECT_EQ(chart->Listeners()->Count(), before + 1);
    s->SetSeriesColor(clFuchsia);  // a colour change reaches the page
    EXPECT_EQ(p->BColor->SymbolColor(), ColorToRGB(clFuchsia));
    delete p;
    EXPECT_EQ(chart->Listeners()->Count(), before);

    // A chart freed before the page: the page forgets it.
    auto* other = new TChart(FForm);
    other->SetParent(FForm);
    auto* s2 = new TSurfaceSeries(FForm);
    other->AddSeries(s2);
    p = static_cast<TGrid3DSeriesEditor*>(Open(s2, TGrid3DSeriesEditor::StaticClass()));
    delete s2;
    delete other;
    EXPECT_EQ(p->ListenedChart(), nullptr);
    EXPECT_EQ(p->Series(), nullptr);
    delete p;
}

// --- contour levels

TEST_F(Series3DPagesTest, ContourLevelIndexFollowsTheNumberOfLevels) {
    auto* s = Add<TContourSeries>();
    s->FillSampleValues(10);
    s->SetNumLevels(6);
    s->CreateAutoLevels();
    auto* p = static_cast<TContourSeriesEditor*>(Open(s));
    EXPECT_EQ(p->UDLevel->Min(), 0);
    EXPECT_EQ(p->UDLevel->Max(), 5);
    p->UDLevel->SetPosition(5);
    EXPECT_EQ(p->CurrentLevel(), s->Levels()->Get(5));
    EXPECT_EQ(p->EValue->Text(), FormatFloat("0.###", s->Levels()->Get(5)->UpToValue()));
    Type(p->SENum, "3");
    EXPECT_EQ(p->UDLevel->Max(), 2);
    EXPECT_EQ(p->UDLevel->Position(), 2);
    EXPECT_EQ(p->ELevel->Text(), "2");
    EXPECT_EQ(p->CurrentLevel(), s->Levels()->Get(2));
    delete p;
}

TEST_F(Series3DPagesTest, ContourLevelValueIsCheckedWhenLeftNotWhileTyped) {
    auto* s = Add<TContourSeries>();
    s->FillSampleValues(10);
    s->CreateAutoLevels();
    auto* p = static_cast<TContourSeriesEditor*>(Open(s));
    p->UDLevel->SetPosition(1);
    ASSERT_TRUE(p->CBAutoLevels->Checked());
    const double before = s->Levels()->Get(1)->UpToValue();
    {
        ScriptedDialogs none;  // no box while typing
        Type(p->EValue, "-");
        Type(p->EValue, "1e");
    }
    EXPECT_EQ(s->Levels()->Get(1)->UpToValue(), before);
    EXPECT_TRUE(s->AutomaticLevels());
    {
        ScriptedDialogs dialogs;
        AnsiString reported;
        dialogs.AnswerMessageBox([&](const TMessageBoxRequest& r) {
            reported = r.Text;
            return mrOk;
        });
        p->EValueExit(p->EValue);
        EXPECT_NE(reported.Pos("1e"), 0) << reported.c_str();
    }
    EXPECT_EQ(p->EValue->Text(), FormatFloat("0.###", before));
    EXPECT_EQ(s->Levels()->Get(1)->UpToValue(), before);

    // A number is written, and editing a level turns automatic levels off.
    Type(p->EValue, "-1.5e1");
    EXPECT_EQ(s->Levels()->Get(1)->UpToValue(), -15);
    EXPECT_FALSE(s->AutomaticLevels());
    EXPECT_FALSE(p->CBAutoLevels->Checked());
    {
        ScriptedDialogs none;
        p->EValueExit(p->EValue);  // a number passes silently
    }
    delete p;
}

TEST_F(Series3DPagesTest, ContourLevelColourAndPen) {
    auto* s = Add<TContourSeries>();
    s->FillSampleValues(10);
    s->CreateAutoLevels();
    auto* p = static_cast<TContourSeriesEditor*>(Open(s));
    p->UDLevel->SetPosition(2);
    TContourLevel* level = s->Levels()->Get(2);
    EXPECT_TRUE(p->cbDefaultPen->Checked());
    EXPECT_FALSE(p->bLevelPen->Enabled());
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerColor(true, clMaroon);
        p->SHColorClick(p->SHColor);
    }
    EXPECT_EQ(level->Color(), clMaroon);
    EXPECT_EQ(p->SHColor->Brush()->Color(), clMaroon);
    EXPECT_FALSE(p->CBAutoLevels->Checked());

    p->cbDefaultPen->SetChecked(false);
    EXPECT_TRUE(level->HasOwnPen());
    EXPECT_TRUE(p->bLevelPen->Enabled());
    EXPECT_EQ(p->bLevelPen->GetPen(), level->Pen());
    EXPECT_EQ(level->Pen()->Color(), clMaroon);
    p->cbDefaultPen->SetChecked(true);
    EXPECT_FALSE(level->HasOwnPen());
    EXPECT_EQ(p->bLevelPen->GetPen(), nullptr);
    delete p;
}

TEST_F(Series3DPagesTest, ContourLevelPenButtonSurvivesTheLevelsBeingRebuilt) {
    auto* s = Add<TContourSeries>();
    s->FillSampleValues(10);
    s->CreateAutoLevels();
    auto* p = static_cast<TContourSeriesEditor*>(Open(s));
    p->UDLevel->SetPosition(1);
    p->cbDefaultPen->SetChecked(false);
    ASSERT_NE(p->bLevelPen->GetPen(), nullptr);
    s->SetAutomaticLevels(true);
    s->CreateAutoLevels();  // as every drawing does: the old levels and pens are gone
    p->bLevelPen->Repaint();
    UpdateWindow(p->bLevelPen->Handle());
    EXPECT_EQ(p->bLevelPen->GetPen(), nullptr);
    p->bLevelPen->Click();  // no pen: no dialog
    delete p;
}

// --- colour grid pictures

class ColorGridPictureTest : public Series3DPagesTest {
protected:
    std::string WriteBitmap(const char* name, int w, int h) {
        TBitmap b;
        b.SetSize(w, h);
        b.Canvas()->Brush()->SetColor(clRed);
        b.Canvas()->FillRect(TRect(0, 0, w, h));
        if (w > 1) b.Canvas()->SetPixels(1, 0, clBlue);
        const std::string path = FDir + "/" + name;
        b.SaveToFile(AnsiString(path.c_str()));
        return path;
    }
};

TEST_F(ColorGridPictureTest, APictureBecomesOneCellPerPixel) {
    auto* s = Add<TColorGridSeries>();
    auto* p = static_cast<TColorGridEditor*>(Open(s));
    const std::string path = WriteBitmap("small.bmp", 3, 2);
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerFileDialog(true, AnsiString(path.c_str()));
        p->Button2->Click();
    }
    EXPECT_EQ(s->Count(), 6);
    EXPECT_EQ(s->NumXValues(), 3);
    EXPECT_EQ(s->NumZValues(), 2);
    {
        ScriptedDialogs dialogs;  // no file chosen: nothing happens
        dialogs.AnswerFileDialog(false);
        p->Button2->Click();
    }
    EXPECT_EQ(s->Count(), 6);
    delete p;
}

TEST_F(ColorGridPictureTest, APictureAboveTheCellCapIsRefusedWithAMessage) {
    auto* s = Add<TColorGridSeries>();
    s->FillSampleValues(4);
    const int before = s->Count();
    auto* p = static_cast<TColorGridEditor*>(Open(s));
    const int side = 1025;  // 1025 x 1025 pixels: just above the cap
    static_assert(1025 * 1025 > PlotMaxColorGridPictureCells);
    const std::string path = WriteBitmap("large.bmp", side, side);
    AnsiString reported;
    {
        ScriptedDialogs dialogs;
        dialogs.AnswerFileDialog(true, AnsiString(path.c_str()));
        dialogs.AnswerMessageBox([&](const TMessageBoxRequest& r) {
            reported = r.Text;
            return mrOk;
        });
        p->Button2->Click();
    }
    EXPECT_NE(reported.Pos("1025 x 1025"), 0) << reported.c_str();
    EXPECT_EQ(s->Count(), before);
    delete p;
}

// --- calendar

TEST_F(Series3DPagesTest, CalendarPlacesItsSixCellEditorsOncePerPage) {
    auto* s = Add<TCalendarSeries>();
    auto* p = static_cast<TCalendarSeriesEditor*>(Open(s));
    TPageControl* pages[6] = {p->PageDays, p->PageWeekDays, p->PageToday, p->PageSunday, p->PageTrailing,
                              p->PageMonths};
    TPlotCustomShape* cells[6] = {s->Days(), s->WeekDays(), s->Today(), s->Sunday(), s->Trailing(), s->Months()};
    std::vector<int> counts;
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(p->ShapeEditor(i), nullptr);
        EXPECT_EQ(p->ShapeEditor(i)->TheShape, cells[i]) << i;
        counts.push_back(pages[i]->PageCount());
        EXPECT_GT(counts.back(), 0);
    }
    TFormPlotShape* first = p->ShapeEditor(0);
    p->Hide();
    p->Show();
    p->Hide();
    p->Show();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pages[i]->PageCount(), counts[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(p->ShapeEditor(0), first);
    delete p;
}

TEST_F(Series3DPagesTest, CalendarHidesUpperCaseWhereTheLanguageCannot) {
    auto* s = Add<TCalendarSeries>();
    const bool saved = PlotLanguageCanUpper;
    PlotLanguageCanUpper = false;
    auto* p = static_cast<TCalendarSeriesEditor*>(Open(s));
    EXPECT_FALSE(p->CBWeekUpper->Visible());
    EXPECT_FALSE(p->CBMonthUpper->Visible());
    delete p;
    PlotLanguageCanUpper = true;
    p = static_cast<TCalendarSeriesEditor*>(Open(s));
    EXPECT_TRUE(p->CBWeekUpper->Visible());
    delete p;
    PlotLanguageCanUpper = saved;
}

TEST_F(Series3DPagesTest, PagesForgetASeriesFreedUnderThem) {
    auto* s = Add<TSurfaceSeries>();
    auto* p = static_cast<TSurfaceSeriesEditor*>(Open(s));
    delete s;
    EXPECT_EQ(p->Series(), nullptr);
    EXPECT_EQ(p->Button2->GetPen(), nullptr);
    p->Hide();
    p->Show();  // nothing to fill
    p->Button3->Click();
    delete p;
    // Every page with the grid tab: no pen button keeps a freed pen, and
    // showing the page again or pressing its buttons reaches nothing.
    auto* waterfall = Add<TWaterFallSeries>();
    waterfall->SetWaterFall(true);
    for (TChartSeries* series : std::vector<TChartSeries*>{Add<TSurfaceSeries>(), waterfall, Add<TTowerSeries>(),
                                                           Add<TTriSurfaceSeries>(), Add<TContourSeries>(),
                                                           Add<TColorGridSeries>(), Add<TVector3DSeries>()}) {
        SCOPED_TRACE(series->GetEditorClass().c_str());
        TCustomForm* page = Open(series);
        ASSERT_NE(page, nullptr);
        std::vector<TButtonPen*> pens;
        for (int i = 0; i < page->ComponentCount(); ++i)
            if (auto* pen = dynamic_cast<TButtonPen*>(page->Components(i))) pens.push_back(pen);
        EXPECT_TRUE(std::any_of(pens.begin(), pens.end(), [](TButtonPen* pen) { return pen->GetPen(); }));
        delete series;
        for (TButtonPen* pen : pens) EXPECT_EQ(pen->GetPen(), nullptr) << pen->Name().c_str();
        page->Hide();
        page->Show();
        ScriptedDialogs dialogs;  // a dialog opened now would be a surprise
        for (int i = 0; i < page->ComponentCount(); ++i)
            if (auto* button = dynamic_cast<TButton*>(page->Components(i)); button && !dynamic_cast<TButtonPen*>(button))
                button->Click();
        delete page;
    }
}

}  // namespace

// --- inside the series editor

class Series3DInHostTest : public Series3DPagesTest {
protected:
    void SetUp() override {
        Series3DPagesTest::SetUp();
        editor = NewForm<TFormPlotSeries>(FForm);
        editor->SetParent(FForm);
        editor->SetBounds(0, 0, 460, 360);
    }
    // Opens the series editor on Series as the chart editor does; false when
    // it embeds no per-type page.
    bool Edit(TChartSeries* Series) {
        editor->TheSeries = Series;
        editor->Show();
        editor->SetCBSeries();
        return editor->NumSeriesForms() > 0;
    }
    TFormPlotSeries* editor = nullptr;
};

TEST_F(Series3DInHostTest, PalettePagesAddTheGrid3DTabOnceAsTabOne) {
    auto* waterfall = Add<TWaterFallSeries>();
    waterfall->SetWaterFall(true);
    const std::vector<TCustom3DPaletteSeries*> all = {Add<TSurfaceSeries>(),    waterfall,
                                                      Add<TContourSeries>(),    Add<TColorGridSeries>(),
                                                      Add<TTowerSeries>(),      Add<TVector3DSeries>(),
                                                      Add<TTriSurfaceSeries>()};
    for (TCustom3DPaletteSeries* s : all) {
        SCOPED_TRACE(s->GetEditorClass().c_str());
        if (!Edit(s)) GTEST_SKIP() << "the series editor embeds no per-type page";
        ASSERT_EQ(editor->NumSeriesForms(), 2);
        auto* grid = dynamic_cast<TGrid3DSeriesEditor*>(editor->SeriesForms[1]);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->Series(), s);
        TTabSheet* tab = editor->PageSeries->Pages(1);
        EXPECT_EQ(tab->Caption(), "Grid 3D");
        EXPECT_EQ(grid->Parent(), tab);
        // Shown again, the page refreshes its grid tab instead of adding one.
        TCustomForm* format = editor->SeriesForms[0];
        format->Hide();
        format->Show();
        EXPECT_EQ(editor->NumSeriesForms(), 2);
    }
}

TEST_F(Series3DInHostTest, TheSurfacePageKeepsItsGridTabFollowingTheSeries) {
    auto* s = Add<TSurfaceSeries>();
    if (!Edit(s)) GTEST_SKIP() << "the series editor embeds no per-type page";
    auto* page = dynamic_cast<TSurfaceSeriesEditor*>(editor->SeriesForms[0]);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->Grid3DPage(), nullptr);
    s->SetPaletteSteps(77);
    page->Hide();
    page->Show();
    EXPECT_EQ(page->Grid3DPage()->UDPalette->Position(), 77);
}

TEST_F(Series3DInHostTest, ThePoint3DPageAddsThePointerEditorAsItsPointTab) {
    auto* s = Add<TPoint3DSeries>();
    if (!Edit(s)) GTEST_SKIP() << "the series editor embeds no per-type page";
    auto* page = dynamic_cast<TPoint3DSeriesEditor*>(editor->SeriesForms[0]);
    ASSERT_NE(page, nullptr);
    auto* pointer = dynamic_cast<TSeriesPointerEditor*>(page->PointerPage());
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(editor->PageSeries->Pages(1)->Caption(), "Point");
    page->Hide();
    page->Show();
    EXPECT_EQ(editor->NumSeriesForms(), 2);
}

// The colour range's gallery offers the preset gallery alone: a direction
// chosen there would be lost, as only the three colours are taken.
TEST_F(Series3DInHostTest, TheRangeGalleryShowsOnlyThePresetTab) {
    auto* s = Add<TSurfaceSeries>();
    if (!Edit(s)) GTEST_SKIP() << "the series editor embeds no per-type page";
    ClickTab(editor->PageSeries->Pages(1));
    auto* grid = dynamic_cast<TGrid3DSeriesEditor*>(editor->SeriesForms[1]);
    ASSERT_NE(grid, nullptr);
    ClickTab(grid->TabRange);
    ASSERT_EQ(grid->PageControl1->ActivePage(), grid->TabRange);
    std::vector<std::string> tabs;
    bool panel = true;
    ScriptedDialogs dialogs;
    dialogs.WhileModal("PlotGradientEditor", [&](TCustomForm* f) {
        auto* e = static_cast<TPlotGradientEditor*>(f);
        panel = e->Panel1->Visible();
        for (int i = 0; i < e->PageControl1->PageCount(); ++i)
            if (e->PageControl1->Pages(i)->TabVisible()) tabs.push_back(e->PageControl1->Pages(i)->Caption().c_str());
        e->SetModalResult(mrCancel);
    });
    ClickMiddle(grid->Button2);
    EXPECT_FALSE(panel);
    EXPECT_EQ(tabs, std::vector<std::string>{"Default"});
}

// With automatic levels the chart rebuilds the levels before each drawing:
// a level given its own pen must survive that, or "Pen..." opens nothing
// while "Default" stays unchecked. Giving a level its own pen edits it, as
// a new value or colour does, so the levels stop being automatic.
TEST_F(Series3DInHostTest, AContourLevelGivenItsOwnPenKeepsItThroughTheNextDrawing) {
    auto* s = Add<TContourSeries>();
    s->FillSampleValues(10);
    ASSERT_TRUE(s->AutomaticLevels());
    chart->Repaint();
    UpdateWindow(chart->Handle());  // the chart as drawn, with its levels
    ASSERT_GT(s->Levels()->Count(), 0);
    if (!Edit(s)) GTEST_SKIP() << "the series editor embeds no per-type page";
    auto* p = dynamic_cast<TContourSeriesEditor*>(editor->SeriesForms[0]);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->cbDefaultPen->Checked());
    ClickAt(p->cbDefaultPen, 6, p->cbDefaultPen->Height() / 2);
    chart->Repaint();
    UpdateWindow(chart->Handle());  // the drawing that rebuilds automatic levels
    Application->ProcessMessages();
    EXPECT_FALSE(s->AutomaticLevels());
    EXPECT_FALSE(p->CBAutoLevels->Checked());
    ASSERT_NE(p->CurrentLevel(), nullptr);
    EXPECT_TRUE(p->CurrentLevel()->HasOwnPen());
    bool opened = false;
    {
        ScriptedDialogs dialogs;
        dialogs.WhileModal("PenDialog", [&](TCustomForm* f) {
            opened = true;
            auto* d = static_cast<TPenDialog*>(f);
            ScriptedDialogs colour;
            colour.AnswerColor(true, clNavy);
            ClickMiddle(d->BColor);
            ClickMiddle(d->BOK);
        });
        ClickMiddle(p->bLevelPen);
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(p->CurrentLevel()->Pen()->Color(), clNavy);
    EXPECT_EQ(p->CurrentLevel()->Color(), clNavy);
    EXPECT_EQ(p->SHColor->Brush()->Color(), clNavy);
}


// The chart placed beside the series editor, counting its drawings: a page
// writes into the series at once, so the chart draws again.
class Series3DInHostDrawnTest : public Series3DInHostTest {
protected:
    struct DrawCounter : TObject {
        int Count = 0;
        void Drawn(TObject*) { ++Count; }
    };
    void SetUp() override {
        Series3DInHostTest::SetUp();
        FForm->SetBounds(10, 10, 900, 420);
        chart->SetBounds(470, 0, 400, 360);
        chart->OnAfterDraw = TNotifyEvent(&counter, &DrawCounter::Drawn);
    }
    // The drawings since the last call, the chart's pending paint done.
    int Drawings() {
        Application->ProcessMessages();
        UpdateWindow(chart->Handle());
        return std::exchange(counter.Count, 0);
    }
    DrawCounter counter;
};

// Each brush button opens the brush dialog on its own brush: a style picked
// and cancelled leaves the brush, the same style with OK stays in it.
TEST_F(Series3DInHostDrawnTest, BrushButtonsEditTheirBrushThroughTheBrushDialog) {
    struct Case {
        const char* name;
        std::function<TChartSeries*()> make;
        std::function<TControl*(TCustomForm*)> button;
        std::function<TChartBrush*(TChartSeries*)> brush;
    };
    auto surface = [this]() -> TChartSeries* { return Add<TSurfaceSeries>(); };
    auto seriesBrush = [](TChartSeries* s) { return s->Brush(); };
    auto surfaceBrush = [](TCustomForm* f) -> TControl* { return static_cast<TSurfaceSeriesEditor*>(f)->Button3; };
    const std::vector<Case> cases = {
        {"surface brush", surface, surfaceBrush, seriesBrush},
        {"surface side brush", surface,
         [](TCustomForm* f) -> TControl* { return static_cast<TSurfaceSeriesEditor*>(f)->Button1; },
         [](TChartSeries* s) { return static_cast<TSurfaceSeries*>(s)->SideBrush(); }},
        {"water fall brush",
         [this]() -> TChartSeries* {
             auto* w = Add<TWaterFallSeries>();
             w->SetWaterFall(true);
             return w;
         },
         surfaceBrush, seriesBrush},
        {"tower pattern", [this]() -> TChartSeries* { return Add<TTowerSeries>(); },
         [](TCustomForm* f) -> TControl* { return static_cast<TTowerSeriesEditor*>(f)->Button1; }, seriesBrush},
        {"triangle brush", [this]() -> TChartSeries* { return Add<TTriSurfaceSeries>(); },
         [](TCustomForm* f) -> TControl* { return static_cast<TTriSurfaceSeriesEditor*>(f)->Button3; }, seriesBrush},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TChartSeries* s = c.make();
        s->FillSampleValues(10);
        if (!Edit(s)) GTEST_SKIP() << "the series editor embeds no per-type page";
        TControl* button = c.button(editor->SeriesForms[0]);
        TChartBrush* brush = c.brush(s);
        const TBrushStyle before = brush->Style();
        // The style list's row that is not the brush's present style.
        const int row = before == bsHorizontal ? 4 : 3;
        TBrushStyle picked = before;
        for (const bool ok : {false, true}) {
            int opened = 0;
            ScriptedDialogs dialogs;
            dialogs.WhileModal("BrushDialog", [&](TCustomForm* f) {
                ++opened;
                auto* d = static_cast<TBrushDialog*>(f);
                EXPECT_EQ(d->TheBrush, brush);
                const TRect r = d->LStyle->ItemRect(row);
                ClickAt(d->LStyle, MiddleOf(r));
                picked = brush->Style();
                ClickMiddle(ok ? d->Button2 : d->Button3);
            });
            Drawings();
            ClickMiddle(button);
            EXPECT_EQ(opened, 1);
            EXPECT_NE(picked, before);
            EXPECT_EQ(brush->Style(), ok ? picked : before) << (ok ? "OK" : "Cancel");
            if (ok) {
                EXPECT_GT(Drawings(), 0);
            }
        }
    }
}

// "Color Each" rebuilds the levels as it is clicked: off, every level takes
// its own colour and the swatch shows the first; on, the levels go back to
// the automatic colour and the swatch shows the chart's first colour.
TEST_F(Series3DInHostDrawnTest, ContourColorEachRebuildsTheLevelsAsClicked) {
    auto* s = Add<TContourSeries>();
    s->FillSampleValues(10);
    chart->Repaint();
    Drawings();  // the chart as drawn, with its levels
    if (!Edit(s)) GTEST_SKIP() << "the series editor embeds no per-type page";
    auto* p = dynamic_cast<TContourSeriesEditor*>(editor->SeriesForms[0]);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(s->AutomaticLevels());
    ASSERT_TRUE(p->CBColorEach->Enabled());
    ASSERT_TRUE(p->CBColorEach->Checked());
    const int levels = s->Levels()->Count();
    ASSERT_GT(levels, 1);
    auto colours = [s] {
        std::vector<TColor> c;
        for (int i = 0; i < s->Levels()->Count(); ++i) c.push_back(s->Levels()->Get(i)->Color());
        return c;
    };
    ClickAt(p->CBColorEach, 6, p->CBColorEach->Height() / 2);
    EXPECT_FALSE(s->ColorEachPoint());
    std::vector<TColor> own = colours();
    ASSERT_EQ(static_cast<int>(own.size()), levels);
    EXPECT_TRUE(std::none_of(own.begin(), own.end(), [](TColor c) { return c == clPlotAuto; }));
    EXPECT_NE(own.front(), own.back());
    EXPECT_EQ(p->SHColor->Brush()->Color(), own.front());
    EXPECT_GT(Drawings(), 0);
    ClickAt(p->CBColorEach, 6, p->CBColorEach->Height() / 2);
    EXPECT_TRUE(s->ColorEachPoint());
    const std::vector<TColor> automatic = colours();
    ASSERT_EQ(static_cast<int>(automatic.size()), levels);
    EXPECT_TRUE(std::all_of(automatic.begin(), automatic.end(), [](TColor c) { return c == clPlotAuto; }));
    EXPECT_EQ(p->SHColor->Brush()->Color(), chart->GetDefaultColor(0));
    EXPECT_GT(Drawings(), 0);
}

// The range's "Gallery..." with a preset clicked and OK clicked: the three
// colours become the series' range, the buttons show them, "No middle"
// follows, and the chart draws again.
TEST_F(Series3DInHostDrawnTest, TheRangeGalleryTakesThePresetClickedWithOk) {
    auto* s = Add<TSurfaceSeries>();
    s->FillSampleValues(10);
    s->SetStartColor(clBlue);
    s->SetMidColor(clNone);
    s->SetEndColor(clYellow);
    if (!Edit(s)) GTEST_SKIP() << "the series editor embeds no per-type page";
    ClickTab(editor->PageSeries->Pages(1));
    auto* grid = dynamic_cast<TGrid3DSeriesEditor*>(editor->SeriesForms[1]);
    ASSERT_NE(grid, nullptr);
    ClickTab(grid->TabRange);
    ASSERT_TRUE(grid->CheckBox1->Checked());
    TColor start = clNone, mid = clNone, end = clNone;
    ScriptedDialogs dialogs;
    dialogs.WhileModal("PlotGradientEditor", [&](TCustomForm* f) {
        auto* e = static_cast<TPlotGradientEditor*>(f);
        const TRect r = e->Gallery->ItemRect(3);
        ClickAt(e->Gallery, MiddleOf(r));
        EXPECT_EQ(e->Gallery->ItemIndex(), 3);
        start = e->TheGradient->StartColor();
        mid = e->TheGradient->MidColor();
        end = e->TheGradient->EndColor();
        ClickMiddle(e->BOk);
    });
    Drawings();
    ClickMiddle(grid->Button2);
    ASSERT_NE(start, clBlue);
    EXPECT_EQ(s->StartColor(), start);
    EXPECT_EQ(s->MidColor(), mid);
    EXPECT_EQ(s->EndColor(), end);
    EXPECT_EQ(grid->BFromColor->SymbolColor(), ColorToRGB(start));
    EXPECT_EQ(grid->BToColor->SymbolColor(), ColorToRGB(end));
    EXPECT_EQ(grid->CheckBox1->Checked(), mid == clNone);
    EXPECT_GT(Drawings(), 0);
}
