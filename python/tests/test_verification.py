# SPDX-License-Identifier: Apache-2.0
# Strict verification by default, standard on request: a clean symbol with
# three check codewords (too few for strict to trust) reads only under
# standard; a symbol at zint's default level reads under both and says which.
import functools
import subprocess
import sys

import numpy as np
import pytest
from PIL import Image

import vorlix
from conftest import render, zint_modules


@functools.lru_cache(maxsize=None)
def low_check_symbol():
    """A compact 2-layer symbol whose payload leaves 3 check codewords."""
    for n in range(10, 90):
        data = bytes(ord("A") + (7 * i) % 26 for i in range(n))
        try:
            modules = zint_modules(data, "--vers=2", binary=False)
        except subprocess.CalledProcessError:
            break  # no longer fits
        result = vorlix.read(render(modules, scale=4), verification=vorlix.Verification.STANDARD)
        if result and result.check_codewords == 3:
            return data, modules
    pytest.fail("zint made no compact 2-layer symbol with 3 check codewords")


def test_low_check_symbol_reads_only_under_standard():
    data, modules = low_check_symbol()
    frame = render(modules, scale=4)
    for photo in (False, True):
        one = vorlix.read_photo if photo else vorlix.read
        every = vorlix.read_all_photo if photo else vorlix.read_all
        strict = one(frame)
        assert strict.status is not vorlix.Status.READ, (photo, strict)
        assert not any(every(frame)), photo
        standard = one(frame, verification=vorlix.Verification.STANDARD)
        assert standard and standard.bytes == data, (photo, standard)
        assert standard.verification is vorlix.Verification.STANDARD
        first = every(frame, verification=vorlix.Verification.STANDARD)[0]
        assert first and first.bytes == data, (photo, first)


def test_default_level_symbol_reads_strictly_and_says_so():
    data = b"VERIFIED 0123456789"
    frame = render(zint_modules(data), scale=4)
    strict = vorlix.read(frame)
    assert strict and strict.bytes == data
    assert strict.verification is vorlix.Verification.STRICT
    assert strict.pass_name
    standard = vorlix.read(frame, verification=vorlix.Verification.STANDARD)
    assert standard.bytes == data and standard.verification is vorlix.Verification.STANDARD
    assert [r.verification for r in vorlix.read_all(frame)] == [vorlix.Verification.STRICT]


@pytest.mark.parametrize("bad", ["standard", 1, None])
def test_verification_must_be_the_enum(bad):
    frame = np.full((40, 40), 255, dtype=np.uint8)
    for call in (vorlix.read, vorlix.read_photo, vorlix.read_all, vorlix.read_all_photo):
        with pytest.raises(TypeError, match="vorlix.Verification"):
            call(frame, verification=bad)


def test_command_line_standard_option(tmp_path):
    data, modules = low_check_symbol()
    path = tmp_path / "low.png"
    Image.fromarray(render(modules, scale=4)).save(path)

    def run(*args):
        return subprocess.run([sys.executable, "-m", "vorlix", *args, str(path)], capture_output=True)

    strict = run()
    assert strict.returncode == 4 and strict.stdout == b""
    standard = run("--standard")
    assert standard.returncode == 0 and standard.stdout == b"AZTEC:" + data + b"\n"
