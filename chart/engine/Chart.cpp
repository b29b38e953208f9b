// Chart: the chart component with its titles, walls and legend; registries,
// palettes and themes of the chart unit.
#include "chart/engine/Chart.h"

#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotGalleryChart.h"
#include "chart/engine/PlotHtml.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/TypInfoWithdraw.h"

#include <algorithm>
#include <memory>
#include <vector>
#include <cstdlib>

// Implements the chart on top of its axis panel: registries of series and tool classes, the walls,
// titles and legend around the plot, mouse dispatch, and the creation, copying and replacing of
// series. Drawing passes ChartRect along: a title or legend without a custom position places
// itself in the current rectangle and, for a legend if so set, shrinks it for what comes next, so
// the drawing order decides the layout. The chart owns its titles, walls and legend. The two
// global registries live from first use until ChartFinalization.
TPlotSeriesTypes* PlotSeriesTypes = nullptr;
TPlotToolTypes* PlotToolTypes = nullptr;
TClass PlotPageNumToolClass = nullptr;

KW_IMPLEMENT_CLASS(TPlotDragObject)
void TPlotDragObject::DescribeClass(TClassBuilder<TPlotDragObject>&) {}
TCursor TPlotDragObject::GetDragCursor(bool Accepted, int, int) const { return Accepted ? crPlotHand : crNoDrop; }
TPlotThemeSelectorHook PlotThemeSelectorHook;

namespace {
// Registration may come before the chart unit's start-up in tests and tools:
// the lists are made on first use as well.
TPlotSeriesTypes& SeriesTypes() {
    if (!PlotSeriesTypes) PlotSeriesTypes = new TPlotSeriesTypes;
    return *PlotSeriesTypes;
}
TPlotToolTypes& ToolTypes() {
    if (!PlotToolTypes) PlotToolTypes = new TPlotToolTypes;
    return *PlotToolTypes;
}
}  // namespace

// One series class can have several entries, one for each function it was registered with. Only
// the entry without a function stands for the plain series type, so the others are passed over.
TPlotSeriesType* TPlotSeriesTypes::Find(TClass SeriesClass) const {
    for (TPlotSeriesType* t : FItems)
        if (t->SeriesClass == SeriesClass && !t->FunctionClass) return t;
    return nullptr;
}
// The list owns its entries, so the entry is freed before its slot goes. An index outside the
// list, negative ones included, makes at() throw before anything is changed.
void TPlotSeriesTypes::Delete(int Index) {
    delete FItems.at(static_cast<size_t>(Index));
    FItems.erase(FItems.begin() + Index);
}
void TPlotSeriesTypes::Clear() {
    for (TPlotSeriesType* t : FItems) delete t;
    FItems.clear();
}

int TPlotToolTypes::IndexOf(TClass Class) const {
    for (int t = 0; t < Count(); ++t)
        if (FItems[static_cast<size_t>(t)] == Class) return t;
    return -1;
}

// The common path of the registration functions below: a plain series comes with a null function
// class, a plain function with a null series class. The two texts are kept as pointers, not
// copied, so the strings have to outlive the entry.
void RegisterPlotSeriesFunction(TClass SeriesClass, TClass FunctionClass, const AnsiString* Description,
                                const AnsiString* GalleryPage, int NumGallerySeries) {
    if (SeriesClass) RegisterClass(SeriesClass);
    if (FunctionClass) RegisterClass(FunctionClass);
    TPlotSeriesTypes& types = SeriesTypes();
    // The pair of classes is the key. Registering a pair again returns here and leaves the first
    // entry's texts and gallery count as they were.
    for (int t = 0; t < types.Count(); ++t)
        if (types[t]->SeriesClass == SeriesClass && types[t]->FunctionClass == FunctionClass) return;
    auto* entry = new TPlotSeriesType;
    entry->SeriesClass = SeriesClass;
    entry->FunctionClass = FunctionClass;
    entry->Description = Description;
    entry->GalleryPage = GalleryPage;
    entry->NumGallerySeries = NumGallerySeries;
    types.Add(entry);
}

void RegisterPlotSeries(TClass SeriesClass, const AnsiString* Description, const AnsiString* GalleryPage,
                        int NumGallerySeries) {
    RegisterPlotSeriesFunction(SeriesClass, nullptr, Description, GalleryPage, NumGallerySeries);
}
void RegisterPlotSeries(TClass SeriesClass, const AnsiString* Description) {
    RegisterPlotSeries(SeriesClass, Description, &PlotMsg_GalleryStandard, 2);
}
void RegisterPlotFunction(TClass FunctionClass, const AnsiString* Description, const AnsiString* GalleryPage,
                          int NumGallerySeries) {
    RegisterPlotSeriesFunction(nullptr, FunctionClass, Description, GalleryPage, NumGallerySeries);
}
void RegisterPlotBasicFunction(TClass FunctionClass, const AnsiString* Description) {
    RegisterPlotFunction(FunctionClass, Description, &PlotMsg_GalleryStandard, 2);
}

namespace {
void UnRegister(std::initializer_list<TClass> Classes, bool Series) {
    // Reads the global directly instead of calling SeriesTypes(), so that removing classes after
    // the finalization does not create a new empty registry.
    if (!PlotSeriesTypes) return;
    for (TClass c : Classes)
        for (int t = PlotSeriesTypes->Count() - 1; t >= 0; --t) {
            // The loop runs from the end because a deletion shifts the later entries down; going
            // upwards would skip the entry after a deleted one. It does not stop at the first
            // match, so a series class loses its function entries too.
            TPlotSeriesType* e = PlotSeriesTypes->Get(t);
            if ((Series ? e->SeriesClass : e->FunctionClass) == c) PlotSeriesTypes->Delete(t);
        }
}
}  // namespace

void UnRegisterPlotSeries(std::initializer_list<TClass> Classes) { UnRegister(Classes, true); }
void UnRegisterPlotFunctions(std::initializer_list<TClass> Classes) { UnRegister(Classes, false); }

// A series class that was never registered on its own falls back to its class name.
AnsiString GetGallerySeriesName(TChartSeries* Series) {
    if (TPlotSeriesType* t = SeriesTypes().Find(Series->ClassType())) return t->DescriptionText();
    return Series->ClassName();
}

TClass PlotGalleryChartClass = nullptr;

// False as long as no gallery chart class has been set.
bool PlotIsGalleryChart(const TCustomAxisPanel* Chart) {
    return Chart && PlotGalleryChartClass && Chart->InheritsFrom(PlotGalleryChartClass);
}

void RegisterPlotTools(std::initializer_list<TClass> Classes) {
    for (TClass c : Classes) {
        // A class already listed is skipped, so registering a tool twice leaves one entry.
        if (ToolTypes().IndexOf(c) >= 0) continue;
        RegisterClass(c);
        ToolTypes().Add(c);
    }
}
void UnRegisterPlotTools(std::initializer_list<TClass> Classes) {
    for (TClass c : Classes) {
        const int i = ToolTypes().IndexOf(c);
        if (i >= 0) ToolTypes().Delete(i);
    }
}

void TColorPalettes::ApplyPalette(TCustomAxisPanel* Chart, int Index) { Chart->SetColorPaletteIndex(Index); }

// Sets the chart's colours directly, so the chart has to be told that they changed. The overload
// above only selects an index and leaves the rest to the setter.
void TColorPalettes::ApplyPalette(TCustomAxisPanel* Chart, const TColorArray& Palette) {
    Chart->ChartPalette = Palette;
    Chart->ColorPaletteChanged();
}

KW_IMPLEMENT_CLASS(TChartTheme)
void TChartTheme::DescribeClass(TClassBuilder<TChartTheme>&) {}

// ---------------------------------------------------------------------------
// Drawing helpers.
namespace {
TCanvas3D* CanvasOf(TCustomPlotPanel* Panel) { return Panel ? Panel->Canvas3D() : nullptr; }

// Shadow sizes of a box; a box may have had its shadow removed.
int ShadowHoriz(const TPlotCustomShape* Shape) { return Shape->Shadow() ? Shape->Shadow()->HorizSize() : 0; }
int ShadowVert(const TPlotCustomShape* Shape) { return Shape->Shadow() ? Shape->Shadow()->VertSize() : 0; }
// The vertical size of the panel's own shadow.
int PanelShadowVert(TCustomPlotPanel* Panel) { return Panel->Shadow() ? Panel->Shadow()->VertSize() : 0; }

// The width the frame of a box takes: its pen when visible, a bevel instead.
int FrameWidth(TPlotCustomShape* Shape, bool AutoPenCounts) {
    int f = 0;
    TChartPen* pen = Shape->Pen();
    // With AutoPenCounts false, a pen still set to the automatic colour takes no room. A bevel
    // then replaces the pen's width and is not added to it: pen 1 with bevel 2 gives 2.
    if (pen->Visible() && (AutoPenCounts || pen->Color() != clPlotAuto)) f = pen->Width();
    if (Shape->Bevel() != bvNone) f = Shape->BevelWidth();
    return f;
}

// The lines of a text, split at the line separator.
int LineCount(TStrings* Text) { return Text ? Text->Count() : 0; }
}  // namespace

int PlotTitleFootDistance = 5;
TPlotNewChartHook PlotNewChartHook;

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TPlotCustomShapePosition)
void TPlotCustomShapePosition::DescribeClass(TClassBuilder<TPlotCustomShapePosition>& c) {
    using P = TPlotCustomShapePosition;
    c.Property("CustomPosition", &P::CustomPosition, &P::SetCustomPosition).Stored(&P::IsCustomPositionStored);
    c.Property("Left", &P::Left, &P::SetLeft).Stored(&P::IsPositionStored);
    c.Property("Top", &P::Top, &P::SetTop).Stored(&P::IsPositionStored);
}

TPlotCustomShapePosition::TPlotCustomShapePosition(TCustomPlotPanel* AOwner) : TPlotCustomShape(AOwner) {}

void TPlotCustomShapePosition::SetCustomPosition(bool Value) {
    if (FCustomPosition == Value) return;
    FCustomPosition = Value;
    Repaint();
}

// Moves the box and keeps its width: bounds from 10 to 60 with a new left of 25 become 25 to 75.
// The custom position is switched on first, so it is set even when the value equals the present
// left.
void TPlotCustomShapePosition::SetLeft(int Value) {
    SetCustomPosition(true);
    if (ShapeBounds.Left == Value) return;
    const int w = ShapeBounds.Right - ShapeBounds.Left;
    ShapeBounds.Left = Value;
    ShapeBounds.Right = Value + w;
    Repaint();
}

// Works like SetLeft: the bottom follows the top, and the height stays.
void TPlotCustomShapePosition::SetTop(int Value) {
    SetCustomPosition(true);
    if (ShapeBounds.Top == Value) return;
    const int h = ShapeBounds.Bottom - ShapeBounds.Top;
    ShapeBounds.Top = Value;
    ShapeBounds.Bottom = Value + h;
    Repaint();
}

void TPlotCustomShapePosition::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TPlotCustomShapePosition*>(Source)) {
        FCustomPosition = s->FCustomPosition;
        // Only the corner is taken over, and only when the source has a position of its own. Right
        // and Bottom keep their old values until the next drawing sizes the box for its content.
        if (FCustomPosition) {
            ShapeBounds.Left = s->ShapeBounds.Left;
            ShapeBounds.Top = s->ShapeBounds.Top;
        }
    }
    TPlotCustomShape::Assign(Source);
}

// ---------------------------------------------------------------------------
// Walls.
KW_IMPLEMENT_CLASS(TCustomChartWall)
void TCustomChartWall::DescribeClass(TClassBuilder<TCustomChartWall>&) {}
KW_IMPLEMENT_CLASS(TChartWall)
void TChartWall::DescribeClass(TClassBuilder<TChartWall>& c) {
    using W = TChartWall;
    c.Property("AutoHide", &W::AutoHide, &W::SetAutoHide).Default(false);
    c.Property("Brush", &W::Brush, &W::SetBrush);
    c.Property("Color", &W::Color, &W::SetColor).Stored(&W::IsColorStored);
    c.Property("Dark3D", &W::Dark3D, &W::SetDark3D).Default(true);
    c.Property("Gradient", &W::Gradient, &W::SetGradient).Stored(&TPlotCustomShape::HasGradient);
    c.Property("Pen", &W::Pen, &W::SetPen);
    c.Property("Size", &W::Size, &W::SetSize).Default(0);
    c.Property("Transparency", &W::Transparency, &W::SetTransparency).Default(0);
    c.Property("Transparent", &W::Transparent, &W::SetTransparent).Stored(&W::IsTransparentStored);
    c.Property("Visible", &W::Visible, &W::SetVisible).Stored(&W::IsVisibleStored);
}
KW_IMPLEMENT_CLASS(TChartBackWall)
void TChartBackWall::DescribeClass(TClassBuilder<TChartBackWall>&) {}
KW_IMPLEMENT_CLASS(TChartRightWall)
void TChartRightWall::DescribeClass(TClassBuilder<TChartRightWall>&) {}

TCustomChartWall::TCustomChartWall(TCustomPlotPanel* AOwner) : TPlotCustomShape(AOwner) { InitColor(clPlotAuto); }

TCustomChart* TCustomChartWall::Chart() const { return dynamic_cast<TCustomChart*>(Parent()); }

void TCustomChartWall::SetAutoHide(bool Value) {
    // With a parent panel the change goes through the panel's own property setter, which receives
    // the field to change; without one the field is simply written. SetDark3D and SetSize below
    // follow the same pattern.
    if (Parent()) Parent()->SetBooleanProperty(FAutoHide, Value);
    else FAutoHide = Value;
}
void TCustomChartWall::SetDark3D(bool Value) {
    if (Parent()) Parent()->SetBooleanProperty(FDark3D, Value);
    else FDark3D = Value;
}
void TCustomChartWall::SetSize(int Value) {
    if (Parent()) Parent()->SetIntegerProperty(FSize, Value);
    else FSize = Value;
}
// Sets the default together with the colour, so a wall class or the walls' owner can give a wall
// its starting colour without making it look changed.
void TCustomChartWall::InitColor(TColor Value) {
    FDefaultColor = Value;
    SetColor(Value);
}

// Asked only for walls that are drawn after the series, in DrawTitlesAndLegend. That gives
// AutoHide its meaning: a wall vanishes when it would stand in front of the series, while
// DrawWalls looks at Visible alone for the walls behind.
bool TCustomChartWall::ShouldDraw() {
    TCustomChart* chart = Chart();
    return chart && chart->View3DWalls() && Visible() && !FAutoHide;
}
bool TCustomChartWall::HasGradient() { return TPlotCustomShape::HasGradient() && Gradient()->Visible(); }
// Shading needs a painted face: a clear brush or a brush with an image turns it off, whatever the
// wall's own setting is.
bool TCustomChartWall::ApplyDark3D() {
    return Brush()->Style() != bsClear && !Brush()->HasImage() && FDark3D;
}

