// What chart objects publish survives a chart file in text and binary form
// and the form stream, read back by readers that refuse nothing; and what
// they do not publish is neither written nor read.
#include "chart/engine/Chart.h"
#include "chart/engine/PlotFastLine.h"
#include "chart/engine/PlotSeries.h"
#include "chart/functions/StatChar.h"
#include "chart/series/CandleCh.h"
#include "chart/series/DizOzadu.h"
#include "chart/series/PlotArea.h"
#include "chart/series/PlotBar.h"
#include "chart/series/PlotGantt.h"
#include "chart/series/PlotPie.h"
#include "chart/series/PlotPolar.h"
#include "chart/series/PlotRose.h"
#include "chart/series/PlotShape.h"
#include "chart/series/PlotSmith.h"
#include "chart/tools/PlotNavigator.h"
#include "chart/tools/PlotExtraLegendTool.h"
#include "chart/tools/PlotGanttTool.h"
#include "chart/tools/PlotLighting.h"
#include "chart/tools/PlotPieTool.h"
#include "chart/tools/PlotSeriesBandTool.h"
#include "chart/tools/PlotTools.h"
#include "chart/tools/RazAradeGrid.h"
#include "chart/tools/PlotStore.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"
#include "support/ChartBitmap.h"
#include "support/ComponentText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Text(TMemoryStream& s) {
    return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

// One way of writing a chart out and reading it into a new chart.
enum class Through { TextChartFile, BinaryChartFile, FormStream };
const char* NameOf(Through t) {
    switch (t) {
    case Through::TextChartFile: return "text chart file";
    case Through::BinaryChartFile: return "binary chart file";
    default: return "form stream";
    }
}

// A chart on a form, its objects made by a case; written out one way and read
// into a new form's chart, every property the reader refused noted.
struct Reloaded {
    std::unique_ptr<TForm> form;
    TChart* chart = nullptr;
    std::vector<std::string> refused;
};

struct ChartCase {
    const char* name;
    // Makes the chart's objects (owned by the form) and sets values other
    // than those they have at creation.
    std::function<void(TForm*, TChart*)> make;
    // Expects those values on the chart read back.
    std::function<void(TChart*)> check;
    // Texts a chart file must not hold (properties the class does not publish).
    std::vector<std::string> notWritten = {};
};

std::unique_ptr<TForm> FormWithChart(TChart*& chart) {
    auto form = std::make_unique<TForm>(nullptr);
    static_cast<TComponent*>(form.get())->SetName("ChartForm");
    chart = new TChart(form.get());
    static_cast<TComponent*>(chart)->SetName("Chart1");
    chart->SetParent(form.get());
    return form;
}

Reloaded ReadBack(const ChartCase& c, Through way, std::string& written) {
    RegisterClasses({TChart::StaticClass()});
    TChart* chart = nullptr;
    auto form = FormWithChart(chart);
    c.make(form.get(), chart);
    Reloaded back;
    if (way == Through::FormStream) {
        back.form = std::make_unique<TForm>(nullptr);
        written = ComponentToText(form.get());
        try {
            ComponentFromText(written, back.form.get());
        } catch (const Exception& e) {
            back.refused.push_back(e.Message.c_str());
        }
        back.chart = dynamic_cast<TChart*>(back.form->FindComponent("Chart1"));
        return back;
    }
    back.form = FormWithChart(back.chart);
    TMemoryStream s;
    SaveChartToStream(chart, &s, true, way == Through::TextChartFile);
    written = Text(s);
    s.SetPosition(0);
    TCustomChart* target = back.chart;
    LoadChartFromStreamCheck(
        target, &s,
        [&](const AnsiString& m) {
            back.refused.push_back(m.c_str());
            return true;
        },
        true);
    return back;
}

void RunCases(const std::vector<ChartCase>& cases) {
    for (const ChartCase& c : cases)
        for (Through way : {Through::TextChartFile, Through::BinaryChartFile, Through::FormStream}) {
            SCOPED_TRACE(std::string(c.name) + " through the " + NameOf(way));
            std::string written;
            Reloaded back = ReadBack(c, way, written);
            EXPECT_TRUE(back.refused.empty()) << back.refused.front();
            ASSERT_TRUE(back.chart);
            c.check(back.chart);
            if (way == Through::BinaryChartFile) continue;
            for (const std::string& absent : c.notWritten)
                EXPECT_EQ(written.find(absent), std::string::npos) << absent << " in\n" << written;
        }
}

template <class S>
S* AddSeries(TForm* form, TChart* chart, const char* name) {
    RegisterClasses({S::StaticClass()});
    auto* s = new S(form);
    s->SetName(name);
    chart->AddSeries(s);
    return s;
}

template <class S>
S* SeriesOf(TChart* chart, int index = 0) {
    if (index >= chart->SeriesCount()) return nullptr;
    return dynamic_cast<S*>(chart->GetSeries(index));
}

// A chart text naming a property the class does not publish is refused for
// that property.
// Reads a chart text into the chart; gives what the reader refused.
std::vector<std::string> ReadChartText(TChart* chart, const std::string& text) {
    TMemoryStream s;
    s.WriteBuffer(text.data(), static_cast<int>(text.size()));
    s.SetPosition(0);
    std::vector<std::string> refused;
    TCustomChart* target = chart;
    LoadChartFromStreamCheck(
        target, &s,
        [&](const AnsiString& m) {
            refused.push_back(m.c_str());
            return true;
        },
        true);
    return refused;
}

std::vector<std::string> RefusedReading(const std::string& text) {
    TChart* chart = nullptr;
    auto form = FormWithChart(chart);
    return ReadChartText(chart, text);
}

}  // namespace

