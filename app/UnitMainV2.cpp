// UnitMainV2: the main window and the parts under it.
#include "app/UnitMainV2.h"

#include "app/Addtype.h"
#include "app/GridRoutines.h"
#include "app/HistoryUnit.h"
#include "app/UnitPropForm.h"
#include "app/UnitPropert.h"
#include "platform/kernel/WinBase.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/services/Dialogs.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Forms.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

// --- the worker ---------------------------------------------------------------

TDeviceConnection::TDeviceConnection(IDeviceMainWindow* window, std::function<void()> ended)
    : FWindow(window), FEnded(std::move(ended)) {}

TDeviceConnection::~TDeviceConnection() {
    Shutdown();
}

void TDeviceConnection::Connect() {
    Shutdown();
    Start(new TComPortThead(FWindow));
}

void TDeviceConnection::Connect(const TConnectionSettings& settings) {
    Shutdown();
    Start(new TComPortThead(FWindow, settings));
}

void TDeviceConnection::Start(TComPortThead* worker) {
    FWorker = worker;
    RegisterDeviceWorker(worker);
    worker->OnTerminate = TNotifyEvent(this, &TDeviceConnection::WorkerTerminated);
    worker->Start();
}

void TDeviceConnection::Disconnect() {
    if (!FWorker) return;
    FWorker->Terminate();
    // Still holding the port until it has ended: a Connect waits for it.
    FStopping = FWorker;
    FWorker = nullptr;
}

void TDeviceConnection::Shutdown() {
    // Each pointer is cleared by WorkerTerminated (on this thread) before the
    // worker frees itself, and WaitFor does not touch it once it has ended.
    for (TComPortThead** slot : {&FWorker, &FStopping}) {
        TComPortThead* worker = *slot;
        if (!worker) continue;
        worker->Terminate();
        worker->WaitFor();
    }
    FWorker = nullptr;
    FStopping = nullptr;
}

void TDeviceConnection::WorkerTerminated(TObject* Sender) {
    if (Sender == FStopping) FStopping = nullptr;
    // A worker stopped earlier must not take the running one's place away.
    if (Sender == FWorker) FWorker = nullptr;
    if (FEnded) FEnded();
}

// --- commands and settings -------------------------------------------------------

const char* const SetPointRangeText = "The hot side temperature must be a number from -30 to 80.";

bool HotSideSetPointText(const AnsiString& editText, AnsiString& text) {
    double value = 0;
    try {
        value = StrToFloatAnySep(editText.Trim());
    } catch (EConvertError&) {
        return false;
    }
    if (!std::isfinite(value) || value < -30.0 || value > 80.0) return false;
    TFormatSettings settings = FormatSettings;
    settings.DecimalSeparator = '.';
    text = FormatFloat("0.0", value, settings);
    return true;
}

bool ReadConstantsShowingErrors() {
    try {
        LoadConstants(GlobalSettings.Constants);
        return true;
    } catch (Exception& e) {
        Application->ShowException(&e);
        return false;
    }
}

bool WriteConstantsShowingErrors() {
    try {
        SaveConstants(GlobalSettings.Constants);
        return true;
    } catch (Exception& e) {
        Application->ShowException(&e);
        return false;
    }
}

// --- live chart ------------------------------------------------------------------

void TLiveTemperatures::Band(double smallest, double largest, double& lo, double& hi) {
    lo = smallest - std::fabs(0.2 * smallest);
    hi = largest + std::fabs(0.2 * largest);
    // Readings that are all 0 leave no band: the line would lie on its edge,
    // away from its label. Five degrees either side, the band a steady 25 degrees
    // gets, shows it flat at its label among whole-number labels.
    if (hi - lo < 1e-6) {
        lo = smallest - 5;
        hi = largest + 5;
    }
}

void TLiveTemperatures::Extremes(const std::vector<TPoint>& points, double& smallest, double& largest) {
    if (points.empty()) return;
    smallest = largest = points.front().Y;
    for (const TPoint& p : points) {
        smallest = std::min(smallest, p.Y);
        largest = std::max(largest, p.Y);
    }
}

