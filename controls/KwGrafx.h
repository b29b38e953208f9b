// KwGrafx: the drawing support of the control library: colour arithmetic on a
// 0..240 hue/saturation/luminance scale, colours of the visual style and of the
// gradient colour styles.
#pragma once

#include "controls/KwCommon.h"
#include "platform/gdi/Graphics.h"

// Hue/saturation/luminance, each 0..240.
void ColorToHSL(TColor Color, Byte& Hue, Byte& Saturation, Byte& Luminance);
Byte ColorHue(TColor Color);
Byte ColorSaturation(TColor Color);
Byte ColorLuminance(TColor Color);
TColor HSLtoColor(Byte Hue, Byte Saturation, Byte Luminance);

TColor DarkerColor(TColor Color, Byte Amount);
TColor LighterColor(TColor Color, Byte Amount);
TColor AdjustColor(TColor Color, int Adjustment);
TColor BlendColors(TColor ForeColor, TColor BackColor, Byte Alpha);
bool ColorsTooClose(TColor Color1, TColor Color2);
TColor ComplementaryColor(TColor Color);
TColor ComplementaryColor(TColor Color, Byte Luminance);

TColor GetXPThemeColor(TKwXPThemeColor Element);
TKwXPColorScheme GetXPColorScheme();

void GetGradientSelectionColors(TKwGradientColorStyle Style, TColor& FrameColor, TColor& StartColor,
                                TColor& StopColor);
void GetGradientPanelColors(TKwGradientColorStyle Style, TColor& StartColor, TColor& StopColor);
TColor GetGradientPanelFrameColor(TKwGradientColorStyle Style);
void GetGradientStatusBarColors(TKwGradientColorStyle Style, TColor& FirstColor, TColor& SecondColor,
                                TColor& FrameColor);
void GetGradientGroupBarColors(TKwGradientColorStyle Style, TColor& StartColor, TColor& StopColor);
void GetGradientCategoryGroupColors(TKwGradientColorStyle Style, bool Selected, TColor& P1, TColor& P2,
                                    TColor& P3, TColor& P4, TColor& P5, TColor& P6, TColor& P7, TColor& P8,
                                    TColor& P9, TColor& P10);
void GetGradientOutlookGroupColors(TKwGradientColorStyle Style, TColor& O1, TColor& O2, TColor& O3, TColor& O4,
                                   TColor& O5, TColor& O6);
void GetGradientGroupItemColors(TKwGradientColorStyle Style, TColor& C1, TColor& C2);

bool IsFullColorSupported();

// ---------------------------------------------------------------------------
// Borders and frames. Each routine takes the bounding rectangle by value and
// returns the rectangle left inside what it drew. clNone skips a line.
class TCanvas;
class TWinControl;
class TControl;

TRect DrawSides(TCanvas* Canvas, TRect Bounds, TColor ULColor, TColor LRColor, TSides Sides);
TRect DrawBevel(TCanvas* Canvas, TRect Bounds, TColor ULColor, TColor LRColor, int Width, TSides Sides);
TRect DrawBox(TCanvas* Canvas, TRect Bounds, TColor Color);
TRect DrawBoxCorners(TCanvas* Canvas, TRect Bounds, TColor Color, int Length);
TRect DrawDashedBorder(TCanvas* Canvas, TRect Bounds, TColor Color);
TRect DrawFocusBorder(TCanvas* Canvas, TRect Bounds);
TRect DrawRoundedFlatBorder(TCanvas* Canvas, TRect Bounds, TColor Color, TSides Sides);
TRect DrawCtl3DBorder(TCanvas* Canvas, TRect Bounds, bool Lowered);
TRect DrawCtl3DBorderSides(TCanvas* Canvas, TRect Bounds, bool Lowered, TSides Sides);
TRect DrawButtonBorder(TCanvas* Canvas, TRect Bounds, bool Lowered);
TRect DrawButtonBorderSides(TCanvas* Canvas, TRect Bounds, bool Lowered, TSides Sides);
TRect DrawColorButtonBorder(TCanvas* Canvas, TRect Bounds, TColor BaseColor, bool Lowered);
TRect DrawColorButtonBorderSides(TCanvas* Canvas, TRect Bounds, TColor BaseColor, bool Lowered, TSides Sides);
TRect DrawBorder(TCanvas* Canvas, TRect Bounds, TFrameStyleEx Style);
TRect DrawBorderSides(TCanvas* Canvas, TRect Bounds, TFrameStyleEx Style, TSides Sides);
TRect DrawColorBorder(TCanvas* Canvas, TRect Bounds, TColor BaseColor, TFrameStyleEx Style);
TRect DrawColorBorderSides(TCanvas* Canvas, TRect Bounds, TColor BaseColor, TFrameStyleEx Style, TSides Sides);
TRect DrawInnerOuterBorders(TCanvas* Canvas, TRect Bounds, TFrameStyleEx OuterStyle, TFrameStyleEx InnerStyle,
                            int BorderWidth, TSides Sides, int BevelWidth, TColor BorderColor,
                            TColor HighlightColor, TColor ShadowColor, TColor FlatColor, int FlatColorAdjustment,
                            TColor InteriorColor, TColor ParentColor, bool Transparent, bool SoftInnerCorners);
