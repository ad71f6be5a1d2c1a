// SPDX-License-Identifier: Apache-2.0
#include "core/image/GrayBuf.h"

#include <climits>
#include <stdexcept>
#include <string>

namespace AztecCore {
namespace Image {
namespace {

// Sets up gray images from caller frames, by copying rows or by reading the bytes in place. The
// copying paths size the plane through setSize and let fill move the rows; borrow hands the
// pointer to the plane instead. width and height bound the pixels here, while the plane may hold
// more cells than they need.
long long pixelCount(int width, int height) {
    return width > 0 && height > 0 ? static_cast<long long>(width) * height : 0;
}

}  // namespace

GrayBuf::GrayBuf() : channel(std::make_unique<Channel32>()) {}

GrayBuf::GrayBuf(const GrayBuf* other)
    : channel(std::make_unique<Channel32>(other->channel.get())),
      width(other->width),
      height(other->height) {}

GrayBuf::GrayBuf(const std::vector<unsigned char>& frame, int w, int h)
    : channel(std::make_unique<Channel32>()) {
    assign(frame, w, h);
}

void GrayBuf::recycle() {
    channel->recycle();
    width = height = 0;
    resampleLength = 0;
    differences.reset();
    edgePositions.reset();
    edgeSteps.reset();
}

namespace {

void checkFrame(const std::vector<unsigned char>& frame, int w, int h) {
    const long long needed = pixelCount(w, h);
    // Sizes of zero or below need 0 bytes, so even an empty frame passes; 4 x 3 needs 12.
    if (static_cast<unsigned long long>(needed) > frame.size())
        throw std::invalid_argument("GrayBuf: frame holds " + std::to_string(frame.size()) +
                                    " bytes, " + std::to_string(w) + " x " + std::to_string(h) +
                                    " needs " + std::to_string(needed));
}

}  // namespace

void GrayBuf::assign(const std::vector<unsigned char>& frame, int w, int h) {
    // Checked before recycle, so a frame that is too short leaves the old image intact; a size
    // that setSize refuses leaves an empty one.
    checkFrame(frame, w, h);
    recycle();
    setSize(w, h);
    fill(frame.data(), w);
}

void GrayBuf::borrow(const std::vector<unsigned char>& frame, int w, int h) {
    checkFrame(frame, w, h);
    recycle();
    if (pixelCount(w, h) == 0) {
        setSize(w, h);  // an empty image, as assign leaves it
        return;
    }
    // beyond INT_MAX pixels: the same refusal as setSize's
    if (pixelCount(w, h) > INT_MAX) setSize(w, h);
    // The plane sets its own stride here; going through setSize afterwards would copy the borrowed
    // bytes at once.
    channel->borrow(frame.data(), w, h);
    width = w;
    height = h;
}

GrayBuf::GrayBuf(const unsigned char* frame, int w, int h) : channel(std::make_unique<Channel32>()) {
    if (frame == nullptr && pixelCount(w, h) > 0)
        throw std::invalid_argument("GrayBuf: null frame for " + std::to_string(w) + " x " +
                                    std::to_string(h));
    setSize(w, h);
    fill(frame, w);
}

GrayBuf::GrayBuf(const unsigned char* frame, int w, int h, int rowStride)
    : channel(std::make_unique<Channel32>()) {
    if (pixelCount(w, h) > 0 && (frame == nullptr || rowStride < w))
        throw std::invalid_argument("GrayBuf: no frame of " + std::to_string(w) + " x " + std::to_string(h) +
                                    " with rows " + std::to_string(rowStride) + " bytes apart");
    setSize(w, h);
    fill(frame, rowStride);
}

GrayBuf::~GrayBuf() = default;

void GrayBuf::fill(const unsigned char* frame, long long rowStride) {
    if (width <= 0 || height <= 0 || frame == nullptr) return;  // an empty image reads no bytes
    const int stride = channel->getStride();
    // With width 3 and rowStride 4, row 1 is read from byte 4 into cells 3 to 5; padding is never
    // read.
    for (int y = 0; y < height; ++y)
        channel->putRun(static_cast<long long>(y) * stride, frame + static_cast<size_t>(y * rowStride), width);
}

void GrayBuf::setSize(int w, int h) {
    if (w == width && h == height) return;
    // The plane goes first: if it throws, width and height still describe the old image.
    channel->setSize(w, h);
    width = w;
    height = h;
}

void GrayBuf::clear(unsigned int v) {
    const int stride = channel->getStride();
    // Spare cells left from a larger size keep their bytes. On a borrowed image the first run
    // copies the whole frame.
    for (int y = 0; y < height; ++y) channel->fillRun(static_cast<long long>(y) * stride, v, width);
}

}  // namespace Image
}  // namespace AztecCore
