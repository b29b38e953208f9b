// PlotEdiAxis: the axis page of the chart editor.
#include "chart/editors/chartpages/PlotEdiAxis.h"

#include "chart/editors/chartpages/PlotAxisIncr.h"
#include "chart/editors/dialogs/PlotEdiFont.h"
#include "chart/editors/dialogs/PlotFormatting.h"
#include "chart/editors/dialogs/PlotNumberFields.h"
#include "chart/editors/editor/PlotPageBuilder.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotEngine.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/Buttons.h"

#include <cmath>
#include <memory>

using namespace PlotPage;

namespace {
constexpr int StandardAxes = 6;

// Decided by the run-time type of the object, so a null axis simply counts as no depth axis.
bool IsDepthAxis(const TChartAxis* Axis) { return dynamic_cast<const TChartDepthAxis*>(Axis) != nullptr; }

// A date-time value counts days, with the time in the fraction: 0.5 gives only the time, noon,
// while 1.5 gives the date of day 1 followed by noon. Other axes use their own number format.
AnsiString AxisValueText(TChartAxis* Axis, double Value) {
    // A day or more: the date, then the time, even at midnight (which the
    // runtime's combined text would leave out).
    if (Axis->IsDateTime()) return Value >= 1 ? DateToStr(Value) + " " + TimeToStr(Value) : TimeToStr(Value);
    return FormatFloat(Axis->AxisValuesFormat(), Value);
}
}  // namespace

// Rebuilds the list from nothing, so the caller has to restore the selection afterwards. A null
// Chart still gives the standard names, just without custom axes.
void PlotAddAxes(TCustomAxisPanel* Chart, TStrings* List, bool WithDepthAxes) {
    List->BeginUpdate();
    List->Clear();
    List->Add(PlotMsg_LeftAxis);
    List->Add(PlotMsg_RightAxis);
    List->Add(PlotMsg_TopAxis);
    List->Add(PlotMsg_BottomAxis);
    if (WithDepthAxes) {
        List->Add(PlotMsg_DepthAxis);
        List->Add(PlotMsg_DepthTopAxis);
    }
    // Custom axes are numbered from 0 in their names: the axis at index 6 gets the suffix 0, the
    // one at index 7 the suffix 1.
    if (Chart)
        for (int t = StandardAxes; t < Chart->Axes()->Count(); ++t)
            List->Add(PlotMsg_CustomAxesEditor + IntToStr(t - StandardAxes));
    List->EndUpdate();
}

// Chooses the text for an increment in three ways: a number, the name of a known calendar step, or
// a general date-time text when the increment is not exact or matches no step.
AnsiString GetIncrementText(TComponent* AOwner, double Increment, bool IsDateTime, bool Exact,
                            const AnsiString& ValueFormat) {
    if (!IsDateTime) {
        // The axis format is used only if its text reads back as the very same number. With three
        // decimals 0.25 survives, but 0.0001 would show as 0, so it falls through to the plain
        // FloatToStr text.
        const AnsiString text = FormatFloat(ValueFormat, Increment);
        double back = 0;
        if (TryStrToFloat(text, back) && back == Increment) return text;
        return FloatToStr(Increment);
    }
    if (Exact) {
        // The step is used directly as an index into the dialog's list, so the lines of CBSteps
        // must keep the order of TDateTimeStep. The dialog is never shown; it is built to read one
        // name and freed on return, after the result has been made.
        const TDateTimeStep step = FindDateTimeStep(Increment);
        if (step != dtNone) {
            std::unique_ptr<TAxisIncrement> dialog(NewForm<TAxisIncrement>(AOwner));
            return dialog->CBSteps->Items()->Strings(step);
        }
    }
    return PlotDateTimeIncrementText(Increment);
}

KW_IMPLEMENT_CLASS(TFormPlotAxis)
void TFormPlotAxis::DescribeClass(TClassBuilder<TFormPlotAxis>& c) {
    // What the chart editor and a caller's form resource name on the page.
    c.Field("LBAxes", &TFormPlotAxis::LBAxes);
    c.Field("PageAxis", &TFormPlotAxis::PageAxis);
    c.Field("TheAxis", &TFormPlotAxis::TheAxis);
    c.Method("FormShow", &TFormPlotAxis::FormShow);
    c.Method("PageAxisChange", &TFormPlotAxis::PageAxisChange);
}

namespace {
// A pen button of the Ticks or Minor tab.
TButtonPen* PenButton(TComponent* Owner, TWinControl* Parent, const AnsiString& Name, const AnsiString& Caption,
                      int Left, int Top) {
    // No click handler is attached here or in the constructor. The button gets its pen from
    // PageAxisChange, which links it again whenever the axis or the tab changes.
    TButtonPen* button = Make<TButtonPen>(Owner, Parent, Name, Left, Top, 100, 25);
    button->SetCaption(Caption);
    return button;
}
}  // namespace

