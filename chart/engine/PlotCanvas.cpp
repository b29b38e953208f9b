// PlotCanvas: the canvas unit: colour and bitmap routines, the setting
// objects of lines, fills, texts, gradients and shadows, the 3D view and its
// projection, and the geometry routines.
#include "chart/engine/PlotCanvas.h"

#include "chart/engine/PlotHtml.h"


#include "platform/rtl/Math.h"
#include "platform/win/Controls.h"
#include "platform/rtl/SysUtils.h"
#include "platform/services/SysInfo.h"
#include "platform/gdi/WinGdi.h"

#include <algorithm>
#include <cmath>
#include <cfenv>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace {
// Turns plot shapes into GDI drawing, from colour arithmetic up to shaded solids. Pens, brushes,
// fonts, gradients and shadows hold settings and report changes through OnChange; the canvas
// copies them onto the pen, brush and font it borrows from a TCanvas. InitWindow takes the view
// and picks the buffer bitmap or the destination, Projection then fixes centre and offsets, and
// the 3D calls project their points before a flat call draws them; ShowImage copies the buffer
// out. Clips and blends are opened and closed in pairs around drawing, and one clip stack serves
// all canvases.
TRGB Channels(TColor color) {
    const std::uint32_t rgb = static_cast<std::uint32_t>(ColorToRGB(color));
    return {static_cast<Byte>(rgb >> 16), static_cast<Byte>(rgb >> 8), static_cast<Byte>(rgb)};
}

// Red goes into the lowest byte, then green, then blue: (1, 2, 3) gives 0x030201. Nothing is
// masked, so a channel outside 0 .. 255 would spill into its neighbour; callers clamp or
// interpolate within range first.
TColor FromChannels(int red, int green, int blue) {
    return TColorOf(static_cast<std::uint32_t>(red) | (static_cast<std::uint32_t>(green) << 8) |
                    (static_cast<std::uint32_t>(blue) << 16));
}

// Works on three-byte pixels only, so the bitmap must already be pf24bit. The bytes come in the
// order blue, green, red, which is why the blending code treats to[2] as red.
Byte* Pixel(TBitmap* bitmap, int row, int column) {
    return static_cast<Byte*>(bitmap->ScanLine(row)) + 3 * column;
}
}  // namespace

TColor ApplyDark(TColor color, Byte amount) {
    const TRGB c = Channels(color);
    // Compares before subtracting so that a channel stops at 0: with amount 64, a channel of 200
    // becomes 136 and one of 50 becomes 0. Channels that stop early shift the hue, not only the
    // brightness.
    auto dark = [amount](int channel) { return amount < channel ? channel - amount : 0; };
    return FromChannels(dark(c.Red), dark(c.Green), dark(c.Blue));
}

TColor ApplyBright(TColor color, Byte amount) {
    const TRGB c = Channels(color);
    // The counterpart of ApplyDark, held at 255: 240 + 32 would be 272 and FromChannels would
    // carry the extra bit into the next channel.
    auto bright = [amount](int channel) { return channel + amount >= 256 ? 255 : channel + amount; };
    return FromChannels(bright(c.Red), bright(c.Green), bright(c.Blue));
}

TRGB RGBValue(TColor color) { return Channels(color); }

void PlotGrayScale(TBitmap* bitmap, bool inverted, int method) {
    if (!bitmap) return;
    // The loop below steps three bytes per pixel, so the format has to be fixed before the first
    // ScanLine.
    bitmap->SetPixelFormat(pf24bit);
    for (int row = bitmap->Height() - 1; row >= 0; --row) {
        Byte* line = static_cast<Byte*>(bitmap->ScanLine(row));
        for (int column = 0; column < bitmap->Width(); ++column) {
            Byte* p = line + 3 * column;
            // Method 0 is the plain mean; any other value weighs the channels by how bright the
            // eye sees them, with p[2] as red and p[0] as blue. Pure green gives 85 by the mean
            // and 150 by the weights.
            int gray = method == 0 ? (p[0] + p[1] + p[2]) / 3
                                   : static_cast<int>(Round(0.3L * p[2] + 0.59L * p[1] + 0.11L * p[0]));
            if (inverted) gray = 255 - gray;
            p[0] = p[1] = p[2] = static_cast<Byte>(gray);
        }
    }
    // The caller gets a device-format bitmap back whatever format it passed in, so code that reads
    // pixels afterwards has to set pf24bit again.
    bitmap->SetPixelFormat(pfDevice);
}

// Mixes A into B and leaves the result in B. The percentage is the share of B that survives: 100
// leaves B as it was and 0 replaces it with A. Both bitmaps are switched to pf24bit and stay so.
void PlotBlendBitmaps(double percent, TBitmap* a, TBitmap* b, TPoint origin) {
    if (!a || !b) return;
    a->SetPixelFormat(pf24bit);
    b->SetPixelFormat(pf24bit);
    // Clip both rectangles together: a negative origin skips the same part of A.
    const int skipX = origin.x < 0 ? -origin.x : 0;
    // For an origin of (-5, 0) and an A 20 wide, skipX is 5, toX is 0 and at most 15 columns are
    // blended.
    const int skipY = origin.y < 0 ? -origin.y : 0;
    const int toX = origin.x + skipX, toY = origin.y + skipY;
    const int width = Min(a->Width() - skipX, b->Width() - toX);
    const int height = Min(a->Height() - skipY, b->Height() - toY);
    // Bitmaps that do not overlap end here; the calls below would otherwise get a zero or negative
    // size.
    if (width <= 0 || height <= 0) return;
    if (PlotCanAlphaBlend) {
        BLENDFUNCTION blend;
        blend.BlendOp = AC_SRC_OVER;
        // Turns the share of B into the opacity of A on the scale 0 .. 255: 40 percent gives 255 -
        // 102 = 153. The clamp keeps a percentage outside 0 .. 100 from wrapping round in the
        // byte.
        blend.SourceConstantAlpha = static_cast<BYTE>(std::clamp<Int64>(255 - Round(percent * 2.55), 0, 255));
        AlphaBlend(b->Canvas()->Handle(), toX, toY, width, height, a->Canvas()->Handle(), skipX, skipY, width, height,
                   blend);
        return;
    }
    // The fallback for systems without AlphaBlend works with the opposite share, the part of A to
    // mix in: percent 40 gives keep 60.
    const int keep = 100 - static_cast<int>(Round(percent));
    for (int row = 0; row < height; ++row) {
        const Byte* from = Pixel(a, row + skipY, skipX);
        Byte* to = Pixel(b, row + toY, toX);
        for (int column = 0; column < width; ++column, from += 3, to += 3) {
            // Pure white is taken as the transparent key elsewhere; one step of
            // red keeps a blended white from turning transparent.
            if (to[0] == 255 && to[1] == 255 && to[2] == 255) to[2] = 254;
            // Moves each channel the kept share of the way from B to A: with keep 60, from 200 and
            // to 100 it gives 100 + 60 * 100 / 100 = 160. The sum is done in int, so a darker A
            // simply gives a negative step.
            for (int channel = 0; channel < 3; ++channel)
                to[channel] = static_cast<Byte>(to[channel] + keep * (from[channel] - to[channel]) / 100);
        }
    }
}

namespace {
// Filter weights are kept as whole numbers with 1024 standing for 1.0. ClampSum divides the factor
// out again, so the two must change together.
constexpr int WeightScale = 1024;

float Lanczos3(float x) {
    // The formula below would divide zero by zero here; 1 is its limit.
    if (x == 0) return 1;
    // The window ends at three pixels on either side, and a weight of 0 is skipped by
    // ContributorsOf.
    if (std::fabs(x) >= 3) return 0;
    const float v = static_cast<float>(Pi) * x;
    return (std::sin(v) / v) * (std::sin(v / 3) / (v / 3));
}

float Triangle(float x) {
    // Linear interpolation: a source pixel a quarter of a step away counts 0.75, and one a full
    // step away counts nothing.
    x = std::fabs(x);
    return x < 1 ? 1 - x : 0;
}

// One source pixel's part in a destination pixel: index counts pixels, not bytes, and weight is in
// units of WeightScale. Mirroring at the edges can list the same index twice for one destination;
// the weights then simply add up in the sum.
struct Contributor {
    int index;
    int weight;
};
using Contributors = std::vector<std::vector<Contributor>>;

// The weighted source positions of every destination position along one axis.
Contributors ContributorsOf(int sourceSize, int destSize, bool quality) {
    const float support = quality ? 3.0f : 1.0f;
    float (*filter)(float) = quality ? Lanczos3 : Triangle;
    // Maps the first and last pixels of both sizes onto each other: 5 to 9 pixels gives scale 2,
    // so destination 4 is centred on source 2. Either size being 1 would lead to a division by
    // zero, which is why SmoothStretch refuses it.
    const double scale = static_cast<double>(destSize - 1) / (sourceSize - 1);
    Contributors out(destSize);
    for (int i = 0; i < destSize; ++i) {
        const bool enlarging = scale >= 1;
        const double centre = enlarging ? i / scale : i * (1 / scale);
        // When shrinking, the filter is widened over the source so that no source pixel is passed
        // over: 9 to 5 pixels has scale 0.5, and the triangle then reaches 2 pixels to each side
        // instead of 1.
        const double width = enlarging ? support : support / scale;
        out[i].reserve(static_cast<size_t>(Trunc(2 * width + 1)) + 2);
        for (int j = Floor(centre - width); j <= Ceil(centre + width); ++j) {
            // Shrinking brings the distance back to the filter's own units. At scale 0.5 the
            // triangle answers 1 for the centre and 0.5 for both neighbours, and 0 for the pixels
            // two away.
            const float v = enlarging ? filter(static_cast<float>(centre - j))
                                      : filter(static_cast<float>((centre - j) * scale));
            if (v == 0) continue;
            // Mirror at the edges, then clamp: a source narrower than the
            // filter would otherwise mirror past its other edge.
            int source = j < 0 ? -j : j >= sourceSize ? 2 * sourceSize - 1 - j : j;
            source = EnsureRange(source, 0, sourceSize - 1);
            // The extra factor when shrinking keeps the weights summing to about WeightScale
            // although more pixels take part: 1, 0.5 and 0.5 at scale 0.5 become 512, 256 and 256.
            const double weight = enlarging ? v * WeightScale : v * scale * WeightScale;
            out[i].push_back({source, static_cast<int>(Round(weight))});
        }
    }
    return out;
}

// Lanczos3 has negative lobes, so near a sharp edge a sum can fall below 0 or rise past 255. Both
// are held at the limit, since a plain cast to Byte would wrap to the opposite shade.
Byte ClampSum(int sum) {
    if (sum < 0) return 0;
    if (sum >= 256 * WeightScale) return 255;
    return static_cast<Byte>(sum / WeightScale);
}
}  // namespace

void SmoothStretch(TBitmap* src, TBitmap* dst) { SmoothStretch(src, dst, ssBestQuality); }

void SmoothStretch(TBitmap* src, TBitmap* dst, TSmoothStretchOption option) {
    if (!src || !dst) return;
    // ContributorsOf divides by the size less one, on both axes and for both bitmaps. These checks
    // come before the formats are touched, so a refused bitmap is left as it was.
    if (src->Width() < 2 || src->Height() < 2) throw Exception("SmoothStretch: Source bitmap too small");
    if (dst->Width() < 2 || dst->Height() < 2) throw Exception("SmoothStretch: Destination bitmap too small");
    src->SetPixelFormat(pf24bit);
    dst->SetPixelFormat(pf24bit);
    const bool quality = option == ssBestQuality;
    const int sw = src->Width(), sh = src->Height(), dw = dst->Width(), dh = dst->Height();

    // Horizontal pass into a work area of the source's height and the destination's width.
    const Contributors columns = ContributorsOf(sw, dw, quality);
    // Packed rows of 3 * dw bytes without the padding that bitmap scan lines carry, so rows are
    // found by arithmetic here and by ScanLine in the bitmaps.
    std::vector<Byte> work(static_cast<size_t>(3) * dw * sh);
    for (int row = 0; row < sh; ++row) {
        const Byte* line = static_cast<const Byte*>(src->ScanLine(row));
        Byte* out = &work[static_cast<size_t>(3) * dw * row];
        for (int i = 0; i < dw; ++i)
            for (int channel = 0; channel < 3; ++channel) {
                int sum = 0;
                // One contributor list serves the whole column of the image, as the weights depend
                // on the position along the axis and not on the row. The channel order passes
                // through unchanged.
                for (const Contributor& c : columns[i]) sum += c.weight * line[3 * c.index + channel];
                out[3 * i + channel] = ClampSum(sum);
            }
    }
    // Vertical pass from the work area into the destination.
    const Contributors rows = ContributorsOf(sh, dh, quality);
    for (int j = 0; j < dh; ++j) {
        Byte* out = static_cast<Byte*>(dst->ScanLine(j));
        for (int column = 0; column < dw; ++column)
            for (int channel = 0; channel < 3; ++channel) {
                int sum = 0;
                // Here c.index chooses a row of the work area, and the column stays fixed.
                for (const Contributor& c : rows[j])
                    sum += c.weight * work[static_cast<size_t>(3) * (dw * c.index + column) + channel];
                out[3 * column + channel] = ClampSum(sum);
            }
    }
}

// The error mode silences the boxes some systems show for a missing file;
// the mode in force before is put back at once.
HINSTANCE PlotLoadLibrary(const AnsiString& fileName) {
    constexpr UINT noOpenFileErrorBox = 0x8000;
    const UINT previous = SetErrorMode(noOpenFileErrorBox);
    HINSTANCE module = LoadLibrary(fileName);
    SetErrorMode(previous);
    return module;
}

void PlotFreeLibrary(HINSTANCE module) {
    // Accepts nullptr, so the result of a failed PlotLoadLibrary can be passed on without a test,
    // as AlphaBlendModule does.
    if (module) FreeLibrary(module);
}

// ---------------------------------------------------------------------------
// Pens.

KW_IMPLEMENT_CLASS(TChartPen)
void TChartPen::DescribeClass(TClassBuilder<TChartPen>& c) {
    // Without their stream defaults: a pen its owner starts otherwise
    // (KeepStartingValues) writes them also when set back to those defaults.
    c.Property("Color", &TPen::Color, &TPen::SetColor).NoDefault().Stored(&TChartPen::IsColorStored);
    c.Property("Style", &TPen::Style, &TPen::SetStyle).NoDefault().Stored(&TChartPen::IsStyleStored);
    c.Property("Width", &TPen::Width, &TPen::SetWidth).NoDefault().Stored(&TChartPen::IsWidthStored);
    c.Property("Mode", &TPen::Mode, &TPen::SetMode).NoDefault().Stored(&TChartPen::IsModeStored);
    c.Property("EndStyle", &TChartPen::EndStyle, &TChartPen::SetEndStyle).Stored(&TChartPen::IsEndStyleStored);
    c.Property("SmallDots", &TChartPen::SmallDots, &TChartPen::SetSmallDots).Default(false);
    c.Property("SmallSpace", &TChartPen::SmallSpace, &TChartPen::SetSmallSpace).Default(0);
    c.Property("Visible", &TChartPen::Visible, &TChartPen::SetVisible).Stored(&TChartPen::IsVisibleStored);
}

TChartPen::TChartPen(TNotifyEvent onChange) { OnChange = onChange; }

void TChartPen::SetEndStyle(TPenEndStyle Value) {
    if (FEndStyle != Value) { FEndStyle = Value; Changed(); }
}
void TChartPen::SetSmallDots(bool Value) {
    if (FSmallDots != Value) { FSmallDots = Value; Changed(); }
}
void TChartPen::SetSmallSpace(int Value) {
    if (FSmallSpace != Value) { FSmallSpace = Value; Changed(); }
}
void TChartPen::SetVisible(bool Value) {
    if (FVisible != Value) { FVisible = Value; Changed(); }
}

void TChartPen::Assign(TPersistent* Source) {
    // Only a chart pen carries these four values; from a plain TPen they keep what they were. They
    // are written straight to the fields, past the setters and their notices, before the base
    // class copies the rest.
    if (auto* pen = dynamic_cast<TChartPen*>(Source)) {
        FEndStyle = pen->FEndStyle;
        FSmallDots = pen->FSmallDots;
        FSmallSpace = pen->FSmallSpace;
        FVisible = pen->FVisible;
    }
    TPen::Assign(Source);
}

// Returns a new pen handle that passes to the caller; PlotSetPlotPen hands it on to the device pen
// through SetHandle.
HPEN PlotCreatePenSmallDots(TColor color, int gap) {
    LOGBRUSH brush;
    brush.lbStyle = BS_SOLID;
    brush.lbColor = static_cast<COLORREF>(ColorToRGB(color));
    // PS_ALTERNATE sets every other pixel and is a cosmetic style, so it takes no dash array. It
    // serves for gaps of 0 and below, where the dash lengths of the geometric pen would make no
    // visible gap.
    if (gap <= 0) return ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr);
    // Dots of no length, round-capped, Gap + 1 units apart.
    const DWORD dashes[2] = {0, static_cast<DWORD>(gap + 1)};
    // For a gap of 2 the array is {0, 3}: a dash of length zero, which the round cap turns into a
    // dot, and then three units to the next one.
    return ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 1, &brush, 2, dashes);
}

// Chooses among three kinds of pen. Small dots win over width, a pen wider than 1 gets a geometric
// handle so that its caps and joins count, and a thin pen is copied by its properties alone.
void PlotSetPlotPen(TPen* devicePen, TChartPen* pen, TColor color, HDC dc) {
    if (pen->SmallDots()) {
        devicePen->SetHandle(PlotCreatePenSmallDots(color, pen->SmallSpace()));
        devicePen->SetMode(pen->Mode());
    } else if (pen->Width() > 1) {
        // The plain copy and the colour come first, because the SetHandle below puts the geometric
        // pen in their place. In the other order the copy would replace the handle with a pen that
        // has no caps or joins.
        devicePen->Assign(pen);
        devicePen->SetColor(color);
        LOGBRUSH brush;
        brush.lbStyle = BS_SOLID;
        brush.lbColor = static_cast<COLORREF>(ColorToRGB(color));
        // Indexed by EndStyle, so the order of the entries has to follow the values of that
        // enumeration: 0 is round, 1 square and 2 flat.
        static const DWORD endStyles[] = {PS_ENDCAP_ROUND | PS_JOIN_ROUND, PS_ENDCAP_SQUARE | PS_JOIN_BEVEL,
                                          PS_ENDCAP_FLAT | PS_JOIN_MITER};
        // The pen styles solid .. inside-frame are the platform's 0 .. 6.
        const DWORD style = PS_GEOMETRIC | static_cast<DWORD>(Min(static_cast<int>(pen->Style()), 6)) |
                            endStyles[pen->EndStyle()];
        devicePen->SetHandle(ExtCreatePen(style, static_cast<DWORD>(pen->Width()), &brush, 0, nullptr));
        // The raster mode is state of the device context and not of a pen handle, so it is set on
        // the context directly.
        SetROP2(dc, PenModeToROP2(pen->Mode()));
    } else {
        devicePen->Assign(pen);
        if (devicePen->Color() != color) devicePen->SetColor(color);
        // With PlotCheckPenWidth on, a broken line of width 1 is drawn with width 0. The switch
        // starts off, and AssignVisiblePenColor applies the same rule on its own path.
        if (PlotCheckPenWidth && devicePen->Style() != psSolid && devicePen->Width() == 1) devicePen->SetWidth(0);
    }
}

