// SPDX-License-Identifier: Apache-2.0
#include "tools/PhotoCategories.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/FrameImpairments.h"
#include "tools/PhotoScene.h"
#include "tools/PinholeCamera.h"

namespace vorlix_eval {
namespace {

using vorlix_test::ModuleMatrix;

constexpr double kPi = 3.14159265358979323846;

double uniform(std::mt19937_64& rng, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

int uniformInt(std::mt19937_64& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

struct FrameSize {
    int width, height;
};

// Module coordinates (u, v: modules right and down from the symbol centre)
// on the surface: turned by `angle` to the surface's s axis, the centre at
// (s0, t0).
class Label {
public:
    Label() = default;
    Label(double angleDeg, double s0, double t0)
        : angleDeg_(angleDeg), s0_(s0), t0_(t0), c_(std::cos(angleDeg * kPi / 180)), n_(std::sin(angleDeg * kPi / 180)) {}

    double angleDeg() const { return angleDeg_; }
    double s0() const { return s0_; }
    double t0() const { return t0_; }
    void toSurface(double u, double v, double& s, double& t) const {
        s = s0_ + c_ * u - n_ * v;
        t = t0_ + n_ * u + c_ * v;
    }
    void toModules(double s, double t, double& u, double& v) const {
        u = c_ * (s - s0_) + n_ * (t - t0_);
        v = -n_ * (s - s0_) + c_ * (t - t0_);
    }

private:
    double angleDeg_ = 0, s0_ = 0, t0_ = 0, c_ = 1, n_ = 0;
};

// What a shot is made of, before the distance that gives its module size.
struct Shot {
    double focalShare = 0.8;  // focal length / frame width: about 65 deg across, a phone's main camera
    Surface surface;
    Label label;
    double spinDeg = 0, tiltDeg = 0, axisDeg = 0;
    double offsetX = 0, offsetY = 0;  // symbol centre from the frame centre, px
    double module = 4;                // px per module wanted
    bool atNearEdge = false;          // at the symbol's largest module, else at its centre
};

// Where a symbol of `side` modules lies once placed.
struct Placed {
    double nearModule = 0, farModule = 0, centreModule = 0;
    double nearDepth = 0, farDepth = 0, centreDepth = 0;
    double centreX = 0, centreY = 0;
};

bool projectModule(const PinholeCamera& cam, const Label& label, double u, double v, double& x, double& y,
                   double* depth = nullptr) {
    double s, t;
    label.toSurface(u, v, s, t);
    return cam.project(s, t, x, y, depth);
}

// The side of a square pixel area one module covers at (u, v); 0 where it
// does not project.
double moduleSizeAt(const PinholeCamera& cam, const Label& label, double u, double v) {
    double x0, y0, x1, y1, x2, y2, x3, y3;
    if (!projectModule(cam, label, u - 0.5, v, x0, y0) || !projectModule(cam, label, u + 0.5, v, x1, y1) ||
        !projectModule(cam, label, u, v - 0.5, x2, y2) || !projectModule(cam, label, u, v + 0.5, x3, y3))
        return 0;
    const double area = std::fabs((x1 - x0) * (y3 - y2) - (y1 - y0) * (x3 - x2));
    return std::sqrt(area);
}

// Points along the rim of the symbol grown by `margin` modules.
std::vector<std::pair<double, double>> rim(int side, double margin) {
    std::vector<std::pair<double, double>> points;
    const double h = side / 2.0 + margin;
    constexpr int kSteps = 8;
    for (int i = 0; i < kSteps; ++i) {
        const double a = -h + 2 * h * i / kSteps;
        points.push_back({a, -h});
        points.push_back({h, a});
        points.push_back({-a, h});
        points.push_back({-h, -a});
    }
    return points;
}

Placed measure(const PinholeCamera& cam, const Shot& shot, int side) {
    Placed p;
    p.centreModule = moduleSizeAt(cam, shot.label, 0, 0);
    projectModule(cam, shot.label, 0, 0, p.centreX, p.centreY, &p.centreDepth);
    p.farModule = 1e9;
    for (const auto& q : rim(side, 0)) {
        const double m = moduleSizeAt(cam, shot.label, q.first, q.second);
        double x, y, depth = 0;
        projectModule(cam, shot.label, q.first, q.second, x, y, &depth);
        if (m > p.nearModule) {
            p.nearModule = m;
            p.nearDepth = depth;
        }
        if (m < p.farModule) {
            p.farModule = m;
            p.farDepth = depth;
        }
    }
    return p;
}

bool fits(const PinholeCamera& cam, const Shot& shot, int side) {
    const double edge = 0.02 * cam.height();
    for (const auto& q : rim(side, 1.5)) {
        double x, y;
        if (!projectModule(cam, shot.label, q.first, q.second, x, y)) return false;
        if (x < edge || y < edge || x > cam.width() - edge || y > cam.height() - edge) return false;
    }
    return true;
}

// Moves the surface along the ray through the wanted symbol centre until the
// module size is as wanted; where the symbol then does not fit, nearer the
// frame centre and then smaller, when `shrink` allows.
bool place(PinholeCamera& cam, Shot& shot, int side, bool shrink) {
    for (int attempt = 0; attempt < 80; ++attempt) {
        double distance = cam.focal() / shot.module;
        for (int i = 0; i < 12; ++i) {
            cam.place(shot.spinDeg, shot.tiltDeg, shot.axisDeg, shot.label.s0(), shot.label.t0(),
                      cam.width() / 2.0 + shot.offsetX, cam.height() / 2.0 + shot.offsetY, distance);
            const Placed p = measure(cam, shot, side);
            const double got = shot.atNearEdge ? p.nearModule : p.centreModule;
            if (got <= 0) break;
            distance *= got / shot.module;
        }
        if (fits(cam, shot, side)) return true;
        if (!shrink) return false;
        if (std::hypot(shot.offsetX, shot.offsetY) > 2) {
            shot.offsetX *= 0.85;
            shot.offsetY *= 0.85;
        } else {
            shot.module *= 0.93;
        }
    }
    return false;
}

// The first frame size in which the shot fits unchanged, else the last one
// with the shot moved in and shrunk.
PinholeCamera frameFor(const std::vector<FrameSize>& sizes, Shot& shot, int side) {
    for (const FrameSize& size : sizes) {
        PinholeCamera cam(size.width, size.height, shot.focalShare * size.width, shot.surface);
        Shot trial = shot;
        if (place(cam, trial, side, false)) return cam;
    }
    const FrameSize last = sizes.back();
    PinholeCamera cam(last.width, last.height, shot.focalShare * last.width, shot.surface);
    place(cam, shot, side, true);
    return cam;
}

// The module (or quiet zone, -1 outside the matrix) under surface point (s, t).
int moduleAt(const ModuleMatrix& m, const Label& label, double s, double t, double& mx, double& my) {
    double u, v;
    label.toModules(s, t, u, v);
    mx = u + m.width / 2.0;
    my = v + m.height / 2.0;
    if (mx < 0 || my < 0 || mx >= m.width || my >= m.height) return -1;
    return m.at(static_cast<int>(mx), static_cast<int>(my)) ? 1 : 0;
}

bool within(const ModuleMatrix& m, double mx, double my, double margin) {
    return mx >= -margin && my >= -margin && mx < m.width + margin && my < m.height + margin;
}

// A light that falls off linearly across the frame: the darkest side keeps `minGain`.
void applyFalloff(SceneImage& image, double minGain, double angleDeg) {
    const double a = angleDeg * kPi / 180, dx = std::cos(a), dy = std::sin(a);
    const double reach = std::fabs(dx) * image.width + std::fabs(dy) * image.height;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const double along = ((x - image.width / 2.0) * dx + (y - image.height / 2.0) * dy) / reach + 0.5;
            image.gray[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)] *=
                1 - (1 - minGain) * along;
        }
}

void append(std::string& d, const char* format, double a = 0, double b = 0, double c = 0, double e = 0) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b, c, e);
    d += text;
}

