// Tests of actions: a form read from its resource with an action list, a
// button and menu items that name the actions; what the clients take from
// the action and when they stop following it; clicks that run the action;
// the action list's handlers; idle-time updates; freeing either side.
#include "platform/win/ActnList.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/win/Forms.h"
#include "platform/win/Menus.h"
#include "tests/support/ComponentText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Written by the form's handlers and by handlers local to a test, in the order they run; SetUp
// empties it.
std::vector<std::string> gLog;

// The form under test. Its pointers are filled while the resource is read, by the names registered
// in DescribeClass, and its two handlers write to gLog what the actions do.
class TActionForm : public TForm {
    KW_CLASS(TActionForm, TForm)
public:
    explicit TActionForm(TComponent* AOwner) : TForm(AOwner) {}
    TActionList* ActionList1 = nullptr;
    TAction* MeasureAction = nullptr;
    TAction* ModeAction = nullptr;
    TButton* MeasureButton = nullptr;
    TButton* OwnCaptionButton = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* MeasureItem = nullptr;
    TMenuItem* ModeItem = nullptr;
    // ActionComponent is the client whose click ran the action. It is null when the action was
    // executed directly, which is logged as "-".
    void MeasureExecute(TObject* Sender) {
        auto* a = static_cast<TBasicAction*>(Sender);
        gLog.push_back("execute " + std::string(a->Name().c_str()) + " by " +
                       (a->ActionComponent() ? a->ActionComponent()->Name().c_str() : "-"));
    }
    // Logs the call and then sets Enabled from UpdateEnables, so a test can have the action
    // switched off in the middle of a click.
    void MeasureUpdate(TObject* Sender) {
        gLog.push_back("update " + std::string(static_cast<TComponent*>(Sender)->Name().c_str()));
        static_cast<TAction*>(Sender)->SetEnabled(UpdateEnables);
    }
    bool UpdateEnables = true;
};

KW_IMPLEMENT_CLASS(TActionForm)
void TActionForm::DescribeClass(TClassBuilder<TActionForm>& c) {
    // The strings must match the object names and handler names in the resource text, since the
    // reader connects them by name. A field renamed on one side alone would not be filled.
    c.Field("ActionList1", &TActionForm::ActionList1);
    c.Field("MeasureAction", &TActionForm::MeasureAction);
    c.Field("ModeAction", &TActionForm::ModeAction);
    c.Field("MeasureButton", &TActionForm::MeasureButton);
    c.Field("OwnCaptionButton", &TActionForm::OwnCaptionButton);
    c.Field("PopupMenu1", &TActionForm::PopupMenu1);
    c.Field("MeasureItem", &TActionForm::MeasureItem);
    c.Field("ModeItem", &TActionForm::ModeItem);
    c.Method("MeasureExecute", &TActionForm::MeasureExecute);
    c.Method("MeasureUpdate", &TActionForm::MeasureUpdate);
}

// The button with no caption of its own takes the action's; the other keeps
// the caption its form gives it.
const bool gResource = RegisterFormResource("TActionForm", R"(object ActionForm: TActionForm
  Left = 10
  Top = 10
  Width = 300
  Height = 200
  object MeasureButton: TButton
    Left = 8
    Top = 8
    Width = 80
    Height = 25
    Action = MeasureAction
  end
  object OwnCaptionButton: TButton
    Left = 8
    Top = 40
    Width = 80
    Height = 25
    Action = MeasureAction
    Caption = 'Start'
  end
  object ActionList1: TActionList
    object MeasureAction: TAction
      Category = 'Device'
      Caption = 'Measure'
      Hint = 'Measure the module'
      ShortCut = 16461
      OnExecute = MeasureExecute
      OnUpdate = MeasureUpdate
    end
    object ModeAction: TAction
      AutoCheck = True
      Caption = 'Expert mode'
      GroupIndex = 0
      ImageIndex = 3
    end
  end
  object PopupMenu1: TPopupMenu
    object MeasureItem: TMenuItem
      Action = MeasureAction
    end
    object ModeItem: TMenuItem
      Action = ModeAction
    end
  end
end
)");

class ActnListTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        // The form is read from its resource again for each test, so captions or states changed by
        // one test do not reach the next.
        Application->CreateForm(F);
    }
    // The form owns its components, so this also frees the actions and lists that a test creates
    // with F as owner.
    void TearDown() override { delete F; }
    TActionForm* F = nullptr;
};

TEST_F(ActnListTest, AFormReadsItsActionsAndTheClientsTakeThem) {
    ASSERT_NE(F->ActionList1, nullptr);
    ASSERT_EQ(F->ActionList1->ActionCount(), 2);
    EXPECT_EQ(F->ActionList1->Actions(0), F->MeasureAction);
    EXPECT_EQ(F->MeasureAction->ActionList(), F->ActionList1);
    EXPECT_EQ(F->MeasureAction->Category, "Device");
    EXPECT_EQ(F->MeasureAction->Index(), 0);
    EXPECT_EQ(F->ModeAction->Index(), 1);

    // In the resource the button comes before the action it names, so the reference can be
    // resolved only after the action has been read.
    EXPECT_EQ(F->MeasureButton->Action(), F->MeasureAction);
    EXPECT_EQ(F->MeasureButton->Caption(), "Measure");
    EXPECT_EQ(F->MeasureButton->Hint(), "Measure the module");
    EXPECT_EQ(F->OwnCaptionButton->Caption(), "Start");

    EXPECT_EQ(F->MeasureItem->Caption(), "Measure");
    EXPECT_EQ(F->MeasureItem->ShortCut(), 16461);
    EXPECT_EQ(F->ModeItem->ImageIndex(), 3);
    EXPECT_TRUE(F->ModeItem->AutoCheck);
}

TEST_F(ActnListTest, ClientsFollowTheActionWhileTheirValuesAgree) {
    F->MeasureAction->SetCaption("Measure Z");
    EXPECT_EQ(F->MeasureButton->Caption(), "Measure Z");
    EXPECT_EQ(F->MeasureItem->Caption(), "Measure Z");
    // A caption of the button's own no longer follows.
    EXPECT_EQ(F->OwnCaptionButton->Caption(), "Start");

    F->MeasureAction->SetEnabled(false);
    EXPECT_FALSE(F->MeasureButton->Enabled());
    // Following is decided for each property on its own: this button has its own caption, yet
    // still takes Enabled from the action.
    EXPECT_FALSE(F->OwnCaptionButton->Enabled());
    EXPECT_FALSE(F->MeasureItem->Enabled());
    F->MeasureAction->SetEnabled(true);
    EXPECT_TRUE(F->MeasureButton->Enabled());

    F->MeasureAction->SetVisible(false);
    EXPECT_FALSE(F->MeasureButton->Visible());
    EXPECT_FALSE(F->MeasureItem->Visible());

    F->MeasureAction->SetHint("Z only");
    EXPECT_EQ(F->MeasureButton->Hint(), "Z only");
    EXPECT_EQ(F->MeasureItem->Hint(), "Z only");

    F->ModeAction->SetChecked(true);
    EXPECT_TRUE(F->ModeItem->Checked());
    F->ModeAction->SetImageIndex(5);
    EXPECT_EQ(F->ModeItem->ImageIndex(), 5);
    F->MeasureAction->SetShortCut(0);
    EXPECT_EQ(F->MeasureItem->ShortCut(), 0);

    // The button renamed by hand stops following.
    F->MeasureButton->SetCaption("Go");
    // The button's caption now differs from the action's, so the change must pass it by.
    F->MeasureAction->SetCaption("Measure again");
    EXPECT_EQ(F->MeasureButton->Caption(), "Go");
}

