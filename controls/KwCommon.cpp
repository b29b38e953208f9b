// KwCommon: shared tables of the control library and its small free helpers.
#include "controls/KwCommon.h"

#include "controls/KwGrafx.h"
#include "platform/services/SysInfo.h"
#include "platform/rtl/SysUtils.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/WinUser.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/win/Controls.h"
#include "platform/gdi/ImgList.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

const TColor ULFrameColor[FrameStyleCount] = {
    clWindow, cl3DDkShadow, clBtnShadow, clBtnHighlight, clBtnShadow, clNone,
    cl3DDkShadow, clNone, clBtnShadow, clBtnHighlight, clBtnShadow,
};
const TColor LRFrameColor[FrameStyleCount] = {
    clWindow, cl3DDkShadow, clBtnHighlight, clBtnShadow, clBtnHighlight, clNone,
    clBtnFace, clNone, clBtnHighlight, clBtnShadow, clBtnShadow,
};

const Word DrawTextAlignments[3] = {0, 2, 1};
const Word SetTextAlignments[3] = {0, 2, 6};
const Word DrawTextWordWrap[2] = {0, 16};

bool FullColorSupported = true;
TKwXPColorScheme CurrentXPColorScheme = xpcsBlue;

void InitKwCommon() {
    FullColorSupported = IsFullColorSupported();
    CurrentXPColorScheme = GetXPColorScheme();
}

const TKwColorItem DefaultColorItem = {"Default", clBlack};
const TKwColorItem CustomColorItem = {"Custom", clBlack};
const TKwColorItem StdColorItems[16] = {
    {"Black", KwRGB(0, 0, 0)},       {"Maroon", KwRGB(128, 0, 0)},     {"Green", KwRGB(0, 128, 0)},
    {"Olive", KwRGB(128, 128, 0)},   {"Navy", KwRGB(0, 0, 128)},       {"Purple", KwRGB(128, 0, 128)},
    {"Teal", KwRGB(0, 128, 128)},    {"Gray", KwRGB(128, 128, 128)},   {"Silver", KwRGB(192, 192, 192)},
    {"Red", KwRGB(255, 0, 0)},       {"Lime", KwRGB(0, 255, 0)},       {"Yellow", KwRGB(255, 255, 0)},
    {"Blue", KwRGB(0, 0, 255)},      {"Fuchsia", KwRGB(255, 0, 255)},  {"Aqua", KwRGB(0, 255, 255)},
    {"White", KwRGB(255, 255, 255)},
};
const TKwColorItem SysColorItems[25] = {
    {"ScrollBar", clScrollBar},       {"Background", clBackground},
    {"ActiveCaption", clActiveCaption}, {"InactiveCaption", clInactiveCaption},
    {"Menu", clMenu},                 {"Window", clWindow},
    {"WindowFrame", clWindowFrame},   {"MenuText", clMenuText},
    {"WindowText", clWindowText},     {"CaptionText", clCaptionText},
    {"ActiveBorder", clActiveBorder}, {"InactiveBorder", clInactiveBorder},
    {"AppWorkSpace", clAppWorkSpace}, {"Highlight", clHighlight},
    {"HighlightText", clHighlightText}, {"BtnFace", clBtnFace},
    {"BtnShadow", clBtnShadow},       {"GrayText", clGrayText},
    {"BtnText", clBtnText},           {"InactiveCaptionText", clInactiveCaptionText},
    {"BtnHighlight", clBtnHighlight}, {"3DDkShadow", cl3DDkShadow},
    {"3DLight", cl3DLight},           {"InfoText", clInfoText},
    {"InfoBk", clInfoBk},
};

