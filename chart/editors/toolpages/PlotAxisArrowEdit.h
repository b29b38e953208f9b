// PlotAxisArrowEdit: the axis arrow tool page, TAxisArrowToolEditor: arrow
// length, position, scroll step and direction, size, head width and brush.
#pragma once

#include "chart/editors/toolpages/PlotAxisToolEdit.h"

// Declares a page that adds an arrow's controls and handlers to the shared axis tool page, whose
// axis list, pen button and layout it inherits.
class TAxisArrowTool;
class TButton;
class TCheckBox;
class TEdit;
class TUpDown;

class TAxisArrowToolEditor : public TAxisToolEditor {
    KW_CLASS(TAxisArrowToolEditor, TAxisToolEditor)
public:
    explicit TAxisArrowToolEditor(TComponent* AOwner);

    TEdit* ELength = nullptr;
    TUpDown* UDLength = nullptr;
    TComboBox* CBPos = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDScroll = nullptr;
    TCheckBox* CBInv = nullptr;
    TEdit* ESize = nullptr;
    TUpDown* UDSize = nullptr;
    TEdit* EWidth = nullptr;
    TUpDown* UDWidth = nullptr;
    TButton* Button1 = nullptr;

    // Hides the base FormShow instead of overriding it, as neither is virtual: a call through a
    // TAxisToolEditor pointer runs the base version.
    void FormShow(TObject* Sender);
    void ELengthChange(TObject* Sender);
    void CBPosChange(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void CBInvClick(TObject* Sender);
    void ESizeChange(TObject* Sender);
    void EWidthChange(TObject* Sender);
    void Button1Click(TObject* Sender);

private:
    TAxisArrowTool* Tool() const;
    // Starts true, so code that tests it sees the page as loading until it is cleared.
    bool FLoading = true;
};
