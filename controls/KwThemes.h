// KwThemes: what the library adds to the platform's visual-style service: the
// load counting of the style library, the element classes and the mapping of
// an element's value to its part and state. This system has no style library,
// so styles are never enabled and every control draws its own framing; every
// caller checks KwThemesEnabled() before any styled drawing.
#pragma once

#include "controls/KwCommon.h"

// Turns a themed element's value into the part and state numbers that styled drawing takes. An
// element has its own enumeration, made by one macro together with an inline GetElementDetails
// that supplies the element and passes the value on as a plain ordinal. The two-argument
// GetElementDetails then finds the part by walking a table of state counts, indexed by the
// enumerators below. The order of these enumerators, the order of the values in the lists and that
// table must therefore change together. Beside this mapping, InitThemeLibrary and FreeThemeLibrary
// keep a shared count, which KwThemesEnabled does not consult.
enum TThemedElement : std::uint8_t {
    // Numbered from teButton at 0. An element put in between moves the numbers of those after it:
    // one placed after teClock would move teComboBox from 2 to 3, and the row of state counts must
    // then be inserted at the same place, or later elements would read their neighbour's parts.
    teButton, teClock, teComboBox, teEdit, teExplorerBar, teHeader, teListView, teMenu, tePage, teProgress,
    // teRebar is 10 here, and the eleventh row of the state counts is the rebar's.
    teRebar, teScrollBar, teSpin, teStartPanel, teStatus, teTab, teTaskBand, teTaskBar, teToolBar, teToolTip,
    // teWindow is 23, the last index the table of state counts is read with. An element added
    // after it needs a row of its own and a value list below before its ordinals can be resolved.
    teTrackBar, teTrayNotify, teTreeview, teWindow
};

// A plain value that can be copied and compared freely. Its defaults, teButton with part 0 and
// state 0, equal what GetElementDetails gives for a button ordinal past the end, such as 30, so a
// default-made object does not pass for a real button value.
struct TThemedElementDetails {
    // Says which element's schema the two numbers below belong to. Part and state mean nothing
    // without it, as the part numbers start again at 1 in each element.
    TThemedElement Element = teButton;
    // Counted from 1 in schema order. 0 stands for the element as a whole, as with don't-care and
    // root, and is also given for an ordinal outside the enumeration.
    int Part = 0;
    // Counted from 1 within the part. In part 0 it is 1 for don't-care and 2 for root; 0 there
    // marks an ordinal past the end. Test the state as well as the part to tell these apart.
    int State = 0;
    // Compares element, part and state member by member, and the language derives != from it. A
    // field added to the struct joins the comparison by itself.
    friend bool operator==(const TThemedElementDetails&, const TThemedElementDetails&) = default;
};

// The number of values of an element's enumeration (don't-care and root included).
int ThemedValueCount(TThemedElement Element);
// Element, part and state of the value with this ordinal in the element's
// enumeration (0 don't-care, 1 root, then the parts' states in schema order).
TThemedElementDetails GetElementDetails(TThemedElement Element, int Ordinal);

// ---------------------------------------------------------------------------
// The values of each element, named after the visual-style schema's parts and
// states, each with its typed GetElementDetails.

// Declares an element's values, their identifiers and the typed
// GetElementDetails from one list, so that names and values cannot part.
#define KW_THEMED_VALUES(Type, Element, ...)                                      \
    enum Type : std::uint8_t { __VA_ARGS__ };                                    \
    KW_ENUM_INFO(Type, __VA_ARGS__)                                               \
    inline TThemedElementDetails GetElementDetails(Type Value) { return GetElementDetails(Element, Value); }

