// Kelto Wall Designer: program entry.

#include <filesystem>
#include <iostream>

#include "domain/logging/logging.h"
#include "domain/logging/user_folders.h"
#include "domain/sqlite_io_mgr.h"
#include "domain/vers_info.h"

int main(int argc, char** argv) {
    kelto::InitLogging(argc, argv);

    kelto::TVersionInfo version;
    const std::string database = kelto::DataFolder() + "/" + kelto::kDatabaseFileName;
    std::error_code ec;
    const bool present = std::filesystem::exists(database, ec);
    std::cout << "Kelto " << version.FileVersion() << " database: " << database
              << (present ? " (present)" : " (not present)") << '\n';
    return 0;
}
