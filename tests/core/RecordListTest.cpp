// The list of read-only records that lets equal neighbours share storage.
#include "data/RecordList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> Texts(const CRecordList<std::string>& list)
{
    return std::vector<std::string>(list.begin(), list.begin() + 6);
}

TEST(RecordList, EqualNeighboursShareUntilOneOfThemChanges)
{
    CRecordList<std::string> list;
    for (const char* t : {"a", "b", "b", "b", "b", "a"}) {
        list.Open() = t;
        list.AddOpened();
    }
    EXPECT_EQ(&list[1], &list[4]);
    EXPECT_NE(&list[0], &list[5]); // equal, but not neighbours
    const std::string* first = &list[0];
    for (int i = 0; i < 5000; ++i) // records stay where they are while the list grows
        list.push_back("x");
    EXPECT_EQ(&list[0], first);

    // A copy holds records of its own: changing them leaves the original as it was.
    CRecordList<std::string> copy = list;
    EXPECT_TRUE(copy == list);
    EXPECT_EQ(&copy[1], &copy[4]);
    copy.Mutable(1) = "z";
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b", "b", "b", "b", "a"}));

    // A record inside a run gets storage of its own, and each side of it keeps its own: a later
    // change to either side reaches no other record.
    list.Mutable(2) = "c";
    list.Mutable(1) += "1";
    list.Mutable(4) += "4";
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b1", "c", "b", "b4", "a"}));
    EXPECT_EQ(Texts(copy), (std::vector<std::string>{"a", "z", "b", "b", "b", "a"}));

    // Moving hands the records over where they are.
    const std::string* at = &list[3];
    CRecordList<std::string> moved = std::move(list);
    EXPECT_EQ(&moved[3], at);
}

} // namespace
