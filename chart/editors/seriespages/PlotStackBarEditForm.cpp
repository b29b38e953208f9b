// PlotStackBarEdit: the form of the stacking page and its registration, apart
// from its logic: the common controls' header cannot meet the bar series' names.
#include "chart/editors/seriespages/PlotStackBarEdit.h"

#include "chart/engine/PlotButtons.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

namespace {
// Registers the stacking page's form text and the control classes listed with it during static
// initialisation, and publishes the page's controls and handlers under their names, so that the
// form resource can be joined to the object at run time.
const bool gPlotStackBarEditFormForm = RegisterFormResource("TStackBarSeriesEditor",
#include "PlotStackBarEdit.dfm.inc"
);
// The comma expression runs RegisterClasses for its effect and then yields true, which lets a
// namespace-scope constant carry the call.
const bool gPlotStackBarEditFormClasses = (RegisterClasses({TStackBarSeriesEditor::StaticClass(), TEdit::StaticClass(), TUpDown::StaticClass(),
                                        TRadioGroup::StaticClass()}),
                       true);
}  // namespace

KW_IMPLEMENT_CLASS(TStackBarSeriesEditor)
void TStackBarSeriesEditor::DescribeClass(TClassBuilder<TStackBarSeriesEditor>& c) {
    using T = TStackBarSeriesEditor;
    // These strings are lookup keys: a control or handler renamed here must be renamed in the form
    // resource too.
    c.Field("CBYOrigin", &T::CBYOrigin);
    c.Field("EYOrigin", &T::EYOrigin);
    c.Field("RGMultiBar", &T::RGMultiBar);
    c.Field("LGroup", &T::LGroup);
    c.Field("EGroup", &T::EGroup);
    c.Field("UDGroup", &T::UDGroup);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBYOriginClick", &T::CBYOriginClick);
    c.Method("EYOriginChange", &T::EYOriginChange);
    c.Method("RGMultiBarClick", &T::RGMultiBarClick);
    c.Method("EGroupChange", &T::EGroupChange);
}
