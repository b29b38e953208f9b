// KwStatus: the status bar (a panel docked at the bottom with a size grip, a
// simple mode and proportional pane widths) and its panes: the framed caption
// pane that blinks and sizes itself, the glyph pane, the field pane, the
// polling panes (clock, lock keys) on one shared timer, the progress pane and
// the scrolling marquee pane.
#pragma once

#include "controls/KwCommon.h"
#include "controls/KwFrameCtrl.h"
#include "controls/KwPanel.h"
#include "platform/gdi/ImgList.h"
#include "platform/kernel/WinBase.h"
#include "platform/stdctrls/ExtCtrls.h"

#include <functional>
#include <memory>
#include <vector>

// Declares a status bar, which has a window of its own, and a family of lighter panes drawn as
// graphic controls. The panes share one framed caption base and differ by overriding its caption
// rectangle, minimum width or painting. Panes whose content changes with time descend from
// TKwPollingStatus and are served through TKwPollingList, which refers to them by plain pointers.
// The version panes are linked in both directions with a TKwVersionInfo component. Small
// TPersistent classes hold the texts that the key and resource panes display.
class TKwStatusBar : public TKwCustomPanel {
    KW_CLASS(TKwStatusBar, TKwCustomPanel)
public:
    explicit TKwStatusBar(TComponent* AOwner);
    ~TKwStatusBar() override;

    void Loaded() override;
    TRect GetClientRect() const override;
    void GetGradientColors(TColor& First, TColor& Second) const override;
    void SetBorderInner(TFrameStyleEx Value) override;
    void SetBorderOuter(TFrameStyleEx Value) override;
    void SetBorderSides(TSides Value) override;
    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;

    virtual void AdjustStyle();
    // The grip is a strip 13 pixels wide over the full height at the right end: a bar of 400 by 20
    // gives (387, 0, 400, 20). On a bar narrower than 13 pixels the left side becomes negative.
    TRect SizeGripRect() const { return TRect(Width() - 13, 0, Width(), Height()); }
    // Whether the grip can size the parent form (sizeable and not maximised).
    bool ValidateSizeGrip();

    // A plain field without a setter, so switching it changes no pane by itself; it can take
    // effect only when later code reads it.
    bool AutoScalePanes = false;
    bool AutoStyle = true;
    bool ShowSizeGrip() const { return FShowSizeGrip; }
    virtual void SetShowSizeGrip(bool Value);
    const AnsiString& SimpleCaption() const { return FSimpleCaption; }
    virtual void SetSimpleCaption(const AnsiString& Value);
    TFrameStyle SimpleFrameStyle() const { return FSimpleFrameStyle; }
    virtual void SetSimpleFrameStyle(TFrameStyle Value);
    bool SimpleStatus() const { return FSimpleStatus; }
    virtual void SetSimpleStatus(bool Value);

protected:
    void Paint() override;
    void Resize() override;
    void CreateWnd() override;
    virtual void DrawSimpleStatusBorder(TRect R);
    void PaintSizeGrip();

private:
    bool FShowSizeGrip = true;
    AnsiString FSimpleCaption;
    TFrameStyle FSimpleFrameStyle = fsFlat;
    bool FSimpleStatus = false;
    bool FGripUsable = false;
    bool FFirstResize = true;
    int FLastWidth = 0;
    int FWidthChange = 0;
    // Proportional widths are computed from the widths the panes and the bar
    // had when scaling started, so repeated resizes do not drift.
    struct TPaneReference {
        TControl* Pane;
        int Width;       // the pane's reference width
        int LastSet;     // the width we gave it last
    };
    // The entries do not own their panes. An entry must be gone before its pane is destroyed,
    // because the pointer cannot tell that the control no longer exists.
    std::vector<TPaneReference> FReferences;
    // Starts at 0, meaning that no width is recorded yet; a proportion to this width can be formed
    // only after one has been stored.
    int FReferenceWidth = 0;
};