// Prepares a side wall standing at X, and is called before the caller draws the wall's shape. A
// returned blend is still open, and the caller has to close it with EndBlending once the shape is
// drawn. Null means there is nothing to close.
TPlotBlend* TCustomChartWall::TryDrawWall(int X, int Bottom) {
    if (Transparent()) return nullptr;
    TCustomChart* chart = Chart();
    TCanvas3D* canvas = CanvasOf(chart);
    const int top = chart->ChartRect.Top;
    const int w3 = chart->Width3D;
    // The corners go round the wall: top at depth 0, top at full depth, bottom at full depth,
    // bottom at depth 0.
    const TFourPoints p{canvas->Calculate3DPosition(X, top, 0), canvas->Calculate3DPosition(X, top, w3),
                        canvas->Calculate3DPosition(X, Bottom, w3), canvas->Calculate3DPosition(X, Bottom, 0)};
    TPlotBlend* blend = nullptr;
    if (Transparency() > 0) blend = canvas->BeginBlending(RectFromPolygon(p.data(), 4), Transparency());
    if (HasGradient()) {
        Gradient()->Draw(canvas, p);
        // The caller draws its shape over the gradient next; a clear brush limits that to the
        // outline, where a filled one would cover the gradient.
        canvas->Brush()->SetStyle(bsClear);
    }
    return blend;
}

void TCustomChartWall::Assign(TPersistent* Source) {
    if (auto* w = dynamic_cast<TCustomChartWall*>(Source)) {
        FAutoHide = w->FAutoHide;
        FDark3D = w->FDark3D;
        FSize = w->FSize;
    }
    TPlotCustomShape::Assign(Source);
}

TChartBackWall::TChartBackWall(TCustomPlotPanel* AOwner) : TChartWall(AOwner) {
    InitColor(clSilver);
    // The default is set along with the value, so that a back wall starts transparent and this
    // counts as its normal state.
    DefaultTransparent = true;
    SetTransparent(true);
}

TChartRightWall::TChartRightWall(TCustomPlotPanel* AOwner) : TChartWall(AOwner) {
    InitColor(clSilver);
    // The right wall starts hidden, with the matching default, unlike the other three.
    FDefaultVisible = false;
    SetVisible(false);
}

KW_IMPLEMENT_CLASS(TChartWalls)
void TChartWalls::DescribeClass(TClassBuilder<TChartWalls>& c) {
    c.Property("Back", &TChartWalls::Back, &TChartWalls::SetBack);
    c.Property("Bottom", &TChartWalls::Bottom, &TChartWalls::SetBottom);
    c.Property("Left", &TChartWalls::Left, &TChartWalls::SetLeft);
    c.Property("Right", &TChartWalls::Right, &TChartWalls::SetRight);
    c.Property("Visible", &TChartWalls::Visible, &TChartWalls::SetVisible).Default(true);
}

// The walls are owned here and freed in the destructor; the chart is passed on as the panel they
// belong to.
TChartWalls::TChartWalls(TCustomChart* AChart) : FChart(AChart) {
    FBack = new TChartBackWall(AChart);
    FBottom = new TChartWall(AChart);
    FBottom->InitColor(clWhite);
    FLeft = new TChartWall(AChart);
    FLeft->InitColor(static_cast<TColor>(0x80FFFF));
    FRight = new TChartRightWall(AChart);
}
TChartWalls::~TChartWalls() {
    delete FBack;
    delete FBottom;
    delete FLeft;
    delete FRight;
}
// There is no state of its own behind this property: reading and writing go to the chart's
// View3DWalls.
bool TChartWalls::Visible() const { return FChart->View3DWalls(); }
void TChartWalls::SetVisible(bool Value) { FChart->SetView3DWalls(Value); }
void TChartWalls::SetSize(int Value) {
    FBack->SetSize(Value);
    FBottom->SetSize(Value);
    FLeft->SetSize(Value);
    FRight->SetSize(Value);
}
// Copies wall by wall into the existing objects, so no wall is shared between two charts. Visible
// is not copied here, as it belongs to the chart.
void TChartWalls::Assign(TPersistent* Source) {
    if (auto* w = dynamic_cast<TChartWalls*>(Source)) {
        FBack->Assign(w->FBack);
        FBottom->Assign(w->FBottom);
        FLeft->Assign(w->FLeft);
        FRight->Assign(w->FRight);
        return;
    }
    TPersistent::Assign(Source);
}

// ---------------------------------------------------------------------------
// Titles.
KW_IMPLEMENT_CLASS(TChartTitle)
void TChartTitle::DescribeClass(TClassBuilder<TChartTitle>& c) {
    using T = TChartTitle;
    c.Property("AdjustFrame", &T::AdjustFrame, &T::SetAdjustFrame).Default(true);
    c.Property("Alignment", &T::Alignment, &T::SetAlignment).Default(taCenter);
    PublishShape(c);
    c.Property("Text", &T::Text, &T::SetText);
}
KW_IMPLEMENT_CLASS(TChartFootTitle)
void TChartFootTitle::DescribeClass(TClassBuilder<TChartFootTitle>&) {}

TChartTitle::TChartTitle(TCustomPlotPanel* AOwner) : TPlotCustomShapePosition(AOwner) {
    FText = new TStringList;
    // Edits made directly on the lines reach the chart through this event, without going through
    // SetText.
    FText->OnChange = TNotifyEvent(this, &TChartTitle::TextChanged);
    DefaultTransparent = true;
    SetTransparent(true);
    Font()->SetColor(clBlue);
    Font()->DefaultColor = clBlue;
}
TChartTitle::~TChartTitle() { delete FText; }

void TChartTitle::TextChanged(TObject*) { Repaint(); }
void TChartTitle::SetAdjustFrame(bool Value) {
    if (FAdjustFrame == Value) return;
    FAdjustFrame = Value;
    Repaint();
}
void TChartTitle::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Repaint();
}
void TChartTitle::SetText(TStrings* Value) {
    FText->Assign(Value);
    Repaint();
}
AnsiString TChartTitle::Caption() const { return FText->Count() ? FText->Strings(0) : AnsiString(); }
void TChartTitle::SetCaption(const AnsiString& Value) {
    // The update pair makes the clearing and the adding count as one change. An empty caption
    // leaves no lines at all, and a title without lines is not drawn.
    FText->BeginUpdate();
    FText->Clear();
    if (!Value.IsEmpty()) FText->Add(Value);
    FText->EndUpdate();
}
void TChartTitle::Clear() { FText->Clear(); }
// A title without lines is not drawn and keeps the box of its last drawing.
bool TChartTitle::Clicked(int X, int Y) {
    return Visible() && LineCount(FText) > 0 && PointInRect(ShapeBounds, X, Y);
}

void TChartTitle::Assign(TPersistent* Source) {
    if (auto* t = dynamic_cast<TChartTitle*>(Source)) {
        FAdjustFrame = t->FAdjustFrame;
        FAlignment = t->FAlignment;
        FText->Assign(t->FText);
    }
    TPlotCustomShapePosition::Assign(Source);
}

// Works out the box, draws the frame and the lines, and then takes the used room away from the
// chart rectangle. A title drawn afterwards starts from the smaller rectangle, which is how a sub
// title comes to lie below the title. A title with a custom position keeps its corner and leaves
// the rectangle alone.
void TChartTitle::DrawTitle() {
    const int n = LineCount(FText);
    if (!Visible() || n == 0) return;
    auto* chart = static_cast<TCustomAxisPanel*>(Parent());
    TCanvas3D* canvas = CanvasOf(chart);
    // 1. The frame: a visible pen of a real colour, or the bevel.
    const int f = FrameWidth(this, false);
    // 2. Without a place of its own the title starts as the chart rectangle.
    if (!FCustomPosition) {
        // For a title at the top the start is moved down by the frame, so that the later growth by
        // the same amount ends at the rectangle's edge.
        ShapeBounds = chart->ChartRect;
        if (FOnTop) ShapeBounds.Top += f;
    }
    // 3.
    canvas->AssignFont(Font());
    canvas->SetTextAlign(TA_LEFT);
    // The font has to be on the canvas before this, since the line height and the text widths
    // below are measured with it.
    const int fh = canvas->GetFontHeight();
    // 4.
    if (FOnTop || FCustomPosition) ShapeBounds.Bottom = ShapeBounds.Top + n * fh;
    else ShapeBounds.Top = ShapeBounds.Bottom - n * fh;
    // 5.
    if (!FCustomPosition) {
        // Adds the frame on all sides. With a chart top of 10, a frame of 2 and two lines of 16
        // pixels, the text spans 12 to 44 and the box 10 to 46.
        ShapeBounds.Left -= f;
        ShapeBounds.Top -= f;
        ShapeBounds.Right += f;
        ShapeBounds.Bottom += f;
    }
    // 6, 7.
    const int w = canvas->TextWidth("W");
    // Shrinks the box to its widest line. Without this the box of a title that has no custom
    // position is as wide as the chart rectangle plus the frame.
    if (FAdjustFrame) {
        int widest = 0;
        for (int t = 0; t < n; ++t) widest = std::max(widest, canvas->TextWidth(FText->Strings(t)));
        // The width of one "W" is spread as padding, half of it before the text.
        const int width = w + f + widest;
        switch (FAlignment) {
            case taLeftJustify: ShapeBounds.Right = ShapeBounds.Left + width; break;
            case taRightJustify: ShapeBounds.Left = ShapeBounds.Right - width; break;
            case taCenter: {
                // Sets the right edge from the left one before centring, so the box stays at its
                // custom position: left 10 and width 40 give right 50, centre 30 and again 10 to
                // 50. With the old right edge the box would wander.
                if (FCustomPosition) ShapeBounds.Right = ShapeBounds.Left + width;
                const int centre = (ShapeBounds.Left + ShapeBounds.Right) / 2;
                ShapeBounds.Left = centre - width / 2;
                ShapeBounds.Right = centre + width / 2;
                break;
            }
        }
    }
    // 8.
    Draw();
    // Drawing the frame uses the same canvas, so the font and the alignment are set again before
    // the text.
    canvas->AssignFont(Font());
    canvas->SetTextAlign(TA_LEFT);
    const int x = ShapeBounds.Left + w / 2;
    canvas->SetBackMode(cbmTransparent);
    // 9.
    auto y = [&](int p) { return FOnTop ? ShapeBounds.Top + p : ShapeBounds.Bottom - fh - p; };
    // HTML text goes out in one call because its tags may span lines; the per-line alignment in
    // the other branch does not apply to it.
    if (TextFormat() == ttfHtml) {
        canvas->TextOut(x, y(f), FText->Text(), true);
    } else {
        for (int t = 0; t < n; ++t) {
            const AnsiString line = FText->Strings(t);
            int lx = x;
            if (FAlignment == taRightJustify)
                lx = ShapeBounds.Right - canvas->TextWidth(line) - w / 2;
            else if (FAlignment == taCenter)
                lx = (ShapeBounds.Left + ShapeBounds.Right) / 2 - canvas->TextWidth(line) / 2;
            canvas->TextOut(lx, y(t * fh + f), line);
        }
    }
    // 10. The room of the title leaves the chart.
    if (!FCustomPosition) {
        // With the box of the example above, ending at 46, a distance of 5 and a frame of 2 put
        // the new chart top at 53. A shadow needs room only when the box itself is painted.
        int d = PlotTitleFootDistance + f;
        if (!Transparent()) d += ShadowVert(this);
        TRect r = chart->ChartRect;
        if (FOnTop) r.Top = ShapeBounds.Bottom + d;
        else r.Bottom = ShapeBounds.Bottom - d - n * fh;
        chart->RecalcWidthHeight(r);
    }
}

TChartFootTitle::TChartFootTitle(TCustomPlotPanel* AOwner) : TChartTitle(AOwner) {
    // Makes the title work from the bottom edge of the chart rectangle upwards; DrawTitle reads
    // this flag wherever the two directions differ.
    FOnTop = false;
    Font()->SetColor(clRed);
    Font()->DefaultColor = clRed;
    Font()->SetStyle(TFontStyles{fsItalic});
    Font()->DefaultStyle = TFontStyles{fsItalic};
}

// ---------------------------------------------------------------------------
// Legend symbol, title and items.
KW_IMPLEMENT_CLASS(TLegendSymbol)
void TLegendSymbol::DescribeClass(TClassBuilder<TLegendSymbol>& c) {
    using S = TLegendSymbol;
    c.Property("Continuous", &S::Continuous, &S::SetContinuous).Default(false);
    c.Property("DefaultPen", &S::DefaultPen, &S::SetDefaultPen).Default(true);
    c.Property("Gradient", &S::Gradient, &S::SetGradient);
    c.Property("Pen", &S::Pen, &S::SetPen);
    c.Property("Position", &S::Position, &S::SetPosition).Default(spLeft);
    c.Property("Squared", &S::Squared, &S::SetSquared).Default(false);
    c.Property("Visible", &S::Visible, &S::SetVisible).Default(true);
    c.Property("Width", &S::Width, &S::SetWidth).Default(20);
    c.Property("WidthUnits", &S::WidthUnits, &S::SetWidthUnits).Default(lcsPercent);
    c.Property("OnDraw", &S::OnDraw);
}

TLegendSymbol::TLegendSymbol(TCustomChartLegend* ALegend) : FLegend(ALegend) {
    // The gradient and the pen report their own changes to Changed, which repaints the legend.
    FGradient = new TPlotGradient(TNotifyEvent(this, &TLegendSymbol::Changed));
    FPen = new TChartPen(TNotifyEvent(this, &TLegendSymbol::Changed));
}
TLegendSymbol::~TLegendSymbol() {
    delete FGradient;
    delete FPen;
}
void TLegendSymbol::Changed(TObject*) { FLegend->Repaint(); }
void TLegendSymbol::SetContinuous(bool Value) { Store(FContinuous, Value); }
void TLegendSymbol::SetDefaultPen(bool Value) { Store(FDefaultPen, Value); }
void TLegendSymbol::SetPosition(TLegendSymbolPosition Value) { Store(FPosition, Value); }
void TLegendSymbol::SetSquared(bool Value) { Store(FSquared, Value); }
void TLegendSymbol::SetVisible(bool Value) { Store(FVisible, Value); }
void TLegendSymbol::SetWidth(int Value) { Store(FWidth, Value); }
void TLegendSymbol::SetWidthUnits(TLegendSymbolSize Value) { Store(FWidthUnits, Value); }

