// KwGrafx: colour arithmetic and the colour sets of the visual and gradient
// styles.
#include "controls/KwGrafx.h"

#include "controls/KwThemes.h"
#include "platform/win/Controls.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/TypInfo.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

using namespace KwCommon;

namespace {
// Rounding of the processor's default mode: halves to the even neighbour.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Goes through ColorToRGB first, so a system colour such as clBtnFace is split by its real value
// and not by its index. Red sits in the low byte: 0xC56A31 gives 49, 106 and 197.
void Channels(TColor c, int& r, int& g, int& b) {
    const std::uint32_t rgb = static_cast<std::uint32_t>(ColorToRGB(c));
    r = rgb & 0xFF;
    g = (rgb >> 8) & 0xFF;
    b = (rgb >> 16) & 0xFF;
}

// The fixed Office sets count only while themes are on. With themes off, gcsMSOffice takes the
// same branch as the other styles, where the callers build their colours from system colours.
bool OfficeColors(TKwGradientColorStyle Style) {
    return Style == gcsMSOffice && KwThemesEnabled();
}
}  // namespace

// Puts hue, saturation and luminance each on a scale of 0 to 240, not 255; the amounts passed to
// DarkerColor and LighterColor are steps on this scale. Pure blue has a highest channel of 1 and a
// lowest of 0, so luminance is 0.5, saturation 1 and hue 4/6, stored as 160, 240 and 120.
void ColorToHSL(TColor Color, Byte& Hue, Byte& Saturation, Byte& Luminance) {
    int ri, gi, bi;
    Channels(Color, ri, gi, bi);
    const double r = ri / 255.0, g = gi / 255.0, b = bi / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double l = (mx + mn) / 2;
    double h = 0, s = 0;
    // A grey has equal channels and keeps hue and saturation at 0. The test also guards the
    // divisions: the channel spread would be 0, and so would the saturation divisor for black and
    // for white.
    if (mx != mn) {
        const double d = mx - mn;
        s = l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
        // The highest channel picks a third of the colour circle (red at 0, green at 2, blue at
        // 4), and the other two shift the hue by at most 1 to either side.
        if (r == mx) h = (g - b) / d;
        else if (g == mx) h = 2 + (b - r) / d;
        else h = 4 + (r - g) / d;
        h /= 6;
        // Reds that lean to blue come out negative and are wrapped round the circle: 255, 0, 128
        // gives about -0.084, then 0.916, which is stored as 220.
        if (h < 0) h += 1;
    }
    Hue = static_cast<Byte>(RoundEven(h * 240));
    Saturation = static_cast<Byte>(RoundEven(s * 240));
    Luminance = static_cast<Byte>(RoundEven(l * 240));
}

Byte ColorHue(TColor Color) {
    Byte h, s, l;
    ColorToHSL(Color, h, s, l);
    return h;
}
Byte ColorSaturation(TColor Color) {
    Byte h, s, l;
    ColorToHSL(Color, h, s, l);
    return s;
}
Byte ColorLuminance(TColor Color) {
    Byte h, s, l;
    ColorToHSL(Color, h, s, l);
    return l;
}

// Rebuilds the channels from the highest value v, the lowest value m and two values between them,
// one rising and one falling within the current sixth of the circle. Hue 239 and above gives
// sextant 6, which the default case draws as the same reds that begin at hue 0.
TColor HSLtoColor(Byte Hue, Byte Saturation, Byte Luminance) {
    double h = Hue / 239.0;
    const double s = Saturation / 240.0, l = Luminance / 240.0;
    const double v = l < 0.5 ? l * (1 + s) : l + s - l * s;
    // Luminance 0 makes v zero. Returning here keeps the division by v below from running on 0.
    if (v <= 0) return clBlack;
    const double m = 2 * l - v;
    const double sv = (v - m) / v;
    h *= 6;
    const int sextant = static_cast<int>(h);
    const double fract = h - sextant;
    const double vsf = v * sv * fract;
    const double mid1 = m + vsf, mid2 = v - vsf;
    double r, g, b;
    switch (sextant) {
    case 1: r = mid2; g = v; b = m; break;
    case 2: r = m; g = v; b = mid1; break;
    case 3: r = m; g = mid2; b = v; break;
    case 4: r = mid1; g = m; b = v; break;
    case 5: r = v; g = m; b = mid2; break;
    default: r = v; g = mid1; b = m; break;
    }
    // A saturation above the scale drives the low channel below 0; it must not
    // spill into the bytes above the colour.
    auto ch = [](double c) { return RoundEven(std::clamp(c, 0.0, 1.0) * 255); };
    // The low channel is m, the high one v. With saturation 0 they are equal, so luminance 220
    // gives 220 / 240 * 255 = 233.75, rounded to 234 in all three channels.
    return KwRGB(ch(r), ch(g), ch(b));
}

// Lowers only the luminance, in steps of the 0 to 240 scale, and stops at 0, which HSLtoColor
// turns into black. White with Amount 20 goes from luminance 240 to 220, a grey of 234. The
// subtraction is done in int, so it can go below 0 before the clamp instead of wrapping in a Byte.
TColor DarkerColor(TColor Color, Byte Amount) {
    Byte h, s, l;
    ColorToHSL(Color, h, s, l);
    return HSLtoColor(h, s, static_cast<Byte>(std::max(l - Amount, 0)));
}

// The cap is the Byte limit of 255 and not the scale's end of 240. The excess does no harm, since
// HSLtoColor clamps the channels and any luminance from 240 up comes out white: 200 plus 100 is
// capped at 255 and gives white.
TColor LighterColor(TColor Color, Byte Amount) {
    Byte h, s, l;
    ColorToHSL(Color, h, s, l);
    return HSLtoColor(h, s, static_cast<Byte>(std::min(l + Amount, 255)));
}

// The sign picks the direction. The amount is cut to 255 before the cast, because 256 would wrap
// to 0 and change nothing. An adjustment of 0 returns the colour as passed, so a system colour
// stays symbolic, while the other two paths return a resolved RGB value.
TColor AdjustColor(TColor Color, int Adjustment) {
    if (Adjustment < 0) return DarkerColor(Color, static_cast<Byte>(std::min(-Adjustment, 255)));
    if (Adjustment > 0) return LighterColor(Color, static_cast<Byte>(std::min(Adjustment, 255)));
    return Color;
}

// Alpha is the weight of ForeColor: 255 gives the foreground, 0 the background. Black over white
// with Alpha 77 leaves 255 * (1 - 77 / 255) = 178 in each channel. The result is a resolved RGB
// value even when both inputs are system colours.
TColor BlendColors(TColor ForeColor, TColor BackColor, Byte Alpha) {
    int fr, fg, fb, br, bg, bb;
    Channels(ForeColor, fr, fg, fb);
    Channels(BackColor, br, bg, bb);
    const float x = Alpha / 255.0f;
    auto mix = [x](int f, int b) { return RoundEven(static_cast<float>(f * x + b * (1.0f - x))); };
    return KwRGB(mix(fr, br), mix(fg, bg), mix(fb, bb));
}

// Judges by hue and luminance together; saturation takes no part. Two greys both have hue 0, so
// luminance alone decides: grey 100 and grey 150 have luminances 94 and 141, which are 47 apart,
// and count as too close. Black and white are 240 apart and do not.
bool ColorsTooClose(TColor Color1, TColor Color2) {
    Byte h1, s1, l1, h2, s2, l2;
    ColorToHSL(Color1, h1, s1, l1);
    ColorToHSL(Color2, h2, s2, l2);
    return std::abs(h1 - h2) < 20 && std::abs(l1 - l2) < 60;
}

// Moves the hue by 120, half of the scale, in the direction that keeps it within 0 to 240: 160
// becomes 40 and 40 becomes 160. Saturation is always full, so a grey, whose hue is 0, yields a
// cyan of the given luminance and not another grey.
TColor ComplementaryColor(TColor Color, Byte Luminance) {
    const Byte hue = ColorHue(Color);
    const Byte h = hue < 120 ? hue + 120 : hue - 120;
    return HSLtoColor(h, 240, Luminance);
}

TColor ComplementaryColor(TColor Color) { return ComplementaryColor(Color, ColorLuminance(Color)); }

TColor GetXPThemeColor(TKwXPThemeColor) {
    // The style's colours cannot be queried on this system; a style that is
    // off, or a query that fails, gives the classic colour.
    return clBtnFace;
}

// Reads the chosen colour scheme of the current visual style from the registry. Only the two names
// tested below select another scheme; whatever else is stored gives blue.
TKwXPColorScheme GetXPColorScheme() {
    try {
        auto ini = std::make_unique<TRegIniFile>("\\Software\\Microsoft\\Windows\\CurrentVersion");
        // Upper-cased so that the comparisons below do not depend on the case in which the name
        // was stored.
        const AnsiString name = ini->ReadString("ThemeManager", "ColorName", "").UpperCase();
        if (name == "HOMESTEAD") return xpcsGreen;
        if (name == "METALLIC") return xpcsSilver;
    } catch (const Exception&) {
        // An unreadable store means no scheme was chosen.
    }
    return xpcsBlue;
}

// ---------------------------------------------------------------------------
namespace {
struct OfficeSet {
    TColor SelFrame, SelStart, SelStop, PanelStart, PanelStop, PanelFrame, BarStart, BarStop;
};
// The rows stand in the order blue, green, silver and are picked by the numeric value of
// CurrentXPColorScheme. The scheme enum must keep that order, and so must the other tables in this
// code indexed by the scheme.
const OfficeSet& CurrentOfficeSet() {
    static const OfficeSet sets[3] = {
        {xpOfficeBlue_Selection_FrameColor, xpOfficeBlue_Selection_ColorStart, xpOfficeBlue_Selection_ColorStop,
         xpOfficeBlue_Panel_ColorStart, xpOfficeBlue_Panel_ColorStop, xpOfficeBlue_Panel_FrameColor,
         xpOfficeBlue_GroupBar_ColorStart, xpOfficeBlue_GroupBar_ColorStop},
        {xpOfficeGreen_Selection_FrameColor, xpOfficeGreen_Selection_ColorStart, xpOfficeGreen_Selection_ColorStop,
         xpOfficeGreen_Panel_ColorStart, xpOfficeGreen_Panel_ColorStop, xpOfficeGreen_Panel_FrameColor,
         xpOfficeGreen_GroupBar_ColorStart, xpOfficeGreen_GroupBar_ColorStop},
        {xpOfficeSilver_Selection_FrameColor, xpOfficeSilver_Selection_ColorStart,
         xpOfficeSilver_Selection_ColorStop, xpOfficeSilver_Panel_ColorStart, xpOfficeSilver_Panel_ColorStop,
         xpOfficeSilver_Panel_FrameColor, xpOfficeSilver_GroupBar_ColorStart, xpOfficeSilver_GroupBar_ColorStop},
    };
    return sets[CurrentXPColorScheme];
}
}  // namespace

// Gives the frame and the two gradient ends of a selected item. Outside the Office sets they
// follow the user's highlight colour, thinned so that text stays apart from the frame.
void GetGradientSelectionColors(TKwGradientColorStyle Style, TColor& FrameColor, TColor& StartColor,
                                TColor& StopColor) {
    if (OfficeColors(Style)) {
        const OfficeSet& o = CurrentOfficeSet();
        FrameColor = o.SelFrame;
        StartColor = o.SelStart;
        StopColor = o.SelStop;
    } else {
        FrameColor = clHighlight;
        // 77 of 255 is about 30 percent highlight over the window colour. The start colour is the
        // same tint, 20 luminance steps lighter.
        const TColor c = BlendColors(clHighlight, clWindow, 77);
        StartColor = LighterColor(c, 20);
        StopColor = c;
    }
    // Without full colour both ends become equal. PaintGradient then fills one plain colour and no
    // coarse bands appear.
    if (!FullColorSupported) StartColor = StopColor;
}

void GetGradientPanelColors(TKwGradientColorStyle Style, TColor& StartColor, TColor& StopColor) {
    if (OfficeColors(Style)) {
        StartColor = CurrentOfficeSet().PanelStart;
        StopColor = CurrentOfficeSet().PanelStop;
    } else {
        StartColor = clWindow;
        StopColor = DarkerColor(clBtnFace, 10);
    }
}

TColor GetGradientPanelFrameColor(TKwGradientColorStyle Style) {
    return OfficeColors(Style) ? CurrentOfficeSet().PanelFrame : LighterColor(clBtnShadow, 30);
}

