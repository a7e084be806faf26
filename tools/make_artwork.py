#!/usr/bin/env python3
"""Draws Tessaline's artwork and writes it as Windows resource files.

    make_artwork.py [--out DIR] [--preview DIR]

Writes tessaline.ico (32x32 and 16x16, 16 colours), clipboard.bmp and
showclass.bmp (23x22, 16 colours) to DIR (default: platform/win32/resources).
With --preview, also writes each image as an enlarged PNG for viewing.
Standard library only: the BMP, ICO and PNG bytes are written here.
"""

import argparse
import pathlib
import struct
import zlib

# The 16-colour Windows palette, in its usual order, so that the grey, white
# and dark grey of the button face are the system's own.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]

# One letter per palette entry for the drawings below; lower case is the dark
# variant of a colour. A space is "leave as it is" (transparent in the icon).
INK = {
    'K': 0, 'r': 1, 'g': 2, 'y': 3, 'b': 4, 'm': 5, 'c': 6, '.': 7,
    'D': 8, 'R': 9, 'G': 10, 'Y': 11, 'B': 12, 'M': 13, 'C': 14, 'W': 15,
}
FACE, WHITE, SHADOW, BLACK = 7, 15, 8, 0

BUTTON_SIZE = (23, 22)


def blank(width, height, fill):
    return [[fill] * width for _ in range(height)]


def stamp(image, left, top, drawing):
    """Paints a drawing given as text rows onto image; spaces leave pixels alone."""
    for dy, row in enumerate(drawing):
        for dx, letter in enumerate(row):
            if letter != ' ':
                image[top + dy][left + dx] = INK[letter]


def centred_stamp(image, drawing):
    """Stamps drawing centred on the face inside the button's edges."""
    face_width, face_height = len(image[0]) - 3, len(image) - 3
    width, height = max(len(row) for row in drawing), len(drawing)
    stamp(image, 1 + (face_width - width + 1) // 2, 1 + (face_height - height + 1) // 2, drawing)


def button_face():
    """A raised button: white top and left edge, black bottom and right edge
    with a dark grey line inside it, grey face."""
    width, height = BUTTON_SIZE
    image = blank(width, height, FACE)
    for x in range(width):
        image[0][x] = WHITE
        image[height - 2][x] = SHADOW
        image[height - 1][x] = BLACK
    for y in range(height - 1):
        image[y][0] = WHITE
        image[y][width - 2] = SHADOW
        image[y][width - 1] = BLACK
    image[height - 2][0] = WHITE
    image[0][width - 2] = WHITE
    image[height - 1][0] = BLACK
    image[0][width - 1] = BLACK
    image[height - 2][width - 1] = BLACK
    image[height - 1][width - 2] = BLACK
    return image


PAGE = [
    "KKKKKK   ",
    "KWWWWKK  ",
    "KWWWWKWK ",
    "KWDDWKKKK",
    "KWWWWWWWK",
    "KWDDDDDWK",
    "KWWWWWWWK",
    "KWDDDDDWK",
    "KWWWWWWWK",
    "KWDDDDDWK",
    "KWWWWWWWK",
    "KKKKKKKKK",
]


def clipboard_picture():
    """Two overlapping pages: the copy symbol."""
    image = button_face()
    symbol = [" " * 13 for _ in range(16)]
    canvas = [list(row) for row in symbol]
    for top, left in ((0, 0), (4, 4)):
        for dy, row in enumerate(PAGE):
            for dx, letter in enumerate(row):
                if letter != ' ':
                    canvas[top + dy][left + dx] = letter
    centred_stamp(image, ["".join(row) for row in canvas])
    return image


ARROW = [
    "bb            ",
    "bb            ",
    "bb            ",
    "bb            ",
    "bb            ",
    "bb       b    ",
    "bb       bb   ",
    "bb       bbb  ",
    "bb       bbbb ",
    "bbbbbbbbbbbbbb",
    " bbbbbbbbbbbbb",
    "         bbbb ",
    "         bbb  ",
    "         bb   ",
    "         b    ",
]


def showclass_picture():
    """A bent arrow: down, then right to its head."""
    image = button_face()
    centred_stamp(image, ARROW)
    return image


def block(image, left, top, width, height, light, dark, lit=True):
    """A coloured block with a black outline and a dark lower right edge; lit
    blocks also get a white upper left edge (too heavy at 16x16)."""
    for y in range(top, top + height):
        for x in range(left, left + width):
            edge = y in (top, top + height - 1) or x in (left, left + width - 1)
            if edge:
                image[y][x] = BLACK
            elif lit and (y == top + 1 or x == left + 1):
                image[y][x] = WHITE
            elif y == top + height - 2 or x == left + width - 2:
                image[y][x] = dark
            else:
                image[y][x] = light


def line(image, x0, y0, x1, y1):
    for y in range(min(y0, y1), max(y0, y1) + 1):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            image[y][x] = BLACK


BLUE, RED, GREEN, YELLOW = (INK['B'], INK['b']), (INK['R'], INK['r']), (INK['G'], INK['g']), (INK['Y'], INK['y'])


def icon_32():
    """A head block joined by lines to three others, like a small class tree."""
    image = blank(32, 32, None)
    line(image, 5, 9, 6, 26)
    line(image, 7, 14, 17, 15)
    line(image, 7, 25, 17, 26)
    line(image, 12, 4, 19, 5)
    block(image, 0, 0, 13, 10, *BLUE)
    block(image, 20, 0, 11, 9, *YELLOW)
    block(image, 17, 10, 14, 10, *RED)
    block(image, 17, 21, 14, 10, *GREEN)
    return image


def icon_16():
    image = blank(16, 16, None)
    line(image, 3, 5, 3, 13)
    line(image, 4, 8, 8, 8)
    line(image, 4, 13, 8, 13)
    line(image, 6, 2, 10, 2)
    block(image, 0, 0, 7, 5, *BLUE, lit=False)
    block(image, 10, 0, 6, 5, *YELLOW, lit=False)
    block(image, 8, 6, 8, 5, *RED, lit=False)
    block(image, 8, 11, 8, 5, *GREEN, lit=False)
    return image


def palette_bytes():
    return b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)


