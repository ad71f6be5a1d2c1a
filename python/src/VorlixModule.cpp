// SPDX-License-Identifier: Apache-2.0
// vorlix._vorlix: the reader's entry points on numpy arrays. The Python
// package around it turns PIL images and paths into arrays and the tuples
// returned here into its Result class.
//
// An array is read in place where its rows are runs of bytes (column stride
// 1, row stride at least the width): the reader takes the row stride as a
// camera plane's. Any other layout, and every colour array, is converted
// into one gray frame first. The GIL is let go for the conversion and the
// read; the array stays referenced by the caller's arguments throughout.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/image/LumaRow.h"
#include "reader/ZelBarcodeReader.h"
#include "vorlix/version.h"

namespace py = pybind11;

namespace {

using ZELBarcodeReader::ImageView;
using ZELBarcodeReader::ReadOptions;
using ZELBarcodeReader::ReadResult;
using ZELBarcodeReader::Verification;

// The package passes its Verification member's index: 0 strict, 1 standard.
ReadOptions optionsOf(int verification) {
    if (verification != 0 && verification != 1)
        throw py::value_error("vorlix: verification must be Verification.STRICT or Verification.STANDARD");
    ReadOptions options;
    options.verification = verification == 0 ? Verification::Strict : Verification::Standard;
    return options;
}

// Where each of R, G and B lies along the channel axis, and how many
// channels a pixel has.
struct ChannelOrder {
    int pixel = 1;
    int red = 0;
    int green = 0;
    int blue = 0;
};

ChannelOrder channelOrder(const std::string& name) {
    if (name == "RGB") return {3, 0, 1, 2};
    if (name == "BGR") return {3, 2, 1, 0};
    if (name == "RGBA") return {4, 0, 1, 2};
    if (name == "BGRA") return {4, 2, 1, 0};
    if (name == "ARGB") return {4, 1, 2, 3};
    if (name == "ABGR") return {4, 3, 2, 1};
    throw py::value_error("vorlix: channels must be one of RGB, BGR, RGBA, BGRA, ARGB, ABGR, not '" + name + "'");
}

// An array's pixels as the conversions see them: byte strides, signed, as
// numpy gives them; `order.pixel` 1 for gray.
struct Pixels {
    const unsigned char* data = nullptr;
    long long width = 0;
    long long height = 0;
    long long rowStride = 0;
    long long columnStride = 0;
    long long channelStride = 0;
    ChannelOrder order;

