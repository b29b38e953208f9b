// Component streaming: the binary form byte for byte, the text form both ways,
// reading forms from text resources with events bound by name, error recovery
// through Error(), and damaged input.
#include "platform/rtl/ComponentStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the component reader, writer and text converter over small published classes declared here,
// comparing exact bytes, exact text and the objects read back. The classes register properties,
// fields and methods in DescribeClass, and the reader and writer reach them by those names. Most
// data flows through a few helpers: MakeRichForm builds a form, Write turns it into bytes, ToText
// and ToBinary convert between the forms, and Read fills a fresh root. LoadedLog and
// ReadRunningInLoaded are shared by the tests and set from Loaded, so a test that checks one must
// reset it before reading.
std::vector<std::string> LoadedLog;
// Each button's Loaded overwrites this, so after a read it holds what the last button saw.
bool ReadRunningInLoaded = false;

enum TBtnKind { bkNormal, bkOK, bkCancel };
KW_ENUM_INFO(TBtnKind, bkNormal, bkOK, bkCancel)
enum TBorder { boLeft, boTop, boRight, boBottom };
KW_ENUM_INFO(TBorder, boLeft, boTop, boRight, boBottom)
using TBorders = TSet<TBorder>;

// The fixed underlying type int lets a tint hold a number that has no name, such as 0x123456. The
// cast on tnFace is needed because 0x8000000F is above the largest int; it becomes a negative
// value with the same bits.
enum TTint : int { tnBlack = 0, tnRed = 0xFF, tnNone = 0x1FFFFFFF, tnFace = static_cast<int>(0x8000000F) };
// A tint found here is written by name, as in "Tint = tnFace"; one that is not found is written as
// a plain decimal number.
const TIdentMap TintIdents = {{tnBlack, "tnBlack"}, {tnRed, "tnRed"}, {tnNone, "tnNone"}, {tnFace, "tnFace"}};
// The pointer is unnamed and unused: its type alone selects this overload for TTint.
const TIdentMap* IdentMapOf(TTint*) { return &TintIdents; }

class TTestFont : public TPersistent {
    KW_CLASS(TTestFont, TPersistent)
public:
    AnsiString Name = "Arial";
    int Size = 8;
};
KW_IMPLEMENT_CLASS(TTestFont)
void TTestFont::DescribeClass(TClassBuilder<TTestFont>& c) {
    c.Property("Name", &TTestFont::Name);
    // The default must equal the member's initial value. A size of 8 is left out of the stream, so
    // a font read back gets 8 only because the constructor already put it there.
    c.Property("Size", &TTestFont::Size).Default(8);
}

class TTestItem : public TCollectionItem {
    KW_CLASS(TTestItem, TCollectionItem)
public:
    explicit TTestItem(TCollection* Collection) : TCollectionItem(Collection) {}
    AnsiString Caption;
    int Value = 0;
};
KW_IMPLEMENT_CLASS(TTestItem)
void TTestItem::DescribeClass(TClassBuilder<TTestItem>& c) {
    c.Property("Caption", &TTestItem::Caption);
    c.Property("Value", &TTestItem::Value).Default(0);
}

// The main subject of the tests, with one property for each kind of value: strings, integers,
// floats, enumerations, sets, a nested object, a collection, a string list, a component reference
// and an event.
class TTestButton : public TComponent {
    KW_CLASS(TTestButton, TComponent)
public:
    explicit TTestButton(TComponent* AOwner) : TComponent(AOwner) {}
    // The font, collection and string list belong to the button and are freed here. Buddy and the
    // parent component are plain pointers to objects owned elsewhere, so they must not be deleted.
    ~TTestButton() override {
        delete FFont;
        delete FItems;
        delete FLines;
    }

    TTestFont* Font() const { return FFont; }
    TCollection* Items() const { return FItems; }
    TStringList* Lines() const { return FLines; }
    // Decides whether Caption is written: "-" stands for a caption that is not to be stored. It
    // also notes whether the component was in the writing state when asked, which is why
    // WritingSeen is mutable in this const method.
    bool IsCaptionStored() const {
        WritingSeen = ComponentState().Contains(csWriting);
        return Caption != "-";
    }
    mutable bool WritingSeen = false;

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override { return FParentComponent; }
    // Keeps the parent only, without touching ownership, which is set by the constructor's AOwner.
    // A read is expected to call this with the form, and the round trip checks it through
    // GetParentComponent.
    void SetParentComponent(TComponent* Value) override { FParentComponent = Value; }
    void Loaded() override {
        TComponent::Loaded();
        // The "+buddy" suffix is added only if the reference is already set, so the log proves
        // both the order of the Loaded calls and that references were resolved before them.
        LoadedLog.push_back(Name().str() + (Buddy ? "+buddy" : ""));
        ReadRunningInLoaded = ComponentsBeingRead();
    }

    AnsiString Caption;
    int Left = 0;
    Int64 Big = 0;
    double Scale = 0;
    float Ratio = 0;
    double Price = 0;
    double When = 0;
    TBtnKind Kind = bkNormal;
    TBorders Borders;
    bool Enabled = true;
    TTint Tint = tnNone;
    TTestButton* Buddy = nullptr;
    TNotifyEvent OnClick;
    bool LoadingSeenInSetter = false;

