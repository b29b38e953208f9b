// Every number field with an up-down on every editor page, typed into as a
// user types: the series page of every registered series type with the tabs
// it adds, the function page of every registered function (applied with its
// Apply button), the page of every registered tool, and the chart editor's
// "Chart" pages. Each field is entered, typed into through key messages and
// left with Tab; the chart's stored text (charts, series, functions, tools)
// must hold the typed number while the field still has the focus (after
// Apply, or once left where the page takes it then), a text that is no number
// must leave it unchanged and show the value in force again, and a field only
// visited must write nothing.
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/editor/PlotEditCha.h"
#include "chart/editors/editor/PlotFuncEdit.h"
#include "chart/editors/editor/PlotUnits.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotFunctions.h"
#include "chart/tools/PlotTools.h"
#include "platform/rtl/TypInfo.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/WinUser.h"
#include "support/ChartEditorFixture.h"
#include "support/ComponentText.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Fields that store nothing: they choose what the page shows.
const std::set<std::string> kChoosers = {
    "TContourSeriesEditor.ELevel@Format",  // the level whose value and colour the page shows
};
// Fields whose number is taken but kept where the stored text does not show it.
const std::set<std::string> kNotStored = {
    "TFormPlotShape.EShadowTransp",         // the annotation's shape stores no transparency
    "TFormPlotShape.EShadowTransp@Title",   // nor does an axis title
    "TFormPlotShape.EShadowTransp@Symbol",  // the marks symbol stores no transparency
};
// Fields a click into which makes a choice that enables Apply (by the page's rule).
const std::set<std::string> kClickChooses = {
    "TCompressFuncEditor.ENum@Options",  // chooses "Number of points"
};
// Fields whose page reads the typed text by a rule of its own (any integer,
// reported with the conversion error when left with other text).
const std::set<std::string> kOwnRule = {
    "TVolumePipeSeriesEditor.Edit2@Format",
};
// Fields that take what is typed when they are left: their page would refuse
// a number on the way to the one typed.
const std::set<std::string> kWhenLeft = {
    "TFormPlotAxis.EStart@Axis",     "TFormPlotAxis.EEnd@Axis",       "TFormPlotGeneral.SETopMa@General",
    "TFormPlotGeneral.SELeftMa@General", "TFormPlotGeneral.SERightMa@General", "TFormPlotGeneral.SEBotMa@General",
};

