// ImgList: image lists. Each image keeps its pixels and a monochrome mask
// (white = transparent) as bitmaps of the drawing layer; drawing is one masked
// blit. Disabled images are drawn embossed: their shape in the highlight colour
// one pixel down and right, then in the shadow colour.
#include "platform/gdi/ImgList.h"

#include "platform/gdi/GdiPrivate.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

namespace {

// Keep the destination where the mask is 1, copy the source where it is 0.
constexpr DWORD kKeepDest = 0x00AA0029u;

// A memory DC holding one bitmap for the length of a scope, as the source of a blit. The bitmap
// has to outlive it, and GDI lets a bitmap be selected into only one DC at a time.
struct MemDC {
    explicit MemDC(HBITMAP b) : dc(CreateCompatibleDC(nullptr)) { old = SelectObject(dc, b); }
    // The former bitmap goes back first, so that the image's bitmap is no longer selected when the
    // DC goes away and can be used or deleted again.
    ~MemDC() { SelectObject(dc, old); DeleteDC(dc); }
    HDC dc;
    HGDIOBJ old;
};

// The colour table fixes index 0 as black and 1 as white, so callers can write masks with
// setPixel(x, y, 0 or 1) and read them back with pixelIndex.
QImage MonoImage(int w, int h, bool white) {
    QImage m(w, h, QImage::Format_Mono);
    m.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    m.fill(white ? 1 : 0);
    return m;
}

}  // namespace

// Owns both GDI handles and deletes them. They are either both set or, after a move, both null.
struct TCustomImageList::Image {
    HBITMAP pixels = nullptr;   // 32 bits
    HBITMAP mask = nullptr;     // 1 bit, white = transparent
    Image() = default;
    Image(const QImage& p, const QImage& m) : pixels(CreateBitmapFromImage(p)), mask(CreateBitmapFromImage(m)) {}
    // A deep copy: new bitmaps are made from the other's pixels, because two images sharing a
    // handle would delete it twice.
    Image(const Image& o) : Image(GdiBitmapOf(o.pixels)->image, GdiBitmapOf(o.mask)->image) {}
    // Being noexcept, this lets the vector move images when it grows or shifts instead of
    // duplicating their bitmaps. The source is left with null handles, which the destructor skips.
    Image(Image&& o) noexcept : pixels(o.pixels), mask(o.mask) { o.pixels = o.mask = nullptr; }
    // The argument is taken by value and swapped in, so one operator serves copies and moves; the
    // old handles are deleted with the argument.
    Image& operator=(Image o) noexcept { std::swap(pixels, o.pixels); std::swap(mask, o.mask); return *this; }
    ~Image() {
        if (pixels) DeleteObject(pixels);
        if (mask) DeleteObject(mask);
    }
};

KW_IMPLEMENT_CLASS(TChangeLink)
void TChangeLink::DescribeClass(TClassBuilder<TChangeLink>&) {}

// The list keeps a bare pointer to the link, so the link has to leave the list before it dies.
// FSender is null if the list went first.
TChangeLink::~TChangeLink() {
    if (FSender) FSender->UnRegisterChanges(this);
}

void TChangeLink::Change() { OnChange(FSender); }

KW_IMPLEMENT_CLASS(TCustomImageList)
void TCustomImageList::DescribeClass(TClassBuilder<TCustomImageList>& c) {
    c.Property("AllocBy", &TCustomImageList::AllocBy).Default(4);
    c.Property("BlendColor", &TCustomImageList::BlendColor).Default(clNone);
    c.Property("BkColor", &TCustomImageList::BkColor, &TCustomImageList::SetBkColor).Default(clNone);
    c.Property("DrawingStyle", &TCustomImageList::DrawingStyle).Default(dsNormal);
    // Reading or setting Height, Width or BkColor goes through the setters, so a new size also
    // clears the images.
    c.Property("Height", &TCustomImageList::Height, &TCustomImageList::SetHeight).Default(16);
    c.Property("ImageType", &TCustomImageList::ImageType).Default(itImage);
    c.Property("Masked", &TCustomImageList::Masked).Default(true);
    c.Property("OnChange", &TCustomImageList::OnChange);
    c.Property("Width", &TCustomImageList::Width, &TCustomImageList::SetWidth).Default(16);
}

namespace {
// Form resources name this class.
const bool gImageListRegistered = [] {
    // Runs while the program's globals are initialised; the bool exists only to trigger the call.
    RegisterClasses({TImageList::StaticClass()});
    return true;
}();
}  // namespace

KW_IMPLEMENT_CLASS(TImageList)
void TImageList::DescribeClass(TClassBuilder<TImageList>&) {}

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

