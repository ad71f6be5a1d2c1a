// SPDX-License-Identifier: Apache-2.0
package xv.kalvent.zelbarcodereader;

/**
 * How a read judges a decode before it counts as read; C++'s {@code ZELBarcodeReader::Verification},
 * in the same order.
 */
public enum Verification {
    /**
     * Every search pass, the first one included, accepts a decode only where a wrong message
     * passing is negligible for the reads that pass makes per frame: at least two check codewords
     * left unused by the correction, and one chance in a million at most that damage or texture
     * decodes as well. A symbol with fewer than two check codewords never reads; a clean one reads
     * from 20 bits of check codewords on. The default of {@code read} and {@code readAll}.
     */
    STRICT,
    /**
     * What {@code recognize} and {@code recognizeRawData} accept: the first pass takes any decode
     * Reed-Solomon corrects, to its full capacity. On symbols with few check codewords a damaged
     * frame can then read as another message.
     */
    STANDARD
}
