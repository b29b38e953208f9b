// PlotImaEd: the editor page of the image bar series, TImageBarSeriesEditor.
#pragma once

#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TCheckBox;
class TGroupBox;
class TImage;
class TImageBarSeries;

class TImageBarSeriesEditor : public TForm {
    KW_CLASS(TImageBarSeriesEditor, TForm)
public:
    explicit TImageBarSeriesEditor(TComponent* AOwner) : TForm(AOwner) {}

    TImageBarSeries* ImageBar = nullptr;
    // The bar page added as tab "Bar" (first show).
    TCustomForm* BarForm = nullptr;

    TGroupBox* GroupBox1 = nullptr;
    TImage* Image1 = nullptr;
    TButton* BBrowse = nullptr;
    TCheckBox* CBTiled = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void BBrowseClick(TObject* Sender);
    void CBTiledClick(TObject* Sender);

private:
    void RefreshImage();
    bool FLoading = true;
};

void PlotImaEdInitialization();
void PlotImaEdFinalization();
