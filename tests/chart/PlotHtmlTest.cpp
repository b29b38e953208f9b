// Tagged chart texts: the runs a text makes (recorded in order), fonts and
// colours, line breaks, extents, and texts that are malformed.
#include "chart/engine/PlotHtml.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotSeries.h"
#include "tests/support/ChartBitmap.h"
#include "support/ChartOnAForm.h"
#include "platform/gdi/WinGdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {
struct RunRecord {
    int x, y;
    AnsiString text;
    TFontStyles style;
    TColor color;
    int size;
};

// Draws into a bitmap and records every text run with the font in force.
class RecordingCanvas : public TPlotCanvas3D {
public:
    RecordingCanvas() {
        target.SetSize(300, 200);
        SetUseBuffer(false);
        InitWindow(target.Canvas(), nullptr, clWhite, false, TRect(0, 0, 300, 200));
        ResetState();
    }
    void TextOut(int x, int y, const AnsiString& text) override {
        runs.push_back({x, y, text, Font()->Style(), Font()->Color(), Font()->Size()});
        TPlotCanvas3D::TextOut(x, y, text);
    }
    TBitmap target;
    std::vector<RunRecord> runs;
};
}  // namespace

TEST(PlotHtml, StyledRunsOnOneLine) {
    RecordingCanvas c;
    HtmlTextOut(&c, 10, 5, "a<B>b</B>c");
    ASSERT_EQ(c.runs.size(), 3u);
    EXPECT_EQ(c.runs[0].text, "a");
    EXPECT_FALSE(c.runs[0].style.Contains(fsBold));
    EXPECT_TRUE(c.runs[1].style.Contains(fsBold));
    EXPECT_FALSE(c.runs[2].style.Contains(fsBold));
    EXPECT_EQ(c.runs[0].x, 10);
    EXPECT_LT(c.runs[0].x, c.runs[1].x);
    EXPECT_LT(c.runs[1].x, c.runs[2].x);
    EXPECT_EQ(c.runs[0].y, c.runs[2].y);
    EXPECT_EQ(c.runs[0].y, 5);  // the first line starts with the font's height
}

TEST(PlotHtml, EntitiesBreaksAndExtent) {
    RecordingCanvas c;
    HtmlTextOut(&c, 10, 0, "a&lt;b &LT; c&amp;&quot;");
    ASSERT_EQ(c.runs.size(), 1u);
    EXPECT_EQ(c.runs[0].text, "a<b &LT; c&\"");

    RecordingCanvas b;
    const int h = b.GetFontHeight();
    HtmlTextOut(&b, 10, 0, "first<BR>second");
    ASSERT_EQ(b.runs.size(), 2u);
    EXPECT_EQ(b.runs[1].x, 10);
    EXPECT_EQ(b.runs[1].y - b.runs[0].y, 2 * h);  // one height for the break, one for the new line

    RecordingCanvas m;
    const TSize extent = HtmlTextExtent(&m, "wide text<BR>x");
    EXPECT_TRUE(m.runs.empty());  // measuring writes nothing
    EXPECT_EQ(extent.cx, m.TextWidth("wide text"));
    // Down to the second line's foot: its top (two heights lower, as drawn)
    // and its height.
    const int fh = m.GetFontHeight();
    EXPECT_EQ(extent.cy, 2 * fh + std::max(fh, m.TextHeight("x")));
    const TSize one = HtmlTextExtent(&m, "wide text");
    EXPECT_EQ(one.cy, std::max(fh, m.TextHeight("wide text")));
}