// The new list has no owner component, so the caller must delete it. Sizes below 1 become 1, since
// Cut divides by the width.
TCustomImageList* TCustomImageList::CreateSize(int AWidth, int AHeight) {
    auto* l = new TCustomImageList(nullptr);
    l->FWidth = std::max(1, AWidth);
    l->FHeight = std::max(1, AHeight);
    return l;
}

int TCustomImageList::Count() const { return static_cast<int>(FImages.size()); }

TCustomImageList::~TCustomImageList() {
    // The users unregister their change links when told: they must find the
    // list whole.
    RemoveFreeNotifications();
    // Links may outlive the list; with a null sender their destructors do not call back into it.
    for (TChangeLink* l : FLinks) l->SetSender(nullptr);
}

void TCustomImageList::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCustomImageList*>(Source)) {
        // The fields are set directly because SetWidth and SetHeight would clear the images and
        // notify halfway through. The links and OnChange of this list stay its own, and the users
        // hear of one change at the end.
        FWidth = s->FWidth;
        FHeight = s->FHeight;
        FBkColor = s->FBkColor;
        BlendColor = s->BlendColor;
        DrawingStyle = s->DrawingStyle;
        Masked = s->Masked;
        FImages = s->FImages;
        std::copy(std::begin(s->FOverlays), std::end(s->FOverlays), std::begin(FOverlays));
        Change();
        return;
    }
    inherited::Assign(Source);
}

void TCustomImageList::Change() {
    // Inside BeginUpdate and EndUpdate the change is only remembered; however many there were,
    // EndUpdate reports them once.
    if (FUpdateCount > 0) { FChanged = true; return; }
    // Goes over a copy, since a handler may register or unregister links and so alter FLinks
    // during the loop.
    for (TChangeLink* l : std::vector<TChangeLink*>(FLinks)) l->Change();
    OnChange(this);
}

void TCustomImageList::EndUpdate() {
    // Only the outermost call of a nested pair notifies, and a surplus call at count 0 does
    // nothing.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChanged) {
        FChanged = false;
        Change();
    }
}

void TCustomImageList::SetWidth(int Value) {
    Value = std::max(1, Value);
    if (Value == FWidth) return;
    FWidth = Value;
    // Stored bitmaps have the old cell size, and Draw blits FWidth x FHeight from them, so they
    // cannot be kept.
    Clear();
}

void TCustomImageList::SetHeight(int Value) {
    Value = std::max(1, Value);
    if (Value == FHeight) return;
    FHeight = Value;
    Clear();
}

void TCustomImageList::SetBkColor(TColor Value) {
    if (Value != FBkColor) {
        FBkColor = Value;
        Change();
    }
}

void TCustomImageList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) throw EInvalidOperation("Invalid image list index " + IntToStr(Index));
}

// Pieces of Width x Height from the source, left to right; parts outside the
// source are transparent.
std::vector<TCustomImageList::Image> TCustomImageList::Cut(TBitmap* Source, const std::vector<bool>* transparent, int sw) {
    std::vector<Image> out;
    if (!Source || Source->Empty()) return out;
    QImage src = GdiBitmapOf(Source->Handle())->image.convertToFormat(QImage::Format_RGB32);
    // Only whole cells count: a source 40 wide with 16-pixel cells gives 2 pieces and the last 8
    // columns are dropped. One narrower than a cell still gives 1 piece, padded.
    const int pieces = std::max(1, src.width() / FWidth);
    for (int p = 0; p < pieces; ++p) {
        QImage px(FWidth, FHeight, QImage::Format_RGB32);
        px.fill(Qt::white);
        // Starts fully transparent, so the part of a cell that the source does not reach stays so.
        QImage m = MonoImage(FWidth, FHeight, true);
        for (int y = 0; y < FHeight && y < src.height(); ++y)
            for (int x = 0; x < FWidth && p * FWidth + x < src.width(); ++x) {
                int sx = p * FWidth + x;
                px.setPixel(x, y, src.pixel(sx, y));
                bool t = transparent ? (*transparent)[static_cast<size_t>(y) * sw + sx] : false;
                m.setPixel(x, y, t ? 1 : 0);
            }
        out.emplace_back(px, m);
    }
    return out;
}

