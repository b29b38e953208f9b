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
#include "platform/win/Forms.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Indexed by frame style, entry for entry with LRFrameColor below, so a new style needs its colour
// at the same place in both tables. Styles 5 and 7 hold clNone in both. A table left short still
// compiles, and its missing entries become zero.
const TColor ULFrameColor[FrameStyleCount] = {
    clWindow, cl3DDkShadow, clBtnShadow, clBtnHighlight, clBtnShadow, clNone,
    cl3DDkShadow, clNone, clBtnShadow, clBtnHighlight, clBtnShadow,
};
const TColor LRFrameColor[FrameStyleCount] = {
    clWindow, cl3DDkShadow, clBtnHighlight, clBtnShadow, clBtnHighlight, clNone,
    clBtnFace, clNone, clBtnHighlight, clBtnShadow, clBtnShadow,
};

// Both alignment tables take the same index, but their values are not interchangeable: the third
// entry is 1 for DrawText and 6 for SetTextAlign.
const Word DrawTextAlignments[3] = {0, 2, 1};
const Word SetTextAlignments[3] = {0, 2, 6};
// Indexed by a yes/no value. The second entry is the single bit 16, so it can be or-ed with any
// DrawTextAlignments value (0 to 2) without disturbing it.
const Word DrawTextWordWrap[2] = {0, 16};

// This and the colour scheme below hold these fixed defaults until InitKwCommon asks the system,
// so code that runs earlier sees full colour and the blue scheme.
bool FullColorSupported = true;
TKwXPColorScheme CurrentXPColorScheme = xpcsBlue;

// Replaces the two defaults above with the system's answers, then registers the pictures and the
// hand cursor. RegisterHandCursor also calls InitKwResources, whose guard turns that second call
// into a no-op.
void InitKwCommon() {
    FullColorSupported = IsFullColorSupported();
    CurrentXPColorScheme = GetXPColorScheme();
    InitKwResources();
    RegisterHandCursor();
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
// These entries hold system colour constants rather than fixed RGB values, so what they look like
// follows the desktop's colour settings, unlike StdColorItems.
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

// Indexed by button kind, like the two tables after it; entry 0 is the kind without a caption or
// picture of its own. The three tables and KindGlyphs must keep the same order, with KindGlyphs
// starting one kind later.
const char* const BitBtnCaptions[BitBtnKindCount] = {
    "", "OK", "Cancel", "&Help", "&Yes", "&No", "&Close", "Abort", "&Retry", "&Ignore", "&All",
};
// Entry 0 is null because that kind has no stock picture, which is why InitKwResources starts its
// loop at 1.
const char* const BitBtnResNames[BitBtnKindCount] = {
    nullptr,          "KWCOMMON_OK",    "KWCOMMON_CANCEL", "KWCOMMON_HELP",   "KWCOMMON_YES", "KWCOMMON_NO",
    "KWCOMMON_CLOSE", "KWCOMMON_ABORT", "KWCOMMON_RETRY",  "KWCOMMON_IGNORE", "KWCOMMON_ALL",
};
// Results stand in kind order, not in number order: Yes is kind 4 and gives 6, Abort is kind 7 and
// gives 3. Kind 0, Help and Close give 0.
const int BitBtnModalResults[BitBtnKindCount] = {0, 1, 2, 0, 6, 7, 0, 3, 4, 5, 8};

// Class names for the visual styles API, which takes wide strings. The position of a name is its
// themed element's number, so the order must follow that enumeration.
const wchar_t* const ThemeDataNames[ThemedElementCount] = {
    L"button",   L"clock",     L"combobox", L"edit",    L"explorerbar", L"header",
    L"listview", L"menu",      L"page",     L"progress", L"rebar",      L"scrollbar",
    L"spin",     L"startpanel", L"status",  L"tab",     L"taskband",    L"taskbar",
    L"toolbar",  L"tooltip",   L"trackbar", L"traynotify", L"treeview", L"window",
};

// ---------------------------------------------------------------------------
namespace {
// Nt separates the two Windows families, whose version numbers overlap: 4.0 occurs in both, so
// Major and Minor alone do not identify a system.
struct VersionRow {
    bool Nt;
    int Major, Minor;
};
// Indexed directly by TKwWindowsVersion without a range check, so each value needs its row here,
// in the enumeration's order.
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

// Asks about the running system; the overload with explicit numbers holds the rules and can be
// tried with any version.
bool RunningUnder(TKwWindowsVersion V) {
    return RunningUnder(V, Win32Platform, Win32MajorVersion, Win32MinorVersion);
}
bool RunningAtLeast(TKwWindowsVersion V) {
    return RunningAtLeast(V, Win32Platform, Win32MajorVersion, Win32MinorVersion);
}

// ---------------------------------------------------------------------------
HFONT RotateFont(TFont* Font, int Angle) {
    // The result is a new GDI font that the caller owns and must delete; Font itself is only read.
    LOGFONT lf;
    lf.lfHeight = Font->Height();
    lf.lfWidth = 0;
    // Angle is in whole degrees and GDI counts in tenths, so 90 becomes 900. Positive angles turn
    // the text counter-clockwise.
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
    // Measuring on the screen's device context gives sizes in screen pixels, which do not hold for
    // a printer.
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, Font->Handle());
    // The callback's answer is stored by value before the context is given back, so it must not be
    // something that depends on dc staying valid.
    auto result = fn(dc);
    // The old font has to go back before the release: the context must not be handed back with the
    // caller's font, which may later be deleted, still selected.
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
        // Adds two pixels to the height of the font's character cell, so a cell of 13 gives 15.
        return static_cast<int>(tm.tmHeight) + 2;
    });
}

