// Colour image of three byte planes, with loaders for one-, three- and
// four-byte pixel formats.
#pragma once

#include <memory>
#include <vector>

#include "core/image/Channel8.h"

namespace AztecCore {
namespace Image {

class RGBBuf {
public:
    RGBBuf();
    ~RGBBuf();
    RGBBuf(const RGBBuf&) = delete;
    RGBBuf& operator=(const RGBBuf&) = delete;

    // New planes of that size, all bytes 0.
    void setSize(int width, int height);
    // One byte per pixel into blue (red and green 0); std::out_of_range when short.
    void fromWriteableBitmap(std::vector<unsigned char>* bytes, int width, int height);
    // R, G, B per pixel; std::invalid_argument when the source is short.
    void fromWriteableBitmapRGB(const std::vector<unsigned char>& bytes, int width, int height);
    // B, G, R, A per pixel (alpha ignored).
    void fromWriteableBitmapBGRA(const unsigned char* bytes, int width, int height);

    int getWidth() const { return width; }
    int getHeight() const { return height; }

    std::unique_ptr<Channel8> red;
    std::unique_ptr<Channel8> green;
    std::unique_ptr<Channel8> blue;

private:
    int width = 0;
    int height = 0;
};

}  // namespace Image
}  // namespace AztecCore