KW_IMPLEMENT_CLASS(TChartHiddenPen)
void TChartHiddenPen::DescribeClass(TClassBuilder<TChartHiddenPen>& c) {
    c.Property("Visible", &TChartPen::Visible, &TChartPen::SetVisible).Default(false);
}
// Keep this starting value in step with the Default(false) declared for Visible above.
TChartHiddenPen::TChartHiddenPen(TNotifyEvent onChange) : TChartPen(onChange) { SetDefaultVisible(false); }

KW_IMPLEMENT_CLASS(TDottedGrayPen)
void TDottedGrayPen::DescribeClass(TClassBuilder<TDottedGrayPen>& c) {
    c.Property("Color", &TPen::Color, &TPen::SetColor).Default(clGray);
    c.Property("Style", &TPen::Style, &TPen::SetStyle).Default(psDot);
}
TDottedGrayPen::TDottedGrayPen(TNotifyEvent onChange) : TChartPen(nullptr) {
    // The base class got no handler, and OnChange is attached after the starting colour and style
    // are in place. Building the pen therefore sends no notice to an owner that may still be under
    // construction. The two pens below follow the same order.
    SetDefaultColorAndStyle(clGray, psDot);
    OnChange = onChange;
}

KW_IMPLEMENT_CLASS(TDarkGrayPen)
void TDarkGrayPen::DescribeClass(TClassBuilder<TDarkGrayPen>& c) {
    c.Property("Color", &TPen::Color, &TPen::SetColor).Default(clGray);
}
TDarkGrayPen::TDarkGrayPen(TNotifyEvent onChange) : TChartPen(nullptr) {
    SetDefaultColorAndStyle(clGray, psSolid);
    OnChange = onChange;
}

KW_IMPLEMENT_CLASS(TWhitePen)
void TWhitePen::DescribeClass(TClassBuilder<TWhitePen>& c) {
    c.Property("Color", &TPen::Color, &TPen::SetColor).Default(clWhite);
}
TWhitePen::TWhitePen(TNotifyEvent onChange) : TChartPen(nullptr) {
    SetDefaultColorAndStyle(clWhite, psSolid);
    OnChange = onChange;
}

// ---------------------------------------------------------------------------
// Brush.

KW_IMPLEMENT_CLASS(TChartBrush)
void TChartBrush::DescribeClass(TClassBuilder<TChartBrush>& c) {
    c.Property("Color", &TBrush::Color, &TBrush::SetColor).NoDefault().Stored(&TChartBrush::IsColorStored);
    c.Property("Image", &TChartBrush::Image, &TChartBrush::SetImage).Stored(&TChartBrush::HasImage);
    c.Property("Style", &TBrush::Style, &TBrush::SetStyle).Stored(&TChartBrush::IsStyleStored);
}

TChartBrush::TChartBrush(TNotifyEvent onChange) {
    // Set before OnChange is attached, so a brush under construction reports nothing.
    SetColor(clPlotAuto);
    OnChange = onChange;
}

TChartBrush::~TChartBrush() { delete FImage; }

// Creates the picture on the first request, so merely asking for it costs an object. Code that
// wants to know whether there is one asks HasImage first, as AssignBrushColor does. The brush owns
// the picture, and changes inside it reach the owner through ImageChanged.
TPicture* TChartBrush::Image() {
    if (!FImage) {
        FImage = new TPicture;
        FImage->OnChange = TNotifyEvent(this, &TChartBrush::ImageChanged);
    }
    return FImage;
}

void TChartBrush::ImageChanged(TObject*) { Changed(); }

void TChartBrush::SetImage(TPicture* Value) {
    // Assigning nil frees the picture rather than emptying it, so a later Image() starts with a
    // new one. The pointer is cleared at once because the destructor deletes it too.
    if (!Value) {
        delete FImage;
        FImage = nullptr;
    } else {
        // The call to Image() also makes sure that FImage exists, which the next three lines rely
        // on.
        TNotifyEvent keep = Image()->OnChange;
        FImage->OnChange = nullptr;  // one notice for the whole assignment
        FImage->Assign(Value);
        FImage->OnChange = keep;
    }
    Changed();
}

void TChartBrush::Clear() {
    SetStyle(bsClear);
    // SetImage reports a change even when there was nothing to remove, so it is called only if a
    // picture exists.
    if (FImage) SetImage(nullptr);
}

void TChartBrush::Assign(TPersistent* Source) {
    if (auto* brush = dynamic_cast<TChartBrush*>(Source)) {
        // Looks at the source's field and not at its Image(), which would create an empty picture
        // in the source just by being asked.
        if (!brush->FImage) {
            delete FImage;
            FImage = nullptr;
        } else {
            Image()->Assign(brush->FImage);
        }
    }
    TBrush::Assign(Source);
}

// ---------------------------------------------------------------------------
// Gradients.

KW_IMPLEMENT_CLASS(TCustomPlotGradient)
void TCustomPlotGradient::DescribeClass(TClassBuilder<TCustomPlotGradient>&) {}

TCustomPlotGradient::TCustomPlotGradient(TNotifyEvent onChange) : OnChange(onChange) {}

void TCustomPlotGradient::SetBalance(int Value) { Change(FBalance, Value); }
void TCustomPlotGradient::SetDirection(TGradientDirection Value) { Change(FDirection, Value); }
void TCustomPlotGradient::SetEndColor(TColor Value) { Change(FEndColor, Value); }
void TCustomPlotGradient::SetRadialX(int Value) { Change(FRadialX, Value); }
void TCustomPlotGradient::SetRadialY(int Value) { Change(FRadialY, Value); }
void TCustomPlotGradient::SetStartColor(TColor Value) { Change(FStartColor, Value); }
void TCustomPlotGradient::SetVisible(bool Value) { Change(FVisible, Value); }

void TCustomPlotGradient::SetMidColor(TColor Value) {
    // Three cases: clNone switches an active middle colour off, another colour replaces it, and
    // with none active a real colour switches it on. Setting clNone when none is active changes
    // nothing and sends no notice.
    if (FHasMiddle) {
        if (Value == clNone) {
            // FMidColor keeps its last value, so UseMiddleColor can bring the same colour back.
            FHasMiddle = false;
            OnChange(this);
        } else {
            Change(FMidColor, Value);
        }
    } else if (Value != clNone) {
        FHasMiddle = true;
        FMidColor = Value;
        OnChange(this);
    }
}

// Sets the flag without a notice, so the caller has to see to any repaint itself.
void TCustomPlotGradient::UseMiddleColor() { FHasMiddle = true; }

void TCustomPlotGradient::Assign(TPersistent* Source) {
    auto* g = dynamic_cast<TCustomPlotGradient*>(Source);
    // An unknown source goes to the base class. From here on the fields are copied without
    // OnChange, so assigning a gradient does not repaint anything by itself.
    if (!g) {
        TPersistent::Assign(Source);
        return;
    }
    FBalance = g->FBalance;
    FDirection = g->FDirection;
    FEndColor = g->FEndColor;
    FMidColor = g->FMidColor;
    FRadialX = g->FRadialX;
    FRadialY = g->FRadialY;
    FStartColor = g->FStartColor;
    FVisible = g->FVisible;
    // Has to travel with FMidColor: the colour alone does not tell whether a middle colour is in
    // use.
    FHasMiddle = g->FHasMiddle;
}

KW_IMPLEMENT_CLASS(TPlotGradient)
void TPlotGradient::DescribeClass(TClassBuilder<TPlotGradient>& c) {
    // Without stream defaults: a gradient its owner starts otherwise
    // (KeepStartingValues) writes a value also when set back to the default.
    using G = TPlotGradient;
    c.Property("Balance", &G::Balance, &G::SetBalance).Stored([](const G& g) { return g.IsBalanceStored(); });
    c.Property("Direction", &G::Direction, &G::SetDirection).Stored([](const G& g) { return g.IsDirectionStored(); });
    c.Property("EndColor", &G::EndColor, &G::SetEndColor).Stored([](const G& g) { return g.IsEndColorStored(); });
    c.Property("MidColor", &G::MidColor, &G::SetMidColor).Stored([](const G& g) { return g.IsMidColorStored(); });
    c.Property("RadialX", &G::RadialX, &G::SetRadialX).Stored([](const G& g) { return g.IsRadialXStored(); });
    c.Property("RadialY", &G::RadialY, &G::SetRadialY).Stored([](const G& g) { return g.IsRadialYStored(); });
    c.Property("StartColor", &G::StartColor, &G::SetStartColor)
        .Stored([](const G& g) { return g.IsStartColorStored(); });
    c.Property("Visible", &G::Visible, &G::SetVisible).Stored([](const G& g) { return g.IsVisibleStored(); });
}

KW_IMPLEMENT_CLASS(TPlotFontGradient)
void TPlotFontGradient::DescribeClass(TClassBuilder<TPlotFontGradient>& c) {
    c.Property("Outline", &TPlotFontGradient::Outline, &TPlotFontGradient::SetOutline).Default(false);
}

void TPlotFontGradient::Assign(TPersistent* Source) {
    // The outline setting exists in font gradients only; from any other gradient the rest is
    // copied and the own setting stays.
    if (auto* g = dynamic_cast<TPlotFontGradient*>(Source)) FOutline = g->FOutline;
    TPlotGradient::Assign(Source);
}

// ---------------------------------------------------------------------------
// Shadow.

KW_IMPLEMENT_CLASS(TPlotShadow)
void TPlotShadow::DescribeClass(TClassBuilder<TPlotShadow>& c) {
    c.Property("Color", &TPlotShadow::Color, &TPlotShadow::SetColor).Stored(&TPlotShadow::IsColorStored);
    c.Property("HorizSize", &TPlotShadow::HorizSize, &TPlotShadow::SetHorizSize)
        .Stored(&TPlotShadow::IsHorizSizeStored);
    c.Property("Smooth", &TPlotShadow::Smooth, &TPlotShadow::SetSmooth).Default(true);
    c.Property("Transparency", &TPlotShadow::Transparency, &TPlotShadow::SetTransparency).Default(0);
    c.Property("VertSize", &TPlotShadow::VertSize, &TPlotShadow::SetVertSize).Stored(&TPlotShadow::IsVertSizeStored);
}

TPlotShadow::TPlotShadow(TNotifyEvent onChange) : OnChange(onChange) {}

void TPlotShadow::SetColor(TColor Value) { Change(FColor, Value); }
void TPlotShadow::SetHorizSize(int Value) { Change(FHorizSize, Value); }
void TPlotShadow::SetVertSize(int Value) { Change(FVertSize, Value); }
void TPlotShadow::SetSmooth(bool Value) { Change(FSmooth, Value); }
// Held to 0 .. 100, because DoBlend uses 100 - transparency as a percentage. A value of 130 is
// stored as 100.
void TPlotShadow::SetTransparency(TPlotTransparency Value) { Change(FTransparency, EnsureRange(Value, 0, 100)); }

void TPlotShadow::SetSize(int Value) {
    // Sets both sizes under one notice, where the two setters in a row could send two.
    if (FHorizSize == Value && FVertSize == Value) return;
    FHorizSize = FVertSize = Value;
    OnChange(this);
}

void TPlotShadow::Assign(TPersistent* Source) {
    auto* shadow = dynamic_cast<TPlotShadow*>(Source);
    if (!shadow) {
        TPersistent::Assign(Source);
        return;
    }
    // Copies the five settings without a notice. FBlend is left out on purpose: it belongs to a
    // drawing in progress on the source, which also has to finish it, and two shadows must not end
    // the same blend.
    FColor = shadow->FColor;
    FHorizSize = shadow->FHorizSize;
    FVertSize = shadow->FVertSize;
    FSmooth = shadow->FSmooth;
    FTransparency = shadow->FTransparency;
}

// ---------------------------------------------------------------------------
// Font.

KW_IMPLEMENT_CLASS(TPlotFont)
void TPlotFont::DescribeClass(TClassBuilder<TPlotFont>& c) {
    c.Property("Charset", &TFont::Charset, &TFont::SetCharset).Default(TFontCharset(1));
    c.Property("Color", &TFont::Color, &TFont::SetColor).Stored(&TPlotFont::IsColorStored);
    c.Property("Height", &TFont::Height, &TFont::SetHeight).Stored(&TPlotFont::IsHeightStored);
    c.Property("Name", &TFont::Name, &TFont::SetName).Stored(&TPlotFont::IsNameStored);
    c.Property("Style", &TFont::Style, &TFont::SetStyle).Stored(&TPlotFont::IsStyleStored);
    c.Property("InterCharSize", &TPlotFont::InterCharSize, &TPlotFont::SetInterCharSize).Default(0);
    c.Property("Gradient", &TPlotFont::Gradient, &TPlotFont::SetGradient);
    c.Property("OutLine", &TPlotFont::OutLine, &TPlotFont::SetOutLine);
    c.Property("Shadow", &TPlotFont::Shadow, &TPlotFont::SetShadow);
}

TPlotFont::TPlotFont(TNotifyEvent onChange) {
    SetColor(clBlack);
    if (Charset() != 1) SetCharset(1);
    SetName(GetDefaultFontName);
    if (Size() != GetDefaultFontSize) SetSize(GetDefaultFontSize);
    // Attached last, so the colour, character set, name and size set above are starting values and
    // not changes.
    OnChange = onChange;
}

TPlotFont::~TPlotFont() {
    // The font owns its three parts, and each may still be nil if nobody asked for it.
    delete FGradient;
    delete FOutLine;
    delete FShadow;
}

// A change inside the gradient, outline or shadow counts as a change of the font, so its owner
// needs a single handler.
void TPlotFont::PartChanged(TObject*) { Changed(); }

TPlotFontGradient* TPlotFont::Gradient() {
    // Parts are made on the first request. TextOut asks HasGradient, HasOutLine and HasShadow
    // before it calls the getters, so plain text does not create them.
    if (!FGradient) FGradient = new TPlotFontGradient(TNotifyEvent(this, &TPlotFont::PartChanged));
    return FGradient;
}

TChartHiddenPen* TPlotFont::OutLine() {
    if (!FOutLine) FOutLine = new TChartHiddenPen(TNotifyEvent(this, &TPlotFont::PartChanged));
    return FOutLine;
}

TPlotShadow* TPlotFont::Shadow() {
    if (!FShadow) FShadow = new TPlotShadow(TNotifyEvent(this, &TPlotFont::PartChanged));
    return FShadow;
}

// Assigning nil frees the part; an object is copied into the own part.
template <class Part>
static void AssignPart(Part*& own, Part* value, Part* (TPlotFont::*make)(), TPlotFont* font) {
    // The own pointer is a reference to the member, so freeing a part also clears it. A value
    // equal to the own part meets neither branch, and assigning a part to itself neither frees nor
    // copies it. Otherwise the getter passed in creates the part if it is missing.
    if (!value) {
        delete own;
        own = nullptr;
    } else if (value != own) {
        (font->*make)()->Assign(value);
    }
}

void TPlotFont::SetGradient(TPlotFontGradient* Value) { AssignPart(FGradient, Value, &TPlotFont::Gradient, this); }
void TPlotFont::SetOutLine(TChartHiddenPen* Value) { AssignPart(FOutLine, Value, &TPlotFont::OutLine, this); }
void TPlotFont::SetShadow(TPlotShadow* Value) { AssignPart(FShadow, Value, &TPlotFont::Shadow, this); }

void TPlotFont::SetInterCharSize(int Value) {
    if (FInterCharSize != Value) {
        FInterCharSize = Value;
        Changed();
    }
}

void TPlotFont::Assign(TPersistent* Source) {
    if (auto* font = dynamic_cast<TPlotFont*>(Source)) {
        // Passes the source's fields and not its getters: a part the source never had arrives as
        // nil and is freed here, instead of being created on both sides.
        SetGradient(font->FGradient);
        FInterCharSize = font->FInterCharSize;
        SetOutLine(font->FOutLine);
        SetShadow(font->FShadow);
    }
    TFont::Assign(Source);
}

// ---------------------------------------------------------------------------
// Tuning values.

double PlotPiStep = 0.017453292519943295;
TRect PlotZeroRect;
bool PlotCheckPenWidth = false;
// The amounts InternalDark takes off the faces of solids. Cube uses this one for top and bottom
// and the darker one for left and right, so a white cube shows channels of 191 and 127 there.
Byte DarkColorQuantity = 64;
Byte DarkerColorQuantity = 128;
int PlotDefaultConePercent = 0;
// Facets of a full cylinder or cone. Cone raises a smaller number to 3, the fewest that enclose an
// area.
int PlotNumCylinderSides = 16;
Byte PlotFontAntiAlias = 4;
// Every system this runs on has geometric pens, blending and the DC colour
// calls, so these are fixed rather than probed.
bool IsWindowsNT = true;
TPlotSetDCColor PlotSetDCBrushColor = &SetDCBrushColor;
TPlotSetDCColor PlotSetDCPenColor = &SetDCPenColor;

namespace {
// The alpha-blend module, probed once at start-up and let go at shut-down.
struct AlphaBlendModule {
    HINSTANCE Module = nullptr;
    bool Usable = false;
    // Both the module and its entry point have to be found before blending counts as usable. The
    // module stays loaded for as long as this object lives.
    AlphaBlendModule() {
        if (!IsWindowsNT) return;
        Module = PlotLoadLibrary("msimg32.dll");
        Usable = Module && GetProcAddress(Module, "AlphaBlend");
    }
    ~AlphaBlendModule() { PlotFreeLibrary(Module); }
} alphaBlendModule;
}  // namespace
// Objects of one source file are set up in the order they are defined, so this has to stay below
// alphaBlendModule. Moved above it, it would read Usable before the probe has run, and blending
// would fall back to the slow loop.
bool PlotCanAlphaBlend = alphaBlendModule.Usable;
TStringList* PlotCustomEditColors = nullptr;

namespace {
// The shared custom colours go at shut-down.
struct CustomEditColorsOwner {
    ~CustomEditColorsOwner() {
        delete PlotCustomEditColors;
        // Cleared as well as deleted, because EditColor tests the pointer to decide whether a list
        // exists.
        PlotCustomEditColors = nullptr;
    }
} customEditColorsOwner;
}  // namespace

// ---------------------------------------------------------------------------
// View options.

