# SPDX-License-Identifier: Apache-2.0
# Round trips: zint encodes, the frame is rendered into an array (scale,
# rotation, noise, views, colour), vorlix reads it back, the bytes compare.
import dataclasses

import numpy as np
import pytest
from PIL import Image

import vorlix
from conftest import AZRUNE, DARK, LIGHT, noisy, payload, render, rotate, zint_modules


def expect_read(result, data: bytes, context: str):
    assert result.status is vorlix.Status.READ, f"{context}: expecting {data!r} got {result!r}"
    assert result.bytes == data, f"{context}: expecting {data!r} got {result.bytes!r}"


# seed, payload length, zint options, kind, scale, degrees, noise sigma
ROUND_TRIPS = [
    (1, 8, (), vorlix.Kind.COMPACT, 4, 0, 0),
    (2, 30, (), vorlix.Kind.COMPACT, 5, 90, 6),
    (3, 60, ("--vers=12",), vorlix.Kind.FULL_RANGE, 4, 180, 0),
    (4, 120, (), vorlix.Kind.FULL_RANGE, 3, 270, 8),
    (5, 20, ("--secure=3",), vorlix.Kind.COMPACT, 5, 17, 4),
    (6, 200, (), vorlix.Kind.FULL_RANGE, 3, -33, 0),
]


