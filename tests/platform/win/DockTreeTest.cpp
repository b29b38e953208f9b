// Tests of docking: clients docked into a site by hand, the dock manager's
// layout under its grabbers, a site that refuses to let a client go, floating
// in a host of its own and back, and the events on the way.
#include "platform/win/DockTree.h"

#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Forms.h"
#include "support/ComponentText.h"
#include "support/FormTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Docks small panels into a site panel, first by direct calls and then by injected mouse input,
// and checks bounds, hosts, event order and the pixels of the drag frame. The base fixture builds
// a form with the site on its left and hands out clients that start to the right of it. Handlers
// append short texts to a log shared by site and clients, so a test clears it before the step it
// wants to judge. The mouse fixture points the same events at a richer log that can also refuse a
// client or change its place. Layout and painting are read after the form has settled.
struct DockLog : TObject {
    std::vector<std::string> log;
    // Copied into the Allow argument of the undock event, so a test can make the site hold on to
    // its client.
    bool allowUndock = true;
    void Drop(TObject*, TDragDockObject* Source, int, int) {
        log.push_back("drop " + std::string(Source->Control()->Name().c_str()));
    }
    void UnDock(TObject*, TControl* Client, TWinControl* NewTarget, bool& Allow) {
        log.push_back("undock " + std::string(Client->Name().c_str()) + (NewTarget ? " to site" : " to float"));
        Allow = allowUndock;
    }
    void StartDock(TObject* Sender, TDragDockObject*&) {
        log.push_back("start " + std::string(static_cast<TComponent*>(Sender)->Name().c_str()));
    }
    // A null target is logged as floating. That covers a cancelled drag as well, where the control
    // has not moved at all.
    void EndDock(TObject* Sender, TObject* Target, int, int) {
        log.push_back("end " + std::string(static_cast<TComponent*>(Sender)->Name().c_str()) +
                      (Target ? " in site" : " floating"));
    }
};

// Site and clients are owned by the form. The site fills the left 200 pixels from the form's
// origin, so site and form client coordinates are the same in these tests.
class DockTreeTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        FForm = NewForm<TForm>(nullptr);
        FForm->SetBorderStyle(bsNone);
        FForm->SetBounds(50, 50, 400, 300);
        FSite = new TPanel(FForm);
        static_cast<TComponent*>(FSite)->SetName("Site");
        FSite->SetParent(FForm);
        FSite->SetBounds(0, 0, 200, 300);
        FSite->SetDockSite(true);
        // This is what gives the site a dock manager, and with it the zones and grabbers the tests
        // measure.
        FSite->SetUseDockManager(true);
        FSite->OnDockDrop = TDockDropEvent(&FLog, &DockLog::Drop);
        FSite->OnUnDock = TUnDockEvent(&FLog, &DockLog::UnDock);
        FForm->Show();
        Settle();
    }
    // Makes a client that is not docked yet, lying at x = 250 and so clear of the site. Its 100 by
    // 50 size matters later: it is the undocked size a client gets back when it floats. dkDock
    // makes a drag of it a docking drag.
    TPanel* Client(const char* name) {
        auto* p = new TPanel(FForm);
        static_cast<TComponent*>(p)->SetName(name);
        p->SetParent(FForm);
        p->SetBounds(250, 10, 100, 50);
        p->SetDragKind(dkDock);
        p->OnStartDock = TStartDockEvent(&FLog, &DockLog::StartDock);
        p->OnEndDock = TEndDragEvent(&FLog, &DockLog::EndDock);
        return p;
    }
    TPanel* FSite = nullptr;
    DockLog FLog;
};

