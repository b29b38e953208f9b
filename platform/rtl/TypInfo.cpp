// TypInfo: class descriptions, the class registry and by-name property access.
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/ClassList.h"
#include "platform/rtl/TypInfoWithdraw.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>

namespace {

AnsiString TrimmedText(std::string_view s) {
    // Both scans stop when the bounds meet, so blank text gives an empty result without reading
    // outside the view.
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return AnsiString(s.substr(b, e - b));
}

}  // namespace

// ---------------------------------------------------------------------------
TClass TObject::StaticClass() {
    // The local static is built on the first call, and its address serves as the identity of the
    // class. Having no parent function, it ends every walk up the ancestors that reaches it.
    static const TClassInfo info("TObject", nullptr, nullptr);
    return &info;
}

AnsiString TObject::ClassName() const { return ClassType()->ClassName(); }
TClass TObject::ClassParent() const { return ClassType()->ClassParent(); }
bool TObject::InheritsFrom(TClass cls) const { return ClassType()->InheritsFrom(cls); }

// ---------------------------------------------------------------------------
TEnumInfo::TEnumInfo(const char* typeName, const char* names) : FTypeName(typeName) {
    std::string_view all(names);
    while (!all.empty()) {
        std::size_t comma = all.find(',');
        AnsiString name = TrimmedText(all.substr(0, comma));
        // Blank pieces are dropped without using up a value, so the numbering stays dense: "a,
        // b,,c" gives a = 0, b = 1, c = 2.
        if (!name.IsEmpty()) FNames.push_back(name);
        if (comma == std::string_view::npos) break;
        all.remove_prefix(comma + 1);
    }
}

// A value outside the list gives an empty text, not an exception.
AnsiString TEnumInfo::Name(int value) const {
    return (value >= 0 && value < Count()) ? FNames[static_cast<std::size_t>(value)] : AnsiString();
}

// The first match wins, and -1 means unknown. The argument is not trimmed here; callers that
// accept loose text trim it first.
int TEnumInfo::Value(const AnsiString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(FNames[static_cast<std::size_t>(i)], name)) return i;
    return -1;
}

// On failure value is left untouched, so the result must be checked before it is used.
bool TIdentMap::IdentToInt(const AnsiString& ident, int& value) const {
    for (const TIdentMapEntry& e : FEntries)
        if (SameText(ident, e.Name)) { value = e.Value; return true; }
    return false;
}

// If several identifiers share a value, the earliest entry supplies the name.
bool TIdentMap::IntToIdent(int value, AnsiString& ident) const {
    for (const TIdentMapEntry& e : FEntries)
        if (e.Value == value) { ident = e.Name; return true; }
    return false;
}

// ---------------------------------------------------------------------------
bool TPropInfo::IsWritable() const {
    // Kind decides which setter counts. The default branch covers the ordinal kinds, which all go
    // through SetOrd.
    switch (Kind) {
    case tkFloat: return static_cast<bool>(SetFloat);
    case tkString: return static_cast<bool>(SetStr);
    case tkClass:
    case tkComponent: return static_cast<bool>(SetObject);
    case tkMethod: return static_cast<bool>(SetMethod);
    case tkUnknown: return false;
    default: return static_cast<bool>(SetOrd);
    }
}

bool TPropInfo::IsStored(TObject* instance) const {
    // A function takes precedence; the constant counts only when there is none.
    return StoredFn ? StoredFn(instance) : StoredConst;
}

bool TPropInfo::IsDefaultValue(TObject* instance) const {
    switch (Kind) {
    case tkInteger:
    case tkEnumeration:
    case tkBool:
    case tkSet:
    case tkInt64:
        // A default computed from the instance overrides the fixed one. With neither, the answer
        // is false, so even a zero counts as a value worth writing.
        if (InstanceDefault) return GetOrd(instance) == InstanceDefault(instance);
        return HasDefault && GetOrd(instance) == Default;
    // Like an integer, a float without a stream default is always written: a
    // constructor value other than 0 (a period, a box size) must survive a 0.
    case tkFloat: return HasDefault && GetFloat(instance) == FloatDefault;
    case tkString: return GetStr(instance).IsEmpty();
    case tkComponent: return GetObject(instance) == nullptr;
    case tkMethod: return !GetMethod(instance);
    // An owned or referenced object is never a default value, whatever its own properties hold;
    // only a null one is.
    case tkClass: return GetObject(instance) == nullptr;
    default: return true;
    }
}

