// SPDX-License-Identifier: Apache-2.0
#include "tools/PinholeCamera.h"

#include <cmath>
#include <initializer_list>

namespace vorlix_eval {
namespace {

// Maps between surface coordinates and pixels in both directions, for a plane or half a cylinder.
// Placing the surface sets a rotation and an offset, which everything else reads. Projection goes
// forward: surface coordinates to a point in space, then to the camera frame, then divided by
// depth. Casting goes back: it takes the pixel's ray into the surface frame and solves for the
// intersection there, where the equations are simple.
constexpr double kPi = 3.14159265358979323846;

double radians(double deg) { return deg * kPi / 180.0; }

}  // namespace

PinholeCamera::PinholeCamera(int width, int height, double focal, const Surface& surface)
    : width_(width), height_(height), focal_(focal), surface_(surface) {}

void PinholeCamera::place(double spinDeg, double tiltDeg, double axisDeg, double s0, double t0, double x0,
                          double y0, double distance) {
    const double cs = std::cos(radians(spinDeg)), ss = std::sin(radians(spinDeg));
    const double spin[3][3] = {{cs, -ss, 0}, {ss, cs, 0}, {0, 0, 1}};
    // Rodrigues: a turn by the tilt about the unit axis a in the image plane
    const double ax = std::cos(radians(axisDeg)), ay = std::sin(radians(axisDeg));
    const double ct = std::cos(radians(tiltDeg)), st = std::sin(radians(tiltDeg));
    const double tilt[3][3] = {{ct + (1 - ct) * ax * ax, (1 - ct) * ax * ay, st * ay},
                               {(1 - ct) * ax * ay, ct + (1 - ct) * ay * ay, -st * ax},
                               {-st * ay, st * ax, ct}};
    // The product tilt * spin applies the spin first, so the tilt axis stays fixed in the image
    // and does not turn with the symbol.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            m_[r][c] = 0;
            for (int k = 0; k < 3; ++k) m_[r][c] += tilt[r][k] * spin[k][c];
        }
    const double rx = (x0 - width_ / 2.0) / focal_, ry = (y0 - height_ / 2.0) / focal_;
    const double norm = std::sqrt(rx * rx + ry * ry + 1);
    // Clears any earlier placement, so that toCamera gives the anchor point rotated but not moved;
    // a stale offset would shift the result below.
    offset_ = {};
    const Vec3 anchor = toCamera(surfacePoint(s0, t0));
    // The distance runs along the ray, not along z. With rx = 0.75, ry = 0 and distance 100, norm
    // is 1.25 and the point lands at (60, 0, 80), at depth 80.
    offset_ = {distance * rx / norm - anchor.x, distance * ry / norm - anchor.y, distance / norm - anchor.z};
}

Vec3 PinholeCamera::surfacePoint(double s, double t) const {
    const double r = surface_.radius;
    if (r <= 0) return {s, t, 0};
    // s is arc length, so modules keep their width on the curved surface; s = r * pi / 2 reaches x
    // = r, a quarter turn from the middle.
    const double a = s / r;
    return {r * std::sin(a), t, surface_.bulge * r * (1 - std::cos(a))};
}

Vec3 PinholeCamera::toCamera(const Vec3& p) const {
    return {m_[0][0] * p.x + m_[0][1] * p.y + m_[0][2] * p.z + offset_.x,
            m_[1][0] * p.x + m_[1][1] * p.y + m_[1][2] * p.z + offset_.y,
            m_[2][0] * p.x + m_[2][1] * p.y + m_[2][2] * p.z + offset_.z};
}

bool PinholeCamera::project(double s, double t, double& x, double& y, double* depth) const {
    const Vec3 c = toCamera(surfacePoint(s, t));
    // Rejects points behind the camera or almost in its plane before the division by z; x, y and
    // depth then stay untouched.
    if (c.z <= 1e-9) return false;
    if (depth) *depth = c.z;
    x = width_ / 2.0 + focal_ * c.x / c.z;
    y = height_ / 2.0 + focal_ * c.y / c.z;
    return true;
}

bool PinholeCamera::cast(double x, double y, double& s, double& t, double& depth, double& facing) const {
    // the ray from the camera centre, in the surface frame (m_ is a rotation)
    const Vec3 d{(x - width_ / 2.0) / focal_, (y - height_ / 2.0) / focal_, 1};
    const Vec3 dl{m_[0][0] * d.x + m_[1][0] * d.y + m_[2][0] * d.z, m_[0][1] * d.x + m_[1][1] * d.y + m_[2][1] * d.z,
                  m_[0][2] * d.x + m_[1][2] * d.y + m_[2][2] * d.z};
    // The camera centre in the surface frame: the offset negated and turned back by the transpose
    // of m_, which is the inverse of a rotation.
    const Vec3 o{-(m_[0][0] * offset_.x + m_[1][0] * offset_.y + m_[2][0] * offset_.z),
                 -(m_[0][1] * offset_.x + m_[1][1] * offset_.y + m_[2][1] * offset_.z),
                 -(m_[0][2] * offset_.x + m_[1][2] * offset_.y + m_[2][2] * offset_.z)};
    const double length = std::sqrt(dl.x * dl.x + dl.y * dl.y + dl.z * dl.z);
    const double r = surface_.radius;
    if (r <= 0) {
        if (std::fabs(dl.z) < 1e-12) return false;
        const double lambda = -o.z / dl.z;
        if (lambda <= 0) return false;
        s = o.x + lambda * dl.x;
        t = o.y + lambda * dl.y;
        depth = lambda;  // the ray's z grows by 1 per unit of lambda
        facing = std::fabs(dl.z) / length;
        return true;
    }
    // x^2 + (z - bulge r)^2 = r^2, nearest root on the half that faces the camera
    const double b = surface_.bulge;
    const double oz = o.z - b * r;
    const double A = dl.x * dl.x + dl.z * dl.z, B = 2 * (o.x * dl.x + oz * dl.z), C = o.x * o.x + oz * oz - r * r;
    const double disc = B * B - 4 * A * C;
    // A near 0 means a ray parallel to the axis, and a negative disc one that passes the cylinder
    // by.
    if (A < 1e-18 || disc < 0) return false;
    const double root = std::sqrt(disc);
    // A is positive, so the smaller root, the nearer point, comes first.
    for (const double lambda : {(-B - root) / (2 * A), (-B + root) / (2 * A)}) {
        if (lambda <= 0) continue;
        const double px = o.x + lambda * dl.x, pz = o.z + lambda * dl.z - b * r;
        // x = r sin a, z - bulge r = -bulge r cos a
        const double a = std::atan2(px, -b * pz);
        // Only the half around s = 0 belongs to the surface. With bulge -1 and a ray through the
        // middle, the near point has pz = -r, hence a = pi, and is skipped; the far one has pz =
        // r, hence a = 0, and is taken.
        if (std::fabs(a) > kPi / 2) continue;
        s = r * a;
        t = o.y + lambda * dl.y;
        depth = lambda;
        // (px, pz) is the normal scaled by r, so dividing by r and the ray's length leaves the
        // cosine.
        facing = std::fabs(px * dl.x + pz * dl.z) / (r * length);
        return true;
    }
    return false;
}

}  // namespace vorlix_eval