TEST_F(DockTreeTest, DockedClientsShareTheSiteUnderTheirGrabbers) {
    ASSERT_NE(FSite->DockManager(), nullptr);
    TPanel* a = Client("A");
    TPanel* b = Client("B");
    EXPECT_TRUE(a->ManualDock(FSite));
    // No undock entry appears, because the client comes from the plain form and not from a dock
    // site.
    EXPECT_EQ(FLog.log, (std::vector<std::string>{"start A", "drop A", "end A in site"}));
    EXPECT_EQ(a->HostDockSite(), FSite);
    EXPECT_EQ(a->Parent(), FSite);
    // The site's client area inside its 1-pixel bevel, under a 12-pixel grabber.
    EXPECT_EQ(a->BoundsRect(), TRect(1, 13, 199, 299));
    EXPECT_FALSE(a->Floating());

    b->ManualDock(FSite);
    ASSERT_EQ(FSite->DockClientCount(), 2);
    EXPECT_EQ(FSite->DockClients(1), b);
    // The 298 pixels between the bevels are split into two zones of 149. The first runs from 1 to
    // 150 and the second from 150 to 299, and each gives its top 12 pixels to the grabber, so b
    // starts at 162.
    EXPECT_EQ(a->BoundsRect(), TRect(1, 13, 199, 150));
    EXPECT_EQ(b->BoundsRect(), TRect(1, 162, 199, 299));

    // A client docked above another takes the first zone.
    TPanel* c = Client("C");
    c->ManualDock(FSite, a, alTop);
    EXPECT_EQ(c->Top(), 13);
    // Three zones of 298 / 3 = 99 pixels: c has the one from 1 to 100, and a starts after the next
    // grabber at 112.
    EXPECT_EQ(a->Top(), 1 + 99 + 12);

    // A freed client leaves the site and the layout.
    delete c;
    EXPECT_EQ(FSite->DockClientCount(), 2);
    EXPECT_EQ(a->BoundsRect(), TRect(1, 13, 199, 150));

    // The grabbers are painted over the site.
    Settle();
    // The highlight line lies 3 pixels into a grabber. The first grabber starts at 1, which gives
    // row 4, and the second at 150, which gives row 153. Column 100 is the middle of the site.
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), 100, 4), static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), 100, 5), static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), 100, 150 + 3), static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
}

TEST_F(DockTreeTest, ASiteMayRefuseToLetAClientGoAndAFloatingClientComesBack) {
    TPanel* a = Client("A");
    a->ManualDock(FSite);
    FLog.log.clear();
    FLog.allowUndock = false;
    // A null site asks to float. The refusal shows in the return value, in the unchanged host and
    // in a log that stops after the undock question, with no end event.
    EXPECT_FALSE(a->ManualDock(nullptr));
    EXPECT_EQ(a->HostDockSite(), FSite);
    EXPECT_EQ(FLog.log, (std::vector<std::string>{"undock A to float"}));

    FLog.allowUndock = true;
    FLog.log.clear();
    EXPECT_TRUE(a->ManualFloat(TRect(300, 300, 420, 380)));
    auto* host = dynamic_cast<TCustomDockForm*>(a->HostDockSite());
    ASSERT_NE(host, nullptr) << "a floating host of its own";
    EXPECT_TRUE(a->Floating());
    EXPECT_EQ(FSite->DockClientCount(), 0);
    EXPECT_EQ(host->BorderStyle(), bsSizeToolWin);
    EXPECT_EQ(host->BoundsRect(), TRect(300, 300, 420, 380));
    EXPECT_TRUE(host->Visible());
    EXPECT_EQ(a->Align(), alClient);
    // ManualFloat raises no start event, unlike ManualDock above.
    EXPECT_EQ(FLog.log, (std::vector<std::string>{"undock A to float", "end A floating"}));

    // Docking back frees the host.
    a->ManualDock(FSite);
    EXPECT_EQ(a->HostDockSite(), FSite);
    // The client filled its floating host with alClient. Back in the site the dock manager places
    // it, so the alignment must be undone.
    EXPECT_EQ(a->Align(), alNone);
    // The host is looked for only after settling, so it need not be gone the moment ManualDock
    // returns.
    Settle();
    EXPECT_FALSE(ControlAlive(host));
}

TEST_F(DockTreeTest, FormsNameTheDockingPropertiesAndEvents) {
    TPanel panel(nullptr);
    ComponentFromText("object P: TPanel\n  DockSite = True\n  DragKind = dkDock\n  UseDockManager = True\nend\n", &panel);
    EXPECT_TRUE(panel.DockSite());
    EXPECT_TRUE(panel.UseDockManager());
    EXPECT_EQ(panel.DragKind(), dkDock);
    EXPECT_NE(panel.DockManager(), nullptr);
    // The events are looked up by name on the class, the way a form's text refers to them.
    const TClass cls = TPanel::StaticClass();
    for (const char* name : {"OnStartDock", "OnEndDock", "OnDockOver", "OnDockDrop", "OnUnDock", "OnGetSiteInfo"})
        EXPECT_NE(cls->FindProperty(name), nullptr) << name;
}


