// SPDX-License-Identifier: Apache-2.0
// Replays saved fuzz inputs without libFuzzer, so that a crash reproduces
// under a debugger: each argument is a file or a folder (read recursively,
// in name order). Fails when no input was found, and with
// `--max-seconds S` when any input took more than S seconds of processor
// time. Processor time, not wall time: on a loaded machine an input of 0.8 s
// of processor time can take three times as long by the wall clock.
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// processor time of the whole process, so that any thread a call starts counts
double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::vector<fs::path> inputsUnder(const fs::path& root) {
    std::vector<fs::path> files;
    if (fs::is_directory(root)) {
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
    } else if (fs::is_regular_file(root)) {
        files.push_back(root);
    }
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    size_t replayed = 0, slow = 0;
    double maxSeconds = 0, slowest = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--max-seconds" && i + 1 < argc) {
            maxSeconds = std::atof(argv[++i]);
            continue;
        }
        const std::vector<fs::path> files = inputsUnder(argv[i]);
        if (files.empty()) std::fprintf(stderr, "no inputs in %s\n", argv[i]);
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const double t0 = processSeconds();
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            const double seconds = processSeconds() - t0;
            slowest = std::max(slowest, seconds);
            if (maxSeconds > 0 && seconds > maxSeconds) {
                std::fprintf(stderr, "SLOW %s (%zu bytes): %.3f s of processor time\n", file.c_str(), bytes.size(), seconds);
                ++slow;
            }
            ++replayed;
        }
    }
    std::printf("replayed %zu inputs, slowest %.3f s of processor time\n", replayed, slowest);
    return replayed > 0 && slow == 0 ? 0 : 1;
}
