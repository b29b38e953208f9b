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
const char* const kValueFormat = "0.###";
}  // namespace

KW_IMPLEMENT_CLASS(TContourLevelPenButton)
void TContourLevelPenButton::DescribeClass(TClassBuilder<TContourLevelPenButton>&) {}

void TContourLevelPenButton::Relink() { LinkPen(CurrentPen ? CurrentPen() : nullptr); }

void TContourLevelPenButton::Click() {
    Relink();
    TButtonPen::Click();
}

void TContourLevelPenButton::DrawSymbol(TPlotCanvas* ACanvas) {
    Relink();
    TButtonPen::DrawSymbol(ACanvas);
}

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

TContourSeriesEditor::TContourSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

void TContourSeriesEditor::FormCreate(TObject*) {
    FFilling = true;
    SHColor->SetCursor(crPlotHand);
    // The level's own pen, looked up afresh: levels come and go with the drawing.
    bLevelPen->CurrentPen = [this]() -> TPen* {
        TContourLevel* level = CurrentLevel();
        return level && level->HasOwnPen() ? level->Pen() : nullptr;
    };
}

void TContourSeriesEditor::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove || !AComponent) return;
    if (AComponent == static_cast<TComponent*>(FSeries)) {
        FSeries = nullptr;
        if (Button2) Button2->LinkPen(nullptr);
        if (bLevelPen) bLevelPen->LinkPen(nullptr);
    }
    if (AComponent == static_cast<TComponent*>(FGrid3D)) FGrid3D = nullptr;
}

int TContourSeriesEditor::LevelIndex() const {
    int i = 0;
    return PlotSpinValue(UDLevel, i) ? i : UDLevel->Position();
}

TContourLevel* TContourSeriesEditor::CurrentLevel() const {
    if (!FSeries) return nullptr;
    const int i = LevelIndex();
    const int count = std::min(FSeries->NumLevels(), FSeries->Levels()->Count());
    return i >= 0 && i < count ? FSeries->Levels()->Get(i) : nullptr;
}

void TContourSeriesEditor::ReadAutomatic() {
    const bool filling = FFilling;
    FFilling = true;
    CBAutoLevels->SetChecked(FSeries && FSeries->AutomaticLevels());
    EnableLevelControls();
    FFilling = filling;
}

void TContourSeriesEditor::EnableLevelControls() {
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
        if (color == clPlotAuto) {
            TCustomAxisPanel* chart = FSeries->ParentChart();
            color = chart ? chart->GetDefaultColor(i) : GetDefaultColor(i);
        }
        SHColor->Brush()->SetColor(color);
        EValue->SetText(FormatFloat(kValueFormat, level->UpToValue()));
        const bool own = !level->DefaultPen();
        cbDefaultPen->SetChecked(!own);
        bLevelPen->SetEnabled(own);
        bLevelPen->LinkPen(own ? level->Pen() : nullptr);
    } else {
        bLevelPen->LinkPen(nullptr);
    }
    FFilling = filling;
}

void TContourSeriesEditor::FormShow(TObject*) {
    if (auto* series = dynamic_cast<TContourSeries*>(PlotPageElement(this)); series && series != FSeries) {
        if (FSeries) FSeries->RemoveFreeNotification(this);
        FSeries = series;
        FSeries->FreeNotification(this);
    }
    FFilling = true;
    if (FSeries) {
        Button2->LinkPen(FSeries->Pen());
        CBYPosLevel->SetChecked(FSeries->YPositionLevel());
        SEYPos->SetEnabled(!FSeries->YPositionLevel());
        UDYPos->SetEnabled(!FSeries->YPositionLevel());
        const double y = FSeries->YPosition();
        UDYPos->SetPosition(std::isfinite(y) ? static_cast<int>(std::clamp(std::round(y), -30000.0, 30000.0)) : 0);
        CBSmooth->SetChecked(FSeries->Smoothing()->Active());
        CBInterpolate->SetChecked(FSeries->Smoothing()->Interpolate());
        CBInterpolate->SetEnabled(FSeries->Smoothing()->Active());
        CBAutoLevels->SetChecked(FSeries->AutomaticLevels());
        EnableLevelControls();
        UDNum->SetPosition(FSeries->NumLevels());
        CBColorEach->SetChecked(FSeries->ColorEachPoint());
        UDLevel->SetMax(std::max(0, FSeries->NumLevels() - 1));
        if (!FGridAdded) {
            FGridAdded = true;
            FGrid3D = PlotInsertGrid3DForm(this, FSeries);
            if (FGrid3D) FGrid3D->FreeNotification(this);
        }
        SetLevel();
    }
    FFilling = false;
}

