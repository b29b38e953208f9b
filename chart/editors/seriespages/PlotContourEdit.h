// PlotContourEdit: the contour page, TContourSeriesEditor: pen, vertical
// position, smoothing, and the levels: automatic or edited one by one
// (value, colour and pen of the level shown). Adds the "Grid 3D" tab.
#pragma once

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotGriEd.h"
#include "platform/rtl/TypInfo.h"

#include <functional>

class TButton;
class TCheckBox;
class TContourLevel;
class TContourSeries;
class TEdit;
class TGroupBox;
class TLabel;
class TShape;
class TUpDown;

// The pen button of the level shown. The series rebuilds its automatic
// levels at every drawing, freeing their pens, so the button asks for the
// current level's pen each time it paints or is clicked instead of keeping one.
class TContourLevelPenButton : public TButtonPen {
    KW_CLASS(TContourLevelPenButton, TButtonPen)
public:
    explicit TContourLevelPenButton(TComponent* AOwner) : TButtonPen(AOwner) {}
    std::function<TPen*()> CurrentPen;
    void Click() override;
    void DrawSymbol(TPlotCanvas* ACanvas) override;

private:
    void Relink();
};

class TContourSeriesEditor : public TGrid3DTabPage {
    KW_CLASS(TContourSeriesEditor, TGrid3DTabPage)
public:
    explicit TContourSeriesEditor(TComponent* AOwner);

    TContourSeries* Series() const;
    // The level the level edit shows, nil when none.
    TContourLevel* CurrentLevel() const;
    // Shows the level the level edit names.
    void SetLevel();

    // --- controls (from the form resource)
    TButtonPen* Button2 = nullptr;
    TCheckBox* CBYPosLevel = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* SEYPos = nullptr;
    TUpDown* UDYPos = nullptr;
    TCheckBox* CBSmooth = nullptr;
    TCheckBox* CBInterpolate = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TCheckBox* CBAutoLevels = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* SENum = nullptr;
    TUpDown* UDNum = nullptr;
    TCheckBox* CBColorEach = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* ELevel = nullptr;
    TUpDown* UDLevel = nullptr;
    TShape* SHColor = nullptr;
    TEdit* EValue = nullptr;
    TCheckBox* cbDefaultPen = nullptr;
    TContourLevelPenButton* bLevelPen = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBYPosLevelClick(TObject* Sender);
    void SEYPosChange(TObject* Sender);
    void CBSmoothClick(TObject* Sender);
    void CBInterpolateClick(TObject* Sender);
    void CBAutoLevelsClick(TObject* Sender);
    void SENumChange(TObject* Sender);
    void CBColorEachClick(TObject* Sender);
    void ELevelChange(TObject* Sender);
    void SHColorClick(TObject* Sender);
    void EValueChange(TObject* Sender);
    void EValueExit(TObject* Sender);
    void cbDefaultPenClick(TObject* Sender);
    void bLevelPenClick(TObject* Sender);

private:
    void SeriesFreed() override;
    int LevelIndex() const;
    void ReadAutomatic();
    void EnableLevelControls();
};

// Unit start-up: registers the page class by name.
void PlotContourEditInitialization();
