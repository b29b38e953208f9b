// PlotLisB: the series list box, TChartListBox: one owner-drawn row a series
// of one chart (type icon, active check, colour, title), with toggling,
// colour and type changes, renaming, reordering, adding, deleting and
// cloning, kept in step with the chart through its series events.
#pragma once

#include "chart/engine/Chart.h"
#include "chart/engine/PlotEngine.h"
#include "platform/stdctrls/StdListBox.h"

#include <memory>
#include <vector>

class TEdit;
class TSeriesGroup;

// Asks the gallery for a new series of the chart (nil when cancelled).
using TPlotAddGalleryProc = TChartSeries* (*)(TComponent* AOwner, TCustomChart* AChart, TChartSeries* ASeries);
// Asks the gallery for another type of ASeries, replacing it; the chosen
// class, or nil when cancelled.
using TPlotChangeGalleryProc = TClass (*)(TComponent* AOwner, TChartSeries*& ASeries);
// Set by the gallery unit at start-up; nil until then.
extern TPlotAddGalleryProc PlotAddGalleryProc;
extern TPlotChangeGalleryProc PlotChangeGalleryProc;

using TNotifySeriesEvent = TClosure<TObject*, TChartSeries*>;
using TDblClickSeriesEvent = TClosure<TObject*, int>;
using TListChangeOrderEvent = TClosure<TObject*, TChartSeries*, TChartSeries*>;

// The four columns of a row, in order.
enum TChartListBoxSection { clsIcon, clsActive, clsColor, clsTitle };

class TChartListBox : public TCustomListBox {
    KW_CLASS(TChartListBox, TCustomListBox)
public:
    explicit TChartListBox(TComponent* AOwner);
    ~TChartListBox() override;

    TCustomChart* Chart() const { return FChart; }
    void SetChart(TCustomChart* Value);

    bool AllowAddSeries = true;
    bool AllowDeleteSeries = true;
    bool AskDelete = true;
    bool EnableChangeColor = true;
    bool EnableDragSeries = true;
    bool EnableChangeType = true;
    TCheckBoxesStyle CheckStyle() const { return FCheckStyle; }
    void SetCheckStyle(TCheckBoxesStyle Value);
    bool ShowActiveCheck() const { return FSections[clsActive].Visible; }
    void SetShowActiveCheck(bool Value) { SetSectionVisible(clsActive, Value); }
    bool ShowSeriesColor() const { return FSections[clsColor].Visible; }
    void SetShowSeriesColor(bool Value) { SetSectionVisible(clsColor, Value); }
    bool ShowSeriesIcon() const { return FSections[clsIcon].Visible; }
    void SetShowSeriesIcon(bool Value) { SetSectionVisible(clsIcon, Value); }
    bool ShowSeriesTitle() const { return FSections[clsTitle].Visible; }
    void SetShowSeriesTitle(bool Value) { SetSectionVisible(clsTitle, Value); }

    // Mirrors the items (texts and series) when set.
    TStrings* OtherItems = nullptr;
    bool Names() const { return FNames; }
    void SetNames(bool Value);
    TSeriesGroup* Group() const { return FGroup; }
    void SetGroup(TSeriesGroup* Value);

    TChartSeries* SelectedSeries() const { return Series(ItemIndex()); }
    void SetSelectedSeries(TChartSeries* Value);
    TChartSeries* Series(int Index) const;

    int SectionLeft(int Section) const;
    int SectionWidth(int Section) const { return FSections[Section].Width; }
    bool PointInSection(const TPoint& P, int Section) const;

    void FillSeries(TChartSeries* OldSeries);
    void UpdateSeries();
    void SelectSeries(int Index);
    bool AnySelected();
    void SwapSeries(int Index1, int Index2);
    void MoveCurrentUp();
    void MoveCurrentDown();
    bool DeleteSeries();
    void CloneSeries();
    TChartSeries* AddSeriesGallery();
    void ChangeTypeSeries();
    bool RenameSeries();
    void ShowEditor();
    void HideEditor();
    void SelectAll() override;
    // The mouse position in client coordinates (Pos) and the row under it,
    // -1 when none.
    int SeriesAtMousePos(TPoint& Pos) const;
    void RefreshDesigner();
    // The in-place title editor, while there is one.
    TEdit* Editor() const { return FEditor; }

    TNotifySeriesEvent OnChangeActive;
    TNotifySeriesEvent OnChangeColor;
    TListChangeOrderEvent OnChangeOrder;
    TDblClickSeriesEvent OnDblClickSeries;
    TNotifyEvent OnOtherItemsChange;
    TNotifyEvent OnRefresh;
    TNotifySeriesEvent OnRemovedSeries;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void DragDrop(TObject* Source, int X, int Y) override;
    void DblClick() override;
    // A selection changed by the user's click or keys: OnRefresh tells it,
    // once however often the list reports the same click.
    void Click() override;
    // The chart's events (through the list's listener).
    void ChartEvent(TPlotEvent* Event);

protected:
    void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void KeyUp(Word& Key, TShiftState Shift) override;

private:
    // OnRefresh, the selection it tells remembered.
    void Refreshed();
    std::vector<int> SelectionNow() const;
    std::vector<int> FToldSelection;
    struct TSection {
        int Width;
        bool Visible;
    };
    class TListener;
    void SetSectionVisible(int Section, bool Value);
    void EditorKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void EditorKeyPress(TObject* Sender, char& Key);
    void CloseEditor(bool Store);
    void Detach();
    std::vector<TChartSeries*> SelectedList();
    bool RowSelected(int Index) const;

    TCustomChart* FChart = nullptr;
    std::shared_ptr<TListener> FListener;
    TSection FSections[4] = {{26, true}, {16, true}, {26, true}, {216, true}};
    TCheckBoxesStyle FCheckStyle = cbsCheck;
    bool FNames = false;
    TSeriesGroup* FGroup = nullptr;
    TEdit* FEditor = nullptr;
    bool FDblClicked = false;
    bool FDestroying = false;
    TPoint FLastDown{-1, -1};
};
