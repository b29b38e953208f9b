// TecFile: the record of one TE cooler type (TEC_kw4170) and its .tec files:
// the version-5 format that is read and written, and the old 880-byte image
// that is only read and converted. Lengths are in mm.
#pragma once

#include "platform/rtl/System.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Thermal conductivity of copper lead wires, W/(mm*K). Version-5 files do not
// carry the wires' conductivity; every cooler that is not read from an old
// image has copper wires, as the wire settings of the heat-load test assume.
constexpr double CopperWireThermalConductivity = 0.4;

struct TEC_kw4170 {
    AnsiString Name;
    std::int32_t Kind = 0;               // 1: one-stage cooler; carried, never evaluated
    double ColdA = 0.0;                  // cold side dimensions
    double ColdB = 0.0;
    double CeramicsThickness = 0.0;
    double HotA = 0.0;                   // hot side dimensions
    double HotB = 0.0;
    double PelletA = 0.0;                // pellet cross-section
    double PelletB = 0.0;
    double PelletHeight = 0.0;
    std::int32_t PelletCount = 0;
    double WireResistivity = 0.0;        // Ohm*mm, one lead wire
    double WireThermalConductivity = CopperWireThermalConductivity;  // W/(mm*K); old images only
    double WireLength = 0.0;
    double WireDiameter = 0.0;
    double StripGap = 0.0;               // copper strip between pellets; old images only
    double StripThickness = 0.0;
    double Imax = 0.0;                   // mA
    double Qmax = 0.0;                   // mW
};

// Size of an old-format image and the longest name either format holds.
constexpr int TecImageSize = 880;
constexpr int TecMaxNameLength = 79;
using TecFileImage = std::array<std::uint8_t, TecImageSize>;

// Each operation returns 0 on success and -1 on failure (but the probe, which
// returns the version). On failure the caller's record or image is left as it
// was and, when `message` is given, it receives a sentence saying why.

// 5 (or another version byte, read as a signed byte) for a file starting with
// "TEC"; 0 for a file without that magic (an old image); -1 when the file
// cannot be opened or ends right after the magic. Reads four bytes at most.
int ReadTecFileVersion(const AnsiString& fileName, AnsiString* message = nullptr);

// Reads the 880 bytes of an old-format file into `image`; a shorter or a
// longer file fails.
int ReadTecFileRaw(const AnsiString& fileName, TecFileImage& image, AnsiString* message = nullptr);

// Fills the fields an old image carries (the wire resistivity is 1 over the
// image's conductivity, whatever that gives); fails on a name without its
// NUL byte.
int TecRecordFromFileImage(TEC_kw4170& record, const TecFileImage& image, AnsiString* message = nullptr);

// Reads a version-5 file. The fields that format does not carry get the values
// of a new record, so nothing read from an earlier file lingers. A file longer
// than the longest record (a name of 79 characters) fails unread.
int ReadTecFile(const AnsiString& fileName, TEC_kw4170& record, AnsiString* message = nullptr);

// Writes the record as a version-5 file, atomically: a failed write leaves any
// earlier file whole. Fails on a name that no reader could read back.
int WriteTecFile(const AnsiString& fileName, const TEC_kw4170& record, AnsiString* message = nullptr);

// The same on bytes held in memory; the file operations read what the record
// needs and go through these. TecFileBytes encodes without checking the name.
int TecVersionFromBytes(std::string_view bytes);
int TecRecordFromBytes(TEC_kw4170& record, std::string_view bytes, AnsiString* message = nullptr);
std::string TecFileBytes(const TEC_kw4170& record);