// Uses the Office panel gradient the other way round: the panel's stop colour comes first and
// serves as the frame too, so the frame blends into the first edge.
void GetGradientStatusBarColors(TKwGradientColorStyle Style, TColor& FirstColor, TColor& SecondColor,
                                TColor& FrameColor) {
    if (OfficeColors(Style)) {
        FirstColor = CurrentOfficeSet().PanelStop;
        SecondColor = CurrentOfficeSet().PanelStart;
        FrameColor = CurrentOfficeSet().PanelStop;
    } else {
        FirstColor = DarkerColor(clBtnFace, 20);
        SecondColor = clWindow;
        FrameColor = DarkerColor(clBtnFace, 40);
    }
}

void GetGradientGroupBarColors(TKwGradientColorStyle Style, TColor& StartColor, TColor& StopColor) {
    if (OfficeColors(Style)) {
        StartColor = CurrentOfficeSet().BarStart;
        StopColor = CurrentOfficeSet().BarStop;
    } else {
        // The alpha values weigh the black: 40 of 255 keeps about 84 percent of the face colour
        // and 80 keeps about 69 percent. A face channel of 240 gives 202 at the start and 165 at
        // the stop.
        StartColor = BlendColors(clBlack, clBtnFace, 40);
        StopColor = BlendColors(clBlack, clBtnFace, 80);
    }
}

// Fills ten colours for one category group. P10 is white in every case; the other nine come from a
// fixed table for the Office style, or from the highlight, window and face colours, with separate
// choices for a selected group.
void GetGradientCategoryGroupColors(TKwGradientColorStyle Style, bool Selected, TColor& P1, TColor& P2,
                                    TColor& P3, TColor& P4, TColor& P5, TColor& P6, TColor& P7, TColor& P8,
                                    TColor& P9, TColor& P10) {
    P10 = clWhite;
    if (OfficeColors(Style)) {
        static const TColor sets[3][2][9] = {
            {{KwRGB(49, 106, 197), KwRGB(15, 80, 190), KwRGB(41, 93, 206), clWhite, KwRGB(214, 223, 247),
              KwRGB(47, 94, 195), KwRGB(106, 154, 222), KwRGB(49, 106, 197), KwRGB(239, 243, 255)},
             {clWhite, clWhite, KwRGB(198, 211, 247), KwRGB(0, 60, 165), KwRGB(66, 142, 255),
              KwRGB(252, 252, 252), KwRGB(179, 186, 217), KwRGB(49, 106, 197), KwRGB(214, 223, 247)}},
            {{KwRGB(147, 160, 112), KwRGB(130, 150, 78), KwRGB(150, 168, 103), clWhite, KwRGB(200, 214, 169),
              KwRGB(130, 163, 79), KwRGB(169, 183, 129), KwRGB(147, 160, 112), KwRGB(246, 246, 236)},
             {KwRGB(224, 231, 184), KwRGB(241, 243, 213), KwRGB(224, 231, 184), KwRGB(75, 103, 28),
              KwRGB(114, 146, 29), KwRGB(252, 252, 252), KwRGB(202, 213, 190), KwRGB(147, 160, 112),
              KwRGB(246, 246, 236)}},
            {{KwRGB(148, 149, 171), KwRGB(140, 141, 165), KwRGB(180, 182, 199), clWhite, KwRGB(214, 215, 224),
              KwRGB(110, 116, 150), KwRGB(193, 199, 222), KwRGB(178, 180, 191), KwRGB(240, 241, 245)},
             {KwRGB(214, 215, 224), KwRGB(251, 251, 252), KwRGB(214, 215, 224), KwRGB(63, 61, 61),
              KwRGB(126, 124, 124), KwRGB(252, 252, 252), KwRGB(195, 197, 209), KwRGB(178, 180, 191),
              KwRGB(240, 241, 245)}},
        };
        // Selected groups use row 0 of the scheme and the others row 1, the reverse of what
        // indexing by the bool itself would give.
        const TColor* p = sets[CurrentXPColorScheme][Selected ? 0 : 1];
        P1 = p[0]; P2 = p[1]; P3 = p[2]; P4 = p[3]; P5 = p[4]; P6 = p[5]; P7 = p[6]; P8 = p[7]; P9 = p[8];
        return;
    }
    if (Selected) {
        P1 = clHighlight;
        P2 = clHighlight;
        P3 = DarkerColor(clHighlight, 20);
        P4 = clHighlightText;
        P5 = LighterColor(clHighlight, 30);
        P6 = clHighlight;
        P7 = LighterColor(clHighlight, 30);
        P8 = clHighlight;
        P9 = clBtnFace;
    } else {
        // The scheme still matters without the Office sets: silver takes black and a dark grey for
        // P4 and P5 where the other schemes take shades of the highlight colour.
        const bool silver = CurrentXPColorScheme == xpcsSilver;
        P1 = clBtnFace;
        P2 = clWindow;
        P3 = DarkerColor(clBtnFace, 10);
        P4 = silver ? clBlack : DarkerColor(clHighlight, 30);
        P5 = silver ? KwRGB(86, 85, 85) : clHighlight;
        P6 = clWindow;
        P7 = DarkerColor(clBtnFace, 20);
        P8 = clHighlight;
        P9 = clBtnFace;
    }
}

// O3 and O4 equal P4 and P5 of an unselected group in GetGradientCategoryGroupColors in every
// branch. A change to one function has to be made in the other to keep them matched.
void GetGradientOutlookGroupColors(TKwGradientColorStyle Style, TColor& O1, TColor& O2, TColor& O3, TColor& O4,
                                   TColor& O5, TColor& O6) {
    if (OfficeColors(Style)) {
        static const TColor pairs[3][2] = {
            {KwRGB(0, 60, 165), KwRGB(66, 142, 255)},
            {KwRGB(75, 103, 28), KwRGB(114, 146, 29)},
            {KwRGB(63, 61, 61), KwRGB(126, 124, 124)},
        };
        O3 = pairs[CurrentXPColorScheme][0];
        O4 = pairs[CurrentXPColorScheme][1];
    } else if (CurrentXPColorScheme == xpcsSilver) {
        O3 = clBlack;
        O4 = KwRGB(86, 85, 85);
    } else {
        O3 = DarkerColor(clHighlight, 30);
        O4 = clHighlight;
    }
    // Must run before the copies below, because O5 and O6 repeat the panel pair that this call
    // stores in O1 and O2.
    GetGradientPanelColors(Style, O1, O2);
    O5 = O1;
    O6 = O2;
}

void GetGradientGroupItemColors(TKwGradientColorStyle Style, TColor& C1, TColor& C2) {
    if (OfficeColors(Style)) {
        static const TColor pairs[3][2] = {
            {KwRGB(33, 93, 198), KwRGB(66, 142, 255)},
            {KwRGB(86, 102, 45), KwRGB(114, 146, 29)},
            {KwRGB(63, 61, 61), KwRGB(126, 124, 124)},
        };
        C1 = pairs[CurrentXPColorScheme][0];
        C2 = pairs[CurrentXPColorScheme][1];
    } else if (CurrentXPColorScheme == xpcsSilver) {
        C1 = KwRGB(63, 61, 61);
        C2 = KwRGB(126, 124, 124);
    } else {
        C1 = DarkerColor(clHighlight, 30);
        C2 = clHighlight;
    }
}

// Asks the screen's device context. GetDeviceCaps reports -1 for NUMCOLORS when the depth is more
// than 8 bits a pixel, and a palette-sized count otherwise.
bool IsFullColorSupported() {
    HDC dc = GetDC(0);
    const int colors = GetDeviceCaps(dc, NUMCOLORS);
    ReleaseDC(0, dc);
    return colors == -1;
}