// Builds all controls in code, then attaches the handlers, and only then takes the axis. Axis may
// be null, in which case FormShow looks for one.
TFormPlotAxis::TFormPlotAxis(TComponent* AOwner, TChartAxis* Axis) : TForm(AOwner) {
    // Stays raised after construction: the controls hold placeholder values until PageAxisChange
    // has loaded an axis and lowers the flag.
    FLoading = true;
    NameForm(this, "FormPlotAxis");
    SetClientWidth(460);
    SetClientHeight(260);

    PanelAxes = Panel(this, this, "PanelAxes", alLeft, 130);
    CBShow = Check(this, PanelAxes, "CBShow", "Visible", 4, 2, 120);
    CBAxisBeh = Check(this, PanelAxes, "CBAxisBeh", "&Behind", 4, 22, 120);
    LBAxes = Make<TListBox>(this, PanelAxes, "LBAxes", 4, 62, 122, 150);
    LabelAxes = Label(this, PanelAxes, "LabelAxes", "A&xes:", 4, 44, LBAxes);
    BAdd = Make<TSpeedButton>(this, PanelAxes, "BAdd", 4, 216, 25, 25);
    BAdd->SetCaption("+");
    BAdd->SetFlat(true);
    BDelete = Make<TSpeedButton>(this, PanelAxes, "BDelete", 32, 216, 25, 25);
    BDelete->SetCaption("-");
    BDelete->SetFlat(true);
    // Only custom axes can be deleted. PageAxisChange enables the button when the selected line is
    // 6 or higher.
    BDelete->SetEnabled(false);
    Splitter1 = Make<TSplitter>(this, this, "Splitter1", 130, 0, 3, 260);
    Splitter1->SetAlign(alLeft);
    PageAxis = Pages(this, this, "PageAxis");

    // Scales
    TabScales = Sheet(this, PageAxis, "TabScales", "Scales");
    CBVisible = Check(this, TabScales, "CBVisible", "&Visible", 4, 4, 100);
    CBAutomatic = Check(this, TabScales, "CBAutomatic", "&Automatic", 4, 24, 100);
    CBLogarithmic = Check(this, TabScales, "CBLogarithmic", "Logarith&mic", 4, 44, 100);
    CBInverted = Check(this, TabScales, "CBInverted", "&Inverted", 4, 64, 100);
    Label(this, TabScales, "Label1", "Desired Increment:", 110, 3);
    // The bracketed captions here and on the Minimum and Maximum tabs are placeholders that
    // SetAxisScales replaces.
    LAxisIncre = Label(this, TabScales, "LAxisIncre", "(increment)", 110, 22);
    BIncre = Button(this, TabScales, "BIncre", "&Change...", 186, 16, 66);
    ELogBase = Make<TEdit>(this, TabScales, "ELogBase", 164, 44, 40, 24);
    ELogBase->SetText("10");
    Label(this, TabScales, "LLogBase", "L&og Base:", 110, 48, ELogBase);
    LogE = Check(this, TabScales, "LogE", "e", 208, 46, 36);
    PageScales = Make<TPageControl>(this, TabScales, "PageScales", 4, 88, 248, 120);
    TTabSheet* tabMin = Sheet(this, PageScales, "TabMinimum", "Minimum");
    TTabSheet* tabMax = Sheet(this, PageScales, "TabMaximum", "Maximum");
    CBAutoMin = Check(this, tabMin, "CBAutoMin", "Aut&o", 4, 4, 80);
    LAxisMin = Label(this, tabMin, "LAxisMin", "(min)", 4, 28);
    BAxisMin = Button(this, tabMin, "BAxisMin", "Cha&nge...", 120, 24, 80);
    Label(this, tabMin, "LMinOff", "Offset:", 4, 60);
    UpDownEdit(this, tabMin, "EMinOff", "UDMinOff", 60, 56, -10000, 10000, 1, EMinOff, UDMinOff);
    CBAutoMax = Check(this, tabMax, "CBAutoMax", "A&uto", 4, 4, 80);
    LAxisMax = Label(this, tabMax, "LAxisMax", "(max)", 4, 28);
    BAxisMax = Button(this, tabMax, "BAxisMax", "C&hange...", 120, 24, 80);
    Label(this, tabMax, "LMaxOff", "Offset:", 4, 60);
    UpDownEdit(this, tabMax, "EMaxOff", "UDMaxOff", 60, 56, -10000, 10000, 1, EMaxOff, UDMaxOff);

    // Title
    TabTitle = Sheet(this, PageAxis, "TabTitle", "Title");
    PageTitle = Pages(this, TabTitle, "PageTitle");
    TabTitleStyle = Sheet(this, PageTitle, "TabTitleStyle", "Style");
    TabTitleText = Sheet(this, PageTitle, "TabTitleText", "Text");
    ETitle = Make<TEdit>(this, TabTitleStyle, "ETitle", 60, 4, 180, 24);
    Label(this, TabTitleStyle, "LTitle", "T&itle:", 4, 8, ETitle);
    UpDownEdit(this, TabTitleStyle, "SETitleAngle", "UDTitleAngle", 60, 34, 0, 360, 90, SETitleAngle, UDTitleAngle);
    Label(this, TabTitleStyle, "LTitleAngle", "&Angle:", 4, 38, SETitleAngle);
    UpDownEdit(this, TabTitleStyle, "SETitleSize", "UDTitleSize", 60, 64, 0, 1000, 1, SETitleSize, UDTitleSize);
    Label(this, TabTitleStyle, "LTitleSize", "Si&ze:", 4, 68, SETitleSize);
    CBTitleVisible = Check(this, TabTitleStyle, "CBTitleVisible", "&Visible", 4, 96, 100);

    // Labels
    TabLabels = Sheet(this, PageAxis, "TabLabels", "Labels");
    PageLabels = Pages(this, TabLabels, "PageLabels");
    TabLabelsStyle = Sheet(this, PageLabels, "TabLabelsStyle", "Style");
    TabLabelsFormat = Sheet(this, PageLabels, "TabLabelsFormat", "Format");
    TabLabelsText = Sheet(this, PageLabels, "TabLabelsText", "Text");
    CBLabels = Check(this, TabLabelsStyle, "CBLabels", "V&isible", 4, 4, 100);
    CBMultiline = Check(this, TabLabelsStyle, "CBMultiline", "Multi-lin&e", 4, 24, 100);
    CBOnAxis = Check(this, TabLabelsStyle, "CBOnAxis", "Label On A&xis", 4, 44, 100);
    CBRoundFirst = Check(this, TabLabelsStyle, "CBRoundFirst", "Ro&und First", 4, 64, 100);
    CBAlternate = Check(this, TabLabelsStyle, "CBAlternate", "&Alternate", 4, 84, 100);
    UpDownEdit(this, TabLabelsStyle, "SELabelsSize", "UDLabelsSize", 200, 4, 0, 1000, 1, SELabelsSize, UDLabelsSize, 30);
    Label(this, TabLabelsStyle, "LLabelsSize", "Si&ze:", 106, 8, SELabelsSize);
    UpDownEdit(this, TabLabelsStyle, "SELabelsAngle", "UDLabelsAngle", 200, 34, 0, 360, 90, SELabelsAngle,
               UDLabelsAngle, 30);
    Label(this, TabLabelsStyle, "LLabelsAngle", "An&gle:", 106, 38, SELabelsAngle);
    UpDownEdit(this, TabLabelsStyle, "SESepar", "UDSepar", 200, 64, 0, 100, 10, SESepar, UDSepar, 30);
    Label(this, TabLabelsStyle, "LSepar", "Min. Se&paration %:", 106, 68, SESepar);
    // The position of an entry is cast to TAxisLabelStyle and back, so the order of these names
    // must match that enumeration. Adding or moving a name here without the other shifts the
    // meaning of the choices.
    CBLabelStyle = Combo(this, TabLabelsStyle, "CBLabelStyle", 150, 96, 94, {"Auto", "None", "Value", "Mark", "Text"});
    Label(this, TabLabelsStyle, "LLabelStyle", "&Style:", 106, 100, CBLabelStyle);
    // Created empty because the choices depend on the axis: FillLabels fills in date, time or
    // number formats. The drop-down style also lets the user type a format that is not listed.
    CBFormat = Combo(this, TabLabelsFormat, "CBFormat", 4, 24, 180, {}, csDropDown);
    LabelAxisFormat = Label(this, TabLabelsFormat, "LabelAxisFormat", "Labels For&mat:", 4, 4, CBFormat);
    Button1 = Button(this, TabLabelsFormat, "Button1", "...", 188, 23, 25);
    CBExpo = Check(this, TabLabelsFormat, "CBExpo", "&Exponential", 4, 56, 150);
    CBLabelAlign = Check(this, TabLabelsFormat, "CBLabelAlign", "&Default Alignment", 4, 78, 150);

    // Ticks
    TabTicks = Sheet(this, PageAxis, "TabTicks", "Ticks");
    BAxisPen = PenButton(this, TabTicks, "BAxisPen", "&Axis...", 4, 4);
    BTickPen = PenButton(this, TabTicks, "BTickPen", "T&icks...", 4, 34);
    BTickInner = PenButton(this, TabTicks, "BTickInner", "I&nner...", 4, 64);
    BAxisGrid = PenButton(this, TabTicks, "BAxisGrid", "&Grid...", 4, 94);
    Label(this, TabTicks, "LTickLen", "Len:", 112, 38);
    UpDownEdit(this, TabTicks, "SEAxisTickLength", "UDAxisTickLength", 146, 34, 0, 1000, 1, SEAxisTickLength,
               UDAxisTickLength);
    Label(this, TabTicks, "LInnerLen", "Len:", 112, 68);
    UpDownEdit(this, TabTicks, "SEInnerTicksLength", "UDInnerTicksLength", 146, 64, 0, 1000, 1, SEInnerTicksLength,
               UDInnerTicksLength);
    CBTickOnLabels = Check(this, TabTicks, "CBTickOnLabels", "At Labels Onl&y", 4, 126, 140);
    CBGridCentered = Check(this, TabTicks, "CBGridCentered", "C&entered", 112, 96, 80);
    UpDownEdit(this, TabTicks, "Edit2", "UDGridZ", 210, 94, 0, 100, 1, Edit2, UDGridZ, 28);
    Label(this, TabTicks, "LGridZ", "&Z:", 196, 98, Edit2);

    // Minor
    TabMinor = Sheet(this, PageAxis, "TabMinor", "Minor");
    BTickMinor = PenButton(this, TabMinor, "BTickMinor", "&Ticks...", 4, 4);
    BMinorGrid = PenButton(this, TabMinor, "BMinorGrid", "&Grid...", 4, 34);
    Label(this, TabMinor, "LMinorLen", "Length:", 112, 8);
    UpDownEdit(this, TabMinor, "SEAxisMinorTickLen", "UDAxisMinorTickLen", 170, 4, 0, 1000, 1, SEAxisMinorTickLen,
               UDAxisMinorTickLen);
    UpDownEdit(this, TabMinor, "SEMinorCount", "UDMinorCount", 170, 64, 0, 1000, 1, SEMinorCount, UDMinorCount);
    Label(this, TabMinor, "LMinorCount", "&Count:", 112, 68, SEMinorCount);

    // Position
    TabPosition = Sheet(this, PageAxis, "TabPosition", "Position");
    UpDownEdit(this, TabPosition, "EPos", "UDPos", 70, 4, -1000, 1000, 1, EPos, UDPos);
    Label(this, TabPosition, "LPos", "&Position %:", 4, 8, EPos);
    UpDownEdit(this, TabPosition, "EStart", "UDStart", 70, 34, 0, 100, 1, EStart, UDStart);
    Label(this, TabPosition, "LStart", "St&art %:", 4, 38, EStart);
    UpDownEdit(this, TabPosition, "EEnd", "UDEnd", 70, 64, 0, 100, 1, EEnd, UDEnd);
    Label(this, TabPosition, "LEnd", "&End %:", 4, 68, EEnd);
    UpDownEdit(this, TabPosition, "Edit1", "UDZ", 70, 94, 0, 100, 1, Edit1, UDZ);
    Label(this, TabPosition, "LZ", "&Z %:", 4, 98, Edit1);
    // As with the label style, the entry's index is cast straight to TPlotUnits, so the order must
    // follow the enumeration.
    CBPosUnits = Combo(this, TabPosition, "CBPosUnits", 180, 4, 76, {"Percent", "Pixels"});
    Label(this, TabPosition, "LPosUnits", "&Units:", 146, 8, CBPosUnits);
    CBOtherSide = Check(this, TabPosition, "CBOtherSide", "&Other side", 146, 38, 106);
    CBHorizAxis = Check(this, TabPosition, "CBHorizAxis", "&Horizontal", 146, 60, 106);

    // Handlers.
    OnCreate = TNotifyEvent(this, &TFormPlotAxis::FormCreate);
    OnShow = TNotifyEvent(this, &TFormPlotAxis::FormShow);
    // This and OnChange work as a pair: the first raises FLoading before the tab switches, the
    // second fills the new tab and lowers it.
    PageAxis->OnChanging = TTabChangingEvent(this, &TFormPlotAxis::PageAxisChanging);
    PageAxis->OnChange = TNotifyEvent(this, &TFormPlotAxis::PageAxisChange);
    LBAxes->OnClick = TNotifyEvent(this, &TFormPlotAxis::LBAxesClick);
    BAdd->OnClick = TNotifyEvent(this, &TFormPlotAxis::BAddClick);
    BDelete->OnClick = TNotifyEvent(this, &TFormPlotAxis::BDeleteClick);
    CBShow->OnClick = TNotifyEvent(this, &TFormPlotAxis::CBShowClick);
    CBAxisBeh->OnClick = TNotifyEvent(this, &TFormPlotAxis::CBAxisBehClick);
    CBVisible->OnClick = TNotifyEvent(this, &TFormPlotAxis::CBVisibleClick);
    CBAutomatic->OnClick = TNotifyEvent(this, &TFormPlotAxis::CBAutomaticClick);
    // Both boxes share one handler, which tells them apart by Sender.
    CBAutoMin->OnClick = TNotifyEvent(this, &TFormPlotAxis::CBAutoMaxMinClick);
    CBAutoMax->OnClick = TNotifyEvent(this, &TFormPlotAxis::CBAutoMaxMinClick);
    CBLogarithmic->OnClick = TNotifyEvent(this, &TFormPlotAxis::CBLogarithmicClick);
    CBInverted->OnClick = TNotifyEvent(this, &TFormPlotAxis::CBInvertedClick);
    BIncre->OnClick = TNotifyEvent(this, &TFormPlotAxis::BIncreClick);
    ELogBase->OnChange = TNotifyEvent(this, &TFormPlotAxis::ELogBaseChange);
    LogE->OnClick = TNotifyEvent(this, &TFormPlotAxis::LogEClick);
    BAxisMin->OnClick = TNotifyEvent(this, &TFormPlotAxis::BAxisMinClick);
    BAxisMax->OnClick = TNotifyEvent(this, &TFormPlotAxis::BAxisMaxClick);
    EMinOff->OnChange = TNotifyEvent(this, &TFormPlotAxis::EMinOffChange);
    EMaxOff->OnChange = TNotifyEvent(this, &TFormPlotAxis::EMaxOffChange);
    ETitle->OnChange = TNotifyEvent(this, &TFormPlotAxis::ETitleChange);
    SETitleAngle->OnChange = TNotifyEvent(this, &TFormPlotAxis::SETitleAngleChange);
    SETitleSize->OnChange = TNotifyEvent(this, &TFormPlotAxis::SETitleSizeChange);
    CBTitleVisible->OnClick = TNotifyEvent(this, &TFormPlotAxis::CBTitleVisibleClick);
    CBLabels->OnClick = TNotifyEvent(this, &TFormPlotAxis::CBLabelsClick);
    CBMultiline->OnClick = TNotifyEvent(this, &TFormPlotAxis::CBMultilineClick);
    CBOnAxis->OnClick = TNotifyEvent(this, &TFormPlotAxis::CBOnAxisClick);
    CBRoundFirst->OnClick = TNotifyEvent(this, &TFormPlotAxis::CBRoundFirstClick);
    CBAlternate->OnClick = TNotifyEvent(this, &TFormPlotAxis::CBAlternateClick);
    SELabelsSize->OnChange = TNotifyEvent(this, &TFormPlotAxis::SELabelsSizeChange);
    SELabelsAngle->OnChange = TNotifyEvent(this, &TFormPlotAxis::SELabelsAngleChange);
    SESepar->OnChange = TNotifyEvent(this, &TFormPlotAxis::SESeparChange);
    CBLabelStyle->OnChange = TNotifyEvent(this, &TFormPlotAxis::CBLabelStyleChange);
    CBFormat->OnChange = TNotifyEvent(this, &TFormPlotAxis::CBFormatChange);
    CBExpo->OnClick = TNotifyEvent(this, &TFormPlotAxis::CBExpoClick);
    CBLabelAlign->OnClick = TNotifyEvent(this, &TFormPlotAxis::CBLabelAlignClick);
    Button1->OnClick = TNotifyEvent(this, &TFormPlotAxis::Button1Click);
    SEAxisTickLength->OnChange = TNotifyEvent(this, &TFormPlotAxis::SEAxisTickLengthChange);
    SEInnerTicksLength->OnChange = TNotifyEvent(this, &TFormPlotAxis::SEInnerTicksLengthChange);
    CBTickOnLabels->OnClick = TNotifyEvent(this, &TFormPlotAxis::CBTickOnLabelsClick);
    CBGridCentered->OnClick = TNotifyEvent(this, &TFormPlotAxis::CBGridCenteredClick);
    Edit2->OnChange = TNotifyEvent(this, &TFormPlotAxis::Edit2Change);
    SEAxisMinorTickLen->OnChange = TNotifyEvent(this, &TFormPlotAxis::SEAxisMinorTickLenChange);
    SEMinorCount->OnChange = TNotifyEvent(this, &TFormPlotAxis::SEMinorCountChange);
    EPos->OnChange = TNotifyEvent(this, &TFormPlotAxis::EPosChange);
    EStart->OnChange = TNotifyEvent(this, &TFormPlotAxis::EStartChange);
    EEnd->OnChange = TNotifyEvent(this, &TFormPlotAxis::EEndChange);
    Edit1->OnChange = TNotifyEvent(this, &TFormPlotAxis::Edit1Change);
    CBPosUnits->OnChange = TNotifyEvent(this, &TFormPlotAxis::CBPosUnitsChange);
    CBOtherSide->OnClick = TNotifyEvent(this, &TFormPlotAxis::CBOtherSideClick);
    CBHorizAxis->OnClick = TNotifyEvent(this, &TFormPlotAxis::CBHorizAxisClick);

    // The base refuses 1, 0 and what it cannot be: left with such a number
    // the field shows the base in force again.
    PlotKeepPlainNumber(
        ELogBase, [this] { return TheAxis ? FloatToStr(TheAxis->LogarithmicBase()) : ELogBase->Text(); }, false,
        [this](double Value) { return TheAxis && Value == TheAxis->LogarithmicBase(); });

    FRefreshing = false;
    // Set after the controls are complete, since the handlers and fill methods reach the axis
    // through this pointer.
    TheAxis = Axis;
    // Has to come last: in the VCL this step raises OnCreate, and FormCreate needs the tabs and
    // the start and end fields built above.
    AfterConstruction();
}

