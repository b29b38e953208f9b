// PlotLighting (editor page): the light tool page, TLightToolEditor: mouse
// following, the light's place, strength and style.
#pragma once

#include "platform/win/Forms.h"

class TCheckBox;
class TComboBox;
class TLightTool;
class TTrackBar;

class TLightToolEditor : public TForm {
    KW_CLASS(TLightToolEditor, TForm)
public:
    explicit TLightToolEditor(TComponent* AOwner);

    TCheckBox* CheckBox2 = nullptr;
    TTrackBar* TBLeft = nullptr;
    TTrackBar* TBTop = nullptr;
    TTrackBar* TBFactor = nullptr;
    TComboBox* CBStyle = nullptr;

    void FormShow(TObject* Sender);
    void CheckBox2Click(TObject* Sender);
    void TBLeftChange(TObject* Sender);
    void TBTopChange(TObject* Sender);
    void TBFactorChange(TObject* Sender);
    void CBStyleChange(TObject* Sender);

private:
    TLightTool* Tool() const;
    bool FLoading = true;
};
