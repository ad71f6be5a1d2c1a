# SPDX-License-Identifier: Apache-2.0
# python3 -m vorlix: the scanner's output and exit codes.
import subprocess
import sys

import numpy as np
from PIL import Image

from conftest import render, zint_modules


def run(*args, stdin=b""):
    return subprocess.run([sys.executable, "-m", "vorlix", *map(str, args)], input=stdin, capture_output=True)


def test_command_line(tmp_path):
    one, two = tmp_path / "one.png", tmp_path / "two.png"
    Image.fromarray(render(zint_modules("Grüße 1".encode(), "--eci=26", binary=False), scale=4)).save(one)
    Image.fromarray(render(zint_modules(b"SECOND"), scale=4)).save(two)
    blank = tmp_path / "blank.png"
    Image.fromarray(np.full((100, 100), 200, dtype=np.uint8)).save(blank)
    text = tmp_path / "text.png"
    text.write_text("no image")

    r = run(one)
    assert (r.returncode, r.stdout) == (0, "AZTEC:Grüße 1\n".encode())
    # every symbol of a file, nearest the centre first
    several = tmp_path / "several.png"
    frame = np.full((400, 900), 220, dtype=np.uint8)
    frame[:, 350:750] = render(zint_modules(b"NEAR"), scale=4, frame=(400, 400))
    frame[:, :300] = render(zint_modules(b"FAR"), scale=4, frame=(400, 300))
    Image.fromarray(frame).save(several)
    r = run(several)
    assert (r.returncode, r.stdout) == (0, b"AZTEC:NEAR\nAZTEC:FAR\n")
    # the parts of one message, found together, are one line
    parts = tmp_path / "parts.png"
    frame = np.full((400, 800), 220, dtype=np.uint8)
    frame[:, :400] = render(zint_modules(b"LEFT+", "--structapp=1,2,ID9"), scale=4, frame=(400, 400))
    frame[:, 400:] = render(zint_modules(b"RIGHT", "--structapp=2,2,ID9"), scale=4, frame=(400, 400))
    Image.fromarray(frame).save(parts)
    r = run(parts)
    assert (r.returncode, r.stdout) == (0, b"AZTEC:LEFT+RIGHT\n")
    r = run(one, two)
    assert (r.returncode, r.stdout) == (0, f"{one}: AZTEC:Grüße 1\n{two}: AZTEC:SECOND\n".encode())
    r = run("-", stdin=two.read_bytes())
    assert (r.returncode, r.stdout) == (0, b"AZTEC:SECOND\n")
    r = run(blank, two)
    assert (r.returncode, r.stdout) == (4, f"{two}: AZTEC:SECOND\n".encode())
    assert b"no readable symbol" in r.stderr
    # a file that cannot be decoded outranks one without a symbol
    for args in [(text,), (blank, text), (tmp_path / "missing.png",)]:
        r = run(*args)
        assert r.returncode == 1, (args, r.stderr)
        assert f"vorlix: {args[-1]}: ".encode() in r.stderr
    for args in [(), ("--frobnicate", one)]:
        r = run(*args)
        assert r.returncode == 1 and b"usage: python3 -m vorlix" in r.stderr
    # the photograph search's bytes as they are: here UTF-8 under ECI 26
    big = tmp_path / "big.png"
    Image.fromarray(render(zint_modules("Grüße 1".encode(), "--eci=26", binary=False), scale=3,
                           frame=(900, 1200), at=(100, 900))).save(big)
    r = run("--photo", big, blank)
    assert (r.returncode, r.stdout) == (4, f"{big}: AZTEC:Grüße 1\n".encode())
    assert run("--help").returncode == 0
