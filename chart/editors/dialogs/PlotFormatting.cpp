// PlotFormatting: the value format editor.
#include "chart/editors/dialogs/PlotFormatting.h"
#include "chart/editors/dialogs/PlotNumberFields.h"
#include "chart/editors/dialogs/PlotPenDlg.h"

#include "chart/engine/PlotProcs.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdEdit.h"

#include <memory>
#include <string>

namespace {
// Translates between a number format string and a set of options, and puts a form on top to edit
// them. Change stores the format and runs the form; FormShow sorts the format into date,
// geographic, number or custom, and TheFormat builds the result from the kind chosen at the end.
// ReadNumberFormat and BuildNumberFormat are the two directions of the translation and must agree
// on separators and on the order of the parts. FLoading keeps the click handlers quiet while code
// sets the buttons.
const bool gFormatEditorForm = RegisterFormResource("TFormatEditor",
#include "PlotFormatting.dfm.inc"
);
const bool gPlotFormattingClasses = (RegisterClasses({TEdit::StaticClass(), TComboBox::StaticClass()}), true);

constexpr char kDecimal = '.';
constexpr int kMaxCount = 20;  // the counters' range

// Takes out one occurrence only. A repeated sign stays in the string and makes ReadNumberFormat
// fail: "0%%" leaves "0%", which is not a plain number.
void RemoveFirst(std::string& s, const std::string& what) {
    if (what.empty()) return;
    const std::size_t at = s.find(what);
    if (at != std::string::npos) s.erase(at, what.size());
}

}  // namespace

// Format strings use a dot for decimals in every locale. Where the system groups thousands with a
// dot too, the comma stands in, so that the two can be told apart.
char FormatThousandSeparator() {
    const char t = FormatSettings.ThousandSeparator;
    return t == kDecimal ? ',' : t;
}

// Strips each known part from the string and accepts it if only '#' and '0' remain. With a comma
// as separator, "#,##0.00%" loses the percent sign, then the comma, then ".00" as two fixed
// decimals, and the "###0" left over gives one fixed digit. On false, Options may be partly filled
// and should not be used.
bool ReadNumberFormat(const AnsiString& Format, TNumberFormatOptions& Options) {
    Options = TNumberFormatOptions{};
    std::string s = Format.str();
    if (s.find('%') != std::string::npos) {
        Options.Percent = true;
        RemoveFirst(s, "%");
    }
    // Taken out before the separators are looked for, because a currency string such as "kr." can
    // hold a dot of its own.
    const std::string currency = FormatSettings.CurrencyString.str();
    if (!currency.empty() && s.find(currency) != std::string::npos) {
        Options.Currency = true;
        RemoveFirst(s, currency);
    }
    const std::string thousands(1, FormatThousandSeparator());
    if (s.find(thousands) != std::string::npos) {
        Options.Thousands = true;
        RemoveFirst(s, thousands);
    }
    if (const std::size_t dot = s.find(kDecimal); dot != std::string::npos) {
        std::size_t end = dot + 1;
        while (end < s.size() && (s[end] == '#' || s[end] == '0')) ++end;
        // Counts the placeholders after the first dot: ".##" gives 2, not fixed, and a dot with
        // nothing after it gives 0. A second dot stays in the string and is refused below.
        Options.Decimals = static_cast<int>(end - dot - 1);
        Options.FixedDecimals = Options.Decimals >= 1 && s[dot + 1] == '0';
        s.erase(dot, end - dot);
    }
    int zeros = 0;
    for (char c : s) {
        if (c == '0') ++zeros;
        else if (c != '#') return false;
    }
    Options.FixedDigits = zeros;
    // Counts above 20 do not fit the counters, so such a format is refused and FormShow offers it
    // as custom.
    return Options.Decimals <= kMaxCount && Options.FixedDigits <= kMaxCount;
}

// The currency goes first and the percent sign last, around the digits and decimals.
AnsiString BuildNumberFormat(const TNumberFormatOptions& o) {
    const char thousands = FormatThousandSeparator();
    std::string s;
    if (o.Currency) s += FormatSettings.CurrencyString.str();
    const int f = o.FixedDigits;
    // Without fixed digits there are placeholders only: "#,###" with the separator and "#"
    // without.
    if (f <= 0) {
        s += o.Thousands ? std::string("#") + thousands + "###" : std::string("#");
    } else if (!o.Thousands) {
        s.append(static_cast<std::size_t>(f), '0');
    } else if (f <= 3) {
        // The group after the separator is filled up to three places, so two fixed digits give
        // "#,#00".
        s += '#';
        s += thousands;
        s.append(static_cast<std::size_t>(3 - f), '#');
        s.append(static_cast<std::size_t>(f), '0');
    } else {
        // All but the last three digits go before the separator: five give "00,000". Only one
        // separator is written, as ReadNumberFormat accepts no more.
        s.append(static_cast<std::size_t>(f - 3), '0');
        s += thousands;
        s += "000";
    }
    if (o.Decimals > 0) {
        s += kDecimal;
        s.append(static_cast<std::size_t>(o.Decimals), o.FixedDecimals ? '0' : '#');
    }
    if (o.Percent) s += '%';
    return AnsiString(s);
}

