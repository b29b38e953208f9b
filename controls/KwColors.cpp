// KwColors: the custom colours.
#include "controls/KwColors.h"

#include "controls/KwGrafx.h"
#include "controls/KwRegIni.h"
#include "controls/KwThemes.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/gdi/ImgList.h"
#include "platform/win/Menus.h"
#include "platform/rtl/Registry.h"
#include "platform/services/SysInfo.h"
#include "platform/rtl/SysUtils.h"
#include "platform/gdi/WinGdi.h"

#include <algorithm>

// The classes a form stream may name.
namespace {
// The lambda runs during static initialisation, so both classes are registered before any form
// stream is read; the bool exists only to give that call something to initialise.
const bool gKwColorsRegistered = [] {
    RegisterClasses({TKwCustomColors::StaticClass(), TKwMenuController::StaticClass()});
    return true;
}();
}  // namespace

KW_IMPLEMENT_CLASS(TKwCustomColors)
void TKwCustomColors::DescribeClass(TClassBuilder<TKwCustomColors>& c) {
    // Colors is published with a getter and no setter, while RegIniFile goes through SetRegIniFile
    // so that the free notification stays in step with the pointer.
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

// Adds sixteen entries, "ColorA=FFFFFF" to "ColorP=FFFFFF". Add appends, so this belongs in the
// constructor, where the list is still empty; a second call would duplicate the names.
void TKwCustomColors::InitColors() {
    for (char letter = 'A'; letter <= 'P'; ++letter) FColors->Add(AnsiString("Color") + letter + "=FFFFFF");
}

AnsiString TKwCustomColors::GetColorName(int Index) const { return FColors->Names(Index); }

// Rewrites each value in place as exactly six upper-case hex digits. The "$" prefix makes StrToInt
// read hex, and the mask drops anything above 24 bits: "ff" becomes "0000FF" and "1FF8000" becomes
// "FF8000". Text that is not hex makes StrToInt throw, with the earlier entries already rewritten,
// which is why SetColors works on a copy.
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

// The component is referenced, not owned. The old one is told to stop notifying before the pointer
// moves on, and the new one is asked to notify, so that Notification can clear the pointer when it
// is freed.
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

// The working list starts out with the current colours and is passed to the reader, then goes
// through SetColors. A malformed stored value therefore throws before FColors is changed.
void TKwCustomColors::Load(const AnsiString& Section) {
    if (!FRegIniFile) throw ENoRegIniFile("Cannot load Custom Colors--No TKwRegIniFile component specified");
    TStringList lines;
    lines.Assign(FColors.get());
    FRegIniFile->ReadSectionValues(Section, &lines);
    SetColors(&lines);
}

// Writes one string per colour, using the entry's name as the key, which is the name=value form
// that Load passes back through SetColors.
void TKwCustomColors::Save(const AnsiString& Section) {
    if (!FRegIniFile) throw ENoRegIniFile("Cannot save Custom Colors--No TKwRegIniFile component specified");
    for (int i = 0; i < FColors->Count(); ++i)
        FRegIniFile->WriteString(Section, FColors->Names(i), FColors->ValueFromIndex(i));
}

// ---------------------------------------------------------------------------

KW_IMPLEMENT_CLASS(TKwMenuController)
void TKwMenuController::DescribeClass(TClassBuilder<TKwMenuController>& c) {
    using T = TKwMenuController;
    // Default only declares the value a stream may leave out; it does not assign it. The
    // constructor body sets nothing, so the fields' own initial values have to agree with these.
    c.Property("GradientColorStyle", &T::GradientColorStyle).Default(gcsSystem);
    c.Property("SelectionColorStart", &T::SelectionColorStart).Default(clBtnFace);
    c.Property("SelectionColorStop", &T::SelectionColorStop).Default(clBtnShadow);
    c.Property("SelectionFrameColor", &T::SelectionFrameColor).Default(cl3DDkShadow);
    c.Property("IconBarColorStart", &T::IconBarColorStart).Default(clWhite);
    c.Property("IconBarColorStop", &T::IconBarColorStop).Default(clBtnFace);
    c.Property("MenuColor", &T::MenuColor).Default(clWindow);
    c.Property("MenuFontColor", &T::MenuFontColor).Default(clWindowText);
}

TKwMenuController::TKwMenuController(TComponent* AOwner) : TComponent(AOwner) {}

TKwMenuController::~TKwMenuController() {
    // At design time, loading and insertion only switch menus to owner drawing and hook no items.
    // At run time the items may outlive this controller, so their handlers must be detached here.
    if (!ComponentState().Contains(csDesigning)) CleanupMenuItems();
}

void TKwMenuController::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    // Older streams: read, never written.
    Filer->DefineProperty("GradientColorDefault", [this](TReader* r) { ReadIgnoredBoolean(r); }, nullptr, false);
    // The value has no field to go to, but it must still be consumed, or the reader would take it
    // for the next property's name.
    Filer->DefineProperty("ThemeAware", [this](TReader* r) { ReadIgnoredBoolean(r); }, nullptr, false);
    // The three older colour names feed the present selection fields: GradientColorStart and
    // GradientColorStop set SelectionColorStart and SelectionColorStop, and FrameColor sets
    // SelectionFrameColor.
    Filer->DefineProperty("GradientColorStart", [this](TReader* r) { ReadGradientColorStart(r); }, nullptr, false);
    Filer->DefineProperty("GradientColorStop", [this](TReader* r) { ReadGradientColorStop(r); }, nullptr, false);
    Filer->DefineProperty("FrameColor", [this](TReader* r) { ReadFrameColor(r); }, nullptr, false);
}

