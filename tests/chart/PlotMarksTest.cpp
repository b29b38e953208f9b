// Series marks: defaults, stored and automatic positions, hit testing,
// keeping clear of earlier marks, the text inside a box, drawing through
// the chart, and the per-point items in the component stream.
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotSeries.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include "support/ChartOnAForm.h"
#include "support/ComponentText.h"
#include "tests/support/ChartBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {
struct Text {
    std::string text;
    int x, y;
};

class RecordingCanvas : public TPlotCanvas3D {
public:
    std::vector<Text> texts;
    void TextOut(int x, int y, const AnsiString& text) override {
        texts.push_back({text.c_str(), x, y});
        TPlotCanvas3D::TextOut(x, y, text);
    }
    using TPlotCanvas3D::TextOut;
};

class Panel : public TCustomAxisPanel {
public:
    using TCustomAxisPanel::TCustomAxisPanel;
    void CalcWallsRect() override {
        RecalcWidthHeight(TRect(60, 20, 380, 260));
        CalcSize3DWalls();
    }
};

struct Fixture {
    std::unique_ptr<TBitmap> bitmap{new TBitmap()};
    std::unique_ptr<TComponent> owner{new TComponent(nullptr)};
    Panel* chart = new Panel(owner.get());
    RecordingCanvas& canvas = *new RecordingCanvas;   // the panel owns it
    TChartSeries* series = new TChartSeries(owner.get());
    TSeriesMarks* marks = series->Marks();
    Fixture() {
        bitmap->SetPixelFormat(pf24bit);
        bitmap->SetSize(400, 300);
        chart->SetView3D(false);
        chart->SetInternalCanvas(&canvas);
        canvas.SetUseBuffer(false);
        canvas.InitWindow(bitmap->Canvas(), chart->View3DOptions(), clWhite, false, TRect(0, 0, 400, 300));
        canvas.ResetState();
        chart->ChartBounds = TRect(0, 0, 400, 300);
        chart->AddSeries(series);
    }
    void Draw() {
        canvas.texts.clear();
        chart->InternalDraw(TRect(0, 0, 400, 300));
    }
};

TSeriesMarkPosition Box(int left, int top, int width, int height) {
    TSeriesMarkPosition p;
    p.TopLeft = TPoint{left, top};
    p.ArrowEnd = TPoint{left + width / 2, top + height};
    p.ArrowStart = p.ArrowEnd;
    p.Width = width;
    p.Height = height;
    return p;
}
}  // namespace

TEST(PlotMarks, NewMarksAreHiddenLabelsOnInfoTipColour) {
    TChartSeries s(nullptr);
    EXPECT_FALSE(s.Marks()->Visible());
    EXPECT_EQ(s.Marks()->Style(), smsLabel);
    EXPECT_EQ(s.Marks()->Color(), static_cast<TColor>(clInfoBk));
    EXPECT_EQ(s.Marks()->DrawEvery(), 1);
    ASSERT_NE(s.Marks()->Shadow(), nullptr);
    EXPECT_EQ(s.Marks()->Shadow()->Color(), static_cast<TColor>(0x808080));
    EXPECT_EQ(s.Marks()->Shadow()->Size(), 1);
    EXPECT_FALSE(s.Marks()->Symbol()->Visible());
    // A point's own box starts as the marks' box: colour and shadow, the
    // shadow's defaults too (so the stream stores no unchanged shadow).
    TMarksItem* item = s.Marks()->Item(2);
    EXPECT_EQ(s.Marks()->Items().Count(), 3);
    EXPECT_EQ(item->Color(), static_cast<TColor>(clInfoBk));
    EXPECT_EQ(item->Shadow()->Color(), static_cast<TColor>(0x808080));
    EXPECT_EQ(item->Shadow()->Size(), 1);
    EXPECT_FALSE(item->Shadow()->IsColorStored());
    EXPECT_FALSE(item->Shadow()->IsHorizSizeStored());
    EXPECT_FALSE(item->Shadow()->IsVertSizeStored());
}

