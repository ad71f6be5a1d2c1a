// SPDX-License-Identifier: Apache-2.0
// Replays saved fuzz inputs without libFuzzer, so that a crash reproduces
// under a debugger: each argument is a file or a folder (read recursively,
// in name order). Fails when no input was found, and with
// `--max-seconds S` when any input took longer than S seconds.
#include <algorithm>
#include <chrono>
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
            const auto t0 = std::chrono::steady_clock::now();
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            slowest = std::max(slowest, seconds);
            if (maxSeconds > 0 && seconds > maxSeconds) {
                std::fprintf(stderr, "SLOW %s (%zu bytes): %.3f s\n", file.c_str(), bytes.size(), seconds);
                ++slow;
            }
            ++replayed;
        }
    }
    std::printf("replayed %zu inputs, slowest %.3f s\n", replayed, slowest);
    return replayed > 0 && slow == 0 ? 0 : 1;
}
