// MetafileTest: recordings written as enhanced metafiles (header, record
// order, end record) and placeable Windows metafiles (key, checksum), read
// back, and replayed at any scale like the drawing they recorded.
#include "platform/gdi/MetafileWriter.h"

#include "platform/win/Clipbrd.h"
#include "platform/rtl/Files.h"
#include "platform/gdi/Graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& v, size_t at) {
    return std::uint32_t(v[at]) | std::uint32_t(v[at + 1]) << 8 | std::uint32_t(v[at + 2]) << 16 | std::uint32_t(v[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& v, size_t at) { return static_cast<std::uint16_t>(v[at] | v[at + 1] << 8); }

// A small figure: a framed box, a circle, a diagonal and a word.
void DrawFigure(TCanvas* c) {
    c->Pen()->SetColor(clNavy);
    c->Brush()->SetColor(clYellow);
    c->Rectangle(2, 2, 18, 12);
    c->Brush()->SetColor(clRed);
    c->Ellipse(10, 6, 22, 16);
    c->Pen()->SetColor(clGreen);
    c->MoveTo(0, 15);
    c->LineTo(23, 0);
    c->Brush()->SetStyle(bsClear);
    c->TextOut(1, 1, "Ab");
}

void Record(TMetafile& mf, int w, int h) {
    mf.SetWidth(w);
    mf.SetHeight(h);
    TMetafileCanvas mc(&mf, nullptr);
    DrawFigure(&mc);
}

std::vector<std::uint8_t> Saved(TMetafile& mf) {
    TMemoryStream ms;
    mf.SaveToStream(&ms);
    const auto* p = static_cast<const std::uint8_t*>(ms.Memory());
    return std::vector<std::uint8_t>(p, p + ms.Size());
}

struct TempDir {
    TempDir() {
        char tmpl[] = "/tmp/kwmetaXXXXXX";
        if (mkdtemp(tmpl)) path = AnsiString(tmpl) + "/";
    }
    ~TempDir() { std::system(("rm -rf " + path.str()).c_str()); }
    AnsiString path;
};

}  // namespace

TEST(Metafile, RecordingIsAnEnhancedMetafileOfDrawingRecordsThatReplaysLikeTheDirectDrawing) {
    TMetafile mf;
    Record(mf, 24, 16);
    const std::vector<std::uint8_t> f = Saved(mf);
    ASSERT_GE(f.size(), 108u);
    EXPECT_EQ(U32(f, 0), EMR_HEADER);
    EXPECT_EQ(U32(f, 4), 108u);
    EXPECT_EQ(U32(f, 16), 23u);   // bounds, inclusive
    EXPECT_EQ(U32(f, 20), 15u);
    EXPECT_EQ(U32(f, 32), std::uint32_t(PixelsToHiMetric(24)));   // frame in 0.01 mm
    EXPECT_EQ(U32(f, 36), std::uint32_t(PixelsToHiMetric(16)));
    EXPECT_EQ(U32(f, 40), ENHMETA_SIGNATURE);
    EXPECT_EQ(U32(f, 48), f.size());
    // Records in order, each size within the file, the end record last.
    std::vector<std::uint32_t> types;
    for (size_t at = 0; at < f.size();) {
        const std::uint32_t size = U32(f, at + 4);
        ASSERT_GE(size, 8u);
        ASSERT_LE(at + size, f.size());
        types.push_back(U32(f, at));
        at += size;
    }
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types.front(), EMR_HEADER);
    EXPECT_EQ(types.back(), EMR_EOF);
    auto has = [&](std::uint32_t t) { return std::count(types.begin(), types.end(), t) > 0; };
    for (std::uint32_t t : {EMR_CREATEPEN, EMR_CREATEBRUSHINDIRECT, EMR_EXTCREATEFONTINDIRECTW, EMR_SELECTOBJECT,
                            EMR_RECTANGLE, EMR_ELLIPSE, EMR_MOVETOEX, EMR_LINETO, EMR_SETBKMODE, EMR_EXTTEXTOUTA})
        EXPECT_TRUE(has(t)) << t;
    EXPECT_FALSE(has(EMR_STRETCHDIBITS));   // drawing records, not a picture of the pixels
    EXPECT_EQ(U32(f, 52), types.size());
    EXPECT_EQ(U32(f, f.size() - 4), 20u);   // the end record's own size, last

    // Read back, then replayed: pixel for pixel the drawing made directly.
    TMemoryStream ms;
    ms.WriteBuffer(f.data(), static_cast<int>(f.size()));
    ms.SetPosition(0);
    TMetafile back;
    back.LoadFromStream(&ms);
    EXPECT_EQ(back.Width(), 24);
    EXPECT_EQ(back.Height(), 16);
    TBitmap direct, replay;
    direct.SetSize(24, 16);
    DrawFigure(direct.Canvas());
    replay.SetSize(24, 16);
    replay.Canvas()->Draw(0, 0, &back);
    int differences = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) differences += replay.Canvas()->Pixels(x, y) != direct.Canvas()->Pixels(x, y);
    EXPECT_EQ(differences, 0);
    EXPECT_NE(direct.Canvas()->Pixels(5, 8), clWhite);   // the figure is really there
}