// The class is kept as a function and not called here, so describing one class does not require
// the description of the other at that moment.
void typinfo_detail::FillClassProp(TPropInfo& p, bool isComponent, TClass (*classOf)()) {
    p.Kind = isComponent ? tkComponent : tkClass;
    p.PropClassOf = classOf;
}

// ---------------------------------------------------------------------------
// Inherited properties a class does not publish, by class (see
// TypInfoWithdraw.h); classes are described on whichever thread asks first.
namespace {
std::mutex gWithdrawnLock;
// A local static exists from the first call on, so a class described during static initialization
// finds the map ready. Callers must hold gWithdrawnLock while using the reference.
std::map<TClass, std::vector<AnsiString>>& Withdrawn() {
    static std::map<TClass, std::vector<AnsiString>> withdrawn;
    return withdrawn;
}
// Returns a copy, so Build can walk the names after the lock is released.
std::vector<AnsiString> WithdrawnProperties(TClass Class) {
    std::lock_guard<std::mutex> lock(gWithdrawnLock);
    auto it = Withdrawn().find(Class);
    return it == Withdrawn().end() ? std::vector<AnsiString>() : it->second;
}
}  // namespace

// This takes effect only if it happens before the class is built, at the latest from its describe
// function, because Build reads the names once. Descendants start from the reduced list and so
// lose the property too.
void WithdrawPublishedProperty(TClass Class, const AnsiString& Name) {
    std::lock_guard<std::mutex> lock(gWithdrawnLock);
    Withdrawn()[Class].push_back(Name);
}

TClassInfo::TClassInfo(const char* name, TClass (*parentOf)(), TDescribe describe)
    : FName(name), FParentOf(parentOf), FDescribe(describe) {}

bool TClassInfo::InheritsFrom(TClass cls) const {
    // The walk starts at the class itself, so a class inherits from itself. A null cls gives
    // false.
    for (TClass c = this; c; c = c->ClassParent())
        if (c == cls) return true;
    return false;
}

void TClassInfo::Build() const {
    // Runs once per class, with other threads waiting until the lists are complete. The describe
    // function must not ask its own class for properties or methods, as that would enter call_once
    // again on the same flag and deadlock.
    std::call_once(FBuilt, [this] {
        // This has to come first: it fills FOwnProps, which is merged below, and its withdrawals
        // must be recorded before they are read.
        if (FDescribe) FDescribe(const_cast<TClassInfo&>(*this));
        // Asking the parent for its list builds the parent first, and so on up to the root. The
        // pointers are copied, so later edits leave the parent's list as it was.
        if (TClass parent = ClassParent()) FProps = parent->Properties();
        // Withdrawal precedes the merge, so it removes inherited entries only. A property the
        // class declares itself under a withdrawn name is still published, at the end of the list.
        for (const AnsiString& name : WithdrawnProperties(this))
            std::erase_if(FProps, [&](const TPropInfo* p) { return SameText(p->Name, name); });
        for (TPropInfo& own : FOwnProps) {
            auto same = std::find_if(FProps.begin(), FProps.end(),
                                     [&](const TPropInfo* p) { return SameText(p->Name, own.Name); });
            if (same != FProps.end()) {
                // A redeclaration keeps the inherited place and, when it gives
                // no condition of its own, the inherited condition for storing
                // (a colour that follows the parent stays unwritten).
                if (!own.StoredFn && own.StoredConst) {
                    // Both fields are taken together, because the constant is what applies when
                    // the inherited entry has no function either. An own StoredConst of false
                    // counts as a condition and is kept.
                    own.StoredFn = (*same)->StoredFn;
                    own.StoredConst = (*same)->StoredConst;
                }
                *same = &own;
            } else
                FProps.push_back(&own);
        }
    });
}

// Callers get the finished list by reference. Its pointers lead into the FOwnProps of this class
// and its ancestors, so they are not the caller's to free.
const std::vector<const TPropInfo*>& TClassInfo::Properties() const {
    Build();
    return FProps;
}