// ---------------------------------------------------------------------------
// Borders and frames.
namespace {
// LineTo leaves out its end point. Callers therefore pass the exclusive edge: a line from Top to
// Bottom ends on the row Bottom - 1.
void Line(TCanvas* c, int x1, int y1, int x2, int y2) {
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
}

// Moves in only the sides named in the set. This is how one ring hands the next its rectangle, and
// an omitted side keeps its full extent for whatever is drawn there later.
TRect Shrink(TRect r, TSides sides, int by) {
    if (sides.Contains(sdLeft)) r.Left += by;
    if (sides.Contains(sdTop)) r.Top += by;
    if (sides.Contains(sdRight)) r.Right -= by;
    if (sides.Contains(sdBottom)) r.Bottom -= by;
    return r;
}

TRect Inflated(TRect r, int by) { return TRect(r.Left - by, r.Top - by, r.Right + by, r.Bottom + by); }

// A rectangle without room (no width or height, or turned inside out) gets no
// frame: its lines would run backwards over the rings drawn before it.
bool NoRoom(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

// Two shaded lines per corner of a groove or a bump.
TRect DrawEtchedSides(TCanvas* c, TRect r, TColor ul, TColor lr, TSides s) {
    // The rectangle shrinks as if the sides had been drawn, so a caller's layout does not depend
    // on whether there was room.
    if (NoRoom(r)) return Shrink(r, s, 2);
    const bool L = s.Contains(sdLeft), T = s.Contains(sdTop), R = s.Contains(sdRight), B = s.Contains(sdBottom);
    // With all four sides, the two passes below leave the pixels (Right - 1, Top) and (Left,
    // Bottom - 1) uncovered, so they are set here. The other tests place the end pixels where a
    // side has no neighbour to meet.
    if (R) c->SetPixels(r.Right - 1, r.Top, lr);
    if (T && !R) c->SetPixels(r.Right - 1, r.Top, ul);
    if (B) c->SetPixels(r.Left, r.Bottom - 1, lr);
    if (L && !B) c->SetPixels(r.Left, r.Bottom - 1, ul);
    if (T && !L) c->SetPixels(r.Left, r.Top + 1, lr);
    if (L && !T) c->SetPixels(r.Left + 1, r.Top, lr);
    if (B && !R) c->SetPixels(r.Right - 1, r.Bottom - 2, ul);
    if (R && !B) c->SetPixels(r.Right - 2, r.Bottom - 1, ul);
    TRect moved(r.Left + 1, r.Top + 1, r.Right, r.Bottom);
    DrawSides(c, moved, lr, lr, s);
    // The second pass lies one pixel up and to the left of the first and is drawn over it, so the
    // upper-left colour wins where the lines cross. In a 20 x 20 box the first ring spans 1 to 20
    // and the second 0 to 19.
    DrawSides(c, TRect(moved.Left - 1, moved.Top - 1, moved.Right - 1, moved.Bottom - 1), ul, ul, s);
    return Shrink(r, s, 2);
}
}  // namespace

// Draws a ring one pixel wide, left and top in one colour and right and bottom in the other, and
// returns the rectangle inside it. The second pair is drawn last, so the upper-right and
// lower-left corner pixels take LRColor when both sides meeting there are drawn. A colour of
// clNone skips its pair of lines but the rectangle still shrinks.
TRect DrawSides(TCanvas* Canvas, TRect Bounds, TColor ULColor, TColor LRColor, TSides Sides) {
    const TRect& r = Bounds;
    if (NoRoom(r)) return Shrink(r, Sides, 1);
    if (ULColor != clNone) {
        Canvas->Pen()->SetColor(ULColor);
        if (Sides.Contains(sdLeft)) Line(Canvas, r.Left, r.Top, r.Left, r.Bottom);
        if (Sides.Contains(sdTop)) Line(Canvas, r.Left, r.Top, r.Right, r.Top);
    }
    if (LRColor != clNone) {
        Canvas->Pen()->SetColor(LRColor);
        if (Sides.Contains(sdRight)) Line(Canvas, r.Right - 1, r.Top, r.Right - 1, r.Bottom);
        if (Sides.Contains(sdBottom)) Line(Canvas, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
    }
    return Shrink(r, Sides, 1);
}

// Nests Width rings, each drawn in the rectangle that the one before returned: a 10 x 10 box with
// Width 2 and all sides returns (2, 2, 8, 8). A Width of 0 draws nothing and returns Bounds. The
// pen is set to one pixel, since a thicker pen would spread over neighbouring rings.
TRect DrawBevel(TCanvas* Canvas, TRect Bounds, TColor ULColor, TColor LRColor, int Width, TSides Sides) {
    Canvas->Pen()->SetWidth(1);
    for (int i = 0; i < Width; ++i) Bounds = DrawSides(Canvas, Bounds, ULColor, LRColor, Sides);
    return Bounds;
}

TRect DrawBox(TCanvas* Canvas, TRect Bounds, TColor Color) {
    return DrawSides(Canvas, Bounds, Color, Color, AllSides);
}

// Draws an L of three points at each corner. Polyline paints its first point but not its last,
// hence the - 1 and + 1 at the starting points: with Length 4 the upper-left L covers rows t + 3
// up to t and columns l to l + 3, four pixels on both arms.
TRect DrawBoxCorners(TCanvas* Canvas, TRect Bounds, TColor Color, int Length) {
    if (NoRoom(Bounds)) return Inflated(Bounds, -1);
    const int n = Length, l = Bounds.Left, t = Bounds.Top, r = Bounds.Right - 1, b = Bounds.Bottom - 1;
    Canvas->Pen()->SetColor(Color);
    const TPoint corners[4][3] = {
        {{l, t + n - 1}, {l, t}, {l + n, t}},
        {{r - n + 1, t}, {r, t}, {r, t + n}},
        {{r, b - n + 1}, {r, b}, {r - n, b}},
        {{l + n - 1, b}, {l, b}, {l, b - n}},
    };
    for (const auto& p : corners) Canvas->Polyline(p, 3);
    return Inflated(Bounds, -1);
}

TRect DrawDashedBorder(TCanvas* Canvas, TRect Bounds, TColor Color) {
    if (NoRoom(Bounds)) return Inflated(Bounds, -1);
    Canvas->Pen()->SetStyle(psDot);
    Canvas->Pen()->SetColor(Color);
    // Rectangle fills with the brush as well as drawing its outline. The clear brush keeps the
    // contents, and it is set back to solid afterwards, while the pen stays dotted on return.
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Rectangle(Bounds);
    Canvas->Brush()->SetStyle(bsSolid);
    return Inflated(Bounds, -1);
}

// Sets every second pixel by hand, starting one pixel after the upper-left corner. In a 6 x 6 box
// at the origin, rows and columns 1, 3 and 5 are painted and the pixel (0, 0) stays as it was.
TRect DrawFocusBorder(TCanvas* Canvas, TRect Bounds) {
    const TRect& r = Bounds;
    if (NoRoom(r)) return Inflated(Bounds, -1);
    for (int y = r.Top + 1; y < r.Bottom; y += 2) {
        Canvas->SetPixels(r.Left, y, clBlack);
        Canvas->SetPixels(r.Right - 1, y, clBlack);
    }
    for (int x = r.Left + 1; x < r.Right; x += 2) {
        Canvas->SetPixels(x, r.Top, clBlack);
        Canvas->SetPixels(x, r.Bottom - 1, clBlack);
    }
    return Inflated(Bounds, -1);
}

// Draws a frame whose corners are cut by one diagonal pixel. Where a side is present, the
// neighbouring lines stop two pixels short of it: in a 10 x 10 box the left line covers rows 2 to
// 7 and the pixel (1, 1) joins it to the top line. The returned rectangle is two pixels in on the
// drawn sides, even if there was no room to draw.
TRect DrawRoundedFlatBorder(TCanvas* Canvas, TRect Bounds, TColor Color, TSides Sides) {
    const TRect& r = Bounds;
    const bool L = Sides.Contains(sdLeft), T = Sides.Contains(sdTop), R = Sides.Contains(sdRight),
               B = Sides.Contains(sdBottom);
    const int y0 = T ? r.Top + 2 : r.Top, y1 = B ? r.Bottom - 2 : r.Bottom;
    const int x0 = L ? r.Left + 2 : r.Left, x1 = R ? r.Right - 2 : r.Right;
    if (NoRoom(r)) return TRect(x0, y0, x1, y1);
    Canvas->Pen()->SetColor(Color);
    if (L) Line(Canvas, r.Left, y0, r.Left, y1);
    if (T) Line(Canvas, x0, r.Top, x1, r.Top);
    if (R) Line(Canvas, r.Right - 1, y0, r.Right - 1, y1);
    if (B) Line(Canvas, x0, r.Bottom - 1, x1, r.Bottom - 1);
    // A corner pixel is set only when both of its sides are drawn; otherwise the single line runs
    // straight to the edge and needs no joint.
    if (L && T) Canvas->SetPixels(r.Left + 1, r.Top + 1, Color);
    if (T && R) Canvas->SetPixels(r.Right - 2, r.Top + 1, Color);
    if (R && B) Canvas->SetPixels(r.Right - 2, r.Bottom - 2, Color);
    if (B && L) Canvas->SetPixels(r.Left + 1, r.Bottom - 2, Color);
    return TRect(x0, y0, x1, y1);
}

namespace {
// [ring outer/inner][corner upper-left/lower-right][lowered]
const TColor Ctl3DColors[2][2][2] = {
    {{cl3DLight, clBtnShadow}, {cl3DDkShadow, clBtnHighlight}},
    {{clBtnHighlight, cl3DDkShadow}, {clBtnShadow, cl3DLight}},
};
// Indexed like the table above. A raised button reads entry 0 of each pair: highlight and dark
// shadow outside, light and shadow inside. A lowered one reads entry 1 and gets a plain ring of
// the text colour round a plain ring of shadow.
const TColor ButtonColors[2][2][2] = {
    {{clBtnHighlight, clBtnText}, {cl3DDkShadow, clBtnText}},
    {{cl3DLight, clBtnShadow}, {clBtnShadow, clBtnShadow}},
};
// The bool serves as the last index, false as 0 and true as 1. The inner ring is drawn in the
// rectangle returned by the outer, so the result is two pixels in on the chosen sides.
TRect DrawTwoRings(TCanvas* c, TRect r, const TColor (&t)[2][2][2], bool lowered, TSides s) {
    r = DrawBevel(c, r, t[0][0][lowered], t[0][1][lowered], 1, s);
    return DrawBevel(c, r, t[1][0][lowered], t[1][1][lowered], 1, s);
}
}  // namespace

TRect DrawCtl3DBorderSides(TCanvas* Canvas, TRect Bounds, bool Lowered, TSides Sides) {
    return DrawTwoRings(Canvas, Bounds, Ctl3DColors, Lowered, Sides);
}
TRect DrawCtl3DBorder(TCanvas* Canvas, TRect Bounds, bool Lowered) {
    return DrawCtl3DBorderSides(Canvas, Bounds, Lowered, AllSides);
}
TRect DrawButtonBorderSides(TCanvas* Canvas, TRect Bounds, bool Lowered, TSides Sides) {
    return DrawTwoRings(Canvas, Bounds, ButtonColors, Lowered, Sides);
}
TRect DrawButtonBorder(TCanvas* Canvas, TRect Bounds, bool Lowered) {
    return DrawButtonBorderSides(Canvas, Bounds, Lowered, AllSides);
}

// Derives the button's rings from BaseColor alone, with amounts on the luminance scale of 240. A
// pressed button has the same dark shade all round, 100 steps and then 50; a raised one is lit
// from the upper left, with the inner ring weaker than the outer.
TRect DrawColorButtonBorderSides(TCanvas* Canvas, TRect Bounds, TColor BaseColor, bool Lowered, TSides Sides) {
    if (Lowered) {
        const TColor d100 = DarkerColor(BaseColor, 100), d50 = DarkerColor(BaseColor, 50);
        Bounds = DrawBevel(Canvas, Bounds, d100, d100, 1, Sides);
        return DrawBevel(Canvas, Bounds, d50, d50, 1, Sides);
    }
    Bounds = DrawBevel(Canvas, Bounds, LighterColor(BaseColor, 100), DarkerColor(BaseColor, 100), 1, Sides);
    return DrawBevel(Canvas, Bounds, LighterColor(BaseColor, 40), DarkerColor(BaseColor, 50), 1, Sides);
}
TRect DrawColorButtonBorder(TCanvas* Canvas, TRect Bounds, TColor BaseColor, bool Lowered) {
    return DrawColorButtonBorderSides(Canvas, Bounds, BaseColor, Lowered, AllSides);
}

TRect DrawBorderSides(TCanvas* Canvas, TRect Bounds, TFrameStyleEx Style, TSides Sides) {
    if (!IsFrameStyle(Style)) Style = fsFlat;  // only borders know the rounded style
    // Looked up after the fallback above, so the index is a frame style by now.
    const TColor ul = ULFrameColor[Style], lr = LRFrameColor[Style];
    switch (Style) {
    case fsNone: return Bounds;
    case fsFlat:
    case fsStatus:
    case fsPopup: return DrawSides(Canvas, Bounds, ul, lr, Sides);
    case fsFlatBold: return DrawBevel(Canvas, Bounds, ul, lr, 2, Sides);
    case fsLowered:
    case fsRaised: return DrawCtl3DBorderSides(Canvas, Bounds, Style == fsLowered, Sides);
    case fsButtonDown:
    case fsButtonUp: return DrawButtonBorderSides(Canvas, Bounds, Style == fsButtonDown, Sides);
    // The etched look serves every style without a case of its own; the two colours taken from the
    // tables decide whether it appears cut in or raised.
    default: return DrawEtchedSides(Canvas, Bounds, ul, lr, Sides);
    }
}
TRect DrawBorder(TCanvas* Canvas, TRect Bounds, TFrameStyleEx Style) {
    return DrawBorderSides(Canvas, Bounds, Style, AllSides);
}

// The counterpart of DrawBorderSides for a coloured control: the shades are taken from BaseColor
// instead of the system colours, so a border on a yellow field gets yellow tones.
TRect DrawColorBorderSides(TCanvas* Canvas, TRect Bounds, TColor BaseColor, TFrameStyleEx Style, TSides Sides) {
    if (Style == fsNone) return Bounds;
    const TColor d50 = DarkerColor(BaseColor, 50), d100 = DarkerColor(BaseColor, 100);
    const TColor l50 = LighterColor(BaseColor, 50), l100 = LighterColor(BaseColor, 100);
    switch (Style) {
    case fsFlat: return DrawSides(Canvas, Bounds, d50, d50, Sides);
    case fsFlatBold: return DrawBevel(Canvas, Bounds, d50, d50, 2, Sides);
    case fsStatus: return DrawSides(Canvas, Bounds, d50, l100, Sides);
    case fsPopup: return DrawSides(Canvas, Bounds, l100, d50, Sides);
    // The inner call runs first and draws the outer ring; the rectangle it returns is where the
    // second ring goes.
    case fsLowered: return DrawSides(Canvas, DrawSides(Canvas, Bounds, d50, l100, Sides), d100, l50, Sides);
    case fsRaised: return DrawSides(Canvas, DrawSides(Canvas, Bounds, l50, d100, Sides), l100, d50, Sides);
    case fsButtonDown:
    case fsButtonUp: return DrawColorButtonBorderSides(Canvas, Bounds, BaseColor, Style == fsButtonDown, Sides);
    case fsGroove: return DrawEtchedSides(Canvas, Bounds, d50, l100, Sides);
    default: return DrawEtchedSides(Canvas, Bounds, l100, d50, Sides);
    }
}
TRect DrawColorBorder(TCanvas* Canvas, TRect Bounds, TColor BaseColor, TFrameStyleEx Style) {
    return DrawColorBorderSides(Canvas, Bounds, BaseColor, Style, AllSides);
}

// Draws from the outside inwards: the outer style, a band BorderWidth wide, then the inner style,
// each in the rectangle left by the one before, and returns the interior. A flat outer style, a
// band of 3 and a flat inner style on all sides take a width of 40 to 38, then 32, then 30.
TRect DrawInnerOuterBorders(TCanvas* Canvas, TRect Bounds, TFrameStyleEx OuterStyle, TFrameStyleEx InnerStyle,
                            int BorderWidth, TSides Sides, int BevelWidth, TColor BorderColor,
                            TColor HighlightColor, TColor ShadowColor, TColor FlatColor, int FlatColorAdjustment,
                            TColor InteriorColor, TColor ParentColor, bool Transparent, bool SoftInnerCorners) {
    const TColor fc = AdjustColor(FlatColor, FlatColorAdjustment);
    TRect r = Bounds;
    switch (OuterStyle) {
    case fsFlat: r = DrawBevel(Canvas, r, fc, fc, 1, Sides); break;
    case fsFlatBold: r = DrawBevel(Canvas, r, fc, fc, 2, Sides); break;
    case fsFlatRounded: {
        const bool banded = BorderWidth > 0 || InnerStyle != fsNone;
        // The rounded line leaves pixels uncovered at its corners, so the two rings beneath it are
        // painted first: the outer one in the parent's colour and the second in the band's colour,
        // or the interior's when there is no band. In transparent mode the outer ring is left
        // alone, and the second is painted only for a band.
        if (!Transparent) {
            const TRect next = DrawBevel(Canvas, r, ParentColor, ParentColor, 1, Sides);
            const TColor c = banded ? BorderColor : InteriorColor;
            DrawBevel(Canvas, next, c, c, 1, Sides);
        } else if (banded) {
            DrawBevel(Canvas, Shrink(r, Sides, 1), BorderColor, BorderColor, 1, Sides);
        }
        // Starts again from r and not from the rings' inner rectangle, because the rounded line is
        // drawn over those same two rings.
        r = DrawRoundedFlatBorder(Canvas, r, fc, Sides);
        break;
    }
    case fsStatus: r = DrawBevel(Canvas, r, ShadowColor, HighlightColor, BevelWidth, Sides); break;
    case fsPopup: r = DrawBevel(Canvas, r, HighlightColor, ShadowColor, BevelWidth, Sides); break;
    default: r = DrawBorderSides(Canvas, r, OuterStyle, Sides); break;
    }
    if (BorderWidth > 0) r = DrawBevel(Canvas, r, BorderColor, BorderColor, BorderWidth, Sides);
    switch (InnerStyle) {
    case fsFlat:
        // The four lines stop short of the corners, so the corner pixels keep the colour beneath
        // and the edge looks softer. This branch draws and insets all four sides, whatever Sides
        // holds.
        if (SoftInnerCorners) {
            if (NoRoom(r)) return Inflated(r, -1);
            Canvas->Pen()->SetColor(fc);
            Line(Canvas, r.Left, r.Top + 1, r.Left, r.Bottom - 1);
            Line(Canvas, r.Left + 1, r.Top, r.Right - 1, r.Top);
            Line(Canvas, r.Right - 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
            Line(Canvas, r.Left + 1, r.Bottom - 1, r.Right - 1, r.Bottom - 1);
            return Inflated(r, -1);
        }
        return DrawBevel(Canvas, r, fc, fc, 1, Sides);
    case fsFlatBold: return DrawBevel(Canvas, r, fc, fc, 2, Sides);
    case fsFlatRounded: {
        // Painted under the rounded line for the same reason as at the outer border; outside this
        // line lies the band, so the first ring takes its colour.
        const TRect next = DrawBevel(Canvas, r, BorderColor, BorderColor, 1, Sides);
        if (!Transparent) DrawBevel(Canvas, next, InteriorColor, InteriorColor, 1, Sides);
        return DrawRoundedFlatBorder(Canvas, r, fc, Sides);
    }
    case fsStatus: return DrawBevel(Canvas, r, ShadowColor, HighlightColor, BevelWidth, Sides);
    case fsPopup: return DrawBevel(Canvas, r, HighlightColor, ShadowColor, BevelWidth, Sides);
    default: return DrawBorderSides(Canvas, r, InnerStyle, Sides);
    }
}

// Paints the frame of a control of the given size, with the origin at its own upper-left corner.
// It returns nothing, since its frames stay within the two outer pixel rings.
void DrawFrame(TCanvas* Canvas, int Width, int Height, TFrameStyle Style, TColor ControlColor, TColor FrameColor,
               TSides Sides, bool KeepPreviousFrame) {
    const TRect r(0, 0, Width, Height);
    if (NoRoom(r)) return;
    // Clears both rings on all sides in the control's colour first. Without it, going from a bold
    // frame to a flat one would leave the old second ring standing, and a side taken out of Sides
    // would keep its line.
    if (!KeepPreviousFrame) DrawBevel(Canvas, r, ControlColor, ControlColor, 2, AllSides);
    switch (Style) {
    case fsFlat: DrawSides(Canvas, r, FrameColor, FrameColor, Sides); break;
    case fsFlatBold: DrawBevel(Canvas, r, FrameColor, FrameColor, 2, Sides); break;
    default:
        // Compares the symbolic value: a control coloured clWindow gets the system's border
        // colours, while any other value, even an RGB equal to the window colour, gets shades
        // worked out from that colour.
        if (ControlColor == clWindow) DrawBorderSides(Canvas, r, Style, Sides);
        else DrawColorBorderSides(Canvas, r, ControlColor, Style, Sides);
        break;
    }
}

// Paints nothing for the classic style, without full colour or for empty bounds, so the caller's
// own background stays visible in those cases. StartColor and StopColor are used only with
// gcsCustom; other colour styles replace them.
void DrawGroupBarBackground(TCanvas* Canvas, TRect Bounds, TKwVisualStyle VisualStyle,
                            TKwGradientColorStyle ColorStyle, TKwGroupBarGradientPath Path, TColor StartColor,
                            TColor StopColor) {
    // The styled explorer-bar background needs an active visual style, which
    // this system never has; the gradient look is drawn instead.
    if (VisualStyle == vsClassic || !FullColorSupported || NoRoom(Bounds)) return;
    TColor start = StartColor, stop = StopColor;
    if (ColorStyle != gcsCustom) GetGradientGroupBarColors(ColorStyle, start, stop);
    // The direction below always runs from top to bottom, so the upward path is made by exchanging
    // the ends.
    if (Path == gpBottomToTop) std::swap(start, stop);
    PaintGradient(Canvas, Bounds, gdHorizontalEnd, start, stop);
}

// Asks the window to repaint its non-client area, where the custom frame lives. The clip box is
// read first, and a window with no visible area, or one that cannot be asked, is skipped.
void InvalidateWindowFrame(HWND Handle, const TRect& Bounds) {
    HDC dc = GetDC(Handle);
    RECT clip{};
    const int kind = GetClipBox(dc, &clip);
    ReleaseDC(Handle, dc);
    if (kind == ERROR || kind == NULLREGION) return;
    const RECT r{Bounds.Left, Bounds.Top, Bounds.Right, Bounds.Bottom};
    // RDW_FRAME takes effect only together with RDW_INVALIDATE.
    RedrawWindow(Handle, &r, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// Repaints the child controls that show the container's background through themselves. They are
// found by a published bool property named Transparent, so unrelated control classes need no
// common base; a control without that property is passed over.
void InvalidateControls(TWinControl* Container) {
    for (int i = 0; i < Container->ControlCount(); ++i) {
        TControl* c = Container->Controls(i);
        const TPropInfo* p = GetPropInfo(c, "Transparent");
        if (p && p->Kind == tkBool && GetOrdProp(c, "Transparent") != 0) c->Invalidate();
    }
}

void DrawDropShadow(TCanvas* Canvas, TRect Bounds, int Depth, TColor ShadowColor) {
    if (Depth <= 0 || NoRoom(Bounds)) return;
    const int L = Bounds.Left, T = Bounds.Top, R = Bounds.Right, B = Bounds.Bottom, D = Depth;
    const TRect clip = Canvas->ClipRect();
    auto blend = [&](int x, int y, Byte a) {
        // Reading a pixel outside the clip yields no colour to mix with, so such points are left
        // out before Pixels is called.
        if (x < clip.Left || x >= clip.Right || y < clip.Top || y >= clip.Bottom) return;
        Canvas->SetPixels(x, y, BlendColors(ShadowColor, Canvas->Pixels(x, y), a));
    };
    for (int i = 1; i <= D; ++i) {
        // The shadow fades outwards in equal steps: with a Depth of 4 the layers have alpha 128,
        // 96, 64 and 32. From a Depth of 129 the integer step is 0 and every layer keeps 128.
        const Byte a = static_cast<Byte>(128 - (i - 1) * (128 / D));
        // One layer is an L made of a left end, a bottom row, a right column and a top end. Its
        // ends start 2 * Depth - i in from the corner, so later layers reach further out: with a
        // Depth of 4, layer 1 has its left end at L + 7 and its bottom row at B, layer 4 at L + 4
        // and B + 3.
        for (int y = B - 1; y <= B + i - 2; ++y) blend(L + 2 * D - i, y, a);
        blend(L + 2 * D - i + 1, B + i - 2, a);
        for (int x = L + 2 * D - i + 1; x <= R + i - 2; ++x) blend(x, B + i - 1, a);
        blend(R + i - 2, B + i - 2, a);
        for (int x = R - 1; x <= R + i - 2; ++x) blend(x, T + 2 * D - i, a);
        blend(R + i - 2, T + 2 * D - i + 1, a);
        for (int y = T + 2 * D - i + 1; y <= B + i - 2; ++y) blend(R + i - 1, y, a);
    }
}

// ---------------------------------------------------------------------------
// Gradients. Colours step in 16.16 fixed point per channel; consecutive steps
// of one colour are painted as one band.
namespace {
// Holds the channels with 16 fraction bits, so a step smaller than one colour level adds up over
// several positions instead of being lost.
struct Fixed3 {
    std::int64_t R, G, B;
};
Fixed3 FixedOf(int rgb) {
    return {static_cast<std::int64_t>(rgb & 0xFF) << 16, static_cast<std::int64_t>((rgb >> 8) & 0xFF) << 16,
            static_cast<std::int64_t>((rgb >> 16) & 0xFF) << 16};
}
TColor ColorOfFixed(const Fixed3& f) {
    return KwRGB(static_cast<int>(f.R >> 16), static_cast<int>(f.G >> 16), static_cast<int>(f.B >> 16));
}
// Divides by the number of steps, not by one less, so a ramp begins exactly on its first colour
// and ends one step before the last. The count must not be 0; Ramp returns before calling this
// with an empty pass.
Fixed3 Increment(int first, int last, std::int64_t steps) {
    const Fixed3 a = FixedOf(first), b = FixedOf(last);
    return {(b.R - a.R) / steps, (b.G - a.G) / steps, (b.B - a.B) / steps};
}

// Colours of `steps` positions going from `first` toward `last`, merged into
// bands of at least `smooth` steps: each position gets its band's colour.
std::vector<TColor> Ramp(int first, int last, int steps, int smooth) {
    std::vector<TColor> out;
    if (steps <= 0) return out;  // an empty pass paints nothing
    const Fixed3 inc = Increment(first, last, steps);
    Fixed3 c = FixedOf(first);
    std::vector<TColor> raw;
    // Going from 0 to 255 in 4 steps adds 63.75 at a time, and dropping the fraction gives 0, 63,
    // 127 and 191.
    for (int k = 0; k < steps; ++k) {
        raw.push_back(ColorOfFixed(c));
        c.R += inc.R;
        c.G += inc.G;
        c.B += inc.B;
    }
    int k = 0;
    // A band keeps growing until it has `smooth` positions, and beyond that while the colour stays
    // equal. With a value of 2, the ramp 0, 63, 127, 191 becomes 0, 0, 127, 127: fewer fills,
    // coarser steps.
    while (k < steps) {
        const TColor band = raw[k];
        int end = k + 1;
        while (end < steps && (end - k < smooth || raw[end] == band)) ++end;
        out.insert(out.end(), end - k, band);
        k = end;
    }
    return out;
}

// The colour of every position 0..size-1 of a linear gradient; split < 0 runs
// start (position 0) to stop (last position), a split puts the stop colour on
// the split line and the start colour on both edges.
std::vector<TColor> LinearColors(int size, int split, int start, int stop, int smooth) {
    std::vector<TColor> at(static_cast<std::size_t>(size));
    if (split < 0) {
        // Since a ramp is exact only at its beginning, running it backwards puts the stop colour
        // exactly on the last position. Black to white over 4 positions gives 63, 127, 191, 255.
        const auto ramp = Ramp(stop, start, size, smooth);  // from the far end back
        for (int k = 0; k < size; ++k) at[size - 1 - k] = ramp[k];
        return at;
    }
    // The first ramp runs from the split line back to position 0, the second from the last
    // position back to just after the split. Size 6 with a split at 2, black to white, gives 85,
    // 170, 255, 170, 85, 0. A split on the last position leaves the second ramp empty.
    const auto first = Ramp(stop, start, split + 1, smooth);
    for (int k = 0; k < split + 1 && split - k < size; ++k) at[split - k] = first[k];
    const auto second = Ramp(start, stop, size - split - 1, smooth);
    for (int k = 0; k < static_cast<int>(second.size()); ++k) at[size - 1 - k] = second[k];
    return at;
}

// Concentric bands in the upper-left quarter, painted through Fill(left, top,
// right, bottom, colour); false when the area takes the solid start colour.
template <class Fill>
bool QuarterBands(int W, int H, int xo, int yo, int start, int stop, int smooth, Fill fill) {
    // Areas too small to hold bands, and equal colours, take one fill over the whole area instead
    // of only the quarter.
    if (start == stop || W < 5 || H <= 4) {
        fill(0, 0, W + 1, H + 1, ColorOfFixed(FixedOf(start)));
        return false;
    }
    // The last column and row of the quarter; on an odd size this is the middle line. The offsets
    // move the starting corner outwards from there, which makes the first band, in the stop
    // colour, a larger block.
    const int hw = (W - 1) / 2, hh = (H - 1) / 2;
    const int cx = std::max(hw - xo, 0), cy = std::max(hh - yo, 0);
    const int n = std::max(cx, cy) + 1;
    const auto colors = Ramp(stop, start, n, smooth);
    const std::int64_t dx = (static_cast<std::int64_t>(cx) << 16) / n, dy = (static_cast<std::int64_t>(cy) << 16) / n;
    std::int64_t fx = static_cast<std::int64_t>(cx) << 16, fy = static_cast<std::int64_t>(cy) << 16;
    int prevX = hw + 1, prevY = hh + 1;
    for (int k = 0; k < n; ++k) {
        const int x = static_cast<int>(fx >> 16), y = static_cast<int>(fy >> 16);
        // Each band is an L made of two rectangles, an arm along the top and one down the left,
        // reaching to where the band before began. For a 9 x 9 area without offsets the corner
        // moves from 4 through 3, 2 and 1 to 0, and the first fill covers only the pixel (4, 4).
        fill(x, y, hw + 1, prevY, colors[k]);
        fill(x, y, prevX, hh + 1, colors[k]);
        prevX = x;
        prevY = y;
        fx -= dx;
        fy -= dy;
    }
    return true;
}

// Bands parallel to the line from (x0, 0) to (xw, H): the first colour at the
// corner (x0, H), the last at (xw, 0); each band is painted through
// Band(four corners, colour).
template <class Band>
void DiagonalBands(int W, int H, bool down, int start, int stop, int smooth, Band band) {
    // One colour step per pixel of the diagonal's length, rounded down, and one more. The steps
    // are shared by two passes, one for each triangle beside the line from (x0, 0) to (xw, H).
    const int n = static_cast<int>(std::sqrt(static_cast<double>(W) * W + static_cast<double>(H) * H)) + 1;
    const int half = std::max(n / 2, 1);
    // The downward form mirrors the x axis and exchanges the colours as well. The start colour is
    // then at the upper-left corner and the stop colour at the lower right, whereas the upward
    // form starts at the lower left.
    const int first = down ? stop : start, last = down ? start : stop;
    const int x0 = down ? W : 0, xw = down ? 0 : W;
    // Ramped without merging, because the loop below joins the steps into bands itself and has to
    // break them at the end of a pass.
    const auto colors = Ramp(first, last, n, 1);
    const std::int64_t sx = (static_cast<std::int64_t>(xw - x0) << 16) / half;
    const std::int64_t sy = (static_cast<std::int64_t>(H) << 16) / half;
    int k = 0;
    // The step counter k runs on across both passes, so the second triangle continues with the
    // colour at which the first stopped; only the position starts over.
    for (int pass = 0; pass < 2; ++pass) {
        std::int64_t fx = static_cast<std::int64_t>(x0) << 16, fy = static_cast<std::int64_t>(H) << 16;
        int px = x0, py = H;
        TColor bandColor = colors[std::min(k, n - 1)];
        int bandSteps = 0;
        while (k < n) {
            fx += sx;
            fy -= sy;
            ++k;
            ++bandSteps;
            // The first pass ends when y runs out; the second also when the
            // colours do, whichever comes first: its last band then reaches
            // the far corner (xw, 0) all the same.
            const bool endOfPass = fy < 0 || (pass == 1 && k >= n);
            const int x = endOfPass ? xw : static_cast<int>(fx >> 16);
            const int y = endOfPass ? 0 : static_cast<int>(fy >> 16);
            const TColor next = colors[std::min(k, n - 1)];
            if (endOfPass || k >= n || (bandSteps >= smooth && next != bandColor)) {
                if (pass == 0) {
                    // The strip between the previous line, which met the edges at py and px, and
                    // the new one at y and x. In the first pass these points move up the side x0
                    // and along the bottom; in the second they move along the top and up the side
                    // xw.
                    const TPoint pts[4] = {{x0, y}, {x0, py}, {px, H}, {x, H}};
                    if (y != py || x != px) band(pts, bandColor);
                } else {
                    const TPoint pts[4] = {{x, 0}, {px, 0}, {xw, py}, {xw, y}};
                    if (y != py || x != px) band(pts, bandColor);
                }
                px = x;
                py = y;
                bandColor = next;
                bandSteps = 0;
            }
            if (endOfPass) break;
        }
    }
}

// One band on a device context: a brush of its own, deleted after.
void FillBand(HDC DC, int l, int t, int r, int b, TColor color) {
    if (l >= r || t >= b) return;
    const RECT rect{l, t, r, b};
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(color)));
    FillRect(DC, &rect, brush);
    DeleteObject(brush);
}
}  // namespace

// Paints a strip eight pixels wide, not the whole area; PaintGradient copies it across with
// BitFillBlit, which is given the same 8. A nonzero X makes the colours run along x, otherwise
// they run along y. The chosen value is the split line, and a negative one means a single pass
// from start to stop.
void FillGrad(HDC DC, int X, int Y, int Size, TColor StartColor, TColor StopColor, TSmoothFactor Smooth) {
    if (!DC || Size <= 0) return;
    Smooth = std::clamp(Smooth, 1, 8);
    const bool alongX = X != 0;
    const int split = alongX ? X : Y;
    const std::vector<TColor> at =
        LinearColors(Size, split < 0 ? -1 : std::min(split, Size - 1), ColorToRGB(StartColor), ColorToRGB(StopColor),
                     Smooth);
    // Neighbouring positions of equal colour are joined, so there is one brush and one fill per
    // band instead of one per pixel line.
    for (int a = 0; a < Size;) {
        int b = a + 1;
        while (b < Size && at[b] == at[a]) ++b;
        if (alongX)
            FillBand(DC, a, 0, b, 8, at[a]);
        else
            FillBand(DC, 0, a, 8, b, at[a]);
        a = b;
    }
}

// Fills the upper-left quarter only, unless QuarterBands falls back to one plain colour.
// BoxBitMirrorBlit has to follow to complete the picture.
void FillGradRect(HDC DC, int Width, int Height, int XOffset, int YOffset, TColor StartColor, TColor StopColor,
                  TSmoothFactor Smooth) {
    if (!DC || Width <= 0 || Height <= 0) return;
    QuarterBands(Width, Height, XOffset, YOffset, ColorToRGB(StartColor), ColorToRGB(StopColor),
                 std::clamp(Smooth, 1, 8),
                 [DC](int l, int t, int r, int b, TColor c) { FillBand(DC, l, t, r, b, c); });
}

// A negative Width selects the downward diagonal; the size itself is its absolute value.
void FillGradDiag(HDC DC, int Width, int Height, TColor StartColor, TColor StopColor, TSmoothFactor Smooth) {
    if (!DC || Width == 0 || Height <= 0) return;
    // Polygon outlines its shape with the current pen. With the null pen the bands meet without
    // lines between them, and the former pen is put back at the end.
    HGDIOBJ oldPen = SelectObject(DC, GetStockObject(NULL_PEN));
    DiagonalBands(std::abs(Width), Height, Width < 0, ColorToRGB(StartColor), ColorToRGB(StopColor),
                  std::clamp(Smooth, 1, 8), [DC](const TPoint (&pts)[4], TColor col) {
                      const POINT corners[4] = {{pts[0].x, pts[0].y}, {pts[1].x, pts[1].y}, {pts[2].x, pts[2].y},
                                                {pts[3].x, pts[3].y}};
                      HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(col)));
                      HGDIOBJ old = SelectObject(DC, brush);
                      Polygon(DC, corners, 4);
                      // The brush has to leave the device context before it is deleted, since GDI
                      // does not delete an object that is still selected.
                      SelectObject(DC, old);
                      DeleteObject(brush);
                  });
    SelectObject(DC, oldPen);
}

// Doubling the painted block: about log(area / strip) copies, not one per strip.
void BitFillBlit(HDC DC, int X, int Y, int Width, int Height, int StripWidth, int StripHeight, DWORD Rop) {
    if (!DC || StripWidth <= 0 || StripHeight <= 0) return;
    int w = StripWidth, h = StripHeight;
    bool below = true;
    while (h < Height || w < Width) {
        // Copies downwards and sideways by turns; once one direction is full, the other goes on
        // alone. A strip of 8 x 50 in an area of 100 x 50 grows only sideways, from 8 to 16, 32,
        // 64 and 100, in four copies.
        if (h < Height && (below || w >= Width)) {
            // Cut to what is still missing, so the last copy does not run past the area.
            const int add = std::min(h, Height - h);
            BitBlt(DC, X, Y + h, w, add, DC, X, Y, Rop);
            h += add;
        } else {
            const int add = std::min(w, Width - w);
            BitBlt(DC, X + w, Y, add, h, DC, X, Y, Rop);
            w += add;
        }
        below = !below;
    }
}

void BoxBitMirrorBlit(HDC DC, int X, int Y, int Width, int Height, DWORD Rop) {
    if (!DC || Width <= 0 || Height <= 0) return;
    // Rounded up so that an odd size includes its middle line: for a width of 9 the left part has
    // columns 0 to 4, and the mirror copy fills 8 down to 4, putting the middle onto itself.
    const int qw = (Width + 1) / 2, qh = (Height + 1) / 2;
    // Negative extents run from their first pixel backwards: a mirror.
    StretchBlt(DC, X, Y + Height - 1, qw, -qh, DC, X, Y, qw, qh, Rop);
    // Has to come second: it copies the left half at full height, and the lower part of that half
    // is filled only by the call above.
    StretchBlt(DC, X + Width - 1, Y, -qw, Height, DC, X, Y, qw, Height, Rop);
}

// Builds the gradient in a bitmap of its own and draws it to the canvas in one go, so the strips
// and mirror steps are never seen. Bounds may be turned inside out, as the size is taken as an
// absolute value; the picture is placed at Left, Top. An area without width or height paints
// nothing.
void PaintGradient(TCanvas* Canvas, TRect Bounds, TGradientDirection Direction, TColor StartColor,
                   TColor StopColor, TSmoothFactor Smooth) {
    const int S = ColorToRGB(StartColor), T = ColorToRGB(StopColor);
    const int W = std::abs(Bounds.Right - Bounds.Left), H = std::abs(Bounds.Bottom - Bounds.Top);
    if (W == 0 || H == 0) return;
    Smooth = std::clamp(Smooth, 1, 8);
    // 32 bits a pixel: the block copies below are then plain row copies.
    TBitmap bmp;
    bmp.SetPixelFormat(pf32bit);
    bmp.SetSize(W, H);
    TCanvas* c = bmp.Canvas();
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(psClear);
    c->Pen()->SetMode(pmCopy);
    c->Brush()->SetStyle(bsSolid);
    // The start colour under every shape: what a band leaves uncovered (a
    // diagonal's last sliver, a quarter's edge) shows it.
    c->Brush()->SetColor(TColorOf(static_cast<std::uint32_t>(S)));
    c->FillRect(TRect(0, 0, W, H));
    HDC dc = c->Handle();
    switch (Direction) {
    case gdDiagonalUp:
    case gdDiagonalDown:
        // Equal colours need no bands, as the fill above is already the finished picture.
        if (S != T) FillGradDiag(dc, Direction == gdDiagonalDown ? -W : W, H, StartColor, StopColor, Smooth);
        break;
    // Linear shapes: one 8-pixel strip, then copies of it doubling across.
    case gdHorizontalEnd:
    case gdHorizontalCenter:
        // In the horizontal forms the bands lie flat and the colours run from top to bottom. The
        // centre form puts the stop colour on row H / 2 and the start colour at the edges.
        FillGrad(dc, 0, Direction == gdHorizontalEnd ? -1 : H / 2, H, StartColor, StopColor, Smooth);
        BitFillBlit(dc, 0, 0, W, H, 8, H, SRCCOPY);
        break;
    case gdVerticalEnd:
    case gdVerticalCenter:
        // A split at column 0 would read as no split along x; a whole pass of
        // one column gives it the stop colour, as the split would.
        FillGrad(dc, Direction == gdVerticalEnd || W / 2 == 0 ? -1 : W / 2, 0, W, StartColor, StopColor, Smooth);
        BitFillBlit(dc, 0, 0, W, H, W, 8, SRCCOPY);
        break;
    // Box shapes: the upper-left quarter, mirrored into the other three.
    case gdHorizontalBox:
    case gdVerticalBox:
    case gdSquareBox:
    case gdBigSquareBox: {
        const bool wide = Direction == gdHorizontalBox || Direction == gdBigSquareBox;
        const bool tall = Direction == gdVerticalBox || Direction == gdBigSquareBox;
        // An offset of a quarter stretches the stop-coloured core. With W = 40 the quarter ends at
        // column 19 and the core starts at 19 - 10 = 9, so after mirroring it covers columns 9 to
        // 30. The square box passes 0 for both.
        FillGradRect(dc, W, H, wide ? W / 4 : 0, tall ? H / 4 : 0, StartColor, StopColor, Smooth);
        BoxBitMirrorBlit(dc, 0, 0, W, H, SRCCOPY);
        break;
    }
    }
    Canvas->Draw(Bounds.Left, Bounds.Top, &bmp);
}

void FlipBitmap(TBitmap* Bitmap) {
    const int W = Bitmap->Width(), H = Bitmap->Height();
    TCanvas* c = Bitmap->Canvas();
    // Stops at half the height: going on would exchange every pair a second time and restore the
    // picture. With 5 rows, 0 and 4 change places, then 1 and 3, and row 2 stays.
    for (int y = 0; y < H / 2; ++y)
        for (int x = 0; x < W; ++x) {
            const TColor a = c->Pixels(x, y), b = c->Pixels(x, H - 1 - y);
            c->SetPixels(x, y, b);
            c->SetPixels(x, H - 1 - y, a);
        }
}

// Sets the corners clockwise from the upper left, P0 to P3. One of the parallel sides spans the
// whole of Bounds and the other is ShortSide long, cut to the room there is; Shape decides where
// the short one sits.
void SetTrapezoid(TTrap& Trap, const TRect& Bounds, int ShortSide, TTrapShape Shape, TDirection Direction,
                  TTrapDirect Narrowing) {
    const TRect& r = Bounds;
    // Turns the spare length into the short side's offset: none, half or all of it. A side of 40
    // in a width of 100 leaves 60, so tsCenter starts it at 30 and ends it at 70.
    auto shaped = [Shape](int e) { return Shape == tsLeft ? 0 : Shape == tsCenter ? e / 2 : e; };
    if (Direction == dirUp || Direction == dirDown) {
        const int s = std::min(ShortSide, r.Right - r.Left);
        const int e = shaped(r.Right - r.Left - s);
        Trap.P0.y = Trap.P1.y = r.Top;
        Trap.P2.y = Trap.P3.y = r.Bottom;
        // The short side is at the top when the shape narrows going up or widens going down; in
        // the other two cases it is at the bottom.
        if ((Narrowing == tdLargeToSmall && Direction == dirUp) ||
            (Narrowing == tdSmallToLarge && Direction == dirDown)) {
            Trap.P0.x = r.Left + e;
            Trap.P1.x = r.Left + e + s;
            Trap.P3.x = r.Left;
            Trap.P2.x = r.Right;
        } else {
            Trap.P0.x = r.Left;
            Trap.P1.x = r.Right;
            Trap.P3.x = r.Left + e;
            Trap.P2.x = r.Left + e + s;
        }
    } else {
        const int s = std::min(ShortSide, r.Bottom - r.Top);
        // Here the offset already includes r.Top, unlike the branch above, which adds r.Left at
        // each use.
        const int e = shaped(r.Bottom - r.Top - s) + r.Top;
        Trap.P0.x = Trap.P3.x = r.Left;
        Trap.P1.x = Trap.P2.x = r.Right;
        if ((Narrowing == tdLargeToSmall && Direction == dirRight) ||
            (Narrowing == tdSmallToLarge && Direction == dirLeft)) {
            Trap.P1.y = e;
            Trap.P2.y = e + s;
            Trap.P0.y = r.Top;
            Trap.P3.y = r.Bottom;
        } else {
            Trap.P0.y = e;
            Trap.P3.y = e + s;
            Trap.P1.y = r.Top;
            Trap.P2.y = r.Bottom;
        }
    }
}

// Finds the point where the line through A and B reaches Q's coordinate, x for left and right, y
// for up and down; Q's other coordinate is ignored. For A (0, 0), B (10, 20) and Q.x = 5 the slope
// is 2 and y is 20 - 2 * 5 = 10. The result is cut to an integer toward zero.
TPoint Intersect(TPoint A, TPoint B, TPoint Q, TDirection Direction) {
    if (Direction == dirLeft || Direction == dirRight) {
        // An edge parallel to the cutting line meets it nowhere: keep its coordinate.
        if (B.x == A.x) return {Q.x, B.y};
        const double slope = static_cast<double>(B.y - A.y) / (B.x - A.x);
        return {Q.x, static_cast<int>(B.y - slope * (B.x - Q.x))};
    }
    if (B.y == A.y) return {B.x, Q.y};
    const double slope = static_cast<double>(B.x - A.x) / (B.y - A.y);
    return {static_cast<int>(B.x - slope * (B.y - Q.y)), Q.y};
}

// Moves the parallel sides to the edges of Bounds while the slanted sides keep their lines. Left
// and right cut the upper edge P0-P1 and the lower edge P3-P2; up and down cut P0-P3 and P1-P2.
// Bounds beyond the trapezoid extends the lines instead of cutting them.
TTrap AdjustTrapezoid(const TTrap& Trap, const TRect& Bounds, TDirection Direction) {
    TTrap t;
    if (Direction == dirLeft || Direction == dirRight) {
        t.P0 = Intersect(Trap.P0, Trap.P1, {Bounds.Left, 0}, Direction);
        t.P1 = Intersect(Trap.P0, Trap.P1, {Bounds.Right, 0}, Direction);
        t.P3 = Intersect(Trap.P3, Trap.P2, {Bounds.Left, 0}, Direction);
        t.P2 = Intersect(Trap.P3, Trap.P2, {Bounds.Right, 0}, Direction);
    } else {
        t.P0 = Intersect(Trap.P0, Trap.P3, {0, Bounds.Top}, Direction);
        t.P3 = Intersect(Trap.P0, Trap.P3, {0, Bounds.Bottom}, Direction);
        t.P1 = Intersect(Trap.P1, Trap.P2, {0, Bounds.Top}, Direction);
        t.P2 = Intersect(Trap.P1, Trap.P2, {0, Bounds.Bottom}, Direction);
    }
    return t;
}

void DrawTrapezoidBorder(TCanvas* Canvas, const TTrap& Trap, TTrapBevelStyle Style, int Width) {
    const TTrap& t = Trap;
    Canvas->Pen()->SetWidth(1);
    const bool lowered = Style == TTrapBevelStyle::bsLowered;
    // Ring k lies k pixels further in. The right and bottom coordinates take one more off because
    // they are exclusive edges.
    for (int k = 0; k < Width; ++k) {
        Canvas->Pen()->SetColor(lowered ? clBtnHighlight : clBtnShadow);
        Canvas->MoveTo(t.P1.x - k - 1, t.P1.y + k);
        Canvas->LineTo(t.P2.x - k - 1, t.P2.y - k - 1);
        Canvas->LineTo(t.P3.x + k, t.P3.y - k - 1);
        Canvas->Pen()->SetColor(lowered ? clBtnShadow : clBtnHighlight);
        // Continues from where the last line ended, at P3, so the order of the points matters:
        // right and bottom are drawn in the first colour, left and top in the second.
        Canvas->LineTo(t.P0.x + k, t.P0.y + k);
        Canvas->LineTo(t.P1.x - k - 1, t.P1.y + k);
    }
}

// Moves every corner by the same amount along both axes, so the slants keep their direction only
// roughly; a negative Amount shrinks the shape.
void InflateTrapezoid(TTrap& Trap, int Amount) {
    Trap.P0.x -= Amount; Trap.P0.y -= Amount;
    Trap.P1.x += Amount; Trap.P1.y -= Amount;
    Trap.P2.x += Amount; Trap.P2.y += Amount;
    Trap.P3.x -= Amount; Trap.P3.y += Amount;
}

// ---------------------------------------------------------------------------
// Bars, arrows and check glyphs.
void DrawLEDBar(TCanvas* Canvas, TRect Bounds, TOrientation Orientation, TColor BarColor, TColor BackColor,
                int Segments, int Percent, bool ThemeAware, bool Transparent) {
    (void)ThemeAware;  // no visual style can be in force: the own segments are drawn
    const TRect& r = Bounds;
    const bool vertical = Orientation == orVertical;
    const int len = vertical ? r.Bottom - r.Top : r.Right - r.Left;
    if (Segments < 1 || len <= 0) {
        // Nothing to divide the bar into: show it empty.
        if (!Transparent) {
            Canvas->Pen()->SetStyle(psClear);
            Canvas->Brush()->SetColor(BackColor);
            // With a clear pen GDI's Rectangle comes out one pixel smaller in width and height,
            // hence the + 1 on the right and bottom here and at the margins below.
            Canvas->Rectangle(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
            Canvas->Pen()->SetStyle(psSolid);
        }
        return;
    }
    int n = Segments;
    int size = len / n;
    // A short bar is held to ten segments so that they stay wide enough to see: 80 pixels with 20
    // segments asked for gives ten of 8 pixels, not twenty of 4.
    if (len <= 80 && n > 10) {
        size = len / 10;
        n = 10;
    }
    // Pixels lost in the integer division are used for more segments where whole ones fit. A
    // length of 100 with 30 segments gives a size of 3 and 10 pixels over, so 3 segments are
    // added. A size of 0, when the bar is shorter than its count, must not be divided by.
    const int extra = size != 0 ? (len - size * n) / size : 0;
    if (extra > 0) n += extra;
    // What remains is less than one segment and is split between the two ends: 107 pixels with 10
    // segments leave 7, so the margin is 3.
    const int margin = (len - size * n) / 2;
    if (!Transparent) {
        Canvas->Pen()->SetStyle(psClear);
        Canvas->Brush()->SetColor(BackColor);
        if (vertical) {
            Canvas->Rectangle(r.Left, r.Top, r.Right + 1, r.Top + margin + 1);
            Canvas->Rectangle(r.Left, r.Bottom - margin - 1, r.Right + 1, r.Bottom + 1);
        } else {
            Canvas->Rectangle(r.Left, r.Top, r.Left + margin + 1, r.Bottom + 1);
            Canvas->Rectangle(r.Right - margin - 1, r.Top, r.Right + 1, r.Bottom + 1);
        }
    }
    if (Transparent) {
        Canvas->Pen()->SetStyle(psClear);
    } else {
        Canvas->Pen()->SetStyle(psSolid);
        Canvas->Pen()->SetColor(BackColor);
    }
    Canvas->Brush()->SetColor(BarColor);
    // The product is formed in a wider type so that a large Percent cannot overflow, and the clamp
    // takes in values below 0 and above 100. With 33 segments, 50 percent lights 16.
    const int lit = std::clamp(static_cast<int>(static_cast<long long>(Percent) * n / 100), 0, n);
    auto segment = [&](int i) {
        // Segments are numbered from 1. A vertical bar counts from the bottom, so segment n
        // touches the top margin; a horizontal one counts from the left.
        TRect s = vertical ? TRect(r.Left, r.Top + margin + size * (n - i), r.Right,
                                   r.Top + margin + size * (n - i) + size)
                           : TRect(r.Left + margin + size * (i - 1), r.Top, r.Left + margin + size * i, r.Bottom);
        // An opaque bar separates its segments by outlining them in BackColor. A transparent one
        // has no outline, so a pixel is left free at the left and top instead.
        if (Transparent) {
            ++s.Left;
            ++s.Top;
        }
        Canvas->Rectangle(s);
    };
    for (int i = 1; i <= lit; ++i) segment(i);
    // Unlit segments are painted over in BackColor to erase a longer bar drawn before. A
    // transparent bar cannot do this and only sets the pen back to solid.
    if (!Transparent) {
        Canvas->Brush()->SetColor(BackColor);
        for (int i = lit + 1; i <= n; ++i) segment(i);
    } else {
        Canvas->Pen()->SetStyle(psSolid);
    }
}

namespace {
// A horizontal bar fills from the left and a vertical one from the bottom. Values from 100 up fill
// everything, so the bar does not leave its rectangle. Halves round to the even number: 25 percent
// of 50 pixels is 12.5 and gives 12.
TRect FilledPart(const TRect& r, TOrientation o, Word percent) {
    if (percent >= 100) return r;
    if (o == orVertical) return TRect(r.Left, r.Bottom - RoundEven(percent * (r.Bottom - r.Top) / 100.0), r.Right, r.Bottom);
    return TRect(r.Left, r.Top, r.Left + RoundEven(percent * (r.Right - r.Left) / 100.0), r.Bottom);
}
// Begins exactly where the filled part ends, so the two parts cover the bar without a gap or an
// overlap.
TRect RestPart(const TRect& r, const TRect& f, TOrientation o) {
    return o == orVertical ? TRect(r.Left, r.Top, r.Right, f.Top) : TRect(f.Right, r.Top, r.Right, r.Bottom);
}
// The caption centred on x with its top at y, clipped to Part.
void PartText(TCanvas* c, const TRect& part, int x, int y, const AnsiString& text) {
    c->TextRect(part, x - c->TextWidth(text) / 2, y, text);
}
}  // namespace

void DrawPercentBar(TCanvas* Canvas, TRect Bounds, TOrientation Orientation, TColor BarColor, TColor BackColor,
                    Word Percent, bool ShowPercent, bool Transparent) {
    const TRect& r = Bounds;
    const AnsiString text = ShowPercent ? Format("%u%%", static_cast<unsigned>(Percent)) : AnsiString();
    Canvas->Font()->SetColor(BackColor);
    Canvas->Brush()->SetColor(BarColor);
    const TRect f = FilledPart(r, Orientation, Percent);
    // Centred on half the right coordinate, as the bar has always done.
    const int x = r.Right / 2;
    const int y = r.Top + ((r.Bottom - r.Top) - Canvas->TextHeight("X")) / 2;
    // The caption is drawn twice at the same place, clipped to the filled part and then to the
    // rest with the colours exchanged, so a digit on the boundary changes colour in the middle.
    // TextRect also fills the part with the brush, which is why this runs even when no percentage
    // is shown.
    PartText(Canvas, f, x, y, text);
    const TRect u = RestPart(r, f, Orientation);
    Canvas->Font()->SetColor(BarColor);
    if (Transparent) Canvas->Brush()->SetStyle(bsClear);
    else Canvas->Brush()->SetColor(BackColor);
    if (u.Right > u.Left && u.Bottom > u.Top) PartText(Canvas, u, x, y, text);
    if (Transparent) Canvas->Brush()->SetStyle(bsSolid);
}

void DrawGradientPercentBar(TCanvas* Canvas, TRect Bounds, TOrientation Orientation, TColor BarColor,
                            TColor BarColorStop, TColor BackColor, TColor BackColorStop,
                            TGradientDirection Direction, Word Percent, bool ShowPercent, bool Transparent) {
    const TRect& r = Bounds;
    const AnsiString text = ShowPercent ? Format("%u%%", static_cast<unsigned>(Percent)) : AnsiString();
    const TRect f = FilledPart(r, Orientation, Percent);
    const TRect u = RestPart(r, f, Orientation);
    // The gradients supply the background here, so the text below uses a clear brush, and without
    // a caption there is nothing more to draw.
    PaintGradient(Canvas, f, Direction, BarColor, BarColorStop);
    if (!Transparent) PaintGradient(Canvas, u, Direction, BackColor, BackColorStop);
    if (text.IsEmpty()) return;
    const int x = r.Right / 2;
    const int y = r.Top + ((r.Bottom - r.Top) - Canvas->TextHeight("X")) / 2;
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Font()->SetColor(BackColor);
    PartText(Canvas, f, x, y, text);
    Canvas->Font()->SetColor(BarColor);
    if (u.Right > u.Left && u.Bottom > u.Top) PartText(Canvas, u, x, y, text);
    Canvas->Brush()->SetStyle(bsSolid);
}

namespace {
TColor GlyphColor(TKwUIStyle style, bool enabled) {
    if (!enabled) return clBtnShadow;
    // The system style's arrow colour is unavailable here; a blank button face
    // is too close to the window colour, which gives the dark shadow.
    return style == uiWindowsXP ? cl3DDkShadow : clBlack;
}
// The middle of the rectangle, from which the glyphs are laid out. An even height has two middle
// rows and takes the upper: a height of 16 gives 7, a height of 17 gives 8.
TPoint Anchor(const TRect& r) {
    const int h = r.Bottom - r.Top;
    return {r.Left + (r.Right - r.Left) / 2, r.Top + h / 2 - (h % 2 == 0 ? 1 : 0)};
}
// Paints a glyph in its colour with a clear pen, then restores the brush colour
// and leaves the pen solid.
template <class Fn>
void Glyph(TCanvas* c, TColor color, Fn draw) {
    const TColor saved = c->Brush()->Color();
    c->Brush()->SetColor(color);
    c->Pen()->SetStyle(psClear);
    draw();
    c->Pen()->SetStyle(psSolid);
    c->Brush()->SetColor(saved);
}
// Both ends are part of the run; FillRect leaves out the right and bottom edge, hence the + 1.
void HRun(TCanvas* c, int x1, int x2, int y) { c->FillRect(TRect(x1, y, x2 + 1, y + 1)); }
void VRun(TCanvas* c, int x, int y1, int y2) { c->FillRect(TRect(x, y1, x + 1, y2 + 1)); }
}  // namespace

void DrawDropDownArrow(TCanvas* Canvas, TRect Bounds, TKwUIStyle UIStyle, bool Down, bool Enabled) {
    TPoint p = Anchor(Bounds);
    p.y += UIStyle == uiWindowsXP ? 4 : 2;
    if (Down) {
        ++p.x;
        ++p.y;
    }
    const int X = p.x, Y = p.y;
    Glyph(Canvas, GlyphColor(UIStyle, Enabled), [&] {
        if (UIStyle == uiWindowsXP) {
            const TPoint pts[] = {{X, Y}, {X - 4, Y - 5}, {X - 3, Y - 7}, {X, Y - 3}, {X + 3, Y - 7}, {X + 5, Y - 5}};
            Canvas->Polygon(pts, 6);
        } else {
            // Builds the triangle upwards from its tip: one pixel at Y, then 3, 5 and 7 pixels in
            // the rows above.
            for (int k = 0; k <= 3; ++k) HRun(Canvas, X - k, X + k, Y - k);
        }
    });
}

void DrawSpinArrow(TCanvas* Canvas, TRect Bounds, TKwUIStyle UIStyle, TDirection Direction, bool Down,
                   bool Enabled) {
    TPoint p = Anchor(Bounds);
    // The polygons and the stacked runs extend differently from the anchor, so each style has its
    // own shift to bring the arrow back to the middle.
    if (UIStyle == uiWindowsXP) {
        switch (Direction) {
        case dirUp: p.y += 4; break;
        case dirDown: p.y += 2; break;
        case dirLeft: p.x -= 1; break;
        case dirRight: p.x -= 3; break;
        }
    } else if (Direction == dirUp || Direction == dirDown) {
        p.y += 1;
    } else {
        p.x -= 2;
    }
    // The pressed shift applies only to an enabled arrow, unlike DrawDropDownArrow, where Down
    // alone is enough.
    if (Down && Enabled) {
        ++p.x;
        ++p.y;
    }
    const int X = p.x, Y = p.y;
    Glyph(Canvas, GlyphColor(UIStyle, Enabled), [&] {
        if (UIStyle == uiWindowsXP) {
            // One row of corner offsets per direction, in the order up, down, left, right.
            // TDirection is the index, so its values must keep that order.
            static const int shapes[4][6][2] = {
                {{0, -5}, {4, 0}, {1, 0}, {0, -2}, {-1, 0}, {-4, 0}},
                {{0, 0}, {-3, -4}, {0, -4}, {0, -3}, {1, -4}, {4, -4}},
                {{0, 0}, {4, -4}, {4, -1}, {3, 0}, {4, 1}, {4, 4}},
                {{4, 0}, {0, 4}, {0, 1}, {1, 0}, {0, -1}, {0, -4}},
            };
            TPoint pts[6];
            for (int i = 0; i < 6; ++i) pts[i] = {X + shapes[Direction][i][0], Y + shapes[Direction][i][1]};
            Canvas->Polygon(pts, 6);
            return;
        }
        for (int k = 0; k <= 3; ++k) {
            switch (Direction) {
            case dirUp: HRun(Canvas, X - k, X + k, Y - 3 + k); break;
            case dirDown: HRun(Canvas, X - k, X + k, Y - k); break;
            case dirLeft: VRun(Canvas, X + k, Y - k, Y + k); break;
            case dirRight: VRun(Canvas, X + 3 - k, Y - k, Y + k); break;
            }
        }
    });
}

void DrawCloseX(TCanvas* Canvas, TRect Bounds, TKwUIStyle UIStyle, bool Down, bool Enabled) {
    TPoint p = Anchor(Bounds);
    if (Down && Enabled) {
        ++p.x;
        ++p.y;
    }
    const int X = p.x, Y = p.y;
    Glyph(Canvas, GlyphColor(UIStyle, Enabled), [&] {
        // Walks the outline of the cross once round, from the notch at the top to the right arms,
        // the lower notch and the left arms. The 16 points are one closed shape, so their order
        // matters.
        const TPoint pts[16] = {{X, Y - 1},     {X + 3, Y - 4}, {X + 5, Y - 4}, {X + 5, Y - 3},
                                {X + 2, Y},     {X + 5, Y + 4}, {X + 5, Y + 5}, {X + 3, Y + 5},
                                {X, Y + 1},     {X - 3, Y + 5}, {X - 4, Y + 5}, {X - 4, Y + 3},
                                {X - 1, Y},     {X - 4, Y - 3}, {X - 4, Y - 4}, {X - 3, Y - 5}};
        Canvas->Polygon(pts, 16);
    });
}

void DrawHighlightBox(TCanvas* Canvas, TRect Bounds, TGradientDirection Direction, TColor StartColor,
                      TColor StopColor) {
    if (!FullColorSupported) return;
    HDC dc = Canvas->Handle();
    const int saved = SaveDC(dc);
    // Takes the inside out of the clip, so the gradient shows only as a ring two pixels wide and
    // the contents stay. The saved state is restored afterwards, or later drawing would be clipped
    // too.
    ExcludeClipRect(dc, Bounds.Left + 2, Bounds.Top + 2, Bounds.Right - 2, Bounds.Bottom - 2);
    PaintGradient(Canvas, Bounds, Direction, StartColor, StopColor);
    RestoreDC(dc, saved);
}

namespace {
// The inside colour of check and radio glyphs by state.
TColor GlyphFillColor(TKwButtonDisplayState state, bool focused, TColor fill, TColor focus, TColor disabled,
                      bool readOnly, bool readOnlyColorOnFocus, TColor readOnlyColor) {
    // The order of the tests is the precedence: pressed, disabled, focused, then read-only.
    // Read-only outranks focus only when readOnlyColorOnFocus is set, the same rule that
    // TKwFraming::StateColor follows.
    if (state == bdsDown) return DarkerColor(focus, 20);
    if (state == bdsDisabled) return disabled;
    if (focused) return readOnly && readOnlyColorOnFocus ? readOnlyColor : focus;
    return readOnly ? readOnlyColor : fill;
}
}  // namespace

// Paints from the outside in: frame, interior, mark, and last the hot effect over them. Without
// full colour the interior effect draws nothing, as DrawHighlightBox returns at once.
void DrawCheckBox(TCanvas* Canvas, TRect Bounds, TCheckBoxState State, TKwButtonDisplayState DisplayState,
                  bool Focused, TKwButtonHotTrackStyle HotTrackStyle, TColor FrameColor, TColor CheckColor,
                  TColor FillColor, TColor FocusColor, TColor DisabledColor, TColor HotColorStart,
                  TColor HotColorStop, bool ReadOnly, bool ReadOnlyColorOnFocus, TColor ReadOnlyColor) {
    const bool hot = DisplayState == bdsHot;
    if (hot && HotTrackStyle == htsFrame) FrameColor = HotColorStop;
    const TRect r = DrawBox(Canvas, Bounds, FrameColor);
    const TColor fill = GlyphFillColor(DisplayState, Focused, FillColor, FocusColor, DisabledColor, ReadOnly,
                                       ReadOnlyColorOnFocus, ReadOnlyColor);
    if (DisplayState == bdsDisabled) CheckColor = clBtnShadow;
    Canvas->Brush()->SetColor(fill);
    Canvas->FillRect(r);
    if (State == cbChecked) {
        // Offsets from the inner corner: seven columns of three pixels, going down to column 4 and
        // up again to column 8. The mark has a fixed size and does not grow with Bounds.
        static const int mark[21][2] = {{2, 4}, {2, 5}, {2, 6}, {3, 5}, {3, 6}, {3, 7}, {4, 6},
                                        {4, 7}, {4, 8}, {5, 5}, {5, 6}, {5, 7}, {6, 4}, {6, 5},
                                        {6, 6}, {7, 3}, {7, 4}, {7, 5}, {8, 2}, {8, 3}, {8, 4}};
        for (const auto& m : mark) Canvas->SetPixels(r.Left + m[0], r.Top + m[1], CheckColor);
    } else if (State == cbGrayed) {
        Canvas->Brush()->SetColor(CheckColor);
        Canvas->FillRect(TRect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2));
    }
    if (hot) {
        // The interior style lays a gradient ring inside the frame. Any other style draws a second
        // box there, so with htsFrame, where the frame itself was recoloured above, the hot line
        // is two pixels thick.
        if (HotTrackStyle == htsInterior) DrawHighlightBox(Canvas, r, gdDiagonalDown, HotColorStart, HotColorStop);
        else DrawBox(Canvas, r, HotColorStop);
    }
}

// ---------------------------------------------------------------------------
// Bitmaps.
void DrawTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Dest, const TRect& Source,
                           TColor TransparentColor) {
    const int W = Dest.Right - Dest.Left, H = Dest.Bottom - Dest.Top;
    if (W <= 0 || H <= 0 || !Bitmap) return;
    TBitmap image;
    image.SetPixelFormat(pf24bit);
    image.SetSize(W, H);
    // The source is first scaled to the destination's size, so the key test below runs once for
    // each destination pixel.
    image.Canvas()->CopyRect(TRect(0, 0, W, H), Bitmap->Canvas(), Source);
    const auto key = ColorToRGB(TransparentColor);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const TColor c = image.Canvas()->Pixels(x, y);
            // Both sides are compared as resolved RGB, so a system colour works as the key.
            // Matching pixels are not written, and the canvas shows through.
            if (ColorToRGB(c) != key) Canvas->SetPixels(Dest.Left + x, Dest.Top + y, c);
        }
    // Callers have always found the canvas in source-paint mode afterwards.
    Canvas->CopyMode = SRCPAINT;
}

void DrawFullTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Dest, const TRect& Source,
                               TColor TransparentColor) {
    // The whole source picture at the destination's corner and size.
    DrawTransparentBitmap(Canvas, Bitmap, Dest, Source, TransparentColor);
}

namespace {
// Walks tiles of the bitmap's size over Bounds from its upper-left corner.
template <class Fn>
void ForEachTile(TBitmap* b, const TRect& r, Fn fn) {
    const int bw = b->Width(), bh = b->Height();
    // An empty bitmap would never move the loops forward.
    if (bw <= 0 || bh <= 0) return;
    for (int y = r.Top; y < r.Bottom; y += bh)
        for (int x = r.Left; x < r.Right; x += bw) {
            // Tiles at the right and bottom edges are cut, and the source is cut to the same size,
            // so no tile is squeezed: a width of 100 with tiles of 40 gives 40, 40 and 20.
            const TRect dest(x, y, std::min(x + bw, r.Right), std::min(y + bh, r.Bottom));
            fn(dest, TRect(0, 0, dest.Right - dest.Left, dest.Bottom - dest.Top));
        }
}
}  // namespace

void TileTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Bounds, TColor TransparentColor) {
    ForEachTile(Bitmap, Bounds, [&](const TRect& d, const TRect& s) {
        DrawTransparentBitmap(Canvas, Bitmap, d, s, TransparentColor);
    });
}

void StretchTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Bounds, TColor TransparentColor) {
    DrawTransparentBitmap(Canvas, Bitmap, Bounds, TRect(0, 0, Bitmap->Width(), Bitmap->Height()), TransparentColor);
}

void TileBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Bounds) {
    ForEachTile(Bitmap, Bounds, [&](const TRect& d, const TRect& s) { Canvas->CopyRect(d, Bitmap->Canvas(), s); });
}

// Unlike TileBitmap, the pattern is tied to the canvas origin and not to the corner of Bounds, so
// areas painted separately join without a seam. With a bitmap 16 wide and Left at 20, the first
// piece starts at source column 4 and is 12 wide; the following ones start at column 0.
void TileRealizedBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Bounds) {
    const int bw = Bitmap->Width(), bh = Bitmap->Height();
    if (bw <= 0 || bh <= 0) return;
    int sy = Bounds.Top % bh;
    for (int y = Bounds.Top; y < Bounds.Bottom;) {
        const int h = std::min(bh - sy, Bounds.Bottom - y);
        int sx = Bounds.Left % bw;
        for (int x = Bounds.Left; x < Bounds.Right;) {
            const int w = std::min(bw - sx, Bounds.Right - x);
            Canvas->CopyRect(TRect(x, y, x + w, y + h), Bitmap->Canvas(), TRect(sx, sy, sx + w, sy + h));
            x += w;
            sx = 0;
        }
        y += h;
        sy = 0;
    }
}

void CenterBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Bounds) {
    // Half the rectangle less half the picture, each half rounded down, from
    // the rectangle's own corner; the picture keeps its size (an odd-sized
    // one is not squeezed by a pixel) and is cut to Bounds, so one larger
    // than Bounds shows its middle.
    const int W = Bitmap->Width(), H = Bitmap->Height();
    const int x = Bounds.Left + Bounds.Width() / 2 - W / 2, y = Bounds.Top + Bounds.Height() / 2 - H / 2;
    const TRect dest(std::max(Bounds.Left, x), std::max(Bounds.Top, y), std::min(Bounds.Right, x + W),
                     std::min(Bounds.Bottom, y + H));
    if (dest.Left >= dest.Right || dest.Top >= dest.Bottom) return;
    // The source is shifted by the amount cut off. A picture 14 wide in bounds of 10 gets x = 5 -
    // 7 = -2, so its columns 2 to 11 are shown.
    Canvas->CopyRect(dest, Bitmap->Canvas(), TRect(dest.Left - x, dest.Top - y, dest.Right - x, dest.Bottom - y));
}

void StretchBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Bounds) {
    Canvas->CopyRect(Bounds, Bitmap->Canvas(), TRect(0, 0, Bitmap->Width(), Bitmap->Height()));
}