void TLiveTemperatures::AddHot(double t) {
    FHot.push_back({FHot.empty() ? 1.0 : FHot.back().X + 1.0, t});
    FHotText = t;
    FHotSmallest = FHot.size() == 1 ? t : std::min(FHotSmallest, t);
    FHotLargest = FHot.size() == 1 ? t : std::max(FHotLargest, t);
    Band(FHotSmallest, FHotLargest, HotMin, HotMax);
    if (static_cast<int>(FHot.size()) >= KeepPoints) ScrollTemperatureChart();
}

void TLiveTemperatures::AddCold(double t) {
    FCold.push_back({FCold.empty() ? 1.0 : FCold.back().X + 1.0, t});
    FColdText = t;
    FColdSmallest = FCold.size() == 1 ? t : std::min(FColdSmallest, t);
    FColdLargest = FCold.size() == 1 ? t : std::max(FColdLargest, t);
    Band(FColdSmallest, FColdLargest, ColdMin, ColdMax);
    // The hot point of the same number: the two series scroll together.
    const int index = static_cast<int>(FCold.size()) - 1 + FColdOffset - FHotOffset;
    if (index >= 0 && index < static_cast<int>(FHot.size()))
        FDifferenceText = FHot[index].Y - t;
    // The hot side's points scroll both; without them (a tester that gives
    // no hot side) the cold side's do.
    if (static_cast<int>(FCold.size()) >= KeepPoints) ScrollTemperatureChart();
}

AnsiString TLiveTemperatures::Text(const std::optional<double>& value) {
    return value ? FormatFloat("0.0", *value) : AnsiString("-");
}

void TLiveTemperatures::Clear() {
    FHot.clear();
    FCold.clear();
    FHotOffset = FColdOffset = 0;
    // The next points start at 1 again: a range left where the last ones had
    // scrolled to would show none of them until they reached it.
    BottomMin = 1;
    BottomMax = KeepPoints;
}

void TLiveTemperatures::ScrollTemperatureChart() {
    const int hot = std::min<int>(ScrollPoints, static_cast<int>(FHot.size()));
    const int cold = std::min<int>(ScrollPoints, static_cast<int>(FCold.size()));
    FHot.erase(FHot.begin(), FHot.begin() + hot);
    FCold.erase(FCold.begin(), FCold.begin() + cold);
    FHotOffset += hot;
    FColdOffset += cold;
    // The band follows at the next reading, from the points still kept.
    Extremes(FHot, FHotSmallest, FHotLargest);
    Extremes(FCold, FColdSmallest, FColdLargest);
    if (FHot.empty() && FCold.empty()) return;
    const double last = !FHot.empty() ? FHot.back().X : FCold.back().X;
    BottomMin = last - KeepPoints + ScrollPoints;
    BottomMax = last + ScrollPoints;
}

// ---------------------------------------------------------------------------
// The main window

namespace {
const bool gMainForm = RegisterFormResource("TForm_Main_",
#include "UnitMainV2.dfm.inc"
);

// The form names these classes; naming them here links their units.
const bool gUnitMainV2FormClasses = (RegisterClasses({TKwLabel::StaticClass(), TKwPanel::StaticClass(), TKwGroupBox::StaticClass(), TKwButton::StaticClass(), TKwBorder::StaticClass(), TKwSizePanel::StaticClass(), TChart::StaticClass(), TLineSeries::StaticClass(), TKwSpinEdit::StaticClass(), TKwStatusBar::StaticClass(), TKwStatusPane::StaticClass(),
                                             TKwFieldStatus::StaticClass(), TKwGlyphStatus::StaticClass(), TImageList::StaticClass()}), true);

std::map<int, TTestWindowFactory>& TestWindowFactories() {
    static std::map<int, TTestWindowFactory> factories;
    return factories;
}

constexpr const char* MainCaption = "KW4170 Operation programm";
}  // namespace

TForm_Main_* Form_Main_ = nullptr;

TTestWindowLink::TTestWindowLink(TForm_Main_* main, TPoster poster) : FMain(main), FPoster(std::move(poster)) {}

bool TTestWindowLink::Post(Word code, const AnsiString& text) {
    return FPoster ? FPoster(code, text) : PostDeviceCommand(code, text);
}

