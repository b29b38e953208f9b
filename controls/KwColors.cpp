// KwColors: the custom colours.
#include "controls/KwColors.h"

#include "controls/KwRegIni.h"
#include "platform/SysUtils.h"

KW_IMPLEMENT_CLASS(TKwCustomColors)
void TKwCustomColors::DescribeClass(TClassBuilder<TKwCustomColors>& c) {
    c.Property("Colors", &TKwCustomColors::Colors);
    c.Property("RegIniFile", &TKwCustomColors::RegIniFile, &TKwCustomColors::SetRegIniFile);
}

TKwCustomColors::TKwCustomColors(TComponent* AOwner)
    : TComponent(AOwner), FColors(std::make_unique<TStringList>()) {
    InitColors();
}

TKwCustomColors::~TKwCustomColors() {
    if (FRegIniFile) FRegIniFile->RemoveFreeNotification(this);
}

TStrings* TKwCustomColors::Colors() const { return FColors.get(); }

void TKwCustomColors::InitColors() {
    for (char letter = 'A'; letter <= 'P'; ++letter) FColors->Add(AnsiString("Color") + letter + "=FFFFFF");
}

AnsiString TKwCustomColors::GetColorName(int Index) const { return FColors->Names(Index); }

void TKwCustomColors::FixupColors(TStrings* List) {
    for (int i = 0; i < List->Count(); ++i) {
        const AnsiString name = List->Names(i);
        const int value = StrToInt("$" + List->ValueFromIndex(i));
        List->SetStrings(i, name + "=" + Format("%.6X", value & 0xFFFFFF));
    }
}

void TKwCustomColors::SetColors(TStrings* Value) {
    // Fix up a copy first, so a bad value leaves the colours untouched.
    TStringList fixed;
    fixed.Assign(Value);
    FixupColors(&fixed);
    FColors->Assign(&fixed);
}

void TKwCustomColors::SetRegIniFile(TKwRegIniFile* Value) {
    if (Value == FRegIniFile) return;
    if (FRegIniFile) FRegIniFile->RemoveFreeNotification(this);
    FRegIniFile = Value;
    if (Value) Value->FreeNotification(this);
}

void TKwCustomColors::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FRegIniFile) FRegIniFile = nullptr;
}

void TKwCustomColors::Load(const AnsiString& Section) {
    if (!FRegIniFile) throw ENoRegIniFile("Cannot load Custom Colors--No TKwRegIniFile component specified");
    TStringList lines;
    lines.Assign(FColors.get());
    FRegIniFile->ReadSectionValues(Section, &lines);
    SetColors(&lines);
}

void TKwCustomColors::Save(const AnsiString& Section) {
    if (!FRegIniFile) throw ENoRegIniFile("Cannot save Custom Colors--No TKwRegIniFile component specified");
    for (int i = 0; i < FColors->Count(); ++i)
        FRegIniFile->WriteString(Section, FColors->Names(i), FColors->ValueFromIndex(i));
}
