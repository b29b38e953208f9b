// PlotContourEdit: the contour page.
#include "chart/editors/seriespages/PlotContourEdit.h"
#include "chart/editors/dialogs/PlotNumberFields.h"

#include "chart/editors/seriespages/PlotSeriesPageTools.h"
#include "chart/editors/seriespages/PlotGriEd.h"
#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotProcs.h"
#include "chart/series/DizOzadu.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdEdit.h"

#include <algorithm>
#include <cmath>

namespace {
const bool gContourForm = RegisterFormResource("TContourSeriesEditor",
#include "PlotContourEdit.dfm.inc"
);
const bool gPlotContourEditClasses = (RegisterClasses({TEdit::StaticClass(), TButtonPen::StaticClass(), TGroupBox::StaticClass(),
                                        TShape::StaticClass(), TContourLevelPenButton::StaticClass()}),
                       true);
const bool gPlotContourEditRegistered = (RegisterClass(TContourSeriesEditor::StaticClass()), true);
// Shows at most three decimals and no trailing zeros: 2.5 gives "2.5" and 1.23456 gives "1.235".
const char* const kValueFormat = "0.###";
}  // namespace

// A pen button that asks for its pen each time it is about to use it, instead of relying on an
// earlier link, because the levels and their pens can be replaced between two uses.
KW_IMPLEMENT_CLASS(TContourLevelPenButton)
void TContourLevelPenButton::DescribeClass(TClassBuilder<TContourLevelPenButton>&) {}

// An unset CurrentPen and one that returns null both leave the button without a pen.
void TContourLevelPenButton::Relink() { LinkPen(CurrentPen ? CurrentPen() : nullptr); }

void TContourLevelPenButton::Click() {
    // The link must be renewed before the base class handles the click, or it could work on the
    // pen of a level that is gone.
    Relink();
    TButtonPen::Click();
}

void TContourLevelPenButton::DrawSymbol(TPlotCanvas* ACanvas) {
    // Painting needs the same renewal, since a repaint can come after the levels were rebuilt.
    Relink();
    TButtonPen::DrawSymbol(ACanvas);
}

// The page edits the series as a whole and one contour level at a time. UDLevel chooses the level,
// CurrentLevel finds it afresh for each use, and SetLevel shows it. Editing a level can end
// automatic levels in the series, so those handlers call ReadAutomatic afterwards. FFilling
// separates the page's own updates from the user's; helpers save and restore it so that they can
// be nested.
KW_IMPLEMENT_CLASS(TContourSeriesEditor)
void TContourSeriesEditor::DescribeClass(TClassBuilder<TContourSeriesEditor>& c) {
    using T = TContourSeriesEditor;
    c.Field("Button2", &T::Button2);
    c.Field("CBYPosLevel", &T::CBYPosLevel);
    c.Field("Label1", &T::Label1);
    c.Field("SEYPos", &T::SEYPos);
    c.Field("UDYPos", &T::UDYPos);
    c.Field("CBSmooth", &T::CBSmooth);
    c.Field("CBInterpolate", &T::CBInterpolate);
    c.Field("GroupBox1", &T::GroupBox1);
    c.Field("CBAutoLevels", &T::CBAutoLevels);
    c.Field("Label2", &T::Label2);
    c.Field("SENum", &T::SENum);
    c.Field("UDNum", &T::UDNum);
    c.Field("CBColorEach", &T::CBColorEach);
    c.Field("Label3", &T::Label3);
    c.Field("ELevel", &T::ELevel);
    c.Field("UDLevel", &T::UDLevel);
    c.Field("SHColor", &T::SHColor);
    c.Field("EValue", &T::EValue);
    c.Field("cbDefaultPen", &T::cbDefaultPen);
    c.Field("bLevelPen", &T::bLevelPen);
    c.Method("FormCreate", &T::FormCreate);
    c.Method("FormShow", &T::FormShow);
    c.Method("CBYPosLevelClick", &T::CBYPosLevelClick);
    c.Method("SEYPosChange", &T::SEYPosChange);
    c.Method("CBSmoothClick", &T::CBSmoothClick);
    c.Method("CBInterpolateClick", &T::CBInterpolateClick);
    c.Method("CBAutoLevelsClick", &T::CBAutoLevelsClick);
    c.Method("SENumChange", &T::SENumChange);
    c.Method("CBColorEachClick", &T::CBColorEachClick);
    c.Method("ELevelChange", &T::ELevelChange);
    c.Method("SHColorClick", &T::SHColorClick);
    c.Method("EValueChange", &T::EValueChange);
    c.Method("EValueExit", &T::EValueExit);
    c.Method("cbDefaultPenClick", &T::cbDefaultPenClick);
    c.Method("bLevelPenClick", &T::bLevelPenClick);
}

