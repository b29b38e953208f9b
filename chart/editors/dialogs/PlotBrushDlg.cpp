// PlotBrushDlg: the brush dialog and the shared font and picture routines.
#include "chart/editors/dialogs/PlotBrushDlg.h"

#include "chart/editors/editor/PlotEditorPictures.h"
#include "chart/editors/dialogs/PlotPenDlg.h"
#include "chart/engine/PlotButtons.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "chart/engine/PlotProcs.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/WinGdi.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/services/Dialogs.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdListBox.h"

#include <cmath>
#include <cstdint>

namespace {
// Edits a chart brush in place: each choice is written to TheBrush at once and shown again by
// RefreshImage. FormShow copies the brush into FBackup, and FormClose copies it back when a modal
// run ends without OK. The index in LStyle carries the choice: 0 to 7 are hatch styles, 8 to 19
// bitmap patterns loaded from resources, 20 to 26 textures that FormCreate has drawn. LStyleClick
// and LStyleDrawItem both get their bitmaps from ItemBitmap, so a row's sample and the picture it
// sets agree. TheBrush has to be set before the dialog is shown, as EditChartBrush does.
const bool gBrushDialogForm = RegisterFormResource("TBrushDialog",
#include "PlotBrushDlg.dfm.inc"
);
// Registered so that the form resource can create this control by its class name; the comma
// expression only gives the initialiser a value.
const bool gPlotBrushDlgClasses = (RegisterClasses({TButtonColor::StaticClass()}), true);

// These bounds split the list: 20 - 8 = 12 patterns and 27 - 20 = 7 textures. The rows of LStyle,
// the PlotBrush resources and the seven-entry arrays must all keep to them.
constexpr int kFirstPattern = 8;
constexpr int kFirstTexture = 20;
constexpr int kItems = 27;

bool HoldsPicture(TChartBrush* Brush) { return Brush->HasImage(); }

// The seven textures, made for this program from seeded noise so they are
// the same on every run: (base colour, variation, kind of grain).
struct TTexture {
    int size;
    BYTE r, g, b;
    // Full width of the variation: plain noise runs from -0.5 to just under 0.5, so a spread of 60
    // shifts a channel by at most 30 either way.
    int spread;
    int grain;  // 0 noise, 1 horizontal streaks, 2 rings, 3 soft blobs
};
// The order must match the images arrays in FormCreate and ItemBitmap, and the position also
// serves as the seed, so moving an entry changes its grain.
const TTexture kTextures[7] = {
    {16, 168, 172, 180, 40, 1},  // Metal
    {16, 150, 96, 48, 40, 2},    // Wood
    {16, 128, 124, 118, 60, 0},  // Stone
    {32, 120, 160, 230, 90, 3},  // Clouds
    {32, 60, 140, 40, 60, 0},    // Grass
    {32, 230, 110, 20, 90, 3},   // Fire
    {32, 235, 240, 250, 30, 0},  // Snow
};

void MakeTexture(const TTexture& t, int seed, TBitmap* b) {
    b->SetPixelFormat(pf24bit);
    b->SetSize(t.size, t.size);
    // A xorshift generator stays at zero once its state is zero; this start value is non-zero for
    // the seeds 0 to 6 in use.
    std::uint32_t state = 2463534242u + static_cast<std::uint32_t>(seed) * 977u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    std::uint32_t rowNoise = 0;
    for (int y = 0; y < t.size; ++y) {
        // Drawn once per row, whatever the grain, so that case 1 can give a whole row one common
        // shift and form streaks.
        rowNoise = next();
        for (int x = 0; x < t.size; ++x) {
            double v = static_cast<double>(next() % 1000) / 1000.0 - 0.5;
            switch (t.grain) {
            // The row counts for 70% and the pixel for 30%: a rowNoise ending in 900 gives 0.7 *
            // 0.4 = 0.28 along the row, and each pixel strays from that by at most 0.15.
            case 1: v = 0.3 * v + 0.7 * (static_cast<double>(rowNoise % 1000) / 1000.0 - 0.5); break;
            // y weighs six times as much as x, so the sine makes slightly slanted bands that run
            // nearly along the rows.
            case 2: v = 0.3 * v + 0.5 * std::sin((x * 0.15 + y * 0.9) * 1.7); break;
            case 3: v = 0.3 * v + 0.5 * std::sin(x * 0.4) * std::cos(y * 0.35); break;
            default: break;
            }
            // Needed because a double outside 0 to 255 has no defined conversion to BYTE: Snow's
            // blue of 250 can rise by almost 15, to about 264, and is held at 255.
            auto clamp = [](double c) { return static_cast<BYTE>(c < 0 ? 0 : c > 255 ? 255 : c); };
            // One shift is added to all three channels, so a pixel gets lighter or darker but
            // keeps roughly the base tint.
            const double d = v * t.spread;
            b->Canvas()->SetPixels(x, y, static_cast<TColor>(RGB(clamp(t.r + d), clamp(t.g + d), clamp(t.b + d))));
        }
    }
}
}  // namespace