// ---------------------------------------------------------------------------
class TKwCustomStatusPane : public TGraphicControl, public IKwCustomFramingNotification {
    KW_CLASS(TKwCustomStatusPane, TGraphicControl)
public:
    explicit TKwCustomStatusPane(TComponent* AOwner);
    ~TKwCustomStatusPane() override;

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;
    void SetAutoSize(bool Value) override;
    void CustomFramingChanged() override;

    // A virtual that the glyph and field panes override, so sizing code has to call it instead of
    // measuring the caption itself.
    virtual int GetMinWidth();
    // The glyph, field and clock panes override this. Drawing code has to ask for this rectangle
    // and not assume that the text may use the whole client area.
    virtual TRect GetCaptionRect();
    virtual void AdjustBounds();
    virtual void Blink(TBlinkState State);
    bool UseThemes() const;
    virtual bool UnderSizeGrip(TRect R);
    // With AutoHint the application's hint becomes the caption.
    bool ExecuteAction(TBasicAction* Action) override;

    TAlignment Alignment() const { return FAlignment; }
    virtual void SetAlignment(TAlignment Value);
    // A plain field: setting it does not touch the present caption.
    bool AutoHint = false;
    bool Blinking() const { return FBlinking; }
    virtual void SetBlinking(bool Value);
    TColor BlinkColor() const { return FBlinkColor; }
    virtual void SetBlinkColor(TColor Value);
    // The class declares no field for either blink interval, so these accessors work on a value
    // kept outside the pane's own members. Do not expect a copy of a pane's fields to carry the
    // intervals along.
    virtual Word GetBlinkIntervalOff() const;
    virtual void SetBlinkIntervalOff(Word Value);
    virtual Word GetBlinkIntervalOn() const;
    virtual void SetBlinkIntervalOn(Word Value);
    int BorderWidth() const { return FBorderWidth; }
    virtual void SetBorderWidth(int Value);
    // The pane's own text (not the control's window text).
    const AnsiString& Caption() const { return FCaption; }
    virtual void SetCaption(const AnsiString& Value);
    int CaptionOffset() const { return FCaptionOffset; }
    virtual void SetCaptionOffset(int Value);
    int DefaultWidth() const { return FDefaultWidth; }
    virtual void SetDefaultWidth(int Value);
    TColor FillColor() const { return FFillColor; }
    virtual void SetFillColor(TColor Value);
    bool ParentFillColor() const { return FParentFillColor; }
    virtual void SetParentFillColor(bool Value);
    TColor FlatColor() const { return FFlatColor; }
    virtual void SetFlatColor(TColor Value);
    int FlatColorAdjustment() const { return FFlatColorAdjustment; }
    virtual void SetFlatColorAdjustment(int Value);
    TFrameStyle FrameStyle() const { return FFrameStyle; }
    virtual void SetFrameStyle(TFrameStyle Value);
    TKwFrameController* FrameController() const { return FFrameController; }
    virtual void SetFrameController(TKwFrameController* Value);
    // Starts with the full set, so a new pane opts out of single notifications and need not opt
    // in.
    TKwFrameControllerNotifications FrameControllerNotifications = AllFrameControllerNotifications();
    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);
    TColor CaptionColor() const { return FCaptionColor; }