const char* const BitBtnCaptions[BitBtnKindCount] = {
    "", "OK", "Cancel", "&Help", "&Yes", "&No", "&Close", "Abort", "&Retry", "&Ignore", "&All",
};
const char* const BitBtnResNames[BitBtnKindCount] = {
    nullptr,          "KWCOMMON_OK",    "KWCOMMON_CANCEL", "KWCOMMON_HELP",   "KWCOMMON_YES", "KWCOMMON_NO",
    "KWCOMMON_CLOSE", "KWCOMMON_ABORT", "KWCOMMON_RETRY",  "KWCOMMON_IGNORE", "KWCOMMON_ALL",
};
const int BitBtnModalResults[BitBtnKindCount] = {0, 1, 2, 0, 6, 7, 0, 3, 4, 5, 8};

const wchar_t* const ThemeDataNames[ThemedElementCount] = {
    L"button",   L"clock",     L"combobox", L"edit",    L"explorerbar", L"header",
    L"listview", L"menu",      L"page",     L"progress", L"rebar",      L"scrollbar",
    L"spin",     L"startpanel", L"status",  L"tab",     L"taskband",    L"taskbar",
    L"toolbar",  L"tooltip",   L"trackbar", L"traynotify", L"treeview", L"window",
};

// ---------------------------------------------------------------------------
namespace {
struct VersionRow {
    bool Nt;
    int Major, Minor;
};
constexpr VersionRow VersionTable[] = {
    {false, 4, 0}, {true, 4, 0}, {false, 4, 10}, {false, 4, 90},
    {true, 5, 0},  {true, 5, 1}, {true, 5, 2},   {true, 6, 0},
};
}  // namespace

bool RunningUnder(TKwWindowsVersion V, int PlatformId, int Major, int Minor) {
    const bool nt = PlatformId == VER_PLATFORM_WIN32_NT;
    const bool nine = PlatformId == VER_PLATFORM_WIN32_WINDOWS;
    switch (V) {
    case Win95: return nine && Major <= 4 && Minor == 0;
    case WinNT: return nt && Major <= 4;
    case Win98: return nine && Major <= 4 && Minor == 10;
    case WinMe: return nine && Major <= 4 && Minor == 90;
    default: {
        const VersionRow& r = VersionTable[V];
        return nt && Major == r.Major && Minor == r.Minor;
    }
    }
}

bool RunningAtLeast(TKwWindowsVersion V, int PlatformId, int Major, int Minor) {
    const VersionRow& r = VersionTable[V];
    const bool nt = PlatformId == VER_PLATFORM_WIN32_NT;
    const bool familyOk = r.Nt ? nt : (nt || PlatformId == VER_PLATFORM_WIN32_WINDOWS);
    return familyOk && (Major > r.Major || (Major == r.Major && Minor >= r.Minor));
}

bool RunningUnder(TKwWindowsVersion V) {
    return RunningUnder(V, Win32Platform, Win32MajorVersion, Win32MinorVersion);
}
bool RunningAtLeast(TKwWindowsVersion V) {
    return RunningAtLeast(V, Win32Platform, Win32MajorVersion, Win32MinorVersion);
}

