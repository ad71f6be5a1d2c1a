# SPDX-License-Identifier: Apache-2.0
"""python3 -m vorlix [--photo] [--standard] FILE...: the scanner's command line.

Writes AZTEC:<text> for each symbol read, nearest the centre first (the
parts of a structured-append message found together as one), after
"FILE: " when there are several files. --photo searches the whole image
(read_all_photo, then read_photo's enlarged crops, whose message bytes are
written as they are). --standard accepts what the compatible C++ entry
points accept in place of the strict default. Exit status: 0 every file read, 4 a file without a readable
symbol, 1 bad usage or a file that cannot be opened or decoded (which
outranks 4).
"""

from __future__ import annotations

import io
import sys

EXIT_READ = 0
EXIT_BAD_INPUT = 1
EXIT_NOT_READ = 4

USAGE = """usage: python3 -m vorlix [--photo] [--standard] FILE...
  FILE        an image PIL can open (PNG, JPEG, WebP, BMP, PGM/PPM...); '-'
              reads standard input
  --photo     search the whole image instead of the frame centre
  --standard  accept what the compatible C++ reader accepts, symbols with
              few check codewords included (strict by default)
"""


def main(argv=None) -> int:
    import vorlix

    args = sys.argv[1:] if argv is None else argv
    photo = False
    verification = vorlix.Verification.STRICT
    files = []
    options_ended = False
    for a in args:
        if not options_ended and a == "--":
            options_ended = True
        elif not options_ended and a == "--photo":
            photo = True
        elif not options_ended and a == "--standard":
            verification = vorlix.Verification.STANDARD
        elif not options_ended and a in ("-h", "--help"):
            sys.stdout.write(USAGE)
            return EXIT_READ
        elif not options_ended and len(a) > 1 and a.startswith("-"):
            sys.stderr.write(f"vorlix: unknown option {a}\n{USAGE}")
            return EXIT_BAD_INPUT
        else:
            files.append(a)
    if not files:
        sys.stderr.write(USAGE)
        return EXIT_BAD_INPUT

    from PIL import Image, UnidentifiedImageError

    out = sys.stdout.buffer
    unreadable = undecoded = False
    for name in files:
        try:
            source = io.BytesIO(sys.stdin.buffer.read()) if name == "-" else name
            with Image.open(source) as image:
                pixels, channels = vorlix._pixels(image, None)  # decoded once for every search
            lines = _messages(vorlix, pixels, channels, photo, verification)
        except (OSError, UnidentifiedImageError, ValueError, SyntaxError, MemoryError,
                Image.DecompressionBombError) as e:  # PIL raises each for some damaged file
            reason = e.strerror if isinstance(e, OSError) and e.strerror else str(e)
            sys.stderr.write(f"vorlix: {name}: {reason}\n")
            unreadable = True
            continue
        if isinstance(lines, str):
            sys.stderr.write(f"vorlix: {name}: {lines}\n")
            undecoded = True
            continue
        prefix = f"{name}: ".encode("utf-8", "surrogateescape") if len(files) > 1 else b""
        for message in lines:
            out.write(prefix + b"AZTEC:" + message + b"\n")
    out.flush()
    if unreadable:
        return EXIT_BAD_INPUT
    return EXIT_NOT_READ if undecoded else EXIT_READ


def _messages(vorlix, pixels, channels, photo, verification):
    """The messages of every symbol read, in UTF-8, nearest the centre
    first; or the reason why there is none."""
    # parts of one structured-append message found together are one message
    results = (vorlix.read_all_photo if photo else vorlix.read_all)(pixels, channels, True, verification)
    messages = [r.text.encode("utf-8") for r in results if r]
    if not messages and photo:
        # the photograph search's enlarged crops read what the candidates
        # did not; it decodes no character set: its bytes as they are
        single = vorlix.read_photo(pixels, channels, verification)
        if single:
            return [single.bytes]
        results.append(single)
    if messages:
        return messages
    if any(r.status is vorlix.Status.NOT_READABLE for r in results):
        return "symbol found, data not readable"
    return "no readable symbol"


if __name__ == "__main__":
    sys.exit(main())