TEST(PlotHtml, FontTagsPushAndPop) {
    RecordingCanvas c;
    HtmlTextOut(&c, 0, 0, "<FONT COLOR=#FF0000 size=12>red</FONT>plain<H1>big</>after");
    ASSERT_EQ(c.runs.size(), 4u);
    EXPECT_EQ(c.runs[0].color, clRed);
    EXPECT_EQ(c.runs[0].size, 12);
    EXPECT_EQ(c.runs[1].color, clBlack);
    EXPECT_EQ(c.runs[1].size, GetDefaultFontSize);
    EXPECT_EQ(c.runs[2].size, 48);
    EXPECT_EQ(c.runs[3].size, GetDefaultFontSize);

    RecordingCanvas s;
    HtmlTextOut(&s, 0, 0, "<B><I><FONT SIZE=+2>x</FONT>y");
    ASSERT_EQ(s.runs.size(), 2u);
    EXPECT_EQ(s.runs[0].size, GetDefaultFontSize + 2);
    EXPECT_EQ(s.runs[1].size, GetDefaultFontSize);
    EXPECT_TRUE(s.runs[1].style.Contains(fsBold));
    EXPECT_TRUE(s.runs[1].style.Contains(fsItalic));

    // A font name with a space, and a closing </> that pops the tag stack.
    RecordingCanvas n;
    HtmlTextOut(&n, 0, 0, "<U>u</>n<FONT name=Courier New color=BLUE>c");
    ASSERT_EQ(n.runs.size(), 3u);
    EXPECT_TRUE(n.runs[0].style.Contains(fsUnderline));
    EXPECT_FALSE(n.runs[1].style.Contains(fsUnderline));
    EXPECT_EQ(n.runs[2].color, clBlue);
    EXPECT_EQ(n.Font()->Name(), "Courier New");
}

TEST(PlotHtml, MalformedTextsEndTheCall) {
    // A closing tag with nothing open does nothing.
    RecordingCanvas c;
    EXPECT_NO_THROW(HtmlTextOut(&c, 0, 0, "</></B><FONT size=11>t"));
    ASSERT_EQ(c.runs.size(), 1u);
    EXPECT_EQ(c.runs[0].size, 11);

    // A tag never closed, an attribute or weight that names nothing end the
    // call; runs drawn before stay.
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {"ok<B", "Missing > at B"},
        {"ok<FONT STYLE=odd>t", "Unknown field in FONT: STYLE"},
        {"ok<FONT size=11 WEIGHT=heavy>t", "Unknown field in FONT WEIGHT=heavy"},
    };
    for (const Case& k : cases) {
        RecordingCanvas u;
        try {
            HtmlTextOut(&u, 0, 0, k.text);
            ADD_FAILURE() << "no exception for " << k.text;
        } catch (const HtmlParserException& e) {
            EXPECT_EQ(e.Message, k.message);
        }
        EXPECT_EQ(u.runs.size(), 1u) << k.text;
    }
    // A colour no rule knows goes to the platform's conversion, which refuses it.
    RecordingCanvas v;
    EXPECT_THROW(HtmlTextOut(&v, 0, 0, "<FONT COLOR=#XYZ123>t"), EConvertError);
    EXPECT_TRUE(v.runs.empty());
}

TEST(PlotHtml, StacksBelongToOneCall) {
    RecordingCanvas c;
    HtmlTextOut(&c, 0, 0, "<FONT size=20>left open");
    c.ResetState();
    HtmlTextOut(&c, 0, 0, "</FONT>next");  // nothing of the first text to pop
    EXPECT_EQ(c.runs.back().size, GetDefaultFontSize);
}

TEST(PlotHtml, ImagesWithoutHooksShowThePlaceholder) {
    RecordingCanvas c;
    HtmlTextOut(&c, 0, 0, "<IMG SRC=\"chart.png\" WIDTH=20 HEIGHT=10>");
    EXPECT_EQ(c.target.Canvas()->Pixels(0, 0), clRed);     // frame and cross in red
    EXPECT_EQ(c.target.Canvas()->Pixels(5, 3), clWhite);   // white inside
    EXPECT_EQ(c.target.Canvas()->Pixels(25, 5), clWhite);  // nothing beyond
    RecordingCanvas none;
    HtmlTextOut(&none, 0, 0, "<IMG WIDTH=20>");  // no source: nothing
    EXPECT_EQ(none.target.Canvas()->Pixels(0, 0), clWhite);
}

