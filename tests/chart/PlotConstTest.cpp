// The engine's message texts: their English values, the file messages composed
// at start-up, the return to English after a translation, and formatting of
// translated texts that do not fit their arguments.
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotExtendedConst.h"

#include <gtest/gtest.h>

// Nothing is called before the checks, so the test sees the globals as the program's own
// initialisation left them. The other tests in this file write to the same globals, and this one
// holds in a repeated or shuffled run only because each of them puts its values back.
TEST(PlotConst, StartUpFillsEnglishTexts) {
    // Pairs a live global with the text expected in it. The table is built first and read
    // afterwards in one loop.
    struct Case {
        // A reference, so a row looks at the global itself and the comparison uses its value at
        // the moment the loop reaches it.
        const AnsiString& text;
        // A plain literal is enough because the other side of the comparison is an AnsiString.
        // With a const char* on both sides, EXPECT_EQ would compare addresses and not characters.
        const char* english;
    };
    // A sample that takes in the awkward kinds of text: format codes, embedded quotes, a carriage
    // return that splits a caption in two, and three messages with "*.plot" composed into them.
    // PlotMsg_Edit is listed twice since the global scope and PlotExtended each have a variable of
    // that name, and filling one says nothing about the other.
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
    // EXPECT and not ASSERT, so one wrong text does not hide the rows after it. The failure output
    // shows the expected English text, which leads back to the row.
    for (const Case& c : cases) EXPECT_EQ(c.text, c.english);
    // The degree sign reaches the program as its code page 1251 byte.
    EXPECT_EQ(PlotExtended::PlotCommanMsg_Rotating, AnsiString("Rotation: %d\xB0 Elevation: %d\xB0"));
    // The extension goes in twice: once in brackets as the part the user reads, and once after the
    // bar as the pattern a file dialog filters by. With "plot" in force that gives "(*.plot)" and
    // "*.plot".
    EXPECT_EQ(PlotDefaultFilterExtension(), "(*.plot)|*.plot");
    // These two flag values are also the ones PlotSetEnglish has to bring back, as
    // SetEnglishRestoresBothSetsAndFlags checks after turning both round.
    EXPECT_TRUE(PlotLanguageCanUpper);
    EXPECT_FALSE(PlotLanguageHotKeyAtEnd);
}

// The extension reaches the user by two routes. The filter is put together when it is asked for,
// while the messages are composed ahead and stored, so they keep the old extension until
// PlotSetConstants runs again.
TEST(PlotConst, ExtensionChangeReachesFilterButNotComposedMessages) {
    // A bare assignment to the global, which triggers nothing by itself. Any text that follows it
    // at once must therefore read the variable when called.
    PlotMsg_PlotExtension = "kwc";
    EXPECT_EQ(PlotDefaultFilterExtension(), "(*.kwc)|*.kwc");
    // Still the text stored by the last composition, though the extension is already "kwc". Code
    // that changes the extension must call PlotSetConstants as well, or messages and filter will
    // name different file types.
    EXPECT_EQ(PlotMsg_InvalidPlotFile, "Invalid Chart in *.plot file");
    PlotSetConstants();  // composes from the extension in force
    // Getting "kwc" here shows two things: the stored messages were built anew, and
    // PlotSetConstants left the extension itself alone. Had it put "plot" back first, the message
    // would read "Empty *.plot file".
    EXPECT_EQ(PlotMsg_EmptyPlotFile, "Empty *.kwc file");
    // Putting things back takes both steps, in this order. Composing first and assigning second
    // would leave "*.kwc" in the stored messages, and the tables in this file that expect "*.plot"
    // would then fail in any test run after this one.
    PlotMsg_PlotExtension = "plot";
    PlotSetConstants();
}