TEST(Metafile, WmfFilesArePlaceableWithKeyAndChecksumAndReadBack) {
    TempDir dir;
    ASSERT_FALSE(dir.path.IsEmpty());
    TMetafile mf;
    Record(mf, 24, 16);
    mf.SaveToFile(dir.path + "figure.WMF");
    EXPECT_TRUE(mf.Enhanced);   // the extension chose the format for this save only
    int err = 0;
    auto raw = ReadFileBytes(dir.path + "figure.WMF", &err);
    ASSERT_TRUE(raw);
    const std::vector<std::uint8_t> f(raw->begin(), raw->end());
    ASSERT_GE(f.size(), 40u);
    EXPECT_EQ((std::vector<std::uint8_t>(f.begin(), f.begin() + 4)), (std::vector<std::uint8_t>{0xD7, 0xCD, 0xC6, 0x9A}));
    std::uint16_t x = 0;
    for (int i = 0; i < 10; ++i) x ^= U16(f, 2 * size_t(i));
    EXPECT_EQ(U16(f, 20), x);
    EXPECT_EQ(U16(f, 10), 24);   // bounding box right, bottom
    EXPECT_EQ(U16(f, 12), 16);
    EXPECT_EQ(U16(f, 22), 1);     // metafile header: in memory, 9 words, version 3
    EXPECT_EQ(U16(f, 24), 9);
    EXPECT_EQ(U16(f, 26), 0x0300);
    EXPECT_EQ(U32(f, 28) * 2, f.size() - 22);
    std::vector<std::uint16_t> functions;
    for (size_t at = 22 + 18; at + 6 <= f.size();) {
        const size_t size = size_t(U32(f, at)) * 2;
        ASSERT_GE(size, 6u);
        functions.push_back(U16(f, at + 4));
        at += size;
    }
    ASSERT_GE(functions.size(), 3u);
    EXPECT_EQ(functions[0], META_SETWINDOWORG);
    EXPECT_EQ(functions[1], META_SETWINDOWEXT);
    EXPECT_EQ(functions.back(), META_EOF);
    for (std::uint16_t fn : {META_CREATEPENINDIRECT, META_CREATEBRUSHINDIRECT, META_CREATEFONTINDIRECT, META_SELECTOBJECT,
                             META_RECTANGLE, META_ELLIPSE, META_MOVETO, META_LINETO, META_EXTTEXTOUT})
        EXPECT_NE(std::count(functions.begin(), functions.end(), fn), 0) << fn;

    TPicture pic;
    pic.LoadFromFile(dir.path + "figure.WMF");
    auto* back = dynamic_cast<TMetafile*>(pic.Graphic());
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->Enhanced);
    TBitmap direct, replay;
    direct.SetSize(24, 16);
    DrawFigure(direct.Canvas());
    replay.SetSize(24, 16);
    replay.Canvas()->Draw(0, 0, back);
    for (int y = 0; y < 16; ++y)
        for (int x2 = 0; x2 < 24; ++x2) ASSERT_EQ(replay.Canvas()->Pixels(x2, y), direct.Canvas()->Pixels(x2, y)) << x2 << "," << y;
}

