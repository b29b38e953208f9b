// Every class of the control library that a form can hold loads from a
// form stream by its name alone: the form need not declare a field of that
// class. The list below is held against the library's sources, so a new
// class cannot be left out of the check.
#include "controls/KwBlink.h"
#include "controls/KwBmpBtn.h"
#include "controls/KwBorder.h"
#include "controls/KwButton.h"
#include "controls/KwChkLst.h"
#include "controls/KwCmboBx.h"
#include "controls/KwColors.h"
#include "controls/KwCommon.h"
#include "controls/KwDlgBtns.h"
#include "controls/KwEdit.h"
#include "controls/KwFrameCtrl.h"
#include "controls/KwFraming.h"
#include "controls/KwGrafx.h"
#include "controls/KwGrids.h"
#include "controls/KwIntList.h"
#include "controls/KwLabel.h"
#include "controls/KwLstBox.h"
#include "controls/KwPanel.h"
#include "controls/KwPopups.h"
#include "controls/KwPrgres.h"
#include "controls/KwRadChk.h"
#include "controls/KwRadGrp.h"
#include "controls/KwRegIni.h"
#include "controls/KwSpin.h"
#include "controls/KwSplit.h"
#include "controls/KwStatus.h"
#include "controls/KwTabs.h"
#include "controls/KwThemes.h"
#include "controls/KwToolbar.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"
#include "platform/win/Forms.h"

#include "support/ComponentText.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

