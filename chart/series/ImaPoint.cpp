// ImaPoint: the image point and delta point series.
#include "chart/series/ImaPoint.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"
#include "chart/engine/PlotProcs.h"
#include "chart/series/PlotSeriesPictures.h"
#include "platform/gdi/Graphics.h"

#include <algorithm>

namespace {
// Draws each point as a picture, either one image for the whole series or one of three chosen by
// comparing a value with the value before it. The base class holds the picture in use and sizes
// the pointer to it, and the drawing rectangle is then taken from the pointer. The delta series
// copies the right picture into that one slot for each point, lets the base draw it and afterwards
// sets the pointer back to the size of its largest picture.
const bool gImaPointStreamClasses = (RegisterClasses({TImagePointSeries::StaticClass(), TDeltaPointSeries::StaticClass()}),
                             true);

void LoadPicture(TPicture* Picture, const char* Name) {
    // This runs before every load, so the named pictures are registered whichever series asks
    // first.
    RegisterPlotSeriesPictures();
    Picture->Bitmap()->LoadFromResourceName(nullptr, Name);
}
}  // namespace

KW_IMPLEMENT_CLASS(TCustomImagePointSeries)
void TCustomImagePointSeries::DescribeClass(TClassBuilder<TCustomImagePointSeries>& c) {
    using T = TCustomImagePointSeries;
    c.Property("ImageTransparent", &T::ImageTransparent, &T::SetImageTransparent).Default(false);
    c.Property("OnGetImage", &T::OnGetImage);
}

TCustomImagePointSeries::TCustomImagePointSeries(TComponent* AOwner) : TPointSeries(AOwner) {
    FImagePoint = new TPicture;
    FImagePoint->OnChange = TNotifyEvent(this, &TCustomImagePointSeries::PictureChanged);
}

TCustomImagePointSeries::~TCustomImagePointSeries() { delete FImagePoint; }

// DrawValue of the delta series calls this for each point, so the change handler is taken off
// during the copy; otherwise drawing would itself report a changed picture. An empty picture
// leaves the pointer size as it was.
void TCustomImagePointSeries::UsePicture(TPicture* Value) {
    const TNotifyEvent saved = FImagePoint->OnChange;
    FImagePoint->OnChange = nullptr;
    FImagePoint->Assign(Value);
    FImagePoint->OnChange = saved;
    if (FImagePoint->Width() > 0) Pointer()->ChangeHorizSize(FImagePoint->Width());
    if (FImagePoint->Height() > 0) Pointer()->ChangeVertSize(FImagePoint->Height());
}

void TCustomImagePointSeries::SetImagePoint(TPicture* Value) {
    UsePicture(Value);
    Repaint();
}

void TCustomImagePointSeries::DrawValue(int ValueIndex) {
    if (FImagePoint->Empty()) {
        TPointSeries::DrawValue(ValueIndex);
        return;
    }
    // The handler works on the series' own picture, so what it puts there stays for the points
    // that follow. It may also empty it, hence the second test.
    if (OnGetImage) OnGetImage(this, ValueIndex, FImagePoint);
    if (FImagePoint->Empty() || !FParentChart) return;
    TCanvas3D* canvas = Canvas3D();
    const int hs = Pointer()->HorizSize(), vs = Pointer()->VertSize();
    // The picture is centred on the point: at x 100 with a width of 15 it spans 93 to 108.
    const int left = CalcXPos(ValueIndex) - hs / 2, top = CalcYPos(ValueIndex) - vs / 2;
    TRect r(left, top, left + hs, top + vs);
    FImagePoint->Graphic()->SetTransparent(FImageTransparent);
    if (Is3D()) r = canvas->CalcRect3D(r, StartZ);
    // After the 3D projection the size may differ from the picture's; only then is it stretched.
    if (FImagePoint->Width() == r.Width() && FImagePoint->Height() == r.Height())
        canvas->Draw(r.Left, r.Top, FImagePoint->Graphic());
    else
        canvas->StretchDraw(r, FImagePoint->Graphic());
}

void TCustomImagePointSeries::PrepareForGallery(bool IsEnabled) {
    TPointSeries::PrepareForGallery(IsEnabled);
    // This changes the view options of the whole chart, not just of this series.
    if (FParentChart && FParentChart->View3DOptions()) FParentChart->View3DOptions()->SetOrthogonal(true);
}

void TCustomImagePointSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCustomImagePointSeries*>(Source)) {
        UsePicture(s->FImagePoint);
        FImageTransparent = s->FImageTransparent;
    }
    TPointSeries::Assign(Source);
}

KW_IMPLEMENT_CLASS(TImagePointSeries)
void TImagePointSeries::DescribeClass(TClassBuilder<TImagePointSeries>& c) {
    c.Property("ImagePoint", &TCustomImagePointSeries::ImagePoint, &TCustomImagePointSeries::SetImagePoint);
    // Described again because the default differs: true here, as the constructor sets it, against
    // false in the base.
    c.Property("ImageTransparent", &TCustomImagePointSeries::ImageTransparent,
               &TCustomImagePointSeries::SetImageTransparent)
        .Default(true);
}

TImagePointSeries::TImagePointSeries(TComponent* AOwner) : TCustomImagePointSeries(AOwner) {
    TPicture picture;
    LoadPicture(&picture, "PlotDefaultImage");
    // The picture is copied, so the local one may go out of scope. UsePicture is used because
    // SetImagePoint would also repaint.
    UsePicture(&picture);
    FImageTransparent = true;
}

