// PlotBmpOptions: the bitmap export format and its options form (colour
// depth or monochrome).
#pragma once

#include "chart/tools/PlotExport.h"
#include "platform/StdCtrls.h"

class TBMPOptions : public TForm {
    KW_CLASS(TBMPOptions, TForm)
public:
    explicit TBMPOptions(TComponent* AOwner);
    TLabel* Label1 = nullptr;
    TComboBox* CBColors = nullptr;   // the item index is the pixel format
    TCheckBox* CBMono = nullptr;

protected:
    void DoShow() override;

private:
    void CBMonoClick(TObject* Sender);
};

class TBMPExportFormat : public TPlotExportFormat {
    KW_CLASS(TBMPExportFormat, TPlotExportFormat)
public:
    TBMPExportFormat() = default;
    static TPlotExportFormat* Create() { return new TBMPExportFormat; }

    void DoCopyToClipboard() override;
    AnsiString Description() override;
    AnsiString FileExtension() override { return "bmp"; }
    AnsiString FileFilter() override;
    TGraphicClass GraphicClass() override;
    void SaveToStream(TStream* Stream) override;
    TForm* Options(bool Create = true) override;
    TBMPOptions* BMPOptions() { return static_cast<TBMPOptions*>(Options(true)); }
    // The panel drawn into a new bitmap of the export's size (owned by the caller).
    TBitmap* Bitmap();
};