namespace {
// A colour written either as a colour name or as a number.
TColor ReadColorValue(TReader* Reader) {
    // NextValue only peeks at the type, so the identifier or number is still there for the read
    // that follows. An unknown identifier raises EReadError instead of falling back to some
    // colour.
    if (Reader->NextValue() == vaIdent) {
        std::int32_t color = 0;
        const AnsiString ident = Reader->ReadIdent();
        if (!IdentToColor(ident, color)) throw EReadError("Invalid property value " + ident);
        return static_cast<TColor>(color);
    }
    return static_cast<TColor>(Reader->ReadInteger());
}
}  // namespace

void TKwMenuController::ReadIgnoredBoolean(TReader* Reader) { Reader->ReadBoolean(); }
void TKwMenuController::ReadGradientColorStart(TReader* Reader) { SelectionColorStart = ReadColorValue(Reader); }
void TKwMenuController::ReadGradientColorStop(TReader* Reader) { SelectionColorStop = ReadColorValue(Reader); }
void TKwMenuController::ReadFrameColor(TReader* Reader) { SelectionFrameColor = ReadColorValue(Reader); }

// Runs once the whole form has been streamed in, when the owner's menus and items all exist. Owner
// drawing is switched on only in the design-time branch; the run-time branch just attaches
// handlers.
void TKwMenuController::Loaded() {
    inherited::Loaded();
    if (ComponentState().Contains(csDesigning)) SetupMenus();
    else SetupMenuItems();
}

void TKwMenuController::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove) {
        // FItems holds only menu items, so a match here also proves that the static_cast below is
        // valid. CleanupMenuItem does its own lookup and erase, so the iterator is used only in
        // the other branch.
        auto it = std::find(FItems.begin(), FItems.end(), AComponent);
        if (it == FItems.end()) return;
        // An item the form hands on keeps living: it is unhooked, or it would
        // go on calling this controller after it is gone. An item being freed
        // is only forgotten (its handlers are already destroyed).
        if (!AComponent->ComponentState().Contains(csDestroying)) CleanupMenuItem(static_cast<TMenuItem*>(AComponent));
        else FItems.erase(it);
        return;
    }
    if (ComponentState().Contains(csLoading)) return;   // Loaded hooks everything at once
    if (ComponentState().Contains(csDesigning)) {
        if (auto* menu = dynamic_cast<TMenu*>(AComponent)) menu->SetOwnerDraw(true);
        // The controller has just been placed on a form whose menus may already be there, so they
        // are all visited once.
        if (AComponent == this) SetupMenus();
    } else if (auto* item = dynamic_cast<TMenuItem*>(AComponent)) {
        // Items created after loading are hooked as they are inserted, without another walk over
        // the owner.
        SetupMenuItem(item);
    }
}