TEST(PlotMarks, CustomPositionsStayAutomaticOnesFollowTheLayout) {
    Fixture f;
    TSeriesMarks* m = f.marks;
    TSeriesMarkPosition laidOut = Box(10, 10, 30, 12);
    TSeriesMarkPosition p = laidOut;
    m->UsePosition(2, p);   // a new entry is automatic and takes the layout
    ASSERT_NE(m->Positions().Get(2), nullptr);
    EXPECT_FALSE(m->Positions().Get(2)->IsCustom);
    EXPECT_EQ(m->Positions().Get(2)->TopLeft, laidOut.TopLeft);
    EXPECT_EQ(m->Positions().Get(0), nullptr);
    EXPECT_EQ(m->Positions().Get(9), nullptr);

    // The user drags it: the stored place wins on the next drawing.
    m->Positions().Get(2)->IsCustom = true;
    m->Positions().Get(2)->TopLeft = TPoint{100, 50};
    p = Box(12, 12, 30, 12);
    m->UsePosition(2, p);
    EXPECT_EQ(p.TopLeft, (TPoint{100, 50}));
    EXPECT_EQ(p.ArrowStart, laidOut.ArrowStart);   // the stored arrow start
    // With ArrowFixed the arrow keeps starting at the point.
    p = Box(12, 12, 30, 12);
    p.ArrowFixed = true;
    m->UsePosition(2, p);
    EXPECT_EQ(p.TopLeft, (TPoint{100, 50}));
    EXPECT_EQ(p.ArrowStart, Box(12, 12, 30, 12).ArrowStart);

    m->ResetPositions();
    p = Box(12, 12, 30, 12);
    m->UsePosition(2, p);
    EXPECT_EQ(p.TopLeft, (TPoint{12, 12}));
    EXPECT_EQ(m->Positions().Get(2)->TopLeft, (TPoint{12, 12}));
}

// A position put by a caller is a copy that stays where it was put; the
// entries before it stay empty, and Automatic lets it follow the layout again.
TEST(PlotMarks, PutPlacesACustomMarkAndAutomaticReleasesIt) {
    TChartSeries s(nullptr);
    TSeriesMarks* m = s.Marks();
    TSeriesMarksPositions& list = m->Positions();
    EXPECT_FALSE(list.ExistCustom());
    TSeriesMarkPosition put = Box(100, 50, 30, 12);
    put.ArrowStart = TPoint{7, 8};
    list.Put(5, put);
    ASSERT_EQ(list.Count(), 6);
    for (int t : {0, 1, 2, 3, 4, 9}) EXPECT_EQ(list.Get(t), nullptr) << t;
    ASSERT_NE(list.Get(5), nullptr);
    EXPECT_NE(list.Get(5), &put);
    EXPECT_TRUE(list.Get(5)->IsCustom);
    EXPECT_EQ(list.Get(5)->Bounds(), put.Bounds());
    EXPECT_EQ(list.Get(5)->ArrowStart, put.ArrowStart);
    EXPECT_EQ(list.Get(5)->ArrowEnd, put.ArrowEnd);
    EXPECT_TRUE(list.ExistCustom());

    // The next drawing takes the place put, not the layout's.
    TSeriesMarkPosition p = Box(10, 10, 30, 12);
    m->UsePosition(5, p);
    EXPECT_EQ(p.TopLeft, put.TopLeft);

    // Put over an automatic entry makes it custom too.
    p = Box(10, 10, 30, 12);
    m->UsePosition(2, p);
    EXPECT_FALSE(list.Get(2)->IsCustom);
    list.Put(2, Box(1, 2, 3, 4));
    EXPECT_TRUE(list.Get(2)->IsCustom);
    EXPECT_EQ(list.Get(2)->TopLeft, (TPoint{1, 2}));

    list.Automatic(5);
    list.Automatic(2);
    list.Automatic(9);   // beyond the list: nothing
    EXPECT_FALSE(list.ExistCustom());
    EXPECT_EQ(list.Count(), 6);
    p = Box(10, 10, 30, 12);
    m->UsePosition(5, p);
    EXPECT_EQ(p.TopLeft, (TPoint{10, 10}));
    EXPECT_EQ(list.Get(5)->TopLeft, (TPoint{10, 10}));
}