// A huge size in a text (or one stepped past the integer range) is drawn at
// the capped font size, rasterising only what falls on the canvas.
TEST(PlotHtml, HugeFontSizesAreCappedWhereFontsAreRealised) {
    for (const char* text : {"<FONT SIZE=100000>red", "<FONT SIZE=+2147483647>red<BIG>x", "<FONT SIZE=-2147483647>red"}) {
        RecordingCanvas c;
        GetRealisedFontCacheInfo(true);
        HtmlTextOut(&c, 10, 5, text);
        const TSize extent = HtmlTextExtent(&c, text);
        EXPECT_LE(extent.cy, kMaxFontEmPixels * 5 / 4) << text;
        EXPECT_LE(extent.cx, kMaxFontEmPixels * 4) << text;
        const RealisedFontCacheInfo info = GetRealisedFontCacheInfo();
        EXPECT_LE(info.largestEm, kMaxFontEmPixels) << text;
        EXPECT_LE(info.glyphBytes, kMaxGlyphCacheBytes) << text;
    }
}

// A picture whose address fails is asked for once per text: every later
// drawing of that text shows its placeholder at once. Another text, or a
// reload, asks again.
TEST(PlotHtml, APictureThatFailedIsNotAskedForAgainByTheSameText) {
    std::vector<std::string> asked;
    GraphicFileExtension = [](const AnsiString&) -> TGraphic* { return new TBitmap; };
    GraphicDownload = [&](const AnsiString& source, TMemoryStream*) {
        asked.push_back(source.str());
        return 12002;   // timed out
    };
    const AnsiString text = "Pump <IMG SRC=\"http://192.0.2.1/a.bmp\" WIDTH=20 HEIGHT=10> on";
    for (int t = 0; t < 3; ++t) {
        RecordingCanvas c;
        HtmlTextExtent(&c, text);
        HtmlTextOut(&c, 0, 0, text);
        EXPECT_EQ(c.target.Canvas()->Pixels(c.runs[0].x + c.TextWidth("Pump "), 1), clRed) << "the placeholder";
    }
    EXPECT_EQ(asked.size(), 1u);
    RecordingCanvas c;
    HtmlTextOut(&c, 0, 0, text + "!");
    EXPECT_EQ(asked.size(), 2u);
    HtmlReloadPictures();
    HtmlTextOut(&c, 0, 0, text);
    EXPECT_EQ(asked.size(), 3u);
    HtmlTextOut(&c, 0, 0, text);
    EXPECT_EQ(asked.size(), 3u);
    HtmlReloadPictures();
    GraphicFileExtension = nullptr;
    GraphicDownload = nullptr;
}

// A chart whose tagged texts cannot be read (a "<" with no ">", an unknown
// font field) still draws: such a text is shown and measured as typed.
namespace {
struct FixedMarkText : TObject {
    AnsiString Text;
    void Get(TChartSeries*, int, AnsiString& text) { text = Text; }
};
}  // namespace

TEST(PlotHtml, AnUnreadableChartTextIsShownAsTyped) {
    struct Case {
        const char* where;
        const char* text;
    };
    const Case cases[] = {{"title", "T < 5 and more"}, {"legend", "a < b"}, {"marks", "<FONT SHADE=1>x</FONT>"}};
    for (const Case& c : cases) {
        FixedMarkText marks;
        ChartOnBitmap f(false, 400, 300);
        TChart* chart = f.chart.get();
        auto* s = new TLineSeries(chart);
        chart->AddSeries(s);
        s->SetSeriesColor(clRed);
        for (int i = 0; i <= 5; ++i) s->AddXY(i, i * i);
        const std::string where = c.where;
        if (where == "title") {
            chart->Title()->SetTextFormat(ttfHtml);
            chart->Title()->Text()->Clear();
            chart->Title()->Text()->Add(c.text);
        } else if (where == "legend") {
            chart->Legend()->SetTextFormat(ttfHtml);
            s->SetTitle(c.text);
        } else {
            s->Marks()->SetVisible(true);
            s->Marks()->SetTextFormat(ttfHtml);
            marks.Text = c.text;
            s->OnGetMarkText = TSeriesOnGetMarkText(&marks, &FixedMarkText::Get);
        }
        EXPECT_NO_THROW(RenderChart(chart, f.target.get())) << c.where;
        EXPECT_GT(CountColor(f.target->Canvas(), TRect(0, 0, 400, 300), clRed), 20) << c.where << ": the line is drawn";
    }
}

