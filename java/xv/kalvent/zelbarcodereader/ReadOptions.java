// SPDX-License-Identifier: Apache-2.0
package xv.kalvent.zelbarcodereader;

/**
 * How {@code read} and {@code readAll} read; C++'s {@code ZELBarcodeReader::ReadOptions}. A value:
 * one instance may serve any number of reads on any thread.
 *
 * <pre>{@code
 * Result r = reader.read(frame, 0, frame.length, width, height, width,
 *         new ReadOptions(Verification.STANDARD));   // as recognize accepts decodes
 * }</pre>
 */
public final class ReadOptions {
    private final Verification verification;

    /** The defaults: {@link Verification#STRICT}. */
    public ReadOptions() {
        this(Verification.STRICT);
    }

    /** @throws NullPointerException for a null verification */
    public ReadOptions(Verification verification) {
        if (verification == null) {
            throw new NullPointerException("verification is null");
        }
        this.verification = verification;
    }

    public Verification getVerification() {
        return verification;
    }
}