const std::vector<TClass>& LibraryClasses() {
    static const std::vector<TClass> classes{
        TKwBitBtn::StaticClass(), TKwBmpButton::StaticClass(), TKwBorder::StaticClass(), TKwButton::StaticClass(),
        TKwButtonBitmaps::StaticClass(), TKwCalendar::StaticClass(), TKwCalendarColors::StaticClass(),
        TKwCheckBox::StaticClass(), TKwCheckGroup::StaticClass(), TKwCheckList::StaticClass(),
        TKwCheckListStrings::StaticClass(), TKwClockFaceColors::StaticClass(), TKwClockStatus::StaticClass(),
        TKwCollectionTabControl::StaticClass(), TKwColorComboBox::StaticClass(), TKwColorEdit::StaticClass(),
        TKwColorNames::StaticClass(), TKwColorPicker::StaticClass(), TKwComboBox::StaticClass(),
        TKwControlButton::StaticClass(), TKwCustomButton::StaticClass(), TKwCustomCheckBox::StaticClass(),
        TKwCustomCheckGroup::StaticClass(), TKwCustomColors::StaticClass(), TKwCustomComboBox::StaticClass(),
        TKwCustomEdit::StaticClass(), TKwCustomFieldStatus::StaticClass(), TKwCustomGlyphButton::StaticClass(),
        TKwCustomGlyphStatus::StaticClass(), TKwCustomGroupBox::StaticClass(),
        TKwCustomImageComboBox::StaticClass(), TKwCustomItemGroup::StaticClass(), TKwCustomListBox::StaticClass(),
        TKwCustomPanel::StaticClass(), TKwCustomPopup::StaticClass(), TKwCustomProgressBar::StaticClass(),
        TKwCustomRadioGroup::StaticClass(), TKwCustomSizePanel::StaticClass(), TKwCustomStatusPane::StaticClass(),
        TKwCustomTabControl::StaticClass(), TKwCustomTabbedListBox::StaticClass(),
        TKwCustomizeCaptions::StaticClass(), TKwDateTimeEdit::StaticClass(), TKwDialogButtons::StaticClass(),
        TKwDialogComponent::StaticClass(), TKwEdit::StaticClass(), TKwEditListBox::StaticClass(),
        TKwExpandEdit::StaticClass(), TKwFieldStatus::StaticClass(), TKwFontComboBox::StaticClass(),
        TKwFontListBox::StaticClass(), TKwFrameController::StaticClass(), TKwFrmCustomizeToolbar::StaticClass(),
        TKwGlyphStatus::StaticClass(), TKwGroupBox::StaticClass(), TKwGroupButton::StaticClass(),
        TKwGroupCheck::StaticClass(), TKwHotKeyEdit::StaticClass(), TKwImageComboBox::StaticClass(),
        TKwImageComboBoxItem::StaticClass(), TKwIntegerList::StaticClass(), TKwKeyStatus::StaticClass(),
        TKwKeyStrings::StaticClass(), TKwLEDDisplay::StaticClass(), TKwLabel::StaticClass(),
        TKwListBox::StaticClass(), TKwMRUComboBox::StaticClass(), TKwMarqueeStatus::StaticClass(),
        TKwMaskEdit::StaticClass(), TKwMemo::StaticClass(), TKwMenuButton::StaticClass(),
        TKwMenuController::StaticClass(), TKwMenuToolbarButton::StaticClass(), TKwMeter::StaticClass(),
        TKwNumericEdit::StaticClass(), TKwPageControl::StaticClass(), TKwPaneData::StaticClass(),
        TKwPanel::StaticClass(), TKwPartColors::StaticClass(), TKwPollingList::StaticClass(),
        TKwPollingStatus::StaticClass(), TKwPopup::StaticClass(), TKwPopupEdit::StaticClass(),
        TKwPopupPanel::StaticClass(), TKwPopupToolButton::StaticClass(), TKwPreviewFontPanel::StaticClass(),
        TKwProgressBar::StaticClass(), TKwProgressStatus::StaticClass(), TKwRadioButton::StaticClass(),
        TKwRadioGroup::StaticClass(), TKwRankListBox::StaticClass(), TKwRapidFireButton::StaticClass(),
        TKwRegIniFile::StaticClass(), TKwResourceStatus::StaticClass(), TKwResourceStrings::StaticClass(),
        TKwRichEdit::StaticClass(), TKwShapeButton::StaticClass(), TKwSizePanel::StaticClass(),
        TKwSpacer::StaticClass(), TKwSpinButtons::StaticClass(), TKwSpinEdit::StaticClass(),
        TKwSpinner::StaticClass(), TKwSplitter::StaticClass(), TKwSplitterPane::StaticClass(),
        TKwStatusBar::StaticClass(), TKwStatusPane::StaticClass(), TKwStringGrid::StaticClass(),
        TKwTabCloseButton::StaticClass(), TKwTabCollection::StaticClass(), TKwTabCollectionItem::StaticClass(),
        TKwTabColors::StaticClass(), TKwTabControl::StaticClass(), TKwTabData::StaticClass(),
        TKwTabDataList::StaticClass(), TKwTabMenuButton::StaticClass(), TKwTabPressButton::StaticClass(),
        TKwTabScroller::StaticClass(), TKwTabSheet::StaticClass(), TKwTabStopList::StaticClass(),
        TKwTabbedListBox::StaticClass(), TKwTextColors::StaticClass(), TKwTimePicker::StaticClass(),
        TKwToolButton::StaticClass(), TKwToolbar::StaticClass(), TKwToolbarButton::StaticClass(),
        TKwToolbarControl::StaticClass(), TKwToolbarPopupButton::StaticClass(), TKwURLLabel::StaticClass(),
        TKwVersionInfo::StaticClass(), TKwVersionInfoStatus::StaticClass(), TKwYearSpinner::StaticClass(),
    };
    return classes;
}

// The classes the library's sources define, by name.
std::set<std::string> ClassesInTheSources() {
    std::set<std::string> names;
    const std::regex implemented(R"(KW_IMPLEMENT_CLASS\((\w+)\))");
    for (const auto& entry : std::filesystem::directory_iterator(TestDataFolder() / ".." / ".." / "controls")) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string text = FileBytes(entry.path());
        for (std::sregex_iterator m(text.begin(), text.end(), implemented), end; m != end; ++m)
            names.insert((*m)[1].str());
    }
    return names;
}

TEST(KwFormStreams, TheListHoldsEveryClassOfTheLibrary) {
    std::set<std::string> listed;
    for (TClass cls : LibraryClasses()) listed.insert(cls->ClassName().c_str());
    const std::set<std::string> sources = ClassesInTheSources();
    ASSERT_FALSE(sources.empty()) << "the library's sources were not found";
    EXPECT_EQ(listed, sources);
}

