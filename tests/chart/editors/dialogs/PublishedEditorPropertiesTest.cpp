// The editors' components read what a form resource sets and wires on them,
// and write it out again: the gallery panel, the series list box and the
// axis page.
#include "chart/editors/chartpages/PlotEdiAxis.h"
#include "chart/editors/dialogs/PlotGalleryPanel.h"
#include "chart/editors/dialogs/PlotLisB.h"
#include "chart/editors/editor/PlotComma.h"
#include "chart/engine/Chart.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"
#include "support/ComponentText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A form whose handlers the components of a resource name.
class TEditorHostForm : public TForm {
    KW_CLASS(TEditorHostForm, TForm)
public:
    explicit TEditorHostForm(TComponent* AOwner) : TForm(AOwner) {}
    std::vector<std::string> calls;
    void Selected(TObject*) { calls.push_back("selected"); }
    void Changed(TObject*) { calls.push_back("changed"); }
    void SubSelected(TObject*) { calls.push_back("sub"); }
    void SeriesActive(TObject*, TChartSeries*) { calls.push_back("active"); }
    void SeriesColor(TObject*, TChartSeries*) { calls.push_back("color"); }
    void SeriesOrder(TObject*, TChartSeries*, TChartSeries*) { calls.push_back("order"); }
    void SeriesDblClick(TObject*, int) { calls.push_back("dblclick"); }
    void OtherItems(TObject*) { calls.push_back("other"); }
    void Refreshed(TObject*) { calls.push_back("refresh"); }
    void SeriesRemoved(TObject*, TChartSeries*) { calls.push_back("removed"); }
};

KW_IMPLEMENT_CLASS(TEditorHostForm)
void TEditorHostForm::DescribeClass(TClassBuilder<TEditorHostForm>& c) {
    using T = TEditorHostForm;
    c.Method("Selected", &T::Selected);
    c.Method("Changed", &T::Changed);
    c.Method("SubSelected", &T::SubSelected);
    c.Method("SeriesActive", &T::SeriesActive);
    c.Method("SeriesColor", &T::SeriesColor);
    c.Method("SeriesOrder", &T::SeriesOrder);
    c.Method("SeriesDblClick", &T::SeriesDblClick);
    c.Method("OtherItems", &T::OtherItems);
    c.Method("Refreshed", &T::Refreshed);
    c.Method("SeriesRemoved", &T::SeriesRemoved);
}

void ExpectWritten(const std::string& written, std::initializer_list<const char*> lines) {
    for (const char* line : lines) EXPECT_NE(written.find(line), std::string::npos) << line << " in\n" << written;
}

}  // namespace

// Every published setting of the gallery panel but Smooth, which stays the
// user's, comes from the resource and goes back into it.
TEST(PublishedEditorProperties, TheGalleryPanelReadsAndWritesItsSettings) {
    RegisterClasses({TChartGalleryPanel::StaticClass()});
    const bool userSmooth = TChartGalleryPanel::DefaultSmooth();
    const std::string text = std::string("object EditorHostForm: TEditorHostForm\n"
                                         "  object Gallery1: TChartGalleryPanel\n"
                                         "    DisplaySub = False\n"
                                         "    FocusRotation = False\n"
                                         "    NumRows = 2\n"
                                         "    NumCols = 5\n"
                                         "    Smooth = ") +
                             (userSmooth ? "False" : "True") +
                             "\n"
                             "    View3D = False\n"
                             "    OnSelectedChart = Selected\n"
                             "    OnChangeChart = Changed\n"
                             "    OnSubSelected = SubSelected\n"
                             "  end\n"
                             "end\n";
    TEditorHostForm form(nullptr);
    ASSERT_NO_THROW(ComponentFromText(text, &form));
    auto* g = dynamic_cast<TChartGalleryPanel*>(form.FindComponent("Gallery1"));
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->DisplaySub);
    EXPECT_FALSE(g->FocusRotation);
    EXPECT_EQ(g->NumRows(), 2);
    EXPECT_EQ(g->NumCols(), 5);
    EXPECT_EQ(g->Smooth(), userSmooth);
    EXPECT_FALSE(g->View3D());
    g->OnSelectedChart(g);
    g->OnChangeChart(g);
    g->OnSubSelected(g);
    EXPECT_EQ(form.calls, (std::vector<std::string>{"selected", "changed", "sub"}));
    ExpectWritten(ComponentToText(&form),
                  {"DisplaySub = False", "FocusRotation = False", "NumRows = 2", "NumCols = 5", "View3D = False",
                   "OnSelectedChart = Selected", "OnChangeChart = Changed", "OnSubSelected = SubSelected"});
}