void finish(Frame& f, const SceneImage& image, double noise, int jpegQuality, std::mt19937_64& rng) {
    std::vector<uint8_t> pixels = toGrayFrame(image, noise, static_cast<uint32_t>(rng()));
    append(f.description, "; noise %.1f", noise);
    if (jpegQuality > 0) {
        const bool ok = jpegRoundTrip(pixels, image.width, image.height, jpegQuality);
        append(f.description, ok ? "; jpeg quality %.0f" : "; jpeg quality %.0f (failed)", jpegQuality);
    }
    f.width = image.width;
    f.height = image.height;
    f.pixels.assign(pixels.begin(), pixels.end());
}

void describeShot(Frame& f, const PinholeCamera& cam, const Shot& shot, const Placed& p) {
    append(f.description, "; %.0fx%.0f frame, focal %.0f px", cam.width(), cam.height(), cam.focal());
    append(f.description, ", tilt %.1f about %.0f deg, spin %.0f", shot.tiltDeg, shot.axisDeg, shot.spinDeg);
    append(f.description, ", centre at %.0f/%.0f from the frame centre (%.0f %%/%.0f %%)", p.centreX - cam.width() / 2.0,
           p.centreY - cam.height() / 2.0, 100 * (p.centreX - cam.width() / 2.0) / cam.width(),
           100 * (p.centreY - cam.height() / 2.0) / cam.height());
    append(f.description, ", modules %.2f near / %.2f centre / %.2f far px", p.nearModule, p.centreModule, p.farModule);
    if (shot.surface.radius > 0) {
        f.description += shot.surface.bulge > 0 ? ", convex" : ", concave";
        append(f.description, ", radius %.1f modules, symbol at %.0f deg to the axis", shot.surface.radius,
               std::fmod(270 - shot.label.angleDeg(), 180.0));
    }
}

