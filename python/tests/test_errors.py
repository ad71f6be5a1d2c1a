# SPDX-License-Identifier: Apache-2.0
# Input the reader cannot take: a Python exception with the reason, never a
# crash or a read outside the array.
import numpy as np
import pytest
from numpy.lib.stride_tricks import as_strided
from PIL import Image, UnidentifiedImageError

import vorlix

READERS = [vorlix.read, vorlix.read_photo, vorlix.read_all, vorlix.read_all_photo]


def huge(shape):
    # a view of one byte that claims many: only its sizes may be looked at
    return as_strided(np.zeros(1, dtype=np.uint8), shape=shape, strides=(0,) * len(shape))


BAD = [
    # image, channels, exception, words of its text
    (np.zeros((20, 20), dtype=np.float64), None, TypeError, "expected a uint8 array, got float64"),
    (np.zeros((20, 20), dtype=np.int16), None, TypeError, "expected a uint8 array, got int16"),
    (np.zeros((20, 20), dtype=bool), None, TypeError, "expected a uint8 array, got bool"),
    (np.zeros((20, 20), dtype=np.int8), None, TypeError, "expected a uint8 array, got int8"),
    ([[0, 255], [255, 0]], None, TypeError, "expected a numpy array, got list"),
    (None, None, TypeError, "expected a numpy array, got NoneType"),
    (b"\x00" * 400, None, TypeError, "expected a numpy array, got bytes"),
    (np.zeros(400, dtype=np.uint8), None, ValueError, "2-D gray or 3-D colour array, got shape (400,)"),
    (np.zeros((2, 10, 10, 3), dtype=np.uint8), None, ValueError, "got shape (2, 10, 10, 3)"),
    (np.zeros((), dtype=np.uint8), None, ValueError, "got shape ()"),
    (np.zeros((0, 10), dtype=np.uint8), None, ValueError, "empty image of shape (0, 10)"),
    (np.zeros((10, 0, 3), dtype=np.uint8), None, ValueError, "empty image of shape (10, 0, 3)"),
    (np.zeros((10, 10, 2), dtype=np.uint8), None, ValueError, "needs 1, 3 or 4 channels"),
    (np.zeros((10, 10, 3), dtype=np.uint8), "RGBA", ValueError, "channels 'RGBA' needs 4 channels"),
    (np.zeros((10, 10, 4), dtype=np.uint8), "BGR", ValueError, "channels 'BGR' needs 3 channels"),
    (np.zeros((10, 10, 3), dtype=np.uint8), "XYZ", ValueError, "channels must be one of"),
    (np.zeros((10, 10), dtype=np.uint8), "RGB", ValueError, "a 2-D array is gray"),
    (huge((1, 2**31)), None, ValueError, "2147483648 x 1 has more than 2^31 - 1 pixels"),
    (huge((2**31, 1)), None, ValueError, "has more than 2^31 - 1 pixels"),
    (huge((46341, 46341)), None, ValueError, "46341 x 46341 has more than 2^31 - 1 pixels"),
    (huge((2**30, 2**30, 3)), None, ValueError, "has more than 2^31 - 1 pixels"),
]


@pytest.mark.parametrize("reader", READERS, ids=lambda f: f.__name__)
@pytest.mark.parametrize("image,channels,error,words", BAD, ids=lambda v: None)
def test_bad_input_raises(reader, image, channels, error, words):
    with pytest.raises(error) as raised:
        reader(image, channels=channels)
    assert words in str(raised.value)


def test_channels_name_must_be_a_string():
    with pytest.raises(TypeError):
        vorlix.read(np.zeros((10, 10, 3), dtype=np.uint8), channels=3)


def test_bad_files_and_pil(tmp_path):
    with pytest.raises(FileNotFoundError):
        vorlix.read(tmp_path / "missing.png")
    (tmp_path / "notes.png").write_text("not an image\n")
    with pytest.raises(UnidentifiedImageError):
        vorlix.read(str(tmp_path / "notes.png"))
    # a truncated PNG: PIL raises while decoding, and so does read
    Image.fromarray(np.zeros((64, 64), dtype=np.uint8) + 200).save(tmp_path / "whole.png")
    (tmp_path / "cut.png").write_bytes((tmp_path / "whole.png").read_bytes()[:60])
    with pytest.raises(OSError):
        vorlix.read(tmp_path / "cut.png")
    with pytest.raises(ValueError, match="PIL image says its own mode"):
        vorlix.read(Image.new("RGB", (10, 10)), channels="BGR")


def test_odd_but_valid_shapes_read_nothing():
    # one pixel, one row, one column, a broadcast frame: nothing, no fault
    cases = [np.zeros((1, 1), dtype=np.uint8), np.full((1, 5000), 7, dtype=np.uint8),
             np.full((5000, 1), 200, dtype=np.uint8), np.zeros((1, 1, 4), dtype=np.uint8),
             as_strided(np.arange(640, dtype=np.uint8), shape=(480, 640), strides=(0, 1))]
    for reader in READERS:
        for image in cases:
            result = reader(image)
            if isinstance(result, list):
                assert result == [], (reader.__name__, image.shape)
            else:
                assert result.status is vorlix.Status.NOTHING_FOUND, (reader.__name__, image.shape)