KW_IMPLEMENT_CLASS(TView3DOptions)
void TView3DOptions::DescribeClass(TClassBuilder<TView3DOptions>& c) {
    c.Property("Elevation", &TView3DOptions::Elevation, &TView3DOptions::SetElevation).Default(345);
    c.Property("FontZoom", &TView3DOptions::FontZoom, &TView3DOptions::SetFontZoom).Default(100);
    c.Property("HorizOffset", &TView3DOptions::HorizOffset, &TView3DOptions::SetHorizOffset).Default(0);
    c.Property("OrthoAngle", &TView3DOptions::OrthoAngle, &TView3DOptions::SetOrthoAngle).Default(45);
    c.Property("Orthogonal", &TView3DOptions::Orthogonal, &TView3DOptions::SetOrthogonal).Default(true);
    c.Property("Perspective", &TView3DOptions::Perspective, &TView3DOptions::SetPerspective).Default(15);
    c.Property("Rotation", &TView3DOptions::Rotation, &TView3DOptions::SetRotation).Default(345);
    c.Property("Tilt", &TView3DOptions::Tilt, &TView3DOptions::SetTilt).Default(0);
    c.Property("VertOffset", &TView3DOptions::VertOffset, &TView3DOptions::SetVertOffset).Default(0);
    c.Property("Zoom", &TView3DOptions::Zoom, &TView3DOptions::SetZoom).Default(100);
    c.Property("ZoomText", &TView3DOptions::ZoomText, &TView3DOptions::SetZoomText).Default(true);
}

TView3DOptions::TView3DOptions(TControl* parent) : FParent(parent) {}

template <class V>
bool TView3DOptions::Change(V& field, V value) {
    // Answers whether the value really changed, which lets the offset setters raise OnScrolled for
    // true moves only. Options without a parent are allowed and change silently.
    if (field == value) return false;
    field = value;
    if (FParent) FParent->Invalidate();
    return true;
}

void TView3DOptions::SetElevation(int Value) { Change(FElevation, Value); }
void TView3DOptions::SetFontZoom(int Value) { Change(FFontZoom, Value); }
void TView3DOptions::SetOrthogonal(bool Value) { Change(FOrthogonal, Value); }
void TView3DOptions::SetOrthoAngle(int Value) { Change(FOrthoAngle, Value); }
void TView3DOptions::SetPerspective(int Value) { Change(FPerspective, Value); }
void TView3DOptions::SetRotation(int Value) { Change(FRotation, Value); }
void TView3DOptions::SetTilt(int Value) { Change(FTilt, Value); }
void TView3DOptions::SetZoomText(bool Value) { Change(FZoomText, Value); }

void TView3DOptions::SetHorizOffset(int Value) {
    // The argument tells the handler the direction: true for a horizontal move here and false for
    // a vertical one below.
    if (Change(FHorizOffset, Value)) OnScrolled(true);
}

void TView3DOptions::SetVertOffset(int Value) {
    if (Change(FVertOffset, Value)) OnScrolled(false);
}

void TView3DOptions::SetZoom(int Value) {
    // Tested here and again in Change, since the event must not fire for an unchanged zoom. While
    // it runs, Zoom() still answers the old value and the new one comes as the argument, so a
    // handler can compare them.
    if (FZoom == Value) return;
    OnChangedZoom(Value);  // before the value is stored
    Change(FZoom, Value);
}

void TView3DOptions::Assign(TPersistent* Source) {
    auto* v = dynamic_cast<TView3DOptions*>(Source);
    if (!v) {
        TPersistent::Assign(Source);
        return;
    }
    // Copies the values past the setters, so neither a repaint nor the scroll and zoom events
    // follow. FParent is not copied: the options keep their own control.
    FElevation = v->FElevation;
    FFontZoom = v->FFontZoom;
    FHorizOffset = v->FHorizOffset;
    FOrthogonal = v->FOrthogonal;
    FOrthoAngle = v->FOrthoAngle;
    FPerspective = v->FPerspective;
    FRotation = v->FRotation;
    FTilt = v->FTilt;
    FVertOffset = v->FVertOffset;
    FZoom = v->FZoom;
    FZoomText = v->FZoomText;
}

double TView3DOptions::CalcOrthoRatio() const {
    if (!FOrthogonal) return 1;
    // Angles past 90 degrees mirror those below it: 135 counts as 45, and the ratio is tan 45 = 1.
    // A view that is not orthogonal answers 1 before this.
    const int a = FOrthoAngle > 90 ? 180 - FOrthoAngle : FOrthoAngle;
    return std::tan(a * PlotPiStep);
}

// ---------------------------------------------------------------------------
// Projection.

namespace {
// Nearest, halves to even (the default rounding mode); far-off coordinates
// are held at the integer range instead of raising in the middle of a paint.
int RoundToInt(long double v) {
    // The comparison is negated so that a NaN, which compares false with everything, comes in here
    // too and becomes 0. Values at or below the smallest integer are held there.
    if (!(v > -2147483648.0L)) return v != v ? 0 : INT32_MIN;
    if (!(v < 2147483647.0L)) return INT32_MAX;
    return static_cast<int>(std::nearbyint(v));
}
}  // namespace

// Has to run before Projection, which uses the zoom set here. The options are kept by pointer and
// read again later, so they must outlive the drawing.
void TPlotProjection::InitView(const TView3DOptions* options, bool is3D) {
    FOptions = options;
    FIs3D = is3D;
    FOrthogonal = false;
    FZoomFactor = 1.0;
    // A flat view needs nothing more, since Calc3DPos then returns its input unchanged.
    if (!is3D) return;
    if (options) {
        FOrthogonal = options->Orthogonal();
        if (FOrthogonal) {
            // The angle gives the slope of the depth axis. Up to 90 degrees depth runs to the
            // right; past that FOrthoX turns it to the left and the angle is mirrored: 120 becomes
            // -1 with 60, a rise of about 1.73 per unit.
            int a = options->OrthoAngle();
            if (a > 90) {
                FOrthoX = -1;
                a = 180 - a;
            } else {
                FOrthoX = 1;
            }
            const double radians = a * PlotPiStep;
            // The tangent grows without bound towards 90 degrees, so there the rise is set to 1
            // instead.
            FOrthoY = std::cos(radians) < 0.01 ? 1 : std::tan(radians);
        }
        FZoomFactor = options->Zoom() * 0.01;
        FZoomText = options->ZoomText();
    }
    CalcTrigValues();
}

void TPlotProjection::Projection(int maxDepth, const TRect& r) {
    // FCenter is the point the plot turns round, in plot coordinates, while FXOffset and FYOffset
    // say where that point lands on the screen. For a rectangle from 0 to 400 and a HorizOffset of
    // 10, with no shift of the rotation centre, they are 200 and 210.
    FCenter.x = (r.Left + r.Right) / 2 + RoundToInt(RotationCenterX);
    FCenter.y = (r.Top + r.Bottom) / 2 + RoundToInt(RotationCenterY);
    FCenter.z = RoundToInt(maxDepth * 0.5 + RotationCenterZ);
    FXOffset = FCenter.x;
    FYOffset = FCenter.y;
    if (FOptions) {
        FXOffset += FOptions->HorizOffset();
        FYOffset += FOptions->VertOffset();
    }
    // Comes last and after InitView: CalcTrigValues, which InitView calls, sets the perspective to
    // none, and this line brings it back for the rectangle in use.
    CalcPerspective(r);
}

void TPlotProjection::CalcPerspective(const TRect& r) {
    const int perspective = FOptions ? FOptions->Perspective() : 0;
    FHasPerspective = perspective > 0;
    // Dividing by the width makes a view look alike at any size. With perspective 15, zoom 1 and
    // width 300 the factor is about 0.00033, so a point 150 units deeper is drawn at 1 / 1.05 of
    // its size. Max keeps an empty rectangle from dividing by zero.
    FPerspectiveFactor = perspective * FZoomFactor * (1.0 / 150) / Max(1, r.Right - r.Left);
}

void TPlotProjection::CalcTrigValues() {
    // The orthogonal view shifts by depth alone and uses none of these values.
    if (FOrthogonal) return;
    // Elevation and rotation are turned round in sign, so the default of 345 degrees acts like a
    // turn of 15.
    const double e = FOptions ? -FOptions->Elevation() : 0;
    const double r = FOptions ? -FOptions->Rotation() : 0;
    const double t = FOptions ? FOptions->Tilt() : 0;
    FHasPerspective = false;
    FPerspectiveFactor = 0;
    sE = std::sin(static_cast<long double>(e * PlotPiStep));
    cE = std::cos(static_cast<long double>(e * PlotPiStep));
    sR = std::sin(static_cast<long double>(r * PlotPiStep));
    cR = std::cos(static_cast<long double>(r * PlotPiStep));
    FHasTilt = t != 0;
    sT = std::sin(static_cast<long double>(t * PlotPiStep));
    cT = std::cos(static_cast<long double>(t * PlotPiStep));
    k1 = static_cast<double>(cR * sT);
    k2 = Max(static_cast<double>(cR * cT), 0.00001);
    k3 = Max(static_cast<double>(sE * sR * sT + cE * cT), 0.00001);
    k4 = static_cast<double>(cT * sE * sR - cE * sT);
    k5 = static_cast<double>(cE * sR * sT - cT * sE);
    k6 = static_cast<double>(cE * cT * sR + sE * sT);
}

void TPlotProjection::Calc3DPos(int& x, int& y, int z) const {
    if (!FIs3D) return;
    // Depth moves a point sideways and up in proportion: at 45 degrees and zoom 1, z = 10 shifts
    // it 10 to the right and 10 up. Here z is counted from 0 and not from the centre as in the
    // rotated view.
    if (FOrthogonal) {
        const int px = x, py = y;
        x = RoundToInt((z * FOrthoX + (px - FCenter.x)) * FZoomFactor) + FXOffset;
        y = RoundToInt(((py - FCenter.y) - z * FOrthoY) * FZoomFactor) + FYOffset;
        return;
    }
    const long double xp = x - FCenter.x, yp = y - FCenter.y, zp = z - FCenter.z;
    // The rotation comes first: a is the depth and b the sideways place after it. The elevation
    // then mixes the depth into the height d. The order matters, and Calculate2DPosition undoes
    // exactly this sequence.
    const long double a = zp * cR - xp * sR;
    // Perspective divides the zoom by one plus the turned depth times the factor, so farther
    // points draw together towards the centre.
    const long double f = FHasPerspective ? FZoomFactor / ((cE * a + yp * sE) * FPerspectiveFactor + 1) : FZoomFactor;
    const long double b = xp * cR + zp * sR;
    const long double d = yp * cE - sE * a;
    // The tilt turns the finished picture in the screen plane, after perspective depth has been
    // worked out.
    if (FHasTilt) {
        x = RoundToInt((cT * b - sT * d) * f) + FXOffset;
        y = RoundToInt((cT * d + sT * b) * f) + FYOffset;
    } else {
        x = RoundToInt(b * f) + FXOffset;
        y = RoundToInt(d * f) + FYOffset;
    }
}

TPoint TPlotProjection::Calc3DPoint(int x, int y, int z) const {
    Calc3DPos(x, y, z);
    return {x, y};
}

// Takes fractions so that points on arcs and ellipses are rounded once, after the projection, and
// not before it as well.
TPoint TPlotProjection::Calc3DPoint(double x, double y, int z) const {
    if (!FIs3D) return {RoundToInt(x), RoundToInt(y)};
    if (FOrthogonal)
        return {RoundToInt((z * FOrthoX + (x - FCenter.x)) * FZoomFactor) + FXOffset,
                RoundToInt(((y - FCenter.y) - z * FOrthoY) * FZoomFactor) + FYOffset};
    const long double xp = x - FCenter.x, yp = y - FCenter.y, zp = z - FCenter.z;
    const long double a = zp * cR - xp * sR;
    const long double f = FHasPerspective ? FZoomFactor / ((cE * a + yp * sE) * FPerspectiveFactor + 1) : FZoomFactor;
    const long double b = xp * cR + zp * sR;
    const long double d = yp * cE - sE * a;
    // Without a tilt sT is 0 and cT is 1, so this answers what the shorter branch of Calc3DPos
    // answers.
    return {RoundToInt((cT * b - sT * d) * f) + FXOffset, RoundToInt((cT * d + sT * b) * f) + FYOffset};
}

void TPlotProjection::Calculate2DPosition(int& x, int& y, int z) const {
    // A zoom of 0 has collapsed the plot onto one point and cannot be undone. As with a flat view,
    // x and y come back unchanged and the caller gets no sign of it.
    if (FZoomFactor == 0 || !FIs3D) return;
    const double u = 1 / FZoomFactor;
    if (FOrthogonal) {
        // The inverse needs the depth from the caller, because a screen point alone stands for a
        // whole line of plot points. Offset, zoom and depth shift come off in the reverse order of
        // Calc3DPos.
        x = RoundToInt((x - FXOffset) * u - z * FOrthoX) + FCenter.x;
        y = RoundToInt((y - FYOffset) * u + z * FOrthoY) + FCenter.y;
        return;
    }
    // Undoes Calc3DPos: the tilt turned back gives b f and d f; with
    // f = zoom / (g P + 1), g = cE a + yp sE, both are linear in the
    // unknown xp and yp (a = zp cR - xp sR, b = xp cR + zp sR,
    // d = yp cE - sE a), solved together.
    const long double X = x - FXOffset, Y = y - FYOffset;
    const long double bf = FHasTilt ? cT * X + sT * Y : X;
    const long double df = FHasTilt ? cT * Y - sT * X : Y;
    const long double zp = z - FCenter.z;
    const long double P = FHasPerspective ? FPerspectiveFactor : 0, Z = FZoomFactor;
    // bf (g P + 1) = Z b and df (g P + 1) = Z d.
    const long double a11 = Z * cR + bf * P * cE * sR, a12 = -bf * P * sE;
    const long double c1 = bf + bf * P * cE * zp * cR - Z * zp * sR;
    const long double a21 = Z * sE * sR + df * P * cE * sR, a22 = Z * cE - df * P * sE;
    const long double c2 = df + df * P * cE * zp * cR + Z * sE * zp * cR;
    const long double det = a11 * a22 - a12 * a21;
    // Seen edge on, no plane position answers the point.
    if (std::fabs(det) < 1e-9L) return;
    // Cramer's rule for the two unknowns. They are measured from the centre of rotation, which is
    // added back at the end.
    x = RoundToInt((c1 * a22 - a12 * c2) / det) + FCenter.x;
    y = RoundToInt((a11 * c2 - a21 * c1) / det) + FCenter.y;
}

void TPlotProjection::DisableRotation() {
    // There is one slot for the saved state, so a second call before EnableRotation would save
    // false and leave the view flat. FrontPlaneBegin counts its nesting for this reason.
    FSaved3D = FIs3D;
    FIs3D = false;
}

void TPlotProjection::EnableRotation() { FIs3D = FSaved3D; }

// ---------------------------------------------------------------------------
// Geometry routines.

bool PointInRect(const TRect& rect, int x, int y) {
    // All four edges count as inside, unlike GDI rectangles, which leave out right and bottom.
    // GradientFill therefore passes edges one less when it tests a pixel.
    return x >= rect.Left && x <= rect.Right && y >= rect.Top && y <= rect.Bottom;
}

bool PointInRect(const TRect& rect, const TPoint& p) { return PointInRect(rect, p.x, p.y); }

TRect OrientRectangle(const TRect& rect) {
    TRect r = rect;
    if (r.Left > r.Right) std::swap(r.Left, r.Right);
    if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
    return r;
}

void RectSize(const TRect& rect, int& width, int& height) {
    width = rect.Right - rect.Left;
    height = rect.Bottom - rect.Top;
}

void RectCenter(const TRect& rect, int& x, int& y) {
    x = (rect.Left + rect.Right) / 2;
    y = (rect.Top + rect.Bottom) / 2;
}

TRect PolygonBounds(const TPoint* points, int count) {
    // No points give the zero rectangle. Otherwise the edges are the extreme coordinates
    // themselves, so one point gives a rectangle of no size.
    if (count <= 0) return PlotZeroRect;
    TRect r(points[0].x, points[0].y, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) {
        r.Left = Min(r.Left, points[i].x);
        r.Right = Max(r.Right, points[i].x);
        r.Top = Min(r.Top, points[i].y);
        r.Bottom = Max(r.Bottom, points[i].y);
    }
    return r;
}

TRect PolygonBounds(const TPointArray& points) {
    return PolygonBounds(points.data(), static_cast<int>(points.size()));
}

TRect RectFromPolygon(const TPoint* points, int count) {
    TRect r = PolygonBounds(points, count);
    // GDI leaves out the right and bottom edge, so one is added to cover the outermost pixels: the
    // single point (5, 5) gives (5, 5, 6, 6).
    ++r.Right;
    ++r.Bottom;
    return r;
}

TRect RectFromTriangle(const TPoint& p0, const TPoint& p1, const TPoint& p2) {
    const TPoint three[3] = {p0, p1, p2};
    return RectFromPolygon(three, 3);
}

bool PlotCull(const TPoint& p0, const TPoint& p1, const TPoint& p2) {
    // The sign of the cross product tells which way the corners turn on the screen. (0, 0), (10,
    // 0), (10, 10) gives -100 and answers true; the reverse order, or three points on a line,
    // answers false. The products are formed in Int64, as two large differences would overflow an
    // int.
    return static_cast<Int64>(p0.x - p1.x) * (p2.y - p1.y) - static_cast<Int64>(p2.x - p1.x) * (p0.y - p1.y) < 0;
}

bool PlotCull(const TPoint* three) { return PlotCull(three[0], three[1], three[2]); }

double PlotDistance(double x, double y) { return std::sqrt(x * x + y * y); }

// Answers the point that lies the distance before the second point, on the line from the first:
// from (0, 0) to (30, 40) with 10 it gives (24, 32). A distance longer than the line goes on past
// the first point.
TPoint PointAtDistance(const TPoint& from, const TPoint& to, int distance) {
    TPoint result = to;
    if (from.x != to.x) {
        const double angle = std::atan2(static_cast<double>(to.y - from.y), static_cast<double>(to.x - from.x));
        result.x = to.x - static_cast<int>(Round(std::cos(angle) * distance));
        result.y = to.y - static_cast<int>(Round(std::sin(angle) * distance));
    } else {
        // Vertical lines need no angle. Two equal points come here too and give the point straight
        // above.
        result.y = to.y < from.y ? to.y + distance : to.y - distance;
    }
    return result;
}

void SwapInteger(int& a, int& b) { std::swap(a, b); }
void SwapDouble(double& a, double& b) { std::swap(a, b); }

