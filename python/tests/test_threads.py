# SPDX-License-Identifier: Apache-2.0
# Reads on eight threads at once give what one thread gives.
import threading
from concurrent.futures import ThreadPoolExecutor

import numpy as np

import vorlix
from conftest import noisy, payload, render, rotate, zint_modules


def test_eight_threads_read_as_one():
    frames = []
    for seed in range(8):
        frame = render(zint_modules(payload(100 + seed, 10 + 15 * seed)), scale=3 + seed % 3)
        frames.append(noisy(rotate(frame, 11 * seed), 5, seed))
    frames.append(np.full((480, 640), 200, dtype=np.uint8))
    alone = [vorlix.read(f) for f in frames]
    assert sum(bool(r) for r in alone) == 8, alone

    start = threading.Barrier(8)

    def work(i):
        start.wait()
        # each thread goes through every frame, from a different one first
        return [(j, vorlix.read(frames[j])) for j in np.roll(np.arange(len(frames)), i)]

    with ThreadPoolExecutor(8) as pool:
        for results in pool.map(work, range(8)):
            for j, result in results:
                assert result == alone[j], f"frame {j}: {result!r} beside {alone[j]!r}"


def test_read_all_on_eight_threads():
    frame = np.full((720, 1280), 220, dtype=np.uint8)
    for i, (x, y) in enumerate([(100, 80), (900, 90), (150, 450), (860, 420)]):
        frame[y:y + 200, x:x + 200] = render(zint_modules(payload(300 + i, 20 + 5 * i)), scale=5, frame=(200, 200))
    alone = vorlix.read_all(frame)
    assert sum(bool(r) for r in alone) == 4, alone
    start = threading.Barrier(8)

    def work(_):
        start.wait()
        return [vorlix.read_all(frame) for _ in range(3)]

    with ThreadPoolExecutor(8) as pool:
        for results in pool.map(work, range(8)):
            assert all(r == alone for r in results)