KW_IMPLEMENT_CLASS(TFormatEditor)
void TFormatEditor::DescribeClass(TClassBuilder<TFormatEditor>& c) {
    c.Field("Panel1", &TFormatEditor::Panel1);
    c.Field("RBInteger", &TFormatEditor::RBInteger);
    c.Field("CBPercent", &TFormatEditor::CBPercent);
    c.Field("CBThousands", &TFormatEditor::CBThousands);
    c.Field("CBCurrency", &TFormatEditor::CBCurrency);
    c.Field("Label1", &TFormatEditor::Label1);
    c.Field("Edit1", &TFormatEditor::Edit1);
    c.Field("UpDown1", &TFormatEditor::UpDown1);
    c.Field("CBFixedDecimals", &TFormatEditor::CBFixedDecimals);
    c.Field("Label2", &TFormatEditor::Label2);
    c.Field("Edit2", &TFormatEditor::Edit2);
    c.Field("UpDown2", &TFormatEditor::UpDown2);
    c.Field("GroupBox1", &TFormatEditor::GroupBox1);
    c.Field("RBDate", &TFormatEditor::RBDate);
    c.Field("CBDate", &TFormatEditor::CBDate);
    c.Field("RBCustom", &TFormatEditor::RBCustom);
    c.Field("CBCustom", &TFormatEditor::CBCustom);
    c.Field("RBGeo", &TFormatEditor::RBGeo);
    c.Field("CBGeo", &TFormatEditor::CBGeo);
    c.Field("Panel2", &TFormatEditor::Panel2);
    c.Field("Button1", &TFormatEditor::Button1);
    c.Field("Button2", &TFormatEditor::Button2);
    c.Method("FormCreate", &TFormatEditor::FormCreate);
    c.Method("FormShow", &TFormatEditor::FormShow);
    c.Method("RBIntegerClick", &TFormatEditor::RBIntegerClick);
    c.Method("RBKindClick", &TFormatEditor::RBKindClick);
    c.Method("CBPercentClick", &TFormatEditor::CBPercentClick);
}

TFormatEditor::TFormatEditor(TComponent* AOwner) : TForm(AOwner) {}

// FFormat must be set before ShowModal because FormShow picks the kind from it. Any end other than
// OK returns the format passed in.
AnsiString TFormatEditor::Change(TComponent* AOwner, const AnsiString& Format, bool IsDateTime) {
    std::unique_ptr<TFormatEditor> editor(
        static_cast<TFormatEditor*>(NewFormOfClass(TFormatEditor::StaticClass(), AOwner)));
    editor->FFormat = Format;
    PlotKeepSpinEdits(editor.get());
    editor->RBDate->SetVisible(IsDateTime);
    editor->CBDate->SetVisible(IsDateTime);
    return editor->ShowModal() == mrOk ? editor->TheFormat() : Format;
}

void TFormatEditor::FormCreate(TObject*) {
    TStrings* dates = CBDate->Items();
    // Adds the system's own formats, skipping empty and repeated ones, so that FormShow can
    // recognise them as dates.
    for (const AnsiString& s : {FormatSettings.ShortDateFormat, FormatSettings.ShortTimeFormat})
        if (!s.IsEmpty() && dates->IndexOf(s) < 0) dates->Add(s);
}

// Selects a kind from code, with FLoading holding back the click handlers. RBInteger is unticked
// by hand, as in RBKindClick. List is the one combo box left enabled; null, for numbers, disables
// all three.
void TFormatEditor::Choose(TRadioButton* Kind, TComboBox* List) {
    FLoading = true;
    Kind->SetChecked(true);
    if (Kind != RBInteger) RBInteger->SetChecked(false);
    FLoading = false;
    for (TComboBox* c : {CBDate, CBGeo, CBCustom}) c->SetEnabled(c == List);
    if (List) {
        // A custom format not yet in the list is added, so the user can return to it after trying
        // others.
        if (List->Items()->IndexOf(FFormat) < 0) List->Items()->Add(FFormat);
        List->SetText(FFormat);
        PlotFocusControl(List);
    }
}

