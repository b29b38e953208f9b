// ComponentStream: reading and writing component trees. The binary form
// starts with the signature "TPF0"; each record is [prefix] class name, name,
// properties (name, typed value) ended by 00, child records ended by 00. The
// text form ("object Name: TClass ... end") converts both ways. Form resources
// are text forms compiled into the program and read by class name.
//
//   TMemoryStream ms;
//   { TWriter w(&ms); w.WriteRootComponent(form); }      // flushed on release
//   ms.SetPosition(0);
//   { TReader r(&ms); r.ReadRootComponent(otherForm); }
//
// Reading: unknown properties, values of the wrong kind, unknown identifiers,
// event handlers the root does not publish and references to components that
// cannot be found are passed to the virtual Error(message); true skips the
// value (however nested) and goes on, false raises EReadError with the message.
// The default Error asks OnError and otherwise returns false. Children are
// created by class name: OnFindComponentClass (which may also raise to refuse
// a class), the classes of the root's published fields, then the class
// registry; a class not found raises EClassNotFound. A child with HasParent gets
// SetParentComponent(reader's Parent) before its properties are read.
// Component references are fixed up after the whole stream; then Loaded runs
// on every component read, root first, in read order. A read that fails frees
// the components it created and raises. Releasing a reader returns its unread
// buffer to the stream, so the stream stands exactly after what was read.
//
// Damaged input never reads outside the stream: lengths are checked against
// the bytes left, value types beyond the known ones and nesting deeper than
// kMaxStreamNesting raise EReadError.
#pragma once

#include "platform/rtl/Classes.h"

#include <functional>
#include <vector>

enum TValueType : std::uint8_t {
    vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent,
    vaFalse, vaTrue, vaBinary, vaSet, vaLString, vaNil, vaCollection, vaSingle,
    vaCurrency, vaDate, vaWString, vaInt64, vaUTF8String, vaDouble
};
enum TFilerFlag { ffInherited, ffChildPos, ffInline };
KW_ENUM_INFO(TFilerFlag, ffInherited, ffChildPos, ffInline)
using TFilerFlags = TSet<TFilerFlag>;

constexpr int kMaxStreamNesting = 64;

using TReaderProc = std::function<void(TReader*)>;
using TWriterProc = std::function<void(TWriter*)>;
using TStreamProc = std::function<void(TStream*)>;

// What readers and writers share: the stream, its buffer, the root, and the
// declaration of extra properties.
class TFiler : public TObject {
    KW_CLASS(TFiler, TObject)
public:
    TFiler(TStream* Stream, int BufSize);
    ~TFiler() override;

    TStream* Stream() const { return FStream; }
    TComponent* Root() const { return FRoot; }
    virtual void SetRoot(TComponent* Value) { FRoot = Value; FLookupRoot = Value; }
    TComponent* LookupRoot() const { return FLookupRoot; }
    // The object written before this one in an inherited form; always nullptr
    // at run time, visible to HasData decisions.
    TPersistent* Ancestor() const { return FAncestor; }
    void SetAncestor(TPersistent* Value) { FAncestor = Value; }
    bool IgnoreChildren = false;

    // An extra property: the reader calls ReadData when the stream names it;
    // the writer writes it through WriteData when HasData.
    virtual void DefineProperty(const AnsiString& Name, const TReaderProc& ReadData,
                                const TWriterProc& WriteData, bool HasData) = 0;
    // An extra property stored as a binary block.
    virtual void DefineBinaryProperty(const AnsiString& Name, const TStreamProc& ReadData,
                                      const TStreamProc& WriteData, bool HasData) = 0;

protected:
    TStream* FStream;
    std::vector<std::uint8_t> FBuffer;
    int FBufPos = 0;
    int FBufEnd = 0;
    TComponent* FRoot = nullptr;
    TComponent* FLookupRoot = nullptr;
    TPersistent* FAncestor = nullptr;
};

// True while a reader on this thread is reading components or calling their
// Loaded, i.e. until the whole read is over.
bool ComponentsBeingRead();

class TReader : public TFiler {
    KW_CLASS(TReader, TFiler)
public:
    explicit TReader(TStream* Stream, int BufSize = 4096);
    ~TReader() override;   // puts unread buffered bytes back

    // Components created while reading get Owner; visual children also Parent.
    TComponent* Owner() const { return FOwner; }
    void SetOwner(TComponent* Value) { FOwner = Value; }
    TComponent* Parent() const { return FParent; }
    void SetParent(TComponent* Value) { FParent = Value; }