bool ConvexHull(TPointArray& points) {
    const int count = static_cast<int>(points.size());
    // Three points are accepted as they stand, without looking at their order or whether they lie
    // on a line. Fewer leave the array untouched and answer false.
    if (count == 3) return true;
    if (count < 3) return false;
    // The lowest point, the rightmost of equals; the search starts from the
    // first point so any coordinates work.
    int pivotIndex = 0;
    for (int i = 1; i < count; ++i) {
        const TPoint& p = points[i];
        const TPoint& best = points[pivotIndex];
        if (p.y < best.y || (p.y == best.y && p.x > best.x)) pivotIndex = i;
    }
    // Copied out, because the erase on the next line moves the elements.
    const TPoint pivot = points[pivotIndex];
    points.erase(points.begin() + pivotIndex);

    // Every other point lies on the pivot's side of its row, so its direction
    // from the pivot is an angle of 0 to 180 degrees, compared exactly by
    // cross products. Points in one direction keep only the farthest: the
    // nearer ones (and copies of the pivot) lie on the outline's edge, and
    // left in, their order would decide which true corner the scan drops.
    const auto cross = [](const TPoint& o, const TPoint& a, const TPoint& b) {
        return static_cast<Int64>(a.x - o.x) * (b.y - o.y) - static_cast<Int64>(b.x - o.x) * (a.y - o.y);
    };
    const auto distance = [&pivot](const TPoint& p) {
        return static_cast<Int64>(p.x - pivot.x) * (p.x - pivot.x) + static_cast<Int64>(p.y - pivot.y) * (p.y - pivot.y);
    };
    std::erase_if(points, [&pivot](const TPoint& p) { return p == pivot; });
    // Sorts by angle round the pivot, and nearest first within one direction. Cross products in
    // whole numbers avoid the rounding that computed angles would bring into the comparison.
    std::sort(points.begin(), points.end(), [&](const TPoint& a, const TPoint& b) {
        const Int64 turn = cross(pivot, a, b);
        return turn != 0 ? turn > 0 : distance(a) < distance(b);
    });
    TPointArray directions;
    directions.reserve(points.size());
    // Because of that order the last point of each run in one direction is the farthest, and it is
    // the one kept: of (1, 1) and (3, 3) seen from (0, 0) only (3, 3) stays.
    for (size_t i = 0; i < points.size(); ++i)
        if (i + 1 == points.size() || cross(pivot, points[i], points[i + 1]) != 0) directions.push_back(points[i]);
    points.swap(directions);

    // Drop every point where the boundary does not turn the hull's way; the
    // point after the last one is the pivot.
    int i = 1;
    // Index 0 is left alone: the farthest point in the first direction is a corner of the hull.
    // Each turn of the loop either moves on or removes a point.
    while (i < static_cast<int>(points.size())) {
        const TPoint& prev = points[i - 1];
        const TPoint& here = points[i];
        const TPoint& next = i + 1 < static_cast<int>(points.size()) ? points[i + 1] : pivot;
        if (static_cast<Int64>(prev.x - here.x) * (next.y - here.y) -
                static_cast<Int64>(next.x - here.x) * (prev.y - here.y) <
            0) {
            ++i;
        } else {
            points.erase(points.begin() + i);
            // Removing a point changes the turn at the one before it, so the scan goes back one
            // step, but not to index 0.
            i = std::max(i - 1, 1);
        }
    }
    // The pivot closes the outline as its last point. The corners come back in hull order, which
    // ClipPolygon needs, and not in the order they were passed.
    points.push_back(pivot);
    return true;
}

// ---------------------------------------------------------------------------
// Clipping. Each clip remembers the clip in force before it, so clips nest:
// a panel clipped to its print rectangle stays clipped after an element
// unclips its own smaller clip. Single clip-unclip pairs behave as before.

namespace {
// The clip a context had before a new one was set. The entry owns the region until UnClipCanvas
// puts it back and deletes it.
struct SavedClip {
    HDC dc;
    HRGN region;  // nullptr: there was no clip
};
std::vector<SavedClip>& SavedClips() {
    // One stack holds the clips of all canvases together, which is why the entries carry their
    // device context.
    static std::vector<SavedClip> stack;
    return stack;
}

// Takes over the region: it is deleted here once the context has its own copy, so callers must not
// use the handle again.
void InstallClip(TCanvas* canvas, HRGN region) {
    HDC dc = canvas->Handle();
    // GetClipRgn fills an existing region, so an empty one is made first. It answers 1 only when
    // there is a clip; otherwise the region is dropped and nullptr records that there was none.
    HRGN previous = CreateRectRgn(0, 0, 0, 0);
    if (GetClipRgn(dc, previous) != 1) {
        DeleteObject(previous);
        previous = nullptr;
    }
    SavedClips().push_back({dc, previous});
    // Combined with the clip in force, so an inner clip can narrow the visible area but not open
    // it beyond the outer one.
    ExtSelectClipRgn(dc, region, RGN_AND);
    DeleteObject(region);
}

// Logical -> device coordinates of a rectangle.
RECT DeviceRect(TCanvas* canvas, const TRect& rect) {
    // Clip regions are measured in device units while the caller thinks in logical ones. Without
    // the conversion the clip would lie in the wrong place whenever the context is scaled or
    // shifted, as it may be in printing.
    POINT corners[2] = {{rect.Left, rect.Top}, {rect.Right, rect.Bottom}};
    LPtoDP(canvas->Handle(), corners, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}
}  // namespace

// Saves the clip as InstallClip does, but the new one comes from the path in the context.
// BeginPath and EndPath must have recorded it before; TextOut uses this to let a gradient through
// the glyphs.
void ClipPath(TCanvas* canvas) {
    HDC dc = canvas->Handle();
    HRGN previous = CreateRectRgn(0, 0, 0, 0);
    if (GetClipRgn(dc, previous) != 1) {
        DeleteObject(previous);
        previous = nullptr;
    }
    SavedClips().push_back({dc, previous});
    SelectClipPath(dc, RGN_AND);
}

void ClipCanvas(TCanvas* canvas, const TRect& rect) {
    const RECT r = DeviceRect(canvas, rect);
    InstallClip(canvas, CreateRectRgn(r.left, r.top, r.right, r.bottom));
}

void UnClipCanvas(TCanvas* canvas) {
    HDC dc = canvas->Handle();
    auto& stack = SavedClips();
    // The latest clip of this device context.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        // Clips of other contexts stay where they are, so two canvases may interleave their clips
        // as long as each one pairs its own.
        if (it->dc != dc) continue;
        // Selecting nullptr removes the clip, which is right for an entry that found none.
        SelectClipRgn(dc, it->region);
        if (it->region) DeleteObject(it->region);
        // A reverse iterator's base() points one element further on, so the step forward is needed
        // to erase the entry found and not its neighbour.
        stack.erase(std::next(it).base());
        return;
    }
    // Reached when nothing was saved for this context: any clip on it is then removed.
    SelectClipRgn(dc, nullptr);
}

void ClipEllipse(TCanvas* canvas, const TRect& rect) {
    const RECT r = DeviceRect(canvas, rect);
    InstallClip(canvas, CreateEllipticRgn(r.left, r.top, r.right, r.bottom));
}

void ClipRoundRectangle(TCanvas* canvas, const TRect& rect, int size) {
    const RECT r = DeviceRect(canvas, rect);
    InstallClip(canvas, CreateRoundRectRgn(r.left, r.top, r.right, r.bottom, size, size));
}

void ClipPolygon(TCanvas* canvas, const TPoint* points, int count) {
    // Max lets a negative count make an empty array instead of a huge one.
    std::vector<POINT> device(static_cast<size_t>(Max(count, 0)));
    for (int i = 0; i < count; ++i) device[i] = {points[i].x, points[i].y};
    LPtoDP(canvas->Handle(), device.data(), count);
    // With ALTERNATE, areas that an outline crossing itself covers twice are left out of the clip.
    InstallClip(canvas, CreatePolygonRgn(device.data(), count, ALTERNATE));
}

// ---------------------------------------------------------------------------
// TPlotCanvas.

void TPlotCanvas::SetCanvas(TCanvas* canvas) {
    // The canvas and its pen, font and brush are borrowed, so the canvas must not be nil and has
    // to live until another one is set. The three pointers are taken anew each time, because they
    // belong to that canvas.
    FCanvas = canvas;
    FPen = canvas->Pen();
    FFont = canvas->Font();
    FBrush = canvas->Brush();
}

void TPlotCanvas::ResetState() {
    FPen->SetColor(clBlack);
    FPen->SetWidth(1);
    FPen->SetStyle(psSolid);
    // A plain white brush: an image a series filled with goes too.
    FBrush->SetBitmap(nullptr);
    FBrush->SetColor(clWhite);
    FBrush->SetStyle(bsSolid);
    FFont->SetColor(clBlack);
    FFont->SetStyle(TFontStyles{});
    FFont->SetCharset(1);
    FFont->SetName(GetDefaultFontName);
    FFont->SetSize(GetDefaultFontSize);
    // Forgets the font of the last AssignFont, so that text drawn next gets no shadow, outline or
    // gradient from it.
    FCurrentFont = nullptr;
    BlendTransparency = 0;
    SetBackColor(clWhite);
    SetBackMode(cbmTransparent);
    SetTextAlign(0);
}

int TPlotCanvas::TextWidth(const AnsiString& text) {
    int width = FCanvas->TextExtent(text).cx;
    // A shadow widens the text on whichever side it falls, so its size counts without the sign: a
    // text 40 wide with a HorizSize of -3 measures 43. TextRectangle builds on these sums.
    if (FCurrentFont && FCurrentFont->HasShadow()) width += std::abs(FCurrentFont->Shadow()->HorizSize());
    return width;
}

int TPlotCanvas::TextHeight(const AnsiString& text) {
    int height = FCanvas->TextExtent(text).cy;
    if (FCurrentFont && FCurrentFont->HasShadow()) height += std::abs(FCurrentFont->Shadow()->VertSize());
    return height;
}

void TPlotCanvas::TextOut(int x, int y, const AnsiString& text, bool allowHtml) {
    if (allowHtml) ChartHtmlTextOut(this, x, y, text);
    else TextOut(x, y, text);
}

void TPlotCanvas::AssignFont(TPlotFont* font) {
    // Copied onto the caller's font first, so that source and canvas measure in the same
    // resolution when the assignment follows.
    font->PixelsPerInch = FFont->PixelsPerInch;
    FFont->Assign(font);
    // FontZoom is a percentage applied to the canvas's copy only: size 12 at 150 becomes 18, and
    // the caller's font keeps 12.
    if (FontZoom != 100) FFont->SetSize(static_cast<int>(Round(FFont->Size() * FontZoom * 0.01)));
    if (GetMonochrome()) FFont->SetColor(clBlack);
    const HDC dc = FCanvas ? FCanvas->Handle() : nullptr;
    // The spacing between characters is state of the device context and not part of a font handle,
    // so it is set apart from the font.
    if (dc && GetTextCharacterExtra(dc) != font->InterCharSize()) SetTextCharacterExtra(dc, font->InterCharSize());
    // TextOut and the two measuring methods read the shadow, outline and gradient from here, since
    // the platform font has no place for them. The font must therefore live for as long as it is
    // current.
    FCurrentFont = font;
    font->FCanvas = this;
}

void TPlotCanvas::AssignBrush(TChartBrush* brush, TColor color) { AssignBrushColor(brush, color, brush->Color()); }

void TPlotCanvas::AssignBrushColor(TChartBrush* brush, TColor color, TColor backColor) {
    // A monochrome canvas fills in white, while pens and fonts turn black, so that outlines and
    // texts stay visible on the fills.
    if (GetMonochrome()) color = clWhite;
    if (brush->HasImage()) {
        // GDI paints a two-colour pattern in the text and background colours of the context, so
        // both are set here, the first by way of the font.
        FBrush->SetStyle(bsClear);
        FBrush->SetBitmap(brush->Image()->Bitmap());
        FFont->SetColor(color);
        SetBackMode(cbmOpaque);
        SetBackColor(backColor);
        return;
    }
    // Removes the image of an earlier fill before colour and style are set.
    FBrush->SetBitmap(nullptr);
    if (FBrush->Color() != color) FBrush->SetColor(color);
    if (FBrush->Style() != brush->Style()) FBrush->SetStyle(brush->Style());
    // With clNone the gaps of a hatched brush let the drawing beneath show through; with any other
    // colour they are filled with it.
    if (backColor == clNone) {
        SetBackMode(cbmTransparent);
    } else {
        SetBackMode(cbmOpaque);
        SetBackColor(backColor);
    }
}

void TPlotCanvas::AssignVisiblePenColor(TPen* pen, TColor color) {
    if (GetMonochrome()) color = clBlack;
    if (auto* chartPen = dynamic_cast<TChartPen*>(pen)) {
        // An invisible pen still has to replace the last one, or the next shape would be outlined
        // with whatever pen was left behind.
        if (!chartPen->Visible()) {
            FPen->SetStyle(psClear);
            return;
        }
        // PlotSetPlotPen builds native pens on a device context. A canvas that reports full
        // rotation gets the plain property copy below instead.
        if (IsWindowsNT && !GetSupportsFullRotation()) {
            PlotSetPlotPen(FPen, chartPen, color, GetHandle());
            return;
        }
    }
    FPen->Assign(pen);
    FPen->SetColor(color);
    if (PlotCheckPenWidth && FPen->Style() != psSolid && FPen->Width() == 1) FPen->SetWidth(0);
}

void TPlotCanvas::InternalDark(TColor color, Byte amount) {
    const TColor dark = ApplyDark(color, amount);
    // A hatched or image brush shows its shade in the background colour, so that one is darkened.
    // SolidColor reads the colour by the same rule, and the two have to agree.
    if (FBrush->Style() == bsSolid) FBrush->SetColor(dark);
    else SetBackColor(dark);
}

void TPlotCanvas::Frame3D(TRect& rect, TColor topColor, TColor bottomColor, int width) {
    FPen->SetWidth(1);
    FPen->SetStyle(psSolid);
    // The lines are drawn on the last pixels inside the rectangle, while its right and bottom edge
    // lie one beyond them. The difference is put back at the end, so the caller gets the inner
    // area: (0, 0, 100, 50) with width 2 returns (2, 2, 98, 48).
    --rect.Bottom;
    --rect.Right;
    for (int i = 0; i < width; ++i) {
        FPen->SetColor(topColor);
        Polyline(TPointArray{{rect.Left, rect.Bottom}, {rect.Left, rect.Top}, {rect.Right, rect.Top}});
        FPen->SetColor(bottomColor);
        // Ends one pixel further left because a polyline leaves its last point undrawn.
        Polyline(TPointArray{{rect.Right, rect.Top}, {rect.Right, rect.Bottom}, {rect.Left - 1, rect.Bottom}});
        rect = TRect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1);
    }
    ++rect.Bottom;
    ++rect.Right;
}

void TPlotCanvas::ClipRectangle(const TRect& rect, int size) { ClipRoundRectangle(FCanvas, rect, size); }

void TPlotCanvas::ClipEllipse(const TRect& rect, bool inverted) {
    if (!inverted) {
        ::ClipEllipse(FCanvas, rect);
        return;
    }
    const RECT r = DeviceRect(FCanvas, rect);
    HRGN region = CreateEllipticRgn(r.left, r.top, r.right, r.bottom);
    ExtSelectClipRgn(FCanvas->Handle(), region, RGN_XOR);
    DeleteObject(region);
}

void TPlotCanvas::ClipPolygon(const TPoint* points, int count) { ::ClipPolygon(FCanvas, points, count); }

// ---------------------------------------------------------------------------
// TCanvas3D.

void TCanvas3D::FrontPlaneBegin() {
    // Only the outermost call switches the rotation off. Each call needs its FrontPlaneEnd, and
    // the one that brings the count back to 0 switches it on again.
    if (FRotationDisabled == 0) DisableRotation();
    ++FRotationDisabled;
}

void TCanvas3D::FrontPlaneEnd() {
    if (--FRotationDisabled == 0) EnableRotation();
}

// Projects two corners only, which describes the shape as long as the view keeps rectangles
// upright. For a turned view use FourPointsFromRect, or RectFromRectZ for the box round it.
TRect TCanvas3D::CalcRect3D(const TRect& r, int z) {
    return TRect(Calculate3DPosition(r.Left, r.Top, z), Calculate3DPosition(r.Right, r.Bottom, z));
}

TFourPoints TCanvas3D::FourPointsFromRect(const TRect& r, int z) {
    // Goes round the outline from the top left corner, so the result can be drawn as a polygon at
    // once.
    return {Calculate3DPosition(r.Left, r.Top, z), Calculate3DPosition(r.Right, r.Top, z),
            Calculate3DPosition(r.Right, r.Bottom, z), Calculate3DPosition(r.Left, r.Bottom, z)};
}

TRect TCanvas3D::RectFromRectZ(const TRect& r, int z) {
    const TFourPoints p = FourPointsFromRect(r, z);
    return RectFromPolygon(p.data(), 4);
}

// ---------------------------------------------------------------------------
// TPlotCanvas3D.

TPlotCanvas3D::TPlotCanvas3D() = default;

// The buffer bitmap is owned; the canvas in FCanvas belongs to the caller or to the bitmap.
TPlotCanvas3D::~TPlotCanvas3D() { delete FBitmap; }

TColor TPlotCanvas3D::GetBackColor() { return TColorOf(::GetBkColor(GetHandle())); }

TCanvasBackMode TPlotCanvas3D::GetBackMode() {
    const int mode = ::GetBkMode(GetHandle());
    // An answer that is neither mode becomes cbmNone, and SetBackMode ignores cbmNone, so reading
    // a mode and setting it back later does no harm even after a failed read.
    return mode == TRANSPARENT ? cbmTransparent : mode == OPAQUE ? cbmOpaque : cbmNone;
}

int TPlotCanvas3D::GetTextAlign() { return static_cast<int>(::GetTextAlign(GetHandle())); }

void TPlotCanvas3D::SetBackColor(TColor color) {
    ::SetBkColor(GetHandle(), static_cast<COLORREF>(ColorToRGB(color)));
}

void TPlotCanvas3D::SetBackMode(TCanvasBackMode mode) {
    if (mode != cbmNone) ::SetBkMode(GetHandle(), mode == cbmTransparent ? TRANSPARENT : OPAQUE);
}

void TPlotCanvas3D::SetTextAlign(int align) { ::SetTextAlign(GetHandle(), static_cast<UINT>(align)); }

void TPlotCanvas3D::SetMonochrome(bool value) {
    if (FMonochrome == value) return;
    FMonochrome = value;
    // Marks the buffered picture as out of date, as it was drawn with the other colours.
    FDirty = true;
    if (View3DOptions && View3DOptions->Parent()) View3DOptions->Parent()->Invalidate();
}

void TPlotCanvas3D::SetPixel(int x, int y, TColor color) {
    FCanvas->SetPixels(x, y, TColorOf(static_cast<std::uint32_t>(ColorToRGB(color))));
}

void TPlotCanvas3D::SetUseBuffer(bool value) {
    if (FBuffered == value) return;
    FBuffered = value;
    if (!value && FBitmap) {
        DeleteBitmap();
        FDirty = true;
    } else if (value && FBitmap) {
        SetCanvas(FBitmap->Canvas());
    }
}

void TPlotCanvas3D::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    FCanvas->Arc(x1, y1, x2, y2, x3, y3, x4, y4);
}

void TPlotCanvas3D::Draw(int x, int y, TGraphic* graphic) {
    // A graphic without content is skipped, so callers need not test for it.
    if (graphic && !graphic->Empty()) FCanvas->Draw(x, y, graphic);
}

