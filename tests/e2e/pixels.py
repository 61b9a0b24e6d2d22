#!/usr/bin/env python3
"""What a screenshot shows in a rectangle, read from a PPM picture (P6, as
ImageMagick writes it with `convert FILE ppm:-`).

  pixels.py highlight FILE          "X Y W H": the box of the selection
                                    highlight's pixels (blue, as lists draw it)
  pixels.py white-below FILE X Y    the first row at or below Y where column X
                                    is no longer the white of a list's face
  pixels.py darkest FILE X Y W H    the darkest grey level (0-255) in the box:
                                    a text's ink, if the box holds text
  pixels.py text-on-highlight FILE X Y W H
                                    "HIGHLIGHTED TEXT": the share (0-100) of the
                                    box's pixels in the highlight, and how many
                                    other pixels (a text's) lie between them
"""
import sys


def read_ppm(path):
    with open(path, 'rb') as f:
        data = f.read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b'#':
            at = data.index(b'\n', at) + 1
            continue
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    if fields[0] != b'P6' or int(fields[3]) != 255:
        raise SystemExit(f'{path}: not an 8-bit P6 picture')
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]
    if len(pixels) < width * height * 3:
        raise SystemExit(f'{path}: the picture ends early')
    return width, height, pixels


def pixel(picture, x, y):
    width, _, pixels = picture
    i = (y * width + x) * 3
    return pixels[i], pixels[i + 1], pixels[i + 2]


def is_highlight(rgb):
    r, g, b = rgb
    return b > r + 80 and b > g + 40


def grey(rgb):
    r, g, b = rgb
    return (r * 11 + g * 16 + b * 5) // 32


def box(picture, args):
    x, y, w, h = (int(a) for a in args)
    width, height, _ = picture
    return range(max(0, x), min(width, x + w)), range(max(0, y), min(height, y + h))


def main(argv):
    command, path, args = argv[1], argv[2], argv[3:]
    picture = read_ppm(path)
    width, height, _ = picture
    if command == 'highlight':
        found = [(x, y) for y in range(height) for x in range(width) if is_highlight(pixel(picture, x, y))]
        if not found:
            print('0 0 0 0')
            return
        xs = [x for x, _ in found]
        ys = [y for _, y in found]
        print(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
    elif command == 'white-below':
        x, y = int(args[0]), int(args[1])
        while y < height and min(pixel(picture, x, y)) >= 240:
            y += 1
        print(y)
    elif command == 'darkest':
        xs, ys = box(picture, args)
        print(min((grey(pixel(picture, x, y)) for y in ys for x in xs), default=255))
    elif command == 'text-on-highlight':
        xs, ys = box(picture, args)
        rows = [[is_highlight(pixel(picture, x, y)) for x in xs] for y in ys]
        total = sum(len(row) for row in rows)
        lit = sum(sum(row) for row in rows)
        # A text's pixels: not highlight, with highlight on both sides.
        text = 0
        for row in rows:
            if any(row):
                first, last = row.index(True), len(row) - 1 - row[::-1].index(True)
                text += sum(1 for v in row[first:last + 1] if not v)
        print(lit * 100 // max(total, 1), text)
    else:
        raise SystemExit(f'pixels.py: no command {command}')


if __name__ == '__main__':
    main(sys.argv)
