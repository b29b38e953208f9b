// ComponentStream: the component reader and writer, the conversions between
// the binary and the text form, and the compiled-in form resources.
#include "platform/rtl/ComponentStream.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {


// Converts components to and from a tagged binary stream, and that binary form to and from
// readable text. TReader and TWriter sit on a buffer over a TStream: each value is a type byte
// followed by its data, and a component is its class name, its name, a property list and a child
// list. On reading, references to other components are collected while the tree is built and bound
// at the end, then Loaded runs; if reading fails, the components created so far are deleted. On
// writing, values equal to a default or to an ancestor's are left out. Registered form texts are
// converted to binary in memory and read the same way, base class first.
[[noreturn]] void InvalidStream() { throw EReadError("Invalid stream format"); }

// UTF-16 code units <-> code page 1251 through UTF-8.
AnsiString Utf16ToAnsi(const std::vector<std::uint16_t>& units) {
    std::string utf8;
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t cp = units[i];
        // A high surrogate counts as half of a pair just when a low one follows. D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the extra step of i keeps the low half
        // from being decoded a second time.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A surrogate without its partner is no character; it becomes the replacement
            // character U+FFFD, because encoding it as it stands would give invalid UTF-8.
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            utf8 += static_cast<char>(cp);
        } else if (cp < 0x800) {
            // Two-byte form: the upper bits go in the lead byte, the lower six in the second.
            // 0x416 becomes D0 96.
            utf8 += static_cast<char>(0xC0 | (cp >> 6));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (cp >> 12));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (cp >> 18));
            utf8 += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return AnsiString::FromUtf8(utf8);
}

// Inverse of Utf16ToAnsi: decodes the UTF-8 form of the string and splits characters above 0xFFFF
// into surrogate pairs. The lead byte is not checked, so the decoding relies on ToUtf8 returning
// well-formed UTF-8.
std::vector<std::uint16_t> AnsiToUtf16(const AnsiString& s) {
    std::string utf8 = s.ToUtf8();
    std::vector<std::uint16_t> units;
    for (std::size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp;
        int extra;
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c >> 5) == 6) { cp = c & 0x1F; extra = 1; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; extra = 2; }
        else { cp = c & 0x07; extra = 3; }
        ++i;
        // Each continuation byte adds six bits. The size test stops a sequence that is cut off at
        // the end of the string from reading past it.
        for (int k = 0; k < extra && i < utf8.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        if (cp >= 0x10000) {
            // The twenty bits left after the subtraction are shared between two units: 0x1F600
            // becomes 0xF600, which gives D83D and DE00.
            cp -= 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(cp));
        }
    }
    return units;
}

// A code point as its code page 1251 byte ('?' when it has none).
char CodePointToAnsi(std::uint32_t cp) {
    std::vector<std::uint16_t> units;
    // Utf16ToAnsi takes UTF-16, so a character above 0xFFFF has to be handed over as a surrogate
    // pair.
    if (cp >= 0x10000) {
        units.push_back(static_cast<std::uint16_t>(0xD800 + ((cp - 0x10000) >> 10)));
        units.push_back(static_cast<std::uint16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
        units.push_back(static_cast<std::uint16_t>(cp));
    }
    AnsiString a = Utf16ToAnsi(units);
    return a.Length() == 1 ? a.data()[0] : '?';
}

// Keeps a list of components in step with their lifetime while a stream is
// read: a component freed by a handler drops out of the loaded list.
class TLoadWatch : public TComponent {
public:
    // The watch has no owner, so whoever creates it must delete it; TReader does so in EndTopLevel
    // or in its destructor.
    explicit TLoadWatch(std::function<void(TComponent*)> gone) : TComponent(nullptr), FGone(std::move(gone)) {}
    void Notification(TComponent* AComponent, TOperation Operation) override {
        if (Operation == opRemove && FGone) FGone(AComponent);
        TComponent::Notification(AComponent, Operation);
    }
    void Stop() { FGone = nullptr; }

private:
    std::function<void(TComponent*)> FGone;
};

// Top-level reads under way on this thread, Loaded calls included.
thread_local int GReadsRunning = 0;

// Raises a counter for the life of a scope and lowers it again on every way out, exceptions
// included. The depth counters of the reader depend on this, since a throw can leave many nested
// calls at once.
struct TCounterGuard {
    int& Counter;
    explicit TCounterGuard(int& c) : Counter(c) { ++Counter; }
    ~TCounterGuard() { --Counter; }
};

}  // namespace

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TFiler)
void TFiler::DescribeClass(TClassBuilder<TFiler>&) {}

// The buffer holds at least 16 bytes whatever size is asked for. With an empty buffer
// TWriter::Write would loop without progress and TReader::Read would report the end of the stream
// at once.
TFiler::TFiler(TStream* Stream, int BufSize)
    : FStream(Stream), FBuffer(static_cast<std::size_t>(std::max(BufSize, 16))) {}

TFiler::~TFiler() = default;

// Answers for the calling thread alone, because the counter is thread-local. It stays true while
// the Loaded calls at the end of a read are running.
bool ComponentsBeingRead() { return GReadsRunning > 0; }

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TReader)
void TReader::DescribeClass(TClassBuilder<TReader>&) {}

TReader::TReader(TStream* Stream, int BufSize) : TFiler(Stream, BufSize) {}

// FWatch is still set here just when a top-level read was begun and not ended, so the thread's
// count is put right before the watch goes. The flush then moves the stream back to the first
// unread byte; a destructor must not throw, so a failing seek is swallowed.
TReader::~TReader() {
    if (FWatch) --GReadsRunning;
    delete FWatch;
    try {
        FlushBuffer();
    } catch (...) {
    }
}

// Replaces the buffer's content, so it may be called only when every buffered byte has been used.
// A negative result from the stream is treated like its end.
void TReader::FillBuffer() {
    FBufPos = 0;
    FBufEnd = FStream->Read(FBuffer.data(), static_cast<int>(FBuffer.size()));
    if (FBufEnd < 0) FBufEnd = 0;
}

// Copies from the buffer and refills it as often as needed, so Count may exceed the buffer size.
// If the stream ends early it throws, and by then part of Buffer may have been filled and the
// position has moved.
void TReader::Read(void* Buffer, int Count) {
    auto* out = static_cast<std::uint8_t*>(Buffer);
    while (Count > 0) {
        if (FBufPos == FBufEnd) {
            FillBuffer();
            if (FBufEnd == 0) throw EReadError("Stream read error");
        }
        int n = std::min(Count, FBufEnd - FBufPos);
        std::memcpy(out, FBuffer.data() + FBufPos, static_cast<std::size_t>(n));
        FBufPos += n;
        out += n;
        Count -= n;
    }
}

// Gives the bytes that were read ahead back to the stream, so that others can use it from the
// reader's logical position. With FBufEnd at 4096 and FBufPos at 100 the stream is moved back by
// 3996 bytes.
void TReader::FlushBuffer() {
    if (FBufEnd > FBufPos) FStream->Seek(-static_cast<Int64>(FBufEnd - FBufPos), soCurrent);
    FBufPos = FBufEnd = 0;
}

// The stream itself is ahead by whatever is still unread in the buffer, so that amount is taken
// off. ReadDefinedProperty compares two such positions to learn whether a value was touched.
Int64 TReader::Position() { return FStream->Position() - (FBufEnd - FBufPos); }

// Counts what the stream still holds plus what is buffered. Length fields are compared with this
// before memory is set aside or bytes are skipped.
Int64 TReader::BytesLeft() { return FStream->Size() - FStream->Position() + (FBufEnd - FBufPos); }

namespace {
// Consumes the byte in spite of its name; ReadPrefix steps back itself when the byte turns out to
// belong to the next item.
std::uint8_t PeekByte(TReader& r, std::uint8_t& b) {
    r.Read(&b, 1);
    return b;
}
}  // namespace

// Reads one type byte and refuses values above vaDouble, the highest type known here. It fits only
// where a value starts: a property name's length byte could be misread as a type or refused.
TValueType TReader::ReadValue() {
    std::uint8_t b = 0;
    Read(&b, 1);
    if (b > vaDouble) InvalidStream();
    return static_cast<TValueType>(b);
}

TValueType TReader::NextValue() {
    TValueType v = ReadValue();
    // Stepping back by one is possible even when Read has just refilled the buffer, because the
    // byte was copied out of the current buffer and FBufPos is therefore at least 1.
    --FBufPos;   // the byte just read is still in the buffer
    return v;
}

void TReader::ValueTypeError(TValueType) { throw EReadError("Invalid property value"); }

// Looks before it consumes: on a mismatch the type byte is still unread when the error is thrown,
// so a caller that handles the error can skip the value as a whole.
void TReader::CheckValue(TValueType Value) {
    if (NextValue() != Value) ValueTypeError(NextValue());
    ReadValue();
}

// The byte after a list's last item is either the end marker or the length of
// the next property's name, which may be any number: it is not a value type.
bool TReader::EndOfList() {
    std::uint8_t b = 0;
    Read(&b, 1);
    --FBufPos;
    return b == vaNull;
}
void TReader::ReadListBegin() { CheckValue(vaList); }
void TReader::ReadListEnd() { CheckValue(vaNull); }

// Reads the short form: one length byte, then up to 255 bytes. No type byte is expected, which is
// why names of properties, classes and set elements can be read with it directly.
AnsiString TReader::ReadStr() {
    std::uint8_t len = 0;
    Read(&len, 1);
    std::string s(len, '\0');
    if (len) Read(s.data(), len);
    return AnsiString(std::move(s));
}

void TReader::ReadSignature() {
    char sig[4];
    Read(sig, 4);
    if (std::memcmp(sig, "TPF0", 4) != 0) InvalidStream();
}

// The prefix is optional. A byte from 0xF0 to 0xFF carries flags in its low four bits; any other
// byte is already the length of the class name and is put back. The child position follows only
// when ffChildPos is among the flags.
void TReader::ReadPrefix(TFilerFlags& Flags, int& AChildPos) {
    Flags = TFilerFlags();
    AChildPos = 0;
    std::uint8_t b = 0;
    PeekByte(*this, b);
    if ((b & 0xF0) == 0xF0) {
        Flags = TFilerFlags::FromBits(b & 0x0F);
        if (Flags.Contains(ffChildPos)) AChildPos = ReadInteger();
    } else {
        --FBufPos;
    }
}

// Accepts every integer width the stream may use and then checks the range, so a vaInt64 holding a
// small number is fine. An out-of-range number is refused after its bytes have been consumed.
int TReader::ReadInteger() {
    Int64 v = ReadInt64();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        throw EReadError("Invalid property value");
    return static_cast<int>(v);
}

// Bytes are stored low byte first and assembled by shifts, which does not depend on the byte order
// of the machine. The cast to the signed type of the stored width extends the sign: FE FF under
// vaInt16 is 0xFFFE and comes back as -2.
Int64 TReader::ReadInt64() {
    switch (NextValue()) {
    case vaInt8: { ReadValue(); std::int8_t v; Read(&v, 1); return v; }
    case vaInt16: { ReadValue(); std::uint8_t b[2]; Read(b, 2); return static_cast<std::int16_t>(b[0] | (b[1] << 8)); }
    case vaInt32: {
        ReadValue();
        std::uint8_t b[4];
        Read(b, 4);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
    }
    case vaInt64: {
        ReadValue();
        std::uint8_t b[8];
        Read(b, 8);
        std::uint64_t u = 0;
        for (int i = 7; i >= 0; --i) u = (u << 8) | b[i];
        return static_cast<Int64>(u);
    }
    // ValueTypeError throws, so control does not run off the end. NextValue has left the type byte
    // in place, as the skipping of faulty values requires.
    default: ValueTypeError(NextValue());
    }
}