TEST(PlotMarks, ClickedPrefersTheHigherIndexAndHonoursDrawEvery) {
    struct Case {
        int drawEvery;
        int expected;
    };
    // Marks 1, 2 and 3 overlap at (15, 15); DrawEvery below 1 counts as 1.
    for (const Case& c : {Case{1, 3}, Case{2, 2}, Case{0, 3}, Case{-3, 3}}) {
        Fixture f;
        for (int t = 1; t <= 3; ++t) {
            TSeriesMarkPosition p = Box(10, 10, 20, 10);
            f.marks->UsePosition(t, p);
        }
        f.marks->SetDrawEvery(c.drawEvery);
        EXPECT_EQ(f.marks->Clicked(15, 15), c.expected) << c.drawEvery;
        EXPECT_EQ(f.marks->Clicked(50, 50), -1);
    }
}

TEST(PlotMarks, AntiOverlapMovesAMarkOffItsNeighbourByTheExtendedBox) {
    Fixture f;
    TSeriesMarks* m = f.marks;
    // The frame pen (width 1) and the shadow (1) extend the box.
    const int extended = 12 + 1 + 1;
    TSeriesMarkPosition first = Box(10, 10, 30, 12);
    m->UsePosition(0, first);
    TSeriesMarkPosition same = Box(10, 10, 30, 12);
    m->AntiOverlap(0, 1, same);
    EXPECT_EQ(same.TopLeft.y, 10 + extended);   // equal tops: it goes under
    EXPECT_EQ(same.ArrowEnd.y, Box(10, 10, 30, 12).ArrowEnd.y + extended);
    TSeriesMarkPosition higher = Box(10, 5, 30, 12);
    m->AntiOverlap(0, 1, higher);
    EXPECT_EQ(higher.TopLeft.y, 5 - (5 + extended - 10));   // moves up over it
    TSeriesMarkPosition clear = Box(45, 10, 30, 12);
    m->AntiOverlap(0, 1, clear);
    EXPECT_EQ(clear.TopLeft.y, 10);
    // A shadow to the left widens the compared area to the left.
    TSeriesMarkPosition left = Box(42, 10, 30, 12);
    m->AntiOverlap(0, 1, left);
    EXPECT_EQ(left.TopLeft.y, 10);
    m->Shadow()->SetHorizSize(-5);
    m->AntiOverlap(0, 1, left);
    EXPECT_NE(left.TopLeft.y, 10);
}

TEST(PlotMarks, TextLinesInTheBoxWholeAndCentred) {
    Fixture f;
    f.canvas.AssignFont(f.marks->Font());
    const int h = f.canvas.GetFontHeight();
    const std::string longLine(300, 'x');
    const AnsiString text = AnsiString("one\rtwo\r") + AnsiString(longLine.c_str());
    const TRect r(20, 30, 120, 30 + 3 * h);
    f.marks->DrawText(r, text);
    ASSERT_EQ(f.canvas.texts.size(), 3u);
    const int pen = f.marks->Pen()->Width();   // a visible frame pushes the text down
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.canvas.texts[i].x, 70);
        EXPECT_EQ(f.canvas.texts[i].y, r.Top + i * h + pen);
    }
    EXPECT_EQ(f.canvas.texts[2].text, longLine);   // not cut at 255 characters
}

