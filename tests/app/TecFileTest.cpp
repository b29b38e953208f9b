// TE cooler files: the version-5 layout byte for byte, the old 880-byte image,
// the version probe, and damaged files that must fail without touching the
// caller's record.
#include "app/TecFile.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <string>

namespace {

namespace fs = std::filesystem;

// Takes two hex digits per byte, so "f83f" becomes the bytes 0xF8 0x3F. The bound i + 1 < size
// drops an unpaired last digit instead of parsing it alone, which is why the golden test asserts
// the decoded length first.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Binary mode keeps bytes such as 0x0A as given. The temporary stream truncates any earlier file
// and is closed at the end of the statement, so one name can be reused case after case and read
// back at once.
void Spit(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Fixtures are only read from here; whatever a test writes goes to its own FDir.
fs::path DataFile(const char* name) { return TestDataFolder() / "tec" / name; }

// Fields in the order of the record; distinct values show any swap.
TEC_kw4170 NumberedRecord() {
    // Name, WireThermalConductivity, StripGap and StripThickness are left as a new record has
    // them. Version 5 carries none of the last three, so this record can survive a write and a
    // read unchanged.
    TEC_kw4170 t;
    t.Kind = 1;
    t.ColdA = 1.5;
    t.ColdB = 2.0;
    t.CeramicsThickness = 3.0;
    t.HotA = 4.0;
    t.HotB = 5.0;
    // Negative on purpose: the count is stored as a signed 32-bit little-endian integer, so -6
    // appears in the golden bytes as fa ff ff ff.
    t.PelletCount = -6;
    t.PelletA = 7.0;
    t.PelletB = 8.0;
    t.PelletHeight = 9.0;
    t.WireResistivity = 1e-5;
    t.WireLength = 11.0;
    t.WireDiameter = 12.0;
    t.Imax = 3900.0;
    t.Qmax = 45500.0;
    return t;
}

// A record whose every field differs from what any file here holds.
TEC_kw4170 SentinelRecord() {
    // Serves two checks: after a failed read the record must still equal this one, and after a
    // successful read no sentinel may be left in a field the file does not carry. Fields of a
    // group share one value, so it cannot show a swap; NumberedRecord does that.
    TEC_kw4170 t;
    t.Name = "kept";
    t.Kind = 77;
    t.ColdA = t.ColdB = t.CeramicsThickness = t.HotA = t.HotB = -1;
    t.PelletA = t.PelletB = t.PelletHeight = -2;
    t.PelletCount = 77;
    t.WireResistivity = t.WireThermalConductivity = t.WireLength = t.WireDiameter = -3;
    t.StripGap = t.StripThickness = -4;
    t.Imax = t.Qmax = -5;
    return t;
}

// Compares representations, not values: == would take -0.0 for 0.0 and would call a NaN different
// from itself.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The label is printed with each mismatch, since the callers run this inside loops over many
// cases.
void ExpectSameRecord(const TEC_kw4170& a, const TEC_kw4170& b, const std::string& what) {
    EXPECT_EQ(a.Name, b.Name) << what;
    EXPECT_EQ(a.Kind, b.Kind) << what;
    EXPECT_EQ(a.PelletCount, b.PelletCount) << what;
    // A double added to the record must be added to this list too, or the round-trip and "record
    // kept" checks will pass without looking at it.
    const double TEC_kw4170::*fields[] = {
        &TEC_kw4170::ColdA, &TEC_kw4170::ColdB, &TEC_kw4170::CeramicsThickness, &TEC_kw4170::HotA,
        &TEC_kw4170::HotB, &TEC_kw4170::PelletA, &TEC_kw4170::PelletB, &TEC_kw4170::PelletHeight,
        &TEC_kw4170::WireResistivity, &TEC_kw4170::WireThermalConductivity, &TEC_kw4170::WireLength,
        &TEC_kw4170::WireDiameter, &TEC_kw4170::StripGap, &TEC_kw4170::StripThickness, &TEC_kw4170::Imax,
        &TEC_kw4170::Qmax};
    for (auto field : fields)
        EXPECT_TRUE(SameBits(a.*field, b.*field)) << what << ": " << a.*field << " vs " << b.*field;
}

class TecFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clock ticks plus the test name keep tests that run at the same time in separate folders.
        FDir = fs::temp_directory_path() /
               ("kw_tec_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(FDir);
        fs::create_directories(FDir);
    }
    // Runs after a failed ASSERT as well, so the multi-gigabyte sparse files do not outlive their
    // test.
    void TearDown() override { fs::remove_all(FDir); }
    AnsiString Name(const std::string& file) const { return AnsiString((FDir / file).string()); }

    fs::path FDir;
};

TEST_F(TecFileTest, WritesTheVersion5LayoutByteForByte) {
    // Hot side before ceramics thickness, pellet count before the pellet
    // sizes, no conductivity and no strip: the layout existing bases hold.
    const std::string golden = FromHex(
        "544543050001000000000000000000f83f000000000000004000000000000010"
        "4000000000000014400000000000000840faffffff0000000000001c40000000"
        "00000020400000000000002240f168e388b5f8e43e0000000000002640000000"
        "0000002840000000000078ae40000000008037e640");
    // 117 is 4 bytes of magic and version, 1 for the NUL of the empty name, two 4-byte integers
    // and thirteen 8-byte doubles: 4 + 1 + 8 + 104.
    ASSERT_EQ(golden.size(), 117u);
    EXPECT_EQ(TecFileBytes(NumberedRecord()), golden);
    ASSERT_EQ(WriteTecFile(Name("Empty.TEC"), NumberedRecord()), 0);
    EXPECT_EQ(FileBytes(FDir / "Empty.TEC"), golden);

    // A name adds its bytes before the NUL; everything else moves by n.
    TEC_kw4170 named = NumberedRecord();
    named.Name = "\xCC\xEE\xE4\xF3\xEB\xFC";  // code page 1251 bytes stay as they are
    const std::string bytes = TecFileBytes(named);
    EXPECT_EQ(bytes.size(), 117u + 6);
    // The length 7 is passed explicitly so that the closing NUL counts: six name bytes from offset
    // 4, then the terminator at offset 10.
    EXPECT_EQ(bytes.substr(4, 7), std::string("\xCC\xEE\xE4\xF3\xEB\xFC\0", 7));
    // Past the NUL the two files must agree: offset 11 in the named file is offset 5 in the
    // unnamed one.
    EXPECT_EQ(bytes.substr(11), golden.substr(5));
}

TEST_F(TecFileTest, RoundTripAndFixtures) {
    TEC_kw4170 written = NumberedRecord();
    // 79 characters is the longest name a file may hold; 80 is refused by both the reader and the
    // writer in the tests below.
    written.Name = std::string(79, 'N');
    written.ColdA = 0.1 + 0.2;  // not representable in short decimal text
    // Equal to 0.0 under ==, so only the bitwise comparison in ExpectSameRecord notices a lost
    // sign.
    written.Qmax = -0.0;
    // Windows-style path; loading names ".tec" what saving named ".TEC".
    const AnsiString folder = Name("") + "\\";
    ASSERT_EQ(WriteTecFile(folder + "Long.TEC", written), 0);
    EXPECT_EQ(ReadTecFileVersion(folder + "Long.tec"), 5);
    // Starting from sentinels shows that reading sets every compared field: a conductivity left at
    // -3 or a strip size left at -4 would differ from the written record.
    TEC_kw4170 read = SentinelRecord();
    ASSERT_EQ(ReadTecFile(folder + "Long.tec", read), 0);
    ExpectSameRecord(read, written, "round trip");

    // A file as existing databases hold it: read, then written back unchanged.
    const AnsiString cyrillic(DataFile("Cyrillic5.tec").string());
    ASSERT_EQ(ReadTecFileVersion(cyrillic), 5);
    read = SentinelRecord();
    ASSERT_EQ(ReadTecFile(cyrillic, read), 0);
    EXPECT_EQ(read.Name, "\xCC\xEE\xE4\xF3\xEB\xFC 40x40");
    EXPECT_EQ(read.PelletCount, 254);
    EXPECT_EQ(read.HotA, 42.0);
    EXPECT_EQ(read.CeramicsThickness, 0.8);
    EXPECT_EQ(read.WireResistivity, 1.7e-5);
    EXPECT_EQ(read.Qmax, 51400.0);
    // Fields version 5 does not carry get a new record's values.
    EXPECT_EQ(read.WireThermalConductivity, CopperWireThermalConductivity);
    EXPECT_EQ(read.StripGap, 0.0);
    ASSERT_EQ(WriteTecFile(Name("Again.TEC"), read), 0);
    EXPECT_EQ(FileBytes(FDir / "Again.TEC"), FileBytes(DataFile("Cyrillic5.tec")));
}

TEST_F(TecFileTest, ConvertsTheOldImage) {
    const AnsiString old(DataFile("Old880.TEC").string());
    ASSERT_EQ(ReadTecFileVersion(old), 0);
    TecFileImage image;
    // The old format takes two steps: the raw 880 bytes are read first, then converted into a
    // record. ReadTecFile does not accept such a file.
    ASSERT_EQ(ReadTecFileRaw(old, image), 0);
    TEC_kw4170 t = SentinelRecord();
    ASSERT_EQ(TecRecordFromFileImage(t, image), 0);
    EXPECT_EQ(t.Name, "\xD2\xC2-127-1.4");
    EXPECT_EQ(t.Kind, 1);
    EXPECT_EQ(t.ColdA, 40.0);
    EXPECT_EQ(t.ColdB, 44.0);
    EXPECT_EQ(t.CeramicsThickness, 0.8);
    EXPECT_EQ(t.HotA, 40.0);
    EXPECT_EQ(t.HotB, 48.0);
    EXPECT_EQ(t.StripThickness, 0.3);
    EXPECT_EQ(t.StripGap, 0.5);
    EXPECT_EQ(t.PelletA, 1.4);
    EXPECT_EQ(t.PelletB, 1.5);
    EXPECT_EQ(t.PelletHeight, 1.6);
    EXPECT_EQ(t.PelletCount, 254);
    EXPECT_EQ(t.WireLength, 100.0);
    EXPECT_EQ(t.WireDiameter, 1.0);
    EXPECT_EQ(t.WireThermalConductivity, 0.39);
    // The image holds a conductivity, here 58823.5, and the record its reciprocal, about 1.7e-5,
    // hence a comparison that allows for rounding.
    EXPECT_DOUBLE_EQ(t.WireResistivity, 1 / 58823.5);
    EXPECT_DOUBLE_EQ(t.Imax, 3900.0);
    EXPECT_DOUBLE_EQ(t.Qmax, 45500.0);

    // The same record then given a version-5 file loses the image's values.
    ASSERT_EQ(ReadTecFile(AnsiString(DataFile("Cyrillic5.tec").string()), t), 0);
    // t still held 0.39 and 0.3 from the image, so these checks fail if the reader fills only the
    // fields that version 5 stores.
    EXPECT_EQ(t.WireThermalConductivity, CopperWireThermalConductivity);
    EXPECT_EQ(t.StripThickness, 0.0);
}

TEST_F(TecFileTest, VersionProbe) {
    struct {
        const char* what;
        std::string bytes;
        int version;
    } cases[] = {
        {"empty file", "", 0},
        {"shorter than the magic", "TE", 0},
        {"magic without version", "TEC", -1},
        {"version 4", std::string("TEC\x04", 4) + std::string(113, '\0'), 4},
        {"version 6", std::string("TEC\x06", 4), 6},
        {"other magic", "XYZ\x05", 0},
        // The version byte is signed: bytes from 0x80 on are negative versions.
        {"version byte 0x80", std::string("TEC\x80", 4), -128},
        {"version byte 0xFE", std::string("TEC\xFE", 4) + std::string(113, '\0'), -2},
    };
    for (const auto& c : cases) {
        Spit(FDir / "probe.tec", c.bytes);
        EXPECT_EQ(ReadTecFileVersion(Name("probe.tec")), c.version) << c.what;
    }
    EXPECT_EQ(ReadTecFileVersion(Name("missing.tec")), -1);
    EXPECT_EQ(ReadTecFileVersion(""), -1);

    // The two failures say which they are: a file opened that ends after its
    // magic is no file that cannot be opened.
    AnsiString message;
    Spit(FDir / "probe.tec", "TEC");
    EXPECT_EQ(ReadTecFileVersion(Name("probe.tec"), &message), -1);
    EXPECT_NE(message.Pos("ends after"), 0) << message.c_str();
    EXPECT_EQ(ReadTecFileVersion(Name("missing.tec"), &message), -1);
    EXPECT_NE(message.Pos("cannot be opened"), 0) << message.c_str();
}

// A record is a few hundred bytes: a longer file is refused, whatever its
// size, without being read (a sparse file of 3 GiB stands for a huge one).
TEST_F(TecFileTest, FilesLongerThanARecordAreRefusedUnread) {
    // With 79 name bytes the file has 117 + 79 = 196 bytes, the limit that the refusal message
    // quotes below.
    TEC_kw4170 longest = NumberedRecord();
    longest.Name = AnsiString(std::string(79, 'N'));
    const std::string v5 = TecFileBytes(longest);
    ASSERT_EQ(v5.size(), 196u);
    const std::string old = FileBytes(DataFile("Old880.TEC"));
    ASSERT_EQ(old.size(), 880u);

    Spit(FDir / "v5.tec", v5);
    TEC_kw4170 record;
    ASSERT_EQ(ReadTecFile(Name("v5.tec"), record), 0);   // the longest record is read
    EXPECT_EQ(record.Name, longest.Name);
    Spit(FDir / "old.tec", old);
    TecFileImage image{};
    ASSERT_EQ(ReadTecFileRaw(Name("old.tec"), image), 0);

    // One byte too many tests the exact limit, 197 and 881 bytes; 3 GiB more tests that the size
    // alone decides.
    for (const unsigned long long size : {1ull, 3ull << 30}) {
        SCOPED_TRACE(size);
        Spit(FDir / "v5.tec", v5);
        // Growing a file this way appends zeros, so the valid record at its start stays intact and
        // length is the only reason to refuse it.
        fs::resize_file(FDir / "v5.tec", v5.size() + size);
        // The probe still answers 5: it reports what the leading bytes say, and the length is
        // judged by the full read.
        EXPECT_EQ(ReadTecFileVersion(Name("v5.tec")), 5);
        record = SentinelRecord();
        AnsiString message;
        EXPECT_EQ(ReadTecFile(Name("v5.tec"), record, &message), -1);
        EXPECT_NE(message.Pos("longer than 196 bytes"), 0) << message.c_str();
        ExpectSameRecord(record, SentinelRecord(), "too long");

        Spit(FDir / "old.tec", old);
        fs::resize_file(FDir / "old.tec", old.size() + size);
        EXPECT_EQ(ReadTecFileVersion(Name("old.tec")), 0);
        // The fixture's first byte is 0xD2, from its name, so finding 0xAB there afterwards shows
        // that the image was not overwritten.
        image.fill(0xAB);
        message = "";
        EXPECT_EQ(ReadTecFileRaw(Name("old.tec"), image, &message), -1);
        EXPECT_NE(message.Pos("longer than 880 bytes"), 0) << message.c_str();
        EXPECT_EQ(image[0], 0xAB);
    }
}

TEST_F(TecFileTest, DamagedVersion5FilesFailAndKeepTheRecord) {
    TEC_kw4170 named = NumberedRecord();
    named.Name = "ABC";
    // 117 bytes plus the three of the name. The NUL is at offset 7, so a cut at 8 ends right after
    // the name and a cut at 6 falls inside it.
    const std::string good = TecFileBytes(named);  // 120 bytes
    struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut inside the fixed fields", good.substr(0, 119)},
        {"cut after the name", good.substr(0, 8)},
        {"cut inside the name", good.substr(0, 6)},
        {"only magic and version", good.substr(0, 4)},
        {"name of 80 characters", std::string("TEC\x05", 4) + std::string(80, 'A') + std::string(113, '\0')},
        {"version 4", std::string("TEC\x04", 4) + good.substr(4)},
        {"old image", std::string(880, 'x')},
    };
    for (const auto& c : cases) {
        Spit(FDir / "bad.tec", c.bytes);
        // Made anew for each case, so a record changed by one damaged file cannot affect the
        // verdict on the next.
        TEC_kw4170 record = SentinelRecord();
        AnsiString message;
        EXPECT_EQ(ReadTecFile(Name("bad.tec"), record, &message), -1) << c.what;
        EXPECT_FALSE(message.IsEmpty()) << c.what;
        ExpectSameRecord(record, SentinelRecord(), c.what);
    }
    TEC_kw4170 record = SentinelRecord();
    EXPECT_EQ(ReadTecFile(Name("missing.tec"), record), -1);
    ExpectSameRecord(record, SentinelRecord(), "missing file");
}

