// SPDX-License-Identifier: Apache-2.0
package androidx.camera.core;

/**
 * Compile-time stand-in for CameraX's {@code ImageAnalysis}: only its {@code Analyzer}
 * interface, as CameraX documents it.
 */
public final class ImageAnalysis {
    private ImageAnalysis() {}

    /** Receives each camera frame; must close the image when done with it. */
    public interface Analyzer {
        void analyze(ImageProxy image);
    }
}
