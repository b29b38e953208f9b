// UnitZmeter: the Z-meter window, which measures the figure of merit of a TE
// module by the transient method in four variants (module in air, in vacuum,
// hot side stabilised, material properties). The measurement itself is
// TZMeterProcedure: it posts the commands, takes the worker's reports, fits
// both polarities, computes the results and hands every visible change to its
// view; the window places the controls and the chart around it.
#pragma once

#include "app/HistoryUnit.h"
#include "app/Settings.h"
#include "app/UnitComPortThead.h"
#include "platform/rtl/System.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// What the procedure shows; the window implements it (tests record it).
class IZMeterView {
public:
    virtual ~IZMeterView() = default;
    // Series 0 and 2 hold the samples, 1 and 3 the fitted curves.
    virtual void ClearSeries() = 0;
    virtual void AddPoint(int series, double x, double y, const AnsiString& label) = 0;
    virtual void SetAxes(double leftMax, double bottomMax) = 0;
    virtual void SetMeasureCaption(const AnsiString& caption) = 0;
    // The main window's countdown pane.
    virtual void ShowStatus(const AnsiString& text) = 0;
    virtual void ShowResult(const AnsiString& label, const AnsiString& text) = 0;
    virtual void AddHistoryRow(const std::vector<AnsiString>& cells) = 0;
    virtual void SetTimer(bool enabled) = 0;
};

// What Measure reads from the window's edits.
struct TZMeterInputs {
    double Current = 20;      // mA
    double MeasuringTime = 20;  // s
    double TimeStep = 40;     // ms
};

class TZMeterProcedure : public IZMeterReports {
public:
    // True when the command reached the worker.
    using TPoster = std::function<bool(Word code, const AnsiString& text)>;

    // kind: the main window's window kind, 11 to 14. The cooler is the main
    // window's record (none: no corrections).
    TZMeterProcedure(int kind, IZMeterView* view, TPoster poster = {});

    int Kind() const { return FKind; }
    int Variant() const { return FVariant; }
    // The main window's cooler, asked for whenever a result is computed: the
    // operator may pick another one, or drop it, while the window is open.
    using TCoolerSource = std::function<const TEC_kw4170*()>;
    void SetCoolerSource(TCoolerSource source) { FCoolerSource = std::move(source); }
    void SetCooler(const TEC_kw4170* cooler) {
        FCoolerSource = [cooler] { return cooler; };
    }
    void SetKappaPolynomials(const TKappaPolynomial& n, const TKappaPolynomial& p) {
        FKappaN = n;
        FKappaP = p;
    }
    void SetTref(double tref) { Tref = tref; }

    // The mode command of the variant; posted by the window at creation.
    void PostMode();
    // The Measure button: Measure or, while measuring, Cancel (with its question).
    void MeasureClick(const TZMeterInputs& inputs);
    // The countdown timer's tick (every TimerInterval ms).
    void TimerTick();
    // Close query: false refuses; `saveHistory` runs when the operator wants
    // the unsaved history saved.
    bool CloseQuery(const std::function<void()>& saveHistory);
    // The window closes: leave the test mode.
    void Closing();

    // Reports of the worker.
    void DeliverSample(int polarity, int index, double totalVoltage, double seebeckVoltage, double seconds) override;
    void DeliverZTemperatures(int polarity, double first, double second) override;
    void DeliverResistance(double resistance) override;
    void DeliverPolarityEnd(int polarity) override;
    void DeliverMeasureError(int error) override;

    void OnPolarityMeasured(int polarity);
    void OnMeasureError(int error);
    void ShowZMeterResults();

    static constexpr int TimerInterval = 10;
    static constexpr int MinSamples = 10;

    // State, readable by the window and the tests.
    bool Measuring = false;
    int WaitLeft = 0;
    double FirstT[2] = {0, 0};
    double SecondT[2] = {0, 0};
    double Ta = 0, TSecond = 0, TModule = 0;
    double ACR = 0;
    double Tref = 0;
    std::vector<double> UTotal[2];
    std::vector<double> USeebeck[2];
    int TimeStep = 0;
    int MeasuringTime = 0;
    int PlannedSamples = 0;
    AnsiString CurrentText;
    double Ua[2] = {0, 0}, Ur[2] = {0, 0}, Tau[2] = {0, 0}, Zpol[2] = {0, 0};
    double Z = 0, Zp = 0, Corr = 1;
    TCorrectionTerms Terms;
    TMaterialProperties Material;
    bool HistorySaved = true;
    double LeftMax = 1, BottomMax = 0;
    int SeriesCount[4] = {0, 0, 0, 0};

private:
    bool Post(Word code, const AnsiString& text);
    // Posts a command of the running measurement; when it cannot reach the
    // tester the measurement fails at once instead of waiting for ever.
    bool PostMeasuring(Word code, const AnsiString& text);
    void StartMeasure(const TZMeterInputs& inputs);
    void CancelMeasure();
    void EndMeasure();
    void AfterAdd(int series, double y);
    int Box(const AnsiString& text, const AnsiString& caption, UINT flags);
    TZMeterConditions Conditions() const;
    // Both conductivity polynomials were found in the settings.
    bool KappaGiven() const;

