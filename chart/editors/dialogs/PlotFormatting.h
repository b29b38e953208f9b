// PlotFormatting: the value format editor, TFormatEditor ("Numeric Format"):
// a number format text turned into check boxes and counters and built back,
// or one of the date, geographic or custom formats.
#pragma once

#include "platform/rtl/System.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/Forms.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPanel;
class TRadioButton;
class TUpDown;

// A number format read into its parts. Reading works on the local form of a
// format: "." for decimals and FormatThousandSeparator() for thousands.
struct TNumberFormatOptions {
    bool Percent = false;
    bool Currency = false;
    bool Thousands = false;
    bool FixedDecimals = false;  // decimals written as required digits
    int Decimals = 0;            // 0 to 20
    int FixedDigits = 0;         // required integer digits, 0 to 20
};

// The thousands separator the editor reads and writes. The decimal separator
// is always "."; a locale that also writes "." for thousands would make both
// the same character, so "," stands for thousands then.
char FormatThousandSeparator();
// Reads Format as a number format; false when it is none (it holds other
// characters, or counts beyond the counters' range 0 to 20, which could not be
// built back without losing digits).
bool ReadNumberFormat(const AnsiString& Format, TNumberFormatOptions& Options);
AnsiString BuildNumberFormat(const TNumberFormatOptions& Options);

class TFormatEditor : public TForm {
    KW_CLASS(TFormatEditor, TForm)
public:
    explicit TFormatEditor(TComponent* AOwner);

    // Shows the editor modally on Format; the built format on OK, Format on
    // Cancel. The date kind is offered only when IsDateTime.
    static AnsiString Change(TComponent* AOwner, const AnsiString& Format, bool IsDateTime = false);

    // The format the controls describe (empty when no kind is chosen).
    AnsiString TheFormat() const;
    // The format the editor opens with (read when it shows).
    AnsiString FFormat;

    // --- controls (from the form resource)
    TPanel* Panel1 = nullptr;
    TRadioButton* RBInteger = nullptr;
    TCheckBox* CBPercent = nullptr;
    TCheckBox* CBThousands = nullptr;
    TCheckBox* CBCurrency = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UpDown1 = nullptr;
    TCheckBox* CBFixedDecimals = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* Edit2 = nullptr;
    TUpDown* UpDown2 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TRadioButton* RBDate = nullptr;
    TComboBox* CBDate = nullptr;
    TRadioButton* RBCustom = nullptr;
    TComboBox* CBCustom = nullptr;
    TRadioButton* RBGeo = nullptr;
    TComboBox* CBGeo = nullptr;
    TPanel* Panel2 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;

    // --- handlers (named in the form resource)
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void RBIntegerClick(TObject* Sender);
    void RBKindClick(TObject* Sender);
    void CBPercentClick(TObject* Sender);

private:
    // Checks a kind's radio button without running its click handler's work.
    void Choose(TRadioButton* Kind, TComboBox* List);
    void RefreshKind();
    void SetPercent(bool Checked);
    bool FLoading = false;
};
