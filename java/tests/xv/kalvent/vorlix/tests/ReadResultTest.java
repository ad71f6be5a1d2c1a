// SPDX-License-Identifier: Apache-2.0
package xv.kalvent.vorlix.tests;

import static xv.kalvent.vorlix.tests.Checks.*;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.List;
import xv.kalvent.zelbarcodereader.Result;
import xv.kalvent.zelbarcodereader.ZelBarcodeReader;

/**
 * Tests of the read entry point through the Java binding: the Result class, frames with padded
 * rows from arrays and from direct and heap buffers, and the text of ISO 8859-1, ECI 7 and
 * UTF-8 symbols. Run with the frames directory of make_jni_test_frames; exits 1 on any failure.
 */
public final class ReadResultTest {
    public static void main(String[] args) throws Exception {
        start("ReadResultTest", args);
        run("result of a read symbol", ReadResultTest::resultOfReadSymbol);
        run("nothing found", ReadResultTest::nothingFound);
        run("text by character set", ReadResultTest::textByCharacterSet);
        run("padded rows from every kind of storage", ReadResultTest::paddedRows);
        run("bad frames", ReadResultTest::badFrames);
        finish();
    }

    /** The frame's rows `stride` bytes apart after `offset` bytes, padding and lead-in filled with noise. */
    private static byte[] padded(Frame f, int offset, int stride) {
        byte[] out = new byte[offset + stride * f.height];
        for (int k = 0; k < out.length; ++k) out[k] = (byte) (k * 37);
        for (int y = 0; y < f.height; ++y) System.arraycopy(f.gray, y * f.width, out, offset + y * stride, f.width);
        return out;
    }

    private static void resultOfReadSymbol() throws IOException {
        ZelBarcodeReader.CppProxy reader = newReader();
        Frame f = frame("text");
        Result r = reader.read(f.gray, 0, f.gray.length, f.width, f.height, f.width);
        checkEquals(Result.Status.READ, r.getStatus(), "status");
        checkBytes(f.payload, r.getBytes(), "bytes");
        checkEquals(new String(f.payload, StandardCharsets.ISO_8859_1), r.getText(), "text");
        checkEquals(reader.recognize(f.gray, f.width, f.height), r.getText(), "text as recognize reads it");
        checkEquals("]z0", r.getSymbologyIdentifier(), "identifier");
        checkEquals(Result.Kind.FULL_RANGE, r.getKind(), "kind");
        check(r.getSize() >= 19 && r.getLayers() >= 1, "size " + r.getSize() + ", layers " + r.getLayers());
        check(r.getDataCodewords() > 0 && r.getCheckCodewords() > 1, "codewords");
        check(r.getCorrectedCodewords() >= 0 && r.getCorrectedCodewords() <= r.getCheckCodewords() / 2, "corrected");
        checkEquals(0, r.getRotation(), "rotation");
        check(!r.isMirrored() && !r.isGs1() && !r.isReaderInit() && !r.hasStructuredAppend(), "flags");
        checkEquals(-1, r.getRuneValue(), "rune value");
        check(r.isTextExact(), "text exact");
        List<Result.EciSegment> segments = r.getEciSegments();
        check(segments.size() == 1 && segments.get(0).eci == -1 && segments.get(0).start == 0, "one segment, no ECI");
        // the symbol sits at the frame centre: corners around it, clockwise from the top left
        check(r.hasCorners(), "corners known");
        double[] c = r.getCorners();
        double cx = f.width / 2.0, cy = f.height / 2.0;
        check(c[0] < cx && c[1] < cy && c[2] > cx && c[3] < cy && c[4] > cx && c[5] > cy && c[6] < cx && c[7] > cy,
                "corners " + Arrays.toString(c));
        // results are values: changing a copy changes nothing
        r.getBytes()[0] ^= 1;
        r.getCorners()[0] = -1;
        checkBytes(f.payload, r.getBytes(), "bytes after changing a copy");
        check(r.getCorners()[0] == c[0], "corners after changing a copy");
        reader.destroy();
    }

    private static void nothingFound() {
        ZelBarcodeReader.CppProxy reader = newReader();
        byte[] gray = new byte[320 * 240];
        Arrays.fill(gray, (byte) 200);
        Result r = reader.read(gray, 0, gray.length, 320, 240, 320);
        checkEquals(Result.Status.NOTHING_FOUND, r.getStatus(), "status");
        checkEquals(0, r.getBytes().length, "no bytes");
        checkEquals("", r.getText(), "no text");
        checkEquals("", r.getSymbologyIdentifier(), "no identifier");
        check(!r.hasCorners(), "no corners");
        checkEquals(Result.Kind.NONE, r.getKind(), "kind");
        reader.destroy();
    }

