// Buttons: the window-less speed button of toolbars: a glyph strip and a
// caption laid out together, a flat look with a hot state under the pointer,
// and toggle groups among siblings that share a GroupIndex.
#pragma once

#include "platform/win/Controls.h"
#include "platform/gdi/Graphics.h"
#include "platform/win/ActnList.h"

#include <vector>

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
KW_ENUM_INFO(TButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom)
// The look of a button; also the cell of the glyph strip that shows it.
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
KW_ENUM_INFO(TButtonState, bsUp, bsDisabled, bsDown, bsExclusive)
using TNumGlyphs = int;   // 1 to 4

// Glyph is a strip of NumGlyphs cells (up, disabled, down, exclusive); missing
// cells fall back to the up cell, and a missing disabled cell is made from
// the up cell as an etched outline. The bottom-left pixel's colour is
// transparent. A press shows the button down while the pointer is over it and
// clicks on a release over it. A button with a GroupIndex stays down after a
// click and releases the other down button of its group (CM_BUTTONPRESSED);
// with AllowAllUp a down button may also be clicked up.
class TSpeedButton : public TGraphicControl {
    KW_CLASS(TSpeedButton, TGraphicControl)
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    TBitmap* Glyph() const { return FGlyph; }
    // Copies the bitmap; a strip whose width is 1 to 4 times its height sets NumGlyphs.
    void SetGlyph(TBitmap* Value);
    TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(TNumGlyphs Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    // -1: centred; otherwise pixels between the edge and the glyph.
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    // Pixels between glyph and caption; -1: the free room shared out.
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);

    void Dispatch(TMessage& Message) override;
    void Loaded() override;

protected:
    friend class TSpeedButtonActionLink;
    // An action gives its group index, and its image while the glyph is empty.
    TControlActionLink* CreateActionLink() override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    bool IsDownStored() const;
    bool IsGroupIndexStored() const;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // Tells the siblings of the group that this button went down.
    void UpdateExclusive();
    // Whether the pointer is over the button now (the hot look of a flat button).
    void UpdateTracking();

    // The state drawn; descendants that repeat while held read it together with
    // MouseCapture.
    TButtonState FState = bsUp;
    bool FDragging = false;       // a left press is being tracked
    bool FMouseInControl = false;

private:
    void GlyphChanged(TObject* Sender);
    void DrawGlyph(HDC DC, int X, int Y, TButtonState State);
    TBitmap* FGlyph;
    TNumGlyphs FNumGlyphs = 1;
    bool FFlat = false;
    bool FDown = false;
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
    // The outline of the up cell for the made-up disabled glyph, built on demand.
    std::vector<bool> FDisabledInk;
    bool FDisabledInkValid = false;
};

// The action link of speed buttons: a grouped button's Down follows the
// action's Checked, and its GroupIndex the action's.
class TSpeedButtonActionLink : public TControlActionLink {
public:
    explicit TSpeedButtonActionLink(TObject* AClient) : TControlActionLink(AClient) { AssignClient(AClient); }
    bool IsCheckedLinked() override;
    bool IsGroupIndexLinked() override;
    void SetChecked(bool Value) override;
    void SetGroupIndex(int Value) override;

protected:
    void AssignClient(TObject* AClient) override;
    TSpeedButton* FSpeedClient = nullptr;
};