    // Signature and the root record. Root nullptr: the root is created from
    // its class name (registered class). The root takes the stream's name.
    TComponent* ReadRootComponent(TComponent* Root);
    // One component record; Component nullptr creates it with Owner.
    TComponent* ReadComponent(TComponent* Component);
    void ReadSignature();

    // One property (name, value) into AInstance; the name may be a dotted
    // path through sub-objects ("Font.Color", "Lines.Strings").
    void ReadProperty(TPersistent* AInstance);
    void ReadPrefix(TFilerFlags& Flags, int& AChildPos);
    // The rest of a record: properties, 00, children, 00 (what ReadState calls).
    void ReadData(TComponent* Instance);

    // Primitive values. A value of another type raises EReadError
    // "Invalid property value" and is left unread.
    TValueType ReadValue();
    TValueType NextValue();
    void CheckValue(TValueType Value);
    bool EndOfList();
    void ReadListBegin();
    void ReadListEnd();
    int ReadInteger();
    Int64 ReadInt64();
    long double ReadFloat();
    float ReadSingle();
    double ReadCurrency();
    TDateTime ReadDate();
    AnsiString ReadString();     // any string type, as code page 1251
    AnsiString ReadIdent();      // identifiers, also True/False/nil/Null
    bool ReadBoolean();
    char ReadChar();
    std::uint64_t ReadSet(const TEnumInfo& Elements);
    // A collection value (its marker included); its items replace Collection's.
    void ReadCollection(TCollection* Collection);
    AnsiString ReadStr();        // a length-prefixed short string (names)
    void SkipValue();
    void Read(void* Buffer, int Count);
    // The stream position as seen by the reader.
    Int64 Position();
    void FlushBuffer();

    // true: skip the faulty value and go on; false: raise.
    virtual bool Error(const AnsiString& Message);
    // The published method of the root with that name, else what OnFindMethod
    // supplies; nullptr with IsError true when the name must go to Error().
    virtual TMethodCode FindMethod(TComponent* ARoot, const AnsiString& AMethodName, bool& IsError);

    std::function<void(TReader* Reader, const AnsiString& Message, bool& Handled)> OnError;
    std::function<void(TReader* Reader, const AnsiString& MethodName, TMethodCode& Address, bool& Error)> OnFindMethod;
    std::function<void(TReader* Reader, TComponent* Component, AnsiString& Name)> OnSetName;
    std::function<void(TReader* Reader, const AnsiString& ClassName, TClass& ComponentClass)> OnFindComponentClass;

    void DefineProperty(const AnsiString& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const AnsiString& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                              bool HasData) override;

    // Bytes left in the stream (buffer included): lengths are checked against it.
    Int64 BytesLeft();

private:
    struct TFixup {
        TComponent* Instance;          // the component holding the reference
        TPersistent* Target;           // object whose property is set
        const TPropInfo* Prop;
        AnsiString Name;
    };
    void FillBuffer();
    TClass FindComponentClass(const AnsiString& ClassName);
    void ReadPropValue(TPersistent* Instance, const TPropInfo* Prop);
    // The value under Name read by one of the instance's own extra
    // properties; false (nothing read) when none of them has that name.
    bool ReadDefinedProperty(TPersistent* Instance, const AnsiString& Name);
    bool PropertyError(const AnsiString& Message);
    [[noreturn]] void ValueTypeError(TValueType Found);
    void DoFixups();
    void BeginTopLevel();
    void EndTopLevel(bool Success);
    void StartComponent(TComponent* Instance, AnsiString Name);
    void ReadComponentState(TComponent* Instance);
    void EnterNesting();
    AnsiString ReadWideChars(int Count);

    TComponent* FOwner = nullptr;
    TComponent* FParent = nullptr;
    AnsiString FPropName;            // extra property waiting for DefineProperty
    bool FPropHandled = false;
    std::vector<TFixup> FFixups;
    std::vector<TComponent*> FLoaded;        // read by this top-level read, in order
    std::vector<TComponent*> FCreated;       // created by it (freed again on failure)
    int FNesting = 0;
    int FTopLevel = 0;               // > 0 while a top-level read is running
    TComponent* FCurrentComponent = nullptr;   // holder of the properties being read
    TComponent* FWatch = nullptr;              // tracks components freed while reading
};