    int Width() const { return FWidth; }
    // Width goes through a setter so that a test can see the component's state at the moment a
    // property is assigned: during a read csLoading must already be set.
    void SetWidth(int v) {
        FWidth = v;
        LoadingSeenInSetter = ComponentState().Contains(csLoading);
    }

private:
    int FWidth = 75;
    TComponent* FParentComponent = nullptr;
    TTestFont* FFont = new TTestFont;
    // The collection creates its items from the class passed here, so the results of Add and Items
    // can be cast to TTestItem.
    TCollection* FItems = new TOwnedCollection(this, TTestItem::StaticClass());
    TStringList* FLines = new TStringList;
};
KW_IMPLEMENT_CLASS(TTestButton)
void TTestButton::DescribeClass(TClassBuilder<TTestButton>& c) {
    c.Property("Caption", &TTestButton::Caption).Stored(&TTestButton::IsCaptionStored);
    c.Property("Left", &TTestButton::Left);
    // The default repeats the initial FWidth of 75. If the two drifted apart, a button with the
    // default width would be left out of the stream and come back with a different one.
    c.Property("Width", &TTestButton::Width, &TTestButton::SetWidth).Default(75);
    c.Property("Big", &TTestButton::Big).Default(0);
    c.Property("Scale", &TTestButton::Scale);
    c.Property("Ratio", &TTestButton::Ratio);
    // The member is a plain double; AsCurrency changes the kind of value written, which the text
    // form marks with a suffix: 12.34 becomes 12.34c. AsDate does the same for When, giving
    // 45000.25d.
    c.Property("Price", &TTestButton::Price).AsCurrency();
    c.Property("When", &TTestButton::When).AsDate();
    c.Property("Kind", &TTestButton::Kind).Default(bkNormal);
    c.Property("Borders", &TTestButton::Borders).Default(TBorders{});
    c.Property("Enabled", &TTestButton::Enabled).Default(true);
    c.Property("Tint", &TTestButton::Tint).Default(tnNone);
    // Font, Items and Lines have a getter and no setter, so a read fills the object the button
    // already created and does not replace it. In the text they appear as Font.Name or
    // Lines.Strings.
    c.Property("Font", &TTestButton::Font);
    c.Property("Items", &TTestButton::Items);
    c.Property("Lines", &TTestButton::Lines);
    c.Property("Buddy", &TTestButton::Buddy);
    c.Property("OnClick", &TTestButton::OnClick);
}

class TTestForm : public TComponent {
    KW_CLASS(TTestForm, TComponent)
public:
    explicit TTestForm(TComponent* AOwner) : TComponent(AOwner) {}
    // Tells the writer which components to nest under the form: all that it owns, in order of
    // ownership. That order is also the order of the objects in the stream.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
        for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
    }
    void Loaded() override {
        TComponent::Loaded();
        LoadedLog.push_back(Name().str());
    }
    void ButtonClick(TObject* Sender) {
        ++Clicks;
        LastSender = Sender;
    }
    void FormShow(TObject*) {}

    TTestButton* OkButton = nullptr;
    TTestButton* CancelButton = nullptr;
    AnsiString Title;
    int Clicks = 0;
    TObject* LastSender = nullptr;
};
KW_IMPLEMENT_CLASS(TTestForm)
void TTestForm::DescribeClass(TClassBuilder<TTestForm>& c) {
    c.Property("Title", &TTestForm::Title);
    // Ties the pointer to a component name: once a component owned by the form is named OkButton,
    // the member points to it. No code here assigns it by hand.
    c.Field("OkButton", &TTestForm::OkButton);
    c.Field("CancelButton", &TTestForm::CancelButton);
    // Events are streamed as method names, so a handler must be registered here to be found again
    // when "OnClick = ButtonClick" is read.
    c.Method("ButtonClick", &TTestForm::ButtonClick);
    c.Method("FormShow", &TTestForm::FormShow);
}

