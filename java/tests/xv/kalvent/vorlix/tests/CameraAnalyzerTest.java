// SPDX-License-Identifier: Apache-2.0
package xv.kalvent.vorlix.tests;

import static xv.kalvent.vorlix.tests.Checks.*;

import androidx.camera.core.ImageProxy;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import xv.kalvent.vorlix.example.AztecAnalyzer;
import xv.kalvent.zelbarcodereader.Result;

/**
 * The camera example on frames laid out as CameraX delivers a YUV_420_888 luminance plane: a
 * direct buffer, rows a stride apart, the last row without its padding. Run with the frames
 * directory of make_jni_test_frames; exits 1 on any failure.
 */
public final class CameraAnalyzerTest {
    public static void main(String[] args) throws Exception {
        start("CameraAnalyzerTest", args);
        run("the analyzer reads the luminance plane in place", CameraAnalyzerTest::readsPlane);
        finish();
    }

    /** A one-plane image over `plane`; counts its close() calls. */
    private static final class FakeImage implements ImageProxy {
        final int width, height;
        final ImageProxy.PlaneProxy[] planes;
        int closed = 0;

        FakeImage(int width, int height, ByteBuffer plane, int rowStride, int pixelStride) {
            this.width = width;
            this.height = height;
            this.planes = new ImageProxy.PlaneProxy[] {new ImageProxy.PlaneProxy() {
                @Override public int getRowStride() { return rowStride; }
                @Override public int getPixelStride() { return pixelStride; }
                @Override public ByteBuffer getBuffer() { return plane; }
            }};
        }

        @Override public void close() { ++closed; }
        @Override public int getFormat() { return 35; } // ImageFormat.YUV_420_888
        @Override public int getWidth() { return width; }
        @Override public int getHeight() { return height; }
        @Override public ImageProxy.PlaneProxy[] getPlanes() { return planes; }
    }

    /** The frame's rows `stride` bytes apart, the padding noise, the last row unpadded. */
    private static ByteBuffer plane(Frame f, int stride) {
        ByteBuffer b = ByteBuffer.allocateDirect(stride * (f.height - 1) + f.width);
        for (int k = 0; k < b.capacity(); ++k) b.put(k, (byte) (k * 53));
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) b.put(y * stride + x, f.gray[y * f.width + x]);
        }
        return b;
    }

    private static void readsPlane() throws Exception {
        Frame f = frame("text");
        String text = new String(f.payload, StandardCharsets.ISO_8859_1);
        List<Result> reads = new ArrayList<>();
        try (AztecAnalyzer analyzer = new AztecAnalyzer(reads::add)) {
            for (int stride : new int[] {f.width, f.width + 64, f.width + 13}) {
                reads.clear();
                FakeImage image = new FakeImage(f.width, f.height, plane(f, stride), stride, 1);
                analyzer.analyze(image);
                check(reads.size() == 1 && reads.get(0).getText().equals(text),
                        "stride " + stride + ": read " + (reads.isEmpty() ? "nothing" : reads.get(0).getText()));
                checkEquals(1, image.closed, "stride " + stride + ": the image is closed once");
            }
            reads.clear();
            ByteBuffer blank = ByteBuffer.allocateDirect(f.width * f.height);
            FakeImage empty = new FakeImage(f.width, f.height, blank, f.width, 1);
            analyzer.analyze(empty);
            check(reads.isEmpty(), "a blank frame reports nothing");
            checkEquals(1, empty.closed, "a blank frame is closed");
            FakeImage interleaved = new FakeImage(f.width / 2, f.height, plane(f, f.width), f.width, 2);
            analyzer.analyze(interleaved);
            check(reads.isEmpty(), "a plane with pixel stride 2 is not read");
            checkEquals(1, interleaved.closed, "and is closed");
        }
    }
}