def packed_rows(image, bits, value):
    """Bottom-up rows packed at bits per pixel, each padded to four bytes."""
    rows = []
    for row in reversed(image):
        packed = bytearray()
        per_byte = 8 // bits
        for start in range(0, len(row), per_byte):
            byte = 0
            for i in range(per_byte):
                pixel = value(row[start + i]) if start + i < len(row) else 0
                byte |= pixel << (8 - bits * (i + 1))
            packed.append(byte)
        packed.extend(b"\0" * (-len(packed) % 4))
        rows.append(bytes(packed))
    return b"".join(rows)


def info_header(width, height, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, image_size, 2835, 2835, 16, 0)


def bmp_bytes(image):
    pixels = packed_rows(image, 4, lambda p: p)
    header_size = 14 + 40 + 16 * 4
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
    return file_header + info_header(len(image[0]), len(image), len(pixels)) + palette_bytes() + pixels


def ico_bytes(images):
    """An icon file holding each image at 4 bits per pixel; None pixels are transparent."""
    bodies = []
    for image in images:
        colours = packed_rows(image, 4, lambda p: BLACK if p is None else p)
        mask = packed_rows(image, 1, lambda p: 1 if p is None else 0)
        header = info_header(len(image[0]), 2 * len(image), len(colours) + len(mask))
        bodies.append(header + palette_bytes() + colours + mask)
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    for image, body in zip(images, bodies):
        directory += struct.pack("<BBBBHHII", len(image[0]), len(image), 16, 0, 1, 4, len(body), offset)
        offset += len(body)
    return directory + b"".join(bodies)


def png_bytes(image, scale):
    """An enlarged RGB PNG of image for viewing; transparent pixels show as magenta."""
    raw = bytearray()
    for row in image:
        line_bytes = bytearray()
        for pixel in row:
            colour = (0xFF, 0x00, 0xFF) if pixel is None else PALETTE[pixel]
            line_bytes.extend(bytes(colour) * scale)
        for _ in range(scale):
            raw.append(0)
            raw.extend(line_bytes)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", len(image[0]) * scale, len(image) * scale, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))


def main():
    default_out = pathlib.Path(__file__).resolve().parent.parent / "platform" / "win32" / "resources"
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=default_out)
    parser.add_argument("--preview", type=pathlib.Path)
    args = parser.parse_args()

    icons = [icon_32(), icon_16()]
    pictures = {"clipboard": clipboard_picture(), "showclass": showclass_picture()}
    args.out.mkdir(parents=True, exist_ok=True)
    (args.out / "tessaline.ico").write_bytes(ico_bytes(icons))
    for name, image in pictures.items():
        (args.out / f"{name}.bmp").write_bytes(bmp_bytes(image))

    if args.preview:
        args.preview.mkdir(parents=True, exist_ok=True)
        previews = {"icon32": icons[0], "icon16": icons[1], **pictures}
        for name, image in previews.items():
            (args.preview / f"{name}.png").write_bytes(png_bytes(image, 12))


if __name__ == "__main__":
    main()
