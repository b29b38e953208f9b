// Classes: the class library's basic classes: persistent objects with Assign
// and extra stream properties, components with their ownership tree, names,
// notifications and state flags, pointer lists, string lists, collections,
// and streams (memory, file, string) with little-endian value helpers.
//
// Ownership: a component frees the components it owns; a component that dies
// tells its owner, the owner's other components and every partner registered
// with FreeNotification (in both directions) so they clear their references.
// Notifications iterate a snapshot, so a handler may free components.
//
// Published properties and classes by name: see platform/TypInfo.h. Reading
// and writing components: platform/ComponentStream.h.
#pragma once

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/System.h"
#include "platform/rtl/TypInfo.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class TFiler;
class TReader;
class TWriter;
class TStream;

// ---------------------------------------------------------------------------
// Exceptions. List errors use EListError / EStringListError of SysUtils with
// the texts "List index out of bounds (%d)", "Duplicates not allowed" and
// "Operation not allowed on sorted list"; a failed Assign raises EConvertError
// "Cannot assign a <source class> to a <target class>".
class EStreamError : public Exception {
public:
    using Exception::Exception;
};
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EFilerError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EReadError : public EFilerError {
public:
    using EFilerError::EFilerError;
};
class EWriteError : public EFilerError {
public:
    using EFilerError::EFilerError;
};
class EClassNotFound : public EFilerError {
public:
    using EFilerError::EFilerError;
};
class EMethodNotFound : public EFilerError {
public:
    using EFilerError::EFilerError;
};
class EInvalidImage : public EFilerError {
public:
    using EFilerError::EFilerError;
};
class EComponentError : public Exception {
public:
    using Exception::Exception;
};

// ---------------------------------------------------------------------------
// Unit start-up and shut-down. The order of static initialisation across
// files is unspecified, so the units' start-up code (class and gallery
// registration) runs from one explicit table that the entry routine passes:
//   InitializeUnits({{"PlotTools", &PlotToolsInit, &PlotToolsDone}, ...});
// Each unit starts at most once, in table order; FinalizeUnits shuts the
// started units down, last first, each once.
struct TUnitEntry {
    const char* Name;
    void (*Initialization)();   // may be nullptr
    void (*Finalization)();     // may be nullptr
};
void InitializeUnits(std::initializer_list<TUnitEntry> Units);
void FinalizeUnits();
bool IsUnitInitialized(const char* Name);

// ---------------------------------------------------------------------------
class TPersistent : public TObject {
    KW_CLASS(TPersistent, TObject)
public:
    // Copies Source into this object; falls back to Source->AssignTo(this),
    // which raises EConvertError when neither side knows the other.
    virtual void Assign(TPersistent* Source);
    // The dotted path of this object for messages ("Form1.Chart1.Title").
    virtual AnsiString GetNamePath() const;

    // Declares the extra (non-published) stream properties of this object
    // through Filer->DefineProperty / DefineBinaryProperty. Call inherited.
    virtual void DefineProperties(TFiler* Filer);
    // The object that owns this one for name paths (component, collection).
    virtual TPersistent* GetOwner() const { return nullptr; }

protected:
    virtual void AssignTo(TPersistent* Dest);
    [[noreturn]] void AssignError(TPersistent* Source);
};

// ---------------------------------------------------------------------------
enum TOperation { opInsert, opRemove };
enum TComponentStateFlag {
    csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor,
    csUpdating, csFixups, csFreeNotification, csInline, csDesignInstance
};
KW_ENUM_INFO(TComponentStateFlag, csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor,
             csUpdating, csFixups, csFreeNotification, csInline, csDesignInstance)
using TComponentState = TSet<TComponentStateFlag>;

using TGetChildProc = std::function<void(TComponent*)>;

class TComponent : public TPersistent {
    KW_CLASS(TComponent, TPersistent)
public:
    explicit TComponent(TComponent* AOwner);
    // Tells partners and the owner, then frees the owned components.
    // Derived destructors that want csDestroying set early call Destroying().
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const;              // raises EListError
    int ComponentIndex() const;                           // -1 without owner
    void SetComponentIndex(int index);
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    void DestroyComponents();
    // The owned component of that name (case-insensitive), or nullptr.
    TComponent* FindComponent(const AnsiString& AName) const;