TEST(PlotMarks, ChartDrawsEveryNthMarkAboveItsPoint) {
    for (int drawEvery : {1, 2, 0}) {
        Fixture f;
        for (int t = 0; t < 4; ++t) f.series->Add(t + 1, ("P" + std::to_string(t)).c_str());
        f.chart->BottomAxis()->SetLabelStyle(talValue);   // not the point labels
        f.marks->SetVisible(true);
        f.marks->SetDrawEvery(drawEvery);
        f.Draw();
        std::vector<std::string> drawn;
        for (const Text& t : f.canvas.texts)
            if (t.text[0] == 'P') drawn.push_back(t.text);
        const std::vector<std::string> expected =
            drawEvery == 2 ? std::vector<std::string>{"P0", "P2"} : std::vector<std::string>{"P0", "P1", "P2", "P3"};
        EXPECT_EQ(drawn, expected) << drawEvery;
        // Each box sits centred over its point, its bottom on the point.
        TSeriesMarkPosition* p = f.marks->Positions().Get(0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->ArrowStart, (TPoint{f.series->CalcXPos(0), f.series->CalcYPos(0)}));
        EXPECT_EQ(p->TopLeft.x, p->ArrowStart.x - p->Width / 2);
        EXPECT_EQ(p->TopLeft.y + p->Height - 1, p->ArrowStart.y);
    }
}

namespace {
struct StreamedChart {
    std::unique_ptr<TForm> form{new TForm(nullptr)};
    TCustomAxisPanel* chart = new TCustomAxisPanel(form.get());
    TChartSeries* series = new TChartSeries(form.get());
    StreamedChart() {
        RegisterClasses({TCustomAxisPanel::StaticClass(), TChartSeries::StaticClass()});
        static_cast<TComponent*>(form.get())->SetName("MarksForm");
        static_cast<TComponent*>(chart)->SetName("Chart1");
        chart->SetParent(form.get());
        series->SetName("S1");
        chart->AddSeries(series);
        for (int t = 0; t < 5; ++t) series->Add(t);
        series->DataIsManual = true;
        series->Marks()->Item(3)->Text()->Add("three");
        series->Marks()->Item(3)->SetColor(clRed);
    }
};
}  // namespace

