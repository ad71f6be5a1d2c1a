// SPDX-License-Identifier: Apache-2.0
package xv.kalvent.zelbarcodereader;

import java.nio.ByteBuffer;
import java.util.concurrent.atomic.AtomicBoolean;

/**
 * Reads the Aztec Code symbol nearest the centre of a gray camera frame.
 *
 * <p>A frame is one byte per pixel, row after row from the top, each row {@code width} bytes
 * from the left, without padding; only the first width × height bytes are read, so a camera
 * frame whose luminance plane comes first can be passed whole. Needs
 * {@code System.loadLibrary("vorlix")} first.
 */
public abstract class ZelBarcodeReader {
    /** The message decoded as UTF-8 (invalid bytes become U+FFFD); "" when nothing was read. */
    public abstract String recognize(byte[] frame, int width, int height);

    /** The message bytes unchanged; a zero-length array when nothing was read. */
    public abstract byte[] recognizeRawData(byte[] frame, int width, int height);

    /**
     * Everything about the symbol nearest the frame centre, as a {@link Result}: the same search
     * as {@link #recognize} under strict verification (a decode counts only with at least two
     * check codewords left unused and a negligible chance of a wrong message, so a symbol with
     * few check codewords that recognize reads may be not readable here), then
     * reader-initialisation symbols and, where nothing else was read, runes. Rows start {@code rowStride} bytes apart (at least {@code width}); the first one at
     * {@code offset}, and the last one must end within {@code length} bytes from there. The
     * array is copied once, into the library's own image, and then let go.
     */
    public abstract Result read(byte[] frame, int offset, int length, int width, int height, int rowStride);

    /**
     * The same from a buffer, as Android's camera planes come, with rows from its position up to
     * its limit. A direct buffer is read in place; a heap buffer through its array.
     */
    public abstract Result read(ByteBuffer frame, int width, int height, int rowStride);

    /** A new reader. Release it with {@link CppProxy#destroy()} when done. */
    public static ZelBarcodeReader create() {
        return CppProxy.create();
    }

    /**
     * A reader backed by a native one. {@link #destroy()} releases the native reader; a proxy
     * that becomes unreachable without it is released by its finalizer.
     */
    public static final class CppProxy extends ZelBarcodeReader {
        private final long nativeRef;
        private final AtomicBoolean destroyed = new AtomicBoolean(false);

        /** Called by native code with the address of a new handle. */
        private CppProxy(long nativeRef) {
            if (nativeRef == 0) {
                throw new IllegalStateException("reader handle is zero");
            }
            this.nativeRef = nativeRef;
        }

        /** Releases the native reader. Safe to call more than once and from several threads. */
        public void destroy() {
            if (destroyed.compareAndSet(false, true)) {
                nativeDestroy(nativeRef); // the one release of this handle
            }
        }

        /** Whether {@link #destroy()} was called. */
        public boolean isDestroyed() {
            return destroyed.get();
        }

        // The native calls are instance methods: their receiver stays reachable while they run,
        // so the finalizer cannot release the handle under a running call.
        @Override
        protected void finalize() throws Throwable {
            try {
                destroy();
            } finally {
                super.finalize();
            }
        }

        @Override
        public String recognize(byte[] frame, int width, int height) {
            checkLive();
            return native_recognize(nativeRef, frame, width, height);
        }

        @Override
        public byte[] recognizeRawData(byte[] frame, int width, int height) {
            checkLive();
            return native_recognizeRawData(nativeRef, frame, width, height);
        }

        // Instance natives: the receiver stays reachable while the call runs.
        @Override
        public Result read(byte[] frame, int offset, int length, int width, int height, int rowStride) {
            checkLive();
            return native_read(nativeRef, frame, offset, length, width, height, rowStride);
        }

        @Override
        public Result read(ByteBuffer frame, int width, int height, int rowStride) {
            checkLive();
            if (frame == null) {
                throw new NullPointerException("frame is null");
            }
            if (frame.isDirect()) {
                return native_readBuffer(nativeRef, frame, frame.position(), frame.remaining(), width, height,
                        rowStride);
            }
            if (frame.hasArray()) {
                return native_read(nativeRef, frame.array(), frame.arrayOffset() + frame.position(),
                        frame.remaining(), width, height, rowStride);
            }
            throw new IllegalArgumentException("a buffer without an accessible array must be direct");
        }

        private void checkLive() {
            if (destroyed.get()) {
                throw new IllegalStateException("ZelBarcodeReader used after destroy()");
            }
        }

        /** A new reader; see {@link ZelBarcodeReader#create()}. */
        public static native ZelBarcodeReader create();

        private static native void nativeDestroy(long nativeRef);

        private native String native_recognize(long nativeRef, byte[] frame, int width, int height);

        private native byte[] native_recognizeRawData(
                long nativeRef, byte[] frame, int width, int height);

        private native Result native_read(
                long nativeRef, byte[] frame, int offset, int length, int width, int height, int rowStride);

        private native Result native_readBuffer(
                long nativeRef, ByteBuffer frame, int position, int length, int width, int height, int rowStride);
    }
}
