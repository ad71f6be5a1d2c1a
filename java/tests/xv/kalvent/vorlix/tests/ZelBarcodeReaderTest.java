// SPDX-License-Identifier: Apache-2.0
package xv.kalvent.vorlix.tests;

import static xv.kalvent.vorlix.tests.Checks.*;

import java.io.IOException;
import java.lang.ref.WeakReference;
import java.lang.reflect.Field;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.atomic.AtomicReference;
import xv.kalvent.vorlix.MainActivity;
import xv.kalvent.zelbarcodereader.ZelBarcodeReader;

/**
 * Tests of the Java binding against libvorlix.so. Run with the frames directory written by
 * make_jni_test_frames as the only argument; exits 1 when any check failed.
 */
public final class ZelBarcodeReaderTest {
    private static final String R = "\uFFFD";
    public static void main(String[] args) throws Exception {
        start("ZelBarcodeReaderTest", args);

        run("greeting", ZelBarcodeReaderTest::greeting);
        run("two readers", ZelBarcodeReaderTest::twoReaders);
        run("frame without symbol", ZelBarcodeReaderTest::frameWithoutSymbol);
        run("frame with symbol", ZelBarcodeReaderTest::frameWithSymbol);
        run("UTF-8 decoding", ZelBarcodeReaderTest::utf8Decoding);
        run("bad calls", ZelBarcodeReaderTest::badCalls);
        run("destroy", ZelBarcodeReaderTest::destroy);
        run("try-with-resources closes", ZelBarcodeReaderTest::tryWithResources);
        run("stale handles natively", ZelBarcodeReaderTest::staleHandlesNatively);
        run("unreachable reader released by its finalizer", ZelBarcodeReaderTest::finalizerReleases);
        run("destroy while another thread reads", ZelBarcodeReaderTest::destroyWhileReading);
        run("create/recognize/destroy cycles", ZelBarcodeReaderTest::cycles);

        finish();
    }

    private static String hex(String s) {
        StringBuilder b = new StringBuilder();
        for (char c : s.toCharArray()) b.append(String.format("%04X ", (int) c));
        return b.toString().trim();
    }

    private static void checkText(String expected, String got, String what) {
        check(expected.equals(got),
                what + ": expected [" + hex(expected) + "] got [" + (got == null ? "null" : hex(got)) + "]");
    }

    private static void greeting() {
        checkText("Hello from vorlix", new MainActivity().stringFromJNI(), "stringFromJNI");
    }

    private static void twoReaders() {
        ZelBarcodeReader.CppProxy a = newReader();
        ZelBarcodeReader.CppProxy b = newReader();
        check(a != null && b != null, "create returns a proxy");
        check(a != b, "two creates give two proxies");
        check(nativeRef(a) != nativeRef(b) && nativeRef(a) != 0, "two creates give two handles");
        a.destroy();
        checkText("", b.recognize(new byte[16], 4, 4), "the second reader outlives the first");
        b.destroy();
    }

    private static void frameWithoutSymbol() {
        ZelBarcodeReader.CppProxy reader = newReader();
        byte[] gray = new byte[640 * 480];
        Arrays.fill(gray, (byte) 200);
        checkText("", reader.recognize(gray, 640, 480), "recognize, plain frame");
        byte[] raw = reader.recognizeRawData(gray, 640, 480);
        check(raw != null && raw.length == 0, "recognizeRawData, plain frame: zero-length array");
        checkText("", reader.recognize(new byte[0], 0, 0), "recognize, empty frame 0 x 0");
        raw = reader.recognizeRawData(new byte[0], 0, 0);
        check(raw != null && raw.length == 0, "recognizeRawData, empty frame 0 x 0: zero-length array");
        reader.destroy();
    }

    private static void frameWithSymbol() throws IOException {
        ZelBarcodeReader.CppProxy reader = newReader();
        Frame f = frame("text");
        checkText(new String(f.payload, StandardCharsets.UTF_8), reader.recognize(f.gray, f.width, f.height),
                "recognize");
        checkBytes(f.payload, reader.recognizeRawData(f.gray, f.width, f.height), "recognizeRawData");
        // A camera frame whose chroma follows the luminance: only width x height bytes count.
        byte[] withChroma = Arrays.copyOf(f.gray, f.gray.length * 3 / 2);
        Arrays.fill(withChroma, f.gray.length, withChroma.length, (byte) 0x80);
        checkBytes(f.payload, reader.recognizeRawData(withChroma, f.width, f.height),
                "recognizeRawData, frame with chroma after it");
        reader.destroy();
    }