@pytest.mark.parametrize("seed,length,options,kind,scale,degrees,sigma", ROUND_TRIPS)
def test_round_trip_numpy(seed, length, options, kind, scale, degrees, sigma):
    data = payload(seed, length)
    modules = zint_modules(data, *options)
    frame = render(modules, scale=scale)
    if degrees % 90 == 0:
        frame = np.ascontiguousarray(np.rot90(frame, degrees // 90))
    else:
        frame = rotate(frame, degrees)
    if sigma:
        frame = noisy(frame, sigma, seed)
    context = f"SEED={seed} length={length} options={options} scale={scale} degrees={degrees} sigma={sigma}"
    result = vorlix.read(frame)
    expect_read(result, data, context)
    assert result.kind is kind, context
    assert result.size == modules.shape[0], context
    assert result.data_codewords > 0 and result.check_codewords > 0, context
    assert result.text == data.decode("latin-1"), context
    assert result.identifier == "]z0" and not result.gs1 and result.structured_append is None, context


@pytest.mark.parametrize("k", [0, 1, 2, 3])
@pytest.mark.parametrize("mirror", [False, True])
def test_corners_rotation_and_mirror(k, mirror):
    # The symbol lies at a known place; each quarter turn (numpy's, counter-
    # clockwise) moves its own top-left corner, which stays corners[0].
    modules = zint_modules(b"CORNERS 0123456789")
    n, scale, x0, y0 = modules.shape[0], 5, 200, 140
    frame = render(modules, scale=scale, frame=(480, 640), at=(y0, x0))
    side = n * scale
    pts = np.array([(x0, y0), (x0 + side, y0), (x0 + side, y0 + side), (x0, y0 + side)], dtype=float)
    h, w = frame.shape
    if mirror:
        frame = frame[:, ::-1]
        pts[:, 0] = w - pts[:, 0]
    for _ in range(k):
        frame = np.rot90(frame)
        pts = np.stack([pts[:, 1], w - pts[:, 0]], axis=1)
        h, w = w, h
    result = vorlix.read(np.ascontiguousarray(frame))
    expect_read(result, b"CORNERS 0123456789", f"k={k} mirror={mirror}")
    assert result.mirrored is mirror
    # a mirror image turns the other way round
    assert result.rotation == (k if mirror else (4 - k) % 4)
    assert result.corners is not None
    assert np.abs(np.array(result.corners) - pts).max() <= scale, (result.corners, pts.tolist())


def test_views_read_in_place_and_copied():
    # Every layout of the same pixels reads as the contiguous frame does:
    # padded rows, a window of a larger frame, and layouts the binding
    # converts (columns apart, reversed rows, column-major).
    data = payload(11, 40)
    frame = render(zint_modules(data), scale=4)
    expected = vorlix.read(frame)
    expect_read(expected, data, "contiguous")

    padded = np.zeros((480, 704), dtype=np.uint8)
    padded[:, :640] = frame
    big = np.full((600, 800), LIGHT, dtype=np.uint8)
    big[60:540, 80:720] = frame
    doubled = np.repeat(frame, 2, axis=1)
    upside = np.ascontiguousarray(frame[::-1, ::-1])
    views = {
        "padded rows": padded[:, :640],
        "window": big[60:540, 80:720],
        "every other column": doubled[:, ::2],
        "column-major": np.asfortranarray(frame),
        "reversed twice": upside[::-1, ::-1],
    }
    for name, view in views.items():
        assert np.array_equal(view, frame), name
        assert vorlix.read(view) == expected, name


def test_read_leaves_the_array_as_it_was():
    # read in place, through every pass (light on dark, nothing found,
    # damage): not one byte of the caller's array changes; read-only arrays read
    data = payload(14, 30)
    frame = render(zint_modules(data), scale=4)
    frames = {"dark on light": frame, "light on dark": 255 - frame,
              "noise only": noisy(np.full((480, 640), 128, dtype=np.uint8), 60, 14)}
    for name, image in frames.items():
        image = image.copy()
        image.flags.writeable = False
        before = image.tobytes()
        result = vorlix.read(image)
        assert image.tobytes() == before, name
        if name != "noise only":
            expect_read(result, data, name)


def test_view_of_changed_window_reads_changed_pixels():
    # in place means the window's own bytes: a neighbour's content is not read
    data = payload(12, 24)
    frame = render(zint_modules(data), scale=4, frame=(240, 320))
    big = np.full((240, 960), LIGHT, dtype=np.uint8)
    big[:, 320:640] = frame
    expect_read(vorlix.read(big[:, 320:640]), data, "middle window")
    assert vorlix.read(big[:, :320]).status is vorlix.Status.NOTHING_FOUND
    assert vorlix.read(big[:, 640:]).status is vorlix.Status.NOTHING_FOUND


def test_other_array_libraries():
    # what numpy takes for an array through __array__ or __array_interface__
    data = payload(13, 20)
    frame = render(zint_modules(data), scale=4)

    class Wrapped:
        def __array__(self, dtype=None):
            return frame

    class Interface:
        __array_interface__ = frame.__array_interface__

    for image in (Wrapped(), Interface()):
        expect_read(vorlix.read(image), data, type(image).__name__)


def colourful(frame: np.ndarray) -> np.ndarray:
    # dark modules deep blue, light ones yellow, with a colour gradient
    # across the frame: only the library's weights make it gray as expected
    h, w = frame.shape
    dark = frame < 128
    rgb = np.empty((h, w, 3), dtype=np.uint8)
    rgb[..., 0] = np.where(dark, 10, 250)
    rgb[..., 1] = np.where(dark, 20, 235)
    rgb[..., 2] = np.where(dark, 160, 40)
    rgb[..., 2] = np.clip(rgb[..., 2].astype(int) + (np.arange(w) * 40 // w)[None, :], 0, 255)
    return rgb


def test_colour_orders_read_alike():
    data = payload(21, 50)
    rgb = colourful(render(zint_modules(data), scale=4))
    expected = vorlix.read(rgb)
    expect_read(expected, data, "RGB")
    alpha = np.random.default_rng(21).integers(0, 256, rgb.shape[:2], dtype=np.uint8)[..., None]
    orders = {
        "BGR": rgb[..., ::-1],
        "RGBA": np.concatenate([rgb, alpha], axis=2),
        "BGRA": np.concatenate([rgb[..., ::-1], alpha], axis=2),
        "ARGB": np.concatenate([alpha, rgb], axis=2),
        "ABGR": np.concatenate([alpha, rgb[..., ::-1]], axis=2),
    }
    for channels, array in orders.items():
        assert vorlix.read(array, channels=channels) == expected, channels
    # the default for four channels is RGBA; a window of a colour frame too
    assert vorlix.read(orders["RGBA"]) == expected
    big = np.zeros((520, 700, 3), dtype=np.uint8)
    big[20:500, 30:670] = rgb
    assert vorlix.read(big[20:500, 30:670]) == expected


def two_colours(modules, dark, light, scale=4):
    is_dark = render(modules, scale=scale) < 128
    return np.where(is_dark[..., None], np.array(dark, np.uint8), np.array(light, np.uint8)).astype(np.uint8)


def test_colour_weights_and_order():
    data = payload(23, 40)
    modules = zint_modules(data)
    # red on green: the same gray under BT.601's weights, 39 levels apart
    # under the library's BT.709 ones
    expect_read(vorlix.read(two_colours(modules, (255, 0, 0), (0, 130, 0))), data, "red on green")
    # blue-ish on orange-ish: 48 levels apart in this order, none with red
    # and blue swapped, so a channel taken for another reads nothing
    rgb = two_colours(modules, (0, 100, 255), (255, 100, 168))
    alpha = np.full(rgb.shape[:2] + (1,), 255, dtype=np.uint8)
    right = {"RGB": rgb, "BGR": rgb[..., ::-1], "RGBA": np.concatenate([rgb, alpha], axis=2),
             "BGRA": np.concatenate([rgb[..., ::-1], alpha], axis=2),
             "ARGB": np.concatenate([alpha, rgb], axis=2), "ABGR": np.concatenate([alpha, rgb[..., ::-1]], axis=2)}
    swapped = {"RGB": "BGR", "BGR": "RGB", "RGBA": "BGRA", "BGRA": "RGBA", "ARGB": "ABGR", "ABGR": "ARGB"}
    for channels, array in right.items():
        expect_read(vorlix.read(array, channels=channels), data, channels)
        assert not vorlix.read(array, channels=swapped[channels]), channels


def test_gray_in_three_channels_is_the_gray_frame():
    # equal channels convert to the same gray: the whole result is the same
    frame = noisy(render(zint_modules(payload(22, 33)), scale=3), 10, 22)
    expected = vorlix.read(frame)
    expect_read(expected, payload(22, 33), "gray")
    assert vorlix.read(np.repeat(frame[..., None], 3, axis=2)) == expected
    assert vorlix.read(frame[..., None]) == expected


@pytest.mark.parametrize("mode", ["L", "RGB", "RGBA", "P", "1", "LA"])
def test_pil_images(mode):
    data = payload(31, 45)
    frame = render(zint_modules(data), scale=4)
    image = Image.fromarray(frame).convert(mode)
    expect_read(vorlix.read(image), data, f"PIL mode {mode}")


def test_paths_and_zint_png(tmp_path):
    data = b"PATH ROUND TRIP 2027"
    frame = render(zint_modules(data), scale=4)
    Image.fromarray(frame).save(tmp_path / "frame.png")
    Image.fromarray(colourful(frame)).save(tmp_path / "frame.jpg", quality=90)
    expect_read(vorlix.read(str(tmp_path / "frame.png")), data, "str path")
    expect_read(vorlix.read(tmp_path / "frame.jpg"), data, "pathlib JPEG")
    # zint's own PNG output, in colour
    import subprocess
    from conftest import ZINT
    subprocess.run([ZINT, "-b", "92", "--scale=3", "--whitesp=4", "--vwhitesp=4", "--fg=203020", "--bg=F0F0C0",
                    "-o", str(tmp_path / "zint.png"), "-d", data.decode()], check=True)
    expect_read(vorlix.read(tmp_path / "zint.png"), data, "zint PNG")


def test_content_metadata():
    cases = [
        # options, binary input, data, what the result tells
        (("--eci=26",), False, "Grüße, Ελλάδα".encode(), dict(text="Grüße, Ελλάδα", identifier="]z3",
                                                           eci_segments=((26, 0),))),
        (("--gs1",), False, b"[01]09501101530003[10]ABC1", dict(gs1=True, identifier="]z1")),
        (("--structapp=2,3,TICKET",), True, b"PART TWO", dict(structured_append=(2, 3, "TICKET"))),
        (("--init",), True, b"PROGRAM CODE 12345", dict(reader_init=True)),
        # a one-layer compact symbol as well as a two-layer one
        (("--init",), True, b"PROGRAM", dict(reader_init=True, text_exact=True)),
    ]
    for options, binary, data, fields in cases:
        result = vorlix.read(render(zint_modules(data, *options, binary=binary), scale=4))
        assert result.status is vorlix.Status.READ, (options, result)
        for name, value in fields.items():
            assert getattr(result, name) == value, (options, name, result)
    gs1 = vorlix.read(render(zint_modules(b"[01]09501101530003[10]ABC1", "--gs1", binary=False), scale=4))
    assert gs1.bytes == b"0109501101530003" + b"10ABC1"


@pytest.mark.parametrize("value", [0, 42, 255])
def test_rune(value):
    modules = zint_modules(str(value).encode(), symbology=AZRUNE, binary=False)
    result = vorlix.read(render(modules, scale=6))
    assert result.status is vorlix.Status.READ and result.kind is vorlix.Kind.RUNE, result
    assert result.rune_value == value and result.bytes == b"" and result.identifier == "]zC"
    assert result.size == 11


def test_nothing_and_damage():
    blank = np.full((480, 640), LIGHT, dtype=np.uint8)
    nothing = vorlix.read(blank)
    assert not nothing and nothing.status is vorlix.Status.NOTHING_FOUND
    assert nothing.corners is None and nothing.bytes == b"" and nothing.kind is vorlix.Kind.NONE
    # the outer data layers inverted, beyond correction: the bullseye and
    # mode message still read, so the symbol is seen and its data is not
    modules = zint_modules(payload(41, 60))
    damaged = modules.copy()
    damaged[:5, :] = ~modules[:5, :]
    damaged[-5:, :] = ~modules[-5:, :]
    result = vorlix.read(render(damaged, scale=4))
    assert result.status is vorlix.Status.NOT_READABLE and not result, result
    assert (result.kind, result.size) == (vorlix.Kind.FULL_RANGE, modules.shape[0]), result
    assert result.bytes == b"" and result.text == "" and result.corners is None, result


def test_photo_search():
    # a small symbol well off the centre of a large photograph
    data = payload(51, 30)
    modules = zint_modules(data)
    frame = render(modules, scale=3, frame=(1200, 1600), at=(150, 1250))
    frame = noisy(frame, 3, 51)
    photo = vorlix.read_photo(colourful(frame))
    expect_read(photo, data, "photo")
    assert photo.text == data.decode("latin-1") and not photo.text_exact
    assert vorlix.read_photo(frame) == photo
    # read from an enlarged crop: the message bytes alone, as ISO 8859-1
    assert repr(photo) == f"Result(status=READ, text={photo.text!r}, identifier=']z0', text_exact=False)"
    assert not vorlix.read_photo(np.full((600, 800), LIGHT, dtype=np.uint8))


def test_result_is_frozen_and_readable():
    result = vorlix.read(render(zint_modules(b"HELLO"), scale=4))
    with pytest.raises(dataclasses.FrozenInstanceError):
        result.text = "changed"
    text = repr(result)
    assert text.startswith("Result(status=READ, text='HELLO', kind=COMPACT, size=15, layers=1")
    assert "corners=(" in text
    assert repr(vorlix.read(np.full((8, 8), DARK, dtype=np.uint8))) == "Result(status=NOTHING_FOUND)"
    assert hash(result) == hash(dataclasses.replace(result))


def test_version_is_the_projects():
    import pathlib
    import re
    pyproject = (pathlib.Path(__file__).parents[1] / "pyproject.toml").read_text()
    assert re.search(r'^version = "([^"]+)"', pyproject, re.M).group(1) == vorlix.__version__
