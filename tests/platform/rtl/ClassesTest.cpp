// Basic classes: Assign, component ownership and notifications, lists,
// string lists, collections and streams.
#include "platform/rtl/Classes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Copies only from another TColorBox. Any other source, null included, goes to the base class,
// which gives the source a chance through AssignTo and raises EConvertError if that fails.
class TColorBox : public TPersistent {
    KW_CLASS(TColorBox, TPersistent)
public:
    int Color = 0;
    void Assign(TPersistent* Source) override {
        if (auto* src = dynamic_cast<TColorBox*>(Source)) {
            Color = src->Color;
            return;
        }
        TPersistent::Assign(Source);
    }
};
KW_IMPLEMENT_CLASS(TColorBox)
void TColorBox::DescribeClass(TClassBuilder<TColorBox>&) {}

// Knows how to copy itself into a TColorBox, which does not know it.
class TPaint : public TPersistent {
    KW_CLASS(TPaint, TPersistent)
public:
    int Rgb = 0;

protected:
    void AssignTo(TPersistent* Dest) override {
        if (auto* box = dynamic_cast<TColorBox*>(Dest)) {
            box->Color = Rgb;
            return;
        }
        // The base version raises the conversion error, so an unknown target must reach it;
        // returning quietly would make a failed Assign look successful.
        TPersistent::AssignTo(Dest);
    }
};
KW_IMPLEMENT_CLASS(TPaint)
void TPaint::DescribeClass(TClassBuilder<TPaint>&) {}

// A component that keeps a reference to a partner and logs notifications.
class TWatcher : public TComponent {
    KW_CLASS(TWatcher, TComponent)
public:
    explicit TWatcher(TComponent* AOwner) : TComponent(AOwner) {}
    void SetPartner(TWatcher* p) {
        Partner = p;
        // Registering with the partner is what brings the removal notice when the two have
        // different owners. Without it Partner would keep pointing at a freed component.
        if (p) p->FreeNotification(this);
    }
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        // A component joins its owner in its constructor, before SetName can run, so an insertion
        // is logged as a bare "+". A removal carries the name, as in "-X".
        Log.push_back((Operation == opInsert ? "+" : "-") + AComponent->Name().str());
        if (Operation == opRemove && AComponent == Partner) Partner = nullptr;
        // The victim is skipped when it is itself the component going away, as it is already being
        // destroyed. Victim is cleared before the delete because deleting it notifies this watcher
        // again, and a later removal must not delete the same pointer twice.
        if (Operation == opRemove && Victim && AComponent != Victim) {
            TComponent* v = Victim;
            Victim = nullptr;
            delete v;   // a handler that frees another component
        }
    }
    TWatcher* Partner = nullptr;
    TComponent* Victim = nullptr;
    std::vector<std::string> Log;
};
KW_IMPLEMENT_CLASS(TWatcher)
void TWatcher::DescribeClass(TClassBuilder<TWatcher>&) {}

class TPanelForm : public TComponent {
    KW_CLASS(TPanelForm, TComponent)
public:
    explicit TPanelForm(TComponent* AOwner) : TComponent(AOwner) {}
    // No code in this class assigns the field. It is registered by name in DescribeClass, and the
    // component code fills or clears it as an owned component takes or loses the name "Button1".
    TWatcher* Button1 = nullptr;
};
KW_IMPLEMENT_CLASS(TPanelForm)
void TPanelForm::DescribeClass(TClassBuilder<TPanelForm>& c) { c.Field("Button1", &TPanelForm::Button1); }

// The number of TCounted objects alive. It shows whether a list freed an item or only let go of
// it.
int LiveCounters = 0;
class TCounted : public TObject {
public:
    TCounted() { ++LiveCounters; }
    ~TCounted() override { --LiveCounters; }
};

class TRow : public TCollectionItem {
    KW_CLASS(TRow, TCollectionItem)
public:
    explicit TRow(TCollection* Collection) : TCollectionItem(Collection) {}
    int Value = 0;
    void Assign(TPersistent* Source) override {
        if (auto* r = dynamic_cast<TRow*>(Source)) {
            Value = r->Value;
            // Passing false reports a change to this one item, so the collection's Update receives
            // the item and not null. Without the call a copied value would go unnoticed by the
            // collection.
            Changed(false);
            return;
        }
        TCollectionItem::Assign(Source);
    }
};
KW_IMPLEMENT_CLASS(TRow)
void TRow::DescribeClass(TClassBuilder<TRow>&) {}

