// PictureTest: the picture holder's registry of file formats (class by
// extension, filters, custom classes) and the "Data" property that keeps
// bitmaps and pictures in form files.
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/Files.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// A picture format of the program's own: a few bytes, drawn as one colour.
class TTestPlotGraphic : public TGraphic {
    KW_CLASS(TTestPlotGraphic, TGraphic)
public:
    bool Empty() const override { return FBytes.empty(); }
    int Width() const override { return 3; }
    int Height() const override { return 2; }
    // The size stays 3 x 2 whatever is set or loaded, so the test can expect those numbers from a
    // bitmap made out of this graphic.
    void SetWidth(int) override {}
    void SetHeight(int) override {}
    void LoadFromStream(TStream* Stream) override {
        // Takes what lies between the stream's position and its end: "plot-bytes" read from
        // position 0 gives ten bytes. With nothing left, FBytes becomes empty, the read is skipped
        // and Empty() turns true.
        FBytes.assign(static_cast<size_t>(Stream->Size() - Stream->Position()), '\0');
        if (!FBytes.empty()) Stream->ReadBuffer(FBytes.data(), static_cast<int>(FBytes.size()));
    }
    void SaveToStream(TStream* Stream) override { Stream->WriteBuffer(FBytes.data(), static_cast<int>(FBytes.size())); }
    void Draw(TCanvas* ACanvas, const TRect& R) override {
        ACanvas->Brush()->SetColor(clBlue);
        ACanvas->FillRect(R);
    }
    std::string FBytes;
};
KW_IMPLEMENT_CLASS(TTestPlotGraphic)
void TTestPlotGraphic::DescribeClass(TClassBuilder<TTestPlotGraphic>&) {}

