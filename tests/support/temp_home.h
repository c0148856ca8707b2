#pragma once
// Gives a test its own HOME and XDG folders so that nothing it does touches
// the user's real files and parallel test processes never share a path.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace kelto::test {

class TTempHome {
public:
    TTempHome();
    ~TTempHome();
    TTempHome(const TTempHome&) = delete;
    TTempHome& operator=(const TTempHome&) = delete;

    // The temporary root; HOME is Root()/home, XDG_CONFIG_HOME Root()/config,
    // XDG_DATA_HOME Root()/data, XDG_STATE_HOME Root()/state,
    // XDG_CACHE_HOME Root()/cache. Only Root()/home exists at the start.
    const std::string& Root() const { return FRoot; }
    std::string Home() const { return FRoot + "/home"; }

private:
    std::string FRoot;
    std::map<std::string, std::optional<std::string>> FSaved;
};

// Base fixture of every test that touches the file system.
class TKeltoTest : public ::testing::Test {
protected:
    TTempHome TempHome;
};

} // namespace kelto::test