class TRows : public TCollection {
    KW_CLASS(TRows, TCollection)
public:
    // The item class given here is what Add and Insert create, which is why the tests can cast
    // their results to TRow with static_cast.
    TRows() : TCollection(TRow::StaticClass()) {}
    std::vector<int> Updates;   // index of the item, -1 for all
    std::vector<std::string> Notes;

protected:
    // A null Item means that the collection as a whole changed, as after adding or deleting; it is
    // logged as -1 because no item has that index.
    void Update(TCollectionItem* Item) override { Updates.push_back(Item ? Item->Index() : -1); }
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
        Notes.push_back(Action == cnAdded ? "added" : Action == cnExtracting ? "extracting" : "deleting");
    }
};
KW_IMPLEMENT_CLASS(TRows)
void TRows::DescribeClass(TClassBuilder<TRows>&) {}

class TChangeCounter : public TObject {
public:
    void Changed(TObject*) { ++Changes; }
    void Changing(TObject*) { ++Changings; }
    int Changes = 0;
    int Changings = 0;
};

// The process id keeps test runs going on at the same time from using each other's files.
std::string TempName(const char* tag) {
    return "/tmp/kw_classes_" + std::to_string(getpid()) + "_" + tag;
}

}  // namespace

namespace {
// Shared by the four start and stop functions and never cleared, so the expected log holds only
// while a single test run uses them.
std::vector<std::string> UnitLog;
void StartA() { UnitLog.push_back("+A"); }
void StopA() { UnitLog.push_back("-A"); }
void StartB() { UnitLog.push_back("+B"); }
void StopB() { UnitLog.push_back("-B"); }
}  // namespace

TEST(Units, StartOnceInTableOrderAndStopInReverse) {
    InitializeUnits({{"UnitA", &StartA, &StopA}, {"UnitB", &StartB, &StopB}});
    // The table is reversed on purpose: if this call started anything or replaced the order, the
    // log would show extra entries or a different stopping order.
    InitializeUnits({{"UnitB", &StartB, &StopB}, {"UnitA", &StartA, &StopA}});   // already started
    EXPECT_TRUE(IsUnitInitialized("UnitB"));
    FinalizeUnits();
    // The second call finds nothing left to stop, so the log stays at four entries.
    FinalizeUnits();
    EXPECT_EQ(UnitLog, (std::vector<std::string>{"+A", "+B", "-B", "-A"}));
    EXPECT_FALSE(IsUnitInitialized("UnitA"));
}

TEST(Persistent, AssignFallsBackToAssignToThenRaises) {
    TColorBox box;
    TPaint paint;
    paint.Rgb = 0xFF;
    box.Assign(&paint);   // the box does not know paint; paint knows the box
    EXPECT_EQ(box.Color, 0xFF);

    TPaint other;
    try {
        // Here the roles are swapped. TPaint has no Assign of its own and TColorBox no AssignTo,
        // so both attempts end in the base class and the error names the source first, then the
        // target.
        other.Assign(&box);
        FAIL() << "Assign must raise";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "Cannot assign a TColorBox to a TPaint");
    }
    try {
        other.Assign(nullptr);
        FAIL() << "Assign must raise";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "Cannot assign a nil to a TPaint");
    }
}

