// SPDX-License-Identifier: Apache-2.0
#include "core/locate/BarCodeFinder.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "core/locate/Position.h"

namespace AztecCore {
namespace Barcode {
namespace {

using Image::GrayBuf;

constexpr int kBlock = 64;      // side of a threshold block, pixels
constexpr int kCellsAcross = 8; // local-maximum cells per side
constexpr unsigned int kMinScore = 128;
constexpr size_t kMaxPoints = 5;

// Row y of an image as one checked raw run: the whole-image passes below
// read tens of millions of pixels, too many for a check per pixel.
unsigned char* rowOf(GrayBuf& image, int y) {
    Image::Channel32& c = *image.channel;
    return c.runPointer(static_cast<long long>(y) * c.getStride(), image.getWidth());
}

// (min + 7 * mean) / 8 over the block whose top-left pixel is (x0, y0),
// clipped to the image. A full block's mean is its sum shifted right by 12.
unsigned int blockThreshold(GrayBuf* image, int x0, int y0) {
    const int x1 = std::min(x0 + kBlock, image->getWidth());
    const int y1 = std::min(y0 + kBlock, image->getHeight());
    unsigned int minimum = 255;
    unsigned long long sum = 0;
    for (int y = y0; y < y1; ++y) {
        const unsigned char* row = rowOf(*image, y) + x0;
        for (int x = 0; x < x1 - x0; ++x) {
            const unsigned int v = row[x];
            sum += v;
            if (v < minimum) minimum = v;
        }
    }
    const unsigned long long count = static_cast<unsigned long long>(x1 - x0) * (y1 - y0);
    const unsigned int mean = static_cast<unsigned int>(sum / count);
    return (minimum + mean * 7u) >> 3;
}

// Keeps neighbouring counters within 1 of each other, keeping each parity;
// the outermost columns may only be 0 or 1.
void limitCounters(std::vector<unsigned int>& c) {
    const size_t w = c.size();
    if (c[0] > 1) c[0] = 0;
    for (size_t x = 1; x < w; ++x)
        if (c[x] >= c[x - 1] + 2) c[x] -= 2 * ((c[x] - c[x - 1]) / 2);
    if (c[w - 1] > 1) c[w - 1] = 0;
    for (size_t x = w - 1; x-- > 0;)
        if (c[x] >= c[x + 1] + 2) c[x] -= 2 * ((c[x] - c[x + 1]) / 2);
}

}  // namespace

std::vector<Math::PointI>* BarCodeFinder::find(GrayBuf* gray) {
    if (gray == nullptr || !gray->isValid()) return new std::vector<Math::PointI>();
    GrayBuf* mapRaw = nullptr;
    average(gray, mapRaw);
    std::unique_ptr<GrayBuf> thresholds(mapRaw);
    std::unique_ptr<GrayBuf> binary(threshold(gray, thresholds.get()));
    thresholds.reset();
    std::unique_ptr<GrayBuf> isolation(isolationMap(binary.get()));
    binary.reset();
    return findLocalSuppremum(isolation.get());
}

// One cell per 64 x 64 block, partial blocks at the right and bottom edges
// included. Partial cells copy their full neighbour (left, then above); an
// image without any full block (narrower or lower than 64 pixels) has no
// neighbour to copy, so each of its cells is computed from the pixels its
// block does hold.
void BarCodeFinder::average(GrayBuf* image, GrayBuf*& output) {
    auto map = std::make_unique<GrayBuf>();
    if (image != nullptr && image->isValid()) {
        const int w = image->getWidth();
        const int h = image->getHeight();
        const int fullX = w / kBlock;
        const int fullY = h / kBlock;
        const int cellsX = (w + kBlock - 1) / kBlock;
        const int cellsY = (h + kBlock - 1) / kBlock;
        map->setSize(cellsX, cellsY);
        if (fullX == 0 || fullY == 0) {
            for (int by = 0; by < cellsY; ++by)
                for (int bx = 0; bx < cellsX; ++bx)
                    map->set(bx, by, blockThreshold(image, bx * kBlock, by * kBlock));
        } else {
            for (int by = 0; by < fullY; ++by)
                for (int bx = 0; bx < fullX; ++bx)
                    map->set(bx, by, blockThreshold(image, bx * kBlock, by * kBlock));
            if (cellsX > fullX)
                for (int by = 0; by < fullY; ++by) map->set(fullX, by, map->get(fullX - 1, by));
            if (cellsY > fullY)
                for (int bx = 0; bx < cellsX; ++bx) map->set(bx, fullY, map->get(bx, fullY - 1));
        }
    }
    output = map.release();
}

GrayBuf* BarCodeFinder::threshold(GrayBuf* image, GrayBuf* blockThresholds) {
    auto binary = std::make_unique<GrayBuf>();
    if (image == nullptr || !image->isValid()) return binary.release();
    const int w = image->getWidth();
    const int h = image->getHeight();
    if (blockThresholds == nullptr || blockThresholds->getWidth() < (w + kBlock - 1) / kBlock ||
        blockThresholds->getHeight() < (h + kBlock - 1) / kBlock)
        throw std::invalid_argument("BarCodeFinder::threshold: block map does not cover the image");
    binary->setSize(w, h);
    for (int y = 0; y < h; ++y) {
        const unsigned char* in = rowOf(*image, y);
        unsigned char* out = rowOf(*binary, y);
        for (int bx = 0; bx * kBlock < w; ++bx) {
            const unsigned int t = blockThresholds->get(bx, y / kBlock);
            const int end = std::min(w, (bx + 1) * kBlock);
            for (int x = bx * kBlock; x < end; ++x) out[x] = in[x] < t ? 0 : 255;
        }
    }
    return binary.release();
}

// Counts the edges crossed going down and going up each column, limited so
// that only regions enclosed by many nested edges keep high values: the
// centre of a bullseye scores highest. The sums live in byte cells
// (modulo 256) until the contrast stretch.
GrayBuf* BarCodeFinder::isolationMap(GrayBuf* binary) {
    auto out = std::make_unique<GrayBuf>();
    if (binary == nullptr || !binary->isValid()) return out.release();
    const int w = binary->getWidth();
    const int h = binary->getHeight();
    out->setSize(w, h);
    std::vector<unsigned int> c(static_cast<size_t>(w));
    // the output cells hold the sums modulo 256, as the byte plane stores them
    const unsigned char* first = rowOf(*binary, 0);
    unsigned char* o = rowOf(*out, 0);
    for (int x = 0; x < w; ++x) {
        c[static_cast<size_t>(x)] = first[x] < 128 ? 1u : 0u;
        o[x] = static_cast<unsigned char>(c[static_cast<size_t>(x)]);
    }
    for (int y = 1; y < h; ++y) {
        const unsigned char* row = rowOf(*binary, y);
        const unsigned char* above = rowOf(*binary, y - 1);
        for (int x = 0; x < w; ++x) c[static_cast<size_t>(x)] += row[x] != above[x] ? 1u : 0u;
        limitCounters(c);
        o = rowOf(*out, y);
        for (int x = 0; x < w; ++x) o[x] = static_cast<unsigned char>(c[static_cast<size_t>(x)]);
    }

    const unsigned char* last = rowOf(*binary, h - 1);
    o = rowOf(*out, h - 1);
    for (int x = 0; x < w; ++x) {
        c[static_cast<size_t>(x)] = last[x] < 128 ? 1u : 0u;
        o[x] = static_cast<unsigned char>(o[x] + c[static_cast<size_t>(x)]);
    }
    for (int y = h - 2; y >= 0; --y) {
        const unsigned char* row = rowOf(*binary, y);
        const unsigned char* below = rowOf(*binary, y + 1);
        for (int x = 0; x < w; ++x) c[static_cast<size_t>(x)] += row[x] != below[x] ? 1u : 0u;
        limitCounters(c);
        o = rowOf(*out, y);
        for (int x = 0; x < w; ++x) o[x] = static_cast<unsigned char>(o[x] + c[static_cast<size_t>(x)]);
    }
    out->normalize();
    return out.release();
}

// The best point of each of about 8 x 8 cells, if it scores at least 128;
// the five best of those, highest first (equal scores keep cell order).
std::vector<Math::PointI>* BarCodeFinder::findLocalSuppremum(GrayBuf* iso) {
    auto points = std::make_unique<std::vector<Math::PointI>>();
    if (iso == nullptr) return points.release();
    const int w = iso->getWidth();
    const int h = iso->getHeight();
    if (w < kCellsAcross || h < kCellsAcross) return points.release();
    const int cw = w / kCellsAcross;
    const int ch = h / kCellsAcross;
    const int across = w / cw;
    const int down = h / ch;
    std::vector<Position> found;
    for (int cy = 0; cy < down; ++cy)
        for (int cx = 0; cx < across; ++cx) {
            Position best(Math::PointI(cx * cw, cy * ch), 0);
            for (int y = cy * ch; y < (cy + 1) * ch; ++y) {
                iso->channel->selectRow(y);
                for (int x = cx * cw; x < (cx + 1) * cw; ++x) {
                    const unsigned int v = iso->channel->rowGet(x);
                    if (v > best.value) best = Position(Math::PointI(x, y), v);
                }
            }
            if (best.value >= kMinScore) found.push_back(best);
        }
    std::stable_sort(found.begin(), found.end(), Position::sortFunction);
    for (size_t i = 0; i < found.size() && i < kMaxPoints; ++i) points->push_back(found[i].point);
    return points.release();
}

}  // namespace Barcode
}  // namespace AztecCore
