// Series whose pointers and pens start with looks of their own (a box plot's
// 15-pixel box, a gauge's centre, a candle's high-low pen that follows the
// candle colour): a look set back to what a plain pointer or pen starts with
// is written, and a save and a load give it back.
#include "chart/series/CandleCh.h"
#include "chart/series/DizOzadu.h"
#include "chart/series/ErrorBar.h"
#include "chart/series/MyPoint.h"
#include "chart/engine/Chart.h"
#include "chart/series/PlotArea.h"
#include "chart/series/PlotArrow.h"
#include "chart/series/PlotBar.h"
#include "chart/series/PlotCalendar.h"
#include "chart/series/PlotBoxPlot.h"
#include "chart/series/PlotBubble.h"
#include "chart/series/PlotDonut.h"
#include "chart/series/PlotGantt.h"
#include "chart/series/PlotGauges.h"
#include "chart/series/PlotPie.h"
#include "chart/series/PlotPoin3.h"
#include "chart/series/PlotShape.h"
#include "chart/series/PlotTriSurface.h"
#include "chart/series/PlotVolumePipe.h"

#include "support/ComponentText.h"
#include "support/SeriesPlot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Each test writes a form to text, changes a setting away from the series' own start, writes it
// again, loads that text into an empty form and checks the setting there. Finally the original
// gets its own start back and must write the very text it wrote first. This catches a writer that
// takes the plain default for the series' default: it would leave the changed value out, and the
// loaded series would come up with its constructor's value instead. Case tables drive the series
// tests through ExpectRoundTrips; value order and the legend title have their own loops because
// they need points or a whole chart.
struct Case {
    // Added to failure messages, as the cases of one table share the same assertions.
    const char* what;
    // Has to name the series "S", because the loaded copy is looked up by that name.
    std::function<TChartSeries*(SeriesForm&)> make;
    // Sets the look back to the plain pointer's or pen's start.
    std::function<void(TChartSeries*)> setBack;
    // True when the loaded series shows the look set back.
    std::function<bool(TChartSeries*)> holds;
    // Gives the series' own start back.
    std::function<void(TChartSeries*)> restore;
};

// Gives null when the series is not an S, and the cases use the result unchecked, so the type
// asked for must be the one made or a base of it. The donut case, for example, asks for
// TPieSeries.
template <class S>
S* As(TChartSeries* s) {
    return dynamic_cast<S*>(s);
}

// Each case: the look set back survives a save and a load, and the series
// given its own start back is written as before.
template <size_t N>
void ExpectRoundTrips(const Case (&cases)[N]) {
    // Every case gets a form of its own, so a setting left by one case cannot show up in the text
    // of the next.
    for (const Case& c : cases) {
        SeriesForm f;
        TChartSeries* s = c.make(f);
        // Taken before anything is changed; the last check of the loop compares against it.
        const std::string starting = ComponentToText(f.form.get());
        c.setBack(s);
        // Proves that setBack and holds agree on the live series. Without it, a failure after
        // loading could come from the setter and not from the saved text. A failure here leaves
        // the helper, so the remaining cases do not run.
        ASSERT_TRUE(c.holds(s)) << c.what;
        const std::string text = ComponentToText(f.form.get());
        // A separate form makes the loaded series start from its constructor, so a value missing
        // from the text shows as the series' own start.
        std::unique_ptr<TForm> back(new TForm(nullptr));
        ComponentFromText(text, back.get());
        // Null both when no component has that name and when it is not a series; the assertion
        // below stops before holds would use it.
        auto* b = dynamic_cast<TChartSeries*>(back->FindComponent("S"));
        ASSERT_TRUE(b) << c.what;
        // The written text goes into the message, which shows whether the value was lost on
        // writing or on reading.
        EXPECT_TRUE(c.holds(b)) << c.what << "\n" << text;
        // Applied to the original and not to the loaded copy, since the starting text came from
        // the original.
        c.restore(s);
        // Text equality also covers settings the case did not mean to touch: a side effect of
        // setBack that restore leaves behind fails here.
        EXPECT_EQ(ComponentToText(f.form.get()), starting) << c.what;
    }
}

}  // namespace

