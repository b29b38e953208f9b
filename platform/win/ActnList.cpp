// ActnList: actions, action lists and the links of controls and menu items.
#include "platform/win/ActnList.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include <algorithm>

namespace {
// The comma expression gives the bool its value, so RegisterClasses runs while this unit's globals
// are initialised. TAction and TActionList are therefore registered without any explicit call.
const bool gActnListRegistered =
    (RegisterClasses({TAction::StaticClass(), TActionList::StaticClass()}), true);

// Every live action in creation order: idle updates and clients ask before
// touching one that a handler may have freed.
std::vector<const TBasicAction*>& LiveActions() {
    // A function-local static is built on first use, so an action created while another unit's
    // globals initialise still finds a constructed list.
    static std::vector<const TBasicAction*> list;
    return list;
}
}  // namespace

// Compares addresses only and never dereferences Action, so it may be asked about a pointer whose
// object is already gone. Null gives false.
bool ActionAlive(const TBasicAction* Action) {
    const auto& list = LiveActions();
    return Action && std::find(list.begin(), list.end(), Action) != list.end();
}

// ===========================================================================
// TBasicAction

KW_IMPLEMENT_CLASS(TBasicAction)
void TBasicAction::DescribeClass(TClassBuilder<TBasicAction>& c) {
    // Registered with its setter, because a new handler must also reach the linked clients.
    // OnUpdate has no copy in the clients and is bound to the member directly.
    c.Property("OnExecute", &TBasicAction::OnExecute, &TBasicAction::SetOnExecute);
    c.Property("OnUpdate", &TBasicAction::OnUpdate);
}

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) { LiveActions().push_back(this); }

// Leaves the live list first, so ActionAlive already answers false while the links are being
// detached. The erase relies on the constructor having entered every action exactly once.
TBasicAction::~TBasicAction() {
    auto& live = LiveActions();
    live.erase(std::find(live.begin(), live.end(), this));
    // A client that outlives the action keeps its own values and drops the link.
    // A click handler it took from the action goes too: it is the action's
    // code, which would run with the client as its sender.
    while (!FClients.empty()) {
        TBasicActionLink* link = FClients.back();
        FClients.pop_back();
        // Must run while link->FAction and FOnExecute are still set: the link clears the client's
        // OnClick only if it equals the action's handler. A click handler the client set for
        // itself differs and survives.
        link->SetOnExecute(TNotifyEvent());
        link->FAction = nullptr;
    }
    if (FActionComponent) FActionComponent->RemoveFreeNotification(this);
}

// True means that a handler was assigned and called, not that it achieved anything. No member is
// touched after the call, since the handler may free the action.
bool TBasicAction::Execute() {
    if (!FOnExecute) return false;
    FOnExecute(this);
    return true;
}

bool TBasicAction::Update() {
    if (!OnUpdate) return false;
    OnUpdate(this);
    return true;
}

// The links are told before FOnExecute changes, because they compare the client's OnClick with the
// action's current handler to see whether it still follows the action. Storing the value first
// would make followers look customised, and they would keep the old handler. The loop runs over a
// copy of FClients, so links may register or unregister meanwhile.
void TBasicAction::SetOnExecute(const TNotifyEvent& Value) {
    if (Value == FOnExecute) return;
    for (TBasicActionLink* link : std::vector<TBasicActionLink*>(FClients)) link->SetOnExecute(Value);
    FOnExecute = Value;
    Change();
}

// Holds the component on whose behalf the action runs. The free notification lets Notification
// clear the pointer if that component is destroyed first, so the old registration is dropped
// before the new one is made.
void TBasicAction::SetActionComponent(TComponent* Value) {
    if (FActionComponent == Value) return;
    if (FActionComponent) FActionComponent->RemoveFreeNotification(this);
    FActionComponent = Value;
    if (FActionComponent) FActionComponent->FreeNotification(this);
}

// Sets both sides of the connection: the link's FAction and the action's FClients. It does not
// look for duplicates; TBasicActionLink::SetAction avoids them by returning early when the action
// is unchanged.
void TBasicAction::RegisterChanges(TBasicActionLink* Value) {
    Value->FAction = this;
    FClients.push_back(Value);
}

