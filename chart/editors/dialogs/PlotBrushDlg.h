// PlotBrushDlg: the brush dialog, TBrushDialog ("Pattern Color Editor"):
// a hatch style, a bitmap pattern, a texture or a picture file for a chart
// brush, and its colour; Cancel gives the brush back as it was. Also the
// font and picture routines many editor pages share.
#pragma once

#include "platform/rtl/System.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

#include <memory>

class TBitmap;
class TButton;
class TButtonColor;
class TChartBrush;
class TFont;
class TGroupBox;
class TImage;
class TListBox;
class TPicture;

class TBrushDialog : public TForm {
    KW_CLASS(TBrushDialog, TForm)
public:
    explicit TBrushDialog(TComponent* AOwner);
    ~TBrushDialog() override;

    // The edited brush (not owned).
    TChartBrush* TheBrush = nullptr;

    // --- controls (from the form resource)
    TListBox* LStyle = nullptr;
    TButtonColor* BColor = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TImage* Image1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TImage* ImageMetal = nullptr;
    TImage* ImageWood = nullptr;
    TImage* ImageStone = nullptr;
    TImage* ImageClouds = nullptr;
    TImage* ImageGrass = nullptr;
    TImage* ImageFire = nullptr;
    TImage* ImageSnow = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void LStyleClick(TObject* Sender);
    void LStyleDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void Button1Click(TObject* Sender);
    void Button3Click(TObject* Sender);

    // The bitmap of a pattern (8 to 19) or texture (20 to 26) item; empty
    // for the hatch items.
    void ItemBitmap(int Index, TBitmap* Bitmap);

private:
    void RefreshImage();
    std::unique_ptr<TChartBrush> FBackup;
};

// The largest side of a picture turned into a bitmap for a brush; a larger
// one is refused rather than allocated.
constexpr int PlotMaxBrushPictureSide = 4096;

// Opens the brush dialog on Brush; true on OK.
bool EditChartBrush(TComponent* AOwner, TChartBrush* Brush);
// The platform font dialog on a copy of Font; true (and Font changed) when confirmed.
bool EditPlotFont(TComponent* AOwner, TFont* Font);
// A picture file chosen in the open dialog, or empty.
AnsiString PlotGetPictureFileName(TComponent* AOwner);
// Clears a picture holding a graphic; loads an empty one from a chosen file.
void PlotLoadClearImage(TComponent* AOwner, TPicture* Picture);
// Turns Picture's graphic into a bitmap of its size (drawn at the origin);
// raises EInvalidGraphic for a side above PlotMaxBrushPictureSide.
void PlotPictureToBitmap(TPicture* Picture);