// The values take their ordinals from their place in the list, so don't-care and root must come
// first and the states of one part must stay together. Here tbGroupBoxNormal is value 27 and
// resolves to part 4, state 1. A state added to a part also needs its group size raised in the
// table of state counts, otherwise the values after it land in the wrong part. The enumerations
// are unscoped, so a value's name must be unique across the lists, and their 8-bit base holds
// ordinals up to 255.
KW_THEMED_VALUES(TThemedButton, teButton,
    tbButtonDontCare, tbButtonRoot, tbPushButtonNormal, tbPushButtonHot, tbPushButtonPressed,
    tbPushButtonDisabled, tbPushButtonDefaulted, tbRadioButtonUncheckedNormal, tbRadioButtonUncheckedHot,
    tbRadioButtonUncheckedPressed, tbRadioButtonUncheckedDisabled, tbRadioButtonCheckedNormal,
    tbRadioButtonCheckedHot, tbRadioButtonCheckedPressed, tbRadioButtonCheckedDisabled,
    tbCheckBoxUncheckedNormal, tbCheckBoxUncheckedHot, tbCheckBoxUncheckedPressed,
    tbCheckBoxUncheckedDisabled, tbCheckBoxCheckedNormal, tbCheckBoxCheckedHot, tbCheckBoxCheckedPressed,
    tbCheckBoxCheckedDisabled, tbCheckBoxMixedNormal, tbCheckBoxMixedHot, tbCheckBoxMixedPressed,
    tbCheckBoxMixedDisabled, tbGroupBoxNormal, tbGroupBoxDisabled, tbUserButton)

KW_THEMED_VALUES(TThemedClock, teClock,
    tcClockDontCare, tcClockRoot, tcTimeNormal)

KW_THEMED_VALUES(TThemedComboBox, teComboBox,
    tcComboBoxDontCare, tcComboBoxRoot, tcDropDownButtonNormal, tcDropDownButtonHot, tcDropDownButtonPressed,
    tcDropDownButtonDisabled)

KW_THEMED_VALUES(TThemedEdit, teEdit,
    teEditDontCare, teEditRoot, teEditTextNormal, teEditTextHot, teEditTextSelected, teEditTextDisabled,
    teEditTextFocused, teEditTextReadOnly, teEditTextAssist, teEditCaret)

KW_THEMED_VALUES(TThemedExplorerBar, teExplorerBar,
    tebExplorerBarDontCare, tebExplorerBarRoot, tebHeaderBackgroundNormal, tebHeaderBackgroundHot,
    tebHeaderBackgroundPressed, tebHeaderCloseNormal, tebHeaderCloseHot, tebHeaderClosePressed,
    tebHeaderPinNormal, tebHeaderPinHot, tebHeaderPinPressed, tebHeaderPinSelectedNormal,
    tebHeaderPinSelectedHot, tebHeaderPinSelectedPressed, tebIEBarMenuNormal, tebIEBarMenuHot,
    tebIEBarMenuPressed, tebNormalGroupBackground, tebNormalGroupCollapseNormal, tebNormalGroupCollapseHot,
    tebNormalGroupCollapsePressed, tebNormalGroupExpandNormal, tebNormalGroupExpandHot,
    tebNormalGroupExpandPressed, tebNormalGroupHead, tebSpecialGroupBackground,
    tebSpecialGroupCollapseSpecial, tebSpecialGroupCollapseHot, tebSpecialGroupCollapsePressed,
    tebSpecialGroupExpandSpecial, tebSpecialGroupExpandHot, tebSpecialGroupExpandPressed, tebSpecialGroupHead)

KW_THEMED_VALUES(TThemedHeader, teHeader,
    thHeaderDontCare, thHeaderRoot, thHeaderItemNormal, thHeaderItemHot, thHeaderItemPressed,
    thHeaderItemLeftNormal, thHeaderItemLeftHot, thHeaderItemLeftPressed, thHeaderItemRightNormal,
    thHeaderItemRightHot, thHeaderItemRightPressed, thHeaderSortArrowSortedUp, thHeaderSortArrowSortedDown)

KW_THEMED_VALUES(TThemedListview, teListView,
    tlListviewDontCare, tlListviewRoot, tlListItemNormal, tlListItemHot, tlListItemSelected,
    tlListItemDisabled, tlListItemSelectedNotFocus, tlListGroup, tlListDetail, tlListSortDetail, tlEmptyText)

