// SPDX-License-Identifier: Apache-2.0
#include "tools/EvalPlot.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace vorlix_eval {

namespace {

// How far apart the values of a condition must lie, and how many frames
// must show it, for a chart to say anything.
constexpr size_t kMinFrames = 8;
// Bars per chart. The axis labels step by two bins, so an even number is needed for the last label
// to fall on the right edge.
constexpr int kBins = 8;

// Reads the number right after the first key at or after from. A from of npos finds nothing and
// gives false, which lets callers pass on a failed search unchecked. Infinities and NaN are
// refused, as they would spoil the range of a chart.
bool numberAfter(const std::string& text, const std::string& key, double& value, size_t from = 0) {
    const size_t at = text.find(key, from);
    if (at == std::string::npos) return false;
    const char* start = text.c_str() + at + key.size();
    char* end = nullptr;
    value = std::strtod(start, &end);
    return end != start && std::isfinite(value);
}

// Reads "a/b" after the key, with the slash directly behind the first number: " 40/200" gives 40
// and 200.
bool pairAfter(const std::string& text, const std::string& key, double& a, double& b) {
    const size_t at = text.find(key);
    if (at == std::string::npos) return false;
    const char* start = text.c_str() + at + key.size();
    char* end = nullptr;
    a = std::strtod(start, &end);
    if (end == start || *end != '/') return false;
    const char* second = end + 1;
    b = std::strtod(second, &end);
    return end != second && std::isfinite(a) && std::isfinite(b);
}

// Lowercases letters and turns each run of other characters into one hyphen, with none at either
// end: "tilt (deg)" becomes "tilt-deg".
std::string slug(const std::string& s) {
    std::string out;
    for (char c : s) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (keep) out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
        else if (!out.empty() && out.back() != '-') out.push_back('-');
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

// Meant for element text only: quotes pass unchanged, so the result must not go into an attribute.
std::string xmlEscaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out.push_back(c);
    }
    return out;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, std::fabs(v) >= 100 ? "%.0f" : std::fabs(v) >= 10 ? "%.1f" : "%.2f", v);
    return text;
}

}  // namespace

// Most values are parsed out of the description text, so its wording is an interface: a changed
// phrase there makes the condition vanish without an error. The punctuation in the keys tells
// apart like phrases such as ", blur " and "; blur ".
std::map<std::string, double> frameConditions(const Frame& f) {
    std::map<std::string, double> c;
    if (f.moduleSize > 0) c["module (px)"] = f.moduleSize;
    const std::string& d = f.description;
    double v = 0, w = 0;
    if (numberAfter(d, ", angle ", v)) c["angle (deg)"] = v;
    if (pairAfter(d, ", tilt ", v, w)) c["tilt (deg)"] = std::max(std::fabs(v), std::fabs(w));
    // An offset of 30/40 pixels in a frame 500 wide is 50 pixels from the centre, thus 10 %.
    if (pairAfter(d, ", offset ", v, w) && f.width > 0) c["off centre (% of width)"] = 100 * std::hypot(v, w) / f.width;
    if (numberAfter(d, ", noise ", v)) c["noise (levels)"] = v;
    if (pairAfter(d, ", dark/light ", v, w)) c["contrast (levels)"] = w - v;
    // the render's blur in modules where the frame says so, else in pixels
    const size_t moduleBlur = d.find(" module", d.find("; blur "));
    // Without "; blur " the inner find gives npos, the outer one then finds nothing, and the pixel
    // form is tried. "; blur 0.8 module" gives 0.8 under the module name; the units must not share
    // a chart.
    if (d.find("; blur ") != std::string::npos && moduleBlur != std::string::npos && numberAfter(d, "; blur ", v))
        c["blur (module)"] = v;
    else if (numberAfter(d, ", blur ", v))
        c["blur (px)"] = v;
    if (numberAfter(d, "cylinder arc ", v)) c["cylinder arc (deg)"] = v;
    if (numberAfter(d, "motion blur ", v)) c["motion blur (px)"] = v;
    if (numberAfter(d, "jpeg quality ", v)) c["jpeg quality"] = v;
    const size_t damaged = d.find(" modules damaged");
    // The count stands before its words, so the search goes back to the nearest "; " and reads
    // from there: "; 12 modules damaged" gives 12.
    if (damaged != std::string::npos && numberAfter(d, "; ", v, d.rfind("; ", damaged))) c["damaged modules"] = v;
    return c;
}

void EvalPlot::add(const Frame& f, const FrameResult& r) {
    // A frame without a symbol has nothing to read and would only pull the share down.
    if (!f.hasAztec) return;
    for (const auto& [name, value] : frameConditions(f))
        points_[r.category][name].push_back({value, r.outcome == Outcome::Correct});
}

