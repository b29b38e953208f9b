// PlotPageBuilder: small helpers with which the chart editor's pages build
// their controls in code (name, parent, place), so each page stays one unit.
#pragma once

#include "chart/editors/dialogs/PlotPenDlg.h"
#include "platform/StdCtrls.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/stdctrls/ComCtrls.h"
#include "platform/stdctrls/ExtCtrls.h"
#include "platform/win/Controls.h"

#include <initializer_list>

namespace PlotPage {

// Builds a page's controls in code. Make creates a control, names it, gives it a parent and places
// it, in that order, and the helpers for single kinds of control add captions, items or alignment
// on top; Sheet and NameForm work without it. What comes back is a plain pointer to a component
// that its Owner frees, so callers keep it but don't delete it. No helper attaches an event
// handler: callers do that afterwards, so the starting values set here don't reach their handlers.
template <class T>
T* Make(TComponent* Owner, TWinControl* Parent, const AnsiString& Name, int Left, int Top, int Width, int Height) {
    T* control = new T(Owner);
    // The cast looks SetName up in TComponent, so a SetName declared in T can't hide it.
    static_cast<TComponent*>(control)->SetName(Name);
    control->SetParent(Parent);
    control->SetBounds(Left, Top, Width, Height);
    return control;
}

// With Focus given, the accelerator key in the caption moves the focus to that control; null
// leaves the label without a target.
inline TLabel* Label(TComponent* Owner, TWinControl* Parent, const AnsiString& Name, const AnsiString& Caption,
                     int Left, int Top, TWinControl* Focus = nullptr) {
    TLabel* label = Make<TLabel>(Owner, Parent, Name, Left, Top, 90, 16);
    label->SetCaption(Caption);
    if (Focus) label->SetFocusControl(Focus);
    return label;
}

inline TCheckBox* Check(TComponent* Owner, TWinControl* Parent, const AnsiString& Name, const AnsiString& Caption,
                        int Left, int Top, int Width = 130) {
    TCheckBox* box = Make<TCheckBox>(Owner, Parent, Name, Left, Top, Width, 20);
    box->SetCaption(Caption);
    return box;
}

inline TButton* Button(TComponent* Owner, TWinControl* Parent, const AnsiString& Name, const AnsiString& Caption,
                       int Left, int Top, int Width = 90) {
    TButton* button = Make<TButton>(Owner, Parent, Name, Left, Top, Width, 25);
    button->SetCaption(Caption);
    return button;
}

// An edit driven by its up-down between Min and Max, stepping by Step.
inline void UpDownEdit(TComponent* Owner, TWinControl* Parent, const AnsiString& EditName,
                       const AnsiString& UpDownName, int Left, int Top, int Min, int Max, int Step, TEdit*& Edit,
                       TUpDown*& UpDown, int Width = 50) {
    // The starting text is the value of the range nearest to zero: 1 to 10 starts at 1, -10 to -2
    // at -2, and -5 to 5 at 0.
    Edit = Make<TEdit>(Owner, Parent, EditName, Left, Top, Width, 24);
    // An up-down leaves an empty edit alone.
    Edit->SetText(IntToStr(Min > 0 ? Min : (Max < 0 ? Max : 0)));
    // The up-down sits right of the edit, so the pair takes Width + 17 pixels, 67 by default.
    UpDown = Make<TUpDown>(Owner, Parent, UpDownName, Left + Width, Top, 17, 24);
    UpDown->SetMin(Min);
    UpDown->SetMax(Max);
    UpDown->SetIncrement(Step);
    UpDown->SetThousands(false);
    // Associated last, so that range, step and number format are already set when the up-down
    // takes hold of the edit.
    UpDown->SetAssociate(Edit);
}

// No item is selected here; the caller sets the item index once the list is filled.
inline TComboBox* Combo(TComponent* Owner, TWinControl* Parent, const AnsiString& Name, int Left, int Top, int Width,
                        std::initializer_list<const char*> Items, TComboBoxStyle Style = csDropDownList) {
    TComboBox* combo = Make<TComboBox>(Owner, Parent, Name, Left, Top, Width, 24);
    combo->SetStyle(Style);
    for (const char* item : Items) combo->Items()->Add(item);
    return combo;
}

inline TPageControl* Pages(TComponent* Owner, TWinControl* Parent, const AnsiString& Name) {
    TPageControl* pages = Make<TPageControl>(Owner, Parent, Name, 0, 0, 400, 300);
    // The 400 by 300 passed to Make is only a start, as the client alignment fills the parent.
    pages->SetAlign(alClient);
    return pages;
}

inline TTabSheet* Sheet(TComponent* Owner, TPageControl* Pages, const AnsiString& Name, const AnsiString& Caption) {
    auto* sheet = new TTabSheet(Owner);
    static_cast<TComponent*>(sheet)->SetName(Name);
    // The page control gives the sheet its parent and its place, which is why Sheet does without
    // Make and its bounds.
    sheet->SetPageControl(Pages);
    sheet->SetCaption(Caption);
    return sheet;
}

inline TRadioGroup* Radio(TComponent* Owner, TWinControl* Parent, const AnsiString& Name, const AnsiString& Caption,
                          int Left, int Top, int Width, int Height, std::initializer_list<const char*> Items) {
    TRadioGroup* group = Make<TRadioGroup>(Owner, Parent, Name, Left, Top, Width, Height);
    group->SetCaption(Caption);
    for (const char* item : Items) group->Items()->Add(item);
    return group;
}

// Size is passed as both width and height, and the alignment keeps the one that matters: the
// height for alTop and alBottom, the width for alLeft and alRight.
inline TPanel* Panel(TComponent* Owner, TWinControl* Parent, const AnsiString& Name, TAlign Align, int Size) {
    TPanel* panel = Make<TPanel>(Owner, Parent, Name, 0, 0, Size, Size);
    panel->SetAlign(Align);
    panel->SetBevelOuter(bvNone);
    panel->SetCaption("");
    return panel;
}

// Names a form built in code: Name, or Name_1, Name_2 ... when its owner
// already holds a component of that name.
inline void NameForm(TComponent* Form, const AnsiString& Name) {
    TComponent* owner = Form->Owner();
    AnsiString unique = Name;
    // The loop stops at the first free name: with Name and Name_1 taken it gives Name_2. Without
    // an owner nothing can clash, and Name is used as it is.
    for (int i = 1; owner && owner->FindComponent(unique); ++i) unique = Name + "_" + IntToStr(i);
    Form->SetName(unique);
}

}  // namespace PlotPage
