// Every class the program registers keeps its published properties through a
// save and a load: each property of a simple kind (ordinal, enumeration, set,
// float, string, colour, and those of sub-objects) is set to a value other
// than the one it has at creation, the object is saved through the component
// stream (binary, and its text form must give the same bytes back) and, for
// chart objects, through the chart file (read with an error callback, so a
// property the reader refuses fails), read into a fresh object and every
// published property compared. A property whose stream default differs from
// its value at creation is also set to that default. Events: a form text
// wiring each published event to a method of the form reads back wired.
// A property is left out only where its class does not store it (kLeftOut,
// and LeftOutOf for sub-objects while they hold such a value, each with the
// reason); a failure lists every case found.
#include "app/UnitAdv.h"
#include "app/UnitHistory.h"
#include "app/UnitMainV2.h"
#include "app/UnitQdT.h"
#include "app/UnitStddTI.h"
#include "app/UnitZmeter.h"
#include "chart/editors/editor/PlotUnits.h"
#include "chart/engine/Chart.h"
#include "chart/engine/PlotCanvas.h"
#include "chart/engine/PlotEngine.h"
#include "chart/engine/PlotSeries.h"
#include "chart/tools/PlotStore.h"
#include "controls/KwCommon.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/ClassList.h"
#include "platform/rtl/TypInfo.h"
#include "platform/win/ActnList.h"
#include "platform/win/Forms.h"
#include "platform/win/Menus.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <typeindex>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Properties left out of the check, each with the reason the class gives.
struct TLeftOut {
    const char* ClassName;   // this class and its descendants
    const char* Path;        // the property, dotted through sub-objects
    const char* Reason;
    // Left out only when the saved object had this property at this value.
    const char* WhenPath = nullptr;
    const char* WhenValue = nullptr;
};
const TLeftOut kLeftOut[] = {
    {"TComponent", "Name", "the name is the record's own, not a property value"},
    {"TCustomMemo", "Caption", "a memo's text is stored as its lines, never as its caption"},
    {"TKwProgressStatus", "Hint", "the pane's hint is not stored"},
    {"TKwSplitter", "SelectedPane", "the pane marked at design time is not stored"},
    {"TKwResourceStatus", "Hint", "the pane's hint is not stored"},
    {"TKwToolButton", "GradientColorStyle",
     "stored only when the button does not follow its toolbar's visual style, and setting it does not stop that"},
    {"TKwTabSheet", "Left", "a sheet's bounds are its page control's and not stored"},
    {"TKwTabSheet", "Top", "a sheet's bounds are its page control's and not stored"},
    {"TKwTabSheet", "Width", "a sheet's bounds are its page control's and not stored"},
    {"TKwTabSheet", "Height", "a sheet's bounds are its page control's and not stored"},
    {"TKwNumericEdit", "Text", "the edit's text is its value, which is stored in its place"},
    {"TKwNumericEdit", "Caption", "the edit's text is its value, which is stored in its place"},
    {"TKwSpinEdit", "Caption", "the edit's text is its value, which is stored in its place"},
    {"TKwDateTimeEdit", "Caption", "the edit's text is made from its date or time, which is stored in its place"},
    {"TKwDateTimeEdit", "Date", "a time edit stores only its time", "EditType", "1"},
    {"TKwDateTimeEdit", "Time", "a date edit stores only its date", "EditType", "0"},
    {"TKwClockStatus", "Caption", "a clock pane's caption is the present time, made anew when the pane is loaded"},
    {"TCustomLabel", "Width", "an auto-sized label's size is its caption's", "AutoSize", "1"},
    {"TCustomLabel", "Height", "an auto-sized label's size is its caption's", "AutoSize", "1"},
    {"TKwColorPicker", "Width", "an auto-sized picker's size is its swatches'", "AutoSize", "1"},
    {"TKwColorPicker", "Height", "an auto-sized picker's size is its swatches'", "AutoSize", "1"},
    {"TKwSpinButtons", "NumGlyphsUpRight", "stored only with a glyph of the button's own, not with the standard arrow"},
    {"TKwSpinButtons", "NumGlyphsDownLeft", "stored only with a glyph of the button's own, not with the standard arrow"},
    {"TKwSpinEdit", "ButtonUpNumGlyphs", "stored only with a glyph of the button's own, not with the standard arrow"},
    {"TKwSpinEdit", "ButtonDownNumGlyphs", "stored only with a glyph of the button's own, not with the standard arrow"},
    {"TKwStatusBar", "Height", "an auto-styled bar takes its standard height again when it is loaded", "AutoStyle", "1"},
    {"TKwStatusBar", "Top", "an auto-styled bar takes its standard height again when it is loaded", "AutoStyle", "1"},
    {"TKwStatusBar", "BorderWidth", "an auto-styled bar takes its standard frame again when it is loaded", "AutoStyle",
     "1"},
    {"TKwCheckList", "ItemHeight", "a check list's item height follows its font and glyphs, set again when its font arrives"},
    {"TKwCustomListBox", "HorzExtent",
     "a list with a horizontal scroll bar works its extent out from its items again when it is loaded", "HorzScrollBar",
     "1"},
    {"TKwCustomStatusPane", "Width", "an auto-sized pane's width is its caption's", "AutoSize", "1"},
    {"TKwCustomStatusPane", "Transparent",
     "a pane that does not follow its parent's colour becomes opaque when it is loaded", "ParentColor", "0"},
    {"TChartGalleryPanel", "Smooth", "a value read from a form is ignored: the user's setting stands"},
    {"TChartGrid", "ColCount", "worked out from the series the grid shows"},
    {"TChartGrid", "RowCount", "worked out from the series the grid shows"},
    {"TChartGrid", "FixedRows", "the header rows, worked out from what the grid shows"},
    {"TRectangleTool", "Shape.CustomPosition",
     "stored when it differs from the box class's default, off, though a rectangle's box starts placed"},
};

