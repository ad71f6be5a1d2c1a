// SPDX-License-Identifier: Apache-2.0
// The edge-moving resampler of GrayBuf: every edge of a line moves to the
// same relative place in a line of another length, with its full step.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>

#include "core/image/GrayBuf.h"

namespace AztecCore {
namespace Image {
namespace {

// Releases the resampler's scratch vectors on every exit path.
struct ScratchRelease {
    std::unique_ptr<std::vector<int>>& d;
    std::unique_ptr<std::vector<float>>& p;
    std::unique_ptr<std::vector<int>>& s;
    ~ScratchRelease() {
        d.reset();
        p.reset();
        s.reset();
    }
};

// First pixel i of a line of `out` pixels with position <= i / out, the
// comparison made in single precision as the edge positions are; `out` when
// there is none.
int firstPixelAt(float position, int out) {
    const double guess = static_cast<double>(position) * out;
    int i = guess <= 0 ? 0 : (guess >= out ? out : static_cast<int>(guess));
    while (i > 0 && position <= static_cast<float>(i - 1) / static_cast<float>(out)) --i;
    while (i < out && !(position <= static_cast<float>(i) / static_cast<float>(out))) ++i;
    return i;
}

// Walks one destination line of `out` pixels: before pixel i the steps of
// the edges placed at or before i / out are added, then the value's low 8
// bits are written.
template <typename Put>
void writeLine(const std::vector<float>& position, const std::vector<int>& step, int edges,
               int first, int out, Put put) {
    int value = first;
    int next = 0;
    int at = edges > 0 ? firstPixelAt(position[0], out) : out;
    for (int i = 0; i < out; ++i) {
        while (i >= at) {
            value += step[static_cast<size_t>(next++)];
            at = next < edges ? firstPixelAt(position[static_cast<size_t>(next)], out) : out;
        }
        put(i, static_cast<unsigned int>(value));
    }
}

}  // namespace

void GrayBuf::initResample(int n) {
    if (n < 0) throw std::invalid_argument("GrayBuf::initResample: negative length");
    const size_t len = static_cast<size_t>(n);
    auto d = std::make_unique<std::vector<int>>(len, 0);
    auto p = std::make_unique<std::vector<float>>(len, 0.0f);
    auto s = std::make_unique<std::vector<int>>(len, 0);
    differences = std::move(d);
    edgePositions = std::move(p);
    edgeSteps = std::move(s);
    resampleLength = n;
}

// Groups runs of rising and of falling differences into one edge each,
// placed at the step-weighted centre of the run, relative to the line length.
int GrayBuf::resampleProcessData() {
    if (!differences || resampleLength <= 0) return 0;
    const std::vector<int>& D = *differences;
    std::vector<float>& position = *edgePositions;
    std::vector<int>& step = *edgeSteps;
    int edges = 0;
    long long total = 0;     // a run's steps sum to at most 255 in magnitude,
    long long weighted = 0;  // but nothing here relies on it
    bool rising = true;
    auto store = [&]() {
        if (total == 0) return;
        position[static_cast<size_t>(edges)] =
            static_cast<float>(weighted) / static_cast<float>(total);
        step[static_cast<size_t>(edges)] = static_cast<int>(total);
        ++edges;
    };
    for (int k = 1; k < resampleLength; ++k) {
        const int dk = D[static_cast<size_t>(k)];
        if ((rising && dk < 0) || (!rising && dk > 0)) {
            store();
            total = 0;
            weighted = 0;
            rising = !rising;
        }
        total += dk;
        weighted += static_cast<long long>(k) * dk;
    }
    store();
    const float inverse = 1.0f / static_cast<float>(resampleLength);
    for (int e = 0; e < edges; ++e) {
        float& p = position[static_cast<size_t>(e)];
        p = (p - 0.5f) * inverse;
    }
    return edges;
}

int GrayBuf::rowDifferences(const GrayBuf& source, int y) {
    std::vector<int>& D = *differences;
    const Channel32& src = *source.channel;
    // the source's row, read without moving its selections
    const unsigned char* row = src.runPointer(static_cast<long long>(y) * src.getStride(), resampleLength);
    const int first = row[0];
    int previous = first;
    D[0] = 0;
    for (int k = 1; k < resampleLength; ++k) {
        const int v = row[k];
        D[static_cast<size_t>(k)] = v - previous;
        previous = v;
    }
    return first;
}

void GrayBuf::resampleRow(const GrayBuf* source, GrayBuf* destination, int y) {
    if (source == nullptr || destination == nullptr)
        throw std::invalid_argument("GrayBuf::resampleRow: null image");
    if (!differences || source->width != resampleLength)
        throw std::invalid_argument("GrayBuf::resampleRow: source width differs from the resample length");
    if (y < 0 || y >= source->height || y >= destination->height)
        throw std::out_of_range("GrayBuf::resampleRow: row outside the images");
    if (resampleLength == 0) return;
    const int first = rowDifferences(*source, y);
    const int edges = resampleProcessData();
    Channel32& dst = *destination->channel;
    dst.selectRow(y);
    writeLine(*edgePositions, *edgeSteps, edges, first, destination->width,
              [&dst](int i, unsigned int v) { dst.rowPut(i, v); });
}

void GrayBuf::resampleCol(const GrayBuf* source, GrayBuf* destination, int x) {
    if (source == nullptr || destination == nullptr)
        throw std::invalid_argument("GrayBuf::resampleCol: null image");
    if (!differences || source->height != resampleLength)
        throw std::invalid_argument("GrayBuf::resampleCol: source height differs from the resample length");
    if (x < 0 || x >= source->width || x >= destination->width)
        throw std::out_of_range("GrayBuf::resampleCol: column outside the images");
    const int n = resampleLength;
    if (n == 0) return;
    std::vector<int>& D = *differences;
    const Channel32& src = *source->channel;
    const int first = static_cast<int>(src.get(x, 0));
    int previous = first;
    D[0] = 0;
    for (int k = 1; k < n; ++k) {
        const int v = static_cast<int>(src.get(x, k));
        D[static_cast<size_t>(k)] = v - previous;
        previous = v;
    }
    const int edges = resampleProcessData();
    Channel32& dst = *destination->channel;
    dst.selectCol(x);
    writeLine(*edgePositions, *edgeSteps, edges, first, destination->height,
              [&dst](int i, unsigned int v) { dst.colPut(i, v); });
}

bool GrayBuf::resampleEdgesOf(const GrayBuf* source, ResampleRows& rows, size_t limitBytes) {
    if (source == nullptr) throw std::invalid_argument("GrayBuf::resampleEdgesOf: null source");
    rows = ResampleRows();
    if (!source->isValid()) return false;
    ScratchRelease release{differences, edgePositions, edgeSteps};
    initResample(source->width);
    rows.width = source->width;
    rows.height = source->height;
    const size_t perRow = sizeof(size_t) + 1;
    for (int y = 0; y < source->height; ++y) {
        const int first = rowDifferences(*source, y);
        const int edges = resampleProcessData();
        rows.first.push_back(static_cast<unsigned char>(first));
        rows.start.push_back(rows.position.size());
        rows.position.insert(rows.position.end(), edgePositions->begin(), edgePositions->begin() + edges);
        for (int e = 0; e < edges; ++e) rows.step.push_back(static_cast<int16_t>((*edgeSteps)[static_cast<size_t>(e)]));
        if (rows.position.size() * ResampleRows::edgeBytes + rows.first.size() * perRow > limitBytes) {
            rows = ResampleRows();
            return false;
        }
    }
    rows.start.push_back(rows.position.size());
    return true;
}

void GrayBuf::resampleBinaryImage(const ResampleRows& rows) {
    if (!isValid() || rows.width <= 0 || rows.height <= 0) return;
    const size_t n = static_cast<size_t>(rows.height);
    if (rows.start.size() != n + 1 || rows.first.size() != n || rows.step.size() != rows.position.size() ||
        rows.start.back() != rows.position.size())
        throw std::invalid_argument("GrayBuf::resampleBinaryImage: inconsistent row edges");
    // each row's next edge, the pixel of this width it lands before, and the
    // value up to there: the row pass of writeLine, one band at a time
    std::vector<size_t> cursor(rows.start.begin(), rows.start.end() - 1);
    std::vector<int> value(rows.first.begin(), rows.first.end());
    std::vector<int> nextAt(n);
    const auto landing = [&](size_t k) {
        return cursor[k] < rows.start[k + 1] ? firstPixelAt(rows.position[cursor[k]], width) : width;
    };
    for (size_t k = 0; k < n; ++k) nextAt[k] = landing(k);
    resampleColumns(rows.height, [&](int row, int x0, int bw, int* out) {
        const size_t k = static_cast<size_t>(row);
        for (int j = 0; j < bw; ++j) {
            while (x0 + j >= nextAt[k]) {
                value[k] += rows.step[cursor[k]++];
                nextAt[k] = landing(k);
            }
            out[j] = static_cast<unsigned char>(value[k]);
        }
    });
}

// Every edge of the source lands at the same relative place in this image
// with its full step, so two-level images stay two-level. The row pass is
// kept as each row's edges where they take less room than its pixels.
void GrayBuf::resampleBinaryImage(const GrayBuf* source) {
    if (source == nullptr) throw std::invalid_argument("GrayBuf::resampleBinaryImage: null source");
    if (!isValid() || !source->isValid()) return;
    ResampleRows edges;
    if (resampleEdgesOf(source, edges, static_cast<size_t>(width) * static_cast<size_t>(source->height))) {
        resampleBinaryImage(edges);
        return;
    }
    ScratchRelease release{differences, edgePositions, edgeSteps};
    auto rows = std::make_unique<GrayBuf>();
    rows->setSize(width, source->height);
    initResample(source->width);
    for (int y = 0; y < source->height; ++y) resampleRow(source, rows.get(), y);
    Channel32& in = *rows->channel;
    resampleColumns(source->height, [&in](int row, int x0, int bw, int* out) {
        in.selectRow(row);
        for (int j = 0; j < bw; ++j) out[j] = static_cast<int>(in.rowGet(x0 + j));
    });
}

// The column pass gives what resampleCol gives column by column, but works
// on bands of columns so that reads and writes run along rows: enlarged
// crops reach 4000 x 4000 pixels and a column walk would touch a new cache
// line for every pixel.
void GrayBuf::resampleColumns(int n, const std::function<void(int, int, int, int*)>& rowValues) {
    ScratchRelease release{differences, edgePositions, edgeSteps};
    initResample(n);
    constexpr int kBand = 64;
    const size_t len = static_cast<size_t>(n);
    // differences and steps of bytes fit in 16 bits
    std::vector<int16_t> bandDifferences(kBand * len);
    std::vector<float> bandPositions(kBand * len);
    std::vector<int16_t> bandSteps(kBand * len);
    int first[kBand], previous[kBand], edges[kBand], next[kBand], value[kBand], at[kBand], row[kBand];
    for (int x0 = 0; x0 < width; x0 += kBand) {
        const int bw = width - x0 < kBand ? width - x0 : kBand;
        for (int k = 0; k < n; ++k) {
            rowValues(k, x0, bw, row);
            for (int j = 0; j < bw; ++j) {
                const int v = row[j];
                if (k == 0) first[j] = v;
                bandDifferences[j * len + static_cast<size_t>(k)] = static_cast<int16_t>(k == 0 ? 0 : v - previous[j]);
                previous[j] = v;
            }
        }
        for (int j = 0; j < bw; ++j) {
            std::copy_n(bandDifferences.begin() + static_cast<std::ptrdiff_t>(j * len), len,
                        differences->begin());
            edges[j] = resampleProcessData();
            std::copy_n(edgePositions->begin(), edges[j],
                        bandPositions.begin() + static_cast<std::ptrdiff_t>(j * len));
            for (int e = 0; e < edges[j]; ++e)
                bandSteps[j * len + static_cast<size_t>(e)] = static_cast<int16_t>((*edgeSteps)[static_cast<size_t>(e)]);
            next[j] = 0;
            value[j] = first[j];
            at[j] = edges[j] > 0 ? firstPixelAt(bandPositions[j * len], height) : height;
        }
        for (int i = 0; i < height; ++i) {
            channel->selectRow(i);
            for (int j = 0; j < bw; ++j) {
                while (i >= at[j]) {
                    const size_t base = j * len;
                    value[j] += bandSteps[base + static_cast<size_t>(next[j]++)];
                    at[j] = next[j] < edges[j]
                                ? firstPixelAt(bandPositions[base + static_cast<size_t>(next[j])], height)
                                : height;
                }
                channel->rowPut(x0 + j, static_cast<unsigned int>(value[j]));
            }
        }
    }
}

}  // namespace Image
}  // namespace AztecCore
