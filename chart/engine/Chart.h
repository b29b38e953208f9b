// Chart: the chart component placed on windows (TCustomChart, TChart) with
// its titles, walls and legend, which it draws around the plotting area and
// asks about mouse clicks; and the chart unit's registries and palettes: the
// series-type registry (series and function classes with their gallery
// descriptions), the tool-type registry, giving a chart a named or a custom
// palette, the base of chart themes, and the unit's start-up and shut-down.
#pragma once

#include "chart/engine/PlotEngine.h"
#include "platform/win/Controls.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

// One registry entry. Description and page point at message-text variables,
// so a translation installed later shows in the galleries.
class TPlotSeriesType {
public:
    TClass SeriesClass = nullptr;
    TClass FunctionClass = nullptr;
    const AnsiString* Description = nullptr;
    const AnsiString* GalleryPage = nullptr;
    int NumGallerySeries = 2;
    AnsiString DescriptionText() const { return Description ? *Description : AnsiString(); }
    AnsiString GalleryPageText() const { return GalleryPage ? *GalleryPage : AnsiString(); }
};

class TPlotSeriesTypes {
public:
    ~TPlotSeriesTypes() { Clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TPlotSeriesType* Get(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    TPlotSeriesType* operator[](int Index) const { return Get(Index); }
    // The entry of the series class without a function; nullptr when none.
    TPlotSeriesType* Find(TClass SeriesClass) const;
    void Add(TPlotSeriesType* Item) { FItems.push_back(Item); }
    void Delete(int Index);
    void Clear();

private:
    std::vector<TPlotSeriesType*> FItems;
};

class TPlotToolTypes {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TClass Get(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    int IndexOf(TClass Class) const;
    void Add(TClass Class) { FItems.push_back(Class); }
    void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
    void Clear() { FItems.clear(); }

private:
    std::vector<TClass> FItems;
};

extern TPlotSeriesTypes* PlotSeriesTypes;
extern TPlotToolTypes* PlotToolTypes;

void RegisterPlotSeriesFunction(TClass SeriesClass, TClass FunctionClass, const AnsiString* Description,
                                const AnsiString* GalleryPage, int NumGallerySeries);
void RegisterPlotSeries(TClass SeriesClass, const AnsiString* Description, const AnsiString* GalleryPage,
                        int NumGallerySeries);
// Page "Standard", two gallery series.
void RegisterPlotSeries(TClass SeriesClass, const AnsiString* Description);
void RegisterPlotFunction(TClass FunctionClass, const AnsiString* Description, const AnsiString* GalleryPage,
                          int NumGallerySeries);
void RegisterPlotBasicFunction(TClass FunctionClass, const AnsiString* Description);
void UnRegisterPlotSeries(std::initializer_list<TClass> Classes);
void UnRegisterPlotFunctions(std::initializer_list<TClass> Classes);
// The registered description of the series' class, else its class name.
AnsiString GetGallerySeriesName(TChartSeries* Series);
void RegisterPlotTools(std::initializer_list<TClass> Classes);
void UnRegisterPlotTools(std::initializer_list<TClass> Classes);
// The page-number tool's class once its unit has registered it (the chart
// editor's paging page offers the tool only then); nullptr before.
extern TClass PlotPageNumToolClass;

// Giving a chart a palette: TColorPalettes::ApplyPalette (PlotProcs.h), by
// index or by a list of colours; defined in this unit.

// The base of chart themes; the editor's themes derive from it.
class TChartTheme : public TPersistent {
    KW_CLASS(TChartTheme, TPersistent)
public:
    explicit TChartTheme(TCustomAxisPanel* AChart) : FChart(AChart) {}
    TCustomAxisPanel* Chart() const { return FChart; }
    virtual void Apply() {}
    virtual AnsiString Description() { return "Default"; }

private:
    TCustomAxisPanel* FChart;
};

// The editor's entry for choosing a theme for a chart; empty at start-up.
using TPlotThemeSelectorHook = std::function<void(TCustomAxisPanel* Chart)>;
extern TPlotThemeSelectorHook PlotThemeSelectorHook;

// ---------------------------------------------------------------------------
// Framed shapes that remember a place of their own (legend, titles).
class TCustomChart;

class TPlotCustomShapePosition : public TPlotCustomShape {
    KW_CLASS(TPlotCustomShapePosition, TPlotCustomShape)
public:
    explicit TPlotCustomShapePosition(TCustomPlotPanel* AOwner);

    bool CustomPosition() const { return FCustomPosition; }
    void SetCustomPosition(bool Value);
    int Left() const { return ShapeBounds.Left; }
    void SetLeft(int Value);
    int Top() const { return ShapeBounds.Top; }
    void SetTop(int Value);
    bool IsCustomPositionStored() const { return FCustomPosition != FDefaultCustomPosition; }
    bool IsPositionStored() const { return FCustomPosition; }
    void Assign(TPersistent* Source) override;

protected:
    bool FCustomPosition = false;
    bool FDefaultCustomPosition = false;
};

// The framed-shape settings the chart's boxes publish; a box whose text
// takes no format (an annotation's) leaves TextFormat out.
template <class T>
void PublishShape(TClassBuilder<T>& c, bool WithTextFormat = true) {
    c.Property("Bevel", &T::Bevel, &T::SetBevel).Default(bvNone);
    c.Property("BevelWidth", &T::BevelWidth, &T::SetBevelWidth).Default(2);
    c.Property("Brush", &T::Brush, &T::SetBrush);
    c.Property("Color", &T::Color, &T::SetColor).Default(clWhite);
    c.Property("Font", &T::Font, &T::SetFont);
    c.Property("Frame", &T::Pen, &T::SetPen);
    c.Property("Gradient", &T::Gradient, &T::SetGradient).Stored(&T::HasGradient);
    c.Property("Shadow", &T::Shadow, &T::SetShadow);
    c.Property("ShapeStyle", &T::ShapeStyle, &T::SetShapeStyle).Default(fosRectangle);
    if (WithTextFormat) c.Property("TextFormat", &T::TextFormat, &T::SetTextFormat).Default(ttfNormal);
    // Default 0; a box its owner starts otherwise (KeepStartingValues)
    // writes 0 too.
    c.Property("Transparency", &T::Transparency, &T::SetTransparency).NoDefault().Stored([](const T& s) {
        return s.IsTransparencyStored();
    });
    c.Property("Transparent", &T::Transparent, &T::SetTransparent).Stored(&T::IsTransparentStored);
    // Without a stream default: a box its owner starts hidden
    // (KeepStartingValues) writes itself shown too.
    c.Property("Visible", &T::Visible, &T::SetVisible).Stored([](const T& s) {
        return s.IsVisibleStoredAgainst(true);
    });
}

// ---------------------------------------------------------------------------
// Walls.
class TCustomChartWall : public TPlotCustomShape {
    KW_CLASS(TCustomChartWall, TPlotCustomShape)
public:
    explicit TCustomChartWall(TCustomPlotPanel* AOwner);

    bool AutoHide() const { return FAutoHide; }
    void SetAutoHide(bool Value);
    bool Dark3D() const { return FDark3D; }
    void SetDark3D(bool Value);
    int Size() const { return FSize; }
    void SetSize(int Value);
    // Colour and its stream default together.
    void InitColor(TColor Value);
    TColor DefaultColor() const { return FDefaultColor; }
    bool IsColorStored() const { return Color() != FDefaultColor; }
    bool IsVisibleStored() const { return Visible() != FDefaultVisible; }

    // The chart's 3D walls are on, the wall is visible and not auto-hidden.
    bool ShouldDraw();
    // A gradient exists and is visible.
    bool HasGradient();
    // Sides of a box wall are darkened (solid colour brush only).
    bool ApplyDark3D();
    // Fill of a side wall at X from the chart's top down to Bottom; the
    // blending begun, or nullptr.
    TPlotBlend* TryDrawWall(int X, int Bottom);
    void Assign(TPersistent* Source) override;

protected:
    bool FDefaultVisible = true;

private:
    TCustomChart* Chart() const;
    bool FAutoHide = false;
    bool FDark3D = true;
    int FSize = 0;
    TColor FDefaultColor = clPlotAuto;
};

class TChartWall : public TCustomChartWall {
    KW_CLASS(TChartWall, TCustomChartWall)
public:
    using TCustomChartWall::TCustomChartWall;
};

class TChartBackWall : public TChartWall {
    KW_CLASS(TChartBackWall, TChartWall)
public:
    explicit TChartBackWall(TCustomPlotPanel* AOwner);
};

class TChartRightWall : public TChartWall {
    KW_CLASS(TChartRightWall, TChartWall)
public:
    explicit TChartRightWall(TCustomPlotPanel* AOwner);
};

class TChartWalls : public TPersistent {
    KW_CLASS(TChartWalls, TPersistent)
public:
    explicit TChartWalls(TCustomChart* AChart);
    ~TChartWalls() override;

    TChartBackWall* Back() const { return FBack; }
    TChartWall* Bottom() const { return FBottom; }
    TChartWall* Left() const { return FLeft; }
    TChartRightWall* Right() const { return FRight; }
    void SetBack(TChartBackWall* Value) { FBack->Assign(Value); }
    void SetBottom(TChartWall* Value) { FBottom->Assign(Value); }
    void SetLeft(TChartWall* Value) { FLeft->Assign(Value); }
    void SetRight(TChartRightWall* Value) { FRight->Assign(Value); }
    bool Visible() const;
    void SetVisible(bool Value);
    // Sets the thickness of all four walls.
    void SetSize(int Value);
    void Assign(TPersistent* Source) override;

private:
    TCustomChart* FChart;
    TChartBackWall* FBack;
    TChartWall* FBottom;
    TChartWall* FLeft;
    TChartRightWall* FRight;
};

// ---------------------------------------------------------------------------
// Titles above and below the chart.
class TChartTitle : public TPlotCustomShapePosition {
    KW_CLASS(TChartTitle, TPlotCustomShapePosition)
public:
    explicit TChartTitle(TCustomPlotPanel* AOwner);
    ~TChartTitle() override;

    bool AdjustFrame() const { return FAdjustFrame; }
    void SetAdjustFrame(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TStrings* Text() const { return FText; }
    void SetText(TStrings* Value);
    // The first line; setting makes the text that one line (empty: none).
    AnsiString Caption() const;
    void SetCaption(const AnsiString& Value);
    void Clear();
    bool OnTop() const { return FOnTop; }
    bool Clicked(int X, int Y);
    TRect GetShapeBounds() const { return ShapeBounds; }
    // Draws the title and takes its room from the chart rectangle.
    void DrawTitle();
    void Assign(TPersistent* Source) override;

protected:
    bool FOnTop = true;

private:
    void TextChanged(TObject*);
    bool FAdjustFrame = true;
    TAlignment FAlignment = taCenter;
    TStringList* FText;
};

class TChartFootTitle : public TChartTitle {
    KW_CLASS(TChartFootTitle, TChartTitle)
public:
    explicit TChartFootTitle(TCustomPlotPanel* AOwner);
};

// ---------------------------------------------------------------------------
// Legend.
class TCustomChartLegend;

class LegendException : public Exception {
public:
    using Exception::Exception;
};

enum TLegendAlignment { laLeft, laRight, laTop, laBottom };
KW_ENUM_INFO(TLegendAlignment, laLeft, laRight, laTop, laBottom)
enum TLegendStyle { lsAuto, lsSeries, lsValues, lsLastValues };
KW_ENUM_INFO(TLegendStyle, lsAuto, lsSeries, lsValues, lsLastValues)
enum TCheckBoxesStyle { cbsCheck, cbsRadio };
KW_ENUM_INFO(TCheckBoxesStyle, cbsCheck, cbsRadio)
enum TLegendSymbolPosition { spLeft, spRight };
KW_ENUM_INFO(TLegendSymbolPosition, spLeft, spRight)
enum TLegendSymbolSize { lcsPercent, lcsPixels };
KW_ENUM_INFO(TLegendSymbolSize, lcsPercent, lcsPixels)

using TSymbolDrawEvent = TClosure<TObject*, TChartSeries*, int, const TRect&>;

class TLegendSymbol : public TPersistent {
    KW_CLASS(TLegendSymbol, TPersistent)
public:
    explicit TLegendSymbol(TCustomChartLegend* ALegend);
    ~TLegendSymbol() override;

    bool Continuous() const { return FContinuous; }
    void SetContinuous(bool Value);
    bool DefaultPen() const { return FDefaultPen; }
    void SetDefaultPen(bool Value);
    TPlotGradient* Gradient() const { return FGradient; }
    void SetGradient(TPlotGradient* Value) { FGradient->Assign(Value); }
    TChartPen* Pen() const { return FPen; }
    void SetPen(TChartPen* Value) { FPen->Assign(Value); }
    TLegendSymbolPosition Position() const { return FPosition; }
    void SetPosition(TLegendSymbolPosition Value);
    bool Squared() const { return FSquared; }
    void SetSquared(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TLegendSymbolSize WidthUnits() const { return FWidthUnits; }
    void SetWidthUnits(TLegendSymbolSize Value);
    TSymbolDrawEvent OnDraw;

    // The symbol width for a legend Value pixels wide.
    int CalcWidth(int Value);
    void Draw(TColor AColor, const TRect& R);
    void Assign(TPersistent* Source) override;

private:
    void Changed(TObject* = nullptr);
    template <class V>
    void Store(V& Field, V Value) {
        if (Field == Value) return;
        Field = Value;
        Changed();
    }
    TCustomChartLegend* FLegend;
    bool FContinuous = false;
    bool FDefaultPen = true;
    TPlotGradient* FGradient;
    TChartPen* FPen;
    TLegendSymbolPosition FPosition = spLeft;
    bool FSquared = false;
    bool FVisible = true;
    int FWidth = 20;
    TLegendSymbolSize FWidthUnits = lcsPercent;
};

class TLegendTitle : public TPlotShape {
    KW_CLASS(TLegendTitle, TPlotShape)
public:
    explicit TLegendTitle(TCustomPlotPanel* AOwner);
    ~TLegendTitle() override;

    TStrings* Text() const { return FText; }
    void SetText(TStrings* Value);
    TAlignment TextAlignment() const { return FTextAlignment; }
    void SetTextAlignment(TAlignment Value);
    AnsiString Caption() const;
    void SetCaption(const AnsiString& Value);

    int CalcHeight();
    int TotalWidth();
    void CalcShapeBounds(const TRect& R);
    void DrawText();
    void InitShadow() override;
    void Assign(TPersistent* Source) override;

private:
    void TextChanged(TObject*) { Repaint(); }
    TStringList* FText;
    TAlignment FTextAlignment = taLeftJustify;
};

class TLegendItem {
public:
    explicit TLegendItem(TCustomChartLegend* ALegend) : FLegend(ALegend) {}
    TAlignment Align = taLeftJustify;
    int Left = 0;
    int Top = 0;
    TRect SymbolRect;
    const AnsiString& Text() const { return FText; }
    // A different text marks the items custom and repaints.
    void SetText(const AnsiString& Value);
    void InternalSetText(const AnsiString& Value) { FText = Value; }
    TCustomChartLegend* Legend() const { return FLegend; }

private:
    TCustomChartLegend* FLegend;
    AnsiString FText;
};

class TLegendItems {
public:
    explicit TLegendItems(TCustomChartLegend* ALegend) : FLegend(ALegend) {}
    ~TLegendItems();
    int Count() const { return static_cast<int>(FItems.size()); }
    // Grows the list up to Index and makes the item on first use.
    TLegendItem* Get(int Index);
    TLegendItem* operator[](int Index) { return Get(Index); }
    void Clear();
    // Items whose texts an application set: stored texts, places and symbol
    // rectangles are used instead of computed ones.
    bool Custom = false;

private:
    void FreeItems();
    TCustomChartLegend* FLegend;
    std::vector<TLegendItem*> FItems;
};

class TChartLegendGradient : public TPlotGradient {
    KW_CLASS(TChartLegendGradient, TPlotGradient)
public:
    explicit TChartLegendGradient(TNotifyEvent onChange = nullptr);
};

using TLegendCalcSize = TClosure<TCustomChartLegend*, int&>;

class TCustomChartLegend : public TPlotCustomShapePosition {
    KW_CLASS(TCustomChartLegend, TPlotCustomShapePosition)
public:
    explicit TCustomChartLegend(TCustomPlotPanel* AOwner);
    ~TCustomChartLegend() override;

    TLegendAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TLegendAlignment Value);
    bool CheckBoxes() const { return FCheckBoxes; }
    void SetCheckBoxes(bool Value);
    TCheckBoxesStyle CheckBoxesStyle() const { return FCheckBoxesStyle; }
    void SetCheckBoxesStyle(TCheckBoxesStyle Value);
    int ColorWidth() const { return FSymbol->Width(); }
    void SetColorWidth(int Value) { FSymbol->SetWidth(Value); }
    bool CurrentPage() const { return FCurrentPage; }
    void SetCurrentPage(bool Value);
    TChartHiddenPen* DividingLines() const { return FDividingLines; }
    void SetDividingLines(TChartHiddenPen* Value) { FDividingLines->Assign(Value); }
    int FirstValue() const { return FFirstValue; }
    // A negative value raises LegendException.
    void SetFirstValue(int Value);
    bool FontSeriesColor() const { return FFontSeriesColor; }
    void SetFontSeriesColor(bool Value);
    TChartPen* Frame() const { return Pen(); }
    void SetFrame(TChartPen* Value) { SetPen(Value); }
    int HorizMargin() const { return FHorizMargin; }
    void SetHorizMargin(int Value);
    bool Inverted() const { return FInverted; }
    void SetInverted(bool Value);
    int LeftPercent() const { return FLeftPercent; }
    void SetLeftPercent(int Value);
    int TopPercent() const { return FTopPercent; }
    void SetTopPercent(int Value);
    TLegendStyle LegendStyle() const { return FLegendStyle; }
    void SetLegendStyle(TLegendStyle Value);
    int MaxNumRows() const { return FMaxNumRows; }
    void SetMaxNumRows(int Value);
    TPlotUnits PositionUnits() const { return FPositionUnits; }
    void SetPositionUnits(TPlotUnits Value);
    bool ResizeChart() const { return FResizeChart; }
    void SetResizeChart(bool Value);
    TLegendSymbol* Symbol() const { return FSymbol; }
    void SetSymbol(TLegendSymbol* Value) { FSymbol->Assign(Value); }
    TLegendTextStyle TextStyle() const { return FTextStyle; }
    void SetTextStyle(TLegendTextStyle Value);
    TLegendTitle* Title() const { return FTitle; }
    void SetTitle(TLegendTitle* Value) { FTitle->Assign(Value); }
    int TopPos() const { return FTopPos; }
    void SetTopPos(int Value);
    int VertMargin() const { return FVertMargin; }
    void SetVertMargin(int Value);
    int VertSpacing() const { return FVertSpacing; }
    void SetVertSpacing(int Value);

    // Run-time state.
    TChartSeries* Series() const { return FSeries; }
    void SetSeries(TChartSeries* Value);
    TLegendItems& Items() { return FItems; }
    TLegendStyle InternalLegendStyle = lsAuto;
    int TotalItems = 0;
    int LastValue = -1;
    int NumCols = 0;
    int NumRows = 0;
    int ColumnWidths[2] = {0, 0};
    bool ColumnWidthAuto = true;
    TLegendCalcSize OnCalcSize;
    // Tools that take room in the legend (owner: the tool), after OnCalcSize.
    TPlotHookList<TCustomChartLegend*, int&> CalcSizeHooks;

    void CalcLegendStyle();
    bool Vertical() const { return FAlignment == laLeft || FAlignment == laRight; }
    bool GetVertical() const { return Vertical(); }
    bool HasCheckBoxes() const { return FCheckBoxes && InternalLegendStyle != lsValues; }
    bool ShouldDraw() const;
    TChartSeries* GetLegendSeries() const;
    AnsiString FormattedLegend(int Index);
    AnsiString FormattedValue(TChartSeries* ASeries, int Index);
    // The height of one item (never below one pixel).
    int CalcItemHeight();
    int FirstItemTop();
    // -1, or the index of the item under the point.
    int Clicked(int X, int Y);
    // A click on item Index; true when it switched series.
    bool DoMouseDown(int Index);
    void DrawLegend();
    TRect GetRectLegend() const { return ShapeBounds; }
    TCustomChart* Chart() const;
    void Assign(TPersistent* Source) override;

protected:
    TClass GetGradientClass() const override;

private:
    int CalcSizeExtra(int Value);
    void CalcItemTexts(std::vector<std::array<AnsiString, 2>>& Texts);
    int CalcTextWidth(const std::vector<std::array<AnsiString, 2>>& Texts);
    TChartSeries* SeriesOfLine(int Index);
    int CountLegendSeries();
    void PrepareSymbolPen();

    TLegendAlignment FAlignment = laRight;
    bool FCheckBoxes = false;
    TCheckBoxesStyle FCheckBoxesStyle = cbsCheck;
    bool FCurrentPage = true;
    TChartHiddenPen* FDividingLines;
    int FFirstValue = 0;
    bool FFontSeriesColor = false;
    int FHorizMargin = 0;
    bool FInverted = false;
    int FLeftPercent = 0;
    int FTopPercent = 0;
    TLegendStyle FLegendStyle = lsAuto;
    int FMaxNumRows = 10;
    TPlotUnits FPositionUnits = muPixels;
    bool FResizeChart = true;
    TLegendSymbol* FSymbol;
    TLegendTextStyle FTextStyle = ltsLeftValue;
    TLegendTitle* FTitle;
    int FTopPos = 10;
    int FVertMargin = 0;
    int FVertSpacing = 0;
    TChartSeries* FSeries = nullptr;
    TLegendItems FItems{this};
    int FSymbolWidth = 0;
    bool FTitleDrawn = false;
    int FTitleHeight = 0;
};

class TChartLegend : public TCustomChartLegend {
    KW_CLASS(TChartLegend, TCustomChartLegend)
public:
    using TCustomChartLegend::TCustomChartLegend;
};

// ---------------------------------------------------------------------------
// The chart component.
enum TChartClickedPartStyle {
    cpNone, cpLegend, cpAxis, cpSeries, cpTitle, cpFoot, cpChartRect, cpSeriesMarks, cpSubTitle, cpSubFoot
};
KW_ENUM_INFO(TChartClickedPartStyle, cpNone, cpLegend, cpAxis, cpSeries, cpTitle, cpFoot, cpChartRect,
             cpSeriesMarks, cpSubTitle, cpSubFoot)

struct TChartClickedPart {
    TChartClickedPartStyle Part = cpNone;
    int PointIndex = -1;
    TChartSeries* ASeries = nullptr;
    TChartAxis* AAxis = nullptr;
};

// What an editor drags out of a chart: a copy of the clicked part. Its drag
// cursor is the engine's hand over a target that accepts it. The engine
// itself makes none.
class TPlotDragObject : public TObject {
    KW_CLASS(TPlotDragObject, TObject)
public:
    explicit TPlotDragObject(const TChartClickedPart& APart) : Part(APart) {}
    TChartClickedPart Part;
    TCursor GetDragCursor(bool Accepted, int X, int Y) const;
};

using TChartClick = TClosure<TCustomChart*, TMouseButton, TShiftState, int, int>;
using TChartClickAxis = TClosure<TCustomChart*, TChartAxis*, TMouseButton, TShiftState, int, int>;
using TChartClickSeries = TClosure<TCustomChart*, TChartSeries*, int, TMouseButton, TShiftState, int, int>;
using TChartClickTitle = TClosure<TCustomChart*, TChartTitle*, TMouseButton, TShiftState, int, int>;
using TOnGetLegendPos = TClosure<TCustomChart*, int, int&, int&, int&>;
using TOnGetLegendRect = TClosure<TCustomChart*, TRect&>;
using TOnGetLegendText = TClosure<TCustomAxisPanel*, TLegendStyle, int, AnsiString&>;

// Pixels between a title and the chart.
extern int PlotTitleFootDistance;
// Called for a chart dropped on a form being designed.
using TPlotNewChartHook = std::function<void(TCustomChart* Chart)>;
extern TPlotNewChartHook PlotNewChartHook;

class TCustomChart : public TCustomAxisPanel {
    KW_CLASS(TCustomChart, TCustomAxisPanel)
public:
    explicit TCustomChart(TComponent* AOwner);
    ~TCustomChart() override;

    TChartTitle* Title() const { return FTitle; }
    TChartTitle* SubTitle() const { return FSubTitle; }
    TChartFootTitle* Foot() const { return FFoot; }
    TChartFootTitle* SubFoot() const { return FSubFoot; }
    void SetTitle(TChartTitle* Value) { FTitle->Assign(Value); }
    void SetSubTitle(TChartTitle* Value) { FSubTitle->Assign(Value); }
    void SetFoot(TChartFootTitle* Value) { FFoot->Assign(Value); }
    void SetSubFoot(TChartFootTitle* Value) { FSubFoot->Assign(Value); }
    // The names a data-source editor offers: the series sources (none here),
    // and the value lists of the series a value list's series takes its data
    // from.
    virtual void FillSeriesSourceItems(TChartSeries*, const std::function<void(const AnsiString&)>&) {}
    virtual void FillValueSourceItems(TChartValueList* ValueList, const std::function<void(const AnsiString&)>& Proc);
    TChartWalls* Walls() const { return FWalls; }
    void SetWalls(TChartWalls* Value) { FWalls->Assign(Value); }
    TChartBackWall* BackWall() const { return FWalls->Back(); }
    TChartWall* BottomWall() const { return FWalls->Bottom(); }
    TChartWall* LeftWall() const { return FWalls->Left(); }
    TChartRightWall* RightWall() const { return FWalls->Right(); }
    void SetBackWall(TChartBackWall* Value) { FWalls->SetBack(Value); }
    void SetBottomWall(TChartWall* Value) { FWalls->SetBottom(Value); }
    void SetLeftWall(TChartWall* Value) { FWalls->SetLeft(Value); }
    void SetRightWall(TChartRightWall* Value) { FWalls->SetRight(Value); }
    TChartPen* Frame() const { return BackWall()->Pen(); }
    void SetFrame(TChartPen* Value) { BackWall()->SetPen(Value); }
    TChartLegend* Legend() const { return FLegend; }
    void SetLegend(TChartLegend* Value) { FLegend->Assign(Value); }

    TChartClickAxis OnClickAxis;
    TChartClick OnClickBackground;
    TChartClick OnClickLegend;
    TChartClickSeries OnClickSeries;
    TChartClickTitle OnClickTitle;
    TOnGetLegendPos OnGetLegendPos;
    TOnGetLegendRect OnGetLegendRect;
    TOnGetLegendText OnGetLegendText;

    // --- colours
    TColor GetBackColor() override;
    void SetBackColor(TColor Value);
    bool IsFreeSeriesColor(TColor AColor, bool CheckBackground, TChartSeries* Series) override;

    // --- series
    TChartSeries* GetASeries() const;
    bool ActiveSeriesUseAxis() const;
    void SeriesUp(TChartSeries* Series);
    void SeriesDown(TChartSeries* Series);
    void RemoveAllSeries();
    void NextPage();
    void PreviousPage();
    AnsiString AxisTitleOrName(TChartAxis* Axis);

    // --- legend
    AnsiString FormattedLegend(int Index);
    AnsiString InternalFormattedLegend(TCustomChartLegend* ALegend, int Index);
    AnsiString FormattedValueLegend(TChartSeries* ASeries, int ValueIndex) override;
    void DrawLegendShape(const TRect& Rect) override;

    // --- drawing (the pipeline's abstract steps)
    void CalcWallsRect() override;
    int CalcWallSize(TChartAxis* Axis) override;
    void DrawTitlesAndLegend(bool BeforeSeries) override;
    void DrawWalls() override;
    void PrepareWallCanvas(TCustomChartWall* Wall);
    bool DrawWallFirst(int X);
    bool DrawLeftWallFirst() { return DrawWallFirst(ChartRect.Left); }
    bool DrawRightWallAfter() { return !DrawWallFirst(ChartRect.Right); }
    void DrawLeftWall();
    void DrawRightWall();
    void DrawBackWall();
    void DrawBottomWall();

    // --- mouse
    TChartClickedPart CalcNeedClickedPart(const TPoint& Pos, bool OnlyWithEvents);
    void CalcClickedPart(const TPoint& Pos, TChartClickedPart& Part) { Part = CalcNeedClickedPart(Pos, false); }
    void BroadcastMouseEvent(TChartMouseEvent Kind, TMouseButton Button, TShiftState Shift, int X, int Y);
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

private:
    void ReadBackColor(TReader* Reader);
    void DrawAxisWithout(TChartAxis* Axis, bool WholeAxis);

    TChartTitle* FTitle = nullptr;
    TChartTitle* FSubTitle = nullptr;
    TChartFootTitle* FFoot = nullptr;
    TChartFootTitle* FSubFoot = nullptr;
    TChartWalls* FWalls = nullptr;
    TChartLegend* FLegend = nullptr;
};

// The chart placed on windows: publishes the chart's settings and events.
class TChart : public TCustomChart {
    KW_CLASS(TChart, TCustomChart)
public:
    explicit TChart(TComponent* AOwner) : TCustomChart(AOwner) {}
};

// ---------------------------------------------------------------------------
// Creating series and changing their type.

// "Series1", "Series2", ...: the first name no component of the owner uses.
AnsiString GetNewSeriesName(TComponent* AOwner);
// A function of that class computing the series, owned and named beside it.
TPlotFunction* CreateNewPlotFunction(TChartSeries* ASeries, TClass FunctionClass);
// A named series of that class in the chart, owned by AOwner (or the chart:
// always the chart when the chart already owns one of its series), with a
// new function of FunctionClass when one is given.
TChartSeries* CreateNewSeries(TComponent* AOwner, TCustomAxisPanel* AChart, TClass SeriesClass,
                              TClass FunctionClass = nullptr);
// A new series of the same class with the settings and data of ASeries, in
// the series' own chart and owner unless others are given.
TChartSeries* CloneChartSeries(TChartSeries* ASeries);
TChartSeries* CloneChartSeries(TChartSeries* ASeries, TCustomAxisPanel* AChart);
TChartSeries* CloneChartSeries(TChartSeries* ASeries, TComponent* AOwner, TCustomAxisPanel* AChart);
// NewSeries takes everything of OldSeries (settings, data, events, the
// series computed from it, the tools bound to it, its place and name);
// OldSeries is freed and the reference cleared.
void AssignSeries(TChartSeries*& OldSeries, TChartSeries* NewSeries);
// Replaces the series by one of NewClass; the reference then names it.
void ChangeSeriesType(TChartSeries*& ASeries, TClass NewClass);
void ChangeAllSeriesType(TCustomAxisPanel* AChart, TClass NewClass);
// The series' legend symbol drawn into R of any canvas; a series without a
// chart borrows ReferenceChart, or a chart made for the call.
void PaintSeriesLegend(TChartSeries* ASeries, TCanvas* ACanvas, const TRect& R,
                       TCustomAxisPanel* ReferenceChart = nullptr);

// Chart unit start-up: seeds the random numbers and creates the registries.
void ChartInitialization();
void ChartFinalization();