void TPlotCanvas3D::Ellipse(int x1, int y1, int x2, int y2) { FCanvas->Ellipse(x1, y1, x2, y2); }
void TPlotCanvas3D::Donut(int xCenter, int yCenter, int xRadius, int yRadius, double startAngle, double endAngle,
                          double holePercent) {
    // The hole has the proportions of the outer ellipse: radii of 80 and 40 with 50 percent give
    // 40 and 20. Angles are in radians and run counterclockwise, as the sine is subtracted on a y
    // axis that points down.
    const double holeX = holePercent * xRadius * 0.01, holeY = holePercent * yRadius * 0.01;
    auto at = [&](double rx, double ry, double a) {
        return TPoint(xCenter + static_cast<int>(Round(rx * std::cos(a))),
                      yCenter - static_cast<int>(Round(ry * std::sin(a))));
    };
    const TPoint outerStart = at(xRadius, yRadius, startAngle), outerEnd = at(xRadius, yRadius, endAngle);
    const TPoint innerStart = at(holeX, holeY, startAngle), innerEnd = at(holeX, holeY, endAngle);
    HDC dc = GetHandle();
    // One closed path: outer arc forward, inner arc back, so the hole stays empty.
    BeginPath(dc);
    FCanvas->MoveTo(outerStart.x, outerStart.y);
    SetArcDirection(dc, AD_COUNTERCLOCKWISE);
    ArcTo(dc, xCenter - xRadius, yCenter - yRadius, xCenter + xRadius, yCenter + yRadius, outerStart.x, outerStart.y,
          outerEnd.x, outerEnd.y);
    FCanvas->LineTo(innerEnd.x, innerEnd.y);  // also selects the pen and brush for the path
    // A whole turn has its inner ends on one point too: its hole still needs
    // the inner ellipse, or the slice fills as a disc.
    const int hx = static_cast<int>(Round(holeX)), hy = static_cast<int>(Round(holeY));
    const bool wholeTurn = innerEnd == innerStart && startAngle != endAngle && (hx > 0 || hy > 0);
    // Without a hole both inner points fall on the centre, the inner arc is left out, and the path
    // is an ordinary pie slice.
    if (innerEnd != innerStart || wholeTurn) {
        // The inner arc runs back against the outer one. The direction is state of the context, so
        // it is put back to counterclockwise right after.
        SetArcDirection(dc, AD_CLOCKWISE);
        ArcTo(dc, xCenter - hx, yCenter - hy, xCenter + hx, yCenter + hy, innerEnd.x, innerEnd.y, innerStart.x,
              innerStart.y);
        SetArcDirection(dc, AD_COUNTERCLOCKWISE);
    }
    FCanvas->LineTo(outerStart.x, outerStart.y);
    EndPath(dc);
    StrokeAndFillPath(dc);
}

void TPlotCanvas3D::FillRect(const TRect& rect) { FCanvas->FillRect(rect); }
void TPlotCanvas3D::LineTo(int x, int y) { FCanvas->LineTo(x, y); }
void TPlotCanvas3D::MoveTo(int x, int y) { FCanvas->MoveTo(x, y); }

void TPlotCanvas3D::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    FCanvas->Pie(x1, y1, x2, y2, x3, y3, x4, y4);
}

void TPlotCanvas3D::Rectangle(int x0, int y0, int x1, int y1) { FCanvas->Rectangle(x0, y0, x1, y1); }

void TPlotCanvas3D::RoundRect(int x1, int y1, int x2, int y2, int width, int height) {
    FCanvas->RoundRect(x1, y1, x2, y2, width, height);
}

void TPlotCanvas3D::StretchDraw(const TRect& rect, TGraphic* graphic) {
    if (graphic) FCanvas->StretchDraw(rect, graphic);
}

namespace {
// The rectangle a text takes at (X, Y) under the text alignment.
TRect TextRectangle(TPlotCanvas* canvas, int x, int y, const AnsiString& text) {
    // The sizes include any shadow of the current font, as TextWidth and TextHeight add it.
    const int w = canvas->TextWidth(text), h = canvas->TextHeight(text);
    const int align = canvas->GetTextAlign();
    // Written from its bottom or its baseline the text lies above (x, y): a
    // rectangle below it would give the glyphs none of the gradient or blend.
    int textTop = y;
    // The bits of TA_BASELINE include the one of TA_BOTTOM, so the baseline has to be tested first
    // and as a whole value.
    if ((align & TA_BASELINE) == TA_BASELINE) {
        TEXTMETRIC metrics;
        if (GetTextMetrics(canvas->GetHandle(), &metrics)) textTop = y - metrics.tmAscent;
    } else if (align & TA_BOTTOM) {
        textTop = y - h;
    }
    TRect r(x, textTop, x + w, textTop + h);
    // TA_CENTER likewise includes the bit of TA_RIGHT. Masking with TA_CENTER and comparing the
    // result tells left, right and centred apart.
    if ((align & TA_CENTER) == TA_RIGHT) r = TRect(x - w, textTop, x, textTop + h);
    else if ((align & TA_CENTER) == TA_CENTER) r = TRect(x - w / 2, textTop, x + w / 2, textTop + h);
    // Orientation is in tenths of a degree, so 3600 is a whole turn and needs no turned box.
    const int tenths = canvas->Font()->Orientation() % 3600;
    if (tenths == 0) return r;
    // Turned text lies around (x, y) turned the same way: the rectangle that
    // holds the turned one, so that a gradient or a blend covers all of it.
    const double a = tenths * 0.1 * PlotPiStep, c = std::cos(a), s = std::sin(a);
    // Starts at the anchor point, which therefore lies inside the result even when the turned text
    // runs away from it.
    double left = x, top = y, right = x, bottom = y;
    for (const TPoint& p : {TPoint(r.Left, r.Top), TPoint(r.Right, r.Top), TPoint(r.Right, r.Bottom),
                            TPoint(r.Left, r.Bottom)}) {
        const double dx = p.x - x, dy = p.y - y;
        // Turns a corner about (x, y) counterclockwise on a screen whose y axis points down. At 90
        // degrees the corner w to the right of the anchor lands w above it.
        const double px = x + dx * c + dy * s, py = y - dx * s + dy * c;
        left = std::min(left, px);
        right = std::max(right, px);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
    }
    // Rounded outwards, with one more on the far edges because a rectangle leaves those out.
    return TRect(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                 static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(bottom)) + 1);
}
}  // namespace

// Draws the shadow first and the text over it. Plain text goes straight out; an outline or a
// gradient turns the glyphs into a path, which is then clipped, filled or stroked.
void TPlotCanvas3D::TextOut(int x, int y, const AnsiString& text) {
    TPlotFont* font = FCurrentFont;
    const TColor textColor = FFont->Color();
    // Either size makes a shadow: the larger of the two is 0 for (-3, 0),
    // which would hide a shadow set to the left only.
    if (font && font->HasShadow() && (font->Shadow()->HorizSize() != 0 || font->Shadow()->VertSize() != 0)) {
        // A negative size keeps the shadow in place and moves the text instead;
        // the text moves even when the shadow has no colour to be drawn in.
        TPlotShadow* shadow = font->Shadow();
        const int h = shadow->HorizSize(), v = shadow->VertSize();
        int shadowX = x, shadowY = y;
        // With h = 4 the shadow goes to x + 4 and the text stays at x; with h = -3 the shadow
        // stays at x and the text goes to x + 3. Either way the pair begins at the position asked
        // for.
        if (h > 0) shadowX += h; else x -= h;
        if (v > 0) shadowY += v; else y -= v;
        if (shadow->Color() != clNone) {
            // Opened before the shadow is drawn, because the blend begins by copying the
            // background it will later mix in.
            TPlotBlend* blend = shadow->Transparency() > 0
                                    ? BeginBlending(TextRectangle(this, shadowX, shadowY, text), shadow->Transparency())
                                    : nullptr;
            FFont->SetColor(shadow->Color());
            FCanvas->TextOut(shadowX, shadowY, text);
            if (blend) EndBlending(blend);
        }
    }
    // The shadow has changed the font colour; the text and the brush colour below need the
    // original.
    FFont->SetColor(textColor);

    const bool outline = font && font->HasOutLine() && font->OutLine()->Visible();
    TPlotFontGradient* gradient = font && font->HasGradient() && font->Gradient()->Visible() ? font->Gradient() : nullptr;
    if (!outline && !gradient) {
        FCanvas->TextOut(x, y, text);
        return;
    }
    if (outline) AssignVisiblePen(font->OutLine());
    else FPen->SetStyle(psClear);
    FBrush->SetStyle(bsSolid);
    // A path is filled with the brush and not in the text colour, so the brush takes the colour of
    // the font.
    FBrush->SetColor(textColor);
    // With an opaque background the path would take in the character cells and not the outlines of
    // the glyphs alone.
    SetBackMode(cbmTransparent);
    HDC dc = GetHandle();
    // The text output inside the path selects the canvas' pen and brush as
    // they are then; the path calls after it use those.
    auto recordPath = [&] {
        FCanvas->MoveTo(x, y);
        BeginPath(dc);
        FCanvas->TextOut(x, y, text);
        EndPath(dc);
    };
    recordPath();
    if (gradient) {
        // WidenPath replaces the glyph outlines by the area the pen would cover, so the gradient
        // colours the lines and leaves the inside of the letters alone.
        if (gradient->Outline()) WidenPath(dc);
        ClipPath(FCanvas);
        // The gradient covers the whole rectangle of the text and the clip lets it through inside
        // the glyphs, so its colours run across the text and do not start anew at each letter.
        gradient->Draw(this, TextRectangle(this, x, y, text));
        UnClipRectangle();
        // The gradient has already coloured the outline; stroking it now would paint over that.
        if (gradient->Outline()) return;
        if (outline) {
            // Clear before the path is recorded, so that the outline does not
            // fill the gradient over in the font colour.
            FBrush->SetStyle(bsClear);
            recordPath();
        }
    }
    if (outline) {
        // Without a font colour there is nothing to fill the letters with, so only their outline
        // is drawn.
        if (font->Color() == clNone) StrokePath(dc);
        else StrokeAndFillPath(dc);
    }
}

void TPlotCanvas3D::ClipRectangle(const TRect& rect) { ClipCanvas(FCanvas, rect); }
void TPlotCanvas3D::UnClipRectangle() { UnClipCanvas(FCanvas); }

// LineTo leaves out its end point, so the pixels run from x0 to x1 - 1. Callers that need the last
// one pass an end one further on.
void TPlotCanvas3D::DoHorizLine(int x0, int x1, int y) {
    FCanvas->MoveTo(x0, y);
    FCanvas->LineTo(x1, y);
}

void TPlotCanvas3D::DoVertLine(int x, int y0, int y1) {
    FCanvas->MoveTo(x, y0);
    FCanvas->LineTo(x, y1);
}

void TPlotCanvas3D::Line(int x0, int y0, int x1, int y1) {
    FCanvas->MoveTo(x0, y0);
    FCanvas->LineTo(x1, y1);
}

void TPlotCanvas3D::Polyline(const TPointArray& points) { FCanvas->Polyline(points); }
void TPlotCanvas3D::Polygon(const TPointArray& points) { FCanvas->Polygon(points); }

void TPlotCanvas3D::RotateLabel(int x, int y, const AnsiString& text, double angle) {
    // Whole turns come off by a remainder, not by repeated subtraction, so
    // a huge angle costs nothing; the result stays in (0, 360] as before.
    if (angle > 360) {
        angle = std::fmod(angle, 360.0);
        if (angle == 0) angle = 360;
    }
    // Leaves the area behind the text unfilled.
    FBrush->SetStyle(bsClear);
    const int previousOrientation = FFont->Orientation();
    const TFontQuality previousQuality = FFont->Quality();
    const int previousSize = FFont->Size();
    // The font counts in tenths of a degree: 45 becomes 450.
    FFont->SetOrientation(static_cast<int>(Round(angle * 10)));
    FFont->SetQuality(static_cast<TFontQuality>(PlotFontAntiAlias));
    const double zoom = FProjection.ZoomFactor();
    // Zoom changes the size only when the view asks for it, and a strong reduction stops at 1,
    // since a size of 0 would let the platform choose one.
    if (FProjection.ZoomText() && zoom != 1) FFont->SetSize(Max(1, static_cast<int>(Round(previousSize * zoom))));
    // Turned glyphs come from outline fonts only.
    LOGFONT logFont;
    if (GetObject(FFont->Handle(), sizeof logFont, &logFont)) {
        logFont.lfOutPrecision = OUT_TT_ONLY_PRECIS;
        FFont->SetHandle(CreateFontIndirect(&logFont));
    }
    TextOut(x, y, text);
    // The settings are restored before the handle is dropped, so the next handle is made from the
    // original values.
    FFont->SetSize(previousSize);
    FFont->SetQuality(previousQuality);
    FFont->SetOrientation(previousOrientation);
    // Drops the turned copy where none of the above differed from it.
    FFont->SetHandle(nullptr);
}

namespace {
// Colour of step i of n between two RGB colours.
struct GradientSteps {
    TRGB start;
    int dr, dg, db;
    int balance;

    GradientSteps(TColor from, TColor to, int bal) : start(RGBValue(from)), balance(bal) {
        const TRGB end = RGBValue(to);
        // Differences are signed, so a channel may rise or fall towards the second colour.
        dr = end.Red - start.Red;
        dg = end.Green - start.Green;
        db = end.Blue - start.Blue;
    }

    TColor At(int i, int n) const {
        // Balance 50 takes equal steps in whole numbers: from 0 to 255 with n = 255, step 128
        // gives 128. Step 0 is the first colour and step n the second, and n must not be 0.
        if (balance == 50)
            return FromChannels(start.Red + i * dr / n, start.Green + i * dg / n, start.Blue + i * db / n);
        // Other balances bend the curve, with exponents from 0.5 at balance 0 to 2 at 100. A
        // quarter of the way (i = 24, n = 99) gives 0.5 of the change at balance 0 and about 0.06
        // at balance 100. Step n still reaches the second colour exactly.
        const double x = std::pow(static_cast<double>(i + 1) / (n + 1), balance * 0.015 + 0.5);
        return FromChannels(static_cast<int>(Round(dr * x)) + start.Red, static_cast<int>(Round(dg * x)) + start.Green,
                            static_cast<int>(Round(db * x)) + start.Blue);
    }
};
}  // namespace

void TPlotCanvas3D::GradientFill(const TRect& rect, TColor startColor, TColor endColor,
                                 TGradientDirection direction, int balance) {
    const TRect r = OrientRectangle(rect);
    const int width = r.Width(), height = r.Height();
    // An empty rectangle ends here, before the brush is touched.
    if (width <= 0 || height <= 0) return;
    const TColor savedColor = FBrush->Color();
    const TBrushStyle savedStyle = FBrush->Style();
    FBrush->SetStyle(bsSolid);
    // Remembers the last brush colour, so neighbouring bands of one colour do not set it again.
    TColor current = clNone;
    // The corner fills run their columns and rows on past the shorter side:
    // each band is cut to the rectangle, so nothing lands beside it.
    auto band = [&](TColor color, const TRect& part) {
        const TRect inside(Max(part.Left, r.Left), Max(part.Top, r.Top), Min(part.Right, r.Right),
                           Min(part.Bottom, r.Bottom));
        if (inside.Left >= inside.Right || inside.Top >= inside.Bottom) return;
        if (color != current) {
            FBrush->SetColor(color);
            current = color;
        }
        FCanvas->FillRect(inside);
    };
    // Opposite directions share one loop, so one of each pair swaps its colours. The straight
    // loops start at the bottom or right edge: for gdTopBottom the start colour lies at the
    // bottom, and TCustomPlotGradient::Draw counts on this when it splits a gradient.
    if (direction == gdBottomTop || direction == gdRightLeft || direction == gdFromCenter ||
        direction == gdFromTopLeft || direction == gdFromBottomLeft)
        std::swap(startColor, endColor);
    const GradientSteps steps(startColor, endColor, balance);

    switch (direction) {
        case gdTopBottom:
        case gdBottomTop:
        case gdLeftRight:
        case gdRightLeft: {
            const bool vertical = direction == gdTopBottom || direction == gdBottomTop;
            const int size = vertical ? height : width;
            // A colour channel has 256 levels, so more bands than that would bring no finer steps.
            // Smaller areas get one band per pixel.
            const int count = Min(size, 256), n = count - 1;
            if (n <= 0) break;   // one pixel across: no steps to spread
            int b = 0;
            for (int i = 0; i < count; ++i) {
                // Computed from the whole size each time, so rounding does not add up: with size
                // 1000 and 256 bands the first two end at 3 and 7, and the last ends at 1000
                // exactly.
                const int d = (i + 1) * size / count;
                if (vertical) band(steps.At(i, n), TRect(r.Left, r.Bottom - d, r.Right, r.Bottom - b));
                else band(steps.At(i, n), TRect(r.Right - d, r.Top, r.Right - b, r.Bottom));
                b = d;
            }
            break;
        }
        case gdFromCenter: {
            // Draws rectangular frames from the edge inwards. The step is x + y, which reaches n
            // at the centre; the swap above has put the end colour on the edge.
            const int a = width / 2, bHalf = height / 2, n = Max(1, a + bHalf);
            int x = 0, y = 0;
            for (;;) {
                const TColor color = steps.At(x + y, n);
                band(color, TRect(r.Left + x, r.Top + y, r.Left + x + 1, r.Bottom - y));
                band(color, TRect(r.Right - x - 1, r.Top + y, r.Right - x, r.Bottom - y));
                band(color, TRect(r.Left + x, r.Top + y, r.Right - x, r.Top + y + 1));
                band(color, TRect(r.Left + x, r.Bottom - y - 1, r.Right - x, r.Bottom - y));
                // Read before x and y move on, so the innermost frame is still drawn before the
                // loop ends. The shorter side stops at its half while the longer one goes on.
                const bool more = y < bHalf || x < a;
                if (y < bHalf) ++y;
                if (x < a) ++x;
                if (!more) break;
            }
            break;
        }
        case gdFromTopLeft:
        case gdFromBottomLeft: {
            const bool fromTop = direction == gdFromTopLeft;
            // Each round paints one column and one row, which meet at a right angle round the
            // corner. The colour goes by the distance i + j, at most width + height.
            const int n = Max(1, width + height);
            int row = fromTop ? r.Top : r.Bottom;
            int i = 0, j = 0;
            for (;;) {
                const TColor color = steps.At(i + j, n);
                if (fromTop) band(color, TRect(r.Left + i, r.Top, r.Left + i + 1, row));
                else band(color, TRect(r.Left + i, row, r.Left + i + 1, r.Bottom));
                if (j < height) {
                    ++j;
                    if (fromTop) {
                        band(color, TRect(r.Left, row, r.Left + i + 1, row + 1));
                        if (row < r.Bottom) ++row;
                    } else {
                        band(color, TRect(r.Left, row - 1, r.Left + i + 1, row));
                        if (row > r.Top) --row;
                    }
                }
                if (i < width) ++i;
                // A side that is used up stays at its limit while the other goes on; band cuts off
                // what would then lie outside the rectangle.
                if (j >= height && i >= width) break;
            }
            break;
        }
        case gdDiagonalUp:
        case gdDiagonalDown: {
            const bool up = direction == gdDiagonalUp;
            const TColor penColor = FPen->Color();
            const int penWidth = FPen->Width();
            const TPenStyle penStyle = FPen->Style();
            const TPenMode penMode = FPen->Mode();
            // The diagonals are drawn as lines, so the pen is saved too. Copy mode is needed in
            // case the caller's pen combines with the background.
            FPen->SetWidth(1);
            FPen->SetStyle(psSolid);
            FPen->SetMode(pmCopy);
            const int s = width + height, n = Max(1, Min(255, s - 1));
            TPoint p(r.Left, up ? r.Bottom : r.Top), q = p;
            for (int c = 0; c < s; ++c) {
                FPen->SetColor(steps.At(c * n / s, n));
                // Once a downward line starts on the bottom edge, its first
                // pixel would lie below the rectangle: it starts one step on.
                const TPoint from = !up && p.y >= r.Bottom && p != q ? TPoint(p.x + 1, p.y - 1) : p;
                FCanvas->MoveTo(from.x, from.y);
                FCanvas->LineTo(q.x, q.y);
                // A line leaves out its end point; the top edge of a downward
                // diagonal consists of end points only.
                if (PointInRect(TRect(r.Left, r.Top, r.Right - 1, r.Bottom - 1), q))
                    FCanvas->SetPixels(q.x, q.y, FPen->Color());
                // The two ends walk round the rectangle in opposite ways from the starting corner:
                // q first along the horizontal edge and then up or down the right side, p first
                // along the left side and then across. Together the lines sweep the whole area.
                if (q.x < r.Right) ++q.x;
                else q.y += up ? -1 : 1;
                if (up ? p.y > r.Top : p.y < r.Bottom) p.y += up ? -1 : 1;
                else ++p.x;
            }
            FPen->SetColor(penColor);
            FPen->SetWidth(penWidth);
            FPen->SetStyle(penStyle);
            FPen->SetMode(penMode);
            break;
        }
        case gdRadial: {
            // The rings are drawn by TCustomPlotGradient, so a temporary one carries the two
            // colours there.
            TCustomPlotGradient radial;
            radial.SetDirection(gdRadial);
            radial.SetStartColor(startColor);
            radial.SetEndColor(endColor);
            radial.DrawRadial(this, r);
            break;
        }
    }
    FBrush->SetColor(savedColor);
    FBrush->SetStyle(savedStyle);
}

