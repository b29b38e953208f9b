// RichEdit: the class library's rich edit on the "RICHEDIT" window class: a
// memo whose text carries character formatting. Its Lines save and load rich
// text (plain text with PlainText), SelAttributes and DefAttributes read and
// set the format of the selection and of new text, and OnSelectionChange
// follows the caret and the selection.
#pragma once

#include "platform/stdctrls/StdEdit.h"

#include <memory>

class TCustomRichEdit;
struct CHARFORMATA;

enum TAttributeType { atSelected, atDefaultText };

// A view of one format of the edit: reading asks the window, setting one
// attribute changes only that attribute.
class TTextAttributes : public TPersistent {
    KW_CLASS(TTextAttributes, TPersistent)
public:
    TTextAttributes(TCustomRichEdit* AOwner, TAttributeType AType) : FRichEdit(AOwner), FType(AType) {}

    AnsiString Name() const;
    void SetName(const AnsiString& Value);
    int Size() const;   // points
    void SetSize(int Value);
    TFontStyles Style() const;
    void SetStyle(TFontStyles Value);
    TColor Color() const;   // clWindowText for the automatic colour
    void SetColor(TColor Value);
    int Charset() const;
    void SetCharset(int Value);
    // Which attributes the selection has throughout (CFM_ flags).
    unsigned ConsistentAttributes() const;

    void Assign(TPersistent* Source) override;

private:
    void Read(CHARFORMATA& Format) const;
    void Write(CHARFORMATA& Format) const;

    TCustomRichEdit* FRichEdit;
    TAttributeType FType;
};

class TCustomRichEdit : public TCustomMemo {
    KW_CLASS(TCustomRichEdit, TCustomMemo)
public:
    explicit TCustomRichEdit(TComponent* AOwner);
    ~TCustomRichEdit() override;

    // The lines; saving and loading them moves rich text unless PlainText.
    TStrings* Lines() const { return FRichLines.get(); }
    void SetLines(TStrings* Value) { FRichLines->Assign(Value); }
    bool PlainText() const { return FPlainText; }
    void SetPlainText(bool Value) { FPlainText = Value; }
    TTextAttributes* SelAttributes() const { return FSelAttributes.get(); }
    void SetSelAttributes(TTextAttributes* Value) { FSelAttributes->Assign(Value); }
    TTextAttributes* DefAttributes() const { return FDefAttributes.get(); }
    void SetDefAttributes(TTextAttributes* Value) { FDefAttributes->Assign(Value); }

    TNotifyEvent OnSelectionChange;

    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    virtual void SelectionChange();

private:
    std::unique_ptr<TStrings> FRichLines;
    std::unique_ptr<TTextAttributes> FSelAttributes;
    std::unique_ptr<TTextAttributes> FDefAttributes;
    bool FPlainText = false;
};

class TRichEdit : public TCustomRichEdit {
    KW_CLASS(TRichEdit, TCustomRichEdit)
public:
    explicit TRichEdit(TComponent* AOwner) : TCustomRichEdit(AOwner) {}
};
