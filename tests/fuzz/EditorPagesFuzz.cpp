// Fuzz target of the editor pages of every registered series, function and
// tool type. The input picks a type and a number of points, then gives the
// published properties of the element their values (periods of 0, negative
// sizes, NaN and infinite numbers, out-of-range enumeration values, which the
// setter refuses as a chart file's reader does, empty and large series);
// the element's page is found by the name its class gives, embedded as the
// series, function or tools page embeds it, each of its controls is changed
// once, and a function page is applied. Types whose page is not linked in are
// skipped. Dialogs answer at once. No crash, no hang.
#include "chart/engine/Chart.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotFunctions.h"
#include "chart/engine/PlotProcs.h"
#include "chart/editors/toolpages/PlotToolPageKit.h"
#include "chart/editors/editor/PlotUnits.h"
#include "chart/series/CandleCh.h"
#include "chart/editors/editor/PlotEdiSeri.h"
#include "controls/KwCommon.h"
#include "chart/editors/editor/PlotFuncEdit.h"
#include "chart/editors/functionpages/PlotFuncPageSupport.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotSeries.h"
#include "platform/rtl/Classes.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/stdctrls/StdScrollBar.h"
#include "platform/win/DialogService.h"
#include "platform/win/Forms.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The input as a stream of choices; 0 once it is used up.
class TChoices {
public:
    // Keeps only a pointer to the bytes, so the buffer must outlive the object; here it is the
    // input of the current run.
    TChoices(const std::uint8_t* Data, std::size_t Size) : FData(Data), FSize(Size) {}
    // Gives 0 to 255, and 0 without end after the last byte. A short input therefore still
    // finishes: later properties are left alone and later dialogs are cancelled.
    int Next() { return FPos < FSize ? FData[FPos++] : 0; }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
};

// Points to a local of the run in progress and is null between runs. Code that asks for a choice
// outside that span gets 0.
TChoices* gChoices = nullptr;
int Choice() { return gChoices ? gChoices->Next() : 0; }

// Every dialog answers at once: boxes and forms with the input's choice of
// answer, colours with a colour from the input, everything else cancelled.
class TQuickDialogs : public TDialogService {
public:
    // One byte picks the answer by its remainder: 6 % 4 = 2 gives mrNo, and used-up input gives
    // mrCancel.
    TModalResult MessageBox(const TMessageBoxRequest&) override {
        static const TModalResult answers[] = {mrCancel, mrYes, mrNo, mrOk};
        return answers[Choice() % 4];
    }
    bool InputQuery(TInputQueryRequest&) override { return false; }
    bool FileDialog(TFileDialogRequest&) override { return false; }
    bool ColorDialog(TColorRequest& Request) override {
        // The factor spreads one byte over the three colour bytes: 16 gives 0x102030. The colour
        // is written even when the next byte, which is the answer, turns out even and the dialog
        // counts as cancelled.
        Request.Color = static_cast<TColor>(Choice() * 0x010203);
        return Choice() & 1;
    }
    bool FontDialog(TFontRequest&) override { return false; }
    bool PrintDialog(TPrintRequest&) override { return false; }
    bool PrinterSetupDialog(TPrinterSetupRequest&) override { return false; }
    bool Help(const THelpRequest&) override { return false; }
    bool OpenUrl(const TOpenUrlRequest&) override { return false; }
    int SendMail(const TMailRequest&) override { return 1; }
    TModalFormAnswer ShowModal(const TModalFormRequest&) override {
        TModalFormAnswer answer;
        answer.Scripted = true;
        // An odd byte accepts the form, an even one or the end of the input cancels it.
        answer.Result = Choice() & 1 ? mrOk : mrCancel;
        return answer;
    }
};

