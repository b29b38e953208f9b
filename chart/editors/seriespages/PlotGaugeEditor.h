// PlotGaugeEditor: the editor page of the gauge series, TGaugeSeriesEditor:
// its hand, the scale axis it draws its dial with, and its limits.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

// Declares a tabbed form for one gauge series and the axis that draws its scale. FormShow fills
// the controls under FLoading, and the handlers then write single values back. Number boxes come
// in pairs: the edit raises the change event, and the handler reads the value from the matching
// up-down.
class TButton;
class TButtonPen;
class TChartAxis;
class TCheckBox;
class TComboBox;
class TEdit;
class TGaugeSeries;
class TLabel;
class TPageControl;
class TTabSheet;
class TUpDown;

class TGaugeSeriesEditor : public TForm {
    KW_CLASS(TGaugeSeriesEditor, TForm)
public:
    explicit TGaugeSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

    // Null until FormShow finds a gauge; handlers test it before use.
    TGaugeSeries* Gauge = nullptr;
    // The circled page added as tab "Circled" (first show).
    TCustomForm* CircledForm = nullptr;

    // DescribeClass publishes the controls and handlers by name. A renamed member needs its entry
    // there changed too.
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabOptions = nullptr;
    TButtonPen* BLine = nullptr;
    TButtonPen* BAxis = nullptr;
    TCheckBox* CheckBox4 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button3 = nullptr;
    TLabel* Label6 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TLabel* Label7 = nullptr;
    TEdit* Edit6 = nullptr;
    TUpDown* UDAngle = nullptr;
    TLabel* Label8 = nullptr;
    TEdit* Edit7 = nullptr;
    TUpDown* UDDist = nullptr;
    TLabel* Label9 = nullptr;
    TEdit* Edit8 = nullptr;
    TUpDown* UDValue = nullptr;
    TTabSheet* TabLabels = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TButton* Button2 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TCheckBox* CBInside = nullptr;
    TLabel* Label11 = nullptr;
    TEdit* Edit11 = nullptr;
    TUpDown* UDIncrement = nullptr;
    TTabSheet* TabTicks = nullptr;
    TButtonPen* BTicks = nullptr;
    TButtonPen* BMinor = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* Edit9 = nullptr;
    // Its upper bound is kept at the gauge's maximum, and the lower bound of UDMax at the minimum.
    TUpDown* UDMin = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* Edit10 = nullptr;
    TUpDown* UDMax = nullptr;
    TLabel* Label4 = nullptr;
    TEdit* Edit4 = nullptr;
    // The numbers in the names do not pair up: UpDown3 goes with Edit4 and holds the tick length.
    TUpDown* UpDown3 = nullptr;
    TLabel* Label5 = nullptr;
    TEdit* Edit3 = nullptr;
    // Goes with Edit3 and holds the minor tick distance.
    TUpDown* UpDown2 = nullptr;
    TLabel* Label10 = nullptr;
    TEdit* Edit2 = nullptr;
    // Goes with Edit2 and holds the minor tick count.
    TUpDown* UpDown1 = nullptr;
    TLabel* Label12 = nullptr;
    TEdit* Edit5 = nullptr;
    // Goes with Edit5 and holds the minor tick length.
    TUpDown* UpDown4 = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void CheckBox4Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void ComboBox1Change(TObject* Sender);
    void Edit6Change(TObject* Sender);
    void Edit7Change(TObject* Sender);
    void Edit8Change(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void CBInsideClick(TObject* Sender);
    void Edit11Change(TObject* Sender);
    void Edit9Change(TObject* Sender);
    void Edit10Change(TObject* Sender);
    void Edit4Change(TObject* Sender);
    void Edit3Change(TObject* Sender);
    void Edit2Change(TObject* Sender);
    void Edit5Change(TObject* Sender);

private:
    // The axis the gauge draws its scale with.
    TChartAxis* ScaleAxis() const;
    // Guards the number boxes: there must be a gauge, no filling under way and a visible page.
    bool CanChange() const { return Gauge && !FLoading && Showing(); }
    // True from the start, so nothing is written before the first FormShow ends.
    bool FLoading = true;
};

void PlotGaugeEditorInitialization();
void PlotGaugeEditorFinalization();
