# SPDX-License-Identifier: Apache-2.0
"""Reads Aztec Code symbols from images.

    >>> import vorlix
    >>> result = vorlix.read(frame)          # numpy array, PIL image or path
    >>> if result:                           # status is Status.READ
    ...     print(result.text)

``read`` looks for the symbol nearest the image centre, as a camera frame
holds it; ``read_photo`` searches a whole photograph; ``read_all`` and
``read_all_photo`` return every symbol found. All release the GIL while they
read, so threads read in parallel.
"""

from __future__ import annotations

import dataclasses
import enum
import os
from dataclasses import dataclass
from typing import List, NamedTuple, Optional, Tuple

import numpy

from . import _vorlix

__version__ = _vorlix.version

__all__ = [
    "read",
    "read_photo",
    "read_all",
    "read_all_photo",
    "Result",
    "Status",
    "Kind",
    "Verification",
    "EciSegment",
    "StructuredAppend",
]


class Status(enum.Enum):
    NOTHING_FOUND = "nothing_found"  # no bullseye with a readable mode message
    NOT_READABLE = "not_readable"  # a symbol was seen, its data not read
    READ = "read"


class Kind(enum.Enum):
    NONE = "none"
    COMPACT = "compact"
    FULL_RANGE = "full_range"
    RUNE = "rune"


class Verification(enum.Enum):
    """How sure a decode must be before it is returned.

    STRICT (the default) accepts a decode only where a wrong message passing
    is negligible for the reads the search makes: a symbol with fewer than
    two check codewords never reads, nor one corrected close to its limit.
    STANDARD accepts what the compatible entry points of the C++ and Java
    readers accept (recognize), low-check symbols included."""

    STRICT = "strict"
    STANDARD = "standard"


class EciSegment(NamedTuple):
    """Bytes from ``start`` up to the next segment are in ECI ``eci``'s
    character set; -1 where no designator precedes them (ISO 8859-1)."""

    eci: int
    start: int


class StructuredAppend(NamedTuple):
    index: int  # 1 .. count
    count: int
    id: str  # may be empty


@dataclass(frozen=True)
class Result:
    """What a read tells about one symbol. True when it was read.

    ``bytes`` and ``text`` are the message proper: no structured-append
    header, an FNC1 in first or second position left out, later FNC1s as
    byte 29. ``text`` decodes each ECI segment by its character set;
    ``text_exact`` is False where a set was unknown (those bytes are read as
    ISO 8859-1). ``corners`` are image pixels (x, y), the symbol's own
    top-left corner first, then clockwise; None where the read gives none.
    """

    status: Status
    text: str = ""
    bytes: bytes = b""
    text_exact: bool = True
    kind: Kind = Kind.NONE
    size: int = 0  # modules per side
    layers: int = 0
    data_codewords: int = 0
    check_codewords: int = 0
    corrected_codewords: int = 0
    eci_segments: Tuple[EciSegment, ...] = ()
    identifier: str = ""  # "]z0", "]z1" for GS1, "]zC" for a rune ...
    gs1: bool = False
    structured_append: Optional[StructuredAppend] = None
    reader_init: bool = False
    rune_value: Optional[int] = None  # 0 .. 255 for a rune
    rotation: int = 0  # quarter turns clockwise in which the symbol lies
    mirrored: bool = False
    corners: Optional[Tuple[Tuple[float, float], ...]] = None
    verification: Verification = Verification.STANDARD  # the policy the decode passed
    pass_name: str = ""  # the search pass that read it ("" where none did)

    def __bool__(self) -> bool:
        return self.status is Status.READ

    def __repr__(self) -> str:
        parts = [f"status={self.status.name}"]
        if self.status is not Status.NOTHING_FOUND:
            if self.status is Status.READ:
                parts.append(f"text={self.text!r}")
            if self.kind is not Kind.NONE:
                parts.append(f"kind={self.kind.name}")
                parts.append(f"size={self.size}")
            if self.kind not in (Kind.RUNE, Kind.NONE):
                parts.append(f"layers={self.layers}")
                parts.append(
                    f"codewords={self.data_codewords}+{self.check_codewords}"
                    f" corrected={self.corrected_codewords}"
                )
        if self.identifier:
            parts.append(f"identifier={self.identifier!r}")
        if any(s.eci >= 0 for s in self.eci_segments):
            parts.append("eci=" + ",".join(f"{s.eci}@{s.start}" for s in self.eci_segments))
        if self.gs1:
            parts.append("gs1")
        if self.structured_append:
            sa = self.structured_append
            parts.append(f"part={sa.index}/{sa.count}" + (f" id={sa.id!r}" if sa.id else ""))
        if self.reader_init:
            parts.append("reader_init")
        if self.rune_value is not None:
            parts.append(f"rune_value={self.rune_value}")
        if not self.text_exact:
            parts.append("text_exact=False")
        if self.corners:
            parts.append("corners=" + " ".join(f"({x:.1f},{y:.1f})" for x, y in self.corners))
        return "Result(" + ", ".join(parts) + ")"



_FIELDS = tuple(f.name for f in dataclasses.fields(Result))
_STATUS = (Status.NOTHING_FOUND, Status.NOT_READABLE, Status.READ)
_KIND = (Kind.NONE, Kind.COMPACT, Kind.FULL_RANGE, Kind.RUNE)
_VERIFICATION = (Verification.STRICT, Verification.STANDARD)