// With no saved values, only the exceptions that always hold count.
// Properties whose stream default is not their value at creation, by the
// class's own rule: a value equal to the default is not stored and reads back
// as the value at creation, so that value is not checked.
const TLeftOut kMadeOffTheDefault[] = {
    {"TKwCustomPopup", "BorderOuter", "a popup is made with a popup border; the stored default stays raised"},
    {"TKwCustomPopup", "BorderWidth", "a popup is made two pixels wide; the stored default stays 0"},
    {"TKwCustomPopup", "Visible", "a popup is made hidden and shown only by popping up"},
    {"TKwCalendar", "BorderOuter", "a calendar is made with a lowered border; the stored default stays the status border"},
    {"TKwColorPicker", "BorderOuter", "a picker is made with a lowered border; the stored default stays the groove"},
    {"TKwPopup", "Ctl3D", "the shown popup window is made flat"},
    {"TKwYearSpinner", "Visible", "the calendar's year spinner is made hidden, shown only over the calendar"},
    {"TKwYearSpinner", "TabStop", "the calendar's year spinner is made without a tab stop"},
    {"TKwYearSpinner", "ShowFocusRect", "the calendar's year spinner is made without a focus frame"},
    {"TKwYearSpinner", "Max", "the calendar's year spinner is made to reach year 9999"},
    {"TKwPopupEdit", "Visible", "a list box's edit is made hidden, shown only over the item edited"},
    {"TKwPopupEdit", "TabStop", "a list box's edit is made without a tab stop"},
    {"TKwPopupEdit", "Ctl3D", "a list box's edit is made flat"},
    {"TKwPreviewFontPanel", "Visible", "the font preview is made hidden, shown only beside an open font list"},
    {"TKwPreviewFontPanel", "Color", "the font preview is made in the window colour"},
    {"TKwPreviewFontPanel", "BevelOuter", "the font preview is made without a bevel"},
    {"TKwPreviewFontPanel", "ParentFont", "the font preview is made in a large font of its own"},
    {"TRectangleTool", "Cursor", "the annotation's stream default, no cursor, though a rectangle starts with the hand"},
    {"TChartGrid", "DefaultRowHeight", "the grid's stream default, 24, though the chart grid starts at 16"},
    {"TChartGrid", "Options", "the grid's stream default, though the chart grid starts with editing and sizing on"},
    {"TExtraLegendTool", "Legend.LegendStyle",
     "the legend's stream default, automatic, though the extra legend starts listing values"},
};

bool IsMadeOffTheDefault(TClass cls, const std::string& path) {
    for (const TLeftOut& l : kMadeOffTheDefault) {
        if (path != l.Path) continue;
        for (TClass c = cls; c; c = c->ClassParent())
            if (c->ClassName() == l.ClassName) return true;
    }
    return false;
}

// Properties of sub-objects (fonts, axes) left out while their class does
// not store the value they hold, wherever the sub-object sits.
struct TLeftOutOf {
    TClass Holder;    // the sub-object's class and its descendants
    const char* Name;
    const char* Reason;
    std::function<bool(TObject*)> When;   // while this holds of the sub-object
};
const std::vector<TLeftOutOf>& LeftOutOf() {
    static const std::vector<TLeftOutOf> list = {
        {TPlotFont::StaticClass(), "Height", "a chart font's height is stored only when its size differs from the default size",
         [](TObject* o) { return static_cast<TPlotFont*>(o)->Size() == GetDefaultFontSize; }},
        {TChartAxis::StaticClass(), "Minimum", "stored only while the axis' minimum does not follow its series",
         [](TObject* o) { return !static_cast<TChartAxis*>(o)->IsMinStored(); }},
        {TChartAxis::StaticClass(), "Maximum", "stored only while the axis' maximum does not follow its series",
         [](TObject* o) { return !static_cast<TChartAxis*>(o)->IsMaxStored(); }},
        {TChartAxis::StaticClass(), "Horizontal", "stored only for custom axes",
         [](TObject* o) { return !static_cast<TChartAxis*>(o)->IsCustom(); }},
        {TChartAxis::StaticClass(), "OtherSide", "stored only for custom axes",
         [](TObject* o) { return !static_cast<TChartAxis*>(o)->IsCustom(); }},
        {TChartAxis::StaticClass(), "ZPosition", "never stored for depth axes",
         [](TObject* o) { return static_cast<TChartAxis*>(o)->IsDepth; }},
    };
    return list;
}

