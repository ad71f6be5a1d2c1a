#include "tools/ScanCommand.h"

#include <fstream>
#include <istream>
#include <ostream>

#include "tools/ModuleDecoder.h"
#include "tools/ModuleMatrixText.h"

namespace VorlixScan {
namespace {

const char* const kUsage =
    "usage: vorlix-scan [--raw] --modules FILE...\n"
    "  --modules  FILE is a module matrix as text ('-' reads standard input)\n"
    "  --raw      write the message bytes alone, without a newline\n";

}  // namespace

int ScanCommand::run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                     std::ostream& err) {
    Mode mode = Mode::None;
    bool raw = false;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (const std::string& a : args) {
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a == "--modules") {
            mode = Mode::Modules;
        } else if (!optionsEnded && a == "--raw") {
            raw = true;
        } else if (!optionsEnded && a == "--help") {
            out << kUsage;
            return kExitDecoded;
        } else if (!optionsEnded && a.size() > 1 && a[0] == '-' && a != "-") {
            err << "vorlix-scan: unknown option " << a << "\n" << kUsage;
            return kExitBadInput;
        } else {
            files.push_back(a);
        }
    }
    if (mode != Mode::Modules || files.empty()) {
        err << kUsage;
        return kExitBadInput;
    }

    // Every input is tried; unreadable input outranks an undecodable one.
    bool unreadable = false;
    bool undecoded = false;
    for (const std::string& name : files) {
        int status;
        if (name == "-") {
            status = _scanModules("-", in, raw, out, err);
        } else {
            std::ifstream file(name, std::ios::binary);
            if (!file) {
                err << "vorlix-scan: " << name << ": cannot open\n";
                unreadable = true;
                continue;
            }
            status = _scanModules(name, file, raw, out, err);
        }
        unreadable |= status == kExitBadInput;
        undecoded |= status == kExitNotDecoded;
    }
    out.flush();
    if (unreadable) return kExitBadInput;
    return undecoded ? kExitNotDecoded : kExitDecoded;
}

int ScanCommand::_scanModules(const std::string& name, std::istream& in, bool raw,
                              std::ostream& out, std::ostream& err) {
    ModuleGrid grid;
    std::string reason;
    if (!ModuleMatrixText::parse(in, grid, reason)) {
        err << "vorlix-scan: " << name << ": " << reason << "\n";
        return kExitBadInput;
    }
    std::vector<unsigned char> message;
    if (!ModuleDecoder::decode(grid, message, reason)) {
        err << "vorlix-scan: " << name << ": " << reason << "\n";
        return kExitNotDecoded;
    }
    out.write(reinterpret_cast<const char*>(message.data()),
              static_cast<std::streamsize>(message.size()));
    if (!raw) out << '\n';
    return kExitDecoded;
}

}  // namespace VorlixScan