// A printed page lying on a table, seen from above at a slant, the far part
// out of focus; bent over the symbol when `bend` is given (degrees of arc).
void drawPage(const ModuleMatrix& m, double bendDeg, std::mt19937_64& rng, Frame& f) {
    const int side = std::max(m.width, m.height);
    Shot shot;
    shot.focalShare = uniform(rng, 0.7, 1.0);
    shot.tiltDeg = uniform(rng, 30, 60);
    shot.axisDeg = uniform(rng, 0, 360);
    shot.spinDeg = uniform(rng, 0, 360);
    shot.module = uniform(rng, 3, 8);
    shot.atNearEdge = true;
    if (bendDeg > 0) {
        // the bend's axis at any angle to the symbol, the symbol anywhere across the bend
        const double angle = uniform(rng, 0, 180);
        const double c = std::fabs(std::cos(angle * kPi / 180)), s = std::fabs(std::sin(angle * kPi / 180));
        shot.surface.radius = side * (c + s) / (bendDeg * kPi / 180);
        shot.surface.bulge = (rng() & 1) ? 1 : -1;
        shot.label = Label(angle, uniform(rng, -0.25, 0.25) * side, 0);
    }
    static const std::vector<FrameSize> sizes = {{1280, 960}, {1600, 1200}, {2048, 1536}};
    const double shareX = uniform(rng, -0.25, 0.25), shareY = uniform(rng, -0.25, 0.25);
    // the offset is placed per frame size; the first that holds it wins
    PinholeCamera cam(sizes.back().width, sizes.back().height, 1, shot.surface);
    bool placed = false;
    for (const FrameSize& size : sizes) {
        Shot trial = shot;
        trial.offsetX = shareX * size.width;
        trial.offsetY = shareY * size.height;
        PinholeCamera c(size.width, size.height, shot.focalShare * size.width, shot.surface);
        if (place(c, trial, side, false)) {
            cam = c;
            shot = trial;
            placed = true;
            break;
        }
    }
    if (!placed) {
        shot.offsetX = shareX * sizes.back().width;
        shot.offsetY = shareY * sizes.back().height;
        cam = PinholeCamera(sizes.back().width, sizes.back().height, shot.focalShare * sizes.back().width,
                            shot.surface);
        place(cam, shot, side, true);
    }
    const Placed p = measure(cam, shot, side);
    const double paper = uniform(rng, 175, 235), ink = uniform(rng, 15, 70), table = uniform(rng, 40, 150);
    const double margin = uniform(rng, 4, 14);
    const Label label = shot.label;
    SceneImage image = renderScene(
        cam,
        [&](double s, double t, double facing) {
            double mx, my;
            const int module = moduleAt(m, label, s, t, mx, my);
            const double lit = 0.85 + 0.15 * facing;
            if (module >= 0) return lit * (module ? ink : paper);
            return within(m, mx, my, margin) ? lit * paper : table;
        },
        table, 3);
    // in focus somewhere between the nearest edge and the centre
    const double focus = p.nearDepth + uniform(rng, 0, 1) * (p.centreDepth - p.nearDepth);
    double spread = 0;
    for (const auto& q : rim(side, 0)) {
        double x, y, depth = 0;
        if (projectModule(cam, label, q.first, q.second, x, y, &depth)) spread = std::max(spread, std::fabs(1 - focus / depth));
    }
    const double sigma = uniform(rng, 0.15, 0.4) * p.farModule;
    applyDepthBlur(image, focus, spread, sigma);
    const double minGain = uniform(rng, 0.65, 0.95), lightAngle = uniform(rng, 0, 360);
    applyFalloff(image, minGain, lightAngle);
    describeShot(f, cam, shot, p);
    if (bendDeg > 0) append(f.description, ", bent %.0f deg over the symbol", bendDeg);
    append(f.description, "; paper/ink/table %.0f/%.0f/%.0f, margin %.1f modules", paper, ink, table, margin);
    append(f.description, "; depth of field: blur up to %.2f px (%.2f far module)", sigma, sigma / p.farModule);
    append(f.description, ", light falls to %.2f", minGain);
    f.centreX = p.centreX;
    f.centreY = p.centreY;
    f.moduleSize = p.centreModule;
    const int quality = uniformInt(rng, 60, 92);  // before the noise, as the frames were first made
    finish(f, image, uniform(rng, 1, 4), quality, rng);
}