// Box size shows the idea. A box plot starts at 15 and a plain pointer at 4, so after SetSize(4)
// the value must be written although it equals the plain default. If it were left out, the loaded
// box would be 15 again and holds would fail.
TEST(SeriesStartingLooks, SetBackToThePlainStartTheySurviveASaveAndALoad) {
    // Each row gives name, make, setBack, holds and restore. The restore value must match the
    // series' constructor exactly, or the final text comparison fails.
    const Case cases[] = {
        {"box size", [](SeriesForm& f) { return f.Add<TBoxSeries>("S"); },
         [](TChartSeries* s) { As<TBoxSeries>(s)->Box()->SetSize(4); },
         [](TChartSeries* s) { return As<TBoxSeries>(s)->Box()->HorizSize() == 4 && As<TBoxSeries>(s)->Box()->VertSize() == 4; },
         [](TChartSeries* s) { As<TBoxSeries>(s)->Box()->SetSize(15); }},
        {"horizontal box in 3D", [](SeriesForm& f) { return f.Add<THorizBoxSeries>("S"); },
         [](TChartSeries* s) { As<THorizBoxSeries>(s)->Box()->SetDraw3D(true); },
         [](TChartSeries* s) { return As<THorizBoxSeries>(s)->Box()->Draw3D(); },
         [](TChartSeries* s) { As<THorizBoxSeries>(s)->Box()->SetDraw3D(false); }},
        {"box median solid", [](SeriesForm& f) { return f.Add<TBoxSeries>("S"); },
         [](TChartSeries* s) { As<TBoxSeries>(s)->MedianPen()->SetStyle(psSolid); },
         [](TChartSeries* s) { return As<TBoxSeries>(s)->MedianPen()->Style() == psSolid; },
         [](TChartSeries* s) { As<TBoxSeries>(s)->MedianPen()->SetStyle(psDot); }},
        {"gauge centre size", [](SeriesForm& f) { return f.Add<TGaugeSeries>("S"); },
         [](TChartSeries* s) { As<TGaugeSeries>(s)->Center()->SetSize(4); },
         [](TChartSeries* s) { return As<TGaugeSeries>(s)->Center()->GetSize() == 4; },
         [](TChartSeries* s) { As<TGaugeSeries>(s)->Center()->SetSize(8); }},
        {"gauge end point size", [](SeriesForm& f) { return f.Add<TGaugeSeries>("S"); },
         [](TChartSeries* s) { As<TGaugeSeries>(s)->EndPoint()->SetSize(4); },
         [](TChartSeries* s) { return As<TGaugeSeries>(s)->EndPoint()->GetSize() == 4; },
         [](TChartSeries* s) { As<TGaugeSeries>(s)->EndPoint()->SetSize(3); }},
        {"line point in 3D", [](SeriesForm& f) { return f.Add<TMyPointSeries>("S"); },
         [](TChartSeries* s) { As<TMyPointSeries>(s)->Pointer()->SetDraw3D(true); },
         [](TChartSeries* s) { return As<TMyPointSeries>(s)->Pointer()->Draw3D(); },
         [](TChartSeries* s) { As<TMyPointSeries>(s)->Pointer()->SetDraw3D(false); }},
        {"line point lines black", [](SeriesForm& f) { return f.Add<TMyPointSeries>("S"); },
         [](TChartSeries* s) { As<TMyPointSeries>(s)->LinesPen()->SetColor(clBlack); },
         [](TChartSeries* s) { return As<TMyPointSeries>(s)->LinesPen()->Color() == clBlack; },
         [](TChartSeries* s) { As<TMyPointSeries>(s)->LinesPen()->SetColor(clRed); }},
        {"bubble margins", [](SeriesForm& f) { return f.Add<TBubbleSeries>("S"); },
         [](TChartSeries* s) { As<TBubbleSeries>(s)->Pointer()->SetInflateMargins(true); },
         [](TChartSeries* s) { return As<TBubbleSeries>(s)->Pointer()->InflateMargins(); },
         [](TChartSeries* s) { As<TBubbleSeries>(s)->Pointer()->SetInflateMargins(false); }},
        {"arrow margins", [](SeriesForm& f) { return f.Add<TArrowSeries>("S"); },
         [](TChartSeries* s) { As<TArrowSeries>(s)->Pointer()->SetInflateMargins(true); },
         [](TChartSeries* s) { return As<TArrowSeries>(s)->Pointer()->InflateMargins(); },
         [](TChartSeries* s) { As<TArrowSeries>(s)->Pointer()->SetInflateMargins(false); }},
        {"candle high-low black", [](SeriesForm& f) { return f.Add<TCandleSeries>("S"); },
         [](TChartSeries* s) { As<TCandleSeries>(s)->HighLowPen()->SetColor(clBlack); },
         [](TChartSeries* s) { return As<TCandleSeries>(s)->HighLowPen()->Color() == clBlack; },
         [](TChartSeries* s) { As<TCandleSeries>(s)->HighLowPen()->SetColor(clPlotAuto); }},
        {"high-low pen black", [](SeriesForm& f) { return f.Add<THighLowSeries>("S"); },
         [](TChartSeries* s) { s->Pen()->SetColor(clBlack); },
         [](TChartSeries* s) { return s->Pen()->Color() == clBlack; },
         [](TChartSeries* s) { s->Pen()->SetColor(clPlotAuto); }},
        {"3D bubble line shown", [](SeriesForm& f) { return f.Add<TBubble3DSeries>("S"); },
         [](TChartSeries* s) { As<TBubble3DSeries>(s)->LinePen()->SetVisible(true); },
         [](TChartSeries* s) { return As<TBubble3DSeries>(s)->LinePen()->Visible(); },
         [](TChartSeries* s) { As<TBubble3DSeries>(s)->LinePen()->SetVisible(false); }},
        {"surface border black", [](SeriesForm& f) { return f.Add<TTriSurfaceSeries>("S"); },
         [](TChartSeries* s) { As<TTriSurfaceSeries>(s)->Border()->SetColor(clBlack); },
         [](TChartSeries* s) { return As<TTriSurfaceSeries>(s)->Border()->Color() == clBlack; },
         [](TChartSeries* s) { As<TTriSurfaceSeries>(s)->Border()->SetColor(clWhite); }},
        {"vector arrows black", [](SeriesForm& f) { return f.Add<TVector3DSeries>("S"); },
         [](TChartSeries* s) {
             // Both arrows are changed in one case, so holds has to check both; testing one would
             // let the other get lost unnoticed.
             As<TVector3DSeries>(s)->StartArrow()->SetColor(clBlack);
             As<TVector3DSeries>(s)->EndArrow()->SetColor(clBlack);
         },
         [](TChartSeries* s) {
             return As<TVector3DSeries>(s)->StartArrow()->Color() == clBlack &&
                    As<TVector3DSeries>(s)->EndArrow()->Color() == clBlack;
         },
         [](TChartSeries* s) {
             // The start is the automatic colour and not a fixed one, so giving back the colour
             // seen on screen would not restore the starting text.
             As<TVector3DSeries>(s)->StartArrow()->SetColor(clPlotAuto);
             As<TVector3DSeries>(s)->EndArrow()->SetColor(clPlotAuto);
         }},
    };
    ExpectRoundTrips(cases);
}

