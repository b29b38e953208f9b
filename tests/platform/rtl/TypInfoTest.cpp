// Run-time type information: class references, the class registry, published
// property tables, by-name property access and event closures.
#include "platform/rtl/Classes.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/ClassList.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Declares a few small published classes and uses them to exercise run-time type information from
// end to end. The KW_ macros and each DescribeClass feed names, accessors and defaults into class
// references, and the tests then find classes, properties and methods by name, whatever the case.
// Values go in and out as text, ordinals or objects, and are compared with the real fields.
// Objects belong to a single test, but the class registry is shared by the process, so the
// registry test removes its classes again.
enum TSide { sdLeft, sdTop, sdRight, sdBottom };
KW_ENUM_INFO(TSide, sdLeft, sdTop, sdRight, sdBottom)
using TSides = TSet<TSide>;

enum TMode { mdOff, mdSlow, mdFast };
KW_ENUM_INFO(TMode, mdOff, mdSlow, mdFast)

// An integer type whose values have names, like colours.
enum TShade : int { shBlack = 0, shWhite = 0xFFFFFF, shNone = 0x1FFFFFFF };
// Names for some values only: one without an entry, such as 123, is still read and written as a
// number.
const TIdentMap ShadeIdents = {{shBlack, "shBlack"}, {shWhite, "shWhite"}, {shNone, "shNone"}};
// The pointer only selects this overload by its type; its value is not used.
const TIdentMap* IdentMapOf(TShade*) { return &ShadeIdents; }

// Derives from TPersistent and not TComponent, so a property holding it is tkClass and it has no
// owner to free it.
class TPen : public TPersistent {
    KW_CLASS(TPen, TPersistent)
public:
    int Width = 1;
};
KW_IMPLEMENT_CLASS(TPen)
void TPen::DescribeClass(TClassBuilder<TPen>& c) { c.Property("Width", &TPen::Width).Default(1); }

class TGauge : public TComponent {
    KW_CLASS(TGauge, TComponent)
public:
    explicit TGauge(TComponent* AOwner) : TComponent(AOwner) {}
    // The gauge creates its pen with itself and is its owner, so the pen must be freed here.
    ~TGauge() override { delete FPen; }

    int Value() const { return FValue; }
    void SetValue(int v) { FValue = v; ++SetValueCalls; }
    TPen* Pen() const { return FPen; }

    TMode Mode = mdOff;
    TSides Sides{sdLeft};
    bool Visible = true;
    double Scale = 0;
    AnsiString Caption;
    TShade Shade = shWhite;
    Int64 Big = 0;
    TGauge* Partner = nullptr;
    TNotifyEvent OnChange;
    int SetValueCalls = 0;

    void GaugeChange(TObject* Sender) { ++Changes; LastSender = Sender; }
    // The extra int gives this method a different shape from TNotifyEvent, which the closure test
    // needs for a refused binding.
    void Other(TObject*, int) {}
    int Changes = 0;
    TObject* LastSender = nullptr;

private:
    int FValue = 0;
    TPen* FPen = new TPen;
};
KW_IMPLEMENT_CLASS(TGauge)
void TGauge::DescribeClass(TClassBuilder<TGauge>& c) {
    // The order of these lines is the order in which Properties() lists them. A new property also
    // needs its place in the expected list of the order test.
    c.Property("Value", &TGauge::Value, &TGauge::SetValue).Default(0);
    c.Property("Mode", &TGauge::Mode).Default(mdOff);
    c.Property("Sides", &TGauge::Sides).Default(TSides{sdLeft});
    c.Property("Visible", &TGauge::Visible).Default(true);
    c.Property("Scale", &TGauge::Scale);
    c.Property("Caption", &TGauge::Caption);
    c.Property("Shade", &TGauge::Shade).Default(shWhite);
    c.Property("Big", &TGauge::Big);
    // A getter without a setter makes Pen read-only: SetObjectProp on it raises EPropertyError.
    c.Property("Pen", &TGauge::Pen);
    // A pointer to a component class is reported as tkComponent, and a component of an unrelated
    // class is refused when assigned by name.
    c.Property("Partner", &TGauge::Partner);
    c.Property("OnChange", &TGauge::OnChange);
    c.Method("GaugeChange", &TGauge::GaugeChange);
    c.Method("Other", &TGauge::Other);
}