TEST(KwFormStreams, EveryComponentClassLoadsFromAFormStreamByItsName) {
    // The toolbar makes these for itself, owned by it; no form holds one.
    const std::set<TClass> madeByTheToolbar{TKwPopupToolButton::StaticClass()};
    for (TClass cls : LibraryClasses()) {
        if (!cls->InheritsFrom(TComponent::StaticClass()) || !cls->CanCreateComponent()) continue;
        if (madeByTheToolbar.count(cls)) continue;
        const std::string name = cls->ClassName().c_str();
        EXPECT_EQ(GetClass(cls->ClassName()), cls) << name << " is not registered";
        const std::string text = "object Host: TForm\n  object Probe: " + name + "\n  end\nend\n";
        TForm host(nullptr);
        try {
            ComponentFromText(text, &host);
        } catch (const Exception& e) {
            ADD_FAILURE() << name << ": " << e.what();
            continue;
        }
        TComponent* probe = host.FindComponent("Probe");
        ASSERT_NE(probe, nullptr) << name;
        EXPECT_EQ(probe->ClassType(), cls) << name;
    }
}

// A form saved and read back into a new form of its own.
std::unique_ptr<TForm> SavedAndLoaded(TForm* form) {
    const std::string text = ComponentToText(form);
    auto back = std::make_unique<TForm>(nullptr);
    ComponentFromText(text, back.get());
    return back;
}

TEST(KwFormStreams, ControlsThatFollowTheirParentsColourStillFollowItAfterASaveAndALoad) {
    RegisterClasses({TLabel::StaticClass()});
    TForm form(nullptr);
    static_cast<TComponent&>(form).SetName("Host");
    form.SetColor(clYellow);
    auto* label = new TLabel(&form);
    static_cast<TComponent*>(label)->SetName("Label1");
    label->SetParent(&form);
    auto* pane = new TKwStatusPane(&form);
    static_cast<TComponent*>(pane)->SetName("Pane1");
    pane->SetParent(&form);
    ASSERT_TRUE(label->ParentColor());
    ASSERT_TRUE(pane->ParentColor() && pane->Transparent());

    std::unique_ptr<TForm> back = SavedAndLoaded(&form);
    auto* label2 = dynamic_cast<TLabel*>(back->FindComponent("Label1"));
    auto* pane2 = dynamic_cast<TKwStatusPane*>(back->FindComponent("Pane1"));
    ASSERT_TRUE(label2 && pane2);
    EXPECT_TRUE(label2->ParentColor());
    EXPECT_TRUE(pane2->ParentColor());
    EXPECT_TRUE(pane2->Transparent());
    back->SetColor(clLime);
    EXPECT_EQ(label2->Color(), clLime);
    EXPECT_EQ(pane2->Color(), clLime);
}

// Controls made following their parent's colour write no colour of their own.
// A control that takes its parent's font writes no font of its own: read
// back, the font would cut the link, and the control would keep the size it
// had when saved after the form's font changed.
TEST(KwFormStreams, ControlsThatFollowTheirParentsFontStillFollowItAfterASaveAndALoad) {
    RegisterClasses({TLabel::StaticClass()});
    TForm form(nullptr);
    static_cast<TComponent&>(form).SetName("Host");
    form.Font()->SetSize(12);
    auto* button = new TKwButton(&form);
    static_cast<TComponent*>(button)->SetName("Button1");
    button->SetParent(&form);
    auto* label = new TKwLabel(&form);
    static_cast<TComponent*>(label)->SetName("Label1");
    label->SetParent(&form);
    auto* own = new TKwCheckBox(&form);
    static_cast<TComponent*>(own)->SetName("Own");
    own->SetParent(&form);
    own->Font()->SetStyle(TFontStyles() << fsBold);
    ASSERT_TRUE(button->ParentFont() && label->ParentFont());
    ASSERT_FALSE(own->ParentFont());

    const std::string text = ComponentToText(&form);
    const std::string buttonText = text.substr(text.find("object Button1"), text.find("object Label1") - text.find("object Button1"));
    EXPECT_EQ(buttonText.find("Font."), std::string::npos) << buttonText;

    std::unique_ptr<TForm> back = SavedAndLoaded(&form);
    auto* button2 = dynamic_cast<TKwButton*>(back->FindComponent("Button1"));
    auto* label2 = dynamic_cast<TKwLabel*>(back->FindComponent("Label1"));
    auto* own2 = dynamic_cast<TKwCheckBox*>(back->FindComponent("Own"));
    ASSERT_TRUE(button2 && label2 && own2);
    EXPECT_TRUE(button2->ParentFont());
    EXPECT_TRUE(label2->ParentFont());
    EXPECT_FALSE(own2->ParentFont());
    EXPECT_EQ(button2->Font()->Size(), 12);
    EXPECT_TRUE(own2->Font()->Style().Contains(fsBold));
    EXPECT_EQ(own2->Font()->Size(), 12);
    back->Font()->SetSize(9);
    EXPECT_EQ(button2->Font()->Size(), 9);
    EXPECT_EQ(label2->Font()->Size(), 9);
    EXPECT_EQ(own2->Font()->Size(), 12);
}

