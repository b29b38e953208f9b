// The integer list: range, sorting, duplicates policy, streaming.
#include "controls/KwIntList.h"
#include "controls/KwLstBox.h"

#include "platform/rtl/ComponentStream.h"
#include "platform/win/Forms.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {
// Checks the integer list through its public calls, comparing whole contents so that a refused
// operation is seen to leave nothing behind. Fill feeds values through Add, which makes them
// subject to the list's range, order and duplicates policy, and Values copies the result out by
// index. The later tests send lists through TWriter and TReader, first on their own and then as
// the tab stops of a list box compared with an ancestor's.
std::vector<int> Values(const TKwIntegerList& l) {
    std::vector<int> v;
    for (int i = 0; i < l.Count(); ++i) v.push_back(l[i]);
    return v;
}
// The settings must be in place before this call, since Add applies them to one value at a time.
void Fill(TKwIntegerList& l, std::initializer_list<int> values) {
    for (int v : values) l.Add(v);
}
}  // namespace

TEST(KwIntegerList, NewListAcceptsAnyValueAndRangeViolationsLeaveItUnchanged) {
    TKwIntegerList l;
    // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
    // minus sign is applied.
    Fill(l, {-2147483647 - 1, 0, 2147483647});
    EXPECT_EQ(l.Count(), 3);

    TKwIntegerList r;
    // Setting only the maximum turns the range on with the minimum still at 0, as the message
    // 0..10 below shows.
    r.SetMax(10);
    Fill(r, {0, 7});
    try {
        r.Add(11);
        FAIL() << "no range error";
    } catch (const EOutOfRange& e) {
        EXPECT_EQ(e.Message, "Value must be within 0..10");
    }
    try {
        // Refused because 7 is already stored. A new bound is checked against the contents first,
        // and the same holds for SetMin(1) below, where the stored 0 is in the way.
        r.SetMax(5);
        FAIL() << "no range error";
    } catch (const EOutOfRange& e) {
        EXPECT_EQ(e.Message, "Unable to set new maximum value.\rList contains values above 5");
    }
    EXPECT_THROW(r.SetMin(1), EOutOfRange);
    EXPECT_THROW(r.SetItem(0, 99), EOutOfRange);
    TKwIntegerList from;
    Fill(from, {3, 12});  // 3 fits, 12 does not: nothing of it is taken
    EXPECT_THROW(r.Assign(&from), EOutOfRange);
    // Looks back over all the refusals above: neither the values nor the maximum moved, and the 3
    // that would have fitted was not taken from the other list.
    EXPECT_EQ(Values(r), (std::vector<int>{0, 7}));
    EXPECT_EQ(r.Max(), 10);
    // Raising the minimum above the maximum drags the maximum along.
    TKwIntegerList e;
    e.SetMin(20);
    EXPECT_EQ(e.Max(), 20);
}

TEST(KwIntegerList, SortedAddFollowsTheDuplicatesPolicy) {
    struct Case {
        TDuplicates Policy;
        int Index;
        std::vector<int> After;
    } cases[] = {
        {dupIgnore, 1, {1, 3, 5}},
        {dupAccept, 1, {1, 3, 3, 5}},
    };
    for (const Case& c : cases) {
        TKwIntegerList l;
        l.SetSorted(true);
        l.SetDuplicates(c.Policy);
        Fill(l, {5, 1, 3});
        // Both policies answer 1: the place of the 3 already there when it is ignored, the place
        // of the new one when it is accepted. Only the contents tell the two apart.
        EXPECT_EQ(l.Add(3), c.Index);
        EXPECT_EQ(Values(l), c.After);
    }
    TKwIntegerList l;
    l.SetSorted(true);
    l.SetDuplicates(dupError);
    Fill(l, {5, 1, 3});
    try {
        l.Add(3);
        FAIL() << "duplicate accepted";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message, "Duplicates not allowed");
    }
    // The refused 3 left the list usable: 4 goes between 3 and 5, at index 2.
    EXPECT_EQ(l.Add(4), 2);
    EXPECT_EQ(Values(l), (std::vector<int>{1, 3, 4, 5}));
}

TEST(KwIntegerList, UnsortedDuplicateIsDroppedAndAnswersWithTheCount) {
    TKwIntegerList l;
    Fill(l, {4, 8, 6});
    // The answer is the count, 3, not 1, the index at which 8 already stands. A caller cannot take
    // it as the position of the value.
    EXPECT_EQ(l.Add(8), 3);
    EXPECT_EQ(Values(l), (std::vector<int>{4, 8, 6}));
}