// A link that is not registered here is ignored and its FAction stays as it is, since it may
// belong to another action.
void TBasicAction::UnRegisterChanges(TBasicActionLink* Value) {
    auto it = std::find(FClients.begin(), FClients.end(), Value);
    if (it == FClients.end()) return;
    FClients.erase(it);
    Value->FAction = nullptr;
}

void TBasicAction::Change() { OnChange(this); }

void TBasicAction::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FActionComponent) FActionComponent = nullptr;
}

// ===========================================================================
// TBasicActionLink

TBasicActionLink::TBasicActionLink(TObject* AClient) { AssignClient(AClient); }

// Without this the action would keep a dangling pointer in FClients and call it on the next
// property change.
TBasicActionLink::~TBasicActionLink() {
    if (FAction) FAction->UnRegisterChanges(this);
}

// Unregistering from the old action clears FAction, and registering with the new one sets it again
// and enters this link in FClients. Null just detaches the link.
void TBasicActionLink::SetAction(TBasicAction* Value) {
    if (Value == FAction) return;
    if (FAction) FAction->UnRegisterChanges(this);
    FAction = Value;
    if (Value) Value->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* AComponent) {
    if (!FAction) return false;
    // The handler may detach this link or free it along with its client, so the rest of the method
    // works on this local copy and no longer reads FAction.
    TBasicAction* action = FAction;
    action->SetActionComponent(AComponent);
    bool done = false;
    try {
        done = action->Execute();
    } catch (...) {
        // The action component is valid only during the call, so it is reset on the exception path
        // as well. The handler may have freed the action, hence the question before touching it.
        if (ActionAlive(action)) action->SetActionComponent(nullptr);
        throw;
    }
    if (ActionAlive(action)) action->SetActionComponent(nullptr);
    return done;
}

bool TBasicActionLink::Update() { return FAction && FAction->Update(); }

void TBasicActionLink::Change() { OnChange(FAction); }

// ===========================================================================
// TContainedAction

KW_IMPLEMENT_CLASS(TContainedAction)
void TContainedAction::DescribeClass(TClassBuilder<TContainedAction>& c) {
    c.Property("Category", &TContainedAction::Category);
}

TContainedAction::TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}

// Leaves the list while this object is still a complete TContainedAction, so the list never keeps
// a pointer to a destroyed action.
TContainedAction::~TContainedAction() {
    if (FActionList) FActionList->RemoveAction(this);
}

// Offers the action in a fixed order and stops at the first taker: the list's OnExecute if it
// reports handled, then the action's own OnExecute, then the forms and their controls. An action
// with its own handler therefore never reaches the controls.
bool TContainedAction::Execute() {
    if (FActionList && FActionList->ExecuteAction(this)) return true;
    if (TBasicAction::Execute()) return true;
    return ActionAlive(this) && DispatchActionToControls(this);
}

// Same order as Execute, but without the round through the controls: the list's OnUpdate can take
// the update over, otherwise the action's own handler runs.
bool TContainedAction::Update() {
    if (FActionList && FActionList->UpdateAction(this)) return true;
    return TBasicAction::Update();
}

// RemoveAction clears FActionList and AddAction sets it, so an action is in one list at most. Null
// only takes it out of its current list.
void TContainedAction::SetActionList(TCustomActionList* Value) {
    if (Value == FActionList) return;
    if (FActionList) FActionList->RemoveAction(this);
    if (Value) Value->AddAction(this);
}