// A preview frame of a phone, the symbol small and well off the centre.
void drawPreview(const ModuleMatrix& m, std::mt19937_64& rng, Frame& f) {
    const int side = std::max(m.width, m.height);
    Shot shot;
    shot.tiltDeg = uniform(rng, 0, 15);
    shot.axisDeg = uniform(rng, 0, 360);
    shot.spinDeg = uniform(rng, 0, 360);
    shot.module = uniform(rng, 1.4, 2.6);
    const double share = uniform(rng, 0.15, 0.35), direction = uniform(rng, 0, 2 * kPi);
    static const std::vector<FrameSize> sizes = {{640, 480}, {1280, 720}, {1920, 1080}};
    PinholeCamera cam(1, 1, 1, shot.surface);
    bool placed = false;
    for (const FrameSize& size : sizes) {
        Shot trial = shot;
        trial.offsetX = share * size.width * std::cos(direction);
        trial.offsetY = share * size.height * std::sin(direction);
        PinholeCamera c(size.width, size.height, shot.focalShare * size.width, shot.surface);
        if (place(c, trial, side, false)) {
            cam = c;
            shot = trial;
            placed = true;
            break;
        }
    }
    if (!placed) {
        const FrameSize last = sizes.back();
        shot.offsetX = share * last.width * std::cos(direction);
        shot.offsetY = share * last.height * std::sin(direction);
        cam = PinholeCamera(last.width, last.height, shot.focalShare * last.width, shot.surface);
        place(cam, shot, side, true);
    }
    const Placed p = measure(cam, shot, side);
    const double light = uniform(rng, 170, 235), dark = uniform(rng, 15, 70), surround = uniform(rng, 60, 200);
    const double margin = uniform(rng, 3, 10);
    const Label label = shot.label;
    SceneImage image = renderScene(
        cam,
        [&](double s, double t, double) {
            double mx, my;
            const int module = moduleAt(m, label, s, t, mx, my);
            if (module >= 0) return module ? dark : light;
            return within(m, mx, my, margin) ? light : surround;
        },
        surround, 4);
    const double blur = uniform(rng, 0.3, 0.6);
    gaussianBlur(image.gray, image.width, image.height, blur);
    describeShot(f, cam, shot, p);
    append(f.description, "; light/dark/surround %.0f/%.0f/%.0f, blur %.2f px", light, dark, surround, blur);
    f.centreX = p.centreX;
    f.centreY = p.centreY;
    f.moduleSize = p.centreModule;
    finish(f, image, uniform(rng, 2, 6), 0, rng);
}