// The point series publishes neither the pen nor the brush every chart
// element has; the area series neither the brush nor, under their base
// names, the pen and the stacking it publishes as LinePen and MultiArea.
TEST(PublishedChartProperties, SeriesWriteOnlyWhatTheyPublish) {
    RunCases({
        {"point series",
         [](TForm* f, TChart* c) {
             auto* s = AddSeries<TPointSeries>(f, c, "Points");
             s->Brush()->SetColor(clRed);
             s->Pen()->SetWidth(3);
             s->Pointer()->SetHorizSize(7);
             s->SetTransparency(30);
         },
         [](TChart* c) {
             auto* s = SeriesOf<TPointSeries>(c);
             ASSERT_TRUE(s);
             EXPECT_EQ(s->Pointer()->HorizSize(), 7);
             EXPECT_EQ(s->GetTransparency(), 30);
         },
         {" Pen.", " Brush."}},
        {"area series",
         [](TForm* f, TChart* c) {
             auto* s = AddSeries<TAreaSeries>(f, c, "Area");
             s->Brush()->SetColor(clLime);
             s->AreaLinesPen()->SetWidth(2);
             s->SetAreaColor(clBlue);
         },
         [](TChart* c) {
             auto* s = SeriesOf<TAreaSeries>(c);
             ASSERT_TRUE(s);
             EXPECT_EQ(s->AreaLinesPen()->Width(), 2);
             EXPECT_EQ(s->AreaColor(), clBlue);
         },
         {" Brush."}},
    });
    for (const char* text : {"object TChart\n  object S: TPointSeries\n    Brush.Color = clRed\n  end\nend\n",
                             "object TChart\n  object S: TPointSeries\n    Pen.Width = 3\n  end\nend\n",
                             "object TChart\n  object S: TAreaSeries\n    Brush.Color = clLime\n  end\nend\n",
                             "object TChart\n  object S: TAreaSeries\n    Pen.Width = 2\n  end\nend\n",
                             "object TChart\n  object S: TAreaSeries\n    Stacked = cssOverlap\n  end\nend\n"}) {
        RegisterClasses({TPointSeries::StaticClass(), TAreaSeries::StaticClass()});
        EXPECT_EQ(RefusedReading(text).size(), 1u) << text;
    }
}

// The candle series publishes none of the pointer, fill, lines and
// stacking of the series it is made from, the volume series neither its
// pointer nor its fill; what a user sets of the candle's pointer goes under
// the candle's own names.
TEST(PublishedChartProperties, FinancialSeriesWriteNoPointer) {
    RunCases({
        {"candle series",
         [](TForm* f, TChart* c) {
             auto* s = AddSeries<TCandleSeries>(f, c, "Candles");
             s->SetCandleWidth(7);
             s->SetDraw3D(true);
             s->SetCandleDark3D(false);
             s->CandlePen()->SetColor(clBlue);
         },
         [](TChart* c) {
             auto* s = SeriesOf<TCandleSeries>(c);
             ASSERT_TRUE(s);
             EXPECT_EQ(s->CandleWidth(), 7);
             EXPECT_TRUE(s->Draw3D());
             EXPECT_FALSE(s->CandleDark3D());
             EXPECT_EQ(s->CandlePen()->Color(), clBlue);
         },
         {"Pointer.", " Brush.", "Stacked", "ClickableLine"}},
        {"volume series",
         [](TForm* f, TChart* c) {
             auto* s = AddSeries<TVolumeSeries>(f, c, "Volumes");
             s->LinePen()->SetWidth(2);
             s->SetUseYOrigin(true);
             s->SetYOrigin(5);
         },
         [](TChart* c) {
             auto* s = SeriesOf<TVolumeSeries>(c);
             ASSERT_TRUE(s);
             EXPECT_EQ(s->LinePen()->Width(), 2);
             EXPECT_TRUE(s->UseYOrigin());
             EXPECT_EQ(s->YOrigin(), 5);
         },
         {"Pointer.", " Brush."}},
    });
}

// The gantt series publishes its pen only as the connecting pen between tasks.
TEST(PublishedChartProperties, TheGanttSeriesPublishesItsPenAsTheConnectingPen) {
    RunCases({{"gantt series",
               [](TForm* f, TChart* c) {
                   auto* s = AddSeries<TGanttSeries>(f, c, "Tasks");
                   s->ConnectingPen()->SetWidth(3);
                   s->ConnectingPen()->SetColor(clRed);
               },
               [](TChart* c) {
                   auto* s = SeriesOf<TGanttSeries>(c);
                   ASSERT_TRUE(s);
                   EXPECT_EQ(s->ConnectingPen()->Width(), 3);
                   EXPECT_EQ(s->ConnectingPen()->Color(), clRed);
               },
               {" Pen."}}});
    RegisterClasses({TGanttSeries::StaticClass()});
    EXPECT_EQ(RefusedReading("object TChart\n  object S: TGanttSeries\n    Pen.Width = 3\n  end\nend\n").size(), 1u);
    EXPECT_TRUE(
        RefusedReading("object TChart\n  object S: TGanttSeries\n    ConnectingPen.Width = 3\n  end\nend\n").empty());
}

// The fast line draws with one pen, published as its line pen, and no fill:
// neither the element's brush nor its pen under the base name is written or read.
TEST(PublishedChartProperties, TheFastLineWritesOnlyItsLinePen) {
    RunCases({{"fast line",
               [](TForm* f, TChart* c) {
                   auto* s = AddSeries<TFastLineSeries>(f, c, "Fast");
                   s->Brush()->SetColor(clRed);
                   s->Brush()->SetStyle(bsCross);
                   s->LinePen()->SetWidth(3);
                   s->SetStairs(true);
               },
               [](TChart* c) {
                   auto* s = SeriesOf<TFastLineSeries>(c);
                   ASSERT_TRUE(s);
                   EXPECT_EQ(s->LinePen()->Width(), 3);
                   EXPECT_TRUE(s->Stairs());
               },
               {" Brush.", " Pen."}}});
    RegisterClasses({TFastLineSeries::StaticClass()});
    for (const char* text : {"object TChart\n  object S: TFastLineSeries\n    Brush.Color = clRed\n  end\nend\n",
                             "object TChart\n  object S: TFastLineSeries\n    Pen.Width = 3\n  end\nend\n"})
        EXPECT_EQ(RefusedReading(text).size(), 1u) << text;
    EXPECT_TRUE(
        RefusedReading("object TChart\n  object S: TFastLineSeries\n    LinePen.Width = 3\n  end\nend\n").empty());
}

