// The engine's message texts: their English values, the file messages composed
// at start-up, the return to English after a translation, and formatting of
// translated texts that do not fit their arguments.
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"

#include <gtest/gtest.h>

TEST(PlotConst, StartUpFillsEnglishTexts) {
    struct Case {
        const AnsiString& text;
        const char* english;
    };
    const Case cases[] = {
        {PlotMsg_DefValueFormat, "#,##0.###"},
        {PlotMsg_DefLogValueFormat, "#.0 \"x10\" E+0"},
        {PlotMsg_DefaultFontName, "Arial"},
        {PlotMsg_DefaultFontSize, "8"},
        {PlotMsg_GalleryHorizBar, "Horizontal\rBar"},
        {PlotMsg_DefaultPercentOf2, "%s\rof %s"},
        {PlotMsg_AxisMinMax, "Axis Minimum Value must be <= Maximum"},
        {PlotMsg_InvalidPlotFile, "Invalid Chart in *.plot file"},
        {PlotMsg_WrongPlotFileFormat, "Wrong *.plot file format"},
        {PlotMsg_EmptyPlotFile, "Empty *.plot file"},
        {PlotMsg_FunctionNone, "Copy"},
        {PlotMsg_DepthAxis, "Depth Right"},
        {tcDControls, "Data Controls"},
        {PlotExtended::PlotMsg_FunnelPercent, "0.00 %"},
        {PlotExtended::PlotCommanMsg_Zooming, "Zoom: %d %%"},
        {PlotExtended::PlotMsg_Edit, "Edit"},
        {PlotMsg_Edit, "Edit"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.english);
    // The degree sign reaches the program as its code page 1251 byte.
    EXPECT_EQ(PlotExtended::PlotCommanMsg_Rotating, AnsiString("Rotation: %d\xB0 Elevation: %d\xB0"));
    EXPECT_EQ(PlotDefaultFilterExtension(), "(*.plot)|*.plot");
    EXPECT_TRUE(PlotLanguageCanUpper);
    EXPECT_FALSE(PlotLanguageHotKeyAtEnd);
}

TEST(PlotConst, ExtensionChangeReachesFilterButNotComposedMessages) {
    PlotMsg_PlotExtension = "kwc";
    EXPECT_EQ(PlotDefaultFilterExtension(), "(*.kwc)|*.kwc");
    EXPECT_EQ(PlotMsg_InvalidPlotFile, "Invalid Chart in *.plot file");
    PlotSetConstants();  // composes from the extension in force
    EXPECT_EQ(PlotMsg_EmptyPlotFile, "Empty *.kwc file");
    PlotMsg_PlotExtension = "plot";
    PlotSetConstants();
}

TEST(PlotConst, SetEnglishRestoresBothSetsAndFlags) {
    PlotEnglishLanguage = 7;
    PlotLanguage = 3;
    PlotLanguageCanUpper = false;
    PlotLanguageHotKeyAtEnd = true;
    PlotMsg_Edit = "Bearbeiten";
    PlotExtended::PlotMsg_Edit = "Bearbeiten";
    PlotMsg_Legend = "Legende";
    PlotExtended::PlotCommanMsg_Panel = "Tafel";

    PlotSetEnglish();
    EXPECT_EQ(PlotLanguage, 7);
    EXPECT_TRUE(PlotLanguageCanUpper);
    EXPECT_FALSE(PlotLanguageHotKeyAtEnd);
    EXPECT_EQ(PlotMsg_Edit, "Edit");
    EXPECT_EQ(PlotExtended::PlotMsg_Edit, "Edit");
    EXPECT_EQ(PlotMsg_Legend, "Legend");
    EXPECT_EQ(PlotExtended::PlotCommanMsg_Panel, "Panel");
    PlotEnglishLanguage = 0;
    PlotLanguage = 0;
}

TEST(PlotConst, MismatchedTranslationIsShownInsteadOfRaising) {
    EXPECT_EQ(PlotFormatMsg(PlotMsg_PageOfPages, 2, 5), "Page 2 of 5");
    const AnsiString saved = PlotMsg_PageOfPages;
    PlotMsg_PageOfPages = "Seite %s von %d";  // a faulty translation
    AnsiString shown;
    EXPECT_NO_THROW(shown = PlotFormatMsg(PlotMsg_PageOfPages, 2, 5));
    EXPECT_EQ(shown, "Seite %s von %d");
    PlotMsg_PageOfPages = saved;
}