// A screen with its subpixels: the symbol `screenPx` screen pixels per
// module, axis-aligned on the screen; `lit` and `black` what a lit and an
// unlit pixel emit, `ambient` the room light the glass reflects.
struct Screen {
    double screenPx = 3, lit = 220, black = 20, ambient = 5, margin = 8, bezel = 10;
    bool inverted = false;  // light modules on a dark screen
};

// The screen as the camera sees it: what its pixels emit, blurred by `blur`
// px, under the camera's samples of its subpixels (the beat between the two
// pixel grids is the moire, which a soft focus of the picture leaves), and
// the room light on the glass.
SceneImage renderScreen(const PinholeCamera& cam, const ModuleMatrix& m, const Label& label, const Screen& screen,
                        double surround, double blur, int samples) {
    const SurfaceShade emit = [&](double s, double t, double) {
        double mx, my;
        const int module = moduleAt(m, label, s, t, mx, my);
        if (!within(m, mx, my, screen.margin)) return screen.bezel;
        const bool on = module >= 0 ? (module == 1) == screen.inverted : !screen.inverted;
        return on ? screen.lit : screen.black;
    };
    const SurfaceShade subpixels = [&](double s, double t, double) {
        double mx, my;
        moduleAt(m, label, s, t, mx, my);
        if (!within(m, mx, my, screen.margin)) return 1.0;
        return subpixelMask(mx * screen.screenPx, my * screen.screenPx);
    };
    std::vector<SceneImage> both = renderScenes(cam, {emit, subpixels}, {surround, 1.0}, samples);
    SceneImage& emitted = both[0];
    SceneImage& mask = both[1];
    gaussianBlur(emitted.gray, emitted.width, emitted.height, blur);
    gaussianBlur(mask.gray, mask.width, mask.height, 0.5);
    for (size_t i = 0; i < emitted.gray.size(); ++i)
        emitted.gray[i] = screen.ambient + emitted.gray[i] * mask.gray[i];
    return std::move(emitted);
}

void glareOver(SceneImage& image, const Placed& p, double symbolPx, double widthLo, double widthHi, double strengthLo,
               double strengthHi, std::mt19937_64& rng, Frame& f) {
    const double gx = p.centreX + uniform(rng, -0.25, 0.25) * symbolPx;
    const double gy = p.centreY + uniform(rng, -0.25, 0.25) * symbolPx;
    const double angle = uniform(rng, 0, 180), width = uniform(rng, widthLo, widthHi) * symbolPx;
    const double strength = uniform(rng, strengthLo, strengthHi);
    applyGlareBand(image, gx, gy, angle, width, strength);
    append(f.description, "; glare band at %.0f deg %.0f px wide, strength %.2f, %.0f px from the centre", angle, width,
           strength, std::hypot(gx - p.centreX, gy - p.centreY));
}

// A phone screen in dark mode: light modules on a dark screen, its
// subpixels beating with the camera's pixels, glare and a soft focus.
void drawDarkScreen(const ModuleMatrix& m, std::mt19937_64& rng, Frame& f) {
    const int side = std::max(m.width, m.height);
    Shot shot;
    shot.tiltDeg = uniform(rng, 0, 25);
    shot.axisDeg = uniform(rng, 0, 360);
    shot.spinDeg = uniform(rng, 0, 360);
    shot.module = uniform(rng, 3, 8);
    shot.offsetX = uniform(rng, -0.1, 0.1) * 1280;
    shot.offsetY = uniform(rng, -0.1, 0.1) * 720;
    PinholeCamera cam = frameFor({{1280, 720}, {1920, 1080}}, shot, side);
    const Placed p = measure(cam, shot, side);
    Screen screen;
    screen.inverted = true;
    screen.screenPx = std::max(1.5, p.centreModule / uniform(rng, 0.7, 2.5));
    screen.lit = uniform(rng, 170, 250);
    screen.black = uniform(rng, 5, 30);
    screen.ambient = uniform(rng, 3, 15);
    screen.margin = uniform(rng, 4, 16);
    screen.bezel = uniform(rng, 5, 20);
    const double surround = uniform(rng, 40, 180), blur = uniform(rng, 0.3, 0.7);
    SceneImage image = renderScreen(cam, m, shot.label, screen, surround, blur * p.centreModule, 4);
    describeShot(f, cam, shot, p);
    append(f.description, "; screen %.2f px per module, lit/black/ambient %.0f/%.0f/%.0f", screen.screenPx, screen.lit,
           screen.black, screen.ambient);
    append(f.description, "; blur %.2f module", blur);
    glareOver(image, p, side * p.centreModule, 0.05, 0.25, 0.2, 0.55, rng, f);
    f.centreX = p.centreX;
    f.centreY = p.centreY;
    f.moduleSize = p.centreModule;
    finish(f, image, uniform(rng, 2, 5), 0, rng);
}