// Value is the width that a percentage refers to; the legend passes the measured width of its
// texts. The checks go by rank: a hidden symbol takes nothing, a squared one follows the item
// height, pixels are used as they are, and otherwise a value of 80 at 20 percent gives 16.
int TLegendSymbol::CalcWidth(int Value) {
    if (!FVisible) return 0;
    if (FSquared) return FLegend->CalcItemHeight() - 5;
    if (FWidthUnits == lcsPixels) return FWidth;
    return static_cast<int>(Round(Value * FWidth / 100.0));
}

void TLegendSymbol::Draw(TColor AColor, const TRect& R) {
    TCanvas3D* canvas = CanvasOf(FLegend->Parent());
    canvas->AssignVisiblePen(FPen);
    if (FGradient->Visible()) {
        // The gradient runs into the colour of the item being drawn. The clear brush set after it
        // keeps the rectangle below from painting over the result.
        FGradient->SetEndColor(AColor);
        FGradient->Draw(canvas, R);
        canvas->Brush()->SetStyle(bsClear);
    } else {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(clWhite);
    }
    if (FPen->Visible()) canvas->Rectangle(R);
}

void TLegendSymbol::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TLegendSymbol*>(Source)) {
        FContinuous = s->FContinuous;
        FDefaultPen = s->FDefaultPen;
        FGradient->Assign(s->FGradient);
        FPen->Assign(s->FPen);
        FPosition = s->FPosition;
        FSquared = s->FSquared;
        FVisible = s->FVisible;
        FWidth = s->FWidth;
        FWidthUnits = s->FWidthUnits;
        return;
    }
    TPersistent::Assign(Source);
}

KW_IMPLEMENT_CLASS(TLegendTitle)
void TLegendTitle::DescribeClass(TClassBuilder<TLegendTitle>& c) {
    using T = TLegendTitle;
    c.Property("Text", &T::Text, &T::SetText);
    c.Property("TextAlignment", &T::TextAlignment, &T::SetTextAlignment).Default(taLeftJustify);
    c.Property("TextFormat", &T::TextFormat, &T::SetTextFormat).Default(ttfNormal);
    // The legend page hides the title; files without the switch show it.
    c.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
}

TLegendTitle::TLegendTitle(TCustomPlotPanel* AOwner) : TPlotShape(AOwner) {
    FText = new TStringList;
    FText->OnChange = TNotifyEvent(this, &TLegendTitle::TextChanged);
    DefaultTransparent = true;
    SetTransparent(true);
    Font()->SetStyle(TFontStyles{fsBold});
    Font()->DefaultStyle = TFontStyles{fsBold};
    // A base class constructor cannot reach this class's version of the method, so it is called
    // here.
    InitShadow();
}
TLegendTitle::~TLegendTitle() { delete FText; }

void TLegendTitle::InitShadow() {
    // The base version goes first, so that the sizes and colours set below are the ones that
    // remain.
    TPlotShape::InitShadow();
    Shadow()->SetSize(2);
    Shadow()->SetDefaultSize(2);
    Shadow()->SetColor(clSilver);
    Shadow()->SetDefaultColor(clSilver);
}

void TLegendTitle::SetText(TStrings* Value) { FText->Assign(Value); }
void TLegendTitle::SetTextAlignment(TAlignment Value) {
    if (FTextAlignment == Value) return;
    FTextAlignment = Value;
    Repaint();
}
AnsiString TLegendTitle::Caption() const { return FText->Count() ? FText->Strings(0) : AnsiString(); }
void TLegendTitle::SetCaption(const AnsiString& Value) {
    FText->BeginUpdate();
    FText->Clear();
    if (!Value.IsEmpty()) FText->Add(Value);
    FText->EndUpdate();
}

// Two lines of 16 pixels in a painted box with a pen of 1 give 32 + 2 + 2 = 36; a transparent
// title is just its lines, 32. The title's font is left on the canvas, so a caller that measures
// something else has to assign its own font again.
int TLegendTitle::CalcHeight() {
    TCanvas3D* canvas = CanvasOf(Parent());
    canvas->AssignFont(Font());
    int h = FText->Count() * canvas->GetFontHeight();
    if (!Transparent()) {
        h += 2;
        if (Pen()->Visible()) h += 2 * Pen()->Width();
    }
    return h;
}

// The least width the legend box must have for this title: the widest line, one "W" of padding
// and, for a painted box, the pen on both sides and the shadow. DrawLegend widens a vertical
// legend to this value.
int TLegendTitle::TotalWidth() {
    TCanvas3D* canvas = CanvasOf(Parent());
    canvas->AssignFont(Font());
    int widest = 0;
    for (int t = 0; t < FText->Count(); ++t) widest = std::max(widest, canvas->TextWidth(FText->Strings(t)));
    int w = widest + canvas->TextWidth("W");
    if (!Transparent()) {
        if (Pen()->Visible()) w += 2 * Pen()->Width();
        w += ShadowHoriz(this);
    }
    return w;
}

// R is the legend's box, and the title sits 2 pixels inside it. The shadow must stay inside as
// well: with R from 100 to 200 and a shadow of 2 to the right the title spans 102 to 196, while a
// shadow of -2 moves its left edge to 104 and leaves the right at 198.
void TLegendTitle::CalcShapeBounds(const TRect& R) {
    ShapeBounds = TRect{R.Left + 2, R.Top + 2, R.Right - 2, R.Top + 2 + CalcHeight()};
    if (!Transparent()) {
        const int hs = ShadowHoriz(this);
        if (hs < 1) ShapeBounds.Left += std::abs(hs);
        else ShapeBounds.Right -= hs;
        if (ShadowVert(this) < 0) ShapeBounds.Top += std::abs(ShadowVert(this));
    }
}

// Expects CalcShapeBounds to have placed the box and Draw to have painted it; the order of the
// calls in DrawLegend provides both.
void TLegendTitle::DrawText() {
    TCanvas3D* canvas = CanvasOf(Parent());
    canvas->AssignFont(Font());
    canvas->SetTextAlign(TA_LEFT);
    canvas->SetBackMode(cbmTransparent);
    const int w = canvas->TextWidth("W");
    const int fh = canvas->GetFontHeight();
    const int x = ShapeBounds.Left + w / 2;
    if (TextFormat() == ttfHtml) {
        canvas->TextOut(x, ShapeBounds.Top + 1, FText->Text(), true);
        return;
    }
    for (int t = 0; t < FText->Count(); ++t) {
        const AnsiString line = FText->Strings(t);
        int lx = x;
        if (FTextAlignment == taRightJustify) lx = ShapeBounds.Right - canvas->TextWidth(line) - w / 2;
        else if (FTextAlignment == taCenter)
            lx = (ShapeBounds.Left + ShapeBounds.Right) / 2 - canvas->TextWidth(line) / 2;
        canvas->TextOut(lx, ShapeBounds.Top + 1 + t * fh, line);
    }
}

void TLegendTitle::Assign(TPersistent* Source) {
    if (auto* t = dynamic_cast<TLegendTitle*>(Source)) {
        FText->Assign(t->FText);
        FTextAlignment = t->FTextAlignment;
    }
    TPlotShape::Assign(Source);
}

void TLegendItem::SetText(const AnsiString& Value) {
    if (FText == Value) return;
    FText = Value;
    // A text set from outside marks the whole list as custom. From then on DrawLegend keeps the
    // items and draws them with their stored text and place instead of clearing and refilling
    // them. Drawing itself uses InternalSetText, which avoids both this mark and the repaint.
    FLegend->Items().Custom = true;
    FLegend->Repaint();
}

// Frees the items without the repaint that Clear() asks for, since the legend may itself be on its
// way out.
TLegendItems::~TLegendItems() { FreeItems(); }
void TLegendItems::FreeItems() {
    for (TLegendItem* i : FItems) delete i;
    FItems.clear();
}
// Creates items on demand and does not return null for an index of 0 or more. Get(3) on an empty
// list makes four slots but only the item in the last one; the others stay null until they are
// asked for. The list owns what is created.
TLegendItem* TLegendItems::Get(int Index) {
    if (Index < 0) return nullptr;
    if (Index >= Count()) FItems.resize(static_cast<size_t>(Index) + 1, nullptr);
    TLegendItem*& item = FItems[static_cast<size_t>(Index)];
    if (!item) item = new TLegendItem(FLegend);
    return item;
}
void TLegendItems::Clear() {
    FreeItems();
    FLegend->Repaint();
}

KW_IMPLEMENT_CLASS(TChartLegendGradient)
void TChartLegendGradient::DescribeClass(TClassBuilder<TChartLegendGradient>& c) {
    using G = TChartLegendGradient;
    c.Property("Direction", &G::Direction, &G::SetDirection).Default(gdRightLeft);
    c.Property("EndColor", &G::EndColor, &G::SetEndColor).Default(clWhite);
    c.Property("StartColor", &G::StartColor, &G::SetStartColor).Default(clSilver);
}
// The base gets no change event and the real one is attached last, so that setting the starting
// values notifies nobody while the owner is still being built.
TChartLegendGradient::TChartLegendGradient(TNotifyEvent onChange) : TPlotGradient(nullptr) {
    SetDirection(gdRightLeft);
    SetEndColor(clWhite);
    SetStartColor(clSilver);
    KeepStartingValues();
    OnChange = onChange;
}

// ---------------------------------------------------------------------------
// Legend.
KW_IMPLEMENT_CLASS(TCustomChartLegend)
void TCustomChartLegend::DescribeClass(TClassBuilder<TCustomChartLegend>&) {}
KW_IMPLEMENT_CLASS(TChartLegend)
void TChartLegend::DescribeClass(TClassBuilder<TChartLegend>& c) {
    using L = TChartLegend;
    c.Property("Alignment", &L::Alignment, &L::SetAlignment).Default(laRight);
    c.Property("CheckBoxes", &L::CheckBoxes, &L::SetCheckBoxes).Default(false);
    c.Property("CheckBoxesStyle", &L::CheckBoxesStyle, &L::SetCheckBoxesStyle).Default(cbsCheck);
    c.Property("ColorWidth", &L::ColorWidth, &L::SetColorWidth).Default(20);
    c.Property("CurrentPage", &L::CurrentPage, &L::SetCurrentPage).Default(true);
    c.Property("DividingLines", &L::DividingLines, &L::SetDividingLines);
    c.Property("FirstValue", &L::FirstValue, &L::SetFirstValue).Default(0);
    c.Property("FontSeriesColor", &L::FontSeriesColor, &L::SetFontSeriesColor).Default(false);
    c.Property("HorizMargin", &L::HorizMargin, &L::SetHorizMargin).Default(0);
    c.Property("Inverted", &L::Inverted, &L::SetInverted).Default(false);
    c.Property("LeftPercent", &L::LeftPercent, &L::SetLeftPercent).Default(0);
    c.Property("LegendStyle", &L::LegendStyle, &L::SetLegendStyle).Default(lsAuto);
    c.Property("MaxNumRows", &L::MaxNumRows, &L::SetMaxNumRows).Default(10);
    c.Property("PositionUnits", &L::PositionUnits, &L::SetPositionUnits).Default(muPixels);
    c.Property("ResizeChart", &L::ResizeChart, &L::SetResizeChart).Default(true);
    c.Property("Symbol", &L::Symbol, &L::SetSymbol);
    c.Property("TextStyle", &L::TextStyle, &L::SetTextStyle).Default(ltsLeftValue);
    c.Property("Title", &L::Title, &L::SetTitle);
    c.Property("TopPercent", &L::TopPercent, &L::SetTopPercent).Default(0);
    c.Property("TopPos", &L::TopPos, &L::SetTopPos).Default(10);
    c.Property("VertMargin", &L::VertMargin, &L::SetVertMargin).Default(0);
    c.Property("VertSpacing", &L::VertSpacing, &L::SetVertSpacing).Default(0);
    // The text format stays a run-time choice of the program.
    PublishShape(c, false);
}

TCustomChartLegend::TCustomChartLegend(TCustomPlotPanel* AOwner) : TPlotCustomShapePosition(AOwner) {
    FDividingLines = new TChartHiddenPen(TNotifyEvent(this, &TCustomChartLegend::CanvasChanged));
    FSymbol = new TLegendSymbol(this);
    // The title is created on the same panel as the legend, but the legend owns it and frees it.
    FTitle = new TLegendTitle(AOwner);
}
TCustomChartLegend::~TCustomChartLegend() {
    delete FDividingLines;
    delete FSymbol;
    delete FTitle;
}

TCustomChart* TCustomChartLegend::Chart() const { return dynamic_cast<TCustomChart*>(Parent()); }
TClass TCustomChartLegend::GetGradientClass() const { return TChartLegendGradient::StaticClass(); }

namespace {
template <class V>
void StoreRepaint(TCustomPlotPanel* Panel, V& Field, V Value) {
    // An unchanged value ends here, so setting a property to what it already is costs no redraw.
    // Without a panel the value is still stored.
    if (Field == Value) return;
    Field = Value;
    if (Panel) Panel->Invalidate();
}
}  // namespace

void TCustomChartLegend::SetAlignment(TLegendAlignment Value) { StoreRepaint(Parent(), FAlignment, Value); }
void TCustomChartLegend::SetCheckBoxes(bool Value) { StoreRepaint(Parent(), FCheckBoxes, Value); }
void TCustomChartLegend::SetCurrentPage(bool Value) { StoreRepaint(Parent(), FCurrentPage, Value); }
void TCustomChartLegend::SetFontSeriesColor(bool Value) { StoreRepaint(Parent(), FFontSeriesColor, Value); }
void TCustomChartLegend::SetHorizMargin(int Value) { StoreRepaint(Parent(), FHorizMargin, Value); }
void TCustomChartLegend::SetInverted(bool Value) { StoreRepaint(Parent(), FInverted, Value); }
void TCustomChartLegend::SetLeftPercent(int Value) { StoreRepaint(Parent(), FLeftPercent, Value); }
void TCustomChartLegend::SetTopPercent(int Value) { StoreRepaint(Parent(), FTopPercent, Value); }
void TCustomChartLegend::SetMaxNumRows(int Value) { StoreRepaint(Parent(), FMaxNumRows, Value); }
void TCustomChartLegend::SetPositionUnits(TPlotUnits Value) { StoreRepaint(Parent(), FPositionUnits, Value); }
void TCustomChartLegend::SetResizeChart(bool Value) { StoreRepaint(Parent(), FResizeChart, Value); }
void TCustomChartLegend::SetTextStyle(TLegendTextStyle Value) { StoreRepaint(Parent(), FTextStyle, Value); }
void TCustomChartLegend::SetTopPos(int Value) { StoreRepaint(Parent(), FTopPos, Value); }
void TCustomChartLegend::SetVertMargin(int Value) { StoreRepaint(Parent(), FVertMargin, Value); }
void TCustomChartLegend::SetVertSpacing(int Value) { StoreRepaint(Parent(), FVertSpacing, Value); }
void TCustomChartLegend::SetSeries(TChartSeries* Value) { StoreRepaint(Parent(), FSeries, Value); }