KW_THEMED_VALUES(TThemedMenu, teMenu,
    tmMenuDontCare, tmMenuRoot, tmMenuItemNormal, tmMenuItemSelected, tmMenuItemDemoted, tmMenuDropDown,
    tmMenuBarItem, tmMenuBarDropDown, tmChevron, tmSeparator)

KW_THEMED_VALUES(TThemedPage, tePage,
    tpPageDontCare, tpPageRoot, tpUpNormal, tpUpHot, tpUpPressed, tpUpDisabled, tpDownNormal, tpDownHot,
    tpDownPressed, tpDownDisabled, tpUpHorzNormal, tpUpHorzHot, tpUpHorzPressed, tpUpHorzDisabled,
    tpDownHorzNormal, tpDownHorzHot, tpDownHorzPressed, tpDownHorzDisabled)

KW_THEMED_VALUES(TThemedProgress, teProgress,
    tpProgressDontCare, tpProgressRoot, tpBar, tpBarVert, tpChunk, tpChunkVert)

KW_THEMED_VALUES(TThemedRebar, teRebar,
    trRebarDontCare, trRebarRoot, trGripper, trGripperVert, trBandNormal, trBandHot, trBandPressed,
    trBandDisabled, trBandChecked, trBandHotChecked, trChevronNormal, trChevronHot, trChevronPressed,
    trChevronDisabled, trChevronVertNormal, trChevronVertHot, trChevronVertPressed, trChevronVertDisabled)

KW_THEMED_VALUES(TThemedScrollBar, teScrollBar,
    tsScrollBarDontCare, tsScrollBarRoot, tsArrowBtnUpNormal, tsArrowBtnUpHot, tsArrowBtnUpPressed,
    tsArrowBtnUpDisabled, tsArrowBtnDownNormal, tsArrowBtnDownHot, tsArrowBtnDownPressed,
    tsArrowBtnDownDisabled, tsArrowBtnLeftNormal, tsArrowBtnLeftHot, tsArrowBtnLeftPressed,
    tsArrowBtnLeftDisabled, tsArrowBtnRightNormal, tsArrowBtnRightHot, tsArrowBtnRightPressed,
    tsArrowBtnRightDisabled, tsThumbBtnHorzNormal, tsThumbBtnHorzHot, tsThumbBtnHorzPressed,
    tsThumbBtnHorzDisabled, tsThumbBtnVertNormal, tsThumbBtnVertHot, tsThumbBtnVertPressed,
    tsThumbBtnVertDisabled, tsLowerTrackHorzNormal, tsLowerTrackHorzHot, tsLowerTrackHorzPressed,
    tsLowerTrackHorzDisabled, tsUpperTrackHorzNormal, tsUpperTrackHorzHot, tsUpperTrackHorzPressed,
    tsUpperTrackHorzDisabled, tsLowerTrackVertNormal, tsLowerTrackVertHot, tsLowerTrackVertPressed,
    tsLowerTrackVertDisabled, tsUpperTrackVertNormal, tsUpperTrackVertHot, tsUpperTrackVertPressed,
    tsUpperTrackVertDisabled, tsGripperHorzNormal, tsGripperHorzHot, tsGripperHorzPressed,
    tsGripperHorzDisabled, tsGripperVertNormal, tsGripperVertHot, tsGripperVertPressed, tsGripperVertDisabled,
    tsSizeBoxRightAlign, tsSizeBoxLeftAlign)

KW_THEMED_VALUES(TThemedSpin, teSpin,
    tsSpinDontCare, tsSpinRoot, tsUpNormal, tsUpHot, tsUpPressed, tsUpDisabled, tsDownNormal, tsDownHot,
    tsDownPressed, tsDownDisabled, tsUpHorzNormal, tsUpHorzHot, tsUpHorzPressed, tsUpHorzDisabled,
    tsDownHorzNormal, tsDownHorzHot, tsDownHorzPressed, tsDownHorzDisabled)