TFormPlotAxis::~TFormPlotAxis() {
    // The chart editor's tree layout may have moved the tab control away:
    // take it back so it goes with the page.
    if (PageAxis && PageAxis->Parent() != this) PageAxis->SetParent(this);
}

// The tab control can be freed while it sits in another parent. Forgetting the pointer here keeps
// the destructor, which tests it for null, from touching a freed control.
void TFormPlotAxis::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == PageAxis) PageAxis = nullptr;
}

// Puts the font editors on the two Text tabs. Before this has run their pointers may be empty,
// which is why FillTitle and FillLabels test them.
void TFormPlotAxis::FormCreate(TObject*) {
    FLoading = true;
    LabelsFontEditor = InsertPlotFontEditor(TabLabelsText);
    TitleFontEditor = InsertPlotFontEditor(TabTitleText);
    // A start or end typed digit by digit would cross the other on the way
    // (an end of 100 passes 1): they take what is typed when left.
    PlotKeepSpinEdits(this, {.WhenLeft = {EStart, EEnd}});
}

// Found through the current axis and not stored, so it is null whenever TheAxis is null, or when
// the axis belongs to a panel that is no TCustomChart. Code that clears TheAxis must fetch the
// chart first, as BDeleteClick does.
TCustomChart* TFormPlotAxis::Chart() const {
    return TheAxis ? dynamic_cast<TCustomChart*>(TheAxis->ParentChart()) : nullptr;
}

