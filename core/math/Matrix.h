// SPDX-License-Identifier: Apache-2.0
// Dense matrix: the part the perspective solver needs (construction, element
// access and a Crout LU solve with implicit partial pivoting).
#pragma once

#include <array>
#include <exception>
#include <memory>
#include <vector>

namespace Aztec {
namespace Math {

class MatrixNotSquareException : public std::exception {
public:
    const char* what() const noexcept override {
        return "To do this operation, matrix must be a square matrix !";
    }
};

class MatrixDimensionException : public std::exception {
public:
    const char* what() const noexcept override {
        return "Dimension of the two matrices not suitable for this operation !";
    }
};

class MatrixSingularException : public std::exception {
public:
    const char* what() const noexcept override {
        return "Matrix is singular this operation cannot continue !";
    }
};

class Matrix {
public:
    using Row = std::shared_ptr<std::vector<double>>;
    using RowList = std::shared_ptr<std::vector<Row>>;

    Matrix(int rows, int columns);
    // Deep copy of the rows; the column count is the length of row 0.
    explicit Matrix(const RowList& rows);
    ~Matrix();
    Matrix(const Matrix&) = delete;
    Matrix& operator=(const Matrix&) = delete;

    // Bounds-checked: std::out_of_range outside the matrix.
    void setMatrixValue(int row, int column, double value);
    double getMatrixValue(int row, int column) const;
    RowList getMatrix() const { return elements; }  // shared, not copied
    int getNumberRows() const { return numberRows; }
    int getNumberColumns() const { return numberColumns; }
    void clearMatrixObject();

    // last row / last column index; std::out_of_range for a list without rows
    static void findRowAndColumn(const RowList& rows, int& lastRow, int& lastColumn);

    // X with A * X = B (B one column). Throws MatrixNotSquareException,
    // MatrixDimensionException or MatrixSingularException (a row of zeros).
    static RowList solveLinear(const RowList& A, const RowList& B);
    static std::shared_ptr<Matrix> solveLinear(const std::shared_ptr<Matrix>& A,
                                               const std::shared_ptr<Matrix>& B);

    // The same solve for an 8 x 8 system held by value, without a heap
    // allocation per row; results are bit-identical to the row-list solver.
    // Throws MatrixSingularException as that one does.
    using Square8 = std::array<std::array<double, 8>, 8>;
    using Vector8 = std::array<double, 8>;
    static Vector8 solveLinear8(const Square8& A, const Vector8& B);

private:
    RowList elements;
    int numberRows = 0;
    int numberColumns = 0;
};

}  // namespace Math
}  // namespace Aztec