std::string Bytes(TMemoryStream& s) {
    // Takes the stream's whole contents from its memory, whatever the current position is.
    return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

// The conversion works on the text alone, so it also accepts classes, properties and handlers that
// do not exist; those are found out only when a component is read from the result.
std::string ToBinary(const std::string& text) {
    TStringStream in{AnsiString(text)};
    TMemoryStream out;
    ObjectTextToBinary(&in, &out);
    return Bytes(out);
}

std::string ToText(const std::string& binary) {
    TStringStream in{AnsiString(binary)};
    TStringStream out;
    ObjectBinaryToText(&in, &out);
    return out.DataString().str();
}

std::string Write(TComponent* root) {
    TMemoryStream s;
    {
        // The writer has a scope of its own so that it is destroyed, and its buffered output is in
        // the stream, before Bytes copies the contents.
        TWriter w(&s);
        w.WriteRootComponent(root);
    }
    return Bytes(s);
}

void Read(const std::string& binary, TComponent* root) {
    TStringStream s{AnsiString(binary)};
    TReader r(&s);
    r.ReadRootComponent(root);
}

// A form with one button using every kind of value, and a forward reference.
TTestForm* MakeRichForm() {
    // The caller owns the returned form, and the form owns both buttons, so deleting the form
    // frees everything.
    auto* form = new TTestForm(nullptr);
    form->SetName("Form1");
    form->Title = "\xCF\xF0\xEE\xF2\xEE\xEA\xEE\xEB";   // "Протокол"
    auto* ok = new TTestButton(form);
    ok->SetName("OkButton");
    auto* cancel = new TTestButton(form);
    cancel->SetName("CancelButton");
    ok->Caption = "It's\r\nok \xB0";   // "ok °"
    // The integers differ in the width they need: 300 does not fit in one byte, 70000 not in two,
    // and 5000000000 not in four.
    ok->Left = 300;
    ok->SetWidth(70000);
    ok->Big = 5000000000LL;
    ok->Scale = 0.1;
    ok->Ratio = 1.5f;
    ok->Price = 12.34;
    ok->When = 45000.25;
    ok->Kind = bkOK;
    ok->Borders = TBorders{boLeft, boBottom};
    ok->Enabled = false;
    ok->Tint = tnFace;
    ok->Font()->Name = "Liberation Sans";
    ok->Font()->Size = 10;
    auto* item = static_cast<TTestItem*>(ok->Items()->Add());
    item->Caption = "first";
    item->Value = -1;
    // This item is left untouched, so nothing in it needs writing and the text shows an empty
    // "item" and "end". The item must still come back, so that Count is 2.
    ok->Items()->Add();
    ok->Lines()->Add("line 1");
    ok->Lines()->Add(std::string(300, 'x'));
    ok->Buddy = cancel;   // written before the button it names
    ok->OnClick = TNotifyEvent(form, &TTestForm::ButtonClick);
    cancel->Left = -1;
    cancel->Caption = "-";   // its stored predicate says no
    cancel->Tint = static_cast<TTint>(0x123456);
    return form;
}

// Records errors and tells the reader to skip the faulty values.
class TSkippingReader : public TReader {
public:
    using TReader::TReader;
    // Returning true tells the reader to go on after the fault. The messages keep the order in
    // which the faults were reported.
    bool Error(const AnsiString& Message) override {
        Messages.push_back(Message.str());
        return true;
    }
    std::vector<std::string> Messages;
};

// The chart fixture: a 4-byte file header, then an unnamed chart with one
// line series whose points travel in the binary property "Data".
const unsigned char ChartFixture[] = {
    0x60, 0x30, 0x50, 0x01, 0x54, 0x50, 0x46, 0x30, 0x06, 0x54, 0x43, 0x68, 0x61, 0x72, 0x74, 0x00, 0x00, 0x0b,
    0x54, 0x4c, 0x69, 0x6e, 0x65, 0x53, 0x65, 0x72, 0x69, 0x65, 0x73, 0x07, 0x53, 0x65, 0x72, 0x69, 0x65, 0x73,
    0x31, 0x04, 0x44, 0x61, 0x74, 0x61, 0x0a, 0x15, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x14, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1c, 0x40, 0x00, 0x00, 0x00};

// Carries its points in a binary block and publishes no properties. The block is one byte, a
// 4-byte count and 8 bytes a point, so two points take 1 + 4 + 2 * 8 = 21 bytes.
class TLineSeries : public TComponent {
    KW_CLASS(TLineSeries, TComponent)
public:
    explicit TLineSeries(TComponent* AOwner) : TComponent(AOwner) {}
    std::vector<double> Y;
    void DefineProperties(TFiler* Filer) override {
        TComponent::DefineProperties(Filer);
        // One call serves both directions: a reader uses the first function and a writer the
        // second. The last argument says whether there is anything to write, so a series without
        // points leaves "Data" out.
        Filer->DefineBinaryProperty(
            "Data",
            [this](TStream* s) {
                // The leading byte is read only to step over it; the writer below puts a 0 there.
                s->ReadUInt8();
                int n = s->ReadInt32();
                for (int i = 0; i < n; ++i) Y.push_back(s->ReadDouble());
            },
            [this](TStream* s) {
                s->WriteUInt8(0);
                s->WriteInt32(static_cast<int>(Y.size()));
                for (double y : Y) s->WriteDouble(y);
            },
            !Y.empty());
    }
};
KW_IMPLEMENT_CLASS(TLineSeries)
void TLineSeries::DescribeClass(TClassBuilder<TLineSeries>&) {}

// Reads a point block partly: its last value, then its first.
class TPartialSeries : public TComponent {
    KW_CLASS(TPartialSeries, TComponent)
public:
    explicit TPartialSeries(TComponent* AOwner) : TComponent(AOwner) {}
    std::vector<double> Y;
    double Last = 0;
    void DefineProperties(TFiler* Filer) override {
        TComponent::DefineProperties(Filer);
        Filer->DefineBinaryProperty(
            "Data",
            [this](TStream* s) {
                // Positions count from the start of the block, not of the whole stream. The last 8
                // bytes are the last point, and offset 5 is the first point, after the byte and
                // the 4-byte count.
                s->Seek(-8, soEnd);
                Last = s->ReadDouble();
                s->SetPosition(5);
                Y.push_back(s->ReadDouble());
            },
            nullptr, false);
    }
};
KW_IMPLEMENT_CLASS(TPartialSeries)
void TPartialSeries::DescribeClass(TClassBuilder<TPartialSeries>&) {}

class TChart : public TComponent {
    KW_CLASS(TChart, TComponent)
public:
    explicit TChart(TComponent* AOwner) : TComponent(AOwner) {}
    void GetChildren(const TGetChildProc& Proc, TComponent*) override {
        for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
    }
};
KW_IMPLEMENT_CLASS(TChart)
void TChart::DescribeClass(TClassBuilder<TChart>&) {}

}  // namespace