void TCustomChartLegend::SetFirstValue(int Value) {
    // Thrown before anything is stored, so the old first value stays in force.
    if (Value < 0) throw LegendException(PlotMsg_LegendFirstValue);
    StoreRepaint(Parent(), FFirstValue, Value);
}

void TCustomChartLegend::SetLegendStyle(TLegendStyle Value) {
    StoreRepaint(Parent(), FLegendStyle, Value);
    // Worked out at once, so that code reading InternalLegendStyle before the next drawing already
    // sees the new style.
    CalcLegendStyle();
}

void TCustomChartLegend::SetCheckBoxesStyle(TCheckBoxesStyle Value) {
    StoreRepaint(Parent(), FCheckBoxesStyle, Value);
    if (Value != cbsRadio || !Chart()) return;
    // Only one series stays on: the first active one of the legend.
    bool first = true;
    // Asks for the inactive series too, so that switching one off does not shift the indexes of
    // those still to come. The loop ends when there is no series for an index.
    for (int t = 0; TChartSeries* s = Chart()->SeriesLegend(t, false); ++t)
        if (s->Active()) {
            if (!first) s->SetActive(false);
            first = false;
        }
}

// Resolves the automatic style: check boxes need a list of series, several active series are
// listed by name, and a single one shows its values. The other methods read the result, so it has
// to be current before items are counted or formatted.
void TCustomChartLegend::CalcLegendStyle() {
    if (FLegendStyle != lsAuto) InternalLegendStyle = FLegendStyle;
    else if (FCheckBoxes) InternalLegendStyle = lsSeries;
    else InternalLegendStyle = (Chart() && Chart()->CountActiveSeries() > 1) ? lsSeries : lsValues;
}

// With check boxes the legend stays even when no series is active; otherwise switching off the
// last one would take away the box that turns it on again.
bool TCustomChartLegend::ShouldDraw() const {
    return Visible() && (FCheckBoxes || (Chart() && Chart()->CountActiveSeries() > 0));
}

// The series whose values are listed: the one set for this legend, else the chart's first active
// one. It can be null.
TChartSeries* TCustomChartLegend::GetLegendSeries() const {
    if (FSeries) return FSeries;
    return Chart() ? Chart()->GetASeries() : nullptr;
}

// With check boxes a line counts inactive series as well. CountLegendSeries uses the same rule,
// and the two have to agree, or lines and series would drift apart.
TChartSeries* TCustomChartLegend::SeriesOfLine(int Index) { return Chart()->SeriesLegend(Index, !HasCheckBoxes()); }

AnsiString TCustomChartLegend::FormattedValue(TChartSeries* ASeries, int Index) {
    // An empty series asked for its last value arrives here with index 0 - 1 = -1 and gives an
    // empty text.
    if (Index == -1 || !ASeries) return AnsiString();
    AnsiString s = ASeries->LegendString(Index, FTextStyle);
    // Line separators become spaces because a legend item takes one row. AnsiString counts its
    // characters from 1.
    for (int t = 1; t <= s.Length(); ++t)
        if (s[t] == PlotLineSeparator) s[t] = ' ';
    return s;
}

// The raw text of a line, before the chart's OnGetLegendText handler sees it. Drawing goes through
// the chart's InternalFormattedLegend, which calls this and then the handler.
AnsiString TCustomChartLegend::FormattedLegend(int Index) {
    TCustomChart* chart = Chart();
    switch (InternalLegendStyle) {
        case lsSeries: return chart->SeriesTitleLegend(Index, !HasCheckBoxes());
        case lsValues: return chart->FormattedValueLegend(GetLegendSeries(), Index);
        case lsLastValues: {
            TChartSeries* s = SeriesOfLine(Index);
            return s ? FormattedValue(s, s->Count() - 1) : AnsiString();
        }
        default: return AnsiString();
    }
}

int TCustomChartLegend::CalcItemHeight() {
    TCanvas3D* canvas = CanvasOf(Parent());
    canvas->AssignFont(Font());
    int h = canvas->GetFontHeight();
    // Keeps rows tall enough for the check boxes. A font 13 pixels high with check boxes, a
    // spacing of 2 and a visible dividing line of 1 gives 17 + 2 + 1 = 20.
    if (HasCheckBoxes()) h = std::max(h, 17);
    h += FVertSpacing;
    if (Vertical() && FDividingLines->Visible()) h += FDividingLines->Width();
    // Rows are counted by dividing by this height: a font of no height (or a
    // negative spacing) still gives rows one pixel high.
    return std::max(h, 1);
}

// Relies on FTitleDrawn and FTitleHeight, which DrawLegend sets. Clicked uses the same method, so
// the rows that are hit match the rows last drawn.
int TCustomChartLegend::FirstItemTop() {
    int top = ShapeBounds.Top;
    if (FTitleDrawn) {
        top += FTitleHeight + 2;
        if (!FTitle->Transparent()) top += std::abs(ShadowVert(FTitle));
    }
    return top;
}

int TCustomChartLegend::CountLegendSeries() {
    int n = 0;
    TCustomChart* chart = Chart();
    for (int t = 0; t < chart->SeriesCount(); ++t) {
        TChartSeries* s = chart->GetSeries(t);
        if (s->ShowInLegend() && (s->Active() || HasCheckBoxes())) ++n;
    }
    return n;
}

// Lets the event and then the hooks change a size and returns the result. Drawing passes a real
// size; Clicked passes 0 and so gets back only what was added.
int TCustomChartLegend::CalcSizeExtra(int Value) {
    OnCalcSize(this, Value);
    CalcSizeHooks(this, Value);
    return Value;
}

// A null LegendPen leaves the choice to the series' own drawing. DrawLegend sets it for each item
// and clears it when the items are done.
void TCustomChartLegend::PrepareSymbolPen() { Chart()->LegendPen = FSymbol->DefaultPen() ? nullptr : FSymbol->Pen(); }

void TCustomChartLegend::CalcItemTexts(std::vector<std::array<AnsiString, 2>>& Texts) {
    Texts.clear();
    TCustomChart* chart = Chart();
    // The first text belongs to FFirstValue, so the text of value k is found at k - FFirstValue. A
    // LastValue below FFirstValue gives an empty list.
    for (int k = FFirstValue; k <= LastValue; ++k) {
        const AnsiString text = chart->InternalFormattedLegend(this, k);
        std::array<AnsiString, 2> cols;
        // Pos counts from 1 and returns 0 when nothing is found. A text of "5", separator, "Oil",
        // separator, "x" splits at 2 and gives the columns "5" and "Oil".
        const int sep = text.Pos(AnsiString(PlotColumnSeparator));
        if (sep == 0) {
            cols[0] = text;
        } else {
            cols[0] = text.SubString(1, sep - 1);
            AnsiString rest = text.SubString(sep + 1, text.Length() - sep);
            // A third column is dropped.
            const int sep2 = rest.Pos(AnsiString(PlotColumnSeparator));
            cols[1] = sep2 ? rest.SubString(1, sep2 - 1) : rest;
        }
        Texts.push_back(cols);
    }
}

int TCustomChartLegend::CalcTextWidth(const std::vector<std::array<AnsiString, 2>>& Texts) {
    TCanvas3D* canvas = CanvasOf(Parent());
    const int space = canvas->TextWidth(" ");
    // With the automatic width switched off, the column widths already set are kept and the texts
    // are not measured.
    if (ColumnWidthAuto) {
        ColumnWidths[0] = ColumnWidths[1] = 0;
        for (size_t i = 0; i < Texts.size(); ++i)
            for (int c = 0; c < 2; ++c) {
                AnsiString text = Texts[i][static_cast<size_t>(c)];
                // Custom items replace the first column when it is drawn, so their text is what
                // has to be measured.
                if (c == 0 && FItems.Custom) text = FItems.Get(static_cast<int>(i))->Text();
                const int w = TextFormat() == ttfHtml ? ChartHtmlTextExtent(canvas, text).cx : canvas->TextWidth(text);
                ColumnWidths[c] = std::max(ColumnWidths[c], w);
            }
    }
    // With a space of 4 pixels and columns of 20 and 40 the result is 8 - 1 + 60 = 67.
    return 2 * space - 1 + ColumnWidths[0] + ColumnWidths[1];
}