TEST(PlotMarks, ItemsRoundTripThroughTheStreamWhileThePointsLoad) {
    StreamedChart o;
    ASSERT_EQ(o.series->GetMarkText(3), "three");
    const std::string text = ComponentToText(o.form.get());
    EXPECT_NE(text.find("Marks.Items = {"), std::string::npos) << text;
    TForm copy(nullptr);
    ComponentFromText(text, &copy);
    auto* s = dynamic_cast<TChartSeries*>(copy.FindComponent("S1"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Count(), 5);
    EXPECT_EQ(s->Marks()->Items().Count(), 4);   // the missing items are written too
    ASSERT_NE(s->Marks()->Items().Get(3), nullptr);
    EXPECT_EQ(s->Marks()->Items().Get(3)->Color(), clRed);
    EXPECT_EQ(s->GetMarkText(3), "three");
    EXPECT_FALSE(s->Marks()->ItemsLoading);
    // After loading, clearing the points clears the items again.
    s->Clear();
    EXPECT_EQ(s->Marks()->Items().Count(), 0);
}

TEST(PlotMarks, AnItemCountTheBytesCannotHoldIsRefused) {
    StreamedChart o;
    std::string text = ComponentToText(o.form.get());
    const size_t at = text.find("Marks.Items = {");
    ASSERT_NE(at, std::string::npos);
    const size_t hex = text.find_first_of("0123456789ABCDEF", at + 15);
    text.replace(hex, 8, "FFFFFF7F");   // 2^31 - 1 items
    TForm copy(nullptr);
    EXPECT_THROW(ComponentFromText(text, &copy), EReadError);
}

TEST(PlotMarks, TheCalloutArrowRunsFromThePointToTheBox) {
    Fixture f;
    f.series->Add(1);
    f.Draw();   // the scales and the canvas state of a drawing
    EXPECT_FALSE(f.marks->HasCallout());
    f.marks->Arrow()->SetColor(clRed);   // reading the arrow makes the callout
    ASSERT_TRUE(f.marks->HasCallout());
    f.marks->Callout()->SetVisible(false);   // no marker at the point
    TSeriesMarkPosition p = Box(80, 100, 40, 16);
    p.ArrowStart = TPoint{100, 200};
    f.marks->InternalDraw(0, clBlue, "A", p);
    int red = 0;
    for (int y = 120; y < 200; ++y) red += f.bitmap->Canvas()->Pixels(100, y) == clRed;
    EXPECT_GT(red, 60);
    EXPECT_NE(f.bitmap->Canvas()->Pixels(110, 160), clRed);
    // Copies of the marks take the callout; a source without one frees it.
    TChartSeries other(nullptr);
    other.Marks()->Assign(f.marks);
    ASSERT_TRUE(other.Marks()->HasCallout());
    EXPECT_EQ(other.Marks()->Arrow()->Color(), clRed);
    TChartSeries plain(nullptr);
    other.Marks()->Assign(plain.Marks());
    EXPECT_FALSE(other.Marks()->HasCallout());
}

// Rectangles in failure messages.
void PrintTo(const TRect& r, std::ostream* os) {
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {
// The marks of a one-point series drawn with a lime box turned by Angle, and
// the picture read back.
struct TurnedMark {
    std::vector<TColor> picture;
    TRect box{400, 300, -1, -1};   // around the lime pixels
};

TurnedMark DrawTurnedMark(int angle) {
    Fixture f;
    f.series->Add(5, "Turned");
    f.chart->BottomAxis()->SetLabelStyle(talValue);
    f.marks->SetVisible(true);
    f.marks->SetBackColor(clLime);
    f.marks->SetAngle(angle);
    f.Draw();
    TurnedMark m;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const TColor c = f.bitmap->Canvas()->Pixels(x, y);
            m.picture.push_back(c);
            if (c != clLime) continue;
            m.box = TRect(std::min<int>(m.box.Left, x), std::min<int>(m.box.Top, y), std::max<int>(m.box.Right, x + 1),
                          std::max<int>(m.box.Bottom, y + 1));
        }
    return m;
}
}  // namespace

// A negative angle turns box and text the same way round as the angle 360
// degrees above it: the pictures are the same, and the box is turned.
TEST(PlotMarks, ANegativeAngleTurnsBoxAndTextAsItsPositiveTwin) {
    const TurnedMark flat = DrawTurnedMark(0);
    ASSERT_GT(flat.box.Width(), flat.box.Height()) << "the unturned box is wider than tall";
    for (const auto& [negative, positive] : {std::pair{-90, 270}, std::pair{-45, 315}, std::pair{-270, 90},
                                            std::pair{-420, 300}}) {
        const TurnedMark a = DrawTurnedMark(negative), b = DrawTurnedMark(positive);
        EXPECT_NE(a.box, flat.box) << negative << ": the box is turned";
        EXPECT_EQ(a.box, b.box) << negative << " and " << positive;
        EXPECT_TRUE(a.picture == b.picture) << negative << " and " << positive << " draw the same picture";
    }
}

// A turned mark text in a gradient font shows its glyphs in the gradient's
// colour, as the unturned one does, and its transparent shadow is blended
// over the whole text.
TEST(PlotMarks, ATurnedTextPaintsItsGradientAndBlendsItsShadowWhole) {
    // One transparent mark "5" turned by the angle; its 20 pt font is returned.
    auto turnedMark = [](Fixture& f, int angle) {
        f.series->Add(5, "5");
        f.chart->BottomAxis()->SetLabelStyle(talValue);
        f.marks->SetVisible(true);
        f.marks->SetTransparent(true);
        f.marks->SetAngle(angle);
        TPlotFont* font = f.marks->Font();
        font->SetSize(20);
        return font;
    };
    auto draw = [&](int angle, bool gradient) {
        Fixture f;
        TPlotFont* font = turnedMark(f, angle);
        font->SetColor(clLime);
        if (gradient) {
            font->Gradient()->SetVisible(true);
            font->Gradient()->SetStartColor(clLime);
            font->Gradient()->SetEndColor(clLime);
        }
        f.Draw();
        int lime = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) lime += f.bitmap->Canvas()->Pixels(x, y) == clLime;
        return lime;
    };
    for (int angle : {0, 90, 270, 45}) {
        const int plain = draw(angle, false);
        ASSERT_GT(plain, 30) << angle;
        // The gradient fills the glyphs' whole outline; plain text is
        // smoothed, so fewer of its pixels are the pure colour.
        EXPECT_GE(draw(angle, true), plain) << "angle " << angle << ": the glyphs are painted";
    }
    // A half transparent red shadow: none of its pixels stays pure red.
    for (int angle : {0, 90, 270, 45}) {
        Fixture f;
        TPlotFont* font = turnedMark(f, angle);
        font->Shadow()->SetColor(clRed);
        font->Shadow()->SetSize(4);
        font->Shadow()->SetTransparency(50);
        f.Draw();
        int red = 0, reddish = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                const TRGB p = RGBValue(f.bitmap->Canvas()->Pixels(x, y));
                red += p.Red == 255 && p.Green == 0 && p.Blue == 0;
                reddish += p.Red > p.Green + 60;
            }
        EXPECT_GT(reddish, 20) << "angle " << angle << ": the shadow shows";
        EXPECT_EQ(red, 0) << "angle " << angle << ": the shadow is blended everywhere";
    }
}

