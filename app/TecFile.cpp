// TecFile: the TE cooler record and its .tec files. Numbers are little-endian
// (int32 two's complement, IEEE doubles), names bytes of code page 1251.
#include "app/TecFile.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

constexpr char Magic[] = {'T', 'E', 'C'};
constexpr int CurrentVersion = 5;
constexpr int NameBufferSize = TecMaxNameLength + 1;
// Bytes of the version-5 fields behind the name's NUL.
constexpr std::size_t FixedFieldsSize = 4 + 5 * 8 + 4 + 8 * 8;

void SetMessage(AnsiString* message, const AnsiString& text) {
    if (message)
        *message = text;
}

int Fail(AnsiString* message, const AnsiString& text) {
    SetMessage(message, text);
    return -1;
}

AnsiString Quoted(const AnsiString& fileName) {
    return "\"" + fileName + "\"";
}

// Little-endian reading of a byte sequence whose length the caller checked.
class TByteReader {
public:
    explicit TByteReader(const unsigned char* data) : FData(data) {}
    void Seek(std::size_t position) { FPos = position; }
    std::int32_t Int32() { return static_cast<std::int32_t>(Unsigned(4)); }
    double Double() { return std::bit_cast<double>(Unsigned(8)); }

private:
    std::uint64_t Unsigned(int size) {
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= static_cast<std::uint64_t>(FData[FPos + i]) << (8 * i);
        FPos += size;
        return value;
    }
    const unsigned char* FData;
    std::size_t FPos = 0;
};

void PutUnsigned(std::string& out, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
void PutInt32(std::string& out, std::int32_t value) {
    PutUnsigned(out, static_cast<std::uint32_t>(value), 4);
}
void PutDouble(std::string& out, double value) {
    PutUnsigned(out, std::bit_cast<std::uint64_t>(value), 8);
}

// Length of a NUL-terminated name starting at `data` within `available`
// bytes, or -1 when no NUL lies within the name buffer of 80 bytes.
int NameLength(const unsigned char* data, std::size_t available) {
    const std::size_t limit = std::min<std::size_t>(available, NameBufferSize);
    const void* nul = std::memchr(data, 0, limit);
    return nul ? static_cast<int>(static_cast<const unsigned char*>(nul) - data) : -1;
}

// The longest version-5 file: the magic, the version, a name of 79
// characters with its NUL, and the fixed fields.
constexpr std::size_t MaxVersion5FileSize = 4 + NameBufferSize + FixedFieldsSize;

// The first bytes of a file, at most `count` of them; nullopt when the file
// cannot be opened. A record needs a few hundred bytes: a file is never read
// whole, whatever its size.
std::optional<std::string> ReadHead(const AnsiString& fileName, std::size_t count) {
    if (fileName.IsEmpty()) return std::nullopt;
    try {
        TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
        std::string bytes(count, '\0');
        bytes.resize(static_cast<std::size_t>(file.Read(bytes.data(), static_cast<int>(count))));
        return bytes;
    } catch (const EStreamError&) {
        return std::nullopt;
    }
}

AnsiString CannotOpen(const AnsiString& fileName) {
    return "The TE cooler file " + Quoted(fileName) + " cannot be opened.";
}

// Values of a new record for the fields version 5 does not carry.
void ResetOldFormatOnlyFields(TEC_kw4170& record) {
    const TEC_kw4170 fresh;
    record.WireThermalConductivity = fresh.WireThermalConductivity;
    record.StripGap = fresh.StripGap;
    record.StripThickness = fresh.StripThickness;
}

}  // namespace

int TecVersionFromBytes(std::string_view bytes) {
    if (bytes.size() < 3 || std::memcmp(bytes.data(), Magic, 3) != 0)
        return 0;
    if (bytes.size() < 4)
        return -1;
    return static_cast<std::int8_t>(bytes[3]);
}

int TecRecordFromBytes(TEC_kw4170& record, std::string_view bytes, AnsiString* message) {
    if (TecVersionFromBytes(bytes) != CurrentVersion)
        return Fail(message, "This is not a TE cooler file of version 5.");
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const int n = NameLength(data + 4, bytes.size() - 4);
    if (n < 0) {
        if (bytes.size() - 4 < NameBufferSize)
            return Fail(message, "The TE cooler file ends inside the cooler's name.");
        return Fail(message, "The cooler's name in the TE cooler file is longer than 79 characters.");
    }
    const std::size_t fixed = 5 + static_cast<std::size_t>(n);
    if (bytes.size() < fixed + FixedFieldsSize)
        return Fail(message, "The TE cooler file is truncated.");

    TEC_kw4170 read = record;
    read.Name = AnsiString(bytes.substr(4, n));
    TByteReader r(data);
    r.Seek(fixed);
    read.Kind = r.Int32();
    read.ColdA = r.Double();
    read.ColdB = r.Double();
    read.HotA = r.Double();
    read.HotB = r.Double();
    read.CeramicsThickness = r.Double();
    read.PelletCount = r.Int32();
    read.PelletA = r.Double();
    read.PelletB = r.Double();
    read.PelletHeight = r.Double();
    read.WireResistivity = r.Double();
    read.WireLength = r.Double();
    read.WireDiameter = r.Double();
    read.Imax = r.Double();
    read.Qmax = r.Double();
    // A record reused for several files must not keep an old image's values.
    ResetOldFormatOnlyFields(read);
    record = std::move(read);
    return 0;
}