TEST(Metafile, DamagedAndTruncatedFilesAreRefused) {
    TMetafile mf;
    Record(mf, 8, 6);
    const std::vector<std::uint8_t> emf = Saved(mf);
    mf.Enhanced = false;
    const std::vector<std::uint8_t> wmf = Saved(mf);
    auto put32 = [](std::vector<std::uint8_t>& v, size_t at, std::uint32_t x) {
        for (int i = 0; i < 4; ++i) v[at + size_t(i)] = static_cast<std::uint8_t>(x >> (8 * i));
    };
    std::vector<std::uint8_t> badChecksum = wmf;
    badChecksum[20] ^= 1;
    // Cut anywhere, as a full disk or a killed copy leaves it.
    const std::vector<std::uint8_t> emfCut(emf.begin(), emf.begin() + 150);
    const std::vector<std::uint8_t> wmfCut(wmf.begin(), wmf.begin() + static_cast<long>(wmf.size()) / 2);
    // Cut just before the end record, with the declared size made to agree.
    ASSERT_EQ(emf[emf.size() - 20], 14) << "the last record is the end record";
    std::vector<std::uint8_t> emfNoEnd(emf.begin(), emf.end() - 20);
    put32(emfNoEnd, 48, static_cast<std::uint32_t>(emfNoEnd.size()));
    ASSERT_EQ(wmf[wmf.size() - 6], 3) << "the last record is the three-word end record";
    std::vector<std::uint8_t> wmfNoEnd(wmf.begin(), wmf.end() - 6);
    put32(wmfNoEnd, 22 + 6, static_cast<std::uint32_t>((wmfNoEnd.size() - 22) / 2));
    // A last record that runs past the end, the declared size made to agree.
    std::vector<std::uint8_t> emfLong = emfNoEnd;
    emfLong.insert(emfLong.end(), {14, 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0});
    put32(emfLong, 48, static_cast<std::uint32_t>(emfLong.size()));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    for (const Case& c : std::vector<Case>{{"text", {'h', 'e', 'l', 'l', 'o'}, "not valid"},
                                           {"nothing", {}, "not valid"},
                                           {"bad checksum", badChecksum, "checksum"},
                                           {"enhanced, cut short", emfCut, "cut short"},
                                           {"enhanced, no end record", emfNoEnd, "end record is missing"},
                                           {"enhanced, last record past the end", emfLong, "cut short in the record"},
                                           {"placeable, cut short", wmfCut, "cut short"},
                                           {"placeable, no end record", wmfNoEnd, "end record is missing"}}) {
        SCOPED_TRACE(c.what);
        TMemoryStream ms;
        if (!c.bytes.empty()) ms.WriteBuffer(c.bytes.data(), static_cast<int>(c.bytes.size()));
        ms.SetPosition(0);
        TMetafile m;
        try {
            m.LoadFromStream(&ms);
            ADD_FAILURE() << "loaded";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(std::string(e.Message.c_str()).find(c.reason), std::string::npos) << e.Message.c_str();
        }
        EXPECT_TRUE(m.Empty());
    }
    // The whole files still load.
    for (const auto* bytes : {&emf, &wmf}) {
        TMemoryStream ms;
        ms.WriteBuffer(bytes->data(), static_cast<int>(bytes->size()));
        ms.SetPosition(0);
        TMetafile m;
        m.LoadFromStream(&ms);
        EXPECT_EQ(m.Width(), 8);
    }
}

TEST(Metafile, OnTheClipboardItTravelsAsEnhancedMetafileBytesAndAnImage) {
    UseInProcessClipboard(true);
    TMetafile mf;
    Record(mf, 24, 16);
    mf.Enhanced = false;   // still enhanced bytes on the clipboard
    Clipboard()->Assign(&mf);
    const std::string emf = ClipboardMimeData(kClipboardEmfMime);
    EXPECT_EQ(emf, std::string(mf.Data().begin(), mf.Data().end()));
    EXPECT_EQ(ClipboardMimeData(kClipboardImageMime).substr(0, 4), std::string("\x89PNG"));
    EXPECT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));

    TBitmap direct;
    direct.SetSize(24, 16);
    DrawFigure(direct.Canvas());
    TBitmap image;
    Clipboard()->AssignTo(&image);   // the rendering
    ASSERT_EQ(image.Width(), 24);
    EXPECT_EQ(image.Canvas()->Pixels(5, 8), direct.Canvas()->Pixels(5, 8));
    TPicture pic;
    Clipboard()->AssignTo(&pic);     // a picture takes the metafile itself
    ASSERT_NE(dynamic_cast<TMetafile*>(pic.Graphic()), nullptr);
    EXPECT_EQ(pic.Metafile()->Data(), mf.Data());
    UseInProcessClipboard(false);
}

namespace {
std::vector<std::uint8_t> FromHex(const char* hex) {
    std::vector<std::uint8_t> v;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) v.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex + i, 2), nullptr, 16)));
    return v;
}
}  // namespace

