// SPDX-License-Identifier: Apache-2.0
package xv.kalvent.vorlix.tests;

import static xv.kalvent.vorlix.tests.Checks.*;

import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Collections;
import java.util.List;
import xv.kalvent.zelbarcodereader.Result;
import xv.kalvent.zelbarcodereader.ZelBarcodeReader;

/**
 * Bad sizes through the Java binding answer as C++ answers them: read-errors.txt (written by
 * make_jni_test_frames from C++'s read and readAll) holds, per entry point and size, the
 * ReadError text, or "=nothing" where C++ reads nothing; Java's read and readAll must throw
 * IllegalArgumentException with that very text, or read nothing, from an array and from every
 * kind of buffer. Besides, the offsets only Java takes are refused in its own terms.
 */
public final class ReadErrorTextTest {
    /** One way of handing a frame to the reader. */
    private interface Call {
        /** The read's results: one for read, any number for readAll. */
        List<Result> run(ZelBarcodeReader reader, boolean all, byte[] bytes, int width, int height, int stride);
    }

    private static List<Result> ofBuffer(ZelBarcodeReader reader, boolean all, ByteBuffer b, int w, int h, int s) {
        return all ? reader.readAll(b, w, h, s) : Collections.singletonList(reader.read(b, w, h, s));
    }

    private static final String[] KINDS = {"array", "direct buffer", "heap buffer", "read-only heap buffer"};
    private static final Call[] CALLS = {
        (reader, all, bytes, w, h, s) -> all ? reader.readAll(bytes, 0, bytes.length, w, h, s)
                : Collections.singletonList(reader.read(bytes, 0, bytes.length, w, h, s)),
        (reader, all, bytes, w, h, s) -> {
            ByteBuffer direct = ByteBuffer.allocateDirect(bytes.length);
            direct.put(bytes);
            direct.position(0);
            return ofBuffer(reader, all, direct, w, h, s);
        },
        (reader, all, bytes, w, h, s) -> ofBuffer(reader, all, ByteBuffer.wrap(bytes), w, h, s),
        (reader, all, bytes, w, h, s) -> ofBuffer(reader, all, ByteBuffer.wrap(bytes).asReadOnlyBuffer(), w, h, s),
    };

    public static void main(String[] args) throws Exception {
        start("ReadErrorTextTest", args);
        Path table = Path.of(args[0], "read-errors.txt");
        run("bad sizes answer as C++ answers them", () -> badSizes(Files.readAllLines(table, StandardCharsets.UTF_8)));
        run("offsets outside the array", ReadErrorTextTest::offsetsOutsideTheArray);
        finish();
    }

    private static void badSizes(List<String> lines) {
        check(lines.size() >= 10, "read-errors.txt has " + lines.size() + " lines");
        try (ZelBarcodeReader reader = ZelBarcodeReader.create()) {
            for (String line : lines) {
                String[] parts = line.split("\t", 2);
                String[] sizes = parts[0].split(" ");
                boolean all = sizes[0].equals("readAll");
                int width = Integer.parseInt(sizes[1]);
                int height = Integer.parseInt(sizes[2]);
                int stride = Integer.parseInt(sizes[3]);
                byte[] bytes = new byte[Integer.parseInt(sizes[4])];
                String expected = parts[1];
                for (int k = 0; k < CALLS.length; ++k) {
                    String what = parts[0] + ", " + KINDS[k];
                    try {
                        List<Result> results = CALLS[k].run(reader, all, bytes, width, height, stride);
                        check(expected.equals("=nothing"), what + ": no exception, C++ throws \"" + expected + "\"");
                        for (Result r : results) {
                            checkEquals(Result.Status.NOTHING_FOUND, r.getStatus(), what + ": status");
                        }
                        if (all) checkEquals(0, results.size(), what + ": results");
                    } catch (IllegalArgumentException e) {
                        checkEquals(expected, e.getMessage(), what + ": message");
                    }
                }
            }
        }
    }

    private static void offsetsOutsideTheArray() {
        // sizes only Java takes: refused before the sizes are looked at, naming the entry point
        String[][] table = {
            // offset, length, message
            {"-1", "10", "offset -1 is negative"},
            {"0", "-1", "length -1 is negative"},
            {"1", "100", "offset 1 and length 100 reach past the end of the array of 100 bytes"},
            {"2147483647", "2147483647",
                "offset 2147483647 and length 2147483647 reach past the end of the array of 100 bytes"},
        };
        byte[] small = new byte[100];
        try (ZelBarcodeReader reader = ZelBarcodeReader.create()) {
            for (String[] row : table) {
                int offset = Integer.parseInt(row[0]);
                int length = Integer.parseInt(row[1]);
                String what = "offset " + row[0] + ", length " + row[1];
                checkThrows(IllegalArgumentException.class, "read: " + row[2],
                        () -> reader.read(small, offset, length, 10, 10, 10), what + ": read");
                checkThrows(IllegalArgumentException.class, "readAll: " + row[2],
                        () -> reader.readAll(small, offset, length, 10, 10, 10), what + ": readAll");
                // refused however few pixels the sizes hold
                checkThrows(IllegalArgumentException.class, "read: " + row[2],
                        () -> reader.read(small, offset, length, 0, 0, 0), what + ", no pixels: read");
            }
        }
    }
}