// Decides the style and the number of items, measures the texts, places the box, draws it item by
// item, and finally shrinks the chart rectangle. The counts and bounds it leaves behind, from
// TotalItems, NumRows and NumCols to ShapeBounds, are what Clicked works with later, so a hit
// refers to the legend as last drawn.
void TCustomChartLegend::DrawLegend() {
    TCustomChart* chart = Chart();
    TCanvas3D* canvas = CanvasOf(chart);
    // 1.
    CalcLegendStyle();
    int f = Pen()->Visible() ? Pen()->Width() : 0;
    if (Bevel() != bvNone) f = BevelWidth();
    // 2.
    if (FCustomPosition && FPositionUnits == muPercent) {
        // The percentages move the box and must not resize it, so the size is saved first. A left
        // of 25 percent in a chart 400 wide is 100.
        const int w = ShapeBounds.Right - ShapeBounds.Left;
        const int h = ShapeBounds.Bottom - ShapeBounds.Top;
        ShapeBounds.Left = static_cast<int>(Round(FLeftPercent * chart->Width() / 100.0));
        ShapeBounds.Top = static_cast<int>(Round(FTopPercent * chart->Height() / 100.0));
        ShapeBounds.Right = ShapeBounds.Left + w;
        ShapeBounds.Bottom = ShapeBounds.Top + h;
    }
    // 3. Paging.
    if (chart->MaxPointsPerPage() > 0) {
        if (InternalLegendStyle == lsValues) {
            // Pages count from 1: page 3 with 20 points on a page starts at value (3 - 1) * 20 =
            // 40. This overwrites a first value set by the program as long as the legend follows
            // the page.
            if (FCurrentPage) FFirstValue = (chart->Page() - 1) * chart->MaxPointsPerPage();
        } else {
            FFirstValue = 0;
        }
    }
    // 4.
    if (InternalLegendStyle == lsValues) {
        TChartSeries* s = GetLegendSeries();
        // Counts what is left from the first value on. With 50 points and pages of 20, page 3 has
        // 50 - 40 = 10 items, and the limit below keeps fuller pages at 20.
        TotalItems = (s && s->ShowInLegend()) ? s->CountLegendItems() - FFirstValue : 0;
        if (FCurrentPage && chart->MaxPointsPerPage() > 0) TotalItems = std::min(TotalItems, chart->MaxPointsPerPage());
    } else {
        TotalItems = CountLegendSeries() - FFirstValue;
    }
    // A first value beyond the end would give a negative count, which the row and column
    // arithmetic below does not expect.
    TotalItems = std::max(TotalItems, 0);
    // 5.
    chart->LegendColor = Color();
    canvas->AssignFont(Font());
    const int space = canvas->TextWidth(" ");
    const int h = CalcItemHeight();
    FTitleDrawn = FTitle->Visible() && !FTitle->Text()->Text().IsEmpty();
    FTitleHeight = FTitleDrawn ? FTitle->CalcHeight() : 0;
    // Measuring the title has put the title's font on the canvas; the items are measured with the
    // legend's own.
    canvas->AssignFont(Font());

    std::vector<std::array<AnsiString, 2>> texts;
    int textWidth = 0;
    int symbolWidth = 0;
    const TRect& bounds = chart->ChartBounds;
    const bool checks = HasCheckBoxes();
    if (Vertical()) {
        // 6.
        if (!FCustomPosition)
            ShapeBounds.Top =
                bounds.Top + static_cast<int>(Round(FTopPos * (bounds.Bottom - bounds.Top) / 100.0));
        NumCols = 1;
        // The rows are what fits between here and the bottom of the chart rectangle. With a bottom
        // of 300, a frame of 1, a first item at 52 and rows of 16 that is (300 - 2 - 52) / 16 =
        // 15. CalcItemHeight gives at least 1, so the division is defined.
        const int first = FirstItemTop();
        NumRows = first >= chart->ChartRect.Bottom
                      ? 0
                      : std::min((chart->ChartRect.Bottom - 2 * f - first) / h, TotalItems);
        NumRows = std::max(NumRows, 0);
        // Only the rows that fit are formatted, so the width follows the visible texts alone. With
        // no rows this lies below FFirstValue, and the method returns before drawing anything.
        LastValue = FFirstValue + std::min(TotalItems, NumRows) - 1;
        CalcItemTexts(texts);
        textWidth = CalcTextWidth(texts);
    } else {
        // 7.
        LastValue = FFirstValue + TotalItems - 1;
        CalcItemTexts(texts);
        textWidth = CalcTextWidth(texts);
        symbolWidth = FSymbol->CalcWidth(textWidth);
        if (!FCustomPosition) {
            if (FAlignment == laBottom) {
                const int d = CalcSizeExtra(PanelShadowVert(chart) + f + 1);
                ShapeBounds.Bottom = chart->ChartRect.Bottom - d;
            } else {
                ShapeBounds.Top = chart->ChartRect.Top + f + 1;
            }
        }
        const int itemWidth = symbolWidth + textWidth + 8 + (checks ? 27 : 0);
        NumCols = 8 >= chart->ChartRect.Right ? 0
                                                : std::min((chart->ChartWidth - 2 * f - 8) / itemWidth, TotalItems);
        NumCols = std::max(NumCols, 0);
        if (NumCols < 1) {
            NumRows = 0;
        } else {
            // Rounded up, so that a part-filled row counts: 7 items in 3 columns need 3 rows.
            // Items beyond FMaxNumRows rows are dropped.
            NumRows = TotalItems / NumCols + (TotalItems % NumCols ? 1 : 0);
            NumRows = std::min(NumRows, FMaxNumRows);
        }
        LastValue = FFirstValue + std::min(TotalItems, NumCols * NumRows) - 1;
        // Drops the texts that were needed for measuring only, so the list again matches the range
        // from FFirstValue to LastValue.
        texts.resize(static_cast<size_t>(std::max(LastValue - FFirstValue + 1, 0)));
    }
    // 8.
    if (LastValue < FFirstValue) return;
    // Three rows of 16 give 50, and a transparent title 18 pixels high makes that 70. A bottom
    // legend without a custom position grows upwards from its bottom edge, the others downwards
    // from the top.
    int boxHeight = h * NumRows + 2;
    if (FTitleDrawn) {
        boxHeight += FTitleHeight + 2;
        if (!FTitle->Transparent()) boxHeight += std::abs(ShadowVert(FTitle));
    }
    if (FAlignment == laBottom && !FCustomPosition) ShapeBounds.Top = ShapeBounds.Bottom - boxHeight;
    else ShapeBounds.Bottom = ShapeBounds.Top + boxHeight;

    // 10. Horizontal placement.
    int checkX = 0, x0 = 0;
    if (Vertical()) {
        int w = textWidth + 10;
        symbolWidth = FSymbol->CalcWidth(w);
        w += symbolWidth;
        w = CalcSizeExtra(w);
        // A title wider than the items widens the box, as it would otherwise run out of it.
        if (FTitleDrawn) w = std::max(w, FTitle->TotalWidth());
        if (FCustomPosition || FAlignment == laLeft) {
            if (!FCustomPosition) ShapeBounds.Left = chart->ChartRect.Left + f + 1;
        } else {
            // A right legend is placed from its outer edge. With a chart right of 400, a shadow of
            // 3 and a frame of 1 the edge is 395; a width of 90 with check boxes gives a left of
            // 290 and items from 305, and the last line of this branch comes back to 395.
            ShapeBounds.Right = chart->ChartRect.Right - ShadowHoriz(this) - f - 1;
            ShapeBounds.Left = ShapeBounds.Right - w - (checks ? 15 : 0);
        }
        checkX = ShapeBounds.Left + 4;
        x0 = checks ? ShapeBounds.Left + 15 : ShapeBounds.Left;
        ShapeBounds.Right = x0 + w;
    } else {
        int w = NumCols * (textWidth + symbolWidth + 6) + 10;
        if (checks) w += 13 * NumCols + 8;
        w = std::min(w, chart->ChartWidth);
        // The half is used on both sides of the centre, so an odd width loses a pixel: 101 gives a
        // box of 100. FTopPos then shifts the box to the right by that percentage of the free
        // width, 20 pixels for 10 percent of 200.
        const int half = w / 2;
        if (!FCustomPosition)
            ShapeBounds.Left = static_cast<int>(Round(FTopPos * (bounds.Right - bounds.Left - 2 * half) / 100.0)) +
                               chart->ChartXCenter - half;
        ShapeBounds.Right = ShapeBounds.Left + 2 * half;
        checkX = ShapeBounds.Left + 4;
        x0 = checks ? ShapeBounds.Left + 15 : ShapeBounds.Left;
    }
    FSymbolWidth = symbolWidth;
    int symbolX0, textX0;
    // Both starting points are fixed here once; the loop below adds only the offset of the column.
    if (FSymbol->Position() == spLeft) {
        symbolX0 = x0 + 6;
        textX0 = symbolX0 + symbolWidth + 4;
    } else {
        textX0 = x0 + 6;
        symbolX0 = textX0 + textWidth;
    }

    // 8b. The box and its title.
    chart->OnGetLegendRect(chart, ShapeBounds);
    // Drawn after the OnGetLegendRect handler has had its chance to change the bounds. The title
    // and the top of the first item are worked out from those bounds afterwards, so they follow.
    Draw();
    if (FTitleDrawn) {
        FTitle->CalcShapeBounds(ShapeBounds);
        FTitle->Draw();
        FTitle->DrawText();
    }
    canvas->AssignFont(Font());

    // 11. Items.
    if (!FItems.Custom) FItems.Clear();
    const int itemTop = FirstItemTop();
    const int count = LastValue - FFirstValue + 1;
    TChartSeries* legendSeries = GetLegendSeries();
    for (int p = 0; p < count; ++p) {
        // p is the place on the legend and k the value shown there. Inverted, with values 0 to 4,
        // the first place shows value 4.
        const int k = FInverted ? LastValue - p : FFirstValue + p;
        const std::array<AnsiString, 2>& cols = texts[static_cast<size_t>(k - FFirstValue)];
        // a.
        canvas->Brush()->SetStyle(bsClear);
        canvas->Brush()->SetColor(Color());
        PrepareSymbolPen();
        int row = p, colOffset = 0;
        if (!Vertical()) {
            // Horizontal legends fill row by row: with 3 columns, place 4 is in row 1, column 1,
            // both counted from 0.
            row = p / NumCols;
            colOffset = (p % NumCols) * (textWidth + symbolWidth + 6 + (checks ? 15 : 0));
        }
        int textX = textX0 + colOffset;
        int symbolX = symbolX0 + colOffset;
        int y = itemTop + 1 + row * h + FVertSpacing / 2;
        // The handler can move the text, the row and the symbol of this one item; the positions
        // are computed afresh for the next.
        chart->OnGetLegendPos(chart, k, textX, y, symbolX);
        // b.
        TChartSeries* lineSeries = InternalLegendStyle == lsValues ? nullptr : SeriesOfLine(k);
        canvas->AssignFont(Font());
        if (FFontSeriesColor) {
            if (InternalLegendStyle == lsValues) {
                if (legendSeries) canvas->Font()->SetColor(legendSeries->LegendItemColor(k));
            } else if (lineSeries) {
                canvas->Font()->SetColor(lineSeries->GetSeriesColor());
            }
        }
        // c.
        canvas->SetBackMode(cbmTransparent);
        // Items are kept by place, not by value, so item 0 is the first one drawn even in an
        // inverted legend.
        TLegendItem* item = FItems.Get(p);
        int x = textX;
        for (int c = 0; c < 2; ++c) {
            bool right = false;
            // Series names stay left-aligned; for the other styles the text style decides which of
            // the two columns is right-aligned.
            if (InternalLegendStyle != lsSeries) {
                if (c == 0)
                    right = FTextStyle == ltsLeftValue || FTextStyle == ltsLeftPercent || FTextStyle == ltsXValue ||
                            FTextStyle == ltsValue || FTextStyle == ltsPercent || FTextStyle == ltsXAndValue ||
                            FTextStyle == ltsXAndPercent;
                else
                    right = FTextStyle == ltsRightValue || FTextStyle == ltsRightPercent ||
                            FTextStyle == ltsXAndValue || FTextStyle == ltsXAndPercent;
            }
            // A right-aligned column is drawn from its right edge, so x moves before the text
            // instead of after it. For a column of 30 at x 100 with a space of 4 the text ends at
            // 130 or starts at 100, and the next column begins at 134 either way.
            if (right) x += ColumnWidths[c];
            AnsiString text = cols[static_cast<size_t>(c)];
            int tx = x, ty = y + (checks ? 1 : 0);
            TAlignment align = right ? taRightJustify : taLeftJustify;
            if (c == 0) {
                // Custom items supply the text and the place of the first column. Otherwise the
                // item takes over the computed values, so a program can read where each one was
                // drawn. The second column always comes from the formatted text.
                if (FItems.Custom) {
                    text = item->Text();
                    tx = item->Left;
                    ty = item->Top;
                    align = item->Align;
                } else {
                    item->InternalSetText(text);
                    item->Left = tx;
                    item->Top = ty;
                    item->Align = align;
                }
            }
            if (!text.IsEmpty()) {
                canvas->SetTextAlign(align == taRightJustify ? TA_RIGHT : TA_LEFT);
                canvas->TextOut(tx, ty, text, TextFormat() == ttfHtml);
            }
            if (!right) x += ColumnWidths[c];
            x += space;
        }
        canvas->SetTextAlign(TA_LEFT);
        // d.
        TRect symbolRect;
        if (FItems.Custom) {
            symbolRect = item->SymbolRect;
        } else {
            // Separate symbols are pulled in from the row: a row at 50 with height 16 and no
            // spacing spans 50 to 67, and the symbol 52 to 64. Continuous symbols are pulled in
            // only at the first and the last place, so those between touch one another.
            symbolRect = TRect{symbolX, y, symbolX + symbolWidth, y + h + 1};
            if (!FSymbol->Continuous() || p == 0) symbolRect.Top += 2;
            if (!FSymbol->Continuous() || p == count - 1) symbolRect.Bottom -= FVertSpacing + 3;
            item->SymbolRect = symbolRect;
        }
        // e.
        TChartSeries* symbolSeries = nullptr;
        int symbolIndex = -1;
        if (InternalLegendStyle == lsValues) {
            if (legendSeries) {
                symbolSeries = legendSeries;
                // The place in the legend need not be the index of the value, so the series
                // translates it before it draws the symbol.
                symbolIndex = legendSeries->LegendToValueIndex(k);
                if (symbolWidth > 0) legendSeries->DrawLegend(symbolIndex, symbolRect);
            } else if (symbolWidth > 0) {
                FSymbol->Draw(clWhite, symbolRect);
            }
        } else if (lineSeries) {
            symbolSeries = lineSeries;
            if (checks)
                PlotDrawCheckBox(checkX + colOffset, y - 1 + (h - FVertSpacing - 11) / 2, canvas->ReferenceCanvas(),
                                 lineSeries->Active(), Color(), FCheckBoxesStyle == cbsCheck);
            if (symbolWidth > 0) lineSeries->DrawLegend(-1, symbolRect);
        }
        // Called after the standard symbol, so a handler paints over it. The series is null and
        // the index -1 where the line has none.
        FSymbol->OnDraw(FSymbol, symbolSeries, symbolIndex, symbolRect);
        // f.
        if (p > 0 && FDividingLines->Visible()) {
            // Starts with the second item, so that a line separates two items and none lies above
            // or before the first.
            canvas->SetBackMode(cbmTransparent);
            canvas->AssignVisiblePen(FDividingLines);
            if (Vertical())
                canvas->DoHorizLine(ShapeBounds.Left, ShapeBounds.Right, y - FVertSpacing / 2);
            else
                canvas->DoVertLine(ShapeBounds.Left + colOffset + 2, ShapeBounds.Top, ShapeBounds.Bottom);
        }
    }
    // Cleared so that the symbols' pen does not carry over into legend shapes drawn elsewhere.
    chart->LegendPen = nullptr;

    // 12. The chart gives way.
    if (FResizeChart && !FCustomPosition) {
        // The legend's side of the rectangle moves to the box, and the margin is added after it. A
        // legend with a custom position does not take this branch and so lies over the chart.
        TRect r = chart->ChartRect;
        switch (FAlignment) {
            case laLeft: r.Left = ShapeBounds.Right; break;
            case laRight: r.Right = ShapeBounds.Left; break;
            case laTop: r.Top = ShapeBounds.Bottom + PanelShadowVert(chart); break;
            case laBottom: r.Bottom = ShapeBounds.Top; break;
        }
        int m = Vertical() ? FHorizMargin : FVertMargin;
        // A margin of 0 means automatic, not none: 3 percent of a chart width of 400 is 12 pixels
        // for a legend at the side, and 4 percent of the height is used for one at the top or
        // bottom.
        if (m == 0) m = Vertical() ? 3 * chart->ChartWidth / 100 : 4 * chart->ChartHeight / 100;
        if (FAlignment == laLeft) r.Left += m;
        else if (FAlignment == laTop) r.Top += m;
        else if (FAlignment == laRight) r.Right -= m;
        else r.Bottom -= m;
        chart->RecalcWidthHeight(r);
    } else {
        chart->RecalcWidthHeight(chart->ChartRect);
    }
}

// Returns the value index of the item at a point, or -1. It measures the row height again but
// takes the bounds and counts from the last drawing.
int TCustomChartLegend::Clicked(int X, int Y) {
    TRect box = ShapeBounds;
    // Room added by the size event or the hooks is not part of the items, so it is left out of the
    // clickable area.
    box.Right -= CalcSizeExtra(0);
    if (!PointInRect(box, X, Y)) return -1;
    const int h = CalcItemHeight();
    const int first = FirstItemTop();
    int hit = -1;
    for (int row = 0; row < NumRows; ++row) {
        const int top = first + 1 + row * h;
        // Both borders count, so neighbouring rows share one pixel line; the break gives it to the
        // upper row.
        if (top <= Y && Y <= top + h) {
            hit = FInverted ? NumRows - row - 1 : row;
            break;
        }
    }
    if (hit < 0) return -1;
    if (Vertical()) return hit + FFirstValue;
    if (NumCols <= 0) return -1;
    // The columns are taken as equal parts of the box, without regard to the padding used in
    // drawing.
    const int colWidth = (ShapeBounds.Right - ShapeBounds.Left) / NumCols;
    int result = -1;
    for (int c = 0; c < NumCols; ++c) {
        const int left = ShapeBounds.Left + c * colWidth + 1;
        if (left <= X && X <= left + colWidth) {
            // In normal order the third column of the second row, with 3 columns, is 1 * 3 + 2 =
            // 5. Cells after the last item of a part-filled row give -1.
            const int index = FInverted ? (hit + 1) * NumCols - c - 1 : hit * NumCols + c;
            result = index > TotalItems - 1 ? -1 : index + FFirstValue;
        }
    }
    return result;
}

// Returns true when the click was used for a check box, which the chart then treats as handled.
// Without check boxes nothing changes.
bool TCustomChartLegend::DoMouseDown(int Index) {
    if (!HasCheckBoxes() || Index == -1) return false;
    TCustomChart* chart = Chart();
    if (FCheckBoxesStyle == cbsRadio) {
        // The index counts inactive series too, as the lines do while check boxes are shown. In
        // radio style the clicked series goes on and the others go off in one pass, and clicking
        // the active one leaves it on.
        for (int t = 0; TChartSeries* s = chart->SeriesLegend(t, false); ++t) s->SetActive(t == Index);
    } else if (TChartSeries* s = chart->SeriesLegend(Index, false)) {
        s->SetActive(!s->Active());
    }
    return true;
}

void TCustomChartLegend::Assign(TPersistent* Source) {
    // Copies the settings and leaves this legend's own series and items as they are. Pen, symbol
    // and title are copied into the existing objects, so the two legends share none of them.
    if (auto* l = dynamic_cast<TCustomChartLegend*>(Source)) {
        FAlignment = l->FAlignment;
        FCheckBoxes = l->FCheckBoxes;
        FCheckBoxesStyle = l->FCheckBoxesStyle;
        FCurrentPage = l->FCurrentPage;
        FDividingLines->Assign(l->FDividingLines);
        FFirstValue = l->FFirstValue;
        FFontSeriesColor = l->FFontSeriesColor;
        FHorizMargin = l->FHorizMargin;
        FInverted = l->FInverted;
        FLeftPercent = l->FLeftPercent;
        FLegendStyle = l->FLegendStyle;
        FMaxNumRows = l->FMaxNumRows;
        FPositionUnits = l->FPositionUnits;
        FResizeChart = l->FResizeChart;
        FSymbol->Assign(l->FSymbol);
        FTextStyle = l->FTextStyle;
        FTitle->Assign(l->FTitle);
        FTopPos = l->FTopPos;
        FTopPercent = l->FTopPercent;
        FVertMargin = l->FVertMargin;
        FVertSpacing = l->FVertSpacing;
    }
    TPlotCustomShapePosition::Assign(Source);
}