void DrawFrame(TCanvas* Canvas, int Width, int Height, TFrameStyle Style, TColor ControlColor, TColor FrameColor,
               TSides Sides, bool KeepPreviousFrame);
void DrawGroupBarBackground(TCanvas* Canvas, TRect Bounds, TKwVisualStyle VisualStyle,
                            TKwGradientColorStyle ColorStyle, TKwGroupBarGradientPath Path, TColor StartColor,
                            TColor StopColor);
// Repaints a window's frame unless the window is hidden or fully covered.
void InvalidateWindowFrame(HWND Handle, const TRect& Bounds);
// Repaints the direct children of Container whose published Transparent is true.
void InvalidateControls(TWinControl* Container);
// Blends a shadow Depth pixels deep along the bottom and right edges of
// Bounds; pixels outside the canvas are left alone.
void DrawDropShadow(TCanvas* Canvas, TRect Bounds, int Depth, TColor ShadowColor);

// ---------------------------------------------------------------------------
// Gradients, bitmaps and trapezoids.
using TSmoothFactor = int;  // 1..8: the fewest colour steps merged into one band

// Fills Bounds (its absolute size, at its Left and Top) with a gradient.
void PaintGradient(TCanvas* Canvas, TRect Bounds, KwCommon::TGradientDirection Direction, TColor StartColor,
                   TColor StopColor, TSmoothFactor Smooth = 1);
// Mirrors a bitmap top to bottom in place.
void FlipBitmap(TBitmap* Bitmap);

// The pieces gradients are painted from, on a device context. Colours step in
// 16.16 fixed point; runs of one colour of at least Smooth steps are painted
// as one band with a brush of their own.
// A linear gradient in a strip 8 pixels across: along x when X is not 0, else
// along y. A split of -1 runs from StartColor at 0 to StopColor at Size - 1;
// a split s >= 0 puts StopColor on line s and StartColor on both edges.
void FillGrad(HDC DC, int X, int Y, int Size, TColor StartColor, TColor StopColor, TSmoothFactor Smooth = 1);
// Concentric bands in the upper-left quarter of a Width x Height area,
// StopColor at the centre, StartColor at the edge; the offsets leave a flat
// bar of StopColor through the centre. Equal colours, or an area narrower
// than 5 or at most 4 high, are a solid fill of StartColor.
void FillGradRect(HDC DC, int Width, int Height, int XOffset, int YOffset, TColor StartColor, TColor StopColor,
                  TSmoothFactor Smooth = 1);
// Diagonal bands over Width x Height: StartColor at the lower-left corner to
// StopColor at the upper-right; a negative Width (its absolute value is the
// width) runs StartColor at the upper-left to StopColor at the lower-right.
void FillGradDiag(HDC DC, int Width, int Height, TColor StartColor, TColor StopColor, TSmoothFactor Smooth = 1);
// Replicates the StripWidth x StripHeight block at (X, Y) over Width x Height
// by doubling it downwards and rightwards.
void BitFillBlit(HDC DC, int X, int Y, int Width, int Height, int StripWidth, int StripHeight, DWORD Rop);
// Mirrors the upper-left quarter of Width x Height at (X, Y) into the other
// three; for an odd size the middle row or column is shared.
void BoxBitMirrorBlit(HDC DC, int X, int Y, int Width, int Height, DWORD Rop);