TEST(ComponentStream, ChartFixtureReadsWritesAndConvertsByteForByte) {
    const std::string fixture(reinterpret_cast<const char*>(ChartFixture), sizeof ChartFixture);
    ASSERT_EQ(fixture.size(), 71u);
    // The component record starts after the 4-byte file header, so the reader gets the rest, 67
    // bytes.
    const std::string stream = fixture.substr(4);

    TChart chart(nullptr);
    // Gives the chart a name beforehand, so that the check below can tell an empty name read from
    // the stream from one that was left alone.
    chart.SetName("KeepsNoName");
    {
        TStringStream s{AnsiString(stream)};
        TReader r(&s);
        // Supplies the class for a name found in the stream by assigning cls; for other names it
        // leaves cls as it was.
        r.OnFindComponentClass = [](TReader*, const AnsiString& name, TClass& cls) {
            if (name == "TLineSeries") cls = TLineSeries::StaticClass();
        };
        r.ReadRootComponent(&chart);
    }
    EXPECT_EQ(chart.Name(), "");   // the stream's (empty) name
    ASSERT_EQ(chart.ComponentCount(), 1);
    auto* series = dynamic_cast<TLineSeries*>(chart.Components(0));
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->Name(), "Series1");
    EXPECT_EQ(series->Y, (std::vector<double>{5, 7}));

    EXPECT_EQ(Write(&chart), stream);

    const std::string text = ToText(stream);
    // The block is shown as hex digits: 00 for the leading byte, 02000000 for the count with its
    // low byte first, then the doubles 5 and 7. That makes 42 digits for 21 bytes.
    EXPECT_EQ(text,
              "object TChart\r\n"
              "  object Series1: TLineSeries\r\n"
              "    Data = {\r\n"
              "      000200000000000000000014400000000000001C40}\r\n"
              "  end\r\n"
              "end\r\n");
    EXPECT_EQ(ToBinary(text), stream);
}

// A binary block is read where it lies in a memory stream and through a
// copy from any other stream: the same bytes either way, random access within
// the block, and the reading goes on after the block however much of it the
// reader took.
TEST(ComponentStream, BinaryBlocksReadInPlaceOrThroughACopyAlike) {
    TChart chart(nullptr);
    for (int k = 0; k < 2; ++k) {
        auto* series = new TLineSeries(&chart);
        series->SetName(k ? "Second" : "First");
        // The offset k keeps the two series apart: the first runs from 0 to 499.5 and the second
        // from 1 to 500.5. Each block is 1 + 4 + 8000 = 8005 bytes.
        for (int i = 0; i < 1000; ++i) series->Y.push_back(i * 0.5 + k);
    }
    const std::string bytes = Write(&chart);
    const std::string path = ::testing::TempDir() + "/blocks.bin";
    {
        // The scope closes the file before it is opened again for reading.
        TFileStream file(path.c_str(), fmCreate);
        file.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    }
    for (bool inMemory : {true, false}) {
        TChart back(nullptr);
        std::unique_ptr<TStream> source;
        if (inMemory)
            source = std::make_unique<TStringStream>(AnsiString(bytes));
        else
            source = std::make_unique<TFileStream>(path.c_str(), fmOpenRead);
        // The reader is declared after the stream's owner and so is destroyed first. This order
        // matters because a reader still moves the stream's position when it is released.
        TReader r(source.get());
        r.OnFindComponentClass = [](TReader*, const AnsiString& name, TClass& cls) {
            if (name == "TLineSeries") cls = TLineSeries::StaticClass();
        };
        r.ReadRootComponent(&back);
        ASSERT_EQ(back.ComponentCount(), 2) << inMemory;
        for (int k = 0; k < 2; ++k) {
            auto* series = dynamic_cast<TLineSeries*>(back.Components(k));
            ASSERT_NE(series, nullptr);
            EXPECT_EQ(series->Y, dynamic_cast<TLineSeries*>(chart.Components(k))->Y) << inMemory << k;
        }
    }
    // A reader that takes only part of each block, after a look at its end:
    // the next series is read all the same.
    for (bool inMemory : {true, false}) {
        TChart back(nullptr);
        std::unique_ptr<TStream> source;
        if (inMemory)
            source = std::make_unique<TStringStream>(AnsiString(bytes));
        else
            source = std::make_unique<TFileStream>(path.c_str(), fmOpenRead);
        TReader r(source.get());
        r.OnFindComponentClass = [](TReader*, const AnsiString& name, TClass& cls) {
            // The stream still says TLineSeries; the hook alone decides which class is created for
            // that name.
            if (name == "TLineSeries") cls = TPartialSeries::StaticClass();
        };
        r.ReadRootComponent(&back);
        ASSERT_EQ(back.ComponentCount(), 2) << inMemory;
        for (int k = 0; k < 2; ++k) {
            auto* series = dynamic_cast<TPartialSeries*>(back.Components(k));
            ASSERT_NE(series, nullptr);
            EXPECT_EQ(series->Name(), k ? "Second" : "First");
            // The first point of series k is 0 * 0.5 + k, so Y holds 0 for the first series and 1
            // for the second. The last point is 499.5 or 500.5.
            EXPECT_EQ(series->Y, (std::vector<double>{static_cast<double>(k)})) << inMemory << k;
            EXPECT_EQ(series->Last, 999 * 0.5 + k) << inMemory << k;
        }
    }
}

