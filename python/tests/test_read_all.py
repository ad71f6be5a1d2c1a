# SPDX-License-Identifier: Apache-2.0
# Several symbols in one image: zint encodes each, all are placed in one
# frame, read_all reads every one back where it was put.
import numpy as np

import vorlix
from conftest import LIGHT, noisy, payload, zint_modules


def place(frame, modules, scale, x, y, dark=30):
    symbol = np.where(np.kron(modules, np.ones((scale, scale), dtype=bool)), dark, LIGHT).astype(np.uint8)
    frame[y:y + symbol.shape[0], x:x + symbol.shape[1]] = symbol
    side = symbol.shape[0]
    return np.array([(x, y), (x + side, y), (x + side, y + side), (x, y + side)], dtype=float)


def middle(corners):
    return np.asarray(corners).mean(axis=0)


def test_every_symbol_where_it_was_put():
    frame = np.full((720, 1280), LIGHT, dtype=np.uint8)
    spots = [(100, 80), (900, 90), (150, 450), (860, 420)]
    placed = {}
    for i, (x, y) in enumerate(spots):
        data = payload(200 + i, 12 + 10 * i)
        placed[data] = place(frame, zint_modules(data), 4, x, y)
    frame = noisy(frame, 4, 200)
    results = vorlix.read_all(frame)
    assert [r.status for r in results] == [vorlix.Status.READ] * 4, results
    assert {r.bytes for r in results} == set(placed), results
    for r in results:
        assert r.corners is not None, r
        # the same corner first: the symbols lie as zint draws them
        assert np.abs(np.array(r.corners) - placed[r.bytes]).max() <= 4, (r, placed[r.bytes])
    centre = np.array([640, 360])
    distances = [np.hypot(*(middle(r.corners) - centre)) for r in results]
    assert distances == sorted(distances), distances
    # what read() reads is among them, the same result
    assert vorlix.read(frame) in results


def test_structured_append_parts_joined():
    frame = np.full((600, 900), LIGHT, dtype=np.uint8)
    parts = [b"FIRST PART / ", b"SECOND PART / ", b"THIRD PART"]
    for i, (part, x) in enumerate(zip(parts, (60, 340, 620))):
        place(frame, zint_modules(part, f"--structapp={i + 1},3,MSG7"), 4, x, 220)
    separate = vorlix.read_all(frame)
    assert sorted((r.structured_append, r.bytes) for r in separate) == [
        (vorlix.StructuredAppend(i + 1, 3, "MSG7"), part) for i, part in enumerate(parts)]
    joined = vorlix.read_all(frame, combine_structured_append=True)
    assert len(joined) == 1, joined
    assert joined[0].bytes == b"".join(parts) and joined[0].text == b"".join(parts).decode()
    assert joined[0].structured_append == (0, 3, "MSG7")
    # one part missing: the other two stay as they are
    frame[:, 600:] = LIGHT
    partial = vorlix.read_all(frame, combine_structured_append=True)
    assert sorted(r.bytes for r in partial) == parts[:2], partial


def test_nothing_and_unreadable():
    assert vorlix.read_all(np.full((480, 640), LIGHT, dtype=np.uint8)) == []
    assert vorlix.read_all_photo(np.full((480, 640), LIGHT, dtype=np.uint8)) == []
    # one symbol whose outer layers are inverted beside one that reads: the
    # first is seen, not read, and is listed with its corners
    frame = np.full((480, 960), LIGHT, dtype=np.uint8)
    modules = zint_modules(payload(210, 60))
    damaged = modules.copy()
    damaged[:5, :] = ~modules[:5, :]
    damaged[-5:, :] = ~modules[-5:, :]
    place(frame, damaged, 4, 100, 150)
    place(frame, zint_modules(b"THE GOOD ONE"), 4, 600, 150)
    results = vorlix.read_all(frame)
    assert sorted(r.status.name for r in results) == ["NOT_READABLE", "READ"], results
    good = next(r for r in results if r)
    assert good.bytes == b"THE GOOD ONE"
    seen = next(r for r in results if not r)
    assert seen.bytes == b"" and seen.corners is not None and seen.size == modules.shape[0]


def test_photograph_of_several_symbols():
    frame = np.full((1500, 2000), LIGHT, dtype=np.uint8)
    datas = [payload(220, 25), payload(221, 40)]
    place(frame, zint_modules(datas[0]), 3, 150, 120)
    place(frame, zint_modules(datas[1]), 3, 1700, 1250)
    frame = noisy(frame, 3, 220)
    rgb = np.repeat(frame[..., None], 3, axis=2)
    results = vorlix.read_all_photo(rgb)
    assert sorted(r.bytes for r in results if r) == sorted(datas), results
    assert vorlix.read_all_photo(frame) == results