protected:
    void Paint() override;
    virtual void DrawCaption(const AnsiString& S);
    virtual void DrawStatusBorder();
    // How the resource and progress panes draw their percentage bar.
    struct TPercentBarLook {
        TBarStyle Style;
        TOrientation Orientation;
        TColor Bar, BarStop, Back, BackStop;
        KwCommon::TGradientDirection Direction;
        int Segments;
        bool ShowPercent;
    };
    // The border, and inside it Percent as LED segments, a gradient or a plain bar.
    void PaintPercentBar(const TPercentBarLook& Look, int Percent);
    // Const, unlike MeasureText below, which may therefore change state of the pane while it
    // measures.
    int FrameWidth() const;
    // Width of a text in the pane's font.
    int MeasureText(const AnsiString& S, UINT Flags);
    // The exact opposite of FParentFillColor. A colour taken from the parent is not the pane's
    // own, so it is not reported as one worth storing.
    bool FillColorStored() const { return !FParentFillColor; }

    TAlignment FAlignment = taLeftJustify;
    bool FBlinking = false;
    TColor FBlinkColor = clHighlight;
    int FBorderWidth = 1;
    AnsiString FCaption;
    int FCaptionOffset = 2;
    int FDefaultWidth = 40;
    TColor FFillColor = clBtnFace;
    bool FParentFillColor = true;
    TColor FFlatColor = clBtnShadow;
    int FFlatColorAdjustment = 30;
    TFrameStyle FFrameStyle = fsFlat;
    // Not owned. The controller is a separate component, so this pointer has to be cleared before
    // the controller is destroyed.
    TKwFrameController* FFrameController = nullptr;
    bool FTransparent = true;
    TColor FNormalColor = clBlack;
    TColor FCaptionColor = clBlack;
};

class TKwStatusPane : public TKwCustomStatusPane {
    KW_CLASS(TKwStatusPane, TKwCustomStatusPane)
public:
    explicit TKwStatusPane(TComponent* AOwner) : TKwCustomStatusPane(AOwner) {}
};

enum TGlyphAlignment : std::uint8_t { gaLeft, gaRight };
KW_ENUM_INFO(TGlyphAlignment, gaLeft, gaRight)

class TKwCustomGlyphStatus : public TKwCustomStatusPane {
    KW_CLASS(TKwCustomGlyphStatus, TKwCustomStatusPane)
public:
    explicit TKwCustomGlyphStatus(TComponent* AOwner);
    ~TKwCustomGlyphStatus() override;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    TRect GetCaptionRect() override;
    int GetMinWidth() override;
    TSize ImageSize() const;

    TBitmap* Glyph() const { return FGlyph.get(); }
    virtual void SetGlyph(TBitmap* Value);
    TGlyphAlignment GlyphAlignment() const { return FGlyphAlignment; }
    virtual void SetGlyphAlignment(TGlyphAlignment Value);
    int GlyphOffset() const { return FGlyphOffset; }
    virtual void SetGlyphOffset(int Value);
    int NumGlyphs() const { return FNumGlyphs; }
    virtual void SetNumGlyphs(int Value);
    bool ShowGlyph() const { return FShowGlyph; }
    virtual void SetShowGlyph(bool Value);
    TCustomImageList* Images() const { return FImages; }
    virtual void SetImages(TCustomImageList* Value);
    int ImageIndex() const { return FImageIndex; }
    virtual void SetImageIndex(int Value);
    int DisabledIndex() const { return FDisabledIndex; }
    virtual void SetDisabledIndex(int Value);

protected:
    void Paint() override;
    // DrawGlyph and DrawImage are separate virtuals because the picture has two possible sources,
    // the pane's own bitmap or an image list; a descendant can replace one without the other.
    virtual void DrawGlyph(TRect G);
    virtual void DrawImage(TRect G);

private:
    void GlyphChanged(TObject*);
    void ImagesChanged(TObject*);
    // Owned by the pane. Glyph() hands out the bare pointer, which is valid no longer than the
    // pane keeps this bitmap.
    std::unique_ptr<TBitmap> FGlyph;
    // The link is owned here while the image list is not, so the link has to be taken off the list
    // before the pane frees it.
    std::unique_ptr<TChangeLink> FImageLink;
    TGlyphAlignment FGlyphAlignment = gaLeft;
    int FGlyphOffset = 2;
    int FNumGlyphs = 1;
    bool FShowGlyph = true;
    TCustomImageList* FImages = nullptr;
    // Starts at -1, a position no image list contains. DisabledIndex starts the same way.
    int FImageIndex = -1;
    int FDisabledIndex = -1;
};

class TKwGlyphStatus : public TKwCustomGlyphStatus {
    KW_CLASS(TKwGlyphStatus, TKwCustomGlyphStatus)
public:
    explicit TKwGlyphStatus(TComponent* AOwner) : TKwCustomGlyphStatus(AOwner) {}
};