TEST_F(TecFileTest, DamagedOldImagesFailAndKeepTheRecordOddValuesAreRead) {
    const std::string good = FileBytes(DataFile("Old880.TEC"));
    ASSERT_EQ(good.size(), 880u);

    // One byte short of an image; together with the 881-byte case above, this pins the accepted
    // length to exactly 880.
    Spit(FDir / "short.tec", good.substr(0, 879));
    TecFileImage image;
    image.fill(0xAB);
    AnsiString message;
    EXPECT_EQ(ReadTecFileRaw(Name("short.tec"), image, &message), -1);
    EXPECT_NE(message.Pos("880"), 0);
    EXPECT_EQ(image[0], 0xAB);

    std::string bytes = good;
    // The name field is the first 80 bytes of the image. Replacing 80 bytes with 80 keeps the
    // length at 880, which the memcpy below relies on.
    bytes.replace(0, 80, std::string(80, 'N'));   // a name without its NUL
    std::memcpy(image.data(), bytes.data(), image.size());
    TEC_kw4170 record = SentinelRecord();
    // Cleared because the text from the short file would otherwise satisfy the check that this
    // failure reports something.
    message = "";
    EXPECT_EQ(TecRecordFromFileImage(record, image, &message), -1);
    EXPECT_FALSE(message.IsEmpty());
    ExpectSameRecord(record, SentinelRecord(), "name without NUL");

    // No range is checked: a conductivity of 0 or NaN gives the resistivity
    // 1 / value gives.
    for (const auto& [what, conductivity, resistivity] :
         {std::tuple{"conductivity 0", std::string(8, '\0'), HUGE_VAL},
          std::tuple{"conductivity -0", std::string("\0\0\0\0\0\0\0\x80", 8), -HUGE_VAL}}) {
        bytes = good;
        // The conductivity is the 8-byte little-endian double at offset 656. Its sign bit is in
        // the last byte, so seven zeros and 0x80 make -0.0, whose reciprocal is minus infinity.
        bytes.replace(656, 8, conductivity);
        std::memcpy(image.data(), bytes.data(), image.size());
        record = SentinelRecord();
        EXPECT_EQ(TecRecordFromFileImage(record, image), 0) << what;
        EXPECT_EQ(record.WireResistivity, resistivity) << what;
        EXPECT_EQ(record.PelletCount, 254) << what;
    }
    bytes = good;
    // The top bytes 0x7F 0xF8 set every exponent bit and one mantissa bit, which is a NaN. It
    // equals nothing, itself included, so the result is tested with isnan.
    bytes.replace(656, 8, std::string("\0\0\0\0\0\0\xf8\x7f", 8));
    std::memcpy(image.data(), bytes.data(), image.size());
    EXPECT_EQ(TecRecordFromFileImage(record, image), 0);
    EXPECT_TRUE(std::isnan(record.WireResistivity));
}

