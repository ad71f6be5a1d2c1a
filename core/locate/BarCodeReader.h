// SPDX-License-Identifier: Apache-2.0
// The locating and sampling engine. The image processor hands it one frame
// (setGray) and drives its stages over one symbol record: centre finding,
// bullseye corners, mode-message ring, reference grid, module grid. A stage
// hands its results on in the record (BarCode.h) or its return value; the
// engine's data is private scratch that each stage sets up itself, and a
// caller outside sees the frame only borrowed const (frame()) and hands in
// the sampler it wants (sampleThrough). Each
// section below names a stage's file, what it reads and what it writes; an
// attempt strings them together (SearchAttempt.h).
//
// Pixel convention: x to the right from the left edge, y downwards from the
// top row. In the four-level image `mono` a pixel is dark below 128; a read
// outside an image yields 999999999 and so counts as light.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "core/record/BarCode.h"
#include "core/record/FailedDataReads.h"
#include "core/locate/LevelImage.h"
#include "core/locate/ScanLineFill.h"
#include "core/common/BitCyclicArray.h"
#include "core/image/GrayBuf.h"
#include "core/math/Basic.h"
#include "core/math/PointF.h"
#include "core/math/PointI.h"
#include "core/math/Transformation.h"

namespace AztecCore {
namespace Barcode {

class CentreMemo;
struct DataReadReport;

class BarCodeReader {
public:
    BarCodeReader();
    ~BarCodeReader();
    BarCodeReader(const BarCodeReader&) = delete;
    BarCodeReader& operator=(const BarCodeReader&) = delete;

    // ---- frame and local binarization (BarCodeReader.cpp) ----------------
    // setGray: the frame in, `gray` out; the four-level image starts dark again.
    // calcMono: `mono` over the window, from the given thresholds.
    // Takes a private deep copy of the frame (borrowed; need not outlive the call).
    void setGray(Image::GrayBuf* frame);
    // The same without the copy: the frame must stay alive and unchanged
    // until the engine is done with it (the caller then calls setGray or
    // releaseGray, or destroys the engine).
    void borrowGray(Image::GrayBuf* frame);
    void releaseGray() { gray.reset(); }
    // The large buffers of an engine that is done, kept for this one's
    // four-level image: a new engine given them reads exactly as one without.
    void adoptBuffers(BarCodeReader& done);
    void calcMonoParamsSimple(std::shared_ptr<Image::GrayBuf> image, int x0, int y0, int x1, int y1,
                              unsigned int& low, unsigned int& middle, unsigned int& high);
    void calcMono(std::shared_ptr<Image::GrayBuf> image, int x0, int y0, int x1, int y1,
                  unsigned int low, unsigned int middle, unsigned int high);

    // ---- flood fills (BarCodeReaderFloodFill.cpp) --------------------------
    // The engine's own fills over `mono`, its window (the last stage's),
    // accumulators and queues. The centre and corner stages fill with values
    // of their own instead (scanLineFill, ScanLineFill.h).
    void floodFillFastDark(int x, int y);
    void floodFillFastLight(int x, int y);
    void floodFillFastLightMM(int x, int y);
    void floodFillFastDark_inter(int x, int y);
    void floodFillFastLight_inter(int x, int y);
    void floodFillFastLightMM_inter(int x, int y);
    void floodFillFastAddSeed(int x, int y);

    // ---- centre finding (BarCodeReaderCentre.cpp) --------------------------
    // In: `gray`, a start point, the window divisor. Out: the centre (the
    // caller stores it in keyPoints[0]), record->centreThresholds, and the
    // window binarized into `mono`.
    // New list with one new record at the frame centre; the caller deletes both.
    std::vector<BarCode*>* findBarcodeSimple();
    // radiusDivisor: the window radius is min(w - 1, h - 1) / radiusDivisor
    // (6 in the first pass; the second pass also uses 3 for large modules).
    // The record receives the thresholds of the window's binarization.
    // With a memo (borrowed), a centre it holds for the same start and window
    // is taken from it after the binarization, and a new one is added to it.
    Math::PointF findSymbolCenter(BarCode* record, Math::PointI start, int radiusDivisor = 6,
                                  CentreMemo* memo = nullptr);

    // ---- bullseye corners (BarCodeReaderCorners.cpp) -----------------------
    // In: keyPoints[0] and `mono` as the centre stage binarized it. Out:
    // keyPoints[9..12], record->ringFill, the diagonal corners; refinement
    // moves the corners by the fill's marks inside ringFill; the box.
    // withDiagonals (second pass only): the fill also tracks the diagonal
    // quadrants, and their extremes are taken when the axis ones fail the
    // shape tests. The record receives the fill's window and the diagonal
    // extremes (see BarCode.h).
    bool findBullsEyeCorners(BarCode* record, bool full, bool withDiagonals = false);
    void finetuneBullsEyeCorners(BarCode* record);
    void calcBullsEyeBB(BarCode* record);
    // After fine-tuning: false when a corner (keyPoints[9..12]) is not finite
    // or lies 2^31 or more from the origin in x or y; the attempt then fails
    // like a failed corner search. False for a null record.
    bool cornersUsable(const BarCode* record) const;