void TFormPlotAxis::FormShow(TObject*) {
    // An axis given to the constructor wins. Otherwise the element being edited is used if it is
    // an axis, and if it is a chart panel the page starts with its left axis.
    if (!TheAxis) {
        if (auto* axis = PlotPageElement<TChartAxis>(this)) TheAxis = axis;
        else if (auto* chart = PlotPageElement<TCustomAxisPanel>(this)) TheAxis = chart->LeftAxis();
    }
    // With neither an axis nor a chart there is nothing to show, and the page stays in its loading
    // state.
    if (!TheAxis) return;
    TCustomAxisPanel* chart = TheAxis->ParentChart();
    PlotAddAxes(chart, LBAxes->Items(), true);
    // Must come before PageAxisChange, which reads the selected line to decide whether the axis is
    // a custom one.
    SetAxisIndex();
    // Raised before the two boxes below are set, because their handlers test this flag and would
    // otherwise write the value back to the chart.
    FLoading = true;
    // These two settings belong to all axes of the chart, so they are loaded once here and not on
    // each change of axis or tab.
    if (chart) {
        CBShow->SetChecked(chart->Axes()->Visible());
        CBAxisBeh->SetChecked(chart->Axes()->Behind());
    }
    PageAxis->SetActivePage(TabScales);
    PageLabels->SetActivePage(TabLabelsStyle);
    PageTitle->SetActivePage(TabTitleStyle);
    // Called directly so that the Scales tab is filled whether or not selecting it raised a change
    // event.
    PageAxisChange(this);
}

// The reverse of ChooseAxis: it finds the list line for TheAxis. For custom axes the index in the
// chart's axis collection is the line number, as both begin at 6.
void TFormPlotAxis::SetAxisIndex() {
    TCustomAxisPanel* chart = TheAxis->ParentChart();
    // Minus one selects no line, which is the result for an axis without a chart.
    int index = -1;
    if (chart) {
        if (TheAxis == chart->LeftAxis()) index = 0;
        else if (TheAxis == chart->RightAxis()) index = 1;
        else if (TheAxis == chart->TopAxis()) index = 2;
        else if (TheAxis == chart->BottomAxis()) index = 3;
        else if (TheAxis == chart->DepthAxis()) index = 4;
        else if (TheAxis == chart->DepthTopAxis()) index = 5;
        else index = chart->Axes()->IndexOf(TheAxis);
    }
    LBAxes->SetItemIndex(index);
}