std::vector<std::string> EvalPlot::conditionsOf(int category) const {
    std::vector<std::string> names;
    const auto c = points_.find(category);
    if (c == points_.end()) return names;
    for (const auto& [name, points] : c->second) {
        if (points.size() < kMinFrames) continue;
        const auto [lo, hi] = std::minmax_element(points.begin(), points.end(),
                                                  [](const Point& a, const Point& b) { return a.value < b.value; });
        // The tolerance grows with the value, so rounding noise doesn't pass for a spread: a
        // maximum of 30 needs a range above 0.00003, one of 1 or less above 0.000001.
        if (hi->value - lo->value > 1e-6 * std::max(1.0, std::fabs(hi->value))) names.push_back(name);
    }
    return names;
}

std::string EvalPlot::chart(int category, const std::string& condition) const {
    const std::vector<std::string> names = conditionsOf(category);
    // Passing this test guarantees at least kMinFrames points and hi above lo, which the access to
    // points[0] and the division by hi - lo below depend on.
    if (std::find(names.begin(), names.end(), condition) == names.end()) return "";
    const std::vector<Point>& points = points_.at(category).at(condition);
    double lo = points[0].value, hi = points[0].value;
    for (const Point& p : points) {
        lo = std::min(lo, p.value);
        hi = std::max(hi, p.value);
    }
    int frames[kBins] = {}, reads[kBins] = {};
    for (const Point& p : points) {
        // Equal-width bins from lo to hi. With a range of 2 to 10, the value 5 falls in bin 3; 10
        // itself would give 8, so it is clamped into bin 7.
        const int b = std::min(kBins - 1, static_cast<int>((p.value - lo) / (hi - lo) * kBins));
        ++frames[b];
        reads[b] += p.read ? 1 : 0;
    }
    // 360 x 220: the plot area from (50, 30) to (340, 180)
    const double left = 50, right = 340, top = 30, bottom = 180;
    const std::string& name = EvalCorpus::categories()[static_cast<size_t>(category)];
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"360\" height=\"220\" font-family=\"sans-serif\" "
           "font-size=\"11\">\n<rect width=\"360\" height=\"220\" fill=\"white\"/>\n"
        << "<text x=\"180\" y=\"16\" text-anchor=\"middle\" font-size=\"12\">" << xmlEscaped(name) << "</text>\n";
    for (int pct = 0; pct <= 100; pct += 25) {
        const double y = bottom - (bottom - top) * pct / 100.0;
        svg << "<line x1=\"" << left << "\" y1=\"" << y << "\" x2=\"" << right << "\" y2=\"" << y
            << "\" stroke=\"#ddd\"/><text x=\"" << left - 4 << "\" y=\"" << y + 4 << "\" text-anchor=\"end\">" << pct
            << " %</text>\n";
    }
    const double width = (right - left) / kBins;
    for (int b = 0; b < kBins; ++b) {
        // An empty bin stays blank and avoids dividing by zero. A bin where nothing was read still
        // shows its frame count above the axis.
        if (frames[b] == 0) continue;
        const double rate = static_cast<double>(reads[b]) / frames[b];
        // SVG's y grows downwards, so a bar starts at bottom - h: a rate of 0.75 gives h = 112.5
        // and y = 67.5.
        const double x = left + b * width, h = (bottom - top) * rate;
        svg << "<rect x=\"" << x + 2 << "\" y=\"" << bottom - h << "\" width=\"" << width - 4 << "\" height=\"" << h
            << "\" fill=\"" << (rate >= 0.95 ? "#3a3" : rate >= 0.8 ? "#cc3" : "#c33") << "\"><title>"
            << reads[b] << " of " << frames[b] << " read</title></rect>\n"
            << "<text x=\"" << x + width / 2 << "\" y=\"" << bottom - h - 3
            << "\" text-anchor=\"middle\" font-size=\"9\">" << frames[b] << "</text>\n";
    }
    svg << "<line x1=\"" << left << "\" y1=\"" << bottom << "\" x2=\"" << right << "\" y2=\"" << bottom
        << "\" stroke=\"black\"/>\n";
    for (int t = 0; t <= kBins; t += 2) {
        const double x = left + t * width;
        svg << "<text x=\"" << x << "\" y=\"" << bottom + 14 << "\" text-anchor=\"middle\">"
            << number(lo + (hi - lo) * t / kBins) << "</text>\n";
    }
    svg << "<text x=\"" << (left + right) / 2 << "\" y=\"" << bottom + 32 << "\" text-anchor=\"middle\">"
        << xmlEscaped(condition) << " (bar: share read; number: frames)</text>\n</svg>\n";
    return svg.str();
}

bool EvalPlot::write(const std::string& dir, std::vector<std::string>& files, std::string& reason) const {
    for (const auto& [category, conditions] : points_) {
        for (const std::string& condition : conditionsOf(category)) {
            // A slug never holds two hyphens in a row, so "--" marks clearly where the category
            // ends and the condition begins.
            const std::string file = slug(EvalCorpus::categories()[static_cast<size_t>(category)]) + "--" +
                                     slug(condition) + ".svg";
            std::ofstream out(dir + "/" + file);
            out << chart(category, condition);
            // Stops at the first failure; charts written before it stay on disk and in files.
            if (!out) {
                reason = dir + "/" + file + ": " + std::strerror(errno);
                return false;
            }
            files.push_back(file);
        }
    }
    return true;
}

}  // namespace vorlix_eval