// The dotted paths under an object that LeftOutOf leaves out as it is now.
void CollectLeftOut(TObject* o, const std::string& prefix, std::set<std::string>& out, int depth = 0) {
    if (!o || depth > 4) return;
    for (const TLeftOutOf& l : LeftOutOf())
        if (o->ClassType()->InheritsFrom(l.Holder) && o->ClassType()->FindProperty(l.Name) && l.When(o))
            out.insert(prefix + l.Name);
    for (const TPropInfo* p : o->ClassType()->Properties()) {
        if (p->Kind != tkClass) continue;
        TObject* sub = nullptr;
        try {
            sub = p->GetObject(o);
        } catch (const Exception&) {
        }
        if (dynamic_cast<TComponent*>(sub)) continue;
        CollectLeftOut(sub, prefix + p->Name.c_str() + ".", out, depth + 1);
    }
}

// Paths of the probe left out as it stands (set by CheckClass and RoundTrip).
std::set<std::string> gLeftOutNow;

bool IsLeftOut(TClass cls, const std::string& path, const std::map<std::string, std::string>* wrote = nullptr) {
    if (gLeftOutNow.count(path)) return true;
    for (const TLeftOut& l : kLeftOut) {
        if (path != l.Path) continue;
        if (l.WhenPath) {
            if (!wrote) continue;
            auto it = wrote->find(l.WhenPath);
            if (it == wrote->end() || it->second != l.WhenValue) continue;
        }
        for (TClass c = cls; c; c = c->ClassParent())
            if (c->ClassName() == l.ClassName) return true;
    }
    return false;
}

// The program's start-up, as its entry runs it.
void StartAsTheProgram() {
    static const bool started = [] {
        InitializeUnits({{"KwCommon", &InitKwCommon, nullptr}});
        InitializePlotUnits();
        RegisterClasses({TForm_ZMeter::StaticClass(), TForm_StddTI::StaticClass()});
        RegisterAdvWindow();
        RegisterStddTIWindow();
        RegisterQdTWindow();
        // The entry makes these two forms; their units register what they name.
        (void)TForm_Main_::StaticClass();
        (void)TForm_History::StaticClass();
        return true;
    }();
    (void)started;
}

bool IsSimple(TTypeKind k) {
    return k == tkInteger || k == tkEnumeration || k == tkBool || k == tkSet || k == tkInt64 || k == tkFloat ||
           k == tkString;
}

std::string ValueText(TObject* o, const TPropInfo* p) {
    try {
        switch (p->Kind) {
        case tkInteger:
        case tkEnumeration:
        case tkBool:
        case tkSet:
        case tkInt64: return std::to_string(p->GetOrd(o));
        case tkFloat: return FloatToStreamText(p->GetFloat(o)).c_str();
        case tkString: return std::string("'") + p->GetStr(o).c_str() + "'";
        case tkComponent: {
            auto* c = dynamic_cast<TComponent*>(p->GetObject(o));
            return c ? std::string("->") + c->Name().c_str() : "nil";
        }
        default: return "";
        }
    } catch (const Exception& e) {
        return std::string("raises ") + e.Message.c_str();
    }
}

constexpr int kMaxDepth = 4;

// Every published value of an object, sub-objects, string lists and
// collection items included, by dotted path.
void Snapshot(TObject* o, const std::string& prefix, std::map<std::string, std::string>& out, int depth = 0) {
    if (!o || depth > kMaxDepth) return;
    if (auto* s = dynamic_cast<TStrings*>(o)) out[prefix + "(text)"] = s->Text().c_str();
    if (auto* c = dynamic_cast<TCollection*>(o)) {
        out[prefix + "(count)"] = std::to_string(c->Count());
        for (int i = 0; i < c->Count(); ++i)
            Snapshot(c->Items(i), prefix + "[" + std::to_string(i) + "].", out, depth + 1);
    }
    for (const TPropInfo* p : o->ClassType()->Properties()) {
        const std::string path = prefix + p->Name.c_str();
        if (IsSimple(p->Kind) || p->Kind == tkComponent) {
            out[path] = ValueText(o, p);
        } else if (p->Kind == tkClass) {
            TObject* sub = nullptr;
            try {
                sub = p->GetObject(o);
            } catch (const Exception&) {
            }
            Snapshot(sub, path + ".", out, depth + 1);
        }
    }
}