class NumberFieldsWalk : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        InitializePlotUnits();
        FForm->Show();
        for (double y : {3.0, 5.0, 4.0, 7.0, 6.0, 8.0}) s1->Add(y);
        host = NewForm<TForm>(nullptr);
        FOwned.push_back(host);
        host->SetBounds(40, 40, 700, 560);
        host->Show();
    }

    // A candle series with sample prices, made once.
    TChartSeries* Candles() {
        if (!candles) {
            candles = dynamic_cast<TChartSeries*>(GetClass("TCandleSeries")->CreateComponent(FForm));
            candles->SetName("Prices");
            chart->AddSeries(candles);
            candles->FillSampleValues(20);
        }
        return candles;
    }

    // What the editors may write into: the charts with their series,
    // functions and tools, as stored.
    std::string State() { return ComponentToText(FForm); }

    void Pump() { Application->ProcessMessages(); }
    void Key(WORD Vk, char Ch = 0) {
        InputKey(Vk, true, Ch);
        InputKey(Vk, false);
        Pump();
    }
    void Click(TControl* Control, int X, int Y) {
        const TPoint p = Control->ClientToScreen(TPoint(X, Y));
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, true);
        InputMouseButton(POINT{p.x, p.y}, MouseButton::Left, false);
        Pump();
    }
    void Click(TControl* Control) { Click(Control, Control->Width() / 2, Control->Height() / 2); }
    // Into the field as a user gets there: a click on it (a field lying
    // outside its page's visible area is focused from code).
    void Enter(TCustomEdit* Edit) {
        Click(Edit);
        if (!Edit->Focused()) {
            Edit->SetFocus();
            Pump();
        }
    }
    // Replaces the edit's text as a user does: selects it all, then types.
    void Retype(const std::string& Text) {
        Key(VK_HOME);
        InputKey(VK_SHIFT, true);
        Key(VK_END);
        InputKey(VK_SHIFT, false);
        for (char c : Text) Key(static_cast<WORD>(c >= 'a' && c <= 'z' ? c - 32 : c == '-' ? 0xBD : c), c);
    }

    // Makes the sheets holding Control current, by clicking their tabs.
    void Reach(TControl* Control) {
        std::vector<TTabSheet*> sheets;
        for (TWinControl* p = Control->Parent(); p; p = p->Parent())
            if (auto* sheet = dynamic_cast<TTabSheet*>(p)) sheets.insert(sheets.begin(), sheet);
        for (TTabSheet* sheet : sheets) ClickTab(sheet);
    }
    void ClickTab(TTabSheet* Sheet) {
        TPageControl* pages = Sheet->PageControl();
        if (!pages || pages->ActivePage() == Sheet) return;
        int index = 0;
        for (int i = 0; i < pages->PageCount() && pages->Pages(i) != Sheet; ++i)
            if (pages->Pages(i)->TabVisible()) ++index;
        const TRect r = pages->TabRect(index);
        if (r.Right > pages->ClientWidth()) pages->SetWidth(r.Right + 8);  // a tab beyond the row's end
        Click(pages, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    // Clicks every tab of every page control under Root (Root too) once, so
    // that pages made when their tab is shown exist.
    void OpenTabs(TWinControl* Root) {
        std::set<TPageControl*> opened;
        for (bool more = true; more;) {
            more = false;
            std::vector<TPageControl*> controls;
            if (auto* root = dynamic_cast<TPageControl*>(Root)) controls.push_back(root);
            Collect<TPageControl>(Root, controls);
            for (TPageControl* pages : controls) {
                if (!ControlAlive(pages) || !opened.insert(pages).second) continue;
                more = true;
                Reach(pages);
                TTabSheet* first = pages->ActivePage();
                for (int i = 0; i < pages->PageCount(); ++i)
                    if (pages->Pages(i)->TabVisible()) ClickTab(pages->Pages(i));
                if (first && ControlAlive(first)) ClickTab(first);
                break;  // the tree may have changed
            }
        }
    }
    template <class T>
    static void Collect(TWinControl* Root, std::vector<T*>& Found) {
        for (int i = 0; i < Root->ControlCount(); ++i) {
            TControl* c = Root->Controls(i);
            if (auto* t = dynamic_cast<T*>(c)) Found.push_back(t);
            if (auto* w = dynamic_cast<TWinControl*>(c)) Collect(w, Found);
        }
    }

    // The lines of After that Before lacks, for messages.
    static std::string Changed(const std::string& Before, const std::string& After) {
        std::set<std::string> old;
        std::istringstream a(Before), b(After);
        for (std::string line; std::getline(a, line);) old.insert(line);
        std::string out;
        for (std::string line; std::getline(b, line);)
            if (!old.count(line)) out += "+" + line + "\n";
        std::set<std::string> now;
        std::istringstream c(After), d(Before);
        for (std::string line; std::getline(c, line);) now.insert(line);
        for (std::string line; std::getline(d, line);)
            if (!now.count(line)) out += "-" + line + "\n";
        return out;
    }
    // Whether a line "Name = Value" of a state holds the number Value.
    static bool LineHolds(const std::string& Line, int Value) {
        const auto eq = Line.find(" = ");
        if (eq == std::string::npos) return false;
        const char* text = Line.c_str() + eq + 3;
        char* end = nullptr;
        const double v = std::strtod(text, &end);
        return end != text && v == Value;
    }
    // A line of After that Before lacks, holding "Name = Value" with Value.
    static bool Stores(const std::string& Before, const std::string& After, int Value) {
        std::set<std::string> old;
        std::istringstream a(Before), b(After);
        for (std::string line; std::getline(a, line);) old.insert(line);
        for (std::string line; std::getline(b, line);)
            if (!old.count(line) && LineHolds(line, Value)) return true;
        return false;
    }
    // Whether some line of a state holds the number Value.
    static bool Holds(const std::string& State, int Value) {
        std::istringstream in(State);
        for (std::string line; std::getline(in, line);)
            if (LineHolds(line, Value)) return true;
        return false;
    }
    // A number within the up-down's range other than its position, and where
    // one can be had, one the state does not hold yet: another field's rule
    // may have moved the value this field writes (a gauge's minimum raises
    // its value) while the field still shows the old one.
    static int Another(TUpDown* UpDown, const std::string& State) {
        const int p = UpDown->Position();
        int first = p;
        for (int v : {p + UpDown->Increment(), p - UpDown->Increment(), p + 3 * UpDown->Increment(),
                      p - 3 * UpDown->Increment(), UpDown->Max(), UpDown->Min()}) {
            if (v == p || v < UpDown->Min() || v > UpDown->Max()) continue;
            if (!Holds(State, v)) return v;
            if (first == p) first = v;
        }
        return first;
    }

    // Types into every spin field under Root that a user can reach. Apply,
    // when given, is what makes the page write (function pages).
    void WalkFields(TWinControl* Root, const std::string& Where, const std::function<void()>& Apply = {},
                    const std::function<bool()>& ApplyEnabled = {}) {
        tried.clear();
        OpenTabs(Root);
        for (bool more = true; more;) {
            more = false;
            std::vector<TUpDown*> upDowns;
            Collect<TUpDown>(Root, upDowns);
            for (TUpDown* upDown : upDowns) {
                auto* edit = dynamic_cast<TCustomEdit*>(upDown->Associate());
                if (!edit || !ControlAlive(upDown)) continue;
                TComponent* page = edit->Owner();
                std::string id = std::string(page ? page->ClassName().c_str() : "") + "." + edit->Name().c_str();
                // A page class used on several tabs is told apart by its tab.
                if (auto* form = dynamic_cast<TWinControl*>(page))
                    for (TWinControl* p = form->Parent(); p; p = p->Parent())
                        if (auto* sheet = dynamic_cast<TTabSheet*>(p)) {
                            id += std::string("@") + sheet->Caption().c_str();
                            break;
                        }
                if (done.count(id) || tried.count(edit)) continue;
                tried.insert(edit);
                more = true;
                Reach(edit);
                if (!edit->CanFocus()) {
                    unreachable.insert(id);  // perhaps reachable on another type's page
                    continue;
                }
                done.insert(id);
                unreachable.erase(id);
                ++fields;
                ++bySection[Where.substr(0, Where.find(':'))];
                SCOPED_TRACE(Where + ": " + id);
                Field(edit, upDown, id, Apply, ApplyEnabled);
            }
        }
    }

    void Field(TCustomEdit* Edit, TUpDown* UpDown, const std::string& Id, const std::function<void()>& Apply,
               const std::function<bool()>& ApplyEnabled) {
        // Only visited: nothing is written.
        std::string before = State();
        const AnsiString shown = Edit->Text();
        const bool applyBefore = ApplyEnabled && ApplyEnabled();
        Enter(Edit);
        Key(VK_TAB, 9);
        ASSERT_FALSE(Edit->Focused()) << "Tab left the field";
        if (const std::string now = State(); now != before) ADD_FAILURE() << "visiting wrote " << Changed(before, now);
        EXPECT_EQ(Edit->Text(), shown);
        if (ApplyEnabled && !kClickChooses.count(Id)) {
            EXPECT_EQ(ApplyEnabled(), applyBefore) << "visiting enabled Apply";
        }

        // A number typed is written as it is typed (by Apply on pages that
        // write on Apply, when left where the page says so).
        const int typed = Another(UpDown, before);
        ASSERT_NE(typed, UpDown->Position()) << "no other number in range";
        Enter(Edit);
        Retype(std::to_string(typed));
        if (!Apply && !kChoosers.count(Id) && !kNotStored.count(Id)) {
            const std::string typing = State();
            if (kWhenLeft.count(Id)) {
                EXPECT_EQ(typing, before) << "wrote before the field was left: " << Changed(before, typing);
            } else {
                EXPECT_TRUE(Stores(before, typing, typed))
                    << "typed " << typed << ", stored while typing " << Changed(before, typing);
            }
        }
        Key(VK_TAB, 9);
        if (Apply) Apply();
        const std::string after = State();
        if (kNotStored.count(Id)) {
        } else if (!kChoosers.count(Id)) {
            EXPECT_TRUE(Stores(before, after, typed)) << "typed " << typed << ", stored " << Changed(before, after);
        } else {
            EXPECT_EQ(after, before);
        }
        if (!kOwnRule.count(Id)) {
            EXPECT_EQ(UpDown->Position(), typed);
        }

        // Text that is no number is refused: the value in force shows again.
        if (!ControlAlive(Edit) || !Edit->CanFocus()) return;
        const AnsiString inForce = Edit->Text();
        Enter(Edit);
        Retype("x");
        if (kOwnRule.count(Id)) dialogs->AnswerMessageBox(mrOk);
        Key(VK_TAB, 9);
        if (Apply) Apply();
        if (const std::string now = State(); now != after)
            ADD_FAILURE() << "a text that is no number wrote " << Changed(after, now);
        EXPECT_EQ(Edit->Text(), inForce);
    }

    TForm* host = nullptr;
    TChartSeries* candles = nullptr;
    ScriptedDialogs* dialogs = nullptr;
    std::set<std::string> done;
    std::set<std::string> unreachable;
    std::set<TCustomEdit*> tried;
    int fields = 0;
    std::map<std::string, int> bySection;
};

TEST_F(NumberFieldsWalk, EveryNumberFieldTakesWhatIsTyped) {
    ScriptedDialogs script;
    dialogs = &script;
    std::set<std::string> seen;
    int n = 0;
    auto seriesEditor = [&](TChartSeries* Series) {
        auto* page = NewForm<TFormPlotSeries>(host);
        page->SetParent(host);
        page->SetBounds(0, 0, 690, 550);
        page->TheSeries = Series;
        page->Show();
        page->SetCBSeries();
        Pump();
        return page;
    };

    // The series pages, with the tabs each adds to the series editor.
    for (int t = 0; t < PlotSeriesTypes->Count(); ++t) {
        const TPlotSeriesType* type = PlotSeriesTypes->Get(t);
        if (!type->SeriesClass || type->FunctionClass || !seen.insert(type->SeriesClass->ClassName().c_str()).second)
            continue;
        auto* series = dynamic_cast<TChartSeries*>(type->SeriesClass->CreateComponent(FForm));
        ASSERT_NE(series, nullptr);
        series->SetName("Typed" + IntToStr(++n));
        chart->AddSeries(series);
        series->FillSampleValues(6);
        TFormPlotSeries* page = seriesEditor(series);
        WalkFields(page, type->SeriesClass->ClassName().c_str());
        delete page;
        delete series;
    }

    // The function pages, written by Apply.
    for (int t = 0; t < PlotSeriesTypes->Count(); ++t) {
        const TPlotSeriesType* type = PlotSeriesTypes->Get(t);
        if (!type->FunctionClass || !seen.insert(type->FunctionClass->ClassName().c_str()).second) continue;
        auto* series = AddLine(chart, ("Computed" + std::to_string(++n)).c_str());
        series->SetFunction(CreateNewPlotFunction(series, type->FunctionClass));
        try {
            series->SetDataSource(s1);
        } catch (const Exception&) {
            series->SetDataSource(Candles());  // a function of prices
        }
        TFormPlotSeries* page = seriesEditor(series);
        ClickTab(page->TabDataSource);
        auto* functions = dynamic_cast<TPlotFuncEditor*>(page->DataSourceForm);
        ASSERT_NE(functions, nullptr) << type->FunctionClass->ClassName().c_str();
        if (functions->TheFormFunction)
            WalkFields(
                functions->TheFormFunction, type->FunctionClass->ClassName().c_str(),
                [&] {
                    if (functions->BApply->Enabled()) Click(functions->BApply);
                },
                [&] { return functions->BApply->Enabled(); });
        delete page;
        delete series;
    }

    // The tool pages.
    for (int i = 0; i < PlotToolTypes->Count(); ++i) {
        auto* tool = dynamic_cast<TPlotCustomTool*>(PlotToolTypes->Get(i)->CreateComponent(FForm));
        ASSERT_NE(tool, nullptr);
        static_cast<TComponent*>(tool)->SetName("Tool" + IntToStr(i));
        tool->SetParentChart(chart);
        const TClass cls = GetClass(tool->GetEditorClass());
        if (cls) {
            auto* panel = new TPanel(host);
            panel->SetParent(host);
            panel->SetBounds(0, 0, 690, 550);
            TCustomForm* page = NewFormOfClass(cls, host);
            page->SetAlign(alClient);
            AddFormTo(page, panel, tool);
            Pump();
            WalkFields(panel, tool->ClassName().c_str());
            delete page;
            delete panel;
        }
        delete tool;
    }

    // The chart editor's "Chart" pages.
    auto* editor = NewForm<TChartEditForm>(nullptr);
    FOwned.push_back(editor);
    editor->SetChart(chart);
    script.WhileModal("ChartEditForm", [&](TCustomForm*) {
        editor->SetBounds(40, 40, 760, 600);
        Pump();
        ClickTab(editor->TabChart);
        WalkFields(editor->SubPage, "chart editor");
        editor->BClose->Click();
    });
    editor->ShowModal();

    EXPECT_GT(fields, 170);
    std::string skipped;
    for (const std::string& s : unreachable) skipped += "\n  " + s;
    std::cout << bySection["chart editor"] << " on the chart pages; ";
    // Fields a page keeps disabled or hidden for every sample element.
    std::cout << fields << " number fields typed into; never reachable (disabled or hidden):" << skipped << "\n";
}

// A plain number field (no up-down) whose page keeps the value in force for
// text that is no number: left with such text, it shows that value again and
// nothing is written; a number typed there is written.
TEST_F(NumberFieldsWalk, PlainNumberFieldsShowTheValueInForceAgain) {
    ScriptedDialogs script;
    dialogs = &script;
    struct Case {
        const char* element;  // a tool or series class
        const char* field;
        const char* prepare;  // a Boolean property set true first, if any
    };
    const Case cases[] = {
        {"TColorBandTool", "EStart", nullptr},       {"TColorBandTool", "EEnd", nullptr},
        {"TColorLineTool", "EValue", nullptr},       {"TSeriesAnimationTool", "EStart", nullptr},
        {"TAnnotationTool", "EX", nullptr},          {"TAnnotationTool", "EY", nullptr},
        {"TAnnotationTool", "EZ", nullptr},          {"TPointFigureSeries", "EBoxSize", nullptr},
        {"TPointFigureSeries", "EReversal", nullptr}, {"TVolumeSeries", "EOrigin", "UseYOrigin"},
        {"TBarSeries", "EYOrigin", "UseYOrigin"},    {"TTowerSeries", "EOrigin", "UseOrigin"},
        {"TSurfaceSeries", "EPaletteMin", "UsePaletteMin"}, {"TSurfaceSeries", "EPaletteStep", nullptr},
        {"TChartShape", "SEX0", nullptr},           {"TChartShape", "SEY1", nullptr},
    };
    std::function<TCustomEdit*(TWinControl*, const char*)> find = [&](TWinControl* Root,
                                                                      const char* Name) -> TCustomEdit* {
        for (int i = 0; i < Root->ControlCount(); ++i) {
            TControl* c = Root->Controls(i);
            if (auto* e = dynamic_cast<TCustomEdit*>(c); e && e->Name() == Name) return e;
            if (auto* w = dynamic_cast<TWinControl*>(c))
                if (TCustomEdit* e = find(w, Name)) return e;
        }
        return nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + "." + c.field);
        TObject* element = GetClass(c.element)->CreateComponent(FForm);
        static_cast<TComponent*>(element)->SetName("Plain");
        if (c.prepare) SetOrdProp(element, c.prepare, 1);
        TWinControl* root = nullptr;
        TCustomForm* page = nullptr;
        if (auto* tool = dynamic_cast<TPlotCustomTool*>(element)) {
            tool->SetParentChart(chart);
            if (auto* animation = dynamic_cast<TSeriesAnimationTool*>(tool)) animation->StartAtMin = false;
            auto* panel = new TPanel(host);
            panel->SetParent(host);
            panel->SetBounds(0, 0, 690, 550);
            page = NewFormOfClass(GetClass(tool->GetEditorClass()), panel);
            page->SetAlign(alClient);
            AddFormTo(page, panel, tool);
            root = panel;
        } else {
            auto* series = dynamic_cast<TChartSeries*>(element);
            ASSERT_NE(series, nullptr);
            chart->AddSeries(series);
            series->FillSampleValues(6);
            auto* editor = NewForm<TFormPlotSeries>(host);
            editor->SetParent(host);
            editor->SetBounds(0, 0, 690, 550);
            editor->TheSeries = series;
            editor->Show();
            editor->SetCBSeries();
            page = editor;
            root = editor;
        }
        Pump();
        OpenTabs(root);
        TCustomEdit* edit = find(root, c.field);
        ASSERT_NE(edit, nullptr);
        Reach(edit);
        ASSERT_TRUE(edit->CanFocus());

        // Sample values are random: a number the field does not show already.
        const int value = edit->Text() == "7" ? 8 : 7;
        const std::string shown = std::to_string(value);
        const std::string before = State();
        Enter(edit);
        Retype(shown);
        Key(VK_TAB, 9);
        const std::string typed = State();
        EXPECT_TRUE(Stores(before, typed, value)) << Changed(before, typed);
        EXPECT_EQ(edit->Text(), shown);
        for (const char* refused : {"x", ""}) {
            SCOPED_TRACE(refused);
            Enter(edit);
            Retype(refused);
            if (!*refused) Key(VK_DELETE);
            Key(VK_TAB, 9);
            if (const std::string now = State(); now != typed) ADD_FAILURE() << "wrote " << Changed(typed, now);
            EXPECT_EQ(edit->Text(), shown);
        }
        if (root != page) delete root;  // the tool page with it
        else delete page;
        delete element;
    }
}

}  // namespace