    private static void utf8Decoding() throws Throwable {
        // Name of the frame (see make_jni_test_frames) and the text it must read as.
        String[][] table = {
            {"utf8", "Zażółć gęślą 漢字 \uD83D\uDE00"},
            {"lone_e9", "caf" + R},
            {"truncated2", "A" + R + "Z"},
            {"truncated3", "A" + R + R + "Z"},
            {"truncated4", "A" + R + R + R + "Z"},
            {"overlong2", "A" + R + R + "Z"},
            {"overlong3", "A" + R + R + R + "Z"},
            {"overlong4", "A" + R + R + R + R + "Z"},
            {"surrogate", "A" + R + R + R + "Z"},
            {"above_max", "A" + R + R + R + R + "Z"},
            {"lead_f5", "A" + R + R + R + R + "Z"},
            {"continuation", "A" + R + R + "Z"},
        };
        ZelBarcodeReader.CppProxy reader = newReader();
        for (String[] row : table) {
            Frame f = frame(row[0]);
            // the export keeps its UTF-8 text; recognize keeps every byte: UTF-8 where the bytes
            // are valid UTF-8, ISO 8859-1 where they are not
            checkText(row[1], (String) callNative("native_recognize", reader, nativeRef(reader), f.gray, f.width,
                    f.height), row[0] + ": native_recognize");
            String text = row[1].contains(R) ? new String(f.payload, StandardCharsets.ISO_8859_1) : row[1];
            checkText(text, reader.recognize(f.gray, f.width, f.height), row[0] + ": recognize");
            check(!reader.recognize(f.gray, f.width, f.height).contains(R), row[0] + ": recognize has no U+FFFD");
            checkBytes(f.payload, reader.recognizeRawData(f.gray, f.width, f.height),
                    row[0] + ": recognizeRawData keeps the bytes");
        }
        reader.destroy();
    }

    private static void badCalls() {
        ZelBarcodeReader.CppProxy reader = newReader();
        checkThrows(NullPointerException.class, "frame is null", () -> reader.recognize(null, 4, 4),
                "recognize(null)");
        checkThrows(NullPointerException.class, "frame is null", () -> reader.recognizeRawData(null, 0, 0),
                "recognizeRawData(null)");
        checkThrows(IllegalArgumentException.class, "fewer than width x height",
                () -> reader.recognize(new byte[15], 4, 4), "recognize, 15 bytes for 4 x 4");
        checkThrows(IllegalArgumentException.class, "fewer than width x height",
                () -> reader.recognizeRawData(new byte[0], 1, 1), "recognizeRawData, 0 bytes for 1 x 1");
        checkThrows(IllegalArgumentException.class, "fewer than width x height",
                () -> reader.recognize(new byte[100], 65536, 65536), "width x height beyond int");
        // negative sizes read nothing, as in C++, however short the array
        checkText("", reader.recognize(new byte[100], -1, 10), "negative width");
        check(reader.recognizeRawData(new byte[100], 10, -1).length == 0, "negative height");
        checkText("", reader.recognize(new byte[0], -5, 3), "negative width, empty array");
        checkText("", reader.recognize(new byte[0], Integer.MIN_VALUE, Integer.MIN_VALUE), "both at the minimum");
        checkText("", reader.recognize(new byte[100], 0, 10), "zero width reads nothing");
        checkText("", reader.recognize(new byte[100], 3, 3), "frame longer than width x height");
        reader.destroy();
    }

    private static void destroy() {
        ZelBarcodeReader.CppProxy reader = newReader();
        check(!reader.isDestroyed(), "new reader is live");
        reader.destroy();
        reader.destroy(); // second call does nothing
        check(reader.isDestroyed(), "destroyed reader says so");
        checkThrows(IllegalStateException.class, "after destroy", () -> reader.recognize(new byte[4], 2, 2),
                "recognize after destroy");
        checkThrows(IllegalStateException.class, "after destroy",
                () -> reader.recognizeRawData(new byte[4], 2, 2), "recognizeRawData after destroy");
    }