// The published properties of an object by path, sub-objects included.
struct TPropPath {
    std::vector<AnsiString> Names;
    TTypeKind Kind = tkUnknown;
    std::string Text() const {
        std::string s;
        for (const AnsiString& n : Names) s += (s.empty() ? "" : ".") + std::string(n.c_str());
        return s;
    }
};

void CollectPaths(TObject* o, std::vector<AnsiString> prefix, std::vector<TPropPath>& out, int depth = 0) {
    if (!o || depth > kMaxDepth) return;
    for (const TPropInfo* p : o->ClassType()->Properties()) {
        std::vector<AnsiString> names = prefix;
        names.push_back(p->Name);
        if (IsSimple(p->Kind) || p->Kind == tkMethod) {
            out.push_back({names, p->Kind});
        } else if (p->Kind == tkClass) {
            TObject* sub = nullptr;
            try {
                sub = p->GetObject(o);
            } catch (const Exception&) {
            }
            if (dynamic_cast<TComponent*>(sub)) continue;   // a component of its own, checked by its class
            CollectPaths(sub, names, out, depth + 1);
        }
    }
}

// The object holding the property of a path and the property, or nulls.
std::pair<TObject*, const TPropInfo*> Resolve(TObject* o, const TPropPath& path) {
    for (size_t i = 0; o && i < path.Names.size(); ++i) {
        const TPropInfo* p = o->ClassType()->FindProperty(path.Names[i]);
        if (!p) return {nullptr, nullptr};
        if (i + 1 == path.Names.size()) return {o, p};
        o = p->GetObject(o);
    }
    return {nullptr, nullptr};
}

// Sets a value other than the present one; false when none takes hold.
bool SetOtherValue(TObject* o, const TPropInfo* p) {
    if (!p->IsWritable()) return false;
    const std::string before = ValueText(o, p);
    auto attempt = [&](auto&& set) {
        try {
            set();
        } catch (const Exception&) {
            return false;
        }
        return ValueText(o, p) != before;
    };
    const Int64 v = (p->Kind == tkFloat || p->Kind == tkString) ? 0 : p->GetOrd(o);
    switch (p->Kind) {
    case tkBool: return attempt([&] { p->SetOrd(o, v ? 0 : 1); });
    case tkEnumeration:
        for (int k = 1; k < p->EnumType->Count(); ++k)
            if (attempt([&] { p->SetOrd(o, (v + k) % p->EnumType->Count()); })) return true;
        return false;
    case tkSet:
        for (int k = 0; k < p->EnumType->Count(); ++k)
            if (attempt([&] { p->SetOrd(o, v ^ (Int64(1) << k)); })) return true;
        return false;
    case tkInteger:
    case tkInt64: {
        std::vector<Int64> tries;
        if (p->Idents) tries = {0x0000FF, 0xFF0000};
        for (Int64 t : {v + 1, v - 1, v + 10, Int64(1), Int64(2), Int64(0), Int64(100), Int64(-1)}) tries.push_back(t);
        for (Int64 t : tries)
            if (attempt([&] { p->SetOrd(o, t); })) return true;
        return false;
    }
    case tkFloat: {
        const long double f = p->GetFloat(o);
        for (long double t : {f + 1.5L, f - 1.5L, f + 0.25L, f - 0.25L, 1.0L, 0.5L, 0.0L})
            if (attempt([&] { p->SetFloat(o, t); })) return true;
        return false;
    }
    case tkString: {
        const AnsiString s = p->GetStr(o);
        for (const AnsiString& t : {AnsiString("Abc"), s + "Z", AnsiString("1")})
            if (attempt([&] { p->SetStr(o, t); })) return true;
        return false;
    }
    default: return false;
    }
}

// The class's stream default, whatever default an instance gives itself.
bool AtClassDefault(TObject* o, const TPropInfo* p) {
    return p->Kind == tkFloat ? p->GetFloat(o) == p->FloatDefault : p->GetOrd(o) == p->Default;
}

// Sets the property to its class's stream default; false when it is there
// already or the setter does not take it.
bool SetStreamDefault(TObject* o, const TPropInfo* p) {
    if (!p->HasDefault || !p->IsWritable() || p->Kind == tkString || AtClassDefault(o, p)) return false;
    try {
        if (p->Kind == tkFloat)
            p->SetFloat(o, p->FloatDefault);
        else
            p->SetOrd(o, p->Default);
    } catch (const Exception&) {
        return false;
    }
    return AtClassDefault(o, p);
}

