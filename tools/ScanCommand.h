// SPDX-License-Identifier: Apache-2.0
// The vorlix-scan command line: options, the inputs in turn, exit status.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace VorlixScan {

class ScanCommand {
public:
    static constexpr int kExitDecoded = 0;
    static constexpr int kExitBadInput = 1;  // bad usage or unreadable input
    static constexpr int kExitNotDecoded = 4;

    // Runs the command; messages go to out, reasons and usage to err.
    static int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

private:
    enum class Mode { Camera, Photo, Modules };
    static int _scanImage(const std::string& name, std::istream& in, bool photo, bool raw,
                          bool showStatus, bool standard, std::ostream& out, std::ostream& err);
    static void _writeMessage(const std::vector<unsigned char>& message, bool raw, std::ostream& out);
    static int _scanJson(const std::string& name, std::istream& in, bool modules, bool standard,
                         std::ostream& out, std::ostream& err);
    static int _scanModules(const std::string& name, std::istream& in, bool raw, std::ostream& out,
                            std::ostream& err);
};

}  // namespace VorlixScan
