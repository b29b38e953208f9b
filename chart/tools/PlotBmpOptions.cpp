// PlotBmpOptions: the bitmap export format.
#include "chart/tools/PlotBmpOptions.h"

#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotConst.h"
#include "platform/win/Clipbrd.h"

#include <memory>

// Exports a chart panel as a bitmap, with a small form for choosing the colour depth. SaveToStream
// and DoCopyToClipboard both go through Bitmap, which reads the form's controls, draws the panel
// and hands over a new bitmap that the callers hold in a unique_ptr.
KW_IMPLEMENT_CLASS(TBMPOptions)
void TBMPOptions::DescribeClass(TClassBuilder<TBMPOptions>&) {}
KW_IMPLEMENT_CLASS(TBMPExportFormat)
void TBMPExportFormat::DescribeClass(TClassBuilder<TBMPExportFormat>&) {}

TBMPOptions::TBMPOptions(TComponent* AOwner) : TForm(AOwner) {
    TComponent::SetName("BMPOptions");
    SetBorderStyle(bsNone);
    SetClientWidth(200);
    SetClientHeight(64);
    Label1 = new TLabel(this);
    Label1->SetParent(this);
    Label1->SetBounds(8, 12, 40, 13);
    Label1->SetCaption("&Colors:");
    CBColors = new TComboBox(this);
    CBColors->SetParent(this);
    CBColors->SetBounds(56, 8, 130, 21);
    CBColors->SetStyle(csDropDownList);
    // The order is significant: Bitmap casts the item index straight to TPixelFormat, so index 6
    // must remain the 24 bit entry.
    for (const char* item : {"Default", "2 (1 bit)", "16 (4 bit)", "256 (8 bit)", "32768 (15 bit)", "65536 (16 bit)",
                             "16M (24 bit)", "16M (32 bit)"})
        CBColors->Items()->Add(item);
    CBColors->SetItemIndex(0);
    Label1->SetFocusControl(CBColors);
    CBMono = new TCheckBox(this);
    CBMono->SetParent(this);
    CBMono->SetBounds(8, 38, 150, 17);
    CBMono->SetCaption("&Monochrome");
    CBMono->OnClick = TNotifyEvent(this, &TBMPOptions::CBMonoClick);
}

// The colour choice returns to Default at each showing, while the monochrome box keeps its state.
void TBMPOptions::DoShow() {
    CBColors->SetItemIndex(0);
    TForm::DoShow();
}

// Monochrome overrides the colour list in Bitmap, so the list is disabled while it is checked.
void TBMPOptions::CBMonoClick(TObject*) { CBColors->SetEnabled(!CBMono->Checked()); }

AnsiString TBMPExportFormat::Description() { return PlotMsg_AsBMP; }
AnsiString TBMPExportFormat::FileFilter() { return PlotMsg_BMPFilter; }
TGraphicClass TBMPExportFormat::GraphicClass() { return TBitmap::StaticClass(); }

TForm* TBMPExportFormat::Options(bool Create) {
    // The form is made on first demand and then reused. Bitmap asks for it too, so an export works
    // with the default choices even if the form was not shown.
    if (!FOptions && Create) FOptions = new TBMPOptions(nullptr);
    return FOptions;
}

TBitmap* TBMPExportFormat::Bitmap() {
    TBMPOptions* options = BMPOptions();
    auto bitmap = std::make_unique<TBitmap>();
    // With no item selected the index is -1, which is raised to 0, the default format.
    TPixelFormat format = options->CBMono->Checked() ? pf1bit
                                                     : static_cast<TPixelFormat>(std::max(0, options->CBColors->ItemIndex()));
    // A canvas with full rotation overrides the user's choice, monochrome included.
    if (Panel->Canvas3D() && Panel->Canvas3D()->GetSupportsFullRotation()) format = pf24bit;
    bitmap->SetPixelFormat(format);
    bitmap->SetSize(Width, Height);
    const TRect r(0, 0, Width, Height);
    bitmap->Canvas()->Brush()->SetStyle(bsSolid);
    bitmap->Canvas()->Brush()->SetColor(Panel->Color());
    bitmap->Canvas()->FillRect(r);
    const bool buffered = Panel->GetBufferedDisplay();
    // Buffering is off while the panel draws onto the bitmap's canvas. The former setting is put
    // back on both paths, including when Draw throws.
    Panel->SetBufferedDisplay(false);
    try {
        Panel->Draw(bitmap->Canvas(), r);
    } catch (...) {
        Panel->SetBufferedDisplay(buffered);
        throw;
    }
    Panel->SetBufferedDisplay(buffered);
    return bitmap.release();
}

void TBMPExportFormat::SaveToStream(TStream* Stream) {
    // The checks come first because Bitmap uses Panel, Width and Height directly.
    CheckPanel();
    CheckSize();
    std::unique_ptr<TBitmap> bitmap(Bitmap());
    bitmap->SaveToStream(Stream);
}

void TBMPExportFormat::DoCopyToClipboard() {
    std::unique_ptr<TBitmap> bitmap(Bitmap());
    Clipboard()->Assign(bitmap.get());
}
