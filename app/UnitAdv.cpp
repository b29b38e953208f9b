// UnitAdv: the expert mode window.
#include "app/UnitAdv.h"

#include "app/GridRoutines.h"
#include "app/HistoryUnit.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>

namespace {

const bool gAdvForm = RegisterFormResource("TForm_Adv",
#include "UnitAdv.dfm.inc"
);

const bool gUnitAdvFormClasses = (RegisterClasses({TKwPanel::StaticClass(), TKwGroupBox::StaticClass(), TKwButton::StaticClass(),
                                            TKwCheckBox::StaticClass(), TKwNumericEdit::StaticClass(),
                                            TKwStringGrid::StaticClass(), TKwLabel::StaticClass(), TKwBmpButton::StaticClass()}),
                           true);

}  // namespace

void RegisterAdvWindow() {
    RegisterTestWindow(20, [](TForm_Main_* main) -> TForm* { return TForm_Adv::Create(Application, main); });
}

const std::vector<AnsiString>& AdvColumnHeadings() {
    static const std::vector<AnsiString> headings = {
        "#",
        AnsiString::FromUtf8(u8"T1 [°C]"),
        AnsiString::FromUtf8(u8"T2 [°C]"),
        AnsiString::FromUtf8(u8"dT [°C]"),
        AnsiString::FromUtf8(u8"T3 [°C]"),
        AnsiString::FromUtf8(u8"T4 [°C]"),
        "Q1 [mW]",
        "Q2 [mW]",
        "Iq1 [mA]",
        "Iq2 [mA]",
        AnsiString::FromUtf8(u8"I [mА]"),
        "U [mV]",
        "Rther [Ohm]"};
    return headings;
}

int AdvModeMask(const bool checks[6]) {
    int mask = 0;
    for (int i = 0; i < 6; ++i)
        if (checks[i]) mask += 2 << i;
    return mask;
}

std::vector<AnsiString> AdvReadingCells(const TDeviceReadings& r) {
    return {FloatToStr(r.T1), FloatToStr(r.T2), FormatFloat("0.00", std::fabs(r.T2 - r.T1)),
            FloatToStr(r.T3), FloatToStr(r.T4), FloatToStr(r.Q1),
            FloatToStr(r.Q2), FloatToStr(r.Iq1), FloatToStr(r.Iq2),
            FloatToStr(r.I),  FloatToStr(r.U),  FloatToStr(r.Rther)};
}

std::string AdvFileBytes(const TStringGrid* grid, const AnsiString& coolerName, TDateTime now) {
    std::string bytes = "KW4170 Andvance mode\r\n";
    bytes += CFormat("Date/Time: %s\r\n", DateTimeToStr(now)).str();
    bytes += CFormat("TE Cooler: %s\r\n", coolerName.IsEmpty() ? AnsiString("Default") : coolerName).str();
    for (int r = 0; r < grid->RowCount(); ++r) {
        for (int c = 0; c < AdvColumns; ++c) {
            bytes += grid->Cells(c, r).str();
            bytes += '\t';
        }
        bytes += "\r\n";
    }
    return bytes;
}

AnsiString ProposedAdvFileName(const AnsiString& coolerName, TDateTime now) {
    return "Expert " + (coolerName.IsEmpty() ? AnsiString("Default") : coolerName) + " " +
           DateTimeToFileNameStr(now) + ".txt";
}