TEST(KwFormStreams, ADefaultControlWritesNoColourOfItsOwn) {
    for (TClass cls : {TKwProgressBar::StaticClass(), TKwStatusPane::StaticClass(), TKwLabel::StaticClass()}) {
        SCOPED_TRACE(cls->ClassName().c_str());
        TForm form(nullptr);
        static_cast<TComponent&>(form).SetName("Host");
        form.SetColor(clBtnFace);
        auto* probe = dynamic_cast<TControl*>(cls->CreateComponent(&form));
        ASSERT_NE(probe, nullptr);
        static_cast<TComponent*>(probe)->SetName("Probe");
        probe->SetParent(&form);
        ASSERT_TRUE(probe->ParentColor());
        const std::string text = ComponentToText(&form);
        const std::string probeText = text.substr(text.find("object Probe"));
        EXPECT_EQ(probeText.find("  Color ="), std::string::npos) << probeText;
    }
}

TEST(KwFormStreams, AUsersValueEqualToTheStreamDefaultSurvivesASaveAndALoad) {
    struct Case {
        TClass Class;
        const char* Property;
        const char* Value;   // as the form text writes it; not the value at creation
    };
    const Case cases[] = {
        {TKwToolbar::StaticClass(), "FullRepaint", "True"},
        {TKwProgressStatus::StaticClass(), "ShowHint", "False"},
        // Made not following the parent's colour: following it is a user's value.
        {TKwButton::StaticClass(), "ParentColor", "True"},
        {TKwToolButton::StaticClass(), "ParentColor", "True"},
        {TKwTabControl::StaticClass(), "ParentColor", "True"},
        {TKwTabSheet::StaticClass(), "ParentColor", "True"},
        {TKwHotKeyEdit::StaticClass(), "ParentColor", "True"},
        {TKwMeter::StaticClass(), "ParentColor", "True"},
        {TKwCustomEdit::StaticClass(), "ParentColor", "True"},
        {TKwURLLabel::StaticClass(), "ParentFont", "True"},
        {THeaderControl::StaticClass(), "ParentColor", "True"},
        {TTreeView::StaticClass(), "ParentColor", "True"},
        {TPageControl::StaticClass(), "ParentColor", "True"},
        // Made as tab stops.
        {TKwCustomEdit::StaticClass(), "TabStop", "False"},
        // Made sizing itself to its font.
        {TKwCustomEdit::StaticClass(), "AutoSize", "False"},
        {TKwCustomCheckBox::StaticClass(), "TabStop", "False"},
        // Made aligned to the top.
        {THeaderControl::StaticClass(), "Align", "alNone"},
        // Made hidden, shown by its page control.
        {TTabSheet::StaticClass(), "Visible", "True"},
    };
    RegisterClasses({THeaderControl::StaticClass(), TTreeView::StaticClass(), TPageControl::StaticClass(),
                     TTabSheet::StaticClass()});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Class->ClassName().c_str()) + "." + c.Property);
        TForm form(nullptr);
        static_cast<TComponent&>(form).SetName("Host");
        TComponent* probe = c.Class->CreateComponent(&form);
        probe->SetName("Probe");
        if (auto* control = dynamic_cast<TControl*>(probe)) control->SetParent(&form);
        ASSERT_NE(std::string(GetPropValue(probe, c.Property).c_str()), c.Value);
        SetPropValue(probe, c.Property, c.Value);
        std::unique_ptr<TForm> back = SavedAndLoaded(&form);
        TComponent* read = back->FindComponent("Probe");
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(std::string(GetPropValue(read, c.Property).c_str()), c.Value);
    }
}

