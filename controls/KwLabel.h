// KwLabel: the library's text label: a frame of an outer and an inner border,
// a fill, three-dimensional text styles, text rotated by an angle or laid
// along an arc, an ellipsis for long captions, an inner margin, a font colour
// under the pointer (fly-by) and blinking with the shared blink timer; and
// TKwURLLabel, which opens its web or mail address when clicked.
#pragma once

#include "controls/KwCommon.h"
#include "controls/KwFrameCtrl.h"
#include "platform/stdctrls/StdButtons.h"

enum TRotation { roNone, roFlat, roCurve };
KW_ENUM_INFO(TRotation, roNone, roFlat, roCurve)
enum TCenterPoint {
    cpUpperLeft, cpUpperCenter, cpUpperRight, cpLeftCenter, cpCenter, cpRightCenter, cpLowerLeft, cpLowerCenter,
    cpLowerRight
};
KW_ENUM_INFO(TCenterPoint, cpUpperLeft, cpUpperCenter, cpUpperRight, cpLeftCenter, cpCenter, cpRightCenter,
             cpLowerLeft, cpLowerCenter, cpLowerRight)
enum TKwCondenseCaption { ccNone, ccAtEnd, ccWithinPath };
KW_ENUM_INFO(TKwCondenseCaption, ccNone, ccAtEnd, ccWithinPath)

class TKwLabel : public TLabel, public IKwCustomFramingNotification {
    KW_CLASS(TKwLabel, TLabel)
public:
    explicit TKwLabel(TComponent* AOwner);
    ~TKwLabel() override;

    int Angle() const { return FAngle; }
    virtual void SetAngle(int Value);
    TRotation Rotation() const { return FRotation; }
    virtual void SetRotation(TRotation Value);
    TCenterPoint CenterPoint() const { return FCenterPoint; }
    virtual void SetCenterPoint(TCenterPoint Value);
    TTextStyle TextStyle() const { return FTextStyle; }
    virtual void SetTextStyle(TTextStyle Value);
    bool LightTextStyle() const { return FLightTextStyle; }
    virtual void SetLightTextStyle(bool Value);
    TColor HighlightColor() const { return FHighlightColor; }
    virtual void SetHighlightColor(TColor Value);
    TColor ShadowColor() const { return FShadowColor; }
    virtual void SetShadowColor(TColor Value);
    int ShadowDepth() const { return FShadowDepth; }
    virtual void SetShadowDepth(int Value);
    int TextMargin() const { return FTextMargin; }
    virtual void SetTextMargin(int Value);
    TKwCondenseCaption CondenseCaption() const { return FCondenseCaption; }
    virtual void SetCondenseCaption(TKwCondenseCaption Value);
    bool Blinking() const { return FBlinking; }
    virtual void SetBlinking(bool Value);
    TColor BlinkColor() const { return FBlinkColor; }
    virtual void SetBlinkColor(TColor Value);
    // The shared blink timer's phase lengths (every blinking control's).
    virtual Word GetBlinkIntervalOn() const;
    virtual void SetBlinkIntervalOn(Word Value);
    virtual Word GetBlinkIntervalOff() const;
    virtual void SetBlinkIntervalOff(Word Value);
    bool FlyByEnabled() const { return FFlyByEnabled; }
    virtual void SetFlyByEnabled(bool Value);
    TColor FlyByColor() const { return FFlyByColor; }
    virtual void SetFlyByColor(TColor Value);
    TFrameStyleEx BorderOuter() const { return FBorderOuter; }
    virtual void SetBorderOuter(TFrameStyleEx Value);
    TFrameStyleEx BorderInner() const { return FBorderInner; }
    virtual void SetBorderInner(TFrameStyleEx Value);
    TSides BorderSides() const { return FBorderSides; }
    virtual void SetBorderSides(TSides Value);
    int BorderWidth() const { return FBorderWidth; }
    virtual void SetBorderWidth(int Value);
    int BevelWidth() const { return FBevelWidth; }
    virtual void SetBevelWidth(int Value);
    TColor BorderColor() const { return FBorderColor; }
    virtual void SetBorderColor(TColor Value);
    TColor BorderHighlight() const { return FBorderHighlight; }
    virtual void SetBorderHighlight(TColor Value);
    TColor BorderShadow() const { return FBorderShadow; }
    virtual void SetBorderShadow(TColor Value);
    TColor FlatColor() const { return FFlatColor; }
    virtual void SetFlatColor(TColor Value);
    int FlatColorAdjustment() const { return FFlatColorAdjustment; }
    virtual void SetFlatColorAdjustment(int Value);
    TKwFrameController* FrameController() const { return FFrameController; }
    virtual void SetFrameController(TKwFrameController* Value);
    TKwFrameControllerNotifications FrameControllerNotifications() const { return FNotifications; }
    void SetFrameControllerNotifications(TKwFrameControllerNotifications Value) { FNotifications = Value; }
    virtual TTextLayout GetLayout() const { return Layout(); }
    virtual void SetLayoutValue(TTextLayout Value) { SetLayout(Value); }