KW_IMPLEMENT_CLASS(TBrushDialog)
void TBrushDialog::DescribeClass(TClassBuilder<TBrushDialog>& c) {
    // The strings are the names by which the form resource finds these fields and handlers;
    // renaming one here means renaming it there.
    c.Field("LStyle", &TBrushDialog::LStyle);
    c.Field("BColor", &TBrushDialog::BColor);
    c.Field("GroupBox1", &TBrushDialog::GroupBox1);
    c.Field("Image1", &TBrushDialog::Image1);
    c.Field("Button1", &TBrushDialog::Button1);
    c.Field("Button2", &TBrushDialog::Button2);
    c.Field("Button3", &TBrushDialog::Button3);
    c.Field("ImageMetal", &TBrushDialog::ImageMetal);
    c.Field("ImageWood", &TBrushDialog::ImageWood);
    c.Field("ImageStone", &TBrushDialog::ImageStone);
    c.Field("ImageClouds", &TBrushDialog::ImageClouds);
    c.Field("ImageGrass", &TBrushDialog::ImageGrass);
    c.Field("ImageFire", &TBrushDialog::ImageFire);
    c.Field("ImageSnow", &TBrushDialog::ImageSnow);
    c.Method("FormCreate", &TBrushDialog::FormCreate);
    c.Method("FormShow", &TBrushDialog::FormShow);
    c.Method("FormClose", &TBrushDialog::FormClose);
    c.Method("LStyleClick", &TBrushDialog::LStyleClick);
    c.Method("LStyleDrawItem", &TBrushDialog::LStyleDrawItem);
    c.Method("Button1Click", &TBrushDialog::Button1Click);
    c.Method("Button3Click", &TBrushDialog::Button3Click);
}

TBrushDialog::TBrushDialog(TComponent* AOwner) : TForm(AOwner) {}
TBrushDialog::~TBrushDialog() = default;

void TBrushDialog::FormCreate(TObject*) {
    SetBorderStyle(bsDialog);
    RegisterEditorPictures();
    TImage* images[7] = {ImageMetal, ImageWood, ImageStone, ImageClouds, ImageGrass, ImageFire, ImageSnow};
    // The image controls are the store for the textures: ItemBitmap copies from them, so they must
    // be filled before the list is drawn or clicked.
    for (int i = 0; i < 7; ++i) MakeTexture(kTextures[i], i, images[i]->Picture()->Bitmap());
}

