// PlotColorLineEditor: the colour line tool page, TColorLineToolEditor: the
// line's value and style ("Value") and its drag and drawing options ("Options").
#pragma once

#include "chart/editors/toolpages/PlotAxisToolEdit.h"

// Declares the colour line page, an axis tool page with two tabs of its own. Its handlers are
// hooked up by the constructor and pass through CanChange before they touch the tool.
class TCheckBox;
class TColorLineTool;
class TEdit;
class TPageControl;
class TTabSheet;

class TColorLineToolEditor : public TAxisToolEditor {
    KW_CLASS(TColorLineToolEditor, TAxisToolEditor)
public:
    explicit TColorLineToolEditor(TComponent* AOwner);

    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabValue = nullptr;
    TTabSheet* TabOptions = nullptr;
    TEdit* EValue = nullptr;
    TComboBox* CBStyle = nullptr;
    TCheckBox* CBAllowDrag = nullptr;
    TCheckBox* CBDragRepaint = nullptr;
    TCheckBox* CBNoLimitDrag = nullptr;
    TCheckBox* CBDrawBehind = nullptr;
    TCheckBox* CBDraw3D = nullptr;

    // Not an override: the base method isn't virtual, so this one has to call it to get the axis
    // list and pen button filled.
    void FormShow(TObject* Sender);
    void EValueChange(TObject* Sender);
    void CBStyleChange(TObject* Sender);
    void CBAllowDragClick(TObject* Sender);
    void CBDragRepaintClick(TObject* Sender);
    void CBNoLimitDragClick(TObject* Sender);
    void CBDrawBehindClick(TObject* Sender);
    void CBDraw3DClick(TObject* Sender);

private:
    TColorLineTool* Tool() const;
    // The flag is tested before the tool is looked up, so handlers fired during loading stop at
    // once.
    bool CanChange() const { return !FLoading && Tool(); }
    // Initially true, which holds the handlers back until the page has been shown once.
    bool FLoading = true;
};
