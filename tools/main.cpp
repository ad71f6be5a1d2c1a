// SPDX-License-Identifier: Apache-2.0
// vorlix-scan: reads Aztec symbols and writes their messages.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "tools/ScanCommand.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return VorlixScan::ScanCommand::run(args, std::cin, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