// Placeable files from outside: one with no picture record of its own size
// once crashed the reader, one with right < left made it allocate without end.
TEST(Metafile, PlaceableFilesWithoutAPictureOrWithAnInvertedBoxAreHandledSafely) {
    {
        TMemoryStream ms;
        const auto f = FromHex("d7cdc69a000000000000030002006000000000007057010000000000000000000000000000000000");
        ms.WriteBuffer(f.data(), static_cast<int>(f.size()));
        ms.SetPosition(0);
        TMetafile m;
        // 3 x 2 units at 96 per inch, but no record at all, not even the end
        // record: what is left of a torn file, refused.
        try {
            m.LoadFromStream(&ms);
            FAIL() << "a metafile without its end record was accepted";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(std::string(e.what()).find("end record"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(m.Empty());
    }
    {
        TMemoryStream ms;
        const auto f = FromHex("d7cdc69a000000000000ffff4000600000000000cea80100090000030c0000000000030000000000030000000000");
        ms.WriteBuffer(f.data(), static_cast<int>(f.size()));
        ms.SetPosition(0);
        TMetafile m;
        try {
            m.LoadFromStream(&ms);
            FAIL() << "an inverted bounding box was accepted";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(std::string(e.what()).find("bounding box"), std::string::npos) << e.what();
        }
    }
}

// The most negative height a header can hold is refused, not negated.
TEST(Metafile, AnEnhancedMetafileWithTheMostNegativeDibHeightIsNotNegated) {
    TMetafile mf;
    Record(mf, 4, 3);
    std::vector<std::uint8_t> f = Saved(mf);
    // Every DIB header in the file gets height INT_MIN.
    for (size_t at = 0; at + 8 <= f.size();) {
        const std::uint32_t type = U32(f, at), size = U32(f, at + 4);
        if (size < 8 || at + size > f.size()) break;
        if (type == EMR_STRETCHDIBITS) {
            const size_t info = at + U32(f, at + 48);
            f[info + 8] = 0; f[info + 9] = 0; f[info + 10] = 0; f[info + 11] = 0x80;
        }
        at += size;
    }
    TMemoryStream ms;
    ms.WriteBuffer(f.data(), static_cast<int>(f.size()));
    ms.SetPosition(0);
    TMetafile m;
    m.LoadFromStream(&ms);
    TBitmap b;
    b.SetSize(4, 3);
    b.Canvas()->Draw(0, 0, &m);
    EXPECT_EQ(b.Canvas()->Pixels(1, 1), clWhite);
}

// A pasted enhanced metafile goes through the same checks as a file: a
// malformed one is refused, one without a usable frame takes its bounds.
TEST(Metafile, APastedEnhancedMetafileIsCheckedLikeAFile) {
    UseInProcessClipboard(true);
    std::vector<std::uint8_t> emf(108, 0);
    auto put = [&](size_t at, std::uint32_t v) { for (int i = 0; i < 4; ++i) emf[at + size_t(i)] = static_cast<std::uint8_t>(v >> (8 * i)); };
    put(0, EMR_HEADER); put(4, 108);
    put(8, 0); put(12, 0); put(16, 9); put(20, 4);                      // bounds: 10 x 5 pixels
    put(24, 500); put(28, 0); put(32, 100); put(36, 300);               // frame: right < left
    put(40, ENHMETA_SIGNATURE); put(44, 0x10000); put(48, 128); put(52, 2);
    put(72, 1920); put(76, 1440); put(80, 508); put(84, 381);
    std::vector<std::uint8_t> eof{14, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 20, 0, 0, 0};
    emf.insert(emf.end(), eof.begin(), eof.end());
    SetClipboardEnhMetafile(emf);
    TPicture pic;
    Clipboard()->AssignTo(&pic);
    ASSERT_NE(dynamic_cast<TMetafile*>(pic.Graphic()), nullptr);
    EXPECT_EQ(pic.Width(), 10);
    EXPECT_EQ(pic.Height(), 5);

    // A polyline claiming more points than it holds.
    std::vector<std::uint8_t> bad(emf.begin(), emf.begin() + 108);
    std::vector<std::uint8_t> line{4, 0, 0, 0, 36, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xE8, 3, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
    bad.insert(bad.end(), line.begin(), line.end());
    bad.insert(bad.end(), eof.begin(), eof.end());
    SetClipboardEnhMetafile(bad);
    TPicture none;
    EXPECT_THROW(Clipboard()->AssignTo(&none), EInvalidGraphic);
    UseInProcessClipboard(false);
}