TContourSeriesEditor::TContourSeriesEditor(TComponent* AOwner) : TGrid3DTabPage(AOwner) {}

TContourSeries* TContourSeriesEditor::Series() const { return static_cast<TContourSeries*>(BoundSeries()); }

void TContourSeriesEditor::FormCreate(TObject*) {
    FFilling = true;
    SHColor->SetCursor(crPlotHand);
    // The level's own pen, looked up afresh: levels come and go with the drawing.
    bLevelPen->CurrentPen = [this]() -> TPen* {
        TContourLevel* level = CurrentLevel();
        // HasOwnPen must be asked first, because Pen() makes a pen on demand and mere painting
        // would otherwise give the level one.
        return level && level->HasOwnPen() ? level->Pen() : nullptr;
    };
}

// Both buttons hold pens that are reached through the series, so the links are dropped when it
// goes.
void TContourSeriesEditor::SeriesFreed() {
    if (Button2) Button2->LinkPen(nullptr);
    if (bLevelPen) bLevelPen->LinkPen(nullptr);
}

int TContourSeriesEditor::LevelIndex() const {
    int i = 0;
    // The spinner's position is the fallback when PlotSpinValue does not give a number.
    return PlotSpinValue(UDLevel, i) ? i : UDLevel->Position();
}

TContourLevel* TContourSeriesEditor::CurrentLevel() const {
    if (!Series()) return nullptr;
    const int i = LevelIndex();
    // The wanted number of levels and the list can differ, for instance 10 wanted while the list
    // is still empty, so the smaller count is the bound. An index outside it gives null, which
    // callers must expect.
    const int count = std::min(Series()->NumLevels(), Series()->Levels()->Count());
    return i >= 0 && i < count ? Series()->Levels()->Get(i) : nullptr;
}

// Brings the "automatic" box back in line after an edit that may have changed the setting in the
// series. FFilling is up so that the tick does not run CBAutoLevelsClick, which would rebuild the
// levels and lose the edit.
void TContourSeriesEditor::ReadAutomatic() {
    const bool filling = FFilling;
    FFilling = true;
    CBAutoLevels->SetChecked(Series() && Series()->AutomaticLevels());
    EnableLevelControls();
    FFilling = filling;
}

void TContourSeriesEditor::EnableLevelControls() {
    // Reads the box, not the series, so callers have to set the box first.
    const bool automatic = CBAutoLevels->Checked();
    SENum->SetEnabled(automatic);
    UDNum->SetEnabled(automatic);
    CBColorEach->SetEnabled(automatic);
}

void TContourSeriesEditor::SetLevel() {
    const bool filling = FFilling;
    FFilling = true;
    if (TContourLevel* level = CurrentLevel()) {
        const int i = LevelIndex();
        TColor color = level->Color();
        // An automatic colour is resolved for the swatch alone: the level keeps clPlotAuto. The
        // chart's own palette comes first, with the general default colours for a series that has
        // no chart.
        if (color == clPlotAuto) {
            TCustomAxisPanel* chart = Series()->ParentChart();
            color = chart ? chart->GetDefaultColor(i) : GetDefaultColor(i);
        }
        SHColor->Brush()->SetColor(color);
        // The text is rounded, so FFilling must be up here: otherwise a level at 1.23456 would be
        // rewritten as 1.235 just by being shown.
        EValue->SetText(FormatFloat(kValueFormat, level->UpToValue()));
        const bool own = !level->DefaultPen();
        cbDefaultPen->SetChecked(!own);
        bLevelPen->SetEnabled(own);
        // Pen() is called just for a level that has left the default pen, so showing a level does
        // not create one.
        bLevelPen->LinkPen(own ? level->Pen() : nullptr);
    } else {
        // Without a level the other controls keep their last contents; the pen link alone is
        // removed.
        bLevelPen->LinkPen(nullptr);
    }
    FFilling = filling;
}

