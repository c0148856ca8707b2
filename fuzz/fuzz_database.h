#pragma once
// One database for the whole fuzz run, created once in a temporary folder
// that goes at exit, with the global data object the readers consult (one
// stored standard). Each input runs inside an outer transaction that is
// rolled back, so every input meets the same database.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "domain/catalogue/standard.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/srw_global_data.h"

namespace kelto::fuzz {

inline std::string InputFilePath() {
    return std::filesystem::temp_directory_path().string() + "/kelto-fuzz-input-" + std::to_string(::getpid());
}

inline void OpenFuzzDatabase() {
    static bool open = false;
    if (open) return;
    open = true;
    char folder[] = "/tmp/kelto-fuzz-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    static const std::string dir = folder;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    });
    TSqliteMgr::CreateDatabase(dir + "/" + kDatabaseFileName);
    static TSqliteMgr mgr;
    mgr.Connect(dir);
    IOMgr = &mgr;
    static TSRWGlobalData data;
    SetSRWGlobalData(&data);
    auto std = std::make_unique<TStandard>();
    std->SetCode("NCMA3");
    std->Save();
    data.Standards().Add(std::move(std));
}

// A file holding the input, named the same for every run, removed at exit.
inline std::string InputFile(const unsigned char* data, std::size_t size) {
    static const std::string path = [] {
        std::atexit([] { std::remove(InputFilePath().c_str()); });
        return InputFilePath();
    }();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

} // namespace kelto::fuzz