TEST(Component, OwnerKeepsIndexedUniqueNamesAndFreesWhatItOwns) {
    auto* form = new TPanelForm(nullptr);
    auto* a = new TWatcher(form);
    auto* b = new TWatcher(form);
    auto* c = new TWatcher(form);
    a->SetName("Button1");
    b->SetName("Label1");
    EXPECT_EQ(form->ComponentCount(), 3);
    EXPECT_EQ(form->Components(1), b);
    EXPECT_EQ(c->ComponentIndex(), 2);
    EXPECT_EQ(form->FindComponent("BUTTON1"), a);
    // The component c still has no name at this point, yet an empty search text must not find it.
    EXPECT_EQ(form->FindComponent(""), nullptr);
    EXPECT_EQ(form->Button1, a);   // the published field follows the name
    EXPECT_THROW(form->Components(3), EListError);

    // The order changes from a, b, c to c, a, b, so a moves from index 0 to 1 without being
    // touched itself.
    c->SetComponentIndex(0);
    EXPECT_EQ(form->Components(0), c);
    EXPECT_EQ(a->ComponentIndex(), 1);

    struct Case {
        const char* Name;
        const char* Error;   // nullptr: accepted
    };
    // The cases run in order on the same component. The second leaves it unnamed, and the refused
    // names after it must not be taken. "label1" clashes with "Label1" because names are compared
    // without regard to case.
    const Case cases[] = {
        {"Edit_2", nullptr},
        {"", nullptr},
        {"2Edit", "'2Edit' is not a valid component name"},
        {"My Edit", "'My Edit' is not a valid component name"},
        {"label1", "A component named label1 already exists"},
        {"Button1", "A component named Button1 already exists"},
    };
    for (const Case& k : cases) {
        try {
            c->SetName(k.Name);
            // Reached only when SetName accepted the name, so a case that expects an error fails
            // here instead of passing unnoticed.
            EXPECT_EQ(k.Error, nullptr) << k.Name;
            EXPECT_EQ(c->Name(), k.Name);
        } catch (const EComponentError& e) {
            ASSERT_NE(k.Error, nullptr) << k.Name;
            EXPECT_EQ(e.Message, k.Error);
        }
    }
    b->SetName("label1");   // its own name in another case is no conflict
    EXPECT_EQ(b->Name(), "label1");

    // The field is followed in both directions: renaming away clears it, renaming back fills it
    // again, and the delete must then clear it once more.
    a->SetName("Other");
    EXPECT_EQ(form->Button1, nullptr);
    a->SetName("Button1");
    delete a;
    EXPECT_EQ(form->Button1, nullptr);
    EXPECT_EQ(form->ComponentCount(), 2);
    delete form;   // frees b and c; ASan reports anything left or freed twice
}

TEST(Component, NotificationsReachOwnerTreeAndFreeNotificationIsMutual) {
    TWatcher owner(nullptr);
    owner.SetName("Owner");
    auto* x = new TWatcher(&owner);
    x->SetName("X");
    auto* y = new TWatcher(&owner);
    y->SetName("Y");
    // The owner is told of its own insertions, one entry for each child. The names given
    // afterwards do not change what was logged.
    EXPECT_EQ(owner.Log, (std::vector<std::string>{"+", "+"}));   // inserted before naming
    EXPECT_EQ(x->Log, (std::vector<std::string>{"+"}));          // sibling saw y arrive

    // Partners in different owners: whichever dies, the other forgets it.
    TWatcher other(nullptr);
    auto* p = new TWatcher(&other);
    p->SetName("P");
    // Both sides register here, but x and p belong to different owners, so x hears of p's end only
    // through that registration and not through its own owner.
    x->SetPartner(p);
    p->SetPartner(x);
    delete p;
    EXPECT_EQ(x->Partner, nullptr);
    auto* q = new TWatcher(&other);
    q->SetName("Q");
    // Only q registers this time. A single registration is enough for q to drop its pointer when x
    // dies.
    q->SetPartner(x);
    delete x;
    EXPECT_EQ(q->Partner, nullptr);
    EXPECT_EQ(y->Log.back(), "-X");   // the sibling heard about it too

    // A handler that frees another component during a notification.
    auto* z = new TWatcher(&owner);
    z->SetName("Z");
    auto* w = new TWatcher(&owner);
    w->SetName("W");
    // The removal of z reaches y, whose handler deletes w while the owner is still going through
    // its components. The owner's loop must cope with its list shrinking under it. With x, z and w
    // gone, only y is left.
    y->Victim = w;
    delete z;   // y frees w while the owner notifies its components
    EXPECT_EQ(owner.FindComponent("W"), nullptr);
    EXPECT_EQ(owner.ComponentCount(), 1);
}