// Only menus belonging to the same owner are reached; without an owner there is nothing to walk.
void TKwMenuController::SetupMenus() {
    if (!Owner()) return;
    for (int i = 0; i < Owner()->ComponentCount(); ++i)
        if (auto* menu = dynamic_cast<TMenu*>(Owner()->Components(i))) menu->SetOwnerDraw(true);
}

void TKwMenuController::SetupMenuItems() {
    if (!Owner()) return;
    for (int i = 0; i < Owner()->ComponentCount(); ++i)
        if (auto* item = dynamic_cast<TMenuItem*>(Owner()->Components(i))) SetupMenuItem(item);
}

void TKwMenuController::SetupMenuItem(TMenuItem* Item) {
    // This test also stops a second call for an item that is already hooked, since our own handler
    // is then in place.
    if (!Item || Item->OnAdvancedDrawItem) return;   // it draws itself
    Item->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(this, &TKwMenuController::AdvancedDrawItemHandler);
    Item->OnMeasureItem = TMenuMeasureItemEvent(this, &TKwMenuController::MeasureItemHandler);
    Item->FreeNotification(this);
    // Each item is held once. CleanupMenuItem erases a single entry, so a duplicate would leave a
    // pointer behind.
    if (std::find(FItems.begin(), FItems.end(), Item) == FItems.end()) FItems.push_back(Item);
}

// Items that are not in FItems are left alone, so handlers set by others are not cleared. The
// entry is erased last, after the item has been fully detached.
void TKwMenuController::CleanupMenuItem(TMenuItem* Item) {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it == FItems.end()) return;
    Item->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent();
    Item->OnMeasureItem = TMenuMeasureItemEvent();
    Item->RemoveFreeNotification(this);
    FItems.erase(it);
}

// Each call removes the last entry from FItems, which is what ends the loop.
void TKwMenuController::CleanupMenuItems() {
    while (!FItems.empty()) CleanupMenuItem(FItems.back());
}

void TKwMenuController::MeasureItemHandler(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height) {
    if (auto* item = dynamic_cast<TMenuItem*>(Sender)) MeasureMenuItem(item, ACanvas, Width, Height);
}

void TKwMenuController::AdvancedDrawItemHandler(TObject* Sender, TCanvas* ACanvas, TRect ARect,
                                                TOwnerDrawState State) {
    if (auto* item = dynamic_cast<TMenuItem*>(Sender)) PaintMenuItem(item, ACanvas, ARect, State);
}

namespace {
// Null when the item has no parent menu or the menu has no image list; measuring and painting both
// treat that as a menu without icons.
TCustomImageList* ImagesOf(TMenuItem* Item) {
    TMenu* menu = Item->GetParentMenu();
    return menu ? menu->Images() : nullptr;
}
// True only for the top-level captions of a main menu. Items in their drop-downs have another
// parent, and popup menus fail the cast.
bool OnBar(TMenuItem* Item) {
    TMenu* menu = Item->GetParentMenu();
    return menu && dynamic_cast<TMainMenu*>(menu) && Item->Parent() == menu->Items();
}
}  // namespace

// Height is replaced, while Width is only added to. With 16-pixel images a row is 16 + 6 = 22
// high, the same as without images; a separator is 3. Bar items, and items in menus with images,
// keep the width passed in.
void TKwMenuController::MeasureMenuItem(TMenuItem* Item, TCanvas*, int& Width, int& Height) {
    TCustomImageList* images = ImagesOf(Item);
    if (Item->IsLine()) Height = 3;
    else Height = images ? images->Height() + 6 : 22;
    if (!OnBar(Item) && !images) Width += 31;
}

