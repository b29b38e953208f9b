// ActnList: actions and the links that tie them to their clients. An action
// holds a command's caption, state, hint, image, shortcut and handlers in one
// place; the controls and menu items that name it as their Action follow every
// change through their action link, run it when clicked, and ask it to update
// itself while the program is idle. Action lists own actions and give them a
// shared image list and shared OnExecute/OnUpdate.
#pragma once

#include "platform/gdi/ImgList.h"
#include "platform/win/Controls.h"
#include "platform/win/Menus.h"

#include <vector>

class TBasicActionLink;
class TCustomActionList;

// ---------------------------------------------------------------------------
// The root of every action: handlers and the clients that follow it.
class TBasicAction : public TComponent {
    KW_CLASS(TBasicAction, TComponent)
public:
    explicit TBasicAction(TComponent* AOwner);
    ~TBasicAction() override;

    // Runs OnExecute; true when something handled the action.
    virtual bool Execute();
    // Runs OnUpdate; true when something handled the update.
    virtual bool Update();
    virtual bool HandlesTarget(TObject*) { return false; }
    virtual void ExecuteTarget(TObject*) {}
    virtual void UpdateTarget(TObject*) {}

    const TNotifyEvent& OnExecute() const { return FOnExecute; }
    void SetOnExecute(const TNotifyEvent& Value);
    TNotifyEvent OnUpdate;
    TNotifyEvent OnChange;
    // The control or menu item whose click runs the action now.
    TComponent* ActionComponent() const { return FActionComponent; }
    void SetActionComponent(TComponent* Value);

    void RegisterChanges(TBasicActionLink* Value);
    void UnRegisterChanges(TBasicActionLink* Value);
    int ClientCount() const { return static_cast<int>(FClients.size()); }
    TBasicActionLink* Client(int Index) const { return FClients.at(static_cast<size_t>(Index)); }

    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    // A property changed (each client has already taken it through its link).
    virtual void Change();
    std::vector<TBasicActionLink*> FClients;

private:
    TNotifyEvent FOnExecute;
    TComponent* FActionComponent = nullptr;
};

// The client side: a link belongs to one control or menu item and follows one
// action.
class TBasicActionLink : public TObject {
public:
    explicit TBasicActionLink(TObject* AClient);
    ~TBasicActionLink() override;

    TBasicAction* Action() const { return FAction; }
    virtual void SetAction(TBasicAction* Value);
    // The action runs with AComponent as its ActionComponent.
    virtual bool Execute(TComponent* AComponent = nullptr);
    virtual bool Update();
    // Tells the client (OnChange with the action as sender).
    virtual void Change();
    TNotifyEvent OnChange;

protected:
    friend class TBasicAction;
    virtual void AssignClient(TObject*) {}
    virtual bool IsOnExecuteLinked() { return true; }
    virtual void SetOnExecute(const TNotifyEvent&) {}
    TBasicAction* FAction = nullptr;
};

// ---------------------------------------------------------------------------
// An action that may live in an action list, under a category.
class TContainedAction : public TBasicAction {
    KW_CLASS(TContainedAction, TBasicAction)
public:
    explicit TContainedAction(TComponent* AOwner);
    ~TContainedAction() override;

    // The list's OnExecute/OnUpdate come first; they may take the action over;
    // an action nothing handles is offered to the forms' controls.
    bool Execute() override;
    bool Update() override;

    TCustomActionList* ActionList() const { return FActionList; }
    void SetActionList(TCustomActionList* Value);
    int Index() const;
    void SetIndex(int Value);
    AnsiString Category;

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;

private:
    friend class TCustomActionList;
    TCustomActionList* FActionList = nullptr;
};

// The action of the class library's controls: the properties its clients take.
class TCustomAction : public TContainedAction {
    KW_CLASS(TCustomAction, TContainedAction)
public:
    explicit TCustomAction(TComponent* AOwner);

    // Nothing while disabled; an AutoCheck action flips Checked first (a
    // grouped one only turns on).
    bool Execute() override;
    // Shows the hint as the application's hint; true when OnHint took it.
    virtual bool DoHint(AnsiString& HintStr);

    const AnsiString& Caption() const { return FCaption; }
    void SetCaption(const AnsiString& Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Value);
    const AnsiString& Hint() const { return FHint; }
    void SetHint(const AnsiString& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value);
    // The images of the action's list.
    TCustomImageList* Images() const;

    using THintEvent = TClosure<AnsiString&, bool&>;
    THintEvent OnHint;

private:
    AnsiString FCaption;
    bool FChecked = false;
    bool FChecking = false;
    bool FEnabled = true;
    int FGroupIndex = 0;
    int FHelpContext = 0;
    AnsiString FHint;
    int FImageIndex = -1;
    TShortCut FShortCut = 0;
    bool FVisible = true;
    bool FAutoCheck = false;
};

// The action a form places.
class TAction : public TCustomAction {
    KW_CLASS(TAction, TCustomAction)
public:
    explicit TAction(TComponent* AOwner) : TCustomAction(AOwner) {}
};

// The application's hint as an action: when the hint changes and the
// application has no OnHint, the forms' controls are offered it (a status
// bar pane with AutoHint shows it).
class TCustomHintAction : public TCustomAction {
    KW_CLASS(TCustomHintAction, TCustomAction)
public:
    explicit TCustomHintAction(TComponent* AOwner) : TCustomAction(AOwner) {}
};