class TKwCustomFieldStatus : public TKwCustomStatusPane {
    KW_CLASS(TKwCustomFieldStatus, TKwCustomStatusPane)
public:
    explicit TKwCustomFieldStatus(TComponent* AOwner) : TKwCustomStatusPane(AOwner) {}
    TRect GetCaptionRect() override;
    int GetMinWidth() override;
    const AnsiString& FieldLabel() const { return FFieldLabel; }
    virtual void SetFieldLabel(const AnsiString& Value);
    TColor FieldLabelColor() const { return FFieldLabelColor; }
    virtual void SetFieldLabelColor(TColor Value);

protected:
    void DrawCaption(const AnsiString& S) override;

private:
    // The qualified name calls the base version directly. An unqualified call would go through the
    // virtual and return this class's own rectangle, or recurse without end when made from inside
    // the override.
    TRect BaseCaptionRect() { return TKwCustomStatusPane::GetCaptionRect(); }
    AnsiString FFieldLabel;
    TColor FFieldLabelColor = clHighlight;
};

class TKwFieldStatus : public TKwCustomFieldStatus {
    KW_CLASS(TKwFieldStatus, TKwCustomFieldStatus)
public:
    explicit TKwFieldStatus(TComponent* AOwner) : TKwCustomFieldStatus(AOwner) {}
};

// ---------------------------------------------------------------------------
// Polling panes: panes refreshed by one timer shared by all of them.

class TKwPollingStatus;

// The timer and the panes it serves; one per program while a polling pane lives.
class TKwPollingList : public TObject {
    KW_CLASS(TKwPollingList, TObject)
public:
    TKwPollingList();
    ~TKwPollingList() override;
    virtual int Count() const { return static_cast<int>(FPanes.size()); }
    virtual bool GetEnabled() const;
    virtual void SetEnabled(bool Value);
    virtual Word GetInterval() const;
    virtual void SetInterval(Word Value);
    // Does not look for duplicates: a pane added twice stands in the list twice. The list takes no
    // ownership.
    void Add(TKwPollingStatus* Pane) { FPanes.push_back(Pane); }
    // A pane must be removed before it is destroyed, or the next tick would work through a pointer
    // to a dead object.
    void Remove(TKwPollingStatus* Pane);
    TTimer* Timer() const { return FTimer.get(); }
    // The list while a polling pane exists, else nullptr.
    static TKwPollingList* Instance();

private:
    void TimerExpired(TObject* Sender);
    std::unique_ptr<TTimer> FTimer;
    // Plain pointers to panes owned elsewhere. Their order is the order in which Add was called,
    // as long as nothing is removed and added again.
    std::vector<TKwPollingStatus*> FPanes;
};

// Declares neither an active flag nor an interval of its own. Both settings concern the timer that
// the polling panes share, so treat a change made through one pane as a change for the others too.
class TKwPollingStatus : public TKwCustomStatusPane {
    KW_CLASS(TKwPollingStatus, TKwCustomStatusPane)
public:
    explicit TKwPollingStatus(TComponent* AOwner);
    ~TKwPollingStatus() override;
    virtual bool GetActive() const;
    virtual void SetActive(bool Value);
    virtual Word GetInterval() const;
    virtual void SetInterval(Word Value);
    // The base version does nothing but raise the event. A descendant that overrides it and does
    // not call this version silences OnTimerExpired.
    virtual void TimerExpired() { OnTimerExpired(this); }
    TNotifyEvent OnTimerExpired;
};

using TKwGetDateTimeEvent = TClosure<TObject* /*Sender*/, TDateTime& /*DateTime*/>;

