// SPDX-License-Identifier: Apache-2.0
#include "tools/ScanCommand.h"

#include <exception>
#include <fstream>
#include <istream>
#include <ostream>

#include "core/barcode/ModuleDecoding.h"
#include "core/image/GrayBuf.h"
#include "core/image/RGBBuf.h"
#include "reader/ResultAssembly.h"
#include "reader/ZelBarcodeReader.h"
#include "tools/ImageFile.h"
#include "tools/ImageScanner.h"
#include "tools/ModuleMatrixText.h"
#include "tools/ResultJson.h"

namespace VorlixScan {
namespace {

const char* const kUsage =
    "usage: vorlix-scan [--raw | --json] [--status] [--standard] [--photo | --modules] FILE...\n"
    "  FILE       an image (JPEG, PNG, WebP, HEIC/AVIF, PGM/PPM, BMP...); '-' reads\n"
    "             standard input\n"
    "  --photo    search the whole image instead of the frame centre\n"
    "  --modules  FILE is a module matrix as text\n"
    "  --raw      write the message bytes alone, without a newline\n"
    "  --json     write one JSON object per file: status, text, bytes in hex,\n"
    "             identifier, ECI, GS1, structured append, reader init, geometry\n"
    "             (not with --photo)\n"
    "  --status   write the recognition status text to standard error\n"
    "  --standard accept what recognize accepts: the first pass and the photograph\n"
    "             search correct to full capacity (default: strict, no decode\n"
    "             with fewer than two check codewords to spare)\n";

}  // namespace

int ScanCommand::run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                     std::ostream& err) {
    Mode mode = Mode::Camera;
    bool raw = false;
    bool json = false;
    bool showStatus = false;
    bool standard = false;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (const std::string& a : args) {
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a == "--modules") {
            mode = Mode::Modules;
        } else if (!optionsEnded && a == "--photo") {
            mode = Mode::Photo;
        } else if (!optionsEnded && a == "--raw") {
            raw = true;
        } else if (!optionsEnded && a == "--json") {
            json = true;
        } else if (!optionsEnded && a == "--status") {
            showStatus = true;
        } else if (!optionsEnded && a == "--standard") {
            standard = true;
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
    if (files.empty() || (json && (raw || mode == Mode::Photo))) {
        err << kUsage;
        return kExitBadInput;
    }

    // Every input is tried; unreadable input outranks an undecodable one.
    bool unreadable = false;
    bool undecoded = false;
    for (const std::string& name : files) {
        std::ifstream file;
        if (name != "-") {
            file.open(name, std::ios::binary);
            if (!file) {
                err << "vorlix-scan: " << name << ": cannot open\n";
                unreadable = true;
                continue;
            }
        }
        std::istream& input = name == "-" ? in : file;
        const int status = json ? _scanJson(name, input, mode == Mode::Modules, standard, out, err)
                           : mode == Mode::Modules
                               ? _scanModules(name, input, raw, out, err)
                               : _scanImage(name, input, mode == Mode::Photo, raw, showStatus, standard, out, err);
        unreadable |= status == kExitBadInput;
        undecoded |= status == kExitNotDecoded;
    }
    out.flush();
    if (unreadable) return kExitBadInput;
    return undecoded ? kExitNotDecoded : kExitDecoded;
}

int ScanCommand::_scanImage(const std::string& name, std::istream& in, bool photo, bool raw,
                            bool showStatus, bool standard, std::ostream& out, std::ostream& err) {
    ImageFile image;
    std::string reason;
    if (!ImageFile::load(in, image, reason)) {
        err << "vorlix-scan: " << name << ": " << reason << "\n";
        return kExitBadInput;
    }
    for (const std::string& warning : image.warnings) {
        err << "vorlix-scan: " << name << ": warning: " << warning << "\n";
    }
    std::vector<unsigned char> message;
    std::string status;
    const bool read = ImageScanner::scan(image, photo, message, status, reason, standard);
    if (showStatus) err << name << ": " << status << "\n";
    if (!read) {
        err << "vorlix-scan: " << name << ": " << reason << "\n";
        return kExitNotDecoded;
    }
    _writeMessage(message, raw, out);
    return kExitDecoded;
}

void ScanCommand::_writeMessage(const std::vector<unsigned char>& message, bool raw,
                                std::ostream& out) {
    out.write(reinterpret_cast<const char*>(message.data()),
              static_cast<std::streamsize>(message.size()));
    if (!raw) out << '\n';
}

int ScanCommand::_scanModules(const std::string& name, std::istream& in, bool raw,
                              std::ostream& out, std::ostream& err) {
    ModuleGrid grid;
    std::string reason;
    if (!ModuleMatrixText::parse(in, grid, reason)) {
        err << "vorlix-scan: " << name << ": " << reason << "\n";
        return kExitBadInput;
    }
    const AztecCore::Barcode::ModuleDecoding decoded = AztecCore::Barcode::decodeModules(grid.columns);
    if (!decoded.ok()) {
        err << "vorlix-scan: " << name << ": " << decoded.reason << "\n";
        return kExitNotDecoded;
    }
    _writeMessage(decoded.bytes, raw, out);
    return kExitDecoded;
}

int ScanCommand::_scanJson(const std::string& name, std::istream& in, bool modules, bool standard,
                           std::ostream& out, std::ostream& err) {
    std::string reason;
    ZELBarcodeReader::ReadResult result;
    if (modules) {
        ModuleGrid grid;
        if (!ModuleMatrixText::parse(in, grid, reason)) {
            err << "vorlix-scan: " << name << ": " << reason << "\n";
            return kExitBadInput;
        }
        result = ZELBarcodeReader::resultOf(AztecCore::Barcode::decodeModules(grid.columns));
    } else {
        ImageFile image;
        if (!ImageFile::load(in, image, reason)) {
            err << "vorlix-scan: " << name << ": " << reason << "\n";
            return kExitBadInput;
        }
        std::vector<unsigned char> gray = image.pixels;
        if (image.channels != 1) {
            // the library's own luma weights, as the colour camera path uses them
            AztecCore::Image::RGBBuf colour;
            colour.fromWriteableBitmapRGB(image.pixels, image.width, image.height);
            AztecCore::Image::GrayBuf g;
            g.fromBuf(&colour);
            gray.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), 0);
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x)
                    gray[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)] =
                        static_cast<unsigned char>(g.get(x, y));
        }
        ZELBarcodeReader::ImageView view;
        view.data = gray.data();
        view.size = gray.size();
        view.width = image.width;
        view.height = image.height;
        view.rowStride = image.width;
        try {
            ZELBarcodeReader::ReadOptions options;
            if (standard) options.verification = ZELBarcodeReader::Verification::Standard;
            result = ZELBarcodeReader::ZelBarcodeReader::create()->read(view, options);
        } catch (const std::exception& e) {
            err << "vorlix-scan: " << name << ": " << e.what() << "\n";
            return kExitBadInput;
        }
    }
    out << resultJson(name, result) << "\n";
    return result.status == ZELBarcodeReader::ReadStatus::Read ? kExitDecoded : kExitNotDecoded;
}

}  // namespace VorlixScan
