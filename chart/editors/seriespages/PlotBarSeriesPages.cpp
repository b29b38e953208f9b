// PlotBarSeriesPages: the class descriptions, form resources and start-ups
// of the pages of bar-based series (high-low, error, image bar). They live
// apart from the pages' handlers: the up-down's header and the bar series'
// header name the same bar-break value, so no unit includes both.
#include "chart/editors/seriespages/PlotErrBarEd.h"
#include "chart/editors/seriespages/PlotHighLowEdit.h"
#include "chart/editors/seriespages/PlotImaEd.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/editors/seriespages/PlotSeriesPageTabs.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// Registers three pages for bar-based series, high-low, error and image bar, and binds their form
// resources to their classes. Static initialisers register each resource under its class name and
// then the class itself. The DescribeClass methods map control and event names to members for the
// form loader. Each page also has an Initialization and Finalization pair that adds and removes
// its class explicitly.
const bool gHighLowForm = RegisterFormResource("THighLowEditor",
#include "PlotHighLowEdit.dfm.inc"
);
const bool gErrorForm = RegisterFormResource("TErrorSeriesEditor",
#include "PlotErrBarEd.dfm.inc"
);
const bool gImageBarForm = RegisterFormResource("TImageBarSeriesEditor",
#include "PlotImaEd.dfm.inc"
);
// Found by name from the start, also where no start-up table runs the units.
const bool gRegisteredHighLowEditor = (RegisterClass(THighLowEditor::StaticClass()), true);
// The comma expression yields true after the call, so registration happens while the statics are
// initialised.
const bool gRegisteredErrorSeriesEditor = (RegisterClass(TErrorSeriesEditor::StaticClass()), true);
const bool gRegisteredImageBarSeriesEditor = (RegisterClass(TImageBarSeriesEditor::StaticClass()), true);
}  // namespace

KW_IMPLEMENT_CLASS(THighLowEditor)
void THighLowEditor::DescribeClass(TClassBuilder<THighLowEditor>& c) {
    // The names must equal those in the page's form resource; a member missing here would not be
    // connected when the form is loaded.
    c.Field("BPen", &THighLowEditor::BPen);
    c.Field("BHighPen", &THighLowEditor::BHighPen);
    c.Field("BLowPen", &THighLowEditor::BLowPen);
    c.Field("BBrush", &THighLowEditor::BBrush);
    c.Field("BLowBrush", &THighLowEditor::BLowBrush);
    c.Field("CBColorEach", &THighLowEditor::CBColorEach);
    c.Field("BColor", &THighLowEditor::BColor);
    c.Field("Label1", &THighLowEditor::Label1);
    // Edit1 and UDTransp form one spin field, and its text changes arrive at Edit1Change.
    c.Field("Edit1", &THighLowEditor::Edit1);
    c.Field("UDTransp", &THighLowEditor::UDTransp);
    c.Method("FormCreate", &THighLowEditor::FormCreate);
    c.Method("FormShow", &THighLowEditor::FormShow);
    c.Method("BBrushClick", &THighLowEditor::BBrushClick);
    c.Method("BLowBrushClick", &THighLowEditor::BLowBrushClick);
    c.Method("CBColorEachClick", &THighLowEditor::CBColorEachClick);
    c.Method("Edit1Change", &THighLowEditor::Edit1Change);
}

KW_IMPLEMENT_CLASS(TErrorSeriesEditor)
void TErrorSeriesEditor::DescribeClass(TClassBuilder<TErrorSeriesEditor>& c) {
    c.Field("Label1", &TErrorSeriesEditor::Label1);
    c.Field("SEBarwidth", &TErrorSeriesEditor::SEBarwidth);
    c.Field("UDBarWidth", &TErrorSeriesEditor::UDBarWidth);
    c.Field("RGWidthUnit", &TErrorSeriesEditor::RGWidthUnit);
    c.Field("RGStyle", &TErrorSeriesEditor::RGStyle);
    c.Field("CBColorEach", &TErrorSeriesEditor::CBColorEach);
    // Unlike the pens of the high-low page, BPen has a click handler of its own, bound below as
    // BPenClick.
    c.Field("BPen", &TErrorSeriesEditor::BPen);
    c.Method("FormCreate", &TErrorSeriesEditor::FormCreate);
    c.Method("FormShow", &TErrorSeriesEditor::FormShow);
    c.Method("SEBarwidthChange", &TErrorSeriesEditor::SEBarwidthChange);
    c.Method("RGWidthUnitClick", &TErrorSeriesEditor::RGWidthUnitClick);
    c.Method("RGStyleClick", &TErrorSeriesEditor::RGStyleClick);
    c.Method("CBColorEachClick", &TErrorSeriesEditor::CBColorEachClick);
    c.Method("BPenClick", &TErrorSeriesEditor::BPenClick);
}

KW_IMPLEMENT_CLASS(TImageBarSeriesEditor)
void TImageBarSeriesEditor::DescribeClass(TClassBuilder<TImageBarSeriesEditor>& c) {
    // Image1 and GroupBox1 have no events bound here; the page's actions come from BBrowse and
    // CBTiled.
    c.Field("GroupBox1", &TImageBarSeriesEditor::GroupBox1);
    c.Field("Image1", &TImageBarSeriesEditor::Image1);
    c.Field("BBrowse", &TImageBarSeriesEditor::BBrowse);
    c.Field("CBTiled", &TImageBarSeriesEditor::CBTiled);
    c.Method("FormCreate", &TImageBarSeriesEditor::FormCreate);
    c.Method("FormShow", &TImageBarSeriesEditor::FormShow);
    c.Method("BBrowseClick", &TImageBarSeriesEditor::BBrowseClick);
    c.Method("CBTiledClick", &TImageBarSeriesEditor::CBTiledClick);
}

// Repeats the registration done by the static initialiser, so that the page can be found again
// after its Finalization has removed it. The shared page controls are registered first, because
// the form needs their classes when it is loaded.
void PlotHighLowEditInitialization() {
    PlotRegisterPageControls();
    RegisterClass(THighLowEditor::StaticClass());
}
// Removes only the page class; the shared control classes stay registered, as other pages use them
// too.
void PlotHighLowEditFinalization() { UnRegisterClass(THighLowEditor::StaticClass()); }
// Follows the same order as the high-low page: shared controls first, then the page class.
void PlotErrBarEdInitialization() {
    PlotRegisterPageControls();
    RegisterClass(TErrorSeriesEditor::StaticClass());
}
void PlotErrBarEdFinalization() { UnRegisterClass(TErrorSeriesEditor::StaticClass()); }
// The call to PlotRegisterPageControls is repeated for each page, so any one of the three can be
// started without the others.
void PlotImaEdInitialization() {
    PlotRegisterPageControls();
    RegisterClass(TImageBarSeriesEditor::StaticClass());
}
void PlotImaEdFinalization() { UnRegisterClass(TImageBarSeriesEditor::StaticClass()); }
