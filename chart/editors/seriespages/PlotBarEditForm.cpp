// PlotBarEdit: the form of the bar page and its registration, apart from its
// logic: the common controls' header cannot meet the bar series' names.
#include "chart/editors/seriespages/PlotBarEdit.h"

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotButtons.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// Makes the bar page available to the form loader, while its behaviour is implemented separately.
// The static initialisers register the form resource under the class name and the classes of
// controls placed on it. DescribeClass then maps the names in the resource to members, so that
// loading the form fills the control pointers and connects the events to the handlers.
const bool gPlotBarEditFormForm = RegisterFormResource("TBarSeriesEditor",
#include "PlotBarEdit.dfm.inc"
);
// A control class placed on the form must be registered before the resource is read, since the
// loader looks classes up by name. Add a class here when a new kind of control is put on the page.
const bool gPlotBarEditFormClasses = (RegisterClasses({TBarSeriesEditor::StaticClass(), TEdit::StaticClass(), TUpDown::StaticClass(),
                                        TGroupBox::StaticClass(), TComboFlat::StaticClass(),
                                        TButtonColor::StaticClass(), TButtonPen::StaticClass()}),
                       true);
}  // namespace

KW_IMPLEMENT_CLASS(TBarSeriesEditor)
void TBarSeriesEditor::DescribeClass(TClassBuilder<TBarSeriesEditor>& c) {
    using T = TBarSeriesEditor;
    // Bar and StackForm are absent from this list: FormShow sets them at run time, not the form
    // resource.
    c.Field("PageControl1", &T::PageControl1);
    c.Field("TabFormat", &T::TabFormat);
    c.Field("LStyle", &T::LStyle);
    c.Field("CBBarStyle", &T::CBBarStyle);
    c.Field("BBarPen", &T::BBarPen);
    c.Field("BBarBrush", &T::BBarBrush);
    c.Field("GBColor", &T::GBColor);
    c.Field("CBColorEach", &T::CBColorEach);
    c.Field("BBarColor", &T::BBarColor);
    c.Field("BGradient", &T::BGradient);
    c.Field("BTickLines", &T::BTickLines);
    c.Field("LBevel", &T::LBevel);
    c.Field("EBevel", &T::EBevel);
    c.Field("UDBevel", &T::UDBevel);
    c.Field("CBDarkBar", &T::CBDarkBar);
    c.Field("TabSize", &T::TabSize);
    c.Field("LBarWidth", &T::LBarWidth);
    // The spelling "SEBarwidth" differs from "UDBarWidth" in one letter's case; keep each string
    // equal to its member and to the resource.
    c.Field("SEBarwidth", &T::SEBarwidth);
    c.Field("UDBarWidth", &T::UDBarWidth);
    c.Field("LBarOffset", &T::LBarOffset);
    c.Field("SEBarOffset", &T::SEBarOffset);
    c.Field("UDBarOffset", &T::UDBarOffset);
    c.Field("LDepth", &T::LDepth);
    c.Field("Edit1", &T::Edit1);
    c.Field("UDDepth", &T::UDDepth);
    c.Field("CBBarSideMargins", &T::CBBarSideMargins);
    c.Field("CBMarksAutoPosition", &T::CBMarksAutoPosition);
    // An event in the resource reaches its handler through these names, so a new handler needs an
    // entry here as well as a declaration.
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBBarStyleChange", &T::CBBarStyleChange);
    c.Method("BBarBrushClick", &T::BBarBrushClick);
    c.Method("CBColorEachClick", &T::CBColorEachClick);
    c.Method("BGradientClick", &T::BGradientClick);
    c.Method("EBevelChange", &T::EBevelChange);
    c.Method("CBDarkBarClick", &T::CBDarkBarClick);
    c.Method("SEBarwidthChange", &T::SEBarwidthChange);
    c.Method("SEBarOffsetChange", &T::SEBarOffsetChange);
    c.Method("Edit1Change", &T::Edit1Change);
    c.Method("CBBarSideMarginsClick", &T::CBBarSideMarginsClick);
    c.Method("CBMarksAutoPositionClick", &T::CBMarksAutoPositionClick);
}