// Position in the owning list, or -1 without a list. It is computed by a search on each call, so
// there is no stored index to keep in step when the list changes.
int TContainedAction::Index() const {
    if (!FActionList) return -1;
    const auto& list = FActionList->FActions;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TContainedAction::SetIndex(int Value) {
    if (!FActionList) return;
    auto& list = FActionList->FActions;
    const int count = static_cast<int>(list.size());
    // Out of range positions move to the nearest end: with three actions, 10 becomes 2 and -5
    // becomes 0. The list holds at least this action, so count - 1 is not negative.
    Value = std::clamp(Value, 0, count - 1);
    const int current = Index();
    if (current == Value) return;
    list.erase(list.begin() + current);
    // Value is the final position, counted after the removal. Moving A to 2 in A, B, C first
    // leaves B, C and then gives B, C, A.
    list.insert(list.begin() + Value, this);
}

TComponent* TContainedAction::GetParentComponent() const { return FActionList; }

// A parent that is not an action list is ignored, and so is null: the action then stays in the
// list it has.
void TContainedAction::SetParentComponent(TComponent* Value) {
    if (auto* list = dynamic_cast<TCustomActionList*>(Value)) SetActionList(list);
}

// ===========================================================================
// TCustomAction

KW_IMPLEMENT_CLASS(TCustomAction)
void TCustomAction::DescribeClass(TClassBuilder<TCustomAction>& c) {
    c.Property("AutoCheck", &TCustomAction::AutoCheck, &TCustomAction::SetAutoCheck).Default(false);
    c.Property("Caption", &TCustomAction::Caption, &TCustomAction::SetCaption);
    c.Property("Checked", &TCustomAction::Checked, &TCustomAction::SetChecked).Default(false);
    c.Property("Enabled", &TCustomAction::Enabled, &TCustomAction::SetEnabled).Default(true);
    c.Property("GroupIndex", &TCustomAction::GroupIndex, &TCustomAction::SetGroupIndex).Default(0);
    c.Property("HelpContext", &TCustomAction::HelpContext, &TCustomAction::SetHelpContext).Default(0);
    c.Property("Hint", &TCustomAction::Hint, &TCustomAction::SetHint);
    c.Property("ImageIndex", &TCustomAction::ImageIndex, &TCustomAction::SetImageIndex).Default(-1);
    c.Property("ShortCut", &TCustomAction::ShortCut, &TCustomAction::SetShortCut).Default(0);
    c.Property("Visible", &TCustomAction::Visible, &TCustomAction::SetVisible).Default(true);
    c.Property("OnHint", &TCustomAction::OnHint);
}

TCustomAction::TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

namespace {
// Calls Set on every client that is a TActionLink.
template <class F>
void ForEachLink(const std::vector<TBasicActionLink*>& clients, F&& Set) {
    // Works on a copy, because setting a client's property can run code that registers or
    // unregisters links and so changes the original vector.
    for (TBasicActionLink* link : std::vector<TBasicActionLink*>(clients))
        if (auto* l = dynamic_cast<TActionLink*>(link)) Set(l);
}
}  // namespace

// Updates first, so that an OnUpdate handler can still enable or disable the action for this very
// call. That handler may also free the action, so the live check must come before FEnabled is
// read.
bool TCustomAction::Execute() {
    Update();
    if (!ActionAlive(this) || !FEnabled) return false;
    // Outside a group (index 0) each execution toggles the check. In a group only an unchecked
    // action changes: with group 2, executing the checked action leaves it checked, as with a
    // radio button.
    if (FAutoCheck && (!FChecked || FGroupIndex == 0)) SetChecked(!FChecked);
    return TContainedAction::Execute();
}

// The handler may rewrite HintStr in place. The result stays false unless a handler sets it.
bool TCustomAction::DoHint(AnsiString& HintStr) {
    bool handled = false;
    OnHint(HintStr, handled);
    return handled;
}

// The links hear the new caption before FCaption changes, and the other property setters keep the
// same order. A client follows only while its value equals the action's old one: going from "Open"
// to "Save", a menu item showing "Open" becomes "Save", while one captioned "Load" keeps its text.
// Assigning the field first would break that comparison for every client that follows.
void TCustomAction::SetCaption(const AnsiString& Value) {
    if (Value == FCaption) return;
    ForEachLink(FClients, [&](TActionLink* l) { l->SetCaption(Value); });
    FCaption = Value;
    Change();
}

void TCustomAction::SetChecked(bool Value) {
    // Setting a client's check can lead back into this setter. FChecking makes such nested calls
    // return at once, so it has to be cleared on every way out, including exceptions.
    if (FChecking || Value == FChecked) return;
    FChecking = true;
    try {
        ForEachLink(FClients, [&](TActionLink* l) { l->SetChecked(Value); });
        FChecked = Value;
        // One checked action of a group in the same list: the others go off.
        if (Value && FGroupIndex > 0 && ActionList()) {
            for (int i = 0; i < ActionList()->ActionCount(); ++i) {
                auto* other = dynamic_cast<TCustomAction*>(ActionList()->Actions(i));
                // Passing false cannot start another round through the group, because that part
                // runs only for true. Each action switched off still tells its own clients and
                // fires its own change event.
                if (other && other != this && other->FGroupIndex == FGroupIndex) other->SetChecked(false);
            }
        }
        Change();
    } catch (...) {
        FChecking = false;
        throw;
    }
    FChecking = false;
}

void TCustomAction::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    ForEachLink(FClients, [&](TActionLink* l) { l->SetEnabled(Value); });
    FEnabled = Value;
    Change();
}

