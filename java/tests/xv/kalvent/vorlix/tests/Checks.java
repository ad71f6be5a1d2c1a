// SPDX-License-Identifier: Apache-2.0
package xv.kalvent.vorlix.tests;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import xv.kalvent.zelbarcodereader.ZelBarcodeReader;

/**
 * What the binding's test programs share: named groups of checks that count their failures, and
 * the frames that make_jni_test_frames writes. Each program runs in a JVM of its own.
 */
final class Checks {
    private static int failures = 0;
    private static int checks = 0;
    private static Path framesDir;

    private Checks() {}

    interface Body {
        void run() throws Throwable;
    }

    /** A frame with a symbol, and the payload bytes it holds. */
    static final class Frame {
        final byte[] gray;
        final int width;
        final int height;
        final byte[] payload;

        Frame(byte[] gray, int width, int height, byte[] payload) {
            this.gray = gray;
            this.width = width;
            this.height = height;
            this.payload = payload;
        }
    }

    /** Takes the frames directory from the only argument; the reader loads its library itself. */
    static void start(String program, String[] args) {
        if (args.length != 1) {
            System.err.println("usage: " + program + " FRAMES_DIR");
            System.exit(2);
        }
        framesDir = Path.of(args[0]);
    }

    /** Prints the count and exits 1 when any check failed. */
    static void finish() {
        System.out.println(checks + " checks, " + failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    static void run(String name, Body body) {
        int before = failures;
        try {
            body.run();
        } catch (Throwable t) {
            fail(name + ": unexpected " + t);
            t.printStackTrace();
        }
        System.out.println((failures == before ? "ok   " : "FAIL ") + name);
    }

    static void check(boolean ok, String what) {
        ++checks;
        if (!ok) {
            ++failures;
            System.out.println("  failed: " + what);
        }
    }

    static void fail(String what) {
        check(false, what);
    }

    static void checkEquals(Object expected, Object got, String what) {
        check(expected.equals(got), what + ": expected [" + expected + "] got [" + got + "]");
    }

    static void checkBytes(byte[] expected, byte[] got, String what) {
        check(Arrays.equals(expected, got),
                what + ": expected " + Arrays.toString(expected) + " got " + Arrays.toString(got));
    }

    /** Runs `call` and checks it throws `type` with a message containing `text`. */
    static void checkThrows(Class<? extends Throwable> type, String text, Body call, String what) {
        try {
            call.run();
            fail(what + ": no " + type.getSimpleName());
        } catch (Throwable t) {
            check(type.isInstance(t) && t.getMessage() != null && t.getMessage().contains(text),
                    what + ": expected " + type.getSimpleName() + " with \"" + text + "\", got " + t);
        }
    }

    /** The same with any message. */
    static void checkThrows(Class<? extends Throwable> type, Body call, String what) {
        checkThrows(type, "", call, what);
    }

    static ZelBarcodeReader.CppProxy newReader() {
        return (ZelBarcodeReader.CppProxy) ZelBarcodeReader.create();
    }

    static Frame frame(String name) throws IOException {
        byte[] pgm = Files.readAllBytes(framesDir.resolve(name + ".pgm"));
        // "P5\n<w> <h>\n255\n" then the pixels, as make_jni_test_frames writes it
        String[] head = new String(pgm, 0, Math.min(pgm.length, 32), StandardCharsets.US_ASCII).split("\\s+", 5);
        int width = Integer.parseInt(head[1]);
        int height = Integer.parseInt(head[2]);
        byte[] gray = Arrays.copyOfRange(pgm, pgm.length - width * height, pgm.length);
        return new Frame(gray, width, height, Files.readAllBytes(framesDir.resolve(name + ".bin")));
    }
}
