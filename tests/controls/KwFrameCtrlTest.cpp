// The frame controller: pushing settings to registered controls, update
// brackets, the settings store, and controls freed while registered.
#include "controls/KwFrameCtrl.h"

#include "controls/KwRegIni.h"
#include "platform/win/Controls.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/ComponentStream.h"

#include "support/ComponentText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

// A framed control publishing the settings it takes.
class TFramedThing : public TControl {
    KW_CLASS(TFramedThing, TControl)
public:
    explicit TFramedThing(TComponent* AOwner) : TControl(AOwner) {}
    // Starts at fsNone, so the fsFlat found after AddControl can only have come from the
    // controller.
    TFrameStyle FrameStyle = fsNone;
    TColor FocusColor = clNone;
    TSides FrameSides;
    // The control states here which settings it accepts. It starts with the full set, and a test
    // takes out what it wants withheld.
    TKwFrameControllerNotifications Notifications = AllFrameControllerNotifications();
    // Counts each call of the setter, also one that writes the same value, so a test can tell one
    // push from two.
    int StyleWrites = 0;
    TFrameStyle GetFrameStyle() const { return FrameStyle; }
    void SetFrameStyle(TFrameStyle v) {
        FrameStyle = v;
        ++StyleWrites;
    }
};
KW_IMPLEMENT_CLASS(TFramedThing)
void TFramedThing::DescribeClass(TClassBuilder<TFramedThing>& c) {
    // FrameStyle goes through its accessors so that a write by name reaches the counter; the three
    // below are bound straight to their fields.
    c.Property("FrameStyle", &TFramedThing::GetFrameStyle, &TFramedThing::SetFrameStyle);
    c.Property("FocusColor", &TFramedThing::FocusColor);
    c.Property("FrameSides", &TFramedThing::FrameSides);
    c.Property("FrameControllerNotifications", &TFramedThing::Notifications);
}

// A control that reads the controller itself when told.
class TSelfFramed : public TControl, public IKwCustomFramingNotification {
public:
    // Declares no published properties of its own: what the tests watch here is the interface
    // call, not values written by name.
    TSelfFramed() : TControl(nullptr) {}
    void CustomFramingChanged() override { ++Told; }
    int Told = 0;
};

TEST(KwFrameController, PushesSettingsByPublishedNameAndHonoursTheNotificationSet) {
    TKwFrameController fc(nullptr);
    // Declared after the controller, so these controls are destroyed before it while still
    // registered. The test therefore also relies on a dying control leaving the list.
    TFramedThing edit(nullptr), picky(nullptr);
    // Accepts everything but colours. The yellow set next must outlast both the push on
    // registering and the later change to aqua.
    picky.Notifications = AllFrameControllerNotifications() - TKwFrameControllerNotifications{fcpColor};
    picky.SetColor(clYellow);
    TSelfFramed self;
    fc.AddControl(&edit);
    // Adding a control twice keeps one entry: four calls give the count of 3 below.
    fc.AddControl(&edit);
    fc.AddControl(&picky);
    fc.AddControl(&self);
    EXPECT_EQ(fc.ControlCount(), 3);
    EXPECT_EQ(edit.FrameStyle, fsFlat);
    EXPECT_EQ(edit.FrameSides, AllSides);
    // Registering alone already tells the control once, with no setting changed.
    EXPECT_EQ(self.Told, 1);

    fc.SetColor(clAqua);  // FocusColor equalled the old colour: both change
    EXPECT_EQ(fc.FocusColor(), clAqua);
    EXPECT_EQ(edit.Color(), clAqua);
    EXPECT_EQ(picky.Color(), clYellow);
    // Color and FocusColor both changed, yet the control is told once for the one call: 1 becomes
    // 2.
    EXPECT_EQ(self.Told, 2);

    fc.SetFrameSides(TSides{sdTop, sdBottom});
    EXPECT_EQ(edit.FrameSides, (TSides{sdTop, sdBottom}));
    fc.SetFrameSides(TSides{sdTop, sdBottom});  // unchanged: nothing pushed
    // One for registering, one for the colour and one for the first change of sides make 3; a push
    // for the repeated sides would make it 4.
    EXPECT_EQ(self.Told, 3);
}

