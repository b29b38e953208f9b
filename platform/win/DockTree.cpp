// DockTree: the default dock manager and the floating host.
#include "platform/win/DockTree.h"

#include "platform/gdi/Graphics.h"

#include <algorithm>

// ===========================================================================
// TDockTree

TDockTree::TDockTree(TWinControl* DockSite) : FDockSite(DockSite) {}

void TDockTree::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0) ResetBounds(true);
}

void TDockTree::InsertControl(TControl* Control, TAlign InsertAt, TControl* DropCtl) {
    if (std::find(FClients.begin(), FClients.end(), Control) != FClients.end()) return;
    auto at = std::find(FClients.begin(), FClients.end(), DropCtl);
    if (at == FClients.end())
        FClients.push_back(Control);
    else if (InsertAt == alTop || InsertAt == alLeft)
        FClients.insert(at, Control);
    else
        FClients.insert(at + 1, Control);
    FReplacingControl = nullptr;
    ResetBounds(true);
}

void TDockTree::RemoveControl(TControl* Control) {
    auto it = std::find(FClients.begin(), FClients.end(), Control);
    if (it == FClients.end()) return;
    FClients.erase(it);
    ResetBounds(true);
    FDockSite->Invalidate();
}

TRect TDockTree::ZoneRect(TControl* Control) const {
    std::vector<TControl*> shown;
    for (TControl* c : FClients)
        if (c->Visible() || c == FReplacingControl) shown.push_back(c);
    const auto it = std::find(shown.begin(), shown.end(), Control);
    if (it == shown.end()) return TRect(0, 0, 0, 0);
    TRect client = FDockSite->ClientRect();
    FDockSite->AdjustClientRect(client);
    const int n = static_cast<int>(shown.size());
    const int i = static_cast<int>(it - shown.begin());
    const int h = client.Height() / n;
    const int top = client.Top + i * h;
    // The last zone takes what the division leaves.
    const int bottom = i == n - 1 ? client.Bottom : top + h;
    return TRect(client.Left, top, client.Right, bottom);
}

void TDockTree::GetControlBounds(TControl* Control, TRect& CtlBounds) {
    CtlBounds = ZoneRect(Control);
    AdjustDockRect(Control, CtlBounds);
}

void TDockTree::AdjustDockRect(TControl*, TRect& ARect) { ARect.Top += FGrabberSize; }

void TDockTree::PositionDockRect(TControl* Client, TControl*, TAlign, TRect& DockRect) {
    TRect r = FDockSite->ClientRect();
    AdjustDockRect(Client, r);
    const TPoint origin = FDockSite->ClientToScreen(TPoint(0, 0));
    DockRect = TRect(origin.x + r.Left, origin.y + r.Top, origin.x + r.Right, origin.y + r.Bottom);
}

void TDockTree::ResetBounds(bool) {
    if (FUpdateCount > 0) return;
    for (TControl* c : FClients) {
        if (!c->Visible()) continue;
        TRect r;
        GetControlBounds(c, r);
        if (c->BoundsRect() != r) c->SetBoundsRect(r);
    }
}

void TDockTree::PaintSite(HDC DC) {
    TCanvas canvas;
    canvas.SetHandle(DC);
    for (TControl* c : FClients) {
        if (!c->Visible()) continue;
        PaintDockFrame(&canvas, c, ZoneRect(c));
    }
    canvas.SetHandle(nullptr);
}

void TDockTree::PaintDockFrame(TCanvas* Canvas, TControl*, const TRect& ARect) {
    // Two raised lines across the grabber.
    const int top = ARect.Top + 3;
    for (int line = 0; line < 2; ++line) {
        const int y = top + line * 4;
        Canvas->Pen()->SetColor(clBtnHighlight);
        Canvas->MoveTo(ARect.Left + 2, y);
        Canvas->LineTo(ARect.Right - 2, y);
        Canvas->Pen()->SetColor(clBtnShadow);
        Canvas->MoveTo(ARect.Left + 2, y + 1);
        Canvas->LineTo(ARect.Right - 2, y + 1);
    }
}

// ===========================================================================
// TCustomDockForm

KW_IMPLEMENT_CLASS(TCustomDockForm)
void TCustomDockForm::DescribeClass(TClassBuilder<TCustomDockForm>&) {}

TCustomDockForm::TCustomDockForm(TComponent* AOwner) : TCustomForm(AOwner) {
    SetBorderStyle(bsSizeToolWin);
    SetDockSite(true);
}

void TCustomDockForm::DoAddDockClient(TControl* Client, const TRect& ARect) {
    TCustomForm::DoAddDockClient(Client, ARect);
    Client->SetAlign(alClient);
}

void TCustomDockForm::DoRemoveDockClient(TControl* Client) {
    TCustomForm::DoRemoveDockClient(Client);
    if (Client->Parent() == this) Client->SetParent(nullptr);
    Client->SetAlign(alNone);
    // The host goes with its last client (not from inside its own messages).
    if (DockClientCount() == 0 && !ComponentState().Contains(csDestroying)) {
        Hide();
        FreeControlLater(this);
    }
}
