// PlotSeriesAnimEdit: the series animation tool page, TSeriesAnimToolEditor:
// steps, start value, drawing interval and looping of the animation, and
// "&Execute !" that runs it (captioned "Stop" while it runs).
#pragma once

#include "chart/editors/toolpages/PlotToolSeriesEdit.h"
#include "chart/tools/PlotTools.h"

#include <memory>

class TButton;
class TCheckBox;
class TComboFlat;
class TEdit;
class TScrollBar;
class TUpDown;

class TSeriesAnimToolEditor : public TSeriesToolEditor {
    KW_CLASS(TSeriesAnimToolEditor, TSeriesToolEditor)
public:
    explicit TSeriesAnimToolEditor(TComponent* AOwner);
    ~TSeriesAnimToolEditor() override;

    TScrollBar* SBSteps = nullptr;
    TLabel* Label3 = nullptr;
    TCheckBox* CBStartMin = nullptr;
    TEdit* EStart = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UpDown1 = nullptr;
    TComboFlat* ComboFlat1 = nullptr;
    TButton* Button1 = nullptr;
    // The execute button is marked running.
    bool Running() const { return FRunning; }

    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void CBSeriesChange(TObject* Sender);
    void SBStepsChange(TObject* Sender);
    void CBStartMinClick(TObject* Sender);
    void EStartChange(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void ComboFlat1Change(TObject* Sender);
    void Button1Click(TObject* Sender);

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TSeriesAnimationTool* Tool() const;
    // Called at every step of a run this page started: the tool's own step
    // handler first, then the run stops when the editor is closing.
    void AnimationStep(TSeriesAnimationTool* Sender, int Step);
    // Stops the run this page started and gives the tool its step handler back.
    void StopRun();
    void ShowRunning(bool Running);
    bool FLoading = true;
    bool FRunning = false;
    TSeriesAnimationTool* FRunTool = nullptr;
    TSeriesAnimationStep FToolStep;
    // Cleared when the page is destroyed, so a run that returns after that
    // touches nothing of it.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
