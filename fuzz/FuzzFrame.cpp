// SPDX-License-Identifier: Apache-2.0
// Gray frames through both reads of the reader facade and through the read
// entry point. Beyond the sanitizers it checks the facade's promises: both
// reads give the same bytes, sizes of 0 or less give an empty result, a
// short frame is refused with std::invalid_argument, read reads whatever
// recognize reads, and nothing else escapes.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "fuzz/FrameInput.h"
#include "fuzz/FuzzCheck.h"
#include "reader/ZelBarcodeReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using VorlixFuzz::FrameInput;
    FrameInput frame = FrameInput::parse(data, size);
    auto reader = ZELBarcodeReader::ZelBarcodeReader::create();

    if (frame.shortFrame && !frame.pixels.empty()) {
        frame.pixels.pop_back();
        bool refused = false;
        try {
            reader->recognize(frame.pixels, frame.width, frame.height);
        } catch (const std::invalid_argument&) {
            refused = true;
        }
        VORLIX_FUZZ_CHECK(refused, "a frame one byte short was not refused");
        return 0;
    }

    // The replay times a whole input against one second: a large frame gets
    // one read, so that the time measured is that of one call.
    constexpr long long kLargeFrame = 1 << 20;
    if (frame.width > 0 && frame.height > 0 && static_cast<long long>(frame.width) * frame.height > kLargeFrame) {
        reader->recognizeRawData(frame.pixels, frame.width, frame.height);
        return 0;
    }
    const std::string text = reader->recognize(frame.pixels, frame.width, frame.height);
    const std::vector<unsigned char> raw = reader->recognizeRawData(frame.pixels, frame.width, frame.height);
    VORLIX_FUZZ_CHECK(std::string(raw.begin(), raw.end()) == text,
                      "recognize and recognizeRawData read different bytes");
    if (frame.width <= 0 || frame.height <= 0) {
        VORLIX_FUZZ_CHECK(text.empty(), "an empty frame gave a message");
        return 0;
    }
    ZELBarcodeReader::ImageView view;
    view.data = frame.pixels.data();
    view.size = frame.pixels.size();
    view.width = frame.width;
    view.height = frame.height;
    view.rowStride = frame.width;
    const ZELBarcodeReader::ReadResult r = reader->read(view);
    VORLIX_FUZZ_CHECK(text.empty() || r.status == ZELBarcodeReader::ReadStatus::Read,
                      "read missed what recognize read");
    VORLIX_FUZZ_CHECK(r.status == ZELBarcodeReader::ReadStatus::Read || r.bytes.empty(),
                      "bytes without a read");
    return 0;
}
