// PlotEmfOptions: the metafile export format (enhanced or placeable Windows
// metafile) and its options form.
#pragma once

#include "chart/tools/PlotExport.h"
#include "platform/StdCtrls.h"

class TEMFOptions : public TForm {
    KW_CLASS(TEMFOptions, TForm)
public:
    explicit TEMFOptions(TComponent* AOwner);
    TCheckBox* CBEnhanced = nullptr;
};

class TEMFExportFormat : public TPlotExportFormat {
    KW_CLASS(TEMFExportFormat, TPlotExportFormat)
public:
    TEMFExportFormat() = default;
    static TPlotExportFormat* Create() { return new TEMFExportFormat; }

    // Enhanced while the options form does not exist or its box is checked.
    bool Enhanced();
    void SetEnhanced(bool Value);

    void DoCopyToClipboard() override;
    int FileFilterIndex() override;
    void IncFileFilterIndex(int& Counter) override;
    bool WantsFilterIndex(int Index) override;
    AnsiString Description() override;
    AnsiString FileExtension() override { return Enhanced() ? "emf" : "wmf"; }
    AnsiString FileFilter() override;
    TGraphicClass GraphicClass() override;
    void SaveToStream(TStream* Stream) override;
    TForm* Options(bool Create = true) override;
    // The panel recorded at the export's size (owned by the caller).
    TMetafile* Metafile();
};