TEST(List, BadIndexesRaiseAndItemsMove) {
    TList list;
    int a = 1, b = 2, c = 3;
    list.Add(&a);
    list.Add(&b);
    // The order is traced by hand from here: c, a, b after the insert; a, b, c after the move; b,
    // a, c after the exchange.
    list.Insert(0, &c);
    EXPECT_EQ(list.Items(0), &c);
    list.Move(0, 2);
    EXPECT_EQ(list.Items(2), &c);
    list.Exchange(0, 1);
    EXPECT_EQ(list.Items(0), &b);
    EXPECT_EQ(list.IndexOf(&a), 1);
    // Remove returns the index the item had, or -1 if it was not in the list. What remains is b,
    // c, and Pack then takes out only the null entry added next.
    EXPECT_EQ(list.Remove(&a), 1);
    EXPECT_EQ(list.Remove(&a), -1);
    list.Add(nullptr);
    list.Pack();
    EXPECT_EQ(list.Count(), 2);

    struct Case {
        std::function<void()> Call;
        const char* Message;
    };
    // The list holds two items throughout, because a refused call must leave it as it was. Insert
    // is tried with 3, since 2 is the place just after the last item. The message names the
    // offending index, which for Move and Exchange is the second one.
    const Case cases[] = {
        {[&] { list.Items(2); }, "List index out of bounds (2)"},
        {[&] { list.Items(-1); }, "List index out of bounds (-1)"},
        {[&] { list.Delete(5); }, "List index out of bounds (5)"},
        {[&] { list.Insert(3, &a); }, "List index out of bounds (3)"},
        {[&] { list.Move(0, 2); }, "List index out of bounds (2)"},
        {[&] { list.Exchange(0, 9); }, "List index out of bounds (9)"},
        {[&] { list.Put(4, &a); }, "List index out of bounds (4)"},
    };
    for (const Case& k : cases) {
        try {
            k.Call();
            ADD_FAILURE() << "no error, expected " << k.Message;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message, k.Message);
        }
    }

    {
        // The list owns its items. Delete frees one, so the count falls from 3 to 2. Extract hands
        // one back unfreed, so the caller must delete it, and the list's destructor frees the
        // last.
        TObjectList owned;
        owned.Add(new TCounted);
        owned.Add(new TCounted);
        owned.Add(new TCounted);
        owned.Delete(0);
        EXPECT_EQ(LiveCounters, 2);
        TObject* kept = static_cast<TObject*>(owned.Extract(owned.Items(0)));
        EXPECT_EQ(LiveCounters, 2);
        delete kept;
    }
    EXPECT_EQ(LiveCounters, 0);
}

TEST(StringList, SortedListsHonourDuplicatesAndRefuseInserts) {
    struct Case {
        TDuplicates Mode;
        int Count;          // after adding "b", "a", "B"
        bool Raises;
    };
    // "B" counts as a duplicate of "b" because the list ignores case by default. dupIgnore drops
    // it quietly, dupAccept keeps it as a third line and dupError raises, leaving two.
    const Case cases[] = {{dupIgnore, 2, false}, {dupAccept, 3, false}, {dupError, 2, true}};
    for (const Case& k : cases) {
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(k.Mode);
        list.Add("b");
        list.Add("a");
        if (k.Raises) {
            try {
                list.Add("B");
                ADD_FAILURE() << "duplicate accepted";
            } catch (const EStringListError& e) {
                EXPECT_EQ(e.Message, "Duplicates not allowed");
            }
        } else {
            list.Add("B");
        }
        EXPECT_EQ(list.Count(), k.Count);
        EXPECT_EQ(list.Strings(0), "a");
    }

    TStringList list;
    list.Add("Zeta");
    list.Add("alpha");
    // "Бета", "альфа" and "БЕТА" in code page 1251.
    list.Add("\xC1\xE5\xF2\xE0");
    list.Add("\xE0\xEB\xFC\xF4\xE0");
    list.SetSorted(true);
    // The order ignores case for Cyrillic as well. By raw bytes 0xC1 would come before 0xE0, but
    // the letters sort the other way round once case is folded.
    EXPECT_EQ(list.Text(), "alpha\r\nZeta\r\n\xE0\xEB\xFC\xF4\xE0\r\n\xC1\xE5\xF2\xE0\r\n");
    int index = -1;
    EXPECT_TRUE(list.Find("ZETA", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.Find("beta", index));
    EXPECT_EQ(index, 1);   // where it would go: before "Zeta"
    // The search text is in capitals while the stored line is not, so the match depends on folding
    // case in code page 1251.
    EXPECT_EQ(list.IndexOf("\xC1\xC5\xD2\xC0"), 3);
    try {
        list.Insert(0, "x");
        FAIL() << "insert into a sorted list";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message, "Operation not allowed on sorted list");
    }
    // Switching the comparison must sort the list again, or lookups would run over an order that
    // no longer fits it. "Z" is 0x5A and "a" is 0x61, so "Zeta" now comes first.
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("zeta"), -1);
    EXPECT_EQ(list.Strings(0), "Zeta");   // re-sorted byte-wise
    EXPECT_THROW(list.Strings(4), EStringListError);
}