class THintAction : public TCustomHintAction {
    KW_CLASS(THintAction, TCustomHintAction)
public:
    explicit THintAction(TComponent* AOwner) : TCustomHintAction(AOwner) {}
};

// Offers the action to the controls of the forms on the screen, the active
// form first, each form's controls in their order, until one takes it.
bool DispatchActionToControls(TBasicAction* Action);

// ---------------------------------------------------------------------------
using TActionEvent = TClosure<TBasicAction*, bool&>;

// Owns actions (in stream order); its OnExecute and OnUpdate see every action
// of the list first.
class TCustomActionList : public TComponent {
    KW_CLASS(TCustomActionList, TComponent)
public:
    explicit TCustomActionList(TComponent* AOwner);
    ~TCustomActionList() override;

    int ActionCount() const { return static_cast<int>(FActions.size()); }
    TContainedAction* Actions(int Index) const { return FActions.at(static_cast<size_t>(Index)); }
    virtual bool ExecuteAction(TBasicAction* Action);
    virtual bool UpdateAction(TBasicAction* Action);
    // Runs the enabled action whose shortcut this is; true when one ran.
    bool IsShortCut(TShortCut ShortCut);

    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TActionEvent OnExecute;
    TActionEvent OnUpdate;
    TNotifyEvent OnChange;

    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void SetChildOrder(TComponent* Child, int Order) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    friend class TContainedAction;
    void AddAction(TContainedAction* Action);
    void RemoveAction(TContainedAction* Action);
    virtual void Change();

private:
    void ImageListChange(TObject* Sender);
    std::vector<TContainedAction*> FActions;
    TCustomImageList* FImages = nullptr;
    TChangeLink* FImageChangeLink;
};

class TActionList : public TCustomActionList {
    KW_CLASS(TActionList, TCustomActionList)
public:
    explicit TActionList(TComponent* AOwner) : TCustomActionList(AOwner) {}
};

// ---------------------------------------------------------------------------
// The link of the class library's clients: each property of the action reaches
// the client while the client's own value is still linked to it.
class TActionLink : public TBasicActionLink {
public:
    using TBasicActionLink::TBasicActionLink;

    virtual bool IsCaptionLinked();
    virtual bool IsCheckedLinked();
    virtual bool IsEnabledLinked();
    virtual bool IsGroupIndexLinked();
    virtual bool IsHelpContextLinked();
    virtual bool IsHintLinked();
    virtual bool IsImageIndexLinked();
    virtual bool IsShortCutLinked();
    virtual bool IsVisibleLinked();
    virtual void SetAutoCheck(bool) {}
    virtual void SetCaption(const AnsiString&) {}
    virtual void SetChecked(bool) {}
    virtual void SetEnabled(bool) {}
    virtual void SetGroupIndex(int) {}
    virtual void SetHelpContext(int) {}
    virtual void SetHint(const AnsiString&) {}
    virtual void SetImageIndex(int) {}
    virtual void SetShortCut(TShortCut) {}
    virtual void SetVisible(bool) {}

protected:
    TCustomAction* CustomAction() const { return dynamic_cast<TCustomAction*>(FAction); }
};

// The link of a control: caption, enabled, hint, visible and OnClick.
class TControlActionLink : public TActionLink {
public:
    explicit TControlActionLink(TObject* AClient) : TActionLink(AClient) { AssignClient(AClient); }
    TControl* Client() const { return FClient; }

    bool IsCaptionLinked() override;
    bool IsEnabledLinked() override;
    bool IsHelpContextLinked() override;
    bool IsHintLinked() override;
    bool IsVisibleLinked() override;
    void SetCaption(const AnsiString& Value) override;
    void SetEnabled(bool Value) override;
    void SetHint(const AnsiString& Value) override;
    void SetVisible(bool Value) override;
    // The client shows the action's hint: true when the action's OnHint took it.
    virtual bool DoShowHint(AnsiString& HintStr);

protected:
    void AssignClient(TObject* AClient) override;
    bool IsOnExecuteLinked() override;
    void SetOnExecute(const TNotifyEvent& Value) override;
    TControl* FClient = nullptr;
};

// The link of a menu item: every property of the action.
class TMenuActionLink : public TActionLink {
public:
    explicit TMenuActionLink(TObject* AClient) : TActionLink(AClient) { AssignClient(AClient); }

    bool IsCaptionLinked() override;
    bool IsCheckedLinked() override;
    bool IsEnabledLinked() override;
    bool IsGroupIndexLinked() override;
    bool IsHelpContextLinked() override;
    bool IsHintLinked() override;
    bool IsImageIndexLinked() override;
    bool IsShortCutLinked() override;
    bool IsVisibleLinked() override;
    void SetAutoCheck(bool Value) override;
    void SetCaption(const AnsiString& Value) override;
    void SetChecked(bool Value) override;
    void SetEnabled(bool Value) override;
    void SetGroupIndex(int Value) override;
    void SetHint(const AnsiString& Value) override;
    void SetImageIndex(int Value) override;
    void SetShortCut(TShortCut Value) override;
    void SetVisible(bool Value) override;

protected:
    void AssignClient(TObject* AClient) override;
    bool IsOnExecuteLinked() override;
    void SetOnExecute(const TNotifyEvent& Value) override;
    TMenuItem* FClient = nullptr;
};

// Idle time: every action that has clients updates itself once (OnUpdate,
// its list's OnUpdate), so its clients show the state it computes. The
// application calls it when its idle handler is done.
void UpdateActionsOnIdle();
// Whether an action still exists (a handler may free it).
bool ActionAlive(const TBasicAction* Action);
