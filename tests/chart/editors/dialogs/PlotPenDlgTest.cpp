// The editor dialogs' shared machinery: embedding a form (its top rule and
// the element in its Tag), creating a dialog with or without an owner, the
// Yes/No question (cursor, placement, answer), moving list items, the
// default value formats, the editor lookup of a series by class name, and
// the one-series editor dialog built on them, and cursors by name.
#include "chart/editors/dialogs/PlotPenDlg.h"

#include "chart/editors/editor/PlotEdiSeri.h"
#include "chart/editors/editor/PlotEditPro.h"
#include "platform/win/WinUser.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdListBox.h"
#include "support/ChartEditorFixture.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A series whose editor form is registered by name, as the editor units do.
class TEditedLine : public TLineSeries {
    KW_CLASS(TEditedLine, TLineSeries)
public:
    using TLineSeries::TLineSeries;
    AnsiString GetEditorClass() const override { return "TEditedLineEditor"; }
};
KW_IMPLEMENT_CLASS(TEditedLine)
void TEditedLine::DescribeClass(TClassBuilder<TEditedLine>&) {}

// A series whose editor no unit registers.
class TUneditedLine : public TLineSeries {
    KW_CLASS(TUneditedLine, TLineSeries)
public:
    using TLineSeries::TLineSeries;
    AnsiString GetEditorClass() const override { return "TNoSuchSeriesEditor"; }
};
KW_IMPLEMENT_CLASS(TUneditedLine)
void TUneditedLine::DescribeClass(TClassBuilder<TUneditedLine>&) {}

class TEditedLineEditor : public TForm {
    KW_CLASS(TEditedLineEditor, TForm)
public:
    explicit TEditedLineEditor(TComponent* AOwner) : TForm(AOwner) { SetClientHeight(200); }
};
KW_IMPLEMENT_CLASS(TEditedLineEditor)
void TEditedLineEditor::DescribeClass(TClassBuilder<TEditedLineEditor>&) {}

namespace {

class PenDlgTest : public EditorFixture {};

TEST_F(PenDlgTest, AddFormToPutsTheFormAtMostFourPixelsDown) {
    struct Case {
        int hostHeight, formHeight, top;
    };
    for (const Case& c : {Case{100, 200, 4}, Case{100, 98, 1}, Case{100, 100, 0}, Case{100, 20, 4}}) {
        SCOPED_TRACE(c.formHeight);
        auto* host = new TPanel(FForm);
        host->SetParent(FForm);
        host->SetBevelOuter(bvNone);
        host->SetBounds(0, 0, 200, c.hostHeight);
        host->SetVisible(false);
        auto* page = NewForm<TForm>(host);
        page->SetClientHeight(c.formHeight);
        AddFormTo(page, host, s1);
        EXPECT_EQ(page->Left(), 4);
        EXPECT_EQ(page->Top(), c.top);
        EXPECT_EQ(page->Parent(), host);
        EXPECT_EQ(page->Tag(), reinterpret_cast<std::intptr_t>(static_cast<TObject*>(s1)));
        EXPECT_EQ(page->BorderStyle(), bsNone);
        EXPECT_TRUE(page->BorderIcons().Empty());
        EXPECT_TRUE(page->Visible());
        EXPECT_FALSE(host->Visible());  // the host keeps its own visibility
    }
}

TEST_F(PenDlgTest, CreateFormCentresOnTheOwnerFormOrTheScreen) {
    TCustomForm* lone = PlotCreateForm(TForm::StaticClass(), nullptr);
    FOwned.push_back(lone);
    EXPECT_EQ(lone->Owner(), nullptr);
    EXPECT_EQ(lone->Position(), poScreenCenter);
    EXPECT_EQ(lone->BorderStyle(), bsDialog);
    // A control on a form gives the form as owner.
    TCustomForm* owned = PlotCreateForm(TForm::StaticClass(), chart);
    EXPECT_EQ(owned->Owner(), FForm);
    EXPECT_EQ(owned->Position(), poOwnerFormCenter);
}

TEST_F(PenDlgTest, YesNoAsksUnderTheDefaultCursorBesideTheControl) {
    ScriptedDialogs dialogs;
    std::vector<TMessageBoxRequest> asked;
    TCursor cursorWhileAsking = crHourGlass;
    dialogs.AnswerMessageBox([&](const TMessageBoxRequest& r) {
        asked.push_back(r);
        cursorWhileAsking = Screen->Cursor();
        return mrYes;
    });
    dialogs.AnswerMessageBox(mrNo);
    Screen->SetCursor(crHourGlass);
    EXPECT_TRUE(PlotYesNoDelete("Series1", chart));
    EXPECT_EQ(cursorWhileAsking, crDefault);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Text, "Delete Series1 ?");
    EXPECT_EQ(asked[0].Buttons, (std::vector<TModalResult>{mrYes, mrNo}));
    const TPoint origin = chart->ClientToScreen(TPoint{0, 0});
    EXPECT_EQ(asked[0].X, origin.x + 20);
    EXPECT_EQ(asked[0].Y, origin.y + 30);
    EXPECT_FALSE(PlotYesNo("Sure?"));
}