// ---------------------------------------------------------------------------
// The chart.
KW_IMPLEMENT_CLASS(TCustomChart)
void TCustomChart::DescribeClass(TClassBuilder<TCustomChart>&) {
    // The chart streams its palette index itself (DefineProperties), against
    // the ancestor's.
    WithdrawPublishedProperty(StaticClass(), "ColorPaletteIndex");
}

KW_IMPLEMENT_CLASS(TChart)
void TChart::DescribeClass(TClassBuilder<TChart>& c) {
    using C = TChart;
    // The back image's settings under their panel names as well: chart and
    // form files write them either way.
    c.Property("BackImageInside", [](C& t) { return t.GetBackImageInside(); },
               [](C& t, bool v) { t.SetBackImageInside(v); })
        .Default(false);
    c.Property("BackImageMode", [](C& t) { return t.GetBackImageMode(); },
               [](C& t, TPlotBackImageMode v) { t.SetBackImageMode(v); })
        .Default(pbmStretch);
    c.Property("BackImageTransp", [](C& t) { return t.GetBackImageTransp(); },
               [](C& t, bool v) { t.SetBackImageTransp(v); })
        .Default(false);
    c.Property("BackWall", &C::BackWall, &C::SetBackWall);
    c.Property("BottomWall", &C::BottomWall, &C::SetBottomWall);
    c.Property("Foot", &C::Foot, &C::SetFoot);
    c.Property("Frame", &C::Frame, &C::SetFrame);
    c.Property("LeftWall", &C::LeftWall, &C::SetLeftWall);
    c.Property("Legend", &C::Legend, &C::SetLegend);
    c.Property("RightWall", &C::RightWall, &C::SetRightWall);
    c.Property("ScrollMouseButton", &C::GetScrollMouseButton, &C::SetScrollMouseButton).Default(mbRight);
    c.Property("SubFoot", &C::SubFoot, &C::SetSubFoot);
    c.Property("SubTitle", &C::SubTitle, &C::SetSubTitle);
    c.Property("Title", &C::Title, &C::SetTitle);
    c.Property("OnAllowScroll", &C::OnAllowScroll);
    c.Property("OnClickAxis", &C::OnClickAxis);
    c.Property("OnClickBackground", &C::OnClickBackground);
    c.Property("OnClickLegend", &C::OnClickLegend);
    c.Property("OnClickSeries", &C::OnClickSeries);
    c.Property("OnClickTitle", &C::OnClickTitle);
    c.Property("OnGetLegendPos", &C::OnGetLegendPos);
    c.Property("OnGetLegendRect", &C::OnGetLegendRect);
    c.Property("OnGetLegendText", &C::OnGetLegendText);
    c.Property("OnAfterDraw", &C::OnAfterDraw);
    c.Property("OnBeforePrint", &C::OnBeforePrint);
    c.Property("OnGetAxisLabel", &C::OnGetAxisLabel);
    c.Property("OnGetNextAxisLabel", &C::OnGetNextAxisLabel);
    c.Property("OnScroll", &C::OnScroll);
    c.Property("OnUndoZoom", &C::OnUndoZoom);
    c.Property("OnZoom", &C::OnZoom);
}

void TCustomChart::FillValueSourceItems(TChartValueList* ValueList,
                                        const std::function<void(const AnsiString&)>& Proc) {
    // Names the value lists of the series that this list's owner takes its data from. If the data
    // source is something other than a series, or there is none, Proc is not called.
    TChartSeries* owner = ValueList ? ValueList->Owner() : nullptr;
    auto* source = owner ? dynamic_cast<TChartSeries*>(owner->DataSource()) : nullptr;
    if (!source || !Proc) return;
    for (int t = 0; t < source->ValuesList().Count(); ++t) Proc(source->ValuesList()[t]->Name());
}

namespace {
// A form resource that names TChart links this unit and finds the class.
const bool gChartClass = (RegisterClass(TChart::StaticClass()), true);
}  // namespace

TCustomChart::TCustomChart(TComponent* AOwner) : TCustomAxisPanel(AOwner) {
    // Switched off while the parts are built: their constructors set colours, fonts and
    // visibility, and a repaint at that moment would meet a chart with some parts still missing.
    AutoRepaint = false;
    FTitle = new TChartTitle(this);
    // A chart placed in a form designer starts with its class name as title; at run time the title
    // starts empty and takes no room.
    if (ComponentState().Contains(csDesigning)) FTitle->Text()->Add(ClassName());
    ScrollMouseButton = mbRight;
    FSubTitle = new TChartTitle(this);
    FFoot = new TChartFootTitle(this);
    FSubFoot = new TChartFootTitle(this);
    FWalls = new TChartWalls(this);
    FLegend = new TChartLegend(this);
    AutoRepaint = true;
    // For a chart newly placed in the designer only. One that is being read as part of its owner
    // gets its contents from the stream and must not be filled by the hook.
    if (PlotNewChartHook && ComponentState().Contains(csDesigning) &&
        !(Owner() && Owner()->ComponentState().Contains(csLoading)))
        PlotNewChartHook(this);
}

TCustomChart::~TCustomChart() {
    // From here on the chart is going: its listeners hear nothing more from
    // it, as the parts they would read go first.
    Destroying();
    // Keeps the parts from repainting the chart while they are taken down one after another.
    AutoRepaint = false;
    delete FTitle;
    delete FSubTitle;
    delete FFoot;
    delete FSubFoot;
    delete FWalls;
    delete FLegend;
    // The base class destructors run after this one, and code they reach finds null here instead
    // of a freed object.
    FTitle = FSubTitle = nullptr;
    FFoot = FSubFoot = nullptr;
    FWalls = nullptr;
    FLegend = nullptr;
}

// What the eye sees as background: a transparent back wall lets the panel's colour through.
TColor TCustomChart::GetBackColor() {
    if (BackWall()->Transparent()) return Color();
    return BackWall()->Color();
}

void TCustomChart::SetBackColor(TColor Value) {
    BackWall()->SetColor(Value);
    // A colour shows only with a solid brush. While loading, the style is left alone so that one
    // read from the stream is not overwritten.
    if (Parent() && !IsLoading()) BackWall()->Brush()->SetStyle(bsSolid);
}

// A colour is free when no other series uses it. Series itself is left out of the comparison, so
// its present colour counts as free. On request the colours of the panel and the back wall are
// taken as well.
bool TCustomChart::IsFreeSeriesColor(TColor AColor, bool CheckBackground, TChartSeries* Series) {
    for (int t = 0; t < SeriesCount(); ++t) {
        TChartSeries* s = GetSeries(t);
        if (s != Series && s->GetSeriesColor() == AColor) return false;
    }
    return !(CheckBackground && (AColor == Color() || AColor == BackWall()->Color()));
}

// Active series are searched in list order, so moving series up or down can change which one
// supplies the legend's values.
TChartSeries* TCustomChart::GetASeries() const {
    for (int t = 0; t < SeriesCount(); ++t)
        if (GetSeries(t)->Active()) return GetSeries(t);
    return nullptr;
}

bool TCustomChart::ActiveSeriesUseAxis() const {
    bool anyActive = false;
    for (int t = 0; t < SeriesCount(); ++t) {
        TChartSeries* s = GetSeries(t);
        if (!s->Active()) continue;
        anyActive = true;
        if (s->UseAxis()) return true;
    }
    // A chart with no active series counts as using its axes, so an empty chart still gets its
    // walls; active series that all do without axes give false.
    return !anyActive;
}

// A series that is first already, or not in this chart (index -1), is left alone. SeriesDown
// guards the other end in the same way.
void TCustomChart::SeriesUp(TChartSeries* Series) {
    const int i = SeriesList()->IndexOf(Series);
    if (i > 0) ExchangeSeries(i, i - 1);
}
void TCustomChart::SeriesDown(TChartSeries* Series) {
    const int i = SeriesList()->IndexOf(Series);
    if (i >= 0 && i < SeriesCount() - 1) ExchangeSeries(i, i + 1);
}
void TCustomChart::RemoveAllSeries() {
    while (SeriesCount() > 0) RemoveSeries(0);
}
void TCustomChart::NextPage() {
    // Pages run from 1 to NumPages(), and without a page size there is nothing to turn.
    if (MaxPointsPerPage() > 0 && Page() < NumPages()) SetPage(Page() + 1);
}
void TCustomChart::PreviousPage() {
    if (MaxPointsPerPage() > 0 && Page() > 1) SetPage(Page() - 1);
}

// The axis' own caption wins. The two depth axes are then picked out by identity, and the others
// are named by direction and side, so a custom axis gets the name of the standard axis it runs
// along.
AnsiString TCustomChart::AxisTitleOrName(TChartAxis* Axis) {
    const AnsiString caption = Axis->Title()->Caption();
    if (!caption.IsEmpty()) return caption;
    if (Axis == DepthAxis()) return PlotMsg_DepthAxis;
    if (Axis == DepthTopAxis()) return PlotMsg_DepthTopAxis;
    if (Axis->Horizontal()) return Axis->OtherSide() ? PlotMsg_TopAxis : PlotMsg_BottomAxis;
    return Axis->OtherSide() ? PlotMsg_RightAxis : PlotMsg_LeftAxis;
}

// Lets the event handler replace the text. CalcItemTexts calls this before it measures, so the
// column widths fit what the handler returned.
AnsiString TCustomChart::InternalFormattedLegend(TCustomChartLegend* ALegend, int Index) {
    AnsiString text = ALegend->FormattedLegend(Index);
    OnGetLegendText(this, ALegend->InternalLegendStyle, Index, text);
    return text;
}
AnsiString TCustomChart::FormattedLegend(int Index) { return InternalFormattedLegend(FLegend, Index); }

// A series can carry a legend of its own in ActiveLegend; its text style then formats the value,
// otherwise the chart's legend does.
AnsiString TCustomChart::FormattedValueLegend(TChartSeries* ASeries, int ValueIndex) {
    if (!ASeries) return AnsiString();
    return (ASeries->ActiveLegend ? ASeries->ActiveLegend : FLegend)->FormattedValue(ASeries, ValueIndex);
}

void TCustomChart::DrawLegendShape(const TRect& Rect) {
    TPlotGradient* g = FLegend->Symbol()->Gradient();
    // The symbol's gradient takes the colour that the series has just put on the canvas brush.
    if (g->Visible()) FLegend->Symbol()->Draw(CanvasOf(this)->Brush()->Color(), Rect);
    else TCustomAxisPanel::DrawLegendShape(Rect);
}

// --- walls and titles --------------------------------------------------------------

int TCustomChart::CalcWallSize(TChartAxis* Axis) {
    // Without 3D walls there is no thickness to allow for. The left, bottom and right axes ask
    // their own walls, any other axis the back wall, and a hidden wall counts as 0.
    if (!View3D() || !View3DWalls()) return 0;
    TCustomChartWall* wall = BackWall();
    if (Axis == LeftAxis()) wall = LeftWall();
    else if (Axis == BottomAxis()) wall = BottomWall();
    else if (Axis == RightAxis()) wall = RightWall();
    return wall->Visible() ? wall->Size() : 0;
}

// Run before a wall's shape is drawn. A gradient comes later and clears the brush that is set
// here.
void TCustomChart::PrepareWallCanvas(TCustomChartWall* Wall) {
    TCanvas3D* canvas = CanvasOf(this);
    canvas->AssignVisiblePen(Wall->Pen());
    if (Wall->Transparent()) canvas->Brush()->SetStyle(bsClear);
    else SetBrushCanvas(Wall->Color(), Wall->Brush(), Wall->Brush()->Color());
}

bool TCustomChart::DrawWallFirst(int X) {
    TCanvas3D* canvas = CanvasOf(this);
    // The test uses three corners of the side plane at X, from the top at depth 0 down and then to
    // the back, in an order that has to stay: their turning sense is what tells which way the
    // plane faces.
    const int bottom = ChartRect.Bottom + CalcWallSize(BottomAxis());
    const TPoint p[3] = {canvas->Calculate3DPosition(X, ChartRect.Top, 0),
                         canvas->Calculate3DPosition(X, bottom, 0),
                         canvas->Calculate3DPosition(X, bottom, BackWall()->Size() + Width3D)};
    return PlotCull(p);
}

void TCustomChart::DrawLeftWall() {
    if (!View3D() || !View3DWalls()) return;
    TCanvas3D* canvas = CanvasOf(this);
    TChartWall* wall = LeftWall();
    PrepareWallCanvas(wall);
    // The side wall reaches down over the thickness of the bottom wall, so the corner is closed: a
    // chart bottom of 300 with a bottom wall of 5 gives 305.
    const int bottom = ChartRect.Bottom + CalcWallSize(BottomAxis());
    TPlotBlend* blend = wall->TryDrawWall(ChartRect.Left, bottom);
    // A wall without thickness is a flat face; a thick one extends outwards, away from the plot,
    // so the drawing area stays as it is.
    if (wall->Size() <= 0)
        canvas->RectangleZ(ChartRect.Left, ChartRect.Top, bottom, 0, Width3D);
    else
        canvas->Cube(ChartRect.Left - wall->Size(), ChartRect.Left, ChartRect.Top, bottom, 0, Width3D,
                     wall->ApplyDark3D());
    if (blend) canvas->EndBlending(blend);
}

void TCustomChart::DrawRightWall() {
    TChartRightWall* wall = RightWall();
    // Checks the conditions itself, as it is called both from DrawWalls and after the series.
    if (!wall->Visible() || !ActiveSeriesUseAxis() || !View3D() || !View3DWalls()) return;
    TCanvas3D* canvas = CanvasOf(this);
    PrepareWallCanvas(wall);
    const int bottom = ChartRect.Bottom + CalcWallSize(BottomAxis());
    TPlotBlend* blend = wall->TryDrawWall(ChartRect.Right, bottom);
    if (wall->Size() <= 0) {
        canvas->RectangleZ(ChartRect.Right, ChartRect.Top, bottom, 0, Width3D + 1);
    } else {
        // A thick right wall also covers the edge of the back wall, which would otherwise leave an
        // open corner.
        const int depth = Width3D + (BackWall()->Visible() ? BackWall()->Size() : 0);
        canvas->Cube(ChartRect.Right, ChartRect.Right + wall->Size(), ChartRect.Top, bottom, 0, depth,
                     wall->ApplyDark3D());
    }
    if (blend) canvas->EndBlending(blend);
}