TEST(KwFrameController, UpdateBracketsPushOnceAtTheEnd) {
    TKwFrameController fc(nullptr);
    TFramedThing edit(nullptr);
    fc.AddControl(&edit);
    // Taken after AddControl, which has already written the style, so only later pushes count.
    const int writes = edit.StyleWrites;
    fc.BeginUpdate();
    // Brackets nest: the first EndUpdate below only brings the depth from 2 to 1, so nothing may
    // be written yet.
    fc.BeginUpdate();
    fc.SetFrameStyle(fsLowered);
    fc.SetFrameHotStyle(fsRaised);
    fc.EndUpdate();
    EXPECT_EQ(edit.StyleWrites, writes);
    fc.EndUpdate();
    // Two settings changed inside the brackets, but the style is written once, when the outermost
    // bracket closes.
    EXPECT_EQ(edit.StyleWrites, writes + 1);
    EXPECT_EQ(edit.FrameStyle, fsLowered);
    fc.EndUpdate();  // unbalanced: clamped, pushes again harmlessly
    EXPECT_EQ(edit.FrameStyle, fsLowered);

    // With ParentColor set, a full push sets ParentColor and leaves Color alone.
    edit.SetColor(clLime);
    fc.SetParentColor(true);
    // Pushes the full set of settings, not just a changed one, so a pushed Color would replace the
    // lime set directly on the control.
    fc.UpdateControls();
    EXPECT_EQ(edit.Color(), clLime);
    EXPECT_TRUE(edit.ParentColor());
}

TEST(KwFrameController, AControlFreedWhileRegisteredLeavesTheList) {
    TKwFrameController fc(nullptr);
    // On the heap, so that it can be freed while the controller is alive and still lists it.
    auto* edit = new TFramedThing(nullptr);
    TFramedThing other(nullptr);
    fc.AddControl(edit);
    fc.AddControl(&other);
    delete edit;  // without RemoveControl
    EXPECT_EQ(fc.ControlCount(), 1);
    fc.SetFrameStyle(fsGroove);  // must not touch the freed control
    EXPECT_EQ(other.FrameStyle, fsGroove);
    fc.RemoveControl(&other);
    EXPECT_EQ(fc.ControlCount(), 0);
}

TEST(KwFrameController, SavesAndLoadsThroughTheSettingsStore) {
    TKwFrameController fc(nullptr);
    // Caught by hand because the message is compared too; EXPECT_THROW below checks the type
    // alone.
    try {
        fc.Load("Frames");
        FAIL() << "no store";
    } catch (const ENoRegIniFile& e) {
        EXPECT_EQ(e.Message, "Cannot load Custom Framing settings--No TKwRegIniFile component specified");
    }
    EXPECT_THROW(fc.Save("Frames"), ENoRegIniFile);

    // A writable array, since mkdtemp replaces the six X characters in place.
    char tmpl[] = "/tmp/kwframe-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const AnsiString ini = (dir + "/frames.ini").c_str();
    // Made without an owner, because the test deletes it itself while two controllers still refer
    // to it.
    auto* store = new TKwRegIniFile(nullptr);
    store->SetPath(ini);
    fc.SetRegIniFile(store);

    fc.Load("Empty");  // defaults, with the disabled colour of the store's table
    EXPECT_EQ(fc.DisabledColor(), clWindow);
    EXPECT_EQ(fc.FrameHotStyle(), fsFlatBold);
    EXPECT_EQ(fc.FramingPreference(), fpXPThemes);

    fc.SetFrameStyle(fsBump);
    fc.SetFrameSides(TSides{sdLeft});
    fc.SetColor(clBtnFace);
    fc.Save("Frames");
    TIniFile file(ini);
    // A style is stored as its ordinal, 3 for fsBump. The fallback of -1 is no style, so a missing
    // key would show.
    EXPECT_EQ(file.ReadInteger("Frames", "FrameStyle", -1), 3);
    // The colour is written as a signed 32-bit number: clBtnFace is 0x8000000F, which is
    // -2147483648 + 15 = -2147483633.
    EXPECT_EQ(file.ReadString("Frames", "Color", ""), "-2147483633");  // system colours are negative
    // Each side has a key of its own. Only sdLeft is set, so the top must read false; the fallback
    // is true, so a missing key would fail.
    EXPECT_FALSE(file.ReadBool("Frames", "FrameSides_Top", true));

    TKwFrameController back(nullptr);
    TFramedThing edit(nullptr);
    // Registered before the load, so the loaded style must also be pushed to the control, not just
    // kept in the controller.
    back.AddControl(&edit);
    back.SetRegIniFile(store);
    back.Load("Frames");
    EXPECT_EQ(back.FrameStyle(), fsBump);
    EXPECT_EQ(back.FrameSides(), TSides{sdLeft});
    EXPECT_EQ(edit.FrameStyle, fsBump);

    delete store;  // the controllers forget it
    EXPECT_EQ(fc.RegIniFile(), nullptr);
    // With the store gone, saving fails in the same way as for a controller that never had one.
    EXPECT_THROW(back.Save("Frames"), ENoRegIniFile);
    std::system(("rm -rf " + dir).c_str());
}