// The bar gradient's end colour is the bar's own colour: not published.
TEST(PublishedChartProperties, TheBarGradientHasNoEndColor) {
    RunCases({{"bar gradient",
               [](TForm* f, TChart* c) {
                   auto* s = AddSeries<TBarSeries>(f, c, "Bars");
                   s->Gradient()->SetVisible(false);
                   s->Gradient()->SetStartColor(clNavy);
                   s->Gradient()->SetMidColor(clGreen);
                   s->Gradient()->SetEndColor(clBlue);
                   s->Gradient()->SetRelative(true);
                   s->Gradient()->SetBalance(30);
               },
               [](TChart* c) {
                   auto* s = SeriesOf<TBarSeries>(c);
                   ASSERT_TRUE(s);
                   EXPECT_FALSE(s->Gradient()->Visible());
                   EXPECT_EQ(s->Gradient()->StartColor(), clNavy);
                   EXPECT_EQ(s->Gradient()->MidColor(), clGreen);
                   EXPECT_TRUE(s->Gradient()->Relative());
                   EXPECT_EQ(s->Gradient()->Balance(), 30);
               },
               {"EndColor"}}});
    RegisterClasses({TBarSeries::StaticClass()});
    EXPECT_EQ(RefusedReading("object TChart\n  object S: TBarSeries\n    Gradient.EndColor = clBlue\n  end\nend\n").size(),
              1u);
}

// Every series drawn in a circle keeps its circle's gradient.
TEST(PublishedChartProperties, CircledSeriesKeepTheirCircleGradient) {
    struct Kind {
        const char* name;
        std::function<TCircledSeries*(TForm*, TChart*)> add;
    };
    const Kind kinds[] = {
        {"polar", [](TForm* f, TChart* c) { return AddSeries<TPolarSeries>(f, c, "S"); }},
        {"radar", [](TForm* f, TChart* c) { return AddSeries<TRadarSeries>(f, c, "S"); }},
        {"polar bar", [](TForm* f, TChart* c) { return AddSeries<TPolarBarSeries>(f, c, "S"); }},
        {"wind rose", [](TForm* f, TChart* c) { return AddSeries<TWindRoseSeries>(f, c, "S"); }},
        {"clock", [](TForm* f, TChart* c) { return AddSeries<TClockSeries>(f, c, "S"); }},
        {"Smith", [](TForm* f, TChart* c) { return AddSeries<TSmithSeries>(f, c, "S"); }},
    };
    std::vector<ChartCase> cases;
    for (const Kind& k : kinds)
        cases.push_back({k.name,
                         [add = k.add](TForm* f, TChart* c) {
                             TCircledSeries* s = add(f, c);
                             s->CircleGradient()->SetVisible(true);
                             s->CircleGradient()->SetStartColor(clAqua);
                             s->CircleGradient()->SetEndColor(clPurple);
                         },
                         [](TChart* c) {
                             auto* s = SeriesOf<TCircledSeries>(c);
                             ASSERT_TRUE(s);
                             EXPECT_TRUE(s->CircleGradient()->Visible());
                             EXPECT_EQ(s->CircleGradient()->StartColor(), clAqua);
                             EXPECT_EQ(s->CircleGradient()->EndColor(), clPurple);
                         }});
    RunCases(cases);
}

// The histogram's line pen is its pen, under the name line series use.
TEST(PublishedChartProperties, TheHistogramReadsItsLinePen) {
    RunCases({{"histogram",
               [](TForm* f, TChart* c) {
                   auto* s = AddSeries<THistogramSeries>(f, c, "Histo");
                   s->LinePen()->SetWidth(3);
                   s->LinesPen()->SetVisible(true);
               },
               [](TChart* c) {
                   auto* s = SeriesOf<THistogramSeries>(c);
                   ASSERT_TRUE(s);
                   EXPECT_EQ(s->LinePen()->Width(), 3);
                   EXPECT_TRUE(s->LinesPen()->Visible());
               }}});
    RegisterClasses({THistogramSeries::StaticClass()});
    const std::string text = "object TChart\n  object S: THistogramSeries\n    LinePen.Width = 3\n  end\nend\n";
    EXPECT_TRUE(RefusedReading(text).empty());
    TChart* chart = nullptr;
    auto form = FormWithChart(chart);
    TMemoryStream s;
    s.WriteBuffer(text.data(), static_cast<int>(text.size()));
    s.SetPosition(0);
    TCustomChart* target = chart;
    LoadChartFromStream(target, &s);
    auto* h = SeriesOf<THistogramSeries>(chart);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Pen()->Width(), 3);
}