// Clearing the points' own boxes repaints the chart: the marks show their
// own look again at once, not the cleared items' texts.
class PlotMarksOnAForm : public ChartOnAForm {};

TEST_F(PlotMarksOnAForm, ClearingTheItemsRepaintsTheMarks) {
    TChart* chart = NewChartOnForm();
    chart->SetView3D(false);
    auto* s = new TLineSeries(chart);
    chart->AddSeries(s);
    for (int t = 0; t < 3; ++t) s->Add(10 + 5 * t, ("P" + std::to_string(t)).c_str());
    s->Marks()->SetVisible(true);
    FForm->Show();
    Settle();
    TBitmap without;
    GrabChart(chart, without);
    s->Marks()->Item(1)->Text()->Add("own text");
    s->Marks()->Item(1)->SetColor(clLime);
    Settle();
    TBitmap with;
    GrabChart(chart, with);
    ASSERT_GT(CountColor(with.Canvas(), TRect(0, 0, 400, 300), clLime), 20) << "the item's box is shown";
    s->Marks()->Items().Clear();
    Settle();
    TBitmap cleared;
    GrabChart(chart, cleared);
    EXPECT_EQ(CountColor(cleared.Canvas(), TRect(0, 0, 400, 300), clLime), 0);
    EXPECT_TRUE(BitmapPicture(&cleared) == BitmapPicture(&without));
}

// A tagged mark of two lines gets a box that holds both: no text of it is
// written below the box.
TEST_F(PlotMarksOnAForm, ATaggedMarkOfTwoLinesFitsItsBox) {
    TChart* chart = NewChartOnForm();
    chart->SetView3D(false);
    auto* s = new TLineSeries(chart);
    chart->AddSeries(s);
    s->SetSeriesColor(clRed);
    for (int t = 0; t < 3; ++t) s->Add(10 + 5 * t, ("P" + std::to_string(t)).c_str());
    TSeriesMarks* marks = s->Marks();
    marks->SetVisible(true);
    marks->SetStyle(smsLabelValue);
    marks->SetMultiLine(true);
    marks->SetTextFormat(ttfHtml);
    marks->Arrow()->SetVisible(false);
    FForm->Show();
    Settle();
    TBitmap seen;
    GrabChart(chart, seen);
    TSeriesMarkPosition* p = marks->Positions().Get(1);
    ASSERT_NE(p, nullptr);
    const TRect box = p->Bounds();
    // Text ink is dark; the chart's face, grid and the red line are not.
    auto ink = [&](const TRect& r) {
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) {
                const TColor c = seen.Canvas()->Pixels(x, y);
                n += (c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60;
            }
        return n;
    };
    // Below the box, down to its point: no ink of the mark's text.
    EXPECT_EQ(ink(TRect(box.Left + 1, box.Bottom + 1, box.Right - 1, p->ArrowStart.y - 1)), 0)
        << box.Bottom << " " << p->ArrowStart.y;
}