// Every value checked after the call is first moved away from its English state, so no check can
// pass on a value that was simply never touched. Texts from the main set and from PlotExtended are
// both changed, because one call has to restore the two of them.
TEST(PlotConst, SetEnglishRestoresBothSetsAndFlags) {
    // The number that stands for English is itself a variable. Setting it to 7, which differs from
    // the 3 given to PlotLanguage and from the 0 used at the end, shows that PlotSetEnglish reads
    // it and does not use a fixed number.
    PlotEnglishLanguage = 7;
    PlotLanguage = 3;
    // Both flags get the opposite of their start-up values, true for PlotLanguageCanUpper and
    // false for PlotLanguageHotKeyAtEnd, so a call that skipped either one would be noticed.
    PlotLanguageCanUpper = false;
    PlotLanguageHotKeyAtEnd = true;
    // The two variables of the same name are both overwritten. If only one were, a restore that
    // wrote to the wrong one of the pair could go unseen.
    PlotMsg_Edit = "Bearbeiten";
    PlotExtended::PlotMsg_Edit = "Bearbeiten";
    // A second text from each set, so that restoring the shared name alone is not enough to pass.
    PlotMsg_Legend = "Legende";
    PlotExtended::PlotCommanMsg_Panel = "Tafel";

    // Takes no argument: the language number comes from PlotEnglishLanguage, so that variable has
    // to be set before the call.
    PlotSetEnglish();
    // PlotLanguage goes from 3 to 7, the value held in PlotEnglishLanguage.
    EXPECT_EQ(PlotLanguage, 7);
    EXPECT_TRUE(PlotLanguageCanUpper);
    EXPECT_FALSE(PlotLanguageHotKeyAtEnd);
    // The unqualified name is the main set's text and the qualified one below it belongs to
    // PlotExtended. Each is checked on its own because they are separate variables.
    EXPECT_EQ(PlotMsg_Edit, "Edit");
    EXPECT_EQ(PlotExtended::PlotMsg_Edit, "Edit");
    EXPECT_EQ(PlotMsg_Legend, "Legend");
    EXPECT_EQ(PlotExtended::PlotCommanMsg_Panel, "Panel");
    // The call brought back the texts and flags, but PlotLanguage still holds the made-up 7. Both
    // numbers are set to 0 by hand so that later tests do not inherit them.
    PlotEnglishLanguage = 0;
    PlotLanguage = 0;
}

// Shows the normal path first and then the fallback: when the format codes do not suit the
// arguments, PlotFormatMsg gives back the text as it stands, so a bad translation costs the user
// the numbers but not the message.
TEST(PlotConst, MismatchedTranslationIsShownInsteadOfRaising) {
    // The arguments fill the codes from left to right, 2 into the first %d and 5 into the second.
    EXPECT_EQ(PlotFormatMsg(PlotMsg_PageOfPages, 2, 5), "Page 2 of 5");
    // A copy by value and not a reference. A reference would follow the assignment on the next
    // line, and the restore at the end would then write the faulty text over itself.
    const AnsiString saved = PlotMsg_PageOfPages;
    PlotMsg_PageOfPages = "Seite %s von %d";  // a faulty translation
    // Declared outside the macro because EXPECT_NO_THROW runs its statement in a block of its own,
    // and a variable declared there would be gone before the next check.
    AnsiString shown;
    // With ASSERT_NO_THROW an exception would end the test here and skip the restore below,
    // leaving the faulty text in the global for the tests that follow.
    EXPECT_NO_THROW(shown = PlotFormatMsg(PlotMsg_PageOfPages, 2, 5));
    // The %s meets the integer 2, while the %d would have suited the 5. The result is still the
    // whole text unfilled, not "Seite %s von 5", so one unsuitable code is enough to give up the
    // formatting altogether.
    EXPECT_EQ(shown, "Seite %s von %d");
    // The table in the next test expects "Page %d of %d" in this same global, so the English text
    // has to be back before that test runs.
    PlotMsg_PageOfPages = saved;
}