    // The colour the text is drawn in now (the font colour or BlinkColor).
    TColor TextColor() const { return FCurrentColor; }

    void CustomFramingChanged() override;
    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

protected:
    virtual void Blink(bool Phase);
    // Grows the size held in R by the room of the frame (and the shadow).
    virtual void AdjustForBorders(TRect& R);
    // Shrinks R by the room of the frame (with BorderWidth when asked).
    virtual void FixClientRect(TRect& R, bool ShrinkByBorder);
    AnsiString GetLabelText() const override { return Caption(); }
    void DefineProperties(TFiler* Filer) override;
    void AdjustBounds() override;
    void Paint() override;
    TPoint CalcCenterPoint();
    TPoint CalcRadius();
    void AdjustForLayout(const AnsiString& Text, UINT Flags, TRect& R);
    void Draw3DText();
    void DrawArcText();
    UINT CondenseFlags() const;
    bool Reading() const;

    TColor FRememberedColor = clWindowText;
    TColor FCurrentColor = clWindowText;
    TColor FFlyBySavedColor = clBlack;
    bool FFlyByShowing = false;
    bool FInConstructor = false;

private:
    int FAngle = 0;
    TRotation FRotation = roNone;
    TCenterPoint FCenterPoint = cpCenter;
    TTextStyle FTextStyle = tsNormal;
    bool FLightTextStyle = false;
    TColor FHighlightColor = clBtnHighlight;
    TColor FShadowColor = clBtnShadow;
    int FShadowDepth = 2;
    int FTextMargin = 0;
    TKwCondenseCaption FCondenseCaption = ccNone;
    bool FBlinking = false;
    TColor FBlinkColor = clHighlight;
    bool FFlyByEnabled = false;
    TColor FFlyByColor = clHighlight;
    TFrameStyleEx FBorderOuter = fsNone;
    TFrameStyleEx FBorderInner = fsNone;
    TSides FBorderSides = AllSides;
    int FBorderWidth = 0;
    int FBevelWidth = 1;
    TColor FBorderColor = clBtnFace;
    TColor FBorderHighlight = clBtnHighlight;
    TColor FBorderShadow = clBtnShadow;
    TColor FFlatColor = clBtnShadow;
    int FFlatColorAdjustment = 30;
    TKwFrameController* FFrameController = nullptr;
    TKwFrameControllerNotifications FNotifications = AllFrameControllerNotifications();
};

// A label that opens its URL (or, without one, its caption) when clicked:
// only web (http, https) and mail (mailto) addresses, through the desktop.
class TKwURLLabel : public TKwLabel {
    KW_CLASS(TKwURLLabel, TKwLabel)
public:
    explicit TKwURLLabel(TComponent* AOwner);

    const AnsiString& URL() const { return FURL; }
    void SetURL(const AnsiString& Value) { FURL = Value; }
    bool Visited() const { return FVisited; }
    virtual void SetVisited(bool Value);
    TColor VisitedColor() const { return FVisitedColor; }
    virtual void SetVisitedColor(TColor Value);
    TColor UnvisitedColor() const { return FUnvisitedColor; }
    virtual void SetUnvisitedColor(TColor Value);

    void Click() override;

protected:
    virtual void UpdateFontColor();

private:
    AnsiString FURL;
    bool FVisited = false;
    TColor FVisitedColor = static_cast<TColor>(0x800080);
    TColor FUnvisitedColor = clHighlight;
};
