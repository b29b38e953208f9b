// DockTree: docking. A windowed control with DockSite takes other controls as
// dock clients (ManualDock, or its CM_DOCKCLIENT); a dock manager lays the
// clients out and paints a grabber frame beside each; undocking asks the site
// (OnUnDock) and a client floated on its own lives in a small tool form of
// its own (the floating host). TDockTree is the default dock manager: the
// clients one below the other, each under a grabber of GrabberSize pixels.
#pragma once

#include "platform/win/Controls.h"
#include "platform/win/Forms.h"

#include <vector>

// What moves while a control docks: the control, where it goes and how.
class TDragDockObject : public TObject {
public:
    explicit TDragDockObject(TControl* AControl) : FControl(AControl) {}
    TControl* Control() const { return FControl; }
    // Where the client goes, in screen coordinates: while it is dragged, the
    // rectangle its frame shows (the site's placement, or its floating size
    // at the pointer).
    TRect DockRect;
    TAlign DropAlign = alNone;
    TControl* DropOnControl = nullptr;
    TWinControl* DragTarget = nullptr;
    // The control goes to a floating host rather than a site.
    bool Floating = false;

private:
    TControl* FControl;
};

// The mouse drag of a control whose DragKind is dkDock, driven by the
// controls' drag (BeginDrag, DragMode dmAutomatic): it starts once the mouse
// passed the drag threshold (StartDock), asks each dock site for its influence
// (GetSiteInfo) and the site under the pointer whether it takes the control
// and where (DockOver), and shows that rectangle as an inverted hatched frame
// over our windows: thin over a site, thick where the control would float.
// The release docks it (DockDrop, EndDock) or floats it (ManualFloat); a
// cancel (Esc) leaves it where it was (EndDock with no target).
void DockDragStart(TControl* Control, TPoint PressPos);
void DockDragMove(TPoint Pos);
void DockDragEnd(bool Drop, TPoint Pos);
// The dragged control is being freed: the frame goes, no event is raised.
void DockDragAbandon();
// The frame shown now (screen coordinates) and its width; false when none.
bool DockDragFrame(TRect& Frame, int& Width);

// What a dock site asks of its dock manager.
class IDockManager {
public:
    virtual ~IDockManager() = default;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void GetControlBounds(TControl* Control, TRect& CtlBounds) = 0;
    virtual void InsertControl(TControl* Control, TAlign InsertAt, TControl* DropCtl) = 0;
    virtual void PaintSite(HDC DC) = 0;
    virtual void PositionDockRect(TControl* Client, TControl* DropCtl, TAlign DropAlign, TRect& DockRect) = 0;
    virtual void RemoveControl(TControl* Control) = 0;
    virtual void ResetBounds(bool Force) = 0;
    virtual void SetReplacingControl(TControl* Control) = 0;
};

class TDockTree : public IDockManager {
public:
    explicit TDockTree(TWinControl* DockSite);
    ~TDockTree() override = default;

    void BeginUpdate() override { ++FUpdateCount; }
    void EndUpdate() override;
    void GetControlBounds(TControl* Control, TRect& CtlBounds) override;
    void InsertControl(TControl* Control, TAlign InsertAt, TControl* DropCtl) override;
    void PaintSite(HDC DC) override;
    void PositionDockRect(TControl* Client, TControl* DropCtl, TAlign DropAlign, TRect& DockRect) override;
    void RemoveControl(TControl* Control) override;
    void ResetBounds(bool Force) override;
    void SetReplacingControl(TControl* Control) override { FReplacingControl = Control; }

    TWinControl* DockSite() const { return FDockSite; }
    int GrabberSize() const { return FGrabberSize; }
    int ClientCount() const { return static_cast<int>(FClients.size()); }
    TControl* Client(int Index) const { return FClients.at(static_cast<size_t>(Index)); }
    // The zone of a client (its grabber included), in the site's client coordinates.
    TRect ZoneRect(TControl* Control) const;
    // The part of the zone R that the client gets: R without the grabber
    // (on top here).
    virtual void AdjustDockRect(TControl* Control, TRect& ARect);
    // The grabber of a client over the zone R: a raised frame with two lines.
    virtual void PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& ARect);

protected:
    TWinControl* FDockSite;
    int FGrabberSize = 12;

private:
    // The zone of Control among the shown clients, in the site's client coordinates.
    TRect ZoneIn(const std::vector<TControl*>& Shown, TControl* Control) const;
    std::vector<TControl*> FClients;
    TControl* FReplacingControl = nullptr;
    int FUpdateCount = 0;
};

// The small tool form a floating control lives in. It closes (and goes) with
// its last client.
class TCustomDockForm : public TCustomForm {
    KW_CLASS(TCustomDockForm, TCustomForm)
public:
    explicit TCustomDockForm(TComponent* AOwner);

protected:
    void DoRemoveDockClient(TControl* Client) override;
    void DoAddDockClient(TControl* Client, const TRect& ARect) override;
};
