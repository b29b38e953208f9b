// KwCommon: the vocabulary every control of the library shares: frame styles
// and sides, framing preference, text, bar and gradient styles, the private
// control messages, the frame colour tables and the library's constant tables
// (office colour sets, colour names, button kinds); and the small free helpers
// (version tests, font measures, string utilities, centring, component names).
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/Math.h"
#include "platform/win/Messages.h"
#include "platform/rtl/System.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/WinTypes.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/win/WinUser.h"

#include <cstdint>

// Holds a flag up for a scope, also when the scope throws: the guard of the
// controls' re-entrancy and "changing" flags.
class TFlagUp {
public:
    explicit TFlagUp(bool& f) : FFlag(f), FOld(f) { f = true; }
    ~TFlagUp() { FFlag = FOld; }
    TFlagUp(const TFlagUp&) = delete;
    TFlagUp& operator=(const TFlagUp&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

// ---------------------------------------------------------------------------
// Enumerations (one byte wide in records and streams).
enum TFrameStyleEx : std::uint8_t {
    fsNone, fsFlat, fsGroove, fsBump, fsLowered, fsButtonDown, fsRaised, fsButtonUp,
    fsStatus, fsPopup, fsFlatBold, fsFlatRounded
};
KW_ENUM_INFO(TFrameStyleEx, fsNone, fsFlat, fsGroove, fsBump, fsLowered, fsButtonDown, fsRaised, fsButtonUp,
             fsStatus, fsPopup, fsFlatBold, fsFlatRounded)
// The frame styles of edits, lists, grids and frame controllers: fsNone ..
// fsFlatBold. fsFlatRounded belongs to borders only.
using TFrameStyle = TFrameStyleEx;
constexpr int FrameStyleCount = 11;
// Whether a style read for a TFrameStyle property is one of its eleven values.
constexpr bool IsFrameStyle(TFrameStyleEx s) { return s <= fsFlatBold; }
// The stream type of TFrameStyle properties: only the eleven names fsNone ..
// fsFlatBold read back, so fsFlatRounded stays a border-only style.
enum class TFrameStyleStream : std::uint8_t {};
KW_ENUM_INFO(TFrameStyleStream, fsNone, fsFlat, fsGroove, fsBump, fsLowered, fsButtonDown, fsRaised, fsButtonUp,
             fsStatus, fsPopup, fsFlatBold)
// Publishes a TFrameStyle property under that stream type (the getter and
// setter may be members of a base class of T).
template <class T, class G, class S>
auto FrameStyleProperty(TClassBuilder<T>& c, const char* Name, TFrameStyle (G::*Get)() const,
                        void (S::*Set)(TFrameStyle)) {
    return c.Property(
        Name, [Get](T& o) { return static_cast<TFrameStyleStream>((o.*Get)()); },
        [Set](T& o, TFrameStyleStream v) { (o.*Set)(static_cast<TFrameStyle>(v)); });
}

enum TSide : std::uint8_t { sdLeft, sdTop, sdRight, sdBottom };
KW_ENUM_INFO(TSide, sdLeft, sdTop, sdRight, sdBottom)
using TSides = TSet<TSide>;
inline const TSides AllSides{sdLeft, sdTop, sdRight, sdBottom};
// The one-byte mask a set of sides is stored as: bit 0 left .. bit 3 bottom.
inline Byte SidesToByte(TSides s) { return static_cast<Byte>(s.Bits() & 0x0F); }
inline TSides ByteToSides(Byte b) { return TSides::FromBits(b & 0x0F); }

enum TFramingPreference : std::uint8_t { fpCustomFraming, fpXPThemes };
KW_ENUM_INFO(TFramingPreference, fpCustomFraming, fpXPThemes)
enum TTextStyle : std::uint8_t { tsNormal, tsRaised, tsRecessed, tsShadow };
KW_ENUM_INFO(TTextStyle, tsNormal, tsRaised, tsRecessed, tsShadow)
enum TKwVisualStyle : std::uint8_t { vsClassic, vsWinXP, vsGradient };
KW_ENUM_INFO(TKwVisualStyle, vsClassic, vsWinXP, vsGradient)
enum TKwGradientColorStyle : std::uint8_t { gcsSystem, gcsMSOffice, gcsCustom };
KW_ENUM_INFO(TKwGradientColorStyle, gcsSystem, gcsMSOffice, gcsCustom)
enum TKwGroupBarGradientPath : std::uint8_t { gpTopToBottom, gpBottomToTop };
KW_ENUM_INFO(TKwGroupBarGradientPath, gpTopToBottom, gpBottomToTop)
// The chart engine has a gradient direction of its own under the same name;
// the library's lives in its unit's namespace so a window may use both.
namespace KwCommon {
enum TGradientDirection : std::uint8_t {
    gdDiagonalUp, gdDiagonalDown, gdHorizontalEnd, gdHorizontalCenter, gdHorizontalBox,
    gdVerticalEnd, gdVerticalCenter, gdVerticalBox, gdSquareBox, gdBigSquareBox
};
KW_ENUM_INFO(TGradientDirection, gdDiagonalUp, gdDiagonalDown, gdHorizontalEnd, gdHorizontalCenter,
             gdHorizontalBox, gdVerticalEnd, gdVerticalCenter, gdVerticalBox, gdSquareBox, gdBigSquareBox)
}  // namespace KwCommon
enum TKwWindowsVersion : std::uint8_t { Win95, WinNT, Win98, WinMe, Win2000, WinXP, WinServer2003, WinVista };
enum TKwXPThemeColor : std::uint8_t {
    xptcEditBorder, xptcNormalGroupFont, xptcSpecialGroupFont, xptcGroupBarFill, xptcListGroupFill,
    xptcListGroupFont, xptcGroupBoxFont
};
enum TKwXPColorScheme : std::uint8_t { xpcsBlue, xpcsGreen, xpcsSilver };
enum TBlinkState : std::uint8_t { bsOn, bsOff };
enum TAlignmentVertical : std::uint8_t { avTop, avCenter, avBottom };
KW_ENUM_INFO(TAlignmentVertical, avTop, avCenter, avBottom)
enum TOrientation : std::uint8_t { orHorizontal, orVertical };
KW_ENUM_INFO(TOrientation, orHorizontal, orVertical)
enum TBarStyle : std::uint8_t { bsTraditional, bsLED, bsGradient };
KW_ENUM_INFO(TBarStyle, bsTraditional, bsLED, bsGradient)
enum TLineStyle : std::uint8_t { lsNone, lsFlat, lsGroove, lsBump };
KW_ENUM_INFO(TLineStyle, lsNone, lsFlat, lsGroove, lsBump)
enum TDirection : std::uint8_t { dirUp, dirDown, dirLeft, dirRight };
KW_ENUM_INFO(TDirection, dirUp, dirDown, dirLeft, dirRight)
enum TKwScrollStyle : std::uint8_t { scsNone, scsLeft, scsUp, scsRight, scsDown };
KW_ENUM_INFO(TKwScrollStyle, scsNone, scsLeft, scsUp, scsRight, scsDown)
enum TKwScrollType : std::uint8_t { stNone, stRightToLeft, stLeftToRight };
KW_ENUM_INFO(TKwScrollType, stNone, stRightToLeft, stLeftToRight)
enum TExpandOnType : std::uint8_t { etMouseButton2Click, etFocus, etNone };
KW_ENUM_INFO(TExpandOnType, etMouseButton2Click, etFocus, etNone)
enum TKwHotTrackColorType : std::uint8_t { htctComplement, htctActual };
KW_ENUM_INFO(TKwHotTrackColorType, htctComplement, htctActual)
enum TKwUIStyle : std::uint8_t { uiWindows95, uiWindowsXP };
KW_ENUM_INFO(TKwUIStyle, uiWindows95, uiWindowsXP)
enum TKwButtonDisplayState : std::uint8_t { bdsNormal, bdsDown, bdsHot, bdsDisabled };
enum TKwButtonHotTrackStyle : std::uint8_t { htsInterior, htsFrame };
KW_ENUM_INFO(TKwButtonHotTrackStyle, htsInterior, htsFrame)

// Integer subranges (checked where a property setter takes them).
using TPositiveByte = Byte;          // 1..255
using TPositiveSmallint = SmallInt;  // 1..32767
using TPositiveInteger = LongInt;    // 1..2147483647
using TUnsignedSmallint = SmallInt;  // 0..32767

// Event types.
using TStateChangingEvent = TClosure<TObject* /*Sender*/, int /*Index*/, TCheckBoxState /*NewState*/,
                                     bool& /*AllowChange*/>;
using TStateChangeEvent = TClosure<TObject* /*Sender*/, int /*Index*/, TCheckBoxState /*NewState*/>;
using TPositionChangingEvent = TClosure<TObject* /*Sender*/, int /*NewPos*/, bool& /*AllowChange*/>;

// ---------------------------------------------------------------------------
// Exceptions of the library.
class ENoRegIniFile : public Exception {
public:
    using Exception::Exception;
};
class EInvalidFieldType : public Exception {
public:
    using Exception::Exception;
};

// Implemented by controls that pull their framing settings from their frame
// controller themselves when told that those settings changed.
class IKwCustomFramingNotification {
public:
    virtual void CustomFramingChanged() = 0;

protected:
    ~IKwCustomFramingNotification() = default;
};

// ---------------------------------------------------------------------------
// Private control messages.
constexpr UINT CM_GETBLINKING = CM_BASE + 1000;
constexpr UINT CM_BLINK = CM_BASE + 1001;
constexpr UINT CM_TOOLBARSHOWCAPTIONCHANGED = CM_BASE + 1002;
constexpr UINT CM_TOOLBARBUTTONLAYOUTCHANGED = CM_BASE + 1003;
constexpr UINT CM_TOOLBARBUTTONSIZECHANGED = CM_BASE + 1004;
constexpr UINT CM_TOOLBARVISUALSTYLECHANGED = CM_BASE + 1005;
constexpr UINT CM_HIDEPREVIEWPANEL = CM_BASE + 1006;
constexpr UINT CM_BUTTONEXTPRESSED = WM_USER + 8224;
constexpr UINT CM_KWBUTTONPRESSED = WM_USER + 8225;

// ---------------------------------------------------------------------------
// Constant tables.

// Upper-left and lower-right colour of a one-line frame, by frame style
// (fsNone .. fsFlatBold).
extern const TColor ULFrameColor[FrameStyleCount];
extern const TColor LRFrameColor[FrameStyleCount];

// Text flags by horizontal alignment (left, right, centre) and by word wrap.
extern const Word DrawTextAlignments[3];
extern const Word SetTextAlignments[3];
extern const Word DrawTextWordWrap[2];

// Office colour sets: selection, panel and group-bar colours per scheme.
constexpr TColor KwRGB(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }
constexpr TColor xpOfficeBlue_Selection_FrameColor = KwRGB(0, 0, 128);
constexpr TColor xpOfficeBlue_Selection_ColorStart = KwRGB(255, 238, 194);
constexpr TColor xpOfficeBlue_Selection_ColorStop = KwRGB(255, 217, 160);
constexpr TColor xpOfficeBlue_Panel_ColorStart = KwRGB(227, 239, 255);
constexpr TColor xpOfficeBlue_Panel_ColorStop = KwRGB(153, 187, 234);
constexpr TColor xpOfficeBlue_Panel_FrameColor = KwRGB(87, 127, 191);
constexpr TColor xpOfficeBlue_GroupBar_ColorStart = KwRGB(123, 162, 231);
constexpr TColor xpOfficeBlue_GroupBar_ColorStop = KwRGB(99, 117, 214);
constexpr TColor xpOfficeGreen_Selection_FrameColor = KwRGB(63, 93, 56);
constexpr TColor xpOfficeGreen_Selection_ColorStart = KwRGB(255, 238, 194);
constexpr TColor xpOfficeGreen_Selection_ColorStop = KwRGB(255, 217, 160);
constexpr TColor xpOfficeGreen_Panel_ColorStart = KwRGB(255, 255, 237);
constexpr TColor xpOfficeGreen_Panel_ColorStop = KwRGB(184, 199, 146);
constexpr TColor xpOfficeGreen_Panel_FrameColor = KwRGB(127, 161, 119);
constexpr TColor xpOfficeGreen_GroupBar_ColorStart = KwRGB(204, 217, 173);
constexpr TColor xpOfficeGreen_GroupBar_ColorStop = KwRGB(165, 189, 132);
constexpr TColor xpOfficeSilver_Selection_FrameColor = KwRGB(75, 75, 111);
constexpr TColor xpOfficeSilver_Selection_ColorStart = KwRGB(255, 238, 194);
constexpr TColor xpOfficeSilver_Selection_ColorStop = KwRGB(255, 217, 160);
constexpr TColor xpOfficeSilver_Panel_ColorStart = KwRGB(249, 249, 255);
constexpr TColor xpOfficeSilver_Panel_ColorStop = KwRGB(189, 188, 208);
constexpr TColor xpOfficeSilver_Panel_FrameColor = KwRGB(159, 159, 177);
constexpr TColor xpOfficeSilver_GroupBar_ColorStart = KwRGB(196, 200, 212);
constexpr TColor xpOfficeSilver_GroupBar_ColorStop = KwRGB(177, 179, 200);

constexpr int IncrementalSearchResetDelay = 1500;  // milliseconds

// Set once when the library starts (see InitKwCommon).
extern bool FullColorSupported;
extern TKwXPColorScheme CurrentXPColorScheme;
// Sets FullColorSupported and CurrentXPColorScheme from the screen and the
// settings; called on first use of the colour routines and callable again.
void InitKwCommon();

// Colour names of the colour combo box.
struct TKwColorItem {
    const char* Name;
    TColor Color;
};
extern const TKwColorItem DefaultColorItem;
extern const TKwColorItem CustomColorItem;
extern const TKwColorItem StdColorItems[16];
extern const TKwColorItem SysColorItems[25];

// Button kinds of the glyph button: custom, OK, Cancel, Help, Yes, No, Close,
// Abort, Retry, Ignore, All.
constexpr int BitBtnKindCount = 11;
extern const char* const BitBtnCaptions[BitBtnKindCount];
extern const char* const BitBtnResNames[BitBtnKindCount];  // nullptr for custom
extern const int BitBtnModalResults[BitBtnKindCount];

// Element class names of the visual-style service.
constexpr int ThemedElementCount = 24;
extern const wchar_t* const ThemeDataNames[ThemedElementCount];

// Screen cursor number of the pointing hand.
constexpr int crKwHandPoint = 26000;

// Registers the library's pictures under their resource names (the glyphs of
// the button kinds "KWCOMMON_OK" .., the font-kind marks "KWCMBOBX_..", the
// cursors "KWCOMMON_HANDCURSOR" and "KWSPLIT_.."); once, from InitKwCommon or
// the first control that needs them.
void InitKwResources();
// Registers the pointing hand as the screen cursor crKwHandPoint.
void RegisterHandCursor();

// ---------------------------------------------------------------------------
// Version tests, over the platform's version information.
bool RunningUnder(TKwWindowsVersion Version);
bool RunningAtLeast(TKwWindowsVersion Version);
// The same tests for a given platform id (1 = 9x, 2 = NT) and version.
bool RunningUnder(TKwWindowsVersion Version, int PlatformId, int Major, int Minor);
bool RunningAtLeast(TKwWindowsVersion Version, int PlatformId, int Major, int Minor);

// Font helpers (screen device context).
HFONT RotateFont(TFont* Font, int Angle);  // the caller deletes the handle
bool IsTrueTypeFont(TFont* Font);
int GetMinFontHeight(TFont* Font);
int GetAvgCharWidth(TFont* Font);

// String helpers.
char LastChar(const AnsiString& S);  // '\0' for an empty string
int CountChar(char C, const AnsiString& S);
AnsiString CopyEx(const AnsiString& S, int Start, char Delimiter, int Count);
bool RemoveChar(AnsiString& S, char C);
AnsiString RemovePrefixChars(const AnsiString& S);
AnsiString ExpandEnvironmentVariables(const AnsiString& S);

// Geometry helpers.
TRect CenterRect(const TRect& R, int Width, int Height);
// Left and top that centre a Width x Height box over Ref within Limit.
void CenterWithin(const TRect& Ref, const TRect& Limit, int Width, int Height, int& Left, int& Top);

// Component naming.
AnsiString GetNewComponentName(TComponent* Owner, const AnsiString& BaseName, bool TryBareName);
AnsiString CreateValidIdent(const AnsiString& Text, const AnsiString& Default);

// Min and Max of two integers are those of platform/Math.h.
inline void Swap(int& A, int& B) { const int t = A; A = B; B = t; }
inline void Swap(SmallInt& A, SmallInt& B) { const SmallInt t = A; A = B; B = t; }

// Screen areas: the desktop without the task bar, and monitor work areas.
class TControl;
class TWinControl;
class TCustomImageList;
class TBitmap;
TRect GetDesktopClientRect();
HMONITOR GetMonitorContainingPoint(TPoint P);  // nullptr when no monitor holds P
TRect GetMonitorWorkArea(HMONITOR Monitor);
TRect GetMonitorBoundsRect(HMONITOR Monitor);
TRect GetActiveWorkArea(TWinControl* Control);
int GetActiveWorkAreaWidth(TWinControl* Control);
int GetActiveWorkAreaHeight(TWinControl* Control);
// Left and top that centre Control over the form (within the form's work area).
void CenterToForm(TControl* Control, TWinControl* Form, int& Left, int& Top);
// Left and top that centre Control over a window (within its monitor's work area).
void CenterToWindow(TControl* Control, TWinControl* Window, int& Left, int& Top);
// Left and top that centre Control over a child form of the main form (its
// bounds taken to the screen through the main form's client area), within
// the desktop less the task bar.
void CenterToMDIChild(TControl* Control, TWinControl* MDIChild, int& Left, int& Top);

// Adds a glyph to an image list (see the image index rules in the .cpp); both
// indexes are -1 when nothing was added.
void AddImageToImageList(TCustomImageList* ImageList, TBitmap* Glyph, bool AddDisabledGlyph, int& ImageIndex,
                         int& DisabledIndex);

// Readers that consume and discard obsolete properties of older form streams.
class TReader;
class TWriter;
class TKwOldPropReader {
public:
    static void ReadOldBooleanProp(TReader* Reader);
    static void ReadOldEnumProp(TReader* Reader);
    static void ReadOldIdentProp(TReader* Reader);
    static void ReadOldIntegerProp(TReader* Reader);
    static void ReadOldSetProp(TReader* Reader);
    static void ReadOldStringProp(TReader* Reader);
    static void WriteOldProp(TWriter* Writer) {}
};