void TFormPlotAxis::PageAxisChanging(TObject*, bool&) { FLoading = true; }

// The central refresh, called after a change of tab or axis. It fills only the active tab, so the
// others may hold values of an earlier axis until they are opened and this runs again.
void TFormPlotAxis::PageAxisChange(TObject*) {
    if (!TheAxis) {
        // PageAxisChanging has raised the flag before a tab switch, so it is lowered again even
        // when there is no axis to load.
        FLoading = false;
        return;
    }
    FLoading = true;
    // All six pen buttons are linked again, also those on hidden tabs, so none goes on editing a
    // pen of the axis shown before.
    BAxisGrid->LinkPen(TheAxis->Grid());
    BTickMinor->LinkPen(TheAxis->MinorTicks());
    BTickInner->LinkPen(TheAxis->TicksInner());
    BTickPen->LinkPen(TheAxis->Ticks());
    BAxisPen->LinkPen(TheAxis->Axis());
    BMinorGrid->LinkPen(TheAxis->MinorGrid());
    TTabSheet* page = PageAxis->ActivePage();
    if (page == TabScales) SetAxisScales();
    else if (page == TabTitle) FillTitle();
    else if (page == TabLabels) FillLabels();
    else if (page == TabTicks) FillTicks();
    else if (page == TabMinor) FillMinor();
    else if (page == TabPosition) FillPosition();
    // Relies on the list selection already matching TheAxis.
    BDelete->SetEnabled(LBAxes->ItemIndex() >= StandardAxes);
    CBVisible->SetChecked(TheAxis->Visible());
    CBLabelAlign->SetChecked(TheAxis->LabelsAlign() == alDefault);
    // The alignment choice is offered only for vertical axes that are not depth axes.
    // CBHorizAxisClick repeats this condition when the direction changes.
    CBLabelAlign->SetEnabled(!TheAxis->Horizontal() && !IsDepthAxis(TheAxis));
    // From here on the handlers treat changes as the user's own.
    FLoading = false;
}

// Besides filling the tab, this is called after edits that change several values at once, such as
// switching to automatic limits. FLoading is then already lowered, so it needs FRefreshing to
// silence the handlers.
void TFormPlotAxis::SetAxisScales() {
    if (!TheAxis) return;
    // The former value is put back at the end instead of false, so a caller that had already
    // raised the flag keeps it raised.
    const bool refreshing = FRefreshing;
    FRefreshing = true;
    const bool dateTime = TheAxis->IsDateTime();
    LAxisIncre->SetCaption(GetIncrementText(this, TheAxis->Increment(), dateTime, TheAxis->ExactDateTime(),
                                            TheAxis->AxisValuesFormat()));
    LAxisMin->SetCaption(AxisValueText(TheAxis, TheAxis->Minimum()));
    LAxisMax->SetCaption(AxisValueText(TheAxis, TheAxis->Maximum()));
    CBAutomatic->SetChecked(TheAxis->Automatic());
    CBAutoMax->SetChecked(TheAxis->AutomaticMaximum());
    CBAutoMin->SetChecked(TheAxis->AutomaticMinimum());
    UDMinOff->SetPosition(TheAxis->MinimumOffset());
    UDMaxOff->SetPosition(TheAxis->MaximumOffset());
    CBLogarithmic->SetChecked(TheAxis->Logarithmic());
    CBLogarithmic->SetEnabled(!IsDepthAxis(TheAxis));
    // An exact comparison works because LogEClick stores std::exp(1.0) itself and not the rounded
    // text.
    LogE->SetChecked(TheAxis->LogarithmicBase() == std::exp(1.0));
    ELogBase->SetText(FloatToStr(TheAxis->LogarithmicBase()));
    // Has to follow the lines that set CBLogarithmic, since it reads both its check mark and its
    // enabled state.
    EnableLogBaseControls();
    CBInverted->SetChecked(TheAxis->Inverted());
    CBVisible->SetChecked(TheAxis->Visible());
    FRefreshing = refreshing;
}

void TFormPlotAxis::EnableLogBaseControls() {
    // The enabled state counts too: a depth axis has the logarithmic box disabled, so its base
    // fields stay disabled even if the box were checked.
    const bool enable = CBLogarithmic->Checked() && CBLogarithmic->Enabled();
    ELogBase->SetEnabled(enable);
    LogE->SetEnabled(enable);
}

void TFormPlotAxis::FillTitle() {
    TChartAxisTitle* title = TheAxis->Title();
    ETitle->SetText(title->Caption());
    // Numbers go in through the up-down, not the edit, and the change handlers read the same
    // Position back.
    UDTitleAngle->SetPosition(title->Angle());
    UDTitleSize->SetPosition(TheAxis->TitleSize());
    CBTitleVisible->SetChecked(title->Visible());
    if (TitleFontEditor) TitleFontEditor->RefreshControls(title->Font());
}

// Loads the label settings and rebuilds the format list for the kind of axis, then makes sure the
// format in force is in that list and selected.
void TFormPlotAxis::FillLabels() {
    CBLabels->SetChecked(TheAxis->Labels());
    CBMultiline->SetChecked(TheAxis->LabelsMultiLine());
    CBOnAxis->SetChecked(TheAxis->LabelsOnAxis());
    CBRoundFirst->SetChecked(TheAxis->RoundFirstLabel());
    CBAlternate->SetChecked(TheAxis->LabelsAlternate());
    UDLabelsSize->SetPosition(TheAxis->LabelsSize());
    UDLabelsAngle->SetPosition(TheAxis->LabelsAngle());
    UDSepar->SetPosition(TheAxis->LabelsSeparation());
    CBLabelStyle->SetItemIndex(TheAxis->LabelStyle());
    CBExpo->SetChecked(TheAxis->LabelsExponent());

    TStrings* items = CBFormat->Items();
    items->Clear();
    AnsiString current;
    if (TheAxis->IsDateTime()) {
        const double range = TheAxis->Maximum() - TheAxis->Minimum();
        // Over more than one day the dates matter, otherwise the times. A range of 0.5 lists time
        // formats, and so does a range of exactly 1.
        if (range > 1) {
            items->Add(ShortDateFormat);
            items->Add(LongDateFormat);
            for (const char* f : {"yyyy-mm-dd", "mm-dd-yyyy", "dd-mm-yyyy", "ddd", "dddd", "mmm", "mmmm"})
                items->Add(f);
        } else {
            items->Add(ShortTimeFormat);
            items->Add(LongTimeFormat);
            for (const char* f : {"hh:nn", "hh:nn:ss", "hh:nn:ss.zzz"}) items->Add(f);
        }
        LabelAxisFormat->SetCaption(PlotMsg_DateTimeFormat);
        current = TheAxis->DateTimeFormat();
        // An empty format means the axis chooses for itself, so the field shows the default for
        // this range. Nothing is written to the axis.
        if (current.IsEmpty()) current = DateTimeDefaultFormat(range);
    } else {
        AddDefaultValueFormats(items);
        LabelAxisFormat->SetCaption(PlotMsg_ValuesFormat);
        current = TheAxis->AxisValuesFormat();
        if (current.IsEmpty()) current = PlotMsg_DefValueFormat;
        // Number formats are kept in a stored form and shown in the local one. ApplyFormat
        // converts the other way, and the two must stay a pair.
        current = StoredToLocalFormat(current);
    }
    // A format the user typed or the chart was loaded with may not be among the standard ones. It
    // is added, so the index looked up next exists.
    if (items->IndexOf(current) < 0) items->Add(current);
    CBFormat->SetItemIndex(items->IndexOf(current));
    CBFormat->SetText(current);
    if (LabelsFontEditor) LabelsFontEditor->RefreshControls(TheAxis->LabelsFont());
}