    // ---- mode-message ring (BarCodeReaderModeRing.cpp) ---------------------
    // In: keyPoints[9..12], subtype, sampleOffset, `gray`. Out: moduleMapping,
    // rotation, mirroring, layers and data codeword count. The primitives
    // sample `gray` through `transform` and `sampleOffset` as last set.
    void setTransform(Math::PointF m1, Math::PointF m2, Math::PointF m3, Math::PointF m4,
                      Math::PointF i1, Math::PointF i2, Math::PointF i3, Math::PointF i4);
    // inline: the grid and curve searches sample millions of points per symbol
    unsigned int getPixel(double x, double y);
    unsigned int getModule(double x, double y);
    unsigned int getModuleCompact(double x, double y);
    void grayData2RawData(std::vector<unsigned int>* samples, Common::BitCyclicArray*& bits,
                          float ratio);
    bool readBullsEyeData(BarCode* record, double scale);
    // One first-pass attempt at `start`; the first pass over its 25 start points.
    bool readBullsEye(BarCode* record, Math::PointI start);
    bool readBullsEye(BarCode* record);
    // the same with the frame's centres found so far (borrowed, may be null)
    bool readBullsEye(BarCode* record, CentreMemo* centres);
    // ---- second search pass (BarCodeReaderSecondPass.cpp) -------------------
    // The extra search where readBullsEye(record) read no data (see
    // BarCodeReaderSecondPass.cpp): more start points, the compact search
    // alone, a wider centre window, diagonal corners and a half-pixel
    // sampling offset. On success the record's `sampleOffset` stays as the
    // ring was read, so the data stage samples the same way; on failure it
    // is 0 again.
    // With `accept`, a mode message counts only when accept() says so (the
    // caller reads the data there), and the search goes on past the others.
    bool readBullsEyeSecondPass(BarCode* record, const std::function<bool()>& accept = nullptr,
                                CentreMemo* centres = nullptr);
    // Second-pass retry of the data stage: the record's `moduleMapping`
    // becomes the mapping of the parallelogram that best fits its corners.
    void setParallelogramTransform(BarCode* record);

    // ---- reference grid (BarCodeReaderGrid.cpp) ----------------------------
    // In: keyPoints[0], moduleMapping, sampleOffset, gridStart, subtype and
    // layers, `gray`. Out: gridPoints.
    bool findReferenceGridCompact(BarCode* record);
    bool findReferenceGridFullrange(BarCode* record);
    void findReferenceModule(int x, int y, bool refine, Math::PointF& result);
    void findReferenceGridCell(BarCode* record, int i, int j, int di, int dj);
    double calcVPhaseFilter(int x, int y);
    double calcHPhaseFilter(int x, int y);
    int processPhaseFilter2(std::vector<int>* samples, int period);
    int analizePhaseFilter(std::vector<int>* scores, int period);

    // ---- module grid and data (BarCodeReaderModules.cpp) -------------------
    // In: what the grid stage reads (it runs first), then gridPoints. Out: the
    // bit grid or the message bytes; `symbolImage` for inspection only.
    using ModuleGrid = std::vector<std::vector<unsigned int>*>;
    using BitGrid = std::vector<std::vector<bool>*>;
    // New message bytes (caller deletes) or nullptr. With `failed`
    // (borrowed), codeword sequences that failed before are not corrected
    // again (see FailedDataReads).
    std::vector<unsigned char>* readModules(BarCode* record, FailedDataReads* failed = nullptr);
    // The same read; `report` receives what it showed (see VerificationMargin.h).
    // A read that needs more than `maxCorrections` corrections fails.
    std::vector<unsigned char>* readModules(BarCode* record, DataReadReport& report,
                                            FailedDataReads* failed = nullptr, int maxCorrections = INT_MAX);
    // New bit grid [x][y] (caller deletes it and its rows) or nullptr.
    BitGrid* readBitGrid(BarCode* record);
    void readDataFromGridCell(BarCode* record, int i, int j, ModuleGrid* grid, int x0, int y0);
    // New square crop around the symbol (caller deletes); not valid when the
    // corners give no sensible size.
    Image::GrayBuf* getSymbolImage(BarCode* record);

