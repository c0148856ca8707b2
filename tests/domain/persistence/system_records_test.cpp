/*
 * Exercises the system tables through a test database: the version row, the option list and
 * project templates. LoadedOptions reloads options from storage and flattens them to key=value
 * strings, so one comparison covers both content and stored order. The tests hold that a Version
 * and a single option refuse to save themselves with std::logic_error. They also hold that an
 * option list saves under one savepoint and writes only its altered rows, and that templates come
 * back in bytewise name order with mask and text intact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "domain/support/date_time.h"
#include "domain/catalogue/option.h"
#include "domain/catalogue/project_template.h"
#include "domain/persistence/version.h"
#include "tests/support/database_test.h"
#include "tests/support/statement_trace.h"

namespace kelto::test {
namespace system_records_test {

class SystemRecordsTest : public TDatabaseTest {
protected:
    std::vector<std::string> LoadedOptions() {
        TOptionList list;
        TOption::LoadList(list);
        std::vector<std::string> out;
        for (const auto& option : list) out.push_back(option->Key() + "=" + option->Value());
        return out;
    }
};

TEST_F(SystemRecordsTest, VersionIsTheFirstRowAndIsNeverSavedByItself) {
    // Two rows are inserted with bound fresh ids. The second has a NULL date, so QueryOne with no
    // filter must come back with the 3001 row and its date decoded.
    Mgr->Execute("INSERT INTO \"Version\" VALUES (?, 3001, '2026-03-04 05:06:07.000'), (?, 2005, NULL)",
                 {NewID(), NewID()});
    auto version = Mgr->QueryOne<TVersion>({});
    ASSERT_TRUE(version);
    EXPECT_EQ(version->VersionNum(), 3001);
    EXPECT_EQ(version->VersionDate(), EncodeDateTime(2026, 3, 4, 5, 6, 7));
    // The number is changed before the save attempt, so a write would have been visible in the max
    // query below.
    version->SetVersionNum(3002);
    EXPECT_THROW(version->Save(), std::logic_error);
    // The max is still 3001, so the refused Save wrote nothing before throwing.
    EXPECT_EQ(std::get<std::int64_t>(Mgr->FirstValue("SELECT max(\"VersionNum\") FROM \"Version\"")), 3001);
}

TEST_F(SystemRecordsTest, OptionListSavesInOneTransaction) {
    TOptionList list;
    for (const char* key : {"Units", "LastProject", "Printer"}) {
        auto option = std::make_unique<TOption>();
        option->SetKey(key);
        option->SetValue("old");
        list.Add(std::move(option));
    }
    // The first save and reload give each option a stored identity before the list is edited.
    TOption::Save(list);
    TOption::LoadList(list);
    ASSERT_EQ(list.size(), 3u);
    list[0]->SetDeleted(true);
    list[1]->SetValue("new");
    auto added = std::make_unique<TOption>();
    added->SetKey("Language");
    added->SetValue("en");
    list.Add(std::move(added));

    // The trace starts after the first save, so it sees only the second save's statements and row
    // changes.
    TStatementTrace trace(Mgr->Handle());
    TOption::Save(list);
    EXPECT_EQ(std::count(trace.Statements().begin(), trace.Statements().end(), "SAVEPOINT kelto"), 1);
    // There are three changes: the deleted Units row, LastProject's new value and the added
    // Language row. The unchanged Printer row is not written.
    EXPECT_EQ(trace.Changes().size(), 3u);
    // The deleted Units row is gone, and the added Language row comes after the rows stored
    // earlier.
    EXPECT_EQ(LoadedOptions(), (std::vector<std::string>{"LastProject=new", "Printer=old", "Language=en"}));

    EXPECT_THROW(list[1]->Save(), std::logic_error); // never one by one
}

// Two rows with the same key are both kept. Loading returns them in the order they were stored,
// not sorted by value, so "2" stays ahead of "1".
TEST_F(SystemRecordsTest, OptionsKeepEveryRowInStoredOrder) {
    TOptionList list;
    for (const char* value : {"2", "1"}) {
        auto option = std::make_unique<TOption>();
        option->SetKey("Units");
        option->SetValue(value);
        list.Add(std::move(option));
    }
    TOption::Save(list);
    EXPECT_EQ(LoadedOptions(), (std::vector<std::string>{"Units=2", "Units=1"}));
}

TEST_F(SystemRecordsTest, TemplatesLoadByNameWithTheirItemsAndText) {
    const std::string xml = "<?xml version=\"1.0\"?>\n<Template>\n  <Seismic Kh=\"0.15\"/>\n</Template>\n";
    for (const char* name : {"Zeta", "alpha", "Beta"}) {
        TProjectTemplate tpl;
        tpl.SetName(name);
        // Measure system (bit 1) and seismic settings (bit 4).
        tpl.SetItemMask((1 << 1) | (1 << 4));
        tpl.SetTemplate(xml);
        tpl.Save();
    }
    TProjectTemplateList list;
    TProjectTemplate::LoadList(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->Name(), "Beta"); // by bytes: capitals first
    EXPECT_EQ(list[1]->Name(), "Zeta");
    EXPECT_EQ(list[2]->Name(), "alpha");
    // 18 is bit 1 (2) plus bit 4 (16). It is checked through the loaded object and in the raw
    // column, so the mask is stored as a plain integer.
    EXPECT_EQ(list[0]->ItemMask(), 18);
    EXPECT_EQ(list[0]->Template(), xml);
    EXPECT_EQ(std::get<std::int64_t>(Mgr->FirstValue("SELECT \"ItemMask\" FROM \"ProjectTemplate\" LIMIT 1")), 18);
}

} // namespace system_records_test
} // namespace kelto::test
