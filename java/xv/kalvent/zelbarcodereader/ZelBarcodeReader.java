package xv.kalvent.zelbarcodereader;

import java.lang.ref.Cleaner;
import java.lang.ref.Reference;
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
     * that becomes unreachable without it is released by a cleaner.
     */
    public static final class CppProxy extends ZelBarcodeReader {
        private static final Cleaner CLEANER = Cleaner.create();

        private final long nativeRef;
        private final AtomicBoolean destroyed = new AtomicBoolean(false);
        private final Cleaner.Cleanable cleanable;

        /** Runs nativeDestroy once; holds the handle, never the proxy. */
        private static final class Release implements Runnable {
            private final long nativeRef;

            Release(long nativeRef) {
                this.nativeRef = nativeRef;
            }

            @Override
            public void run() {
                nativeDestroy(nativeRef);
            }
        }

        /** Called by native code with the address of a new handle. */
        private CppProxy(long nativeRef) {
            if (nativeRef == 0) {
                throw new IllegalStateException("reader handle is zero");
            }
            this.nativeRef = nativeRef;
            this.cleanable = CLEANER.register(this, new Release(nativeRef));
        }

        /** Releases the native reader. Safe to call more than once and from several threads. */
        public void destroy() {
            destroyed.set(true);
            cleanable.clean(); // runs nativeDestroy at most once
        }

        /** Whether {@link #destroy()} was called. */
        public boolean isDestroyed() {
            return destroyed.get();
        }

        @Override
        public String recognize(byte[] frame, int width, int height) {
            checkLive();
            try {
                return native_recognize(nativeRef, frame, width, height);
            } finally {
                Reference.reachabilityFence(this); // no cleaning while native code runs
            }
        }

        @Override
        public byte[] recognizeRawData(byte[] frame, int width, int height) {
            checkLive();
            try {
                return native_recognizeRawData(nativeRef, frame, width, height);
            } finally {
                Reference.reachabilityFence(this);
            }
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