    /** close() through try-with-resources releases the native reader, also when the body throws. */
    private static void tryWithResources() throws Throwable {
        ZelBarcodeReader.CppProxy probe = newReader();
        ZelBarcodeReader escaped;
        long handle;
        try (ZelBarcodeReader reader = ZelBarcodeReader.create()) {
            escaped = reader;
            handle = nativeRef((ZelBarcodeReader.CppProxy) reader);
            checkText("", reader.recognize(new byte[16], 4, 4), "reads inside the block");
        }
        check(((ZelBarcodeReader.CppProxy) escaped).isDestroyed(), "closed at the end of the block");
        final long closed = handle;
        checkThrows(IllegalStateException.class, "not live",
                () -> callNative("native_recognize", probe, closed, new byte[4], 2, 2), "its handle is released");
        checkThrows(IllegalStateException.class, "after destroy", () -> escaped.recognize(new byte[4], 2, 2),
                "a closed reader refuses calls");
        escaped.close(); // again: nothing

        ZelBarcodeReader[] thrown = new ZelBarcodeReader[1];
        checkThrows(ArithmeticException.class, "in the block", () -> {
            try (ZelBarcodeReader reader = ZelBarcodeReader.create()) {
                thrown[0] = reader;
                throw new ArithmeticException("in the block");
            }
        }, "the body's exception passes");
        check(((ZelBarcodeReader.CppProxy) thrown[0]).isDestroyed(), "closed when the body throws");
        probe.close();
    }

    private static long nativeRef(ZelBarcodeReader.CppProxy proxy) {
        try {
            Field f = ZelBarcodeReader.CppProxy.class.getDeclaredField("nativeRef");
            f.setAccessible(true);
            return f.getLong(proxy);
        } catch (ReflectiveOperationException e) {
            throw new AssertionError(e);
        }
    }

    private static Object callNative(String method, Object receiver, Object... args) throws Throwable {
        for (Method m : ZelBarcodeReader.CppProxy.class.getDeclaredMethods()) {
            if (m.getName().equals(method)) {
                m.setAccessible(true);
                try {
                    return m.invoke(receiver, args);
                } catch (InvocationTargetException e) {
                    throw e.getCause();
                }
            }
        }
        throw new AssertionError("no method " + method);
    }

    /** The native side refuses zero and destroyed handles itself, past the Java checks. */
    private static void staleHandlesNatively() throws Throwable {
        ZelBarcodeReader.CppProxy reader = newReader();
        long handle = nativeRef(reader);
        checkText("", (String) callNative("native_recognize", reader, handle, new byte[4], 2, 2),
                "native_recognize with the live handle");
        reader.destroy();
        checkThrows(IllegalStateException.class, "not live",
                () -> callNative("native_recognize", reader, handle, new byte[4], 2, 2),
                "native_recognize with a destroyed handle");
        checkThrows(IllegalStateException.class, "not live",
                () -> callNative("native_recognizeRawData", reader, handle, new byte[4], 2, 2),
                "native_recognizeRawData with a destroyed handle");
        checkThrows(IllegalStateException.class, "handle is zero",
                () -> callNative("native_recognize", reader, 0L, new byte[4], 2, 2), "native_recognize, handle 0");
        callNative("nativeDestroy", null, 0L); // ignored
        callNative("nativeDestroy", null, handle); // already gone: ignored
        checkThrows(IllegalStateException.class, "not live",
                () -> callNative("native_recognize", reader, 12345L, new byte[4], 2, 2), "a made-up handle");
        // On 32-bit targets the low half of this is a live handle's address.
        ZelBarcodeReader.CppProxy live = newReader();
        long aliased = nativeRef(live) | (1L << 62);
        checkThrows(IllegalStateException.class, "not live",
                () -> callNative("native_recognize", live, aliased, new byte[4], 2, 2),
                "high bits over a live handle address");
        live.destroy();
    }

    /** The handle of a reader that is unreachable once this returns, never destroyed. */
    private static long abandonedReaderHandle(List<WeakReference<Object>> watch) {
        ZelBarcodeReader.CppProxy reader = newReader();
        watch.add(new WeakReference<>(reader));
        return nativeRef(reader);
    }

