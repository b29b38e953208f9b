// PlotRotateToolEditor: the rotate tool page, TRotateToolEditor: direction,
// style, mouse button and outline pen.
#pragma once

#include "platform/win/Forms.h"

// Declares a page whose controls are filled from a TRotateTool in FormShow and whose handlers
// write back to it, finding the tool through Tool() each time.
class TButtonPen;
class TCheckBox;
class TComboBox;
class TRotateTool;

class TRotateToolEditor : public TForm {
    KW_CLASS(TRotateToolEditor, TForm)
public:
    explicit TRotateToolEditor(TComponent* AOwner);

    TCheckBox* CBInverted = nullptr;
    TComboBox* CBStyle = nullptr;
    TComboBox* CBButton = nullptr;
    TButtonPen* BOutline = nullptr;

    void FormShow(TObject* Sender);
    void CBInvertedClick(TObject* Sender);
    void CBStyleChange(TObject* Sender);
    void CBButtonChange(TObject* Sender);

private:
    TRotateTool* Tool() const;
    // Holds back the CBInverted handler until FormShow has finished.
    bool FLoading = true;
};