const TPropInfo* TClassInfo::FindProperty(const AnsiString& name) const {
    for (const TPropInfo* p : Properties())
        if (SameText(p->Name, name)) return p;
    return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(const AnsiString& name) const {
    // Each class keeps only its own methods, so the search climbs from the most derived class and
    // a redeclared name hides the ancestor's.
    for (TClass c = this; c; c = c->ClassParent()) {
        // FMethods is filled by the describe function, so it may still be empty until the class is
        // built.
        c->Build();
        for (const TMethodInfo& m : c->FMethods)
            if (SameText(m.Name, name)) return &m;
    }
    return nullptr;
}

// The reverse lookup, used to turn a bound event back into a method name and to check its type.
const TMethodInfo* TClassInfo::FindMethod(TMethodCode code) const {
    for (TClass c = this; c; c = c->ClassParent()) {
        c->Build();
        for (const TMethodInfo& m : c->FMethods)
            if (m.Code == code) return &m;
    }
    return nullptr;
}

const TFieldInfo* TClassInfo::FindField(const AnsiString& name) const {
    for (TClass c = this; c; c = c->ClassParent()) {
        c->Build();
        for (const TFieldInfo& f : c->FFields)
            if (SameText(f.Name, name)) return &f;
    }
    return nullptr;
}

// Searches by the name of the field's class, not by the name of the field. This finds classes that
// are used as fields without being in the registry.
TClass TClassInfo::FindFieldClass(const AnsiString& className) const {
    for (TClass c = this; c; c = c->ClassParent()) {
        c->Build();
        for (const TFieldInfo& f : c->FFields) {
            // A field may come without a class function; it is then passed over.
            TClass fc = f.FieldClassOf ? f.FieldClassOf() : nullptr;
            if (fc && SameText(fc->ClassName(), className)) return fc;
        }
    }
    return nullptr;
}

TComponent* TClassInfo::CreateComponent(TComponent* owner) const {
    // The three creators are optional, and a class without the fitting one raises an exception
    // instead of returning null.
    if (!FNewComponent) throw EInvalidOperation("Cannot create an instance of " + FName);
    return FNewComponent(owner);
}

TCollectionItem* TClassInfo::CreateItem(TCollection* collection) const {
    if (!FNewItem) throw EInvalidOperation("Cannot create an instance of " + FName);
    return FNewItem(collection);
}

TObject* TClassInfo::CreateObject() const {
    if (!FNewObject) throw EInvalidOperation("Cannot create an instance of " + FName);
    return FNewObject();
}

// Returns the new entry for the caller to fill in. It belongs in the describe function: Build
// merges FOwnProps once, so a property added later never reaches FProps.
TPropInfo& TClassInfo::AddProperty(const AnsiString& name) {
    FOwnProps.emplace_back();
    FOwnProps.back().Name = name;
    return FOwnProps.back();
}

void TClassInfo::AddMethod(TMethodInfo method) { FMethods.push_back(std::move(method)); }
void TClassInfo::AddField(TFieldInfo field) { FFields.push_back(std::move(field)); }

// ---------------------------------------------------------------------------
// The registry is guarded: units may register from several threads at start-up.
namespace {

struct TClassRegistry {
    std::mutex Lock;
    std::map<std::string, TClass> Classes;   // upper-case name -> class
};

// A local static makes the registry usable from static initializers in other units, whatever their
// order.
TClassRegistry& ClassRegistry() {
    static TClassRegistry registry;
    return registry;
}

}  // namespace

void RegisterClass(TClass cls) {
    if (!cls) return;
    TClassRegistry& r = ClassRegistry();
    std::lock_guard<std::mutex> lock(r.Lock);
    // Assignment replaces an earlier class of the same name. Names that differ only in case share
    // one key.
    r.Classes[UpperCase(cls->ClassName()).str()] = cls;
}

void RegisterClasses(std::initializer_list<TClass> classes) {
    // The lock is taken anew for each class, so another thread can see the list partly registered.
    for (TClass c : classes) RegisterClass(c);
}

void UnRegisterClass(TClass cls) {
    if (!cls) return;
    TClassRegistry& r = ClassRegistry();
    std::lock_guard<std::mutex> lock(r.Lock);
    auto it = r.Classes.find(UpperCase(cls->ClassName()).str());
    // The entry is removed only if it still refers to this class; another class registered later
    // under the same name stays.
    if (it != r.Classes.end() && it->second == cls) r.Classes.erase(it);
}

void UnRegisterClasses(std::initializer_list<TClass> classes) {
    for (TClass c : classes) UnRegisterClass(c);
}

TClass GetClass(const AnsiString& name) {
    TClassRegistry& r = ClassRegistry();
    std::lock_guard<std::mutex> lock(r.Lock);
    auto it = r.Classes.find(UpperCase(name).str());
    return it == r.Classes.end() ? nullptr : it->second;
}

// Returns a snapshot ordered by upper-case name, so the caller can walk it without holding the
// lock.
std::vector<TClass> GetRegisteredClasses() {
    TClassRegistry& r = ClassRegistry();
    std::lock_guard<std::mutex> lock(r.Lock);
    std::vector<TClass> classes;
    classes.reserve(r.Classes.size());
    for (const auto& entry : r.Classes) classes.push_back(entry.second);
    return classes;
}

// The strict form of GetClass, for callers that cannot go on without the class.
TClass FindClass(const AnsiString& name) {
    TClass c = GetClass(name);
    if (!c) throw EClassNotFound("Class " + name + " not found");
    return c;
}

// ---------------------------------------------------------------------------
AnsiString FloatToStreamText(long double v) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
    char buf[80];
    std::to_chars_result r;
    auto d = static_cast<double>(v);
    // A value that fits a double exactly is printed as a double, in the shortest text that reads
    // back the same. A double 0.1 gives "0.1"; printed at long double precision it would show the
    // tail 0.1000000000000000055. Other values get up to 21 significant digits.
    if (static_cast<long double>(d) == v)
        r = std::to_chars(buf, buf + sizeof buf, d);
    else
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 21);
    std::string s(buf, r.ptr);
    auto e = s.find('e');
    if (e != std::string::npos) {   // "5.67e-08" -> "5.67E-8"
        std::string exp = s.substr(e + 1);
        bool negative = exp[0] == '-';
        // Skips the sign and leading zeros but keeps at least one digit. The plus sign is dropped,
        // so "1e+22" becomes "1E22".
        std::size_t k = (exp[0] == '-' || exp[0] == '+') ? 1 : 0;
        while (k + 1 < exp.size() && exp[k] == '0') ++k;
        s = s.substr(0, e) + "E" + (negative ? "-" : "") + exp.substr(k);
    } else if (s.find('.') == std::string::npos) {
        s += ".0";   // so a stream reads it back as a float, not an integer
    }
    return AnsiString(std::move(s));
}