TEST(StringList, TextNamesValuesAndCommaText) {
    struct Case {
        const char* Text;
        std::vector<std::string> Lines;
    };
    // A CR LF pair is one line break, and a lone CR or LF is one as well. LF followed by CR is
    // therefore two breaks with an empty line between them. A break at the very end adds no
    // further line, and an empty text has no lines at all.
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}}, {"a\nb", {"a", "b"}},       {"a\rb\r", {"a", "b"}},
        {"", {}},                   {"\r\n", {""}},             {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const Case& k : cases) {
        TStringList list;
        list.SetText(k.Text);
        std::vector<std::string> lines;
        for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i).str());
        EXPECT_EQ(lines, k.Lines) << k.Text;
    }

    TStringList values;
    values.Add("ColorA=FF0000");
    values.Add("Plain line");
    // The value starts after the first equals sign, so later ones belong to it and "00FF00=x"
    // comes back whole.
    values.Add("ColorB=00FF00=x");
    EXPECT_EQ(values.Values("colora"), "FF0000");
    EXPECT_EQ(values.Values("ColorB"), "00FF00=x");
    EXPECT_EQ(values.Names(1), "");
    EXPECT_EQ(values.Values("Missing"), "");
    // These three calls show the three outcomes: a known name is replaced in place, an unknown one
    // is added at the end, and an empty value removes the line.
    values.SetValues("ColorA", "0000FF");
    values.SetValues("ColorC", "1");
    values.SetValues("ColorB", "");
    EXPECT_EQ(values.Text(), "ColorA=0000FF\r\nPlain line\r\nColorC=1\r\n");

    TStringList items;
    // The blank before a quoted item is skipped, a doubled quote inside quotes stands for one, and
    // two commas in a row give an empty item. Writing the text back quotes the empty item.
    items.SetCommaText("one, \"two words\",\"say \"\"hi\"\"\",,last");
    EXPECT_EQ(items.Count(), 5);
    EXPECT_EQ(items.Strings(1), "two words");
    EXPECT_EQ(items.Strings(2), "say \"hi\"");
    EXPECT_EQ(items.Strings(3), "");
    EXPECT_EQ(items.CommaText(), "one,\"two words\",\"say \"\"hi\"\"\",\"\",last");
}

TEST(StringList, UpdatesHoldChangeEventsAndCountsAreVisible) {
    TChangeCounter counter;
    TStringList list;
    list.OnChange = TNotifyEvent(&counter, &TChangeCounter::Changed);
    list.OnChanging = TNotifyEvent(&counter, &TChangeCounter::Changing);
    list.Add("a");
    EXPECT_EQ(counter.Changes, 1);
    EXPECT_EQ(counter.Changings, 1);
    // Updates nest by counting. The first EndUpdate only lowers the count from 2 to 1, so the
    // change event must wait for the second.
    list.BeginUpdate();
    list.BeginUpdate();
    EXPECT_EQ(list.UpdateCount(), 2);
    list.Add("b");
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(counter.Changes, 1);
    list.EndUpdate();
    EXPECT_EQ(list.UpdateCount(), 0);
    EXPECT_EQ(counter.Changes, 2);   // one change for the whole update
    list.EndUpdate();                // an extra EndUpdate changes nothing
    EXPECT_EQ(list.UpdateCount(), 0);
    // Replacing the whole text counts as one change, not one for each of the three lines.
    list.SetText("x\ny\nz");
    EXPECT_EQ(counter.Changes, 3);

    TStringList copy;
    TColorBox owner;
    copy.AddObject("x", &owner);
    copy.Assign(&list);
    EXPECT_EQ(copy.Text(), "x\r\ny\r\nz\r\n");
    EXPECT_EQ(copy.Objects(0), nullptr);
    copy.Move(0, 2);
    EXPECT_EQ(copy.Text(), "y\r\nz\r\nx\r\n");
}

