// Kelto Wall Designer: program entry.

#include <exception>
#include <iostream>

#include "domain/database_manager.h"
#include "domain/logging/logging.h"
#include "domain/support/vers_info.h"

int main(int argc, char** argv) {
    // Logging starts first, so a failure while the data manager is being constructed below can be
    // logged.
    kelto::InitLogging(argc, argv);

    kelto::TVersionInfo version;
    try {
        // Any std::exception from here is logged, written to standard error with the version, and
        // ends the program with status 1.
        kelto::TDataManager dataManager;
        std::cout << "Kelto " << version.FileVersion() << " database: " << dataManager.DatabaseFileName()
                  << " (present)\n";
    } catch (const std::exception& e) {
        kelto::LogMessage(std::string("Start-up failed: ") + e.what(), 0);
        std::cerr << "Kelto " << version.FileVersion() << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}