    const unsigned char* at(long long x, long long y) const { return data + y * rowStride + x * columnStride; }
    bool inPlace() const {
        return order.pixel == 1 && columnStride == 1 && rowStride >= width && rowStride <= INT_MAX;
    }
};

std::string shapeText(const py::array& a) {
    std::string text = "(";
    for (py::ssize_t i = 0; i < a.ndim(); ++i) text += (i ? ", " : "") + std::to_string(a.shape(i));
    return text + (a.ndim() == 1 ? ",)" : ")");
}

// Checks the array and describes its pixels; raises TypeError for what is
// no uint8 array and ValueError for a shape or channel name that does not fit.
Pixels pixelsOf(const py::handle& image, const py::object& channels) {
    if (!py::isinstance<py::array>(image))
        throw py::type_error("vorlix: expected a numpy array, got " +
                             std::string(py::str(py::type::of(image).attr("__name__"))));
    const auto a = py::reinterpret_borrow<py::array>(image);
    const py::dtype dtype = a.dtype();
    if (dtype.kind() != 'u' || dtype.itemsize() != 1)
        throw py::type_error("vorlix: expected a uint8 array, got " + py::cast<std::string>(py::str(py::handle(dtype))));
    if (!channels.is_none() && !py::isinstance<py::str>(channels))
        throw py::type_error("vorlix: channels must be a string such as 'RGB', got " +
                             std::string(py::str(py::type::of(channels).attr("__name__"))));
    Pixels p;
    if (a.ndim() == 2) {
        if (!channels.is_none()) throw py::value_error("vorlix: channels= is for 3-D arrays; a 2-D array is gray");
    } else if (a.ndim() == 3) {
        const py::ssize_t depth = a.shape(2);
        if (channels.is_none()) {
            if (depth == 1) {
                p.order = {};
            } else if (depth == 3 || depth == 4) {
                p.order = channelOrder(depth == 3 ? "RGB" : "RGBA");
            } else {
                throw py::value_error("vorlix: a 3-D array needs 1, 3 or 4 channels, got shape " + shapeText(a));
            }
        } else {
            p.order = channelOrder(py::cast<std::string>(channels));
            if (p.order.pixel != depth)
                throw py::value_error("vorlix: channels '" + py::cast<std::string>(channels) + "' needs " +
                                      std::to_string(p.order.pixel) + " channels, got shape " + shapeText(a));
        }
        p.channelStride = a.strides(2);
    } else {
        throw py::value_error("vorlix: expected a 2-D gray or 3-D colour array, got shape " + shapeText(a));
    }
    p.height = a.shape(0);
    p.width = a.shape(1);
    if (p.width == 0 || p.height == 0) throw py::value_error("vorlix: empty image of shape " + shapeText(a));
    if (p.width > INT_MAX || p.height > INT_MAX || p.width * p.height > INT_MAX)
        throw py::value_error("vorlix: an image of " + std::to_string(p.width) + " x " + std::to_string(p.height) +
                              " has more than 2^31 - 1 pixels");
    p.data = static_cast<const unsigned char*>(a.data());
    p.rowStride = a.strides(0);
    p.columnStride = a.strides(1);
    return p;
}

// A gray frame of the pixels: a view of the array where it can be one,
// else `own` holds a converted copy the view points into.
ImageView grayFrame(const Pixels& p, std::vector<unsigned char>& own) {
    ImageView view;
    view.width = static_cast<int>(p.width);
    view.height = static_cast<int>(p.height);
    if (p.inPlace()) {
        view.data = p.data;
        view.rowStride = static_cast<int>(p.rowStride);
        view.size = static_cast<size_t>((p.height - 1) * p.rowStride + p.width);
        return view;
    }
    own.resize(static_cast<size_t>(p.width * p.height));
    unsigned char* out = own.data();
    const long long cs = p.channelStride;
    // colour rows go through the library's own luma row (BT.709, truncating),
    // so that a colour array reads as the colour camera path reads its pixels
    std::vector<unsigned char> planes(p.order.pixel == 1 ? 0 : static_cast<size_t>(3 * p.width));
    unsigned char* const r = planes.data();
    unsigned char* const g = r + p.width;
    unsigned char* const b = g + p.width;
    for (long long y = 0; y < p.height; ++y, out += p.width) {
        if (p.order.pixel == 1) {
            for (long long x = 0; x < p.width; ++x) out[x] = *p.at(x, y);
            continue;
        }
        for (long long x = 0; x < p.width; ++x) {
            const unsigned char* px = p.at(x, y);
            r[x] = px[p.order.red * cs];
            g[x] = px[p.order.green * cs];
            b[x] = px[p.order.blue * cs];
        }
        AztecCore::Image::lumaRow(r, g, b, out, static_cast<int>(p.width));
    }
    view.data = own.data();
    view.size = own.size();
    view.rowStride = view.width;
    return view;
}

py::str utf8(const std::string& text) {
    // the reader writes valid UTF-8; replacement keeps a fault from raising
    PyObject* s = PyUnicode_DecodeUTF8(text.data(), static_cast<py::ssize_t>(text.size()), "replace");
    if (!s) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(s);
}

py::bytes bytesOf(const std::vector<unsigned char>& b) {
    return py::bytes(reinterpret_cast<const char*>(b.data()), b.size());
}

int statusIndex(ZELBarcodeReader::ReadStatus s) {
    switch (s) {
        case ZELBarcodeReader::ReadStatus::Read: return 2;
        case ZELBarcodeReader::ReadStatus::NotReadable: return 1;
        case ZELBarcodeReader::ReadStatus::NothingFound: break;
    }
    return 0;
}

int kindIndex(ZELBarcodeReader::SymbolKind k) {
    switch (k) {
        case ZELBarcodeReader::SymbolKind::Compact: return 1;
        case ZELBarcodeReader::SymbolKind::FullRange: return 2;
        case ZELBarcodeReader::SymbolKind::Rune: return 3;
        case ZELBarcodeReader::SymbolKind::None: break;
    }
    return 0;
}

// The result as a tuple in the order of the Result class's fields, status
// and kind as indices into its enums' members (a tuple, not a dict: this is
// most of what a call costs beyond the read).
py::tuple resultTuple(const ReadResult& r) {
    py::tuple segments(r.eciSegments.size());
    for (size_t i = 0; i < r.eciSegments.size(); ++i)
        segments[i] = py::make_tuple(r.eciSegments[i].eci, r.eciSegments[i].start);
    py::object structuredAppend = py::none();
    if (r.structuredAppend.present())
        structuredAppend =
            py::make_tuple(r.structuredAppend.index, r.structuredAppend.count, utf8(r.structuredAppend.id));
    py::object corners = py::none();
    if (r.cornersKnown) {
        const auto& c = r.corners;
        corners = py::make_tuple(py::make_tuple(c[0].x, c[0].y), py::make_tuple(c[1].x, c[1].y),
                                 py::make_tuple(c[2].x, c[2].y), py::make_tuple(c[3].x, c[3].y));
    }
    return py::make_tuple(statusIndex(r.status), utf8(r.text), bytesOf(r.bytes), r.textExact, kindIndex(r.kind),
                          r.size, r.layers, r.dataCodewords, r.checkCodewords, r.correctedCodewords, segments,
                          r.symbologyIdentifier, r.gs1, structuredAppend, r.readerInit,
                          r.runeValue >= 0 ? py::object(py::int_(r.runeValue)) : py::object(py::none()), r.rotation,
                          r.mirrored, corners, r.verification == Verification::Strict ? 0 : 1, r.pass);
}

py::tuple readCamera(const py::handle& image, const py::object& channels, int verification) {
    const ReadOptions options = optionsOf(verification);
    const Pixels p = pixelsOf(image, channels);
    ReadResult r;
    {
        py::gil_scoped_release unlocked;
        std::vector<unsigned char> own;
        const ImageView view = grayFrame(p, own);
        r = ZELBarcodeReader::ZelBarcodeReader::create()->read(view, options);
    }
    return resultTuple(r);
}

// Every symbol, nearest the centre first; with `combine`, complete
// structured-append messages joined.
py::list readEvery(const py::handle& image, const py::object& channels, bool photo, bool combine, int verification) {
    const ReadOptions options = optionsOf(verification);
    const Pixels p = pixelsOf(image, channels);
    std::vector<ReadResult> results;
    {
        py::gil_scoped_release unlocked;
        std::vector<unsigned char> own;
        const ImageView view = grayFrame(p, own);
        const auto reader = ZELBarcodeReader::ZelBarcodeReader::create();
        results = photo ? reader->readAllPhoto(view, options) : reader->readAll(view, options);
        if (combine) results = ZELBarcodeReader::combineStructuredAppend(results);
    }
    py::list out;
    for (const ReadResult& r : results) out.append(resultTuple(r));
    return out;
}

// The photograph search on the array's gray (colour through the same luma
// row as the search's own colour conversion).
py::tuple readPhoto(const py::handle& image, const py::object& channels, int verification) {
    const ReadOptions options = optionsOf(verification);
    const Pixels p = pixelsOf(image, channels);
    ReadResult r;
    {
        py::gil_scoped_release unlocked;
        std::vector<unsigned char> own;
        r = ZELBarcodeReader::ZelBarcodeReader::create()->readPhoto(grayFrame(p, own), options);
    }
    return resultTuple(r);
}

// Seconds per call of the C++ read on the array, the conversion included:
// the benchmark's baseline for the binding's own cost.
double timeRead(const py::handle& image, const py::object& channels, int repeats) {
    if (repeats < 1) throw py::value_error("vorlix: repeats must be at least 1");
    const Pixels p = pixelsOf(image, channels);
    py::gil_scoped_release unlocked;
    const auto reader = ZELBarcodeReader::ZelBarcodeReader::create();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) {
        std::vector<unsigned char> own;
        reader->read(grayFrame(p, own));
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / repeats;
}

}  // namespace

PYBIND11_MODULE(_vorlix, m) {
    m.doc() = "vorlix's reader on numpy arrays (see the vorlix package)";
    m.attr("version") = VORLIX_VERSION_STRING;
    m.def("read", &readCamera, py::arg("image"), py::arg("channels") = py::none(), py::arg("verification") = 0);
    m.def("read_photo", &readPhoto, py::arg("image"), py::arg("channels") = py::none(), py::arg("verification") = 0);
    m.def("read_all", &readEvery, py::arg("image"), py::arg("channels") = py::none(), py::arg("photo") = false,
          py::arg("combine") = false, py::arg("verification") = 0);
    m.def("_time_read", &timeRead, py::arg("image"), py::arg("channels") = py::none(), py::arg("repeats") = 1);
}