// Redeclares an inherited property with a new default and adds one.
class TBigGauge : public TGauge {
    KW_CLASS(TBigGauge, TGauge)
public:
    using TGauge::TGauge;
    int Extra = 0;
};
KW_IMPLEMENT_CLASS(TBigGauge)
void TBigGauge::DescribeClass(TClassBuilder<TBigGauge>& c) {
    c.Property("Extra", &TBigGauge::Extra);
    // TBigGauge has no Mode field of its own, so this entry reaches the inherited one; only the
    // default differs from TGauge's.
    c.Property("Mode", &TBigGauge::Mode).Default(mdFast);
}

class TAbstractThing : public TComponent {
    KW_CLASS(TAbstractThing, TComponent)
public:
    using TComponent::TComponent;
    // Being pure virtual, this leaves the class with a class reference but no way to make an
    // instance from it.
    virtual void Run() = 0;
};
KW_IMPLEMENT_CLASS(TAbstractThing)
void TAbstractThing::DescribeClass(TClassBuilder<TAbstractThing>&) {}

}  // namespace

TEST(TypInfo, ClassReferencesKnowNamesParentsAndAncestry) {
    TGauge g(nullptr);
    TBigGauge b(nullptr);
    EXPECT_EQ(g.ClassName(), "TGauge");
    EXPECT_EQ(b.ClassParent(), TGauge::StaticClass());
    EXPECT_TRUE(b.InheritsFrom(TComponent::StaticClass()));
    EXPECT_TRUE(b.InheritsFrom<TPersistent>());
    EXPECT_TRUE(b.InheritsFrom<TObject>());
    EXPECT_FALSE(g.InheritsFrom<TBigGauge>());
    EXPECT_EQ(TObject::StaticClass()->ClassParent(), nullptr);

    // Virtual constructors: a class reference makes an instance of its class.
    TComponent owner(nullptr);
    // The new component belongs to owner, so the test does not delete it; the TStringList below
    // has no owner and is deleted by hand.
    TComponent* made = TBigGauge::StaticClass()->CreateComponent(&owner);
    EXPECT_EQ(made->ClassType(), TBigGauge::StaticClass());
    EXPECT_EQ(made->Owner(), &owner);
    // CanCreateComponent tells beforehand what CreateComponent reports by throwing.
    EXPECT_FALSE(TAbstractThing::StaticClass()->CanCreateComponent());
    EXPECT_THROW(TAbstractThing::StaticClass()->CreateComponent(&owner), EInvalidOperation);
    EXPECT_TRUE(TStringList::StaticClass()->CanCreateObject());
    delete TStringList::StaticClass()->CreateObject();
}

TEST(TypInfo, RegistryFindsClassesIgnoringCase) {
    RegisterClasses({TGauge::StaticClass(), TBigGauge::StaticClass()});
    EXPECT_EQ(GetClass("tgauge"), TGauge::StaticClass());
    EXPECT_EQ(FindClass("TBIGGAUGE"), TBigGauge::StaticClass());
    // GetClass and FindClass differ on a miss: the first returns null, the second raises
    // EClassNotFound.
    EXPECT_EQ(GetClass("TNothing"), nullptr);
    try {
        FindClass("TNothing");
        FAIL() << "FindClass must raise";
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message, "Class TNothing not found");
    }
    // Counts entries instead of searching for one, so a class listed twice would fail the test as
    // well.
    auto listed = [](TClass cls) {
        const std::vector<TClass> all = GetRegisteredClasses();
        return std::count(all.begin(), all.end(), cls);
    };
    EXPECT_EQ(listed(TBigGauge::StaticClass()), 1);
    UnRegisterClass(TBigGauge::StaticClass());
    EXPECT_EQ(GetClass("TBigGauge"), nullptr);
    EXPECT_EQ(listed(TBigGauge::StaticClass()), 0);
    EXPECT_EQ(GetClass("TGauge"), TGauge::StaticClass());
    EXPECT_EQ(listed(TGauge::StaticClass()), 1);
    UnRegisterClass(TGauge::StaticClass());
}

