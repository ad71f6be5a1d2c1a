# SPDX-License-Identifier: Apache-2.0
"""Per-call cost of vorlix.read over the C++ read on 640 x 480 frames.

    PYTHONPATH=build/plain/python /usr/bin/python3 python/bench/bench_overhead.py

The C++ figure is read() timed in a loop inside the extension (the same
frame conversion, no Python); the Python figure is vorlix.read timed from
Python, the Result built. Each is the best of several rounds, run in turn,
so that a busy machine slows both alike. Then reads on 1 and 8 threads,
for what releasing the GIL gives. Reports; never fails.
"""
import os
import sys
import time
from concurrent.futures import ThreadPoolExecutor

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests"))
import vorlix  # noqa: E402
from conftest import LIGHT, noisy, payload, render, zint_modules  # noqa: E402

ROUNDS = 7


def best_python(image, calls, **kw):
    best = float("inf")
    for _ in range(ROUNDS):
        start = time.perf_counter()
        for _ in range(calls):
            vorlix.read(image, **kw)
        best = min(best, (time.perf_counter() - start) / calls)
    return best


def best_cpp(image, calls, channels=None):
    return min(vorlix._vorlix._time_read(image, channels, calls) for _ in range(ROUNDS))


def main():
    compact = noisy(render(zint_modules(payload(1, 20)), scale=5), 4, 1)
    full = noisy(render(zint_modules(payload(2, 300)), scale=3), 4, 2)
    empty = noisy(np.full((480, 640), LIGHT, dtype=np.uint8), 4, 3)
    padded = np.zeros((480, 768), dtype=np.uint8)
    padded[:, :640] = compact
    cases = [
        ("compact symbol", compact, {}),
        ("full-range symbol", full, {}),
        ("no symbol", empty, {}),
        ("padded rows (in place)", padded[:, :640], {}),
        ("every other column (copied)", np.repeat(compact, 2, axis=1)[:, ::2], {}),
        ("RGB", np.repeat(compact[..., None], 3, axis=2), {"channels": "RGB"}),
    ]
    print(f"{'640 x 480':32} {'C++ ms':>9} {'Python ms':>10} {'overhead':>9}")
    for name, image, kw in cases:
        calls = 20
        cpp = py = float("inf")
        for _ in range(2):  # C++ and Python in turn
            cpp = min(cpp, best_cpp(image, calls, kw.get("channels")))
            py = min(py, best_python(image, calls, **kw))
        print(f"{name:32} {cpp * 1e3:9.3f} {py * 1e3:10.3f} {100 * (py - cpp) / cpp:8.2f}%"
              f"  ({(py - cpp) * 1e6:.1f} us)")

    # throughput on threads, vorlix.read beside the C++ loop on the same
    # threads: where both stop growing, the limit is not the GIL
    frames = [noisy(render(zint_modules(payload(10 + i, 40)), scale=4), 4, i) for i in range(8)]
    per_thread = 100
    for threads in (1, 2, 4, 8):
        with ThreadPoolExecutor(threads) as pool:
            start = time.perf_counter()
            list(pool.map(lambda t: [vorlix.read(frames[t % 8]) for _ in range(per_thread)], range(threads)))
            py = threads * per_thread / (time.perf_counter() - start)
            start = time.perf_counter()
            list(pool.map(lambda t: vorlix._vorlix._time_read(frames[t % 8], None, per_thread), range(threads)))
            cpp = threads * per_thread / (time.perf_counter() - start)
        print(f"{threads} thread(s): vorlix.read {py:7.0f} reads/s, C++ {cpp:7.0f} reads/s")
    print(f"({os.cpu_count()} cores; the machine may be shared)")


if __name__ == "__main__":
    main()
