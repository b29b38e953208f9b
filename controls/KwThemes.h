// KwThemes: what the library adds to the platform's visual-style service: the
// load counting of the style library, the element classes and the mapping of
// an element's value to its part and state. This system has no style library,
// so styles are never enabled and every control draws its own framing; every
// caller checks KwThemesEnabled() before any styled drawing.
#pragma once

#include "controls/KwCommon.h"

enum TThemedElement : std::uint8_t {
    teButton, teClock, teComboBox, teEdit, teExplorerBar, teHeader, teListView, teMenu, tePage, teProgress,
    teRebar, teScrollBar, teSpin, teStartPanel, teStatus, teTab, teTaskBand, teTaskBar, teToolBar, teToolTip,
    teTrackBar, teTrayNotify, teTreeview, teWindow
};

struct TThemedElementDetails {
    TThemedElement Element = teButton;
    int Part = 0;
    int State = 0;
    friend bool operator==(const TThemedElementDetails&, const TThemedElementDetails&) = default;
};

// The number of values of an element's enumeration (don't-care and root included).
int ThemedValueCount(TThemedElement Element);
// Element, part and state of the value with this ordinal in the element's
// enumeration (0 don't-care, 1 root, then the parts' states in schema order).
TThemedElementDetails GetElementDetails(TThemedElement Element, int Ordinal);

// Load counting of the style library; it is never present here, so
// InitThemeLibrary answers false. Extra frees leave the count at 0.
bool InitThemeLibrary();
void FreeThemeLibrary();
int ThemeLibraryReferenceCount();

// Whether styled drawing may be used at all.
bool KwThemesEnabled();