// Every main-set text the system quotes, as it is shown to the user: a slip in
// one of them shows here by name.
TEST(PlotConst, EveryQuotedMainTextIsTheSystemsOwn) {
    // Like the table type of the first test, with the variable's name added for the failure
    // message.
    struct Case {
        const AnsiString& text;
        const char* english;
        // Needed because several variables share one text: "Bar", "Line" and "Pie" each occur in
        // two rows, so the text alone would not tell which variable is wrong. The name is typed by
        // hand and must be kept in step with the first column.
        const char* name;
    };
    // Rows are sorted by variable name in character code order, so capitals come before small
    // letters and PlotMsg_GanttSample10 stands ahead of PlotMsg_GanttSample2. The comparison is
    // exact: the ampersands, the \r breaks and the trailing space in "Custom " are part of the
    // texts. Sizes such as "8" and "347" are stored as text too. A new row should go in at its
    // sorted place with its name repeated in the last column.
    const Case cases[] = {
        {PlotMsg_3dPercent, "3D effect percent must be between %d and %d", "PlotMsg_3dPercent"},
        {PlotMsg_AddNewGroup, "Add new group", "PlotMsg_AddNewGroup"},
        {PlotMsg_All, "(all)", "PlotMsg_All"},
        {PlotMsg_AsBMP, "as &Bitmap", "PlotMsg_AsBMP"},
        {PlotMsg_AsEMF, "as &Metafile", "PlotMsg_AsEMF"},
        {PlotMsg_AxisIncrementNeg, "Axis increment must be >= 0", "PlotMsg_AxisIncrementNeg"},
        {PlotMsg_AxisLabelSep, "Labels Separation % must be greater than 0", "PlotMsg_AxisLabelSep"},
        {PlotMsg_AxisLogBase, "Axis Logarithmic Base should be <> 1 and > 0", "PlotMsg_AxisLogBase"},
        {PlotMsg_AxisLogDateTime, "DateTime Axis cannot be Logarithmic", "PlotMsg_AxisLogDateTime"},
        {PlotMsg_AxisLogNotPositive, "Logarithmic Axis Min and Max values should be >= 0", "PlotMsg_AxisLogNotPositive"},
        {PlotMsg_AxisMaxMin, "Axis Maximum Value must be >= Minimum", "PlotMsg_AxisMaxMin"},
        {PlotMsg_AxisMinMax, "Axis Minimum Value must be <= Maximum", "PlotMsg_AxisMinMax"},
        {PlotMsg_BMPFilter, "Bitmaps (*.bmp)|*.bmp", "PlotMsg_BMPFilter"},
        {PlotMsg_BottomAxis, "Bottom Axis", "PlotMsg_BottomAxis"},
        {PlotMsg_BrowseImage, "B&rowse...", "PlotMsg_BrowseImage"},
        {PlotMsg_CalcPeriod, "Calculate %s every:", "PlotMsg_CalcPeriod"},
        {PlotMsg_CanNotCreateTempChart, "Can not create Temp file", "PlotMsg_CanNotCreateTempChart"},
        {PlotMsg_CanNotEmailChart, "Can not email RazArade. Mapi Error: %d", "PlotMsg_CanNotEmailChart"},
        {PlotMsg_CanNotFindTempPath, "Can not find Temp folder", "PlotMsg_CanNotFindTempPath"},
        {PlotMsg_Cancel, "Cancel", "PlotMsg_Cancel"},
        {PlotMsg_CannotLoadChartFromURL, "Error code: %d downloading Chart from URL: %s", "PlotMsg_CannotLoadChartFromURL"},
        {PlotMsg_CannotLoadSeriesDataFromURL, "Error code: %d downloading Series data from URL: %s", "PlotMsg_CannotLoadSeriesDataFromURL"},
        {PlotMsg_ChangeGroupName, "Change group name", "PlotMsg_ChangeGroupName"},
        {PlotMsg_ChangeSeriesTitle, "Change Series Title", "PlotMsg_ChangeSeriesTitle"},
        {PlotMsg_CheckPointerSize, "Pointer size must be greater than zero", "PlotMsg_CheckPointerSize"},
        {PlotMsg_CircularSeries, "Circular Series dependences are not allowed", "PlotMsg_CircularSeries"},
        {PlotMsg_ClearImage, "Clea&r", "PlotMsg_ClearImage"},
        {PlotMsg_Colors, "Colors", "PlotMsg_Colors"},
        {PlotMsg_Cross, "Cross", "PlotMsg_Cross"},
        {PlotMsg_Cube, "Cube", "PlotMsg_Cube"},
        {PlotMsg_CustomAxesEditor, "Custom ", "PlotMsg_CustomAxesEditor"},
        {PlotMsg_DateTimeFormat, "DateTime For&mat:", "PlotMsg_DateTimeFormat"},
        {PlotMsg_DefLogValueFormat, "#.0 \"x10\" E+0", "PlotMsg_DefLogValueFormat"},
        {PlotMsg_DefPercentFormat, "##0.## %", "PlotMsg_DefPercentFormat"},
        {PlotMsg_DefValueFormat, "#,##0.###", "PlotMsg_DefValueFormat"},
        {PlotMsg_DefaultEditorHeight, "347", "PlotMsg_DefaultEditorHeight"},
        {PlotMsg_DefaultEditorSize, "414", "PlotMsg_DefaultEditorSize"},
        {PlotMsg_DefaultFontName, "Arial", "PlotMsg_DefaultFontName"},
        {PlotMsg_DefaultFontSize, "8", "PlotMsg_DefaultFontSize"},
        {PlotMsg_DefaultPercentOf, "%s of %s", "PlotMsg_DefaultPercentOf"},
        {PlotMsg_DefaultPercentOf2, "%s\rof %s", "PlotMsg_DefaultPercentOf2"},
        {PlotMsg_Delete, "Delete", "PlotMsg_Delete"},
        {PlotMsg_DepthAxis, "Depth Right", "PlotMsg_DepthAxis"},
        {PlotMsg_DepthTopAxis, "Depth Top", "PlotMsg_DepthTopAxis"},
        {PlotMsg_DesiredIncrement, "Desired %s Increment", "PlotMsg_DesiredIncrement"},
        {PlotMsg_DiagCross, "Diag.Cross", "PlotMsg_DiagCross"},
        {PlotMsg_Diamond, "Diamond", "PlotMsg_Diamond"},
        {PlotMsg_Dotted, "Dotted", "PlotMsg_Dotted"},
        {PlotMsg_DownTri, "Down Tri.", "PlotMsg_DownTri"},
        {PlotMsg_EMFFilter, "Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf", "PlotMsg_EMFFilter"},
        {PlotMsg_Edit, "Edit", "PlotMsg_Edit"},
        {PlotMsg_Editing, "Editing %s", "PlotMsg_Editing"},
        {PlotMsg_Ellipse, "Ellipse", "PlotMsg_Ellipse"},
        {PlotMsg_EmptyPlotFile, "Empty *.plot file", "PlotMsg_EmptyPlotFile"},
        {PlotMsg_EnterDateTime, "Enter [Number of Days] [hh:nn:ss]", "PlotMsg_EnterDateTime"},
        {PlotMsg_ExcelFilter, "Microsoft Excel files (*.xls)|*.xls", "PlotMsg_ExcelFilter"},
        {PlotMsg_ExportPanelNotSet, "Panel property is not set in Export format", "PlotMsg_ExportPanelNotSet"},
        {PlotMsg_FieldNotFound, "Field %s does not exist", "PlotMsg_FieldNotFound"},
        {PlotMsg_FileSize, "%d bytes", "PlotMsg_FileSize"},
        {PlotMsg_FillSample, "FillSampleValues NumValues must be > 0", "PlotMsg_FillSample"},
        {PlotMsg_Filled, "Filled", "PlotMsg_Filled"},
        {PlotMsg_First, "First", "PlotMsg_First"},
        {PlotMsg_Foot, "Footer", "PlotMsg_Foot"},
        {PlotMsg_FunctionAdd, "Add", "PlotMsg_FunctionAdd"},
        {PlotMsg_FunctionAverage, "Average", "PlotMsg_FunctionAverage"},
        {PlotMsg_FunctionCustom, "y = f(x)", "PlotMsg_FunctionCustom"},
        {PlotMsg_FunctionDivide, "Divide", "PlotMsg_FunctionDivide"},
        {PlotMsg_FunctionHigh, "High", "PlotMsg_FunctionHigh"},
        {PlotMsg_FunctionLow, "Low", "PlotMsg_FunctionLow"},
        {PlotMsg_FunctionMedian, "Median", "PlotMsg_FunctionMedian"},
        {PlotMsg_FunctionMode, "Mode", "PlotMsg_FunctionMode"},
        {PlotMsg_FunctionMultiply, "Multiply", "PlotMsg_FunctionMultiply"},
        {PlotMsg_FunctionNone, "Copy", "PlotMsg_FunctionNone"},
        {PlotMsg_FunctionPeriod, "Function Period should be >= 0", "PlotMsg_FunctionPeriod"},
        {PlotMsg_FunctionSubtract, "Subtract", "PlotMsg_FunctionSubtract"},
        {PlotMsg_GalleryArea, "Area", "PlotMsg_GalleryArea"},
        {PlotMsg_GalleryArrow, "Arrow", "PlotMsg_GalleryArrow"},
        {PlotMsg_GalleryBar, "Bar", "PlotMsg_GalleryBar"},
        {PlotMsg_GalleryBubble, "Bubble", "PlotMsg_GalleryBubble"},
        {PlotMsg_GalleryCircled, "Circled", "PlotMsg_GalleryCircled"},
        {PlotMsg_GalleryExtended, "Extended", "PlotMsg_GalleryExtended"},
        {PlotMsg_GalleryFastLine, "Fast Line", "PlotMsg_GalleryFastLine"},
        {PlotMsg_GalleryFunctions, "Functions", "PlotMsg_GalleryFunctions"},
        {PlotMsg_GalleryGantt, "Gantt", "PlotMsg_GalleryGantt"},
        {PlotMsg_GalleryHorizArea, "Horizontal\rArea", "PlotMsg_GalleryHorizArea"},
        {PlotMsg_GalleryHorizBar, "Horizontal\rBar", "PlotMsg_GalleryHorizBar"},
        {PlotMsg_GalleryHorizLine, "Horizontal\rLine", "PlotMsg_GalleryHorizLine"},
        {PlotMsg_GalleryLine, "Line", "PlotMsg_GalleryLine"},
        {PlotMsg_GalleryLogoFont, "Courier New", "PlotMsg_GalleryLogoFont"},
        {PlotMsg_GalleryPie, "Pie", "PlotMsg_GalleryPie"},
        {PlotMsg_GalleryPoint, "Point", "PlotMsg_GalleryPoint"},
        {PlotMsg_GalleryShape, "Shape", "PlotMsg_GalleryShape"},
        {PlotMsg_GalleryStandard, "Standard", "PlotMsg_GalleryStandard"},
        {PlotMsg_GanttSample1, "Design", "PlotMsg_GanttSample1"},
        {PlotMsg_GanttSample10, "Banking", "PlotMsg_GanttSample10"},
        {PlotMsg_GanttSample2, "Prototyping", "PlotMsg_GanttSample2"},
        {PlotMsg_GanttSample3, "Development", "PlotMsg_GanttSample3"},
        {PlotMsg_GanttSample4, "Sales", "PlotMsg_GanttSample4"},
        {PlotMsg_GanttSample5, "Marketing", "PlotMsg_GanttSample5"},
        {PlotMsg_GanttSample6, "Testing", "PlotMsg_GanttSample6"},
        {PlotMsg_GanttSample7, "Manufac.", "PlotMsg_GanttSample7"},
        {PlotMsg_GanttSample8, "Debugging", "PlotMsg_GanttSample8"},
        {PlotMsg_GanttSample9, "New Version", "PlotMsg_GanttSample9"},
        {PlotMsg_Gradient, "Gradient", "PlotMsg_Gradient"},
        {PlotMsg_GroupName, "Group name:", "PlotMsg_GroupName"},
        {PlotMsg_HTMLFilter, "HTML files (*.htm)|*.htm", "PlotMsg_HTMLFilter"},
        {PlotMsg_Hollow, "Hollow", "PlotMsg_Hollow"},
        {PlotMsg_HorizLine, "Horiz.Line", "PlotMsg_HorizLine"},
        {PlotMsg_IncorrectMaxMinValue, "Incorrect value. Reason: %s", "PlotMsg_IncorrectMaxMinValue"},
        {PlotMsg_Insert, "Insert", "PlotMsg_Insert"},
        {PlotMsg_InvPyramid, "Inv. Pyramid", "PlotMsg_InvPyramid"},
        {PlotMsg_InvalidEditorClass, "%s: Invalid Editor Class: %s", "PlotMsg_InvalidEditorClass"},
        {PlotMsg_InvalidPlotFile, "Invalid Chart in *.plot file", "PlotMsg_InvalidPlotFile"},
        {PlotMsg_Last, "Last", "PlotMsg_Last"},
        {PlotMsg_LeftAxis, "Left Axis", "PlotMsg_LeftAxis"},
        {PlotMsg_Legend, "Legend", "PlotMsg_Legend"},
        {PlotMsg_LegendColorWidth, "Legend Color Width must be > 0%", "PlotMsg_LegendColorWidth"},
        {PlotMsg_LegendFirstValue, "First Legend Value must be > 0", "PlotMsg_LegendFirstValue"},
        {PlotMsg_Line, "Line", "PlotMsg_Line"},
        {PlotMsg_MaxPointsPerPage, "MaxPointsPerPage must be >= 0", "PlotMsg_MaxPointsPerPage"},
        {PlotMsg_Maximum, "Maximum", "PlotMsg_Maximum"},
        {PlotMsg_Minimum, "Minimum", "PlotMsg_Minimum"},
        {PlotMsg_MissingEditorClass, "%s: has no Editor Dialog", "PlotMsg_MissingEditorClass"},
        {PlotMsg_NativeFilter, "RazArade files (*.plot)|*.plot", "PlotMsg_NativeFilter"},
        {PlotMsg_NewSeriesTitle, "New Series Title:", "PlotMsg_NewSeriesTitle"},
        {PlotMsg_Next, "Next", "PlotMsg_Next"},
        {PlotMsg_NoBorder, "No Border", "PlotMsg_NoBorder"},
        {PlotMsg_NoLines, "No Lines", "PlotMsg_NoLines"},
        {PlotMsg_NoSeriesSelected, "No Series selected", "PlotMsg_NoSeriesSelected"},
        {PlotMsg_None, "(none)", "PlotMsg_None"},
        {PlotMsg_Normal, "Normal", "PlotMsg_Normal"},
        {PlotMsg_PageOfPages, "Page %d of %d", "PlotMsg_PageOfPages"},
        {PlotMsg_PeriodRange, "Period range", "PlotMsg_PeriodRange"},
        {PlotMsg_PieOther, "Other", "PlotMsg_PieOther"},
        {PlotMsg_PieSample1, "Cars", "PlotMsg_PieSample1"},
        {PlotMsg_PieSample2, "Phones", "PlotMsg_PieSample2"},
        {PlotMsg_PieSample3, "Tables", "PlotMsg_PieSample3"},
        {PlotMsg_PieSample4, "Monitors", "PlotMsg_PieSample4"},
        {PlotMsg_PieSample5, "Lamps", "PlotMsg_PieSample5"},
        {PlotMsg_PieSample6, "Keyboards", "PlotMsg_PieSample6"},
        {PlotMsg_PieSample7, "Bikes", "PlotMsg_PieSample7"},
        {PlotMsg_PieSample8, "Chairs", "PlotMsg_PieSample8"},
        {PlotMsg_PlotExtension, "plot", "PlotMsg_PlotExtension"},
        {PlotMsg_Post, "Post", "PlotMsg_Post"},
        {PlotMsg_Prior, "Prior", "PlotMsg_Prior"},
        {PlotMsg_Pyramid, "Pyramid", "PlotMsg_Pyramid"},
        {PlotMsg_Rectangle, "Rectangle", "PlotMsg_Rectangle"},
        {PlotMsg_RefreshInterval, "Refresh Interval must be between 0 and 60", "PlotMsg_RefreshInterval"},
        {PlotMsg_RightAxis, "Right Axis", "PlotMsg_RightAxis"},
        {PlotMsg_SelectedSeries, "(Selected Series)", "PlotMsg_SelectedSeries"},
        {PlotMsg_Series, "Series", "PlotMsg_Series"},
        {PlotMsg_SeriesDelete, "Series Delete: ValueIndex %d out of bounds (0 to %d).", "PlotMsg_SeriesDelete"},
        {PlotMsg_SeriesInvDataSource, "No valid DataSource: %s", "PlotMsg_SeriesInvDataSource"},
        {PlotMsg_SeriesParentNoSelf, "Series.ParentChart is not myself!", "PlotMsg_SeriesParentNoSelf"},
        {PlotMsg_SeriesSetDataSource, "No ParentChart to validate DataSource", "PlotMsg_SeriesSetDataSource"},
        {PlotMsg_ShapeGallery1, "abc", "PlotMsg_ShapeGallery1"},
        {PlotMsg_ShapeGallery2, "123", "PlotMsg_ShapeGallery2"},
        {PlotMsg_SmallDotsPen, "Small Dots", "PlotMsg_SmallDotsPen"},
        {PlotMsg_Stack, "Stack", "PlotMsg_Stack"},
        {PlotMsg_Star, "Star", "PlotMsg_Star"},
        {PlotMsg_SubFoot, "SubFoot", "PlotMsg_SubFoot"},
        {PlotMsg_SubTitle, "SubTitle", "PlotMsg_SubTitle"},
        {PlotMsg_SureToApply, "Apply Changes ?", "PlotMsg_SureToApply"},
        {PlotMsg_SureToDelete, "Delete %s ?", "PlotMsg_SureToDelete"},
        {PlotMsg_Text, "Text", "PlotMsg_Text"},
        {PlotMsg_TextFilter1, "Space delimited text files (*.txt)|*.txt", "PlotMsg_TextFilter1"},
        {PlotMsg_TextFilter2, "Tab delimited text files (*.txt)|*.txt", "PlotMsg_TextFilter2"},
        {PlotMsg_TextFilter3, "Comma delimited text files (*.csv)|*.csv", "PlotMsg_TextFilter3"},
        {PlotMsg_TextFilter4, "Colon delimited text files (*.txt)|*.txt", "PlotMsg_TextFilter4"},
        {PlotMsg_TextFilter5, "Custom delimited text files (*.txt)|*.txt", "PlotMsg_TextFilter5"},
        {PlotMsg_Title, "Title", "PlotMsg_Title"},
        {PlotMsg_TopAxis, "Top Axis", "PlotMsg_TopAxis"},
        {PlotMsg_ValuesAngle, "Angle", "PlotMsg_ValuesAngle"},
        {PlotMsg_ValuesArrowEndX, "EndX", "PlotMsg_ValuesArrowEndX"},
        {PlotMsg_ValuesArrowEndY, "EndY", "PlotMsg_ValuesArrowEndY"},
        {PlotMsg_ValuesBar, "Bar", "PlotMsg_ValuesBar"},
        {PlotMsg_ValuesBubbleRadius, "Radius", "PlotMsg_ValuesBubbleRadius"},
        {PlotMsg_ValuesFormat, "Values For&mat:", "PlotMsg_ValuesFormat"},
        {PlotMsg_ValuesGanttEnd, "End", "PlotMsg_ValuesGanttEnd"},
        {PlotMsg_ValuesGanttNextTask, "NextTask", "PlotMsg_ValuesGanttNextTask"},
        {PlotMsg_ValuesGanttStart, "Start", "PlotMsg_ValuesGanttStart"},
        {PlotMsg_ValuesPie, "Pie", "PlotMsg_ValuesPie"},
        {PlotMsg_ValuesX, "X", "PlotMsg_ValuesX"},
        {PlotMsg_ValuesY, "Y", "PlotMsg_ValuesY"},
        {PlotMsg_VertLine, "Vert.Line", "PlotMsg_VertLine"},
        {PlotMsg_View2D, "2D", "PlotMsg_View2D"},
        {PlotMsg_View3DFront, "3D Front", "PlotMsg_View3DFront"},
        {PlotMsg_View3DLeft, "3D Left", "PlotMsg_View3DLeft"},
        {PlotMsg_View3DRight, "3D Right", "PlotMsg_View3DRight"},
        {PlotMsg_ViewOrthoLeft, "Ortho Left", "PlotMsg_ViewOrthoLeft"},
        {PlotMsg_ViewOrthoRight, "Ortho Right", "PlotMsg_ViewOrthoRight"},
        {PlotMsg_WantToSave, "Do you want to save %s?", "PlotMsg_WantToSave"},
        {PlotMsg_WarningHiColor, "16k Color or greater required to get better look", "PlotMsg_WarningHiColor"},
        {PlotMsg_WrongPlotFileFormat, "Wrong *.plot file format", "PlotMsg_WrongPlotFileFormat"},
        {PlotMsg_XMLFilter, "XML files (*.xml)|*.xml", "PlotMsg_XMLFilter"},
    };
    // All rows are checked even after a failure, so a single run lists every wrong text with its
    // name.
    for (const Case& c : cases) EXPECT_EQ(c.text, c.english) << c.name;
}