TEST_F(ActnListTest, ClicksRunTheActionWithTheClientAsItsComponent) {
    F->MeasureButton->Click();
    F->MeasureItem->Click();
    ASSERT_EQ(gLog.size(), 4u);   // each run updates the action first
    EXPECT_EQ(gLog[0], "update MeasureAction");
    EXPECT_EQ(gLog[1], "execute MeasureAction by MeasureButton");
    EXPECT_EQ(gLog[3], "execute MeasureAction by MeasureItem");
    // The client is recorded just for the run and is cleared afterwards.
    EXPECT_EQ(F->MeasureAction->ActionComponent(), nullptr);

    // The update may disable the action: then nothing runs.
    gLog.clear();
    F->UpdateEnables = false;
    F->MeasureButton->Click();
    // The update comes before the execution and switches the action off, so the click ends there
    // with no "execute" entry.
    EXPECT_EQ(gLog, std::vector<std::string>{"update MeasureAction"});
    EXPECT_FALSE(F->MeasureButton->Enabled());

    // A handler of the button's own wins.
    gLog.clear();
    F->UpdateEnables = true;
    // The update above left the action and its buttons disabled, so it has to be enabled again
    // before the next click.
    F->MeasureAction->SetEnabled(true);
    struct Own : TObject {
        void Click(TObject*) { gLog.push_back("own"); }
    } own;
    F->OwnCaptionButton->OnClick = TNotifyEvent(&own, &Own::Click);
    F->OwnCaptionButton->Click();
    // Not even an update is logged: the button's own handler replaces the action's run completely.
    EXPECT_EQ(gLog, std::vector<std::string>{"own"});
}

TEST_F(ActnListTest, AnAutoCheckActionChecksItselfAndItsItem) {
    F->ModeItem->Click();
    EXPECT_TRUE(F->ModeAction->Checked());
    EXPECT_TRUE(F->ModeItem->Checked());
    // With a group index of 0 the action is a plain switch, so a second click turns it off again.
    F->ModeItem->Click();
    EXPECT_FALSE(F->ModeAction->Checked());
    EXPECT_FALSE(F->ModeItem->Checked());

    // Grouped actions of one list: one checked at a time, and a click on the
    // checked one leaves it on.
    auto* second = new TAction(F);
    second->SetActionList(F->ActionList1);
    second->SetAutoCheck(true);
    second->SetGroupIndex(4);
    // Both actions now share group 4 in one list, which is what makes them exclude each other.
    F->ModeAction->SetGroupIndex(4);
    F->ModeAction->SetChecked(true);
    second->Execute();
    EXPECT_TRUE(second->Checked());
    EXPECT_FALSE(F->ModeAction->Checked());
    // The menu item follows its action even when the change comes from another action of the
    // group.
    EXPECT_FALSE(F->ModeItem->Checked());
    second->Execute();
    EXPECT_TRUE(second->Checked());
}

TEST_F(ActnListTest, TheListsHandlersComeFirst) {
    // Stands in for the list's handlers. Take is what they report in Handled, so it decides
    // whether the action's own handlers get their turn.
    struct ListHandler : TObject {
        bool Take = true;
        std::vector<std::string> Seen;
        void Execute(TBasicAction* A, bool& Handled) {
            Seen.push_back(A->Name().c_str());
            Handled = Take;
        }
        void Update(TBasicAction*, bool& Handled) { Handled = Take; }
    } list;
    F->ActionList1->OnExecute = TActionEvent(&list, &ListHandler::Execute);
    F->ActionList1->OnUpdate = TActionEvent(&list, &ListHandler::Update);
    // The list reports the call as handled, so Execute returns true and neither handler of the
    // action writes to gLog.
    EXPECT_TRUE(F->MeasureAction->Execute());
    EXPECT_EQ(list.Seen, std::vector<std::string>{"MeasureAction"});
    EXPECT_TRUE(gLog.empty());
    list.Take = false;
    // The list's handlers are asked first again but decline, so the action goes on to its own
    // update and execution. No client started it, hence the "-".
    EXPECT_TRUE(F->MeasureAction->Execute());
    EXPECT_EQ(gLog, (std::vector<std::string>{"update MeasureAction", "execute MeasureAction by -"}));
    // No handler anywhere: not handled.
    EXPECT_FALSE(F->ModeAction->Update());
}