    private static void textByCharacterSet() throws IOException {
        String[][] table = {
            // frame, text, ECI of the only segment, identifier
            {"latin1", "Gr\u00FC\u00DFe \u00E9t\u00E9", "-1", "]z0"},
            {"eci7", "\u0416\u0438\u0437\u043D\u044C", "7", "]z3"},
            {"eci26", "Za\u017C\u00F3\u0142\u0107 \u6F22\u5B57 \uD83D\uDE00", "26", "]z3"},
        };
        ZelBarcodeReader.CppProxy reader = newReader();
        for (String[] row : table) {
            Frame f = frame(row[0]);
            Result r = reader.read(f.gray, 0, f.gray.length, f.width, f.height, f.width);
            checkEquals(Result.Status.READ, r.getStatus(), row[0] + ": status");
            checkEquals(row[1], r.getText(), row[0] + ": text");
            checkBytes(f.payload, r.getBytes(), row[0] + ": bytes");
            checkEquals(Integer.parseInt(row[2]), r.getEciSegments().get(0).eci, row[0] + ": ECI");
            checkEquals(row[3], r.getSymbologyIdentifier(), row[0] + ": identifier");
        }
        reader.destroy();
    }

    private static void paddedRows() throws IOException {
        ZelBarcodeReader.CppProxy reader = newReader();
        Frame f = frame("eci7");
        String text = "\u0416\u0438\u0437\u043D\u044C";
        int[][] layouts = {{0, 640}, {0, 704}, {13, 641}, {100, 1000}};
        for (int[] layout : layouts) {
            int offset = layout[0], stride = layout[1];
            String what = "offset " + offset + ", stride " + stride;
            byte[] rows = padded(f, offset, stride);
            int length = rows.length - offset;
            checkEquals(text, reader.read(rows, offset, length, f.width, f.height, stride).getText(), what + ": array");

            ByteBuffer direct = ByteBuffer.allocateDirect(rows.length);
            direct.put(rows);
            direct.position(offset);
            checkEquals(text, reader.read(direct, f.width, f.height, stride).getText(), what + ": direct buffer");
            checkEquals(offset, direct.position(), what + ": the buffer's position stays");

            ByteBuffer heap = ByteBuffer.wrap(rows);
            heap.position(offset);
            checkEquals(text, reader.read(heap, f.width, f.height, stride).getText(), what + ": heap buffer");
            // a slice whose array starts before it
            heap.position(offset);
            ByteBuffer slice = heap.slice();
            checkEquals(text, reader.read(slice, f.width, f.height, stride).getText(), what + ": slice");

            // read-only views: the heap one is copied, the direct one read in place
            ByteBuffer readOnlyHeap = ByteBuffer.wrap(rows).asReadOnlyBuffer();
            readOnlyHeap.position(offset);
            checkEquals(text, reader.read(readOnlyHeap, f.width, f.height, stride).getText(),
                    what + ": read-only heap buffer");
            checkEquals(offset, readOnlyHeap.position(), what + ": the read-only buffer's position stays");
            ByteBuffer readOnlyDirect = direct.asReadOnlyBuffer();
            checkEquals(text, reader.read(readOnlyDirect, f.width, f.height, stride).getText(),
                    what + ": read-only direct buffer");
        }
        reader.destroy();
    }

    private static void badFrames() {
        final ZelBarcodeReader.CppProxy reader = newReader();
        final byte[] small = new byte[100];
        checkThrows(IllegalArgumentException.class, () -> reader.read(small, 0, 100, 10, 10, 9), "stride below width");
        checkThrows(IllegalArgumentException.class, () -> reader.read(small, 0, 100, 11, 10, 11), "rows past the end");
        checkThrows(IllegalArgumentException.class, () -> reader.read(small, 1, 100, 10, 10, 10), "offset + length past the array");
        checkThrows(IllegalArgumentException.class, () -> reader.read(small, -1, 10, 1, 1, 1), "negative offset");
        // no pixels: nothing read, as C++'s read answers it (the texts of the others: ReadErrorTextTest)
        checkEquals(Result.Status.NOTHING_FOUND, reader.read(small, 0, 100, 0, 10, 10).getStatus(), "zero width");
        checkEquals(Result.Status.NOTHING_FOUND, reader.read(small, 0, 0, -3, 10, -3).getStatus(),
                "negative width, no bytes");
        checkThrows(IllegalArgumentException.class,
                () -> reader.read(small, 0, 100, Integer.MAX_VALUE, 2, Integer.MAX_VALUE), "huge sizes");
        checkThrows(NullPointerException.class, () -> reader.read((byte[]) null, 0, 0, 1, 1, 1), "null array");
        checkThrows(NullPointerException.class, () -> reader.read((ByteBuffer) null, 1, 1, 1), "null buffer");
        final ByteBuffer direct = ByteBuffer.allocateDirect(100);
        direct.position(50);
        checkThrows(IllegalArgumentException.class, () -> reader.read(direct, 10, 10, 10), "rows past the limit");
        final ByteBuffer readOnly = ByteBuffer.wrap(small).asReadOnlyBuffer();
        readOnly.limit(99);
        checkThrows(IllegalArgumentException.class, () -> reader.read(readOnly, 10, 10, 10),
                "a read-only heap buffer: rows past the limit");
        checkEquals(Result.Status.NOTHING_FOUND, reader.read(ByteBuffer.wrap(small).asReadOnlyBuffer(), 10, 10, 10)
                .getStatus(), "a read-only heap buffer is read");
        checkEquals(Result.Status.NOTHING_FOUND,
                reader.read(ByteBuffer.allocateDirect(100).asReadOnlyBuffer(), 10, 10, 10).getStatus(),
                "a read-only direct buffer reads in place");
        reader.destroy();
        checkThrows(IllegalStateException.class, () -> reader.read(small, 0, 100, 10, 10, 10), "after destroy");
    }
}