// The series list box's settings, its chart and its events come from the
// resource and go back into it; multiple selection, on at creation, stays
// off when the resource turns it off.
TEST(PublishedEditorProperties, TheSeriesListBoxReadsAndWritesItsSettings) {
    RegisterClasses({TChartListBox::StaticClass(), TChart::StaticClass()});
    const std::string text = "object EditorHostForm: TEditorHostForm\n"
                             "  object Chart1: TChart\n"
                             "  end\n"
                             "  object List1: TChartListBox\n"
                             "    MultiSelect = False\n"
                             "    AllowAddSeries = False\n"
                             "    AllowDeleteSeries = False\n"
                             "    AskDelete = False\n"
                             "    Chart = Chart1\n"
                             "    CheckStyle = cbsRadio\n"
                             "    EnableChangeColor = False\n"
                             "    EnableDragSeries = False\n"
                             "    EnableChangeType = False\n"
                             "    ShowActiveCheck = False\n"
                             "    ShowSeriesColor = False\n"
                             "    ShowSeriesIcon = False\n"
                             "    ShowSeriesTitle = False\n"
                             "    OnChangeActive = SeriesActive\n"
                             "    OnChangeColor = SeriesColor\n"
                             "    OnChangeOrder = SeriesOrder\n"
                             "    OnDblClickSeries = SeriesDblClick\n"
                             "    OnOtherItemsChange = OtherItems\n"
                             "    OnRefresh = Refreshed\n"
                             "    OnRemovedSeries = SeriesRemoved\n"
                             "  end\n"
                             "end\n";
    TEditorHostForm form(nullptr);
    ASSERT_NO_THROW(ComponentFromText(text, &form));
    auto* l = dynamic_cast<TChartListBox*>(form.FindComponent("List1"));
    ASSERT_TRUE(l);
    EXPECT_FALSE(l->MultiSelect());
    EXPECT_FALSE(l->AllowAddSeries);
    EXPECT_FALSE(l->AllowDeleteSeries);
    EXPECT_FALSE(l->AskDelete);
    EXPECT_EQ(l->Chart(), form.FindComponent("Chart1"));
    EXPECT_EQ(l->CheckStyle(), cbsRadio);
    EXPECT_FALSE(l->EnableChangeColor);
    EXPECT_FALSE(l->EnableDragSeries);
    EXPECT_FALSE(l->EnableChangeType);
    EXPECT_FALSE(l->ShowActiveCheck());
    EXPECT_FALSE(l->ShowSeriesColor());
    EXPECT_FALSE(l->ShowSeriesIcon());
    EXPECT_FALSE(l->ShowSeriesTitle());
    // (Bound to its chart, the list was refilled: its own events have fired.)
    form.calls.clear();
    l->OnChangeActive(l, nullptr);
    l->OnChangeColor(l, nullptr);
    l->OnChangeOrder(l, nullptr, nullptr);
    l->OnDblClickSeries(l, 0);
    l->OnOtherItemsChange(l);
    l->OnRefresh(l);
    l->OnRemovedSeries(l, nullptr);
    EXPECT_EQ(form.calls, (std::vector<std::string>{"active", "color", "order", "dblclick", "other", "refresh",
                                                    "removed"}));
    const std::string written = ComponentToText(&form);
    ExpectWritten(written, {"MultiSelect = False", "AllowAddSeries = False", "AllowDeleteSeries = False",
                            "AskDelete = False", "Chart = Chart1", "CheckStyle = cbsRadio",
                            "EnableChangeColor = False", "EnableDragSeries = False", "EnableChangeType = False",
                            "ShowActiveCheck = False", "ShowSeriesColor = False", "ShowSeriesIcon = False",
                            "ShowSeriesTitle = False", "OnChangeActive = SeriesActive",
                            "OnChangeColor = SeriesColor", "OnChangeOrder = SeriesOrder",
                            "OnDblClickSeries = SeriesDblClick", "OnOtherItemsChange = OtherItems",
                            "OnRefresh = Refreshed", "OnRemovedSeries = SeriesRemoved"});

    // Written back and read into a new form, it is the same list box.
    TEditorHostForm again(nullptr);
    ASSERT_NO_THROW(ComponentFromText(written, &again));
    auto* l2 = dynamic_cast<TChartListBox*>(again.FindComponent("List1"));
    ASSERT_TRUE(l2);
    EXPECT_FALSE(l2->MultiSelect());
    EXPECT_FALSE(l2->ShowSeriesIcon());
    EXPECT_EQ(l2->Chart(), again.FindComponent("Chart1"));
}

