// SPDX-License-Identifier: Apache-2.0
#include "reedsolomon/GenericGF.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "reedsolomon/GenericGFPoly.h"
#include "reedsolomon/ReedSolomonExceptions.h"

// Constant initialisation is required, not merely hoped for: should the
// compiler ever fall back to a dynamic initialiser, code in another file's
// static initialiser could see an empty field.
#if defined(__clang__)
#define VORLIX_CONSTINIT [[clang::require_constant_initialization]]
#elif defined(__GNUC__)
#define VORLIX_CONSTINIT __constinit
#else
#define VORLIX_CONSTINIT
#endif

namespace Aztec {
namespace ReedSolomon {

VORLIX_CONSTINIT GenericGF GenericGF::AztecData12(0x1069, 4096);
VORLIX_CONSTINIT GenericGF GenericGF::AztecData10(0x409, 1024);
VORLIX_CONSTINIT GenericGF GenericGF::AztecData8(0x12D, 256);
VORLIX_CONSTINIT GenericGF GenericGF::AztecData6(0x43, 64);
VORLIX_CONSTINIT GenericGF GenericGF::AztecParam(0x13, 16);

namespace {

// Builds the constant polynomials while the library loads. Should memory run
// out this early, the load goes on and the first GetZero / GetOne retries.
struct BuildAtLoad {
    BuildAtLoad() noexcept {
        for (GenericGF* f : {&GenericGF::AztecData12, &GenericGF::AztecData10, &GenericGF::AztecData8,
                             &GenericGF::AztecData6, &GenericGF::AztecParam}) {
            try {
                f->Initialize();
            } catch (...) {
            }
        }
    }
};
const BuildAtLoad buildAtLoad;

}  // namespace

GenericGF::GenericGF(const GenericGF& other) noexcept : GenericGF(other.primitive, other.size) {}

GenericGF::~GenericGF() {
    delete zero;
    delete one;
}

void GenericGF::Initialize() {
    CheckInit();
    std::call_once(polynomialsBuilt, [this] {
        std::vector<int> c{0};
        std::unique_ptr<GenericGFPoly> z(new GenericGFPoly(this, c));
        c[0] = 1;
        std::unique_ptr<GenericGFPoly> o(new GenericGFPoly(this, c));
        zero = z.release();
        one = o.release();
    });
}

GenericGFPoly* GenericGF::GetZero() {
    Initialize();
    return zero;
}

GenericGFPoly* GenericGF::GetOne() {
    Initialize();
    return one;
}

int GenericGF::inverse(int a) const {
    CheckInit();
    if (a == 0) throw ArithmeticException();
    return _expAt(size - _logAt(a) - 1);
}

GenericGFPoly* GenericGF::buildMonomial(int degree, int coefficient) {
    CheckInit();
    if (degree < 0) throw IllegalArgumentException("degree < 0");
    if (coefficient == 0) return new GenericGFPoly(GetZero());
    std::vector<int> c(static_cast<std::size_t>(degree) + 1, 0);
    c[0] = coefficient;
    return new GenericGFPoly(this, c);
}

int GenericGF::log(int a) const {
    CheckInit();
    if (a == 0) throw IllegalArgumentException("Log praram is zero");
    return _logAt(a);
}

int GenericGF::exp(int a) const {
    CheckInit();
    return _expAt(a);
}

void GenericGF::_outOfRange() { throw std::out_of_range("GenericGF: element or exponent outside the field"); }

void GenericGF::_notAField() { throw IllegalArgumentException("GenericGF parameters do not define a field"); }

}  // namespace ReedSolomon
}  // namespace Aztec
