/*
 * Checks that a TEFLine, which points to two parts of a document, survives being written, read and
 * copied. Pointers are stored as indexes into the part list, so reading needs a TReading object
 * that names the document and stays alive meanwhile. The fixture registers the formats first so
 * that the type ids can be resolved. The helpers build the expected bytes and indexes
 * independently of the class under test.
 */
#include "print/TEFLine.h"

#include "DocumentTestSupport.h"
#include "EditionFixture.h"
#include "PrintTestSupport.h"
#include "core/files/TypedStream.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

int32_t IndexOf(TDatei& D, const TDCFile* part)
{
    for (int32_t i = 0; i < D.GetDCFileCount(); ++i)
        if (D.GetDCFile(i) == part)
            return i;
    // The value for a part that is not in the list; the stored form of a missing ANLine is -1 as
    // well.
    return -1;
}

struct TLineFixture {
    TLineFixture() : D(TEditionFixture(4).Open()), AN(FirstPartOf<TNotFile>(*D)), ANLine(FirstPartOf<TAppFile>(*D))
    {
        RegisterPrintExtraFormats();
    }
    TDocumentTest Test;
    TDatei* D;
    TNotFile* AN;
    TAppFile* ANLine;
};

QByteArray Written(const TExtraFormat& e)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    e.WriteToStream(buffer);
    return buffer.data();
}

std::unique_ptr<TExtraFormat> ReadBack(QByteArray bytes)
{
    // QBuffer reads from the array it points to, so the by-value parameter must live until the
    // format has been read.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return TExtraFormat::GetFromStream(buffer);
}

QByteArray Ints(std::initializer_list<int32_t> values)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Uses the same integer writer as the stream form, so the expectation does not depend on a
    // byte order.
    for (int32_t v : values)
        StreamWriteInteger(buffer, v);
    return buffer.data();
}

}  // namespace

// The parts are stored as their indexes in the document's part list, never
// as addresses, and come back as the same parts of the document being read.
TEST(TEFLine, StreamFormNamesThePartsByIndex)
{
    TLineFixture f;
    TEFLine line(f.AN, f.ANLine);
    line.Next = std::make_unique<TEFLine>(f.ANLine, nullptr);
    const int32_t an = IndexOf(*f.D, f.AN);
    const int32_t anLine = IndexOf(*f.D, f.ANLine);
    const QByteArray bytes = Written(line);
    // The type id comes first, then the chained format's id and a 0 that ends the chain. After
    // that follow the parts of the chained line (anLine, -1) and last those of the outer one (an,
    // anLine).
    EXPECT_EQ(bytes, Ints({1, 1, 0, anLine, -1, an, anLine}));

    TEFLine::TReading reading(f.D);
    const std::unique_ptr<TExtraFormat> read = ReadBack(bytes);
    auto* back = dynamic_cast<TEFLine*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->AN, f.AN);
    EXPECT_EQ(back->ANLine, f.ANLine);
    auto* next = dynamic_cast<TEFLine*>(back->Next.get());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->AN, f.ANLine);
    EXPECT_EQ(next->ANLine, nullptr);
}

TEST(TEFLine, TextFormRoundTrips)
{
    TLineFixture f;
    TEFLine line(f.AN, f.ANLine);
    line.Next = std::make_unique<TEFLine>(f.ANLine, nullptr);
    const QByteArray text = line.ToString();
    // The line's own parts stand at the end, behind the chained format.
    EXPECT_TRUE(text.endsWith("|A" + QByteArray::number(IndexOf(*f.D, f.AN)) + "|L"
                              + QByteArray::number(IndexOf(*f.D, f.ANLine))));
    TEFLine::TReading reading(f.D);
    const std::unique_ptr<TExtraFormat> read = TExtraFormat::GetFromString(text);
    auto* back = dynamic_cast<TEFLine*>(read.get());
    ASSERT_NE(back, nullptr);
    // Writing the result again and comparing the whole string also covers the chained line.
    EXPECT_EQ(back->ToString(), text);
    EXPECT_EQ(back->AN, f.AN);
    EXPECT_EQ(back->ANLine, f.ANLine);
}

TEST(TEFLine, UnknownIdsAndPartsReadAsNothing)
{
    TLineFixture f;
    TEFLine::TReading reading(f.D);
    const QByteArray an = QByteArray::number(IndexOf(*f.D, f.AN));
    // A bad piece costs only itself: an unknown chained type leaves Next null while AN is still
    // read, and an index that is out of range or names a part of the wrong type leaves AN null.
    struct {
        const char* name;
        QByteArray text;
        bool hasAN;
    } cases[] = {
        {"an unknown type id ends the chain", "1|@99|A" + an + "|L-1", true},
        {"an index beyond the parts", "1|A999|L-1", false},
        {"the main text is no notes part", "1|A0|L-1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TExtraFormat> read = TExtraFormat::GetFromString(c.text);
        auto* back = dynamic_cast<TEFLine*>(read.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Next, nullptr);
        EXPECT_EQ(back->AN, c.hasAN ? f.AN : nullptr);
        EXPECT_EQ(back->ANLine, nullptr);
    }
    // An unknown id at the very start gives no object, since there is no type to create.
    EXPECT_EQ(ReadBack(Ints({99, 0, 1, 2})), nullptr);
}

TEST(TEFLine, CopiesCarryTheParts)
{
    TLineFixture f;
    TEFLine line(f.AN, f.ANLine);
    // No TReading is needed here, because a copy takes over the pointers and no index has to be
    // resolved.
    const std::unique_ptr<TExtraFormat> copy = line.Clone();
    auto* back = dynamic_cast<TEFLine*>(copy.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->AN, f.AN);
    EXPECT_EQ(back->ANLine, f.ANLine);
}