TEST_F(PenDlgTest, MoveListTakesOnlyTheSelectedItemsWithTheirObjects) {
    auto* from = new TListBox(FForm);
    from->SetParent(FForm);
    from->SetMultiSelect(true);
    auto* to = new TListBox(FForm);
    to->SetParent(FForm);
    from->Items()->AddObject("a", s1);
    from->Items()->AddObject("b", s2);
    from->Items()->AddObject("c", s3);
    MoveList(from, to);  // nothing selected: nothing moves
    EXPECT_EQ(from->Items()->Count(), 3);
    EXPECT_EQ(to->Items()->Count(), 0);
    from->SetSelected(0, true);
    from->SetSelected(2, true);
    MoveList(from, to);
    ASSERT_EQ(to->Items()->Count(), 2);
    EXPECT_EQ(to->Items()->Strings(0), "a");
    EXPECT_EQ(to->Items()->Objects(1), s3);
    ASSERT_EQ(from->Items()->Count(), 1);
    EXPECT_EQ(from->Items()->Strings(0), "b");
    MoveListAll(to->Items(), from->Items());
    EXPECT_EQ(from->Items()->Count(), 3);
    EXPECT_EQ(to->Items()->Count(), 0);
}

TEST_F(PenDlgTest, DefaultValueFormatsAndSeriesEditorLookup) {
    TStringList formats;
    AddDefaultValueFormats(&formats);
    std::vector<std::string> got;
    for (int i = 0; i < formats.Count(); ++i) got.push_back(formats.Strings(i).c_str());
    EXPECT_EQ(got, (std::vector<std::string>{"#,##0.###", "0", "0.0", "0.#", "#.#", "#,##0.00;(#,##0.00)", "00e-0",
                                             "#.0 \"x10\" E+0", "#.# x10E-#"}));
    // No editor unit registered this series' editor: nothing is found.
    auto* unedited = new TUneditedLine(FForm);
    chart->AddSeries(unedited);
    EXPECT_EQ(SeriesEditorForm(unedited), nullptr);
    EXPECT_EQ(SeriesEditorForm(nullptr), nullptr);
}

}  // namespace