def _policy(verification) -> int:
    if not isinstance(verification, Verification):
        raise TypeError(f"vorlix: verification must be a vorlix.Verification, got {type(verification).__name__}")
    return _VERIFICATION.index(verification)


def _result(raw: tuple) -> Result:
    # the extension's tuple is in field order; filled in place of __init__,
    # whose frozen checks cost more than the rest of a small read's wrapping
    r = object.__new__(Result)
    d = r.__dict__
    d.update(zip(_FIELDS, raw))
    d["status"] = _STATUS[raw[0]]
    d["kind"] = _KIND[raw[4]]
    d["verification"] = _VERIFICATION[raw[19]]
    if raw[10]:
        d["eci_segments"] = tuple(EciSegment._make(s) for s in raw[10])
    if raw[13] is not None:
        d["structured_append"] = StructuredAppend._make(raw[13])
    return r


def _pixels(image, channels):
    """The image as a uint8 array the extension reads, and its channel order.

    Arrays pass unchanged (the extension checks them), objects that numpy
    takes as arrays through numpy.asarray. A PIL image, or the
    file a path names, becomes an array: gray images stay gray, every other
    mode goes through RGB, so that colour reads with the library's weights.
    """
    if isinstance(image, numpy.ndarray):
        return image, channels
    if isinstance(image, (str, os.PathLike)):
        from PIL import Image

        with Image.open(image) as opened:
            return _pil_pixels(opened, channels)
    if _is_pil(image):
        return _pil_pixels(image, channels)
    if hasattr(image, "__array__") or hasattr(image, "__array_interface__"):
        return numpy.asarray(image), channels  # another library's array, shared where it can be
    # the extension names what it was given
    return image, channels


def _is_pil(image) -> bool:
    module = type(image).__module__ or ""
    return module.startswith("PIL.") and hasattr(image, "mode") and hasattr(image, "getbands")


def _pil_pixels(image, channels):
    if channels is not None:
        raise ValueError("vorlix: channels= is for arrays; a PIL image says its own mode")
    if image.mode == "L":
        return numpy.asarray(image), None
    if image.mode in ("RGB", "RGBA"):
        return numpy.asarray(image), image.mode
    if image.mode in ("1", "I", "I;16", "F"):
        return numpy.asarray(image.convert("L")), None
    return numpy.asarray(image.convert("RGB")), "RGB"


def read(image, channels: Optional[str] = None, verification: Verification = Verification.STRICT) -> Result:
    """Reads the symbol nearest the centre of a camera frame.

    ``image`` is a 2-D uint8 numpy array (gray, any strides: read in place
    where each row's pixels are adjacent), a 3-D uint8 array of 1, 3 or 4
    channels (``channels`` "RGB", "BGR", "RGBA", "BGRA", "ARGB" or "ABGR";
    default RGB or RGBA), a PIL image, or a path to an image file (opened
    with PIL). Raises TypeError for what is none of these or no uint8 array,
    ValueError for a shape it cannot read (1-D, empty, more than 2^31 - 1
    pixels, channels that do not fit), and what PIL raises for a file.
    ``verification`` STANDARD accepts what the C++ reader's recognize
    accepts; the default, STRICT, refuses decodes that may be wrong.
    """
    policy = _policy(verification)
    pixels, order = _pixels(image, channels)
    return _result(_vorlix.read(pixels, order, policy))


def read_photo(image, channels: Optional[str] = None, verification: Verification = Verification.STRICT) -> Result:
    """Searches a whole photograph (the symbol anywhere, at any scale).

    The same images as ``read``. Where the search reads a symbol from an
    enlarged crop, the result holds the message bytes, ``text`` as ISO 8859-1
    with ``text_exact`` False, and no symbol metadata.
    """
    policy = _policy(verification)
    pixels, order = _pixels(image, channels)
    return _result(_vorlix.read_photo(pixels, order, policy))


def read_all(
    image,
    channels: Optional[str] = None,
    combine_structured_append: bool = False,
    verification: Verification = Verification.STRICT,
) -> List[Result]:
    """Every symbol in a camera frame, each once, nearest the centre first.

    The same images and errors as ``read``. Each result is READ, or
    NOT_READABLE for a symbol seen whose data did not read, with its corners;
    the list is empty when nothing was found. Where ``read`` reads a symbol,
    the list holds the same result. With ``combine_structured_append``, each
    complete structured-append message (every part of one ID and count) is
    one result in place of its first part: bytes and text joined in index
    order, ``structured_append.index`` 0.
    """
    policy = _policy(verification)
    pixels, order = _pixels(image, channels)
    return [_result(raw) for raw in _vorlix.read_all(pixels, order, False, combine_structured_append, policy)]


def read_all_photo(
    image,
    channels: Optional[str] = None,
    combine_structured_append: bool = False,
    verification: Verification = Verification.STRICT,
) -> List[Result]:
    """``read_all`` for a whole photograph: more candidates, and the
    photograph search's start points too."""
    policy = _policy(verification)
    pixels, order = _pixels(image, channels)
    return [_result(raw) for raw in _vorlix.read_all(pixels, order, True, combine_structured_append, policy)]