    /** A reader dropped without destroy() gives its native reader back once collected. */
    private static void finalizerReleases() throws Throwable {
        ZelBarcodeReader.CppProxy probe = newReader();
        List<WeakReference<Object>> watch = new ArrayList<>();
        long handle = abandonedReaderHandle(watch);
        checkText("", (String) callNative("native_recognize", probe, handle, new byte[4], 2, 2),
                "the abandoned handle is live before collection");
        boolean released = false;
        for (int round = 0; round < 100 && !released; ++round) {
            System.gc();
            System.runFinalization();
            if (watch.get(0).get() != null) continue;
            try {
                callNative("native_recognize", probe, handle, new byte[4], 2, 2);
                Thread.sleep(10); // collected, finalizer not yet run
            } catch (IllegalStateException e) {
                released = e.getMessage() != null && e.getMessage().contains("not live");
            }
        }
        check(watch.get(0).get() == null, "the abandoned reader was collected");
        check(released, "the finalizer released the abandoned reader's handle");
        checkText("", probe.recognize(new byte[4], 2, 2), "another reader stays live");
        probe.destroy();
    }

    /** Readers on one thread while another destroys: each call reads or is refused, nothing else. */
    private static void destroyWhileReading() throws Exception {
        AtomicReference<Throwable> unexpected = new AtomicReference<>();
        for (int round = 0; round < 200; ++round) {
            ZelBarcodeReader.CppProxy reader = newReader();
            Thread user = new Thread(() -> {
                for (int k = 0; k < 50; ++k) {
                    try {
                        if (!"".equals(reader.recognize(new byte[64], 8, 8))) {
                            unexpected.compareAndSet(null, new AssertionError("text from a blank frame"));
                        }
                    } catch (IllegalStateException refused) {
                        // destroyed meanwhile
                    } catch (Throwable t) {
                        unexpected.compareAndSet(null, t);
                    }
                }
            });
            user.start();
            reader.destroy();
            user.join();
        }
        check(unexpected.get() == null, "only results or IllegalStateException: " + unexpected.get());
    }

    private static long rssKiB() throws IOException {
        for (String line : Files.readAllLines(Path.of("/proc/self/status"))) {
            if (line.startsWith("VmRSS:")) return Long.parseLong(line.replaceAll("[^0-9]", ""));
        }
        throw new IOException("no VmRSS in /proc/self/status");
    }

    private static void cycle(int n, byte[] frame, int width, int height) {
        for (int k = 0; k < n; ++k) {
            ZelBarcodeReader.CppProxy reader = newReader();
            if (!"".equals(reader.recognize(frame, width, height))) throw new AssertionError("text from a blank frame");
            if (reader.recognizeRawData(frame, width, height).length != 0) {
                throw new AssertionError("bytes from a blank frame");
            }
            reader.destroy();
        }
    }

    /**
     * Two threads create, use and destroy readers; native memory must not grow. A reader and its
     * handle lost per cycle would add some 100 MB, a lost frame copy far more.
     */
    private static void cycles() throws Exception {
        byte[] blank = new byte[640 * 480];
        Arrays.fill(blank, (byte) 90);
        Body work = () -> {
            cycle(150_000, new byte[0], 0, 0);
            cycle(40, blank, 640, 480);
        };
        runTwice(work); // warm-up: JIT, allocator arenas of both threads
        long before = rssKiB();
        for (int round = 0; round < 2; ++round) runTwice(work);
        long growth = rssKiB() - before;
        System.out.println("  RSS growth over 600 160 cycles on two threads: " + growth + " KiB");
        check(growth < 32 * 1024, "native memory grew by " + growth + " KiB");
    }

    private static void runTwice(Body work) throws Exception {
        List<Thread> threads = new ArrayList<>();
        AtomicReference<Throwable> error = new AtomicReference<>();
        for (int t = 0; t < 2; ++t) {
            Thread thread = new Thread(() -> {
                try {
                    work.run();
                } catch (Throwable e) {
                    error.compareAndSet(null, e);
                }
            });
            threads.add(thread);
            thread.start();
        }
        for (Thread thread : threads) thread.join();
        if (error.get() != null) throw new AssertionError("cycle thread failed", error.get());
    }
}