// Reads every numeric type into the widest float; integers are accepted as well. The single and
// double forms are put together as integers first and then copied bit by bit, so no value
// conversion takes place on the way.
long double TReader::ReadFloat() {
    switch (NextValue()) {
    case vaExtended: { ReadValue(); std::uint8_t b[10]; Read(b, 10); return BytesToExtended(b); }
    case vaDouble:
    case vaDate: {
        ReadValue();
        std::uint8_t b[8];
        Read(b, 8);
        std::uint64_t u = 0;
        for (int i = 7; i >= 0; --i) u = (u << 8) | b[i];
        double d;
        std::memcpy(&d, &u, sizeof d);
        return d;
    }
    case vaSingle: {
        ReadValue();
        std::uint8_t b[4];
        Read(b, 4);
        std::uint32_t u = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        float f;
        std::memcpy(&f, &u, sizeof f);
        return f;
    }
    case vaCurrency: {
        ReadValue();
        std::uint8_t b[8];
        Read(b, 8);
        std::uint64_t u = 0;
        for (int i = 7; i >= 0; --i) u = (u << 8) | b[i];
        // Currency is stored as a whole number of ten-thousandths: 15000 is 1.5.
        return static_cast<long double>(static_cast<Int64>(u)) / 10000.0L;
    }
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: return static_cast<long double>(ReadInt64());
    default: ValueTypeError(NextValue());
    }
}

// The three narrower readers share ReadFloat, so each accepts any numeric type in the stream and
// not just its own.
float TReader::ReadSingle() { return static_cast<float>(ReadFloat()); }
double TReader::ReadCurrency() { return static_cast<double>(ReadFloat()); }
TDateTime TReader::ReadDate() { return static_cast<double>(ReadFloat()); }