// A light-on-dark print at 2-3 px per module.
void drawLightOnDark(const ModuleMatrix& m, std::mt19937_64& rng, Frame& f) {
    const int side = std::max(m.width, m.height);
    Shot shot;
    shot.tiltDeg = uniform(rng, 0, 20);
    shot.axisDeg = uniform(rng, 0, 360);
    shot.spinDeg = uniform(rng, 0, 360);
    shot.module = uniform(rng, 2, 3);
    shot.offsetX = uniform(rng, -15, 15);
    shot.offsetY = uniform(rng, -15, 15);
    PinholeCamera cam = frameFor({{640, 480}, {1280, 720}, {1920, 1080}}, shot, side);
    const Placed p = measure(cam, shot, side);
    const double field = uniform(rng, 15, 60), light = uniform(rng, 170, 240), surround = uniform(rng, 90, 170);
    const double margin = uniform(rng, 4, 12);
    const Label label = shot.label;
    SceneImage image = renderScene(
        cam,
        [&](double s, double t, double) {
            double mx, my;
            const int module = moduleAt(m, label, s, t, mx, my);
            if (module >= 0) return module ? light : field;
            return within(m, mx, my, margin) ? field : surround;
        },
        surround, 4);
    const double blur = uniform(rng, 0.3, 0.6);
    gaussianBlur(image.gray, image.width, image.height, blur);
    describeShot(f, cam, shot, p);
    append(f.description, "; light/field/surround %.0f/%.0f/%.0f, blur %.2f px", light, field, surround, blur);
    f.centreX = p.centreX;
    f.centreY = p.centreY;
    f.moduleSize = p.centreModule;
    finish(f, image, uniform(rng, 1, 5), 0, rng);
}

// A label wrapped on a bottle or can, turned on the surface, seen at a slant.
void drawCylinder(const ModuleMatrix& m, std::mt19937_64& rng, Frame& f) {
    const int side = std::max(m.width, m.height);
    Shot shot;
    const double arc = uniform(rng, 60, 120);
    shot.label = Label(uniform(rng, 0, 180), 0, 0);
    const double c = std::fabs(std::cos(shot.label.angleDeg() * kPi / 180)),
                 s = std::fabs(std::sin(shot.label.angleDeg() * kPi / 180));
    // the arc is what the symbol spans around the cylinder
    shot.surface.radius = side * (c + s) / (arc * kPi / 180);
    shot.tiltDeg = uniform(rng, 0, 20);
    shot.axisDeg = uniform(rng, 0, 360);
    shot.spinDeg = uniform(rng, 0, 360);
    shot.module = uniform(rng, 3, 8);
    shot.offsetX = uniform(rng, -0.05, 0.05) * 1280;
    shot.offsetY = uniform(rng, -0.05, 0.05) * 720;
    PinholeCamera cam = frameFor({{1280, 720}, {1920, 1080}}, shot, side);
    const Placed p = measure(cam, shot, side);
    const double paper = uniform(rng, 180, 235), ink = uniform(rng, 15, 60), can = uniform(rng, 60, 180),
                 surround = uniform(rng, 20, 220), shading = uniform(rng, 0.2, 0.6), margin = uniform(rng, 2, 6);
    const Label label = shot.label;
    SceneImage image = renderScene(
        cam,
        [&](double su, double tu, double facing) {
            double mx, my;
            const int module = moduleAt(m, label, su, tu, mx, my);
            const double lit = 1 - shading * (1 - facing);
            if (module >= 0) return lit * (module ? ink : paper);
            return lit * (within(m, mx, my, margin) ? paper : can);
        },
        surround, 3);
    const double blur = uniform(rng, 0.2, 0.5);
    gaussianBlur(image.gray, image.width, image.height, blur);
    describeShot(f, cam, shot, p);
    append(f.description, "; arc %.0f deg, shading %.2f, blur %.2f px", arc, shading, blur);
    f.centreX = p.centreX;
    f.centreY = p.centreY;
    f.moduleSize = p.centreModule;
    const int quality = uniformInt(rng, 70, 92);  // before the noise, as the frames were first made
    finish(f, image, uniform(rng, 1, 4), quality, rng);
}