TEST(KwIntegerList, InsertRefusesASortedListAndSetItemReplacesInPlace) {
    TKwIntegerList u;
    Fill(u, {1, 2});
    u.Insert(2, 9);  // at the count: appends
    u.Insert(0, 0);
    EXPECT_EQ(Values(u), (std::vector<int>{0, 1, 2, 9}));
    EXPECT_THROW(u.Insert(6, 1), EListError);
    // With four items the last index is 3. Insert accepts the count itself as an index, Delete
    // does not.
    EXPECT_THROW(u.Delete(4), EListError);

    TKwIntegerList s;
    Fill(s, {9, 1, 5, 3, 7});
    // Switching sorting on also orders the values already in the list.
    s.SetSorted(true);
    EXPECT_EQ(Values(s), (std::vector<int>{1, 3, 5, 7, 9}));
    try {
        s.Insert(0, 4);
        FAIL() << "insert into sorted list";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message, "Operation not allowed on sorted list");
    }
    // SetItem neither re-sorts nor checks duplicates.
    s.SetItem(0, 8);
    EXPECT_EQ(Values(s), (std::vector<int>{8, 3, 5, 7, 9}));
    s.SetItem(4, 7);
    EXPECT_EQ(Values(s), (std::vector<int>{8, 3, 5, 7, 7}));
}

TEST(KwIntegerList, StreamsOnlyWhatDiffersFromDefaultsAndReloadsThroughAdd) {
    TKwIntegerList l;
    Fill(l, {4, 8});
    TMemoryStream m;
    {
        // The inner block ends the writer's life before the bytes are read, so what is still in
        // its buffer reaches the stream. The list markers around the properties give the reader's
        // EndOfList loop its stopping point.
        TWriter w(&m, 1024);
        w.WriteListBegin();
        w.WriteProperties(&l);
        w.WriteListEnd();
    }
    const std::string bytes(static_cast<const char*>(m.Memory()), static_cast<std::size_t>(m.Size()));
    // Property names are stored as plain text, so a search of the raw bytes shows which ones were
    // written.
    EXPECT_NE(bytes.find("Integers"), std::string::npos);
    EXPECT_EQ(bytes.find("Min"), std::string::npos);
    EXPECT_EQ(bytes.find("Max"), std::string::npos);

    m.SetPosition(0);
    TKwIntegerList back;
    back.SetSorted(true);
    back.Add(100);  // replaced by what the stream holds
    {
        TReader r(&m, 1024);
        r.ReadListBegin();
        while (!r.EndOfList()) r.ReadProperty(&back);
        r.ReadListEnd();
    }
    EXPECT_EQ(Values(back), (std::vector<int>{4, 8}));
    EXPECT_TRUE(back.Equals(&l));

    TKwIntegerList copy;
    copy.Assign(&l);
    EXPECT_TRUE(copy.Equals(&l));
}

// A list box written against an ancestor, alone or on a form written against
// an ancestor form: its tab stops are written only where they differ from
// those of the ancestor's list box of the same name.
TEST(KwIntegerList, AListWrittenAgainstAnAncestorWithAnEqualListIsNotWritten) {
    struct Case {
        std::vector<int> Stops, AncestorStops;
        bool Written;
    };
    const Case cases[] = {
        {{10, 20}, {10, 20}, false},
        {{10, 20}, {10, 30}, true},
        {{10, 20}, {}, true},
    };
    for (bool onAForm : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(onAForm ? "on a form, " : "alone, ") + std::to_string(c.Stops.size()) +
                         " stops against " + std::to_string(c.AncestorStops.size()));
            TForm form(nullptr), ancestorForm(nullptr);
            static_cast<TComponent&>(form).SetName("Host");
            static_cast<TComponent&>(ancestorForm).SetName("Host");
            auto* box = new TKwTabbedListBox(onAForm ? &form : nullptr);
            auto* ancestor = new TKwTabbedListBox(onAForm ? &ancestorForm : nullptr);
            // Off a form nobody owns the boxes, so these pointers delete them. On a form they stay
            // null, because the form deletes the components it owns and a second owner would
            // delete them twice.
            std::unique_ptr<TKwTabbedListBox> ownBox(onAForm ? nullptr : box), ownAncestor(onAForm ? nullptr : ancestor);
            // Both boxes carry the same name because on a form that is how the writer pairs a
            // component with its ancestor.
            static_cast<TComponent*>(box)->SetName("Box");
            static_cast<TComponent*>(ancestor)->SetName("Box");
            if (onAForm) {
                box->SetParent(&form);
                ancestor->SetParent(&ancestorForm);
            }
            for (int v : c.Stops) box->TabStops()->Add(v);
            for (int v : c.AncestorStops) ancestor->TabStops()->Add(v);
            TMemoryStream m;
            {
                TWriter w(&m, 1024);
                if (onAForm)
                    w.WriteDescendent(&form, &ancestorForm);
                else
                    w.WriteDescendent(box, ancestor);
            }
            const std::string bytes(static_cast<const char*>(m.Memory()), static_cast<std::size_t>(m.Size()));
            // Without this check a form written without its box would pass the cases that expect
            // no tab stops.
            if (onAForm) {
                ASSERT_NE(bytes.find("TKwTabbedListBox"), std::string::npos) << "the box is not written";
            }
            // The same count with one other value, 20 against 30, must be written just as a list
            // against an empty one.
            EXPECT_EQ(bytes.find("TabStops.Integers") != std::string::npos, c.Written);
        }
    }
}
