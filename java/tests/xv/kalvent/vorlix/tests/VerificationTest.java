// SPDX-License-Identifier: Apache-2.0
package xv.kalvent.vorlix.tests;

import static xv.kalvent.vorlix.tests.Checks.*;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.util.Arrays;
import java.util.List;
import xv.kalvent.zelbarcodereader.ReadOptions;
import xv.kalvent.zelbarcodereader.Result;
import xv.kalvent.zelbarcodereader.Verification;
import xv.kalvent.zelbarcodereader.ZelBarcodeReader;

/**
 * The verification policies through the Java binding: the policy a result says it passed, with
 * its check and corrected codewords, on a clean symbol and a corrected one; standard selected by
 * the options reading a symbol with too few check codewords for strict, from every kind of
 * storage and through readAll. Run with the frames directory of make_jni_test_frames.
 */
public final class VerificationTest {
    private static final ReadOptions STANDARD = new ReadOptions(Verification.STANDARD);

    public static void main(String[] args) throws Exception {
        start("VerificationTest", args);
        run("the policy, check and corrected codewords of a read", VerificationTest::policyOfARead);
        run("standard reads what strict refuses", VerificationTest::standardReadsWhatStrictRefuses);
        run("readAll under either policy", VerificationTest::readAllUnderEitherPolicy);
        run("options refused", VerificationTest::optionsRefused);
        finish();
    }

    private static Result readArray(ZelBarcodeReader reader, Frame f, ReadOptions options) {
        return options == null ? reader.read(f.gray, 0, f.gray.length, f.width, f.height, f.width)
                : reader.read(f.gray, 0, f.gray.length, f.width, f.height, f.width, options);
    }

    private static void policyOfARead() throws IOException {
        // frame, corrections it needs (the flipped modules of make_jni_test_frames)
        Object[][] table = {{"text", 0}, {"corrected", 3}};
        try (ZelBarcodeReader reader = ZelBarcodeReader.create()) {
            for (Object[] row : table) {
                String name = (String) row[0];
                int corrections = (Integer) row[1];
                Frame f = frame(name);
                Result[] reads = {readArray(reader, f, null), readArray(reader, f, new ReadOptions()),
                        readArray(reader, f, STANDARD)};
                Verification[] policies = {Verification.STRICT, Verification.STRICT, Verification.STANDARD};
                String[] how = {"no options", "default options", "standard"};
                for (int k = 0; k < reads.length; ++k) {
                    Result r = reads[k];
                    String what = name + ", " + how[k];
                    checkEquals(Result.Status.READ, r.getStatus(), what + ": status");
                    checkBytes(f.payload, r.getBytes(), what + ": bytes");
                    checkEquals(policies[k], r.getVerification(), what + ": verification");
                    checkEquals(corrections, r.getCorrectedCodewords(), what + ": corrected codewords");
                    check(r.getCheckCodewords() > 2 * corrections + 1,
                            what + ": " + r.getCheckCodewords() + " check codewords");
                    checkEquals(reads[0].getCheckCodewords(), r.getCheckCodewords(), what + ": same check codewords");
                }
            }
        }
    }

    private static void standardReadsWhatStrictRefuses() throws IOException {
        Frame f = frame("low_checks");
        try (ZelBarcodeReader reader = ZelBarcodeReader.create()) {
            // the standard read is recognize's, the symbol being clean
            checkBytes(f.payload, reader.recognizeRawData(f.gray, f.width, f.height), "recognizeRawData");
            ByteBuffer direct = ByteBuffer.allocateDirect(f.gray.length);
            direct.put(f.gray);
            direct.position(0);
            ByteBuffer[] buffers = {direct, ByteBuffer.wrap(f.gray), ByteBuffer.wrap(f.gray).asReadOnlyBuffer()};
            String[] kinds = {"direct buffer", "heap buffer", "read-only heap buffer"};
            for (int k = -1; k < buffers.length; ++k) {
                String kind = k < 0 ? "array" : kinds[k];
                Result strict =
                        k < 0 ? readArray(reader, f, null) : reader.read(buffers[k], f.width, f.height, f.width);
                checkEquals(Result.Status.NOT_READABLE, strict.getStatus(), kind + ", strict: status");
                checkEquals(0, strict.getBytes().length, kind + ", strict: no bytes");
                checkEquals(Verification.STRICT, strict.getVerification(), kind + ", strict: verification");
                checkEquals(3, strict.getCheckCodewords(), kind + ", strict: check codewords");

                Result standard = k < 0 ? readArray(reader, f, STANDARD)
                        : reader.read(buffers[k], f.width, f.height, f.width, STANDARD);
                checkEquals(Result.Status.READ, standard.getStatus(), kind + ", standard: status");
                checkBytes(f.payload, standard.getBytes(), kind + ", standard: bytes");
                checkEquals(Verification.STANDARD, standard.getVerification(), kind + ", standard: verification");
                checkEquals(3, standard.getCheckCodewords(), kind + ", standard: check codewords");
                checkEquals(0, standard.getCorrectedCodewords(), kind + ", standard: corrected codewords");
            }
        }
    }

    private static void readAllUnderEitherPolicy() throws IOException {
        Frame f = frame("low_checks");
        try (ZelBarcodeReader reader = ZelBarcodeReader.create()) {
            ByteBuffer direct = ByteBuffer.allocateDirect(f.gray.length);
            direct.put(f.gray);
            direct.position(0);
            List<Result> strictArray = reader.readAll(f.gray, 0, f.gray.length, f.width, f.height, f.width);
            List<Result> strictBuffer = reader.readAll(direct, f.width, f.height, f.width);
            List<Result> standardArray =
                    reader.readAll(f.gray, 0, f.gray.length, f.width, f.height, f.width, STANDARD);
            List<Result> standardBuffer = reader.readAll(direct, f.width, f.height, f.width, STANDARD);
            for (List<Result> all : Arrays.asList(strictArray, strictBuffer)) {
                check(!all.isEmpty(), "strict: the symbol is seen");
                for (Result r : all) {
                    check(r.getStatus() != Result.Status.READ, "strict: nothing read, got " + r.getText());
                    checkEquals(Verification.STRICT, r.getVerification(), "strict: verification");
                }
            }
            for (List<Result> all : Arrays.asList(standardArray, standardBuffer)) {
                check(!all.isEmpty(), "standard: results");
                if (all.isEmpty()) continue;
                Result first = all.get(0);
                checkEquals(Result.Status.READ, first.getStatus(), "standard: the first result's status");
                checkBytes(f.payload, first.getBytes(), "standard: the first result's bytes");
                checkEquals(Verification.STANDARD, first.getVerification(), "standard: verification");
            }
        }
    }

    private static void optionsRefused() {
        try (ZelBarcodeReader reader = ZelBarcodeReader.create()) {
            byte[] gray = new byte[100];
            ByteBuffer direct = ByteBuffer.allocateDirect(100);
            checkThrows(NullPointerException.class, "verification is null", () -> new ReadOptions(null),
                    "options without a policy");
            checkThrows(NullPointerException.class, "options is null",
                    () -> reader.read(gray, 0, 100, 10, 10, 10, null), "read of an array");
            checkThrows(NullPointerException.class, "options is null", () -> reader.read(direct, 10, 10, 10, null),
                    "read of a buffer");
            checkThrows(NullPointerException.class, "options is null",
                    () -> reader.readAll(gray, 0, 100, 10, 10, 10, null), "readAll of an array");
            checkThrows(NullPointerException.class, "options is null",
                    () -> reader.readAll(direct, 10, 10, 10, null), "readAll of a buffer");
        }
    }
}
