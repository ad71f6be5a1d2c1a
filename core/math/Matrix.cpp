// SPDX-License-Identifier: Apache-2.0
#include "core/math/Matrix.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Aztec {
namespace Math {
namespace {

// Solves A * X = B by LU decomposition, for matrices held as shared row lists and for 8 x 8
// systems held by value. Each public solver copies its input, since solveCrout overwrites both
// sides, and passes accessors to that one body. It scales the rows, factors the matrix in place
// column by column with row swaps, then substitutes forward and back. Row-list access goes through
// at() and is bounds-checked; the fixed-size path indexes directly.
Matrix::RowList deepCopy(const Matrix::RowList& rows) {
    auto copy = std::make_shared<std::vector<Matrix::Row>>();
    if (!rows) return copy;
    copy->reserve(rows->size());
    for (const auto& r : *rows)
        copy->push_back(std::make_shared<std::vector<double>>(r ? *r : std::vector<double>()));
    return copy;
}

double& at(const Matrix::RowList& m, int r, int c) {
    // A negative index would turn into a huge size_t in the casts below; the upper bounds are left
    // to vector::at.
    if (r < 0 || c < 0) throw std::out_of_range("Matrix: negative index");
    return m->at(static_cast<size_t>(r))->at(static_cast<size_t>(c));
}

// Crout LU with implicit partial pivoting on W (n + 1 square, overwritten)
// and X (n + 1 rows, one column, overwritten with the solution). W and X are
// element accessors returning double&, so the row-list and the fixed-size
// solvers run this one body and round identically. scale and index are the
// caller's work space of n + 1 entries each.
template <class WAt, class XAt>
void solveCrout(int n, WAt W, XAt X, double* scale, int* index) {
    // Keeps the reciprocal of each row's largest magnitude, so that pivots are compared relative
    // to their row: a row 2, -4, 1 gets 0.25. This must precede the factoring, which overwrites W.
    for (int k = 0; k <= n; ++k) {
        double big = 0.0;
        for (int l = 0; l <= n; ++l) big = std::max(big, std::fabs(W(k, l)));
        if (big == 0.0) throw MatrixSingularException();
        scale[k] = 1.0 / big;
    }

    for (int j = 0; j <= n; ++j) {
        // Entries above the diagonal, in rising i because each uses those above it in the column.
        // Row 0 needs no change.
        for (int i = 1; i < j; ++i) {
            double s = W(i, j);
            for (int k = 0; k < i; ++k) s -= W(i, k) * W(k, j);
            W(i, j) = s;
        }
        double best = 0.0;
        int pivot = j;  // stays j when no candidate compares (NaN in the column)
        for (int i = j; i <= n; ++i) {
            double s = W(i, j);
            for (int k = 0; k < j; ++k) s -= W(i, k) * W(k, j);
            W(i, j) = s;
            // With >= the lowest of equal candidates wins; a strict comparison would pick other
            // rows and change the rounding.
            if (scale[i] * std::fabs(s) >= best) {
                best = scale[i] * std::fabs(s);
                pivot = i;
            }
        }
        if (pivot != j) {
            // The whole row moves, including the multipliers already stored left of the diagonal.
            for (int k = 0; k <= n; ++k) std::swap(W(pivot, k), W(j, k));
            // Copied one way only: row j is finished and its scale is not read again.
            scale[pivot] = scale[j];
        }
        index[j] = pivot;
        if (j != n) {
            // Linearly dependent rows end here as a tiny pivot and huge results, not as an
            // exception.
            if (W(j, j) == 0.0) W(j, j) = 1e-20;
            const double inv = 1.0 / W(j, j);
            // Stores the multipliers below the diagonal; the unit diagonal of the lower factor is
            // implied.
            for (int i = j + 1; i <= n; ++i) W(i, j) *= inv;
        }
    }
    // The loop skips this for the last column, yet back substitution divides by it.
    if (W(n, n) == 0.0) W(n, n) = 1e-20;

    // Index of the first non-zero right-hand value; until then the sums would only add zeros and
    // are skipped.
    int first = -1;
    for (int i = 0; i <= n; ++i) {
        // Replays the row swaps on the right-hand side in the order they were made, while
        // substituting forward.
        const int p = index[i];
        double s = X(p);
        X(p) = X(i);
        if (first != -1) {
            for (int k = first; k < i; ++k) s -= W(i, k) * X(k);
        } else if (s != 0.0) {
            first = i;
        }
        X(i) = s;
    }
    // Runs upwards, as each unknown needs those after it. For 2x + y = 5 and x + 3y = 10 the
    // factors hold 2, 1, 0.5, 2.5, the forward pass gives 5 and 7.5, and this gives y = 3, then x
    // = (5 - 3) / 2 = 1.
    for (int i = n; i >= 0; --i) {
        double s = X(i);
        for (int k = i + 1; k <= n; ++k) s -= W(i, k) * X(k);
        X(i) = s / W(i, i);
    }
}

}  // namespace

Matrix::Matrix(int rows, int columns)
    : elements(std::make_shared<std::vector<Row>>()),
      numberRows(rows > 0 ? rows : 0),
      numberColumns(columns > 0 ? columns : 0) {
    elements->reserve(static_cast<size_t>(numberRows));
    for (int i = 0; i < numberRows; ++i)
        elements->push_back(std::make_shared<std::vector<double>>(static_cast<size_t>(numberColumns), 0.0));
}

Matrix::Matrix(const RowList& rows) : elements(deepCopy(rows)) {
    numberRows = static_cast<int>(elements->size());
    numberColumns = numberRows > 0 ? static_cast<int>((*elements)[0]->size()) : 0;
}

Matrix::~Matrix() { clearMatrixObject(); }

void Matrix::setMatrixValue(int row, int column, double value) { at(elements, row, column) = value; }

double Matrix::getMatrixValue(int row, int column) const { return at(elements, row, column); }

void Matrix::clearMatrixObject() {
    // Empties the list that getMatrix shares, so a RowList taken from a matrix is empty once the
    // matrix is cleared or destroyed.
    if (elements) elements->clear();
    numberRows = 0;
    numberColumns = 0;
}

void Matrix::findRowAndColumn(const RowList& rows, int& lastRow, int& lastColumn) {
    if (!rows || rows->empty()) throw std::out_of_range("Matrix: no rows");
    lastRow = static_cast<int>(rows->size()) - 1;
    // A first row without entries gives -1, which solveLinear then rejects as not square.
    lastColumn = static_cast<int>((*rows)[0]->size()) - 1;
}

Matrix::RowList Matrix::solveLinear(const RowList& A, const RowList& B) {
    RowList W = deepCopy(A);
    RowList X = deepCopy(B);
    int n = 0, m = 0;
    findRowAndColumn(W, n, m);
    if (n != m) throw MatrixNotSquareException();
    // The size test comes first and guarantees that X has a row 0 to look at.
    if (static_cast<int>(X->size()) != n + 1 || (*X)[0]->size() != 1) throw MatrixDimensionException();
    std::vector<double> scale(static_cast<size_t>(n) + 1);
    std::vector<int> index(static_cast<size_t>(n) + 1);
    // Only row 0 was measured above; a shorter row further down makes at() throw
    // std::out_of_range.
    solveCrout(n, [&W](int r, int c) -> double& { return at(W, r, c); },
               [&X](int r) -> double& { return at(X, r, 0); }, scale.data(), index.data());
    return X;
}

Matrix::Vector8 Matrix::solveLinear8(const Square8& A, const Vector8& B) {
    Square8 W = A;
    Vector8 X = B;
    std::array<double, 8> scale{};
    std::array<int, 8> index{};
    // indices stay in 0..7 by construction of the solver's loops
    solveCrout(7, [&W](int r, int c) -> double& { return W[static_cast<size_t>(r)][static_cast<size_t>(c)]; },
               [&X](int r) -> double& { return X[static_cast<size_t>(r)]; }, scale.data(), index.data());
    return X;
}

std::shared_ptr<Matrix> Matrix::solveLinear(const std::shared_ptr<Matrix>& A,
                                            const std::shared_ptr<Matrix>& B) {
    // getMatrix shares the rows, but the row-list solver works on copies, so A and B stay
    // unchanged.
    return std::make_shared<Matrix>(solveLinear(A->getMatrix(), B->getMatrix()));
}

}  // namespace Math
}  // namespace Aztec
