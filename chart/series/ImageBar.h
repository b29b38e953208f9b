// ImageBar: the image bar series (TImageBarSeries): a bar series that paints
// a picture inside every bar, stretched or tiled.
#pragma once

#include "chart/series/PlotBar.h"
#include "chart/series/PlotBarSeriesUnits.h"

class TPicture;

class TImageBarSeries : public TBarSeries {
    KW_CLASS(TImageBarSeries, TBarSeries)
public:
    explicit TImageBarSeries(TComponent* AOwner);
    ~TImageBarSeries() override;

    TPicture* Image() const { return FImage; }
    void SetImage(TPicture* Value);
    bool ImageTiled() const { return FImageTiled; }
    void SetImageTiled(bool Value) { SetBooleanProperty(FImageTiled, Value); }

    // Tiles of the picture laid from the rectangle's bottom up (from its top
    // down with FromTop), clipped to it.
    void DrawTiledImage(TPicture* Picture, const TRect& R, bool FromTop);
    static void LoadBitmapFromResourceName(TBitmap* Bitmap, const AnsiString& Name);

    AnsiString GetEditorClass() const override { return "TImageBarSeriesEditor"; }
    void DrawBar(int ValueIndex, int StartPos, int EndPos) override;
    void PrepareForGallery(bool IsEnabled) override;
    void Assign(TPersistent* Source) override;

private:
    void PictureChanged(TObject*) { Repaint(); }
    TPicture* FImage;
    bool FImageTiled = false;
};