// --- docking with the mouse ---------------------------------------------------

struct MouseDockLog : DockLog {
    int infoAsked = 0;
    bool canDock = true;
    // The default of 1048576 lies far beyond the x positions used here, so nothing is refused
    // until a test lowers it.
    int refuseRightOf = 1 << 20;     // DockOver refuses right of this x
    TRect proposed;                  // a dock rectangle of the handler's own, when set
    void SiteInfo(TObject*, TControl*, TRect&, TPoint, bool& CanDock) {
        ++infoAsked;
        CanDock = canDock;
    }
    void Over(TObject*, TDragDockObject* Source, int X, int, TDragState State, bool& Accept) {
        log.push_back(State == dsDragEnter ? "enter" : State == dsDragLeave ? "leave" : "over");
        // Accept is only ever cleared here. Otherwise the value the caller passed in stands.
        if (X > refuseRightOf) Accept = false;
        // A width of 0 means no wish, and the computed rectangle stays. The rectangle is in screen
        // coordinates, as is the frame it is compared with.
        if (proposed.Width() > 0) Source->DockRect = proposed;
    }
};

class MouseDockTest : public DockTreeTest {
protected:
    // The base setup has already wired the site to FLog. These assignments replace that, so tests
    // of this fixture must read FMouse.log instead.
    void SetUp() override {
        DockTreeTest::SetUp();
        FSite->OnDockDrop = TDockDropEvent(&FMouse, &MouseDockLog::Drop);
        FSite->OnUnDock = TUnDockEvent(&FMouse, &MouseDockLog::UnDock);
        FSite->OnDockOver = TDockOverEvent(&FMouse, &MouseDockLog::Over);
        FSite->OnGetSiteInfo = TGetSiteInfoEvent(&FMouse, &MouseDockLog::SiteInfo);
    }
    // With dmAutomatic a left press starts the drag by itself, without a call from the test. The
    // start and end handlers set by Client are replaced to keep the whole sequence in one log.
    TPanel* Dragged(const char* name) {
        TPanel* p = Client(name);
        p->SetDragMode(dmAutomatic);
        p->OnStartDock = TStartDockEvent(&FMouse, &MouseDockLog::StartDock);
        p->OnEndDock = TEndDragEvent(&FMouse, &MouseDockLog::EndDock);
        return p;
    }
    // Screen positions.
    void Press(TPoint p) {
        FNow += 1000;
        // The pointer is brought to the spot before the button goes down, and the messages are
        // processed before returning, so a test can check the effect at once.
        InputMouseMove(POINT{p.x, p.y});
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        Application->ProcessMessages();
    }
    // Jumps straight to the point. A test that wants an event on the way has to make a stop there.
    void MoveTo(TPoint p) {
        InputMouseMove(POINT{p.x, p.y});
        Application->ProcessMessages();
    }
    void Release(TPoint p) {
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Application->ProcessMessages();
    }
    // Reads the client area row by row, so the pixel at x, y has the index y * width + x, which
    // FrameInverted relies on. Frame parts outside the form are not in it.
    std::vector<COLORREF> Picture() {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < FForm->ClientHeight(); ++y)
            for (int x = 0; x < FForm->ClientWidth(); ++x) pixels.push_back(GetWindowPixel(FForm->Handle(), x, y));
        return pixels;
    }
    // Whether the frame's top side is inverted on the form (the hatching
    // inverts every other pixel), compared with the picture before.
    bool FrameInverted(const std::vector<COLORREF>& Before, const TRect& Frame) {
        // The frame comes in screen coordinates while the picture is indexed by client ones. Its
        // top left corner must lie inside the client area, because the index below is not checked.
        const TPoint at = FForm->ScreenToClient(Frame.TopLeft());
        int inverted = 0;
        // Looks at the 8 pixels after the corner. Hatching flips every other one, so exactly 4
        // must differ: 8 would be a solid line and 0 no frame.
        for (int x = at.x + 1; x < at.x + 9; ++x) {
            const COLORREF was = Before[static_cast<size_t>(at.y * FForm->ClientWidth() + x)];
            // Xor with 0xFFFFFF flips all three colour channels, so white turns black and a second
            // flip restores it.
            if (GetWindowPixel(FForm->Handle(), x, at.y) == (was ^ 0xFFFFFFu)) ++inverted;
        }
        return inverted == 4;
    }
    // Gives an empty rectangle while no frame is shown.
    static TRect Frame() {
        TRect r;
        int width = 0;
        return DockDragFrame(r, width) ? r : TRect();
    }
    // Tells the state of a drag in one number: 0 without a frame, 2 over a site that would take
    // the client, 4 where it would float.
    static int FrameWidth() {
        TRect r;
        int width = 0;
        return DockDragFrame(r, width) ? width : 0;
    }
    MouseDockLog FMouse;
};

