// MetafileWriterTest: placeable Windows metafiles made by hand from the record
// layouts, read through their translation into enhanced records and drawn,
// checked by pixels (objects in the lowest free slot, logical units of the
// bounding box, shapes, text, a palette DIB smaller than the frame, region
// clips); written back as WMF and read again the same; malformed records
// refused.
#include "platform/gdi/MetafileWriter.h"

#include "platform/gdi/Graphics.h"
#include "support/MetafileBytes.h"

#include <gtest/gtest.h>

#include <string>

using namespace metafile_bytes;

namespace {

std::vector<std::uint8_t> Text(const char* s) { return std::vector<std::uint8_t>(s, s + std::char_traits<char>::length(s)); }

// 40 x 30 pixels: a bounding box of 400 x 300 units at 960 units per inch.
std::vector<std::uint8_t> Fixture() {
    size_t info = 0;
    std::vector<std::uint8_t> dib = Dib(2, 8, {0xFF0000, 0xFFFF00}, {{0, 1}}, &info);
    Wmf w;
    w.R(META_CREATEPENINDIRECT, {PS_SOLID, 0, 0, 0x00FF, 0x0000})        // slot 0: red pen
        .R(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0x0000, 0x00FF, 0})      // slot 1: blue brush
        .R(META_SELECTOBJECT, {0})
        .R(META_SELECTOBJECT, {1})
        .R(META_RECTANGLE, {100, 120, 20, 20})                            // pixels (2,2)-(12,10)
        .R(META_DELETEOBJECT, {0})
        .R(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0x8000, 0x0000, 0})      // slot 0 again: green brush
        .R(META_SELECTOBJECT, {0})
        .R(META_POLYGON, {3, 20, 200, 120, 200, 70, 280})
        .R(META_ESCAPE, {15, 0})                                          // skipped
        .R(META_SETBKMODE, {TRANSPARENT})
        .R(META_TEXTOUT, {2}, [] { auto t = Text("Hi"); t.push_back(150 & 0xFF); t.push_back(0); t.push_back(250 & 0xFF); t.push_back(0); return t; }())
        .R(META_DIBSTRETCHBLT, {SRCCOPY & 0xFFFF, SRCCOPY >> 16, 1, 2, 0, 0, 50, 100, 250, 0}, dib)   // pixels (0,25)-(10,30)
        .R(META_CREATEREGION, {0, 6, 0, 0, 44, 1, 2, 200, 0, 400, 100, 2, 0, 100, 200, 400, 2})     // slot 2
        .R(META_SELECTCLIPREGION, {2})
        .R(META_RECTANGLE, {301, 401, 0, 200});
    return w.File(0, 0, 400, 300, 960);
}

void ExpectFixturePixels(TMetafile& m) {
    EXPECT_EQ(m.Width(), 40);
    EXPECT_EQ(m.Height(), 30);
    TBitmap b;
    b.SetSize(40, 30);
    b.Canvas()->Draw(0, 0, &m);
    TCanvas* c = b.Canvas();
    EXPECT_EQ(c->Pixels(2, 2), clRed);      // border
    EXPECT_EQ(c->Pixels(6, 6), clBlue);     // inside
    EXPECT_EQ(c->Pixels(7, 23), clGreen);   // the polygon, brush in the freed slot
    EXPECT_EQ(c->Pixels(2, 27), clRed);     // the DIB, stretched five times
    EXPECT_EQ(c->Pixels(7, 27), clYellow);
    EXPECT_EQ(c->Pixels(12, 27), clWhite);
    EXPECT_EQ(c->Pixels(30, 5), clGreen);   // inside the region
    EXPECT_EQ(c->Pixels(30, 12), clWhite);  // clipped
    int inked = 0;
    for (int y = 15; y < 30; ++y)
        for (int x = 25; x < 40; ++x) inked += c->Pixels(x, y) != clWhite;
    EXPECT_GT(inked, 5);                    // the text
}

}  // namespace

TEST(MetafileWriter, AHandMadePlaceableMetafileIsDrawnRecordByRecord) {
    TMetafile m;
    Load(m, Fixture());
    EXPECT_FALSE(m.Enhanced);
    ExpectFixturePixels(m);

    // Written back as a Windows metafile and read again: the same picture.
    TMemoryStream ms;
    m.SaveToStream(&ms);
    const auto* p = static_cast<const std::uint8_t*>(ms.Memory());
    const std::vector<std::uint8_t> again(p, p + ms.Size());
    ASSERT_GE(again.size(), 40u);
    EXPECT_EQ(MetaGet32(again, 0), WMF_PLACEABLE_KEY);
    EXPECT_EQ(PlaceableChecksum(again.data()), MetaGet16(again, 20));
    EXPECT_EQ(size_t(MetaGet32(again, 28)) * 2, again.size() - 22);
    TMetafile back;
    Load(back, again);
    ExpectFixturePixels(back);
}

TEST(MetafileWriter, MalformedPlaceableRecordsAreRefused) {
    struct Case {
        const char* what;
        Wmf w;
    };
    std::vector<Case> cases;
    cases.push_back({"more points than the record holds", Wmf().R(META_POLYGON, {50, 1, 1, 2, 2})});
    cases.push_back({"text longer than the record", Wmf().R(META_TEXTOUT, {100}, Text("ab"))});
    cases.push_back({"a region scan of odd length", Wmf().R(META_CREATEREGION, {0, 6, 0, 0, 40, 1, 3, 0, 0, 9, 9, 3, 0, 9, 1, 2, 3, 3})});
    cases.push_back({"a record shorter than its parameters", Wmf().R(META_RECTANGLE, {1, 2})});
    cases.push_back({"a record size below the minimum", [] { Wmf w; w.body = {1, 0, 0, 0, 0x1B, 0x04}; return w; }()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMetafile m;
        try {
            Load(m, c.w.File(0, 0, 10, 10, 96));
            ADD_FAILURE() << "accepted";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Metafile is not valid", 0), 0u) << e.what();
        }
    }
}