void TContourSeriesEditor::CBYPosLevelClick(TObject*) {
    if (!FSeries) return;
    FSeries->SetYPositionLevel(CBYPosLevel->Checked());
    SEYPos->SetEnabled(!CBYPosLevel->Checked());
    UDYPos->SetEnabled(!CBYPosLevel->Checked());
}

void TContourSeriesEditor::SEYPosChange(TObject*) {
    int v = 0;
    if (CanChange() && PlotSpinValue(UDYPos, v)) FSeries->SetYPosition(v);
}

void TContourSeriesEditor::CBSmoothClick(TObject*) {
    if (!FSeries) return;
    FSeries->Smoothing()->SetActive(CBSmooth->Checked());
    CBInterpolate->SetEnabled(CBSmooth->Checked());
}

void TContourSeriesEditor::CBInterpolateClick(TObject*) {
    if (FSeries) FSeries->Smoothing()->SetInterpolate(CBInterpolate->Checked());
}

void TContourSeriesEditor::CBAutoLevelsClick(TObject*) {
    if (!CanChange()) return;
    FSeries->SetAutomaticLevels(CBAutoLevels->Checked());
    if (FSeries->AutomaticLevels()) FSeries->CreateAutoLevels();
    EnableLevelControls();
    SetLevel();
}

void TContourSeriesEditor::SENumChange(TObject*) {
    int v = 0;
    if (!CanChange() || !PlotSpinValue(UDNum, v)) return;
    FSeries->SetNumLevels(v);
    if (FSeries->AutomaticLevels()) FSeries->CreateAutoLevels();
    const bool filling = FFilling;
    FFilling = true;
    UDLevel->SetMax(std::max(0, FSeries->NumLevels() - 1));
    ELevel->SetText(UDLevel->PositionText(UDLevel->Position()));
    FFilling = filling;
    SetLevel();
}

void TContourSeriesEditor::CBColorEachClick(TObject*) {
    if (!CanChange()) return;
    FSeries->SetColorEachPoint(CBColorEach->Checked());
    FSeries->CreateAutoLevels();
    SetLevel();
}

void TContourSeriesEditor::ELevelChange(TObject*) {
    if (CanChange() && FSeries->Levels()->Count() > 0) SetLevel();
}

void TContourSeriesEditor::EValueChange(TObject*) {
    // Written only once the text is a number: "-" or "1e" on the way to one
    // is accepted as typed and checked when the field is left.
    double v = 0;
    if (!CanChange() || !PlotTypedFloat(EValue, v)) return;
    if (TContourLevel* level = CurrentLevel()) {
        level->SetUpToValue(v);
        ReadAutomatic();
    }
}

void TContourSeriesEditor::EValueExit(TObject*) {
    if (TContourLevel* level = CurrentLevel()) {
        const bool filling = FFilling;
        FFilling = true;
        PlotCheckFloatEdit(EValue, FormatFloat(kValueFormat, level->UpToValue()), TPlotEmptyField::Refused);
        FFilling = filling;
    }
}

void TContourSeriesEditor::SHColorClick(TObject*) {
    if (!FSeries) return;
    if (TContourLevel* level = CurrentLevel()) {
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

void TContourSeriesEditor::bLevelPenClick(TObject*) {
    TContourLevel* level = CurrentLevel();
    if (!level) return;
    const bool filling = FFilling;
    FFilling = true;
    cbDefaultPen->SetChecked(level->DefaultPen());
    FFilling = filling;
    if (level->HasOwnPen()) {
        level->SetColor(level->Pen()->Color());
        SHColor->Brush()->SetColor(level->Color());
    }
}

void TContourSeriesEditor::cbDefaultPenClick(TObject*) {
    if (!CanChange()) return;
    bLevelPen->SetEnabled(!cbDefaultPen->Checked());
    TContourLevel* level = CurrentLevel();
    if (!level) return;
    if (cbDefaultPen->Checked()) {
        level->SetPen(nullptr);
        bLevelPen->LinkPen(nullptr);
    } else {
        // Made on demand in the level's colour.
        bLevelPen->LinkPen(level->Pen());
    }
}

void PlotContourEditInitialization() { RegisterClass(TContourSeriesEditor::StaticClass()); }