// The box of an annotation (and of a rectangle) keeps its looks; the
// rectangle's box, which starts without a shadow and three quarters
// transparent, also keeps a shadow and no transparency.
TEST(PublishedChartProperties, AnnotationBoxesKeepTheirLooks) {
    const auto dress = [](TPlotShapePosition* b) {
        b->SetColor(clYellow);
        b->Font()->SetSize(14);
        b->SetTransparency(40);
        b->SetBevel(bvRaised);
        b->SetBevelWidth(4);
        b->Brush()->SetStyle(bsCross);
        b->Pen()->SetColor(clRed);
        b->Gradient()->SetVisible(true);
        b->SetShapeStyle(fosRoundRectangle);
        b->SetTransparent(true);
        b->SetShadowSize(5);
        b->SetVisible(false);
    };
    const auto dressed = [](TPlotShapePosition* b) {
        EXPECT_EQ(b->Color(), clYellow);
        EXPECT_EQ(b->Font()->Size(), 14);
        EXPECT_EQ(b->Transparency(), 40);
        EXPECT_EQ(b->Bevel(), bvRaised);
        EXPECT_EQ(b->BevelWidth(), 4);
        EXPECT_EQ(b->Brush()->Style(), bsCross);
        EXPECT_EQ(b->Pen()->Color(), clRed);
        EXPECT_TRUE(b->Gradient()->Visible());
        EXPECT_EQ(b->ShapeStyle(), fosRoundRectangle);
        EXPECT_TRUE(b->Transparent());
        EXPECT_EQ(b->GetShadowSize(), 5);
        EXPECT_FALSE(b->Visible());
    };
    const auto toolOf = [](TChart* c) -> TAnnotationTool* {
        return c->Tools()->Count() == 1 ? dynamic_cast<TAnnotationTool*>(c->Tools()->Get(0)) : nullptr;
    };
    const auto addTool = [](TForm* f, TChart* c, TAnnotationTool* t) {
        RegisterClasses({t->ClassType()});
        t->SetName("Tool1");
        t->SetParentChart(c);
        (void)f;
        return t;
    };
    RunCases({
        {"annotation",
         [&](TForm* f, TChart* c) {
             auto* t = addTool(f, c, new TAnnotationTool(f));
             t->SetText("note");
             dress(t->Shape());
         },
         [&](TChart* c) {
             TAnnotationTool* t = toolOf(c);
             ASSERT_TRUE(t);
             dressed(t->Shape());
         },
         {"TextFormat"}},
        {"rectangle",
         [&](TForm* f, TChart* c) { dress(addTool(f, c, new TRectangleTool(f))->Shape()); },
         [&](TChart* c) {
             ASSERT_TRUE(dynamic_cast<TRectangleTool*>(toolOf(c)));
             dressed(toolOf(c)->Shape());
         }},
        {"rectangle with a shadow, opaque",
         [&](TForm* f, TChart* c) {
             TAnnotationTool* t = addTool(f, c, new TRectangleTool(f));
             t->Shape()->SetTransparency(0);
             t->Shape()->SetShadowSize(3);
         },
         [&](TChart* c) {
             ASSERT_TRUE(dynamic_cast<TRectangleTool*>(toolOf(c)));
             EXPECT_EQ(toolOf(c)->Shape()->Transparency(), 0);
             EXPECT_EQ(toolOf(c)->Shape()->GetShadowSize(), 3);
         }},
        {"rectangle as made",
         [&](TForm* f, TChart* c) { addTool(f, c, new TRectangleTool(f)); },
         [&](TChart* c) {
             ASSERT_TRUE(dynamic_cast<TRectangleTool*>(toolOf(c)));
             EXPECT_EQ(toolOf(c)->Shape()->Transparency(), 75);
             EXPECT_EQ(toolOf(c)->Shape()->GetShadowSize(), 0);
         }},
    });
    RegisterClasses({TAnnotationTool::StaticClass()});
    EXPECT_TRUE(RefusedReading("object TChart\n  object T: TAnnotationTool\n    Shape.Color = clYellow\n  end\nend\n")
                    .empty());
}

namespace {

// A form whose handlers the chart's axis and a chart grid name.
class TWiredChartForm : public TForm {
    KW_CLASS(TWiredChartForm, TForm)
public:
    explicit TWiredChartForm(TComponent* AOwner) : TForm(AOwner) {}
    std::vector<std::string> calls;
    void AxisDrawLabel(TChartAxis*, int&, int&, int&, AnsiString&, bool&) { calls.push_back("label"); }
    void GridChangeColor(TObject*) { calls.push_back("color"); }
    void GridEditingCell(TObject*, int, int, bool&) { calls.push_back("editing"); }
    void GridSetEditText(TObject*, int, int, AnsiString) { calls.push_back("text"); }
};

KW_IMPLEMENT_CLASS(TWiredChartForm)
void TWiredChartForm::DescribeClass(TClassBuilder<TWiredChartForm>& c) {
    c.Method("AxisDrawLabel", &TWiredChartForm::AxisDrawLabel);
    c.Method("GridChangeColor", &TWiredChartForm::GridChangeColor);
    c.Method("GridEditingCell", &TWiredChartForm::GridEditingCell);
    c.Method("GridSetEditText", &TWiredChartForm::GridSetEditText);
}

}  // namespace

// A form text wiring the axis' label event reads back wired, and writes
// it again.
TEST(PublishedChartProperties, TheAxisLabelEventIsWiredFromAForm) {
    RegisterClasses({TChart::StaticClass()});
    const std::string text = "object WiredChartForm: TWiredChartForm\n"
                             "  object Chart1: TChart\n"
                             "    LeftAxis.OnDrawLabel = AxisDrawLabel\n"
                             "  end\n"
                             "end\n";
    TWiredChartForm form(nullptr);
    ASSERT_NO_THROW(ComponentFromText(text, &form));
    auto* chart = dynamic_cast<TChart*>(form.FindComponent("Chart1"));
    ASSERT_TRUE(chart);
    int x = 0, y = 0, align = 0;
    AnsiString label;
    bool draw = true;
    ASSERT_TRUE(chart->LeftAxis()->OnDrawLabel);
    chart->LeftAxis()->OnDrawLabel(chart->LeftAxis(), x, y, align, label, draw);
    EXPECT_EQ(form.calls, (std::vector<std::string>{"label"}));
    const std::string written = ComponentToText(&form);
    EXPECT_NE(written.find("LeftAxis.OnDrawLabel = AxisDrawLabel"), std::string::npos) << written;
}

