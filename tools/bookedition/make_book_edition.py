#!/usr/bin/env python3
"""Writes a generated book-length edition for trying the editor's speed by
hand: a main text of the given size in MB (default 10) of Latin words with
an italic or bold span now and then, in paragraphs of about 120 words, and
optionally one single paragraph of the given size in KB before it.

    make_book_edition.py OUT.qrx [--mb 10] [--long-paragraph-kb 2048]
"""
import argparse
import random

WORDS = ["lorem", "ipsum", "dolor", "sit", "amet", "caesar", "gallia", "est", "omnis", "divisa", "partes",
         "tr\u00e8s", "quarum", "\u00e9t\u00e9", "Belgae", "Aquitani", "c\u00e6teri", "in"]


def body(size, rng):
    out, length, in_paragraph = [], 0, 0
    while length < size:
        word = rng.choice(WORDS).encode()
        roll = rng.randrange(50)
        piece = (b"{Fi+\\" + word + b"\\F} ") if roll == 0 else (b"{Fb+\\" + word + b"\\F} ") if roll == 1 else word + b" "
        out.append(piece)
        length += len(piece)
        in_paragraph += 1
        if in_paragraph == 120:
            out.append(b"\r\n")
            length += 2
            in_paragraph = 0
    return b"".join(out) + b"\r\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--mb", type=float, default=10)
    parser.add_argument("--long-paragraph-kb", type=int, default=0)
    args = parser.parse_args()
    rng = random.Random(1)
    text = b""
    if args.long_paragraph_kb:
        text = body(args.long_paragraph_kb * 1024, rng).replace(b"\r\n", b" ")[: args.long_paragraph_kb * 1024] + b"\r\n"
    text += body(int(args.mb * (1 << 20)), rng)
    parts = [(b"Format", b"\\Version=100400\\nNotes=1\\nApparatus=1"), (b"Text", text)]
    data = b"\xef\xbb\xbfQRX_10.04\x01\x01"
    for name, content in parts:
        data += b"{" + name + b"\\" + content + b"\\" + name + b"}\r\n"
    with open(args.out, "wb") as f:
        f.write(data + b"\x01")


if __name__ == "__main__":
    main()