void TFormatEditor::FormShow(TObject*) {
    TStrings* geo = CBGeo->Items();
    geo->Clear();
    // Gives entries such as ddd deg mm' ss".zzz.
    const AnsiString second = "' ss\".zzz";
    for (const AnsiString& s : {AnsiString("ddd\xB0 mm") + second, AnsiString("ddd mm") + second,
                                AnsiString("ddd deg mm") + second, AnsiString("ddd mm ss.zzz"), AnsiString("ddd mm ss"),
                                AnsiString("ddd mm"), AnsiString("ddd\xB0"), AnsiString("ddd")})
        geo->Add(s);
    TStrings* custom = CBCustom->Items();
    custom->Clear();
    custom->Add("#.#");
    custom->Add("0.0%");

    TNumberFormatOptions o;
    // The date and geographic lists are searched first, since their formats hold letters that
    // ReadNumberFormat refuses and would end up as custom. "0.0%" is read as a number, with one
    // fixed digit and one fixed decimal, although it is also a custom sample.
    if (CBDate->Items()->IndexOf(FFormat) >= 0) {
        Choose(RBDate, CBDate);
    } else if (geo->IndexOf(FFormat) >= 0) {
        Choose(RBGeo, CBGeo);
    } else if (!ReadNumberFormat(FFormat, o)) {
        Choose(RBCustom, CBCustom);
    } else {
        FLoading = true;
        SetPercent(o.Percent);
        // Set after SetPercent, which clears both boxes for a percent format. In this order
        // "#,##0%" keeps its separator.
        CBCurrency->SetChecked(o.Currency);
        CBThousands->SetChecked(o.Thousands);
        UpDown1->SetPosition(o.Decimals);
        CBFixedDecimals->SetChecked(o.FixedDecimals);
        UpDown2->SetPosition(o.FixedDigits);
        FLoading = false;
        Choose(RBInteger, nullptr);
        CBPercent->SetEnabled(true);
    }
    PlotTranslateControl(this);
}

// Percent rules out thousands and currency. Callers set FLoading first, so that ticking the box
// here does not come back through CBPercentClick.
void TFormatEditor::SetPercent(bool Checked) {
    CBPercent->SetChecked(Checked);
    if (Checked) {
        CBThousands->SetChecked(false);
        CBCurrency->SetChecked(false);
    }
    CBThousands->SetEnabled(!Checked);
    CBCurrency->SetEnabled(!Checked);
}

// Lets the combo boxes follow the radio buttons and gives an empty date or geographic box a usable
// first value.
void TFormatEditor::RefreshKind() {
    CBDate->SetEnabled(RBDate->Checked());
    CBGeo->SetEnabled(RBGeo->Checked());
    CBCustom->SetEnabled(RBCustom->Checked());
    if (RBDate->Checked()) {
        if (CBDate->Text().IsEmpty()) CBDate->SetText(FormatSettings.ShortDateFormat);
        PlotFocusControl(CBDate);
    } else if (RBGeo->Checked()) {
        if (CBGeo->Text().IsEmpty() && CBGeo->Items()->Count() > 0) CBGeo->SetText(CBGeo->Items()->Strings(0));
        PlotFocusControl(CBGeo);
    } else {
        // Reached for numbers and custom only, where an enabled CBCustom means custom; the percent
        // box is then of no use.
        CBPercent->SetEnabled(!CBCustom->Enabled());
        if (CBCustom->Enabled()) PlotFocusControl(CBCustom);
    }
}

void TFormatEditor::RBIntegerClick(TObject*) {
    // A click event for a button that has just been unticked is ignored.
    if (FLoading || !RBInteger->Checked()) return;
    FLoading = true;
    for (TRadioButton* r : {RBDate, RBCustom, RBGeo}) r->SetChecked(false);
    FLoading = false;
    RefreshKind();
}

void TFormatEditor::RBKindClick(TObject* Sender) {
    if (FLoading) return;
    // The other three kinds do not clear RBInteger themselves, so it is done here, under FLoading.
    if (Sender == RBDate || Sender == RBCustom || Sender == RBGeo) {
        FLoading = true;
        RBInteger->SetChecked(false);
        FLoading = false;
    }
    RefreshKind();
}

void TFormatEditor::CBPercentClick(TObject*) {
    if (FLoading) return;
    FLoading = true;
    SetPercent(CBPercent->Checked());
    FLoading = false;
}

// Custom is recognised by its enabled combo box, which Choose and RefreshKind keep in step with
// the choice, and its text is returned as typed. A number is built from the controls: percent, one
// fixed decimal and one fixed digit give "0.0%". With no kind chosen the result is empty.
AnsiString TFormatEditor::TheFormat() const {
    if (CBCustom->Enabled()) return CBCustom->Text();
    if (RBInteger->Checked()) {
        TNumberFormatOptions o;
        o.Percent = CBPercent->Checked();
        o.Currency = CBCurrency->Checked();
        o.Thousands = CBThousands->Checked();
        o.Decimals = UpDown1->Position();
        o.FixedDecimals = CBFixedDecimals->Checked();
        o.FixedDigits = UpDown2->Position();
        return BuildNumberFormat(o);
    }
    if (RBDate->Checked()) return CBDate->Text();
    if (RBGeo->Checked()) return CBGeo->Text();
    return AnsiString();
}