TEST_F(MouseDockTest, AClientDraggedOntoASiteShowsItsPlaceAndDocksOnRelease) {
    TPanel* a = Dragged("A");
    Settle();
    // Taken before the press, as the reference the inverted pixels are compared with.
    const std::vector<COLORREF> before = Picture();
    const TPoint grip = a->ClientToScreen(TPoint(10, 10));
    Press(grip);
    EXPECT_TRUE(a->Dragging());
    // Two pixels are too few to count as a drag. The control already reports Dragging, but no
    // start event and no frame may appear.
    MoveTo(TPoint(grip.x + 2, grip.y + 2));
    EXPECT_TRUE(FMouse.log.empty()) << "within the drag threshold nothing starts";
    EXPECT_EQ(FrameWidth(), 0);

    // Over the site: asked, and the frame shows the zone it would get (inside
    // the site's bevel, under a grabber), thin.
    const TPoint over = FSite->ClientToScreen(TPoint(100, 150));
    MoveTo(over);
    EXPECT_GT(FMouse.infoAsked, 0);
    // The first move over the site raises both enter and over.
    EXPECT_EQ(FMouse.log, (std::vector<std::string>{"start A", "enter", "over"}));
    const TPoint origin = FSite->ClientToScreen(TPoint(0, 0));
    EXPECT_EQ(Frame(), TRect(origin.x + 1, origin.y + 13, origin.x + 199, origin.y + 299));
    EXPECT_EQ(FrameWidth(), 2);
    EXPECT_TRUE(FrameInverted(before, Frame()));
    EXPECT_FALSE(a->HostDockSite()) << "nothing moves before the release";

    Release(over);
    EXPECT_EQ(FMouse.log, (std::vector<std::string>{"start A", "enter", "over", "drop A", "end A in site"}));
    EXPECT_EQ(a->HostDockSite(), FSite);
    EXPECT_EQ(a->BoundsRect(), TRect(1, 13, 199, 299));
    EXPECT_FALSE(a->Dragging());
    EXPECT_EQ(FrameWidth(), 0) << "the frame is gone";
    // The size the client had before docking is remembered, not the 198 by 286 it has now.
    EXPECT_EQ(a->UndockWidth(), 100);
    EXPECT_EQ(a->UndockHeight(), 50);

    // A second client is shown the lower half, where it will go.
    TPanel* b = Dragged("B");
    FMouse.log.clear();
    Press(b->ClientToScreen(TPoint(5, 5)));
    // The pointer is at y = 20, in the upper half, yet the newcomer is offered the zone after the
    // existing client.
    MoveTo(FSite->ClientToScreen(TPoint(100, 20)));
    EXPECT_EQ(Frame(), TRect(origin.x + 1, origin.y + 150 + 12, origin.x + 199, origin.y + 299));
    Release(FSite->ClientToScreen(TPoint(100, 20)));
    EXPECT_EQ(b->BoundsRect(), TRect(1, 162, 199, 299));
}

