// PlotComma: the commander, TPlotCommander: a button bar beside a chart that
// turns mouse drags on the chart into rotating, moving, zooming, 3D depth or
// pie slice exploding, shows the values in a label, and opens the chart
// editor, the print preview, the clipboard copy and the save dialog.
#pragma once

#include "chart/engine/PlotProcs.h"
#include "platform/rtl/TypInfo.h"

#include <memory>
#include <vector>

class TBevel;
class TBitmap;
class TChartEditor;
class TChartPreviewer;
class TCustomChart;
class TLabel;
class TPieSeries;
class TPlotGradient;
class TSpeedButton;

enum TCommanderControls {
    tcbNormal, tcbSeparator, tcbRotate, tcbMove, tcbZoom, tcbDepth, tcbEdit, tcbPrintPreview, tcbCopy, tcbSave,
    tcbLabel, tcb3D
};
KW_ENUM_INFO(TCommanderControls, tcbNormal, tcbSeparator, tcbRotate, tcbMove, tcbZoom, tcbDepth, tcbEdit,
             tcbPrintPreview, tcbCopy, tcbSave, tcbLabel, tcb3D)

class TCustomPlotCommander : public TCustomPanelNoCaption {
    KW_CLASS(TCustomPlotCommander, TCustomPanelNoCaption)
public:
    explicit TCustomPlotCommander(TComponent* AOwner);
    ~TCustomPlotCommander() override;

    TCustomPlotPanel* Panel() const { return FPanel; }
    void SetPanel(TCustomPlotPanel* Value) { DoSetPanel(Value); }
    bool Vertical() const { return FVertical; }
    void SetVertical(bool Value);
    // Created on first use.
    TPlotGradient* Gradient();
    void SetGradient(TPlotGradient* Value);

    virtual void DoMouseDown(int X, int Y) {}
    virtual void DoMouseMove(int X, int Y) {}
    virtual void DoMouseUp() {}
    // False while the commander handles the drags itself.
    virtual bool DoPanelMouse() { return true; }
    virtual void DoSetPanel(TCustomPlotPanel* Value);
    virtual void ShowHideControls(bool Show);
    virtual void RemovingControl(TControl* AControl) {}

    // The mouse button of the last press.
    TMouseButton LastButton() const { return FButton; }

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

protected:
    void Paint() override;
    void GradientChanged(TObject* Sender) { Invalidate(); }
    // Lays the controls again along the bar from 0 (29 pixels an item, 6 a separator).
    void RepositionControls();
    // After Vertical changed and the controls were laid again.
    virtual void OrientationChanged() {}
    // The chart's events arrive here.
    virtual void PlotEvent(TPlotEvent* Event);

    TCustomPlotPanel* FPanel = nullptr;
    bool FVertical = false;
    TPlotGradient* FGradient = nullptr;   // owned
    TMouseButton FButton = mbLeft;

private:
    class TListener;
    void DetachPanel();
    // Lays the controls along the bar from 0; the hidden ones too unless VisibleOnly.
    void LayControls(bool VisibleOnly);
    std::shared_ptr<TListener> FListener;
};

class TPlotCommander;
using TPlotEditedChartEvent = TClosure<TPlotCommander*, TCustomChart*>;
using TPlotCommanderOnSetLabel = TClosure<TPlotCommander*, AnsiString&>;

class TPlotCommander : public TCustomPlotCommander {
    KW_CLASS(TPlotCommander, TCustomPlotCommander)
public:
    explicit TPlotCommander(TComponent* AOwner);
    ~TPlotCommander() override;

    TChartEditor* ChartEditor() const { return FChartEditor; }
    void SetChartEditor(TChartEditor* Value);
    TChartPreviewer* Previewer() const { return FPreviewer; }
    void SetPreviewer(TChartPreviewer* Value);
    bool EnablePieExploding = true;
    bool LabelValues() const { return FLabelValues; }
    void SetLabelValues(bool Value);
    TPlotEditedChartEvent OnEditedChart;
    TPlotCommanderOnSetLabel OnSetLabel;

    // Frees the controls made before and makes these, left to right (top to
    // bottom when vertical), then presses "Normal".
    void CreateControls(const std::vector<TCommanderControls>& Controls);
    TSpeedButton* CreateButton(int Position, const AnsiString& Hint, int Group, TBitmap* Glyph,
                               const TNotifyEvent& Click);
    TSpeedButton* CreateButton(int Position, const AnsiString& Hint, int Group, const AnsiString& GlyphName,
                               const TNotifyEvent& Click);
    TBevel* CreateBevel(int Position);
    TLabel* CreateLabel(int Position, TColor Color);

    // The pressed mode among Normal, Rotate, Move, Zoom and Depth (Normal
    // when none); writing another kind is ignored.
    TCommanderControls DefaultButton() const;
    void SetDefaultButton(TCommanderControls Value);

    void DoMouseDown(int X, int Y) override;
    void DoMouseMove(int X, int Y) override;
    void DoMouseUp() override;
    bool DoPanelMouse() override;
    void ShowHideControls(bool Show) override;
    void RemovingControl(TControl* AControl) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The pie under the point, else the chart's first active pie, or nil.
    TPieSeries* GetPieSeries(int X, int Y);
    void SetLabel(const AnsiString& Text);
    void ShowValues();

    // The controls made (nil when absent).
    TSpeedButton* ButtonNormal = nullptr;
    TSpeedButton* ButtonRotate = nullptr;
    TSpeedButton* ButtonMove = nullptr;
    TSpeedButton* ButtonZoom = nullptr;
    TSpeedButton* ButtonDepth = nullptr;
    TSpeedButton* Button3D = nullptr;
    TSpeedButton* ButtonEdit = nullptr;
    TSpeedButton* ButtonPrint = nullptr;
    TSpeedButton* ButtonCopy = nullptr;
    TSpeedButton* ButtonSave = nullptr;
    TLabel* LabelText = nullptr;

    void ButtonNormalClick(TObject* Sender);
    void ButtonRotateClick(TObject* Sender);
    void ButtonMoveClick(TObject* Sender);
    void ButtonZoomClick(TObject* Sender);
    void ButtonDepthClick(TObject* Sender);
    void Button3DClick(TObject* Sender);
    void ButtonEditClick(TObject* Sender);
    void ButtonPrintClick(TObject* Sender);
    void ButtonCopyClick(TObject* Sender);
    void ButtonSaveClick(TObject* Sender);

protected:
    void PlotEvent(TPlotEvent* Event) override;
    void OrientationChanged() override { ShowLabel(); }

private:
    // The label shows only with LabelValues on a horizontal bar.
    void ShowLabel();
    // "Chart" for a chart with axes, else "Panel", in the mode's message.
    void ModeLabel(const AnsiString& Message);
    bool IsAxisPanel() const;
    void PressIn3D();
    std::vector<TControl*> FControls;   // made here, in order
    TChartEditor* FChartEditor = nullptr;
    TChartPreviewer* FPreviewer = nullptr;
    bool FLabelValues = true;
    bool FDragging = false;
    int FOldX = 0;
    int FOldY = 0;
    int FDownX = 0;
    int FDownY = 0;
    TPieSeries* FPieSeries = nullptr;
    int FPieIndex = -1;
};