// A form text wiring the data grid's events reads back wired, and writes
// them again.
TEST(PublishedChartProperties, DataGridEventsAreWiredFromAForm) {
    RegisterClasses({TChartGrid::StaticClass()});
    const std::string text = "object WiredChartForm: TWiredChartForm\n"
                             "  object Grid1: TChartGrid\n"
                             "    OnChangeColor = GridChangeColor\n"
                             "    OnEditingCell = GridEditingCell\n"
                             "    OnSetEditText = GridSetEditText\n"
                             "  end\n"
                             "end\n";
    TWiredChartForm form(nullptr);
    ASSERT_NO_THROW(ComponentFromText(text, &form));
    auto* grid = dynamic_cast<TChartGrid*>(form.FindComponent("Grid1"));
    ASSERT_TRUE(grid);
    ASSERT_TRUE(grid->OnChangeColor && grid->OnEditingCell && grid->OnSetEditText);
    bool canEdit = true;
    grid->OnChangeColor(grid);
    grid->OnEditingCell(grid, 1, 1, canEdit);
    grid->OnSetEditText(grid, 1, 1, "5");
    EXPECT_EQ(form.calls, (std::vector<std::string>{"color", "editing", "text"}));
    const std::string written = ComponentToText(&form);
    for (const char* line :
         {"OnChangeColor = GridChangeColor", "OnEditingCell = GridEditingCell", "OnSetEditText = GridSetEditText"})
        EXPECT_NE(written.find(line), std::string::npos) << line << " in\n" << written;
}

// The series band's outline, hidden at creation, and its fill, white at
// creation, have those as their stream defaults: shown, or in the automatic
// colour, they read back so.
TEST(PublishedChartProperties, TheSeriesBandKeepsAShownOutline) {
    const auto bandOf = [](TChart* c) {
        return c->Tools()->Count() == 1 ? dynamic_cast<TSeriesBandTool*>(c->Tools()->Get(0)) : nullptr;
    };
    RunCases({{"series band",
               [](TForm* f, TChart* c) {
                   RegisterClasses({TSeriesBandTool::StaticClass()});
                   auto* t = new TSeriesBandTool(f);
                   t->SetName("Band1");
                   t->SetParentChart(c);
                   t->Pen()->SetVisible(true);
                   t->Brush()->SetColor(clPlotAuto);
               },
               [&](TChart* c) {
                   TSeriesBandTool* t = bandOf(c);
                   ASSERT_TRUE(t);
                   EXPECT_TRUE(t->Pen()->Visible());
                   EXPECT_EQ(t->Brush()->Color(), clPlotAuto);
               }},
              {"series band as made",
               [](TForm* f, TChart* c) {
                   RegisterClasses({TSeriesBandTool::StaticClass()});
                   auto* t = new TSeriesBandTool(f);
                   t->SetName("Band1");
                   t->SetParentChart(c);
               },
               [&](TChart* c) {
                   TSeriesBandTool* t = bandOf(c);
                   ASSERT_TRUE(t);
                   EXPECT_FALSE(t->Pen()->Visible());
                   EXPECT_EQ(t->Brush()->Color(), clWhite);
               },
               {"Pen.Visible", "Brush.Color"}}});
}

// The shape series keeps the fill a user gives its figure, though the series
// colour it starts with is stored too and read after the brush.
TEST(PublishedChartProperties, TheShapeKeepsItsFill) {
    RunCases({{"shape series",
               [](TForm* f, TChart* c) {
                   auto* s = AddSeries<TChartShape>(f, c, "Shape1");
                   s->Brush()->SetColor(clRed);
                   s->Brush()->SetStyle(bsClear);
               },
               [](TChart* c) {
                   auto* s = SeriesOf<TChartShape>(c);
                   ASSERT_TRUE(s);
                   EXPECT_EQ(s->Brush()->Color(), clRed);
                   EXPECT_EQ(s->Brush()->Style(), bsClear);
               }},
              {"shape series with a clear fill",
               [](TForm* f, TChart* c) { AddSeries<TChartShape>(f, c, "Shape1")->Brush()->SetStyle(bsClear); },
               [](TChart* c) {
                   auto* s = SeriesOf<TChartShape>(c);
                   ASSERT_TRUE(s);
                   EXPECT_EQ(s->Brush()->Style(), bsClear);
                   EXPECT_EQ(s->Brush()->Color(), clWhite);
               }}});
}

// The back image's placing is kept also before a picture is loaded into it.
TEST(PublishedChartProperties, TheBackImageKeepsItsPlaceWithoutAPicture) {
    RunCases({{"back image",
               [](TForm*, TChart* c) {
                   c->BackImage()->SetMode(pbmCustom);
                   c->BackImage()->SetLeft(12);
                   c->BackImage()->SetTop(7);
                   c->BackImage()->SetInside(true);
               },
               [](TChart* c) {
                   EXPECT_EQ(c->BackImage()->Mode(), pbmCustom);
                   EXPECT_EQ(c->BackImage()->Left(), 12);
                   EXPECT_EQ(c->BackImage()->Top(), 7);
                   EXPECT_TRUE(c->BackImage()->Inside());
               }}});
}

// The rotate tool's outline pen starts white in the xor mode: a black pen in
// the copy mode is written and read back, and the start comes back as made.
// It publishes no brush: none is written, and a chart text holding one is
// refused for that line.
TEST(PublishedChartProperties, TheRotateToolKeepsACopyModePen) {
    const auto rotateOf = [](TChart* c) {
        return c->Tools()->Count() == 1 ? dynamic_cast<TRotateTool*>(c->Tools()->Get(0)) : nullptr;
    };
    const auto add = [](TForm* f, TChart* c) {
        RegisterClasses({TRotateTool::StaticClass()});
        auto* t = new TRotateTool(f);
        t->SetName("Rotate1");
        t->SetParentChart(c);
        return t;
    };
    RunCases({
        {"rotate tool",
         [&](TForm* f, TChart* c) {
             TRotateTool* t = add(f, c);
             t->Pen()->SetMode(pmCopy);
             t->Pen()->SetColor(clBlack);
             // It fills nothing: a brush given to it is not its setting.
             t->Brush()->SetColor(clRed);
         },
         [&](TChart* c) {
             TRotateTool* t = rotateOf(c);
             ASSERT_TRUE(t);
             EXPECT_EQ(t->Pen()->Mode(), pmCopy);
             EXPECT_EQ(t->Pen()->Color(), clBlack);
         },
         {" Brush."}},
        {"rotate tool as made",
         [&](TForm* f, TChart* c) { add(f, c); },
         [&](TChart* c) {
             TRotateTool* t = rotateOf(c);
             ASSERT_TRUE(t);
             EXPECT_EQ(t->Pen()->Mode(), pmXor);
             EXPECT_EQ(t->Pen()->Color(), clWhite);
         }},
    });
    EXPECT_EQ(RefusedReading("object TChart\n  object R: TRotateTool\n    Brush.Color = clRed\n  end\nend\n").size(), 1u);
}