KW_IMPLEMENT_CLASS(TForm_Adv)
void TForm_Adv::DescribeClass(TClassBuilder<TForm_Adv>& c) {
#define KW_FIELD(name) c.Field(#name, &TForm_Adv::name)
#define KW_METHOD(name) c.Method(#name, &TForm_Adv::name)
    KW_FIELD(Panel_Top);
    KW_FIELD(Label_TopName);
    KW_FIELD(BmpButton_Close);
    KW_FIELD(StringGrid1);
    KW_FIELD(CheckGroup_GO);
    KW_FIELD(Button_Apply);
    KW_FIELD(GroupBox_Control);
    KW_FIELD(Edit_HotT);
    KW_FIELD(Edit_Current);
    KW_FIELD(Edit_Heat1);
    KW_FIELD(Edit_Heat2);
    KW_FIELD(Button_SetHotT);
    KW_FIELD(Button_SetCurrent);
    KW_FIELD(Button_SetHeat1);
    KW_FIELD(Button_SetHeat2);
    KW_FIELD(Button_GetPoint);
    KW_FIELD(GroupBox_Log);
    KW_FIELD(Label_LogMessage);
    KW_FIELD(Button_LogStart);
    KW_FIELD(Button_LogPause);
    KW_FIELD(Button_LogStop);
    KW_FIELD(SaveDialog);
    KW_METHOD(FormCreate);
    KW_METHOD(FormCloseQuery);
    KW_METHOD(FormClose);
    KW_METHOD(FormResize);
    KW_METHOD(BmpButton_CloseClick);
    KW_METHOD(Button_ApplyClick);
    KW_METHOD(Button_SetClick);
    KW_METHOD(Edit_HotTKeyPress);
    KW_METHOD(Button_GetPointClick);
    KW_METHOD(Button_LogStartClick);
    KW_METHOD(Button_LogPauseClick);
    KW_METHOD(Button_LogStopClick);
    KW_METHOD(StringGrid1DrawCell);
#undef KW_FIELD
#undef KW_METHOD
}

TForm_Adv::TForm_Adv(TComponent* AOwner, TForm_Main_* main, TPoster poster)
    : TForm(AOwner), TTestWindowLink(main, std::move(poster)) {}

TForm_Adv::~TForm_Adv() {
    // Readings must not reach a window that is going.
    ReleaseMain(this);
}

TForm_Adv* TForm_Adv::Create(TComponent* owner, TForm_Main_* main, TPoster poster) {
    auto* form = new TForm_Adv(owner, main, std::move(poster));
    form->AfterConstruction();
    return form;
}

TKwCheckBox* TForm_Adv::ModeCheck(int i) const { return CheckGroup_GO->GetChecks(i); }

void TForm_Adv::FormCreate(TObject*) {
    Saved = true;
    const std::vector<AnsiString>& headings = AdvColumnHeadings();
    for (int c = 0; c < AdvColumns; ++c) StringGrid1->SetCells(c, 0, headings[c]);
    // The log of an earlier expert window may still run.
    const bool logging = LogState().File != nullptr;
    Button_LogStart->SetEnabled(!logging);
    Button_LogStop->SetEnabled(logging);
    Button_LogPause->SetCaption(LogState().Paused ? "Resume" : "Pause");
    if (logging) SaveDialog->FileName = LogState().FileName;
    Post(dcModeExpert, "");
    Post(dcGo, "");   // the status
    FormResize(this);
}

void TForm_Adv::Button_ApplyClick(TObject*) {
    bool checks[6];
    for (int i = 0; i < 6; ++i) checks[i] = ModeCheck(i)->Checked();
    PostCommand(dcGo, IntToStr(AdvModeMask(checks)));
}

void TForm_Adv::Button_SetClick(TObject* Sender) {
    if (Sender == Button_SetHotT) {
        // The heater gets what its regulator can take, or nothing.
        const AnsiString text = FormatFloatPoint(static_cast<double>(Edit_HotT->GetValue()));
        AnsiString checked;
        if (!HotSideSetPointText(text, checked)) {
            Application->MessageBox(SetPointRangeText, "Error", MB_OK | MB_ICONERROR);
            return;
        }
        PostCommand(dcHotSideT, text);
    } else if (Sender == Button_SetCurrent)
        PostCommand(dcCurrent, FormatFloatPoint(static_cast<double>(Edit_Current->GetValue())));
    else if (Sender == Button_SetHeat1)
        PostCommand(dcHeatLoads, FormatFloatPoint(static_cast<double>(Edit_Heat1->GetValue())));
    else if (Sender == Button_SetHeat2)
        PostCommand(dcHeatLoads, "," + FormatFloatPoint(static_cast<double>(Edit_Heat2->GetValue())));
}