KW_THEMED_VALUES(TThemedStartPanel, teStartPanel,
    tspStartPanelDontCare, tspStartPanelRoot, tspUserPane, tspMorePrograms, tspMoreProgramsArrowNormal,
    tspMoreProgramsArrowHot, tspMoreProgramsArrowPressed, tspProgList, tspProgListSeparator, tspPlacesList,
    tspPlacesListSeparator, tspLogOff, tspLogOffButtonsNormal, tspLogOffButtonsHot, tspLogOffButtonsPressed,
    tspUserPicture, tspPreview)

KW_THEMED_VALUES(TThemedStatus, teStatus,
    tsStatusDontCare, tsStatusRoot, tsPane, tsGripperPane, tsGripper)

KW_THEMED_VALUES(TThemedTab, teTab,
    ttTabDontCare, ttTabRoot, ttTabItemNormal, ttTabItemHot, ttTabItemSelected, ttTabItemDisabled,
    ttTabItemFocused, ttTabItemLeftEdgeNormal, ttTabItemLeftEdgeHot, ttTabItemLeftEdgeSelected,
    ttTabItemLeftEdgeDisabled, ttTabItemLeftEdgeFocused, ttTabItemRightEdgeNormal, ttTabItemRightEdgeHot,
    ttTabItemRightEdgeSelected, ttTabItemRightEdgeDisabled, ttTabItemRightEdgeFocused,
    ttTabItemBothEdgeNormal, ttTabItemBothEdgeHot, ttTabItemBothEdgeSelected, ttTabItemBothEdgeDisabled,
    ttTabItemBothEdgeFocused, ttTopTabItemNormal, ttTopTabItemHot, ttTopTabItemSelected, ttTopTabItemDisabled,
    ttTopTabItemFocused, ttTopTabItemLeftEdgeNormal, ttTopTabItemLeftEdgeHot, ttTopTabItemLeftEdgeSelected,
    ttTopTabItemLeftEdgeDisabled, ttTopTabItemLeftEdgeFocused, ttTopTabItemRightEdgeNormal,
    ttTopTabItemRightEdgeHot, ttTopTabItemRightEdgeSelected, ttTopTabItemRightEdgeDisabled,
    ttTopTabItemRightEdgeFocused, ttTopTabItemBothEdgeNormal, ttTopTabItemBothEdgeHot,
    ttTopTabItemBothEdgeSelected, ttTopTabItemBothEdgeDisabled, ttTopTabItemBothEdgeFocused, ttPane, ttBody)

KW_THEMED_VALUES(TThemedTaskBand, teTaskBand,
    ttbTaskBandDontCare, ttbTaskBandRoot, ttbGroupCount, ttbFlashButton, ttpFlashButtonGroupMenu)

KW_THEMED_VALUES(TThemedTaskBar, teTaskBar,
    ttTaskBarDontCare, ttTaskBarRoot, ttbTimeNormal)

KW_THEMED_VALUES(TThemedToolBar, teToolBar,
    ttbToolBarDontCare, ttbToolBarRoot, ttbButtonNormal, ttbButtonHot, ttbButtonPressed, ttbButtonDisabled,
    ttbButtonChecked, ttbButtonCheckedHot, ttbDropDownButtonNormal, ttbDropDownButtonHot,
    ttbDropDownButtonPressed, ttbDropDownButtonDisabled, ttbDropDownButtonChecked,
    ttbDropDownButtonCheckedHot, ttbSplitButtonNormal, ttbSplitButtonHot, ttbSplitButtonPressed,
    ttbSplitButtonDisabled, ttbSplitButtonChecked, ttbSplitButtonCheckedHot, ttbSplitButtonDropDownNormal,
    ttbSplitButtonDropDownHot, ttbSplitButtonDropDownPressed, ttbSplitButtonDropDownDisabled,
    ttbSplitButtonDropDownChecked, ttbSplitButtonDropDownCheckedHot, ttbSeparatorNormal, ttbSeparatorHot,
    ttbSeparatorPressed, ttbSeparatorDisabled, ttbSeparatorChecked, ttbSeparatorCheckedHot,
    ttbSeparatorVertNormal, ttbSeparatorVertHot, ttbSeparatorVertPressed, ttbSeparatorVertDisabled,
    ttbSeparatorVertChecked, ttbSeparatorVertCheckedHot)