bool StreamTextToFloat(std::string_view text, long double& value) {
    // std::from_chars does not accept a leading plus, so one is removed here, and a second one is
    // refused.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty() || text[0] == '+') return false;
    // Counts significant digits up to the exponent, leaving out leading zeros and the point:
    // "0.00123" has 3.
    int digits = 0;
    bool leading = true;
    for (char c : text) {
        if (c == 'e' || c == 'E') break;
        if (c < '0' || c > '9' || (leading && c == '0')) continue;
        leading = false;
        ++digits;
    }
    const char* b = text.data();
    const char* e = b + text.size();
    // 17 digits are enough to identify any double, so such text is read as a double. This mirrors
    // FloatToStreamText: "0.1" returns to the very double that was written, where a long double
    // parse would give a slightly different number.
    if (digits <= 17) {
        double d = 0;
        auto r = std::from_chars(b, e, d);
        // The whole text must be consumed, so "1.5x" fails. On failure value keeps its old
        // content.
        if (r.ec != std::errc() || r.ptr != e) return false;
        value = d;
        return true;
    }
    long double ld = 0;
    auto r = std::from_chars(b, e, ld);
    if (r.ec != std::errc() || r.ptr != e) return false;
    value = ld;
    return true;
}

namespace {

const TPropInfo& RequireProp(const TObject* instance, const AnsiString& name) {
    // A null instance is reported the same way as an unknown property.
    const TPropInfo* p = instance ? instance->ClassType()->FindProperty(name) : nullptr;
    if (!p) throw EPropertyError("Property " + name + " does not exist");
    return *p;
}

// Being noreturn, it lets the value-returning functions below end a branch with this call.
[[noreturn]] void ConvertError() { throw EPropertyConvertError("Invalid property value"); }

bool IsOrdinal(TTypeKind k) {
    return k == tkInteger || k == tkEnumeration || k == tkBool || k == tkSet || k == tkInt64;
}

// Setters use this in place of RequireProp, so a read-only property is reported before its kind is
// examined.
const TPropInfo& RequireWritable(const TObject* instance, const AnsiString& name) {
    const TPropInfo& p = RequireProp(instance, name);
    if (!p.IsWritable()) throw EPropertyError("Property " + name + " is read-only");
    return p;
}

long double ParseFloat(const AnsiString& text) {
    long double v = 0;
    // StreamTextToFloat accepts INF and NAN, which streams can contain; text assigned by property
    // name must be finite.
    if (!StreamTextToFloat(text.Trim().view(), v) || !std::isfinite(v)) ConvertError();
    return v;
}

Int64 ParseInt(const AnsiString& text) {
    AnsiString t = text.Trim();
    const char* b = t.data();
    const char* e = b + t.Length();
    bool neg = false;
    // The sign is taken off first and can precede a hexadecimal prefix: "-$10" gives -16.
    if (b != e && (*b == '-' || *b == '+')) neg = (*b++ == '-');
    int base = 10;
    if (b != e && *b == '$') { base = 16; ++b; }
    else if (e - b > 2 && b[0] == '0' && (b[1] == 'x' || b[1] == 'X')) { base = 16; b += 2; }
    std::uint64_t u = 0;
    auto r = std::from_chars(b, e, u, base);
    // Parsing as unsigned refuses a second sign, and the b == e test catches a bare "-" or "$".
    // Trailing characters and overflow of 64 bits are errors too.
    if (b == e || r.ec != std::errc() || r.ptr != e) ConvertError();
    return neg ? -static_cast<Int64>(u) : static_cast<Int64>(u);
}

}  // namespace