// Returns the index of the first piece added, or -1 without notifying when there is no image.
// White mask pixels are transparent; where the mask is smaller than the image, the rest is opaque.
int TCustomImageList::Add(TBitmap* ImageBmp, TBitmap* Mask) {
    if (!ImageBmp || ImageBmp->Empty()) return -1;
    std::vector<bool> t;
    const int w = ImageBmp->Width(), h = ImageBmp->Height();
    if (Mask && !Mask->Empty()) {
        QImage m = GdiBitmapOf(Mask->Handle())->image.convertToFormat(QImage::Format_RGB32);
        t.assign(static_cast<size_t>(w) * h, false);
        for (int y = 0; y < h && y < m.height(); ++y)
            for (int x = 0; x < w && x < m.width(); ++x) t[static_cast<size_t>(y) * w + x] = (m.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    }
    auto pieces = Cut(ImageBmp, t.empty() ? nullptr : &t, w);
    int first = Count();
    for (auto& p : pieces) FImages.push_back(std::move(p));
    Change();
    return first;
}

int TCustomImageList::AddMasked(TBitmap* ImageBmp, TColor MaskColor) {
    if (!ImageBmp || ImageBmp->Empty()) return -1;
    const int w = ImageBmp->Width(), h = ImageBmp->Height();
    QImage src = GdiBitmapOf(ImageBmp->Handle())->image.convertToFormat(QImage::Format_RGB32);
    // clDefault takes the bottom-left pixel as the key. Otherwise the colour is converted, because
    // a TColor is 0x00BBGGRR while the pixels compared below are 0x00RRGGBB: clRed, 0x0000FF, has
    // to match 0xFF0000.
    const std::uint32_t key = MaskColor == clDefault ? (src.pixel(0, h - 1) & 0xFFFFFF)
                                                     : RgbOf(static_cast<COLORREF>(ColorToRGB(MaskColor)));
    std::vector<bool> t(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t[static_cast<size_t>(y) * w + x] = (src.pixel(x, y) & 0xFFFFFF) == key;
    auto pieces = Cut(ImageBmp, &t, w);
    int first = Count();
    for (auto& p : pieces) FImages.push_back(std::move(p));
    Change();
    return first;
}

int TCustomImageList::AddIcon(TIcon* Icon) {
    if (!Icon || Icon->Empty()) return -1;
    TBitmap* b = Icon->Bitmap();
    QImage src = GdiBitmapOf(b->Handle())->image;
    std::vector<bool> t(static_cast<size_t>(src.width()) * src.height());
    // The mask has one bit, so alpha is cut at the middle: 127 is transparent, 128 opaque. It must
    // be read here, as Cut converts the pixels to a format without alpha.
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) t[static_cast<size_t>(y) * src.width() + x] = (src.pixel(x, y) >> 24) < 128;
    auto pieces = Cut(b, &t, src.width());
    int first = Count();
    for (auto& p : pieces) FImages.push_back(std::move(p));
    Change();
    return first;
}

void TCustomImageList::Insert(int Index, TBitmap* ImageBmp, TBitmap* Mask) {
    if (Index < 0 || Index > Count()) throw EInvalidOperation("Invalid image list index " + IntToStr(Index));
    int at = Count();
    BeginUpdate();
    Add(ImageBmp, Mask);
    EndUpdate();
    // The pieces were appended, then move forward one by one in order. Inserting 2 at index 1 of a
    // list of 3 does Move(3, 1) and Move(4, 2). If Add took nothing, the loop does not run.
    for (int i = at; i < Count(); ++i) Move(i, Index + (i - at));
}

void TCustomImageList::Replace(int Index, TBitmap* ImageBmp, TBitmap* Mask) {
    CheckIndex(Index);
    // A scratch list of the same cell size does the cutting. Only its first piece is used, and
    // when the bitmap is empty the old image stays.
    TCustomImageList tmp(nullptr);
    tmp.FWidth = FWidth;
    tmp.FHeight = FHeight;
    if (tmp.Add(ImageBmp, Mask) < 0) return;
    FImages[static_cast<size_t>(Index)] = std::move(tmp.FImages.front());
    Change();
}

void TCustomImageList::Delete(int Index) {
    CheckIndex(Index);
    FImages.erase(FImages.begin() + Index);
    // Overlays refer to images by index, so they follow the shift: after deleting image 2, an
    // overlay on 2 becomes unset (-1) and one on 5 becomes 4.
    for (int& o : FOverlays) {
        if (o == Index) o = -1;
        else if (o > Index) --o;
    }
    Change();
}

void TCustomImageList::Clear() {
    FImages.clear();
    for (int& o : FOverlays) o = -1;
    Change();
}

void TCustomImageList::Move(int CurIndex, int NewIndex) {
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    if (CurIndex == NewIndex) return;
    Image img = std::move(FImages[static_cast<size_t>(CurIndex)]);
    FImages.erase(FImages.begin() + CurIndex);
    FImages.insert(FImages.begin() + NewIndex, std::move(img));
    Change();
}

bool TCustomImageList::Overlay(int ImageIndex, TOverlay Ov) {
    if (Ov < 0 || Ov > 3 || ImageIndex < 0 || ImageIndex >= Count()) return false;
    FOverlays[Ov] = ImageIndex;
    return true;
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
    // An index out of range draws nothing rather than raising, so -1 can stand for no image.
    if (!Canvas || Index < 0 || Index >= Count()) return;
    const Image& img = FImages[static_cast<size_t>(Index)];
    HDC dest = Canvas->Handle();
    MemDC src(img.pixels);
    // The whole cell is filled first, so the background shows through wherever the image is
    // transparent, dimmed images included.
    if (FBkColor != clNone) {
        HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(FBkColor)));
        RECT r{X, Y, X + FWidth, Y + FHeight};
        FillRect(dest, &r, b);
        DeleteObject(b);
    }
    if (Enabled) {
        if (Masked) MaskBlt(dest, X, Y, FWidth, FHeight, src.dc, 0, 0, img.mask, 0, 0, MAKEROP4(kKeepDest, SRCCOPY));
        else BitBlt(dest, X, Y, FWidth, FHeight, src.dc, 0, 0, SRCCOPY);
        return;
    }
    // Dimmed: the image's dark opaque pixels form a shape, drawn embossed.
    QImage px = GdiBitmapOf(img.pixels)->image;
    QImage m = GdiBitmapOf(img.mask)->image;
    QImage shape = MonoImage(FWidth, FHeight, true);
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x) {
            bool opaque = !Masked || m.pixelIndex(x, y) == 0;
            // Light pixels are left out of the shape: clSilver has grey 192 and is skipped, clGray
            // with 128 is kept. Black in the shape means paint, white means keep the destination,
            // as in the masks.
            if (opaque && qGray(px.pixel(x, y)) < 192) shape.setPixel(x, y, 0);
        }
    HBITMAP sh = CreateBitmapFromImage(shape);
    MemDC s(sh);
    // PATCOPY paints with the brush selected in the destination, so the brush is selected for the
    // blit and deselected before it is deleted.
    auto paint = [&](int dx, int dy, TColor c) {
        HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(c)));
        HGDIOBJ old = SelectObject(dest, b);
        MaskBlt(dest, X + dx, Y + dy, FWidth, FHeight, s.dc, 0, 0, sh, 0, 0, MAKEROP4(kKeepDest, PATCOPY));
        SelectObject(dest, old);
        DeleteObject(b);
    };
    // The highlight must come first: the shadow then covers the overlap and leaves only a light
    // edge at the lower right. This edge reaches one pixel beyond the cell.
    paint(1, 1, clBtnHighlight);
    paint(0, 0, clBtnShadow);
    DeleteObject(sh);
}