TEST_F(TecFileTest, FailedWritesAreReportedAndLeaveTheOldFile) {
    const std::string before = TecFileBytes(NumberedRecord());
    Spit(FDir / "Kept.TEC", before);

    TEC_kw4170 record = NumberedRecord();
    record.Name = std::string(80, 'L');  // no reader could take it back
    AnsiString message;
    EXPECT_EQ(WriteTecFile(Name("Kept.TEC"), record, &message), -1);
    EXPECT_NE(message.Pos("79"), 0);
    // The explicit length keeps the embedded NUL. Written out, it would end the name after "A",
    // and a reader would take "B" as the first byte of Kind.
    record.Name = std::string("A\0B", 3);
    EXPECT_EQ(WriteTecFile(Name("Kept.TEC"), record), -1);
    // Both refusals must come before the target is opened for truncation or replaced, as the
    // earlier file has to remain byte for byte.
    EXPECT_EQ(FileBytes(FDir / "Kept.TEC"), before);

    record.Name = "ok";
    message = "";
    // The name is valid again, so the missing folder is the only cause left for this failure.
    EXPECT_EQ(WriteTecFile(Name("no such folder/X.TEC"), record, &message), -1);
    EXPECT_FALSE(message.IsEmpty());
    EXPECT_EQ(WriteTecFile("", record), -1);
}

}  // namespace
