// KwColors: the sixteen custom colours of the colour dialog, shared by the
// colour picker and the colour edit and kept in a settings store.
#pragma once

#include "controls/KwCommon.h"

#include <memory>

class TKwRegIniFile;
class TStringList;
class TStrings;

class TKwCustomColors : public TComponent {
    KW_CLASS(TKwCustomColors, TComponent)
public:
    explicit TKwCustomColors(TComponent* AOwner);
    ~TKwCustomColors() override;

    // "ColorA=FFFFFF" .. "ColorP=FFFFFF".
    TStrings* Colors() const;
    // Takes the lines of Value with every colour made six upper-case hex
    // digits; a value that is no hex number raises EConvertError and leaves
    // the colours as they were.
    virtual void SetColors(TStrings* Value);
    AnsiString GetColorName(int Index) const;
    TKwRegIniFile* RegIniFile() const { return FRegIniFile; }
    virtual void SetRegIniFile(TKwRegIniFile* Value);

    // Raise ENoRegIniFile without a settings store.
    void Load(const AnsiString& Section);
    void Save(const AnsiString& Section);

    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    virtual void InitColors();

private:
    // Rewrites every value of List as six hex digits, or raises.
    static void FixupColors(TStrings* List);

    std::unique_ptr<TStringList> FColors;
    TKwRegIniFile* FRegIniFile = nullptr;
};