void TCustomImageList::DrawOverlay(TCanvas* Canvas, int X, int Y, int ImageIndex, TOverlay Ov, bool Enabled) {
    Draw(Canvas, X, Y, ImageIndex, Enabled);
    // The overlay goes on top through the same Draw, so it is dimmed along with its image. An
    // unset slot holds -1 and is skipped.
    if (Ov >= 0 && Ov <= 3 && FOverlays[Ov] >= 0) Draw(Canvas, X, Y, FOverlays[Ov], Enabled);
}

void TCustomImageList::GetBitmap(int Index, TBitmap* ImageBmp) {
    if (!ImageBmp || Index < 0 || Index >= Count()) return;
    ImageBmp->SetPixelFormat(pf32bit);
    ImageBmp->SetSize(FWidth, FHeight);
    TCanvas* c = ImageBmp->Canvas();
    c->Brush()->SetColor(FBkColor == clNone ? clWhite : FBkColor);
    c->FillRect(Rect(0, 0, FWidth, FHeight));
    // The bitmap is already filled, white when there is no background colour, so Draw must not
    // fill again. The field is switched directly because SetBkColor would notify the users.
    TColor keep = FBkColor;
    FBkColor = clNone;
    Draw(c, 0, 0, Index, true);
    FBkColor = keep;
}

void TCustomImageList::GetMask(int Index, TBitmap* Mask) {
    if (!Mask || Index < 0 || Index >= Count()) return;
    // SetHandle adopts what it is given, so the caller's bitmap gets a copy and the list keeps its
    // own mask.
    Mask->SetHandle(CreateBitmapFromImage(GdiBitmapOf(FImages[static_cast<size_t>(Index)].mask)->image));
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
    if (!Value) return;
    Value->SetSender(this);
    // Registering a link twice keeps one entry, so it is told once per change.
    if (std::find(FLinks.begin(), FLinks.end(), Value) == FLinks.end()) FLinks.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
    FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), Value), FLinks.end());
    // The sender is cleared only if it is this list, so a link that now belongs to another list
    // keeps it.
    if (Value && Value->Sender() == this) Value->SetSender(nullptr);
}
