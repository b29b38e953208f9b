// Themes: the visual-styles services. Styles are not available on this
// platform: every query says so and every drawing call is a safe no-op, so
// each control takes its classic drawing path.
#pragma once

#include "platform/gdi/Graphics.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/WinTypes.h"

class TThemeServices : public TObject {
public:
    bool ThemesAvailable() const { return false; }
    bool ThemesEnabled() const { return false; }
    // A colour as an element of the style would show it: an explicit colour,
    // or any colour asked without an element, comes back unchanged; a system
    // colour of an element would take the style's, and there is no style here.
    TColor ColorToRGB(TColor Color, int Element = -1) const {
        (void)Element;
        return Color;
    }
    // The content area of an element: the rectangle itself.
    TRect ContentRect(HDC, int, const TRect& BoundingRect) const { return BoundingRect; }
    bool HasTransparentParts(int) const { return false; }
    void DrawElement(HDC, int, const TRect&, const TRect* = nullptr) const {}
    void DrawText(HDC, int, const char*, const TRect&, unsigned, unsigned) const {}
    void DrawEdge(HDC, int, const TRect&, unsigned, unsigned) const {}
    void DrawParentBackground(HWND, HDC, const TRect*) const {}
    void UpdateThemes() {}
    // No element has a style handle here.
    void* GetTheme(int) const { return nullptr; }
    void UnloadThemeData() {}
    // The desktop's style changed: the flags are read again and OnThemeChange
    // fires with the service as sender. (This system sends no such notice;
    // the entry is where one would arrive.)
    void ThemeChanged() {
        UpdateThemes();
        DoOnThemeChange();
    }
    virtual void DoOnThemeChange() { OnThemeChange(this); }
    TNotifyEvent OnThemeChange;
    // Users of theme handles count them; the count only has to balance.
    void AddRef() { ++FRefCount; }
    void Release() {
        if (FRefCount > 0) --FRefCount;
    }
    int RefCount() const { return FRefCount; }

private:
    int FRefCount = 0;
};

TThemeServices* ThemeServices();
// The visual-styles library is not present here.
inline bool UseThemes() { return false; }
