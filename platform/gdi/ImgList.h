// ImgList: lists of equally sized images with transparency masks, drawn on a
// canvas normally, over a background colour, with an overlay, or dimmed when
// disabled; change links tell the controls that show them.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/gdi/Graphics.h"

#include <memory>
#include <vector>

class TCustomImageList;

// A control's subscription to an image list's changes.
class TChangeLink : public TObject {
    KW_CLASS(TChangeLink, TObject)
public:
    TChangeLink() = default;
    ~TChangeLink() override;
    TCustomImageList* Sender() const { return FSender; }
    void SetSender(TCustomImageList* Value) { FSender = Value; }
    virtual void Change();
    TNotifyEvent OnChange;

private:
    TCustomImageList* FSender = nullptr;
};

enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
KW_ENUM_INFO(TDrawingStyle, dsFocus, dsSelected, dsNormal, dsTransparent)
enum TImageType { itImage, itMask };
KW_ENUM_INFO(TImageType, itImage, itMask)
using TOverlay = int;   // 0..3

class TCustomImageList : public TComponent {
    KW_CLASS(TCustomImageList, TComponent)
public:
    explicit TCustomImageList(TComponent* AOwner);
    // An empty list of AWidth x AHeight images.
    static TCustomImageList* CreateSize(int AWidth, int AHeight);
    ~TCustomImageList() override;
    void Assign(TPersistent* Source) override;

    int Width() const { return FWidth; }
    void SetWidth(int Value);    // clears the list when it changes
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    int Count() const;
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor Value);
    TColor BlendColor = clNone;
    TDrawingStyle DrawingStyle = dsNormal;
    TImageType ImageType = itImage;
    bool Masked = true;
    int AllocBy = 4;

    // Adds the image (cut into Width-wide pieces when wider); Mask: monochrome,
    // white = transparent; nullptr = opaque. Returns the index of the first piece.
    int Add(TBitmap* Image, TBitmap* Mask);
    // Pixels of MaskColor become transparent (clDefault: the bottom-left pixel).
    int AddMasked(TBitmap* Image, TColor MaskColor);
    int AddIcon(TIcon* Image);
    void Insert(int Index, TBitmap* Image, TBitmap* Mask);
    void Replace(int Index, TBitmap* Image, TBitmap* Mask);
    void Delete(int Index);      // raises EInvalidOperation for a bad index
    void Clear();
    void Move(int CurIndex, int NewIndex);

    void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
    void DrawOverlay(TCanvas* Canvas, int X, int Y, int ImageIndex, TOverlay Overlay, bool Enabled = true);
    // Marks image ImageIndex as overlay number Overlay (0..3).
    bool Overlay(int ImageIndex, TOverlay Overlay);
    // Copies image Index (its transparent pixels in BkColor, else white) into Image.
    void GetBitmap(int Index, TBitmap* Image);
    void GetMask(int Index, TBitmap* Mask);

    void RegisterChanges(TChangeLink* Value);
    void UnRegisterChanges(TChangeLink* Value);
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    struct Image;
    void CheckIndex(int Index) const;
    std::vector<Image> Cut(TBitmap* Source, const std::vector<bool>* transparent, int sourceWidth);
    int FWidth = 16, FHeight = 16;
    TColor FBkColor = clNone;
    std::vector<Image> FImages;
    int FOverlays[4] = {-1, -1, -1, -1};
    std::vector<TChangeLink*> FLinks;
    int FUpdateCount = 0;
    bool FChanged = false;
};

class TImageList : public TCustomImageList {
    KW_CLASS(TImageList, TCustomImageList)
public:
    explicit TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}
};