// A component of a class with what it lives in: a form as root and, for chart
// objects, a chart with a series on it.
struct TFixture {
    TClass Class = nullptr;
    std::unique_ptr<TForm> Root;
    TChart* Chart = nullptr;
    TLineSeries* Host = nullptr;
    TActionList* Actions = nullptr;
    TPopupMenu* Menu = nullptr;
    TComponent* Probe = nullptr;
    bool IsForm = false;
    bool InChart = false;   // saved in the chart file too

    ~TFixture() {
        if (IsForm) delete Probe;
    }
};

// Controls hide the component's SetName.
void Rename(TComponent* c, const char* name) { c->SetName(name); }

bool IsA(TClass c, TClass base) { return c && c->InheritsFrom(base); }

std::unique_ptr<TFixture> MakeFixture(TClass cls, bool withProbe = true) {
    auto f = std::make_unique<TFixture>();
    f->Class = cls;
    f->IsForm = IsA(cls, TCustomForm::StaticClass());
    if (f->IsForm) {
        if (withProbe) f->Probe = NewFormOfClass(cls, nullptr);
        return f;
    }
    f->Root = std::make_unique<TForm>(nullptr);
    Rename(f->Root.get(), "Root");
    const bool chartObject = !IsA(cls, TControl::StaticClass());
    if (chartObject) {
        f->Chart = new TChart(f->Root.get());
        Rename(f->Chart, "Chart1");
        f->Chart->SetParent(f->Root.get());
        f->Host = new TLineSeries(f->Root.get());
        Rename(f->Host, "Host");
        f->Host->SetParentChart(f->Chart);
    }
    f->Actions = new TActionList(f->Root.get());
    Rename(f->Actions, "Actions1");
    f->Menu = new TPopupMenu(f->Root.get());
    Rename(f->Menu, "Menu1");
    if (!withProbe) return f;
    f->Probe = cls->CreateComponent(f->Root.get());
    Rename(f->Probe, "Probe");
    if (auto* control = dynamic_cast<TControl*>(f->Probe)) {
        control->SetParent(f->Root.get());
        f->InChart = IsA(cls, TCustomChart::StaticClass());
    } else if (f->Probe->HasParent()) {
        for (TComponent* container : {static_cast<TComponent*>(f->Chart), static_cast<TComponent*>(f->Host),
                                      static_cast<TComponent*>(f->Actions), static_cast<TComponent*>(f->Menu)}) {
            f->Probe->SetParentComponent(container);
            if (f->Probe->GetParentComponent() == container) {
                f->InChart = container == f->Chart || container == f->Host;
                break;
            }
        }
    }
    return f;
}

