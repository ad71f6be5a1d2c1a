# SPDX-License-Identifier: Apache-2.0
# Symbols from the zint encoder (its --dump module matrix) rendered into
# frames: scale, quiet zone, placement, rotation, noise.
import shutil
import subprocess

import numpy as np
import pytest
from PIL import Image

ZINT = shutil.which("zint")
AZTEC = 92
AZRUNE = 128
DARK = 30
LIGHT = 220


def zint_modules(data: bytes, *options: str, symbology: int = AZTEC, binary: bool = True) -> np.ndarray:
    """The symbol's modules, True for dark, row by row as zint draws it."""
    if ZINT is None:
        pytest.skip("zint (Debian package zint) is not installed")
    text = "".join(f"\\x{b:02X}" for b in data) if binary else data.decode("utf-8")
    args = [ZINT, "-b", str(symbology), "--dump", *options]
    args += ["--esc", "--binary", "-d", text] if binary else ["-d", text]
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    rows = [line.replace(" ", "") for line in out.splitlines() if line.strip()]
    n = len(rows)
    bits = [[(int(h, 16) >> (3 - k)) & 1 for h in row for k in range(4)][:n] for row in rows]
    return np.array(bits, dtype=bool)


def render(modules: np.ndarray, scale: int = 4, frame=(480, 640), at=None, dark: int = DARK,
           light: int = LIGHT) -> np.ndarray:
    """A gray frame with the symbol at `at` (its top-left pixel; centred by
    default), `scale` pixels per module."""
    symbol = np.where(np.kron(modules, np.ones((scale, scale), dtype=bool)), dark, light).astype(np.uint8)
    h, w = frame
    out = np.full((h, w), light, dtype=np.uint8)
    y, x = at if at is not None else ((h - symbol.shape[0]) // 2, (w - symbol.shape[1]) // 2)
    out[y:y + symbol.shape[0], x:x + symbol.shape[1]] = symbol
    return out


def rotate(frame: np.ndarray, degrees: float) -> np.ndarray:
    image = Image.fromarray(frame).rotate(degrees, resample=Image.BILINEAR, fillcolor=LIGHT)
    return np.asarray(image)


def noisy(frame: np.ndarray, sigma: float, seed: int) -> np.ndarray:
    rng = np.random.default_rng(seed)
    return np.clip(frame + rng.normal(0.0, sigma, frame.shape), 0, 255).astype(np.uint8)


def payload(seed: int, length: int) -> bytes:
    return np.random.default_rng(seed).integers(0, 256, length, dtype=np.uint8).tobytes()