KW_THEMED_VALUES(TThemedToolTip, teToolTip,
    tttToolTipDontCare, tttToolTipRoot, tttStandardNormal, tttStandardLink, tttStandardTitleNormal,
    tttStandardTitleLink, tttBaloonNormal, tttBaloonLink, tttBaloonTitleNormal, tttBaloonTitleLink,
    tttCloseNormal, tttCloseHot, tttClosePressed)

KW_THEMED_VALUES(TThemedTrackBar, teTrackBar,
    ttbTrackBarDontCare, ttbTrackBarRoot, ttbTrack, ttbTrackVert, ttbThumbNormal, ttbThumbHot,
    ttbThumbPressed, ttbThumbFocused, ttbThumbDisabled, ttbThumbBottomNormal, ttbThumbBottomHot,
    ttbThumbBottomPressed, ttbThumbBottomFocused, ttbThumbBottomDisabled, ttbThumbTopNormal, ttbThumbTopHot,
    ttbThumbTopPressed, ttbThumbTopFocused, ttbThumbTopDisabled, ttbThumbVertNormal, ttbThumbVertHot,
    ttbThumbVertPressed, ttbThumbVertFocused, ttbThumbVertDisabled, ttbThumbLeftNormal, ttbThumbLeftHot,
    ttbThumbLeftPressed, ttbThumbLeftFocused, ttbThumbLeftDisabled, ttbThumbRightNormal, ttbThumbRightHot,
    ttbThumbRightPressed, ttbThumbRightFocused, ttbThumbRightDisabled, ttbThumbTics, ttbThumbTicsVert)

KW_THEMED_VALUES(TThemedTrayNotify, teTrayNotify,
    ttnTrayNotifyDontCare, ttnTrayNotifyRoot, ttnBackground, ttnAnimBackground)

KW_THEMED_VALUES(TThemedTreeview, teTreeview,
    ttTreeviewDontCare, ttTreeviewRoot, ttItemNormal, ttItemHot, ttItemSelected, ttItemDisabled,
    ttItemSelectedNotFocus, ttGlyphClosed, ttGlyphOpened, ttBranch)