// A font its owner makes in another colour and style (a list's group rows, a
// link) keeps a user's plain colour and style through a save and a load; the
// owner's own colour and style are still not written.
TEST(KwFormStreams, AFontMadeInItsOwnersColourAndStyleKeepsAPlainColourAndStyle) {
    struct Case {
        TClass Class;
        const char* Font;
    };
    const Case cases[] = {
        {TKwListBox::StaticClass(), "GroupFont"},     {TKwEditListBox::StaticClass(), "GroupFont"},
        {TKwRankListBox::StaticClass(), "GroupFont"}, {TKwCheckList::StaticClass(), "GroupFont"},
        {TKwTabbedListBox::StaticClass(), "GroupFont"}, {TKwURLLabel::StaticClass(), "Font"},
    };
    auto fontOf = [](TComponent* probe, const char* name) {
        return dynamic_cast<TFont*>(GetPropInfo(probe, name)->GetObject(probe));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Class->ClassName().c_str()) + "." + c.Font);
        TForm form(nullptr);
        static_cast<TComponent&>(form).SetName("Host");
        auto* probe = dynamic_cast<TControl*>(c.Class->CreateComponent(&form));
        ASSERT_NE(probe, nullptr);
        static_cast<TComponent*>(probe)->SetName("Probe");
        probe->SetParent(&form);
        TFont* font = fontOf(probe, c.Font);
        ASSERT_NE(font, nullptr);
        ASSERT_NE(font->Color(), clWindowText);
        ASSERT_NE(font->Style(), TFontStyles{});
        font->SetHeight(font->Height() - 2);   // a group font is written once changed
        const std::string made = ComponentToText(&form);
        EXPECT_EQ(made.find(" " + std::string(c.Font) + ".Color"), std::string::npos) << made;
        EXPECT_EQ(made.find(" " + std::string(c.Font) + ".Style"), std::string::npos) << made;

        font->SetColor(clWindowText);
        font->SetStyle(TFontStyles{});
        std::unique_ptr<TForm> back = SavedAndLoaded(&form);
        TComponent* read = back->FindComponent("Probe");
        ASSERT_NE(read, nullptr);
        TFont* readFont = fontOf(read, c.Font);
        EXPECT_EQ(readFont->Color(), clWindowText);
        EXPECT_EQ(readFont->Style(), TFontStyles{});
    }
}

