// PlotPreviewPanel: the printed page in small. A sheet in the printer's
// proportions with the charts' images inside their print margins, and the
// margins as dotted lines that the mouse drags to resize or move the image;
// it also prints the charts on the page as shown.
#pragma once

#include "chart/engine/PlotProcs.h"

#include <vector>

enum TPlotPreviewPanelOrientation { ppoDefault, ppoPortrait, ppoLandscape };
KW_ENUM_INFO(TPlotPreviewPanelOrientation, ppoDefault, ppoPortrait, ppoLandscape)

// The margin lines' pen: dotted with small dots unless told otherwise.
class TPreviewChartPen : public TChartPen {
    KW_CLASS(TPreviewChartPen, TChartPen)
public:
    explicit TPreviewChartPen(TNotifyEvent onChange = nullptr);
    bool IsStyleStored() const { return Style() != psDot; }
    bool IsSmallDotsStored() const { return !SmallDots(); }
};

// The previewed panels, not owned; the first is the preview's Panel.
class TPlotPanelsList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TCustomPlotPanel* Get(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    TCustomPlotPanel* operator[](int Index) const { return Get(Index); }
    int IndexOf(const TCustomPlotPanel* Panel) const;
    void Add(TCustomPlotPanel* Panel) { FItems.push_back(Panel); }
    void Insert(int Index, TCustomPlotPanel* Panel) { FItems.insert(FItems.begin() + Index, Panel); }
    void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
    void Remove(const TCustomPlotPanel* Panel);

private:
    std::vector<TCustomPlotPanel*> FItems;
};

using TOnChangeMarginsEvent = TClosure<TObject* /*Sender*/, bool /*DisableProportional*/, const TRect& /*NewMargins*/>;
using TPaperRectEvent = TClosure<TObject* /*Sender*/, TRect& /*PaperRect*/>;

class TPlotPreviewPanel : public TCustomPlotPanelExtended {
    KW_CLASS(TPlotPreviewPanel, TCustomPlotPanelExtended)
public:
    explicit TPlotPreviewPanel(TComponent* AOwner);
    ~TPlotPreviewPanel() override;

    bool AllowMove() const { return FAllowMove; }
    void SetAllowMove(bool Value) { FAllowMove = Value; }
    bool AllowResize() const { return FAllowResize; }
    void SetAllowResize(bool Value) { FAllowResize = Value; }
    bool AsBitmap() const { return FAsBitmap; }
    void SetAsBitmap(bool Value) { SetBooleanProperty(FAsBitmap, Value); }
    bool DragImage() const { return FDragImage; }
    void SetDragImage(bool Value) { FDragImage = Value; }
    TPreviewChartPen* Margins() const { return FMargins; }
    void SetMargins(TPreviewChartPen* Value) { FMargins->Assign(Value); }
    TPlotPreviewPanelOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPlotPreviewPanelOrientation Value);
    TCustomPlotPanel* Panel() const { return FPanels.Count() > 0 ? FPanels[0] : nullptr; }
    void SetPanel(TCustomPlotPanel* Value);
    TPlotPanelsList* Panels() { return &FPanels; }
    TColor PaperColor() const { return FPaperColor; }
    void SetPaperColor(TColor Value) { SetColorProperty(FPaperColor, Value); }
    TPlotShadow* PaperShadow() const { return FPaperShadow; }
    void SetPaperShadow(TPlotShadow* Value) { FPaperShadow->Assign(Value); }
    TColor ShadowColor() const { return FPaperShadow->Color(); }
    void SetShadowColor(TColor Value) { FPaperShadow->SetColor(Value); }
    int ShadowSize() const { return FPaperShadow->Size(); }
    void SetShadowSize(int Value) { FPaperShadow->SetSize(Value); }
    bool ShowImage() const { return FShowImage; }
    void SetShowImage(bool Value) { SetBooleanProperty(FShowImage, Value); }
    bool SmoothBitmap() const { return FSmoothBitmap; }
    void SetSmoothBitmap(bool Value) { SetBooleanProperty(FSmoothBitmap, Value); }
    AnsiString Title;
    AnsiString GetTitle() const { return Title; }
    void SetTitle(const AnsiString& Value) { Title = Value; }

    TOnChangeMarginsEvent OnChangeMargins;
    TPaperRectEvent OnPaperRect;

    // The sheet in the panel's pixels, as the last draw computed it.
    const TRect& PaperRect() const { return FPaperRect; }
    // The margins rectangle of Panel, as the last draw computed it.
    const TRect& MarginsRect() const { return FMarginsRect; }
    // Computes the sheet for the current client size and page.
    TRect CalcPaperRect();
    // The image's rectangle of APanel on the sheet (its print margins).
    TRect CalcImagePrintMargins(TCustomPlotPanel* APanel);
    // The mouse zone: 0 none, 1 left, 2 top, 3 right, 4 bottom edge, 5 inside
    // (moving), 6 top-left, 7 top-right, 8 bottom-left, 9 bottom-right corner.
    int WhereIsCursor(int X, int Y) const;
    static TCursor ZoneCursor(int Zone);
    // The printer takes Orientation unless it is ppoDefault.
    void CheckOrientation();
    void Print();

    void InternalDraw(const TRect& UserRect) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void DrawMarginLines(const TRect& R);
    void DrawPanelImage(TCustomPlotPanel* APanel, const TRect& R);
    TBitmap* CreatePrintingBitmap(TCustomPlotPanel* APanel, const TRect& R);
    void MarginsPenChanged(TObject*) { Invalidate(); }
    void PaperShadowChanged(TObject*) { Invalidate(); }
    TPlotPanelsList FPanels;
    bool FAllowMove = true;
    bool FAllowResize = true;
    bool FAsBitmap = false;
    bool FDragImage = false;
    TPreviewChartPen* FMargins = nullptr;
    TPlotPreviewPanelOrientation FOrientation = ppoDefault;
    TColor FPaperColor = clWhite;
    TPlotShadow* FPaperShadow = nullptr;
    bool FShowImage = true;
    bool FSmoothBitmap = true;
    TRect FPaperRect;
    TRect FMarginsRect;
    int FDragged = 0;
    TPoint FOldPos;
    TRect FOldRect;
};