const TPropInfo* GetPropInfo(const TObject* instance, const AnsiString& name) {
    return instance ? instance->ClassType()->FindProperty(name) : nullptr;
}

bool IsPublishedProp(const TObject* instance, const AnsiString& name) { return GetPropInfo(instance, name) != nullptr; }

TTypeKind PropType(const TObject* instance, const AnsiString& name) { return RequireProp(instance, name).Kind; }

Int64 GetOrdProp(TObject* instance, const AnsiString& name) {
    const TPropInfo& p = RequireProp(instance, name);
    // The kind tells which accessor the description provides, so it is checked before GetOrd is
    // called. The other typed getters and setters follow the same pattern.
    if (!IsOrdinal(p.Kind)) ConvertError();
    return p.GetOrd(instance);
}

void SetOrdProp(TObject* instance, const AnsiString& name, Int64 value) {
    const TPropInfo& p = RequireWritable(instance, name);
    if (!IsOrdinal(p.Kind)) ConvertError();
    p.SetOrd(instance, value);
}

AnsiString GetEnumProp(TObject* instance, const AnsiString& name) {
    const TPropInfo& p = RequireProp(instance, name);
    // A Boolean has fixed names and does not consult EnumType.
    if (p.Kind == tkBool) return p.GetOrd(instance) ? "True" : "False";
    if (p.Kind != tkEnumeration) ConvertError();
    return p.EnumType->Name(static_cast<int>(p.GetOrd(instance)));
}

void SetEnumProp(TObject* instance, const AnsiString& name, const AnsiString& value) {
    const TPropInfo& p = RequireWritable(instance, name);
    if (p.Kind == tkBool) {
        if (SameText(value, "True")) p.SetOrd(instance, 1);
        else if (SameText(value, "False")) p.SetOrd(instance, 0);
        else ConvertError();
        return;
    }
    if (p.Kind != tkEnumeration) ConvertError();
    int v = p.EnumType->Value(value.Trim());
    // Value returns -1 for an unknown name, which must not reach the setter as an ordinal.
    if (v < 0) ConvertError();
    p.SetOrd(instance, v);
}

