/*
 * Identifies a data read by its symbol type, layer count, data codeword count and exact bits, and
 * looks such keys up among those stored. The search is linear, so its cost grows with the number
 * of keys.
 */
#include "core/barcode/FailedDataReads.h"

#include <algorithm>

namespace AztecCore {
namespace Barcode {

bool FailedDataReads::Key::operator==(const Key& other) const {
    return subtype == other.subtype && layers == other.layers && dataCodewords == other.dataCodewords &&
           bits == other.bits;
}

FailedDataReads::Key FailedDataReads::keyOf(const BarCode& record, const Common::BitCyclicArray& sequence) {
    Key key{record.subtype, record.layers, record.dataCodewords,
            std::vector<bool>(static_cast<size_t>(sequence.length()))};
    for (int i = 0; i < sequence.length(); ++i) key.bits[static_cast<size_t>(i)] = sequence.get(i);
    return key;
}

bool FailedDataReads::contains(const Key& key) const {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace Barcode
}  // namespace AztecCore