    const AnsiString& Name() const { return FName; }
    // Raises EComponentError for an invalid identifier ("'x y' is not a valid
    // component name") or a name taken in the owner ("A component named
    // Button1 already exists"); empty names are always allowed.
    virtual void SetName(const AnsiString& NewName);
    std::intptr_t Tag() const { return FTag; }
    void SetTag(std::intptr_t value) { FTag = value; }

    TComponentState ComponentState() const { return FComponentState; }
    // Designing is always false at run time.
    bool IsDesigning() const { return FComponentState.Contains(csDesigning); }
    void Destroying();
    // Tells every partner now that this component goes (see ~TComponent). A
    // class whose partners call back into it on that news calls this first in
    // its own destructor, while the object is still whole.
    void RemoveFreeNotifications();

    // Mutual: when either component dies the other gets Notification(x, opRemove).
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // Called after a whole stream has been read and references fixed up.
    virtual void Loaded();
    // Children written inside this component's record, handed to Proc in
    // stream order (default: none; roots such as forms list what they own).
    virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
    virtual TComponent* GetChildOwner() { return nullptr; }
    virtual TComponent* GetChildParent() { return this; }
    virtual void SetChildOrder(TComponent* Child, int Order) {}
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* Value) {}
    // Reads this component's properties and children from the reader.
    virtual void ReadState(TReader* Reader);
    virtual void WriteState(TWriter* Writer);

    AnsiString GetNamePath() const override;
    TPersistent* GetOwner() const override;
    void DefineProperties(TFiler* Filer) override;

    // Placement of a non-visual component on its form (read as "Left"/"Top").
    std::int32_t DesignInfo() const { return FDesignInfo; }
    void SetDesignInfo(std::int32_t value) { FDesignInfo = value; }

    // Notification reaches the owner and, from there, its other components.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

protected:
    virtual void Loading() { FComponentState << csLoading; }
    virtual void ValidateRename(TComponent* AComponent, const AnsiString& CurName, const AnsiString& NewName);
    virtual void ValidateInsert(TComponent* AComponent) {}
    // Sets or clears the owner's published field named like Name.
    void SetReference(bool Enable);
    void SetComponentStateFlag(TComponentStateFlag flag, bool on);

private:
    friend class TReader;
    friend class TWriter;
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void NotifyOwnerTree(TComponent* AComponent, TOperation Operation);

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    AnsiString FName;
    std::intptr_t FTag = 0;
    TComponentState FComponentState;
    std::int32_t FDesignInfo = 0;
};

// ---------------------------------------------------------------------------
// Pointer list.
enum TListNotification { lnAdded, lnExtracted, lnDeleted };
using TListSortCompare = int (*)(void* Item1, void* Item2);

class TList : public TObject {
    KW_CLASS(TList, TObject)
public:
    TList() = default;
    ~TList() override;

    int Add(void* Item);
    void Insert(int Index, void* Item);
    void Delete(int Index);
    int Remove(void* Item);                   // index it had, or -1
    void* Extract(void* Item);                // removes without lnDeleted
    void Clear();
    int IndexOf(void* Item) const;
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    void Pack();                              // drops nullptr entries
    void Sort(TListSortCompare Compare);
    void* First() const;
    void* Last() const;

    int Count() const { return static_cast<int>(FList.size()); }
    void SetCount(int NewCount);
    int Capacity() const { return static_cast<int>(FList.capacity()); }
    void SetCapacity(int NewCapacity);
    void* Items(int Index) const;             // raises EListError
    void Put(int Index, void* Item);
    void* operator[](int Index) const { return Items(Index); }
    void** List() { return FList.data(); }

protected:
    virtual void Notify(void* Ptr, TListNotification Action) {}
    [[noreturn]] static void IndexError(int Index);

private:
    std::vector<void*> FList;
};

// A list of objects, freeing them when removed if it owns them.
class TObjectList : public TList {
    KW_CLASS(TObjectList, TList)
public:
    explicit TObjectList(bool AOwnsObjects = true) : FOwnsObjects(AOwnsObjects) {}
    ~TObjectList() override;
    int Add(TObject* Item) { return TList::Add(Item); }
    TObject* Items(int Index) const { return static_cast<TObject*>(TList::Items(Index)); }
    TObject* operator[](int Index) const { return Items(Index); }
    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool v) { FOwnsObjects = v; }

