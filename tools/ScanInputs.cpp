// SPDX-License-Identifier: Apache-2.0
#include "tools/ScanInputs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace VorlixScan {
namespace {

namespace fs = std::filesystem;

// Expands the names on the command line into a flat list of inputs. A plain name or "-" passes
// through, and a directory is walked when recursion is on, keeping files whose extension fits the
// mode. Problems become entries with an error text in the same list, so scanning reports them in
// turn and the other inputs still run.
bool wanted(const fs::path& path, bool modules) {
    std::string ext = path.extension().string();
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (modules) return ext == ".txt";
    for (const char* image : {".png", ".jpg", ".jpeg", ".webp", ".heic", ".heif", ".avif", ".pgm", ".ppm",
                              ".pnm", ".pbm", ".bmp", ".gif", ".tga", ".psd", ".hdr", ".pic"})
        if (ext == image) return true;
    return false;
}

void walk(const std::string& dir, bool modules, std::vector<ScanInput>& out) {
    std::vector<std::string> found;
    std::error_code ec;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Kept apart from ec, so an entry whose type cannot be told is skipped without ending the
        // walk.
        std::error_code typeError;
        if (it->is_regular_file(typeError) && wanted(it->path(), modules)) found.push_back(it->path().string());
    }
    if (ec) {
        out.push_back({dir, "cannot read the directory: " + ec.message()});
        return;
    }
    // Directory iteration has no set order; sorting makes runs repeatable.
    std::sort(found.begin(), found.end());
    if (found.empty()) out.push_back({dir, modules ? "no .txt files in the directory" : "no image files in the directory"});
    for (std::string& f : found) out.push_back({std::move(f), ""});
}

}  // namespace

std::vector<ScanInput> scanInputs(const std::vector<std::string>& names, bool recursive, bool modules,
                                  bool& fromDirectory) {
    std::vector<ScanInput> out;
    fromDirectory = false;
    for (const std::string& name : names) {
        std::error_code ec;
        // A missing file also lands here, because is_directory gives false on error; opening it
        // later reports why.
        if (name == "-" || !fs::is_directory(name, ec)) {
            out.push_back({name, ""});
        } else if (!recursive) {
            out.push_back({name, "is a directory (-r reads the files in it)"});
        } else {
            fromDirectory = true;
            walk(name, modules, out);
        }
    }
    return out;
}

}  // namespace VorlixScan