// A navigator bar is flat: a form text setting the panel's bevels or its
// repainting is refused, and none is written.
TEST(PublishedChartProperties, NavigatorsPublishNoBevels) {
    RegisterClasses({TChartGridNavigator::StaticClass()});
    for (const char* line : {"    BevelOuter = bvRaised\n", "    BevelInner = bvLowered\n", "    BevelWidth = 2\n",
                             "    FullRepaint = True\n"}) {
        const std::string text = std::string("object F: TForm\n  object Nav1: TChartGridNavigator\n") + line + "  end\nend\n";
        TForm form(nullptr);
        EXPECT_ANY_THROW(ComponentFromText(text, &form)) << line;
    }
    TForm form(nullptr);
    static_cast<TComponent*>(&form)->SetName("F");
    auto* n = new TChartGridNavigator(&form);
    static_cast<TComponent*>(n)->SetName("Nav1");
    n->SetParent(&form);
    const std::string written = ComponentToText(&form);
    for (const char* absent : {"Bevel", "FullRepaint"})
        EXPECT_EQ(written.find(absent), std::string::npos) << absent << " in\n" << written;
}

// A navigator held under size limits below its buttons' least size comes
// back from a form at the size it was held to, not at the buttons' size.
TEST(PublishedChartProperties, ANavigatorKeepsTheSizeItsLimitsHoldItTo) {
    RegisterClasses({TChartGridNavigator::StaticClass()});
    struct Case {
        const char* name;
        void (TSizeConstraints::*set)(int);
        int limit;
        int width, height;
    } cases[] = {
        {"MaxHeight", &TSizeConstraints::SetMaxHeight, 10, 240, 10},
        {"MaxWidth", &TSizeConstraints::SetMaxWidth, 50, 50, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm form(nullptr);
        static_cast<TComponent*>(&form)->SetName("F");
        auto* n = new TChartGridNavigator(&form);
        static_cast<TComponent*>(n)->SetName("Nav1");
        n->SetParent(&form);
        (n->Constraints()->*c.set)(c.limit);
        ASSERT_EQ(n->Width(), c.width);
        ASSERT_EQ(n->Height(), c.height);
        TForm back(nullptr);
        ComponentFromText(ComponentToText(&form), &back);
        auto* read = dynamic_cast<TChartGridNavigator*>(back.FindComponent("Nav1"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Width(), c.width);
        EXPECT_EQ(read->Height(), c.height);
    }
}

// The extra legend, pie, gantt and light tools publish only the pen or
// brush they draw with: the pie tool its outline pen, the others neither. A
// brush or pen given to them is not written, a chart text holding one is
// refused for that line, and their own settings come back.
TEST(PublishedChartProperties, HighlightingToolsPublishOnlyThePensTheyDrawWith) {
    const auto tool = [](TChart* c) { return c->Tools()->Count() == 1 ? c->Tools()->Get(0) : nullptr; };
    const auto giveBoth = [](TPlotCustomTool* t) {
        t->Brush()->SetColor(clRed);
        t->Pen()->SetWidth(3);
    };
    RegisterClasses({TExtraLegendTool::StaticClass(), TPieTool::StaticClass(), TGanttTool::StaticClass(),
                     TLightTool::StaticClass()});
    RunCases({
        {"extra legend tool",
         [&](TForm* f, TChart* c) {
             auto* t = new TExtraLegendTool(f);
             t->SetName("Extra1");
             t->SetParentChart(c);
             t->Legend()->SetLeft(33);
             giveBoth(t);
         },
         [&](TChart* c) {
             auto* t = dynamic_cast<TExtraLegendTool*>(tool(c));
             ASSERT_TRUE(t);
             EXPECT_EQ(t->Legend()->Left(), 33);
         },
         {" Brush.", " Pen."}},
        {"pie tool",
         [&](TForm* f, TChart* c) {
             auto* t = new TPieTool(f);
             t->SetName("Pie1");
             t->SetParentChart(c);
             t->Style = ptExplode;
             giveBoth(t);
         },
         [&](TChart* c) {
             auto* t = dynamic_cast<TPieTool*>(tool(c));
             ASSERT_TRUE(t);
             EXPECT_EQ(t->Style, ptExplode);
             EXPECT_EQ(t->Pen()->Width(), 3);
         },
         {" Brush."}},
        {"gantt tool",
         [&](TForm* f, TChart* c) {
             auto* t = new TGanttTool(f);
             t->SetName("Gantt1");
             t->SetParentChart(c);
             t->MinPixels = 8;
             giveBoth(t);
         },
         [&](TChart* c) {
             auto* t = dynamic_cast<TGanttTool*>(tool(c));
             ASSERT_TRUE(t);
             EXPECT_EQ(t->MinPixels, 8);
         },
         {" Brush.", " Pen."}},
        {"light tool",
         [&](TForm* f, TChart* c) {
             auto* t = new TLightTool(f);
             t->SetName("Light1");
             t->SetParentChart(c);
             t->SetFactor(20);
             giveBoth(t);
         },
         [&](TChart* c) {
             auto* t = dynamic_cast<TLightTool*>(tool(c));
             ASSERT_TRUE(t);
             EXPECT_EQ(t->Factor(), 20);
         },
         {" Brush.", " Pen."}},
    });
    for (const char* cls : {"TExtraLegendTool", "TPieTool", "TGanttTool", "TLightTool"})
        for (const char* line : {"Brush.Color = clRed", "Pen.Width = 3"}) {
            if (std::string(cls) == "TPieTool" && std::string(line).rfind("Pen", 0) == 0) continue;
            const std::string text = std::string("object TChart\n  object T: ") + cls + "\n    " + line + "\n  end\nend\n";
            EXPECT_EQ(RefusedReading(text).size(), 1u) << text;
        }
}

// Every other cursor a chart stores goes by name too: a series', a colour
// band's and an annotation's, written by name and read from a chart text.
TEST(PublishedChartProperties, SeriesAndToolCursorsGoByName) {
    RegisterClasses({TLineSeries::StaticClass(), TColorBandTool::StaticClass(), TAnnotationTool::StaticClass()});
    struct Case {
        const char* object;
        TCursor (*read)(TChart*);
    } cases[] = {
        {"object S: TLineSeries\n    Cursor = crHandPoint\n",
         [](TChart* c) { return c->SeriesCount() == 1 ? c->Series(0)->Cursor : TCursor(0); }},
        {"object B: TColorBandTool\n    Cursor = crHandPoint\n",
         [](TChart* c) {
             auto* t = c->Tools()->Count() == 1 ? dynamic_cast<TColorBandTool*>(c->Tools()->Get(0)) : nullptr;
             return t ? t->Cursor : TCursor(0);
         }},
        {"object A: TAnnotationTool\n    Cursor = crHandPoint\n",
         [](TChart* c) {
             auto* t = c->Tools()->Count() == 1 ? dynamic_cast<TAnnotationTool*>(c->Tools()->Get(0)) : nullptr;
             return t ? t->Cursor : TCursor(0);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.object);
        TChart* chart = nullptr;
        auto form = FormWithChart(chart);
        const std::string text = std::string("object TChart\n  ") + k.object + "  end\nend\n";
        const std::vector<std::string> refused = ReadChartText(chart, text);
        EXPECT_TRUE(refused.empty()) << refused.front();
        EXPECT_EQ(k.read(chart), crHandPoint);
        TMemoryStream out;
        SaveChartToStream(chart, &out, false, true);
        const std::string written(static_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size()));
        EXPECT_NE(written.find("Cursor = crHandPoint"), std::string::npos) << written;
    }
}

// The gantt tool's cursors are written and read by their names, as every
// cursor of a form is.
TEST(PublishedChartProperties, TheGanttToolsCursorsGoByName) {
    RegisterClasses({TGanttTool::StaticClass()});
    const auto gantt = [](TChart* c) {
        return c->Tools()->Count() == 1 ? dynamic_cast<TGanttTool*>(c->Tools()->Get(0)) : nullptr;
    };
    RunCases({{"gantt tool cursors",
               [](TForm* f, TChart* c) {
                   auto* t = new TGanttTool(f);
                   t->SetName("Gantt1");
                   t->SetParentChart(c);
                   t->CursorDrag = crCross;
                   t->CursorResize = crSizeNS;
               },
               [&](TChart* c) {
                   TGanttTool* t = gantt(c);
                   ASSERT_TRUE(t);
                   EXPECT_EQ(t->CursorDrag, crCross);
                   EXPECT_EQ(t->CursorResize, crSizeNS);
               },
               {"CursorDrag = -", "CursorResize = -"}}});
    TChart* chart = nullptr;
    auto form = FormWithChart(chart);
    const std::string text =
        "object TChart\n  object T: TGanttTool\n    CursorDrag = crCross\n    CursorResize = crSizeNS\n  end\nend\n";
    const std::vector<std::string> refused = ReadChartText(chart, text);
    EXPECT_TRUE(refused.empty()) << refused.front();
    TGanttTool* t = gantt(chart);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->CursorDrag, crCross);
    EXPECT_EQ(t->CursorResize, crSizeNS);
}

// A palette switched on turns the colour of each point off; turned on again
// after it, the colour of each point is kept by a chart file and a form,
// whose reader meets the palette after it.
TEST(PublishedChartProperties, XYZSeriesKeepColourEachPointWithAPalette) {
    RunCases({{"contour and surface",
               [](TForm* f, TChart* c) {
                   for (TCustom3DPaletteSeries* s : {static_cast<TCustom3DPaletteSeries*>(AddSeries<TContourSeries>(f, c, "Contour")),
                                                     static_cast<TCustom3DPaletteSeries*>(AddSeries<TSurfaceSeries>(f, c, "Surface"))}) {
                       s->SetUsePalette(true);
                       s->SetColorEachPoint(true);
                   }
               },
               [](TChart* c) {
                   ASSERT_EQ(c->SeriesCount(), 2);
                   for (int i = 0; i < 2; ++i) {
                       auto* s = SeriesOf<TCustom3DPaletteSeries>(c, i);
                       ASSERT_TRUE(s);
                       EXPECT_TRUE(s->UsePalette()) << i;
                       EXPECT_TRUE(s->ColorEachPoint()) << i;
                   }
               }}});
}

// A wire or dot frame shows the pen; hidden after it, the pen stays hidden
// through a chart file and a form (the reader meets the frame after the pen),
// and so cell borders stay off when the frame is switched off.
TEST(PublishedChartProperties, SurfaceFramesKeepAHiddenPen) {
    RunCases({{"wire and dot frame",
               [](TForm* f, TChart* c) {
                   auto* wire = AddSeries<TSurfaceSeries>(f, c, "Wire");
                   wire->SetWireFrame(true);
                   wire->Pen()->SetVisible(false);
                   auto* dots = AddSeries<TSurfaceSeries>(f, c, "Dots");
                   dots->SetDotFrame(true);
                   dots->Pen()->SetVisible(false);
               },
               [](TChart* c) {
                   auto* wire = SeriesOf<TSurfaceSeries>(c);
                   auto* dots = SeriesOf<TSurfaceSeries>(c, 1);
                   ASSERT_TRUE(wire && dots);
                   EXPECT_TRUE(wire->WireFrame());
                   EXPECT_FALSE(wire->Pen()->Visible());
                   EXPECT_TRUE(dots->DotFrame());
                   EXPECT_FALSE(dots->Pen()->Visible());
               }}});
}

// The XYZ series keep their colouring, frame and level settings; a palette
// the legend lists is built from the points read after those settings, as it
// was on the chart written out (with entries built from no points, the legend
// read 0 for every entry).
TEST(PublishedChartProperties, XYZSeriesKeepTheirSettingsAndTheirPalette) {
    const auto legendOf = [](TChart* c, TChartSeries* s) {
        auto picture = WhiteChartBitmap(400, 300);
        c->Draw(picture->Canvas(), TRect(0, 0, 400, 300));
        std::vector<std::string> items;
        for (int i = 0; i < s->CountLegendItems(); ++i) items.push_back(s->LegendString(i, ltsLeftValue).c_str());
        return items;
    };
    RunCases({{"surface",
               [](TForm* f, TChart* c) {
                   auto* s = AddSeries<TSurfaceSeries>(f, c, "Surface");
                   for (int z = 1; z <= 3; ++z)
                       for (int x = 1; x <= 3; ++x) s->AddXYZ(x, x * z, z);
                   s->SetTimesZOrder(5);
                   s->ZValues()->SetName("Depth");
                   s->SetStartColor(clRed);
                   s->SetMidColor(clLime);
                   s->SetEndColor(clBlue);
                   s->SetPaletteSteps(4);
                   s->SetPaletteStep(2);
                   s->SetLegendEvery(2);
                   s->SetIrregularGrid(true);
                   s->SetWireFrame(true);
                   s->SetSmoothPalette(true);
                   s->SetTransparency(40);
                   s->SideBrush()->SetStyle(bsSolid);
                   s->SideLines()->SetVisible(true);
               },
               [&](TChart* c) {
                   auto* s = SeriesOf<TSurfaceSeries>(c);
                   ASSERT_TRUE(s);
                   EXPECT_EQ(s->TimesZOrder(), 5);
                   EXPECT_EQ(s->ZValues()->Name(), "Depth");
                   EXPECT_EQ(s->StartColor(), clRed);
                   EXPECT_EQ(s->MidColor(), clLime);
                   EXPECT_EQ(s->EndColor(), clBlue);
                   EXPECT_EQ(s->PaletteSteps(), 4);
                   EXPECT_EQ(s->PaletteStep(), 2);
                   EXPECT_EQ(s->LegendEvery(), 2);
                   EXPECT_TRUE(s->IrregularGrid());
                   EXPECT_TRUE(s->WireFrame());
                   EXPECT_TRUE(s->SmoothPalette());
                   EXPECT_EQ(s->Transparency(), 40);
                   EXPECT_EQ(s->SideBrush()->Style(), bsSolid);
                   EXPECT_TRUE(s->SideLines()->Visible());
                   // The form stream holds no points: nothing to list.
                   if (s->Count() > 0) {
                       EXPECT_EQ(legendOf(c, s), (std::vector<std::string>{"7", "3"}));  // entries 1, 3, 5, 7
                   }
               }},
              // The style, read after the steps, empties the palette; the
              // use of the minimum, read after the style, builds it again.
              {"palette from a minimum",
               [](TForm* f, TChart* c) {
                   auto* s = AddSeries<TSurfaceSeries>(f, c, "Surface");
                   for (int z = 1; z <= 3; ++z)
                       for (int x = 1; x <= 3; ++x) s->AddXYZ(x, x * z, z);
                   s->SetPaletteStyle(psStrong);
                   s->SetUsePaletteMin(true);
                   s->SetPaletteMin(-1);
                   s->SetPaletteSteps(3);
               },
               [&](TChart* c) {
                   auto* s = SeriesOf<TSurfaceSeries>(c);
                   ASSERT_TRUE(s);
                   EXPECT_EQ(s->PaletteStyle(), psStrong);
                   EXPECT_TRUE(s->UsePaletteMin());
                   EXPECT_EQ(s->PaletteMin(), -1);
                   if (s->Count() > 0) {
                       EXPECT_EQ(legendOf(c, s), (std::vector<std::string>{"7", "3", "-1"}));
                   }
               }},
              {"water fall and contour",
               [](TForm* f, TChart* c) {
                   auto* w = AddSeries<TWaterFallSeries>(f, c, "WaterFall");
                   w->SetDotFrame(true);
                   w->WaterLines()->SetColor(clRed);
                   w->WaterLines()->SetVisible(false);
                   auto* s = AddSeries<TContourSeries>(f, c, "Contour");
                   s->SetColorEachPoint(false);
                   s->SetYPosition(4.5);
                   s->SetYPositionLevel(true);
                   s->Smoothing()->SetActive(true);
                   s->Smoothing()->SetInterpolate(true);
                   TContourLevel* a = s->Levels()->AddLevel();
                   a->SetUpToValue(2);
                   a->SetColor(clRed);
                   s->Levels()->AddLevel()->Pen()->SetWidth(3);
               },
               [](TChart* c) {
                   auto* w = SeriesOf<TWaterFallSeries>(c);
                   auto* s = SeriesOf<TContourSeries>(c, 1);
                   ASSERT_TRUE(w && s);
                   EXPECT_TRUE(w->DotFrame());
                   EXPECT_EQ(w->WaterLines()->Color(), clRed);
                   EXPECT_FALSE(w->WaterLines()->Visible());
                   EXPECT_FALSE(s->ColorEachPoint());
                   EXPECT_EQ(s->YPosition(), 4.5);
                   EXPECT_TRUE(s->YPositionLevel());
                   EXPECT_TRUE(s->Smoothing()->Active());
                   EXPECT_TRUE(s->Smoothing()->Interpolate());
                   EXPECT_FALSE(s->AutomaticLevels());
                   ASSERT_EQ(s->Levels()->Count(), 2);
                   EXPECT_EQ(s->Levels()->Get(0)->UpToValue(), 2);
                   EXPECT_EQ(s->Levels()->Get(0)->Color(), clRed);
                   EXPECT_FALSE(s->Levels()->Get(0)->HasOwnPen());
                   ASSERT_TRUE(s->Levels()->Get(1)->HasOwnPen());
                   EXPECT_EQ(s->Levels()->Get(1)->Pen()->Width(), 3);
               }}});
}
