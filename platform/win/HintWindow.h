// HintWindow: the small window that shows a hint. It is a borderless popup
// with a 1-pixel frame in the hint colour, shown at screen coordinates without
// taking the activation; its window is made when a hint shows and given back
// with ReleaseHandle.
#pragma once

#include "platform/win/Controls.h"

class THintWindow : public TCustomControl {
    KW_CLASS(THintWindow, TCustomControl)
public:
    explicit THintWindow(TComponent* AOwner);

    // The size the text needs, wrapped at MaxWidth, as a rectangle at (0, 0).
    virtual TRect CalcHintRect(int MaxWidth, const AnsiString& AHint, void* AData);
    // Shows the text in the rectangle (screen coordinates), kept on the screen.
    virtual void ActivateHint(TRect Rect, const AnsiString& AHint);
    void ReleaseHandle() { DestroyHandle(); }

    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
};