bool TTestWindowLink::PostCommand(Word code, const AnsiString& text) {
    if (Post(code, text)) return true;
    Application->MessageBox(DeviceNotFoundText, DeviceErrorCaption, MB_OK | MB_ICONERROR);
    return false;
}

const TEC_kw4170* TTestWindowLink::Cooler() const {
    return FMain ? FMain->Cooler() : nullptr;
}

AnsiString TTestWindowLink::CoolerName(const AnsiString& none) const {
    const TEC_kw4170* cooler = Cooler();
    return cooler ? cooler->Name : none;
}

void TTestWindowLink::ReleaseMain(TForm* window) {
    if (FMain && FMain->TestWindow() == window) FMain->TestWindowClosed();
    FMain = nullptr;
}

bool TTestWindowLink::SaveResultsAs(TSaveDialog* dialog, const AnsiString& proposedName,
                                    const std::function<void(const AnsiString& fileName)>& write) {
    if (dialog->FileName.IsEmpty()) dialog->FileName = proposedName;
    if (!dialog->Execute()) return false;
    try {
        write(dialog->FileName);
    } catch (Exception& e) {
        Application->MessageBox("The results could not be saved. " + e.Message, "Error.", MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void RegisterTestWindow(int kind, TTestWindowFactory factory) {
    TestWindowFactories()[kind] = std::move(factory);
}

KW_IMPLEMENT_CLASS(TForm_Main_)
void TForm_Main_::DescribeClass(TClassBuilder<TForm_Main_>& c) {
#define KW_FIELD(name) c.Field(#name, &TForm_Main_::name)
    KW_FIELD(KwStatusBar1);
    KW_FIELD(KwStatusDevice);
    KW_FIELD(KwField_ZM);
    KW_FIELD(KwField_TECSTAB);
    KW_FIELD(KwField_H1);
    KW_FIELD(KwField_H2);
    KW_FIELD(KwField_TERM);
    KW_FIELD(KwField_VAC);
    KW_FIELD(KwField_T2CHL);
    KW_FIELD(KwField_DBG);
    KW_FIELD(KwGlyphStatus1);
    KW_FIELD(ImageList_Led);
    KW_FIELD(KwStatus_Corr);
    KW_FIELD(KwStatusPane1);
    KW_FIELD(KwSizePanel1);
    KW_FIELD(Chart_Tcoldhot);
    KW_FIELD(Series1);
    KW_FIELD(Series2);
    KW_FIELD(Label_Hot);
    KW_FIELD(Label_Cold);
    KW_FIELD(Label_Diff);
    KW_FIELD(Label_SetPoint);
    KW_FIELD(SpinEdit_SetPoint);
    KW_FIELD(KwButton_Set);
    KW_FIELD(KwPanel_Main);
    KW_FIELD(KwPanelError);
    KW_FIELD(MainMenu1);
    KW_FIELD(Connect1);
    KW_FIELD(Disconnect1);
    KW_FIELD(Settings1);
    KW_FIELD(Save1);
    KW_FIELD(Exit1);
    KW_FIELD(CoolerSelection1);
    KW_FIELD(DTI1);
    KW_FIELD(QdT1);
    KW_FIELD(ZAir1);
    KW_FIELD(ZVacuum1);
    KW_FIELD(ZStab1);
    KW_FIELD(ZMaterials1);
    KW_FIELD(Expert1);
    KW_FIELD(Raza1);
    KW_FIELD(N8);
    KW_FIELD(ShowHistory1);
#undef KW_FIELD
#define KW_METHOD(name) c.Method(#name, &TForm_Main_::name)
    KW_METHOD(FormCreate);
    KW_METHOD(FormCloseQuery);
    KW_METHOD(FormClose);
    KW_METHOD(Connect1Click);
    KW_METHOD(Disconnect1Click);
    KW_METHOD(Settings1Click);
    KW_METHOD(Save1Click);
    KW_METHOD(Exit1Click);
    KW_METHOD(CoolerSelection1Click);
    KW_METHOD(TestWindowClick);
    KW_METHOD(Raza1Click);
    KW_METHOD(ShowHistory1Click);
    KW_METHOD(KwButton_SetClick);
    KW_METHOD(SpinEdit_SetPointKeyPress);
    KW_METHOD(SpinEdit_SetPointEnter);
    KW_METHOD(SpinEdit_SetPointExit);
    KW_METHOD(SpinEdit_SetPointButtonClick);
    KW_METHOD(KwPanel_MainResize);
#undef KW_METHOD
}

TForm_Main_::TForm_Main_(TComponent* AOwner) : TForm(AOwner) {
    FKeptSeparator = FormatSettings.DecimalSeparator;
    FormatSettings.DecimalSeparator = '.';
    FConnection = std::make_unique<TDeviceConnection>(this, [this] { WorkerEnded(); });
    if (!Form_Main_) Form_Main_ = this;
}

TForm_Main_::~TForm_Main_() {
    // No hand-over may reach the window once it goes.
    FConnection->Shutdown();
    if (FTestWindow) {
        TForm* window = FTestWindow;
        FTestWindow = nullptr;
        if (auto* z = dynamic_cast<TForm_ZMeter*>(window)) z->Timer1->SetEnabled(false);
        delete window;
    }
    if (Form_Main_ == this) Form_Main_ = nullptr;
}

void TForm_Main_::FormCreate(TObject*) {
    // The LED's pictures: 0 lit, 1 dark, 2 disabled.
    for (TColor colour : {clLime, clMaroon, clBtnFace}) {
        TBitmap led;
        led.SetWidth(17);
        led.SetHeight(17);
        led.Canvas()->Brush()->SetColor(clFuchsia);
        led.Canvas()->FillRect(TRect(0, 0, 17, 17));
        led.Canvas()->Brush()->SetColor(colour);
        led.Canvas()->Pen()->SetColor(clGray);
        led.Canvas()->Ellipse(3, 3, 14, 14);
        ImageList_Led->AddMasked(&led, clFuchsia);
    }
    // The live chart's own set-up over the chart's defaults: thin axis lines,
    // points drawn to the chart's edge, the first bottom label where the
    // range starts, the points kept in the order they come (the
    // ranges follow the kept points, below).
    Chart_Tcoldhot->SetClipPoints(false);
    Chart_Tcoldhot->LeftAxis()->Axis()->SetWidth(1);
    Chart_Tcoldhot->BottomAxis()->Axis()->SetWidth(1);
    Chart_Tcoldhot->BottomAxis()->SetRoundFirstLabel(false);
    Series1->XValues()->Order = loNone;
    Series2->XValues()->Order = loNone;
    UpdateLiveChart();
    // A malformed value is shown once; the window still comes up.
    ReadConstantsShowingErrors();
}

void TForm_Main_::FormCloseQuery(TObject*, bool& CanClose) {
    CanClose = FOpenWindowKind == 0;
}

void TForm_Main_::FormClose(TObject*, TCloseAction&) {
    FormatSettings.DecimalSeparator = FKeptSeparator;
    WriteConstantsShowingErrors();
    // The worker ends with the window, joined while its hand-overs are served.
    FConnection->Shutdown();
}

void TForm_Main_::WorkerEnded() {
    if (FConnection->Worker()) return;   // an earlier worker: the running one stays
    ShowNotConnected();
    TellTestWindowTesterGone();
}

void TForm_Main_::TellTestWindowTesterGone() {
    if (auto* window = dynamic_cast<ITestWindow*>(FTestWindow)) window->TesterGone();
    // A Z-meter measurement would wait for samples that no longer come. Ended
    // as for a lost tester: the box, if any, is the worker's (a Disconnect
    // has none); a measurement already ended stays as it is.
    if (TForm_ZMeter* z = ZMeterWindow()) z->DeliverMeasureError(weTesterLost);
}

// Without a tester nothing it reported stands: the status bar, the labels and
// the warning go back to how the window came up, the live chart is emptied.
void TForm_Main_::ShowNotConnected() {
    KwStatusDevice->SetCaption("Disconnected");
    for (int bit = 0; bit < 8; ++bit) StatusField(bit)->SetEnabled(false);
    KwField_VAC->SetCaption("VAC");
    KwGlyphStatus1->SetImageIndex(0);
    KwStatusPane1->SetCaption("");
    ShowSensorError(weNone);
    FLive.Clear();
    FLive.ForgetTexts();
    UpdateLiveChart();
    Label_SetPoint->SetCaption("-");
}

void TForm_Main_::Connect1Click(TObject*) {
    FConnection->Connect();
    // A test window left open over a lost link takes the tester up again (a
    // worker that found none drops the commands as it ends).
    if (!FConnection->Worker()) return;
    if (auto* window = dynamic_cast<ITestWindow*>(FTestWindow)) window->TesterConnected();
    if (TForm_ZMeter* z = ZMeterWindow()) z->Procedure().PostMode();
}

void TForm_Main_::Disconnect1Click(TObject*) {
    FConnection->Disconnect();
}

void TForm_Main_::Settings1Click(TObject*) {
    std::unique_ptr<TForm> dialog(TForm_Proper::Create(this));
    dialog->ShowModal();
}

void TForm_Main_::Raza1Click(TObject*) {
    std::unique_ptr<TForm> dialog(TForm_Prop::Create(this));
    dialog->ShowModal();
}

void TForm_Main_::Save1Click(TObject*) {
    if (FOpenWindowKind >= 11 && FOpenWindowKind <= 14) {
        if (TForm_ZMeter* z = ZMeterWindow()) z->SaveZMeterHistory();
    } else if (auto* window = dynamic_cast<ITestWindow*>(FTestWindow)) {
        window->SaveResults();
    }
}

void TForm_Main_::Exit1Click(TObject*) {
    Close();
}

void TForm_Main_::CoolerSelection1Click(TObject*) {
    std::unique_ptr<TTypeForm> dialog(TTypeForm::Create(this, &FCooler));
    if (dialog->ShowModal() == mrOk && FCooler) {
        SetCaption(AnsiString(MainCaption) + " - " + FCooler->Name);
        KwStatus_Corr->SetEnabled(true);
    } else {
        KwStatus_Corr->SetEnabled(false);
        SetCaption(MainCaption);
        FCooler.reset();
    }
}

void TForm_Main_::TestWindowClick(TObject* Sender) {
    static const std::map<std::string, int> kinds = {{"DTI1", 1},    {"QdT1", 2},      {"ZAir1", 11}, {"ZVacuum1", 12},
                                                     {"ZStab1", 13}, {"ZMaterials1", 14}, {"Expert1", 20}};
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    auto it = kinds.find(item->Name().str());
    if (it != kinds.end()) OpenTestWindow(it->second);
}

void TForm_Main_::OpenTestWindow(int kind) {
    if (FOpenWindowKind != 0) return;
    TForm* window = nullptr;
    if (kind >= 11 && kind <= 14) {
        if (kind <= 12) KwSizePanel1->SetVisible(false);
        FOpenWindowKind = kind;
        FTestWindow = window = TForm_ZMeter::Create(Application, kind, this);
        window->SetParent(KwPanel_Main);
        window->SetAlign(alClient);
    } else {
        auto it = TestWindowFactories().find(kind);
        if (it == TestWindowFactories().end()) return;
        FOpenWindowKind = kind;
        window = it->second(this);
        FTestWindow = window;
        window->SetParent(KwPanel_Main);
        window->SetAlign(alClient);
    }
    window->Show();
    KeepRoomForTheTestWindow(window);
    RenewSensorWarning();
}

void TForm_Main_::TestWindowClosed() {
    FOpenWindowKind = 0;
    FTestWindow = nullptr;
    KeepRoomForTheTestWindow(nullptr);
}

void TForm_Main_::KeepRoomForTheTestWindow(TForm* window) {
    TSizeConstraints* own = Constraints();
    // The window manager holds the user's resizing to it too.
    struct TTellWindowManager {
        TForm_Main_* Form;
        ~TTellWindowManager() {
            if (Form->HandleAllocated())
                SetWindowMinTrackSize(Form->Handle(), Form->Constraints()->MinWidth(), Form->Constraints()->MinHeight());
        }
    } tell{this};
    int minWidth = 0, minHeight = 0;
    if (window) {
        const TSizeConstraints* needed = window->Constraints();
        // The room the window gets: the client panel inside its frame.
        TRect room = KwPanel_Main->ClientRect();
        KwPanel_Main->FixClientRect(room, false);
        if (needed->MinWidth() > 0) minWidth = needed->MinWidth() + Width() - room.Width();
        if (needed->MinHeight() > 0) minHeight = needed->MinHeight() + Height() - room.Height();
        // Beside it the control panel, when shown, keeps its set-point in sight.
        if (KwSizePanel1->Visible()) {
            const int lowest =
                KwSizePanel1->ScreenToClient(KwButton_Set->ClientToScreen(TPoint(0, KwButton_Set->Height()))).y;
            minHeight = std::max(minHeight, lowest + 8 + Height() - KwSizePanel1->Height());
        }
    }
    // A new limit holds the window's present size to it at once.
    own->SetMinWidth(minWidth);
    own->SetMinHeight(minHeight);
}

void TForm_Main_::ShowHistory1Click(TObject*) {
    if (FHistory) FHistory->Show();
}

// The click on Set takes the focus from the edit first, which brings a typed
// value into the edit's range: the value typed is what is checked.
void TForm_Main_::KwButton_SetClick(TObject*) {
    AnsiString text;
    const AnsiString typed = FSetPointTyped.value_or(SpinEdit_SetPoint->Text());
    if (!HotSideSetPointText(typed, text)) {
        Application->MessageBox(SetPointRangeText, "Error", MB_OK | MB_ICONERROR);
        // The field shows what was refused, not the value leaving it made of
        // it, selected for the correction.
        SpinEdit_SetPoint->SetText(typed);
        if (SpinEdit_SetPoint->CanFocus()) SpinEdit_SetPoint->SetFocus();
        SpinEdit_SetPoint->SelectAll();
        return;
    }
    SpinEdit_SetPoint->SetText(text);
    FSetPointTyped.reset();
    PostDeviceCommand(dcHotSideT, text);
}

void TForm_Main_::SpinEdit_SetPointEnter(TObject*) {
    FSetPointTyped.reset();
}

void TForm_Main_::SpinEdit_SetPointExit(TObject*) {
    FSetPointTyped = SpinEdit_SetPoint->Text();
}

void TForm_Main_::SpinEdit_SetPointButtonClick(TObject*, TSpinButtonType) {
    FSetPointTyped.reset();
}

// Either separator types the decimal one, as the program reads numbers elsewhere.
void TForm_Main_::SpinEdit_SetPointKeyPress(TObject*, char& Key) {
    TakeEitherDecimalSeparator(Key);
}

void TForm_Main_::ShowSensorError(int error) {
    if (error == weSensorShortCut) {
        CentreSensorWarning();
        KwPanelError->SetVisible(true);
        KwPanelError->BringToFront();
    } else {
        KwPanelError->SetVisible(false);
    }
}

void TForm_Main_::CentreSensorWarning() {
    KwPanelError->SetLeft((KwPanel_Main->Width() - KwPanelError->Width()) / 2);
    KwPanelError->SetTop((KwPanel_Main->Height() - KwPanelError->Height()) / 2);
}

// The worker tells the warning of a change of its error only, not on every
// turn while the sensor stays shorted: what a turn would do to a warning
// still up (centre it, bring it over the test window) is done when the
// client panel changes under it.
void TForm_Main_::RenewSensorWarning() {
    if (KwPanelError && KwPanelError->Visible()) ShowSensorError(weSensorShortCut);
}

void TForm_Main_::KwPanel_MainResize(TObject*) {
    RenewSensorWarning();
}

void TForm_Main_::ScrollTemperatureChart() {
    FLive.ScrollTemperatureChart();
    UpdateLiveChart();
}

namespace {
// The series follows the kept points: those scrolled away leave its front
// (the gap in X stays), new ones are added at its end.
void FollowPoints(TChartSeries* series, const std::vector<TLiveTemperatures::TPoint>& points, TColor color) {
    int drop = 0;
    while (drop < series->Count() && (points.empty() || series->XValues()->Value(drop) < points.front().X)) ++drop;
    if (drop > 0) series->Delete(0, drop);
    const double last = series->Count() ? series->XValues()->Last() : -1e300;
    for (const auto& p : points)
        if (p.X > last) series->AddXY(p.X, p.Y, "", color);
}

// The chart keeps no room for a label that reaches past the end of its axis,
// and the last bottom label is centred on that end: the right margin holds
// half of it (the widest, the axis maximum's), and never less than the
// form's 12 pixels. Five-character labels ("1,000" on) were cut otherwise.
// The label is measured only when its text changes (`measured`).
void KeepRoomForTheLastBottomLabel(TChart* chart, AnsiString& measured) {
    TChartAxis* axis = chart->BottomAxis();
    const AnsiString label = axis->LabelValue(axis->Maximum());
    if (label == measured && !measured.IsEmpty()) return;
    measured = label;
    TBitmap measure;
    measure.SetSize(1, 1);
    measure.Canvas()->SetFont(axis->LabelsFont());
    const int half = (measure.Canvas()->TextWidth(label) + 1) / 2;
    const int margin = std::max(12, half + 2);
    if (chart->MarginRight() != margin) chart->SetMarginRight(margin);
}
}  // namespace

void TForm_Main_::UpdateLiveChart() {
    {
        TNoRepaint paced(Chart_Tcoldhot);
        FollowPoints(Series1, FLive.Hot(), clRed);
        FollowPoints(Series2, FLive.Cold(), clBlue);
        Chart_Tcoldhot->LeftAxis()->SetMinMax(FLive.HotMin, FLive.HotMax);
        Chart_Tcoldhot->CustomAxes()->Get(0)->SetMinMax(FLive.ColdMin, FLive.ColdMax);
        Chart_Tcoldhot->BottomAxis()->SetMinMax(FLive.BottomMin, FLive.BottomMax);
        KeepRoomForTheLastBottomLabel(Chart_Tcoldhot, FLastBottomLabel);
    }
    PaceLiveChartPaint();
    Label_Hot->SetCaption(FLive.HotText());
    Label_Cold->SetCaption(FLive.ColdText());
    Label_Diff->SetCaption(FLive.DifferenceText());
}

// Drawn now when the last drawing is LivePaintGapMs old. Sooner it waits for
// the next readings that come when it is: the worker hands readings over at a
// slower pace than that gap, so they draw it without a wake of their own.
// Readings run at other wakes (a few may come in just after a drawing) and
// then no more (the worker stopped polling) are drawn LiveCatchUpMs after the
// last drawing.
void TForm_Main_::PaceLiveChartPaint() {
    const std::uint64_t now = GetTickCount64();
    if (now - FLastLivePaint >= LivePaintGapMs) {
        if (FLivePaintTimer) FLivePaintTimer->SetEnabled(false);
        FLastLivePaint = now;
        Chart_Tcoldhot->Invalidate();
        return;
    }
    if (FLivePaintTimer && FLivePaintTimer->Enabled()) return;
    if (!FLivePaintTimer) {
        FLivePaintTimer = new TTimer(this);
        FLivePaintTimer->SetEnabled(false);
        FLivePaintTimer->SetOnTimer(TNotifyEvent(this, &TForm_Main_::LivePaintTimerFired));
    }
    FLivePaintTimer->SetInterval(static_cast<Cardinal>(LiveCatchUpMs - (now - FLastLivePaint)));
    FLivePaintTimer->SetEnabled(true);
}

void TForm_Main_::LivePaintTimerFired(TObject*) {
    FLivePaintTimer->SetEnabled(false);
    FLastLivePaint = GetTickCount64();
    Chart_Tcoldhot->Invalidate();
}

TKwFieldStatus* TForm_Main_::StatusField(int bit) const {
    TKwFieldStatus* const fields[8] = {KwField_ZM,   KwField_TECSTAB, KwField_H1,    KwField_H2,
                               KwField_TERM, KwField_VAC,     KwField_T2CHL, KwField_DBG};
    return fields[bit];
}

void TForm_Main_::ShowDeviceCaption(const AnsiString& caption) {
    if (KwStatusDevice->Caption() != caption) KwStatusDevice->SetCaption(caption);
}

void TForm_Main_::ShowHotSideSetPoint(double setPoint) {
    // One the tester's answer did not give is not known.
    Label_SetPoint->SetCaption(std::isfinite(setPoint) ? FormatFloat("0.0", setPoint) : AnsiString("-"));
}

void TForm_Main_::ShowStatusBits(Byte status, Word mode) {
    for (int bit = 0; bit < 8; ++bit) StatusField(bit)->SetEnabled((status >> bit) & 1);
    if (auto* window = dynamic_cast<ITestWindow*>(FTestWindow)) window->ShowDeviceStatus(status, mode);
}

void TForm_Main_::ShowReadings(const TDeviceReadings& readings, Word mode, Cardinal elapsedMs) {
    // Readings without a shorted sensor end the warning, whichever worker
    // raised it.
    if (KwPanelError->Visible() && SensorShortCutError(readings) == weNone) ShowSensorError(weNone);
    // A temperature the tester has not given since the connection stays
    // unknown: no 0 stands in for it.
    if (readings.Read & 0x1) FLive.AddHot(readings.T1);
    if (readings.Read & 0x2) FLive.AddCold(readings.T2);
    if (!FShowingBatch) UpdateLiveChart();
    KwGlyphStatus1->SetImageIndex((readings.Status12 & 0x80) ? 0 : 1);
    const AnsiString vac = !KwField_VAC->Enabled() ? "VAC" : readings.Vac > 0 ? "VAC = OK" : "VAC = NOK";
    if (KwField_VAC->Caption() != vac) KwField_VAC->SetCaption(vac);
    if (auto* window = dynamic_cast<ITestWindow*>(FTestWindow)) {
        window->TakeReadings(readings);
        window->TakeTimedReadings(readings, mode, elapsedMs);
    }
}

// Each reading of a hand-over goes to the labels, panes and test window as
// it would alone; the chart follows them all at once: drawn once, and no
// catch-up timer armed by the readings that came after its first.
void TForm_Main_::ShowReadingsBatch(const std::vector<TTimedReadings>& batch) {
    if (batch.empty()) return;
    // A box a test window shows for a reading may run a hand-over of its own
    // meanwhile: that one brings the chart up to date as well.
    const bool showing = FShowingBatch;
    FShowingBatch = true;
    try {
        for (const TTimedReadings& item : batch) ShowReadings(item.Readings, item.Mode, item.ElapsedMs);
    } catch (...) {
        FShowingBatch = showing;
        UpdateLiveChart();
        throw;
    }
    FShowingBatch = showing;
    UpdateLiveChart();
}

void TForm_Main_::DeliverErrorPanel(int error) {
    ShowSensorError(error);
}

void TForm_Main_::ShowErrorBox(const AnsiString& text, const AnsiString& caption) {
    Application->MessageBox(text, caption, MB_OK | MB_ICONERROR);
}

IZMeterReports* TForm_Main_::OpenZMeterWindow() {
    return ZMeterWindow();
}

void TForm_Main_::ShowLinkEnding() {
    // Before the box: a test window's timer would run on behind it.
    TellTestWindowTesterGone();
}

void TForm_Main_::ShowCountdown(const AnsiString& text) {
    if (KwStatusPane1->Caption() != text) KwStatusPane1->SetCaption(text);
}

void TForm_Main_::EnableCorrectionsPane(bool enabled) {
    KwStatus_Corr->SetEnabled(enabled);
}

void TForm_Main_::ShowHistoryMenu(bool visible) {
    N8->SetVisible(visible);
}

// The newest history is the one "Show History" shows; an earlier one stays,
// owned by the application, until the program ends.
void TForm_Main_::SetHistoryWindow(THistoryForm* window) {
    FHistory = window;
}

void TForm_Main_::ZMeterClosed(TForm* window) {
    if (window != FTestWindow) return;
    FTestWindow = nullptr;
    FOpenWindowKind = 0;
    KeepRoomForTheTestWindow(nullptr);
    KwSizePanel1->SetVisible(true);
    KwStatusPane1->SetCaption("");
}