int GetAvgCharWidth(TFont* Font) {
    return WithScreenFont(Font, [](HDC dc) {
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        SIZE sz{};
        // 52 is the number of letters; sizeof would give 53 because it counts the closing NUL. A
        // failed call leaves the zeroed size, and the result is then 0.
        GetTextExtentPoint32(dc, alphabet, 52, &sz);
        // Under the default rounding mode exact halves go to the even neighbour: a total of 338 is
        // 6.5 per letter and gives 6, while 390 is 7.5 and gives 8.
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

// The copy runs from Start up to and including the Count-th delimiter. (Taking
// as many characters as the delimiter's position from Start would run past
// that delimiter whenever Start is beyond 1.)
AnsiString CopyEx(const AnsiString& S, int Start, char Delimiter, int Count) {
    // Positions are one-based, so a start of zero or below is taken as the first character.
    if (Start < 1) Start = 1;
    int found = 0;
    for (int p = Start; p <= S.Length(); ++p) {
        // With S = "a;b;c;d", Start 3 and Count 2, the semicolons at 4 and 6 are counted and four
        // characters from position 3 are copied: "b;c;".
        if (S[p] == Delimiter && ++found == Count) return Copy(S, Start, p - Start + 1);
    }
    // Reached when fewer than Count delimiters follow Start, and also when Count is zero or
    // negative, since found is at least 1 when compared. The answer is then the whole of S,
    // including what lies before Start.
    return S;
}

bool RemoveChar(AnsiString& S, char C) {
    // The view counts from zero and reports a miss as npos, which turns into -1 as an int.
    // Deleting needs the one-based position, hence p + 1. Only the first occurrence goes.
    const int p = static_cast<int>(S.view().find(C));
    if (p < 0) return false;
    S.Delete(p + 1, 1);
    return true;
}

AnsiString RemovePrefixChars(const AnsiString& S) {
    AnsiString r;
    const int n = S.Length();
    for (int i = 1; i <= n; ++i) {
        // A single ampersand is dropped and a doubled one yields one, so "Save && E&xit" becomes
        // "Save & Exit". An ampersand at the very end has nothing to mark, fails i < n and is
        // kept.
        if (i < n && S[i] == '&') {
            if (S[i + 1] == '&') {
                r += '&';
                // Steps over the second ampersand of the pair, which would otherwise be read as
                // the mark of the next character.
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
            // Needs a closing percent sign and at least one character between the two, so "%%" is
            // not taken as a name.
            if (j <= n && j > i + 1) {
                const AnsiString name = Copy(S, i + 1, j - i - 1);
                if (const char* v = std::getenv(name.c_str())) {
                    // The value goes straight to the result and scanning resumes behind the
                    // closing sign, so percent signs inside a value are not expanded again.
                    r += v;
                    i = j + 1;
                    continue;
                }
            }
        }
        // An unresolved percent sign is copied like ordinary text and the scan moves on by one
        // character only. In "%A%TEMP%" with A unset, the second sign can therefore still open
        // TEMP.
        r += S[i];
        ++i;
    }
    return r;
}

// ---------------------------------------------------------------------------
TRect CenterRect(const TRect& R, int Width, int Height) {
    // Halving drops the fraction, so an odd pixel goes to the far side: a width of 31 within 0 to
    // 100 gives 34 to 65, with 34 pixels before and 35 after. A size larger than R sticks out on
    // both sides.
    const int left = (R.Left + R.Right - Width) / 2;
    const int top = (R.Top + R.Bottom - Height) / 2;
    return TRect(left, top, left + Width, top + Height);
}

// Centres on Ref, then pulls the result back inside the right and bottom edges of Limit. With Ref
// from 900 to 1100, a width of 300 and a limit of 1024, Left starts at 850, would end at 1150 and
// is moved to 724. Left and Top are outputs only.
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
    // Without an owner no name can clash, so the bare name is returned at once, or the name with 1
    // appended if TryBareName is false.
    if (TryBareName && (!Owner || !Owner->FindComponent(BaseName))) return BaseName;
    // Counts from 1 on each call and takes the first free number, so gaps are reused: with Button1
    // and Button3 present the answer is Button2.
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
        // Characters that do not fit are dropped, not replaced, so "My Item-2" becomes "MyItem2"
        // and different texts can end in the same identifier.
        if (letter(c) || (i > 1 && digit(c))) r += c;
    }
    // Text without a usable character, such as "+-", gives Default, which is returned unchecked.
    return r.IsEmpty() ? Default : r;
}

// ---------------------------------------------------------------------------
TRect GetDesktopClientRect() {
    // Zeroed first, so a failed call yields an empty rectangle rather than random numbers.
    RECT r{};
    GetWindowRect(GetDesktopWindow(), &r);
    // No task bar window exists here: the whole desktop is client area.
    return TRect(r.left, r.top, r.right, r.bottom);
}

// A point outside every monitor gives null, which GetMonitorWorkArea and GetMonitorBoundsRect
// accept.
HMONITOR GetMonitorContainingPoint(TPoint P) { return MonitorFromPoint(POINT{P.x, P.y}, MONITOR_DEFAULTTONULL); }

TRect GetMonitorWorkArea(HMONITOR Monitor) {
    MONITORINFO mi;
    // A null monitor or a failed query falls back to the desktop rectangle, so callers need no
    // check of their own.
    if (!Monitor || !GetMonitorInfo(Monitor, &mi)) return GetDesktopClientRect();
    return TRect(mi.rcWork.left, mi.rcWork.top, mi.rcWork.right, mi.rcWork.bottom);
}

TRect GetMonitorBoundsRect(HMONITOR Monitor) {
    MONITORINFO mi;
    if (!Monitor || !GetMonitorInfo(Monitor, &mi)) return GetDesktopClientRect();
    // Takes the monitor's full area, including the part that task bars reserve and
    // GetMonitorWorkArea leaves out.
    return TRect(mi.rcMonitor.left, mi.rcMonitor.top, mi.rcMonitor.right, mi.rcMonitor.bottom);
}

TRect GetActiveWorkArea(TWinControl* Control) {
    // Asking for the nearest monitor means that a window lying off every screen still gets a work
    // area.
    return GetMonitorWorkArea(MonitorFromWindow(Control->Handle(), MONITOR_DEFAULTTONEAREST));
}
int GetActiveWorkAreaWidth(TWinControl* Control) { return GetActiveWorkArea(Control).Width(); }
int GetActiveWorkAreaHeight(TWinControl* Control) { return GetActiveWorkArea(Control).Height(); }

// Uses the form's own bounds as they stand, so they must be screen coordinates, as those of a
// top-level form are. For a window inside a parent use CenterToWindow, which asks the system for
// the screen position.
void CenterToForm(TControl* Control, TWinControl* Form, int& Left, int& Top) {
    CenterWithin(Form->BoundsRect(), GetActiveWorkArea(Form), Control->Width(), Control->Height(), Left, Top);
}

void CenterToWindow(TControl* Control, TWinControl* Window, int& Left, int& Top) {
    RECT r{};
    GetWindowRect(Window->Handle(), &r);
    CenterWithin(TRect(r.left, r.top, r.right, r.bottom), GetActiveWorkArea(Window), Control->Width(),
                 Control->Height(), Left, Top);
}

void CenterToMDIChild(TControl* Control, TWinControl* MDIChild, int& Left, int& Top) {
    // Child forms have no client window of their own here: their bounds are in
    // the main form's client coordinates.
    TRect r = MDIChild->BoundsRect();
    TWinControl* host = MDIChild->Parent();
    if (!host && Application) host = Application->MainForm();
    // The child's bounds are left unshifted when there is no host, or when the child is itself the
    // main form and thus would be its own host.
    if (host && host != MDIChild) {
        // Moves the bounds to screen coordinates: a child at (20, 30) in a client area that begins
        // at (100, 150) is centred on as if at (120, 180).
        const TPoint origin = host->ClientToScreen(TPoint(0, 0));
        r = TRect(r.Left + origin.x, r.Top + origin.y, r.Right + origin.x, r.Bottom + origin.y);
    }
    CenterWithin(r, GetDesktopClientRect(), Control->Width(), Control->Height(), Left, Top);
}

void AddImageToImageList(TCustomImageList* ImageList, TBitmap* Glyph, bool AddDisabledGlyph, int& ImageIndex,
                         int& DisabledIndex) {
    // Both outputs start at -1, meaning no image, and stay so when the list or glyph is absent or
    // empty. DisabledIndex is set only for a wide glyph added with its disabled half.
    ImageIndex = -1;
    DisabledIndex = -1;
    if (!ImageList || !Glyph || Glyph->Empty()) return;
    // The see-through colour is read from the first column of row 15, the bottom-left corner of a
    // glyph 16 pixels high. It is taken from the whole glyph, before any cropping below.
    const TColor mask = Glyph->Canvas()->Pixels(0, 15);
    if (Glyph->Width() == Glyph->Height()) {
        ImageList->AddMasked(Glyph, mask);
        ImageIndex = ImageList->Count() - 1;
    } else if (AddDisabledGlyph) {
        // A glyph two cells wide is split by the image list into two images in one call. A list of
        // 5 then holds 7, with the normal picture at 5 and the disabled one at 6; a strip of
        // another width would make these indexes wrong.
        ImageList->AddMasked(Glyph, mask);
        ImageIndex = ImageList->Count() - 2;
        DisabledIndex = ImageList->Count() - 1;
    } else {
        // The disabled half is not wanted, so only the first cell is copied out. Adding the whole
        // strip would put a second, unreported image into the list.
        TBitmap cropped;
        cropped.SetPixelFormat(pf24bit);
        cropped.SetSize(ImageList->Width(), ImageList->Height());
        const TRect r(0, 0, ImageList->Width(), ImageList->Height());
        cropped.Canvas()->CopyRect(r, Glyph->Canvas(), r);
        ImageList->AddMasked(&cropped, mask);
        ImageIndex = ImageList->Count() - 1;
    }
}

// Each of these readers consumes one value of its kind and drops it, which leaves the stream at
// the next property. An unread value would be taken for the start of the next property and spoil
// the rest of the load.
void TKwOldPropReader::ReadOldBooleanProp(TReader* Reader) { Reader->ReadBoolean(); }
void TKwOldPropReader::ReadOldEnumProp(TReader* Reader) { Reader->ReadIdent(); }
void TKwOldPropReader::ReadOldIdentProp(TReader* Reader) { Reader->ReadIdent(); }
void TKwOldPropReader::ReadOldIntegerProp(TReader* Reader) { Reader->ReadInteger(); }
// A set is stored as a run of element names, so the whole value is skipped rather than read as one
// identifier.
void TKwOldPropReader::ReadOldSetProp(TReader* Reader) { Reader->SkipValue(); }
void TKwOldPropReader::ReadOldStringProp(TReader* Reader) { Reader->ReadString(); }

// ---------------------------------------------------------------------------
// The library's own pictures, drawn here as letter maps and registered under
// their resource names when the library starts. Letters: '.' the glyph's
// background (olive, the bottom-left pixel, used by no motif), 'k' black,
// 'g' green, 'l' light green, 'r' red, 'R' light red, 'b' blue, 'B' light
// blue, 'w' white, 'y' yellow, 'n' brown, 's' grey.
namespace {
TColor PictureColor(char c) {
    switch (c) {
    case 'k': return KwRGB(0, 0, 0);
    case 'g': return KwRGB(0, 128, 0);
    case 'l': return KwRGB(0, 208, 0);
    case 'r': return KwRGB(176, 0, 0);
    case 'R': return KwRGB(240, 64, 64);
    case 'b': return KwRGB(0, 0, 176);
    case 'B': return KwRGB(64, 128, 240);
    case 'w': return KwRGB(255, 255, 255);
    case 'y': return KwRGB(255, 224, 0);
    case 'n': return KwRGB(128, 64, 0);
    case 's': return KwRGB(128, 128, 128);
    // Covers '.' and every letter not listed above, so a mistyped letter in a picture shows as
    // background instead of failing.
    default: return KwRGB(128, 128, 0);
    }
}

// Button kinds: OK, Cancel, Help, Yes, No, Close, Abort, Retry, Ignore, All.
const char* const KindGlyphs[10][16] = {
    {"................", "................", "............gg..", "...........ggl..", "..........ggl...",
     ".........ggl....", "..g.....ggl.....", "..gg...ggl......", "..lgg.ggl.......", "...lgggl........",
     "....lggl........", ".....gl.........", "................", "................", "................",
     "................"},
    {"................", "................", "...rr......rr...", "...rRr....rRr...", "....rRr..rRr....",
     ".....rRrrRr.....", "......rRRr......", "......rRRr......", ".....rRrrRr.....", "....rRr..rRr....",
     "...rRr....rRr...", "...rr......rr...", "................", "................", "................",
     "................"},
    {"................", ".....bbbbbb.....", "....bBBBBBBb....", "...bBBwwwwBBb...", "..bBBwwBBwwBBb..",
     "..bBBBBBBwwBBb..", "..bBBBBBwwBBBb..", "..bBBBBwwBBBBb..", "..bBBBBwwBBBBb..", "..bBBBBBBBBBBb..",
     "..bBBBBwwBBBBb..", "...bBBBwwBBBb...", "....bBBBBBBb....", ".....bbbbbb.....", "................",
     "................"},
    {"................", "................", "............gg..", "...........ggl..", "..........ggl...",
     ".........ggl....", "..g.....ggl.....", "..gg...ggl......", "..lgg.ggl.......", "...lgggl........",
     "....lggl........", ".....gl.........", "................", "................", "................",
     "................"},
    {"................", ".....rrrrrr.....", "....rRRRRRRr....", "...rRr....rRr...", "..rRr....rRRr...",
     "..rR....rRRRr...", "..rR...rRRr.r...", "..rR..rRRr..r...", "..rR.rRRr...r...", "..rRrRRr...rR...",
     "...rRRr...rRr...", "...rRRRRRRRr....", "....rrrrrrr.....", "................", "................",
     "................"},
    {"................", "..nnnnnnnn......", "..nyyyyyyn......", "..nyyyyyyn......", "..nyyyyyyn...k..",
     "..nyyyyyyn...kk.", "..nyyyynyn.kkkkk", "..nyyyyyyn...kk.", "..nyyyyyyn...k..", "..nyyyyyyn......",
     "..nyyyyyyn......", "..nyyyyyyn......", "..nnnnnnnn......", "................", "................",
     "................"},
    {"................", ".....rrrrrr.....", "....rRRRRRRr....", "...rRRRRRRRRr...", "..rRRwRRRRwRRr..",
     "..rRRRwRRwRRRr..", "..rRRRRwwRRRRr..", "..rRRRRwwRRRRr..", "..rRRRwRRwRRRr..", "..rRRwRRRRwRRr..",
     "..rRRRRRRRRRRr..", "...rRRRRRRRRr...", "....rRRRRRRr....", ".....rrrrrr.....", "................",
     "................"},
    {"................", ".....gggg.......", "...gg....gg.g...", "..g.........gg..", "..g........ggg..",
     ".g..............", ".g..............", "................", "..............g.", "..............g.",
     "..ggg........g..", "..gg.........g..", "...g.gg....gg...", ".......gggg.....", "................",
     "................"},
    {"................", ".....rrrrrr.....", "....rRRRRRRr....", "...rRRRRRRRRr...", "..rRRwRRRRwRRr..",
     "..rRRRwRRwRRRr..", "..rRRRRwwRRRRr..", "..rRRRRwwRRRRr..", "..rRRRwRRwRRRr..", "..rRRwRRRRwRRr..",
     "..rRRRRRRRRRRr..", "...rRRRRRRRRr...", "....rRRRRRRr....", ".....rrrrrr.....", "................",
     "................"},
    {"................", "................", "..........gg..gg", ".........ggl.ggl", "........ggl.ggl.",
     ".......ggl.ggl..", ".g....gglgggl...", ".gg..gglgggl....", ".lgggglgggl.....", "..lgggggggl.....",
     "...lggl.gl......", "....gl..........", "................", "................", "................",
     "................"},
};

// Font-kind marks of the font lists: TrueType, fixed pitch, TrueType fixed,
// printer and device fonts.
const char* const FontMarks[5][12] = {
    {"............", "kkkkkkk.....", "k..k..k.....", "...k........", "...k.sssssss", "...k.s..s..s",
     "...k....s...", "........s...", "........s...", "........s...", "............", "............"},
    {"............", "..kkkkkkkk..", "..k.......k.", "..k.......k.", "..k..kkkk.k.", "..k..k....k.",
     "..k..kkk..k.", "..k..k....k.", "..k..k....k.", "..k.......k.", "..kkkkkkkkk.", "............"},
    {"............", "kkkkkkk.....", "k..k..k.....", "...k........", "...k.bbbbbbb", "...k.b..b..b",
     "...k....b...", "........b...", "........b...", "........b...", "............", "............"},
    {"............", "...kkkkkk...", "...k....k...", "...k....k...", ".kkkkkkkkkk.", "k..........k",
     "k.......g..k", "k..........k", "kkkkkkkkkkkk", "..k......k..", "..kkkkkkkk..", "............"},
    {"............", "............", ".kkkkkkkkkk.", ".k........k.", ".k.bbbbbb.k.", ".k.bbbbbb.k.",
     ".k.bbbbbb.k.", ".k........k.", ".kkkkkkkkkk.", "....kkkk....", "..kkkkkkkk..", "............"},
};
// Name i belongs to picture i of FontMarks; InitKwResources pairs them by position.
const char* const FontMarkNames[5] = {"KWCMBOBX_TRUETYPE", "KWCMBOBX_FIXEDPITCH", "KWCMBOBX_TRUETYPEFIXED",
                                      "KWCMBOBX_PRINTER", "KWCMBOBX_DEVICE"};

// Cursors: '#' black, '.' white, ' ' see-through (16 x 16 in the upper-left
// corner of the 32 x 32 cursor).
const char* const HandCursorPicture[16] = {
    "     ##         ", "    #..#        ", "    #..#        ", "    #..#        ",
    "    #..###      ", "    #..#..###   ", "    #..#..#..## ", " ## #..#..#..#.#",
    " #..#.........#", " #...#........#", "  #...........#", "   #..........#",
    "   #.........# ", "    #........# ", "     #......#  ", "     ########  "};
const char* const SplitHorzPicture[16] = {
    "      #  #      ", "      #  #      ", "      #  #      ", "      #  #      ",
    "    # #  # #    ", "   ## #  # ##   ", "  ### #  # ###  ", " #### #  # #### ",
    "  ### #  # ###  ", "   ## #  # ##   ", "    # #  # #    ", "      #  #      ",
    "      #  #      ", "      #  #      ", "      #  #      ", "      #  #      "};
const char* const SplitVertPicture[16] = {
    "       #        ", "      ###       ", "     #####      ", "    #######     ",
    "                ", "                ", "################", "                ",
    "                ", "################", "                ", "                ",
    "    #######     ", "     #####      ", "      ###       ", "       #        "};
const char* const SplitHorzHotPicture[16] = {
    "#               ", "##              ", "#.#             ", "#..#            ",
    "#...#           ", "#....#          ", "#.....#         ", "#......#        ",
    "#....####       ", "#.#..#   #  #   ", "## #..# ## ##  ", "#  #..####  ### ",
    "    #..# ## ##  ", "    #..# #  #   ", "     ##         ", "                "};
const char* const SplitVertHotPicture[16] = {
    "#               ", "##              ", "#.#             ", "#..#            ",
    "#...#           ", "#....#          ", "#.....#         ", "#......#        ",
    "#....####       ", "#.#..#  ###     ", "## #..#######   ", "#  #..#         ",
    "    #..#######  ", "    #..# ###    ", "     ##         ", "                "};

// BMP files of the registered bitmaps; they must live as long as the program.
std::vector<std::string>& ResourceFiles() {
    static std::vector<std::string> files;
    return files;
}
std::vector<HCURSOR>& ResourceCursors() {
    static std::vector<HCURSOR> cursors;
    return cursors;
}

void RegisterPicture(const char* Name, TBitmap& Bitmap) {
    TMemoryStream stream;
    Bitmap.SaveToStream(&stream);
    // A bitmap file is far too long for a string's inline buffer, so its bytes sit on the heap and
    // stay at the same address when the vector grows and moves its strings. Pointers registered
    // earlier thus remain valid.
    std::string& file = ResourceFiles().emplace_back(static_cast<const char*>(stream.Memory()),
                                                     static_cast<size_t>(stream.Size()));
    RegisterResourceBitmap(Name, file.data(), file.size());
}

// A kind glyph: the motif in the first cell, its greyed look in the second
// (grey ink with a white copy one pixel down and right; the motif's white
// marks stay white, or a mark on a disc would vanish into it).
void RegisterKindGlyph(const char* Name, const char* const Rows[16]) {
    TBitmap b;
    b.SetPixelFormat(pf8bit);
    b.SetSize(32, 16);
    TCanvas* c = b.Canvas();
    c->Brush()->SetColor(PictureColor('.'));
    // The background must be laid first, because the loop below paints only the ink, its shadow
    // and the greyed copy.
    c->FillRect(TRect(0, 0, 32, 16));
    // The range test is needed because the shadow check asks for the pixel up and to the left,
    // which is at -1 in the first row and column.
    auto ink = [&](int x, int y) { return x >= 0 && y >= 0 && x < 16 && y < 16 && Rows[y][x] != '.'; };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (ink(x, y)) c->SetPixels(x, y, PictureColor(Rows[y][x]));
            // A lone ink pixel at (4, 4) puts grey at (20, 4) and white at (21, 5). The shadow
            // requires no ink at its own spot and the next line requires ink, so the two do not
            // overwrite each other. The last row and column of the second cell stay background.
            if (ink(x - 1, y - 1) && !ink(x, y) && x < 15 && y < 15) c->SetPixels(16 + x, y, PictureColor('w'));
            if (ink(x, y) && x < 15 && y < 15) c->SetPixels(16 + x, y, PictureColor(Rows[y][x] == 'w' ? 'w' : 's'));
        }
    RegisterPicture(Name, b);
}

void RegisterFontMark(const char* Name, const char* const Rows[12]) {
    TBitmap b;
    b.SetPixelFormat(pf8bit);
    b.SetSize(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) b.Canvas()->SetPixels(x, y, PictureColor(Rows[y][x]));
    RegisterPicture(Name, b);
}

void RegisterCursorPicture(const char* Name, const char* const Rows[16], int HotX, int HotY) {
    // One bit per pixel: a row of 32 takes 4 bytes, and 32 rows make 128 bytes per plane.
    unsigned char andPlane[32 * 4], xorPlane[32 * 4];
    // All ones in the AND plane with all zeros in the XOR plane leaves the screen unchanged. The
    // cursor thus starts fully see-through, and the area outside the 16 x 16 picture stays that
    // way.
    std::memset(andPlane, 0xFF, sizeof andPlane);
    std::memset(xorPlane, 0, sizeof xorPlane);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const char ch = Rows[y][x];
            // One row of the pictures above has only 15 characters, so its closing NUL is read at
            // column 15 and counts as see-through. A row shorter than that would be read past its
            // end.
            if (ch == ' ' || ch == '\0') continue;
            // The leftmost pixel is the highest bit of its byte: x = 10 falls in the row's second
            // byte with bit 0x20.
            const unsigned char bit = static_cast<unsigned char>(0x80 >> (x % 8));
            andPlane[y * 4 + x / 8] &= static_cast<unsigned char>(~bit);
            // With the AND bit cleared, a zero XOR bit gives black and a set one gives white, so
            // '#' needs nothing more.
            if (ch == '.') xorPlane[y * 4 + x / 8] |= bit;
        }
    HCURSOR cursor = CreateCursor(nullptr, HotX, HotY, 32, 32, andPlane, xorPlane);
    ResourceCursors().push_back(cursor);
    RegisterCursorResource(Name, cursor);
}
}  // namespace