TEST(Collection, ItemsJoinOnCreationAndUpdatesAreBatched) {
    TRows rows;
    auto* r0 = static_cast<TRow*>(rows.Add());
    auto* r1 = static_cast<TRow*>(rows.Add());
    EXPECT_EQ(rows.Count(), 2);
    EXPECT_EQ(r1->Index(), 1);
    EXPECT_EQ(r1->ID(), 1);
    EXPECT_EQ(rows.Updates, (std::vector<int>{-1, -1}));

    TRow loose(nullptr);   // created without a collection: does not join
    EXPECT_EQ(loose.Index(), -1);
    EXPECT_EQ(rows.Count(), 2);

    rows.Updates.clear();
    TRow source(nullptr);
    source.Value = 5;
    r0->Assign(&source);
    EXPECT_EQ(rows.Updates, (std::vector<int>{0}));   // one item changed

    // No Update call may come through before EndUpdate, which then makes a single one, taking the
    // log from 1 entry to 2.
    rows.BeginUpdate();
    auto* r2 = static_cast<TRow*>(rows.Insert(0));
    r2->Value = 9;
    // After the insert the order is r2, r0, r1, so this frees r1, and that pointer must not be
    // used again below.
    rows.Delete(2);
    EXPECT_EQ(rows.Updates.size(), 1u);
    rows.EndUpdate();
    EXPECT_EQ(rows.Updates.size(), 2u);
    EXPECT_EQ(rows.Items(0), r2);
    EXPECT_EQ(rows.Items(1), r0);
    EXPECT_EQ(r2->ID(), 2);   // IDs are never reused
    EXPECT_EQ(rows.FindItemID(0), r0);
    EXPECT_EQ(rows.FindItemID(1), nullptr);

    r2->SetIndex(1);
    EXPECT_EQ(rows.Items(1), r2);
    EXPECT_THROW(r2->SetIndex(5), EListError);
    EXPECT_THROW(rows.Items(2), EListError);

    TRows copy;
    copy.Assign(&rows);
    ASSERT_EQ(copy.Count(), 2);
    // The copies are separate TRow objects filled through TRow::Assign. Their values follow the
    // order r0, r2 that SetIndex left behind: 5, then 9.
    EXPECT_EQ(static_cast<TRow*>(copy.Items(0))->Value, 5);
    EXPECT_EQ(static_cast<TRow*>(copy.Items(1))->Value, 9);

    delete r0;   // an item freed directly leaves its collection
    EXPECT_EQ(rows.Count(), 1);
    EXPECT_EQ(rows.Notes.back(), "extracting");
}

TEST(Stream, MemoryStreamMovesBytesAndShortReadsRaise) {
    TMemoryStream m;
    EXPECT_EQ(m.Write("abcdef", 6), 6);
    EXPECT_EQ(m.Position(), 6);
    // Seek returns the new position, here 6 - 2 = 4, which leaves two bytes for a read that asks
    // for eight.
    EXPECT_EQ(m.Seek(-2, soEnd), 4);
    char buf[8] = {};
    EXPECT_EQ(m.Read(buf, 8), 2);
    EXPECT_EQ(std::string(buf, 2), "ef");
    m.SetPosition(10);   // past the end: writing fills the gap with zeros
    m.Write("x", 1);
    EXPECT_EQ(m.Size(), 11);
    EXPECT_EQ(static_cast<const char*>(m.Memory())[7], '\0');
    // Bytes 8, 9 and 10 are left, one fewer than asked for. Read would return the smaller count,
    // while ReadBuffer raises.
    m.SetPosition(8);
    try {
        m.ReadBuffer(buf, 4);
        FAIL() << "short read accepted";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message, "Stream read error");
    }
    // The position lay past the new end and is pulled back to it.
    m.SetSize(3);
    EXPECT_EQ(m.Position(), 3);

    TMemoryStream copy;
    // The source stands at its end, so getting all three bytes shows that a count of 0 also starts
    // from the beginning of the source.
    EXPECT_EQ(copy.CopyFrom(&m, 0), 3);   // 0 copies all of the source
    EXPECT_EQ(std::string(static_cast<const char*>(copy.Memory()), 3), "abc");

    TStringStream s("hello");
    EXPECT_EQ(s.ReadString(3), "hel");
    // Reading left the position at 3, so the write replaces "lo" instead of adding to the end.
    s.WriteString("P!");
    EXPECT_EQ(s.DataString(), "helP!");
}