class TKwClockStatus : public TKwPollingStatus {
    KW_CLASS(TKwClockStatus, TKwPollingStatus)
public:
    explicit TKwClockStatus(TComponent* AOwner);
    const AnsiString& Format() const { return FFormat; }
    virtual void SetFormat(const AnsiString& Value);
    // The handler gets the time by reference, so it can put another one in its place, for instance
    // the time of a different zone.
    TKwGetDateTimeEvent OnGetDateTime;
    void Loaded() override;
    void TimerExpired() override;
    TRect GetCaptionRect() override;
    const AnsiString& LastText() const { return FLastText; }

protected:
    void Paint() override;

private:
    void UpdateText();
    AnsiString FFormat;
    // The text remembered from the last update, readable from outside through LastText.
    AnsiString FLastText;
};

enum TKwToggleKey : std::uint8_t { tkCapsLock, tkNumLock, tkScrollLock, tkInsert };
KW_ENUM_INFO(TKwToggleKey, tkCapsLock, tkNumLock, tkScrollLock, tkInsert)
enum TKwKeyOffAppearance : std::uint8_t { koaBlank, koaDimmed };
KW_ENUM_INFO(TKwKeyOffAppearance, koaBlank, koaDimmed)
enum TKwInsertState : std::uint8_t { isInsert, isOverwrite };
KW_ENUM_INFO(TKwInsertState, isInsert, isOverwrite)
enum TKwToggleState : std::uint8_t { tsOn, tsOff };

// Holds five texts for four keys, because the insert key has one text for inserting and another
// for overwriting.
class TKwKeyStrings : public TPersistent {
    KW_CLASS(TKwKeyStrings, TPersistent)
public:
    explicit TKwKeyStrings(TControl* Owner = nullptr) : FOwner(Owner) {}
    void Assign(TPersistent* Source) override;
    // 0 CapsLock, 1 NumLock, 2 ScrollLock, 3 Insert, 4 Overwrite.
    const AnsiString& GetString(int Index) const { return FStrings[Index < 0 || Index > 4 ? 0 : Index]; }
    void SetString(int Index, const AnsiString& Value);
    bool Changed() const { return FChanged; }

private:
    // May be null, as the constructor's default argument shows, so it has to be tested before use.
    // The control is not owned.
    TControl* FOwner;
    // GetString falls back to entry 0 for an index outside 0 to 4: index 3 reads Insert, while 7
    // and -1 both read CAPS.
    AnsiString FStrings[5] = {"CAPS", "NUM", "SCR", "Insert", "Overwrite"};
    bool FChanged = false;
};

class TKwKeyStatus : public TKwPollingStatus {
    KW_CLASS(TKwKeyStatus, TKwPollingStatus)
public:
    explicit TKwKeyStatus(TComponent* AOwner);
    TKwToggleKey Key() const { return FKey; }
    virtual void SetKey(TKwToggleKey Value);
    TKwKeyOffAppearance KeyOffAppearance() const { return FKeyOffAppearance; }
    virtual void SetKeyOffAppearance(TKwKeyOffAppearance Value);
    TKwKeyStrings* KeyStrings() const { return FKeyStrings.get(); }
    // Hands the texts over with Assign, so the pane keeps its own object and a pointer obtained
    // earlier from KeyStrings stays valid.
    virtual void SetKeyStrings(TKwKeyStrings* Value) { FKeyStrings->Assign(Value); }
    TKwToggleState State() const { return FState; }
    virtual void SetState(TKwToggleState Value);
    TKwInsertState InsertState() const { return FInsertState; }
    // This is the setter that belongs to the InsertState getter, in spite of the longer name; the
    // current state has its own pair below.
    virtual void SetInitInsertState(TKwInsertState Value);
    TKwInsertState CurrentInsertState() const { return FCurrentInsertState; }
    virtual void SetCurrentInsertState(TKwInsertState Value);
    AnsiString GetKeyString(TKwToggleKey Key) const;
    // The caption and its colour as the pane paints them now.
    AnsiString ShownCaption() const;
    TColor ShownColor() const;
    void TimerExpired() override;

protected:
    void Paint() override;

private:
    TKwToggleKey FKey = tkCapsLock;
    TKwKeyOffAppearance FKeyOffAppearance = koaBlank;
    std::unique_ptr<TKwKeyStrings> FKeyStrings;
    TKwToggleState FState = tsOff;
    TKwInsertState FInsertState = isInsert;
    TKwInsertState FCurrentInsertState = isInsert;
    bool FInsertToggle = false;
};

