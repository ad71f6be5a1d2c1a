package xv.kalvent.zelbarcodereader;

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
    }
}
