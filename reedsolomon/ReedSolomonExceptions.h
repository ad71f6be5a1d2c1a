// SPDX-License-Identifier: Apache-2.0
// Exceptions of the Reed-Solomon layer. Each carries a fixed text (a pointer
// to a string literal, never freed), so throwing one cannot fail.
#pragma once

#include <exception>

namespace Aztec {
namespace ReedSolomon {

// Field arithmetic without a result, e.g. the inverse of 0.
class ArithmeticException : public std::exception {
public:
    ArithmeticException() noexcept;
    explicit ArithmeticException(const char* text) noexcept;
    ~ArithmeticException() override;
    const char* what() const noexcept override;

private:
    const char* text;
};

// An argument outside what the operation accepts (negative degree, empty
// coefficient list, polynomials of different fields, ...).
class IllegalArgumentException : public std::exception {
public:
    explicit IllegalArgumentException(const char* text) noexcept;
    ~IllegalArgumentException() override;
    const char* what() const noexcept override;

private:
    const char* text;
};

// A corrected data bit stream that no Aztec encoder can have produced.
class IllegalSymbolException : public std::exception {
public:
    explicit IllegalSymbolException(const char* text) noexcept;
    ~IllegalSymbolException() override;
    const char* what() const noexcept override;

private:
    const char* text;
};

// A block that the decoder cannot turn into a codeword.
class ReedSolomonException : public std::exception {
public:
    explicit ReedSolomonException(const char* text) noexcept;
    // Copies the text pointer; callers catch, clean up and throw it again.
    ReedSolomonException(const ReedSolomonException& other) noexcept;
    ~ReedSolomonException() override;
    const char* what() const noexcept override;

private:
    const char* text;
};

}  // namespace ReedSolomon
}  // namespace Aztec
