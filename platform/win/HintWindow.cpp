// HintWindow: the hint popup.
#include "platform/win/HintWindow.h"

#include "platform/win/Forms.h"

#include <algorithm>

KW_IMPLEMENT_CLASS(THintWindow)
void THintWindow::DescribeClass(TClassBuilder<THintWindow>&) {}

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    FColor = clInfoBk;
    FParentColor = false;
    FParentFont = false;
    FVisible = false;
    if (Screen) Font()->Assign(Screen->HintFont());
    Font()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    Params.WndParent = nullptr;
    Params.WindowClass.style |= CS_SAVEBITS;
}

TRect THintWindow::CalcHintRect(int MaxWidth, const AnsiString& AHint, void*) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    // The widest line decides the width (up to MaxWidth), then the wrapping the height.
    RECT line{0, 0, 0, 0};
    DrawText(dc, AHint.c_str(), -1, &line, DT_CALCRECT | DT_LEFT | DT_NOPREFIX);
    RECT r{0, 0, std::min<int>(line.right, MaxWidth), 0};
    DrawText(dc, AHint.c_str(), -1, &r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // Room for the frame and a margin.
    return TRect(0, 0, r.right + 6, r.bottom + 2);
}

void THintWindow::ActivateHint(TRect Rect, const AnsiString& AHint) {
    SetCaption(AHint);
    int w = Rect.Width(), h = Rect.Height();
    TRect screen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (Screen) screen = Screen->DesktopRect();
    int x = std::max<int>(screen.Left, std::min<int>(Rect.Left, screen.Right - w));
    int y = std::max<int>(screen.Top, std::min<int>(Rect.Top, screen.Bottom - h));
    SetBounds(x, y, w, h);
    HWND wnd = Handle();
    SetWindowPos(wnd, HWND_TOPMOST, x, y, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate();
}

void THintWindow::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_MOUSEACTIVATE: Message.Result = MA_NOACTIVATE; return;
    case WM_NCACTIVATE: Message.Result = 0; return;
    case WM_NCHITTEST: Message.Result = HTTRANSPARENT; return;
    default: TCustomControl::Dispatch(Message);
    }
}

void THintWindow::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    c->Font()->Assign(Font());
    RECT t{r.Left + 2, r.Top + 1, r.Right, r.Bottom};
    SetBkMode(c->Handle(), TRANSPARENT);
    SetTextColor(c->Handle(), ColorToRGB(Font()->Color()));
    AnsiString text = Caption();
    DrawText(c->Handle(), text.c_str(), -1, &t, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}