void TContourSeriesEditor::FormShow(TObject*) {
    BindElement<TContourSeries>();
    FFilling = true;
    if (Series()) {
        Button2->LinkPen(Series()->Pen());
        CBYPosLevel->SetChecked(Series()->YPositionLevel());
        // A fixed Y position applies when the contours are not placed at their level's height, so
        // its field is enabled in just that case.
        SEYPos->SetEnabled(!Series()->YPositionLevel());
        UDYPos->SetEnabled(!Series()->YPositionLevel());
        const double y = Series()->YPosition();
        // Rounding and clamping happen before the cast, since converting a double outside the int
        // range is undefined. 12.6 gives 13, 40000 gives 30000, and infinity or NaN gives 0.
        UDYPos->SetPosition(std::isfinite(y) ? static_cast<int>(std::clamp(std::round(y), -30000.0, 30000.0)) : 0);
        CBSmooth->SetChecked(Series()->Smoothing()->Active());
        CBInterpolate->SetChecked(Series()->Smoothing()->Interpolate());
        CBInterpolate->SetEnabled(Series()->Smoothing()->Active());
        // Must come before EnableLevelControls, which reads this box.
        CBAutoLevels->SetChecked(Series()->AutomaticLevels());
        EnableLevelControls();
        UDNum->SetPosition(Series()->NumLevels());
        CBColorEach->SetChecked(Series()->ColorEachPoint());
        // Level indexes start at 0, so 10 levels allow 0 to 9; the floor of 0 covers a series with
        // none.
        UDLevel->SetMax(std::max(0, Series()->NumLevels() - 1));
        AddGrid3DTab();
        // Comes after the spinner's range is set, because the level to show is chosen by UDLevel.
        SetLevel();
    }
    FFilling = false;
}

void TContourSeriesEditor::CBYPosLevelClick(TObject*) {
    if (!Series()) return;
    Series()->SetYPositionLevel(CBYPosLevel->Checked());
    SEYPos->SetEnabled(!CBYPosLevel->Checked());
    UDYPos->SetEnabled(!CBYPosLevel->Checked());
}

// The field holds whole numbers. CanChange keeps the fill from storing the rounded figure, so a
// position of 2.4 shows as 2 and stays 2.4 until the user edits it.
void TContourSeriesEditor::SEYPosChange(TObject*) {
    int v = 0;
    if (CanChange() && PlotSpinValue(UDYPos, v)) Series()->SetYPosition(v);
}

void TContourSeriesEditor::CBSmoothClick(TObject*) {
    if (!Series()) return;
    Series()->Smoothing()->SetActive(CBSmooth->Checked());
    // Interpolation is an option of smoothing, so its box is usable just while smoothing is on.
    CBInterpolate->SetEnabled(CBSmooth->Checked());
}

void TContourSeriesEditor::CBInterpolateClick(TObject*) {
    if (Series()) Series()->Smoothing()->SetInterpolate(CBInterpolate->Checked());
}

void TContourSeriesEditor::CBAutoLevelsClick(TObject*) {
    if (!CanChange()) return;
    Series()->SetAutomaticLevels(CBAutoLevels->Checked());
    // Switching to automatic rebuilds the levels at once; switching it off leaves the present ones
    // in place to be edited.
    if (Series()->AutomaticLevels()) Series()->CreateAutoLevels();
    EnableLevelControls();
    // The rebuild may have replaced the level on display, so it is looked up and shown again.
    SetLevel();
}

// The order matters: the count is stored, automatic levels are rebuilt to match, the spinner's
// range follows, and then the chosen level is shown from the new list.
void TContourSeriesEditor::SENumChange(TObject*) {
    int v = 0;
    if (!CanChange() || !PlotSpinValue(UDNum, v)) return;
    Series()->SetNumLevels(v);
    if (Series()->AutomaticLevels()) Series()->CreateAutoLevels();
    const bool filling = FFilling;
    FFilling = true;
    // The count is read back from the series instead of using v. Going from 10 levels to 5 lowers
    // the top index from 9 to 4.
    UDLevel->SetMax(std::max(0, Series()->NumLevels() - 1));
    // The new range may have moved the position, so the text is rewritten from it. The flag stops
    // ELevelChange from showing a level in the middle of this update.
    ELevel->SetText(UDLevel->PositionText(UDLevel->Position()));
    FFilling = filling;
    SetLevel();
}