std::string Bytes(TMemoryStream& s) {
    return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

// A component named so among the chart's and the form's components.
TComponent* FindNamed(TComponent* in, const AnsiString& name) {
    if (!in) return nullptr;
    if (in->Name() == name) return in;
    for (int i = 0; i < in->ComponentCount(); ++i)
        if (TComponent* c = FindNamed(in->Components(i), name)) return c;
    return nullptr;
}

std::string Differences(const std::map<std::string, std::string>& wrote,
                        const std::map<std::string, std::string>& read, TClass cls) {
    std::string out;
    for (const auto& [path, value] : wrote) {
        if (IsLeftOut(cls, path, &wrote)) continue;
        auto it = read.find(path);
        const std::string back = it == read.end() ? "(missing)" : it->second;
        if (back != value) out += " " + path + " " + value + " -> " + back + ";";
    }
    return out;
}

// Some values are read from the control's window once it has one (a combo
// box's item height): both sides are compared with their windows made.
void WithWindow(TComponent* c) {
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->HandleNeeded();
}

// Saves the probe, reads it into a fresh fixture and lists what differs: "" when
// everything came back. The text forms are held to give the same bytes back,
// so reading the binary form reads them too.
std::string RoundTrip(TFixture& f) {
    std::map<std::string, std::string> wrote;
    WithWindow(f.Probe);
    Snapshot(f.Probe, "", wrote);
    gLeftOutNow.clear();
    CollectLeftOut(f.Probe, "", gLeftOutNow);
    const AnsiString name = f.Probe->Name();
    std::string found;

    // The component stream; its text form must give back the same bytes.
    TMemoryStream binary;
    try {
        TWriter w(&binary);
        w.IgnoreChildren = f.IsForm;
        w.WriteRootComponent(f.IsForm ? f.Probe : f.Root.get());
    } catch (const Exception& e) {
        return std::string(" form stream: write raises ") + e.Message.c_str();
    }
    {
        binary.SetPosition(0);
        TMemoryStream text, again;
        ObjectBinaryToText(&binary, &text);
        text.SetPosition(0);
        try {
            ObjectTextToBinary(&text, &again);
        } catch (const Exception& e) {
            found += std::string(" form text: raises ") + e.Message.c_str() + ";";
        }
        if (found.empty() && Bytes(again) != Bytes(binary)) found += " form text: reads back other bytes;";
    }
    {
        auto fresh = MakeFixture(f.Class, false);
        std::vector<std::string> refused;
        binary.SetPosition(0);
        try {
            TReader r(&binary);
            r.OnError = [&](TReader*, const AnsiString& message, bool& handled) {
                refused.push_back(message.c_str());
                handled = true;
            };
            if (fresh->IsForm) {
                fresh->Probe = NewFormOfClass(f.Class, nullptr);
                r.ReadRootComponent(fresh->Probe);
            } else {
                // Into an empty form: the chart and the containers come from the stream.
                fresh->Root = std::make_unique<TForm>(nullptr);
                r.ReadRootComponent(fresh->Root.get());
            }
        } catch (const Exception& e) {
            return found + " form stream: read raises " + e.Message.c_str();
        }
        for (const std::string& m : refused) found += " form stream refuses: " + m + ";";
        TComponent* back = fresh->IsForm ? fresh->Probe : FindNamed(fresh->Root.get(), name);
        if (!back) return found + " form stream: not read back";
        std::map<std::string, std::string> read;
        WithWindow(back);
        Snapshot(back, "", read);
        const std::string diff = Differences(wrote, read, f.Class);
        if (!diff.empty()) found += " form stream:" + diff;
    }

    // The chart file; its text form must give the same file back.
    if (f.InChart) {
        TCustomChart* chart = IsA(f.Class, TCustomChart::StaticClass()) ? static_cast<TCustomChart*>(f.Probe) : f.Chart;
        {
            const char* form = " chart file:";
            TMemoryStream file, text, again;
            try {
                SaveChartToStream(chart, &file, false, false);
                SaveChartToStream(chart, &text, false, true);
                text.SetPosition(0);
                PlotStreamToBinary(&text, &again);
            } catch (const Exception& e) {
                found += std::string(form) + " save raises " + e.Message.c_str() + ";";
                return found;
            }
            if (Bytes(again) != Bytes(file)) found += " chart text: reads back another file;";
            auto fresh = MakeFixture(f.Class, false);
            TCustomChart* into = fresh->Chart;
            std::unique_ptr<TComponent> ownChart;
            if (!into) {
                ownChart.reset(f.Class->CreateComponent(fresh->Root.get()));
                into = static_cast<TCustomChart*>(ownChart.get());
                into->SetParent(fresh->Root.get());
            }
            std::vector<std::string> refused;
            file.SetPosition(0);
            try {
                LoadChartFromStreamCheck(into, &file, [&](const AnsiString& m) {
                    refused.push_back(m.c_str());
                    return true;
                }, false);
            } catch (const Exception& e) {
                found += std::string(form) + " load raises " + e.Message.c_str() + ";";
                return found;
            }
            for (const std::string& m : refused) found += std::string(form) + " refuses: " + m + ";";
            TComponent* back = chart == f.Probe ? into : FindNamed(into, name);
            if (!back) back = FindNamed(fresh->Root.get(), name);
            if (!back) {
                found += std::string(form) + " not read back;";
                return found;
            }
            std::map<std::string, std::string> read;
            WithWindow(back);
            Snapshot(back, "", read);
            if (chart == f.Probe) {
                // The chart file keeps the chart's name out.
                read["Name"] = wrote["Name"];
            }
            const std::string diff = Differences(wrote, read, f.Class);
            if (!diff.empty()) found += form + diff;
        }
    }
    return found;
}

std::vector<TClass> ComponentClasses() {
    StartAsTheProgram();
    std::vector<TClass> classes;
    bool forms = false;
    for (TClass c : GetRegisteredClasses()) {
        if (!c->CanCreateComponent()) continue;
        // A form class is read from its resource, which stands in for the
        // values at creation; the properties it publishes are the form's,
        // checked once on a form without a resource.
        if (IsA(c, TCustomForm::StaticClass())) {
            if (c->Properties() != TForm::StaticClass()->Properties())
                ADD_FAILURE() << c->ClassName().c_str() << " publishes other properties than a form";
            forms = true;
            continue;
        }
        classes.push_back(c);
    }
    if (forms && std::find(classes.begin(), classes.end(), TForm::StaticClass()) == classes.end())
        classes.push_back(TForm::StaticClass());
    return classes;
}

// One line per case: "TClass: what (property): differences".
std::vector<std::string> CheckClass(TClass cls) {
    std::vector<std::string> found;
    auto report = [&](const std::string& what, const std::string& diff) {
        if (!diff.empty()) found.push_back(std::string(cls->ClassName().c_str()) + ": " + what + ":" + diff);
    };
    std::vector<TPropPath> paths;
    {
        auto f = MakeFixture(cls);
        CollectPaths(f->Probe, {}, paths);
        report("as created", RoundTrip(*f));
    }
    for (const TPropPath& path : paths) {
        gLeftOutNow.clear();   // a value other than the present one may be stored
        if (path.Kind == tkMethod || IsLeftOut(cls, path.Text())) continue;
        {
            auto f = MakeFixture(cls);
            auto [holder, prop] = Resolve(f->Probe, path);
            if (holder && SetOtherValue(holder, prop) &&
                !(IsMadeOffTheDefault(cls, path.Text()) && prop->IsDefaultValue(holder)))
                report(path.Text() + " changed", RoundTrip(*f));
        }
        if (!IsMadeOffTheDefault(cls, path.Text())) {
            auto f = MakeFixture(cls);
            auto [holder, prop] = Resolve(f->Probe, path);
            if (holder && SetStreamDefault(holder, prop)) report(path.Text() + " at its stream default", RoundTrip(*f));
        }
    }
    return found;
}

// Checks the registered classes that `which` picks; a failure lists every
// case: "TClass: property changed / at its stream default: where: path wrote -> read".
void CheckClasses(const std::function<bool(TClass)>& which) {
    RecordedBoxes boxes;   // forms that tell of missing settings
    std::vector<std::string> found;
    size_t checked = 0;
    const bool timed = std::getenv("KW_PUBLISHED_TIMES") != nullptr;
    for (TClass cls : ComponentClasses()) {
        if (!which(cls)) continue;
        ++checked;
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::string> lines = CheckClass(cls);
        if (timed)
            std::fprintf(stderr, "%s %lld ms\n", cls->ClassName().c_str(),
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                    std::chrono::steady_clock::now() - start)
                                                    .count()));
        found.insert(found.end(), lines.begin(), lines.end());
    }
    EXPECT_GT(checked, 0u);
    std::string all;
    for (const std::string& line : found) all += line + "\n";
    EXPECT_TRUE(found.empty()) << found.size() << " cases:\n" << all;
}

