// SPDX-License-Identifier: Apache-2.0
// vorlix-eval: a pinhole camera looking at a surface in space, a plane or a
// cylinder, so that frames show true perspective: modules shrink with their
// distance from the camera and a bend foreshortens them as it turns away.
#pragma once

namespace vorlix_eval {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

// A surface in a frame of its own, lengths in modules. Surface coordinates
// (s, t): s runs across the bend, t along it. A plane (radius 0) is z = 0; a
// cylinder's axis runs along t through (0, y, bulge * radius), so that its
// point (0, 0) lies at the origin, its normal there towards the camera (-z):
//
//            camera
//              |  -z
//     bulge +1 |       the sides recede, as on a can
//      .---____+____---.
//                          bulge -1: the sides come nearer, as a page
//      '---____+____---'   curling up on a table
//
struct Surface {
    double radius = 0;  // 0: a plane
    int bulge = 1;      // +1 or -1
};

class PinholeCamera {
public:
    // A frame of width x height pixels, the focal length in pixels, the
    // principal point at the frame centre; x right, y down, z forward.
    PinholeCamera(int width, int height, double focal, const Surface& surface);

    // Places the surface: its s direction turned by spinDeg in the image
    // plane, then its normal tilted by tiltDeg about the image-plane axis at
    // axisDeg, and its point (s0, t0) `distance` away along the ray through
    // pixel (x0, y0).
    void place(double spinDeg, double tiltDeg, double axisDeg, double s0, double t0, double x0, double y0,
               double distance);

    // Where surface point (s, t) lands in the frame, and its depth (z in the
    // camera frame) when asked; false behind the camera.
    bool project(double s, double t, double& x, double& y, double* depth = nullptr) const;
    // The nearest surface point that the ray through pixel (x, y) meets on
    // the surface's side facing the camera: its coordinates, its depth (z in
    // the camera frame) and the cosine between the ray and the normal.
    bool cast(double x, double y, double& s, double& t, double& depth, double& facing) const;

    int width() const { return width_; }
    int height() const { return height_; }
    double focal() const { return focal_; }

private:
    Vec3 surfacePoint(double s, double t) const;
    Vec3 toCamera(const Vec3& p) const;

    int width_, height_;
    double focal_;
    Surface surface_;
    double m_[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // surface frame -> camera frame
    Vec3 offset_;                                         // the surface origin in the camera frame
};

}  // namespace vorlix_eval
