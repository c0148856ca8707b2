// Many rounds of starts at once on a first run: every start must work and
// leave one data folder. Starts that overlapped used to fail in most rounds.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "domain/logging/user_folders.h"
#include "tests/support/temp_home.h"
#include "tests/ui/program_runner.h"

namespace kelto::test {
namespace program_start_stress_test {

namespace fs = std::filesystem;

class ProgramStartStress : public TKeltoTest {};

TEST_F(ProgramStartStress, ThirtyPairsAndTwentyTriplesOfStartsAllWork) {
    struct TCase {
        int Rounds;
        int Starts;
    };
    for (const TCase c : {TCase{30, 2}, TCase{20, 3}}) {
        for (int round = 0; round < c.Rounds; ++round) {
            SCOPED_TRACE(std::to_string(c.Starts) + " starts, round " + std::to_string(round));
            fs::remove_all(TempHome.Root() + "/data");
            std::vector<std::unique_ptr<TProgramStart>> starts;
            // Own settings folders: none of them is a second instance.
            for (int i = 0; i < c.Starts; ++i)
                starts.push_back(std::make_unique<TProgramStart>(
                    TempHome.Root(), nullptr,
                    WithEnv("XDG_CONFIG_HOME", TempHome.Root() + "/config-" + std::to_string(i))));
            for (auto& start : starts) {
                const TProgramRun run = start->WaitForOutput(kStartedLine);
                ASSERT_TRUE(run.Printed) << run.Status << ": " << run.Err;
            }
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
