// ImageBar: the image bar series.
#include "chart/series/ImageBar.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotProcs.h"
#include "chart/series/PlotSeriesPictures.h"
#include "platform/gdi/Graphics.h"

#include <algorithm>
#include <memory>

namespace {
// Lays a picture over the front of the bars that the base class paints. DrawBar lets the base
// class paint first, takes the rectangle from BarBounds, trims it for the pen and then picks a
// route: plain drawing for 2D and orthogonal views, or a picture that follows the projected
// corners when the face is turned. The series owns a single picture whose change notification
// repaints the chart, so edits made through Image() show as well as those made through SetImage.
const bool gImageBarStreamClasses = (RegisterClasses({TImageBarSeries::StaticClass()}), true);
}

KW_IMPLEMENT_CLASS(TImageBarSeries)
void TImageBarSeries::DescribeClass(TClassBuilder<TImageBarSeries>& c) {
    using T = TImageBarSeries;
    c.Property("Image", &T::Image, &T::SetImage);
    c.Property("ImageTiled", &T::ImageTiled, &T::SetImageTiled).Default(false);
}

TImageBarSeries::TImageBarSeries(TComponent* AOwner) : TBarSeries(AOwner) {
    FImage = new TPicture;
    // Comes before the load below, which looks its picture up by name.
    RegisterPlotSeriesPictures();
    LoadBitmapFromResourceName(FImage->Bitmap(), "PlotMoney");
    // Hooked up after the default picture is loaded, so that the load does not call PictureChanged
    // on a series still under construction.
    FImage->OnChange = TNotifyEvent(this, &TImageBarSeries::PictureChanged);
}

TImageBarSeries::~TImageBarSeries() { delete FImage; }

// Copies into the picture the series owns, so the FImage pointer and the change handler on it stay
// the same.
void TImageBarSeries::SetImage(TPicture* Value) { FImage->Assign(Value); }

void TImageBarSeries::LoadBitmapFromResourceName(TBitmap* Bitmap, const AnsiString& Name) {
    Bitmap->LoadFromResourceName(nullptr, Name);
}

void TImageBarSeries::DrawTiledImage(TPicture* Picture, const TRect& R, bool FromTop) {
    const int w = Picture->Width(), h = Picture->Height();
    // The loops below step by w and h, so a picture without size would keep them from ever ending.
    if (w <= 0 || h <= 0 || !FParentChart) return;
    TCanvas3D* canvas = FParentChart->Canvas3D();
    // Tiles are drawn whole and may overhang R at its edges; the clip cuts them there and is
    // lifted again after the loops.
    canvas->ClipRectangle(R);
    if (FromTop) {
        for (int y = R.Top; y < R.Bottom; y += h)
            for (int x = R.Left; x < R.Right; x += w) canvas->Draw(x, y, Picture->Graphic());
    } else {
        // Goes on while some part of a tile lies below R.Top. With Top 0, Bottom 50 and h 20 the
        // tiles start at 30, 10 and -10, and the clip cuts the upper half of the last one.
        for (int y = R.Bottom - h; y + h > R.Top; y -= h)
            for (int x = R.Left; x < R.Right; x += w) canvas->Draw(x, y, Picture->Graphic());
    }
    canvas->UnClipRectangle();
}