// Count is in 16-bit units, not bytes. The vector is sized before anything is read, so the caller
// must have compared the count with the bytes left, as ReadString does.
AnsiString TReader::ReadWideChars(int Count) {
    std::vector<std::uint16_t> units(static_cast<std::size_t>(Count));
    for (auto& u : units) {
        std::uint8_t b[2];
        Read(b, 2);
        u = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    return Utf16ToAnsi(units);
}

AnsiString TReader::ReadString() {
    auto readLength = [this](Int64 unitSize) {
        std::uint8_t b[4];
        Read(b, 4);
        std::uint32_t n = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        // The claimed length is compared with the bytes really left before a buffer of that size
        // is created; a damaged length then ends in an error and not in a huge allocation. Wide
        // strings pass 2, because their length counts units of two bytes.
        if (static_cast<Int64>(n) * unitSize > BytesLeft()) InvalidStream();
        return static_cast<int>(n);
    };
    switch (NextValue()) {
    case vaString: ReadValue(); return ReadStr();
    case vaLString:
    case vaUTF8String: {
        // The type decides the decoding: vaUTF8String is converted from UTF-8, while vaLString
        // bytes are taken as they are.
        bool utf8 = ReadValue() == vaUTF8String;
        int n = readLength(1);
        std::string s(static_cast<std::size_t>(n), '\0');
        if (n) Read(s.data(), n);
        return utf8 ? AnsiString::FromUtf8(s) : AnsiString(std::move(s));
    }
    case vaWString: {
        ReadValue();
        int n = readLength(2);
        return ReadWideChars(n);
    }
    default: ValueTypeError(NextValue());
    }
}

// Counterpart of WriteIdent, which stores four words as bare type bytes; here they become words
// again, so callers see one kind of identifier. For any other type the byte is put back before the
// throw, so the value counts as untouched.
AnsiString TReader::ReadIdent() {
    switch (ReadValue()) {
    case vaIdent: return ReadStr();
    case vaFalse: return "False";
    case vaTrue: return "True";
    case vaNil: return "nil";
    case vaNull: return "Null";
    default: --FBufPos; throw EReadError("Invalid property value");
    }
}

bool TReader::ReadBoolean() {
    switch (NextValue()) {
    case vaTrue: ReadValue(); return true;
    case vaFalse: ReadValue(); return false;
    default: ValueTypeError(NextValue());
    }
}

// Characters are stored as strings of length one. A string of another length is refused only after
// it was consumed, so ReadDefinedProperty passes that error on and does not skip anything.
char TReader::ReadChar() {
    AnsiString s = ReadString();
    if (s.Length() != 1) throw EReadError("Invalid property value");
    return s.data()[0];
}

// Element names follow one another until an empty name. Each known name sets the bit of its
// ordinal, so names with the values 0 and 3 give 1 | 8 = 9. Ordinals of 64 and above have no bit
// and count as unknown.
std::uint64_t TReader::ReadSet(const TEnumInfo& Elements) {
    CheckValue(vaSet);
    std::uint64_t bits = 0;
    bool unknown = false;
    while (true) {
        AnsiString name = ReadStr();
        if (name.IsEmpty()) break;
        int v = Elements.Value(name);
        if (v < 0 || v >= 64)
            unknown = true;
        else
            bits |= std::uint64_t(1) << v;
    }
    // Raised after the whole set was read, so the caller may go on.
    if (unknown) throw EReadError("Invalid property value");
    return bits;
}

// Only tests the limit. The caller must raise FNesting itself with a TCounterGuard right
// afterwards; together they keep deeply nested input from exhausting the call stack.
void TReader::EnterNesting() {
    if (FNesting >= kMaxStreamNesting) throw EReadError("Stream nested too deeply");
}

// Moves past one complete value of any type without interpreting it, calling itself for lists and
// for the properties of collection items. It must start at the type byte; handlers of faulty
// values rely on the reader then standing at the next property.
void TReader::SkipValue() {
    EnterNesting();
    TCounterGuard guard(FNesting);
    auto skipBytes = [this](Int64 n) {
        // The whole length is checked before the first byte is skipped. The bytes then go through
        // a small scratch buffer, so a large block costs no memory.
        if (n < 0 || n > BytesLeft()) InvalidStream();
        std::uint8_t scratch[256];
        while (n > 0) {
            int k = static_cast<int>(std::min<Int64>(n, sizeof scratch));
            Read(scratch, k);
            n -= k;
        }
    };
    auto readLength = [this]() -> Int64 {
        std::uint8_t b[4];
        Read(b, 4);
        // The last byte is shifted as an unsigned number, which makes the whole expression
        // unsigned; lengths of 0x80000000 and above therefore do not turn negative.
        return static_cast<Int64>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
    };
    switch (ReadValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil: break;
    case vaList:
        while (!EndOfList()) SkipValue();
        ReadListEnd();
        break;
    case vaInt8: skipBytes(1); break;
    case vaInt16: skipBytes(2); break;
    case vaInt32:
    case vaSingle: skipBytes(4); break;
    case vaExtended: skipBytes(10); break;
    case vaInt64:
    case vaCurrency:
    case vaDate:
    case vaDouble: skipBytes(8); break;
    case vaString:
    case vaIdent: ReadStr(); break;
    case vaBinary:
    case vaLString:
    case vaUTF8String: skipBytes(readLength()); break;
    case vaWString: skipBytes(readLength() * 2); break;
    case vaSet:
        // The names of a set have no count in front; the empty name ends them.
        while (!ReadStr().IsEmpty()) {}
        break;
    case vaCollection:
        while (!EndOfList()) {
            TValueType t = NextValue();
            // An item may carry an order number before its property list. It has to be consumed
            // here just as ReadCollection does, or ReadListBegin would meet an integer.
            if (t == vaInt8 || t == vaInt16 || t == vaInt32) ReadInteger();
            ReadListBegin();
            while (!EndOfList()) {
                ReadStr();
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        break;
    }
}

// Asks the OnError handler whether to go on. Without a handler the answer is false, which makes
// PropertyError throw.
bool TReader::Error(const AnsiString& Message) {
    bool handled = false;
    if (OnError) OnError(this, Message, handled);
    return handled;
}

// Returns true when the handler accepted the error, and throws otherwise. It does not move in the
// stream: a caller that reports an error before reading the value must call SkipValue after a true
// result.
bool TReader::PropertyError(const AnsiString& Message) {
    if (Error(Message)) return true;
    throw EReadError(Message);
}

// The root's own methods come first, then the handler. IsError enters the handler as true; a
// handler that clears it without supplying code makes ReadPropValue leave the event unassigned
// without an error.
TMethodCode TReader::FindMethod(TComponent* ARoot, const AnsiString& AMethodName, bool& IsError) {
    IsError = true;
    TMethodCode code = nullptr;
    if (ARoot)
        if (const TMethodInfo* m = ARoot->ClassType()->FindMethod(AMethodName)) code = m->Code;
    if (!code && OnFindMethod) OnFindMethod(this, AMethodName, code, IsError);
    if (code) IsError = false;
    return code;
}

// The handler is asked first, then the field classes of the root's class, then the registered
// classes. A class that cannot create a component is treated like an unknown one.
TClass TReader::FindComponentClass(const AnsiString& ClassName) {
    TClass cls = nullptr;
    if (OnFindComponentClass) OnFindComponentClass(this, ClassName, cls);
    if (!cls && FRoot) cls = FRoot->ClassType()->FindFieldClass(ClassName);
    if (!cls) cls = GetClass(ClassName);
    if (!cls || !cls->CanCreateComponent()) throw EClassNotFound("Class " + ClassName + " not found");
    return cls;
}

// Called back from the DefineProperties of the instance being read, once for each extra property
// it offers. Offers other than FPropName are passed over, and FPropHandled lets just the first
// match read, since there is one value in the stream.
void TReader::DefineProperty(const AnsiString& Name, const TReaderProc& ReadData, const TWriterProc&, bool) {
    if (FPropHandled || !ReadData || !SameText(Name, FPropName)) return;
    FPropHandled = true;
    ReadData(this);
}

namespace {
// A block of bytes read in place, as a read-only memory stream.
class TBlockView : public TStream {
public:
    // Refers to the bytes without copying or owning them, so the memory must outlive the view. In
    // DefineBinaryProperty the view lives just as long as the ReadData call.
    TBlockView(const std::uint8_t* Data, Int64 Size) : FData(Data), FSize(Size) {}
    int Read(void* Buffer, int Count) override {
        if (Count <= 0 || FPosition >= FSize) return 0;
        const int n = static_cast<int>(std::min<Int64>(Count, FSize - FPosition));
        std::memcpy(Buffer, FData + FPosition, static_cast<std::size_t>(n));
        FPosition += n;
        return n;
    }
    int Write(const void*, int) override { throw EWriteError("Stream write error"); }
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override {
        const Int64 base = Origin == soBeginning ? 0 : Origin == soCurrent ? FPosition : FSize;
        // A position before the start is moved to 0. One past the end is allowed and makes Read
        // return 0.
        FPosition = std::max<Int64>(0, base + Offset);
        return FPosition;
    }
    Int64 Size() override { return FSize; }
    void SetSize(Int64) override { throw EWriteError("Stream write error"); }

private:
    const std::uint8_t* FData;
    Int64 FSize;
    Int64 FPosition = 0;
};
}  // namespace

void TReader::DefineBinaryProperty(const AnsiString& Name, const TStreamProc& ReadData, const TStreamProc&, bool) {
    if (FPropHandled || !ReadData || !SameText(Name, FPropName)) return;
    FPropHandled = true;
    // The property is already marked as handled, so the value has to be consumed here even when it
    // is no binary block; otherwise the reader would take it for the next property name.
    if (NextValue() != vaBinary) {
        if (PropertyError("Invalid property value")) SkipValue();
        return;
    }
    ReadValue();
    std::uint8_t b[4];
    Read(b, 4);
    Int64 n = static_cast<Int64>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
    if (n > BytesLeft()) InvalidStream();
    // From a stream in memory the block is read where it lies: a large
    // block (a chart's points) is not copied into fresh memory at every load.
    if (auto* memory = dynamic_cast<TCustomMemoryStream*>(FStream)) {
        // The reader's logical position is the block's offset in memory. With the stream at 4096
        // and 4000 bytes still buffered, the block starts at 96.
        const Int64 at = Position();
        TBlockView block(static_cast<const std::uint8_t*>(memory->Memory()) + at, n);
        // The buffered bytes are dropped before the stream is moved. Left in place, they would be
        // delivered after the block although they come from before its end. Moving first also
        // makes the result independent of how much of the block ReadData uses.
        FBufPos = FBufEnd = 0;
        FStream->SetPosition(at + n);   // the reader goes on after the block
        ReadData(&block);
        return;
    }
    TMemoryStream block;
    // For other streams the block is read whole before the callback sees it, so the reader stands
    // after the block however much of it ReadData uses.
    block.SetSize(n);
    if (n) Read(block.Memory(), static_cast<int>(n));
    block.SetPosition(0);
    ReadData(&block);
}

// Reads one name and its value. Whatever happens to the value, it must be consumed or an exception
// thrown, because the next name starts right after it.
void TReader::ReadProperty(TPersistent* AInstance) {
    AnsiString path = ReadStr();
    TPersistent* instance = AInstance;
    // "Font.Name": walk the sub-objects to the last part.
    AnsiString name = path;
    for (int dot = name.Pos("."); dot > 0 && instance; dot = name.Pos(".")) {
        // Positions count from 1. In "Font.Name" the dot is at 5, so the part is the 4 characters
        // from 1, "Font", and the rest is the 9 - 5 = 4 characters from 6, "Name".
        AnsiString part = name.SubString(1, dot - 1);
        name = name.SubString(dot + 1, name.Length() - dot);
        const TPropInfo* p = instance->ClassType()->FindProperty(part);
        // A part that is missing, is not an object property or holds no object ends the walk with
        // null, and the whole path is then reported as not existing.
        instance = (p && p->Kind == tkClass) ? dynamic_cast<TPersistent*>(p->GetObject(instance)) : nullptr;
    }
    if (!instance) {
        if (PropertyError("Property " + path + " does not exist")) SkipValue();
        return;
    }
    if (const TPropInfo* p = instance->ClassType()->FindProperty(name)) {
        // An enumeration is written by name: a number under that name is an
        // extra property of the same name (a series' style bits beside a
        // shape's published figure style).
        const TValueType t = NextValue();
        const bool number = t == vaInt8 || t == vaInt16 || t == vaInt32 || t == vaInt64;
        // If no extra property of that name takes the number, nothing has been consumed and the
        // published enumeration gets its turn below; ReadPropValue accepts ordinals too.
        if (p->Kind == tkEnumeration && number && ReadDefinedProperty(instance, name)) return;
        ReadPropValue(instance, p);
        return;
    }
    // Not published: maybe one of the instance's extra properties.
    if (!ReadDefinedProperty(instance, name) && PropertyError("Property " + path + " does not exist")) SkipValue();
}

// Offers the value to the instance's DefineProperties, which calls back into DefineProperty or
// DefineBinaryProperty. True means that the value was consumed, by a callback or by skipping.
// FPropName and FPropHandled are the hidden arguments of those callbacks.
bool TReader::ReadDefinedProperty(TPersistent* Instance, const AnsiString& Name) {
    AnsiString savedName = FPropName;
    bool savedHandled = FPropHandled;
    FPropName = Name;
    FPropHandled = false;
    const Int64 valueStart = Position();
    try {
        Instance->DefineProperties(this);
    } catch (const EReadError& e) {
        // The outer name and flag are restored before anything else is called, since a callback
        // may itself read properties and this method can be nested. Each way out has to do this,
        // or an outer property would look unhandled or carry the wrong name.
        FPropName = savedName;
        FPropHandled = savedHandled;
        // A value of the wrong type, refused before any of it was read, can
        // be skipped like any faulty value.
        if (Position() == valueStart && PropertyError(e.Message)) {
            SkipValue();
            return true;
        }
        throw;
    } catch (...) {
        FPropName = savedName;
        FPropHandled = savedHandled;
        throw;
    }
    const bool handled = FPropHandled;
    FPropName = savedName;
    FPropHandled = savedHandled;
    return handled;
}

// Checks the stream's type against the property's kind, consumes the value, then assigns it. This
// order matters: a setter that throws or an error the handler accepts leaves the reader at the
// next property. A value of the wrong type has not been read yet and is skipped instead.
void TReader::ReadPropValue(TPersistent* Instance, const TPropInfo* Prop) {
    const AnsiString badValue = "Invalid property value";
    auto skipWrongType = [&] {
        if (PropertyError(badValue)) SkipValue();
    };
    // Setters may refuse a value; the value has been read by then.
    auto apply = [&](const std::function<void()>& set) {
        // Reached after the value was read, so a read-only property is reported and left without
        // skipping.
        if (!Prop->IsWritable()) {
            PropertyError("Property " + Prop->Name + " is read-only");
            return;
        }
        try {
            set();
        } catch (const EReadError&) {
            // Errors of the stream itself pass unchanged. Other exceptions from a setter become
            // property errors, which the OnError handler may accept.
            throw;
        } catch (const Exception& e) {
            PropertyError("Error reading " + Prop->Name + ": " + e.Message);
        }
    };
    TValueType t = NextValue();
    bool isInt = t == vaInt8 || t == vaInt16 || t == vaInt32 || t == vaInt64;
    bool isFloat = isInt || t == vaExtended || t == vaSingle || t == vaCurrency || t == vaDate || t == vaDouble;
    bool isString = t == vaString || t == vaLString || t == vaWString || t == vaUTF8String;

    switch (Prop->Kind) {
    case tkInteger:
        if (isInt) {
            Int64 v = ReadInt64();
            // The upper limit is that of an unsigned 32-bit number, so properties holding such
            // values can be read: 4294967295 passes, 4294967296 is refused.
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::uint32_t>::max()) {
                PropertyError(badValue);
                return;
            }
            apply([&] { Prop->SetOrd(Instance, v); });
        } else if (t == vaIdent) {
            AnsiString ident = ReadIdent();
            int v = 0;
            if (Prop->Idents && Prop->Idents->IdentToInt(ident, v))
                apply([&] { Prop->SetOrd(Instance, v); });
            else
                PropertyError(badValue);
        } else {
            skipWrongType();
        }
        return;
    case tkInt64:
        if (isInt) {
            Int64 v = ReadInt64();
            apply([&] { Prop->SetOrd(Instance, v); });
        } else {
            skipWrongType();
        }
        return;
    case tkEnumeration:
        if (t == vaIdent) {
            int v = Prop->EnumType->Value(ReadIdent());
            if (v < 0)
                PropertyError(badValue);
            else
                apply([&] { Prop->SetOrd(Instance, v); });
        } else if (isInt) {
            Int64 v = ReadInt64();
            // Ordinals are limited to the enumeration's range; WriteProperty writes a number when
            // a value has no name.
            if (v < 0 || v >= Prop->EnumType->Count())
                PropertyError(badValue);
            else
                apply([&] { Prop->SetOrd(Instance, v); });
        } else {
            skipWrongType();
        }
        return;
    case tkBool:
        if (t == vaTrue || t == vaFalse) {
            bool v = ReadBoolean();
            apply([&] { Prop->SetOrd(Instance, v ? 1 : 0); });
        } else {
            skipWrongType();
        }
        return;
    case tkSet:
        if (t == vaSet) {
            std::uint64_t bits = 0;
            try {
                bits = ReadSet(*Prop->EnumType);
            } catch (const EReadError&) {
                // One unknown name makes the whole set fail. The elements that were recognised are
                // not assigned, and the property keeps what it had.
                PropertyError(badValue);   // the set was read whole
                return;
            }
            apply([&] { Prop->SetOrd(Instance, static_cast<Int64>(bits)); });
        } else {
            skipWrongType();
        }
        return;
    case tkFloat:
        if (isFloat) {
            long double v = ReadFloat();
            apply([&] { Prop->SetFloat(Instance, v); });
        } else {
            skipWrongType();
        }
        return;
    case tkString:
        if (isString) {
            AnsiString v = ReadString();
            apply([&] { Prop->SetStr(Instance, v); });
        } else {
            skipWrongType();
        }
        return;
    case tkClass: {
        // Only collections arrive as one value of this kind. Other sub-objects are written as
        // separate properties with dotted names, which ReadProperty resolves before it gets here.
        auto* collection = dynamic_cast<TCollection*>(Prop->GetObject(Instance));
        if (t == vaCollection && collection) {
            ReadCollection(collection);
        } else if (t == vaNil) {
            ReadValue();   // an empty sub-object: keep ours
        } else {
            skipWrongType();
        }
        return;
    }
    case tkComponent:
        if (t == vaNil) {
            ReadValue();
            apply([&] { Prop->SetObject(Instance, nullptr); });
        } else if (t == vaIdent) {
            AnsiString name = ReadIdent();
            // The check is made now because the assignment in DoFixups does not go through apply,
            // which holds the other test for read-only properties.
            if (!Prop->IsWritable()) {
                PropertyError("Property " + Prop->Name + " is read-only");
                return;
            }
            // The component referred to may come later in the stream, so only its name is kept.
            // FCurrentComponent is stored beside the instance because the instance may be a
            // sub-object such as a collection item, while the watch reports components.
            FFixups.push_back(TFixup{FCurrentComponent, Instance, Prop, name});
        } else {
            skipWrongType();
        }
        return;
    case tkMethod:
        if (t == vaNil) {
            ReadValue();
            apply([&] { Prop->SetMethod(Instance, TMethod{}); });
        } else if (t == vaIdent || isString) {
            AnsiString name = t == vaIdent ? ReadIdent() : ReadString();
            bool error = true;
            TMethodCode code = FindMethod(FRoot, name, error);
            if (!code) {
                if (error && !Error("Method '" + name + "' not found"))
                    throw EMethodNotFound("Method '" + name + "' not found");
                return;   // left unassigned
            }
            // The signature can be compared only when the root's class describes the method. Code
            // supplied by the OnFindMethod handler may have no description and is then bound
            // without this comparison.
            const TMethodInfo* info = FRoot ? FRoot->ClassType()->FindMethod(code) : nullptr;
            if (info && info->Type != Prop->MethodType) {
                PropertyError("Method '" + name + "' does not fit " + Prop->Name);
                return;
            }
            // A handler is bound to the root as its object, which is also the one binding that
            // WriteProperty can put into words again.
            apply([&] { Prop->SetMethod(Instance, TMethod{FRoot, code}); });
        } else {
            skipWrongType();
        }
        return;
    default: skipWrongType(); return;
    }
}

// Replaces the collection's items by those in the stream. BeginUpdate and EndUpdate have to stay
// paired on the way out through an exception as well, hence the catch block.
void TReader::ReadCollection(TCollection* Collection) {
    CheckValue(vaCollection);
    EnterNesting();
    TCounterGuard guard(FNesting);
    Collection->BeginUpdate();
    try {
        // The stream lists the items the collection has afterwards.
        Collection->Clear();
        while (!EndOfList()) {
            TValueType t = NextValue();
            if (t == vaInt8 || t == vaInt16 || t == vaInt32) ReadInteger();   // order, kept for inherited forms
            TCollectionItem* item = Collection->Add();
            ReadListBegin();
            while (!EndOfList()) ReadProperty(item);
            ReadListEnd();
        }
        ReadListEnd();
    } catch (...) {
        Collection->EndUpdate();
        throw;
    }
    Collection->EndUpdate();
}

// Called with the reader just after a component's name: first the property list, then the child
// list, both closed by an end marker. FParent and FOwner describe where children go, so they are
// set for the second list and restored afterwards for the siblings of Instance.
void TReader::ReadData(TComponent* Instance) {
    while (!EndOfList()) ReadProperty(Instance);
    ReadListEnd();
    TComponent* oldParent = FParent;
    TComponent* oldOwner = FOwner;
    FParent = Instance->GetChildParent();
    FOwner = Instance->GetChildOwner();
    // A component that names no owner for its children leaves them to the root, under which
    // references also look them up.
    if (!FOwner) FOwner = FRoot;
    try {
        while (!EndOfList()) ReadComponent(nullptr);
        ReadListEnd();
    } catch (...) {
        FParent = oldParent;
        FOwner = oldOwner;
        throw;
    }
    FParent = oldParent;
    FOwner = oldOwner;
}

namespace {

// Finds a component named in a reference: "Owner" is the root, "Name" a
// component of the root (or the root itself), "A.B" component B of A.
TComponent* ResolveReference(TComponent* root, const AnsiString& path) {
    // Example: with a root named Main, "Main.Edit1" finds no component Main, takes the root
    // itself, then looks for Edit1 in it. A component of the root that has the first name is
    // preferred to the root.
    if (!root) return nullptr;
    if (SameText(path, "Owner")) return root;
    TComponent* current = nullptr;
    AnsiString rest = path;
    while (!rest.IsEmpty()) {
        int dot = rest.Pos(".");
        AnsiString part = dot > 0 ? rest.SubString(1, dot - 1) : rest;
        rest = dot > 0 ? rest.SubString(dot + 1, rest.Length() - dot) : AnsiString();
        if (!current) {
            current = root->FindComponent(part);
            if (!current && SameText(root->Name(), part)) current = root;
        } else {
            current = current->FindComponent(part);
        }
        if (!current) return nullptr;
    }
    return current;
}

}  // namespace

// Binds the references collected while reading, which needs the whole tree to exist. The values
// are long consumed, so after an accepted error the loop just goes on with the next one.
void TReader::DoFixups() {
    // Handlers may read more streams; take the list first.
    std::vector<TFixup> fixups;
    fixups.swap(FFixups);
    for (const TFixup& f : fixups) {
        TComponent* target = ResolveReference(FRoot, f.Name);
        if (!target) {
            PropertyError("Unresolved reference to " + f.Name + " in " + f.Prop->Name);
            continue;
        }
        // A component of the right name but of the wrong class is refused here, before the setter
        // would receive it.
        if (f.Prop->PropClass() && !target->InheritsFrom(f.Prop->PropClass())) {
            PropertyError("Invalid property value");
            continue;
        }
        try {
            f.Prop->SetObject(f.Target, target);
        } catch (const EReadError&) {
            throw;
        } catch (const Exception& e) {
            PropertyError("Error reading " + f.Prop->Name + ": " + e.Message);
        }
    }
}

// Must be matched by one EndTopLevel. The watch has to exist before any component is created or
// started, because ReadComponent and StartComponent use FWatch without testing it.
void TReader::BeginTopLevel() {
    ++GReadsRunning;
    // While reading, a component freed by anyone leaves the reader's lists.
    FWatch = new TLoadWatch([this](TComponent* gone) {
        FLoaded.erase(std::remove(FLoaded.begin(), FLoaded.end(), gone), FLoaded.end());
        FCreated.erase(std::remove(FCreated.begin(), FCreated.end(), gone), FCreated.end());
        // Compared by the component that holds the property, not by the target object: that may be
        // a sub-object which disappears together with its component.
        FFixups.erase(std::remove_if(FFixups.begin(), FFixups.end(),
                                     [gone](const TFixup& f) { return f.Instance == gone; }),
                      FFixups.end());
    });
}

// Finishes a top-level read. On success it binds references, then calls Loaded in the order in
// which the components were started; on failure it undoes the read. Both paths end by lowering the
// thread's count and removing the watch.
void TReader::EndTopLevel(bool Success) {
    if (Success) {
        try {
            DoFixups();
            // From here on the created components are kept, even if a Loaded call throws. Before
            // this point, an error in the fixups still deletes them.
            FCreated.clear();
            while (!FLoaded.empty()) {
                // The component leaves the list before its Loaded runs. A handler may free
                // components, and the watch then erases from this same vector, so no iterator
                // could be held across the call.
                TComponent* c = FLoaded.front();
                FLoaded.erase(FLoaded.begin());
                c->Loaded();
                c->SetComponentStateFlag(csLoading, false);
            }
        } catch (...) {
            // The failure path does the final clean-up itself and the rethrow leaves this call
            // before it is reached again, so the count is lowered just once.
            EndTopLevel(false);
            throw;
        }
    } else {
        // Nothing half-read stays behind: what this read created goes again.
        FFixups.clear();
        // Deletes the newest first, so children go before the components created earlier to hold
        // them. Each entry is taken off the list before the delete, because the watch edits the
        // list when a component goes.
        while (!FCreated.empty()) {
            TComponent* c = FCreated.back();
            FCreated.pop_back();
            delete c;
        }
        // What remains existed before the read or had passed the fixups. It stays alive, but must
        // not keep saying that it is still being loaded.
        for (TComponent* c : FLoaded) {
            c->SetComponentStateFlag(csReading, false);
            c->SetComponentStateFlag(csLoading, false);
        }
        FLoaded.clear();
    }
    if (FWatch) --GReadsRunning;
    delete FWatch;
    FWatch = nullptr;
}

// Reads one component with all its children and returns it. Called from ReadData it is nested and
// leaves fixups, Loaded and clean-up to the outermost call; called on its own it does these
// itself. The level is tested before the guard raises it.
TComponent* TReader::ReadComponent(TComponent* Component) {
    bool topLevel = FTopLevel == 0;
    TCounterGuard level(FTopLevel);
    EnterNesting();
    TCounterGuard nesting(FNesting);
    if (topLevel) BeginTopLevel();

    TComponent* result = Component;
    try {
        TFilerFlags flags;
        int position = 0;
        ReadPrefix(flags, position);
        AnsiString className = ReadStr();
        AnsiString name = ReadStr();
        if (!result) {
            if (flags.Contains(ffInherited) || flags.Contains(ffInline)) {
                // An inherited or inline component is not created: it must already exist under the
                // current owner, and the stream only changes its properties.
                result = FOwner ? FOwner->FindComponent(name) : nullptr;
                if (!result) throw EReadError("Ancestor for '" + name + "' not found");
            } else {
                TClass cls = FindComponentClass(className);
                result = cls->CreateComponent(FOwner);
                // Both registrations follow creation directly. The list lets a failed read delete
                // the component, and the notification removes it from that list if a handler frees
                // it first.
                FWatch->FreeNotification(result);
                FCreated.push_back(result);
            }
        }
        StartComponent(result, name);
        // The parent is set before the properties are read, so setters already find the component
        // in its place. The order among the siblings follows after its state was read.
        if (result->HasParent() && FParent) result->SetParentComponent(FParent);
        ReadComponentState(result);
        if (flags.Contains(ffChildPos) && FParent) FParent->SetChildOrder(result, position);
    } catch (...) {
        // Nested calls only pass the exception on. Cleaning up at an inner level would delete
        // components that the outer levels are still using.
        if (topLevel) EndTopLevel(false);
        throw;
    }
    if (topLevel) EndTopLevel(true);
    return result;
}

// Marks the component as loading and reading, and puts it on the list for Loaded before its
// properties are read. Must come before ReadComponentState, which clears csReading; csLoading
// lasts until the Loaded call is over.
void TReader::StartComponent(TComponent* Instance, AnsiString Name) {
    Instance->SetComponentStateFlag(csLoading, true);
    Instance->SetComponentStateFlag(csReading, true);
    FWatch->FreeNotification(Instance);
    // A component can turn up twice in one stream, found again as an inherited one; it is listed
    // once so that Loaded is called once.
    if (std::find(FLoaded.begin(), FLoaded.end(), Instance) == FLoaded.end()) FLoaded.push_back(Instance);
    if (OnSetName) OnSetName(this, Instance, Name);
    if (Instance->Name() != Name) Instance->SetName(Name);
}

// Makes Instance the holder recorded in fixups while its state is read. The previous holder is
// restored on both ways out, because this runs again for each child.
void TReader::ReadComponentState(TComponent* Instance) {
    TComponent* outer = FCurrentComponent;
    FCurrentComponent = Instance;
    try {
        Instance->ReadState(this);
    } catch (...) {
        FCurrentComponent = outer;
        throw;
    }
    FCurrentComponent = outer;
    Instance->SetComponentStateFlag(csReading, false);
}

// Reads a complete form with its signature, into Root or, when Root is null, into a new component
// without an owner. The signature is tested before anything is set up, so a wrong one leaves
// nothing to undo. Raising FTopLevel makes the ReadComponent calls for the children nested ones.
TComponent* TReader::ReadRootComponent(TComponent* Root) {
    ReadSignature();
    TCounterGuard level(FTopLevel);
    BeginTopLevel();
    TComponent* result = Root;
    try {
        TFilerFlags flags;
        int position = 0;
        ReadPrefix(flags, position);
        AnsiString className = ReadStr();
        AnsiString name = ReadStr();
        if (!result) {
            TClass cls = nullptr;
            if (OnFindComponentClass) OnFindComponentClass(this, className, cls);
            if (!cls) cls = FindClass(className);
            result = cls->CreateComponent(nullptr);
            FWatch->FreeNotification(result);
            FCreated.push_back(result);
        }
        // The root has to be known before its properties are read, since handlers, references and
        // field classes are looked up in it.
        SetRoot(result);
        // The root takes the stream's name, made unique among its siblings.
        AnsiString unique = name;
        if (TComponent* owner = result->Owner(); owner && !name.IsEmpty()) {
            // Tries the name itself first and then adds numbers: with Form1 and Form1_1 taken, the
            // root becomes Form1_2. Finding the root itself under a name counts as free.
            for (int i = 1;; ++i) {
                TComponent* other = owner->FindComponent(unique);
                if (!other || other == result) break;
                unique = name + "_" + IntToStr(i);
            }
        }
        StartComponent(result, unique);
        ReadComponentState(result);
    } catch (...) {
        EndTopLevel(false);
        throw;
    }
    EndTopLevel(true);
    return result;
}

// ---------------------------------------------------------------------------
KW_IMPLEMENT_CLASS(TWriter)
void TWriter::DescribeClass(TClassBuilder<TWriter>&) {}

TWriter::TWriter(TStream* Stream, int BufSize) : TFiler(Stream, BufSize) {}

// Writes what is still buffered but swallows a failure, as a destructor must not throw.
TWriter::~TWriter() {
    try {
        FlushBuffer();
    } catch (...) {
        // Callers that need write failures call FlushBuffer (WriteRootComponent does).
    }
}

// Copies into the buffer and flushes when it is full, so Count may be larger than the buffer. Data
// can therefore reach the stream at any call, and the last part only with FlushBuffer.
void TWriter::Write(const void* Buffer, int Count) {
    auto* in = static_cast<const std::uint8_t*>(Buffer);
    int size = static_cast<int>(FBuffer.size());
    while (Count > 0) {
        if (FBufPos == size) FlushBuffer();
        int n = std::min(Count, size - FBufPos);
        std::memcpy(FBuffer.data() + FBufPos, in, static_cast<std::size_t>(n));
        FBufPos += n;
        in += n;
        Count -= n;
    }
}

void TWriter::FlushBuffer() {
    if (FBufPos == 0) return;
    int n = FBufPos;
    // The buffer is marked empty before the write. If the write throws, the destructor's flush
    // finds nothing and does not send the same bytes again.
    FBufPos = 0;
    FStream->WriteBuffer(FBuffer.data(), n);
}

Int64 TWriter::Position() { return FStream->Position() + FBufPos; }

void TWriter::WriteValue(TValueType Value) {
    auto b = static_cast<std::uint8_t>(Value);
    Write(&b, 1);
}

void TWriter::WriteListBegin() { WriteValue(vaList); }
void TWriter::WriteListEnd() { WriteValue(vaNull); }

namespace {
// Writes the low byte first on every machine: 0x1234 gives 34 12. U has to be unsigned, so callers
// cast; for negative numbers the cast keeps the two's complement bits that ReadInt64 expects.
template <class U>
void PutLE(TWriter& w, U v) {
    std::uint8_t b[sizeof(U)];
    for (std::size_t i = 0; i < sizeof(U); ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
    w.Write(b, sizeof(U));
}
}  // namespace

// Picks the narrowest type that holds the value. 100 takes vaInt8, while 200 is above 127 and
// becomes vaInt16 with the bytes C8 00. The property's own type does not matter, as the reader
// accepts each width.
void TWriter::WriteInteger(Int64 Value) {
    if (Value >= -128 && Value <= 127) {
        WriteValue(vaInt8);
        PutLE(*this, static_cast<std::uint8_t>(Value));
    } else if (Value >= -32768 && Value <= 32767) {
        WriteValue(vaInt16);
        PutLE(*this, static_cast<std::uint16_t>(Value));
    } else if (Value >= std::numeric_limits<std::int32_t>::min() && Value <= std::numeric_limits<std::int32_t>::max()) {
        WriteValue(vaInt32);
        PutLE(*this, static_cast<std::uint32_t>(Value));
    } else {
        WriteValue(vaInt64);
        PutLE(*this, static_cast<std::uint64_t>(Value));
    }
}

void TWriter::WriteFloat(long double Value) {
    WriteValue(vaExtended);
    std::uint8_t b[10];
    ExtendedToBytes(Value, b);
    Write(b, 10);
}

void TWriter::WriteDouble(double Value) {
    WriteValue(vaDouble);
    std::uint64_t u;
    std::memcpy(&u, &Value, sizeof u);
    PutLE(*this, u);
}

void TWriter::WriteSingle(float Value) {
    WriteValue(vaSingle);
    std::uint32_t u;
    std::memcpy(&u, &Value, sizeof u);
    PutLE(*this, u);
}

// Scaled to ten-thousandths and rounded to the nearest: 1.5 is stored as 15000. ReadFloat divides
// by the same factor.
void TWriter::WriteCurrency(double Value) {
    WriteValue(vaCurrency);
    PutLE(*this, static_cast<std::uint64_t>(std::llround(Value * 10000.0)));
}

void TWriter::WriteDate(TDateTime Value) {
    WriteValue(vaDate);
    std::uint64_t u;
    std::memcpy(&u, &Value, sizeof u);
    PutLE(*this, u);
}

// The length has to fit into one byte. A longer name is refused, because cutting it would make the
// stream refer to something else.
void TWriter::WriteStr(const AnsiString& Value) {
    if (Value.Length() > 255) throw EWriteError("Name too long for the stream: " + Value.SubString(1, 64));
    auto len = static_cast<std::uint8_t>(Value.Length());
    Write(&len, 1);
    Write(Value.data(), Value.Length());
}

// Up to 255 bytes go out in the short form with a one-byte length, longer strings with a four-byte
// length. ReadString tells them apart by the type byte.
void TWriter::WriteString(const AnsiString& Value) {
    if (Value.Length() <= 255) {
        WriteValue(vaString);
        WriteStr(Value);
    } else {
        WriteValue(vaLString);
        PutLE(*this, static_cast<std::uint32_t>(Value.Length()));
        Write(Value.data(), Value.Length());
    }
}

void TWriter::WriteWideString(const AnsiString& Value) {
    std::vector<std::uint16_t> units = AnsiToUtf16(Value);
    WriteValue(vaWString);
    // The number written counts 16-bit units and not bytes, which is what ReadString expects for
    // vaWString.
    PutLE(*this, static_cast<std::uint32_t>(units.size()));
    for (std::uint16_t u : units) PutLE(*this, u);
}

void TWriter::WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }

void TWriter::WriteChar(char Value) { WriteString(AnsiString(Value)); }

// Four words have types of their own and are stored as a single byte, in whatever case they were
// given; ReadIdent returns them in one fixed spelling. Other identifiers are written with their
// text.
void TWriter::WriteIdent(const AnsiString& Ident) {
    if (SameText(Ident, "False"))
        WriteValue(vaFalse);
    else if (SameText(Ident, "True"))
        WriteValue(vaTrue);
    else if (SameText(Ident, "nil"))
        WriteValue(vaNil);
    else if (SameText(Ident, "Null"))
        WriteValue(vaNull);
    else {
        WriteValue(vaIdent);
        WriteStr(Ident);
    }
}

// Writes the names of the set bits, closed by an empty name in place of a count. Bits without an
// element in the enumeration are left out.
void TWriter::WriteSet(const TEnumInfo& Elements, std::uint64_t Bits) {
    WriteValue(vaSet);
    for (int i = 0; i < Elements.Count() && i < 64; ++i)
        if (Bits & (std::uint64_t(1) << i)) WriteStr(Elements.Name(i));
    WriteStr(AnsiString());
}

void TWriter::WriteBinary(const void* Data, int Count) {
    WriteValue(vaBinary);
    PutLE(*this, static_cast<std::uint32_t>(Count));
    Write(Data, Count);
}

// Each item is a property list of its own between list markers, without an order number. A null
// collection is written like an empty one.
void TWriter::WriteCollection(TCollection* Value) {
    WriteValue(vaCollection);
    if (Value) {
        // Read back, the items replace the collection's: each is written in
        // full, against no ancestor.
        TPersistent* savedAncestor = FAncestor;
        FAncestor = nullptr;
        for (int i = 0; i < Value->Count(); ++i) {
            WriteListBegin();
            AnsiString saved = FPropPath;
            // Property names start anew inside an item. With the path of the surrounding
            // sub-object in front, ReadProperty would look for that path in the item.
            FPropPath = AnsiString();
            try {
                WriteProperties(Value->Items(i));
            } catch (...) {
                FPropPath = saved;
                FAncestor = savedAncestor;
                throw;
            }
            FPropPath = saved;
            WriteListEnd();
        }
        FAncestor = savedAncestor;
    }
    WriteListEnd();
}

void TWriter::WriteSignature() { Write("TPF0", 4); }

// Without flags nothing is written at all; the reader recognises the missing prefix because the
// next byte is the class name's length. The position is written only if ffChildPos is set.
void TWriter::WritePrefix(TFilerFlags Flags, int AChildPos) {
    if (Flags.Empty()) return;
    auto b = static_cast<std::uint8_t>(0xF0 | (Flags.Bits() & 0x0F));
    Write(&b, 1);
    if (Flags.Contains(ffChildPos)) WriteInteger(AChildPos);
}

void TWriter::WriteRootComponent(TComponent* Root) { WriteDescendent(Root, nullptr); }

// Writes Root as a difference from AAncestor, or in full when that is null. The flush at the end
// belongs to the call: a failing write is thrown here, whereas the destructor would hide it.
void TWriter::WriteDescendent(TComponent* Root, TComponent* AAncestor) {
    SetRoot(Root);
    SetAncestor(AAncestor);
    FRootAncestor = AAncestor;
    WriteSignature();
    WriteComponent(Root);
    FlushBuffer();
}

void TWriter::WriteComponent(TComponent* Component) {
    // Remembers whether the flag was already set, so that a nested write of the same component
    // does not clear it for the outer one.
    bool wasWriting = Component->ComponentState().Contains(csWriting);
    Component->SetComponentStateFlag(csWriting, true);
    try {
        // A component the ancestor holds too is read back into that one.
        TFilerFlags flags;
        // FAncestor is the counterpart of this component, chosen by WriteDescendent or WriteData.
        // If there is one, the flag tells the reader to look the component up by name and not to
        // create another.
        if (dynamic_cast<TComponent*>(FAncestor)) flags << ffInherited;
        WritePrefix(flags, 0);
        WriteStr(Component->ClassName());
        WriteStr(Component->Name());
        Component->WriteState(this);
    } catch (...) {
        if (!wasWriting) Component->SetComponentStateFlag(csWriting, false);
        throw;
    }
    if (!wasWriting) Component->SetComponentStateFlag(csWriting, false);
}

// Writes the two lists that TReader::ReadData expects. The second end marker is needed even when
// children are left out, as the reader looks for both lists in any case.
void TWriter::WriteData(TComponent* Instance) {
    WriteProperties(Instance);
    WriteListEnd();
    if (!IgnoreChildren) {
        // Each child is written against the ancestor's component of its name
        // (they belong to the ancestor root), or against none.
        auto* ancestor = dynamic_cast<TComponent*>(FAncestor);
        // For the root, its ancestor is the place to look up the counterparts of the children.
        // Further down FAncestor is itself a component of the ancestor root, so its owner is
        // asked.
        TComponent* ancestorRoot = ancestor && Instance != FRoot ? ancestor->Owner() : ancestor;
        Instance->GetChildren(
            [this, ancestorRoot](TComponent* child) {
                TPersistent* saved = FAncestor;
                FAncestor = ancestorRoot ? ancestorRoot->FindComponent(child->Name()) : nullptr;
                try {
                    WriteComponent(child);
                } catch (...) {
                    FAncestor = saved;
                    throw;
                }
                FAncestor = saved;
            },
            FRoot);
    }
    WriteListEnd();
}

// Published properties come first, then the extra ones: DefineProperties calls back into this
// writer's DefineProperty and DefineBinaryProperty.
void TWriter::WriteProperties(TPersistent* Instance) {
    for (const TPropInfo* p : Instance->ClassType()->Properties())
        if (p->IsStored(Instance)) WriteProperty(Instance, p);
    Instance->DefineProperties(this);
}

// The path is empty at the top level and ends with a dot inside a sub-object, so "Font." and
// "Name" give "Font.Name". WriteStr limits the whole path to 255 bytes.
void TWriter::WritePropName(const AnsiString& Name) { WriteStr(FPropPath + Name); }

namespace {
// The name a reference to Component has in a stream written from Root:
// "Owner", its own name, or its owner's and its own; empty when it has none.
AnsiString ReferenceNameFrom(TComponent* Component, const TComponent* Root) {
    // The names must be ones that ResolveReference can follow from the root. Edit1 owned by the
    // root gives "Edit1"; owned by another component Frame1 it gives "Frame1.Edit1".
    if (!Component) return AnsiString();
    if (Component == Root) return "Owner";
    if (Component->Name().IsEmpty()) return AnsiString();
    if (Component->Owner() == Root) return Component->Name();
    TComponent* owner = Component->Owner();
    if (owner && !owner->Name().IsEmpty()) return owner->Name() + "." + Component->Name();
    return AnsiString();
}
}  // namespace

AnsiString TWriter::ReferenceName(TComponent* Component) const { return ReferenceNameFrom(Component, FLookupRoot); }

// Finds the ancestor's property by name, because the ancestor may be of another class. A property
// of the same name but another kind cannot be compared, so it counts as missing.
const TPropInfo* TWriter::AncestorProp(const TPropInfo* Prop) const {
    if (!FAncestor) return nullptr;
    const TPropInfo* p = FAncestor->ClassType()->FindProperty(Prop->Name);
    return p && p->Kind == Prop->Kind ? p : nullptr;
}

// The name the ancestor's reference would have in the descendant's stream.
AnsiString TWriter::AncestorReferenceName(TComponent* Component) const {
    return ReferenceNameFrom(Component, FRootAncestor);
}

// Writes the sub-object's properties under its dotted prefix. The old prefix comes back on both
// ways out, or the properties that follow would be written under the wrong path.
void TWriter::WriteSubProperties(TPersistent* Instance, const AnsiString& Prefix) {
    // A prefix this long means a sub-object refers back to its holder.
    if (Prefix.Length() > 255) throw EWriteError("Sub-objects nested too deeply: " + Prefix.SubString(1, 64));
    AnsiString saved = FPropPath;
    FPropPath = Prefix;
    try {
        WriteProperties(Instance);
    } catch (...) {
        FPropPath = saved;
        throw;
    }
    FPropPath = saved;
}

void TWriter::WriteProperty(TPersistent* Instance, const TPropInfo* Prop) {
    // Written against an ancestor, a value is written when it differs from
    // the ancestor's, its default and an empty value included.
    const TPropInfo* ancestor = AncestorProp(Prop);
    switch (Prop->Kind) {
    case tkInteger:
    case tkInt64:
    case tkEnumeration:
    case tkBool:
    case tkSet: {
        // With an ancestor only the difference from it decides; the default is not looked at. A
        // value that went back to its default must be written then, or reading would keep the
        // ancestor's value.
        if (ancestor ? Prop->GetOrd(Instance) == ancestor->GetOrd(FAncestor) : Prop->IsDefaultValue(Instance)) return;
        Int64 v = Prop->GetOrd(Instance);
        WritePropName(Prop->Name);
        AnsiString ident;
        // Names are preferred to numbers. An enumeration value without a name, or an integer that
        // has no identifier, is written as a number, and ReadPropValue accepts both.
        if (Prop->Kind == tkBool)
            WriteBoolean(v != 0);
        else if (Prop->Kind == tkSet)
            WriteSet(*Prop->EnumType, static_cast<std::uint64_t>(v));
        else if (Prop->Kind == tkEnumeration && !(ident = Prop->EnumType->Name(static_cast<int>(v))).IsEmpty())
            WriteIdent(ident);
        else if (Prop->Kind == tkInteger && Prop->Idents && Prop->Idents->IntToIdent(static_cast<int>(v), ident))
            WriteIdent(ident);
        else
            WriteInteger(v);
        return;
    }
    case tkFloat: {
        // The comparison is exact, with no tolerance: the smallest difference from the ancestor is
        // written.
        if (ancestor ? Prop->GetFloat(Instance) == ancestor->GetFloat(FAncestor) : Prop->IsDefaultValue(Instance)) return;
        long double v = Prop->GetFloat(Instance);
        WritePropName(Prop->Name);
        switch (Prop->FloatType) {
        case ftSingle: WriteSingle(static_cast<float>(v)); break;
        case ftCurrency: WriteCurrency(static_cast<double>(v)); break;
        case ftDate: WriteDate(static_cast<double>(v)); break;
        default: WriteFloat(v); break;
        }
        return;
    }
    case tkString: {
        AnsiString v = Prop->GetStr(Instance);
        // Without an ancestor an empty string is left out. Against one, an empty string is written
        // when the ancestor's is not empty.
        if (ancestor ? v == ancestor->GetStr(FAncestor) : v.IsEmpty()) return;
        WritePropName(Prop->Name);
        WriteString(v);
        return;
    }
    case tkMethod: {
        TMethod m = Prop->GetMethod(Instance);
        // Only handlers of the root can be named and bound again.
        const TMethodInfo* info =
            m.Code && m.Data && m.Data == FLookupRoot ? m.Data->ClassType()->FindMethod(m.Code) : nullptr;
        if (ancestor) {
            // Handlers are compared by name and not by address, since the two roots are different
            // objects and possibly of different classes. A handler that belongs to another object
            // than its root counts as none.
            const TMethod a = ancestor->GetMethod(FAncestor);
            const TMethodInfo* aInfo = a.Code && a.Data && a.Data == FRootAncestor ? a.Data->ClassType()->FindMethod(a.Code) : nullptr;
            if ((info ? info->Name : AnsiString()) == (aInfo ? aInfo->Name : AnsiString())) return;
            // The ancestor has a handler and this instance has none that can be named, so nil is
            // written; left out, the ancestor's handler would remain after reading.
            if (!info) {
                WritePropName(Prop->Name);
                WriteValue(vaNil);
                return;
            }
        }
        if (!info) return;
        WritePropName(Prop->Name);
        WriteIdent(info->Name);
        return;
    }
    case tkComponent: {
        auto* c = dynamic_cast<TComponent*>(Prop->GetObject(Instance));
        AnsiString name = c ? ReferenceName(c) : AnsiString();
        if (ancestor) {
            // Both references are expressed as names within their own roots. Edit1 here and Edit1
            // in the ancestor are two objects but the same reference, and nothing is written.
            if (name == AncestorReferenceName(dynamic_cast<TComponent*>(ancestor->GetObject(FAncestor)))) return;
            if (name.IsEmpty()) {
                WritePropName(Prop->Name);
                WriteValue(vaNil);
                return;
            }
        }
        if (name.IsEmpty()) return;
        WritePropName(Prop->Name);
        WriteIdent(name);
        return;
    }
    case tkClass: {
        TObject* o = Prop->GetObject(Instance);
        if (auto* collection = dynamic_cast<TCollection*>(o)) {
            // An emptied collection is written against an ancestor that has
            // items: read back, it empties theirs.
            auto* ancestorItems = ancestor ? dynamic_cast<TCollection*>(ancestor->GetObject(FAncestor)) : nullptr;
            // An empty collection is left out unless the ancestor's has items.
            if (collection->Count() == 0 && (!ancestorItems || ancestorItems->Count() == 0)) return;
            WritePropName(Prop->Name);
            WriteCollection(collection);
        } else if (auto* sub = dynamic_cast<TPersistent*>(o); sub && !dynamic_cast<TComponent*>(o)) {
            // The sub-object is written against the ancestor's sub-object of
            // the same property, so that what equals it is left out.
            TPersistent* saved = FAncestor;
            TPersistent* ancestorSub = nullptr;
            if (FAncestor)
                if (const TPropInfo* p = FAncestor->ClassType()->FindProperty(Prop->Name); p && p->Kind == tkClass)
                    ancestorSub = dynamic_cast<TPersistent*>(p->GetObject(FAncestor));
            // The ancestor changes together with the instance for the nested write and is restored
            // afterwards. It may be null, in which case the sub-object is written against its
            // defaults.
            FAncestor = ancestorSub;
            try {
                WriteSubProperties(sub, FPropPath + Prop->Name + ".");
            } catch (...) {
                FAncestor = saved;
                throw;
            }
            FAncestor = saved;
        }
        return;
    }
    default: return;
    }
}

// Counterpart of the reader's method: the instance offers each extra property, and the writer
// takes it when HasData is true. The callback must write exactly one value after the name.
void TWriter::DefineProperty(const AnsiString& Name, const TReaderProc&, const TWriterProc& WriteData, bool HasData) {
    if (!HasData || !WriteData) return;
    WritePropName(Name);
    WriteData(this);
}

void TWriter::DefineBinaryProperty(const AnsiString& Name, const TStreamProc&, const TStreamProc& WriteData,
                                   bool HasData) {
    if (!HasData || !WriteData) return;
    // The block's length stands before its bytes, so the data is collected in memory first. The
    // name is written after the callback has succeeded.
    TMemoryStream block;
    WriteData(&block);
    WritePropName(Name);
    WriteBinary(block.Memory(), static_cast<int>(block.Size()));
}

// ---------------------------------------------------------------------------
TComponent* TStream::ReadComponent(TComponent* Instance) {
    // The reader fetches ahead in whole buffers. Its destructor moves this stream back to the
    // first byte after the component, so several components can be read one after another.
    TReader reader(this);
    return reader.ReadRootComponent(Instance);
}

void TStream::WriteComponent(TComponent* Instance) {
    TWriter writer(this);
    writer.WriteRootComponent(Instance);
}

// ---------------------------------------------------------------------------
// Binary form -> text form.
namespace {

// Names the text form can hold: identifiers, dotted for property paths and
// references; anything else would read back as something else.
bool IsTextName(const std::string& s, bool dotted) {
    if (s.empty()) return false;
    std::size_t start = 0;
    while (true) {
        // "Font.Name" is checked as "Font" and then "Name". Without dotted no dot is looked for,
        // and the whole string has to be one identifier.
        std::size_t dot = dotted ? s.find('.', start) : std::string::npos;
        std::string part = s.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!IsValidIdent(AnsiString(part))) return false;
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

std::string TextName(const AnsiString& name, bool dotted) {
    // Bytes from the stream go into the text without quotes here, so whatever is not an identifier
    // stops the conversion.
    if (!IsTextName(name.str(), dotted)) InvalidStream();
    return name.str();
}

// A property name must not read as a word of the text form's structure.
std::string PropertyTextName(const AnsiString& name) {
    for (const char* word : {"object", "inherited", "inline", "end", "item"})
        if (SameText(name, word)) InvalidStream();
    return TextName(name, true);
}

class TBinaryToText {
public:
    // Keeps references to the reader and the output string; both must outlive the converter. It
    // copies values by their type bytes and creates no components, so the classes named in the
    // stream need not be registered.
    TBinaryToText(TReader& reader, std::string& out) : R(reader), Out(out) {}

    void ConvertObject(const std::string& indent, int depth) {
        if (depth > kMaxStreamNesting) throw EReadError("Stream nested too deeply");
        TFilerFlags flags;
        int position = 0;
        R.ReadPrefix(flags, position);
        std::string className = TextName(R.ReadStr(), false);
        AnsiString rawName = R.ReadStr();
        // The name may be empty; the line then gives the class alone, as in "object TButton", and
        // the text parser accepts it without the colon.
        std::string name = rawName.IsEmpty() ? std::string() : TextName(rawName, false);
        Out += indent;
        Out += flags.Contains(ffInherited) ? "inherited " : flags.Contains(ffInline) ? "inline " : "object ";
        if (!name.empty()) Out += name + ": ";
        Out += className;
        if (flags.Contains(ffChildPos)) Out += " [" + std::to_string(position) + "]";
        Out += "\r\n";
        std::string inner = indent + "  ";
        while (!R.EndOfList()) {
            Out += inner;
            Out += PropertyTextName(R.ReadStr());
            Out += " = ";
            ConvertValue(inner, depth + 1);
            Out += "\r\n";
        }
        // The end marker of the properties, followed by the children as nested objects and a
        // second marker. Both lists end in the single word "end" of the text.
        R.ReadListEnd();
        while (!R.EndOfList()) ConvertObject(inner, depth + 1);
        R.ReadListEnd();
        Out += indent + "end\r\n";
    }

private:
    // A string as literal pieces: printable ASCII quoted, other bytes #n.
    static std::string Literal(std::string_view s) {
        // Example: it's followed by a line feed becomes 'it''s'#10. The quote is doubled inside
        // the literal, and the literal is closed before the # code.
        if (s.empty()) return "''";
        std::string out;
        bool quoted = false;
        for (char ch : s) {
            auto c = static_cast<unsigned char>(ch);
            if (c >= 0x20 && c < 0x7F) {
                if (!quoted) out += '\'';
                quoted = true;
                if (ch == '\'') out += '\'';
                out += ch;
            } else {
                if (quoted) out += '\'';
                quoted = false;
                out += '#' + std::to_string(c);
            }
        }
        if (quoted) out += '\'';
        return out;
    }

    // Long strings go in 64-byte pieces joined by "+", one piece a line.
    void ConvertString(const std::string& indent, const AnsiString& value, bool inList) {
        const std::string& s = value.str();
        if (s.size() <= 64) {
            Out += Literal(s);
            return;
        }
        if (!inList && !Out.empty() && Out.back() == ' ') Out.pop_back();   // "Name =" ends its line
        std::string pieceIndent = inList ? indent : indent + "  ";
        // A string of 130 bytes gives pieces of 64, 64 and 2 bytes, the first two followed by "
        // +". In a list the first piece stays on the line the caller has already begun.
        for (std::size_t i = 0; i < s.size(); i += 64) {
            if (i > 0 || !inList) Out += "\r\n" + pieceIndent;
            Out += Literal(std::string_view(s).substr(i, 64));
            if (i + 64 < s.size()) Out += " +";
        }
    }

    void ConvertValue(const std::string& indent, int depth, bool inList = false) {
        if (depth > kMaxStreamNesting) throw EReadError("Stream nested too deeply");
        switch (R.NextValue()) {
        case vaList:
            R.ReadValue();
            Out += "(";
            while (!R.EndOfList()) {
                Out += "\r\n" + indent + "  ";
                ConvertValue(indent + "  ", depth + 1, true);
            }
            R.ReadListEnd();
            Out += ")";
            break;
        case vaInt8:
        case vaInt16:
        case vaInt32:
        // The width of the integer is not kept in the text. Converting back chooses the narrowest
        // type again.
        case vaInt64: Out += std::to_string(R.ReadInt64()); break;
        case vaExtended:
        // Both types are printed without a suffix, and the text parser turns such a number into
        // vaExtended. The suffixes s, d and c below preserve the other types.
        case vaDouble: Out += FloatToStreamText(R.ReadFloat()).str(); break;
        case vaSingle: Out += FloatToStreamText(static_cast<float>(R.ReadFloat())).str() + "s"; break;
        case vaDate: Out += FloatToStreamText(R.ReadFloat()).str() + "d"; break;
        case vaCurrency: {
            // The stored integer is formatted directly, so no rounding through a float takes
            // place.
            R.ReadValue();
            std::uint8_t b[8];
            R.Read(b, 8);
            std::uint64_t u = 0;
            for (int i = 7; i >= 0; --i) u = (u << 8) | b[i];
            auto v = static_cast<Int64>(u);
            // Negated as an unsigned number, because the magnitude of the lowest Int64 does not
            // fit into a signed one.
            std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
            // Zeros are put in front first and those at the end removed afterwards: 10050 has the
            // remainder 50, which becomes "0050" and then "005", so the text is 1.005c.
            std::string frac = std::to_string(mag % 10000);
            frac.insert(0, 4 - frac.size(), '0');
            while (!frac.empty() && frac.back() == '0') frac.pop_back();
            Out += (v < 0 ? "-" : "") + std::to_string(mag / 10000) + (frac.empty() ? "" : "." + frac) + "c";
            break;
        }
        case vaString:
        case vaLString:
        case vaWString:
        case vaUTF8String: ConvertString(indent, R.ReadString(), inList); break;
        case vaIdent:
        case vaFalse:
        case vaTrue:
        case vaNil:
        // Dots are allowed, since a reference to a component may be written as owner and name.
        case vaNull: Out += TextName(R.ReadIdent(), true); break;
        case vaBinary: {
            R.ReadValue();
            std::uint8_t b[4];
            R.Read(b, 4);
            Int64 n = static_cast<Int64>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
            if (n > R.BytesLeft()) InvalidStream();
            static const char hex[] = "0123456789ABCDEF";
            Out += "{";
            for (Int64 i = 0; i < n; ++i) {
                // Starts a new line before every 32nd byte, which gives 64 digits a line. An empty
                // block is just {}.
                if (i % 32 == 0) Out += "\r\n" + indent + "  ";
                std::uint8_t byte = 0;
                R.Read(&byte, 1);
                Out += hex[byte >> 4];
                Out += hex[byte & 15];
            }
            Out += "}";
            break;
        }
        case vaSet: {
            R.ReadValue();
            Out += "[";
            bool first = true;
            for (AnsiString e = R.ReadStr(); !e.IsEmpty(); e = R.ReadStr()) {
                if (!first) Out += ", ";
                first = false;
                Out += TextName(e, false);
            }
            Out += "]";
            break;
        }
        case vaCollection: {
            R.ReadValue();
            Out += "<";
            std::string itemIndent = indent + "  ";
            while (!R.EndOfList()) {
                Out += "\r\n" + itemIndent + "item";
                TValueType t = R.NextValue();
                // The order number, when present, goes in brackets after "item"; the parser writes
                // it back in front of the item's list.
                if (t == vaInt8 || t == vaInt16 || t == vaInt32) Out += " [" + std::to_string(R.ReadInteger()) + "]";
                Out += "\r\n";
                R.ReadListBegin();
                while (!R.EndOfList()) {
                    Out += itemIndent + "  " + PropertyTextName(R.ReadStr()) + " = ";
                    ConvertValue(itemIndent + "  ", depth + 1);
                    Out += "\r\n";
                }
                R.ReadListEnd();
                Out += itemIndent + "end";
            }
            R.ReadListEnd();
            Out += ">";
            break;
        }
        }
    }

    TReader& R;
    std::string& Out;
};

}  // namespace

void ObjectBinaryToText(TStream* Input, TStream* Output) {
    std::string out;
    {
        // The inner scope ends the reader first, which sets Input to the byte after the form. The
        // text is complete before Output is touched, so a faulty form writes nothing.
        TReader reader(Input);
        reader.ReadSignature();
        TBinaryToText(reader, out).ConvertObject("", 0);
    }
    Output->WriteBuffer(out.data(), static_cast<int>(out.size()));
}

// ---------------------------------------------------------------------------
// Text form -> binary form.
namespace {

enum TTokenKind { tokEof, tokSymbol, tokInteger, tokFloat, tokString, tokChar };

// True for valid UTF-8 that uses at least one multi-byte sequence.
bool IsUtf8Text(const std::string& s) {
    bool multiByte = false;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A byte that cannot start a sequence ends the test, and so do C0 and C1, which could only
        // begin overlong forms of ASCII characters.
        if (extra < 0 || (extra == 1 && c < 0xC2)) return false;
        // The last byte of the sequence has to lie inside the string; this must be known before
        // the loop below looks at the bytes.
        if (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) return false;
        multiByte = multiByte || extra > 0;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return multiByte;
}

class TTextParser {
public:
    // Reads the first token at once, so Kind and Token describe the current token from the start.
    // Next replaces them, which is why callers copy Token and FloatSuffix before moving on.
    explicit TTextParser(std::string text) : FText(std::move(text)) { Next(); }

    TTokenKind Kind = tokEof;
    std::string Token;       // symbol text, number text (with suffix), string bytes
    char Char = 0;           // for tokChar
    char FloatSuffix = 0;    // 's', 'c', 'd' or 0
    int Line = 1;

    [[noreturn]] void Fail(const std::string& what) const {
        throw EParserError(AnsiString(what + " on line " + std::to_string(Line)));
    }

    bool IsChar(char c) const { return Kind == tokChar && Char == c; }
    void ExpectChar(char c) {
        if (!IsChar(c)) Fail(std::string("'") + c + "' expected");
        Next();
    }
    std::string ExpectSymbol() {
        if (Kind != tokSymbol) Fail("Identifier expected");
        std::string s = Token;
        Next();
        return s;
    }
    bool IsSymbol(const char* word) const { return Kind == tokSymbol && SameText(AnsiString(Token), AnsiString(word)); }

    // Hex digits up to the closing brace.
    std::string ReadHexBlock() {
        std::string bytes;
        int nibble = -1;
        while (true) {
            if (FPos >= FText.size()) Fail("'}' expected");
            char c = FText[FPos++];
            if (c == '}') break;
            if (c == '\n') ++Line;
            // Blanks and line breaks may stand anywhere, even between the two digits of a byte.
            // The digits 4F 4B give the bytes 0x4F and 0x4B; an odd number of digits is an error.
            if (static_cast<unsigned char>(c) <= ' ') continue;
            int v = HexValue(c);
            if (v < 0) Fail("Invalid binary value");
            if (nibble < 0) {
                nibble = v;
            } else {
                bytes += static_cast<char>((nibble << 4) | v);
                nibble = -1;
            }
        }
        if (nibble >= 0) Fail("Invalid binary value");
        Next();
        return bytes;
    }

    void Next() {
        SkipBlanks();
        FloatSuffix = 0;
        Token.clear();
        if (FPos >= FText.size()) {
            Kind = tokEof;
            return;
        }
        char c = FText[FPos];
        if (IsAlpha(c)) {
            // Dots belong to the symbol, so "Font.Name" is one token and can be used as a property
            // path.
            while (FPos < FText.size() && (IsAlpha(FText[FPos]) || IsDigit(FText[FPos]) || FText[FPos] == '.'))
                Token += FText[FPos++];
            Kind = tokSymbol;
        } else if (c == '\'' || c == '#') {
            ReadStringLiteral();
            Kind = tokString;
        } else if (c == '$' || IsDigit(c) || ((c == '-' || c == '+') && FPos + 1 < FText.size() &&
                                              (IsDigit(FText[FPos + 1]) || FText[FPos + 1] == '$'))) {
            ReadNumber();
        } else {
            // Everything else is a single character, including a sign without a digit behind it.
            // That keeps the plus between string pieces apart from the sign of a number, and
            // leaves "-INF" to ConvertValue.
            Kind = tokChar;
            Char = c;
            ++FPos;
        }
    }

private:
    static bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static int HexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    }

    void SkipBlanks() {
        while (FPos < FText.size() && static_cast<unsigned char>(FText[FPos]) <= ' ') {
            if (FText[FPos] == '\n') ++Line;
            ++FPos;
        }
    }

    // Collects the number's text without converting it. A point, an exponent or a suffix makes it
    // a float; after a dollar sign all hex digits are taken, so a c or d there is a digit and no
    // suffix.
    void ReadNumber() {
        if (FText[FPos] == '-' || FText[FPos] == '+') Token += FText[FPos++];
        if (FPos < FText.size() && FText[FPos] == '$') {
            Token += FText[FPos++];
            while (FPos < FText.size() && HexValue(FText[FPos]) >= 0) Token += FText[FPos++];
            Kind = tokInteger;
            return;
        }
        bool isFloat = false;
        while (FPos < FText.size()) {
            char c = FText[FPos];
            if (IsDigit(c)) {
                Token += c;
            } else if (c == '.') {
                isFloat = true;
                Token += c;
            } else if ((c == 'e' || c == 'E') && FPos + 1 < FText.size() &&
                       (IsDigit(FText[FPos + 1]) || FText[FPos + 1] == '-' || FText[FPos + 1] == '+')) {
                isFloat = true;
                Token += c;
                // Takes the character after the e as well, since a sign is accepted only at this
                // place. In "1e-5" the pair "e-" is added here and the loop goes on with the 5.
                Token += FText[++FPos];
            } else {
                break;
            }
            ++FPos;
        }
        if (FPos < FText.size()) {
            // Setting bit 0x20 turns a capital letter into a small one. The letter is a suffix
            // only when no further letter follows; "15c" then gives the text "15", the suffix c
            // and a float token although there is no point.
            char s = static_cast<char>(FText[FPos] | 0x20);
            if ((s == 's' || s == 'c' || s == 'd') && (FPos + 1 >= FText.size() || !IsAlpha(FText[FPos + 1]))) {
                FloatSuffix = s;
                isFloat = true;
                ++FPos;
            }
        }
        Kind = isFloat ? tokFloat : tokInteger;
    }

    // 'text', #13, #$0D and their concatenations without blanks.
    void ReadStringLiteral() {
        while (FPos < FText.size()) {
            char c = FText[FPos];
            if (c == '\'') {
                ++FPos;
                std::string quoted;
                while (true) {
                    if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r') Fail("Unterminated string");
                    char d = FText[FPos++];
                    if (d == '\'') {
                        // Two quotes in a row stand for one quote inside the text; a single one
                        // ends it.
                        if (FPos < FText.size() && FText[FPos] == '\'') {
                            quoted += '\'';
                            ++FPos;
                            continue;
                        }
                        break;
                    }
                    quoted += d;
                }
                // Text typed in UTF-8 becomes code page 1251; text that is no
                // valid UTF-8 (forms compiled into the program) is taken as is.
                Token += IsUtf8Text(quoted) ? AnsiString::FromUtf8(quoted).str() : quoted;
            } else if (c == '#') {
                ++FPos;
                std::uint32_t code = 0;
                int digits = 0;
                bool hex = FPos < FText.size() && FText[FPos] == '$';
                if (hex) ++FPos;
                while (FPos < FText.size() && (hex ? HexValue(FText[FPos]) >= 0 : IsDigit(FText[FPos]))) {
                    // Works for both bases, as HexValue gives the same result for decimal digits.
                    // The limit is tested after each digit, so a long row of digits fails before
                    // the number can overflow.
                    code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(HexValue(FText[FPos]));
                    if (code > 0x10FFFF) Fail("Invalid character code");
                    ++FPos;
                    ++digits;
                }
                if (digits == 0) Fail("Invalid character code");
                // Up to 255 the code is the byte itself; above, a Unicode character.
                Token += code <= 255 ? static_cast<char>(code) : CodePointToAnsi(code);
            } else {
                break;
            }
        }
    }

    std::string FText;
    std::size_t FPos = 0;
};

class TTextToBinary {
public:
    // Parses and writes in one pass, one token ahead. Each method expects its first token to be
    // the current one and leaves the token after its construct as the current one.
    TTextToBinary(TTextParser& parser, TWriter& writer) : P(parser), W(writer) {}

    void ConvertObject(int depth) {
        if (depth > kMaxStreamNesting) P.Fail("Objects nested too deeply");
        TFilerFlags flags;
        if (P.IsSymbol("inherited"))
            flags << ffInherited;
        else if (P.IsSymbol("inline"))
            flags << ffInline;
        else if (!P.IsSymbol("object"))
            P.Fail("'object' expected");
        P.Next();
        std::string name;
        // The first symbol may be the name or already the class; only a colon behind it decides.
        // "Button1: TButton" gives both, "TButton" alone leaves the name empty.
        std::string className = P.ExpectSymbol();
        if (P.IsChar(':')) {
            P.Next();
            name = className;
            className = P.ExpectSymbol();
        }
        int position = 0;
        if (P.IsChar('[')) {
            P.Next();
            position = static_cast<int>(ParseInteger());
            flags << ffChildPos;
            P.ExpectChar(']');
        }
        // Written only now, because the flags and the position come before the names in the binary
        // form while the text has the position at the end of the line.
        W.WritePrefix(flags, position);
        W.WriteStr(AnsiString(className));
        W.WriteStr(AnsiString(name));
        while (!IsObjectStart() && !P.IsSymbol("end")) {
            if (P.Kind == tokEof) P.Fail("'end' expected");
            ConvertProperty(depth);
        }
        // Ends the property list. The nested objects follow and get an end marker of their own,
        // present even when there are none.
        W.WriteListEnd();
        while (IsObjectStart()) ConvertObject(depth + 1);
        W.WriteListEnd();
        if (!P.IsSymbol("end")) P.Fail("'end' expected");
        P.Next();
    }

    bool AtEnd() const { return P.Kind == tokEof; }

private:
    bool IsObjectStart() const { return P.IsSymbol("object") || P.IsSymbol("inherited") || P.IsSymbol("inline"); }

    void ConvertProperty(int depth) {
        std::string name = P.ExpectSymbol();
        P.ExpectChar('=');
        W.WriteStr(AnsiString(name));
        ConvertValue(depth + 1);
    }

    Int64 ParseInteger() {
        if (P.Kind != tokInteger) P.Fail("Integer expected");
        std::string t = P.Token;
        bool neg = false;
        std::size_t i = 0;
        // The sign is kept apart, so both number bases below parse a plain magnitude.
        if (t[i] == '-' || t[i] == '+') neg = t[i++] == '-';
        std::uint64_t u = 0;
        if (t[i] == '$') {
            ++i;
            std::size_t digits = t.size() - i;
            auto r = std::from_chars(t.data() + i, t.data() + t.size(), u, 16);
            // The conversion must use up the whole text, which also catches a dollar sign without
            // digits and numbers wider than 64 bits.
            if (digits == 0 || r.ec != std::errc() || r.ptr != t.data() + t.size()) P.Fail("Invalid integer");
            // Up to 8 hex digits a value is 32 bits wide: $FFFFFFFF is -1.
            Int64 v = digits <= 8 ? static_cast<Int64>(static_cast<std::int32_t>(static_cast<std::uint32_t>(u)))
                                  : static_cast<Int64>(u);
            P.Next();
            return neg ? -v : v;
        }
        // The magnitude may be one larger for negative numbers, as Int64 reaches one further down
        // than up.
        auto r = std::from_chars(t.data() + i, t.data() + t.size(), u, 10);
        if (r.ec != std::errc() || r.ptr != t.data() + t.size() ||
            u > static_cast<std::uint64_t>(std::numeric_limits<Int64>::max()) + (neg ? 1 : 0))
            P.Fail("Invalid integer");
        P.Next();
        // The subtraction is done unsigned, so the lowest Int64 comes out without a signed
        // overflow.
        return neg ? static_cast<Int64>(0 - u) : static_cast<Int64>(u);
    }

    // Writes exactly one value for the current token. Numbers, strings and words are settled in
    // the switch; single characters fall through to the bracketed forms below it.
    void ConvertValue(int depth) {
        if (depth > kMaxStreamNesting) P.Fail("Values nested too deeply");
        switch (P.Kind) {
        case tokInteger: W.WriteInteger(ParseInteger()); return;
        case tokFloat: {
            // Both are copied before Next, which clears them for the following token.
            char suffix = P.FloatSuffix;
            std::string t = P.Token;
            P.Next();
            if (suffix == 'c') {
                W.WriteValue(vaCurrency);
                // Currency goes from decimal text to the scaled integer without a float in
                // between, so the digits are kept exactly.
                Int64 scaled = ParseCurrency(t);
                std::uint8_t b[8];
                for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(scaled) >> (8 * i));
                W.Write(b, 8);
                return;
            }
            long double v = 0;
            if (!StreamTextToFloat(t, v)) P.Fail("Invalid floating point number");
            if (suffix == 's')
                W.WriteSingle(static_cast<float>(v));
            else if (suffix == 'd')
                W.WriteDate(static_cast<double>(v));
            else
                W.WriteFloat(v);
            return;
        }
        case tokString: {
            std::string s = P.Token;
            P.Next();
            // Joins the pieces that long strings are split into. WriteString then chooses the
            // short or the long form by the total length.
            while (P.IsChar('+')) {
                P.Next();
                if (P.Kind != tokString) P.Fail("String expected");
                s += P.Token;
                P.Next();
            }
            W.WriteString(AnsiString(std::move(s)));
            return;
        }
        case tokSymbol: {
            std::string ident = P.Token;
            P.Next();
            // These two words stand for float values; any other word is written as an identifier.
            if (SameText(AnsiString(ident), "INF") || SameText(AnsiString(ident), "NAN"))
                W.WriteFloat(SameText(AnsiString(ident), "INF") ? HUGE_VALL : std::numeric_limits<long double>::quiet_NaN());
            else
                W.WriteIdent(AnsiString(ident));
            return;
        }
        case tokChar: break;
        case tokEof: P.Fail("Value expected");
        }
        if (P.IsChar('-') ) {
            P.Next();
            if (P.IsSymbol("INF")) {
                P.Next();
                W.WriteFloat(-HUGE_VALL);
                return;
            }
            P.Fail("Value expected");
        }
        if (P.IsChar('[')) {
            P.Next();
            W.WriteValue(vaSet);
            while (!P.IsChar(']')) {
                W.WriteStr(AnsiString(P.ExpectSymbol()));
                if (P.IsChar(','))
                    P.Next();
                else if (!P.IsChar(']'))
                    P.Fail("']' expected");
            }
            P.Next();
            // The empty name closes the set, as ReadSet and SkipValue expect.
            W.WriteStr(AnsiString());
            return;
        }
        if (P.IsChar('(')) {
            P.Next();
            W.WriteListBegin();
            while (!P.IsChar(')')) ConvertValue(depth + 1);
            P.Next();
            W.WriteListEnd();
            return;
        }
        if (P.IsChar('{')) {
            // Called with the brace still current, because ReadHexBlock goes on in the raw text
            // directly behind it.
            std::string bytes = P.ReadHexBlock();
            W.WriteBinary(bytes.data(), static_cast<int>(bytes.size()));
            return;
        }
        if (P.IsChar('<')) {
            P.Next();
            W.WriteValue(vaCollection);
            while (!P.IsChar('>')) {
                if (!P.IsSymbol("item")) P.Fail("'item' expected");
                P.Next();
                if (P.IsChar('[')) {
                    P.Next();
                    // The order number stands in front of the item's list without a name, just
                    // where ReadCollection looks for it.
                    W.WriteInteger(ParseInteger());
                    P.ExpectChar(']');
                }
                W.WriteListBegin();
                while (!P.IsSymbol("end")) ConvertProperty(depth + 1);
                P.Next();
                W.WriteListEnd();
            }
            P.Next();
            W.WriteListEnd();
            return;
        }
        P.Fail("Value expected");
    }

    Int64 ParseCurrency(const std::string& t) {
        // Exact: digits before and up to four after the point, scaled by 10^4.
        std::size_t i = 0;
        bool neg = false;
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
        Int64 whole = 0;
        int fracDigits = 0;
        Int64 frac = 0;
        bool point = false;
        for (; i < t.size(); ++i) {
            char c = t[i];
            if (c == '.' && !point) {
                point = true;
                continue;
            }
            if (c < '0' || c > '9') P.Fail("Invalid currency value");
            if (point) {
                // Digits beyond the fourth are still checked but then dropped, not rounded:
                // 0.12345 gives 1234.
                if (fracDigits == 4) continue;
                frac = frac * 10 + (c - '0');
                ++fracDigits;
            } else {
                // Tested before the digit is added. The limit is low enough that the scaled whole
                // part plus four further digits stays within Int64.
                if (whole > (std::numeric_limits<Int64>::max() / 10000 - 9) / 10) P.Fail("Invalid currency value");
                whole = whole * 10 + (c - '0');
            }
        }
        // Fills up to four places: "1.5" has the fraction 5, which becomes 5000, and the result is
        // 10000 + 5000 = 15000.
        while (fracDigits < 4) {
            frac *= 10;
            ++fracDigits;
        }
        Int64 v = whole * 10000 + frac;
        // The sign is applied at the very end, so it is not lost when the whole part is 0: "-0.5"
        // gives -5000.
        return neg ? -v : v;
    }

    TTextParser& P;
    TWriter& W;
};

}  // namespace

void ObjectTextToBinary(TStream* Input, TStream* Output) {
    // Takes everything from the current position to the end of Input. When nothing is left the
    // text is empty, and the converter reports the missing object.
    Int64 size = Input->Size() - Input->Position();
    std::string text(static_cast<std::size_t>(std::max<Int64>(size, 0)), '\0');
    if (!text.empty()) Input->ReadBuffer(text.data(), static_cast<int>(text.size()));
    TTextParser parser(std::move(text));
    TWriter writer(Output);
    writer.WriteSignature();
    TTextToBinary converter(parser, writer);
    converter.ConvertObject(0);
    // Called explicitly so that a failing write reaches the caller; the writer's destructor would
    // swallow it.
    writer.FlushBuffer();
}

// ---------------------------------------------------------------------------
// Form resources.
namespace {

// Texts keeps the pointers and copies no text, so a registered text must stay valid for as long as
// it can be looked up. Lock guards the map alone.
struct TResources {
    std::mutex Lock;
    std::map<std::string, const char*> Texts;   // upper-case name -> text form
};

TResources& Resources() {
    // Created at the first call, so forms can be registered while other static objects are still
    // being initialised, in whatever order that happens.
    static TResources resources;
    return resources;
}

// The lock is held for the lookup and released before the caller parses the text, so reading a
// form can look up or register further ones.
const char* FindFormResource(const AnsiString& name) {
    TResources& r = Resources();
    std::lock_guard<std::mutex> lock(r.Lock);
    auto it = r.Texts.find(UpperCase(name).str());
    return it == r.Texts.end() ? nullptr : it->second;
}

}  // namespace

bool RegisterFormResource(const AnsiString& ResName, const char* Text) {
    TResources& r = Resources();
    std::lock_guard<std::mutex> lock(r.Lock);
    // Names are stored in upper case, which makes the lookup independent of case. Registering a
    // name again replaces its text.
    r.Texts[UpperCase(ResName).str()] = Text;
    return true;
}

bool HasFormResource(const AnsiString& ResName) { return FindFormResource(ResName) != nullptr; }

// Converts the registered text afresh at each call and reads the result into Instance. Both memory
// streams have to be set back to 0, as writing leaves them at their end.
void ReadComponentRes(const AnsiString& ResName, TComponent* Instance) {
    const char* text = FindFormResource(ResName);
    if (!text) throw EResNotFound("Resource " + ResName + " not found");
    TMemoryStream source;
    source.Write(text, static_cast<int>(std::strlen(text)));
    source.SetPosition(0);
    TMemoryStream binary;
    ObjectTextToBinary(&source, &binary);
    binary.SetPosition(0);
    TReader reader(&binary);
    reader.ReadRootComponent(Instance);
}

// Reads the form of each class between RootAncestor, which is excluded, and the instance's own
// class. Returns false if none of them has a resource, in which case the instance is unchanged.
bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor) {
    std::vector<TClass> chain;
    for (TClass c = Instance->ClassType(); c && c != RootAncestor; c = c->ClassParent()) chain.push_back(c);
    bool found = false;
    // The chain was built from the instance's class upwards, so it is walked backwards: the base
    // form creates its components first, and the forms of derived classes can then find them as
    // inherited ones.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!HasFormResource((*it)->ClassName())) continue;
        // Each resource is a complete top-level read with its own reader, fixups and Loaded calls,
        // so the instance gets Loaded once for each form in the chain.
        ReadComponentRes((*it)->ClassName(), Instance);
        found = true;
    }
    return found;
}