// Lets the parent paint itself into DC, so that a see-through control can use the result as its
// background. Without a parent nothing is drawn.
void DrawParentImage(TControl* Control, HDC DC, bool InvalidateParent) {
    TWinControl* parent = Control->Parent();
    if (!parent) return;
    const int saved = SaveDC(DC);
    // Shifts the origin so that the part of the parent lying under the control lands at DC's
    // upper-left corner; the clip then keeps the painting within the parent's client area.
    OffsetViewportOrgEx(DC, -Control->Left(), -Control->Top(), nullptr);
    const TRect client = parent->ClientRect();
    IntersectClipRect(DC, 0, 0, client.Right - client.Left, client.Bottom - client.Top);
    HWND wnd = parent->Handle();
    // Both messages carry DC in wParam, background first and contents over it. This relies on the
    // parent drawing to the DC it is handed.
    SendMessage(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
    SendMessage(wnd, WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, saved);
    TClass form = GetClass("TCustomForm");
    // The parent is repainted on request only at run time, and only if it is neither a
    // TCustomControl nor a form. GetClass may find no form class, so the pointer is tested before
    // it is used.
    if (InvalidateParent && !Control->IsDesigning() && !dynamic_cast<TCustomControl*>(parent) &&
        !(form && parent->InheritsFrom(form)))
        parent->Invalidate();
}

void DrawParentImage(TControl* Control, TCanvas* Canvas, bool InvalidateParent) {
    DrawParentImage(Control, Canvas->Handle(), InvalidateParent);
}

// Composes the button in a bitmap from a 13 x 13 map of pixel kinds and draws it in one go. T lies
// outside the circle, A and B are its soft outer edge, F and L the frame, the digits the shading
// inside; dots keep the interior colour.
void DrawRadioButton(TCanvas* Canvas, TRect Bounds, bool Checked, TKwButtonDisplayState DisplayState,
                     bool Focused, TKwButtonHotTrackStyle HotTrackStyle, TColor FrameColor, TColor CheckColor,
                     TColor FillColor, TColor FocusColor, TColor DisabledColor, TColor HotColorStart,
                     TColor HotColorStop, TColor ParentColor, bool Transparent, TColor TransparentKeyColor,
                     bool ReadOnly, bool ReadOnlyColorOnFocus, TColor ReadOnlyColor) {
    static const char* const outline[13] = {
        "TTTBALFLABTTT", "TTAF12321FATT", "TAL2.....2LAT", "BF2.......2FB", "A1.........1A",
        "L2.........2L", "F3.........3F", "L2.........2L", "A1.........1A", "BF2.......2FB",
        "TAL2.....2LAT", "TTAF12321FATT", "TTTBALFLABTTT",
    };
    const int W = Bounds.Right - Bounds.Left, H = Bounds.Bottom - Bounds.Top;
    if (W <= 0 || H <= 0) return;
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(W, H);
    TCanvas* c = bmp.Canvas();
    // The map has a fixed size while the bitmap has that of Bounds, so both helpers drop pixels
    // that a smaller bitmap does not have.
    auto px = [&](int x, int y, TColor col) {
        if (x < W && y < H) c->SetPixels(x, y, col);
    };
    auto blend = [&](int x, int y, Byte alpha) {
        if (x < W && y < H) c->SetPixels(x, y, BlendColors(FrameColor, c->Pixels(x, y), alpha));
    };
    // The fill comes first because blend mixes the frame colour with the pixel already there.
    c->Brush()->SetColor(GlyphFillColor(DisplayState, Focused, FillColor, FocusColor, DisabledColor, ReadOnly,
                                        ReadOnlyColorOnFocus, ReadOnlyColor));
    c->FillRect(TRect(0, 0, W, H));

    const bool hot = DisplayState == bdsHot;
    const bool hotFrame = hot && HotTrackStyle == htsFrame;
    // Changed before the lighter and blended shades are worked out, so that they follow the hot
    // colour too.
    if (hotFrame) FrameColor = HotColorStop;
    const TColor lt = FullColorSupported ? LighterColor(FrameColor, 10) : FrameColor;
    if (hot && FullColorSupported) {
        if (HotTrackStyle == htsFrame) {
            for (auto [x, y] : {std::pair{5, 1}, {6, 1}, {7, 1}, {1, 5}, {11, 5}, {1, 6}, {11, 6}, {1, 7}, {11, 7},
                                {5, 11}, {6, 11}, {7, 11}})
                px(x, y, lt);
            for (auto [x, y] : {std::pair{4, 1}, {8, 1}, {1, 4}, {11, 4}, {1, 8}, {11, 8}, {4, 11}, {8, 11}})
                px(x, y, FrameColor);
        } else {
            // The gradient ring: everything but the centre and its cross.
            TBitmap ring;
            ring.SetPixelFormat(pf24bit);
            ring.SetSize(W, H);
            PaintGradient(ring.Canvas(), TRect(0, 0, W, H), gdDiagonalDown, HotColorStart, HotColorStop);
            auto inside = [](int x, int y, int l, int t, int r, int b) { return x >= l && x < r && y >= t && y < b; };
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    if (!inside(x, y, 4, 4, 9, 9) && !inside(x, y, 5, 3, 8, 10) && !inside(x, y, 3, 5, 10, 8))
                        c->SetPixels(x, y, ring.Canvas()->Pixels(x, y));
        }
    }
    const TColor t = Transparent ? TransparentKeyColor : ParentColor;
    // A transparent button has no known background to blend with, so the soft edge takes the key
    // colour whole. Otherwise A is about half frame colour and B about 16 percent.
    const TColor a = Transparent ? TransparentKeyColor
                     : FullColorSupported ? BlendColors(FrameColor, ParentColor, 128)
                                          : FrameColor;
    const TColor b = Transparent ? TransparentKeyColor
                     : FullColorSupported ? BlendColors(FrameColor, ParentColor, 40)
                                          : ParentColor;
    for (char letter : {'T', 'A', 'B', 'F', 'L'})
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 13; ++x) {
                if (outline[y][x] != letter) continue;
                px(x, y, letter == 'T' ? t : letter == 'A' ? a : letter == 'B' ? b : letter == 'F' ? FrameColor : lt);
            }
    // The hot frame has its own inner shading, over the extra ring drawn above; otherwise the
    // digits set the strength, from 1 as the darkest to 3 as the faintest. Without full colour 1
    // is the plain frame colour, 2 a light grey, and 3 is left out.
    if (FullColorSupported && hotFrame) {
        for (auto [x, y] : {std::pair{3, 2}, {9, 2}, {2, 3}, {10, 3}, {2, 9}, {10, 9}, {3, 10}, {9, 10}}) blend(x, y, 150);
        for (auto [x, y] : {std::pair{4, 2}, {8, 2}, {2, 4}, {10, 4}, {2, 8}, {10, 8}, {4, 10}, {8, 10}}) blend(x, y, 80);
    } else {
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 13; ++x) {
                const char ch = outline[y][x];
                if (ch < '1' || ch > '3') continue;
                if (FullColorSupported) blend(x, y, ch == '1' ? 128 : ch == '2' ? 80 : 40);
                else if (ch == '1') px(x, y, FrameColor);
                else if (ch == '2') px(x, y, KwRGB(192, 192, 192));
            }
    }
    if (Checked) {
        const TColor dot = DisplayState == bdsDisabled ? clBtnShadow : CheckColor;
        // The dot's eight soft corner pixels are 60 percent dot colour (153 of 255) over the
        // interior. The pixel (4, 4) supplies that interior colour, as no earlier step puts an
        // edge there, but a smaller bitmap does not have it.
        const TColor k = FullColorSupported && W > 4 && H > 4 ? BlendColors(dot, c->Pixels(4, 4), 153) : dot;
        c->Brush()->SetColor(dot);
        c->FillRect(TRect(5, 5, 8, 8));
        for (auto [x, y] : {std::pair{6, 4}, {4, 6}, {8, 6}, {6, 8}}) px(x, y, dot);
        for (auto [x, y] : {std::pair{5, 4}, {7, 4}, {4, 5}, {8, 5}, {4, 7}, {8, 7}, {5, 8}, {7, 8}}) px(x, y, k);
    }
    Canvas->Draw(Bounds.Left, Bounds.Top, &bmp);
}
