// SPDX-License-Identifier: Apache-2.0
package androidx.camera.core;

import java.nio.ByteBuffer;

/**
 * Compile-time stand-in for CameraX's {@code ImageProxy}, with the members the example uses,
 * as CameraX documents them. Only on the example's compile classpath; an app has the real one.
 */
public interface ImageProxy extends AutoCloseable {
    /** One plane of the image; for YUV_420_888 plane 0 is the luminance. */
    interface PlaneProxy {
        int getRowStride();

        int getPixelStride();

        ByteBuffer getBuffer();
    }

    @Override
    void close();

    int getFormat();

    int getWidth();

    int getHeight();

    PlaneProxy[] getPlanes();
}
