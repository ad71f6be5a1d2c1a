// SPDX-License-Identifier: Apache-2.0
// A Reed-Solomon encoder for tests and benchmarks. Its field arithmetic is
// shift-and-add, not the tables of the code under test, so that a table fault
// cannot hide in both the encoder and the decoder.
#pragma once

#include <cstddef>
#include <vector>

namespace vorlix_test {

struct SlowField {
    int primitive;
    int size;

    int mul(int a, int b) const {
        int r = 0;
        while (b != 0) {
            if (b & 1) r ^= a;
            b >>= 1;
            a <<= 1;
            if (a & size) a ^= primitive;
        }
        return r;
    }
    int alphaPow(int e) const {
        int r = 1;
        for (int i = 0; i < e; ++i) r = mul(r, 2);
        return r;
    }
    // block[0] is the highest coefficient.
    int evaluate(const std::vector<int>& block, int x) const {
        int r = 0;
        for (int c : block) r = mul(r, x) ^ c;
        return r;
    }
    // Generator polynomial (x - alpha^1) ... (x - alpha^k), highest first.
    std::vector<int> generator(int k) const {
        std::vector<int> g{1};
        int root = 1;
        for (int i = 1; i <= k; ++i) {
            root = mul(root, 2);
            std::vector<int> next(g.size() + 1, 0);
            for (std::size_t j = 0; j < g.size(); ++j) {
                next[j] ^= g[j];
                next[j + 1] ^= mul(g[j], root);
            }
            g.swap(next);
        }
        return g;
    }
    // Systematic codeword: the data words followed by k check words.
    std::vector<int> encode(const std::vector<int>& data, int k) const {
        if (k <= 0) return data;
        const std::vector<int> g = generator(k);
        std::vector<int> rem(static_cast<std::size_t>(k), 0);
        for (int d : data) {
            const int feedback = d ^ rem[0];
            for (std::size_t i = 0; i + 1 < rem.size(); ++i) rem[i] = rem[i + 1];
            rem.back() = 0;
            if (feedback != 0) {
                for (std::size_t i = 0; i < rem.size(); ++i) rem[i] ^= mul(feedback, g[i + 1]);
            }
        }
        std::vector<int> block(data);
        block.insert(block.end(), rem.begin(), rem.end());
        return block;
    }
    // True when block(alpha^i) = 0 for i = 1 .. k.
    bool isCodeword(const std::vector<int>& block, int k) const {
        int x = 1;
        for (int i = 1; i <= k; ++i) {
            x = mul(x, 2);
            if (evaluate(block, x) != 0) return false;
        }
        return true;
    }
};

}  // namespace vorlix_test