AnsiString SetToString(const TEnumInfo& elements, std::uint64_t bits, bool brackets) {
    AnsiString s;
    // The limit of 64 keeps the shift within the width of the mask. With elements a, b, c, the
    // bits 5 give "[a,c]"; bits without a name are left out.
    for (int i = 0; i < elements.Count() && i < 64; ++i) {
        if (!(bits & (std::uint64_t(1) << i))) continue;
        if (!s.IsEmpty()) s += ",";
        s += elements.Name(i);
    }
    return brackets ? "[" + s + "]" : s;
}

std::uint64_t StringToSet(const TEnumInfo& elements, const AnsiString& text) {
    std::string_view t = text.view();
    // t becomes a view into this string, so it has to live until the parsing ends.
    AnsiString trimmed = TrimmedText(t);
    t = trimmed.view();
    if (!t.empty() && t.front() == '[') {
        // A lone "[" fails here as well, since its last character is not "]". That guarantees two
        // characters for the substr below.
        if (t.back() != ']') ConvertError();
        t = t.substr(1, t.size() - 2);
    }
    std::uint64_t bits = 0;
    while (true) {
        std::size_t comma = t.find(',');
        AnsiString name = TrimmedText(t.substr(0, comma));
        // A blank piece is tolerated when no comma follows it, which is how "[]" and empty text
        // give the empty set.
        if (!name.IsEmpty()) {
            int v = elements.Value(name);
            if (v < 0 || v >= 64) ConvertError();
            // Naming an element twice sets the same bit and does no harm.
            bits |= std::uint64_t(1) << v;
        } else if (comma != std::string_view::npos) {
            ConvertError();   // an empty element between commas
        }
        if (comma == std::string_view::npos) break;
        t.remove_prefix(comma + 1);
    }
    return bits;
}

AnsiString GetSetProp(TObject* instance, const AnsiString& name, bool brackets) {
    const TPropInfo& p = RequireProp(instance, name);
    if (p.Kind != tkSet) ConvertError();
    return SetToString(*p.EnumType, static_cast<std::uint64_t>(p.GetOrd(instance)), brackets);
}

void SetSetProp(TObject* instance, const AnsiString& name, const AnsiString& value) {
    const TPropInfo& p = RequireWritable(instance, name);
    if (p.Kind != tkSet) ConvertError();
    p.SetOrd(instance, static_cast<Int64>(StringToSet(*p.EnumType, value)));
}

long double GetFloatProp(TObject* instance, const AnsiString& name) {
    const TPropInfo& p = RequireProp(instance, name);
    if (p.Kind != tkFloat) ConvertError();
    return p.GetFloat(instance);
}

void SetFloatProp(TObject* instance, const AnsiString& name, long double value) {
    const TPropInfo& p = RequireWritable(instance, name);
    if (p.Kind != tkFloat) ConvertError();
    p.SetFloat(instance, value);
}

AnsiString GetStrProp(TObject* instance, const AnsiString& name) {
    const TPropInfo& p = RequireProp(instance, name);
    if (p.Kind != tkString) ConvertError();
    return p.GetStr(instance);
}

void SetStrProp(TObject* instance, const AnsiString& name, const AnsiString& value) {
    const TPropInfo& p = RequireWritable(instance, name);
    if (p.Kind != tkString) ConvertError();
    p.SetStr(instance, value);
}

// tkInt64 is one of the ordinal kinds and shares their accessors, so the Int64 forms simply
// forward.
Int64 GetInt64Prop(TObject* instance, const AnsiString& name) { return GetOrdProp(instance, name); }
void SetInt64Prop(TObject* instance, const AnsiString& name, Int64 value) { SetOrdProp(instance, name, value); }

TObject* GetObjectProp(TObject* instance, const AnsiString& name) {
    const TPropInfo& p = RequireProp(instance, name);
    if (p.Kind != tkClass && p.Kind != tkComponent) ConvertError();
    return p.GetObject(instance);
}