void TCustomAction::SetGroupIndex(int Value) {
    if (Value == FGroupIndex) return;
    ForEachLink(FClients, [&](TActionLink* l) { l->SetGroupIndex(Value); });
    FGroupIndex = Value;
    Change();
}

void TCustomAction::SetHelpContext(int Value) {
    if (Value == FHelpContext) return;
    ForEachLink(FClients, [&](TActionLink* l) { l->SetHelpContext(Value); });
    FHelpContext = Value;
    Change();
}

void TCustomAction::SetHint(const AnsiString& Value) {
    if (Value == FHint) return;
    ForEachLink(FClients, [&](TActionLink* l) { l->SetHint(Value); });
    FHint = Value;
    Change();
}

void TCustomAction::SetImageIndex(int Value) {
    if (Value == FImageIndex) return;
    ForEachLink(FClients, [&](TActionLink* l) { l->SetImageIndex(Value); });
    FImageIndex = Value;
    Change();
}

void TCustomAction::SetShortCut(TShortCut Value) {
    if (Value == FShortCut) return;
    ForEachLink(FClients, [&](TActionLink* l) { l->SetShortCut(Value); });
    FShortCut = Value;
    Change();
}

void TCustomAction::SetVisible(bool Value) {
    if (Value == FVisible) return;
    ForEachLink(FClients, [&](TActionLink* l) { l->SetVisible(Value); });
    FVisible = Value;
    Change();
}

void TCustomAction::SetAutoCheck(bool Value) {
    if (Value == FAutoCheck) return;
    ForEachLink(FClients, [&](TActionLink* l) { l->SetAutoCheck(Value); });
    FAutoCheck = Value;
    Change();
}

// An action has no image list of its own: ImageIndex refers to the list's Images, and without an
// action list there are none.
TCustomImageList* TCustomAction::Images() const { return ActionList() ? ActionList()->Images() : nullptr; }

// ===========================================================================
// TCustomActionList

KW_IMPLEMENT_CLASS(TCustomActionList)
void TCustomActionList::DescribeClass(TClassBuilder<TCustomActionList>& c) {
    c.Property("Images", &TCustomActionList::Images, &TCustomActionList::SetImages);
    c.Property("OnChange", &TCustomActionList::OnChange);
    c.Property("OnExecute", &TCustomActionList::OnExecute);
    c.Property("OnUpdate", &TCustomActionList::OnUpdate);
}

KW_IMPLEMENT_CLASS(TAction)
void TAction::DescribeClass(TClassBuilder<TAction>&) {}
KW_IMPLEMENT_CLASS(TCustomHintAction)
void TCustomHintAction::DescribeClass(TClassBuilder<TCustomHintAction>&) {}
KW_IMPLEMENT_CLASS(THintAction)
void THintAction::DescribeClass(TClassBuilder<THintAction>&) {}
KW_IMPLEMENT_CLASS(TActionList)
void TActionList::DescribeClass(TClassBuilder<TActionList>&) {}

// One change link serves whichever image list is assigned. SetImages moves it from the old image
// list to the new one.
TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner), FImageChangeLink(new TChangeLink) {
    FImageChangeLink->OnChange = TNotifyEvent(this, &TCustomActionList::ImageListChange);
}