TEST(TypInfo, PropertiesComeBaseFirstInDeclarationOrder) {
    std::vector<std::string> names;
    for (const TPropInfo* p : TBigGauge::StaticClass()->Properties()) names.push_back(p->Name.str());
    // Name and Tag are inherited from above TGauge. Of the two properties TBigGauge describes,
    // only Extra adds an entry.
    const std::vector<std::string> expected = {"Name",  "Tag",     "Value",   "Mode",    "Sides",    "Visible",
                                               "Scale", "Caption", "Shade",   "Big",     "Pen",      "Partner",
                                               "OnChange", "Extra"};
    EXPECT_EQ(names, expected);
    // The redeclared Mode keeps its place but has the new default.
    EXPECT_EQ(TBigGauge::StaticClass()->FindProperty("mode")->Default, mdFast);
    EXPECT_EQ(TGauge::StaticClass()->FindProperty("MODE")->Default, mdOff);

    struct Case {
        const char* Name;
        TTypeKind Kind;
    };
    // Shade is a C++ enum but counts as tkInteger: it has a name map and no KW_ENUM_INFO.
    const Case kinds[] = {{"Value", tkInteger}, {"Mode", tkEnumeration}, {"Sides", tkSet},   {"Visible", tkBool},
                          {"Scale", tkFloat},   {"Caption", tkString},   {"Big", tkInt64},   {"Pen", tkClass},
                          {"Partner", tkComponent}, {"OnChange", tkMethod}, {"Shade", tkInteger}};
    TGauge g(nullptr);
    for (const Case& c : kinds) EXPECT_EQ(PropType(&g, c.Name), c.Kind) << c.Name;
    EXPECT_FALSE(IsPublishedProp(&g, "Extra"));
}