// A line whose X values are left unordered (a loop drawn in the order its
// points were measured) keeps that order after a save and a load; a list
// left as its series started it is written as before.
TEST(SeriesStartingLooks, ValueOrderSetToNoneSurvivesASaveAndALoad) {
    // Apart from Case because the order only shows with points in the list, and those must be
    // added between the two writes.
    struct OrderCase {
        const char* what;
        std::function<TChartSeries*(SeriesForm&)> make;
        // Picks the list whose order is tested, and is used on the original and on the loaded
        // series alike.
        std::function<TChartValueList*(TChartSeries*)> list;
        // The order expected of a new series, and the one it is changed to.
        TChartListOrder start, set;
    };
    // The horizontal line is sorted by its Y values, so its row picks that list where the others
    // pick X.
    const OrderCase cases[] = {
        {"line X", [](SeriesForm& f) { return f.Add<TLineSeries>("S"); },
         [](TChartSeries* s) { return s->XValues(); }, loAscending, loNone},
        {"horizontal line Y", [](SeriesForm& f) { return f.Add<THorizLineSeries>("S"); },
         [](TChartSeries* s) { return s->YValues(); }, loAscending, loNone},
        {"box X", [](SeriesForm& f) { return f.Add<TBoxSeries>("S"); },
         [](TChartSeries* s) { return s->XValues(); }, loAscending, loNone},
    };
    for (const OrderCase& c : cases) {
        SeriesForm f;
        TChartSeries* s = c.make(f);
        TChartValueList* list = c.list(s);
        // Checks the assumed start first; with another start, the restore at the end would put
        // back a wrong order.
        ASSERT_EQ(list->Order, c.start) << c.what;
        // Makes the points part of the written text. It is switched on before the starting text is
        // taken, so the switch itself does not make the final comparison differ.
        s->AlwaysStoreData = true;
        const std::string starting = ComponentToText(f.form.get());
        // Has to come before the points are added: an ascending list would place 3, 1, 2 as 1, 2,
        // 3 and the measured order would be gone.
        list->Order = c.set;
        // Neither rising nor falling, so a sort in either direction would be seen in the values
        // read back.
        for (double v : {3.0, 1.0, 2.0}) {
            // The tested list receives v and the other one 10 * v. For X the points are (3, 30),
            // (1, 10), (2, 20); for horizontal line Y they are (30, 3), (10, 1), (20, 2).
            if (list == s->XValues())
                s->AddXY(v, 10 * v);
            else
                s->AddXY(10 * v, v);
        }
        const std::string text = ComponentToText(f.form.get());
        std::unique_ptr<TForm> back(new TForm(nullptr));
        ComponentFromText(text, back.get());
        auto* b = dynamic_cast<TChartSeries*>(back->FindComponent("S"));
        ASSERT_TRUE(b) << c.what;
        // Asked of the loaded series, since the pointer in list still belongs to the original.
        TChartValueList* bl = c.list(b);
        EXPECT_EQ(bl->Order, c.set) << c.what << "\n" << text;
        // Must hold before the three values are read by index below.
        ASSERT_EQ(b->Count(), 3) << c.what;
        // Checks the data as well as the order flag: if the loader added the points while the list
        // was still ascending, the flag could be right and the first value here would be 1.
        EXPECT_EQ(bl->Value(0), 3) << c.what;
        EXPECT_EQ(bl->Value(1), 1) << c.what;
        EXPECT_EQ(bl->Value(2), 2) << c.what;
        // The points are removed before the comparison because AlwaysStoreData would put them in
        // the text, and the starting text was taken with an empty series.
        s->Clear();
        list->Order = c.start;
        EXPECT_EQ(ComponentToText(f.form.get()), starting) << c.what;
    }
}


