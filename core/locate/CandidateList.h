// SPDX-License-Identifier: Apache-2.0
// Owner of the candidate list that findBarcodeSimple returns: deletes the
// records and the list on every path out of an attempt.
#pragma once

#include <stdexcept>
#include <vector>

#include "core/record/BarCode.h"

namespace AztecCore {
namespace Barcode {

class CandidateList {
public:
    explicit CandidateList(std::vector<BarCode*>* list) : list_(list) {}
    ~CandidateList() {
        if (!list_) return;
        for (BarCode* r : *list_) delete r;
        delete list_;
    }
    CandidateList(const CandidateList&) = delete;
    CandidateList& operator=(const CandidateList&) = delete;

    BarCode* first() const {
        if (!list_ || list_->empty()) throw std::logic_error("findBarcodeSimple gave no record");
        return (*list_)[0];
    }

private:
    std::vector<BarCode*>* list_;
};

}  // namespace Barcode
}  // namespace AztecCore
