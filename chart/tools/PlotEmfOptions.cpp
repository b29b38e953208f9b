// PlotEmfOptions: the metafile export format.
#include "chart/tools/PlotEmfOptions.h"

#include "chart/engine/PlotConst.h"
#include "platform/win/Clipbrd.h"

#include <memory>

// Exports a panel as a metafile, enhanced or not. The check box on the options form holds that
// choice, and the extension, filter index and recording all read it through Enhanced. Saving and
// copying both record a new metafile at the export's Width and Height and free it afterwards.
KW_IMPLEMENT_CLASS(TEMFOptions)
void TEMFOptions::DescribeClass(TClassBuilder<TEMFOptions>&) {}
KW_IMPLEMENT_CLASS(TEMFExportFormat)
void TEMFExportFormat::DescribeClass(TClassBuilder<TEMFExportFormat>&) {}

TEMFOptions::TEMFOptions(TComponent* AOwner) : TForm(AOwner) {
    TComponent::SetName("EMFOptions");
    SetBorderStyle(bsNone);
    SetClientWidth(200);
    SetClientHeight(40);
    CBEnhanced = new TCheckBox(this);
    CBEnhanced->SetParent(this);
    CBEnhanced->SetBounds(8, 12, 150, 17);
    CBEnhanced->SetCaption("&Enhanced");
    CBEnhanced->SetChecked(true);
}

bool TEMFExportFormat::Enhanced() {
    return !FOptions || static_cast<TEMFOptions*>(FOptions)->CBEnhanced->Checked();
}

void TEMFExportFormat::SetEnhanced(bool Value) {
    // Creates the form if need be, since the choice is stored nowhere else.
    static_cast<TEMFOptions*>(Options(true))->CBEnhanced->SetChecked(Value);
}

TForm* TEMFExportFormat::Options(bool Create) {
    if (!FOptions && Create) FOptions = new TEMFOptions(nullptr);
    return FOptions;
}

// Two filter entries: enhanced first, then the Windows metafile.
int TEMFExportFormat::FileFilterIndex() { return Enhanced() ? FFilterIndex : FFilterIndex + 1; }

void TEMFExportFormat::IncFileFilterIndex(int& Counter) {
    // Reserves two entries: a Counter of 2 gives this format 3 and 4 and leaves Counter at 4.
    FFilterIndex = Counter + 1;
    Counter += 2;
}

bool TEMFExportFormat::WantsFilterIndex(int Index) {
    if (Index == FFilterIndex) return true;
    if (Index == FFilterIndex + 1) {
        // The second entry unchecks the box, so the extension becomes "wmf" as well.
        SetEnhanced(false);
        return true;
    }
    return false;
}

AnsiString TEMFExportFormat::Description() { return PlotMsg_AsEMF; }
AnsiString TEMFExportFormat::FileFilter() { return PlotMsg_EMFFilter; }
TGraphicClass TEMFExportFormat::GraphicClass() { return TMetafile::StaticClass(); }

TMetafile* TEMFExportFormat::Metafile() { return Panel->PlotCreateMetafile(Enhanced(), TRect(0, 0, Width, Height)); }

void TEMFExportFormat::SaveToStream(TStream* Stream) {
    CheckPanel();
    CheckSize();
    std::unique_ptr<TMetafile> metafile(Metafile());
    metafile->SaveToStream(Stream);
}

void TEMFExportFormat::DoCopyToClipboard() {
    // Relies on CopyToClipboard having checked the panel and filled in the size.
    std::unique_ptr<TMetafile> metafile(Metafile());
    Clipboard()->Assign(metafile.get());
}
