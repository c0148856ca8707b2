/*
 * Creates a unique folder under the system temp directory, saves and clears the HOME and XDG
 * variables, and then points HOME and four XDG variables into that folder. The destructor restores
 * each saved variable, unsetting those that were absent, and deletes the folder even when tests
 * made parts of it read-only.
 */
#include "tests/support/temp_home.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace kelto::test {

namespace {

// The documents folder and the two search-path lists are cleared and not set again, so they stay
// unset while the object lives.
const char* const kIsolatedVariables[] = {"HOME",           "XDG_CONFIG_HOME",   "XDG_DATA_HOME",   "XDG_STATE_HOME",
                                          "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS"};

} // namespace

TTempHome::TTempHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelto-test-XXXXXX").string();
    // mkdtemp replaces the trailing Xs in place, which is why it writes into pattern's own buffer.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    FRoot = pattern;
    std::filesystem::create_directory(Home());

    for (const char* name : kIsolatedVariables) {
        const char* value = std::getenv(name);
        // nullopt marks a variable that was absent, so the destructor unsets it rather than
        // setting it to an empty value.
        FSaved[name] = value ? std::optional<std::string>(value) : std::nullopt;
        unsetenv(name);
    }
    setenv("HOME", Home().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (FRoot + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (FRoot + "/data").c_str(), 1);
    setenv("XDG_STATE_HOME", (FRoot + "/state").c_str(), 1);
    setenv("XDG_CACHE_HOME", (FRoot + "/cache").c_str(), 1);
}

TTempHome::~TTempHome() {
    for (const auto& [name, value] : FSaved) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    std::error_code ec;
    // Tests may leave read-only folders behind; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(
             FRoot, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Adding owner read, write and execute lets remove_all enter every folder and delete what
        // is inside it.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ec);
    }
    std::filesystem::permissions(FRoot, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    // Errors are ignored here, because a destructor must not throw.
    std::filesystem::remove_all(FRoot, ec);
}

} // namespace kelto::test
