// PlotAnnToolEdit: the annotation tool page, TAnnotationToolEdit: text and
// alignment, automatic or custom position, automatic or custom size, the
// callout, and the box's own tabs from the shape editor.
#pragma once

#include "chart/editors/toolpages/PlotToolPageKit.h"
#include "platform/win/Forms.h"

// Declares a page that edits one annotation tool, with the controls as public members and the
// event handlers that write them back. The constructor creates the controls, FormShow loads them
// from the tool, and each handler then passes on a single value. The private part holds what they
// share: the tool lookup, the loading flag and the methods that enable or limit dependent fields.
class TAnnotationTool;
class TButton;
class TButtonPen;
class TCheckBox;
class TComboBox;
class TEdit;
class TFormPlotShape;
class TGroupBox;
class TMemo;
class TPageControl;
class TTabSheet;
class TUpDown;

class TAnnotationToolEdit : public TForm {
    KW_CLASS(TAnnotationToolEdit, TForm)
public:
    explicit TAnnotationToolEdit(TComponent* AOwner);

    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabOptions = nullptr;
    TTabSheet* TabPosition = nullptr;
    TTabSheet* TabSize = nullptr;
    TTabSheet* TabCallout = nullptr;
    // The inserted shape editor, whose tabs sit in PageControl1. FormShow tests it for null before
    // binding it to the tool's shape.
    TFormPlotShape* ShapeEditor = nullptr;
    TMemo* MemoText = nullptr;
    TComboBox* CBTextAlign = nullptr;
    TComboBox* CBCursor = nullptr;
    TComboBox* CBPos = nullptr;
    TCheckBox* CBCustPos = nullptr;
    TEdit* ECustLeft = nullptr;
    TUpDown* UDLeft = nullptr;
    TEdit* ECustTop = nullptr;
    TUpDown* UDTop = nullptr;
    TComboBox* CBUnits = nullptr;
    TCheckBox* CBAutoSize = nullptr;
    TEdit* ECustWidth = nullptr;
    TUpDown* UDWidth = nullptr;
    TEdit* ECustHeight = nullptr;
    TUpDown* UDHeight = nullptr;
    TButtonPen* BCalloutPen = nullptr;
    TButton* BCalloutPointer = nullptr;
    TEdit* EX = nullptr;
    TEdit* EY = nullptr;
    TEdit* EZ = nullptr;
    TEdit* EArrowDist = nullptr;
    TUpDown* UDArrowDist = nullptr;
    TComboBox* CBHead = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UDHeadSize = nullptr;

    void FormShow(TObject* Sender);
    void MemoTextChange(TObject* Sender);
    void CBTextAlignChange(TObject* Sender);
    void CBCursorChange(TObject* Sender);
    void CBPosChange(TObject* Sender);
    void CBCustPosClick(TObject* Sender);
    void ECustLeftChange(TObject* Sender);
    void ECustTopChange(TObject* Sender);
    void CBUnitsChange(TObject* Sender);
    void CBAutoSizeClick(TObject* Sender);
    void ECustWidthChange(TObject* Sender);
    void ECustHeightChange(TObject* Sender);
    void BCalloutPointerClick(TObject* Sender);
    void EXChange(TObject* Sender);
    void EYChange(TObject* Sender);
    void EZChange(TObject* Sender);
    void EArrowDistChange(TObject* Sender);
    void CBHeadChange(TObject* Sender);
    void Edit1Change(TObject* Sender);

private:
    TAnnotationTool* Tool() const;
    // A true result also promises that Tool() is not null, so handlers call through it without a
    // test of their own.
    bool CanChange() const { return !FLoading && Tool(); }
    void EnableCustomPosition();
    void EnableCustomSize();
    void ClampPercent();
    // Starts true, so change events raised while the constructor builds the page are ignored; the
    // end of FormShow clears it.
    bool FLoading = true;
};