bool IsChart(TClass c) { return IsA(c, TCustomChart::StaticClass()); }
bool IsControl(TClass c) { return IsA(c, TControl::StaticClass()); }
bool IsSeries(TClass c) { return IsA(c, TChartSeries::StaticClass()); }

// Each suite runs as a process of its own in CI, so they run side by side.
TEST(PublishedPropertiesOfControls, KeepTheirValuesThroughASaveAndALoad) {
    CheckClasses([](TClass c) { return IsControl(c) && !IsChart(c); });
}

TEST(PublishedPropertiesOfTheChart, KeepTheirValuesThroughASaveAndALoad) {
    CheckClasses([](TClass c) { return c == TChart::StaticClass(); });
}

TEST(PublishedPropertiesOfChartsOfOlderNames, KeepTheirValuesThroughASaveAndALoad) {
    CheckClasses([](TClass c) { return IsChart(c) && c != TChart::StaticClass(); });
}

TEST(PublishedPropertiesOfSeries, KeepTheirValuesThroughASaveAndALoad) {
    CheckClasses(IsSeries);
}

TEST(PublishedPropertiesOfOtherComponents, KeepTheirValuesThroughASaveAndALoad) {
    // Functions, tools, sources, actions, menu items.
    CheckClasses([](TClass c) { return !IsControl(c) && !IsSeries(c); });
}

// ---------------------------------------------------------------------------
// Events: a form whose class publishes one handler for each closure type the
// registered classes' events take.
constexpr size_t kHandlers = 160;

std::vector<std::type_index>& EventTypes() {
    static std::vector<std::type_index> types;
    return types;
}

class TEventRoot : public TForm {
public:
    explicit TEventRoot(TComponent* AOwner) : TForm(AOwner) {}
    TClass ClassType() const override;
    // Does nothing: an event fired while reading finds a handler that ignores it.
    template <size_t N>
    void Handler() {}
};

template <size_t... I>
std::vector<TMethodCode> HandlerCodes(std::index_sequence<I...>) {
    return {typinfo_detail::MemberCast<TMethodCode>(static_cast<void (TObject::*)()>(&TEventRoot::Handler<I>))...};
}
const std::vector<TMethodCode>& Handlers() {
    static const std::vector<TMethodCode> codes = HandlerCodes(std::make_index_sequence<kHandlers>());
    return codes;
}

AnsiString HandlerName(size_t n) { return AnsiString(("Handler" + std::to_string(n)).c_str()); }

TClass TEventRoot::ClassType() const {
    static const TClassInfo info("TEventRoot", &TForm::StaticClass, [](TClassInfo& i) {
        for (size_t n = 0; n < EventTypes().size(); ++n) i.AddMethod(TMethodInfo{HandlerName(n), Handlers()[n], EventTypes()[n]});
    });
    return &info;
}

size_t HandlerOf(std::type_index type) {
    auto& types = EventTypes();
    auto it = std::find(types.begin(), types.end(), type);
    if (it != types.end()) return static_cast<size_t>(it - types.begin());
    types.push_back(type);
    return types.size() - 1;
}