// Either separator types the decimal one, as the main window's set-point does,
// in the hot side and in the current and heat load edits: a refused one would
// run the digits together and send the tester another value (1200.5 mA as
// 12005). The whole-number edits round what was typed when they are left.
void TForm_Adv::Edit_HotTKeyPress(TObject*, char& Key) {
    TakeEitherDecimalSeparator(Key);
}

void TForm_Adv::Button_GetPointClick(TObject*) {
    const int last = StringGrid1->RowCount() - 1;
    for (int c = 1; c < AdvColumns; ++c) StringGrid1->SetCells(c, last, StringGrid1->Cells(c, 1));
    StringGrid1->SetRowCount(last + 2);
    Saved = false;
}

void TForm_Adv::ShowAdvReadings(Cardinal elapsedMs, const TDeviceReadings& readings) {
    const std::vector<AnsiString> cells = AdvReadingCells(readings);
    for (int c = 1; c < AdvColumns; ++c) StringGrid1->SetCells(c, 1, cells[c - 1]);
    LogReadings(*this, elapsedMs, readings);
}

void TForm_Adv::TakeTimedReadings(const TDeviceReadings& readings, Word mode, Cardinal elapsedMs) {
    if (mode != dcModeExpert) return;
    Readings = readings;
    ShowAdvReadings(elapsedMs, Readings);
}

void TForm_Adv::TesterGone() {
    // The live row showed the tester's last readings; they no longer stand.
    for (int c = 1; c < AdvColumns; ++c) StringGrid1->SetCells(c, 1, "");
    // A log left open would look as if it wrote while nothing comes, and a
    // new worker counts its times from 0 again: the file ends here.
    if (LogState().File) {
        LogStopClick(*this);
        // A failed last line keeps its own message.
        if (Label_LogMessage->Caption() == "Log file closed.")
            ShowLogMessage("The tester is no longer connected. Log file closed.");
    }
}

void TForm_Adv::TesterConnected() {
    Post(dcModeExpert, "");
    Post(dcGo, "");   // the status
}

void TForm_Adv::ShowDeviceStatus(Byte status, Word mode) {
    if (mode != dcModeExpert) return;
    for (int i = 0; i < 6; ++i) ModeCheck(i)->InitState(((status >> (i + 1)) & 1) ? cbChecked : cbUnchecked);
}

bool TForm_Adv::SaveAdvResults() {
    if (Saved) return true;
    if (SaveDialog->FileName.IsEmpty()) SaveDialog->FileName = ProposedAdvFileName(CoolerName("Default"), Now());
    if (!SaveDialog->Execute()) return false;
    const AnsiString fileName = SaveDialog->FileName;
    // The log is still being written: the table would cut it short.
    if (LogState().File && OsFileName(ExpandFileName(fileName)) == OsFileName(ExpandFileName(LogState().FileName))) {
        Application->MessageBox("The table cannot be saved into the open log file " + fileName +
                                    ".\nChoose another file or stop the log first.",
                                "Error.", MB_OK | MB_ICONERROR);
        return false;
    }
    try {
        WriteAdvFile(fileName);
    } catch (Exception& e) {
        // The rows stay unsaved, so closing asks again.
        Application->MessageBox("The table could not be saved. " + e.Message, "Error.", MB_OK | MB_ICONERROR);
        return false;
    }
    Saved = true;
    return true;
}

void TForm_Adv::WriteAdvFile(const AnsiString& fileName) {
    SaveFileAtomically(fileName, AdvFileBytes(StringGrid1, CoolerName(), Now()));
}

void TForm_Adv::BmpButton_CloseClick(TObject*) {
    Close();
}