// What a class forces for itself (a font list draws the fonts; a check list
// its boxes; a colour combo its colours; a colour edit shows no text) is not
// published: a form text that names it is refused, so no form can hold a
// value the control would drop.
TEST(KwFormStreams, AFormTextNamingWhatAControlDoesNotPublishIsRefused) {
    struct Case {
        const char* Class;
        const char* Line;
    };
    const Case cases[] = {
        {"TKwListBox", "AutoComplete = False"}, {"TKwTabbedListBox", "AutoComplete = False"},
        {"TKwFontListBox", "Style = lbStandard"}, {"TKwFontListBox", "Columns = 2"},
        {"TKwFontListBox", "MultiSelect = True"}, {"TKwFontListBox", "TabWidth = 4"},
        {"TKwFontListBox", "IntegralHeight = False"}, {"TKwCheckList", "Style = lbStandard"},
        {"TKwCheckList", "TabWidth = 4"}, {"TKwTabbedListBox", "TabWidth = 4"},
        // The colour, font and image combos draw their own lists, made with their windows.
        {"TKwColorComboBox", "Style = csOwnerDrawVariable"}, {"TKwColorComboBox", "ItemIndex = 1"},
        {"TKwFontComboBox", "Style = csOwnerDrawVariable"}, {"TKwFontComboBox", "ItemIndex = 1"},
        {"TKwImageComboBox", "Style = csOwnerDrawVariable"}, {"TKwImageComboBox", "ItemIndex = 1"},
        {"TKwColorComboBox", "Sorted = True"}, {"TKwColorComboBox", "CharCase = ecUpperCase"},
        {"TKwColorComboBox", "MaxLength = 4"}, {"TKwFontComboBox", "CharCase = ecUpperCase"},
        {"TKwFontComboBox", "MaxLength = 4"},
        {"TKwCustomImageComboBox", "Style = csDropDown"},
        // A rank list drags its items itself, always in the same way; it lists
        // one column, one selection, in the user's order.
        {"TKwRankListBox", "DragMode = dmAutomatic"}, {"TKwRankListBox", "DragCursor = crHandPoint"},
        {"TKwRankListBox", "Columns = 2"}, {"TKwRankListBox", "MultiSelect = True"},
        {"TKwRankListBox", "Sorted = True"},
        // Whether the in-place editor is up is read, never set.
        {"TKwEditListBox", "PopupVisible = True"},
        // A colour edit shows a colour, never text, and keeps the flat look of its frame.
        {"TKwColorEdit", "Caption = 'Abc'"}, {"TKwColorEdit", "Ctl3D = False"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Class) + ": " + c.Line);
        TForm host(nullptr);
        EXPECT_THROW(ComponentFromText(std::string("object Host: TForm\n  object Probe: ") + c.Class + "\n    " +
                                           c.Line + "\n  end\nend\n",
                                       &host),
                     EReadError);
    }
    // The colour edit publishes the letter case of the plain edit.
    {
        TForm host(nullptr);
        ComponentFromText("object Host: TForm\n  object Probe: TKwColorEdit\n    CharCase = ecUpperCase\n  end\nend\n",
                          &host);
        auto* edit = dynamic_cast<TKwColorEdit*>(host.FindComponent("Probe"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->CharCase(), ecUpperCase);
    }
    // What the font list does publish still reads.
    TForm host(nullptr);
    ComponentFromText("object Host: TForm\n  object Probe: TKwFontListBox\n    Sorted = False\n  end\nend\n", &host);
    auto* fonts = dynamic_cast<TKwFontListBox*>(host.FindComponent("Probe"));
    ASSERT_NE(fonts, nullptr);
    EXPECT_FALSE(fonts->Sorted());
}

// The frame styles of edits, lists, combos, grids and status panes are the
// eleven of fsNone .. fsFlatBold: a form text with the border-only rounded
// style is refused, the others read and are written back by the same names;
// a border's own styles take the rounded one.
TEST(KwFormStreams, FrameStylesOfFramedControlsReadOnlyTheirElevenNames) {
    struct Case {
        const char* Class;
        const char* Property;
    };
    const Case framed[] = {
        {"TKwEdit", "FrameStyle"},       {"TKwEdit", "FrameHotStyle"},         {"TKwSpinEdit", "FrameStyle"},
        {"TKwMemo", "FrameStyle"},       {"TKwListBox", "FrameStyle"},         {"TKwListBox", "FrameHotStyle"},
        {"TKwCheckList", "FrameStyle"},  {"TKwComboBox", "FrameStyle"},        {"TKwComboBox", "FrameHotStyle"},
        {"TKwStringGrid", "FrameStyle"}, {"TKwStatusPane", "FrameStyle"},      {"TKwClockStatus", "FrameStyle"},
        {"TKwStatusBar", "SimpleFrameStyle"},
    };
    auto text = [](const char* cls, const char* line) {
        return std::string("object Host: TForm\n  object Probe: ") + cls + "\n    " + line + "\n  end\nend\n";
    };
    for (const Case& c : framed) {
        SCOPED_TRACE(std::string(c.Class) + "." + c.Property);
        {
            TForm host(nullptr);
            EXPECT_THROW(ComponentFromText(text(c.Class, (std::string(c.Property) + " = fsFlatRounded").c_str()), &host),
                         EReadError);
        }
        TForm host(nullptr);
        ComponentFromText(text(c.Class, (std::string(c.Property) + " = fsPopup").c_str()), &host);
        TComponent* probe = host.FindComponent("Probe");
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(GetEnumProp(probe, c.Property), "fsPopup");
        EXPECT_NE(ComponentToText(&host).find(std::string(c.Property) + " = fsPopup"), std::string::npos);
    }
    TForm host(nullptr);
    ComponentFromText(text("TKwBorder", "BorderOuter = fsFlatRounded"), &host);
    EXPECT_EQ(GetEnumProp(host.FindComponent("Probe"), "BorderOuter"), "fsFlatRounded");
}