std::string TecFileBytes(const TEC_kw4170& record) {
    std::string out(Magic, 3);
    out += static_cast<char>(CurrentVersion);
    out += record.Name.str();
    out += '\0';
    PutInt32(out, record.Kind);
    PutDouble(out, record.ColdA);
    PutDouble(out, record.ColdB);
    PutDouble(out, record.HotA);
    PutDouble(out, record.HotB);
    PutDouble(out, record.CeramicsThickness);
    PutInt32(out, record.PelletCount);
    PutDouble(out, record.PelletA);
    PutDouble(out, record.PelletB);
    PutDouble(out, record.PelletHeight);
    PutDouble(out, record.WireResistivity);
    PutDouble(out, record.WireLength);
    PutDouble(out, record.WireDiameter);
    PutDouble(out, record.Imax);
    PutDouble(out, record.Qmax);
    return out;
}

int ReadTecFileVersion(const AnsiString& fileName, AnsiString* message) {
    const auto bytes = ReadHead(fileName, 4);
    if (!bytes)
        return Fail(message, CannotOpen(fileName));
    // A version byte from 0x80 on is a negative version, not a missing one.
    if (bytes->size() == 3 && TecVersionFromBytes(*bytes) < 0)
        return Fail(message, "The TE cooler file " + Quoted(fileName) + " ends after its first three bytes.");
    return TecVersionFromBytes(*bytes);
}

int ReadTecFileRaw(const AnsiString& fileName, TecFileImage& image, AnsiString* message) {
    const auto bytes = ReadHead(fileName, TecImageSize + 1);
    if (!bytes)
        return Fail(message, CannotOpen(fileName));
    if (bytes->size() < TecImageSize)
        return Fail(message, "The TE cooler file " + Quoted(fileName) + " is shorter than 880 bytes.");
    if (bytes->size() > TecImageSize)
        return Fail(message, "The TE cooler file " + Quoted(fileName) + " is longer than 880 bytes: it holds no cooler.");
    std::memcpy(image.data(), bytes->data(), TecImageSize);
    return 0;
}

int TecRecordFromFileImage(TEC_kw4170& record, const TecFileImage& image, AnsiString* message) {
    const int n = NameLength(image.data(), image.size());
    if (n < 0)
        return Fail(message, "The cooler's name in the TE cooler file has no end.");
    TByteReader r(image.data());
    auto doubleAt = [&](std::size_t offset) {
        r.Seek(offset);
        return r.Double();
    };
    // The image holds the wire's conductivity: a conductivity of 0 gives an
    // infinite resistivity, which the physics then carries as it comes.
    const double resistivity = 1 / doubleAt(656);

    TEC_kw4170 read = record;
    read.Name = AnsiString(reinterpret_cast<const char*>(image.data()), n);
    r.Seek(80);
    read.Kind = r.Int32();
    read.ColdA = doubleAt(96);
    read.ColdB = doubleAt(104);
    read.CeramicsThickness = doubleAt(112);
    read.HotA = doubleAt(120);
    read.HotB = doubleAt(128);
    read.StripThickness = doubleAt(256);
    read.StripGap = doubleAt(264);
    read.PelletA = doubleAt(368);
    read.PelletB = doubleAt(376);
    read.PelletHeight = doubleAt(384);
    r.Seek(560);
    read.PelletCount = r.Int32();
    read.WireLength = doubleAt(632);
    read.WireDiameter = doubleAt(640);
    read.WireThermalConductivity = doubleAt(648);
    read.WireResistivity = resistivity;
    read.Imax = doubleAt(672) * 1000;
    read.Qmax = doubleAt(688) * 1000;
    record = std::move(read);
    return 0;
}

int ReadTecFile(const AnsiString& fileName, TEC_kw4170& record, AnsiString* message) {
    const auto bytes = ReadHead(fileName, MaxVersion5FileSize + 1);
    if (!bytes)
        return Fail(message, CannotOpen(fileName));
    if (bytes->size() > MaxVersion5FileSize)
        return Fail(message, "The TE cooler file " + Quoted(fileName) + " is longer than " +
                                 IntToStr(static_cast<int>(MaxVersion5FileSize)) + " bytes: it holds no cooler.");
    AnsiString why;
    if (TecRecordFromBytes(record, *bytes, &why) != 0)
        return Fail(message, why + " (" + fileName + ")");
    return 0;
}

int WriteTecFile(const AnsiString& fileName, const TEC_kw4170& record, AnsiString* message) {
    if (fileName.IsEmpty())
        return Fail(message, "No file name is given for the TE cooler.");
    // Readers take at most 79 characters up to the first NUL.
    if (record.Name.Length() > TecMaxNameLength)
        return Fail(message, "The cooler's name is longer than 79 characters.");
    if (record.Name.view().find('\0') != std::string_view::npos)
        return Fail(message, "The cooler's name contains a NUL character.");
    try {
        SaveFileAtomically(fileName, TecFileBytes(record));
    } catch (const Exception& e) {
        return Fail(message, e.Message);
    }
    return 0;
}