void TCustomChart::DrawBackWall() {
    TCanvas3D* canvas = CanvasOf(this);
    TChartBackWall* wall = BackWall();
    PrepareWallCanvas(wall);
    TPlotBlend* blend = nullptr;
    const int w3 = Width3D;
    if (!View3D()) {
        // One pixel more on the right and at the bottom, because a rectangle's far edges are not
        // painted themselves.
        const TRect r{ChartRect.Left, ChartRect.Top, ChartRect.Right + 1, ChartRect.Bottom + 1};
        if (wall->Transparency() > 0) blend = canvas->BeginBlending(r, wall->Transparency());
        if (wall->HasGradient() && !wall->Transparent()) {
            wall->Gradient()->Draw(canvas, r);
            canvas->Brush()->SetStyle(bsClear);
        }
        canvas->Rectangle(r);
    } else if (View3DWalls()) {
        // The thickness goes on in the direction of the depth, so a negative Width3D needs a
        // negative thickness.
        const int s = w3 < 0 ? -wall->Size() : wall->Size();
        // A thick back wall is widened to the left and downwards by the sizes of its neighbours,
        // so it closes the corners with them.
        const TRect r = wall->Size() < 1 ? ChartRect
                                         : TRect{ChartRect.Left - CalcWallSize(LeftAxis()), ChartRect.Top,
                                                 ChartRect.Right, ChartRect.Bottom + CalcWallSize(BottomAxis())};
        if (wall->Transparency() > 0) blend = canvas->BeginBlending(canvas->CalcRect3D(r, w3), wall->Transparency());
        if (!wall->Transparent() && wall->HasGradient()) {
            const bool full = canvas->GetSupportsFullRotation();
            if (View3DOptions()->Orthogonal()) wall->Gradient()->Draw(canvas, canvas->CalcRect3D(r, w3));
            else wall->Gradient()->Draw(canvas, canvas->FourPointsFromRect(r, w3));
            // Clears the brush so that the shape below adds only an outline over the gradient;
            // canvases with full rotation keep their brush.
            if (!full) canvas->Brush()->SetStyle(bsClear);
        }
        if (wall->Size() < 1) canvas->RectangleWithZ(r, w3);
        else canvas->Cube(r, w3, w3 + s, wall->ApplyDark3D());
    }
    // An image kept to the back wall's area shows whatever the wall's brush is.
    if (HasBackImage() && BackImage()->Inside()) {
        // A visible pen shifts the image by a pixel, so it does not cover the frame at the left
        // and the top.
        const int d = wall->Pen()->Visible() ? 1 : 0;
        DrawBitmap(TRect(ChartRect.Left + d, ChartRect.Top + d, ChartRect.Right + d, ChartRect.Bottom + d), w3);
    }
    if (blend) canvas->EndBlending(blend);
}

void TCustomChart::DrawBottomWall() {
    TCanvas3D* canvas = CanvasOf(this);
    TChartWall* wall = BottomWall();
    PrepareWallCanvas(wall);
    const int w3 = Width3D;
    const int y = ChartRect.Bottom + (canvas->GetSupportsFullRotation() ? 1 : 0);
    int x0 = ChartRect.Left;
    // A left wall that would stand in front and hides itself leaves a gap at the corner; the
    // bottom wall is lengthened to fill it.
    if (LeftWall()->Visible() && LeftWall()->AutoHide() && DrawLeftWallFirst()) x0 -= CalcWallSize(LeftAxis());
    TPlotBlend* blend = nullptr;
    if (!wall->Transparent()) {
        const TFourPoints p{canvas->Calculate3DPosition(x0, ChartRect.Bottom, 0),
                            canvas->Calculate3DPosition(x0, ChartRect.Bottom, w3),
                            canvas->Calculate3DPosition(ChartRect.Right, ChartRect.Bottom, w3),
                            canvas->Calculate3DPosition(ChartRect.Right, ChartRect.Bottom, 0)};
        if (wall->Transparency() > 0)
            blend = canvas->BeginBlending(RectFromPolygon(p.data(), 4), wall->Transparency());
        if (wall->HasGradient()) {
            wall->Gradient()->Draw(canvas, p);
            canvas->Brush()->SetStyle(bsClear);
        }
    }
    if (wall->Size() < 1) canvas->RectangleY(x0, y, ChartRect.Right, 0, w3);
    else canvas->Cube(x0, ChartRect.Right, y, y + wall->Size(), 0, w3, wall->ApplyDark3D());
    if (blend) canvas->EndBlending(blend);
}

// Draws the walls that lie behind the series, before the series are drawn. A side wall that stands
// in front is skipped here and left to DrawTitlesAndLegend. The back wall is also drawn without
// 3D, which is why its line does not ask for View3D().
void TCustomChart::DrawWalls() {
    if (!ActiveSeriesUseAxis()) return;
    if (View3D() && View3DWalls() && RightWall()->Visible() && !DrawRightWallAfter()) DrawRightWall();
    if (View3DWalls() && BackWall()->Visible() && !DrawBackWallAfter(0)) DrawBackWall();
    if (View3D() && View3DWalls()) {
        if (LeftWall()->Visible() && !DrawLeftWallFirst()) DrawLeftWall();
        if (BottomWall()->Visible()) DrawBottomWall();
        if (DrawBackWallAfter(0)) {
            // With the back wall coming later, the horizontal axes are drawn now;
            // DrawTitlesAndLegend then repeats only their grid.
            if (IsAxisVisible(TopAxis())) TopAxis()->Draw(false);
            if (IsAxisVisible(BottomAxis())) BottomAxis()->Draw(false);
        }
    }
}

// An axis drawn again over a wall in front of the series: the whole axis
// without its grid on the back wall, or its grid alone without the side part.
void TCustomChart::DrawAxisWithout(TChartAxis* Axis, bool WholeAxis) {
    if (WholeAxis) {
        // Set for this one drawing and switched back right after, since the axis' normal drawing
        // reads the same flag.
        Axis->BackGridHidden = true;
        Axis->Draw(false);
        Axis->BackGridHidden = false;
    } else {
        Axis->SideGridHidden = true;
        Axis->DrawGrids(static_cast<int>(Axis->TickPixels.size()));
        Axis->SideGridHidden = false;
    }
}

// Called twice for a drawing: before the series for the parts that take room from the chart, and
// after them for parts with a custom position, which lie on top. The second call also draws the
// walls standing in front.
void TCustomChart::DrawTitlesAndLegend(bool BeforeSeries) {
    TCanvas3D* canvas = CanvasOf(this);
    canvas->FrontPlaneBegin();
    const bool legendFirst = FLegend->ShouldDraw() && !FLegend->CustomPosition();
    auto titles = [&](bool custom) {
        // The order is the layout: titles take their room one after another, so the sub title lies
        // inside the title and the sub foot inside the foot.
        for (TChartTitle* t : {static_cast<TChartTitle*>(FTitle), FSubTitle, static_cast<TChartTitle*>(FFoot),
                               static_cast<TChartTitle*>(FSubFoot)})
            if (t->CustomPosition() == custom) t->DrawTitle();
    };
    if (BeforeSeries) {
        if (!legendFirst) {
            titles(false);
        } else if (FLegend->Vertical()) {
            // A legend at the side goes before the titles and gets the full height, and the titles
            // then share the width that is left. A legend at the top or bottom goes after them and
            // so lies between the titles and the plot.
            FLegend->DrawLegend();
            titles(false);
        } else {
            titles(false);
            FLegend->DrawLegend();
        }
    } else {
        if (FLegend->CustomPosition() && FLegend->ShouldDraw()) FLegend->DrawLegend();
        titles(true);
    }
    canvas->FrontPlaneEnd();
    // The walls in front belong to the second call only, and only to a 3D chart whose series use
    // axes.
    if (BeforeSeries || !ActiveSeriesUseAxis() || !View3D()) return;
    // Walls that stand in front of the series, with their axes over them.
    if (DrawRightWallAfter()) {
        if (RightWall()->ShouldDraw()) DrawRightWall();
        if (IsAxisVisible(RightAxis())) DrawAxisWithout(RightAxis(), true);
    }
    if (DrawLeftWallFirst()) {
        // ShouldDraw applies AutoHide here. The axis is drawn again even when its wall is hidden,
        // since the series may have covered it.
        if (LeftWall()->ShouldDraw()) DrawLeftWall();
        if (IsAxisVisible(LeftAxis())) DrawAxisWithout(LeftAxis(), true);
    }
    if (DrawBackWallAfter(Width3D)) {
        if (IsAxisVisible(TopAxis())) DrawAxisWithout(TopAxis(), false);
        if (IsAxisVisible(BottomAxis())) DrawAxisWithout(BottomAxis(), false);
        if (BackWall()->ShouldDraw()) DrawBackWall();
    }
}

void TCustomChart::CalcWallsRect() {
    // Runs before the 3D sizes are read below.
    CalcSize3DWalls();
    if (View3D() && View3DOptions()->Orthogonal()) {
        const int s = ActiveSeriesUseAxis() ? BackWall()->Size() : 0;
        TRect r = ChartRect;
        // Up to 90 degrees the depth leans to the right and takes its room there, beyond that on
        // the left. With a depth of 20, a back wall of 4 and a visible right wall of 3, the right
        // edge moves in by 24 + 4 = 28.
        if (View3DOptions()->OrthoAngle() <= 90) {
            r.Right -= std::abs(Width3D) + s;
            if (RightWall()->Visible()) r.Right -= RightWall()->Size() + 1;
        } else {
            r.Left += std::abs(Width3D) + s;
            if (LeftWall()->Visible()) r.Left += LeftWall()->Size() + 1;
        }
        // The depth also rises, so the top gives way whichever side it leans to.
        r.Top += std::abs(Height3D) + s;
        ChartRect = r;
    }
    RecalcWidthHeight(ChartRect);
}

// --- mouse ------------------------------------------------------------------------

TChartClickedPart TCustomChart::CalcNeedClickedPart(const TPoint& Pos, bool OnlyWithEvents) {
    TChartClickedPart part;
    const int x = Pos.x, y = Pos.y;
    auto legendHit = [&](bool custom) {
        if (!FLegend->Visible() || FLegend->CustomPosition() != custom) return false;
        const int index = FLegend->Clicked(x, y);
        if (index == -1) return false;
        part.Part = cpLegend;
        part.PointIndex = index;
        return true;
    };
    // 1.
    if (legendHit(true)) return part;
    // 2.
    for (int t = SeriesCount() - 1; t >= 0; --t) {
        // Runs from the last series to the first, so of two that overlap the later one in the list
        // is found.
        TChartSeries* s = GetSeries(t);
        if (!s->Active()) continue;
        // When only handlers matter, a series nobody listens to is passed over, so the click can
        // reach what lies behind it. MouseDown asks in this way.
        if (OnlyWithEvents && !s->OnClick && !s->OnDblClick && !OnClickSeries) continue;
        int index = s->Clicked(x, y);
        if (index != -1) {
            part.Part = cpSeries;
        } else if (s->Marks()->Visible()) {
            index = s->Marks()->Clicked(x, y);
            if (index != -1) part.Part = cpSeriesMarks;
        }
        if (index != -1) {
            part.ASeries = s;
            part.PointIndex = index;
            return part;
        }
    }
    // 3.
    for (int t = 0; t < Axes()->Count(); ++t)
        if (Axes()->Get(t)->Clicked(x, y)) {
            part.Part = cpAxis;
            part.AAxis = Axes()->Get(t);
            return part;
        }
    // 4.
    if (legendHit(false)) return part;
    // 5.
    const std::pair<TChartTitle*, TChartClickedPartStyle> titles[] = {
        {FTitle, cpTitle}, {FSubTitle, cpSubTitle}, {FFoot, cpFoot}, {FSubFoot, cpSubFoot}};
    for (const auto& [title, style] : titles)
        if (title->Clicked(x, y)) {
            part.Part = style;
            return part;
        }
    // 6.
    if (PointInRect(ChartRect, x, y) && CountActiveSeries() > 0) part.Part = cpChartRect;
    return part;
}

void TCustomChart::BroadcastMouseEvent(TChartMouseEvent Kind, TMouseButton Button, TShiftState Shift, int X,
                                       int Y) {
    // Goes through the tools in list order and stops after the first one that sets CancelMouse, so
    // earlier tools have priority. Inactive tools hear nothing.
    for (int t = 0; t < Tools()->Count(); ++t) {
        TPlotCustomTool* tool = Tools()->Get(t);
        if (!tool->Active()) continue;
        tool->ChartMouseEvent(Kind, Button, Shift, X, Y);
        if (CancelMouse) break;
    }
}

// The window's own event and the listeners first, then the tools, then zoom
// and scroll; whoever sets CancelMouse stops those after it.
void TCustomChart::MouseMove(TShiftState Shift, int X, int Y) {
    // Calls the panel two levels up, not the axis panel, because zooming and scrolling must wait
    // until the tools have had their turn; ContinueZoomOrScroll makes up for it at the end.
    TCustomPlotPanel::MouseMove(Shift, X, Y);
    if (CancelMouse) return;
    if (!ComponentState().Contains(csDesigning)) {
        // A move has no button of its own; mbLeft only fills the parameter.
        BroadcastMouseEvent(cmeMove, mbLeft, Shift, X, Y);
        if (CancelMouse) return;
    }
    ContinueZoomOrScroll(X, Y);
}

void TCustomChart::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Unlike in MouseMove, the base handling comes first, and the tools are told of the release
    // whatever it did.
    TCustomAxisPanel::MouseUp(Button, Shift, X, Y);
    BroadcastMouseEvent(cmeUp, Button, Shift, X, Y);
}