// Tells whether accelerator underlines may be hidden. A missing key, a short read or an exception
// gives false, so the underlines stay visible.
bool TKwMenuController::HideMenuPrefix() {
    try {
        TRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        if (!reg.OpenKeyReadOnly("\\Control Panel\\Desktop")) return false;
        // The value's length depends on the Windows version, and a read that returns any other
        // number of bytes is rejected.
        const int size = RunningAtLeast(WinVista) ? 8 : 4;
        std::vector<Byte> mask(static_cast<size_t>(size));
        if (reg.ReadBinaryData("UserPreferencesMask", mask.data(), size) != size) return false;
        // The result is true when bit 0x20 of the first byte is clear: 0x9E gives true, 0xBE gives
        // false.
        return (mask[0] & 0x20) == 0;
    } catch (...) {
        return false;
    }
}

// Paints from back to front: background and selection, check box, icon, then separator or text.
// Later steps draw over earlier ones, so the order matters.
void TKwMenuController::PaintMenuItem(TMenuItem* Item, TCanvas* Canvas, TRect Rect, TOwnerDrawState State) {
    const bool newStyle = Win32MajorVersion > 4 || (Win32MajorVersion == 4 && Win32MinorVersion > 0);
    const bool barItem = OnBar(Item);
    TCustomImageList* images = ImagesOf(Item);

    // Local copies, because the two calls below overwrite them for any style but gcsCustom; the
    // published fields keep their values.
    TColor frame = SelectionFrameColor, selStart = SelectionColorStart, selStop = SelectionColorStop;
    TColor barStart = IconBarColorStart, barStop = IconBarColorStop;
    if (GradientColorStyle != gcsCustom) {
        GetGradientSelectionColors(GradientColorStyle, frame, selStart, selStop);
        GetGradientPanelColors(GradientColorStyle, barStart, barStop);
    }

    TRect iconBar = Rect;
    // Images 16 pixels wide give a strip of 16 + 8 = 24, equal to the width used without images,
    // so the text starts at the same place in both cases.
    iconBar.Right = Rect.Left + (images ? images->Width() + 8 : 24);
    TRect textRect = Rect;
    if (!barItem) textRect.Left = iconBar.Right;
    TColor fontColor = MenuFontColor;
    const bool selected = State.Contains(odSelected) || State.Contains(odHotLight);

    // Without full colour support a solid fill in the stop colour replaces the gradient.
    auto fillSelection = [&](TRect inside) {
        if (FullColorSupported) PaintGradient(Canvas, inside, KwCommon::gdHorizontalEnd, selStart, selStop);
        else {
            Canvas->Brush()->SetColor(selStop);
            Canvas->FillRect(inside);
        }
    };
    auto drawCheck = [&](bool highlighted) {
        TRect r(iconBar.Left + 1, iconBar.Top + 1, iconBar.Right - 3, iconBar.Bottom - 1);
        const TRect inside = DrawBox(Canvas, r, frame);
        if (highlighted || !FullColorSupported) {
            Canvas->Brush()->SetColor(highlighted ? DarkerColor(selStop, 40) : selStop);
            Canvas->FillRect(inside);
        } else {
            PaintGradient(Canvas, inside, KwCommon::gdHorizontalEnd, DarkerColor(selStop, 40), selStart);
        }
        // An item with a valid image gets only the box; its icon is drawn on top later and takes
        // the place of the mark.
        if (images && Item->ImageIndex() >= 0 && Item->ImageIndex() < images->Count()) return;
        // The system's mark, drawn black on white into a 16 x 16 cell, then
        // painted in the font colour where it is black.
        TBitmap mark;
        mark.SetSize(16, 16);
        RECT cell{0, 0, 16, 16};
        DrawFrameControl(mark.Canvas()->Handle(), &cell, DFC_MENU,
                         Item->RadioItem() ? DFCS_MENUBULLET : DFCS_MENUCHECK);
        // Centres the 16-pixel cell in the strip: with a strip 24 wide and 22 high the offsets are
        // 4 and 3.
        const int x0 = iconBar.Left + (iconBar.Right - iconBar.Left - 16) / 2;
        const int y0 = iconBar.Top + (iconBar.Bottom - iconBar.Top - 16) / 2;
        // Copying only the black pixels leaves the box's fill visible around the mark.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (mark.Canvas()->Pixels(x, y) == clBlack) Canvas->SetPixels(x0 + x, y0 + y, clBtnText);
    };

    if (barItem) {
        if (selected) {
            const TRect r(Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
            fillSelection(DrawBox(Canvas, r, frame));
        } else {
            Canvas->Brush()->SetColor(KwThemesEnabled() ? clMenuBar : clBtnFace);
            Canvas->FillRect(Rect);
            if (newStyle && State.Contains(odInactive)) fontColor = clGrayText;
        }
    } else if (selected && Item->Enabled()) {
        // The selection covers the icon strip as well, so the check box has to be drawn after it.
        fillSelection(DrawBox(Canvas, Rect, frame));
        if (Item->Checked()) drawCheck(true);
    } else {
        // Selected but disabled items also come here, so they show no highlight.
        if (FullColorSupported) PaintGradient(Canvas, iconBar, KwCommon::gdVerticalEnd, barStart, barStop);
        else {
            Canvas->Brush()->SetColor(barStop);
            Canvas->FillRect(iconBar);
        }
        if (Item->Checked()) drawCheck(false);
        Canvas->Brush()->SetColor(MenuColor);
        Canvas->FillRect(textRect);
    }
    if (!barItem) {
        textRect.Left += 6;
        // An index of -1, or one past the end of the list, draws nothing. The offset of 3 pixels
        // centres a 16-pixel image in the 22-pixel row that MeasureMenuItem asks for.
        if (images && Item->ImageIndex() >= 0 && Item->ImageIndex() < images->Count())
            images->Draw(Canvas, iconBar.Left + 3, Rect.Top + 3, Item->ImageIndex(), Item->Enabled());
    }

    if (Item->IsLine()) {
        // In a row 3 pixels high, Top + 1 is the middle one. The line starts at the text position,
        // clear of the icon strip.
        Canvas->Pen()->SetColor(clBtnShadow);
        Canvas->MoveTo(textRect.Left, textRect.Top + 1);
        Canvas->LineTo(textRect.Right, textRect.Top + 1);
    } else {
        const TFontStyles oldStyle = Canvas->Font()->Style();
        // A clear brush lets the text go over the gradient or fill without a background block. The
        // solid style and the old font style are put back at the end, because the canvas is not
        // ours.
        Canvas->Brush()->SetStyle(bsClear);
        if (Item->Default()) Canvas->Font()->SetStyle(oldStyle + TFontStyles{fsBold});
        Canvas->Font()->SetColor(Item->Enabled() ? fontColor : clGrayText);
        UINT flags = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | (barItem ? DT_CENTER : DT_LEFT);
        // Both conditions are needed: the user's setting allows hiding, and the system asks for no
        // accelerators in this paint. The setting is read again for each caption drawn, so a
        // change shows at the next repaint.
        if (HideMenuPrefix() && State.Contains(odNoAccel)) flags |= DT_HIDEPREFIX;
        RECT tr{textRect.Left, textRect.Top, textRect.Right, textRect.Bottom};
        DrawText(Canvas->Handle(), Item->Caption().c_str(), -1, &tr, flags);
        if (!barItem && Item->ShortCut() != 0) {
            // The shortcut shares the caption's rectangle but is aligned right, ending 10 pixels
            // before the edge.
            RECT sr{textRect.Left, textRect.Top, textRect.Right - 10, textRect.Bottom};
            const AnsiString text = ShortCutToText(Item->ShortCut());
            DrawText(Canvas->Handle(), text.c_str(), -1, &sr, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        }
        Canvas->Font()->SetStyle(oldStyle);
        Canvas->Brush()->SetStyle(bsSolid);
    }
}