class TWriter : public TFiler {
    KW_CLASS(TWriter, TFiler)
public:
    explicit TWriter(TStream* Stream, int BufSize = 4096);
    // Flushes; a failure there is lost, so writers that must report it call
    // FlushBuffer first (WriteRootComponent does).
    ~TWriter() override;

    void WriteSignature();
    // Signature, then the root's record, then FlushBuffer.
    void WriteRootComponent(TComponent* Root);
    void WriteDescendent(TComponent* Root, TComponent* AAncestor);
    void WriteComponent(TComponent* Component);
    void WriteData(TComponent* Instance);
    // Published properties in declaration order, then the extra ones of
    // DefineProperties. Left out: properties not stored or at their default,
    // empty strings, unassigned references and events, handlers that are not
    // published methods of the root, empty collections. References are names
    // relative to the root ("Button1", "Panel1.Button1"; the root is "Owner").
    void WriteProperties(TPersistent* Instance);
    void WriteProperty(TPersistent* Instance, const TPropInfo* Prop);
    void WritePrefix(TFilerFlags Flags, int AChildPos);

    void WriteValue(TValueType Value);
    void WriteListBegin();
    void WriteListEnd();
    void WriteInteger(Int64 Value);     // smallest of Int8/16/32/Int64
    void WriteFloat(long double Value); // Extended
    void WriteDouble(double Value);
    void WriteSingle(float Value);
    void WriteCurrency(double Value);
    void WriteDate(TDateTime Value);
    void WriteString(const AnsiString& Value);   // String or LString by length
    void WriteWideString(const AnsiString& Value);
    void WriteBoolean(bool Value);
    void WriteChar(char Value);
    void WriteIdent(const AnsiString& Ident);    // True/False/nil/Null become their types
    void WriteSet(const TEnumInfo& Elements, std::uint64_t Bits);
    void WriteCollection(TCollection* Value);
    void WriteStr(const AnsiString& Value);      // short string, at most 255 bytes
    void WriteBinary(const void* Data, int Count);
    void Write(const void* Buffer, int Count);
    Int64 Position();
    void FlushBuffer();

    void DefineProperty(const AnsiString& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const AnsiString& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                              bool HasData) override;

private:
    void WritePropName(const AnsiString& Name);
    void WriteSubProperties(TPersistent* Instance, const AnsiString& Prefix);
    AnsiString ReferenceName(TComponent* Component) const;

    // The property of the ancestor that Prop is written against, if any.
    const TPropInfo* AncestorProp(const TPropInfo* Prop) const;
    AnsiString AncestorReferenceName(TComponent* Component) const;

    AnsiString FPropPath;   // "Font." while writing a sub-object
    TComponent* FRootAncestor = nullptr;   // the root's ancestor, when writing a descendant
};

// Binary form <-> text form; both read from Input's position and write at
// Output's position. Text out: 2-blank indent, strings as 'it''s' with control
// and non-ASCII bytes as #code, long strings split in 64-byte pieces joined by
// "+", floats shortest round trip with "." (suffix s/c/d for single, currency,
// date), binary as hex lines of 64 digits. Text in: additionally "$" hex
// integers, #code above 255 as a Unicode character (its code page 1251 byte),
// and quoted text that is valid UTF-8 converted to code page 1251 (other
// bytes, as in forms compiled into the program, are taken as they are).
// Names that the text form cannot hold (no identifier) raise EReadError.
// Bad input raises EParserError (line number in the message) or EReadError.
void ObjectBinaryToText(TStream* Input, TStream* Output);
void ObjectTextToBinary(TStream* Input, TStream* Output);

class EParserError : public EReadError {
public:
    using EReadError::EReadError;
};

// Form resources: text forms compiled into the program, found by the name of
// the class they describe (case-insensitive).
//   static const bool registered = RegisterFormResource("TForm_ZMeter", kZMeterForm);
bool RegisterFormResource(const AnsiString& ResName, const char* Text);
bool HasFormResource(const AnsiString& ResName);
// Reads the resource into Instance as its root; raises EResNotFound
// "Resource <name> not found" when absent.
void ReadComponentRes(const AnsiString& ResName, TComponent* Instance);
// Reads the resources of Instance's classes from RootAncestor (exclusive)
// down to its own class, base first; false when none was found.
bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor);

class EResNotFound : public Exception {
public:
    using Exception::Exception;
};