void TImageBarSeries::DrawBar(int ValueIndex, int StartPos, int EndPos) {
    TBarSeries::DrawBar(ValueIndex, StartPos, EndPos);
    if (FImage->Empty() || FImage->Width() <= 0) return;
    TCanvas3D* canvas = Canvas3D();
    TRect r = BarBounds();
    if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
    const bool is3D = Is3D();
    if (Pen()->Visible()) {
        int w = Pen()->Width();
        // An even width is lowered by one: a pen of 4 moves the left and top edges in by 3, while
        // pens of 1 and 3 count in full.
        if (w >= 2 && w % 2 == 0) --w;
        r.Left += w;
        r.Top += w;
        if (!is3D) {
            --r.Right;
            --r.Bottom;
        }
    }
    // Screen y grows downwards, so a value position beyond the origin means a bar hanging from it.
    // Tiling then starts at the top, and the cut tile falls at the value end in both directions.
    const bool downwards = CalcYPos(ValueIndex) > GetOriginPos(ValueIndex);
    if (is3D && !IsOrthogonal()) {
        // Corners running clockwise on the screen: the face looks at the viewer.
        const TFourPoints p = canvas->FourPointsFromRect(r, StartZ);
        if (!PlotCull(p[0], p[1], p[2])) return;
        // Turned or in perspective the face is no rectangle: the picture
        // follows its projected corners.
        TGraphic* graphic = FImage->Graphic();
        if (FImageTiled) {
            // The tiles are laid on a picture of the face, which then follows
            // the face's corners as a stretched picture does.
            const int w = r.Right - r.Left, h = r.Bottom - r.Top;
            if (w <= 0 || h <= 0) return;
            TBitmap face;
            face.SetPixelFormat(pf24bit);
            face.SetSize(w, h);
            TCanvas* c = face.Canvas();
            // The 24-bit bitmap carries no transparency, so the bar's colour goes in first and
            // shows wherever the tiles let it through.
            c->Brush()->SetColor(GetValueColor(ValueIndex));
            c->FillRect(TRect(0, 0, w, h));
            const int pw = FImage->Width(), ph = FImage->Height();
            if (pw <= 0 || ph <= 0) return;
            if (downwards) {
                for (int y = 0; y < h; y += ph)
                    for (int x = 0; x < w; x += pw) c->Draw(x, y, graphic);
            } else {
                for (int y = h - ph; y + ph > 0; y -= ph)
                    for (int x = 0; x < w; x += pw) c->Draw(x, y, graphic);
            }
            canvas->StretchDraw(r, &face, StartZ);
            return;
        }
        // The canvas lays one quadrilateral per picture pixel: a picture finer
        // than the face on the screen is first brought to the face's size.
        const TRect face = RectFromPolygon(p.data(), 4);
        // Never larger than the picture and never below one pixel: a picture 200 wide on a face 50
        // wide is brought to 50, one 30 wide stays at 30.
        const int w = std::min(FImage->Width(), std::max(1, face.Right - face.Left));
        const int h = std::min(FImage->Height(), std::max(1, face.Bottom - face.Top));
        std::unique_ptr<TBitmap> fitted;
        if (w < FImage->Width() || h < FImage->Height()) {
            fitted = std::make_unique<TBitmap>();
            fitted->SetPixelFormat(pf24bit);
            fitted->SetSize(w, h);
            fitted->Canvas()->StretchDraw(TRect(0, 0, w, h), graphic);
            // fitted keeps ownership and lives until the method returns, so the pointer is still
            // good for the StretchDraw below.
            graphic = fitted.get();
        }
        canvas->StretchDraw(r, graphic, StartZ);
        return;
    }
    // In an orthogonal view the face stays an upright rectangle, so moving it to its screen
    // position is enough for the 2D drawing below.
    if (is3D) r = canvas->CalcRect3D(r, StartZ);
    if (FImageTiled) DrawTiledImage(FImage, r, downwards);
    else canvas->StretchDraw(r, FImage->Graphic());
}

void TImageBarSeries::PrepareForGallery(bool IsEnabled) {
    TBarSeries::PrepareForGallery(IsEnabled);
    FillSampleValues(2);
    // Orthogonal keeps gallery bars on the plain rectangle route of DrawBar.
    if (FParentChart && FParentChart->View3DOptions()) FParentChart->View3DOptions()->SetOrthogonal(true);
}

void TImageBarSeries::Assign(TPersistent* Source) {
    // Picture and tiling come only from another image bar series; for other sources the base class
    // alone decides what is copied.
    if (auto* s = dynamic_cast<TImageBarSeries*>(Source)) {
        FImage->Assign(s->FImage);
        FImageTiled = s->FImageTiled;
    }
    TBarSeries::Assign(Source);
}

void ImageBarInitialization() {
    RegisterPlotSeries(TImageBarSeries::StaticClass(), &PlotExtended::PlotMsg_ImageBarSeries,
                       &PlotExtended::PlotMsg_GallerySamples, 1);
}
void ImageBarFinalization() { UnRegisterPlotSeries({TImageBarSeries::StaticClass()}); }