    const int FKind;
    const int FVariant;
    IZMeterView* const FView;
    TPoster FPoster;
    TCoolerSource FCoolerSource;
    // The results shown were computed with a cooler.
    bool FCorrected = false;
    // Not given until the window has read them.
    TKappaPolynomial FKappaN{0, {}, false}, FKappaP{0, {}, false};
    TTransientFit FFit;
    // One "zt" and one end per polarity; the polarity that streams now.
    bool FStopPosted[2] = {false, false};
    bool FEnded[2] = {false, false};
    bool FWaiting = false;
    bool FAsking = false;
    unsigned FMeasureId = 0;
};

// ---------------------------------------------------------------------------
// The window.

#include "chart/editors/editor/PlotEdit.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotSeries.h"
#include "controls/KwBmpBtn.h"
#include "controls/KwButton.h"
#include "controls/KwLabel.h"
#include "controls/KwPanel.h"
#include "controls/KwSplit.h"
#include "controls/KwSpin.h"
#include "platform/services/Dialogs.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/Forms.h"

class THistoryForm;

// What the window needs of the main window.
class IZMeterHost {
public:
    virtual ~IZMeterHost() = default;
    virtual const TEC_kw4170* SelectedCooler() const = 0;
    // The countdown pane of the status bar.
    virtual void ShowCountdown(const AnsiString& text) = 0;
    virtual void EnableCorrectionsPane(bool enabled) = 0;
    // The "&ZMeter History" menu and the window "Show History" shows.
    virtual void ShowHistoryMenu(bool visible) = 0;
    virtual void SetHistoryWindow(THistoryForm* window) = 0;
    // The window was allowed to close: the open window kind goes back to 0,
    // the control panel shows again and reports stop reaching the window.
    virtual void ZMeterClosed(TForm* window) = 0;
};

class TForm_ZMeter : public TForm, public IZMeterView, public IZMeterReports {
    KW_CLASS(TForm_ZMeter, TForm)
public:
    explicit TForm_ZMeter(TComponent* AOwner, int kind = 11, IZMeterHost* host = nullptr);
    ~TForm_ZMeter() override;
    // Constructed and read from its form.
    static TForm_ZMeter* Create(TComponent* owner, int kind, IZMeterHost* host);

    TKwPanel* Panel_Top = nullptr;
    TKwPanel* Panel_TopClose = nullptr;
    TKwLabel* Label_TopName = nullptr;
    TKwBmpButton* BmpButton_Close = nullptr;
    TKwGroupBox* GroupBox_Result = nullptr;
    TKwSplitter* Splitter = nullptr;
    TKwPanel* Panel_Bottom = nullptr;
    TKwPanel* Panel_Graph = nullptr;
    TChart* Chart = nullptr;
    TChartEditor* ChartEditor1 = nullptr;  // placed for the chart; no command opens it
    TKwGroupBox* GroupBox_ToolPanel = nullptr;
    TKwPanel* Panel_Reference = nullptr;
    TKwSpinEdit* SpinEdit_RefT = nullptr;
    TKwSpinEdit* SpinEdit_I = nullptr;
    TKwSpinEdit* SpinEdit_Time = nullptr;
    TKwSpinEdit* SpinEdit_ZF = nullptr;
    TKwBitBtn* BitBtn_Measure = nullptr;
    TTimer* Timer1 = nullptr;
    TSaveDialog* SaveDialog = nullptr;

    TZMeterProcedure& Procedure() { return *FProcedure; }
    THistoryForm* History() const { return FHistory; }
    // The group box and the label of a result, by the name after "GroupBox_" / the label's name.
    TKwGroupBox* ResultBox(const AnsiString& name) const;
    TKwLabel* ResultLabel(const AnsiString& name) const;

    void FormCreate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormResize(TObject* Sender);
    void BmpButton_CloseClick(TObject* Sender);
    void BitBtn_MeasureClick(TObject* Sender);
    void SpinEdit_RefTChange(TObject* Sender);
    void Timer1Timer(TObject* Sender);

    void ArrangeResultBoxes(int variant);
    // Saves the history table; false when cancelled or the write failed.
    bool SaveZMeterHistory();

    // IZMeterView
    void ClearSeries() override;
    void AddPoint(int series, double x, double y, const AnsiString& label) override;
    void SetAxes(double leftMax, double bottomMax) override;
    void SetMeasureCaption(const AnsiString& caption) override;
    void ShowStatus(const AnsiString& text) override;
    void ShowResult(const AnsiString& label, const AnsiString& text) override;
    void AddHistoryRow(const std::vector<AnsiString>& cells) override;
    void SetTimer(bool enabled) override;

    // IZMeterReports, handed on to the procedure.
    void DeliverSample(int polarity, int index, double totalVoltage, double seebeckVoltage, double seconds) override;
    void DeliverZTemperatures(int polarity, double first, double second) override;
    void DeliverResistance(double resistance) override;
    void DeliverPolarityEnd(int polarity) override;
    void DeliverMeasureError(int error) override;

private:
    TZMeterInputs Inputs() const;
    const int FKind;
    IZMeterHost* FHost;
    std::unique_ptr<TZMeterProcedure> FProcedure;
    THistoryForm* FHistory = nullptr;
};

