// kelto-seed: builds the database that ships beside the program from the
// text sources in resources-src/.

#include <iostream>

#include "tools/seed/seed_build.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kelto-seed <sources folder> <output database>\n";
        return 2;
    }
    return kelto::seed::BuildSeedDatabase(argv[1], argv[2], std::cout, std::cerr) ? 0 : 1;
}
