/*
 * Checks the binary form of TTextStatus, a record of 96 bytes. Sample fills a status and Written
 * serialises it through a memory buffer; the tests compare those bytes with an independent packing
 * by Python, read them back and write them again, and provoke a failed read and a failed write. A
 * change of field order or width must be made in the writer, the reader and the Python format
 * together.
 */
#include "core/markup/TTextStatus.h"
#include "core/files/TypedStream.h"
#include "support/TestSupport.h"
#include "tests/core/Python3.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// The integers all differ, so two swapped fields show up in the bytes. Negative values test the
// sign, 300000 needs more than 16 bits, and the flags in each pair are opposite.
TTextStatus Sample()
{
    TTextStatus s;
    s.PosLastSchr = 1;
    s.PosBerSchr = -2;
    s.ActPos = 300000;
    s.Kapitel1 = 4;
    s.Kapitel2 = 5;
    s.YZeile = -6;
    s.MaxUmbruch = 7;
    s.MaxUmbruchWidth = 8;
    s.MrgI = {9, true};
    s.MrgO = {-10, false};
    s.DropCap = QPoint(11, -12);
    s.nDropCapLines = 13;
    s.nPZeile = 14;
    s.nSZeile = 15;
    s.nKZeile = 16;
    // The order matters: the margin takes nibble 0 and the entry nibble 1, which gives the 0x63 in
    // the Python format.
    s.Flg.AddEnd(TTextFlags::KindInnerMargin);
    s.Flg.AddEnd(TTextFlags::KindEntry);
    s.Absatz = true;
    s.Abschnitt = false;
    s.Flags = 0xBEEF;
    s.Chapter = TChapter{int32_t(0x80000001), 2, -1, 3};
    return s;
}

QByteArray Written(const TTextStatus& s)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    s.WriteToStream(buffer);
    return bytes;
}

}  // namespace

// The layout as python's struct module packs it, field by field.
TEST(TTextStatus, LayoutMatchesPythonStruct)
{
    // The '<' means little-endian without alignment, so padding has to be spelled out: 3x fills
    // each margin up to 8 bytes. The groups add up to 32+8+8+8+16+4+4+16 = 96, and -2147483647 is
    // 0x80000001 as a signed integer.
    const auto lines = RunPython3(QStringLiteral(
        "import struct\n"
        "b = struct.pack('<8i i?3x i?3x 2i 4i I ??H 4i', 1, -2, 300000, 4, 5, -6, 7, 8, 9, True, -10, False,"
        " 11, -12, 13, 14, 15, 16, 0x63, True, False, 0xBEEF, -2147483647, 2, -1, 3)\n"
        "print(len(b), b.hex())\n"));
    if (!lines)
        GTEST_SKIP() << "python3 not installed";
    ASSERT_EQ(lines->size(), 1);
    EXPECT_EQ(QByteArray("96 ") + Written(Sample()).toHex(), lines->front());
}

TEST(TTextStatus, RoundTripGivesTheSameBytes)
{
    const QByteArray first = Written(Sample());
    ASSERT_EQ(first.size(), TTextStatus::StreamSize);
    // The extra bytes show that the reader stops at the end of its record and leaves what follows
    // for the next read.
    QByteArray bytes = first + "tail";
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TTextStatus back;
    back.ReadFromStream(buffer);
    EXPECT_EQ(buffer.pos(), 96);
    EXPECT_EQ(Written(back), first);
    EXPECT_EQ(back.Flg.Innermost(), TTextFlags::KindEntry);
    EXPECT_EQ(back.DropCap, QPoint(11, -12));
}

TEST(TTextStatus, ShortStreamFails)
{
    QByteArray bytes = Written(Sample()).left(95);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TTextStatus back;
    EXPECT_THROW(back.ReadFromStream(buffer), EStreamReadError);

    // This buffer was never opened, so the write fails and must be reported by an exception.
    QBuffer closed;
    EXPECT_THROW(Sample().WriteToStream(closed), EStreamWriteError);
}
