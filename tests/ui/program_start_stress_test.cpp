// Many rounds of starts at once on a first run, each with a settings folder
// of its own and all on one data folder: exactly one start must work and
// one data folder be left. Starts that overlapped used to fail in most
// rounds, and then all ran on one database.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "domain/logging/user_folders.h"
#include "tests/support/temp_home.h"
#include "tests/ui/program_runner.h"

namespace kelto::test {
namespace program_start_stress_test {

namespace fs = std::filesystem;

class ProgramStartStress : public TKeltoTest {};

TEST_F(ProgramStartStress, OfThirtyPairsAndTwentyTriplesOfStartsOneWorksEachTime) {
    struct TCase {
        int Rounds;
        int Starts;
    };
    for (const TCase c : {TCase{30, 2}, TCase{20, 3}}) {
        for (int round = 0; round < c.Rounds; ++round) {
            SCOPED_TRACE(std::to_string(c.Starts) + " starts, round " + std::to_string(round));
            fs::remove_all(TempHome.Root() + "/data");
            ASSERT_EQ(OverlappingStartsThatWork(TempHome.Root(), c.Starts), 1);
            std::vector<std::string> entries;
            for (const auto& entry : fs::directory_iterator(fs::path(DataFolder()).parent_path()))
                if (entry.path().filename().string().starts_with("Data"))
                    entries.push_back(entry.path().filename().string());
            ASSERT_EQ(entries, std::vector<std::string>{"Data"});
        }
    }
}

} // namespace program_start_stress_test
} // namespace kelto::test
