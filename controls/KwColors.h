// KwColors: the sixteen custom colours of the colour dialog, shared by the
// colour picker and the colour edit and kept in a settings store; and the menu
// controller, which gives every menu item of its form the library's gradient
// look (icon bar, gradient selection box, bold default item, shortcuts on the
// right).
#pragma once

#include "controls/KwCommon.h"
#include "platform/win/Controls.h"

#include <memory>
#include <vector>

class TKwRegIniFile;
class TMenuItem;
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

class TKwMenuController : public TComponent {
    KW_CLASS(TKwMenuController, TComponent)
public:
    explicit TKwMenuController(TComponent* AOwner);
    ~TKwMenuController() override;

    TKwGradientColorStyle GradientColorStyle = gcsSystem;
    TColor SelectionColorStart = clBtnFace;
    TColor SelectionColorStop = clBtnShadow;
    TColor SelectionFrameColor = cl3DDkShadow;
    TColor IconBarColorStart = clWhite;
    TColor IconBarColorStop = clBtnFace;
    TColor MenuColor = clWindow;
    TColor MenuFontColor = clWindowText;

    // Hooks every menu item the owner form owns (items that draw themselves
    // are left alone); later items are hooked as the form reports them.
    void SetupMenuItems();
    void SetupMenuItem(TMenuItem* Item);
    void CleanupMenuItems();
    void CleanupMenuItem(TMenuItem* Item);
    // Sets owner drawing on every menu the owner form owns.
    void SetupMenus();

    void MeasureMenuItem(TMenuItem* Item, TCanvas* Canvas, int& Width, int& Height);
    void PaintMenuItem(TMenuItem* Item, TCanvas* Canvas, TRect Rect, TOwnerDrawState State);
    // Whether the desktop asks to hide keyboard cues until Alt is pressed.
    static bool HideMenuPrefix();

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void DefineProperties(TFiler* Filer) override;

private:
    void MeasureItemHandler(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height);
    void AdvancedDrawItemHandler(TObject* Sender, TCanvas* ACanvas, TRect ARect, TOwnerDrawState State);
    void ReadIgnoredBoolean(TReader* Reader);
    void ReadGradientColorStart(TReader* Reader);
    void ReadGradientColorStop(TReader* Reader);
    void ReadFrameColor(TReader* Reader);

    std::vector<TMenuItem*> FItems;   // the items hooked, in hooking order
};