// The axis page's handlers and controls are there for a resource to name.
TEST(PublishedEditorProperties, TheAxisPageOffersItsHandlersByName) {
    std::unique_ptr<TFormPlotAxis> page(NewForm<TFormPlotAxis>(nullptr));
    const std::string text = "object FormPlotAxis: TFormPlotAxis\n"
                             "  OnShow = FormShow\n"
                             "  inherited PageAxis: TPageControl\n"
                             "    OnChange = PageAxisChange\n"
                             "  end\n"
                             "end\n";
    ASSERT_NO_THROW(ComponentFromText(text, page.get()));
    const std::string written = ComponentToText(page.get());
    ExpectWritten(written, {"OnShow = FormShow", "OnChange = PageAxisChange"});
    for (const char* field : {"LBAxes", "PageAxis", "TheAxis"})
        EXPECT_TRUE(TFormPlotAxis::StaticClass()->FindField(field)) << field;
}

// The series list box draws its rows itself at a fixed height: a form text
// setting the height or the drawing style is refused, and none is written.
TEST(PublishedEditorProperties, TheSeriesListBoxKeepsItsRowsToItself) {
    RegisterClasses({TChartListBox::StaticClass()});
    for (const char* line : {"    ItemHeight = 16\n", "    Style = lbStandard\n"}) {
        const std::string text = std::string("object EditorHostForm: TEditorHostForm\n  object List1: TChartListBox\n") +
                                 line + "  end\nend\n";
        TEditorHostForm form(nullptr);
        EXPECT_ANY_THROW(ComponentFromText(text, &form)) << line;
    }
    TEditorHostForm form(nullptr);
    auto* l = new TChartListBox(&form);
    static_cast<TComponent*>(l)->SetName("List1");
    l->SetParent(&form);
    const std::string written = ComponentToText(&form);
    for (const char* absent : {"ItemHeight", "Style"})
        EXPECT_EQ(written.find(absent), std::string::npos) << absent << " in\n" << written;
}

// The commander starts showing hints: switched off, they stay off after a
// save and a load.
TEST(PublishedEditorProperties, TheCommanderKeepsItsHintsSwitchedOff) {
    RegisterClasses({TPlotCommander::StaticClass()});
    TEditorHostForm form(nullptr);
    auto* c = new TPlotCommander(&form);
    static_cast<TComponent*>(c)->SetName("Commander1");
    c->SetParent(&form);
    c->SetShowHint(false);
    const std::string written = ComponentToText(&form);
    TEditorHostForm again(nullptr);
    ASSERT_NO_THROW(ComponentFromText(written, &again)) << written;
    auto* back = dynamic_cast<TPlotCommander*>(again.FindComponent("Commander1"));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->ShowHint()) << written;
}

// The gallery panel is made a tab stop and the commander showing hints of
// its own: a tab stop switched off and hints following the parent's, which
// other controls start with, come back after a save and a load.
TEST(PublishedEditorProperties, SettingsOtherThanTheirValuesAtCreationComeBack) {
    struct Case {
        TClass Class;
        const char* Property;
        const char* Value;   // as the form text writes it; not the value at creation
    };
    const Case cases[] = {
        {TChartGalleryPanel::StaticClass(), "TabStop", "False"},
        {TPlotCommander::StaticClass(), "ParentShowHint", "True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Class->ClassName().c_str()) + "." + c.Property);
        RegisterClasses({c.Class});
        TEditorHostForm form(nullptr);
        auto* probe = dynamic_cast<TControl*>(c.Class->CreateComponent(&form));
        ASSERT_TRUE(probe);
        static_cast<TComponent*>(probe)->SetName("Probe");
        probe->SetParent(&form);
        ASSERT_NE(std::string(GetPropValue(probe, c.Property).c_str()), c.Value);
        SetPropValue(probe, c.Property, c.Value);
        const std::string written = ComponentToText(&form);
        TEditorHostForm again(nullptr);
        ASSERT_NO_THROW(ComponentFromText(written, &again)) << written;
        TComponent* back = again.FindComponent("Probe");
        ASSERT_TRUE(back);
        EXPECT_EQ(std::string(GetPropValue(back, c.Property).c_str()), c.Value) << written;
    }
}