TEST(ComponentStream, ComponentTreeRoundTripsThroughBothForms) {
    std::unique_ptr<TTestForm> form(MakeRichForm());
    const std::string binary = Write(form.get());
    const std::string text = ToText(binary);
    EXPECT_TRUE(form->OkButton->WritingSeen);   // setters and predicates see the writing state
    EXPECT_FALSE(form->OkButton->ComponentState().Contains(csWriting));

    // A few lines that show the text form's conventions.
    for (const char* line : {"object Form1: TTestForm\r\n",
                             "  Title = #207#240#238#242#238#234#238#235\r\n",
                             "  object OkButton: TTestButton\r\n",
                             "    Caption = 'It''s'#13#10'ok '#176\r\n",
                             "    Width = 70000\r\n",
                             "    Big = 5000000000\r\n",
                             "    Scale = 0.1\r\n",
                             "    Ratio = 1.5s\r\n",
                             "    Price = 12.34c\r\n",
                             "    When = 45000.25d\r\n",
                             "    Kind = bkOK\r\n",
                             "    Borders = [boLeft, boBottom]\r\n",
                             "    Enabled = False\r\n",
                             "    Tint = tnFace\r\n",
                             "    Font.Name = 'Liberation Sans'\r\n",
                             "    Font.Size = 10\r\n",
                             "    Items = <\r\n      item\r\n        Caption = 'first'\r\n        Value = -1\r\n"
                             "      end\r\n      item\r\n      end>\r\n",
                             "    Lines.Strings = (\r\n      'line 1'\r\n      'xxxx",
                             "    Buddy = CancelButton\r\n",
                             "    OnClick = ButtonClick\r\n",
                             "    Tint = 1193046\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n--- in ---\n" << text;
    // CancelButton keeps its width of 75, so the line would show up here if defaults were written.
    EXPECT_EQ(text.find("Width = 75"), std::string::npos);   // defaults are not written
    EXPECT_EQ(text.find("'-'"), std::string::npos);          // nor what is not stored
    EXPECT_EQ(ToBinary(text), binary);

    // Other tests also read forms and add to this log, so it must be empty before the read that is
    // checked.
    LoadedLog.clear();
    TTestForm copy(nullptr);
    Read(binary, &copy);
    EXPECT_EQ(copy.Name(), "Form1");
    EXPECT_EQ(copy.Title, "\xCF\xF0\xEE\xF2\xEE\xEA\xEE\xEB");
    ASSERT_NE(copy.OkButton, nullptr);   // published fields follow the names
    ASSERT_NE(copy.CancelButton, nullptr);
    TTestButton* ok = copy.OkButton;
    EXPECT_EQ(ok->Caption, "It's\r\nok \xB0");
    EXPECT_EQ(ok->Left, 300);
    EXPECT_EQ(ok->Width(), 70000);
    EXPECT_TRUE(ok->LoadingSeenInSetter);
    EXPECT_EQ(ok->Big, 5000000000LL);
    EXPECT_EQ(ok->Scale, 0.1);
    EXPECT_EQ(ok->Ratio, 1.5f);
    EXPECT_EQ(ok->Price, 12.34);
    EXPECT_EQ(ok->When, 45000.25);
    EXPECT_EQ(ok->Kind, bkOK);
    EXPECT_EQ(ok->Borders, (TBorders{boLeft, boBottom}));
    EXPECT_FALSE(ok->Enabled);
    EXPECT_EQ(ok->Tint, tnFace);
    EXPECT_EQ(ok->Font()->Name, "Liberation Sans");
    EXPECT_EQ(ok->Font()->Size, 10);
    ASSERT_EQ(ok->Items()->Count(), 2);
    EXPECT_EQ(static_cast<TTestItem*>(ok->Items()->Items(0))->Caption, "first");
    EXPECT_EQ(static_cast<TTestItem*>(ok->Items()->Items(0))->Value, -1);
    ASSERT_EQ(ok->Lines()->Count(), 2);
    EXPECT_EQ(ok->Lines()->Strings(1), AnsiString(std::string(300, 'x')));
    // The reference must lead to the copy's own button, not to the one in the original form.
    EXPECT_EQ(ok->Buddy, copy.CancelButton);
    EXPECT_EQ(ok->GetParentComponent(), &copy);
    EXPECT_EQ(copy.CancelButton->Tint, 0x123456);
    EXPECT_EQ(copy.CancelButton->Left, -1);
    // The "-" was not stored, so the copy keeps the empty caption it was constructed with.
    EXPECT_EQ(copy.CancelButton->Caption, "");
    // Fires the event to prove that the handler is bound to the copy: its own click count goes up.
    ok->OnClick(ok);
    EXPECT_EQ(copy.Clicks, 1);
    EXPECT_EQ(copy.LastSender, ok);

    // Loaded ran after the fix-ups (the forward reference was already set),
    // root first, then in read order; no component is still loading.
    EXPECT_EQ(LoadedLog, (std::vector<std::string>{"Form1", "OkButton+buddy", "CancelButton"}));
    EXPECT_FALSE(ok->ComponentState().Contains(csLoading));
    EXPECT_FALSE(ok->ComponentState().Contains(csReading));

    EXPECT_EQ(Write(&copy), binary);
}

TEST(ComponentStream, FormsAreReadFromTextResourcesWithHandlersBoundByName) {
    static const char FormText[] =
        "object TestForm: TTestForm\n"
        "  Title = 'Z-Meter ' + #1055#1088#1086#1090#1086#1082#1086#1083\n"
        "  object OkButton: TTestButton\n"
        "    Left = $10\n"
        "    Tint = $8000000F\n"
        "    Caption = 'OK'\n"
        "    OnClick = ButtonClick\n"
        "  end\n"
        "end\n";
    // The resource is registered in lower case and found in mixed case, so the lookup ignores
    // case. The key is the class name TTestForm, not the object name TestForm inside the text.
    RegisterFormResource("ttestform", FormText);
    ASSERT_TRUE(HasFormResource("TTestForm"));

    TTestForm form(nullptr);
    EXPECT_TRUE(InitInheritedComponent(&form, TComponent::StaticClass()));
    EXPECT_EQ(form.Name(), "TestForm");
    EXPECT_EQ(form.Title, "Z-Meter \xCF\xF0\xEE\xF2\xEE\xEA\xEE\xEB");   // #code above 255 is a Unicode letter
    ASSERT_NE(form.OkButton, nullptr);
    // A "$" starts a hexadecimal number, so $10 is 16. The tint $8000000F likewise must come out
    // as the negative int behind tnFace.
    EXPECT_EQ(form.OkButton->Left, 16);
    EXPECT_EQ(form.OkButton->Tint, tnFace);
    form.OkButton->OnClick(form.OkButton);
    EXPECT_EQ(form.Clicks, 1);

    EXPECT_THROW(ReadComponentRes("TNoSuchForm", &form), EResNotFound);
}

TEST(ComponentStream, TextStringsMayBeUtf8OrCodePage1251) {
    const std::string utf8 = reinterpret_cast<const char*>(u8"Тref [°С]");
    const std::string cp1251 = "\xD2ref [\xB0\xD1]";   // the same in code page 1251
    // Makes sure the two spellings really differ in bytes; otherwise the loop would test the same
    // input twice.
    ASSERT_NE(utf8, cp1251);
    for (const std::string& typed : {utf8, cp1251}) {
        TTestForm form(nullptr);
        Read(ToBinary("object F: TTestForm\n  Title = '" + typed + "'\nend\n"), &form);
        EXPECT_EQ(form.Title, "\xD2ref [\xB0\xD1]");
    }
}

// A component can ask whether a read is still under way: it is while every
// read component's Loaded runs, and it is over after the read, also after a
// read that failed half-way (else a later caller would think it still reads).
TEST(ComponentStream, AReadIsUnderWayUntilEveryLoadedHasRun) {
    EXPECT_FALSE(ComponentsBeingRead());
    {
        TTestForm form(nullptr);
        // An earlier test may have left this true, which would make the check below pass without a
        // Loaded call.
        ReadRunningInLoaded = false;
        Read(ToBinary("object F: TTestForm\n  object OkButton: TTestButton\n    Left = 3\n  end\nend\n"), &form);
        EXPECT_TRUE(ReadRunningInLoaded);
        EXPECT_FALSE(ComponentsBeingRead());
    }
    // The two inputs fail at different points: one while a property of an existing button is read,
    // the other when the button itself should be created.
    for (const char* bad : {"object F: TTestForm\n  object OkButton: TTestButton\n    OnClick = NoSuchHandler\n  end\nend\n",
                            "object F: TTestForm\n  object OkButton: TNoSuchClass\n  end\nend\n"}) {
        SCOPED_TRACE(bad);
        TTestForm form(nullptr);
        EXPECT_ANY_THROW(Read(ToBinary(bad), &form));
        EXPECT_FALSE(ComponentsBeingRead());
    }
}

TEST(ComponentStream, UnknownHandlersRaiseUnlessTheFindMethodHookClearsTheError) {
    const std::string binary = ToBinary(
        "object F: TTestForm\n"
        "  object OkButton: TTestButton\n"
        "    OnClick = NoSuchHandler\n"
        "    Left = 3\n"
        "  end\n"
        "end\n");
    {
        TTestForm form(nullptr);
        EXPECT_THROW(Read(binary, &form), EMethodNotFound);
    }
    TTestForm form(nullptr);
    TStringStream s{AnsiString(binary)};
    TReader r(&s);
    std::string asked;
    r.OnFindMethod = [&](TReader*, const AnsiString& name, TMethodCode&, bool& error) {
        asked = name.str();
        // Clearing the flag accepts the missing handler. No method address is supplied, so OnClick
        // stays empty, and the reading goes on to Left.
        error = false;
    };
    r.ReadRootComponent(&form);
    EXPECT_EQ(asked, "NoSuchHandler");
    ASSERT_NE(form.OkButton, nullptr);
    EXPECT_FALSE(form.OkButton->OnClick);
    EXPECT_EQ(form.OkButton->Left, 3);
}

TEST(ComponentStream, ErrorSkipsFaultyValuesHoweverNestedAndGoesOn) {
    // Eight faults are mixed with two good properties at the end. To reach those, the reader must
    // step over unknown values of any shape, such as lists in lists, sets, binary blocks and
    // collections, to exactly the next property name.
    const std::string binary = ToBinary(
        "object F: TTestForm\n"
        "  object OkButton: TTestButton\n"
        "    Bogus1 = ('a' (1 2.5 [x, y]) {00FF} <item A = 1 B = (3) end>)\n"
        "    Bogus2 = <item [3] Deep = <item end> end>\n"
        "    Left = 'not a number'\n"
        "    Kind = bkWarp\n"
        "    Borders = [boTop, boNowhere]\n"
        "    Font.Nothing = 5\n"
        "    Buddy = Nobody\n"
        "    Lines.Strings = 'not a list'\n"
        "    Caption = 'after all that'\n"
        "    Width = 7\n"
        "  end\n"
        "end\n");

    TTestForm form(nullptr);
    TStringStream s{AnsiString(binary)};
    TSkippingReader r(&s);
    r.ReadRootComponent(&form);
    ASSERT_NE(form.OkButton, nullptr);
    EXPECT_EQ(form.OkButton->Caption, "after all that");
    EXPECT_EQ(form.OkButton->Width(), 7);
    EXPECT_EQ(form.OkButton->Kind, bkNormal);
    EXPECT_EQ(form.OkButton->Buddy, nullptr);
    // The messages follow the text except for Buddy, which comes last although it stands before
    // Lines.Strings: references are resolved after the properties have been read, so that they may
    // point forward.
    const std::vector<std::string> expected = {
        "Property Bogus1 does not exist", "Property Bogus2 does not exist", "Invalid property value",
        "Invalid property value",         "Invalid property value",         "Property Font.Nothing does not exist",
        "Invalid property value",         "Unresolved reference to Nobody in Buddy"};
    EXPECT_EQ(r.Messages, expected);

    // Without a handler the first fault raises.
    TTestForm strict(nullptr);
    try {
        Read(binary, &strict);
        FAIL() << "reading must fail";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message, "Property Bogus1 does not exist");
    }
}

TEST(ComponentStream, ReleasedReaderLeavesTheStreamRightAfterTheRecord) {
    TChart chart(nullptr);
    auto* series = new TLineSeries(&chart);
    series->SetName("Series1");
    series->Y = {1, 2, 3};
    std::string bytes = Write(&chart) + "TAIL";

    TChart copy(nullptr);
    TStringStream s{AnsiString(bytes)};
    {
        // The buffer is larger than the record, so the reader may take in "TAIL" as well.
        // Releasing it must put the stream's position back to the first byte it did not use, hence
        // the scope.
        TReader r(&s, 4096);
        r.OnFindComponentClass = [](TReader*, const AnsiString&, TClass& cls) { cls = TLineSeries::StaticClass(); };
        r.ReadRootComponent(&copy);
    }
    EXPECT_EQ(s.Position(), static_cast<Int64>(bytes.size() - 4));
    EXPECT_EQ(s.ReadString(4), "TAIL");
}

TEST(ComponentStream, PersistentRecordsStandAlone) {
    // A list of one object's published properties, as series keep their items.
    TTestFont font;
    font.Name = "Courier";
    font.Size = 12;
    TMemoryStream m;
    {
        TWriter w(&m, 1024);
        // A font is no component, so the record has no signature, class or object name: just the
        // properties between a list begin and a list end.
        w.WriteListBegin();
        w.WriteProperties(&font);
        w.WriteListEnd();
    }
    m.SetPosition(0);
    TTestFont back;
    {
        TReader r(&m, 1024);
        // The reading mirrors the writing: ReadProperty takes one name and value at a time until
        // the end marker is next, and ReadListEnd then consumes that marker. Without it the
        // position check below would fail.
        r.ReadListBegin();
        while (!r.EndOfList()) r.ReadProperty(&back);
        r.ReadListEnd();
    }
    EXPECT_EQ(back.Name, "Courier");
    EXPECT_EQ(back.Size, 12);
    EXPECT_EQ(m.Position(), m.Size());
}

TEST(ComponentStream, FloatsKeepTheirValueThroughTheTextForm) {
    struct Case {
        long double Value;
        const char* Text;   // nullptr: only the round trip is checked
    };
    // In the first case a double 0.1 is widened to long double and must still print as "0.1". 0.1L
    // may carry more digits, so its text is not fixed and only the round trip is checked.
    const Case cases[] = {
        {0.1, "0.1"},          {5.67e-8, "5.67E-8"},   {1.667e-8, "1.667E-8"}, {-2.5, "-2.5"},
        {1e300, "1E300"},      {0, "0.0"},               {1234.5, "1234.5"},     {0.1L, nullptr},
        {1.0L / 3.0L, nullptr}, {-1e-310, nullptr},
        {HUGE_VALL, "INF"},    {-HUGE_VALL, "-INF"},   {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
    };
    for (const Case& c : cases) {
        TMemoryStream m;
        {
            TWriter w(&m);
            // Builds a minimal record by hand: signature, class name, empty object name and one
            // property. The two list ends close the properties and then the children.
            w.WriteSignature();
            w.WriteStr("TChart");
            w.WriteStr("");
            w.WriteStr("Value");
            w.WriteFloat(c.Value);
            w.WriteListEnd();
            w.WriteListEnd();
        }
        const std::string binary = Bytes(m);
        const std::string text = ToText(binary);
        if (c.Text) {
            // The line end is part of the search, so "0.1" does not match a longer number that
            // merely starts that way.
            EXPECT_NE(text.find(std::string("Value = ") + c.Text + "\r\n"), std::string::npos) << text;
        }
        // Comparing bytes rather than values also covers NaN, which is not equal to itself.
        EXPECT_EQ(ToBinary(text), binary) << text;
    }
}

TEST(ComponentStream, EveryStringTypeReadsAsCodePage1251) {
    TMemoryStream m;
    {
        TWriter w(&m);
        // The literal is split after \xB0 because a hex escape takes in all hex digits that
        // follow, and the C would become part of it.
        w.WriteWideString("\xD2ref \xB0" "C");   // "Тref °C" in code page 1251, written as UTF-16
        w.WriteValue(vaUTF8String);
        const std::string utf8 = reinterpret_cast<const char*>(u8"Тref °C");
        // The length counts bytes, not characters: the Cyrillic letter and the degree sign take
        // two bytes each in UTF-8, so 7 characters give 9.
        const std::uint32_t n = static_cast<std::uint32_t>(utf8.size());
        w.Write(&n, 4);
        w.Write(utf8.data(), static_cast<int>(n));
        // 256 is the first length that no longer fits in one byte, which forces the long string
        // form.
        w.WriteString(std::string(256, 'a'));   // long: LString
    }
    const std::string bytes = Bytes(m);
    EXPECT_EQ(bytes[0], vaWString);
    m.SetPosition(0);
    TReader r(&m);
    EXPECT_EQ(r.ReadString(), "\xD2ref \xB0" "C");
    EXPECT_EQ(r.ReadString(), "\xD2ref \xB0" "C");
    // NextValue only looks at the type code and does not consume it, so ReadString can still read
    // the same value.
    EXPECT_EQ(r.NextValue(), vaLString);
    EXPECT_EQ(r.ReadString().Length(), 256);
}

TEST(ComponentStream, DamagedBinaryStreamsFailCleanly) {
    std::unique_ptr<TTestForm> form(MakeRichForm());
    const std::string binary = Write(form.get());
    // Every truncation fails with a stream error; nothing is left half-made.
    for (std::size_t n = 0; n < binary.size(); ++n) {
        TTestForm copy(nullptr);
        EXPECT_THROW(Read(binary.substr(0, n), &copy), EFilerError) << "length " << n;
        EXPECT_EQ(copy.ComponentCount(), 0) << "length " << n;
    }

    struct Case {
        const char* What;
        std::string Bytes;
    };
    // The explicit length is needed because the text holds a zero byte for the empty name: 4 + 1 +
    // 6 + 1 = 12 bytes.
    const std::string head = std::string("TPF0\x06TChart\x00", 12);
    // The lengths are far beyond the data that follows. The wide string claims 0x40000000
    // characters, which at two bytes each would be 0x80000000 bytes, more than a 32-bit signed
    // integer can hold.
    const Case cases[] = {
        {"bad signature", std::string("TPF1\x06TChart\x00\x00\x00", 14)},
        {"long string longer than the stream", head + std::string("\x01X\x0C\xFF\xFF\xFF\x7F", 8) + "abc"},
        {"wide string longer than the stream", head + std::string("\x01X\x12\x00\x00\x00\x40", 8) + "abc"},
        {"binary longer than the stream", head + std::string("\x01X\x0A\x10\x00\x00\x00", 8) + "abc"},
        {"unknown value type", head + std::string("\x01X\x16\x00\x00\x00", 6)},
        {"lists nested without end", head + "\x01X" + std::string(200, '\x01')},
    };
    for (const Case& c : cases) {
        TChart chart(nullptr);
        TStringStream s{AnsiString(c.Bytes)};
        // This reader agrees to skip any fault passed to Error, yet the read must still raise:
        // after such damage there is no known place to go on from.
        TSkippingReader r(&s);
        EXPECT_THROW(r.ReadRootComponent(&chart), EReadError) << c.What;
        EXPECT_THROW(ToText(c.Bytes), EReadError) << c.What;
    }
}

TEST(ComponentStream, MalformedTextNamesTheLine) {
    struct Case {
        const char* Text;
        const char* Message;
    };
    const Case cases[] = {
        {"thing X: TChart\nend\n", "'object' expected on line 1"},
        {"object X: TChart\n  Value = 'open\nend\n", "Unterminated string on line 2"},
        {"object X: TChart\n  Value 5\nend\n", "'=' expected on line 2"},
        {"object X: TChart\n  Data = {0F0}\nend\n", "Invalid binary value on line 2"},
        {"object X: TChart\n  Value = 5\n", "'end' expected on line 3"},
        {"object X: TChart\n  S = [a, b\nend\n", "']' expected on line 3"},
        {"object X: TChart\n  N = 99999999999999999999\nend\n", "Invalid integer on line 2"},
    };
    for (const Case& c : cases) {
        try {
            ToBinary(c.Text);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error for: " << c.Text;
        } catch (const EParserError& e) {
            EXPECT_EQ(e.Message.str(), c.Message) << c.Text;
        }
    }
}

// Property names longer than any value type code follow one another.
class TLongNamed : public TComponent {
    KW_CLASS(TLongNamed, TComponent)
public:
    explicit TLongNamed(TComponent* AOwner) : TComponent(AOwner) {}
    int First = 0;
    // The name has 28 characters, so its length byte is 28. It follows the value of First, and the
    // reader must take it as the start of a name, not as a type code.
    int AnUncommonlyLongPropertyName = 0;
};
KW_IMPLEMENT_CLASS(TLongNamed)
void TLongNamed::DescribeClass(TClassBuilder<TLongNamed>& c) {
    c.Property("First", &TLongNamed::First).Default(0);
    c.Property("AnUncommonlyLongPropertyName", &TLongNamed::AnUncommonlyLongPropertyName).Default(0);
}

TEST(ComponentStream, LongPropertyNamesReadBack) {
    TLongNamed source(nullptr);
    // Both values differ from the default of 0; otherwise they would not be written and the names
    // would not be in the stream at all.
    source.First = 3;
    source.AnUncommonlyLongPropertyName = 7;
    TMemoryStream m;
    m.WriteComponent(&source);
    // Writing leaves the position at the end, so it must go back to the start before the component
    // is read.
    m.SetPosition(0);
    TLongNamed copy(nullptr);
    m.ReadComponent(&copy);
    EXPECT_EQ(copy.First, 3);
    EXPECT_EQ(copy.AnUncommonlyLongPropertyName, 7);
}
