// SPDX-License-Identifier: Apache-2.0
package xv.kalvent.vorlix.example;

import androidx.camera.core.ImageAnalysis;
import androidx.camera.core.ImageProxy;
import xv.kalvent.zelbarcodereader.Result;
import xv.kalvent.zelbarcodereader.ZelBarcodeReader;

/**
 * A CameraX analyzer that reads Aztec symbols from the luminance plane of each frame, in place:
 * the plane's buffer and row stride go to the reader as the camera delivers them, without a copy.
 *
 * <pre>{@code
 * AztecAnalyzer analyzer = new AztecAnalyzer(result -> runOnUiThread(() -> show(result.getText())));
 * imageAnalysis.setAnalyzer(executor, analyzer);   // ImageAnalysis with the default YUV_420_888
 * ...
 * analyzer.close();                                 // in onDestroy, after clearAnalyzer()
 * }</pre>
 */
public final class AztecAnalyzer implements ImageAnalysis.Analyzer, AutoCloseable {
    /** Called on the analyzer's thread with each symbol read. */
    public interface Listener {
        void onRead(Result result);
    }

    private final ZelBarcodeReader reader = ZelBarcodeReader.create();
    private final Listener listener;

    public AztecAnalyzer(Listener listener) {
        if (listener == null) throw new NullPointerException("listener is null");
        this.listener = listener;
    }

    @Override
    public void analyze(ImageProxy image) {
        try {
            ImageProxy.PlaneProxy luma = image.getPlanes()[0];
            // YUV_420_888 gives the Y plane one byte per pixel; anything else is not a gray frame
            if (luma.getPixelStride() != 1) return;
            // the buffer ends with the last row's pixels, which the reader accepts short of a stride
            Result r = reader.read(luma.getBuffer(), image.getWidth(), image.getHeight(), luma.getRowStride());
            if (r.getStatus() == Result.Status.READ) listener.onRead(r);
        } finally {
            image.close();
        }
    }

    /** Releases the native reader. */
    @Override
    public void close() {
        reader.close();
    }
}