protected:
    void Notify(void* Ptr, TListNotification Action) override;

private:
    bool FOwnsObjects;
};

// ---------------------------------------------------------------------------
// String lists: strings with an object each. Text is lines joined by CR LF;
// setting Text splits on CR, LF or CR LF. IndexOf matches whole strings
// ignoring case. Streamed as the extra property "Strings" (a list of strings).
class TStrings : public TPersistent {
    KW_CLASS(TStrings, TPersistent)
public:
    TStrings() = default;

    virtual int Count() const = 0;
    AnsiString Strings(int Index) const { return Get(Index); }
    void SetStrings(int Index, const AnsiString& S) { Put(Index, S); }
    AnsiString operator[](int Index) const { return Get(Index); }
    TObject* Objects(int Index) const { return GetObject(Index); }
    void SetObjects(int Index, TObject* AObject) { PutObject(Index, AObject); }

    virtual int Add(const AnsiString& S);
    virtual int AddObject(const AnsiString& S, TObject* AObject);
    virtual void AddStrings(TStrings* Strings);
    virtual void Insert(int Index, const AnsiString& S) = 0;
    virtual void InsertObject(int Index, const AnsiString& S, TObject* AObject);
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;
    virtual void Exchange(int Index1, int Index2);
    virtual void Move(int CurIndex, int NewIndex);
    virtual int IndexOf(const AnsiString& S) const;
    int IndexOfName(const AnsiString& Name) const;
    int IndexOfObject(TObject* AObject) const;
    bool Equals(TStrings* Strings) const;

    // "Name=Value" lines.
    AnsiString Names(int Index) const;
    AnsiString Values(const AnsiString& Name) const;
    // Sets the value of the first line of that name; an empty value deletes it.
    void SetValues(const AnsiString& Name, const AnsiString& Value);
    AnsiString ValueFromIndex(int Index) const;

    virtual AnsiString Text() const;
    virtual void SetText(const AnsiString& Value);
    // Comma-separated, items quoted with '"' when they hold blanks, commas or quotes.
    AnsiString CommaText() const;
    void SetCommaText(const AnsiString& Value);

    // Updates: OnChange-style notifications are held while UpdateCount > 0.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

    // Bytes as they are, lines split as for SetText.
    virtual void LoadFromStream(TStream* Stream);
    virtual void SaveToStream(TStream* Stream) const;
    void LoadFromFile(const AnsiString& FileName);
    void SaveToFile(const AnsiString& FileName) const;

protected:
    virtual AnsiString Get(int Index) const = 0;
    virtual void Put(int Index, const AnsiString& S);
    virtual TObject* GetObject(int Index) const { return nullptr; }
    virtual void PutObject(int Index, TObject* AObject) {}
    // Called with true when the first BeginUpdate starts, false at the last EndUpdate.
    virtual void SetUpdateState(bool Updating) {}
    [[noreturn]] static void IndexError(int Index);
    // Case-insensitive comparison for names and IndexOf (code page 1251 letters fold).
    static int CompareStringsIgnoreCase(const AnsiString& a, const AnsiString& b);

private:
    void ReadData(TReader* Reader);
    void WriteData(TWriter* Writer);
    int FUpdateCount = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };
KW_ENUM_INFO(TDuplicates, dupIgnore, dupAccept, dupError)
class TStringList;
using TStringListSortCompare = int (*)(TStringList* List, int Index1, int Index2);

class TStringList : public TStrings {
    KW_CLASS(TStringList, TStrings)
public:
    TStringList() = default;
    ~TStringList() override;

