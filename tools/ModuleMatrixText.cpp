// SPDX-License-Identifier: Apache-2.0
#include "tools/ModuleMatrixText.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace VorlixScan {
namespace {

// Larger than the largest symbol (151 modules) with room for a margin.
constexpr size_t kMaxRows = 1024;
// Tested once getline has already stored the line, so it limits what is kept and not what is read
// at a time.
constexpr size_t kMaxLineLength = 4096;

std::string trimRight(const std::string& s) {
    size_t end = s.size();
    while (end > 0 && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
    return s.substr(0, end);
}

// The length test keeps rows such as "10" for the hexadecimal form. From three digits on a row
// can't pass isHexRow, which allows two digits per token, so no row fits both forms.
bool isBinaryRow(const std::string& row) {
    return row.size() > 2 && row.find_first_not_of("01") == std::string::npos;
}

// Hexadecimal tokens of one or two digits separated by single spaces.
bool isHexRow(const std::string& row) {
    // Each round takes one token and the single space after it; a leading or doubled space leaves
    // a token with no digits and fails the row.
    size_t i = 0;
    if (row.empty()) return false;
    while (i < row.size()) {
        size_t digits = 0;
        while (i < row.size() && std::isxdigit(static_cast<unsigned char>(row[i]))) ++i, ++digits;
        if (digits == 0 || digits > 2) return false;
        if (i < row.size()) {
            if (row[i] != ' ') return false;
            ++i;
        }
    }
    return true;
}

// An empty row passes too, since a row of light modules may have lost all its spaces.
bool isPictureRow(const std::string& row) {
    return row.find_first_not_of("#.Xx ") == std::string::npos;
}

// Expects a row that isHexRow has accepted, as any other character would be turned into a
// meaningless value.
std::vector<bool> hexBits(const std::string& row) {
    std::vector<bool> bits;
    for (char c : row) {
        if (c == ' ') continue;
        const int v = std::isdigit(static_cast<unsigned char>(c))
                          ? c - '0'
                          : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        // The high bit goes first to keep modules in reading order: "A" is 10 and gives 1, 0, 1,
        // 0.
        for (int b = 3; b >= 0; --b) bits.push_back(((v >> b) & 1) != 0);
    }
    return bits;
}

}  // namespace

bool ModuleMatrixText::parse(std::istream& in, ModuleGrid& grid, std::string& error) {
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines count towards the row limit here, as they are dropped only after the whole
        // stream is read.
        if (line.size() > kMaxLineLength || lines.size() >= kMaxRows) {
            error = "matrix too large";
            return false;
        }
        // getline removes only the line feed, and a carriage return left from CRLF text would fail
        // isPictureRow.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (in.bad()) {
        error = "read error";
        return false;
    }
    // blank lines around the matrix are no rows of it
    auto blank = [](const std::string& s) { return trimRight(s).empty(); };
    while (!lines.empty() && blank(lines.back())) lines.pop_back();
    lines.erase(lines.begin(), std::find_if_not(lines.begin(), lines.end(), blank));
    if (lines.empty()) {
        error = "no module rows";
        return false;
    }

    std::vector<std::string> trimmed(lines.size());
    std::transform(lines.begin(), lines.end(), trimmed.begin(), trimRight);
    // The row count is also the width that every row is checked against below.
    const size_t n = lines.size();
    std::vector<std::vector<bool>> rows;
    if (std::all_of(trimmed.begin(), trimmed.end(), isBinaryRow)) {
        for (const std::string& r : trimmed) {
            if (r.size() != n) {
                error = "rows of 0/1 must form a square matrix";
                return false;
            }
            std::vector<bool> row;
            for (char c : r) row.push_back(c == '1');
            rows.push_back(std::move(row));
        }
    } else if (std::all_of(trimmed.begin(), trimmed.end(), isHexRow)) {
        for (const std::string& r : trimmed) {
            // With 17 rows, three full bytes give 24 bits, the largest surplus accepted (n + 7);
            // resize then cuts the padding off the right end.
            std::vector<bool> row = hexBits(r);
            // the last group is padded to whole hexadecimal digits
            if (row.size() < n || row.size() >= n + 8) {
                error = "hexadecimal rows must form a square matrix";
                return false;
            }
            row.resize(n);
            rows.push_back(std::move(row));
        }
    } else if (std::all_of(lines.begin(), lines.end(), isPictureRow)) {
        // The untrimmed lines are used because spaces are modules in this form.
        for (const std::string& r : lines) {
            // editors drop trailing spaces, which are light modules
            if (r.size() > n && !trimRight(r.substr(n)).empty()) {
                error = "rows of #/. must form a square matrix";
                return false;
            }
            std::vector<bool> row(n, false);
            for (size_t x = 0; x < std::min(n, r.size()); ++x)
                row[x] = r[x] == '#' || r[x] == 'X' || r[x] == 'x';
            rows.push_back(std::move(row));
        }
    } else {
        error = "not a module matrix (rows of 0/1, #/., X/space or zint --dump hex)";
        return false;
    }

    // The grid is written only after every row has passed, so a failed parse leaves the caller's
    // grid as it was.
    grid.size = static_cast<int>(n);
    grid.columns.assign(n, std::vector<bool>(n, false));
    // Rows were gathered as [y][x], while the grid is indexed column first.
    for (size_t y = 0; y < n; ++y)
        for (size_t x = 0; x < n; ++x) grid.columns[x][y] = rows[y][x];
    return true;
}

}  // namespace VorlixScan