TEST(TypInfo, PropertiesAreReadAndWrittenByName) {
    TGauge g(nullptr);
    struct Case {
        const char* Name;
        const char* Value;      // given to SetPropValue
        const char* ReadBack;   // GetPropValue afterwards
    };
    // The rows run in order on one object. Where the two texts differ, reading gives the standard
    // form: "$10" is hexadecimal and comes back as 16, and a set comes back in enum order without
    // blanks.
    const Case cases[] = {
        {"Value", "42", "42"},
        {"Value", "$10", "16"},
        {"Mode", "mdFast", "mdFast"},
        {"Mode", "MDSLOW", "mdSlow"},
        {"Sides", "[sdLeft,sdTop]", "[sdLeft,sdTop]"},
        {"Sides", "[ sdBottom , sdLeft ]", "[sdLeft,sdBottom]"},
        {"Sides", "[]", "[]"},
        {"Visible", "False", "False"},
        {"Scale", "0.1", "0.1"},
        {"Scale", "5.67e-8", "5.67E-8"},
        {"Caption", "\xCF\xF0\xEE\xF2\xEE\xEA\xEE\xEB", "\xCF\xF0\xEE\xF2\xEE\xEA\xEE\xEB"},   // "Протокол"
        {"Shade", "shNone", "shNone"},
        {"Shade", "123", "123"},
        {"Big", "-9000000000", "-9000000000"},
    };
    for (const Case& c : cases) {
        SetPropValue(&g, c.Name, c.Value);
        EXPECT_EQ(GetPropValue(&g, c.Name), c.ReadBack) << c.Name << " = " << c.Value;
    }
    EXPECT_EQ(g.Shade, 123);
    EXPECT_TRUE(g.SetValueCalls > 0);   // the setter ran, not the field

    // The brackets are optional on input; the false passed to GetSetProp below leaves them out of
    // the result.
    SetSetProp(&g, "Sides", "sdRight,sdTop");
    EXPECT_EQ(g.Sides, (TSides{sdTop, sdRight}));
    EXPECT_EQ(GetSetProp(&g, "Sides", false), "sdTop,sdRight");
    SetEnumProp(&g, "Visible", "true");
    EXPECT_TRUE(g.Visible);
    SetOrdProp(&g, "Mode", mdSlow);
    EXPECT_EQ(GetEnumProp(&g, "Mode"), "mdSlow");
    // As an ordinal, a set is a bit mask over the enum values: sdTop is 1 and sdRight is 2, so the
    // result is 2 | 4 = 6.
    EXPECT_EQ(GetOrdProp(&g, "Sides"), (1 << sdTop) | (1 << sdRight));
    SetFloatProp(&g, "Scale", 2.5);
    EXPECT_EQ(g.Scale, 2.5);
    SetStrProp(&g, "caption", "x");
    EXPECT_EQ(g.Caption, "x");
    EXPECT_EQ(GetObjectProp(&g, "Pen"), g.Pen());

    // Faults: unknown names, values that do not fit, read-only properties.
    EXPECT_THROW(GetOrdProp(&g, "Nope"), EPropertyError);
    EXPECT_THROW(SetPropValue(&g, "Mode", "mdWarp"), EPropertyConvertError);
    EXPECT_THROW(SetPropValue(&g, "Sides", "[sdLeft,,sdTop]"), EPropertyConvertError);
    EXPECT_THROW(SetPropValue(&g, "Sides", "[sdLeft"), EPropertyConvertError);
    EXPECT_THROW(SetPropValue(&g, "Value", "1.5"), EPropertyConvertError);
    // Well-formed digits, but above 2147483647, so the conversion must check the range and not
    // just the syntax.
    EXPECT_THROW(SetPropValue(&g, "Value", "99999999999"), EPropertyConvertError);
    EXPECT_THROW(SetPropValue(&g, "Scale", "inf"), EPropertyConvertError);
    EXPECT_THROW(SetPropValue(&g, "Scale", "1,5"), EPropertyConvertError);
    EXPECT_THROW(GetStrProp(&g, "Value"), EPropertyConvertError);
    EXPECT_THROW(SetObjectProp(&g, "Pen", nullptr), EPropertyError);
    TComponent notAGauge(nullptr);
    // The object's actual class decides: a plain TComponent is not a TGauge, and the refused write
    // leaves Partner null.
    EXPECT_THROW(SetObjectProp(&g, "Partner", &notAGauge), EPropertyConvertError);
    EXPECT_EQ(g.Partner, nullptr);
}

TEST(TypInfo, ClosuresBindCompareClearAndInvoke) {
    TGauge a(nullptr), b(nullptr);
    TNotifyEvent e(&a, &TGauge::GaugeChange);
    EXPECT_TRUE(e);
    EXPECT_EQ(e, TNotifyEvent(&a, &TGauge::GaugeChange));
    // Object and method both take part in the comparison, so the same method on another object is
    // a different closure.
    EXPECT_FALSE(e == TNotifyEvent(&b, &TGauge::GaugeChange));
    e(&b);
    EXPECT_EQ(a.Changes, 1);
    EXPECT_EQ(a.LastSender, &b);
    e = nullptr;
    EXPECT_FALSE(e);
    e(&b);   // an empty event does nothing
    EXPECT_EQ(a.Changes, 1);

    // Bound by the published name, written back by name.
    const TMethodInfo* m = a.ClassType()->FindMethod("gaugechange");
    ASSERT_NE(m, nullptr);
    // The event is stored in b but bound to a, so firing b.OnChange raises a.Changes.
    SetMethodProp(&b, "OnChange", TMethod{&a, m->Code});
    b.OnChange(&b);
    EXPECT_EQ(a.Changes, 2);
    // The text form is the published method name alone; it does not tell that the target is a.
    EXPECT_EQ(GetPropValue(&b, "OnChange"), "GaugeChange");
    // A published method of another shape does not fit the event.
    const TMethodInfo* other = a.ClassType()->FindMethod("Other");
    ASSERT_NE(other, nullptr);
    // The event passes one argument and Other takes two, so the mismatch has to be caught when
    // binding, before any call.
    EXPECT_THROW(SetMethodProp(&b, "OnChange", TMethod{&a, other->Code}), EPropertyConvertError);
    EXPECT_EQ(a.ClassType()->FindMethod("Missing"), nullptr);
}