    int Count() const override { return static_cast<int>(FList.size()); }
    int Add(const AnsiString& S) override;
    int AddObject(const AnsiString& S, TObject* AObject) override;
    void Insert(int Index, const AnsiString& S) override;   // raises on a sorted list
    void InsertObject(int Index, const AnsiString& S, TObject* AObject) override;
    void Delete(int Index) override;
    void Clear() override;
    void Exchange(int Index1, int Index2) override;
    int IndexOf(const AnsiString& S) const override;
    // Binary search of a sorted list; Index is the match or the insert place.
    virtual bool Find(const AnsiString& S, int& Index) const;
    virtual void Sort();
    virtual void CustomSort(TStringListSortCompare Compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    AnsiString Get(int Index) const override;
    void Put(int Index, const AnsiString& S) override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    void SetUpdateState(bool Updating) override;
    virtual void Changed();
    virtual void Changing();
    int CompareStrings(const AnsiString& a, const AnsiString& b) const;
    void InsertItem(int Index, const AnsiString& S, TObject* AObject);
    template <class Compare> void QuickSort(int L, int R, Compare Cmp);

private:
    struct TItem {
        AnsiString FString;
        TObject* FObject = nullptr;
    };
    std::vector<TItem> FList;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
};

// ---------------------------------------------------------------------------
// Collections: items of one class, streamed as a collection value.
class TCollection;
enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
    KW_CLASS(TCollectionItem, TPersistent)
public:
    // Joins Collection when it is not nullptr.
    explicit TCollectionItem(TCollection* Collection);
    ~TCollectionItem() override;   // leaves its collection

    TCollection* Collection() const { return FCollection; }
    virtual void SetCollection(TCollection* Value);
    int ID() const { return FID; }
    int Index() const;                   // -1 outside a collection
    virtual void SetIndex(int Value);
    virtual AnsiString GetDisplayName() const;   // default: the class name
    virtual void SetDisplayName(const AnsiString& Value);
    AnsiString DisplayName() const { return GetDisplayName(); }
    AnsiString GetNamePath() const override;
    TPersistent* GetOwner() const override;

protected:
    // Tells the collection: AllItems updates all, else only this item.
    virtual void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

using TCollectionItemClass = TClass;

class TCollection : public TPersistent {
    KW_CLASS(TCollection, TPersistent)
public:
    explicit TCollection(TCollectionItemClass ItemClass);
    ~TCollection() override;   // frees the items

    TCollectionItem* Add();
    TCollectionItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    TCollectionItem* Items(int Index) const;          // raises EListError
    void SetItem(int Index, TCollectionItem* Value);  // assigns into the item
    TCollectionItemClass ItemClass() const { return FItemClass; }
    TCollectionItem* FindItemID(int ID) const;
    int NextID() const { return FNextID; }

    virtual void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    void Assign(TPersistent* Source) override;
    AnsiString GetNamePath() const override;
    // The published name of this collection in its owner ("Items"), for paths.
    AnsiString PropName() const;
    void SetPropName(const AnsiString& Value) { FPropName = Value; }

protected:
    // Item nullptr: everything changed. Called only outside updates.
    virtual void Update(TCollectionItem* Item) {}
    virtual void Notify(TCollectionItem* Item, TCollectionNotification Action) {}
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);

    TCollectionItemClass FItemClass;
    std::vector<TCollectionItem*> FItems;
    int FUpdateCount = 0;
    int FNextID = 0;
    AnsiString FPropName;
};

// A collection whose owner is given (for name paths and the stream).
class TOwnedCollection : public TCollection {
    KW_CLASS(TOwnedCollection, TCollection)
public:
    TOwnedCollection(TPersistent* AOwner, TCollectionItemClass ItemClass)
        : TCollection(ItemClass), FOwner(AOwner) {}
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TPersistent* FOwner;
};

// ---------------------------------------------------------------------------
// Streams. Read and Write return the bytes moved; ReadBuffer and WriteBuffer
// raise EReadError "Stream read error" / EWriteError "Stream write error" on a
// short transfer. Multi-byte values are little-endian.
enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
    KW_CLASS(TStream, TObject)
public:
    virtual int Read(void* Buffer, int Count) = 0;
    virtual int Write(const void* Buffer, int Count) = 0;
    virtual Int64 Seek(Int64 Offset, TSeekOrigin Origin) = 0;

    void ReadBuffer(void* Buffer, int Count);
    void WriteBuffer(const void* Buffer, int Count);
    Int64 Position() { return Seek(0, soCurrent); }
    void SetPosition(Int64 Pos) { Seek(Pos, soBeginning); }
    virtual Int64 Size();
    virtual void SetSize(Int64 NewSize);
    // Copies Count bytes from Source (0: all of Source, from its start).
    Int64 CopyFrom(TStream* Source, Int64 Count);

    // Little-endian values; reading raises EReadError on a short stream.
    std::int8_t ReadInt8();
    std::uint8_t ReadUInt8();
    std::int16_t ReadInt16();
    std::uint16_t ReadUInt16();
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    Int64 ReadInt64();
    float ReadSingle();
    double ReadDouble();
    long double ReadExtended();   // 10 bytes, 80-bit extended
    void WriteInt8(std::int8_t v);
    void WriteUInt8(std::uint8_t v);
    void WriteInt16(std::int16_t v);
    void WriteUInt16(std::uint16_t v);
    void WriteInt32(std::int32_t v);
    void WriteUInt32(std::uint32_t v);
    void WriteInt64(Int64 v);
    void WriteSingle(float v);
    void WriteDouble(double v);
    void WriteExtended(long double v);

    // Component streaming (binary form with signature; ComponentStream.h).
    TComponent* ReadComponent(TComponent* Instance);
    void WriteComponent(TComponent* Instance);
};