// ---------------------------------------------------------------------------
// The resource pane: free system resources (older system family) or free
// page-file memory (newer family) as text or as a bar.

enum TFreeSystemResources : std::uint8_t { gfsr_SystemResources, gfsr_GDIResources, gfsr_UserResources };
// The free system resources in percent: the older family's resource meter
// library, bound on first need; 0 on the newer family, which has none.
int GetFreeSystemResources(TFreeSystemResources Kind);

enum TDisplayStyle : std::uint8_t { dsBar, dsText };
KW_ENUM_INFO(TDisplayStyle, dsBar, dsText)
enum TResourceType : std::uint8_t { rtSystem, rtMemory };

class TKwResourceStrings : public TPersistent {
    KW_CLASS(TKwResourceStrings, TPersistent)
public:
    // The callback may be empty, which is the default. Calling an empty std::function throws, so
    // it has to be tested before each call.
    explicit TKwResourceStrings(std::function<void()> OnChange = {}) : FOnChange(std::move(OnChange)) {}
    void Assign(TPersistent* Source) override;
    // 0 System, 1 Memory.
    const AnsiString& GetString(int Index) const { return FStrings[Index == 1 ? 1 : 0]; }
    void SetString(int Index, const AnsiString& Value);
    bool Changed() const { return FChanged; }
    void DefineProperties(TFiler* Filer) override;

private:
    std::function<void()> FOnChange;
    // Two entries, and an index other than 1 reads the first: index 0 and index 5 both give
    // System.
    AnsiString FStrings[2] = {"System", "Memory"};
    bool FChanged = false;
};

class TKwResourceStatus : public TKwPollingStatus {
    KW_CLASS(TKwResourceStatus, TKwPollingStatus)
public:
    explicit TKwResourceStatus(TComponent* AOwner);
    TColor BackColor() const { return FBackColor; }
    virtual void SetBackColor(TColor Value);
    // The stop colours and GradientDirection are plain fields, unlike BackColor and BarColor,
    // whose setters can react to a change. Assigning one of them does not repaint the pane.
    TColor BackColorStop = clBtnFace;
    TColor BarColor() const { return FBarColor; }
    virtual void SetBarColor(TColor Value);
    TColor BarColorStop = clHotLight;
    TBarStyle BarStyle() const { return FBarStyle; }
    virtual void SetBarStyle(TBarStyle Value);
    TDisplayStyle DisplayStyle() const { return FDisplayStyle; }
    virtual void SetDisplayStyle(TDisplayStyle Value);
    KwCommon::TGradientDirection GradientDirection = KwCommon::gdHorizontalCenter;
    int NumSegments() const { return FNumSegments; }
    virtual void SetNumSegments(int Value);
    TOrientation Orientation() const { return FOrientation; }
    virtual void SetOrientation(TOrientation Value);
    TKwResourceStrings* ResourceStrings() const { return FResourceStrings.get(); }
    virtual void SetResourceStrings(TKwResourceStrings* Value) { FResourceStrings->Assign(Value); }
    bool ShowPercent() const { return FShowPercent; }
    virtual void SetShowPercent(bool Value);
    // Passes the enumerator as the index, so rtSystem must stay 0 and rtMemory must stay 1 to
    // match the order of the strings.
    AnsiString GetResourceString(TResourceType Kind) const { return FResourceStrings->GetString(Kind); }

