// TypInfo: run-time type information of the class library: the root class
// TObject, class references (TClass) with virtual constructors, the class
// registry, per-class tables of published properties, published methods and
// published component fields, enumeration and set types known by their
// identifiers, the event closure, and by-name property access.
//
// A class takes part by naming itself in its body and describing itself in its
// .cpp; the table is built on first use, so static initialisation order across
// units never matters:
//
//   // Thing.h
//   enum TShape { shCircle, shSquare };
//   KW_ENUM_INFO(TShape, shCircle, shSquare)          // identifiers for streams
//   using TShapes = TSet<TShape>;
//   class TThing : public TComponent {
//       KW_CLASS(TThing, TComponent)                  // leaves access private
//   public:
//       explicit TThing(TComponent* AOwner);
//       int Size() const;  void SetSize(int v);
//       TShape Shape;  TShapes Shapes;  TFont* Font();
//       TNotifyEvent OnChange;
//       void ButtonClick(TObject* Sender);
//   };
//
//   // Thing.cpp
//   KW_IMPLEMENT_CLASS(TThing)
//   void TThing::DescribeClass(TClassBuilder<TThing>& c) {
//       c.Property("Size", &TThing::Size, &TThing::SetSize).Default(10);
//       c.Property("Shape", &TThing::Shape).Default(shCircle);   // a field
//       c.Property("Shapes", &TThing::Shapes).Default(TShapes{shSquare});
//       c.Property("Font", &TThing::Font);                        // sub-object
//       c.Property("OnChange", &TThing::OnChange);                // event
//       c.Method("ButtonClick", &TThing::ButtonClick);            // handler
//   }
//
// Properties are listed base class first, in declaration order; a class may
// redeclare an inherited name (for a new default) and keeps its place.
// Getters are `V (T::*)() const` or a field; setters `void (T::*)(V)` /
// `void (T::*)(const V&)` or the same field; lambdas taking `T&` work too.
// Integer properties without Default() are always stored; floats are stored
// when not 0, strings when not empty, references and events when assigned.
#pragma once

#include "platform/rtl/System.h"

#include <concepts>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

class TObject;
class TPersistent;
class TComponent;
class TCollection;
class TCollectionItem;
class TClassInfo;
template <class T> class TClassBuilder;

// A class reference: compared by address, one per class.
using TClass = const TClassInfo*;

// ---------------------------------------------------------------------------
// The root of every class that has run-time type information.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static TClass StaticClass();
    virtual TClass ClassType() const { return StaticClass(); }

    AnsiString ClassName() const;
    TClass ClassParent() const;
    bool InheritsFrom(TClass cls) const;
    // True when this object's class is cls or derives from it.
    template <class T> bool InheritsFrom() const { return InheritsFrom(T::StaticClass()); }
};

// Names a class inside its body: its class reference, `inherited`, and the
// describing function its .cpp defines. Leaves the access at private.
#define KW_CLASS(Self, Parent)                                   \
public:                                                          \
    using inherited = Parent;                                    \
    static TClass StaticClass();                                 \
    TClass ClassType() const override { return StaticClass(); }  \
    static void DescribeClass(TClassBuilder<Self>& c);           \
                                                                 \
private:

// Defines the class reference in the class's .cpp (DescribeClass is written
// beside it, empty when the class publishes nothing).
#define KW_IMPLEMENT_CLASS(Self)                                              \
    TClass Self::StaticClass() {                                              \
        static const TClassInfo info(#Self, std::type_identity<Self>());      \
        return &info;                                                         \
    }

// ---------------------------------------------------------------------------
// Sets over an enumeration with at most 64 values.
template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) {
        for (E e : items) FBits |= Bit(e);
    }
    static constexpr TSet FromBits(std::uint64_t bits) { TSet s; s.FBits = bits; return s; }
    constexpr std::uint64_t Bits() const { return FBits; }

    constexpr bool Contains(E e) const { return (FBits & Bit(e)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TSet& operator<<(E e) { FBits |= Bit(e); return *this; }   // include
    constexpr TSet& operator>>(E e) { FBits &= ~Bit(e); return *this; }  // exclude
    constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
    constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
    constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
    constexpr TSet& operator+=(TSet o) { FBits |= o.FBits; return *this; }
    constexpr TSet& operator-=(TSet o) { FBits &= ~o.FBits; return *this; }
    constexpr TSet& operator*=(TSet o) { FBits &= o.FBits; return *this; }
    friend constexpr bool operator==(TSet a, TSet b) { return a.FBits == b.FBits; }

private:
    static constexpr std::uint64_t Bit(E e) {
        const int n = static_cast<int>(e);
        return (n >= 0 && n < 64) ? std::uint64_t(1) << n : 0;   // no element beyond 64
    }
    std::uint64_t FBits = 0;
};

// ---------------------------------------------------------------------------
// Enumeration types known by their identifiers (values 0..n-1 in order).
class TEnumInfo {
public:
    // names: the identifiers as written in the source, separated by commas.
    TEnumInfo(const char* typeName, const char* commaSeparatedNames);
    const AnsiString& TypeName() const { return FTypeName; }
    int Count() const { return static_cast<int>(FNames.size()); }
    // "" when the value has no name.
    AnsiString Name(int value) const;
    // -1 when absent; case-insensitive.
    int Value(const AnsiString& name) const;

private:
    AnsiString FTypeName;
    std::vector<AnsiString> FNames;
};

// Declares the identifiers of an existing enumeration; may stand in a header.
#define KW_ENUM_INFO(Type, ...)                                                 \
    inline const TEnumInfo& EnumTypeInfo(Type*) {                               \
        static const TEnumInfo info(#Type, #__VA_ARGS__);                       \
        return info;                                                            \
    }

// Integer types whose values may also be written as identifiers (colours,
// cursors, charsets). A type offers its map by an overload found by argument-
// dependent lookup, `const TIdentMap* IdentMapOf(TColor*)`, or a property
// names it with .Idents(&map).
struct TIdentMapEntry {
    int Value;
    const char* Name;
};
class TIdentMap {
public:
    TIdentMap(std::initializer_list<TIdentMapEntry> entries) : FEntries(entries) {}
    bool IdentToInt(const AnsiString& ident, int& value) const;   // case-insensitive
    bool IntToIdent(int value, AnsiString& ident) const;

private:
    std::vector<TIdentMapEntry> FEntries;
};

// ---------------------------------------------------------------------------
// Events: a closure holding a target object and one of its member functions.
// It can be compared, cleared, invoked (an empty one does nothing) and bound
// or written back by the method's published name.
using TMethodCode = void (TObject::*)();
struct TMethod {
    TObject* Data = nullptr;
    TMethodCode Code = nullptr;
    explicit operator bool() const { return Code != nullptr; }
    friend bool operator==(const TMethod& a, const TMethod& b) { return a.Data == b.Data && a.Code == b.Code; }
};

namespace typinfo_detail {
// Member function pointers of one class share their representation; the
// closure stores them as TMethodCode and restores the exact type to call.
template <class To, class From>
To MemberCast(From f) {
    static_assert(sizeof(To) == sizeof(From));
    To t;
    std::memcpy(&t, &f, sizeof t);
    return t;
}
}  // namespace typinfo_detail

template <class... Args>
class TClosure {
public:
    using TCode = void (TObject::*)(Args...);

    TClosure() = default;
    TClosure(std::nullptr_t) {}
    // The method may be one of T's base classes.
    template <class T, class U>
        requires std::is_base_of_v<U, T>
    TClosure(T* target, void (U::*method)(Args...))
        : FMethod{static_cast<TObject*>(static_cast<U*>(target)),
                  typinfo_detail::MemberCast<TMethodCode>(static_cast<TCode>(method))} {}

    template <class... A>
    void operator()(A&&... args) const {
        if (FMethod.Data && FMethod.Code)
            (FMethod.Data->*typinfo_detail::MemberCast<TCode>(FMethod.Code))(std::forward<A>(args)...);
    }
    explicit operator bool() const { return static_cast<bool>(FMethod); }
    friend bool operator==(const TClosure& a, const TClosure& b) { return a.FMethod == b.FMethod; }
    friend bool operator==(const TClosure& a, std::nullptr_t) { return !a; }

    const TMethod& Method() const { return FMethod; }
    static TClosure FromMethod(const TMethod& m) { TClosure c; c.FMethod = m; return c; }
    TObject* Target() const { return FMethod.Data; }

private:
    TMethod FMethod;
};

using TNotifyEvent = TClosure<TObject*>;

// ---------------------------------------------------------------------------
// Published property tables.
enum TTypeKind {
    tkUnknown,
    tkInteger,      // any integer up to 32 bits (also integers with identifiers)
    tkEnumeration,  // an enumeration with identifiers
    tkBool,
    tkSet,          // TSet<E>
    tkInt64,
    tkFloat,        // see TFloatType
    tkString,       // AnsiString
    tkClass,        // a sub-object owned by the instance (font, strings, collection)
    tkComponent,    // a reference to a component, written by name
    tkMethod        // an event (TClosure)
};
enum TFloatType { ftSingle, ftDouble, ftExtended, ftCurrency, ftDate };

struct TPropInfo {
    AnsiString Name;
    TTypeKind Kind = tkUnknown;
    TFloatType FloatType = ftDouble;
    const TEnumInfo* EnumType = nullptr;   // tkEnumeration, tkSet (the elements)
    const TIdentMap* Idents = nullptr;     // tkInteger with identifiers
    TClass (*PropClassOf)() = nullptr;     // tkClass, tkComponent (resolved lazily)
    std::type_index MethodType = typeid(void);  // tkMethod: the closure type

    std::function<Int64(TObject*)> GetOrd;       // integer, enum, bool, set (bits), int64
    std::function<void(TObject*, Int64)> SetOrd;
    std::function<long double(TObject*)> GetFloat;
    std::function<void(TObject*, long double)> SetFloat;
    std::function<AnsiString(TObject*)> GetStr;
    std::function<void(TObject*, const AnsiString&)> SetStr;
    std::function<TObject*(TObject*)> GetObject;     // tkClass, tkComponent
    std::function<void(TObject*, TObject*)> SetObject;
    std::function<TMethod(TObject*)> GetMethod;
    std::function<void(TObject*, const TMethod&)> SetMethod;

    bool HasDefault = false;
    Int64 Default = 0;
    long double FloatDefault = 0;
    // Ordinal kinds: the instance's own default, for objects their owners
    // make with other values than the class's; a value equal to it is not
    // written, one equal to Default is.
    std::function<Int64(TObject*)> InstanceDefault;
    std::function<bool(TObject*)> StoredFn;          // empty: stored
    bool StoredConst = true;

    TClass PropClass() const { return PropClassOf ? PropClassOf() : nullptr; }
    bool IsWritable() const;
    bool IsStored(TObject* instance) const;
    // True when the instance's value equals the stream default (not written).
    bool IsDefaultValue(TObject* instance) const;
};

// A published method (an event handler a stream can name).
struct TMethodInfo {
    AnsiString Name;
    TMethodCode Code = nullptr;
    std::type_index Type = typeid(void);   // the closure type it fits
};

// A published component field: set when an owned component of that name is
// read or renamed, cleared when it goes away.
struct TFieldInfo {
    AnsiString Name;
    TClass (*FieldClassOf)() = nullptr;
    std::function<void(TObject*, TComponent*)> Set;   // takes nullptr to clear
};

// The description of a class: name, parent, virtual constructors and tables.
class TClassInfo {
public:
    using TDescribe = void (*)(TClassInfo&);

    TClassInfo(const char* name, TClass (*parentOf)(), TDescribe describe);

    const AnsiString& ClassName() const { return FName; }
    TClass ClassParent() const { return FParentOf ? FParentOf() : nullptr; }
    bool InheritsFrom(TClass cls) const;

    // All properties, base class first, in declaration order.
    const std::vector<const TPropInfo*>& Properties() const;
    const TPropInfo* FindProperty(const AnsiString& name) const;    // case-insensitive
    const TMethodInfo* FindMethod(const AnsiString& name) const;    // case-insensitive
    const TMethodInfo* FindMethod(TMethodCode code) const;
    const TFieldInfo* FindField(const AnsiString& name) const;      // case-insensitive
    // The class of a published field of this name, or nullptr.
    TClass FindFieldClass(const AnsiString& className) const;

    // Virtual constructors; each raises EInvalidOperation when the class
    // cannot be created that way (abstract, or another constructor).
    bool CanCreateComponent() const { return static_cast<bool>(FNewComponent); }
    TComponent* CreateComponent(TComponent* owner) const;
    bool CanCreateItem() const { return static_cast<bool>(FNewItem); }
    TCollectionItem* CreateItem(TCollection* collection) const;
    bool CanCreateObject() const { return static_cast<bool>(FNewObject); }
    TObject* CreateObject() const;

    // The description of T (used by KW_IMPLEMENT_CLASS).
    template <class T>
    TClassInfo(const char* name, std::type_identity<T>);

    // Used while describing (through TClassBuilder).
    TPropInfo& AddProperty(const AnsiString& name);
    void AddMethod(TMethodInfo method);
    void AddField(TFieldInfo field);

private:
    void Build() const;

    AnsiString FName;
    TClass (*FParentOf)() = nullptr;
    TDescribe FDescribe = nullptr;
    std::function<TComponent*(TComponent*)> FNewComponent;
    std::function<TCollectionItem*(TCollection*)> FNewItem;
    std::function<TObject*()> FNewObject;

    mutable std::once_flag FBuilt;
    mutable std::deque<TPropInfo> FOwnProps;           // declared here; addresses stay valid
    mutable std::vector<const TPropInfo*> FProps;      // inherited + own
    mutable std::vector<TMethodInfo> FMethods;
    mutable std::vector<TFieldInfo> FFields;
};

// ---------------------------------------------------------------------------
// Builder helpers (details of the one-line registrations).
namespace typinfo_detail {

template <class V> struct IsSet : std::false_type {};
template <class E> struct IsSet<TSet<E>> : std::true_type { using Element = E; };
template <class V> struct IsClosure : std::false_type {};
template <class... A> struct IsClosure<TClosure<A...>> : std::true_type {};

template <class V>
concept HasEnumInfo = requires(V* p) { { EnumTypeInfo(p) } -> std::same_as<const TEnumInfo&>; };
template <class V>
concept HasIdentMap = requires(V* p) { { IdentMapOf(p) } -> std::same_as<const TIdentMap*>; };

template <class T> struct Unqual { using type = std::remove_cvref_t<T>; };

// Value type and accessor of a getter: member function, field or callable.
template <class T, class G>
auto MakeGetter(G g) {
    if constexpr (std::is_member_object_pointer_v<G>) {
        return [g](TObject* o) -> decltype(auto) { return (static_cast<T*>(o)->*g); };
    } else if constexpr (std::is_member_function_pointer_v<G>) {
        return [g](TObject* o) { return (static_cast<T*>(o)->*g)(); };
    } else {
        return [g](TObject* o) { return g(*static_cast<T*>(o)); };
    }
}
template <class T, class V, class S>
std::function<void(TObject*, const V&)> MakeSetter(S s) {
    if constexpr (std::is_member_object_pointer_v<S>) {
        return [s](TObject* o, const V& v) { static_cast<T*>(o)->*s = v; };
    } else if constexpr (std::is_member_function_pointer_v<S>) {
        return [s](TObject* o, const V& v) { (static_cast<T*>(o)->*s)(v); };
    } else {
        return [s](TObject* o, const V& v) { s(*static_cast<T*>(o), v); };
    }
}

void FillClassProp(TPropInfo& p, bool isComponent, TClass (*classOf)());

}  // namespace typinfo_detail

// Chained settings of one property: .Default(v), .NoDefault(),
// .InstanceDefault(...), .Stored(...), .Idents(&map), .AsDate(), .AsCurrency().
template <class T>
class TPropBuilder {
public:
    explicit TPropBuilder(TPropInfo& p) : FProp(p) {}

    template <class V>
    TPropBuilder& Default(V v) {
        FProp.HasDefault = true;
        if constexpr (std::is_floating_point_v<V>) {
            FProp.FloatDefault = v;
            FProp.Default = static_cast<Int64>(v);
        } else if constexpr (typinfo_detail::IsSet<V>::value) {
            FProp.Default = static_cast<Int64>(v.Bits());
        } else {
            FProp.Default = static_cast<Int64>(v);
            FProp.FloatDefault = static_cast<long double>(FProp.Default);
        }
        return *this;
    }
    TPropBuilder& NoDefault() { FProp.HasDefault = false; return *this; }
    // The instance's own default, read from it (a lambda taking `const T&`).
    template <class F>
        requires std::is_invocable_v<const F&, const T&>
    TPropBuilder& InstanceDefault(F get) {
        FProp.InstanceDefault = [get](TObject* o) -> Int64 {
            const auto v = get(*static_cast<const T*>(o));
            if constexpr (typinfo_detail::IsSet<std::remove_cvref_t<decltype(v)>>::value)
                return static_cast<Int64>(v.Bits());
            else
                return static_cast<Int64>(v);
        };
        return *this;
    }
    TPropBuilder& Stored(bool stored) { FProp.StoredConst = stored; FProp.StoredFn = nullptr; return *this; }
    TPropBuilder& Stored(bool (T::*pred)() const) {
        FProp.StoredFn = [pred](TObject* o) { return (static_cast<T*>(o)->*pred)(); };
        return *this;
    }
    // A predicate on the instance (a lambda): without this overload a
    // capture-less lambda would turn into "always stored" through bool.
    template <class F>
        requires(!std::is_member_function_pointer_v<F> && std::is_invocable_r_v<bool, const F&, const T&>)
    TPropBuilder& Stored(F pred) {
        FProp.StoredFn = [pred](TObject* o) { return pred(*static_cast<const T*>(o)); };
        return *this;
    }
    TPropBuilder& Idents(const TIdentMap* map) { FProp.Idents = map; return *this; }
    TPropBuilder& AsDate() { FProp.FloatType = ftDate; return *this; }
    TPropBuilder& AsCurrency() { FProp.FloatType = ftCurrency; return *this; }

private:
    TPropInfo& FProp;
};

template <class T>
class TClassBuilder {
public:
    explicit TClassBuilder(TClassInfo& info) : FInfo(info) {}

    // Read-write property through a getter and a setter.
    template <class G, class S>
    TPropBuilder<T> Property(const char* name, G getter, S setter) {
        using V = std::remove_cvref_t<decltype(typinfo_detail::MakeGetter<T>(getter)(nullptr))>;
        TPropInfo& p = FInfo.AddProperty(name);
        Fill<V>(p, typinfo_detail::MakeGetter<T>(getter), typinfo_detail::MakeSetter<T, V>(setter));
        return TPropBuilder<T>(p);
    }
    // A field (read-write), or a getter alone: read-only, which suits
    // sub-objects (their own properties are read and written in place).
    template <class G>
    TPropBuilder<T> Property(const char* name, G getter) {
        using V = std::remove_cvref_t<decltype(typinfo_detail::MakeGetter<T>(getter)(nullptr))>;
        TPropInfo& p = FInfo.AddProperty(name);
        if constexpr (std::is_member_object_pointer_v<G>)
            Fill<V>(p, typinfo_detail::MakeGetter<T>(getter), typinfo_detail::MakeSetter<T, V>(getter));
        else
            Fill<V>(p, typinfo_detail::MakeGetter<T>(getter), std::function<void(TObject*, const V&)>());
        return TPropBuilder<T>(p);
    }

    // A published method that streams may name as an event handler.
    template <class... A>
    void Method(const char* name, void (T::*method)(A...)) {
        using C = TClosure<A...>;
        FInfo.AddMethod(TMethodInfo{name,
                                    typinfo_detail::MemberCast<TMethodCode>(static_cast<typename C::TCode>(method)),
                                    typeid(C)});
    }

    // A published component field, set by name when the owner reads or names
    // a component.
    template <class C>
    void Field(const char* name, C* T::*field) {
        FInfo.AddField(TFieldInfo{
            name, &C::StaticClass,
            [field](TObject* o, TComponent* c) { static_cast<T*>(o)->*field = dynamic_cast<C*>(c); }});
    }

private:
    template <class V, class Get>
    void Fill(TPropInfo& p, Get get, std::function<void(TObject*, const V&)> set) {
        using namespace typinfo_detail;
        if constexpr (std::is_same_v<V, bool>) {
            p.Kind = tkBool;
            p.GetOrd = [get](TObject* o) -> Int64 { return get(o) ? 1 : 0; };
            if (set) p.SetOrd = [set](TObject* o, Int64 v) { set(o, v != 0); };
        } else if constexpr (std::is_enum_v<V> && HasEnumInfo<V>) {
            p.Kind = tkEnumeration;
            p.EnumType = &EnumTypeInfo(static_cast<V*>(nullptr));
            p.GetOrd = [get](TObject* o) -> Int64 { return static_cast<Int64>(get(o)); };
            if (set) p.SetOrd = [set](TObject* o, Int64 v) { set(o, static_cast<V>(v)); };
        } else if constexpr (IsSet<V>::value) {
            using E = typename IsSet<V>::Element;
            p.Kind = tkSet;
            p.EnumType = &EnumTypeInfo(static_cast<E*>(nullptr));
            p.GetOrd = [get](TObject* o) -> Int64 { return static_cast<Int64>(get(o).Bits()); };
            if (set) p.SetOrd = [set](TObject* o, Int64 v) { set(o, V::FromBits(static_cast<std::uint64_t>(v))); };
        } else if constexpr (std::is_same_v<V, Int64> || std::is_same_v<V, std::uint64_t>) {
            p.Kind = tkInt64;
            p.GetOrd = [get](TObject* o) -> Int64 { return static_cast<Int64>(get(o)); };
            if (set) p.SetOrd = [set](TObject* o, Int64 v) { set(o, static_cast<V>(v)); };
        } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
            p.Kind = tkInteger;
            if constexpr (HasIdentMap<V>) p.Idents = IdentMapOf(static_cast<V*>(nullptr));
            p.GetOrd = [get](TObject* o) -> Int64 { return static_cast<Int64>(get(o)); };
            if (set) p.SetOrd = [set](TObject* o, Int64 v) { set(o, static_cast<V>(v)); };
        } else if constexpr (std::is_floating_point_v<V>) {
            p.Kind = tkFloat;
            p.FloatType = std::is_same_v<V, float> ? ftSingle : std::is_same_v<V, double> ? ftDouble : ftExtended;
            p.GetFloat = [get](TObject* o) -> long double { return get(o); };
            if (set) p.SetFloat = [set](TObject* o, long double v) { set(o, static_cast<V>(v)); };
        } else if constexpr (std::is_same_v<V, AnsiString>) {
            p.Kind = tkString;
            p.GetStr = [get](TObject* o) -> AnsiString { return get(o); };
            if (set) p.SetStr = [set](TObject* o, const AnsiString& v) { set(o, v); };
        } else if constexpr (IsClosure<V>::value) {
            p.Kind = tkMethod;
            p.MethodType = typeid(V);
            p.GetMethod = [get](TObject* o) -> TMethod { return get(o).Method(); };
            if (set) p.SetMethod = [set](TObject* o, const TMethod& m) { set(o, V::FromMethod(m)); };
        } else if constexpr (std::is_pointer_v<V>) {
            using C = std::remove_cv_t<std::remove_pointer_t<V>>;
            FillClassProp(p, std::is_base_of_v<TComponent, C>, &C::StaticClass);
            p.GetObject = [get](TObject* o) -> TObject* { return get(o); };
            if (set) p.SetObject = [set](TObject* o, TObject* v) { set(o, dynamic_cast<C*>(v)); };
        } else {
            static_assert(sizeof(V) == 0, "this property type cannot be published");
        }
    }

    TClassInfo& FInfo;
};

template <class T>
TClassInfo::TClassInfo(const char* name, std::type_identity<T>)
    : TClassInfo(name, &T::inherited::StaticClass, [](TClassInfo& i) {
          TClassBuilder<T> b(i);
          T::DescribeClass(b);
      }) {
    if constexpr (!std::is_abstract_v<T>) {
        if constexpr (std::is_constructible_v<T, TComponent*> && std::is_base_of_v<TComponent, T>)
            FNewComponent = [](TComponent* owner) -> TComponent* { return new T(owner); };
        if constexpr (std::is_constructible_v<T, TCollection*> && std::is_base_of_v<TCollectionItem, T>)
            FNewItem = [](TCollection* c) -> TCollectionItem* { return new T(c); };
        if constexpr (std::is_default_constructible_v<T>)
            FNewObject = []() -> TObject* { return new T(); };
    }
}

// ---------------------------------------------------------------------------
// The class registry: names are case-insensitive.
void RegisterClass(TClass cls);
void RegisterClasses(std::initializer_list<TClass> classes);
void UnRegisterClass(TClass cls);
void UnRegisterClasses(std::initializer_list<TClass> classes);
// nullptr when not registered.
TClass GetClass(const AnsiString& name);
// Raises EClassNotFound "Class <name> not found".
TClass FindClass(const AnsiString& name);

// ---------------------------------------------------------------------------
// By-name property access. Unknown names raise EPropertyError; values of the
// wrong kind raise EPropertyConvertError.
const TPropInfo* GetPropInfo(const TObject* instance, const AnsiString& name);   // nullptr when absent
bool IsPublishedProp(const TObject* instance, const AnsiString& name);
TTypeKind PropType(const TObject* instance, const AnsiString& name);

Int64 GetOrdProp(TObject* instance, const AnsiString& name);
void SetOrdProp(TObject* instance, const AnsiString& name, Int64 value);
AnsiString GetEnumProp(TObject* instance, const AnsiString& name);   // identifier
void SetEnumProp(TObject* instance, const AnsiString& name, const AnsiString& value);
AnsiString GetSetProp(TObject* instance, const AnsiString& name, bool brackets = false);  // "a,b" or "[a,b]"
void SetSetProp(TObject* instance, const AnsiString& name, const AnsiString& value);     // "[a,b]" or "a,b"
long double GetFloatProp(TObject* instance, const AnsiString& name);
void SetFloatProp(TObject* instance, const AnsiString& name, long double value);
AnsiString GetStrProp(TObject* instance, const AnsiString& name);
void SetStrProp(TObject* instance, const AnsiString& name, const AnsiString& value);
Int64 GetInt64Prop(TObject* instance, const AnsiString& name);
void SetInt64Prop(TObject* instance, const AnsiString& name, Int64 value);
TObject* GetObjectProp(TObject* instance, const AnsiString& name);
void SetObjectProp(TObject* instance, const AnsiString& name, TObject* value);
TMethod GetMethodProp(TObject* instance, const AnsiString& name);
void SetMethodProp(TObject* instance, const AnsiString& name, const TMethod& value);

// Any property as text and back: integers in decimal (or their identifier),
// enumerations and booleans ("True"/"False") by identifier, sets "[a,b]",
// floats shortest round trip with ".", strings as they are.
AnsiString GetPropValue(TObject* instance, const AnsiString& name);
void SetPropValue(TObject* instance, const AnsiString& name, const AnsiString& value);

// Floats as text, independent of locale and DecimalSeparator: the shortest
// text that reads back to the same double (exponent as "E-8", a whole number
// as "2.0" so it stays a float in the text form); a long double
// that is no double gets 21 significant digits. Reading takes texts of up to
// 17 significant digits as doubles, so both directions give the same value.
AnsiString FloatToStreamText(long double value);
bool StreamTextToFloat(std::string_view text, long double& value);

// Set <-> "[a,b]" for an element enumeration.
AnsiString SetToString(const TEnumInfo& elements, std::uint64_t bits, bool brackets = true);
std::uint64_t StringToSet(const TEnumInfo& elements, const AnsiString& text);  // raises EPropertyConvertError

// Exceptions of this unit.
class EPropertyError : public Exception {
public:
    using Exception::Exception;
};
class EPropertyConvertError : public Exception {
public:
    using Exception::Exception;
};