TPoint TPlotCanvas3D::Calculate3DPosition(int x, int y, int z) { return FProjection.Calc3DPoint(x, y, z); }

TRect TPlotCanvas3D::InitWindow(TCanvas* destination, TView3DOptions* options, TColor, bool is3D,
                                const TRect& userRect) {
    Bounds = userRect;
    View3DOptions = options;
    if (options) FontZoom = options->FontZoom();
    FProjection.InitView(options, is3D);
    // The buffer has its own origin, so the rectangle returned starts at (0, 0) and the plot is
    // laid out in it; ShowImage adds the position back. Without a buffer the user's rectangle
    // comes back as it is. The bitmap is kept and resized from one paint to the next.
    if (FBuffered) {
        if (!FBitmap) FBitmap = new TBitmap;
        FBitmap->SetSize(userRect.Width(), userRect.Height());
        // Drawing into the buffer is internal, so its canvas raises no change events.
        FBitmap->Canvas()->OnChange = nullptr;
        FBitmap->Canvas()->OnChanging = nullptr;
        SetCanvas(FBitmap->Canvas());
        return TRect(0, 0, userRect.Width(), userRect.Height());
    }
    SetCanvas(destination);
    return userRect;
}

void TPlotCanvas3D::Projection(int maxDepth, const TRect&, const TRect& rect) {
    FProjection.Projection(maxDepth, rect);
}

void TPlotCanvas3D::ShowImage(TCanvas* destination, TCanvas* defaultCanvas, const TRect& userRect) {
    if (FBuffered && FBitmap) {
        TransferBitmap(userRect.Left, userRect.Top, destination);
        FDirty = false;
    }
    // After the copy, drawing goes to the default canvas again and no longer into the buffer.
    SetCanvas(defaultCanvas);
}

bool TPlotCanvas3D::ReDrawBitmap() {
    const bool valid = PictureValid();
    // Answers false when the picture has to be drawn anew, and then copies nothing, so the caller
    // can go on to a full paint.
    if (valid) TransferBitmap(0, 0, FCanvas);
    return valid;
}