    TResourceType ResourceType() const { return FResourceType; }
    int PercentFree() const { return FPercent; }
    SIZE_T FreeKilobytes() const { return FKilobytes; }
    // Measures again; the hint follows a changed percentage.
    void TimerExpired() override;
    // The text the pane shows in dsText.
    AnsiString ShownText() const;
    void DefineProperties(TFiler* Filer) override;

protected:
    void Paint() override;

private:
    void StringsChanged();
    void UpdateHint();
    TColor FBackColor = clBtnFace;
    TColor FBarColor = clHighlight;
    TBarStyle FBarStyle = bsTraditional;
    TDisplayStyle FDisplayStyle = dsBar;
    int FNumSegments = 15;
    TOrientation FOrientation = orHorizontal;
    std::unique_ptr<TKwResourceStrings> FResourceStrings;
    bool FShowPercent = false;
    // Has no initialiser here, so the constructor must set it before anything reads it.
    TResourceType FResourceType;
    // Starts at -1, which is no percentage. A first reading therefore differs from it even if that
    // reading is 0.
    int FPercent = -1;
    SIZE_T FKilobytes = 0;
};

// ---------------------------------------------------------------------------
// Version information: the version resource of a file (the program's own by
// default) and the pane that shows one of its fields.

enum TKwVersionInfoField : std::uint8_t {
    // GetVerField passes an enumerator straight on as the index for GetField. Reordering or
    // inserting one here shifts the field that each later index stands for.
    vifCompanyName, vifFileDescription, vifFileVersion, vifInternalName, vifCopyright, vifTrademarks,
    vifOriginalFilename, vifProductName, vifProductVersion, vifComments
};
KW_ENUM_INFO(TKwVersionInfoField, vifCompanyName, vifFileDescription, vifFileVersion, vifInternalName, vifCopyright,
             vifTrademarks, vifOriginalFilename, vifProductName, vifProductVersion, vifComments)

// The value of every field of a file without version information.
extern const char* const VersionValueNotAvailable;

// Declared ahead because TKwVersionInfo keeps pointers to the panes and the pane class comes after
// it.
class TKwVersionInfoStatus;

class TKwVersionInfo : public TComponent {
    KW_CLASS(TKwVersionInfo, TComponent)
public:
    explicit TKwVersionInfo(TComponent* AOwner);
    ~TKwVersionInfo() override;
    void Loaded() override;

    const AnsiString& FilePath() const { return FFilePath; }
    virtual void SetFilePath(const AnsiString& Value);
    AnsiString GetField(int Index) const;
    AnsiString GetVerField(TKwVersionInfoField Field) const { return GetField(Field); }
    // Any key of the file's string table.
    AnsiString GetCustomKeyValue(const AnsiString& Key) const;
    bool HasVersionInfo() const { return FAvailable; }

    void AddStatus(TKwVersionInfoStatus* Pane);
    void RemoveStatus(TKwVersionInfoStatus* Pane);
    void UpdateStatusControls();

private:
    void GetVersionInfo();
    AnsiString StringTablePath() const;
    AnsiString FFilePath;
    // The field values that GetField serves by index. They have to stand in the order of
    // TKwVersionInfoField, since GetVerField does no translation.
    std::vector<AnsiString> FValues;
    bool FAvailable = false;
    AnsiString FTablePath;
    // Not owned. Component and pane point at each other, so whichever goes first has to be taken
    // out of the other; AddStatus and RemoveStatus keep this end of the link.
    std::vector<TKwVersionInfoStatus*> FPanes;
};

class TKwVersionInfoStatus : public TKwCustomFieldStatus {
    KW_CLASS(TKwVersionInfoStatus, TKwCustomFieldStatus)
    friend class TKwVersionInfo;

public:
    explicit TKwVersionInfoStatus(TComponent* AOwner);
    ~TKwVersionInfoStatus() override;
    TKwVersionInfoField Field() const { return FField; }
    virtual void SetField(TKwVersionInfoField Value);
    TKwVersionInfo* VersionInfo() const { return FVersionInfo; }
    virtual void SetVersionInfo(TKwVersionInfo* Value);
    void UpdateCaption();
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TKwVersionInfoField FField = vifProductVersion;
    // Not owned; the other end of the link is the pane list inside the component.
    TKwVersionInfo* FVersionInfo = nullptr;
};