// Marks, gradients, fills, colours, formats and switches a series starts
// its own way (bars show their marks, arrows and bubbles draw them bare, the
// marks' gradient runs right to left from silver, a pie's gradient is radial
// and its other slice's legend hidden, a shape is white, a calendar's headers
// carry formats, points cannot be clicked between): set back to what a plain
// one starts with, they survive a save and a load.
TEST(SeriesStartingLooks, MarksGradientsAndSwitchesSetBackSurviveASaveAndALoad) {
    // Shared by setBack and holds of the marks gradient case. Both helpers must name the same
    // three values, or the check on the live series fails at once.
    auto plainGradient = [](TCustomPlotGradient* g) {
        g->SetDirection(gdTopBottom);
        g->SetStartColor(clWhite);
        g->SetEndColor(clYellow);
    };
    auto isPlainGradient = [](TCustomPlotGradient* g) {
        return g->Direction() == gdTopBottom && g->StartColor() == clWhite && g->EndColor() == clYellow;
    };
    // The lambdas that use the gradient helpers capture them by copy, so the stored functions do
    // not depend on references to locals.
    const Case cases[] = {
        {"bar marks hidden", [](SeriesForm& f) { return f.Add<TBarSeries>("S"); },
         [](TChartSeries* s) { s->Marks()->SetVisible(false); },
         [](TChartSeries* s) { return !s->Marks()->Visible(); },
         [](TChartSeries* s) { s->Marks()->SetVisible(true); }},
        {"horizontal bar marks hidden", [](SeriesForm& f) { return f.Add<THorizBarSeries>("S"); },
         [](TChartSeries* s) { s->Marks()->SetVisible(false); },
         [](TChartSeries* s) { return !s->Marks()->Visible(); },
         [](TChartSeries* s) { s->Marks()->SetVisible(true); }},
        {"pie marks hidden", [](SeriesForm& f) { return f.Add<TPieSeries>("S"); },
         [](TChartSeries* s) { s->Marks()->SetVisible(false); },
         [](TChartSeries* s) { return !s->Marks()->Visible(); },
         [](TChartSeries* s) { s->Marks()->SetVisible(true); }},
        {"arrow marks opaque and framed", [](SeriesForm& f) { return f.Add<TArrowSeries>("S"); },
         [](TChartSeries* s) {
             // Transparency and frame are separate settings, changed together here and both
             // required by holds.
             s->Marks()->SetTransparent(false);
             s->Marks()->Pen()->SetVisible(true);
         },
         [](TChartSeries* s) { return !s->Marks()->Transparent() && s->Marks()->Pen()->Visible(); },
         [](TChartSeries* s) {
             // Undoes both changes; one left over would make the final text differ from the
             // starting one.
             s->Marks()->SetTransparent(true);
             s->Marks()->Pen()->SetVisible(false);
         }},
        {"bubble marks opaque and framed", [](SeriesForm& f) { return f.Add<TBubbleSeries>("S"); },
         [](TChartSeries* s) {
             s->Marks()->SetTransparent(false);
             s->Marks()->Pen()->SetVisible(true);
         },
         [](TChartSeries* s) { return !s->Marks()->Transparent() && s->Marks()->Pen()->Visible(); },
         [](TChartSeries* s) {
             s->Marks()->SetTransparent(true);
             s->Marks()->Pen()->SetVisible(false);
         }},
        {"marks gradient plain",
         [](SeriesForm& f) {
             TChartSeries* s = f.Add<TLineSeries>("S");
             // Called for its effect, with the result dropped: anything the getter sets up on
             // first use is then in place before the starting text is written, and cannot appear
             // as a difference at the end.
             s->Marks()->Gradient();
             return s;
         },
         [=](TChartSeries* s) { plainGradient(s->Marks()->Gradient()); },
         [=](TChartSeries* s) { return isPlainGradient(s->Marks()->Gradient()); },
         [](TChartSeries* s) {
             // All three values are given back, because plainGradient changed all three: right to
             // left, from silver to white.
             s->Marks()->Gradient()->SetDirection(gdRightLeft);
             s->Marks()->Gradient()->SetStartColor(clSilver);
             s->Marks()->Gradient()->SetEndColor(clWhite);
         }},
        {"points clickable between", [](SeriesForm& f) { return f.Add<TPointSeries>("S"); },
         [](TChartSeries* s) { As<TCustomSeries>(s)->SetClickableLine(true); },
         [](TChartSeries* s) { return As<TCustomSeries>(s)->ClickableLine(); },
         [](TChartSeries* s) { As<TCustomSeries>(s)->SetClickableLine(false); }},
        {"gantt clickable between", [](SeriesForm& f) { return f.Add<TGanttSeries>("S"); },
         [](TChartSeries* s) { As<TCustomSeries>(s)->SetClickableLine(true); },
         [](TChartSeries* s) { return As<TCustomSeries>(s)->ClickableLine(); },
         [](TChartSeries* s) { As<TCustomSeries>(s)->SetClickableLine(false); }},
        {"volume clickable between", [](SeriesForm& f) { return f.Add<TVolumeSeries>("S"); },
         [](TChartSeries* s) { As<TCustomSeries>(s)->SetClickableLine(true); },
         [](TChartSeries* s) { return As<TCustomSeries>(s)->ClickableLine(); },
         [](TChartSeries* s) { As<TCustomSeries>(s)->SetClickableLine(false); }},
        {"area not filled", [](SeriesForm& f) { return f.Add<TAreaSeries>("S"); },
         [](TChartSeries* s) { As<TCustomSeries>(s)->SetDrawArea(false); },
         [](TChartSeries* s) { return !As<TCustomSeries>(s)->DrawArea(); },
         [](TChartSeries* s) { As<TCustomSeries>(s)->SetDrawArea(true); }},
        {"horizontal area gradient top to bottom", [](SeriesForm& f) { return f.Add<THorizAreaSeries>("S"); },
         [](TChartSeries* s) { As<TCustomSeries>(s)->GetGradient()->SetDirection(gdTopBottom); },
         [](TChartSeries* s) { return As<TCustomSeries>(s)->GetGradient()->Direction() == gdTopBottom; },
         [](TChartSeries* s) { As<TCustomSeries>(s)->GetGradient()->SetDirection(gdRightLeft); }},
        {"pie gradient top to bottom", [](SeriesForm& f) { return f.Add<TPieSeries>("S"); },
         [](TChartSeries* s) { As<TPieSeries>(s)->Gradient()->SetDirection(gdTopBottom); },
         [](TChartSeries* s) { return As<TPieSeries>(s)->Gradient()->Direction() == gdTopBottom; },
         [](TChartSeries* s) { As<TPieSeries>(s)->Gradient()->SetDirection(gdRadial); }},
        {"donut gradient top to bottom", [](SeriesForm& f) { return f.Add<TDonutSeries>("S"); },
         [](TChartSeries* s) { As<TPieSeries>(s)->Gradient()->SetDirection(gdTopBottom); },
         [](TChartSeries* s) { return As<TPieSeries>(s)->Gradient()->Direction() == gdTopBottom; },
         [](TChartSeries* s) { As<TPieSeries>(s)->Gradient()->SetDirection(gdRadial); }},
        {"volume pipe gradient hidden, no middle", [](SeriesForm& f) { return f.Add<TVolumePipeSeries>("S"); },
         [](TChartSeries* s) {
             // Hidden, and with no middle colour. These are two properties with starts of their
             // own, visible and white, so each has to be written by itself.
             As<TVolumePipeSeries>(s)->Gradient()->SetVisible(false);
             As<TVolumePipeSeries>(s)->Gradient()->SetMidColor(clNone);
         },
         [](TChartSeries* s) {
             return !As<TVolumePipeSeries>(s)->Gradient()->Visible() &&
                    As<TVolumePipeSeries>(s)->Gradient()->MidColor() == clNone;
         },
         [](TChartSeries* s) {
             // Puts back the visible gradient and its white middle colour.
             As<TVolumePipeSeries>(s)->Gradient()->SetVisible(true);
             As<TVolumePipeSeries>(s)->Gradient()->SetMidColor(clWhite);
         }},
        {"gauge centre gradient hidden", [](SeriesForm& f) { return f.Add<TGaugeSeries>("S"); },
         [](TChartSeries* s) { As<TGaugeSeries>(s)->Center()->Gradient()->SetVisible(false); },
         [](TChartSeries* s) { return !As<TGaugeSeries>(s)->Center()->Gradient()->Visible(); },
         [](TChartSeries* s) { As<TGaugeSeries>(s)->Center()->Gradient()->SetVisible(true); }},
        {"pie other slice legend shown",
         [](SeriesForm& f) {
             auto* s = f.Add<TPieSeries>("S");
             // As with the marks gradient, the legend is asked for before the first write, so
             // later access to it adds nothing new to the text.
             s->OtherSlice()->Legend();
             return s;
         },
         [](TChartSeries* s) { As<TPieSeries>(s)->OtherSlice()->Legend()->SetVisible(true); },
         [](TChartSeries* s) { return As<TPieSeries>(s)->OtherSlice()->Legend()->Visible(); },
         [](TChartSeries* s) { As<TPieSeries>(s)->OtherSlice()->Legend()->SetVisible(false); }},
        {"shape colour automatic", [](SeriesForm& f) { return f.Add<TChartShape>("S"); },
         [](TChartSeries* s) { s->SetSeriesColor(clPlotAuto); },
         [](TChartSeries* s) { return s->SeriesColor() == clPlotAuto && s->Brush()->Color() == clPlotAuto; },
         [](TChartSeries* s) { s->SetSeriesColor(clWhite); }},
        {"calendar month and weekday formats cleared", [](SeriesForm& f) { return f.Add<TCalendarSeries>("S"); },
         [](TChartSeries* s) {
             // A cleared text is a value too and must be written. Leaving it out would bring back
             // the formats the calendar starts with when the form is loaded.
             As<TCalendarSeries>(s)->Months()->SetFormat("");
             As<TCalendarSeries>(s)->WeekDays()->SetFormat("");
         },
         [](TChartSeries* s) {
             // Both headers must come back without a format; they are separate objects, each with
             // its own.
             return As<TCalendarSeries>(s)->Months()->Format().IsEmpty() &&
                    As<TCalendarSeries>(s)->WeekDays()->Format().IsEmpty();
         },
         [](TChartSeries* s) {
             // These must be the calendar's own starting formats character for character, as the
             // final comparison is on text.
             As<TCalendarSeries>(s)->Months()->SetFormat("mmmm, yyyy");
             As<TCalendarSeries>(s)->WeekDays()->SetFormat("ddd");
         }},
        {"surface sides solid", [](SeriesForm& f) { return f.Add<TSurfaceSeries>("S"); },
         [](TChartSeries* s) { As<TSurfaceSeries>(s)->SideBrush()->SetStyle(bsSolid); },
         [](TChartSeries* s) { return As<TSurfaceSeries>(s)->SideBrush()->Style() == bsSolid; },
         [](TChartSeries* s) { As<TSurfaceSeries>(s)->SideBrush()->SetStyle(bsClear); }},
        {"waterfall sides solid", [](SeriesForm& f) { return f.Add<TWaterFallSeries>("S"); },
         [](TChartSeries* s) { As<TSurfaceSeries>(s)->SideBrush()->SetStyle(bsSolid); },
         [](TChartSeries* s) { return As<TSurfaceSeries>(s)->SideBrush()->Style() == bsSolid; },
         [](TChartSeries* s) { As<TSurfaceSeries>(s)->SideBrush()->SetStyle(bsClear); }},
    };
    // Runs the table in order; a failed assertion inside ends the helper and with it the rest of
    // this table.
    ExpectRoundTrips(cases);
}

