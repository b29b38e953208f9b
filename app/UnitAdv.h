// UnitAdv: the expert mode window. Direct control of the tester's regulators
// (device mode mask, hot side temperature, cooler current, heat loads), a live
// table of every reading from which the operator takes rows and saves them as a
// text file, and the log file of all readings (unit Log).
#pragma once

#include "app/Log.h"
#include "app/UnitComPortThead.h"
#include "app/UnitMainV2.h"
#include "controls/KwBmpBtn.h"
#include "controls/KwButton.h"
#include "controls/KwEdit.h"
#include "controls/KwGrids.h"
#include "controls/KwLabel.h"
#include "controls/KwPanel.h"
#include "controls/KwRadChk.h"
#include "controls/KwRadGrp.h"
#include "platform/services/Dialogs.h"
#include "platform/stdctrls/Buttons.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/win/Forms.h"

#include <functional>
#include <string>
#include <vector>

constexpr int AdvColumns = 13;

// The headings of the table; the "А" of "I [mА]" is the Cyrillic letter.
const std::vector<AnsiString>& AdvColumnHeadings();
// The device mode mask "Apply" sends for the six checks, in the group's order.
int AdvModeMask(const bool checks[6]);
// Columns 1 to 12 of the live row for a reading.
std::vector<AnsiString> AdvReadingCells(const TDeviceReadings& readings);
// The result file: three header lines, then every row of the table.
std::string AdvFileBytes(const TStringGrid* grid, const AnsiString& coolerName, TDateTime now);
AnsiString ProposedAdvFileName(const AnsiString& coolerName, TDateTime now);
// Makes the window the main window's test window of kind 20 ("&Expert mode").
void RegisterAdvWindow();

class TForm_Adv : public TForm, public ITestWindow, public ILogFileView, protected TTestWindowLink {
    KW_CLASS(TForm_Adv, TForm)
public:
    using TPoster = TTestWindowLink::TPoster;
    explicit TForm_Adv(TComponent* AOwner, TForm_Main_* main = nullptr, TPoster poster = nullptr);
    ~TForm_Adv() override;
    // Constructed and read from its form.
    static TForm_Adv* Create(TComponent* owner, TForm_Main_* main, TPoster poster = nullptr);

    TKwPanel* Panel_Top = nullptr;
    TKwLabel* Label_TopName = nullptr;
    TKwBmpButton* BmpButton_Close = nullptr;
    TKwStringGrid* StringGrid1 = nullptr;
    TKwCheckGroup* CheckGroup_GO = nullptr;
    TKwButton* Button_Apply = nullptr;
    TKwGroupBox* GroupBox_Control = nullptr;
    TKwNumericEdit* Edit_HotT = nullptr;
    TKwNumericEdit* Edit_Current = nullptr;
    TKwNumericEdit* Edit_Heat1 = nullptr;
    TKwNumericEdit* Edit_Heat2 = nullptr;
    TKwButton* Button_SetHotT = nullptr;
    TKwButton* Button_SetCurrent = nullptr;
    TKwButton* Button_SetHeat1 = nullptr;
    TKwButton* Button_SetHeat2 = nullptr;
    TKwButton* Button_GetPoint = nullptr;
    TKwGroupBox* GroupBox_Log = nullptr;
    TKwLabel* Label_LogMessage = nullptr;
    TKwButton* Button_LogStart = nullptr;
    TKwButton* Button_LogPause = nullptr;
    TKwButton* Button_LogStop = nullptr;
    TSaveDialog* SaveDialog = nullptr;

    // The readings the worker copied in last.
    TDeviceReadings Readings;
    // True when the table holds nothing unsaved.
    bool Saved = true;

    void FormCreate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormResize(TObject* Sender);
    void BmpButton_CloseClick(TObject* Sender);
    void Button_ApplyClick(TObject* Sender);
    void Button_SetClick(TObject* Sender);
    void Edit_HotTKeyPress(TObject* Sender, char& Key);
    void Button_GetPointClick(TObject* Sender);
    void Button_LogStartClick(TObject* Sender);
    void Button_LogPauseClick(TObject* Sender);
    void Button_LogStopClick(TObject* Sender);
    void StringGrid1DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);

    void ShowAdvReadings(Cardinal elapsedMs, const TDeviceReadings& readings);
    // False when the table stays unsaved (cancelled, refused or failed).
    bool SaveAdvResults();
    // Raises EInOutError when the file cannot be written; the old file stays.
    void WriteAdvFile(const AnsiString& fileName);

    // ITestWindow
    void TakeReadings(const TDeviceReadings&) override {}
    void TakeTimedReadings(const TDeviceReadings& readings, Word mode, Cardinal elapsedMs) override;
    void ShowDeviceStatus(Byte status, Word mode) override;
    void SaveResults() override { SaveAdvResults(); }
    void TesterGone() override;
    void TesterConnected() override;

    // ILogFileView
    bool ChooseLogFile(AnsiString& fileName) override;
    void ShowLogMessage(const AnsiString& text) override;
    void EnableLogStart(bool enabled) override;
    void EnableLogStop(bool enabled) override;
    void SetPauseCaption(const AnsiString& caption) override;

private:
    TKwCheckBox* ModeCheck(int i) const;
};