KW_THEMED_VALUES(TThemedWindow, teWindow,
    twWindowDontCare, twWindowRoot, twCaptionActive, twCaptionInactive, twCaptionDisabled,
    twSmallCaptionActive, twSmallCaptionInactive, twSmallCaptionDisabled, twMinCaptionActive,
    twMinCaptionInactive, twMinCaptionDisabled, twSmallMinCaptionActive, twSmallMinCaptionInactive,
    twSmallMinCaptionDisabled, twMaxCaptionActive, twMaxCaptionInactive, twMaxCaptionDisabled,
    twSmallMaxCaptionActive, twSmallMaxCaptionInactive, twSmallMaxCaptionDisabled, twFrameLeftActive,
    twFrameLeftInactive, twFrameRightActive, twFrameRightInactive, twFrameBottomActive, twFrameBottomInactive,
    twSmallFrameLeftActive, twSmallFrameLeftInactive, twSmallFrameRightActive, twSmallFrameRightInactive,
    twSmallFrameBottomActive, twSmallFrameBottomInactive, twSysButtonNormal, twSysButtonHot,
    twSysButtonPushed, twSysButtonDisabled, twSysButtonInactive, twMDISysButtonNormal, twMDISysButtonHot,
    twMDISysButtonPushed, twMDISysButtonDisabled, twMDISysButtonInactive, twMinButtonNormal, twMinButtonHot,
    twMinButtonPushed, twMinButtonDisabled, twMinButtonInactive, twMDIMinButtonNormal, twMDIMinButtonHot,
    twMDIMinButtonPushed, twMDIMinButtonDisabled, twMDIMinButtonInactive, twMaxButtonNormal, twMaxButtonHot,
    twMaxButtonPushed, twMaxButtonDisabled, twMaxButtonInactive, twCloseButtonNormal, twCloseButtonHot,
    twCloseButtonPushed, twCloseButtonDisabled, twCloseButtonInactive, twSmallCloseButtonNormal,
    twSmallCloseButtonHot, twSmallCloseButtonPushed, twSmallCloseButtonDisabled, twSmallCloseButtonInactive,
    twMDICloseButtonNormal, twMDICloseButtonHot, twMDICloseButtonPushed, twMDICloseButtonDisabled,
    twMDICloseButtonInactive, twRestoreButtonNormal, twRestoreButtonHot, twRestoreButtonPushed,
    twRestoreButtonDisabled, twRestoreButtonInactive, twMDIRestoreButtonNormal, twMDIRestoreButtonHot,
    twMDIRestoreButtonPushed, twMDIRestoreButtonDisabled, twMDIRestoreButtonInactive, twHelpButtonNormal,
    twHelpButtonHot, twHelpButtonPushed, twHelpButtonDisabled, twHelpButtonInactive, twMDIHelpButtonNormal,
    twMDIHelpButtonHot, twMDIHelpButtonPushed, twMDIHelpButtonDisabled, twMDIHelpButtonInactive,
    twHorzScrollNormal, twHorzScrollHot, twHorzScrollPushed, twHorzScrollDisabled, twHorzThumbNormal,
    twHorzThumbHot, twHorzThumbPushed, twHorzThumbDisabled, twVertScrollNormal, twVertScrollHot,
    twVertScrollPushed, twVertScrollDisabled, twVertThumbNormal, twVertThumbHot, twVertThumbPushed,
    twVertThumbDisabled, twDialog, twCaptionSizingTemplate, twSmallCaptionSizingTemplate,
    twFrameLeftSizingTemplate, twSmallFrameLeftSizingTemplate, twFrameRightSizingTemplate,
    twSmallFrameRightSizingTemplate, twFrameBottomSizingTemplate, twSmallFrameBottomSizingTemplate)
#undef KW_THEMED_VALUES

// Load counting of the style library; it is never present here, so
// InitThemeLibrary answers false. Extra frees leave the count at 0.
bool InitThemeLibrary();
// Gives back one count taken by InitThemeLibrary. It is due even though that call answered false,
// because the count is raised before the answer is given. Two inits and one free leave the count
// at 1. The change is made under the same lock as the init, so the two may be called from
// different threads.
void FreeThemeLibrary();
// The number of inits not yet matched by a free. It is read under the lock, but another thread may
// change it as soon as the call returns, so it suits a check of balance better than a decision
// about whether to load or free.
int ThemeLibraryReferenceCount();

// Whether styled drawing may be used at all.
bool KwThemesEnabled();

// Styled drawing of an image-list icon (nothing while styles are off).
class TCustomImageList;
// Pointers to these classes are enough for the declarations below, so naming them here saves
// including their headers. Code that calls through such a pointer must include the class's own
// header.
class TWinControl;
// The body is empty and looks at none of its arguments, so it reports nothing back: a caller
// cannot learn from it that no icon was drawn. Take this path after KwThemesEnabled has answered
// true, and keep the ordinary painting for the other case, or the icon stays unpainted. The
// details come from GetElementDetails, and Index is the picture's place in Images.
void DrawIcon(HDC DC, const TThemedElementDetails& Details, const TRect& R, TCustomImageList* Images, int Index);
// The styled edit border in the non-client area of a window with a client
// edge; with EraseLRCorner the corner between two scroll bars takes the
// button face.
void PaintBorder(TWinControl* Control, bool EraseLRCorner);