// A component keeping a bitmap and a picture, as buttons and images do.
class TPictureHolder : public TComponent {
    KW_CLASS(TPictureHolder, TComponent)
public:
    explicit TPictureHolder(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    TBitmap* Glyph() const { return FGlyph.get(); }
    TPicture* Picture() const { return FPicture.get(); }
    // Both objects exist from construction on and belong to the holder, so the raw pointers from
    // the getters can be filled in place while the holder lives.
    std::unique_ptr<TBitmap> FGlyph = std::make_unique<TBitmap>();
    std::unique_ptr<TPicture> FPicture = std::make_unique<TPicture>();
};
KW_IMPLEMENT_CLASS(TPictureHolder)
void TPictureHolder::DescribeClass(TClassBuilder<TPictureHolder>& c) {
    // The names given here are the prefixes the tests look for in the written form, "Glyph.Data"
    // and "Picture.Data". With a getter and no setter, a read has to fill the object the holder
    // already has.
    c.Property("Glyph", &TPictureHolder::Glyph);
    c.Property("Picture", &TPictureHolder::Picture);
}

struct TempDir {
    TempDir() {
        // mkdtemp writes the chosen name over the X's, so the template has to be a writable array.
        // If it fails, path stays empty, which the test checks before using it; the added slash
        // lets file names be appended directly.
        char tmpl[] = "/tmp/kwpicXXXXXX";
        if (mkdtemp(tmpl)) path = AnsiString(tmpl) + "/";
    }
    ~TempDir() { std::system(("rm -rf " + path.str()).c_str()); }
    AnsiString path;
};

std::string WriteForm(TComponent* root) {
    TMemoryStream s;
    {
        // The inner scope destroys the writer before the bytes are copied out, so anything its
        // destructor still writes is part of the result.
        TWriter w(&s);
        w.WriteRootComponent(root);
    }
    return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

void ReadForm(const std::string& bytes, TComponent* root) {
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    // Writing left the position at the end; without going back to 0 the reader would start after
    // the last byte.
    s.SetPosition(0);
    TReader r(&s);
    r.ReadRootComponent(root);
}

// Reads four bytes, lowest first: 46 00 00 00 in hex gives 70. The cast through uint8_t matters
// where char is signed, since a byte of F0 would otherwise be widened to FFFFFFF0 and spoil the
// upper bytes. The caller must make sure that at + 3 is inside the string.
std::uint32_t U32At(const std::string& s, size_t at) {
    return std::uint32_t(std::uint8_t(s[at])) | std::uint32_t(std::uint8_t(s[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(s[at + 2])) << 16 | std::uint32_t(std::uint8_t(s[at + 3])) << 24;
}

}  // namespace

TEST(Picture, ClassIsChosenByExtensionIgnoringCaseAndCustomFormatsComeAndGo) {
    TempDir dir;
    ASSERT_FALSE(dir.path.IsEmpty());
    TBitmap b;
    b.SetSize(5, 3);
    b.Canvas()->SetPixels(1, 1, clRed);
    b.SaveToFile(dir.path + "shot.BMP");

    // Declared before the picture, so it is destroyed after it and the handler's target outlives
    // the object that calls it.
    struct Counter : TObject {
        void Changed(TObject*) { ++count; }
        int count = 0;
    } changes;
    TPicture pic;
    pic.OnChange = TNotifyEvent(&changes, &Counter::Changed);
    pic.LoadFromFile(dir.path + "shot.BMP");
    ASSERT_NE(dynamic_cast<TBitmap*>(pic.Graphic()), nullptr);
    EXPECT_EQ(pic.Bitmap()->Canvas()->Pixels(1, 1), clRed);
    EXPECT_EQ(changes.count, 1);
    pic.Bitmap()->Canvas()->SetPixels(0, 0, clLime);   // a change of the graphic reaches the picture
    // Only a lower bound: the load brought the count to 1, and the pixel must add at least one
    // more, however many notifications a single change sends.
    EXPECT_GE(changes.count, 2);

    // A program format: registered, loaded by its extension, then gone again.
    SaveFileAtomically(dir.path + "chart.PlOt", "plot-bytes");
    // The same file is tried before registration, after it and after removal, so the registry
    // alone decides between refusal and loading. Its mixed-case extension also has to match the
    // lower-case "plot" registered below.
    EXPECT_THROW(pic.LoadFromFile(dir.path + "chart.PlOt"), EInvalidGraphic);
    TPicture::RegisterFileFormat("plot", "Charts", TTestPlotGraphic::StaticClass());
    pic.LoadFromFile(dir.path + "chart.PlOt");
    auto* plot = dynamic_cast<TTestPlotGraphic*>(pic.Graphic());
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->FBytes, "plot-bytes");
    EXPECT_EQ(GraphicFilter(TTestPlotGraphic::StaticClass()), "Charts (*.plot)|*.plot");
    // A non-bitmap picture becomes a bitmap of its size where one is asked for.
    TBitmap asBitmap;
    asBitmap.Assign(pic.Graphic());
    EXPECT_EQ(asBitmap.Width(), 3);
    EXPECT_EQ(asBitmap.Height(), 2);
    // (2,1) is the bottom right pixel of 3 x 2, so a blue value there shows that the drawing
    // reached the far corner.
    EXPECT_EQ(asBitmap.Canvas()->Pixels(2, 1), clBlue);
    TPicture::UnregisterGraphicClass(TTestPlotGraphic::StaticClass());
    EXPECT_THROW(pic.LoadFromFile(dir.path + "chart.PlOt"), EInvalidGraphic);
    EXPECT_EQ(GraphicFilter(TTestPlotGraphic::StaticClass()), "");
    // The extension is a known one here and it is the file that is absent, so only the base
    // exception class is asked for.
    EXPECT_THROW(pic.LoadFromFile(dir.path + "missing.bmp"), Exception);
}

TEST(Picture, FiltersListEachFormatAndAllOfThemFirst) {
    EXPECT_EQ(GraphicFilter(TMetafile::StaticClass()), "Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf");
    EXPECT_EQ(GraphicExtension(TMetafile::StaticClass()), "emf");
    EXPECT_EQ(GraphicExtension(TBitmap::StaticClass()), "bmp");
    EXPECT_EQ(GraphicFileMask(TMetafile::StaticClass()), "*.emf;*.wmf");
    const AnsiString all = GraphicFilter(TGraphic::StaticClass());
    const AnsiString mask = GraphicFileMask(TGraphic::StaticClass());
    // Compares just the start of the filter, counting characters from 1: 5 for "All (", the mask,
    // 2 for ")|", the mask again. A mask of 11 characters would make that 29. The entries of the
    // single formats come after it.
    EXPECT_EQ(all.SubString(1, 5 + mask.Length() + 2 + mask.Length()), "All (" + mask + ")|" + mask);
    for (const char* ext : {"*.bmp", "*.png", "*.jpg", "*.jpeg", "*.gif", "*.emf", "*.wmf"})
        EXPECT_GT(mask.Pos(ext), 0) << ext;
    EXPECT_GT(all.Pos("Enhanced Metafiles (*.emf)|*.emf"), 0);
    // Three formats share one class, and the lookup takes an extension with or without its dot and
    // in either case.
    for (const char* ext : {"PNG", ".Jpg", "gif"})
        EXPECT_EQ(TPicture::FindGraphicClass(ext), TBitmap::StaticClass()) << ext;
    EXPECT_EQ(TPicture::FindGraphicClass(".WMF"), TMetafile::StaticClass());
}

TEST(Picture, BitmapsAndPicturesTravelInFormFilesAsData) {
    TPictureHolder out;
    out.SetName("Holder");
    out.Glyph()->SetSize(4, 2);
    out.Glyph()->Canvas()->SetPixels(3, 1, clRed);
    // Asking the still empty picture for its bitmap gives it one to fill, so no graphic has to be
    // assigned first.
    out.Picture()->Bitmap()->SetSize(2, 2);
    out.Picture()->Bitmap()->Canvas()->SetPixels(0, 0, clBlue);
    const std::string form = WriteForm(&out);

    // "Glyph.Data": binary block = a 32-bit size, then the BMP file.
    const size_t glyph = form.find("Glyph.Data");
    ASSERT_NE(glyph, std::string::npos);
    // "Glyph.Data" has 10 characters, so this is the byte after the name. From here: the value
    // type at +0, the block's size at +1, the bitmap's size at +5 and the BMP at +9, whose own
    // size field follows "BM" at +11. For a BMP of 78 bytes the block's size is 82, as it counts
    // the inner size field too.
    const size_t block = glyph + 10;
    EXPECT_EQ(std::uint8_t(form[block]), 0x0A);   // a binary value
    const std::uint32_t blockSize = U32At(form, block + 1);
    EXPECT_EQ(U32At(form, block + 5), blockSize - 4);
    EXPECT_EQ(form.substr(block + 9, 2), "BM");
    EXPECT_EQ(U32At(form, block + 11), blockSize - 4);   // the BMP's own file size
    // "Picture.Data": the class name with a length byte, then the bitmap's data.
    const size_t picture = form.find("Picture.Data");
    ASSERT_NE(picture, std::string::npos);
    // 12 skips the name, 5 the type byte and block size; the class name then takes 1 + 7 bytes,
    // and 4 more hold the bitmap's size before "BM". The hex escape ends at T because T is no hex
    // digit; a class name starting with A to F would be swallowed by it.
    EXPECT_EQ(form.substr(picture + 12 + 5, 8), "\x07TBitmap");
    EXPECT_EQ(form.substr(picture + 12 + 5 + 8 + 4, 2), "BM");

    TPictureHolder in;
    ReadForm(form, &in);
    EXPECT_EQ(in.Glyph()->Width(), 4);
    EXPECT_EQ(in.Glyph()->Canvas()->Pixels(3, 1), clRed);
    ASSERT_NE(dynamic_cast<TBitmap*>(in.Picture()->Graphic()), nullptr);
    EXPECT_EQ(in.Picture()->Bitmap()->Canvas()->Pixels(0, 0), clBlue);

    // Other graphics follow their class name with their own stream.
    TMetafile mf;
    mf.SetWidth(6);
    mf.SetHeight(4);
    {
        // The metafile receives its records when the canvas is destroyed, so this scope must close
        // before the metafile is assigned or its data compared.
        TMetafileCanvas mc(&mf, nullptr);
        mc.Brush()->SetColor(clLime);
        mc.FillRect(Rect(0, 0, 6, 4));
    }
    out.Picture()->Assign(&mf);
    TPictureHolder again;
    ReadForm(WriteForm(&out), &again);
    auto* mfBack = dynamic_cast<TMetafile*>(again.Picture()->Graphic());
    ASSERT_NE(mfBack, nullptr);
    EXPECT_EQ(mfBack->Data(), mf.Data());
    EXPECT_EQ(mfBack->Width(), 6);

    // An empty glyph is not written at all.
    TPictureHolder bare;
    bare.SetName("Bare");
    EXPECT_EQ(WriteForm(&bare).find("Glyph.Data"), std::string::npos);
}

TEST(Picture, DataClaimingMoreBytesThanItHoldsIsRefused) {
    TPictureHolder out;
    out.SetName("Holder");
    out.Glyph()->SetSize(2, 2);
    std::string form = WriteForm(&out);
    const size_t block = form.find("Glyph.Data") + 10;
    // Only the inner size grows, by 100; the block's size stays as written, so the bitmap claims
    // bytes beyond the end of its block.
    const std::uint32_t big = U32At(form, block + 5) + 100;
    // Stored lowest byte first, the order U32At reads: 170 becomes AA 00 00 00 in hex.
    for (int i = 0; i < 4; ++i) form[block + 5 + i] = static_cast<char>(big >> (8 * i));
    TPictureHolder in;
    EXPECT_THROW(ReadForm(form, &in), Exception);

    // A picture naming a class nobody registered reads as an empty picture.
    TPictureHolder named;
    named.SetName("Holder");
    named.Picture()->Bitmap()->SetSize(1, 1);
    std::string other = WriteForm(&named);
    const size_t at = other.find("\x07TBitmap");
    ASSERT_NE(at, std::string::npos);
    // The new name also has 7 letters, so the length byte before it and the sizes around it stay
    // true and only the class lookup can fail.
    other.replace(at + 1, 7, "TSystem");
    TPictureHolder back;
    ReadForm(other, &back);
    EXPECT_TRUE(back.Picture()->Empty());
}