TEST_F(ActnListTest, IdleTimeUpdatesEveryActionWithClients) {
    // This action has an update handler but no client, so the idle pass has nothing to refresh and
    // should not call it.
    auto* loose = new TAction(F);
    int looseUpdates = 0;
    struct Counter : TObject {
        int* N;
        void Update(TObject*) { ++*N; }
    } counter;
    counter.N = &looseUpdates;
    loose->OnUpdate = TNotifyEvent(&counter, &Counter::Update);

    F->UpdateEnables = false;
    UpdateActionsOnIdle();
    // Two buttons and a menu item share the action, yet it is updated once. ModeAction has a
    // client too, but no handler that could log.
    EXPECT_EQ(gLog, std::vector<std::string>{"update MeasureAction"});
    EXPECT_FALSE(F->MeasureButton->Enabled());
    EXPECT_FALSE(F->MeasureItem->Enabled());
    EXPECT_EQ(looseUpdates, 0);
}

TEST_F(ActnListTest, ShortCutsOfTheListRunTheirAction) {
    // IsShortCut does more than test the key: when an action of the list has it, that action is
    // run.
    EXPECT_TRUE(F->ActionList1->IsShortCut(16461));
    EXPECT_EQ(gLog.back(), "execute MeasureAction by -");
    EXPECT_FALSE(F->ActionList1->IsShortCut(16462));
    F->UpdateEnables = false;
    // The update that comes before the run disables the action, so the key is reported as not
    // used.
    EXPECT_FALSE(F->ActionList1->IsShortCut(16461));
}

TEST_F(ActnListTest, FreeingEitherSideLeavesTheOtherWhole) {
    delete F->MeasureButton;
    // A deleted button must have left the action's client list, or this call would write to freed
    // memory.
    F->MeasureAction->SetCaption("After");   // no dangling client
    EXPECT_EQ(F->MeasureItem->Caption(), "After");

    delete F->MeasureAction;
    // The clients lose their pointer to the action but keep the values taken from it, such as the
    // caption checked below.
    EXPECT_EQ(F->OwnCaptionButton->Action(), nullptr);
    EXPECT_EQ(F->MeasureItem->Action(), nullptr);
    EXPECT_EQ(F->MeasureItem->Caption(), "After");
    // The deleted action has left the list, where ModeAction remains.
    EXPECT_EQ(F->ActionList1->ActionCount(), 1);
    // The handler the buttons took from the action went with it: a click runs nothing.
    gLog.clear();
    F->OwnCaptionButton->Click();
    F->MeasureItem->Click();
    EXPECT_TRUE(gLog.empty());

    // An action outliving its list leaves it.
    auto* action = new TAction(F);
    auto* list = new TActionList(F);
    action->SetActionList(list);
    // The form owns both objects, so deleting the list does not free the action, which has to
    // forget the list instead.
    delete list;
    EXPECT_EQ(action->ActionList(), nullptr);
}

TEST_F(ActnListTest, LinkedValuesAreNotWrittenWithTheForm) {
    const std::string text = ComponentToText(F);
    const auto at = text.find("object MeasureButton");
    ASSERT_NE(at, std::string::npos);
    // Cuts out the button's part of the text, from its header to the next "end". That is its own
    // end, because a button contains no other objects.
    const std::string button = text.substr(at, text.find("end", at) - at);
    EXPECT_NE(button.find("Action = MeasureAction"), std::string::npos);
    // The caption and the click handler come from the action. Written out, they would be read back
    // as the button's own values, while the Action line alone restores them.
    EXPECT_EQ(button.find("Caption"), std::string::npos);
    EXPECT_EQ(button.find("OnClick"), std::string::npos);
    const auto own = text.find("object OwnCaptionButton");
    // A caption that differs from the action's is the button's own and has to be stored.
    EXPECT_NE(text.find("Caption = 'Start'", own), std::string::npos);
}

}  // namespace