// The legend page's title switch hides the legend's title; a save and a
// load keep it hidden, and a chart with the title shown is written as
// before.
TEST(SeriesStartingLooks, HiddenLegendTitleSurvivesASaveAndALoad) {
    // The loader creates components by the class name found in the text, so TChart has to be
    // registered before ComponentFromText runs.
    RegisterClasses({TChart::StaticClass()});
    std::unique_ptr<TForm> form(new TForm(nullptr));
    static_cast<TComponent*>(form.get())->SetName("TitleForm");
    // Owned by the form, which deletes it; the raw pointer is only for use while the form lives.
    auto* chart = new TChart(form.get());
    // The lookup in the loaded form depends on this name.
    static_cast<TComponent*>(chart)->SetName("Chart1");
    chart->SetParent(form.get());
    // Set before the starting text is taken, so the only difference between the two texts comes
    // from the visibility switch.
    chart->Legend()->Title()->SetCaption("Sensors");
    const std::string starting = ComponentToText(form.get());
    chart->Legend()->Title()->SetVisible(false);
    const std::string text = ComponentToText(form.get());
    std::unique_ptr<TForm> back(new TForm(nullptr));
    // The form read into is empty, so its chart begins with a new chart's title settings and can
    // only be hidden through what the text says.
    ComponentFromText(text, back.get());
    auto* b = dynamic_cast<TChart*>(back->FindComponent("Chart1"));
    // Stops here if the chart was not found, before its legend is used.
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->Legend()->Title()->Visible()) << text;
    // Hiding the title must not drop its caption; otherwise showing it again after a load would
    // give a title without its words.
    EXPECT_EQ(b->Legend()->Title()->Caption(), "Sensors");
    chart->Legend()->Title()->SetVisible(true);
    // With the title shown again nothing about the switch may remain in the text, so the result
    // must equal the first write exactly.
    EXPECT_EQ(ComponentToText(form.get()), starting);
}