void TContourSeriesEditor::CBColorEachClick(TObject*) {
    if (!CanChange()) return;
    Series()->SetColorEachPoint(CBColorEach->Checked());
    // No test for automatic levels is needed: EnableLevelControls leaves this box enabled just
    // while they are automatic.
    Series()->CreateAutoLevels();
    SetLevel();
}

void TContourSeriesEditor::ELevelChange(TObject*) {
    // Choosing another level changes what is shown, not the series; with an empty list there is
    // nothing to show.
    if (CanChange() && Series()->Levels()->Count() > 0) SetLevel();
}

void TContourSeriesEditor::EValueChange(TObject*) {
    // Written only once the text is a number: "-" or "1e" on the way to one
    // is accepted as typed and checked when the field is left.
    double v = 0;
    if (!CanChange() || !PlotTypedFloat(EValue, v)) return;
    if (TContourLevel* level = CurrentLevel()) {
        level->SetUpToValue(v);
        // Setting a value by hand may end automatic levels, so the box is read again.
        ReadAutomatic();
    }
}

void TContourSeriesEditor::EValueExit(TObject*) {
    if (TContourLevel* level = CurrentLevel()) {
        const bool filling = FFilling;
        FFilling = true;
        // On leaving the field the text is checked, with the level's stored value passed along as
        // the text to fall back on; an empty field is refused. The flag keeps a corrected text
        // from being taken as a new edit.
        PlotCheckFloatEdit(EValue, FormatFloat(kValueFormat, level->UpToValue()), TPlotEmptyField::Refused);
        FFilling = filling;
    }
}

void TContourSeriesEditor::SHColorClick(TObject*) {
    if (!Series()) return;
    if (TContourLevel* level = CurrentLevel()) {
        // The dialog starts from the swatch, which may be a resolved default colour. Nothing is
        // stored unless the dialog is accepted, so cancelling leaves an automatic colour
        // automatic.
        TColor color = SHColor->Brush()->Color();
        if (EditColorDialog(this, color)) {
            SHColor->Brush()->SetColor(color);
            // The level's colour also goes into its own pen, when it has one.
            level->SetColor(color);
            if (level->HasOwnPen()) bLevelPen->Repaint();
        }
    }
    ReadAutomatic();
}

// Brings the page up to date with the level's pen after a click on the button. The tick is set
// under FFilling, since cbDefaultPenClick would otherwise answer it by removing or making a pen.
void TContourSeriesEditor::bLevelPenClick(TObject*) {
    TContourLevel* level = CurrentLevel();
    if (!level) return;
    const bool filling = FFilling;
    FFilling = true;
    cbDefaultPen->SetChecked(level->DefaultPen());
    FFilling = filling;
    if (level->HasOwnPen()) {
        // The colour travels from the pen to the level here, the opposite way to SHColorClick, so
        // that level, pen and swatch agree.
        level->SetColor(level->Pen()->Color());
        SHColor->Brush()->SetColor(level->Color());
    }
}

void TContourSeriesEditor::cbDefaultPenClick(TObject*) {
    if (!CanChange()) return;
    // The button follows the tick even when there is no current level.
    bLevelPen->SetEnabled(!cbDefaultPen->Checked());
    TContourLevel* level = CurrentLevel();
    if (!level) return;
    if (cbDefaultPen->Checked()) {
        // A null pen puts the level back on the default one, and the button must then drop its
        // link to the former pen.
        level->SetPen(nullptr);
        bLevelPen->LinkPen(nullptr);
    } else {
        // A pen of its own edits the level, as a new value or colour does:
        // automatic levels would be rebuilt before the next drawing and
        // drop it, so they stop being automatic first.
        Series()->SetAutomaticLevels(false);
        // Made on demand in the level's colour.
        bLevelPen->LinkPen(level->Pen());
        // Automatic levels were just switched off in the series, so the box and the controls that
        // depend on it have to follow.
        ReadAutomatic();
    }
}

void PlotContourEditInitialization() { RegisterClass(TContourSeriesEditor::StaticClass()); }