// A hatch index or one past the last texture matches neither branch and leaves Bitmap as it came
// in.
void TBrushDialog::ItemBitmap(int Index, TBitmap* Bitmap) {
    if (Index >= kFirstPattern && Index < kFirstTexture) {
        // Resource names count from 1: item 8 loads PlotBrush1 and item 19 loads PlotBrush12.
        Bitmap->LoadFromResourceName(nullptr, "PlotBrush" + IntToStr(Index - kFirstPattern + 1));
        // The fixed mode makes the white set below the transparent colour, rather than one taken
        // from the bitmap's own pixels.
        Bitmap->SetTransparentMode(tmFixed);
        Bitmap->SetTransparentColor(clWhite);
        Bitmap->SetTransparent(true);
    } else if (Index >= kFirstTexture && Index < kItems) {
        TImage* images[7] = {ImageMetal, ImageWood, ImageStone, ImageClouds, ImageGrass, ImageFire, ImageSnow};
        Bitmap->Assign(images[Index - kFirstTexture]->Picture()->Bitmap());
    }
}

void TBrushDialog::FormShow(TObject*) {
    if (!TheBrush) return;
    FBackup = std::make_unique<TChartBrush>();
    FBackup->Assign(TheBrush);
    // A picture does not tell which row it came from, so no row is selected for it.
    LStyle->SetItemIndex(HoldsPicture(TheBrush) ? -1 : static_cast<int>(TheBrush->Style()));
    BColor->LinkProperty(TheBrush, "Color");
    RefreshImage();
}

// Whatever closes the dialog other than OK (Cancel, Esc, the close box)
// gives the brush back as it was opened.
void TBrushDialog::FormClose(TObject*, TCloseAction&) {
    // By now the brush already holds the edits, so leaving without OK has to copy the backup over
    // them.
    if (FormState.Contains(fsModal) && ModalResult() != mrOk && TheBrush && FBackup) TheBrush->Assign(FBackup.get());
    FBackup.reset();
}

// The caption tells what the next Button1 click will do, clear or browse. TheBrush is used
// unchecked here, so callers test it first.
void TBrushDialog::RefreshImage() {
    if (HoldsPicture(TheBrush)) {
        Button1->SetCaption(PlotMsg_ClearImage);
        Image1->Picture()->Assign(TheBrush->Image());
    } else {
        Button1->SetCaption(PlotMsg_BrowseImage);
        Image1->Picture()->SetGraphic(nullptr);
    }
    BColor->SetEnabled(TheBrush->Style() != bsClear);
}

void TBrushDialog::LStyleClick(TObject*) {
    const int item = LStyle->ItemIndex();
    if (!TheBrush || item < 0) return;
    // The first eight row numbers are cast straight to TBrushStyle, so those rows must stand in
    // the order of that enumeration.
    if (item < kFirstPattern) {
        TheBrush->SetStyle(static_cast<TBrushStyle>(item));
        TheBrush->SetImage(nullptr);
    } else {
        TBitmap bitmap;
        ItemBitmap(item, &bitmap);
        TPicture picture;
        picture.SetGraphic(&bitmap);
        TheBrush->SetImage(&picture);
    }
    RefreshImage();
}

void TBrushDialog::LStyleDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* canvas = LStyle->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(State.Contains(odSelected) ? clHighlight : LStyle->Color());
    canvas->FillRect(Rect);
    if (Index != static_cast<int>(bsClear)) {
        // The sample ends 16 pixels from the left edge and the text starts at 20, leaving a gap of
        // 4. The bsClear row has no sample, but its text is still indented alike.
        const TRect sample(Rect.Left + 2, Rect.Top + 2, Rect.Left + 16, Rect.Bottom - 2);
        canvas->Brush()->SetColor(clWhite);
        canvas->FillRect(sample);
        // Through the canvas's font, so that the row's text takes its own
        // colour again afterwards.
        canvas->Font()->SetColor(clBlack);
        // Keeps the gaps of a hatch brush unpainted, so the white laid under the sample shows
        // between the black lines.
        SetBkMode(canvas->Handle(), TRANSPARENT);
        if (Index < kFirstPattern) {
            canvas->Brush()->SetStyle(static_cast<TBrushStyle>(Index));
            canvas->Brush()->SetColor(clBlack);
            canvas->FillRect(sample);
        } else {
            TBitmap bitmap;
            ItemBitmap(Index, &bitmap);
            canvas->StretchDraw(sample, &bitmap);
        }
    }
    // A clear brush lets the text go over the row without painting a box behind it.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(State.Contains(odSelected) ? clHighlightText : clWindowText);
    canvas->TextOut(Rect.Left + 20, Rect.Top + 1, LStyle->Items()->Strings(Index));
}