TImagePointSeries::TImagePointSeries(TComponent* AOwner, TPicture* Picture) : TImagePointSeries(AOwner) {
    SetImagePoint(Picture);
}

KW_IMPLEMENT_CLASS(TDeltaPointSeries)
void TDeltaPointSeries::DescribeClass(TClassBuilder<TDeltaPointSeries>& c) {
    using T = TDeltaPointSeries;
    c.Property("EqualImage", &T::EqualImage, &T::SetEqualImage);
    c.Property("GreaterImage", &T::GreaterImage, &T::SetGreaterImage);
    c.Property("ImageStyle", &T::ImageStyle, &T::SetImageStyle).Default(disSmiles);
    c.Property("LowerImage", &T::LowerImage, &T::SetLowerImage);
}

TDeltaPointSeries::TDeltaPointSeries(TComponent* AOwner) : TCustomImagePointSeries(AOwner) {
    FEqualImage = new TPicture;
    FGreaterImage = new TPicture;
    FLowerImage = new TPicture;
    // The stock pictures are loaded before the handlers are attached, so loading them here does
    // not call PicturesChanged for each one.
    SetImageStyle(disSmiles);
    for (TPicture* p : {FEqualImage, FGreaterImage, FLowerImage})
        p->OnChange = TNotifyEvent(this, &TDeltaPointSeries::PicturesChanged);
}

// The pointer as large as the largest picture, without a repaint: the
// margins that keep the first and last pictures inside the plot are taken
// from it before a drawing, the first one included.
void TDeltaPointSeries::SizePointer() {
    int w = 0, h = 0;
    for (TPicture* p : {FEqualImage, FGreaterImage, FLowerImage}) {
        w = std::max(w, p->Width());
        h = std::max(h, p->Height());
    }
    // With no picture loaded the size stays 0 and the pointer keeps its own.
    if (w > 0) Pointer()->ChangeHorizSize(w);
    if (h > 0) Pointer()->ChangeVertSize(h);
}

void TDeltaPointSeries::PicturesChanged(TObject*) {
    SizePointer();
    Repaint();
}

TDeltaPointSeries::~TDeltaPointSeries() {
    delete FEqualImage;
    delete FGreaterImage;
    delete FLowerImage;
}

// The setters copy into pictures the series owns; the change handler then sizes the pointer and
// repaints.
void TDeltaPointSeries::SetEqualImage(TPicture* Value) { FEqualImage->Assign(Value); }
void TDeltaPointSeries::SetGreaterImage(TPicture* Value) { FGreaterImage->Assign(Value); }
void TDeltaPointSeries::SetLowerImage(TPicture* Value) { FLowerImage->Assign(Value); }

// There is no test for an equal value: setting the current style again reloads the stock pictures
// over any that were assigned.
void TDeltaPointSeries::SetImageStyle(TDeltaImageStyle Value) {
    FImageStyle = Value;
    // Read from a stream, the pictures come with it (read before the style).
    if (ComponentState().Contains(csReading)) return;
    const bool hands = Value == disHands;
    LoadPicture(FEqualImage, hands ? "PlotEqualHand" : "PlotEqualSmile");
    LoadPicture(FGreaterImage, hands ? "PlotGreaterHand" : "PlotGreaterSmile");
    LoadPicture(FLowerImage, hands ? "PlotLowerHand" : "PlotLowerSmile");
    SizePointer();
    Repaint();
}

TPicture* TDeltaPointSeries::PictureOf(int ValueIndex) const {
    // The first point has nothing to compare with and counts as equal. Values 5, 8, 8, 3 give
    // equal, greater, equal, lower.
    if (ValueIndex <= 0) return FEqualImage;
    const double v = MandatoryValueList()->Value(ValueIndex), before = MandatoryValueList()->Value(ValueIndex - 1);
    return v > before ? FGreaterImage : v < before ? FLowerImage : FEqualImage;
}

void TDeltaPointSeries::DrawValue(int ValueIndex) {
    UsePicture(PictureOf(ValueIndex));
    TCustomImagePointSeries::DrawValue(ValueIndex);
    // UsePicture left the pointer at this point's picture size, so the common size is restored for
    // the margins.
    SizePointer();
}

void TDeltaPointSeries::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TDeltaPointSeries*>(Source)) {
        // The field is set directly, because SetImageStyle would load stock pictures in place of
        // the source's own.
        FImageStyle = s->FImageStyle;
        FEqualImage->Assign(s->FEqualImage);
        FGreaterImage->Assign(s->FGreaterImage);
        FLowerImage->Assign(s->FLowerImage);
    }
    TCustomImagePointSeries::Assign(Source);
    // The base copies the source's current picture and sizes the pointer to it, so the sizing has
    // to come last.
    SizePointer();
}

void ImaPointInitialization() {
    RegisterPlotSeries(TImagePointSeries::StaticClass(), &PlotExtended::PlotMsg_ImagePointSeries,
                       &PlotExtended::PlotMsg_GallerySamples, 1);
    RegisterPlotSeries(TDeltaPointSeries::StaticClass(), &PlotExtended::PlotMsg_DeltaPointSeries,
                       &PlotExtended::PlotMsg_GallerySamples, 1);
}
void ImaPointFinalization() {
    // Keep this list equal to the classes registered in ImaPointInitialization.
    UnRegisterPlotSeries({TImagePointSeries::StaticClass(), TDeltaPointSeries::StaticClass()});
}