TEST_F(MouseDockTest, OutsideEverySiteTheClientFloatsWhereTheFrameWas) {
    TPanel* a = Dragged("A");
    a->ManualDock(FSite);
    Settle();
    FMouse.log.clear();
    // Taken at a quarter of its width and a fifth of its height, it floats at
    // its undocked size with the pointer at the same place.
    const TPoint grip = a->ClientToScreen(TPoint(a->Width() / 4, a->Height() / 5));
    Press(grip);
    const TPoint away(700, 600);
    // A stop 10 pixels on, past the threshold but still over the site, brings the enter and over
    // entries. The jump away then brings leave.
    MoveTo(TPoint(grip.x + 10, grip.y));
    MoveTo(away);
    const TRect expected = Bounds(away.x - 25, away.y - 10, 100, 50);
    EXPECT_EQ(Frame(), expected);
    EXPECT_EQ(FrameWidth(), 4) << "a thick frame where it would float";
    Release(away);
    auto* host = dynamic_cast<TCustomDockForm*>(a->HostDockSite());
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(a->Floating());
    EXPECT_EQ(host->BoundsRect(), expected);
    EXPECT_EQ(FMouse.log, (std::vector<std::string>{"start A", "enter", "over", "leave", "undock A to float",
                                                     "end A floating"}));

    // Dragged again from its host to another empty place, the host moves.
    FMouse.log.clear();
    const TPoint grip2 = a->ClientToScreen(TPoint(5, 5));
    const TRect was = a->BoundsRect();
    Press(grip2);
    MoveTo(TPoint(grip2.x + 40, grip2.y + 30));
    Release(TPoint(grip2.x + 40, grip2.y + 30));
    // The same host object is kept and moved by the 40 and 30 pixels of the drag, while the
    // client's bounds inside it stay as they were. The site is not involved, so the log holds only
    // start and end.
    EXPECT_EQ(a->HostDockSite(), host);
    EXPECT_EQ(host->Left(), expected.Left + 40);
    EXPECT_EQ(host->Top(), expected.Top + 30);
    EXPECT_EQ(a->BoundsRect(), was);
    EXPECT_EQ(FMouse.log, (std::vector<std::string>{"start A", "end A floating"}));

    // And back onto the site: the host goes.
    Press(a->ClientToScreen(TPoint(5, 5)));
    MoveTo(FSite->ClientToScreen(TPoint(50, 50)));
    Release(FSite->ClientToScreen(TPoint(50, 50)));
    EXPECT_EQ(a->HostDockSite(), FSite);
    Settle();
    EXPECT_FALSE(ControlAlive(host));
}

TEST_F(MouseDockTest, TheSiteDecidesWhetherAndWhere) {
    TPanel* a = Dragged("A");
    Settle();
    const TPoint grip = a->ClientToScreen(TPoint(10, 10));
    const TPoint origin = FSite->ClientToScreen(TPoint(0, 0));

    // Refused where OnDockOver says no: the frame floats there.
    FMouse.refuseRightOf = 150;
    Press(grip);
    MoveTo(FSite->ClientToScreen(TPoint(100, 100)));
    EXPECT_EQ(FrameWidth(), 2);
    MoveTo(FSite->ClientToScreen(TPoint(180, 100)));
    EXPECT_EQ(FrameWidth(), 4);
    Release(FSite->ClientToScreen(TPoint(180, 100)));
    EXPECT_NE(a->HostDockSite(), FSite);
    ASSERT_TRUE(a->Floating());
    // Moves the floating client off the site, to where it first lay: 250, 10 on a borderless form
    // at 50, 50 is 300, 60 on the screen. The next drag then starts outside the site.
    a->ManualFloat(TRect(250 + 50, 10 + 50, 350 + 50, 60 + 50));

    // A rectangle of the handler's own is the one shown.
    FMouse.refuseRightOf = 1 << 20;
    // A strip 200 by 40 along the top of the site, unlike any zone the dock manager would offer,
    // so a match proves that the handler's rectangle is used.
    FMouse.proposed = TRect(origin.x, origin.y, origin.x + 200, origin.y + 40);
    Press(a->ClientToScreen(TPoint(10, 10)));
    MoveTo(FSite->ClientToScreen(TPoint(100, 100)));
    EXPECT_EQ(Frame(), FMouse.proposed);
    Release(FSite->ClientToScreen(TPoint(100, 100)));
    EXPECT_EQ(a->HostDockSite(), FSite);

    // A site that says it cannot take the client is never asked where.
    TPanel* b = Dragged("B");
    Settle();
    FMouse.canDock = false;
    FMouse.log.clear();
    Press(b->ClientToScreen(TPoint(10, 10)));
    MoveTo(FSite->ClientToScreen(TPoint(100, 100)));
    EXPECT_EQ(FrameWidth(), 4);
    // No enter or over entry: the refusal in OnGetSiteInfo comes before OnDockOver, and the frame
    // and the release treat the place as empty ground.
    EXPECT_EQ(FMouse.log, (std::vector<std::string>{"start B"}));
    Release(FSite->ClientToScreen(TPoint(100, 100)));
    EXPECT_TRUE(b->Floating());
}