void TFormPlotAxis::FillTicks() {
    UDAxisTickLength->SetPosition(TheAxis->TickLength());
    UDInnerTicksLength->SetPosition(TheAxis->TickInnerLength());
    CBTickOnLabels->SetChecked(TheAxis->TickOnLabelsOnly());
    CBGridCentered->SetChecked(TheAxis->Grid()->Centered());
    // The up-down holds whole numbers, so 33.6 shows as 34. The axis keeps 33.6 until the user
    // changes the field, because the handler does not write while the page is loading.
    UDGridZ->SetPosition(static_cast<int>(std::lround(TheAxis->Grid()->ZPosition())));
}

void TFormPlotAxis::FillMinor() {
    UDAxisMinorTickLen->SetPosition(TheAxis->MinorTickLength());
    UDMinorCount->SetPosition(TheAxis->MinorTickCount());
}

void TFormPlotAxis::FillPosition() {
    // Rounded for display only, like the other positions here: 12.4 shows as 12 and stays 12.4 in
    // the axis until edited.
    UDPos->SetPosition(static_cast<int>(std::lround(TheAxis->PositionPercent())));
    UDStart->SetPosition(static_cast<int>(std::lround(TheAxis->StartPosition())));
    UDEnd->SetPosition(static_cast<int>(std::lround(TheAxis->EndPosition())));
    UDZ->SetPosition(static_cast<int>(std::lround(TheAxis->ZPosition())));
    CBPosUnits->SetItemIndex(TheAxis->PositionUnits());
    CBOtherSide->SetChecked(TheAxis->OtherSide());
    CBHorizAxis->SetChecked(TheAxis->Horizontal());
    // The side and the direction of the six standard axes are fixed, so these boxes are open only
    // for custom axes.
    const bool custom = LBAxes->ItemIndex() >= StandardAxes;
    CBOtherSide->SetEnabled(custom);
    CBHorizAxis->SetEnabled(custom);
}

// --- the axis list

void TFormPlotAxis::ChooseAxis(int Index) { ChooseAxis(Chart(), Index); }

// Takes the chart as an argument because Chart() depends on TheAxis, which is null just after a
// deletion. A negative index, meaning no selection, leaves the page as it is.
void TFormPlotAxis::ChooseAxis(TCustomChart* chart, int Index) {
    if (!chart || Index < 0) return;
    switch (Index) {
        case 0: TheAxis = chart->LeftAxis(); break;
        case 1: TheAxis = chart->RightAxis(); break;
        case 2: TheAxis = chart->TopAxis(); break;
        case 3: TheAxis = chart->BottomAxis(); break;
        case 4: TheAxis = chart->DepthAxis(); break;
        case 5: TheAxis = chart->DepthTopAxis(); break;
        default:
            // An index past the end of the axis collection keeps the current axis, and the page is
            // merely reloaded.
            if (Index < chart->Axes()->Count()) TheAxis = chart->Axes()->Get(Index);
            break;
    }
    FLoading = true;
    PageAxisChange(this);
}

void TFormPlotAxis::LBAxesClick(TObject*) { ChooseAxis(LBAxes->ItemIndex()); }

void TFormPlotAxis::BAddClick(TObject*) {
    TCustomChart* chart = Chart();
    if (!chart) return;
    // Nothing here adds the axis to a collection: handing the panel to the constructor has to do
    // that, as the list and its selection are rebuilt from the chart's axes right after.
    TheAxis = new TChartAxis(static_cast<TCustomAxisPanel*>(chart));
    PlotAddAxes(chart, LBAxes->Items(), true);
    SetAxisIndex();
    FLoading = true;
    PageAxisChange(this);
}

// Detaches the series, deletes the axis, rebuilds the list and moves to the line above. The order
// matters, because the chart can no longer be reached through TheAxis once that is cleared.
void TFormPlotAxis::BDeleteClick(TObject*) {
    TCustomChart* chart = Chart();
    const int index = LBAxes->ItemIndex();
    // Refuses the six standard axes even if the button were enabled.
    if (!chart || index < StandardAxes || !TheAxis) return;
    // Series drawn on the axis go back to the standard axes before it goes,
    // so none keeps a reference to the freed axis.
    TChartAxis* axis = TheAxis;
    // The horizontal and vertical links are tested separately, as a series may use custom axes for
    // both and only the one being deleted may be dropped.
    for (int t = 0; t < chart->SeriesCount(); ++t) {
        TChartSeries* s = chart->Series(t);
        if (s->CustomHorizAxis() == axis) {
            s->SetHorizAxis(aBottomAxis);
            s->SetCustomHorizAxis(nullptr);
        }
        if (s->CustomVertAxis() == axis) {
            s->SetVertAxis(aLeftAxis);
            s->SetCustomVertAxis(nullptr);
        }
    }
    // Cleared before the delete, so no code reached from it finds a dying axis here. Chart()
    // returns null from now on, and the local chart is used instead.
    TheAxis = nullptr;
    delete axis;
    LBAxes->Items()->Delete(index);
    // The lines after it are renumbered: the names follow the axis indexes.
    PlotAddAxes(chart, LBAxes->Items(), true);
    LBAxes->SetItemIndex(index - 1);
    // Also links the pen buttons to the newly chosen axis, replacing the links to pens of the
    // deleted one.
    ChooseAxis(chart, index - 1);
    chart->Invalidate();
}

void TFormPlotAxis::CBShowClick(TObject*) {
    // Tests FLoading itself, since the setting belongs to the chart and not to the axis being
    // edited.
    if (FLoading || !Chart()) return;
    Chart()->Axes()->SetVisible(CBShow->Checked());
}

void TFormPlotAxis::CBAxisBehClick(TObject*) {
    if (FLoading || !Chart()) return;
    Chart()->Axes()->SetBehind(CBAxisBeh->Checked());
}

// --- Scales

void TFormPlotAxis::CBVisibleClick(TObject*) {
    if (CanChange() && !FRefreshing) TheAxis->SetVisible(CBVisible->Checked());
}