namespace {

TEST_F(PenDlgTest, EditOneSeriesOpensTheSeriesOwnEditorAsADialog) {
    RegisterClass(TEditedLineEditor::StaticClass());
    auto* series = new TEditedLine(FForm);
    static_cast<TComponent*>(series)->SetName("Curve");
    chart->AddSeries(series);
    EXPECT_EQ(SeriesEditorForm(series), TEditedLineEditor::StaticClass());
    ScriptedDialogs dialogs;
    TCustomForm* seen = nullptr;
    dialogs.WhileModal("TEditedLineEditor", [&](TCustomForm* f) {
        seen = f;
        EXPECT_EQ(f->Caption(), "Editing Curve");
        EXPECT_EQ(f->Tag(), reinterpret_cast<std::intptr_t>(static_cast<TObject*>(series)));
        EXPECT_EQ(f->Owner(), FForm);
        EXPECT_EQ(f->Position(), poOwnerFormCenter);
        EXPECT_EQ(f->BorderStyle(), bsDialog);
        EXPECT_EQ(f->BorderIcons(), TBorderIcons{biSystemMenu});
        EXPECT_FALSE(f->Scaled);
        TEditedLineEditor plain(nullptr);
        EXPECT_EQ(f->Height(), plain.Height() + GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION));
        f->SetModalResult(mrOk);
    });
    EditOneSeries(chart, series);
    EXPECT_FALSE(ControlAlive(static_cast<TControl*>(seen)));  // freed
    // A series whose editor nobody registered opens nothing.
    auto* unedited = new TUneditedLine(FForm);
    chart->AddSeries(unedited);
    EditOneSeries(chart, unedited);
    EXPECT_EQ(dialogs.Log().size(), 1u);
}

}  // namespace

namespace {

TEST_F(PenDlgTest, CursorNamesWithTheEnginesHand) {
    auto* combo = new TComboBox(FForm);
    combo->SetParent(FForm);
    struct Case {
        TCursor cursor;
        const char* selected;  // "" for none
    };
    for (const Case& c : {Case{2020, "PlotHand"}, Case{crCross, "Cross"}, Case{crDefault, "Default"},
                          Case{12345, ""}}) {
        SCOPED_TRACE(c.cursor);
        PlotFillCursors(combo, c.cursor);
        EXPECT_EQ(combo->Items()->Strings(combo->Items()->Count() - 1), "PlotHand");
        EXPECT_EQ(combo->Items()->IndexOf("crCross"), -1);  // no "cr" prefix in the list
        if (*c.selected) {
            ASSERT_GE(combo->ItemIndex(), 0);
            EXPECT_EQ(combo->Items()->Strings(combo->ItemIndex()), c.selected);
        } else {
            EXPECT_EQ(combo->ItemIndex(), -1);
        }
    }
    EXPECT_EQ(PlotSetCursor(crArrow, "PlotHand"), 2020);
    EXPECT_EQ(PlotSetCursor(crArrow, "HourGlass"), crHourGlass);
    EXPECT_EQ(PlotSetCursor(crArrow, "Nonsense"), crArrow);  // unknown keeps the current cursor
    AnsiString ident;
    EXPECT_TRUE(PlotCursorToIdent(2020, ident));
    EXPECT_EQ(ident, "crPlotHand");
    EXPECT_FALSE(PlotCursorToIdent(12345, ident));
}

TEST_F(PenDlgTest, AnEmbeddedPageNeverReachesAFreedElement) {
    auto* host = new TPanel(FForm);
    host->SetParent(FForm);
    auto* page = NewForm<TForm>(host);
    AddFormTo(page, host, s2);
    EXPECT_EQ(PlotEditedElement(page), s2);
    EXPECT_EQ(PlotPageElement<TLineSeries>(page), s2);
    EXPECT_EQ(PlotPageElement<TChart>(page), nullptr);
    delete s2;
    s2 = nullptr;
    EXPECT_EQ(PlotEditedElement(page), nullptr);
    EXPECT_EQ(page->Tag(), 0);
    // The binding answers alone: a Tag left over (as while the page is being
    // destroyed, when it is not cleared) is not read past a freed element.
    page->SetTag(reinterpret_cast<std::intptr_t>(static_cast<TObject*>(chart)));
    EXPECT_EQ(PlotPageElement(page), nullptr);
    EXPECT_EQ(PlotPageElement<TChart>(page), nullptr);
    // Binding again replaces the element; a page freed first leaves the element alone.
    AddFormTo(page, host, s1);
    EXPECT_EQ(PlotEditedElement(page), s1);
    delete page;
    EXPECT_EQ(s1->ParentChart(), chart);
    // No element: nothing bound.
    auto* empty = NewForm<TForm>(host);
    AddFormTo(empty, host);
    EXPECT_EQ(PlotEditedElement(empty), nullptr);
}

}  // namespace
