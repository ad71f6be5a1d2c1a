// SPDX-License-Identifier: Apache-2.0
package xv.kalvent.zelbarcodereader;

import java.nio.ByteBuffer;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.concurrent.atomic.AtomicBoolean;

/**
 * Reads the Aztec Code symbol nearest the centre of a gray camera frame.
 *
 * <p>A frame is one byte per pixel, row after row from the top, each row {@code width} bytes
 * from the left, without padding; only the first width × height bytes are read, so a camera
 * frame whose luminance plane comes first can be passed whole.
 *
 * <p>The class loads {@code libvorlix.so} itself when it is first used, through
 * {@code System.loadLibrary("vorlix")}. The system property
 * {@code xv.kalvent.zelbarcodereader.library} changes that: an absolute path loads that file
 * with {@code System.load}, and {@code none} loads nothing (for a process that has the library
 * linked in already, as a test that embeds the VM).
 *
 * <p>A reader holds a native object: release it with {@link #close()}, best in a
 * try-with-resources statement. Sizes are checked as the C++ reader checks them: a width or
 * height of 0 or less reads nothing, a frame shorter than width × height is refused.
 */
public abstract class ZelBarcodeReader implements AutoCloseable {
    /** The system property that overrides how the native library is loaded. */
    public static final String LIBRARY_PROPERTY = "xv.kalvent.zelbarcodereader.library";

    private static final ReadOptions DEFAULT_OPTIONS = new ReadOptions();

    static {
        String library = System.getProperty(LIBRARY_PROPERTY);
        if (library == null || library.isEmpty()) {
            System.loadLibrary("vorlix");
        } else if (!library.equals("none")) {
            System.load(library);
        }
    }

    /**
     * The message as text: the bytes decoded as UTF-8 where they are valid UTF-8, otherwise as
     * ISO 8859-1 (a message's character set where it names none), so that no byte is lost or
     * turned into U+FFFD; "" when nothing was read. {@link Result#getText()} of {@link #read}
     * also follows the ECIs in the message.
     *
     * @throws NullPointerException for a null frame
     * @throws IllegalArgumentException for a frame shorter than width × height
     * @throws IllegalStateException after {@link #close()}
     */
    public abstract String recognize(byte[] frame, int width, int height);

    /**
     * The message bytes unchanged; a zero-length array when nothing was read. Throws as
     * {@link #recognize} does.
     */
    public abstract byte[] recognizeRawData(byte[] frame, int width, int height);

    /**
     * Everything about the symbol nearest the frame centre, as a {@link Result}: the same search
     * as {@link #recognize} under strict verification (a decode counts only with at least two
     * check codewords left unused and a negligible chance of a wrong message, so a symbol with
     * few check codewords that recognize reads may be not readable here), then
     * reader-initialisation symbols and, where nothing else was read, runes. Rows start
     * {@code rowStride} bytes apart (at least {@code width}); the first one at {@code offset},
     * and the last one must end within {@code length} bytes from there. The array is copied
     * once, into the library's own image, and then let go. A width or height of 0 or less reads
     * nothing ({@link Result.Status#NOTHING_FOUND}), as in C++.
     *
     * @throws NullPointerException for a null frame
     * @throws IllegalArgumentException for an offset or length outside the array, and for sizes
     *     whose rows do not lie within the {@code length} bytes (a stride below the width, rows
     *     beyond the bytes given, more than 2^31 - 1 pixels), with the text C++'s {@code read}
     *     gives for the same sizes
     */
    public Result read(byte[] frame, int offset, int length, int width, int height, int rowStride) {
        return read(frame, offset, length, width, height, rowStride, DEFAULT_OPTIONS);
    }

    /**
     * The same with {@code options}: {@code new ReadOptions(Verification.STANDARD)} accepts the
     * decodes {@link #recognize} accepts, and then never reads less than it.
     *
     * @throws NullPointerException for null options, and as {@link #read(byte[], int, int, int, int, int)}
     */
    public abstract Result read(byte[] frame, int offset, int length, int width, int height, int rowStride,
            ReadOptions options);

    /**
     * The same from a buffer, as Android's camera planes come ({@code ImageProxy.PlaneProxy} and
     * {@code Image.Plane} give direct buffers), with the rows from its position up to its limit.
     * Every kind of byte buffer is taken; none has its position or limit changed:
     *
     * <ul>
     *   <li>a direct buffer, read-only or not, is read in place;
     *   <li>a heap buffer is read through its backing array, without a copy;
     *   <li>a read-only heap buffer, whose array is hidden, is copied once, from its position to
     *       its limit, into a new array.
     * </ul>
     *
     * @throws NullPointerException for a null buffer
     * @throws IllegalArgumentException as {@link #read(byte[], int, int, int, int, int)}
     */
    public Result read(ByteBuffer frame, int width, int height, int rowStride) {
        return read(frame, width, height, rowStride, DEFAULT_OPTIONS);
    }

    /** {@link #read(ByteBuffer, int, int, int)} with {@code options}. */
    public abstract Result read(ByteBuffer frame, int width, int height, int rowStride, ReadOptions options);

    /**
     * Every symbol in the frame, each once, nearest the frame centre first: those read and
     * those seen whose data did not read, each with its corners; {@link #read}'s symbol among
     * them wherever it reads one. The same frames and exceptions as {@link #read} (the texts
     * C++'s {@code readAll} gives). The options judge the first result, read()'s own; the later
     * symbols are read within the margin of read()'s later passes under either policy.
     */
    public List<Result> readAll(byte[] frame, int offset, int length, int width, int height, int rowStride) {
        return readAll(frame, offset, length, width, height, rowStride, DEFAULT_OPTIONS);
    }

