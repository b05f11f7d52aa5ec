#!/usr/bin/python3
# Makes the graphics viewer's picture fixtures (python3-pil).
import io, struct, zlib
from PIL import Image

def jpeg(width, height, dpi=None, **kw):
    out = io.BytesIO()
    img = Image.new("L", (width, height), 128)
    if dpi:
        kw["dpi"] = (dpi, dpi)
    img.save(out, "JPEG", quality=50, **kw)
    return bytearray(out.getvalue())

def save(name, data):
    with open(name, "wb") as f:
        f.write(bytes(data))

save("dpi300-2400.jpg", jpeg(2400, 8, 300))
dpcm = jpeg(2400, 8, 300)
dpcm[13:16] = bytes([2, 0, 118])
save("dpcm118-2400.jpg", dpcm)
nounits = jpeg(2400, 8, 300)
nounits[13:16] = bytes([0, 0, 1])
save("nounits-2400.jpg", nounits)

# Exif first: the APP0 (JFIF) segment taken out, so APP1 follows SOI.
exif = Image.Exif()
exif[0x010F] = "Scanner"
withexif = jpeg(64, 8, 300, exif=exif.tobytes())
assert withexif[2:4] == b"\xff\xe0"
app0len = struct.unpack(">H", withexif[4:6])[0]
save("exif-first.jpg", withexif[:2] + withexif[4 + app0len:])

Image.new("RGB", (960, 4), (200, 10, 10)).save("wide-960.png")
Image.new("RGB", (4, 4), (0, 0, 0)).save("black-4.png")

# Corrupt input.
save("corrupt/empty.jpg", b"")
save("corrupt/truncated.jpg", jpeg(300, 300)[:400])
png = bytearray(open("wide-960.png", "rb").read())
png[29] ^= 0xFF  # inside the IHDR CRC
save("corrupt/bad-crc.png", png)
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
huge = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 100000, 100000, 8, 6, 0, 0, 0)) \
    + chunk(b"IDAT", zlib.compress(b"\0" * 64)) + chunk(b"IEND", b"")
save("corrupt/huge-header.png", huge)
save("corrupt/header-only.jpg", jpeg(16, 16, 300)[:18])