// ---------------------------------------------------------------------------
HFONT RotateFont(TFont* Font, int Angle) {
    LOGFONT lf;
    lf.lfHeight = Font->Height();
    lf.lfWidth = 0;
    lf.lfEscapement = Angle * 10;
    lf.lfOrientation = 0;
    const TFontStyles st = Font->Style();
    lf.lfWeight = st.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = st.Contains(fsItalic) ? 1 : 0;
    lf.lfUnderline = st.Contains(fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = st.Contains(fsStrikeOut) ? 1 : 0;
    lf.lfCharSet = Font->Charset();
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = Font->Pitch() == fpVariable ? VARIABLE_PITCH
                          : Font->Pitch() == fpFixed  ? FIXED_PITCH
                                                      : DEFAULT_PITCH;
    std::strncpy(lf.lfFaceName, Font->Name().c_str(), LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

namespace {
// Runs Fn with Font selected into the screen device context, then restores it.
template <class Fn>
auto WithScreenFont(TFont* Font, Fn fn) {
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, Font->Handle());
    auto result = fn(dc);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    return result;
}
}  // namespace

bool IsTrueTypeFont(TFont* Font) {
    return WithScreenFont(Font, [](HDC dc) {
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        return (tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
    });
}

int GetMinFontHeight(TFont* Font) {
    return WithScreenFont(Font, [](HDC dc) {
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        return static_cast<int>(tm.tmHeight) + 2;
    });
}

int GetAvgCharWidth(TFont* Font) {
    return WithScreenFont(Font, [](HDC dc) {
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        SIZE sz{};
        GetTextExtentPoint32(dc, alphabet, 52, &sz);
        return static_cast<int>(std::nearbyint(sz.cx / 52.0));
    });
}

// ---------------------------------------------------------------------------
char LastChar(const AnsiString& S) {
    // An empty string has no last character; answer NUL rather than read past it.
    return S.IsEmpty() ? '\0' : S[S.Length()];
}

int CountChar(char C, const AnsiString& S) {
    int n = 0;
    for (char ch : S.view())
        if (ch == C) ++n;
    return n;
}

AnsiString CopyEx(const AnsiString& S, int Start, char Delimiter, int Count) {
    if (Start < 1) Start = 1;
    int found = 0;
    for (int p = Start; p <= S.Length(); ++p) {
        if (S[p] == Delimiter && ++found == Count) return Copy(S, Start, p - Start + 1);
    }
    return S;
}

bool RemoveChar(AnsiString& S, char C) {
    const int p = static_cast<int>(S.view().find(C));
    if (p < 0) return false;
    S.Delete(p + 1, 1);
    return true;
}

AnsiString RemovePrefixChars(const AnsiString& S) {
    AnsiString r;
    const int n = S.Length();
    for (int i = 1; i <= n; ++i) {
        if (i < n && S[i] == '&') {
            if (S[i + 1] == '&') {
                r += '&';
                ++i;
            }
            continue;
        }
        r += S[i];
    }
    return r;
}

AnsiString ExpandEnvironmentVariables(const AnsiString& S) {
    AnsiString r;
    const int n = S.Length();
    int i = 1;
    while (i <= n) {
        if (S[i] == '%') {
            int j = i + 1;
            while (j <= n && S[j] != '%') ++j;
            if (j <= n && j > i + 1) {
                const AnsiString name = Copy(S, i + 1, j - i - 1);
                if (const char* v = std::getenv(name.c_str())) {
                    r += v;
                    i = j + 1;
                    continue;
                }
            }
        }
        r += S[i];
        ++i;
    }
    return r;
}

// ---------------------------------------------------------------------------
TRect CenterRect(const TRect& R, int Width, int Height) {
    const int left = (R.Left + R.Right - Width) / 2;
    const int top = (R.Top + R.Bottom - Height) / 2;
    return TRect(left, top, left + Width, top + Height);
}

void CenterWithin(const TRect& Ref, const TRect& Limit, int Width, int Height, int& Left, int& Top) {
    Left = Ref.Left + ((Ref.Right - Ref.Left) - Width) / 2;
    if (Left < 0) Left = 0;
    if (Left + Width > Limit.Right) Left = Limit.Right - Width;
    Top = Ref.Top + ((Ref.Bottom - Ref.Top) - Height) / 2;
    if (Top < 0) Top = 0;
    if (Top + Height > Limit.Bottom) Top = Limit.Bottom - Height;
}

// ---------------------------------------------------------------------------
AnsiString GetNewComponentName(TComponent* Owner, const AnsiString& BaseName, bool TryBareName) {
    if (TryBareName && (!Owner || !Owner->FindComponent(BaseName))) return BaseName;
    for (int i = 1;; ++i) {
        const AnsiString name = BaseName + IntToStr(i);
        if (!Owner || !Owner->FindComponent(name)) return name;
    }
}

AnsiString CreateValidIdent(const AnsiString& Text, const AnsiString& Default) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    AnsiString r;
    for (int i = 1; i <= Text.Length(); ++i) {
        const char c = Text[i];
        if (letter(c) || (i > 1 && digit(c))) r += c;
    }
    return r.IsEmpty() ? Default : r;
}

// ---------------------------------------------------------------------------
TRect GetDesktopClientRect() {
    RECT r{};
    GetWindowRect(GetDesktopWindow(), &r);
    // No task bar window exists here: the whole desktop is client area.
    return TRect(r.left, r.top, r.right, r.bottom);
}

HMONITOR GetMonitorContainingPoint(TPoint P) { return MonitorFromPoint(POINT{P.x, P.y}, MONITOR_DEFAULTTONULL); }

TRect GetMonitorWorkArea(HMONITOR Monitor) {
    MONITORINFO mi;
    if (!Monitor || !GetMonitorInfo(Monitor, &mi)) return GetDesktopClientRect();
    return TRect(mi.rcWork.left, mi.rcWork.top, mi.rcWork.right, mi.rcWork.bottom);
}

TRect GetMonitorBoundsRect(HMONITOR Monitor) {
    MONITORINFO mi;
    if (!Monitor || !GetMonitorInfo(Monitor, &mi)) return GetDesktopClientRect();
    return TRect(mi.rcMonitor.left, mi.rcMonitor.top, mi.rcMonitor.right, mi.rcMonitor.bottom);
}

TRect GetActiveWorkArea(TWinControl* Control) {
    return GetMonitorWorkArea(MonitorFromWindow(Control->Handle(), MONITOR_DEFAULTTONEAREST));
}
int GetActiveWorkAreaWidth(TWinControl* Control) { return GetActiveWorkArea(Control).Width(); }
int GetActiveWorkAreaHeight(TWinControl* Control) { return GetActiveWorkArea(Control).Height(); }

void CenterToForm(TControl* Control, TWinControl* Form, int& Left, int& Top) {
    CenterWithin(Form->BoundsRect(), GetActiveWorkArea(Form), Control->Width(), Control->Height(), Left, Top);
}

void CenterToWindow(TControl* Control, TWinControl* Window, int& Left, int& Top) {
    RECT r{};
    GetWindowRect(Window->Handle(), &r);
    CenterWithin(TRect(r.left, r.top, r.right, r.bottom), GetActiveWorkArea(Window), Control->Width(),
                 Control->Height(), Left, Top);
}

void AddImageToImageList(TCustomImageList* ImageList, TBitmap* Glyph, bool AddDisabledGlyph, int& ImageIndex,
                         int& DisabledIndex) {
    ImageIndex = -1;
    DisabledIndex = -1;
    if (!ImageList || !Glyph || Glyph->Empty()) return;
    const TColor mask = Glyph->Canvas()->Pixels(0, 15);
    if (Glyph->Width() == Glyph->Height()) {
        ImageList->AddMasked(Glyph, mask);
        ImageIndex = ImageList->Count() - 1;
    } else if (AddDisabledGlyph) {
        ImageList->AddMasked(Glyph, mask);
        ImageIndex = ImageList->Count() - 2;
        DisabledIndex = ImageList->Count() - 1;
    } else {
        TBitmap cropped;
        cropped.SetPixelFormat(pf24bit);
        cropped.SetSize(ImageList->Width(), ImageList->Height());
        const TRect r(0, 0, ImageList->Width(), ImageList->Height());
        cropped.Canvas()->CopyRect(r, Glyph->Canvas(), r);
        ImageList->AddMasked(&cropped, mask);
        ImageIndex = ImageList->Count() - 1;
    }
}

void TKwOldPropReader::ReadOldBooleanProp(TReader* Reader) { Reader->ReadBoolean(); }
void TKwOldPropReader::ReadOldEnumProp(TReader* Reader) { Reader->ReadIdent(); }
void TKwOldPropReader::ReadOldIdentProp(TReader* Reader) { Reader->ReadIdent(); }
void TKwOldPropReader::ReadOldIntegerProp(TReader* Reader) { Reader->ReadInteger(); }
void TKwOldPropReader::ReadOldSetProp(TReader* Reader) { Reader->SkipValue(); }
void TKwOldPropReader::ReadOldStringProp(TReader* Reader) { Reader->ReadString(); }
