// KwCmboBx: the library's combo box. TKwCustomComboBox adds to the platform
// combo box the custom frame painted over the client area, hot tracking, a
// flat drop-down button, colours for focus, disabled and read-only states, a
// read-only mode that blocks every change by keyboard and mouse, its own
// completion in the edit field and incremental search in drop-down lists, a
// settable drop-down width and extra events. TKwComboBox publishes it and
// gives each item a value apart from its text (Values).
#pragma once

#include "controls/KwFraming.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdComboBox.h"

#include <memory>

using TKwDeleteComboItemEvent = TClosure<TObject* /*Sender*/, void* /*Item*/>;

class TKwCustomComboBox : public TCustomComboBox {
    KW_CLASS(TKwCustomComboBox, TCustomComboBox)
    KW_FRAMING_ACCESSORS
public:
    explicit TKwCustomComboBox(TComponent* AOwner);
    ~TKwCustomComboBox() override;

    int Add(const AnsiString& S) { return Items()->Add(S); }
    int AddObject(const AnsiString& S, TObject* Obj) { return Items()->AddObject(S, Obj); }
    void Insert(int Index, const AnsiString& S) { Items()->Insert(Index, S); }
    void InsertObject(int Index, const AnsiString& S, TObject* Obj) { Items()->InsertObject(Index, S, Obj); }
    void Delete(int Index) { Items()->Delete(Index); }
    void ClearItems() { Items()->Clear(); }
    virtual int IndexOf(const AnsiString& S) { return Items()->IndexOf(S); }
    int Count() const { return Items()->Count(); }
    bool FindItem(const AnsiString& S);
    bool FindClosestItem(const AnsiString& S);
    virtual int FindClosest(const AnsiString& S);
    void ClearSearchString() { FSearchText = AnsiString(); }
    const AnsiString& SearchText() const { return FSearchText; }
    // Sets the text without completing it.
    virtual void ForceText(const AnsiString& S);

    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool Value) { FAutoComplete = Value; }
    bool AllowEdit() const { return FAllowEdit; }
    void SetAllowEdit(bool Value) { FAllowEdit = Value; }
    bool BeepOnInvalidKey() const { return FBeepOnInvalidKey; }
    void SetBeepOnInvalidKey(bool Value) { FBeepOnInvalidKey = Value; }
    bool FlatButtons() const { return FFlatButtons; }
    virtual void SetFlatButtons(bool Value);
    TColor FlatButtonColor() const { return FFlatButtonColor; }
    virtual void SetFlatButtonColor(TColor Value);
    bool KeepSearchCase() const { return FKeepSearchCase; }
    void SetKeepSearchCase(bool Value) { FKeepSearchCase = Value; }
    int DropDownWidth() const { return FDropDownWidth; }
    virtual void SetDropDownWidth(int Value);
    bool TabOnEnter() const { return FTabOnEnter; }
    void SetTabOnEnter(bool Value) { FTabOnEnter = Value; }
    bool ReadOnly() const { return FReadOnly; }
    virtual void SetReadOnly(bool Value);
    // Owner-draw styles only; the standard styles keep the platform's height.
    void SetKwItemHeight(int Value);
    bool IsFocused() const { return FFocused; }

    virtual void SetDisabledColor(TColor Value);
    virtual void SetFocusColor(TColor Value);
    virtual void SetFrameColor(TColor Value);
    virtual void SetFrameController(TKwFrameController* Value);
    virtual void SetFrameHotColor(TColor Value);
    virtual void SetFrameHotTrack(bool Value);
    virtual void SetFrameHotStyle(TFrameStyle Value);
    virtual void SetFrameSides(TSides Value);
    virtual void SetFrameStyle(TFrameStyle Value);
    virtual void SetFrameVisible(bool Value);
    virtual void SetFramingPreference(TFramingPreference Value);
    virtual void SetReadOnlyColor(TColor Value);
    void SetReadOnlyColorOnFocus(bool Value);
    virtual bool UseThemes() const { return FFraming.UseThemes(); }
    virtual void UpdateColors();
    virtual void UpdateFrame(bool ViaMouse, bool InControl);

    TKwDeleteComboItemEvent OnDeleteItem;
    TNotifyEvent OnMatch;
    TNotifyEvent OnNotInList;
    TNotifyEvent OnSelEndCancel;
    TNotifyEvent OnSelEndOk;

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DefineProperties(TFiler* Filer) override;
    void Dispatch(TMessage& Message) override;

protected:
    virtual void InvalidKeyPressed();
    virtual void UpdateIndex(const AnsiString& S, TMessage& Message);
    virtual bool FindListItem(const AnsiString& S);
    virtual void DeleteItem(void* Data) { OnDeleteItem(this, Data); }
    virtual void Match() { OnMatch(this); }
    virtual void NotInList() { OnNotInList(this); }
    virtual void SelEndCancel() { OnSelEndCancel(this); }
    virtual void SelEndOk() { OnSelEndOk(this); }
    void CloseUp() override;
    void KeyPress(char& Key) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void EditWndProc(TMessage& Message) override;
    // Whether drawing a focus border around the selected item (the image combo clears it).
    bool FFocusBorder = true;

private:
    void DropDownListChar(TMessage& Message);
    bool EditChar(TMessage& Message);
    void EditKeyDown(TMessage& Message);
    void UpdateSearchStr();
    void PaintOver();
    void DrawItemMessage(TMessage& Message);
    void SearchTimerExpired(TObject* Sender);
    void PostTab();
    bool HasEdit() const { return Style() == csDropDown || Style() == csSimple; }
    bool WheelStep(int Step);

    bool FAutoComplete = true;
    bool FAllowEdit = true;
    bool FBeepOnInvalidKey = true;
    bool FFlatButtons = false;
    TColor FFlatButtonColor = clBtnFace;
    bool FKeepSearchCase = false;
    AnsiString FSearchText;
    int FSavedDropDownWidth = 0;
    int FDropDownWidth = 0;
    bool FKeyProcessing = false;
    std::unique_ptr<TTimer> FSearchTimer;
    bool FTabOnEnter = false;
    bool FSkipCompletion = false;
    bool FEnterPressed = false;
    bool FReadOnly = false;
    bool FSysKey = false;
    bool FFocused = false;
    std::unique_ptr<TControlCanvas> FFrameCanvas;
};

class TKwComboBox : public TKwCustomComboBox {
    KW_CLASS(TKwComboBox, TKwCustomComboBox)
public:
    explicit TKwComboBox(TComponent* AOwner);
    ~TKwComboBox() override;

    TStrings* Values() const { return FValues.get(); }
    virtual void SetValues(TStrings* Value) { FValues->Assign(Value); }
    void AddItemValue(const AnsiString& Item, const AnsiString& Value);
    void InsertItemValue(int Index, const AnsiString& Item, const AnsiString& Value);
    void ClearItemsValues();
    virtual AnsiString GetItemValue(int Index);
    virtual AnsiString GetValue();
    virtual void SetValue(const AnsiString& Value);

protected:
    void Change() override;
    void Click() override;

private:
    void ValuesChanged(TObject* Sender);
    std::unique_ptr<TStringList> FValues;
    AnsiString FLastValue;
    bool FSettingValue = false;
    bool FValuesChanging = false;
};