TEST(KwDialogComponent, CentringFollowsTheParentSetting) {
    TKwDialogComponent d(nullptr);
    EXPECT_EQ(d.Position(), poScreenCenter);
    EXPECT_EQ(d.Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(d.Width, 350);
    // The flag drives Position: true selects poOwnerFormCenter, and false goes back to
    // poScreenCenter.
    d.SetCenterToParent(true);
    EXPECT_EQ(d.Position(), poOwnerFormCenter);
    TForm form(nullptr);
    // Hands the component's own Position on to the form given.
    d.CenterForm(&form);
    EXPECT_EQ(form.Position(), poOwnerFormCenter);
    d.SetCenterToParent(false);
    EXPECT_EQ(d.Position(), poScreenCenter);
}

TEST(KwFrameController, FrameStylesReadOnlyTheirElevenNames) {
    auto read = [](const char* style) {
        const std::string text = std::string("object FC: TKwFrameController\n  FrameStyle = ") + style + "\nend\n";
        TMemoryStream in, binary;
        in.Write(text.data(), static_cast<int>(text.size()));
        // Writing leaves the position at the end of the stream, so each stream is rewound before
        // it is read.
        in.SetPosition(0);
        ObjectTextToBinary(&in, &binary);
        binary.SetPosition(0);
        TKwFrameController fc(nullptr);
        // Reads into the controller made here rather than creating one, so no form is needed
        // around it.
        binary.ReadComponent(&fc);
        return fc.FrameStyle();
    };
    EXPECT_EQ(read("fsFlatBold"), fsFlatBold);
    EXPECT_EQ(read("fsPopup"), fsPopup);
    EXPECT_THROW(read("fsFlatRounded"), EReadError);
    // Written back under the same names.
    TKwFrameController fc(nullptr);
    fc.SetFrameStyle(fsStatus);
    EXPECT_EQ(GetEnumProp(&fc, "FrameStyle"), "fsStatus");
}

// Every published setting, changed at run time, comes back from the form
// stream. Hot tracking turns the frame on as it is read, so a frame switched
// off after hot tracking was switched on must survive that.
TEST(KwFrameController, EverySettingSurvivesTheFormStream) {
    TForm form(nullptr);
    auto* store = new TKwRegIniFile(&form);
    // The name matters: the controller's reference to the store is matched by it when the form is
    // read back, and FindComponent below looks it up.
    store->SetName("Store");
    auto* fc = new TKwFrameController(&form);
    fc->SetName("Frames");
    fc->SetColor(clYellow);
    fc->SetFlatButtonColor(clRed);
    fc->SetFlatButtons(false);
    fc->SetDisabledColor(clGray);
    fc->SetReadOnlyColor(clLime);
    fc->SetReadOnlyColorOnFocus(true);
    fc->SetFocusColor(clAqua);
    fc->SetFrameColor(clNavy);
    fc->SetFrameHotColor(clMaroon);
    fc->SetFrameHotTrack(true);
    fc->SetFrameVisible(false);
    fc->SetFrameHotStyle(fsRaised);
    fc->SetFrameSides(TSides{sdLeft, sdBottom});
    fc->SetFrameStyle(fsBump);
    fc->SetFramingPreference(fpCustomFraming);
    fc->SetRegIniFile(store);

    TForm back(nullptr);
    ComponentFromText(ComponentToText(&form), &back);
    auto* b = dynamic_cast<TKwFrameController*>(back.FindComponent("Frames"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Color(), clYellow);
    // ParentColor was never touched, and neither setting the colour nor reading it back may turn
    // it on.
    EXPECT_FALSE(b->ParentColor());
    EXPECT_EQ(b->FlatButtonColor(), clRed);
    EXPECT_FALSE(b->FlatButtons());
    EXPECT_EQ(b->DisabledColor(), clGray);
    EXPECT_EQ(b->ReadOnlyColor(), clLime);
    EXPECT_TRUE(b->ReadOnlyColorOnFocus());
    EXPECT_EQ(b->FocusColor(), clAqua);
    EXPECT_EQ(b->FrameColor(), clNavy);
    EXPECT_EQ(b->FrameHotColor(), clMaroon);
    EXPECT_TRUE(b->FrameHotTrack());
    EXPECT_FALSE(b->FrameVisible());
    EXPECT_EQ(b->FrameHotStyle(), fsRaised);
    EXPECT_EQ(b->FrameSides(), (TSides{sdLeft, sdBottom}));
    EXPECT_EQ(b->FrameStyle(), fsBump);
    EXPECT_EQ(b->FramingPreference(), fpCustomFraming);
    // The reference must lead to the store inside the new form, not to the one in the form that
    // was saved.
    EXPECT_EQ(b->RegIniFile(), back.FindComponent("Store"));

    // The frame's visibility in all four combinations with hot tracking.
    for (bool hot : {false, true})
        for (bool visible : {false, true}) {
            TForm f(nullptr);
            auto* c = new TKwFrameController(&f);
            c->SetName("C");
            c->SetFrameHotTrack(hot);
            c->SetFrameVisible(visible);
            // A new form for each combination, so no state carries over from the one before.
            TForm g(nullptr);
            ComponentFromText(ComponentToText(&f), &g);
            auto* r = dynamic_cast<TKwFrameController*>(g.FindComponent("C"));
            EXPECT_EQ(r->FrameHotTrack(), hot);
            EXPECT_EQ(r->FrameVisible(), visible) << "hot tracking " << hot;
        }
}

// The dialog's place comes back as it was set, also a position chosen after
// centring on the parent was asked for.
TEST(KwDialogComponent, ItsPlaceSurvivesTheFormStream) {
    struct Case {
        bool Center;
        TPosition Position;
    } cases[] = {{false, poScreenCenter}, {true, poOwnerFormCenter}, {true, poScreenCenter},
                 {false, poOwnerFormCenter}, {true, poDesigned}};
    for (const Case& c : cases) {
        TForm form(nullptr);
        auto* d = new TKwDialogComponent(&form);
        d->SetName("Dialog");
        d->SetCenterToParent(c.Center);
        // Set after CenterToParent, which changes Position itself. For {true, poScreenCenter} the
        // flag first gives poOwnerFormCenter, then this call puts poScreenCenter back; in the
        // other order the chosen place would be lost before saving.
        d->SetPosition(c.Position);
        d->OriginLeft = 7;
        d->OriginTop = 9;
        TForm back(nullptr);
        ComponentFromText(ComponentToText(&form), &back);
        auto* b = dynamic_cast<TKwDialogComponent*>(back.FindComponent("Dialog"));
        ASSERT_NE(b, nullptr);
        // Flag and position are checked apart, since a pair such as {true, poDesigned} cannot be
        // rebuilt from either one alone.
        EXPECT_EQ(b->CenterToParent(), c.Center);
        EXPECT_EQ(b->Position(), c.Position) << c.Center;
        EXPECT_EQ(b->OriginLeft, 7);
        EXPECT_EQ(b->OriginTop, 9);
    }
}