void TPlotCanvas3D::TransferBitmap(int x, int y, TCanvas* canvas) {
    if (!FBitmap) return;
    BitBlt(canvas->Handle(), x, y, FBitmap->Width(), FBitmap->Height(), FBitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TPlotCanvas3D::DeleteBitmap() {
    delete FBitmap;
    // Cleared because other methods, the destructor among them, test or delete the pointer again.
    FBitmap = nullptr;
}

void TPlotCanvas3D::HorizLine3D(int left, int right, int y, int z) {
    // Both ends are projected on their own, so a line level in the plot may slant on the screen.
    // The same holds for the three helpers below.
    MoveTo3D(left, y, z);
    LineTo3D(right, y, z);
}

void TPlotCanvas3D::VertLine3D(int x, int top, int bottom, int z) {
    MoveTo3D(x, top, z);
    LineTo3D(x, bottom, z);
}

void TPlotCanvas3D::ZLine3D(int x, int y, int z0, int z1) {
    MoveTo3D(x, y, z0);
    LineTo3D(x, y, z1);
}

void TPlotCanvas3D::LineWithZ(int x0, int y0, int x1, int y1, int z) {
    MoveTo3D(x0, y0, z);
    LineTo3D(x1, y1, z);
}

void TPlotCanvas3D::MoveTo3D(int x, int y, int z) {
    const TPoint p = Calculate3DPosition(x, y, z);
    FCanvas->MoveTo(p.x, p.y);
}

void TPlotCanvas3D::LineTo3D(int x, int y, int z) {
    const TPoint p = Calculate3DPosition(x, y, z);
    FCanvas->LineTo(p.x, p.y);
}

void TPlotCanvas3D::PolygonWithZ(const TPointArray& points, int z) {
    TPointArray projected;
    projected.reserve(points.size());
    for (const TPoint& p : points) projected.push_back(Calculate3DPosition(p.x, p.y, z));
    Polygon(projected);
}

void TPlotCanvas3D::Polyline(const TPointArray& points, int z) {
    // Reuses one member array for the projected points, so each call overwrites the last result
    // and repeated lines need no new memory.
    FProjectedLine.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) FProjectedLine[i] = Calculate3DPosition(points[i].x, points[i].y, z);
    FCanvas->Polyline(FProjectedLine);
}

void TPlotCanvas3D::RectangleWithZ(const TRect& rect, int z) {
    // FFour is the work area of the four-cornered faces: a method fills it and PolygonFour draws
    // what is in it at that moment.
    FFour = FourPointsFromRect(rect, z);
    PolygonFour();
}

void TPlotCanvas3D::EllipseWithZ(int x1, int y1, int x2, int y2, int z) {
    if (!FProjection.Is3D()) {
        // GDI leaves out the right and bottom edge of an ellipse's box, hence the added pixel.
        FCanvas->Ellipse(x1, y1, x2 + 1, y2 + 1);
        return;
    }
    // An orthogonal view only shifts and scales, so the ellipse keeps its shape and two projected
    // corners describe it.
    if (FProjection.IsOrthogonal()) {
        const TRect r = CalcRect3D(TRect(x1, y1, x2, y2), z);
        FCanvas->Ellipse(r.Left, r.Top, r.Right, r.Bottom);
        return;
    }
    // A rotated plane turns the circle into an arbitrary oval: draw it as a
    // ring of projected points, filled by triangles from the centre.
    const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    TPointArray ring;
    GetCirclePoints(ring, x1, y1, x2, y2, z);
    const int ringPoints = static_cast<int>(ring.size());
    if (FBrush->Style() != bsClear) {
        const TPenStyle style = FPen->Style();
        // Without this the pen would draw every triangle's edges, as spokes from the centre.
        FPen->SetStyle(psClear);
        const TPoint centre = Calculate3DPosition(cx, cy, z);
        // A fan round the centre. The ring comes back to its starting side with its last point, so
        // no extra triangle closes it.
        for (int i = 0; i + 1 < ringPoints; ++i) Polygon(TPointArray{centre, ring[i], ring[i + 1]});
        FPen->SetStyle(style);
    }
    // The outline follows in one line after the fill, so the triangles cannot cover it.
    if (FPen->Style() != psClear) Polyline(ring);
}

void TPlotCanvas3D::TextOut3D(int x, int y, int z, const AnsiString& text) {
    // Only the anchor is projected; the letters stay upright and follow the view by size alone.
    const TPoint p = Calculate3DPosition(x, y, z);
    const double zoom = FProjection.ZoomFactor();
    if (!FProjection.ZoomText() || zoom == 1) {
        TextOut(p.x, p.y, text);
        return;
    }
    const int size = FFont->Size();
    // Never below 1: size 10 at a zoom of 0.04 rounds to 0, which is not a usable size.
    const int zoomed = Max(1, static_cast<int>(Round(size * zoom)));
    if (zoomed == size) {
        TextOut(p.x, p.y, text);
        return;
    }
    FFont->SetSize(zoomed);
    TextOut(p.x, p.y, text);
    FFont->SetSize(size);
}

void TPlotCanvas3D::SetPixel3D(int x, int y, int z, TColor color) {
    const TPoint p = Calculate3DPosition(x, y, z);
    if (FPen->Width() == 1) {
        SetPixel(p.x, p.y, color);
        return;
    }
    // A wide pen draws a dot of its own width, in the asked colour.
    const TColor penColor = FPen->Color();
    FPen->SetColor(color);
    MoveTo(p.x, p.y);
    LineTo(p.x, p.y);
    FPen->SetColor(penColor);
}

TColor TPlotCanvas3D::GetPixel3D(int x, int y, int z) {
    const TPoint p = Calculate3DPosition(x, y, z);
    return GetPixel(p.x, p.y);
}

// ---------------------------------------------------------------------------
// Planes and solids.

namespace {
// Twice the signed area of the projected triangle; positive when it faces
// the viewer in the corner order the solids list their faces.
Int64 Orient(const TPoint& p, const TPoint& q, const TPoint& s) {
    // Positive exactly when PlotCull answers true for the same three points. (0, 0), (10, 0), (10,
    // 10) gives 100, twice the triangle's area of 50.
    return static_cast<Int64>(s.x - q.x) * (p.y - q.y) - static_cast<Int64>(p.x - q.x) * (s.y - q.y);
}
}  // namespace

void TPlotCanvas3D::PolygonFour() { Polygon(TPointArray(FFour.begin(), FFour.end())); }

// The solids read this once at their start. InternalDark overwrites the same brush or background
// colour, so reading it later would give a shade instead of the base colour.
TColor TPlotCanvas3D::SolidColor() { return FBrush->Style() == bsSolid ? FBrush->Color() : GetBackColor(); }

void TPlotCanvas3D::GetCirclePoints(TPointArray& Points, int X1, int Y1, int X2, int Y2, int Z) {
    constexpr int ringPoints = 64;
    const int cx = (X1 + X2) / 2, cy = (Y1 + Y2) / 2;
    const int rx = (X2 - X1) / 2, ry = (Y2 - Y1) / 2;
    Points.resize(ringPoints);
    // The first point is taken from Y2 itself, because halving an odd height loses a pixel.
    Points[0] = Calculate3DPosition(cx, Y2, Z);
    for (int i = 1; i < ringPoints; ++i) {
        // 64 points make 63 steps, so the last one completes the turn. The sine goes with x and
        // the cosine with y, so the ring starts at the Y2 side.
        const double t = i * 2 * M_PI / (ringPoints - 1);
        Points[static_cast<size_t>(i)] = FProjection.Calc3DPoint(cx + rx * std::sin(t), cy + ry * std::cos(t), Z);
    }
}

void TPlotCanvas3D::Calc3DPoints(const TPointArray& Points, int Z, TPointArray& Result) {
    Result.resize(Points.size());
    for (size_t i = 0; i < Points.size(); ++i) Result[i] = Calculate3DPosition(Points[i].x, Points[i].y, Z);
}

TPointArray TPlotCanvas3D::ProjectedRing(const TPointArray& points, int z) {
    TPointArray projected;
    projected.reserve(points.size());
    for (const TPoint& p : points) projected.push_back(Calculate3DPosition(p.x, p.y, z));
    return projected;
}

void TPlotCanvas3D::RectangleY(int left, int top, int right, int z0, int z1) {
    // A plane of constant height: the corners go along the edge at z0 and back along z1, because
    // crossing over would draw a bow tie.
    FFour = {Calculate3DPosition(left, top, z0), Calculate3DPosition(right, top, z0),
             Calculate3DPosition(right, top, z1), Calculate3DPosition(left, top, z1)};
    PolygonFour();
}

void TPlotCanvas3D::RectangleZ(int left, int top, int bottom, int z0, int z1) {
    FFour = {Calculate3DPosition(left, top, z0), Calculate3DPosition(left, top, z1),
             Calculate3DPosition(left, bottom, z1), Calculate3DPosition(left, bottom, z0)};
    PolygonFour();
}

void TPlotCanvas3D::PlaneWithZ(const TPoint& p1, const TPoint& p2, const TPoint& p3, const TPoint& p4, int z) {
    FFour = {Calculate3DPosition(p1, z), Calculate3DPosition(p2, z), Calculate3DPosition(p3, z),
             Calculate3DPosition(p4, z)};
    PolygonFour();
}

void TPlotCanvas3D::Plane3D(const TPoint& a, const TPoint& b, int z0, int z1) {
    // Carries the line from a to b through the depth from z0 to z1, as a ribbon.
    FFour = {Calculate3DPosition(a, z0), Calculate3DPosition(b, z0), Calculate3DPosition(b, z1),
             Calculate3DPosition(a, z1)};
    PolygonFour();
}

void TPlotCanvas3D::TriangleWithZ(const TPoint& p1, const TPoint& p2, const TPoint& p3, int z) {
    Polygon(TPointArray{Calculate3DPosition(p1, z), Calculate3DPosition(p2, z), Calculate3DPosition(p3, z)});
}

void TPlotCanvas3D::Sphere(int x, int y, int z, double radius) {
    // Drawn as a circle in the plane z, without depth or shading of its own.
    const int r = static_cast<int>(Round(radius));
    EllipseWithZ(x - r, y - r, x + r, y + r, z);
}

void TPlotCanvas3D::Cube(int left, int right, int top, int bottom, int z0, int z1, bool darkSides) {
    const TColor color = SolidColor();
    // An empty brush hides nothing, so a clear cube shows all its faces as a wire frame and skips
    // the visibility tests.
    const bool clear = FBrush->Style() == bsClear;
    auto p = [this](int x, int y, int z) { return Calculate3DPosition(x, y, z); };
    // The front face, or the back one when the view looks at the cube from behind.
    FFour = {p(left, top, z0), p(right, top, z0), p(right, bottom, z0), p(left, bottom, z0)};
    // A front that is turned away is replaced by the face at z1, so one of the two is drawn, in
    // the undarkened colour.
    if (!clear && Orient(FFour[1], FFour[2], FFour[3]) <= 0)
        FFour = {p(left, top, z1), p(right, top, z1), p(right, bottom, z1), p(left, bottom, z1)};
    PolygonFour();
    auto side = [&](bool visible, Byte amount) {
        if (!clear && !visible) return;
        // Starts from the base colour each time, so the shades of successive faces do not add up.
        if (darkSides) InternalDark(color, amount);
        PolygonFour();
    };
    FFour = {p(right, top, z0), p(right, top, z1), p(right, bottom, z1), p(right, bottom, z0)};
    // The corners each test uses, and their order, belong to the order in which FFour lists that
    // face. Changing one without the other would show hidden faces and hide visible ones.
    side(Orient(FFour[1], FFour[2], FFour[3]) > 0, DarkerColorQuantity);
    FFour = {p(left, top, z0), p(left, top, z1), p(left, bottom, z1), p(left, bottom, z0)};
    side(Orient(FFour[1], FFour[0], FFour[3]) > 0, DarkerColorQuantity);
    FFour = {p(left, top, z0), p(right, top, z0), p(right, top, z1), p(left, top, z1)};
    side(Orient(FFour[2], FFour[1], FFour[0]) > 0, DarkColorQuantity);
    FFour = {p(left, bottom, z0), p(left, bottom, z1), p(right, bottom, z1), p(right, bottom, z0)};
    side(Orient(FFour[1], FFour[2], FFour[3]) < 0, DarkColorQuantity);
}

void TPlotCanvas3D::Cylinder(bool vertical, int left, int top, int right, int bottom, int z0, int z1,
                             bool darkSides) {
    // A cone whose tip is 100 percent of its base.
    Cone(vertical, left, top, right, bottom, z0, z1, darkSides, 100);
}

void TPlotCanvas3D::Cone(bool vertical, int left, int top, int right, int bottom, int z0, int z1, bool darkSides,
                         int conePercent) {
    // 0 stands for the default percentage, which itself starts at 0 and then gives a pointed tip.
    if (conePercent == 0) conePercent = PlotDefaultConePercent;
    const int n = Max(3, PlotNumCylinderSides);
    const double step = 2 * M_PI / n;
    const int depthRadius = (z1 - z0) / 2, depthCentre = (z0 + z1) / 2;
    const int crossRadius = vertical ? (right - left) / 2 : (bottom - top) / 2;
    const int crossCentre = vertical ? (left + right) / 2 : (top + bottom) / 2;
    // The base lies at the bottom or the left, the tip at the top or the right; the cross section
    // is spread over the other axis and the depth.
    const int baseAt = vertical ? bottom : left, tipAt = vertical ? top : right;
    auto circle = [&](int at, int cross, int depth) {
        TPointArray ring(n);
        for (int k = 1; k <= n; ++k) {
            // The offset turns the ring by whole facets, which decides where point 1 lies and with
            // it where the shading begins. Base and tip use the same angles, so their points pair
            // up into facets.
            const double a = (k - (vertical ? 4 : 5)) * step;
            const int c = crossCentre + static_cast<int>(Round(std::sin(a) * cross));
            const int d = depthCentre - static_cast<int>(Round(std::cos(a) * depth));
            ring[k - 1] = vertical ? Calculate3DPosition(c, at, d) : Calculate3DPosition(at, c, d);
        }
        return ring;
    };
    const TPointArray base = circle(baseAt, crossRadius, depthRadius);
    const TPointArray tip = circle(tipAt, static_cast<int>(Round(crossRadius * conePercent * 0.01)),
                                   static_cast<int>(Round(depthRadius * conePercent * 0.01)));
    const TColor color = SolidColor();
    for (int k = 2; k <= n; ++k) {
        // Facets facing away are left out, so the visible ones need no sorting by depth.
        if (PlotCull(tip[k - 2], base[k - 2], base[k - 1])) continue;
        // The facets darken evenly round the solid: with 16 sides the step is 256 / 32 = 8, so the
        // first facet keeps its colour and the one at k = 16 loses 112.
        if (darkSides) InternalDark(color, static_cast<Byte>(((256 / (2 * n)) * (k - 2)) % 256));
        FFour = {tip[k - 2], base[k - 2], base[k - 1], tip[k - 1]};
        PolygonFour();
    }
    // The facet between the last and the first point closes the ring. It keeps the shade set last.
    if (!PlotCull(tip[n - 1], base[n - 1], base[0])) {
        FFour = {tip[n - 1], base[n - 1], base[0], tip[0]};
        PolygonFour();
    }
    if (darkSides) InternalDark(color, DarkColorQuantity);
    // A horizontal solid seen from its left shows the base end instead.
    const bool baseFacesViewer = !vertical && PlotCull(Calculate3DPosition(0, 0, 0), Calculate3DPosition(0, 10, 0),
                                                        Calculate3DPosition(0, 10, 10));
    // The end cap comes last and covers the inner edges of the facets.
    Polygon(baseFacesViewer ? base : tip);
}

void TPlotCanvas3D::Pyramid(bool vertical, int left, int top, int right, int bottom, int z0, int z1,
                            bool darkSides) {
    const TColor color = SolidColor();
    const int zc = (z0 + z1) / 2;
    auto p = [this](int x, int y, int z) { return Calculate3DPosition(x, y, z); };
    auto triangle = [this](const TPoint& a, const TPoint& b, const TPoint& c) { Polygon(TPointArray{a, b, c}); };
    // The wanted winding is passed in, because faces on opposite sides list their corners in
    // opposite senses.
    auto triangleIf = [&](bool culledWanted, const TPoint& a, const TPoint& b, const TPoint& c) {
        if (PlotCull(a, b, c) == culledWanted) triangle(a, b, c);
    };
    if (vertical) {
        const TPoint apex = p((left + right) / 2, top, zc);
        // A pyramid standing on its head reverses every corner order on the screen, so the tests
        // compare with this flag and not with a fixed value.
        const bool upward = top < bottom;
        if (top != bottom) {
            // The side at z0 is drawn without a test. A pyramid of no height skips the sides and
            // leaves the base alone.
            triangle(p(left, bottom, z0), p(right, bottom, z0), apex);
            triangleIf(!upward, p(left, bottom, z0), apex, p(left, bottom, z1));
            if (darkSides) InternalDark(color, DarkerColorQuantity);
            triangleIf(upward, p(right, bottom, z0), apex, p(right, bottom, z1));
            if (upward) triangleIf(true, apex, p(left, bottom, z1), p(right, bottom, z1));
        }
        // The base shows only when it is turned towards the viewer, and it is drawn after the
        // sides.
        if (PlotCull(p(left, bottom, z0), p(right, bottom, z0), p(left, bottom, z1)) == upward) {
            if (darkSides) InternalDark(color, DarkColorQuantity);
            RectangleY(left, bottom, right, z0, z1);
        }
        return;
    }
    const TPoint apex = p(right, (top + bottom) / 2, zc);
    const bool rightward = left < right;
    if (left != right) {
        triangle(p(left, top, z0), p(left, bottom, z0), apex);
        triangleIf(!rightward, p(left, top, z1), apex, p(left, bottom, z1));
        if (darkSides) InternalDark(color, DarkColorQuantity);
        triangleIf(!rightward, p(left, top, z0), apex, p(left, top, z1));
        triangleIf(!rightward, p(left, bottom, z1), apex, p(left, bottom, z0));
    }
    // The same test for a pyramid lying on its side, whose base stands at the left edge.
    if (PlotCull(p(left, top, z0), p(left, bottom, z0), p(left, top, z1)) == rightward) {
        if (darkSides) InternalDark(color, DarkerColorQuantity);
        RectangleZ(left, top, bottom, z0, z1);
    }
}

void TPlotCanvas3D::Pie3D(int xc, int yc, int xr, int yr, int z0, int z1, double startAngle, double endAngle,
                          bool darkSides, bool drawSides, int donutPercent, TCustomPlotGradient* gradient) {
    constexpr Byte wallDark = 32;
    // About one point every two degrees.
    const int n = static_cast<int>(Min(Round(std::fabs(endAngle - startAngle) * 180 / M_PI / 2), Int64(94))) + 2;
    // n is at least 2, so the division holds even for an empty slice. A quarter turn has 45 + 2 =
    // 47 points, and a whole turn stops at 94 + 2 = 96.
    const double step = (endAngle - startAngle) / (n - 1);
    const bool donut = donutPercent > 0;
    const double innerX = donutPercent * xr * 0.01, innerY = donutPercent * yr * 0.01;
    // Index 0 is the centre (or the inner start point); 1..n the arc.
    TPointArray front(n + 1), back(n + 1), innerFront(n + 1), innerBack(n + 1);
    for (int i = 1; i <= n; ++i) {
        const double a = startAngle + (i - 1) * step;
        const double x = xc + xr * std::cos(a), y = yc - yr * std::sin(a);
        // In this method z1 is the front face and z0 the back. The rim is projected from
        // fractional coordinates, so neighbouring points do not jump by a rounding before the
        // projection.
        front[i] = FProjection.Calc3DPoint(x, y, z1);
        back[i] = FProjection.Calc3DPoint(x, y, z0);
        if (donut) {
            const double ix = xc + innerX * std::cos(a);
            const double iy = static_cast<double>(yc - Round(innerY * std::sin(a)));
            innerFront[i] = FProjection.Calc3DPoint(ix, iy, z1);
            innerBack[i] = FProjection.Calc3DPoint(ix, iy, z0);
        }
    }
    // Slot 0 lets the face polygon start at the centre, or for a donut at the inner edge, so that
    // one array describes the whole slice.
    front[0] = donut ? innerFront[1] : Calculate3DPosition(xc, yc, z1);
    back[0] = donut ? innerBack[1] : Calculate3DPosition(xc, yc, z0);
    const TColor color = SolidColor();
    auto fill = [&](const TPointArray& points) {
        if (!gradient) {
            Polygon(points);
            return;
        }
        // A gradient fills rectangles, so it is clipped to the polygon. The outline is then drawn
        // with a clear brush, which would otherwise cover the gradient, and the clip is closed
        // last.
        ClipPolygon(points.data(), static_cast<int>(points.size()));
        gradient->Draw(this, PolygonBounds(points));
        if (FPen->Style() != psClear) {
            const TBrushStyle style = FBrush->Style();
            FBrush->SetStyle(bsClear);
            Polygon(points);
            FBrush->SetStyle(style);
        }
        UnClipRectangle();
    };
    if (donut) {
        TPointArray wall(innerFront.begin() + 1, innerFront.end());
        // Goes along the front inner edge and back along the rear one. The last reversed element
        // is left out because slot 0 is not a point of the arc.
        wall.insert(wall.end(), innerBack.rbegin(), innerBack.rend() - 1);
        if (darkSides) InternalDark(color, wallDark);
        Polygon(wall);
    }
    if (drawSides) {
        const int centreX = FProjection.XOffset();
        auto sideFace = [&](int i) {
            const TPoint innerZ1 = donut ? innerFront[i] : front[0];
            const TPoint innerZ0 = donut ? innerBack[i] : back[0];
            if (darkSides) InternalDark(color, wallDark);
            Polygon(TPointArray{innerZ1, front[i], back[i], innerZ0});
        };
        // A cut face can be seen when its rim point lies on the near side of the centre: the end
        // of the slice to the left of it, the start to the right.
        if (front[n].x < centreX) sideFace(n);
        if (front[1].x > centreX) sideFace(1);
    }
    // The walls have darkened the colour, so the base colour is put back before the front face, in
    // the same place InternalDark changes it.
    if (FBrush->Style() == bsSolid) FBrush->SetColor(color);
    else SetBackColor(color);

    TPointArray face(front.begin(), front.end());
    // A donut's face returns along the inner edge in reverse, so the outline encloses the ring and
    // not the hole.
    if (donut) face.insert(face.end(), innerFront.rbegin(), innerFront.rend() - 1);
    fill(face);

    // The outer wall faces the viewer where the projected arc runs rightwards.
    auto wall = [&](int first, int last) {
        TPointArray points(front.begin() + first, front.begin() + last + 1);
        // Returns along the back edge in reverse, which makes one closed strip of front and back
        // rim.
        for (int i = last; i >= first; --i) points.push_back(back[i]);
        if (darkSides) InternalDark(color, wallDark);
        fill(points);
    };
    int first = 0;
    for (int i = 2; i <= n; ++i)
        if (front[i].x > front[i - 1].x) {
            first = i - 1;
            break;
        }
    // The arc does not run to the right anywhere, so the front face hides the whole outer wall.
    if (first == 0) return;
    int last = n;
    for (int i = first + 1; i <= n - 1; ++i)
        if (front[i + 1].x < front[i].x) {
            last = i;
            break;
        }
    wall(first, last);
    // A slice that begins and ends in the lower half has two visible stretches. From 300 to 600
    // degrees the rim runs right up to 360, left up to 540 and right again to the end; this finds
    // the last stretch from behind.
    if (last < n && front[n].x > front[n - 1].x) {
        int second = n - 1;
        while (second > 1 && front[second].x > front[second - 1].x) --second;
        if (second > 1) wall(second, n);
    }
}

void TPlotCanvas3D::PyramidTrunc(const TRect& r, int startZ, int endZ, int truncX, int truncZ) {
    const int xc = (r.Left + r.Right) / 2, zc = (startZ + endZ) / 2;
    auto p = [this](int x, int y, int z) { return Calculate3DPosition(x, y, z); };
    auto base = [&] { RectangleY(r.Left, r.Bottom, r.Right, startZ, endZ); };
    auto top = [&] {
        // With no width at the top the sides meet in a point or ridge, and there is no face to
        // draw.
        if (truncX != 0) RectangleY(xc - truncX, r.Top, xc + truncX, zc - truncZ, zc + truncZ);
    };
    // A side leaning past the vertical is seen from its other face, so its
    // culling test turns round. A side whose edges share a depth (every side
    // in 2D) or an x leans neither way: only an upside-down rectangle, which
    // reverses its corners, turns it round.
    const bool upward = r.Top < r.Bottom;
    auto frontOrBack = [&](int topZ, int bottomZ) {
        FFour = {p(xc - truncX, r.Top, topZ), p(xc + truncX, r.Top, topZ), p(r.Right, r.Bottom, bottomZ),
                 p(r.Left, r.Bottom, bottomZ)};
        const bool inverted = topZ == bottomZ ? upward
                                              : (topZ >= bottomZ || r.Top >= r.Bottom || topZ < 1) &&
                                                    (bottomZ >= topZ || r.Bottom >= r.Top);
        if (PlotCull(FFour[1], FFour[2], FFour[3]) == inverted) PolygonFour();
    };
    auto leftOrRight = [&](int topX, int bottomX) {
        FFour = {p(topX, r.Top, zc - truncZ), p(topX, r.Top, zc + truncZ), p(bottomX, r.Bottom, endZ),
                 p(bottomX, r.Bottom, startZ)};
        const bool inverted = topX == bottomX ? upward
                                              : (topX >= bottomX || r.Top >= r.Bottom) && (bottomX >= topX || r.Bottom >= r.Top);
        if (PlotCull(FFour[3], FFour[2], FFour[1]) == inverted) PolygonFour();
    };
    // The end farther from the viewer is painted first and the nearer one last, with the sides
    // between them; upside down the two change places.
    if (upward) base();
    else top();
    frontOrBack(zc + truncZ, endZ);
    // With neither a top width nor a depth the solid is a flat triangle, and the first face
    // already shows it.
    if (truncX != 0 || startZ != endZ) {
        leftOrRight(xc - truncX, r.Left);
        frontOrBack(zc - truncZ, startZ);
        leftOrRight(xc + truncX, r.Right);
    }
    if (upward) top();
    else base();
}

void TPlotCanvas3D::PlaneFour3D(const TFourPoints& points, int z0, int z1) {
    auto p = [this](const TPoint& q, int z) {
        return FProjection.Calc3DPoint(static_cast<double>(q.x), static_cast<double>(q.y), z);
    };
    // The first two points lie at z0 and the other two at z1, so the plane slopes through the
    // depth.
    FFour = {p(points[0], z0), p(points[1], z0), p(points[2], z1), p(points[3], z1)};
    PolygonFour();
}

void TPlotCanvas3D::Triangle3D(const std::array<TPoint3D, 3>& points, const std::array<TColor, 3>& colors) {
    // The triangle is filled flat in the first colour; the other two are not used here.
    if (FBrush->Style() != bsClear) FBrush->SetColor(colors[0]);
    Polygon(TPointArray{Calculate3DPosition(points[0]), Calculate3DPosition(points[1]),
                        Calculate3DPosition(points[2])});
}

void TPlotCanvas3D::RotateLabel3D(int x, int y, int z, const AnsiString& text, double angle) {
    const TPoint p = Calculate3DPosition(x, y, z);
    RotateLabel(p.x, p.y, text, angle);
}

void TPlotCanvas3D::ClipCube(const TRect& r, int minZ, int maxZ) {
    if (!FProjection.Is3D()) {
        // The flat view clips one pixel inside the frame, so that its lines are not drawn over.
        ClipRectangle(TRect(r.Left + 1, r.Top + 1, r.Right, r.Bottom - 1));
        return;
    }
    // From any angle the outline of a box is the convex hull of its eight projected corners, so
    // the order given here does not matter. The clip is closed with UnClipRectangle.
    TPointArray corners{Calculate3DPosition(r.Left, r.Bottom, minZ), Calculate3DPosition(r.Left, r.Bottom, maxZ),
                        Calculate3DPosition(r.Left, r.Top, maxZ),    Calculate3DPosition(r.Right, r.Top, maxZ),
                        Calculate3DPosition(r.Right, r.Top, minZ),   Calculate3DPosition(r.Right, r.Bottom, minZ),
                        Calculate3DPosition(r.Left, r.Top, minZ),    Calculate3DPosition(r.Right, r.Bottom, maxZ)};
    ::ConvexHull(corners);
    ClipPolygon(corners.data(), static_cast<int>(corners.size()));
}

void TPlotCanvas3D::Arrow(bool filled, const TPoint& from, const TPoint& to, int headWidth, int headHeight, int z,
                          double arrowPercent) {
    // The y difference is turned round because the screen's y axis points down.
    const double dx = to.x - from.x, dy = from.y - to.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Without a length there is no direction, and the divisions below would fail.
    if (length == 0) return;
    // Along (u) and across (v) the arrow.
    const double s = dy / length, c = dx / length;
    // Works in axes along and across the arrow, and back turns the result into screen coordinates.
    // From (0, 0) to (100, 0) with a head 20 long and 10 wide, uBase is 80 and the corners are
    // (80, -5) and (80, 5).
    auto u = [&](const TPoint& q) { return q.x * c - q.y * s; };
    auto v = [&](const TPoint& q) { return q.x * s + q.y * c; };
    auto back = [&](double along, double across) {
        return TPoint(static_cast<int>(Round(along * c + across * s)), static_cast<int>(Round(-along * s + across * c)));
    };
    // The head is never longer than the arrow itself, so its base cannot lie behind the start.
    const double headLength = Min(static_cast<Int64>(headHeight), Round(length));
    const double uTo = u(to), vTo = v(to), uBase = uTo - headLength;
    const TPoint corner1 = back(uBase, vTo - headWidth / 2.0), corner2 = back(uBase, vTo + headWidth / 2.0);
    if (!filled) {
        LineWithZ(from.x, from.y, to.x, to.y, z);
        LineWithZ(to.x, to.y, corner2.x, corner2.y, z);
        LineWithZ(to.x, to.y, corner1.x, corner1.y, z);
        return;
    }
    // Half the width of the shaft, as a share of the head: a width of 10 at 50 percent gives 2.5,
    // a shaft 5 wide.
    const double h = headWidth * arrowPercent * 0.005, uFrom = u(from);
    // Seven corners in order: the two at the tail, one where the shaft meets the head, the head
    // with its tip, and the other side of the shaft.
    const TPointArray outline{back(uFrom, vTo + h), back(uFrom, vTo - h), back(uBase, vTo - h), corner1, to,
                              corner2, back(uBase, vTo + h)};
    Polygon(ProjectedRing(outline, z));
}

// ---------------------------------------------------------------------------
// Blending.

TPlotBlend::TPlotBlend(TPlotCanvas* canvas, const TRect& rect) : FCanvas(canvas) { SetRectangle(rect); }

TPlotBlend::~TPlotBlend() { delete FBackground; }

// Keeps a copy of what lies under the rectangle, so it has to run before anything is drawn there.
// DoBlend compares against this copy later.
void TPlotBlend::SetRectangle(const TRect& rect) {
    TRect r = OrientRectangle(rect);
    r.Left = Max(r.Left, 0);
    r.Top = Max(r.Top, 0);
    // An area of no size is widened to one pixel. Cutting to the canvas bounds follows, and what
    // is empty after that lies outside and is marked invalid.
    if (r.Width() <= 0) r.Right = r.Left + 1;
    if (r.Height() <= 0) r.Bottom = r.Top + 1;
    r.Right = Min(r.Right, FCanvas->Bounds.Right);
    r.Bottom = Min(r.Bottom, FCanvas->Bounds.Bottom);
    FRect = r;
    FValid = r.Width() > 0 && r.Height() > 0;
    if (!FValid) return;
    delete FBackground;
    FBackground = new TBitmap;
    FBackground->SetPixelFormat(pf24bit);
    FBackground->SetSize(r.Width(), r.Height());
    BitBlt(FBackground->Canvas()->Handle(), 0, 0, r.Width(), r.Height(), FCanvas->ReferenceCanvas()->Handle(), r.Left,
           r.Top, SRCCOPY);
}

void TPlotBlend::DoBlend(TPlotTransparency transparency) {
    // Nothing is mixed in a metafile or outside the bounds; the drawing then stays opaque as it
    // was made.
    if (FCanvas->Metafiling || !FValid) return;
    // The drawing is blended in a copy, so the canvas's own bitmap keeps its format.
    TBitmap drawing;
    drawing.SetPixelFormat(pf24bit);
    drawing.SetSize(FRect.Width(), FRect.Height());
    HDC dc = FCanvas->ReferenceCanvas()->Handle();
    BitBlt(drawing.Canvas()->Handle(), 0, 0, FRect.Width(), FRect.Height(), dc, FRect.Left, FRect.Top, SRCCOPY);
    // PlotBlendBitmaps takes the share of its second bitmap that is kept, here the new drawing: a
    // transparency of 30 keeps 70 percent of it and mixes in 30 percent of the old background.
    PlotBlendBitmaps(100 - transparency, FBackground, &drawing, TPoint(0, 0));
    BitBlt(dc, FRect.Left, FRect.Top, FRect.Width(), FRect.Height(), drawing.Canvas()->Handle(), 0, 0, SRCCOPY);
}

TPlotBlend* TPlotCanvas::BeginBlending(const TRect& rect, TPlotTransparency transparency) {
    // The value is kept in one field of the canvas, so a blend has to be ended before the next is
    // begun: the second would overwrite the first one's transparency. A range of 0 .. 100 fits in
    // the seven bits kept.
    BlendTransparency = static_cast<Byte>(transparency & 0x7F);
    return new TPlotBlend(this, rect);
}

void TPlotCanvas::EndBlending(TPlotBlend* blend) {
    // Accepts nil and deletes the blend when done, so the caller must not use the pointer
    // afterwards.
    if (!blend) return;
    blend->DoBlend(BlendTransparency);
    delete blend;
}

// ---------------------------------------------------------------------------
// Gradient drawing.

namespace {
TColor GrayOf(TColor color) {
    const TRGB c = RGBValue(color);
    const int gray = (c.Red + c.Green + c.Blue) / 3;
    return FromChannels(gray, gray, gray);
}
}  // namespace

void TCustomPlotGradient::Draw(TPlotCanvas* canvas, const TRect& rect, int roundRectSize) {
    TColor start = FStartColor, middle = MidColor(), end = FEndColor;
    // Works on copies of the colours, so a monochrome drawing leaves the gradient's settings
    // alone.
    if (canvas->GetMonochrome()) {
        start = GrayOf(start);
        end = GrayOf(end);
        if (middle != clNone) middle = GrayOf(middle);
    }
    // The rounded clip stays open over all the branches and is closed at the end.
    if (roundRectSize > 0) canvas->ClipRectangle(rect, roundRectSize);
    if (FDirection == gdRadial) {
        DrawRadial(canvas, rect);
    } else if (middle != clNone && FDirection != gdDiagonalUp && FDirection != gdDiagonalDown) {
        const TRect r = rect;
        // A middle colour splits the area in two fills that meet at the centre line. Both use
        // balance 50, so the gradient's own balance has no effect here.
        const int midY = (r.Top + r.Bottom) / 2, midX = (r.Left + r.Right) / 2;
        switch (FDirection) {
            case gdTopBottom:
                // GradientFill puts its first colour at the bottom for this direction, so the
                // upper half runs from middle to end and the lower one from start to middle. The
                // other cases are arranged so that middle likewise lies on both sides of the seam.
                canvas->GradientFill(TRect(r.Left, r.Top, r.Right, midY), middle, end, FDirection, 50);
                canvas->GradientFill(TRect(r.Left, midY, r.Right, r.Bottom), start, middle, FDirection, 50);
                break;
            case gdBottomTop:
                canvas->GradientFill(TRect(r.Left, r.Top, r.Right, midY), start, middle, FDirection, 50);
                canvas->GradientFill(TRect(r.Left, midY, r.Right, r.Bottom), middle, end, FDirection, 50);
                break;
            case gdLeftRight:
                canvas->GradientFill(TRect(r.Left, r.Top, midX, r.Bottom), middle, end, FDirection, 50);
                canvas->GradientFill(TRect(midX, r.Top, r.Right, r.Bottom), start, middle, FDirection, 50);
                break;
            case gdRightLeft:
                canvas->GradientFill(TRect(r.Left, r.Top, midX, r.Bottom), start, middle, FDirection, 50);
                canvas->GradientFill(TRect(midX, r.Top, r.Right, r.Bottom), middle, end, FDirection, 50);
                break;
            // Gradients from the centre or a corner have no seam to split at and leave the middle
            // colour out.
            default: canvas->GradientFill(r, start, end, FDirection, 50); break;
        }
    } else {
        canvas->GradientFill(rect, start, end, FDirection, FBalance);
    }
    if (roundRectSize > 0) canvas->UnClipRectangle();
}

void TCustomPlotGradient::Draw(TCanvas3D* canvas, const TPointArray& points, int z, bool is3D) {
    // Works on a copy, so the caller's points keep their plot coordinates.
    TPointArray clip = points;
    if (is3D)
        for (TPoint& p : clip) p = canvas->Calculate3DPosition(p.x, p.y, z);
    canvas->ClipPolygon(clip.data(), static_cast<int>(clip.size()));
    // Over the polygon as projected: turned or in perspective it reaches
    // beyond the rectangle of two projected corners.
    Draw(canvas, PolygonBounds(clip));
    canvas->UnClipRectangle();
}

void TCustomPlotGradient::Draw(TPlotCanvas* canvas, const TFourPoints& points) {
    canvas->ClipPolygon(points.data(), 4);
    // Uses the bounds with the extra pixel, so that the last row and column of the polygon are
    // filled too.
    Draw(canvas, RectFromPolygon(points.data(), 4));
    canvas->UnClipRectangle();
}

void TCustomPlotGradient::Draw(TCanvas3D* canvas, const TFourPoints& points, int z) {
    TFourPoints projected;
    for (int i = 0; i < 4; ++i) projected[i] = canvas->Calculate3DPosition(points[i].x, points[i].y, z);
    // The cast picks the overload that takes points already on the screen; without it they would
    // not find the flat version.
    Draw(static_cast<TPlotCanvas*>(canvas), projected);
}

void TCustomPlotGradient::DrawRadial(TPlotCanvas* canvas, const TRect& rect) {
    const TRect r = OrientRectangle(rect);
    canvas->ClipRectangle(r);
    const int w = r.Width(), h = r.Height();
    // One ring per pixel of the longer side, but at most 255. An empty rectangle still has to
    // close the clip opened above.
    int n = Min(255, Max(w, h));
    if (n <= 0) {
        canvas->UnClipRectangle();
        return;
    }
    // The growth of the ring radii per step, chosen so that ring n fills the rectangle: 200 by 100
    // gives n = 200, with steps of 0.5 and 0.25.
    const double u = 1.0 / n, sx = w * 0.5 * u, sy = h * 0.5 * u;
    // A monochrome canvas shows the rings in grey, as every other direction.
    const bool gray = canvas->GetMonochrome();
    const TColor startColor = gray ? GrayOf(FStartColor) : FStartColor;
    const TColor endColor = gray ? GrayOf(FEndColor) : FEndColor;
    const TRGB start = RGBValue(startColor), end = RGBValue(endColor);
    const bool even = FBalance == 50;
    // With an even balance this is the change per ring, multiplied by k; otherwise it is the whole
    // difference, multiplied by a curve value between 0 and 1.
    const double dr = even ? double(end.Red - start.Red) / n : end.Red - start.Red;
    const double dg = even ? double(end.Green - start.Green) / n : end.Green - start.Green;
    const double db = even ? double(end.Blue - start.Blue) / n : end.Blue - start.Blue;

    TPen* pen = canvas->Pen();
    TBrush* brush = canvas->Brush();
    const TPenStyle penStyle = pen->Style();
    const TColor brushColor = brush->Color();
    try {
        pen->SetStyle(psClear);
        brush->SetColor(endColor);
        // The rings are ellipses, so the corners beyond the largest one need the end colour first.
        canvas->FillRect(r);
        if (w % 2 != 0 || h % 2 != 0) --n;
        const double cx = FRadialX + 1 + (r.Left + r.Right) * 0.5, cy = FRadialY + 1 + (r.Top + r.Bottom) * 0.5;
        // From the outermost ring inwards: each one covers the middle of the last and leaves a
        // thin edge of it visible.
        for (int k = n; k >= 0; --k) {
            double x = k;
            if (!even) x = std::pow(static_cast<double>(k + 1) / (n + 1), FBalance * 0.015 + 0.5);
            brush->SetColor(FromChannels(start.Red + static_cast<int>(Round(x * dr)),
                                         start.Green + static_cast<int>(Round(x * dg)),
                                         start.Blue + static_cast<int>(Round(x * db))));
            canvas->Ellipse(RoundToInt(cx - k * sx), RoundToInt(cy - k * sy), RoundToInt(cx + k * sx),
                            RoundToInt(cy + k * sy));
        }
    } catch (...) {
        // A failed drawing must not leave the clip, pen or brush changed, so the clean-up at the
        // end is repeated here before the exception goes on.
        pen->SetStyle(penStyle);
        brush->SetColor(brushColor);
        canvas->UnClipRectangle();
        throw;
    }
    pen->SetStyle(penStyle);
    brush->SetColor(brushColor);
    canvas->UnClipRectangle();
}

// ---------------------------------------------------------------------------
// Shadow drawing.

bool TPlotShadow::PrepareCanvas(TCanvas3D* canvas, const TRect& rect, int z) {
    // With no colour or no size there is nothing to draw. The answer false comes before the canvas
    // is touched, and the callers return without FinishBlending.
    if (FColor == clNone || (FHorizSize == 0 && FVertSize == 0)) return false;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(FColor);
    canvas->Pen()->SetStyle(psClear);
    if (FTransparency > 0) {
        const TRect moved(rect.Left + FHorizSize, rect.Top + FVertSize, rect.Right + FHorizSize,
                          rect.Bottom + FVertSize);
        // The blend has to copy the background before the shadow is drawn, over the rectangle as
        // the shadow will lie and as the view projects it.
        FBlend = canvas->BeginBlending(canvas->RectFromRectZ(moved, z), FTransparency);
    }
    return true;
}

void TPlotShadow::FinishBlending(TPlotCanvas* canvas) {
    // Cleared after use, so a later drawing cannot end the same blend twice.
    if (FTransparency > 0 && FBlend) {
        canvas->EndBlending(FBlend);
        FBlend = nullptr;
    }
}

void TPlotShadow::Draw(TCanvas3D* canvas, const TRect& rect, int z) {
    if (!PrepareCanvas(canvas, rect, z)) return;
    const int h = FHorizSize, v = FVertSize;
    const bool in3D = canvas->RotationDisabled() == 0;
    const TRect& r = rect;
    if (FSmooth && Size() > 1) {
        TPen* pen = canvas->Pen();
        pen->SetStyle(psSolid);
        const TRGB c = RGBValue(FColor);
        // The distance from the colour's mean to white, shared out over the lines. A mean of 195
        // leaves 60, so a shadow 4 deep brightens by 15 a line and fades towards the background.
        const double fade = 255 - (c.Red + c.Green + c.Blue) / 3.0;
        if (v > 0) {
            pen->SetColor(FColor);
            const Byte step = static_cast<Byte>(EnsureRange(static_cast<int>(Round(fade / v)), 0, 255));
            for (int k = 1; k <= v; ++k) {
                // Each line reaches one pixel further right than the one before, so its end forms
                // a slanted corner with the strip on the right.
                const int y = r.Bottom + k - 1, x0 = r.Left + h, x1 = r.Right + h + k - v - 1;
                if (in3D) canvas->HorizLine3D(x0, x1, y, z);
                else canvas->DoHorizLine(x0, x1, y);
                pen->SetColor(ApplyBright(pen->Color(), step));
            }
        }
        if (h > 0) {
            // Starts again from the full colour, because the strip above has left the pen faded.
            pen->SetColor(FColor);
            const Byte step = static_cast<Byte>(EnsureRange(static_cast<int>(Round(fade / h)), 0, 255));
            for (int k = 1; k <= h; ++k) {
                const int x = r.Right + k - 1, y0 = r.Top + v, y1 = r.Bottom + v + k - h - 1;
                const int px = r.Right + k - 2, py = r.Bottom + v + k - h - 2;
                if (in3D) {
                    canvas->VertLine3D(x, y0, y1, z);
                    canvas->SetPixel3D(px, py, z, pen->Color());
                } else {
                    canvas->DoVertLine(x, y0, y1);
                    canvas->SetPixel(px, py, pen->Color());
                }
                pen->SetColor(ApplyBright(pen->Color(), step));
            }
        }
    } else if (in3D) {
        // Only the two strips that stick out below and to the right are drawn; the object itself
        // covers the rest.
        canvas->RectangleWithZ(TRect(r.Left + h, r.Bottom, r.Right + h, r.Bottom + v), z);
        canvas->RectangleWithZ(TRect(r.Right, r.Top + v, r.Right + h, r.Bottom + v), z);
    } else {
        if (v != 0) {
            // A positive size puts the strip below the rectangle and a negative one above it. The
            // added pixel makes up for the clear pen, with which GDI draws a rectangle one
            // smaller.
            if (v >= 1) canvas->Rectangle(r.Left + h, r.Bottom, r.Right + h, r.Bottom + 1 + v);
            else canvas->Rectangle(r.Left + h, r.Top + 1, r.Right + h, r.Top + v);
        }
        if (h != 0) {
            if (h >= 1) canvas->Rectangle(r.Right, r.Top + v, r.Right + 1 + h, r.Bottom + v + 1);
            else canvas->Rectangle(r.Left + 1, r.Top + v, r.Left + h, r.Bottom + v + 1);
        }
    }
    FinishBlending(canvas);
}

void TPlotShadow::DrawEllipse(TCanvas3D* canvas, const TRect& rect, int z) {
    if (!PrepareCanvas(canvas, rect, z)) return;
    const TRect moved(rect.Left + FHorizSize, rect.Top + FVertSize, rect.Right + FHorizSize, rect.Bottom + FVertSize);
    if (FSmooth) {
        const TRect projected = canvas->CalcRect3D(moved, z);
        // The gradient fills a whole rectangle, so the ellipse is clipped out first. DrawRadial
        // sets a clip of its own inside this one, which the clip stack allows.
        canvas->ClipEllipse(projected, false);
        TCustomPlotGradient gradient;
        gradient.SetDirection(gdRadial);
        // Runs from a darkened centre to a brightened rim, which makes the edge of the shadow look
        // soft.
        gradient.SetStartColor(ApplyDark(FColor, 128));
        gradient.SetEndColor(ApplyBright(FColor, 32));
        gradient.DrawRadial(canvas, projected);
        canvas->UnClipRectangle();
    } else {
        canvas->EllipseWithZ(moved.Left, moved.Top, moved.Right, moved.Bottom, z);
    }
    FinishBlending(canvas);
}

// ---------------------------------------------------------------------------
// Ellipses and pie angles shared by every 3D canvas.

void TCanvas3D::RotatedEllipse(int left, int top, int right, int bottom, int z, double angle) {
    constexpr int ringPoints = 64;
    // The centre and radii keep their halves, so an ellipse of odd size is not pushed to one side;
    // rounding waits until the ring points are turned.
    const double cx = (left + right) * 0.5, cy = (top + bottom) * 0.5;
    const double rx = cx - left, ry = cy - top;
    const double a = angle * PlotPiStep, sa = std::sin(a), ca = std::cos(a);
    TPointArray ring(ringPoints);
    for (int i = 0; i < ringPoints; ++i) {
        const double t = i * 2 * M_PI / (ringPoints - 1);
        const double st = std::sin(t), ct = std::cos(t);
        // Turns each point about the centre by an angle in degrees. At 90 the horizontal radius
        // takes the vertical direction and the other way round.
        ring[i] = TPoint(static_cast<int>(Round(ca * rx * st + sa * ry * ct + cx)),
                         static_cast<int>(Round(-sa * rx * st + ca * ry * ct + cy)));
    }
    if (Brush()->Style() != bsClear) {
        const TPenStyle style = Pen()->Style();
        // As in EllipseWithZ, the triangles are filled without a pen and the outline is drawn
        // afterwards.
        Pen()->SetStyle(psClear);
        const TPoint centre(static_cast<int>(Round(cx)), static_cast<int>(Round(cy)));
        for (int i = 0; i + 1 < ringPoints; ++i) PolygonWithZ(TPointArray{centre, ring[i], ring[i + 1]}, z);
        Pen()->SetStyle(style);
    }
    if (Pen()->Style() != psClear) Polyline(ring, z);
}

void TCanvas3D::StretchDraw(const TRect& r, TGraphic* graphic, int z) {
    if (!graphic || graphic->Empty()) return;
    // Each pixel of the picture becomes a small polygon; a visible pen would draw a grid over it.
    Pen()->SetStyle(psClear);
    // Only a 24-bit bitmap is read pixel by pixel; anything else is copied into one.
    std::unique_ptr<TBitmap> copy(new TBitmap);
    // A transparent bitmap leaves its pixels of the transparent colour unpainted.
    int transparent = -1;
    // Bitmaps are copied directly, with their transparent colour noted; other graphics are drawn
    // into the copy. The value -1 matches no pixel, as colours here run from 0 to 0xFFFFFF.
    if (auto* bitmap = dynamic_cast<TBitmap*>(graphic)) {
        copy->Assign(bitmap);
        if (bitmap->Transparent() && bitmap->TransparentColor() != clDefault)
            transparent = static_cast<int>(ColorToRGB(bitmap->TransparentColor()) & 0xFFFFFF);
    } else {
        copy->SetSize(graphic->Width(), graphic->Height());
        copy->Canvas()->Draw(0, 0, graphic);
    }
    copy->SetPixelFormat(pf24bit);
    const int w = copy->Width(), h = copy->Height();
    const double rw = r.Right - r.Left, rh = r.Bottom - r.Top;
    int top = r.Top;
    for (int row = 0; row < h; ++row) {
        // The edge is computed from the whole height and the next row starts on it, so no gaps or
        // overlaps arise: 10 pixels over 3 rows end at 3, 7 and 10. Columns work the same way.
        const int bottom = static_cast<int>(Round((row + 1) * rh / h)) + r.Top;
        const auto* line = static_cast<const unsigned char*>(copy->ScanLine(row));
        int left = r.Left;
        for (int col = 0; col < w; ++col) {
            const int right = static_cast<int>(Round((col + 1) * rw / w)) + r.Left;
            const unsigned char* px = line + col * 3;
            // The bytes lie as blue, green, red and are put back in the order RGB expects.
            const int rgb = static_cast<int>(RGB(px[2], px[1], px[0]));
            if (rgb != transparent) {
                Brush()->SetColor(static_cast<TColor>(rgb));
                // All four corners are projected, so the picture turns and shrinks with the view.
                Polygon(TPointArray{Calculate3DPosition(left, top, z), Calculate3DPosition(right, top, z),
                                    Calculate3DPosition(right, bottom, z), Calculate3DPosition(left, bottom, z)});
            }
            left = right;
        }
        top = bottom;
    }
}

void TCanvas3D::CalcPieAngles(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, double& startAngle,
                              double& endAngle) {
    constexpr double degreesPerRadian = 57.29577951308232;
    const int cx = x1 + (x2 - x1) / 2, cy = y1 + (y2 - y1) / 2;
    auto degrees = [&](int x, int y) {
        // The y difference is taken upwards, so angles run counterclockwise: a point straight
        // above the centre gives 90 degrees.
        double a = std::atan2(static_cast<double>(cy - y), static_cast<double>(x - cx));
        // atan2 answers from -180 to 180 degrees; negative ones are moved up so that the result
        // lies from 0 to 360.
        if (a < 0) a += 2 * M_PI;
        return a * degreesPerRadian;
    };
    startAngle = degrees(x3, y3);
    endAngle = degrees(x4, y4);
    // An end point exactly to the right would give 0 and place the end before the start, so it
    // counts as a whole turn. A start there stays 0.
    if (endAngle == 0) endAngle = 360;
}