TEST(Stream, ValuesAreLittleEndianAndExtendedIsTenBytes) {
    TMemoryStream m;
    m.WriteInt16(-2);
    m.WriteInt32(0x01020304);
    m.WriteInt64(-1);
    m.WriteDouble(5.0);
    m.WriteSingle(1.5f);
    m.WriteExtended(1.0);
    m.WriteExtended(-2.5);
    m.WriteExtended(0.0);
    // The ten-byte form stores the 64-bit significand with its leading 1 written out, then sign
    // and exponent with a bias of 16383. For -2.5, which is -1.25 times 2^1, the exponent is
    // 0x4000 and the sign bit makes it 0xC000.
    const unsigned char expected[] = {
        0xFE, 0xFF,                                                  // int16 -2
        0x04, 0x03, 0x02, 0x01,                                      // int32
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,              // int64 -1
        0, 0, 0, 0, 0, 0, 0x14, 0x40,                                // double 5
        0, 0, 0xC0, 0x3F,                                            // single 1.5
        0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F,                       // extended 1
        0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0,                       // extended -2.5
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                // extended 0
    };
    ASSERT_EQ(m.Size(), static_cast<Int64>(sizeof expected));
    EXPECT_EQ(std::memcmp(m.Memory(), expected, sizeof expected), 0);

    m.SetPosition(0);
    EXPECT_EQ(m.ReadInt16(), -2);
    EXPECT_EQ(m.ReadInt32(), 0x01020304);
    EXPECT_EQ(m.ReadInt64(), -1);
    EXPECT_EQ(m.ReadDouble(), 5.0);
    EXPECT_EQ(m.ReadSingle(), 1.5f);
    EXPECT_EQ(m.ReadExtended(), 1.0L);
    EXPECT_EQ(m.ReadExtended(), -2.5L);
    EXPECT_EQ(m.ReadExtended(), 0.0L);
    EXPECT_THROW(m.ReadInt8(), EReadError);

    // Doubles survive the 80-bit form exactly, down to the smallest.
    for (double d : {0.1, -1e-300, 1.7976931348623157e308, 4.9406564584124654e-324, 1.0 / 3.0}) {
        std::uint8_t b[10];
        ExtendedToBytes(d, b);
        // The wider form has more significand bits and a larger exponent range than a double, so
        // even the smallest subnormal value must return without rounding.
        EXPECT_EQ(static_cast<double>(BytesToExtended(b)), d);
    }
}

TEST(Stream, FileStreamOpensCreatesAndReportsFailures) {
    const std::string name = TempName("file.bin");
    {
        // The inner scopes close the file before it is opened again. Four bytes of integer and
        // three of text make the size 7.
        TFileStream f(name.c_str(), fmCreate);
        f.WriteInt32(42);
        f.WriteBuffer("abc", 3);
        EXPECT_EQ(f.Size(), 7);
    }
    {
        TFileStream f(name.c_str(), fmOpenRead | fmShareDenyWrite);
        EXPECT_EQ(f.ReadInt32(), 42);
        EXPECT_EQ(f.Size(), 7);
        char c = 0;
        EXPECT_EQ(f.Write(&c, 1), 0);   // read-only
        // WriteBuffer turns the short count that Write merely returns into an exception.
        EXPECT_THROW(f.WriteBuffer(&c, 1), EWriteError);
    }
    {
        TFileStream f(name.c_str(), fmCreate);   // truncates
        EXPECT_EQ(f.Size(), 0);
    }
    std::remove(name.c_str());

    try {
        TFileStream f(TempName("missing").c_str(), fmOpenRead);
        FAIL() << "opened a missing file";
    } catch (const EFOpenError& e) {
        // Pos counts from 1, so 1 means the message begins with this text; what follows is left
        // unchecked.
        EXPECT_EQ(e.Message.Pos("Cannot open file \""), 1);
    }
    // The system lets a folder be opened for reading, so a successful open alone does not show
    // that the name is a file.
    EXPECT_THROW(TFileStream("/tmp", fmOpenRead), EFOpenError);   // a folder is no file
    EXPECT_THROW(TFileStream("/nonexistent-dir/x", fmCreate), EFCreateError);

    // String lists save atomically and read their lines back.
    const std::string listName = TempName("list.txt");
    TStringList list;
    list.SetText("one\ntwo");
    list.SaveToFile(listName.c_str());
    TStringList back;
    back.LoadFromFile(listName.c_str());
    // Text ends each line with CR LF, including the last, whichever breaks the text was set with.
    EXPECT_EQ(back.Text(), "one\r\ntwo\r\n");
    std::remove(listName.c_str());
}
