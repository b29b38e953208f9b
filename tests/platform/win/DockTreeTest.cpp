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

struct DockLog : TObject {
    std::vector<std::string> log;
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
    void EndDock(TObject* Sender, TObject* Target, int, int) {
        log.push_back("end " + std::string(static_cast<TComponent*>(Sender)->Name().c_str()) +
                      (Target ? " in site" : " floating"));
    }
};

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
        FSite->SetUseDockManager(true);
        FSite->OnDockDrop = TDockDropEvent(&FLog, &DockLog::Drop);
        FSite->OnUnDock = TUnDockEvent(&FLog, &DockLog::UnDock);
        FForm->Show();
        Settle();
    }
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
    EXPECT_EQ(FLog.log, (std::vector<std::string>{"start A", "drop A", "end A in site"}));
    EXPECT_EQ(a->HostDockSite(), FSite);
    EXPECT_EQ(a->Parent(), FSite);
    // The site's client area inside its 1-pixel bevel, under a 12-pixel grabber.
    EXPECT_EQ(a->BoundsRect(), TRect(1, 13, 199, 299));
    EXPECT_FALSE(a->Floating());

    b->ManualDock(FSite);
    ASSERT_EQ(FSite->DockClientCount(), 2);
    EXPECT_EQ(FSite->DockClients(1), b);
    EXPECT_EQ(a->BoundsRect(), TRect(1, 13, 199, 150));
    EXPECT_EQ(b->BoundsRect(), TRect(1, 162, 199, 299));

    // A client docked above another takes the first zone.
    TPanel* c = Client("C");
    c->ManualDock(FSite, a, alTop);
    EXPECT_EQ(c->Top(), 13);
    EXPECT_EQ(a->Top(), 1 + 99 + 12);

    // A freed client leaves the site and the layout.
    delete c;
    EXPECT_EQ(FSite->DockClientCount(), 2);
    EXPECT_EQ(a->BoundsRect(), TRect(1, 13, 199, 150));

    // The grabbers are painted over the site.
    Settle();
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), 100, 4), static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), 100, 5), static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
    EXPECT_EQ(GetWindowPixel(FForm->Handle(), 100, 150 + 3), static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
}

TEST_F(DockTreeTest, ASiteMayRefuseToLetAClientGoAndAFloatingClientComesBack) {
    TPanel* a = Client("A");
    a->ManualDock(FSite);
    FLog.log.clear();
    FLog.allowUndock = false;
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
    EXPECT_EQ(FLog.log, (std::vector<std::string>{"undock A to float", "end A floating"}));

    // Docking back frees the host.
    a->ManualDock(FSite);
    EXPECT_EQ(a->HostDockSite(), FSite);
    EXPECT_EQ(a->Align(), alNone);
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
    const TClass cls = TPanel::StaticClass();
    for (const char* name : {"OnStartDock", "OnEndDock", "OnDockOver", "OnDockDrop", "OnUnDock", "OnGetSiteInfo"})
        EXPECT_NE(cls->FindProperty(name), nullptr) << name;
}

}  // namespace