void InitKwResources() {
    // The guard lets InitKwCommon and RegisterHandCursor both call this in either order without
    // registering a name twice.
    static bool done = false;
    if (done) return;
    done = true;
    // Kind 0 has no name or picture, so KindGlyphs lacks a row for it and is read one lower: kind
    // 2, Cancel, uses row 1.
    for (int k = 1; k < BitBtnKindCount; ++k) RegisterKindGlyph(BitBtnResNames[k], KindGlyphs[k - 1]);
    for (int i = 0; i < 5; ++i) RegisterFontMark(FontMarkNames[i], FontMarks[i]);
    // The last two numbers are the hot spot: the fingertip for the hand, the middle of the 16 x 16
    // picture for the plain splitters and the arrow's tip for the two hot-spot cursors.
    RegisterCursorPicture("KWCOMMON_HANDCURSOR", HandCursorPicture, 6, 0);
    RegisterCursorPicture("KWSPLIT_HORZ", SplitHorzPicture, 8, 8);
    RegisterCursorPicture("KWSPLIT_VERT", SplitVertPicture, 8, 8);
    RegisterCursorPicture("KWSPLIT_HORZHOTSPOT", SplitHorzHotPicture, 0, 0);
    RegisterCursorPicture("KWSPLIT_VERTHOTSPOT", SplitVertHotPicture, 0, 0);
}

void RegisterHandCursor() {
    // The library's hand must be registered before LoadCursor below can find it by name.
    InitKwResources();
    // Without a Screen object there is nowhere to install the cursor; the pictures are registered
    // all the same.
    if (!Screen) return;
    // The oldest systems have no hand of their own; the library brings one.
    HCURSOR hand = RunningUnder(Win95) || RunningUnder(WinNT) ? LoadCursor(nullptr, "KWCOMMON_HANDCURSOR")
                                                              : LoadCursor(nullptr, MAKEINTRESOURCE(IDC_HAND));
    Screen->SetCursors(crKwHandPoint, hand);
}