struct TTrap {
    TPoint P0, P1, P2, P3;  // upper-left, upper-right, lower-right, lower-left
};
enum TTrapShape : std::uint8_t { tsLeft, tsCenter, tsRight };
enum TTrapDirect : std::uint8_t { tdLargeToSmall, tdSmallToLarge };
void SetTrapezoid(TTrap& Trap, const TRect& Bounds, int ShortSide, TTrapShape Shape, TDirection Direction,
                  TTrapDirect Narrowing);
// Where the line A-B meets the line through Q across Direction (x = Q.x for
// left and right, y = Q.y for up and down).
TPoint Intersect(TPoint A, TPoint B, TPoint Q, TDirection Direction);
TTrap AdjustTrapezoid(const TTrap& Trap, const TRect& Bounds, TDirection Direction);
void InflateTrapezoid(TTrap& Trap, int Amount);
// Its values share their names with the platform's border and bevel styles,
// so they are scoped to their type.
enum class TTrapBevelStyle : std::uint8_t { bsNone, bsLowered, bsRaised };
// A bevel Width pixels wide along the trapezoid's edges.
void DrawTrapezoidBorder(TCanvas* Canvas, const TTrap& Trap, TTrapBevelStyle Style, int Width);

// ---------------------------------------------------------------------------
// Bars, arrows and check glyphs.
void DrawLEDBar(TCanvas* Canvas, TRect Bounds, TOrientation Orientation, TColor BarColor, TColor BackColor,
                int Segments, int Percent, bool ThemeAware, bool Transparent);
void DrawPercentBar(TCanvas* Canvas, TRect Bounds, TOrientation Orientation, TColor BarColor, TColor BackColor,
                    Word Percent, bool ShowPercent, bool Transparent);
void DrawGradientPercentBar(TCanvas* Canvas, TRect Bounds, TOrientation Orientation, TColor BarColor,
                            TColor BarColorStop, TColor BackColor, TColor BackColorStop,
                            KwCommon::TGradientDirection Direction, Word Percent, bool ShowPercent, bool Transparent);
void DrawDropDownArrow(TCanvas* Canvas, TRect Bounds, TKwUIStyle UIStyle, bool Down, bool Enabled);
void DrawSpinArrow(TCanvas* Canvas, TRect Bounds, TKwUIStyle UIStyle, TDirection Direction, bool Down,
                   bool Enabled);
void DrawCloseX(TCanvas* Canvas, TRect Bounds, TKwUIStyle UIStyle, bool Down, bool Enabled);
void DrawHighlightBox(TCanvas* Canvas, TRect Bounds, KwCommon::TGradientDirection Direction, TColor StartColor,
                      TColor StopColor);
void DrawCheckBox(TCanvas* Canvas, TRect Bounds, TCheckBoxState State, TKwButtonDisplayState DisplayState,
                  bool Focused, TKwButtonHotTrackStyle HotTrackStyle, TColor FrameColor, TColor CheckColor,
                  TColor FillColor, TColor FocusColor, TColor DisabledColor, TColor HotColorStart,
                  TColor HotColorStop, bool ReadOnly, bool ReadOnlyColorOnFocus, TColor ReadOnlyColor);

// Bitmaps drawn with one colour left out, tiled, stretched or centred.
void DrawTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Dest, const TRect& Source,
                           TColor TransparentColor);
// The same through one masked stretch: the whole source at the destination.
void DrawFullTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Dest, const TRect& Source,
                               TColor TransparentColor);
void TileTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Bounds, TColor TransparentColor);
void StretchTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Bounds, TColor TransparentColor);
void TileBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Bounds);
void TileRealizedBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Bounds);
void CenterBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Bounds);
void StretchBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Bounds);
// Has the parent of Control paint its background into Control's surface.
void DrawParentImage(TControl* Control, HDC DC, bool InvalidateParent = false);
void DrawParentImage(TControl* Control, TCanvas* Canvas, bool InvalidateParent = false);
void DrawRadioButton(TCanvas* Canvas, TRect Bounds, bool Checked, TKwButtonDisplayState DisplayState,
                     bool Focused, TKwButtonHotTrackStyle HotTrackStyle, TColor FrameColor, TColor CheckColor,
                     TColor FillColor, TColor FocusColor, TColor DisabledColor, TColor HotColorStart,
                     TColor HotColorStop, TColor ParentColor, bool Transparent, TColor TransparentKeyColor,
                     bool ReadOnly, bool ReadOnlyColorOnFocus, TColor ReadOnlyColor);