void TFormPlotAxis::CBAutomaticClick(TObject*) {
    if (!CanChange() || FRefreshing) return;
    // Switching on recalculates the limits from the data at once. Switching off also fixes both
    // ends, so neither goes on adjusting by itself.
    TheAxis->SetAutomatic(CBAutomatic->Checked());
    if (TheAxis->Automatic()) TheAxis->AdjustMaxMin();
    else {
        TheAxis->SetAutomaticMaximum(false);
        TheAxis->SetAutomaticMinimum(false);
    }
    // The limits and the two Auto boxes may have changed along with this box, so the whole tab is
    // read again.
    SetAxisScales();
}

void TFormPlotAxis::CBAutoMaxMinClick(TObject* Sender) {
    if (!TheAxis || FRefreshing || FLoading) return;
    // Any sender other than the minimum box is taken to be the maximum box.
    if (Sender == CBAutoMin) TheAxis->SetAutomaticMinimum(CBAutoMin->Checked());
    else TheAxis->SetAutomaticMaximum(CBAutoMax->Checked());
    TheAxis->AdjustMaxMin();
    SetAxisScales();
}

void TFormPlotAxis::CBLogarithmicClick(TObject*) {
    if (!CanChange() || FRefreshing) return;
    // The destructor runs on both ways out. After an error it runs when the catch block has
    // already unchecked the box, so the base fields end up disabled.
    struct TReEnable {
        TFormPlotAxis* Page;
        ~TReEnable() { Page->EnableLogBaseControls(); }
    } reEnable{this};
    try {
        TheAxis->SetLogarithmic(CBLogarithmic->Checked());
    } catch (...) {
        // A scale that cannot be logarithmic is switched off, and the error
        // still reaches the caller.
        TheAxis->SetLogarithmic(false);
        // Keeps the unchecking from coming back into this handler as a new change.
        FRefreshing = true;
        CBLogarithmic->SetChecked(false);
        FRefreshing = false;
        throw;
    }
}

void TFormPlotAxis::CBInvertedClick(TObject*) {
    if (CanChange() && !FRefreshing) TheAxis->SetInverted(CBInverted->Checked());
}

// Copies the increment into a modal dialog and takes it back only on OK, so cancelling leaves the
// axis as it was.
void TFormPlotAxis::BIncreClick(TObject*) {
    if (!TheAxis) return;
    std::unique_ptr<TAxisIncrement> dialog(NewForm<TAxisIncrement>(this));
    TCustomChart* chart = Chart();
    // The title stays without an axis name if the axis is not on a TCustomChart.
    dialog->SetCaption(Format(PlotMsg_DesiredIncrement, chart ? chart->AxisTitleOrName(TheAxis) : AnsiString()));
    dialog->IsDateTime = TheAxis->IsDateTime();
    dialog->IsExact = TheAxis->ExactDateTime();
    dialog->Increment = TheAxis->Increment();
    dialog->IStep = FindDateTimeStep(TheAxis->Increment());
    PlotTranslateControl(dialog.get());
    if (dialog->ShowModal() == mrOk) {
        // Increment and exactness are stored together, since GetIncrementText needs both to choose
        // the caption that SetAxisScales shows next.
        TheAxis->SetIncrement(dialog->Increment);
        TheAxis->SetExactDateTime(dialog->IsExact);
        SetAxisScales();
    }
}

void TFormPlotAxis::ELogBaseChange(TObject*) {
    if (!CanChange() || FRefreshing) return;
    double value = 0;
    // Text that is no number, such as an empty field, stands for the base already in force, so
    // half-typed input does not alter the scale.
    if (!TryStrToFloat(ELogBase->Text(), value)) value = TheAxis->LogarithmicBase();
    // No logarithm has base 0 or 1. Typing 10 passes through 1 on the way: the old base then stays
    // in force until the second digit arrives.
    if (value == 1 || value == 0) return;
    TheAxis->SetLogarithmicBase(value);
    // Only the exact value of e checks the box; a typed 2.71828 is stored as an ordinary base and
    // leaves it unchecked.
    const bool isE = TheAxis->LogarithmicBase() == std::exp(1.0);
    FRefreshing = true;
    LogE->SetChecked(isE);
    FRefreshing = false;
    // With base e already in force the box has nothing left to do, so it is disabled until another
    // base is typed.
    LogE->SetEnabled(!isE);
}

void TFormPlotAxis::LogEClick(TObject*) {
    if (!CanChange() || FRefreshing) return;
    // The text holds 15 digits; the base takes e itself, so it reads as e.
    // A click on a box already checked (base e) unchecks it: it is checked
    // again, as the base it stands for.
    FRefreshing = true;
    // Raising FRefreshing first makes ELogBaseChange ignore this rounded text, which would
    // otherwise be stored as the base.
    ELogBase->SetText(FloatToStr(std::exp(1.0)));
    LogE->SetChecked(true);
    FRefreshing = false;
    TheAxis->SetLogarithmicBase(std::exp(1.0));
    LogE->SetEnabled(false);
}

// Serves both limits. AutoBox and IsMax must name the same end, as the two callers below do; a
// mismatch would set one limit and release the other.
void TFormPlotAxis::EditAxisMaxMin(const AnsiString& Word, TCheckBox* AutoBox, bool IsMax) {
    if (!TheAxis) return;
    std::unique_ptr<TAxisMaxMin> dialog(NewForm<TAxisMaxMin>(this));
    TCustomChart* chart = Chart();
    dialog->SetCaption(Word + " " + (chart ? chart->AxisTitleOrName(TheAxis) : AnsiString()));
    dialog->IsDateTime = TheAxis->IsDateTime();
    dialog->MaxMin = IsMax ? TheAxis->Maximum() : TheAxis->Minimum();
    PlotTranslateControl(dialog.get());
    if (dialog->ShowModal() == mrOk) {
        if (IsMax) TheAxis->SetMaximum(dialog->MaxMin);
        else TheAxis->SetMinimum(dialog->MaxMin);
        // Unchecking the box raises its click while FRefreshing is down, so CBAutoMaxMinClick
        // turns the automatic limit off for this end. Otherwise a later adjustment could replace
        // the value just entered.
        AutoBox->SetChecked(false);
        SetAxisScales();
    }
}

void TFormPlotAxis::BAxisMinClick(TObject*) { EditAxisMaxMin(PlotMsg_Minimum, CBAutoMin, false); }
void TFormPlotAxis::BAxisMaxClick(TObject*) { EditAxisMaxMin(PlotMsg_Maximum, CBAutoMax, true); }

void TFormPlotAxis::EMinOffChange(TObject*) {
    // Reads the up-down and not the text, so the offset is a whole number within the range given
    // in the constructor.
    if (CanChange() && !FRefreshing) TheAxis->SetMinimumOffset(UDMinOff->Position());
}
void TFormPlotAxis::EMaxOffChange(TObject*) {
    if (CanChange() && !FRefreshing) TheAxis->SetMaximumOffset(UDMaxOff->Position());
}

// --- Title

void TFormPlotAxis::ETitleChange(TObject*) {
    // Runs on each change of the text, so the chart follows while the title is being typed.
    if (CanChange()) TheAxis->Title()->SetCaption(ETitle->Text());
}
void TFormPlotAxis::SETitleAngleChange(TObject*) {
    if (CanChange()) TheAxis->Title()->SetAngle(UDTitleAngle->Position());
}
void TFormPlotAxis::SETitleSizeChange(TObject*) {
    if (CanChange()) TheAxis->SetTitleSize(UDTitleSize->Position());
}
void TFormPlotAxis::CBTitleVisibleClick(TObject*) {
    if (CanChange()) TheAxis->Title()->SetVisible(CBTitleVisible->Checked());
}