TCustomActionList::~TCustomActionList() {
    // The image list must forget the change link before it is deleted below, or it would call into
    // freed memory on its next change.
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink);
    // Actions owned elsewhere stay and leave the list.
    while (!FActions.empty()) {
        TContainedAction* action = FActions.back();
        FActions.pop_back();
        // Clearing the back pointer keeps a surviving action from calling RemoveAction on this
        // destroyed list when it is destroyed or moved later.
        action->FActionList = nullptr;
    }
    delete FImageChangeLink;
}

// Does not check for an earlier membership; TContainedAction::SetActionList takes the action out
// of its old list first. The free notification has this list told when the action goes.
void TCustomActionList::AddAction(TContainedAction* Action) {
    FActions.push_back(Action);
    Action->FActionList = this;
    Action->FreeNotification(this);
}

// An action that is not in this list is ignored and its FActionList is left alone, so Notification
// can call this for any action.
void TCustomActionList::RemoveAction(TContainedAction* Action) {
    auto it = std::find(FActions.begin(), FActions.end(), Action);
    if (it == FActions.end()) return;
    FActions.erase(it);
    Action->FActionList = nullptr;
}

// Lets the list's OnExecute take an action over before the action's own handler runs. Only a
// handler that sets handled to true stops the action there.
bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
    bool handled = false;
    OnExecute(Action, handled);
    return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
    bool handled = false;
    OnUpdate(Action, handled);
    return handled;
}

bool TCustomActionList::IsShortCut(TShortCut ShortCut) {
    // Zero is the default of ShortCut and means none, so without this test an empty shortcut would
    // match the first action that has no key.
    if (ShortCut == 0) return false;
    for (TContainedAction* a : std::vector<TContainedAction*>(FActions)) {
        auto* action = dynamic_cast<TCustomAction*>(a);
        if (!action || action->ShortCut() != ShortCut) continue;
        // The state may be out of date, so the action is updated before Enabled is asked. If its
        // handler freed the action, the key counts as used.
        action->Update();
        if (!ActionAlive(action)) return true;
        // The first action with the shortcut decides. If it is disabled the key is reported as
        // unused, and later actions with the same shortcut are not tried.
        if (!action->Enabled()) return false;
        action->Execute();
        return true;
    }
    return false;
}

// The old image list loses both registrations before the new one gets them: the change link, which
// reports altered images, and the free notification, which reports destruction. Null detaches, and
// in either case Change tells the clients to redraw.
void TCustomActionList::SetImages(TCustomImageList* Value) {
    if (Value == FImages) return;
    if (FImages) {
        FImages->UnRegisterChanges(FImageChangeLink);
        FImages->RemoveFreeNotification(this);
    }
    FImages = Value;
    if (FImages) {
        FImages->RegisterChanges(FImageChangeLink);
        FImages->FreeNotification(this);
    }
    Change();
}

void TCustomActionList::ImageListChange(TObject* Sender) {
    if (Sender == FImages) Change();
}

void TCustomActionList::Change() {
    OnChange(this);
    // OnChange and the clients can run code that frees actions or alters the list, so the loop
    // uses a copy and asks whether each action still lives before touching it.
    for (TContainedAction* action : std::vector<TContainedAction*>(FActions)) {
        if (!ActionAlive(action)) continue;
        // The clients redraw their images.
        for (int i = 0; i < action->ClientCount(); ++i) action->Client(i)->Change();
    }
}

// Only actions owned by Root are passed on. One that belongs to another owner can be in this list
// but is not reported as a child of Root.
void TCustomActionList::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (TContainedAction* action : FActions)
        if (action->Owner() == Root) Proc(action);
}

// Acts only on members of this list. SetIndex then limits Order to the valid positions.
void TCustomActionList::SetChildOrder(TComponent* Child, int Order) {
    if (auto* action = dynamic_cast<TContainedAction*>(Child); action && action->FActionList == this)
        action->SetIndex(Order);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // SetImages is used rather than just clearing the pointer, so the change link is unregistered
    // and the clients redraw without images.
    if (AComponent == FImages) SetImages(nullptr);
    if (auto* action = dynamic_cast<TContainedAction*>(AComponent)) RemoveAction(action);
}

