/*
 * Tests the open-project dialog's row helpers: the order rows are listed in, the lookup of a
 * remembered client among the client names, and the question texts shown before a delete. Sorting
 * goes by the name's bytes first and then by the last row field, largest first.
 */
#include "ui/logic/open_project/project_rows.h"

#include <gtest/gtest.h>

namespace kelto::ui {
namespace project_rows_test {

TEST(ProjectRows, SortedByNameInByteOrderThenNewestFirstAndStable) {
    std::vector<TProjectSelection> rows = {
        {"1", "b", "", 0, 10},  {"2", "B", "", 0, 10},  {"3", "a", "", 0, 10},   {"4", "Dam", "", 0, 5},
        {"5", "Dam", "", 0, 9}, {"6", "Dam", "", 0, 5}, {"7", "Ärea", "", 0, 1}, {"8", "Zulu", "", 0, 1},
    };
    // The three "Dam" rows show both tie rules: OID 5 with 9 comes first, and 4 stays before 6
    // since both hold 5, so equal rows must keep their input order.
    SortProjectRows(rows);
    std::string order;
    for (const auto& r : rows) order += r.OID;
    // "B" < "Dam" < "Zulu" < "a" < "b" < "Ärea" (UTF-8 lead byte 0xC3).
    EXPECT_EQ(order, "25468317");
}

// Only ASCII letters fold: "MüLLER" matches "Müller" because its ü bytes are the same, but
// "MÜLLER" differs in its non-ASCII bytes and finds nothing; an empty list finds nothing too.
TEST(ProjectRows, TheRememberedClientMatchesWithoutRegardToAsciiCase) {
    const std::vector<std::string> clients = {"Acme", "INHOUSE", "Müller"};
    EXPECT_EQ(FindClient(clients, "inhouse"), 1u);
    EXPECT_EQ(FindClient(clients, "acme"), 0u);
    EXPECT_EQ(FindClient(clients, "MüLLER"), 2u);
    EXPECT_EQ(FindClient(clients, "MÜLLER"), std::nullopt);
    EXPECT_EQ(FindClient(clients, "Other"), std::nullopt);
    EXPECT_EQ(FindClient({}, "Inhouse"), std::nullopt);
}

TEST(ProjectRows, QuestionTexts) {
    EXPECT_EQ(DeleteProjectQuestion("Dam"), "Deleting project Dam. Are you sure (cannot be undone)?");
    EXPECT_EQ(DeleteClientQuestion("Acme"),
              "Deleting ALL projects for Acme\r\nTHIS CANNOT BE UNDONE!\r\nAre you absolutely sure?");
    EXPECT_EQ(OpenProjectKeptText("Dam"), "The open project Dam was not deleted.");
}

} // namespace project_rows_test
} // namespace kelto::ui