// --- Labels

void TFormPlotAxis::CBLabelsClick(TObject*) {
    if (CanChange()) TheAxis->SetLabels(CBLabels->Checked());
}
void TFormPlotAxis::CBMultilineClick(TObject*) {
    if (CanChange()) TheAxis->SetLabelsMultiLine(CBMultiline->Checked());
}
void TFormPlotAxis::CBOnAxisClick(TObject*) {
    if (CanChange()) TheAxis->SetLabelsOnAxis(CBOnAxis->Checked());
}
void TFormPlotAxis::CBRoundFirstClick(TObject*) {
    if (CanChange()) TheAxis->SetRoundFirstLabel(CBRoundFirst->Checked());
}
void TFormPlotAxis::CBAlternateClick(TObject*) {
    if (CanChange()) TheAxis->SetLabelsAlternate(CBAlternate->Checked());
}
void TFormPlotAxis::SELabelsSizeChange(TObject*) {
    if (CanChange()) TheAxis->SetLabelsSize(UDLabelsSize->Position());
}
void TFormPlotAxis::SELabelsAngleChange(TObject*) {
    if (CanChange()) TheAxis->SetLabelsAngle(UDLabelsAngle->Position());
}
void TFormPlotAxis::SESeparChange(TObject*) {
    if (CanChange()) TheAxis->SetLabelsSeparation(UDSepar->Position());
}
void TFormPlotAxis::CBLabelStyleChange(TObject*) {
    // With nothing selected the index is -1, which must not be cast to a label style.
    if (CanChange() && CBLabelStyle->ItemIndex() >= 0)
        TheAxis->SetLabelStyle(static_cast<TAxisLabelStyle>(CBLabelStyle->ItemIndex()));
}

// Date-time formats are stored as typed. Number formats go through the conversion that FillLabels
// undoes when it shows them. Callers must make sure that TheAxis is set.
void TFormPlotAxis::ApplyFormat(const AnsiString& Text) {
    if (TheAxis->IsDateTime()) TheAxis->SetDateTimeFormat(Text);
    else TheAxis->SetAxisValuesFormat(LocalToStoredFormat(Text));
}

void TFormPlotAxis::CBFormatChange(TObject*) {
    if (CanChange()) ApplyFormat(CBFormat->Text());
}

void TFormPlotAxis::CBExpoClick(TObject*) {
    if (CanChange()) TheAxis->SetLabelsExponent(CBExpo->Checked());
}
void TFormPlotAxis::CBLabelAlignClick(TObject*) {
    // The box knows only two states: unchecking stores alOpposite, while PageAxisChange shows any
    // alignment other than alDefault as unchecked.
    if (CanChange()) TheAxis->SetLabelsAlign(CBLabelAlign->Checked() ? alDefault : alOpposite);
}

void TFormPlotAxis::Button1Click(TObject*) {
    if (!TheAxis) return;
    const AnsiString text = TFormatEditor::Change(this, CBFormat->Text(), TheAxis->IsDateTime());
    CBFormat->SetText(text);
    // Stored explicitly, so the axis gets the format whether or not setting the text raised the
    // combo's change event.
    ApplyFormat(text);
}

// --- Ticks and Minor

void TFormPlotAxis::SEAxisTickLengthChange(TObject*) {
    if (CanChange()) TheAxis->SetTickLength(UDAxisTickLength->Position());
}
void TFormPlotAxis::SEInnerTicksLengthChange(TObject*) {
    if (CanChange()) TheAxis->SetTickInnerLength(UDInnerTicksLength->Position());
}
void TFormPlotAxis::CBTickOnLabelsClick(TObject*) {
    if (CanChange()) TheAxis->SetTickOnLabelsOnly(CBTickOnLabels->Checked());
}
void TFormPlotAxis::CBGridCenteredClick(TObject*) {
    if (CanChange()) TheAxis->Grid()->SetCentered(CBGridCentered->Checked());
}
void TFormPlotAxis::Edit2Change(TObject*) {
    if (CanChange()) TheAxis->Grid()->SetZ(UDGridZ->Position());
}
void TFormPlotAxis::SEAxisMinorTickLenChange(TObject*) {
    if (CanChange()) TheAxis->SetMinorTickLength(UDAxisMinorTickLen->Position());
}
void TFormPlotAxis::SEMinorCountChange(TObject*) {
    if (CanChange()) TheAxis->SetMinorTickCount(UDMinorCount->Position());
}

// --- Position

void TFormPlotAxis::EPosChange(TObject*) {
    if (CanChange()) TheAxis->SetPositionPercent(UDPos->Position());
}

// Keeps the start strictly below the end. With a start of 20 and an end of 60, entering 59 is
// stored, while entering 60 puts the field back to 20 and leaves the axis alone.
void TFormPlotAxis::EStartChange(TObject*) {
    if (!CanChange()) return;
    if (UDStart->Position() >= TheAxis->EndPosition())
        UDStart->SetPosition(static_cast<int>(std::lround(TheAxis->StartPosition())));
    else
        TheAxis->SetStartPosition(UDStart->Position());
}

// The mirror of EStartChange: with a start of 20 an end of 21 is accepted, and an end of 20 puts
// back the former end.
void TFormPlotAxis::EEndChange(TObject*) {
    if (!CanChange()) return;
    if (UDEnd->Position() <= TheAxis->StartPosition())
        UDEnd->SetPosition(static_cast<int>(std::lround(TheAxis->EndPosition())));
    else
        TheAxis->SetEndPosition(UDEnd->Position());
}

void TFormPlotAxis::Edit1Change(TObject*) {
    if (CanChange()) TheAxis->SetZPosition(UDZ->Position());
}

void TFormPlotAxis::CBPosUnitsChange(TObject*) {
    // The same guard as for the label style: no selection gives -1, which is no unit.
    if (CanChange() && CBPosUnits->ItemIndex() >= 0)
        TheAxis->SetPosUnits(static_cast<TPlotUnits>(CBPosUnits->ItemIndex()));
}

void TFormPlotAxis::CBOtherSideClick(TObject*) {
    if (CanChange()) TheAxis->SetOtherSide(CBOtherSide->Checked());
}

void TFormPlotAxis::CBHorizAxisClick(TObject*) {
    if (!CanChange()) return;
    TheAxis->SetHorizontal(CBHorizAxis->Checked());
    // Label alignment depends on the direction, so the box on the Labels tab is updated at once
    // and need not wait for the next tab change.
    CBLabelAlign->SetEnabled(!TheAxis->Horizontal() && !IsDepthAxis(TheAxis));
    // Optional callback, called after the axis has its new direction, so a listener reads the
    // updated state.
    if (OnChangeHorizontal) OnChangeHorizontal(TheAxis);
}