// ===========================================================================
// TActionLink: a property is linked while the action is one of the class
// library's actions; the clients narrow that to "while the values agree".

bool TActionLink::IsCaptionLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsCheckedLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsEnabledLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsGroupIndexLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsHelpContextLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsHintLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsImageIndexLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsShortCutLinked() { return CustomAction() != nullptr; }
bool TActionLink::IsVisibleLinked() { return CustomAction() != nullptr; }

// ===========================================================================
// TControlActionLink

void TControlActionLink::AssignClient(TObject* AClient) { FClient = dynamic_cast<TControl*>(AClient); }

// The base test comes first because it proves that CustomAction() is not null before the
// comparison reads from it. The other comparisons in this class and in TMenuActionLink depend on
// the same order.
bool TControlActionLink::IsCaptionLinked() {
    return TActionLink::IsCaptionLinked() && FClient->Caption() == CustomAction()->Caption();
}
bool TControlActionLink::IsEnabledLinked() {
    return TActionLink::IsEnabledLinked() && FClient->Enabled() == CustomAction()->Enabled();
}
// No comparison with the client here: the help context counts as linked whenever the base test
// passes.
bool TControlActionLink::IsHelpContextLinked() { return TActionLink::IsHelpContextLinked(); }
bool TControlActionLink::IsHintLinked() {
    return TActionLink::IsHintLinked() && FClient->Hint() == CustomAction()->Hint();
}
bool TControlActionLink::IsVisibleLinked() {
    return TActionLink::IsVisibleLinked() && FClient->Visible() == CustomAction()->Visible();
}
// Tests FAction rather than CustomAction(), since OnExecute already exists in TBasicAction. The
// click handler can thus be linked to an action that has none of the TCustomAction properties.
bool TControlActionLink::IsOnExecuteLinked() {
    return FAction && FClient->OnClick == FAction->OnExecute();
}

// Called while the action still holds its old caption, so the test asks whether the client matched
// before the change. A client with its own caption is left alone.
void TControlActionLink::SetCaption(const AnsiString& Value) {
    if (IsCaptionLinked()) FClient->SetCaption(Value);
}
void TControlActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) FClient->SetEnabled(Value);
}
void TControlActionLink::SetHint(const AnsiString& Value) {
    if (IsHintLinked()) FClient->SetHint(Value);
}
void TControlActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) FClient->SetVisible(Value);
}
// TBasicAction's destructor passes an empty event here, which removes the action's handler from
// the control but keeps one the control was given itself.
void TControlActionLink::SetOnExecute(const TNotifyEvent& Value) {
    if (IsOnExecuteLinked()) FClient->OnClick = Value;
}

// Without a custom action it returns false and leaves HintStr untouched.
bool TControlActionLink::DoShowHint(AnsiString& HintStr) {
    auto* action = CustomAction();
    return action && action->DoHint(HintStr);
}

// ===========================================================================
// TMenuActionLink

void TMenuActionLink::AssignClient(TObject* AClient) { FClient = dynamic_cast<TMenuItem*>(AClient); }

bool TMenuActionLink::IsCaptionLinked() {
    return TActionLink::IsCaptionLinked() && FClient->Caption() == CustomAction()->Caption();
}
bool TMenuActionLink::IsCheckedLinked() {
    return TActionLink::IsCheckedLinked() && FClient->Checked() == CustomAction()->Checked();
}
bool TMenuActionLink::IsEnabledLinked() {
    return TActionLink::IsEnabledLinked() && FClient->Enabled() == CustomAction()->Enabled();
}
bool TMenuActionLink::IsGroupIndexLinked() {
    return TActionLink::IsGroupIndexLinked() && FClient->GroupIndex() == CustomAction()->GroupIndex();
}
bool TMenuActionLink::IsHelpContextLinked() { return TActionLink::IsHelpContextLinked(); }
bool TMenuActionLink::IsHintLinked() {
    return TActionLink::IsHintLinked() && FClient->Hint() == CustomAction()->Hint();
}
bool TMenuActionLink::IsImageIndexLinked() {
    return TActionLink::IsImageIndexLinked() && FClient->ImageIndex() == CustomAction()->ImageIndex();
}
bool TMenuActionLink::IsShortCutLinked() {
    return TActionLink::IsShortCutLinked() && FClient->ShortCut() == CustomAction()->ShortCut();
}
bool TMenuActionLink::IsVisibleLinked() {
    return TActionLink::IsVisibleLinked() && FClient->Visible() == CustomAction()->Visible();
}
bool TMenuActionLink::IsOnExecuteLinked() { return FAction && FClient->OnClick == FAction->OnExecute(); }

