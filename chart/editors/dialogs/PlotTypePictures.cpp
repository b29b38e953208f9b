// PlotTypePictures: the pictures of the series and tool classes, made on
// first need and kept for the run under the class's name.
#include "chart/editors/dialogs/PlotTypePictures.h"

#include "chart/engine/Chart.h"
#include "chart/engine/PlotEngine.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Math.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The sample is drawn this many times larger than its picture, so that it
// keeps its shape when each block of pixels becomes one.
constexpr int kScale = 3;

std::vector<std::unique_ptr<TMemoryStream>>& Storage() {
    static std::vector<std::unique_ptr<TMemoryStream>> storage;
    return storage;
}

void Register(const AnsiString& Name, TBitmap* Bitmap) {
    auto stream = std::make_unique<TMemoryStream>();
    Bitmap->SaveToStream(stream.get());
    RegisterResourceBitmap(Name, stream->Memory(), static_cast<std::size_t>(stream->Size()));
    Storage().push_back(std::move(stream));
}

bool HasPicture(const AnsiString& Name) {
    try {
        TBitmap probe;
        probe.LoadFromResourceName(nullptr, Name);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

std::unique_ptr<TBitmap> WhiteBitmap(int Size) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(Size, Size);
    b->Canvas()->Brush()->SetColor(clWhite);
    b->Canvas()->FillRect(TRect(0, 0, Size, Size));
    return b;
}

// Each kScale x kScale block of Big becomes its most inked pixel (the
// farthest from white): one-pixel lines of the sample stay whole and keep
// their colour, where an average would fade them.
std::unique_ptr<TBitmap> Shrink(TBitmap* Big) {
    auto small = WhiteBitmap(PlotTypePictureSize);
    Big->SetPixelFormat(pf24bit);
    for (int y = 0; y < PlotTypePictureSize; ++y) {
        auto* out = static_cast<unsigned char*>(small->ScanLine(y));
        for (int x = 0; x < PlotTypePictureSize; ++x) {
            const unsigned char* best = nullptr;
            int bestSum = 3 * 255 + 1;
            for (int j = 0; j < kScale; ++j) {
                const auto* in = static_cast<const unsigned char*>(Big->ScanLine(y * kScale + j)) + x * kScale * 3;
                for (int i = 0; i < kScale; ++i, in += 3)
                    if (const int sum = in[0] + in[1] + in[2]; sum < bestSum) {
                        bestSum = sum;
                        best = in;
                    }
            }
            for (int k = 0; k < 3; ++k) out[x * 3 + k] = best[k];
        }
    }
    return small;
}

// The gallery's sample of the series class in a bare two-dimensional chart.
std::unique_ptr<TBitmap> SeriesPicture(TClass SeriesClass) {
    const TPlotSeriesType* type = nullptr;
    for (int i = 0; PlotSeriesTypes && i < PlotSeriesTypes->Count(); ++i) {
        const TPlotSeriesType* t = PlotSeriesTypes->Get(i);
        if (t->SeriesClass != SeriesClass) continue;
        if (!type || (type->FunctionClass && !t->FunctionClass)) type = t;
    }
    const int big = PlotTypePictureSize * kScale;
    TChart chart(nullptr);
    chart.SetBounds(0, 0, big, big);
    chart.SetColor(clWhite);
    chart.Legend()->SetVisible(false);
    chart.Title()->SetVisible(false);
    chart.SetAxisVisible(false);
    chart.SetView3D(false);
    chart.SetView3DWalls(false);
    chart.Frame()->SetVisible(false);
    chart.SetBevelOuter(bvNone);
    for (int k = 0; k < 4; ++k) chart.SetMargin(k, 2);
    const int count = type ? std::max(1, type->NumGallerySeries) : 1;
    for (int i = 0; i < count; ++i) CreateNewSeries(&chart, &chart, SeriesClass);
    for (int i = 0; i < chart.SeriesCount(); ++i) chart.Series(i)->PrepareForGallery(true);
    if (chart.SeriesCount() > 0) chart.Series(0)->GalleryChanged3D(false);
    std::unique_ptr<TBitmap> drawn(chart.PlotCreateBitmap(clWhite, TRect(0, 0, big, big), pf24bit));
    return Shrink(drawn.get());
}

// A tool's family sign: a cursor over a line for series tools, an axis with
// ticks for axis tools, a framed chart for the others.
std::unique_ptr<TBitmap> ToolPicture(TObject* Tool) {
    auto b = WhiteBitmap(PlotTypePictureSize);
    TCanvas* c = b->Canvas();
    c->Pen()->SetColor(clBlack);
    if (dynamic_cast<TPlotCustomToolSeries*>(Tool)) {
        c->Pen()->SetColor(static_cast<TColor>(0x0000C0));
        c->Polyline({TPoint(1, 12), TPoint(5, 7), TPoint(9, 10), TPoint(14, 3)});
        c->Pen()->SetColor(static_cast<TColor>(0x800000));
        c->MoveTo(9, 1);
        c->LineTo(9, 15);
        c->MoveTo(2, 10);
        c->LineTo(15, 10);
    } else if (dynamic_cast<TPlotCustomToolAxis*>(Tool)) {
        c->MoveTo(3, 1);
        c->LineTo(3, 13);
        c->LineTo(15, 13);
        for (int t = 5; t < 15; t += 3) {
            c->MoveTo(t, 13);
            c->LineTo(t, 15);
            c->MoveTo(1, t - 3);
            c->LineTo(3, t - 3);
        }
        c->Pen()->SetColor(static_cast<TColor>(0x0000C0));
        c->MoveTo(5, 10);
        c->LineTo(13, 4);
    } else {
        c->Brush()->SetColor(static_cast<TColor>(0xF0E0C0));
        c->Rectangle(1, 2, 15, 14);
        c->Brush()->SetColor(static_cast<TColor>(0x00A000));
        c->Rectangle(4, 8, 7, 14);
        c->Brush()->SetColor(static_cast<TColor>(0x0000C0));
        c->Rectangle(9, 5, 12, 14);
    }
    return b;
}

}  // namespace

void PlotEnsureTypePicture(TObject* Element) {
    if (!Element) return;
    static std::set<std::string> done;
    const AnsiString name = Element->ClassName();
    if (!done.insert(name.c_str()).second || HasPicture(name)) return;
    std::unique_ptr<TBitmap> picture;
    try {
        if (dynamic_cast<TChartSeries*>(Element)) {
            // The sample's random values from a seed of the class's own: a
            // class looks the same in every run, and unlike its relatives;
            // the program's own random sequence goes on undisturbed.
            const std::uint32_t seed = GetRandSeed();
            std::uint32_t own = 0x4170;
            for (const char* c = name.c_str(); *c; ++c) own = own * 31 + static_cast<unsigned char>(*c);
            SetRandSeed(own);
            try {
                picture = SeriesPicture(Element->ClassType());
            } catch (...) {
                SetRandSeed(seed);
                throw;
            }
            SetRandSeed(seed);
        }
        else if (dynamic_cast<TPlotCustomTool*>(Element)) picture = ToolPicture(Element);
    } catch (const Exception&) {
        picture.reset();   // a sample that cannot be drawn leaves the class without a picture
    }
    if (picture) Register(name, picture.get());
}
