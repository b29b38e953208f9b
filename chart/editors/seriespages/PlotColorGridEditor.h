// PlotColorGridEditor: the colour grid page, TColorGridEditor: grid and frame
// pens, centred cells, smoothing, grid line steps, and a picture loaded as
// the grid's cells. Adds the "Grid 3D" tab.
#pragma once

#include "chart/editors/seriespages/PlotGriEd.h"
#include "platform/rtl/TypInfo.h"

class TButton;
class TButtonPen;
class TCheckBox;
class TColorGridSeries;
class TEdit;
class TGroupBox;
class TLabel;
class TUpDown;

// The most cells a picture may make in a colour grid (one cell per pixel);
// a larger picture is refused with a message rather than loaded.
constexpr int PlotMaxColorGridPictureCells = 1 << 20;

class TColorGridEditor : public TGrid3DTabPage {
    KW_CLASS(TColorGridEditor, TGrid3DTabPage)
public:
    explicit TColorGridEditor(TComponent* AOwner);

    TColorGridSeries* Series() const;
    // Loads the picture file into the series; false (and a message) when
    // the picture would make more than PlotMaxColorGridPictureCells cells.
    bool LoadPicture(const AnsiString& FileName);

    // --- controls (from the form resource)
    TButtonPen* BGrid = nullptr;
    TCheckBox* CBCentered = nullptr;
    TCheckBox* CBSmooth = nullptr;
    TButtonPen* ButtonPen1 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit2 = nullptr;
    TUpDown* UDX = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDZ = nullptr;
    TButton* Button2 = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CBCenteredClick(TObject* Sender);
    void CBSmoothClick(TObject* Sender);
    void Edit2Change(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void Button2Click(TObject* Sender);

private:
    void SeriesFreed() override;
};

// Unit start-up: registers the page class by name.
void PlotColorGridEditorInitialization();