// Copied without comparing values, unlike the other setters here: the item takes over AutoCheck
// whenever there is a custom action.
void TMenuActionLink::SetAutoCheck(bool Value) {
    if (CustomAction()) FClient->AutoCheck = Value;
}
void TMenuActionLink::SetCaption(const AnsiString& Value) {
    if (IsCaptionLinked()) FClient->SetCaption(Value);
}
// Compares with the action's old state, as SetCaption does. An item whose check was changed on its
// own no longer matches and is not overwritten.
void TMenuActionLink::SetChecked(bool Value) {
    if (IsCheckedLinked()) FClient->SetChecked(Value);
}
void TMenuActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) FClient->SetEnabled(Value);
}
void TMenuActionLink::SetGroupIndex(int Value) {
    // The menu item takes a Byte, so only group indexes from 0 to 255 arrive unchanged.
    if (IsGroupIndexLinked()) FClient->SetGroupIndex(static_cast<Byte>(Value));
}
void TMenuActionLink::SetHint(const AnsiString& Value) {
    if (IsHintLinked()) FClient->SetHint(Value);
}
void TMenuActionLink::SetImageIndex(int Value) {
    if (IsImageIndexLinked()) FClient->SetImageIndex(Value);
}
void TMenuActionLink::SetShortCut(TShortCut Value) {
    if (IsShortCutLinked()) FClient->SetShortCut(Value);
}
void TMenuActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) FClient->SetVisible(Value);
}
void TMenuActionLink::SetOnExecute(const TNotifyEvent& Value) {
    if (IsOnExecuteLinked()) FClient->OnClick = Value;
}

// ===========================================================================

void UpdateActionsOnIdle() {
    // Collects the candidates first, because update handlers may create or free actions and so
    // change the live list. Actions without clients are left out, as are those still loading or
    // being destroyed.
    std::vector<const TBasicAction*> actions;
    for (const TBasicAction* a : LiveActions())
        if (a->ClientCount() > 0 && !a->ComponentState().Contains(csLoading) &&
            !a->ComponentState().Contains(csDestroying))
            actions.push_back(a);
    for (const TBasicAction* a : actions)
        if (ActionAlive(a)) const_cast<TBasicAction*>(a)->Update();
}

namespace {
// Goes depth first in control order and stops at the first control that takes the action. With a
// panel holding an edit, followed by a button, the order is panel, edit, button.
bool OfferToControls(TWinControl* Parent, TBasicAction* Action) {
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        TControl* c = Parent->Controls(i);
        if (c->ExecuteAction(Action)) return true;
        if (auto* w = dynamic_cast<TWinControl*>(c); w && OfferToControls(w, Action)) return true;
    }
    return false;
}
}  // namespace

// Offers the action to the active form first, then to the other forms in Screen order, each form
// before its controls. With forms A, B, C and B active the order is B, A, C; the search keeps B
// from being asked twice. Without a Screen nothing is tried and the result is false.
bool DispatchActionToControls(TBasicAction* Action) {
    if (!Screen) return false;
    std::vector<TCustomForm*> forms;
    if (TCustomForm* active = Screen->ActiveForm()) forms.push_back(active);
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (std::find(forms.begin(), forms.end(), Screen->Forms(i)) == forms.end()) forms.push_back(Screen->Forms(i));
    for (TCustomForm* form : forms) {
        if (form->ExecuteAction(Action)) return true;
        if (OfferToControls(form, Action)) return true;
    }
    return false;
}