// A form written against the form it inherits from holds only what differs
// from it, its inherited controls marked so, and reads back over a form that
// already holds the ancestor's controls: a caption cleared, a flag turned
// back to its default and a reference removed in the descendant stay so.
TEST(KwFormStreams, AFormWrittenAgainstItsAncestorReadsBackOverIt) {
    RegisterClasses({TEdit::StaticClass()});
    auto build = [](TForm* form) {
        static_cast<TComponent*>(form)->SetName("Host");
        auto* button = new TKwButton(form);
        static_cast<TComponent*>(button)->SetName("Button1");
        button->SetParent(form);
        button->SetCaption("Go");
        button->SetDefault(true);
        auto* edit = new TEdit(form);
        static_cast<TComponent*>(edit)->SetName("Edit1");
        edit->SetParent(form);
        auto* label = new TKwLabel(form);
        static_cast<TComponent*>(label)->SetName("Label1");
        label->SetParent(form);
        label->SetCaption("&Name");
        label->SetFocusControl(edit);
        auto* tabs = new TKwCollectionTabControl(form);
        static_cast<TComponent*>(tabs)->SetName("Tabs1");
        tabs->SetParent(form);
        tabs->Tabs()->Add()->SetCaption("One");
        tabs->Tabs()->Add()->SetCaption("Two");
    };
    TForm ancestor(nullptr), form(nullptr);
    build(&ancestor);
    build(&form);
    auto* button = dynamic_cast<TKwButton*>(form.FindComponent("Button1"));
    button->SetCaption("");
    button->SetDefault(false);
    dynamic_cast<TKwLabel*>(form.FindComponent("Label1"))->SetFocusControl(nullptr);
    dynamic_cast<TEdit*>(form.FindComponent("Edit1"))->SetWidth(200);
    dynamic_cast<TKwCollectionTabControl*>(form.FindComponent("Tabs1"))->Tabs()->Clear();
    auto* added = new TKwCheckBox(&form);
    static_cast<TComponent*>(added)->SetName("Added");
    added->SetParent(&form);
    added->SetCaption("Added");

    TMemoryStream binary;
    {
        TWriter w(&binary);
        w.WriteDescendent(&form, &ancestor);
    }
    binary.SetPosition(0);
    TMemoryStream textStream;
    ObjectBinaryToText(&binary, &textStream);
    const std::string text(static_cast<const char*>(textStream.Memory()), static_cast<std::size_t>(textStream.Size()));
    EXPECT_NE(text.find("inherited Button1: TKwButton"), std::string::npos) << text;
    EXPECT_NE(text.find("object Added: TKwCheckBox"), std::string::npos) << text;
    // Equal to the ancestor: left out.
    EXPECT_EQ(text.find("Caption = '&Name'"), std::string::npos) << text;

    TForm back(nullptr);
    ComponentFromText(ComponentToText(&ancestor), &back);
    ASSERT_NO_THROW(ComponentFromText(text, &back)) << text;
    auto* button2 = dynamic_cast<TKwButton*>(back.FindComponent("Button1"));
    auto* label2 = dynamic_cast<TKwLabel*>(back.FindComponent("Label1"));
    ASSERT_TRUE(button2 && label2);
    EXPECT_EQ(std::string(button2->Caption().c_str()), "");
    EXPECT_FALSE(button2->Default());
    EXPECT_EQ(std::string(label2->Caption().c_str()), "&Name");
    EXPECT_EQ(label2->FocusControl(), nullptr);
    EXPECT_EQ(dynamic_cast<TEdit*>(back.FindComponent("Edit1"))->Width(), 200);
    EXPECT_NE(back.FindComponent("Added"), nullptr);
    EXPECT_EQ(dynamic_cast<TKwCollectionTabControl*>(back.FindComponent("Tabs1"))->Tabs()->Count(), 0);
}

}  // namespace
