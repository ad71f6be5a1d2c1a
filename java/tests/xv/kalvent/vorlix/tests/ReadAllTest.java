// SPDX-License-Identifier: Apache-2.0
package xv.kalvent.vorlix.tests;

import static xv.kalvent.vorlix.tests.Checks.*;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import xv.kalvent.zelbarcodereader.Result;
import xv.kalvent.zelbarcodereader.ZelBarcodeReader;

/**
 * Tests of readAll through the Java binding: every symbol of a frame from an array and from
 * direct and heap buffers, with corners around each; nothing from an empty frame; bad frames
 * refused as read refuses them. Run with the frames directory of make_jni_test_frames.
 */
public final class ReadAllTest {
    public static void main(String[] args) throws Exception {
        start("ReadAllTest", args);
        run("every symbol from every kind of storage", ReadAllTest::everySymbol);
        run("nothing found and bad frames", ReadAllTest::nothingAndBadFrames);
        finish();
    }

    private static List<String> sortedTexts(List<Result> results) {
        List<String> texts = new ArrayList<>();
        for (Result r : results) texts.add(r.getText());
        Collections.sort(texts);
        return texts;
    }

    private static void everySymbol() throws IOException {
        ZelBarcodeReader.CppProxy reader = newReader();
        Frame f = frame("several");
        List<String> expected = new ArrayList<>(Arrays.asList(new String(f.payload, StandardCharsets.ISO_8859_1).split("\n")));
        checkEquals(3, expected.size(), "payloads in the frame");
        List<Result> all = reader.readAll(f.gray, 0, f.gray.length, f.width, f.height, f.width);
        Collections.sort(expected);
        checkEquals(expected, sortedTexts(all), "texts from an array");
        // nearest the centre first: the middle ticket, then the others
        checkEquals("middle ticket", all.isEmpty() ? "" : all.get(0).getText(), "first result");
        checkEquals(reader.read(f.gray, 0, f.gray.length, f.width, f.height, f.width).getText(),
                all.isEmpty() ? "" : all.get(0).getText(), "first result as read reads it");
        for (Result r : all) {
            checkEquals(Result.Status.READ, r.getStatus(), r.getText() + ": status");
            check(r.hasCorners(), r.getText() + ": corners known");
            double[] c = r.getCorners();
            double cx = (c[0] + c[2] + c[4] + c[6]) / 4;
            // the symbols' centres lie at x = 120, 320 and 520
            double want = r.getText().startsWith("left") ? 120 : r.getText().startsWith("middle") ? 320 : 520;
            check(Math.abs(cx - want) < 8, r.getText() + ": corners " + Arrays.toString(c));
        }
        ByteBuffer direct = ByteBuffer.allocateDirect(f.gray.length);
        direct.put(f.gray);
        direct.position(0);
        checkEquals(expected, sortedTexts(reader.readAll(direct, f.width, f.height, f.width)), "texts from a direct buffer");
        checkEquals(expected, sortedTexts(reader.readAll(ByteBuffer.wrap(f.gray), f.width, f.height, f.width)),
                "texts from a heap buffer");
        reader.destroy();
    }

    private static void nothingAndBadFrames() {
        final ZelBarcodeReader.CppProxy reader = newReader();
        byte[] gray = new byte[320 * 240];
        Arrays.fill(gray, (byte) 200);
        checkEquals(0, reader.readAll(gray, 0, gray.length, 320, 240, 320).size(), "results of an empty frame");
        final byte[] small = new byte[100];
        checkThrows(IllegalArgumentException.class, () -> reader.readAll(small, 0, 100, 10, 10, 9), "stride below width");
        checkThrows(IllegalArgumentException.class, () -> reader.readAll(small, 0, 100, 11, 10, 11), "rows past the end");
        checkThrows(IllegalArgumentException.class, () -> reader.readAll(small, 1, 100, 10, 10, 10), "offset + length past the array");
        checkThrows(NullPointerException.class, () -> reader.readAll((byte[]) null, 0, 0, 1, 1, 1), "null frame");
        reader.destroy();
        checkThrows(IllegalStateException.class, () -> reader.readAll(small, 0, 100, 10, 10, 10), "destroyed reader");
    }
}