void TBrushDialog::Button1Click(TObject*) {
    if (!TheBrush) return;
    // Selects the row of the brush's style, as a picture loaded from a file has no row of its own.
    LStyle->SetItemIndex(static_cast<int>(TheBrush->Style()));
    if (HoldsPicture(TheBrush)) {
        TheBrush->SetImage(nullptr);
    } else {
        const AnsiString name = PlotGetPictureFileName(this);
        if (!name.IsEmpty()) {
            TPicture picture;
            picture.LoadFromFile(name);
            // Raises for a picture that is too large; coming before SetImage, that leaves the
            // brush as it was.
            PlotPictureToBitmap(&picture);
            TheBrush->SetImage(&picture);
        }
    }
    RefreshImage();
}

// Closing restores the brush (FormClose).
void TBrushDialog::Button3Click(TObject*) { SetModalResult(mrCancel); }

bool EditChartBrush(TComponent* AOwner, TChartBrush* Brush) {
    std::unique_ptr<TBrushDialog> dialog(
        static_cast<TBrushDialog*>(PlotCreateForm(TBrushDialog::StaticClass(), AOwner)));
    // FormShow reads TheBrush for the backup and the controls, so it must be set before ShowModal.
    dialog->TheBrush = Brush;
    PlotTranslateControl(dialog.get());
    return dialog->ShowModal() == mrOk;
}

bool EditPlotFont(TComponent* AOwner, TFont* Font) {
    auto dialog = std::make_unique<TFontDialog>(AOwner);
    dialog->SetFont(Font);
    if (!dialog->Execute()) return false;
    Font->Assign(dialog->Font());
    return true;
}

AnsiString PlotGetPictureFileName(TComponent* AOwner) {
    auto dialog = std::make_unique<TOpenDialog>(AOwner);
    // Asking for the base class TGraphic makes the filter cover all registered picture formats.
    dialog->Filter = GraphicFilter(TGraphic::StaticClass());
    return dialog->Execute() ? dialog->FileName : AnsiString();
}

// Works as a toggle: a call on a filled picture only clears it, and loading another takes a second
// call. A cancelled file dialog changes nothing.
void PlotLoadClearImage(TComponent* AOwner, TPicture* Picture) {
    if (Picture->Graphic()) {
        Picture->SetGraphic(nullptr);
        return;
    }
    const AnsiString name = PlotGetPictureFileName(AOwner);
    if (!name.IsEmpty()) Picture->LoadFromFile(name);
}

void PlotPictureToBitmap(TPicture* Picture) {
    TGraphic* graphic = Picture->Graphic();
    // An empty picture or one that is already a bitmap returns here, ahead of the size check.
    if (!graphic || dynamic_cast<TBitmap*>(graphic)) return;
    const int w = graphic->Width();
    const int h = graphic->Height();
    // Tested before any pixels are allocated: 4096 x 4096 at 3 bytes a pixel is already 48 MB,
    // while 5000 x 10 is refused for its width alone.
    if (w > PlotMaxBrushPictureSide || h > PlotMaxBrushPictureSide)
        throw EInvalidGraphic(Format("Picture too large (%d x %d); at most %d pixels a side", w, h,
                                     PlotMaxBrushPictureSide));
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(std::max(w, 0), std::max(h, 0));
    bitmap.Canvas()->Draw(0, 0, graphic);
    // This replaces the graphic that was just drawn from, so it has to come last; graphic must not
    // be used after it.
    Picture->SetGraphic(&bitmap);
}