    // ---- off the recognition path (BarCodeReaderOffPath.cpp) ---------------
    // Centre finding over the label image `labels` (which labelizeRegions
    // fills) instead of a flood fill.
    Math::PointF findSymbolCenter_noff(BarCode* record, Math::PointI start);
    int labelizeRegions(std::shared_ptr<Image::GrayBuf> source, int x0, int y0, int x1, int y1,
                        std::shared_ptr<Image::GrayBuf> labelImage);
    // New image (caller deletes): copy of the bullseye's bounding box.
    Image::GrayBuf* getBullsEyeImage(BarCode* record);

    // ---- what the engine lends ------------------------------------------
    // The frame as the engine reads it (null before setGray), borrowed
    // const: it stays the engine's, and no reader can change it or its row
    // selections. Valid until the next setGray, borrowGray or releaseGray.
    const Image::GrayBuf* frame() const { return gray.get(); }
    // The four-level image as the last binarization and fills left it (null
    // before the first binarization), for inspection.
    const LevelImage* levels() const { return mono.get(); }
    // The module image the last data read filled, for inspection.
    const Image::GrayBuf& moduleImage() const { return *symbolImage; }
    // getPixel samples through `mapping` (module to image), both image
    // coordinates shifted by `offset`, from here on: a stage outside the
    // engine hands in the sampler it reads through.
    void sampleThrough(const Math::Transformation& mapping, double offset);
    // The mapping getPixel samples through, as setTransform or
    // sampleThrough last set it.
    const Math::Transformation& sampling() const { return transform; }
    // The label image findSymbolCenter_noff reads, made empty on first use:
    // labelizeRegions fills it when handed it.
    std::shared_ptr<Image::GrayBuf> labelImage();
    // Puts the binarized values of the record's centre stage back over the
    // window of its ring fill, wiping the fill's marks there.
    void unmarkRingFill(const BarCode& record);

private:
    // ---- scratch: the frame copy, the four-level image with its fill marks,
    // the window, the fill accumulators and queues of the engine's own fill
    // operations, the sampling mapping, and buffers kept for speed. No stage
    // reads what an earlier call left here, except that the corner
    // refinement fits the marks of the ring fill in `mono` (inside the
    // window the record names). The stages fill with values of their own
    // (ScanLineFill.h).
    std::unique_ptr<Image::GrayBuf> symbolImage;  // one pixel per module
    Math::PointI extremePoints[4];  // 0 top right, 1 bottom right, 2 bottom left, 3 top left
    int extremeDist2[4];
    Math::PointF samplePoint;
    Math::PointF sampleImagePoint;
    std::shared_ptr<Image::GrayBuf> gray;
    std::shared_ptr<LevelImage> mono;
    // storage for `mono` when it is first needed, emptied as a new image
    std::shared_ptr<LevelImage> spareMono;
    std::shared_ptr<Image::GrayBuf> labels;
    int64_t fillSumX;  // 64-bit: a large window passes 2^31
    int64_t fillSumY;
    int fillCount;
    int fillLimit;
    int roiLeft, roiRight, roiTop, roiBottom;
    std::queue<int> seedX;
    std::queue<int> seedY;
    int fillCentreX, fillCentreY;
    std::shared_ptr<std::vector<unsigned int>> labelTable;
    // The mapping getPixel samples through: scratch that every sampling stage
    // sets itself (the ring from the corners, the grid from the record's
    // moduleMapping, each data cell from its nodes).
    Math::Transformation transform;
    // Added to both image coordinates before getPixel truncates them; set
    // with `transform` from the record's sampleOffset (0 after setGray).
    double sampleOffset;

public:
    // dark test on `mono`; false outside the image
    bool _isDark(int x, int y) const;
    bool _isModuleDark(ModuleGrid* grid, int x, int y) const;

private:
    // radius of the centre window: min(w - 1, h - 1) / divisor (6 for a divisor below 1)
    int _centreRadius(int divisor) const;
    // the fill of the centre stage from p over the binarized window: the centroid, or (-1, -1)
    Math::PointF _fillCentre(Math::PointI p);
    // thresholds from the window of radius r / 4 around p, then the
    // four-level image of the engine's window
    void _binarizeAround(Math::PointI p, int r, unsigned int& low, unsigned int& middle, unsigned int& high);
    // the engine's window as a fill's
    FillBox _window() const;
    // one run step of the engine's own fill operations, on its members
    void _fillStep(FillKind kind, int x, int y);
};

inline unsigned int BarCodeReader::getPixel(double x, double y) {
    samplePoint.set(x, y);
    transform.transform(&samplePoint, &sampleImagePoint);
    // a point the mapping throws to infinity (or beyond int) lies outside the frame
    const double ix = sampleImagePoint.x + sampleOffset, iy = sampleImagePoint.y + sampleOffset;
    if (!gray || !Math::Basic::fitsInt(ix) || !Math::Basic::fitsInt(iy)) return Image::GrayBuf::outside;
    return gray->get(static_cast<int>(ix), static_cast<int>(iy));
}

}  // namespace Barcode
}  // namespace AztecCore