void TForm_Adv::FormCloseQuery(TObject*, bool& CanClose) {
    CanClose = false;
    if (Application->MessageBox("Do you want exit from test?", "Question ...", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!Saved &&
        Application->MessageBox("The measuring history not saved.\nDo you want save it?", "Question ...",
                                MB_YESNO | MB_ICONQUESTION) == IDYES &&
        !SaveAdvResults())
        return;   // the table must not be lost to a cancelled or failed save
    CanClose = true;
    if (FMain) FMain->FOpenWindowKind = 0;
    Post(dcCurrent, "0");
    Post(dcHeatLoads, "0 0");
    Post(dcModeIdle, "");
    if (LogState().File) LogStopClick(*this);
}

void TForm_Adv::FormClose(TObject*, TCloseAction& Action) {
    ReleaseMain(this);
    // A closed test window goes; the next menu choice makes a new one.
    Action = caFree;
}

void TForm_Adv::FormResize(TObject*) {
    if (!StringGrid1 || !Button_Apply) return;
    BmpButton_Close->SetLeft(Panel_Top->Width() - BmpButton_Close->Width() - 1);
    BmpButton_Close->SetTop(1);
    const int buttonTop = ClientHeight() - 20 - Button_Apply->Height();
    Button_Apply->SetTop(buttonTop);
    Button_GetPoint->SetTop(buttonTop);
    const int boxTop = CheckGroup_GO->Top();
    const int boxHeight = std::max(0, buttonTop - 2 - boxTop);
    CheckGroup_GO->SetHeight(boxHeight);
    GroupBox_Control->SetBounds(CheckGroup_GO->Left() + CheckGroup_GO->Width(), boxTop, GroupBox_Control->Width(),
                                boxHeight);
    GroupBox_Log->SetBounds(GroupBox_Control->Left() + GroupBox_Control->Width(), boxTop, GroupBox_Log->Width(),
                            boxHeight);
    Button_Apply->SetLeft(CheckGroup_GO->Left());
    Button_GetPoint->SetLeft(GroupBox_Control->Left());
    StringGrid1->SetHeight(std::max(0, GroupBox_Control->Top() - StringGrid1->Top()));
    // Measured on a bitmap: a window DC kept by the grid's canvas would not
    // survive the window being placed into the main window.
    TBitmap probe;
    probe.Canvas()->Font()->Assign(StringGrid1->Font());
    const int col0 = probe.Canvas()->TextWidth("9999");
    StringGrid1->SetColWidths(0, col0);
    // Shared out of the grid's inside, less the line after column 0: taken from
    // its outer width the columns ran past the border and a scroll bar cut
    // the last one at about a quarter of all widths.
    const int line = StringGrid1->GridLineWidth();
    const int width = (StringGrid1->ClientWidth() - col0 - line) / 12 - line;
    for (int c = 1; c < AdvColumns; ++c) StringGrid1->SetColWidths(c, width);
}

void TForm_Adv::StringGrid1DrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState) {
    TCanvas* canvas = StringGrid1->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(ARow >= 2 && ACol >= 1 ? clWhite : clBtnFace);
    canvas->FillRect(Rect);
    canvas->Font()->Assign(StringGrid1->Font());
    DrawCellTextCentred(canvas, StringGrid1->Cells(ACol, ARow), Rect);
}

void TForm_Adv::Button_LogStartClick(TObject*) {
    LogStartClick(*this);
}

void TForm_Adv::Button_LogPauseClick(TObject*) {
    LogPauseClick(*this);
}

void TForm_Adv::Button_LogStopClick(TObject*) {
    LogStopClick(*this);
}

bool TForm_Adv::ChooseLogFile(AnsiString& fileName) {
    if (!SaveDialog->Execute()) return false;
    fileName = SaveDialog->FileName;
    return true;
}

void TForm_Adv::ShowLogMessage(const AnsiString& text) {
    Label_LogMessage->SetCaption(text);
}

void TForm_Adv::EnableLogStart(bool enabled) {
    Button_LogStart->SetEnabled(enabled);
}

void TForm_Adv::EnableLogStop(bool enabled) {
    Button_LogStop->SetEnabled(enabled);
}

void TForm_Adv::SetPauseCaption(const AnsiString& caption) {
    Button_LogPause->SetCaption(caption);
}