// ---------------------------------------------------------------------------
// The progress pane: a percentage bar computed from the parts completed.

class TKwProgressStatus : public TKwCustomStatusPane {
    KW_CLASS(TKwProgressStatus, TKwCustomStatusPane)
public:
    explicit TKwProgressStatus(TComponent* AOwner);
    TColor BackColor() const { return FBackColor; }
    virtual void SetBackColor(TColor Value);
    TColor BackColorStop = clBtnFace;
    TColor BarColor() const { return FBarColor; }
    virtual void SetBarColor(TColor Value);
    TColor BarColorStop = clHotLight;
    TBarStyle BarStyle() const { return FBarStyle; }
    virtual void SetBarStyle(TBarStyle Value);
    KwCommon::TGradientDirection GradientDirection = KwCommon::gdHorizontalCenter;
    int NumSegments() const { return FNumSegments; }
    virtual void SetNumSegments(int Value);
    Cardinal PartsComplete() const { return FPartsComplete; }
    virtual void SetPartsComplete(Cardinal Value);
    Cardinal TotalParts() const { return FTotalParts; }
    virtual void SetTotalParts(Cardinal Value);
    Word Percent() const { return FPercent; }
    virtual void SetPercent(Word Value);
    bool ShowPercent() const { return FShowPercent; }
    virtual void SetShowPercent(bool Value);
    // Goes through the virtual setter, so a descendant sees each step: with 3 parts done,
    // IncParts(2) asks for 5. The sum is unsigned and wraps around beyond the range of Cardinal.
    void IncParts(Cardinal N) { SetPartsComplete(FPartsComplete + N); }
    void IncPartsByOne() { IncParts(1); }

protected:
    void Paint() override;

private:
    TColor FBackColor = clBtnFace;
    TColor FBarColor = clHighlight;
    TBarStyle FBarStyle = bsTraditional;
    int FNumSegments = 15;
    Cardinal FPartsComplete = 0;
    // Starts at 0, and 0 cannot serve as the divisor of a percentage; a share exists only after a
    // total has been set.
    Cardinal FTotalParts = 0;
    Word FPercent = 0;
    bool FShowPercent = false;
};

// ---------------------------------------------------------------------------
// The marquee pane: its caption scrolls through the pane on a timer of its own.


class TKwMarqueeStatus : public TKwStatusPane {
    KW_CLASS(TKwMarqueeStatus, TKwStatusPane)
public:
    explicit TKwMarqueeStatus(TComponent* AOwner);
    ~TKwMarqueeStatus() override;
    TKwScrollType ScrollType() const { return FScrollType; }
    void SetScrollType(TKwScrollType Value);
    bool Scrolling() const { return FScrolling; }
    virtual void SetScrolling(bool Value);
    Word ScrollSize() const { return FScrollSize; }
    virtual void SetScrollSize(Word Value);
    Word ScrollDelay() const { return FScrollDelay; }
    void SetScrollDelay(Word Value);
    int Position() const { return FPosition; }
    int PassLength() const { return FPassLength; }
    // The x of the caption's left edge in the buffer at the current position.
    int TextX();
    TTimer* Timer() const { return FTimer.get(); }
    // Overridden because a new size affects more than the place of the pane: the distance a
    // caption travels depends on the width it crosses.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Dispatch(TMessage& Message) override;

protected:
    void DrawCaption(const AnsiString& S) override;

private:
    void TimerExpired(TObject* Sender);
    void UpdatePass();
    void UpdateTimer();
    std::unique_ptr<TBitmap> FBuffer;
    // Owned by this pane, so several marquees run independently, each with its own delay. The
    // timer of the polling panes is not involved.
    std::unique_ptr<TTimer> FTimer;
    TKwScrollType FScrollType = stRightToLeft;
    bool FScrolling = true;
    Word FScrollSize = 1;
    Word FScrollDelay = 100;
    int FPosition = 0;
    // Starts at 0 like the position, so no pass exists until the length has been worked out.
    int FPassLength = 0;
};
