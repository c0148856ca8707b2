// The fuzz targets of the ordinary build, as one program that replays
// inputs: every file named, and every file in every folder named, through
// the named target. A folder that does not exist holds nothing; finding no
// input at all fails, so a corpus that went missing is seen.
//
// Usage: kelto_fuzz_replay <target> <file or folder> ...
//        kelto_fuzz_replay --seeds <project folder> <bdf folder> <station folder>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_seeds.h"
#include "fuzz/fuzz_target.h"

namespace {

std::vector<std::filesystem::path> Inputs(const std::vector<std::string>& names) {
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (const std::string& name : names) {
        std::error_code ec;
        if (fs::is_directory(name, ec)) {
            std::vector<fs::path> files;
            for (const auto& entry : fs::directory_iterator(name))
                if (entry.is_regular_file()) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else if (fs::is_regular_file(name, ec)) {
            inputs.emplace_back(name);
        }
    }
    return inputs;
}

} // namespace

int main(int argc, char** argv) {
    using namespace kelto::fuzz;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--seeds")
        return WriteSeeds(std::vector<std::string>(args.begin() + 1, args.end()));
    const auto target = args.empty() ? Targets().end() : Targets().find(args[0]);
    if (target == Targets().end()) {
        std::cerr << "usage: kelto_fuzz_replay <target> <file or folder> ...\ntargets:";
        for (const auto& [name, entry] : Targets()) std::cerr << ' ' << name;
        std::cerr << '\n';
        return 2;
    }
    const auto inputs = Inputs(std::vector<std::string>(args.begin() + 1, args.end()));
    if (inputs.empty()) {
        std::cerr << "no input found for " << args[0] << '\n';
        return 1;
    }
    for (const auto& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            std::cerr << "cannot read " << path << '\n';
            return 1;
        }
        // A broken property aborts with the input named just above it.
        std::cout << path.string() << std::endl;
        target->second(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
    std::cout << inputs.size() << " inputs through " << args[0] << '\n';
    return 0;
}
