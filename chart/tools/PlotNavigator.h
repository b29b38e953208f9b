// PlotNavigator: a bar of nine flat glyph buttons (first, prior, next, last,
// insert, delete, edit, post, cancel) that steps through something: grid rows
// or chart pages. The base lays the buttons out, gives them glyphs, hints,
// auto-repeat and keyboard focus, and listens to a chart panel; descendants
// decide which buttons are enabled and what a click does.
#pragma once

#include "chart/engine/PlotProcs.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/ExtCtrls.h"

#include <memory>

enum TPlotNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel };
KW_ENUM_INFO(TPlotNavigateBtn, nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel)
using TPlotButtonSet = TSet<TPlotNavigateBtn>;

constexpr int PlotNavButtonCount = 9;
constexpr int PlotNavMinButtonWidth = 20;
constexpr int PlotNavMinButtonHeight = 18;

class TPlotNavButton : public TSpeedButton {
    KW_CLASS(TPlotNavButton, TSpeedButton)
public:
    explicit TPlotNavButton(TComponent* AOwner);
    TPlotNavigateBtn Index = nbFirst;
    // Created on the first press; owned by the button.
    TTimer* RepeatTimer() const { return FRepeatTimer; }
    // One expiry of the repeat timer (100 ms from then on).
    void TimerExpired(TObject* Sender);

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Paint() override;

private:
    TTimer* FRepeatTimer = nullptr;
};

using TPlotNavClickEvent = TClosure<TPlotNavigateBtn>;

class TCustomPlotNavigator : public TCustomPanelNoCaption {
    KW_CLASS(TCustomPlotNavigator, TCustomPanelNoCaption)
public:
    explicit TCustomPlotNavigator(TComponent* AOwner);
    ~TCustomPlotNavigator() override;

    TPlotNavButton* Buttons(TPlotNavigateBtn Index) const { return FButtons[Index]; }
    int ButtonWidth() const { return FButtonWidth; }
    int FocusedButton() const { return FFocusedButton; }
    // The user's hints: a non-empty line replaces the default of its button.
    TStrings* Hints() const { return FHints.get(); }
    void SetHints(TStrings* Value) { FHints->Assign(Value); }
    TCustomPlotPanel* Panel() const { return FPanel; }

    virtual void InitButtons();
    virtual void DoPlotEvent(TPlotEvent* Event) {}
    virtual void SetPanel(TCustomPlotPanel* Value);
    virtual void EnableButtons() {}
    virtual int PageCount() { return 1; }
    virtual void Print() {}
    // A descendant does its step first and then calls the base.
    virtual void BtnClick(TPlotNavigateBtn Index);

    TPlotNavClickEvent OnButtonClicked;

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetEnabled(bool Value) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void DoEnter() override;
    void DoExit() override;

protected:
    // The visible buttons share the width; the bar grows to hold them.
    void SetSize(int& W, int& H);
    void ApplyHints();
    void ButtonClicked(TObject* Sender);
    void ButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    friend class TPlotNavButton;

private:
    class TListener;
    void HintsChanged(TObject*) { ApplyHints(); }
    TPlotNavButton* FButtons[PlotNavButtonCount] = {};
    int FButtonWidth = PlotNavMinButtonWidth;
    int FFocusedButton = 0;
    std::unique_ptr<TStringList> FHints;
    std::unique_ptr<TStringList> FDefaultHints;
    TCustomPlotPanel* FPanel = nullptr;
    IPlotEventListenerRef FListener;
    bool FSizing = false;
};