void TCustomChart::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // 1. The panel's own handling; zoom and scroll wait for the parts below.
    TCustomPlotPanel::MouseDown(Button, Shift, X, Y);
    // A press during a running zoom or scroll, such as that of a second button, starts nothing
    // new.
    if (CancelMouse || Zoom()->Active || Panning()->Active) return;
    // 2.
    CancelMouse = false;
    BroadcastMouseEvent(cmeDown, Button, Shift, X, Y);
    if (CancelMouse) return;
    // 3. The part under the mouse decides; a handler clears CancelMouse to
    // let the click go on.
    const TChartClickedPart part = CalcNeedClickedPart(TPoint{X, Y}, true);
    // Tells whether somebody used up the click. Zoom or scroll starts, and the background event
    // follows, only while it is false.
    bool handled = false;
    auto zoomOrScroll = [&] {
        if (!handled && StartZoomOrScroll(Button, Shift, X, Y)) handled = true;
    };
    auto background = [&] {
        // Set before the call, so a handler that does nothing counts as having handled the click.
        // It has to clear the flag to let zoom or scroll start.
        CancelMouse = true;
        OnClickBackground(this, Button, Shift, X, Y);
        handled = CancelMouse;
    };
    switch (part.Part) {
        case cpLegend:
            handled = FLegend->DoMouseDown(part.PointIndex);
            // The legend starts no zoom or scroll. With a handler present, its answer replaces the
            // one from the check boxes.
            if (OnClickLegend) {
                CancelMouse = true;
                OnClickLegend(this, Button, Shift, X, Y);
                handled = CancelMouse;
            }
            break;
        case cpAxis:
            if (OnClickAxis) {
                CancelMouse = true;
                OnClickAxis(this, part.AAxis, Button, Shift, X, Y);
                handled = CancelMouse;
            }
            zoomOrScroll();
            break;
        case cpSeries:
        case cpSeriesMarks: {
            TChartSeries* s = part.ASeries;
            // The series' own events work the other way round from the chart's: the flag starts
            // cleared, so such a handler must set it to stop the click. If the chart's
            // OnClickSeries is set, it has the last word.
            CancelMouse = false;
            if (Shift.Contains(ssDouble)) s->OnDblClick(s, part.PointIndex, Button, Shift, X, Y);
            else s->OnClick(s, part.PointIndex, Button, Shift, X, Y);
            handled = CancelMouse;
            if (OnClickSeries) {
                CancelMouse = true;
                OnClickSeries(this, s, part.PointIndex, Button, Shift, X, Y);
                handled = CancelMouse;
            }
            zoomOrScroll();
            break;
        }
        case cpTitle:
        case cpSubTitle:
        case cpFoot:
        case cpSubFoot:
            if (OnClickTitle) {
                TChartTitle* t = part.Part == cpTitle      ? FTitle
                                 : part.Part == cpSubTitle ? FSubTitle
                                 : part.Part == cpFoot     ? static_cast<TChartTitle*>(FFoot)
                                                           : static_cast<TChartTitle*>(FSubFoot);
                CancelMouse = true;
                OnClickTitle(this, t, Button, Shift, X, Y);
                handled = CancelMouse;
            }
            zoomOrScroll();
            break;
        case cpChartRect:
            // The background event comes first here, so its handler can prevent the zoom. The
            // general call after the switch leaves this part out, which keeps the event from
            // firing twice.
            if (OnClickBackground) background();
            zoomOrScroll();
            break;
        case cpNone:
            break;
    }
    // 4.
    if (!handled && part.Part != cpChartRect && OnClickBackground) background();
    // 5.
    CancelMouse = false;
}

// --- streaming and copies ----------------------------------------------------------

void TCustomChart::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    TCustomAxisPanel::GetChildren(Proc, Root);
    // Tools are streamed as children of the chart, after the children the base class reports.
    for (int t = 0; t < Tools()->Count(); ++t) Proc(Tools()->Get(t));
}

void TCustomChart::Assign(TPersistent* Source) {
    if (auto* c = dynamic_cast<TCustomChart*>(Source)) {
        // The parts are copied into this chart's own titles, walls and legend, so the two charts
        // share none of them; the base class copies the rest.
        InternalSetColorPaletteIndex(c->ColorPaletteIndex());
        FFoot->Assign(c->FFoot);
        FLegend->Assign(c->FLegend);
        ScrollMouseButton = c->ScrollMouseButton;
        FSubFoot->Assign(c->FSubFoot);
        FSubTitle->Assign(c->FSubTitle);
        FTitle->Assign(c->FTitle);
        FWalls->Assign(c->FWalls);
    }
    TCustomAxisPanel::Assign(Source);
}

void TCustomChart::ReadBackColor(TReader* Reader) {
    TColor color = clNone;
    // Accepts a colour by name as well as by number. A name that is not known gives clNone.
    if (Reader->NextValue() == vaIdent) {
        std::int32_t value = 0;
        if (IdentToColor(Reader->ReadIdent(), value)) color = static_cast<TColor>(value);
    } else {
        color = static_cast<TColor>(Reader->ReadInteger());
    }
    SetBackColor(color);
}

void TCustomChart::DefineProperties(TFiler* Filer) {
    TCustomAxisPanel::DefineProperties(Filer);
    // Only read: there is no writer, and the colour is saved with the back wall instead.
    Filer->DefineProperty("BackColor", [this](TReader* r) { ReadBackColor(r); }, nullptr, false);
    // The palette index is written where it differs from the ancestor's (a
    // descendant back on the default palette must say so), else only for a
    // palette of the list in use.
    auto* ancestor = dynamic_cast<TCustomAxisPanel*>(Filer->Ancestor());
    // An ancestor on palette 3 and a chart back on 0 writes the 0; without an ancestor, 0 is left
    // out.
    const bool paletteWritten =
        ancestor ? ColorPaletteIndex() != ancestor->ColorPaletteIndex() : ColorPaletteIndex() > 0;
    Filer->DefineProperty(
        "ColorPaletteIndex", [this](TReader* r) { SetColorPaletteIndex(r->ReadInteger()); },
        [this](TWriter* w) { w->WriteInteger(ColorPaletteIndex()); }, paletteWritten);
}

// Creates both registries up front; code that registers earlier gets them through the same
// functions, so nothing is made twice.
void ChartInitialization() {
    Randomize();
    SeriesTypes();
    ToolTypes();
}

void ChartFinalization() {
    delete PlotSeriesTypes;
    // Set to null so that a registration after this point would start a new list instead of using
    // the freed one.
    PlotSeriesTypes = nullptr;
    delete PlotToolTypes;
    PlotToolTypes = nullptr;
}

// ---------------------------------------------------------------------------
// Creating series and changing their type.
AnsiString GetNewSeriesName(TComponent* AOwner) { return PlotGetUniqueName(AOwner, "Series"); }

// Creates a function with the same owner as the series and links it to the series before naming
// it. A class that is not a function class raises an exception.
TPlotFunction* CreateNewPlotFunction(TChartSeries* ASeries, TClass FunctionClass) {
    auto* f = dynamic_cast<TPlotFunction*>(FunctionClass->CreateComponent(ASeries->Owner()));
    if (!f) throw ChartException("Not a function class: " + AnsiString(FunctionClass->ClassName()));
    f->SetParentSeries(ASeries);
    f->SetName(PlotGetUniqueName(ASeries->Owner(), "PlotFunction"));
    return f;
}

TChartSeries* CreateNewSeries(TComponent* AOwner, TCustomAxisPanel* AChart, TClass SeriesClass,
                              TClass FunctionClass) {
    // The requested owner, else the chart. If the chart already owns one of its series, however,
    // the new one goes to the chart too, so that its series stay together under one owner.
    TComponent* owner = AOwner ? AOwner : AChart;
    if (AChart)
        for (int t = 0; t < AChart->SeriesCount(); ++t)
            if (AChart->GetSeries(t)->Owner() == AChart) {
                owner = AChart;
                break;
            }
    auto* s = dynamic_cast<TChartSeries*>(SeriesClass->CreateComponent(owner));
    if (!s) throw ChartException("Not a series class: " + AnsiString(SeriesClass->ClassName()));
    // Named before it joins the chart, so the chart does not receive a series without a name.
    s->SetName(GetNewSeriesName(owner));
    s->SetParentChart(AChart);
    // Comes last, because the function takes its owner from the finished series.
    if (FunctionClass) CreateNewPlotFunction(s, FunctionClass);
    return s;
}

TChartSeries* CloneChartSeries(TChartSeries* ASeries) {
    return CloneChartSeries(ASeries, ASeries->Owner(), ASeries->ParentChart());
}

TChartSeries* CloneChartSeries(TChartSeries* ASeries, TCustomAxisPanel* AChart) {
    return CloneChartSeries(ASeries, ASeries->Owner(), AChart);
}

TChartSeries* CloneChartSeries(TChartSeries* ASeries, TComponent* AOwner, TCustomAxisPanel* AChart) {
    TPlotFunction* f = ASeries->FunctionType();
    // Of the same class, and with a new function of the same class if the original has one; the
    // clone does not share the original's function.
    TChartSeries* clone = CreateNewSeries(AOwner, AChart, ASeries->ClassType(), f ? f->ClassType() : nullptr);
    // The clone's own function takes the original's period first, so that
    // the clone computes the same points as the original.
    if (f) clone->FunctionType()->Assign(f);
    // Runs after the function has its settings, and copies the series' own properties and data.
    clone->Assign(ASeries);
    return clone;
}

// Puts NewSeries in the place of OldSeries: settings, events, dependent series, tools, list
// position and name. The old series is then freed and the caller's pointer set to null, so from
// there on only NewSeries may be used; any other pointer to the old one is no longer valid.
// Passing the same series twice does nothing.
void AssignSeries(TChartSeries*& OldSeries, TChartSeries* NewSeries) {
    TChartSeries* old = OldSeries;
    if (old == NewSeries) return;
    NewSeries->Assign(old);
    NewSeries->AfterDrawValues = old->AfterDrawValues;
    NewSeries->BeforeDrawValues = old->BeforeDrawValues;
    NewSeries->OnAfterAdd = old->OnAfterAdd;
    NewSeries->OnBeforeAdd = old->OnBeforeAdd;
    NewSeries->OnClearValues = old->OnClearValues;
    NewSeries->OnClick = old->OnClick;
    NewSeries->OnDblClick = old->OnDblClick;
    NewSeries->OnGetMarkText = old->OnGetMarkText;
    // Saved now and given to the new series after the old one is gone, as two components of one
    // owner cannot carry the same name.
    const AnsiString name = old->Name();
    // The series computed from the old one now compute from the new one, in
    // the old one's place among their sources (A - B stays A - B).
    while (!old->LinkedSeries().empty()) {
        TChartSeries* s = old->LinkedSeries().front();
        TDataSourcesList& sources = s->DataSources();
        const int at = sources.IndexOf(old);
        // If the new series is a source already, the old one is simply removed and the order needs
        // no repair.
        const bool added = sources.IndexOf(NewSeries) < 0;
        if (added) s->InternalAddDataSource(NewSeries);
        s->RemoveDataSource(old);
        // Takes the dependent series off the old one's list, which is what brings the loop to its
        // end.
        old->RemoveLinkedSeries(s);
        // The new source was added at the end. From A, old, B the steps above leave A, B, new;
        // taking the last one out and inserting it at place 1 gives A, new, B. If the old one was
        // last, the order is right already.
        if (added && at >= 0 && at < sources.Count() - 1) {
            std::vector<TComponent*> order;
            for (int t = 0; t < sources.Count() - 1; ++t) order.push_back(sources[t]);
            order.insert(order.begin() + at, NewSeries);
            sources.InternalClear();
            for (TComponent* c : order) sources.InternalAppend(c);
        }
    }
    TCustomAxisPanel* chart = old->ParentChart();
    if (chart) {
        TChartTools* tools = chart->Tools();
        for (int t = 0; t < tools->Count(); ++t)
            if (auto* tool = dynamic_cast<TPlotCustomToolSeries*>(tools->Get(t)))
                if (tool->Series() == old) tool->SetSeries(NewSeries);
        // Swaps the two in the chart's list, so the new series takes the old one's drawing order
        // and the old one goes from the place that the new one had.
        const int a = chart->SeriesList()->IndexOf(old), b = chart->SeriesList()->IndexOf(NewSeries);
        if (a >= 0 && b >= 0) chart->SeriesList()->Exchange(a, b);
    }
    delete old;
    OldSeries = nullptr;
    NewSeries->SetName(name);
    if (TCustomAxisPanel* c = NewSeries->ParentChart()) c->BroadcastSeriesEvent(NewSeries, seChangeTitle);
    // Checked only now, when the links and the name are in their final state.
    NewSeries->CheckDataSource();
    if (NewSeries->DataIsManual) NewSeries->RefreshSeries();
}

// Replaces a series by one of another class and updates the caller's pointer, as the old object is
// freed. A series already of that class is left as it is.
void ChangeSeriesType(TChartSeries*& ASeries, TClass NewClass) {
    if (ASeries->ClassType() == NewClass) return;
    TChartSeries* created = CreateNewSeries(ASeries->Owner(), ASeries->ParentChart(), NewClass, nullptr);
    AssignSeries(ASeries, created);
    ASeries = created;
}

void ChangeAllSeriesType(TCustomAxisPanel* AChart, TClass NewClass) {
    // Counting upwards works although series are replaced: the new one takes over the old one's
    // place in the list, so the count and the places still to come stay the same.
    for (int t = 0; t < AChart->SeriesCount(); ++t) {
        TChartSeries* s = AChart->GetSeries(t);
        ChangeSeriesType(s, NewClass);
    }
}

// Draws a series' legend symbol on any canvas. A series without a chart is lent to the reference
// chart, or to a temporary one, for the duration and detached again on both the normal and the
// failing path.
void PaintSeriesLegend(TChartSeries* ASeries, TCanvas* ACanvas, const TRect& R, TCustomAxisPanel* ReferenceChart) {
    TCustomAxisPanel* chart = ASeries->ParentChart();
    std::unique_ptr<TChart> own;
    const bool borrowed = chart == nullptr;
    if (borrowed) {
        if (!ReferenceChart) own.reset(new TChart(nullptr));
        chart = ReferenceChart ? ReferenceChart : own.get();
        ASeries->SetParentChart(chart);
    }
    auto undo = [&] {
        if (borrowed) ASeries->SetParentChart(nullptr);
    };
    try {
        ACanvas->Brush()->SetStyle(bsSolid);
        if (auto* c = dynamic_cast<TCustomChart*>(chart)) {
            ACanvas->Brush()->SetColor(c->Legend()->Color());
            // The legend's symbol pen, as the legend prepares it for its own symbols.
            TLegendSymbol* symbol = c->Legend()->Symbol();
            chart->LegendPen = symbol->DefaultPen() ? nullptr : symbol->Pen();
        }
        TCanvas3D* canvas = chart->Canvas3D();
        if (!canvas->GetSupportsFullRotation()) {
            TCanvas* before = canvas->ReferenceCanvas();
            // The chart's own 3D canvas is pointed at the target for one call and then back, also
            // after an exception, or the chart would go on painting there. Canvases with full
            // rotation are not redirected and draw no symbol.
            canvas->SetCanvas(ACanvas);
            try {
                ASeries->DrawLegend(-1, R);
            } catch (...) {
                if (before) canvas->SetCanvas(before);
                throw;
            }
            if (before) canvas->SetCanvas(before);
        }
    } catch (...) {
        undo();
        throw;
    }
    // Must happen before the temporary chart is destroyed at the end of the method, so that the
    // series is no longer part of it by then.
    undo();
}