struct TEventCase {
    TClass Class;
    std::vector<TPropPath> Events;
};

// The text form of a fixture with each event of the probe wired to its handler
// (and the form's own events on the root), read into a form of handlers:
// what does not come back wired.
std::string WireEvents(const TEventCase& c, const std::vector<TPropPath>& rootEvents) {
    auto f = MakeFixture(c.Class);
    TMemoryStream binary, text;
    {
        TWriter w(&binary);
        w.WriteRootComponent(f->Root.get());
    }
    binary.SetPosition(0);
    ObjectBinaryToText(&binary, &text);
    std::string form = Bytes(text);
    auto wire = [&](const std::string& header, const std::vector<TPropPath>& events, TObject* sample) {
        const size_t at = form.find(header);
        if (at == std::string::npos) return false;
        const size_t lineStart = form.rfind('\n', at) == std::string::npos ? 0 : form.rfind('\n', at) + 1;
        const std::string indent(at - lineStart + 2, ' ');
        std::string lines;
        for (const TPropPath& e : events) {
            auto [holder, prop] = Resolve(sample, e);
            if (!prop) continue;
            lines += indent + e.Text() + " = " + HandlerName(HandlerOf(prop->MethodType)).c_str() + "\r\n";
        }
        const size_t end = form.find('\n', at) + 1;
        form.insert(end, lines);
        return true;
    };
    if (!wire(std::string("object Probe: ") + c.Class->ClassName().c_str(), c.Events, f->Probe))
        return " the probe is not in the form text";
    wire("object Root: TForm", rootEvents, f->Root.get());

    TMemoryStream in, back;
    in.WriteBuffer(form.data(), static_cast<int>(form.size()));
    in.SetPosition(0);
    auto root = std::make_unique<TEventRoot>(nullptr);
    std::vector<std::string> refused;
    try {
        ObjectTextToBinary(&in, &back);
        back.SetPosition(0);
        TReader r(&back);
        r.OnError = [&](TReader*, const AnsiString& message, bool& handled) {
            refused.push_back(message.c_str());
            handled = true;
        };
        r.ReadRootComponent(root.get());
    } catch (const Exception& e) {
        return std::string(" read raises ") + e.Message.c_str();
    }
    std::string found;
    for (const std::string& m : refused) found += " refuses: " + m + ";";
    auto check = [&](TObject* o, const std::vector<TPropPath>& events) {
        for (const TPropPath& e : events) {
            auto [holder, prop] = Resolve(o, e);
            if (!prop) {
                found += " " + e.Text() + " missing;";
                continue;
            }
            const TMethod m = prop->GetMethod(holder);
            if (m.Data != root.get() || m.Code != Handlers()[HandlerOf(prop->MethodType)])
                found += " " + e.Text() + " not wired;";
        }
    };
    TComponent* probe = FindNamed(root.get(), "Probe");
    if (!probe) return found + " the probe is not read back";
    check(probe, c.Events);
    check(root.get(), rootEvents);
    return found;
}

TEST(PublishedEvents, EveryPublishedEventReadsBackWiredFromAFormText) {
    const std::vector<TClass> classes = ComponentClasses();
    std::vector<TEventCase> cases;
    std::vector<TPropPath> rootEvents;
    {
        TForm form(nullptr);
        std::vector<TPropPath> paths;
        CollectPaths(&form, {}, paths);
        for (const TPropPath& p : paths)
            if (p.Kind == tkMethod) {
                rootEvents.push_back(p);
                HandlerOf(Resolve(&form, p).second->MethodType);
            }
    }
    for (TClass cls : classes) {
        if (IsA(cls, TCustomForm::StaticClass())) continue;   // their events are the root form's
        auto f = MakeFixture(cls);
        std::vector<TPropPath> paths;
        CollectPaths(f->Probe, {}, paths);
        TEventCase c{cls, {}};
        for (const TPropPath& p : paths)
            if (p.Kind == tkMethod && !IsLeftOut(cls, p.Text())) {
                c.Events.push_back(p);
                HandlerOf(Resolve(f->Probe, p).second->MethodType);
            }
        if (!c.Events.empty()) cases.push_back(std::move(c));
    }
    ASSERT_GT(cases.size(), 100u) << "the program's classes were not registered";
    ASSERT_LE(EventTypes().size(), kHandlers) << "more event types than handlers";
    std::string all;
    size_t count = 0;
    for (const TEventCase& c : cases) {
        const std::string diff = WireEvents(c, rootEvents);
        if (diff.empty()) continue;
        ++count;
        all += std::string(c.Class->ClassName().c_str()) + ":" + diff + "\n";
    }
    EXPECT_EQ(count, 0u) << all;
}

}  // namespace