void SetObjectProp(TObject* instance, const AnsiString& name, TObject* value) {
    const TPropInfo& p = RequireWritable(instance, name);
    if (p.Kind != tkClass && p.Kind != tkComponent) ConvertError();
    // Null is let through and clears the reference. Otherwise the object must be of the declared
    // class or a descendant, provided the property states a class.
    if (value && p.PropClass() && !value->InheritsFrom(p.PropClass())) ConvertError();
    p.SetObject(instance, value);
}

TMethod GetMethodProp(TObject* instance, const AnsiString& name) {
    const TPropInfo& p = RequireProp(instance, name);
    if (p.Kind != tkMethod) ConvertError();
    return p.GetMethod(instance);
}

void SetMethodProp(TObject* instance, const AnsiString& name, const TMethod& value) {
    const TPropInfo& p = RequireWritable(instance, name);
    if (p.Kind != tkMethod) ConvertError();
    // A method lacking code or object skips the type check, so an empty TMethod can be assigned to
    // clear an event.
    if (value.Code && value.Data) {
        // Only a published method of the fitting type may be bound by name.
        const TMethodInfo* m = value.Data->ClassType()->FindMethod(value.Code);
        if (m && m->Type != p.MethodType) ConvertError();
    }
    p.SetMethod(instance, value);
}

AnsiString GetPropValue(TObject* instance, const AnsiString& name) {
    const TPropInfo& p = RequireProp(instance, name);
    switch (p.Kind) {
    case tkInteger: {
        Int64 v = p.GetOrd(instance);
        AnsiString ident;
        // A known identifier is preferred to the number. SetPropValue tries them in the same
        // order, so the text returned here can be assigned back.
        if (p.Idents && p.Idents->IntToIdent(static_cast<int>(v), ident)) return ident;
        return AnsiString(std::to_string(v));
    }
    case tkInt64: return AnsiString(std::to_string(p.GetOrd(instance)));
    case tkEnumeration:
    case tkBool: return GetEnumProp(instance, name);
    case tkSet: return GetSetProp(instance, name, true);
    case tkFloat: return FloatToStreamText(p.GetFloat(instance));
    case tkString: return p.GetStr(instance);
    case tkComponent: {
        TObject* o = p.GetObject(instance);
        auto* c = dynamic_cast<TComponent*>(o);
        // A component reference is given as the component's name; null and objects that are not
        // components give an empty text.
        return c ? c->Name() : AnsiString();
    }
    case tkMethod: {
        TMethod m = p.GetMethod(instance);
        if (!m.Data || !m.Code) return AnsiString();
        const TMethodInfo* info = m.Data->ClassType()->FindMethod(m.Code);
        // An event bound to code that no class in the object's ancestry publishes has no name to
        // show and gives an empty text.
        return info ? info->Name : AnsiString();
    }
    // An owned object of kind tkClass has no text form and ends up here.
    default: ConvertError();
    }
}

void SetPropValue(TObject* instance, const AnsiString& name, const AnsiString& value) {
    const TPropInfo& p = RequireWritable(instance, name);
    switch (p.Kind) {
    case tkInteger: {
        int v = 0;
        // Identifiers come first; only text that is not one of them is parsed as a number.
        if (p.Idents && p.Idents->IdentToInt(value.Trim(), v)) p.SetOrd(instance, v);
        else {
            Int64 i = ParseInt(value);
            // The range spans both signed and unsigned 32-bit values, so "-1" and "$FFFFFFFF" are
            // both accepted, the latter passed on as 4294967295.
            if (i < INT32_MIN || i > static_cast<Int64>(UINT32_MAX)) ConvertError();
            p.SetOrd(instance, i);
        }
        return;
    }
    case tkInt64: p.SetOrd(instance, ParseInt(value)); return;
    case tkEnumeration:
    case tkBool: SetEnumProp(instance, name, value); return;
    case tkSet: SetSetProp(instance, name, value); return;
    case tkFloat: p.SetFloat(instance, ParseFloat(value)); return;
    // Text is stored as given, without the trimming the numeric kinds apply, since blanks can be
    // part of the value.
    case tkString: p.SetStr(instance, value); return;
    // Components and events can be read as names but not set from them here; that takes
    // SetObjectProp or SetMethodProp with the actual object or method.
    default: ConvertError();
    }
}