// A title shown as typed looks as the same text does in the plain format: the
// line ends the title passes along draw nothing.
TEST(PlotHtml, AnUnreadableTitleShowsNoLineEndGlyphs) {
    auto titlePicture = [](TTextFormat format, std::initializer_list<const char*> lines) {
        auto f = std::make_unique<ChartOnBitmap>(false, 400, 300);
        TChart* chart = f->chart.get();
        chart->Title()->SetTextFormat(format);
        chart->Title()->Text()->Clear();
        for (const char* line : lines) chart->Title()->Text()->Add(line);
        RenderChart(chart, f->target.get());
        return f;
    };
    auto tagged = titlePicture(ttfHtml, {"<B>T</B> < 5"});
    auto plain = titlePicture(ttfNormal, {"<B>T</B> < 5"});
    int differ = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 400; ++x)
            differ += tagged->target->Canvas()->Pixels(x, y) != plain->target->Canvas()->Pixels(x, y);
    EXPECT_EQ(differ, 0);

    // Lines of such a text stand one under the other, as typed.
    ChartOnBitmap f(false, 400, 300);
    RenderChart(f.chart.get(), f.target.get());
    auto* canvas = f.chart->Canvas3D();
    canvas->AssignFont(f.chart->Title()->Font());
    const TSize one = ChartHtmlTextExtent(canvas, "a < b");
    const TSize two = ChartHtmlTextExtent(canvas, "a < b\r\na < b\r\n");
    EXPECT_EQ(two.cx, one.cx);
    EXPECT_EQ(two.cy, 2 * one.cy);
}

// A tagged text whose run holds line ends (a title's lines, a multi-line
// mark's separators) breaks its lines there: the line ends draw nothing, and
// the next part starts at the left, one line lower, as after a run's final
// line end.
class PlotHtmlOnAForm : public ChartOnAForm {};

TEST_F(PlotHtmlOnAForm, LineEndsInsideARunBreakTheLine) {
    TChart* chart = NewChartOnForm();
    chart->SetView3D(false);
    chart->Title()->SetVisible(true);
    chart->Title()->SetTextFormat(ttfHtml);
    FForm->Show();
    auto titleBand = [&](std::initializer_list<const char*> lines) {
        chart->Title()->Text()->Clear();
        for (const char* line : lines) chart->Title()->Text()->Add(line);
        Settle();
        TBitmap seen;
        GrabChart(chart, seen);
        std::vector<TColor> band;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < chart->Width(); ++x) band.push_back(seen.Canvas()->Pixels(x, y));
        return band;
    };
    // The second line carries a tag, so the title's line end ends a run there
    // (the first line is the wider, as typed and as shown).
    const std::vector<TColor> tagged = titleBand({"the first line of a title", "<B></B>2nd"});
    const std::vector<TColor> plain = titleBand({"the first line of a title", "2nd"});
    int differ = 0, first = -1;
    for (size_t i = 0; i < plain.size(); ++i) if (plain[i] != tagged[i]) { if (first < 0) first = (int)i; ++differ; }
    EXPECT_EQ(differ, 0) << "first at " << first % 400 << "," << first / 400;

    RecordingCanvas c;
    const int h = c.GetFontHeight();
    HtmlTextOut(&c, 10, 0, AnsiString("L1") + "\r" + "15" + "\n" + "x" + "\r\n" + "y");
    ASSERT_EQ(c.runs.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c.runs[i].x, 10) << i;
        EXPECT_EQ(c.runs[i].y, i * h) << i;
    }
    EXPECT_EQ(c.runs[0].text, "L1");
    EXPECT_EQ(c.runs[3].text, "y");
}
