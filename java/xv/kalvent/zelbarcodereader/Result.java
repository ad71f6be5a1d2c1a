// SPDX-License-Identifier: Apache-2.0
package xv.kalvent.zelbarcodereader;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * Everything a read tells about the symbol nearest the frame centre: whether one was seen and
 * read, the message as bytes and as text, how it is encoded, and where the symbol lies.
 *
 * <p>Corners are frame pixels in the symbol's own order: its top-left corner as the symbol
 * reads, then clockwise, on the outer edge of the outermost modules.
 */
public final class Result {
    /** What the read found. */
    public enum Status {
        /** No bullseye with a readable mode message. */
        NOTHING_FOUND,
        /** A symbol was seen (its mode message read) but its data was not. */
        NOT_READABLE,
        READ
    }

    /** The kind of symbol. */
    public enum Kind { NONE, COMPACT, FULL_RANGE, RUNE }

    /** Bytes from {@code start} up to the next segment are in the character set of ECI {@code eci}. */
    public static final class EciSegment {
        /** The ECI number; -1 for bytes that no designator precedes (ISO 8859-1). */
        public final int eci;
        /** Offset of the segment's first byte in {@link #getBytes()}. */
        public final int start;

        EciSegment(int eci, int start) {
            this.eci = eci;
            this.start = start;
        }
    }

    // the order of the native side's integer fields
    private static final int STATUS = 0, KIND = 1, RUNE = 2, SIZE = 3, LAYERS = 4, DATA = 5, CHECK = 6,
            CORRECTED = 7, ROTATION = 8, MIRRORED = 9, GS1 = 10, READER_INIT = 11, SA_INDEX = 12,
            SA_COUNT = 13, TEXT_EXACT = 14, CORNERS = 15, VERIFICATION = 16, FIELDS = 17;

    private final int[] fields;
    private final byte[] bytes;
    private final String text;
    private final String identifier;
    private final String structuredAppendId;
    private final List<EciSegment> eciSegments;
    private final double[] corners;

    /** Built by the native side only. */
    Result(int[] fields, byte[] bytes, String text, String identifier, String structuredAppendId,
            int[] eci, double[] corners) {
        if (fields.length != FIELDS || corners.length != 8 || eci.length % 2 != 0) {
            throw new IllegalArgumentException("malformed native result");
        }
        this.fields = fields.clone();
        this.bytes = bytes.clone();
        this.text = text;
        this.identifier = identifier;
        this.structuredAppendId = structuredAppendId;
        List<EciSegment> segments = new ArrayList<EciSegment>();
        for (int k = 0; k < eci.length; k += 2) segments.add(new EciSegment(eci[k], eci[k + 1]));
        this.eciSegments = Collections.unmodifiableList(segments);
        this.corners = corners.clone();
    }

    public Status getStatus() {
        return Status.values()[fields[STATUS]];
    }

    /**
     * The message proper: without a structured-append header, without an FNC1 in first or
     * second position, every later FNC1 as byte 29. A new copy on every call.
     */
    public byte[] getBytes() {
        return bytes.clone();
    }

    /** The bytes as text, each ECI segment in its character set; "" when nothing was read. */
    public String getText() {
        return text;
    }

    /** False when a segment's character set is unknown to the library; it is then read as ISO 8859-1. */
    public boolean isTextExact() {
        return fields[TEXT_EXACT] != 0;
    }

    public List<EciSegment> getEciSegments() {
        return eciSegments;
    }

    /** "]z" and its modifier (ISO/IEC 15424); "" when nothing was read. */
    public String getSymbologyIdentifier() {
        return identifier;
    }

    /** The message is GS1 data (FNC1 in first position). */
    public boolean isGs1() {
        return fields[GS1] != 0;
    }

    public boolean hasStructuredAppend() {
        return fields[SA_COUNT] > 0;
    }

    /** 1 .. count; 0 without structured append. */
    public int getStructuredAppendIndex() {
        return fields[SA_INDEX];
    }

    public int getStructuredAppendCount() {
        return fields[SA_COUNT];
    }

    /** The message ID of the structured append; may be "". */
    public String getStructuredAppendId() {
        return structuredAppendId;
    }

    public boolean isReaderInit() {
        return fields[READER_INIT] != 0;
    }

    public Kind getKind() {
        return Kind.values()[fields[KIND]];
    }

    /** 0 .. 255 for a rune, else -1. */
    public int getRuneValue() {
        return fields[RUNE];
    }

    /** Modules per side. */
    public int getSize() {
        return fields[SIZE];
    }

    public int getLayers() {
        return fields[LAYERS];
    }

    public int getDataCodewords() {
        return fields[DATA];
    }

    /** The symbol's check codewords: what Reed-Solomon may correct and confirm the message with. */
    public int getCheckCodewords() {
        return fields[CHECK];
    }

    /** Codewords the correction changed in a read symbol. */
    public int getCorrectedCodewords() {
        return fields[CORRECTED];
    }

    /**
     * The policy the read was judged by: the one its {@link ReadOptions} named, {@link
     * Verification#STRICT} by default. A read with a width or height of 0 or less, which looks at
     * no pixel, says {@link Verification#STANDARD}, as C++'s does.
     */
    public Verification getVerification() {
        return Verification.values()[fields[VERIFICATION]];
    }

    /** Quarter turns clockwise in which the symbol lies. */
    public int getRotation() {
        return fields[ROTATION];
    }

    public boolean isMirrored() {
        return fields[MIRRORED] != 0;
    }

    public boolean hasCorners() {
        return fields[CORNERS] != 0;
    }

    /** x0, y0, x1, y1, x2, y2, x3, y3 (see the class comment); zeros without corners. */
    public double[] getCorners() {
        return corners.clone();
    }
}