// A 4000 x 3000 photo of a laptop or phone screen taken close: modules of
// 40-100 px, the screen's pixels 1-3 camera pixels wide (moire), a band of
// glare across the symbol.
void drawScreenPhoto(const ModuleMatrix& m, std::mt19937_64& rng, Frame& f) {
    const int side = std::max(m.width, m.height);
    Shot shot;
    shot.tiltDeg = uniform(rng, 0, 20);
    shot.axisDeg = uniform(rng, 0, 360);
    shot.spinDeg = uniform(rng, -20, 20);
    shot.module = uniform(rng, 40, 100);
    shot.offsetX = uniform(rng, -0.08, 0.08) * 4000;
    shot.offsetY = uniform(rng, -0.08, 0.08) * 3000;
    PinholeCamera cam = frameFor({{4000, 3000}}, shot, side);
    const Placed p = measure(cam, shot, side);
    Screen screen;
    screen.screenPx = p.centreModule / uniform(rng, 0.8, 2.5);
    screen.lit = uniform(rng, 200, 250);
    screen.black = uniform(rng, 10, 40);
    screen.ambient = uniform(rng, 0, 10);
    screen.margin = uniform(rng, 2, 6);
    screen.bezel = uniform(rng, 5, 25);
    const double surround = uniform(rng, 30, 160), blur = uniform(rng, 0.3, 1.2);
    SceneImage image = renderScreen(cam, m, shot.label, screen, surround, blur, 3);
    describeShot(f, cam, shot, p);
    append(f.description, "; screen %.1f px per module, lit/black/ambient %.0f/%.0f/%.0f", screen.screenPx, screen.lit,
           screen.black, screen.ambient);
    append(f.description, "; blur %.2f px", blur);
    glareOver(image, p, side * p.centreModule, 0.05, 0.2, 0.3, 0.7, rng, f);
    f.centreX = p.centreX;
    f.centreY = p.centreY;
    f.moduleSize = p.centreModule;
    const int quality = uniformInt(rng, 75, 92);  // before the noise, as the frames were first made
    finish(f, image, uniform(rng, 2, 5), quality, rng);
}

}  // namespace

int photoSizeOption(PhotoKind kind, int index, int category) {
    if (kind == PhotoKind::ScreenPhoto) return 1 + (index * 5 + category) % 14;
    return 1 + (index * 7 + category * 5) % 36;
}

void drawPhotoFrame(PhotoKind kind, const ModuleMatrix& m, std::mt19937_64& rng, Frame& f) {
    f.printed = m;
    switch (kind) {
    case PhotoKind::TablePage: drawPage(m, 0, rng, f); break;
    case PhotoKind::BentPage: drawPage(m, uniform(rng, 10, 40), rng, f); break;
    case PhotoKind::PreviewFrame: drawPreview(m, rng, f); break;
    case PhotoKind::DarkScreen: drawDarkScreen(m, rng, f); break;
    case PhotoKind::LightOnDarkSmall: drawLightOnDark(m, rng, f); break;
    case PhotoKind::CylinderLabel: drawCylinder(m, rng, f); break;
    case PhotoKind::ScreenPhoto: drawScreenPhoto(m, rng, f); break;
    default: break;
    }
}

}  // namespace vorlix_eval