// Forgets the components it watches when they are freed.
class TWatch : public TComponent {
    KW_CLASS(TWatch, TComponent)
public:
    // Has no owner because it lives on the stack of a run; an owner would try to delete it.
    TWatch() : TComponent(nullptr) {}
    // Takes null, so a caller can pass on whatever a failed creation left behind. FreeNotification
    // makes the component report its destruction to Notification below.
    void Watch(TComponent* C) {
        if (C) C->FreeNotification(this);
    }
    // Compares addresses and never follows C, so it may be asked about a pointer whose object is
    // already freed. Null counts as not alive; a component that was never watched counts as alive,
    // so Watch has to come first.
    bool Alive(TComponent* C) const { return C && std::find(FGone.begin(), FGone.end(), C) == FGone.end(); }
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove) FGone.push_back(AComponent);
    }

private:
    std::vector<TComponent*> FGone;
};
KW_IMPLEMENT_CLASS(TWatch)
void TWatch::DescribeClass(TClassBuilder<TWatch>&) {}

// Sixteen entries, picked by a byte's remainder: 13 gives NaN and 14 infinity. SetProperties skips
// byte 0, so there the first entry is reached by 16, 32 and so on.
const double kNumbers[] = {0, 1, -1, 0.5, 2, 3, 10, -100, 1e300, -1e300, 1e-300, 255, 0.015,
                           std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
const Int64 kIntegers[] = {0, 1, -1, 2, 3, 4, 7, 10, 50, 100, -100, 255, 1000, -1000};
// Texts a user might leave in an edit box: half-typed numbers, a thousands separator, words, a
// whole number beyond 32 bits and an exponent beyond the range of double.
const char* const kTexts[] = {"", "-", "1e", "0", "1", "-5", "2.5", "1,000", "abc", "nan", "inf", "99999999999",
                              "0.2", "30000", " 7", "1e400"};

void SetProperties(TObject* Object, int Depth) {
    // Each property takes one byte in the order the class lists them, and a nested object takes
    // its own bytes right after the property that holds it. Adding or moving a published property
    // thus changes what a stored input means.
    for (const TPropInfo* p : Object->ClassType()->Properties()) {
        const int b = Choice();
        // Zero keeps the property's present value, so an input can change a few properties and
        // leave the rest at their defaults.
        if (b == 0) continue;
        // The try is inside the loop, so a setter that refuses its value costs only that property
        // and the walk goes on with the next.
        try {
            switch (p->Kind) {
            case tkInteger:
            case tkInt64:
                if (p->SetOrd) p->SetOrd(Object, kIntegers[b % std::size(kIntegers)]);
                break;
            case tkBool:
                if (p->SetOrd) p->SetOrd(Object, b & 1);
                break;
            case tkEnumeration:
                if (!p->SetOrd || !p->EnumType) break;
                // One remainder more than there are names stands for a bad value. With three
                // names, byte 4 sets value 0, byte 5 sets 1, and byte 3 or 7 goes to the unknown
                // name.
                if (b % (p->EnumType->Count() + 1) < p->EnumType->Count())
                    p->SetOrd(Object, b % (p->EnumType->Count() + 1));
                else
                    SetEnumProp(Object, p->Name, "xxUnknown");  // refused, as the reader refuses it
                break;
            case tkSet:
                // The limit of 63 keeps the shift below within a signed 64-bit number. The mask
                // then drops bits without a member: with three members it is 7, so byte 13 becomes
                // 5.
                if (p->SetOrd && p->EnumType && p->EnumType->Count() < 63)
                    p->SetOrd(Object, b & ((Int64{1} << p->EnumType->Count()) - 1));
                break;
            case tkFloat:
                if (p->SetFloat) p->SetFloat(Object, kNumbers[b % std::size(kNumbers)]);
                break;
            case tkString:
                if (p->SetStr && p->Name != "Name") p->SetStr(Object, kTexts[b % std::size(kTexts)]);
                break;
            case tkClass:
                // Goes at most two levels below the element, which ends the walk even if objects
                // refer to each other.
                if (Depth < 2 && p->GetObject) {
                    TObject* sub = p->GetObject(Object);
                    // Components reached through a property are passed over: they are objects in
                    // their own right, such as a linked series, and not parts of this one.
                    if (sub && !dynamic_cast<TComponent*>(sub)) SetProperties(sub, Depth + 1);
                }
                break;
            default: break;
            }
        } catch (const Exception&) {
        }
    }
}

bool Owns(TComponent* Owner, TComponent* C) {
    // Looks only at the owner's current list and compares addresses, so C may already be freed.
    // Owner itself must be alive.
    for (int i = 0; i < Owner->ComponentCount(); ++i)
        if (Owner->Components(i) == C) return true;
    return false;
}

// Changes every enabled control of the page once, as a user could.
void ChangeControls(TCustomForm* Page, TWatch& Watch) {
    // Works on a copy of the list, because a handler may add or free components and shift the
    // indexes. Controls made during the loop are not visited.
    std::vector<TComponent*> controls;
    for (int i = 0; i < Page->ComponentCount(); ++i) controls.push_back(Page->Components(i));
    for (TComponent* c : controls) {
        // The controls are not watched one by one, so being in the page's list is the proof that
        // one still exists. The page is checked first, since reading the list of a freed page
        // would crash.
        if (!Watch.Alive(Page) || !Owns(Page, c)) continue;
        auto* control = dynamic_cast<TControl*>(c);
        // Skipped controls use up no byte, so the byte a control gets depends on which ones before
        // it are enabled.
        if (!control || !control->Enabled()) continue;
        const int b = Choice();
        try {
            if (auto* ud = dynamic_cast<TCustomUpDown*>(c)) {
                // Reaches past both ends of typical ranges: byte 0 asks for Min - 100, byte 3 for
                // Min + 11, byte 255 for Min + 9335.
                ud->SetPosition(ud->Min() + b * 37 - 100);
            } else if (auto* edit = dynamic_cast<TCustomEdit*>(c)) {
                edit->SetText(kTexts[b % std::size(kTexts)]);
            } else if (auto* combo = dynamic_cast<TCustomComboBox*>(c)) {
                // Covers "nothing selected" too: with three items the result runs from -1 to 2,
                // and with an empty list it is always -1.
                combo->SetItemIndex(b % (combo->Items()->Count() + 1) - 1);
                // The handler is called explicitly, so the page reacts as it does to a user's
                // pick.
                if (combo->OnChange) combo->OnChange(combo);
            } else if (auto* group = dynamic_cast<TCustomRadioGroup*>(c)) {
                group->SetItemIndex(b % (group->Items()->Count() + 1) - 1);
            } else if (auto* check = dynamic_cast<TCheckBox*>(c)) {
                check->SetChecked(!check->Checked());
            } else if (auto* radio = dynamic_cast<TRadioButton*>(c)) {
                radio->SetChecked(true);
            } else if (auto* track = dynamic_cast<TTrackBar*>(c)) {
                track->SetPosition(b - 20);
            } else if (auto* scroll = dynamic_cast<TScrollBar*>(c)) {
                scroll->SetPosition(b - 20);
            } else if (auto* list = dynamic_cast<TCustomListBox*>(c)) {
                list->SetItemIndex(b % (list->Items()->Count() + 1) - 1);
                if (list->OnClick) list->OnClick(list);
            } else if (auto* pages = dynamic_cast<TPageControl*>(c)) {
                // The count is tested first because a remainder by zero is undefined.
                if (pages->PageCount() > 0) pages->SetActivePageIndex(b % pages->PageCount());
            } else if (auto* button = dynamic_cast<TButton*>(c)) {
                // A click may open a dialog, which TQuickDialogs answers, or free parts of the
                // page; the checks at the top of the loop catch the latter.
                if (b & 1 && button->Visible()) button->Click();
            }
        } catch (const Exception&) {
        }
    }
}

// The host and its panel are made once and serve every run; the clean-up at the end of a run
// spares only the panel.
TForm* gHost = nullptr;
TPanel* gPanel = nullptr;
std::vector<TClass> gClasses;

void Draw(TChart* Chart) {
    TBitmap bitmap;
    bitmap.SetSize(160, 120);
    // An exception from drawing is not a finding here; crashes and hangs are.
    try {
        Chart->Draw(bitmap.Canvas(), TRect(0, 0, 160, 120));
    } catch (const Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitApplication();
    Application->Initialize();
    // The units are initialized before the type lists are read further down, as the classes to
    // fuzz are taken from those lists.
    InitializeUnits({{"KwCommon", &InitKwCommon, nullptr}});
    InitializePlotUnits();
    // The pages' own controls are fuzzed, not the dialogs their buttons open.
    PlotToolPagePointerDialog = nullptr;
    PlotToolPageLegendDialog = nullptr;
    // Static, so the address given to the dialog service stays valid after this function returns.
    static TQuickDialogs dialogs;
    SetDialogService(&dialogs);
    gHost = new TForm(nullptr);
    gHost->SetBounds(0, 0, 480, 360);
    gPanel = new TPanel(gHost);
    gPanel->SetParent(gHost);
    gPanel->SetBounds(0, 0, 460, 340);
    gHost->Show();
    for (int i = 0; i < PlotSeriesTypes->Count(); ++i) {
        const TPlotSeriesType* t = PlotSeriesTypes->Get(i);
        TClass c = t->FunctionClass ? t->FunctionClass : t->SeriesClass;
        // Several gallery entries may share a class; each is kept once, so that none is picked
        // more often than the others.
        if (c && std::find(gClasses.begin(), gClasses.end(), c) == gClasses.end()) gClasses.push_back(c);
    }
    for (int i = 0; i < PlotToolTypes->Count(); ++i) gClasses.push_back(PlotToolTypes->Get(i));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Two bytes choose the type and the number of points, so fewer cannot start a run. The test
    // for an empty class list also protects the remainder below.
    if (size < 2 || size > 4096 || gClasses.empty()) return 0;
    TChoices choices(data + 2, size - 2);
    gChoices = &choices;
    TClass cls = gClasses[data[0] % gClasses.size()];
    static const int kPoints[] = {0, 1, 2, 5, 30, 1500};
    const int points = kPoints[data[1] % std::size(kPoints)];

    // Declared before the components and destroyed after the deletes below, so it hears of every
    // watched one that goes.
    TWatch watch;
    auto* chart = new TChart(gHost);
    chart->SetParent(gHost);
    chart->SetBounds(0, 0, 160, 120);
    watch.Watch(chart);
    // An open-high-low-close source, which every function accepts.
    auto* source = new TCandleSeries(gHost);
    chart->AddSeries(source);
    source->FillSampleValues(points);
    watch.Watch(source);
    // For a function, series is the line series that carries it; for a series type both pointers
    // are the same object; for a tool, series stays null.
    TComponent* element = nullptr;
    TChartSeries* series = nullptr;
    TCustomForm* owner = nullptr;
    try {
        if (cls->InheritsFrom(TPlotFunction::StaticClass())) {
            series = new TLineSeries(gHost);
            chart->AddSeries(series);
            auto* function = static_cast<TPlotFunction*>(cls->CreateComponent(gHost));
            series->SetFunction(function);
            series->SetDataSource(source);
            element = function;
        } else if (cls->InheritsFrom(TChartSeries::StaticClass())) {
            series = static_cast<TChartSeries*>(cls->CreateComponent(gHost));
            chart->AddSeries(series);
            series->FillSampleValues(points);
            element = series;
        } else if (cls->InheritsFrom(TPlotCustomTool::StaticClass())) {
            auto* tool = static_cast<TPlotCustomTool*>(cls->CreateComponent(gHost));
            chart->Tools()->Add(tool);
            // Tools tied to a series or an axis get one, so that their pages and drawing have
            // something to work on.
            if (auto* st = dynamic_cast<TPlotCustomToolSeries*>(tool)) st->SetSeries(source);
            if (auto* at = dynamic_cast<TPlotCustomToolAxis*>(tool)) at->SetAxis(chart->LeftAxis());
            element = tool;
        }
    } catch (const Exception&) {
    }
    // Done after the try, so objects made before an exception are watched as well, and those never
    // made are null.
    watch.Watch(series);
    watch.Watch(element);
    if (series && watch.Alive(series)) {
        // Values a stored chart may hold: NaN and infinities among the points.
        for (int i = 0; i < series->YValues()->Count() && i < 8; ++i) {
            const int b = Choice();
            // Only odd bytes change a point, and the remainder by 16 stays odd: 13 puts in NaN, 15
            // minus infinity. An even byte is used up and leaves the point as it was.
            if (b & 1) series->YValues()->SetValue(i, kNumbers[b % std::size(kNumbers)]);
        }
    }
    if (element && watch.Alive(element)) SetProperties(element, 0);
    Draw(chart);

    TCustomForm* page = nullptr;
    if (element && watch.Alive(element)) {
        AnsiString name;
        if (auto* f = dynamic_cast<TPlotFunction*>(element))
            name = f->GetEditorClass();
        else if (auto* e = dynamic_cast<TCustomChartElement*>(element))
            name = e->GetEditorClass();
        // Null when no class is registered under the name; the page part is then skipped and the
        // run goes on to the clean-up.
        TClass pageClass = name.IsEmpty() ? nullptr : GetClass(name);
        if (pageClass && pageClass->InheritsFrom(TCustomForm::StaticClass())) {
            try {
                // The page's owner is the host that embeds it.
                if (dynamic_cast<TPlotFunction*>(element)) {
                    auto* funcPage =
                        static_cast<TPlotFuncEditor*>(NewFormOfClass(TPlotFuncEditor::StaticClass(), gHost));
                    funcPage->TheSeries = series;
                    owner = funcPage;
                } else if (dynamic_cast<TChartSeries*>(element)) {
                    auto* seriesPage =
                        static_cast<TFormPlotSeries*>(NewFormOfClass(TFormPlotSeries::StaticClass(), gHost));
                    seriesPage->TheSeries = series;
                    owner = seriesPage;
                }
                watch.Watch(owner);
                // A tool has no embedding page here, so its page belongs directly to the host
                // form.
                page = NewFormOfClass(pageClass, owner ? static_cast<TComponent*>(owner) : gHost);
                watch.Watch(page);
                page->SetAlign(alClient);
                AddFormTo(page, gPanel, element);
                ChangeControls(page, watch);
                // Calls the handler as closing the form would, which is where a function page
                // applies its settings. The answer in canClose is not used, as the page is deleted
                // anyway.
                if (watch.Alive(page) && page->OnCloseQuery) {
                    bool canClose = true;
                    page->OnCloseQuery(page, canClose);
                }
            } catch (const Exception&) {
            }
        }
    }
    if (watch.Alive(chart)) Draw(chart);
    // The choices object ends with this function, and destructors may still ask for a choice; from
    // here on they get 0.
    gChoices = nullptr;
    // Every delete asks the watch first, since freeing one object can free others it owns. The
    // page goes before its owner, and the series before the source it reads from.
    if (page && watch.Alive(page)) delete page;
    if (owner && watch.Alive(owner)) delete owner;
    // When the element is the series itself, the next line deletes it.
    if (element && watch.Alive(element) && element != series) delete element;
    if (series && watch.Alive(series)) delete series;
    if (watch.Alive(source)) delete source;
    if (watch.Alive(chart)) delete chart;
    // Whatever the forms made: made by the host, freed with this run.
    for (int i = gHost->ComponentCount() - 1; i >= 0; i = std::min(i, gHost->ComponentCount()) - 1)
        if (gHost->Components(i) != gPanel) delete gHost->Components(i);
    // Handles messages posted during the run now, so that they do not spill into the next input.
    Application->ProcessMessages();
    return 0;
}
