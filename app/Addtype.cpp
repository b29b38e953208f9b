// Addtype: the TE cooler database window and the rules under it.
#include "app/Addtype.h"

#include "app/Settings.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Forms.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr const char* DefaultBaseFolder = ".\\TECBASE\\PNVBASE\\";
constexpr const char* BaseSection = "ListTECBASE";

int Box(const AnsiString& text, const AnsiString& caption, UINT flags) {
    return Application->MessageBox(text, caption, flags);
}

}  // namespace

double CrossSectionFromDiameter(double diameter) {
    return std::numbers::pi / 4.0 * diameter * diameter;
}

double DiameterFromCrossSection(double crossSection) {
    return std::sqrt(4.0 * crossSection / std::numbers::pi);
}

AnsiString CoolerIdError(const AnsiString& id) {
    if (id.IsEmpty()) return "The TE cooler ID is empty.";
    if (id.Length() > TecMaxNameLength) return "The TE cooler ID is longer than 79 characters.";
    if (id.Pos("\\") > 0 || id.Pos("/") > 0 || id.Pos("..") > 0)
        return "The TE cooler ID must not contain \"\\\", \"/\" or \"..\".";
    return AnsiString();
}

std::vector<AnsiString> CoolerBaseNames() {
    TIniFile ini(ParametersFileName());
    TStringList keys;
    ini.ReadSection(BaseSection, &keys);
    std::vector<AnsiString> names;
    for (int i = 0; i < keys.Count(); ++i) names.push_back(keys.Strings(i));
    return names;
}

AnsiString CoolerBaseFolder(const AnsiString& baseName) {
    return ReadTextSetting(BaseSection, baseName, DefaultBaseFolder);
}

bool ReadOnlyCoolerBase(const AnsiString& baseName, const AnsiString& folder) {
    if (UpperCase(baseName) == ReadOnlyBaseName) return true;
    const AnsiString readOnly = CoolerBaseFolder(ReadOnlyBaseName);
    return ExpandFileName(IncludeTrailingPathDelimiter(folder)) ==
           ExpandFileName(IncludeTrailingPathDelimiter(readOnly));
}

std::vector<AnsiString> ListCoolerNames(const AnsiString& folder) {
    std::vector<AnsiString> names;
    TSearchRec rec;
    if (FindFirst(folder + "*.TEC", faAnyFile, rec) == 0) {
        do {
            const int dot = rec.Name.Pos(".");
            names.push_back(dot > 0 ? rec.Name.SubString(1, dot - 1) : rec.Name);
        } while (FindNext(rec) == 0);
        FindClose(rec);
    }
    std::sort(names.begin(), names.end(), [](const AnsiString& a, const AnsiString& b) {
        return CompareText(a, b) < 0;
    });
    return names;
}

bool LoadCoolerRecord(const AnsiString& folder, const AnsiString& id, TEC_kw4170& record, AnsiString& message) {
    const AnsiString file = folder + id + ".tec";
    TEC_kw4170 read;
    const int version = ReadTecFileVersion(file);
    int result = -1;
    if (version == 0) {
        TecFileImage image{};
        result = ReadTecFileRaw(file, image, &message);
        if (result == 0) result = TecRecordFromFileImage(read, image, &message);
    } else if (version == 5) {
        result = ReadTecFile(file, read, &message);
    } else {
        message = version < 0 ? AnsiString("The file cannot be opened.")
                              : "The file has the unknown version " + IntToStr(version) + ".";
    }
    if (result != 0) return false;
    record = read;
    return true;
}

AnsiString CoolerFileName(const AnsiString& folder, const AnsiString& id) {
    return folder + id + ".TEC";
}

bool SaveCoolerRecord(const AnsiString& baseName, const AnsiString& folder, const TEC_kw4170& record) {
    if (ReadOnlyCoolerBase(baseName, folder)) {
        Box("The base " + AnsiString(ReadOnlyBaseName) + " is read-only.", "Error.", MB_OK | MB_ICONERROR);
        return false;
    }
    const AnsiString idError = CoolerIdError(record.Name);
    if (!idError.IsEmpty()) {
        Box(idError, "Error.", MB_OK | MB_ICONERROR);
        return false;
    }
    const AnsiString file = CoolerFileName(folder, record.Name);
    if (FileExists(file) &&
        Box("The TE cooler " + record.Name + " exists already. Do you want to replace it?", "Question...",
            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    AnsiString message;
    if (WriteTecFile(file, record, &message) != 0) {
        Box("The TE cooler could not be saved. " + message, "Error.", MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}
