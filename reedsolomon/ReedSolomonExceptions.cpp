// SPDX-License-Identifier: Apache-2.0
#include "reedsolomon/ReedSolomonExceptions.h"

namespace Aztec {
namespace ReedSolomon {

// The destructors are defined here so that each class has one vtable and one
// type_info for the whole library, which catch clauses in other modules match.

ArithmeticException::ArithmeticException() noexcept : text("Arithmetic Exception") {}
ArithmeticException::ArithmeticException(const char* t) noexcept : text(t ? t : "") {}
ArithmeticException::~ArithmeticException() = default;
const char* ArithmeticException::what() const noexcept { return text; }

IllegalArgumentException::IllegalArgumentException(const char* t) noexcept : text(t ? t : "") {}
IllegalArgumentException::~IllegalArgumentException() = default;
const char* IllegalArgumentException::what() const noexcept { return text; }

IllegalSymbolException::IllegalSymbolException(const char* t) noexcept : text(t ? t : "") {}
IllegalSymbolException::~IllegalSymbolException() = default;
const char* IllegalSymbolException::what() const noexcept { return text; }

ReedSolomonException::ReedSolomonException(const char* t) noexcept : text(t ? t : "") {}
ReedSolomonException::ReedSolomonException(const ReedSolomonException& other) noexcept
    : std::exception(other), text(other.text) {}
ReedSolomonException::~ReedSolomonException() = default;
const char* ReedSolomonException::what() const noexcept { return text; }

}  // namespace ReedSolomon
}  // namespace Aztec