// 80-bit extended precision bytes <-> long double, independent of the host.
void ExtendedToBytes(long double value, std::uint8_t out[10]);
long double BytesToExtended(const std::uint8_t in[10]);

// A stream over a POSIX file descriptor (not closed by this class).
class THandleStream : public TStream {
    KW_CLASS(THandleStream, TStream)
public:
    explicit THandleStream(int AHandle) : FHandle(AHandle) {}
    int Handle() const { return FHandle; }
    int Read(void* Buffer, int Count) override;
    int Write(const void* Buffer, int Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    void SetSize(Int64 NewSize) override;

protected:
    int FHandle;
};

// File open modes. Share modes are accepted and ignored ("deny write" is a
// plain read-only open).
constexpr Word fmCreate = 0xFF00;
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
constexpr Word fmShareCompat = 0x0000;
constexpr Word fmShareExclusive = 0x0010;
constexpr Word fmShareDenyWrite = 0x0020;
constexpr Word fmShareDenyRead = 0x0030;
constexpr Word fmShareDenyNone = 0x0040;

// A file; the name is code page 1251 and goes to the system as UTF-8.
// fmCreate creates or truncates. Failures raise EFCreateError
// "Cannot create file \"<name>\". <reason>" / EFOpenError "Cannot open file ...".
class TFileStream : public THandleStream {
    KW_CLASS(TFileStream, THandleStream)
public:
    TFileStream(const AnsiString& FileName, Word Mode);
    ~TFileStream() override;
    const AnsiString& FileName() const { return FFileName; }

private:
    AnsiString FFileName;
};

// The bytes of a memory stream: grown with realloc, so a large block grows
// in place (the system remaps its pages) instead of being copied into a new
// one while the old one is still held. Bytes past the size are zero when
// they come into it, as a vector's are.
class TMemoryBlock {
public:
    TMemoryBlock() = default;
    TMemoryBlock(const TMemoryBlock&) = delete;
    TMemoryBlock& operator=(const TMemoryBlock&) = delete;
    ~TMemoryBlock();
    std::uint8_t* data() { return FBytes; }
    const std::uint8_t* data() const { return FBytes; }
    std::size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    void resize(std::size_t NewSize);
    void clear() { FSize = 0; }
    void shrink_to_fit();

private:
    std::uint8_t* FBytes = nullptr;
    std::size_t FSize = 0;
    std::size_t FCapacity = 0;
};

// Streams over a block of memory.
class TCustomMemoryStream : public TStream {
    KW_CLASS(TCustomMemoryStream, TStream)
public:
    int Read(void* Buffer, int Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    void SaveToStream(TStream* Stream);
    void SaveToFile(const AnsiString& FileName);
    // The bytes; valid until the next change of size.
    void* Memory() { return FData.data(); }
    const void* Memory() const { return FData.data(); }

protected:
    TMemoryBlock FData;
    Int64 FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream {
    KW_CLASS(TMemoryStream, TCustomMemoryStream)
public:
    TMemoryStream() = default;
    int Write(const void* Buffer, int Count) override;
    void SetSize(Int64 NewSize) override;
    Int64 Size() override { return static_cast<Int64>(FData.size()); }
    void Clear();
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const AnsiString& FileName);
};

// A stream over a string of bytes.
class TStringStream : public TMemoryStream {
    KW_CLASS(TStringStream, TMemoryStream)
public:
    explicit TStringStream(const AnsiString& AString = AnsiString());
    AnsiString DataString() const;
    AnsiString ReadString(int Count);
    void WriteString(const AnsiString& AString);
};