TEST_F(MouseDockTest, EscCancelsAndLeavesThePictureAsItWas) {
    TPanel* a = Dragged("A");
    // Another panel holds the focus when the drag begins, so cancelling with Esc is not tried with
    // the dragged control focused beforehand.
    auto* edit = new TPanel(FForm);
    edit->SetParent(FForm);
    edit->SetBounds(250, 200, 100, 50);
    edit->SetTabStop(true);
    Settle();
    edit->SetFocus();
    Settle();
    // Taken after the focus has settled, so that a change of focus cannot pass for a trace of the
    // frame.
    const std::vector<COLORREF> before = Picture();
    const TPoint grip = a->ClientToScreen(TPoint(10, 10));
    Press(grip);
    MoveTo(FSite->ClientToScreen(TPoint(100, 100)));
    // A second move makes the drag handle the frame again before Esc, so leftovers of either step
    // would show in the final picture.
    MoveTo(FSite->ClientToScreen(TPoint(120, 140)));
    ASSERT_EQ(FrameWidth(), 2);
    InputKey(VK_ESCAPE, true);
    InputKey(VK_ESCAPE, false);
    Application->ProcessMessages();
    EXPECT_FALSE(a->Dragging());
    EXPECT_EQ(FrameWidth(), 0);
    Release(FSite->ClientToScreen(TPoint(120, 140)));
    EXPECT_FALSE(a->HostDockSite()) << "the release after Esc docks nothing";
    EXPECT_EQ(a->Parent(), FForm);
    EXPECT_EQ(FMouse.log.back(), "end A floating") << "the drag ends with no target";
    EXPECT_TRUE(Picture() == before) << "no trace of the frame";
}

// Deletes the control from inside its own end event. The code that raised the event returns to
// find the control gone and must not use it again.
struct FreeOnEnd : TObject {
    void EndDock(TObject* Sender, TObject*, int, int) { delete static_cast<TControl*>(Sender); }
};

TEST_F(MouseDockTest, AClientFreedByItsOwnEndDockIsNotTouchedAfterwards) {
    TPanel* a = Dragged("A");
    FreeOnEnd freer;
    a->OnEndDock = TEndDragEvent(&freer, &FreeOnEnd::EndDock);
    Settle();
    Press(a->ClientToScreen(TPoint(10, 10)));
    MoveTo(FSite->ClientToScreen(TPoint(100, 100)));
    Release(FSite->ClientToScreen(TPoint(100, 100)));
    // From here on the pointer is only a value to look up and must not be dereferenced.
    EXPECT_FALSE(ControlAlive(a));
    // The drop comes before the end event, so the client was already in the site when it was
    // deleted and had to be taken out of its list.
    EXPECT_EQ(FSite->DockClientCount(), 0);
    EXPECT_EQ(FrameWidth(), 0);
}

TEST_F(MouseDockTest, AControlFreedWhileDraggedTakesItsFrameAlong) {
    TPanel* a = Dragged("A");
    Settle();
    Press(a->ClientToScreen(TPoint(10, 10)));
    MoveTo(FSite->ClientToScreen(TPoint(100, 100)));
    ASSERT_EQ(FrameWidth(), 2);
    delete a;
    // The frame must be gone as soon as the control is, before any further message is processed.
    EXPECT_EQ(FrameWidth(), 0);
    Release(FSite->ClientToScreen(TPoint(100, 100)));
    Settle();
    EXPECT_EQ(FSite->DockClientCount(), 0);
    // What is shown is what a full repaint shows.
    const std::vector<COLORREF> shown = Picture();
    // An inverted pixel left behind would vanish in a full repaint and make the two pictures
    // differ. A picture from before the drag would not do for comparison, since it still shows the
    // deleted panel.
    RedrawWindow(FForm->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    Settle();
    EXPECT_TRUE(Picture() == shown);
}

}  // namespace
