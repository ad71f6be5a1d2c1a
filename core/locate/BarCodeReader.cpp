// SPDX-License-Identifier: Apache-2.0
// Engine state and the local binarization: three thresholds from a small
// window, then a four-level image of a larger one.
#include "core/locate/BarCodeReader.h"

#include <algorithm>
#include <cstdint>

#include "core/math/Basic.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Math::Basic;

// The window clamped onto the image; false when nothing is left of it.
bool clampWindow(const Image::GrayBuf& image, int& x0, int& y0, int& x1, int& y1) {
    const int w = image.getWidth(), h = image.getHeight();
    if (w <= 0 || h <= 0) return false;
    x0 = Basic::clip(x0, 0, w - 1);
    x1 = Basic::clip(x1, 0, w - 1);
    y0 = Basic::clip(y0, 0, h - 1);
    y1 = Basic::clip(y1, 0, h - 1);
    return x1 >= x0 && y1 >= y0;
}

}  // namespace

BarCodeReader::BarCodeReader()
    : symbolImage(std::make_unique<Image::GrayBuf>()),
      extremeDist2{0, 0, 0, 0},
      fillSumX(0),
      fillSumY(0),
      fillCount(0),
      fillLimit(0),
      roiLeft(0),
      roiRight(0),
      roiTop(0),
      roiBottom(0),
      fillCentreX(0),
      fillCentreY(0),
      sampleOffset(0.0) {}

BarCodeReader::~BarCodeReader() = default;

void BarCodeReader::setGray(Image::GrayBuf* frame) {
    // a missing frame counts as an empty one: the centre search then stops at once
    gray = frame ? std::make_shared<Image::GrayBuf>(frame) : std::make_shared<Image::GrayBuf>();
    sampleOffset = 0.0;
    // Every frame starts from an all-dark four-level image, as on a new
    // engine: the stages read it beyond the windows they binarize, so what
    // an earlier frame left there would change this frame's reading.
    if (mono) mono->clear(0);
}

void BarCodeReader::borrowGray(Image::GrayBuf* frame) {
    if (!frame) {
        setGray(frame);
        return;
    }
    // shares no ownership: the caller keeps the frame
    gray = std::shared_ptr<Image::GrayBuf>(std::shared_ptr<Image::GrayBuf>(), frame);
    sampleOffset = 0.0;
}

void BarCodeReader::adoptBuffers(BarCodeReader& done) {
    std::shared_ptr<LevelImage> kept = done.mono ? std::move(done.mono) : std::move(done.spareMono);
    done.mono.reset();
    done.spareMono.reset();
    // a buffer someone else still holds is not ours to empty
    if (!kept || kept.use_count() != 1) return;
    kept->recycle();
    spareMono = std::move(kept);
}

void BarCodeReader::calcMonoParamsSimple(std::shared_ptr<Image::GrayBuf> image, int x0, int y0,
                                         int x1, int y1, unsigned int& low, unsigned int& middle,
                                         unsigned int& high) {
    if (!image || !clampWindow(*image, x0, y0, x1, y1)) return;
    // The values come from the frame copy; the argument only gives the bounds.
    // Should the two ever differ in size, the argument is read instead so the
    // window always lies inside the plane it scans.
    const Image::GrayBuf* source = image.get();
    if (gray && gray->getWidth() == image->getWidth() && gray->getHeight() == image->getHeight())
        source = gray.get();
    const Image::Channel32& plane = *source->channel;
    unsigned int lo = plane.get(x0, y0), hi = lo;
    const int count = x1 - x0 + 1;
    for (int y = y0; y <= y1; ++y) {
        const unsigned char* row = plane.runPointer(static_cast<long long>(y) * plane.getStride() + x0, count);
        for (int i = 0; i < count; ++i) {
            const unsigned int v = row[i];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    middle = (hi + lo) / 2;
    low = (middle + lo) / 2;
    high = (hi + low) / 2;  // from low, not middle: about five eighths of the range
}

void BarCodeReader::calcMono(std::shared_ptr<Image::GrayBuf> image, int x0, int y0, int x1, int y1,
                             unsigned int low, unsigned int middle, unsigned int high) {
    if (!image) return;
    if (!mono) mono = spareMono ? std::move(spareMono) : std::make_shared<LevelImage>();
    if (mono->getWidth() != image->getWidth() || mono->getHeight() != image->getHeight())
        mono->setSize(image->getWidth(), image->getHeight());
    if (!clampWindow(*image, x0, y0, x1, y1)) return;

    const Image::Channel32& in = *image->channel;
    // half-open on purpose: column x1 and row y1 keep what they held
    const long long inStride = in.getStride();
    const int count = x1 - x0;
    for (int y = y0; y < y1; ++y) mono->levelRow(y, x0, count, in.runPointer(y * inStride + x0, count), low, middle, high);
}

bool BarCodeReader::_isDark(int x, int y) const { return mono && mono->dark(x, y); }

void BarCodeReader::sampleThrough(const Math::Transformation& mapping, double offset) {
    transform = mapping;
    sampleOffset = offset;
}

}  // namespace Barcode
}  // namespace AztecCore