    /** {@link #readAll(byte[], int, int, int, int, int)} with {@code options}. */
    public abstract List<Result> readAll(byte[] frame, int offset, int length, int width, int height, int rowStride,
            ReadOptions options);

    /** {@link #readAll(byte[], int, int, int, int, int)} on a buffer, as {@link #read(ByteBuffer, int, int, int)} takes it. */
    public List<Result> readAll(ByteBuffer frame, int width, int height, int rowStride) {
        return readAll(frame, width, height, rowStride, DEFAULT_OPTIONS);
    }

    /** {@link #readAll(ByteBuffer, int, int, int)} with {@code options}. */
    public abstract List<Result> readAll(ByteBuffer frame, int width, int height, int rowStride, ReadOptions options);

    /**
     * Releases the native reader. Safe to call more than once and from several threads; every
     * later call of the reader throws {@link IllegalStateException}.
     */
    @Override
    public abstract void close();

    /** A new reader. Release it with {@link #close()} when done. */
    public static ZelBarcodeReader create() {
        return CppProxy.create();
    }

    /**
     * The message text of {@link #recognize}: UTF-8 where the bytes are valid UTF-8, ISO 8859-1
     * otherwise.
     */
    static String messageText(byte[] bytes) {
        try {
            return StandardCharsets.UTF_8.newDecoder()
                    .onMalformedInput(CodingErrorAction.REPORT)
                    .onUnmappableCharacter(CodingErrorAction.REPORT)
                    .decode(ByteBuffer.wrap(bytes))
                    .toString();
        } catch (CharacterCodingException notUtf8) {
            return new String(bytes, StandardCharsets.ISO_8859_1);
        }
    }

    /**
     * A reader backed by a native one. {@link #close()} (or {@link #destroy()}) releases the
     * native reader; a proxy that becomes unreachable without it is released by its finalizer.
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

        @Override
        public void close() {
            destroy();
        }

        /** Whether {@link #destroy()} or {@link #close()} was called. */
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
            // the bytes, not native_recognize's UTF-8 text, which turns Latin-1 into U+FFFD
            return messageText(native_recognizeRawData(nativeRef, frame, width, height));
        }

        @Override
        public byte[] recognizeRawData(byte[] frame, int width, int height) {
            checkLive();
            return native_recognizeRawData(nativeRef, frame, width, height);
        }

        // Instance natives: the receiver stays reachable while the call runs.
        @Override
        public Result read(byte[] frame, int offset, int length, int width, int height, int rowStride,
                ReadOptions options) {
            checkLive();
            return native_read(nativeRef, frame, offset, length, width, height, rowStride, verificationOf(options));
        }

        @Override
        public Result read(ByteBuffer frame, int width, int height, int rowStride, ReadOptions options) {
            checkLive();
            int verification = verificationOf(options);
            if (frame == null) {
                throw new NullPointerException("frame is null");
            }
            if (frame.isDirect()) {
                return native_readBuffer(nativeRef, frame, frame.position(), frame.remaining(), width, height,
                        rowStride, verification);
            }
            if (frame.hasArray()) {
                return native_read(nativeRef, frame.array(), frame.arrayOffset() + frame.position(),
                        frame.remaining(), width, height, rowStride, verification);
            }
            byte[] copy = copyOf(frame);
            return native_read(nativeRef, copy, 0, copy.length, width, height, rowStride, verification);
        }

        @Override
        public List<Result> readAll(byte[] frame, int offset, int length, int width, int height, int rowStride,
                ReadOptions options) {
            checkLive();
            return native_readAll(nativeRef, frame, offset, length, width, height, rowStride,
                    verificationOf(options));
        }

        @Override
        public List<Result> readAll(ByteBuffer frame, int width, int height, int rowStride, ReadOptions options) {
            checkLive();
            int verification = verificationOf(options);
            if (frame == null) {
                throw new NullPointerException("frame is null");
            }
            if (frame.isDirect()) {
                return native_readAllBuffer(nativeRef, frame, frame.position(), frame.remaining(), width, height,
                        rowStride, verification);
            }
            if (frame.hasArray()) {
                return native_readAll(nativeRef, frame.array(), frame.arrayOffset() + frame.position(),
                        frame.remaining(), width, height, rowStride, verification);
            }
            byte[] copy = copyOf(frame);
            return native_readAll(nativeRef, copy, 0, copy.length, width, height, rowStride, verification);
        }

        /** A read-only heap buffer's bytes from its position to its limit: its array is out of reach. */
        private static byte[] copyOf(ByteBuffer frame) {
            byte[] copy = new byte[frame.remaining()];
            frame.duplicate().get(copy);
            return copy;
        }

        /** The policy as the natives take it: C++'s Verification, whose order the enum has. */
        private static int verificationOf(ReadOptions options) {
            if (options == null) {
                throw new NullPointerException("options is null");
            }
            return options.getVerification().ordinal();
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
                long nativeRef, byte[] frame, int offset, int length, int width, int height, int rowStride,
                int verification);

        private native List<Result> native_readAll(long nativeRef, byte[] frame, int offset, int length, int width,
                int height, int rowStride, int verification);

        private native List<Result> native_readAllBuffer(long nativeRef, ByteBuffer frame, int position, int length,
                int width, int height, int rowStride, int verification);

        private native Result native_readBuffer(long nativeRef, ByteBuffer frame, int position, int length,
                int width, int height, int rowStride, int verification);
    }
}
