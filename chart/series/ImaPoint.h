// ImaPoint: point series that draw a picture at every point: the image point
// series (TImagePointSeries) and the delta point series (TDeltaPointSeries),
// which picks one of three pictures by comparing each value with the one
// before it.
#pragma once

#include "chart/engine/PlotSeries.h"

class TPicture;
class TCustomImagePointSeries;

using TGetImageEvent = TClosure<TCustomImagePointSeries*, int, TPicture*>;

class TCustomImagePointSeries : public TPointSeries {
    KW_CLASS(TCustomImagePointSeries, TPointSeries)
public:
    explicit TCustomImagePointSeries(TComponent* AOwner);
    ~TCustomImagePointSeries() override;

    TPicture* ImagePoint() const { return FImagePoint; }
    // Copies the picture; the pointer takes its size.
    void SetImagePoint(TPicture* Value);
    bool ImageTransparent() const { return FImageTransparent; }
    void SetImageTransparent(bool Value) { SetBooleanProperty(FImageTransparent, Value); }
    TGetImageEvent OnGetImage;

    void DrawValue(int ValueIndex) override;
    void PrepareForGallery(bool IsEnabled) override;
    void Assign(TPersistent* Source) override;

protected:
    // The picture without a repaint, the pointer sized to it (drawing).
    void UsePicture(TPicture* Value);
    void PictureChanged(TObject*) { Repaint(); }
    TPicture* FImagePoint;
    bool FImageTransparent = false;
};

class TImagePointSeries : public TCustomImagePointSeries {
    KW_CLASS(TImagePointSeries, TCustomImagePointSeries)
public:
    explicit TImagePointSeries(TComponent* AOwner);
    TImagePointSeries(TComponent* AOwner, TPicture* Picture);
};

enum TDeltaImageStyle { disSmiles, disHands };
KW_ENUM_INFO(TDeltaImageStyle, disSmiles, disHands)

class TDeltaPointSeries : public TCustomImagePointSeries {
    KW_CLASS(TDeltaPointSeries, TCustomImagePointSeries)
public:
    explicit TDeltaPointSeries(TComponent* AOwner);
    ~TDeltaPointSeries() override;

    TPicture* EqualImage() const { return FEqualImage; }
    void SetEqualImage(TPicture* Value);
    TPicture* GreaterImage() const { return FGreaterImage; }
    void SetGreaterImage(TPicture* Value);
    TPicture* LowerImage() const { return FLowerImage; }
    void SetLowerImage(TPicture* Value);
    TDeltaImageStyle ImageStyle() const { return FImageStyle; }
    void SetImageStyle(TDeltaImageStyle Value);

    // The picture point i is drawn with.
    TPicture* PictureOf(int ValueIndex) const;
    void DrawValue(int ValueIndex) override;
    void Assign(TPersistent* Source) override;

private:
    void SizePointer();
    void PicturesChanged(TObject*);
    TPicture* FEqualImage;
    TPicture* FGreaterImage;
    TPicture* FLowerImage;
    TDeltaImageStyle FImageStyle = disSmiles;
};

void ImaPointInitialization();
void ImaPointFinalization();
