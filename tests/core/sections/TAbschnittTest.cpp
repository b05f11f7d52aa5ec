/*
 * Tests a section format in its two stored forms, text entries and a binary stream, and in the
 * operations that merge, compare and copy sections. TCaption and TRule serve as extra formats,
 * which the fixture registers so that readers can create them from a type id. They form a chain:
 * the section owns the first element through Extra, and each element owns the one after it through
 * Next. Text and Written store a section, Read and ReadStream load it, and Describe makes a chain
 * comparable.
 */
#include "core/format/FormatFields.h"
#include "core/numbers/NumberParsing.h"
#include "core/sections/TAbschnitt.h"
#include "core/sections/TExtraFormatRegistry.h"
#include "core/files/TypedStream.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"
#include "tests/core/Python3.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// The value a 32-bit field holds while unset. The byte fields use other marks, such as -1, 2 or
// -128.
constexpr int32_t AbschnittTestNotSet = int32_t(0x80000001);

// Two extra formats with data of their own: a caption (a text field "T")
// and a rule (a thickness field "W").
class TCaption : public TExtraFormat {
public:
    // The id stands first in the text form and ahead of the data in the stream, so a reader can
    // create the right class before it meets any data.
    static constexpr int32_t ClassTypeID() { return 7; }
    int32_t TypeID() const override { return ClassTypeID(); }
    void Assign(const TExtraFormat& e) override
    {
        TExtraFormat::Assign(e);
        if (const auto* caption = dynamic_cast<const TCaption*>(&e))
            Text = caption->Text;
    }
    // The base writes the id and, under @, the rest of the chain. Escaping keeps a bar in Text
    // from ending the entry.
    QByteArray ToString() const override { return TExtraFormat::ToString() + "|T" + EscapeFormatStr(Text, true); }
    void FromStringParam(QByteArrayView s) override
    {
        if (s.startsWith('T'))
            Text = UnescapeFormatStr(s.sliced(1).toByteArray());
    }
    void WriteToStream(QIODevice& s) const override
    {
        // The base call has to come first: the stream holds the data of later elements before that
        // of earlier ones, so Text must follow what the rest of the chain writes.
        TExtraFormat::WriteToStream(s);
        StreamWriteAnsiString(s, Text);
    }
    // Unlike writing, this makes no base call and reads only the element's own data; the ids stand
    // earlier in the stream.
    void ReadFromStream(QIODevice& s) override { StreamReadAnsiString(s, Text); }

    QByteArray Text;

protected:
    std::unique_ptr<TExtraFormat> NewOfSameClass() const override { return std::make_unique<TCaption>(); }
};

class TRule : public TExtraFormat {
public:
    static constexpr int32_t ClassTypeID() { return -9; }
    int32_t TypeID() const override { return ClassTypeID(); }
    void Assign(const TExtraFormat& e) override
    {
        TExtraFormat::Assign(e);
        if (const auto* rule = dynamic_cast<const TRule*>(&e))
            Width = rule->Width;
    }
    QByteArray ToString() const override { return TExtraFormat::ToString() + "|W" + QByteArray::number(Width); }
    void FromStringParam(QByteArrayView s) override
    {
        if (s.startsWith('W'))
            Width = StrToIntDefA(s.sliced(1).toByteArray(), 0);
    }
    void WriteToStream(QIODevice& s) const override
    {
        TExtraFormat::WriteToStream(s);
        StreamWriteInteger(s, Width);
    }
    void ReadFromStream(QIODevice& s) override { Width = StreamReadInteger(s); }

    int32_t Width = 0;

protected:
    std::unique_ptr<TExtraFormat> NewOfSameClass() const override { return std::make_unique<TRule>(); }
};

class TAbschnittTest : public ::testing::Test {
protected:
    TAbschnittTest()
    {
        // Runs anew for each test. The registry keeps the first entry for an id, so registering
        // the same classes again changes nothing.
        ExtraFormatRegistry().RegisterType<TCaption>();
        ExtraFormatRegistry().RegisterType<TRule>();
    }

    TTestContext FContext;
};

// A caption "a|b c" followed by a rule of width 25.
std::unique_ptr<TExtraFormat> TwoElementChain()
{
    auto caption = std::make_unique<TCaption>();
    caption->Text = "a|b c\\";
    auto rule = std::make_unique<TRule>();
    rule->Width = 25;
    caption->Next = std::move(rule);
    return caption;
}

// The chain as one line: class, data, class, data ...
QString Describe(const TExtraFormat* e)
{
    QString text;
    for (; e; e = e->Next.get()) {
        if (const auto* caption = dynamic_cast<const TCaption*>(e))
            text += "caption " + QString::fromUtf8(caption->Text) + ";";
        else if (const auto* rule = dynamic_cast<const TRule*>(e))
            text += "rule " + QString::number(rule->Width) + ";";
        else
            text += "?;";
    }
    return text;
}

TAbschnitt Sample()
{
    // Sets all fourteen fields that the stream stores besides the chain. PrintPageNr1 = 0 is a
    // real choice and not the unset state, so it is written as P0.
    TAbschnitt a;
    a.VonRand = 100;
    a.Breite = 1600;
    a.Zwischenraum = 50;
    a.nSpalten = 2;
    a.PageNr = -103;
    a.AbstVor = 30;
    a.AbstNach = -40;
    a.PageNrTyp = 3;
    a.PageNrStep = 2;
    a.Weiter = 'O';
    a.PrintHeader1 = 1;
    a.PrintFooter1 = 3;
    a.PrintPageNr1 = 0;
    a.Mirror = 1;
    return a;
}

QByteArray Text(const TAbschnitt& a, const TAbschnitt* ab = nullptr)
{
    // ToString must replace the buffer's contents; if it appended, "stale" would show up in the
    // results.
    QByteArray pc = "stale";
    a.ToString(ab, pc);
    return pc;
}

TAbschnitt Read(QByteArrayView text)
{
    TAbschnitt a;
    a.FromString(text);
    return a;
}

QByteArray Written(const TAbschnitt& a)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    a.WriteToStream(buffer);
    return bytes;
}

TAbschnitt ReadStream(QByteArray bytes, qint64* consumed = nullptr)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TAbschnitt a;
    a.ReadFromStream(buffer);
    if (consumed)
        *consumed = buffer.pos();
    return a;
}

}  // namespace

TEST_F(TAbschnittTest, TextFormInItsOrder)
{
    TAbschnitt a = Sample();
    a.Extra = TwoElementChain();
    // Built from the inside out: the rule's text is escaped into the caption's @ entry, and the
    // caption's text is escaped again for the section, so the rule's bar goes through two rounds.
    const QByteArray inner = "-9|W25";
    const QByteArray chain = "7|@" + EscapeFormatStr(inner, true) + "|T" + EscapeFormatStr("a|b c\\", true);
    EXPECT_EQ(Text(a), "BO|C2|S100|D1600|I50|SB30|SA-40|H1|F3|P0|N-103|T3|Y2|M+|@" + EscapeFormatStr(chain, true));
}

TEST_F(TAbschnittTest, TextRoundTrip)
{
    TAbschnitt a = Sample();
    a.Extra = TwoElementChain();
    const TAbschnitt back = Read(Text(a));
    EXPECT_EQ(Text(back), Text(a));
    EXPECT_EQ(Describe(back.Extra.get()), QStringLiteral("caption a|b c\\;rule 25;"));

    const TAbschnitt empty;
    EXPECT_EQ(Text(empty), QByteArray());
    EXPECT_EQ(Text(Read(Text(empty))), QByteArray());
}

TEST_F(TAbschnittTest, TextWritesOnlyWhatDiffers)
{
    const TAbschnitt a = Sample();
    TAbschnitt ab = Sample();
    EXPECT_EQ(Text(a, &ab), QByteArray());
    ab.nSpalten = 3;
    ab.Mirror = 0;
    ab.Extra = TwoElementChain();  // another chain: a has none to write
    EXPECT_EQ(Text(a, &ab), "C2|M+");

    TAbschnitt style;
    style.PageNrTyp = 0;  // arabic, the default, goes unwritten
    style.PageNrStep = 0;
    // Here 0 is a set value, because the unset mark of Mirror is 2, so M- is written.
    style.Mirror = 0;
    EXPECT_EQ(Text(style), "M-");
}

TEST_F(TAbschnittTest, ReadingEntries)
{
    // Each text is read and written back. For H, F and P a plus means 2 and a minus 1, while a
    // digit is taken as it is. The first letter of a key may be in either case, but the second
    // letter of SB and SA must be a capital, or the entry is dropped. B takes the very next byte,
    // in upper case: "be" gives E and "B p" a space.
    struct {
        const char* name;
        QByteArray text;
        QByteArray want;  // the section written back
    } cases[] = {
        {"columns capped at 8", "C12", "C8"},
        {"header plus is every page", "H+", "H2"},
        {"header minus is not on the first page", "H-", "H1"},
        {"footer and page number alike", "F+|P-", "F2|P1"},
        {"print choice as number", "P3", "P3"},
        {"lower-case keys", "be|c3|sB7|n-2", "BE|C3|SB7|N-2"},
        {"start is the next byte", "B p", "B "},
        {"spacing needs the capital", "Sb7|sa3", ""},
        {"margin offset", "S15", "S15"},
        {"space after", "SA-4", "SA-4"},
        {"mirror flags", "M1", "M+"},
        {"mirror anything else is off", "Mx", "M-"},
        {"style zero not written", "T0|Y0", ""},
        {"unknown keys and empty entries", "Q9||Z|D7", "D7"},
        {"no number leaves the field", "Dx|Iy", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(Read(c.text)), c.want);
    }
}

TEST_F(TAbschnittTest, TrueValuesOfUnsetFields)
{
    // The True functions replace unset marks with defaults, 1 for the print choices and the step,
    // 0 for style and spacing, and pass set values through.
    const TAbschnitt unset;
    EXPECT_EQ(unset.TruePrintHeader1(), 1);
    EXPECT_EQ(unset.TruePrintFooter1(), 1);
    EXPECT_EQ(unset.TruePrintPageNr1(), 1);
    EXPECT_EQ(unset.TruePageNrStep(), 1);
    EXPECT_EQ(unset.TruePageNrTyp(), 0);
    EXPECT_EQ(unset.TrueAbstVor(), 0);
    const TAbschnitt a = Sample();
    EXPECT_EQ(a.TruePrintFooter1(), 3);
    EXPECT_EQ(a.TruePageNrStep(), 2);
    EXPECT_EQ(a.TruePageNrTyp(), 3);
    EXPECT_EQ(a.TrueAbstVor(), 30);
}

// The layout as python's struct module packs it: seven Integers, seven
// bytes, then -1 for "no extra formats".
TEST_F(TAbschnittTest, StreamLayoutMatchesPythonStruct)
{
    // The < asks for little-endian order without padding, which makes 28 + 7 + 4 = 39 bytes. The
    // values follow the stream's field order, which is not that of the text entries.
    const auto lines = RunPython3(QStringLiteral(
        "import struct\n"
        "print(struct.pack('<7i 2b c 3b B i', 100, 1600, 50, 2, -103, 30, -40, 3, 2, b'O', 1, 3, 0, 1, -1).hex())\n"));
    if (!lines)
        GTEST_SKIP() << "python3 not installed";
    ASSERT_EQ(lines->size(), 1);
    EXPECT_EQ(Written(Sample()).toHex(), lines->front());
}

TEST_F(TAbschnittTest, StreamRoundTrip)
{
    const TAbschnitt plain = Sample();
    qint64 consumed = 0;
    // The bytes behind the record must stay unread, so that whatever follows in the same stream
    // can still be read.
    const TAbschnitt back = ReadStream(Written(plain) + "tail", &consumed);
    EXPECT_EQ(consumed, 7 * 4 + 7 + 4);
    EXPECT_EQ(Text(back), Text(plain));
    EXPECT_EQ(back.Extra, nullptr);

    const TAbschnitt unset;
    EXPECT_EQ(Text(ReadStream(Written(unset))), QByteArray());
    EXPECT_EQ(ReadStream(Written(unset)).PrintHeader1, -128);
}

// Ids in chain order and a 0, then the data from the last element back.
TEST_F(TAbschnittTest, StreamChainLayout)
{
    TAbschnitt a;
    a.Extra = TwoElementChain();
    const QByteArray bytes = Written(a);
    // Skips the 35 bytes of fixed fields. With a chain, the first type id stands where the -1
    // would be.
    const QByteArray chain = bytes.sliced(7 * 4 + 7);
    QByteArray want;
    QBuffer buffer(&want);
    buffer.open(QIODevice::WriteOnly);
    StreamWriteInteger(buffer, 7);
    StreamWriteInteger(buffer, -9);
    StreamWriteInteger(buffer, 0);
    // The rule is last in the chain, so its data comes first; a reader needs the complete id list
    // before it can assign the data.
    StreamWriteInteger(buffer, 25);
    StreamWriteAnsiString(buffer, "a|b c\\");
    EXPECT_EQ(chain.toHex(), want.toHex());

    qint64 consumed = 0;
    const TAbschnitt back = ReadStream(bytes, &consumed);
    EXPECT_EQ(consumed, bytes.size());
    EXPECT_EQ(Describe(back.Extra.get()), QStringLiteral("caption a|b c\\;rule 25;"));
}

TEST_F(TAbschnittTest, ShortStreamsFail)
{
    TAbschnitt a = Sample();
    a.Extra = TwoElementChain();
    const QByteArray bytes = Written(a);
    // Cuts the stream at every length short of the full one, so the end falls in the fixed fields,
    // the id list and the data in turn.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_THROW(ReadStream(bytes.first(length)), EStreamReadError);
    }
}

TEST_F(TAbschnittTest, UnknownTypeIdEndsTheChain)
{
    EXPECT_EQ(TExtraFormat::GetFromString("12|T9"), nullptr);
    // The caption is known and stays; the chain ends at the unregistered id 12 nested in it.
    const auto partial = TExtraFormat::GetFromString("7|Tx|@" + EscapeFormatStr("12|W3", true));
    EXPECT_EQ(Describe(partial.get()), QStringLiteral("caption x;"));

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    StreamWriteInteger(buffer, 12);
    StreamWriteInteger(buffer, 0);
    // chopped(4) takes off the final -1 of an unset section, and the id list 12, 0 takes its
    // place. The unknown id leaves Extra null and raises no exception.
    EXPECT_EQ(ReadStream(Written(TAbschnitt()).chopped(4) + bytes).Extra, nullptr);
}

TEST_F(TAbschnittTest, TypeIdThatIsNoNumber)
{
    struct {
        const char* name;
        QByteArray text;
        const char* message;
    } cases[] = {
        {"letters", "x7|T1", "String is not numeric"},
        {"empty", "|T1", "String is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            TExtraFormat::GetFromString(c.text);
            ADD_FAILURE() << "no conversion error";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        TAbschnitt a;
        // The error also leaves the section's FromString, although C2 before it is valid. A number
        // that is merely unknown only ends the chain.
        EXPECT_THROW(a.FromString("C2|@" + EscapeFormatStr(c.text, true)), EConvertError);
    }
}

// Each copy owns a chain of its own: freeing both sections after Modify,
// AssignFrom or a copy frees each element once (the sanitizers watch).
TEST_F(TAbschnittTest, CopiesOwnTheirChains)
{
    // Held by pointer so that it can be freed before the copies are examined; a shared element
    // would then dangle.
    auto source = std::make_unique<TAbschnitt>(Sample());
    source->Extra = TwoElementChain();
    TAbschnitt modified;
    modified.Extra = std::make_unique<TRule>();
    modified.Modify(*source);
    TAbschnitt assigned;
    assigned.AssignFrom(*source);
    const TAbschnitt copied(*source);
    EXPECT_NE(modified.Extra.get(), source->Extra.get());
    EXPECT_NE(modified.Extra->Next.get(), source->Extra->Next.get());
    source.reset();
    for (const TAbschnitt* a : std::initializer_list<const TAbschnitt*>{&modified, &assigned, &copied}) {
        EXPECT_EQ(Describe(a->Extra.get()), QStringLiteral("caption a|b c\\;rule 25;"));
        EXPECT_EQ(a->nSpalten, 2);
    }
    // With one object on both sides, freeing the old chain before copying the new one would lose
    // it.
    modified.AssignFrom(modified);
    EXPECT_EQ(Describe(modified.Extra.get()), QStringLiteral("caption a|b c\\;rule 25;"));
    modified.Modify(modified);
    EXPECT_EQ(Describe(modified.Extra.get()), QStringLiteral("caption a|b c\\;rule 25;"));
}

TEST_F(TAbschnittTest, ModifyTakesOnlySetFields)
{
    TAbschnitt a = Sample();
    a.Extra = TwoElementChain();
    TAbschnitt by;
    by.Breite = 900;
    by.PageNrTyp = 0;  // the default style does not count as set
    by.PageNrStep = 1;
    by.Mirror = 0;
    by.PrintHeader1 = 3;
    // The set fields of by win: D900, H3, Y1 and M-. T3 stays because style 0 counts as unset, and
    // so do the fields that by never touches.
    a.Modify(by);
    EXPECT_EQ(Text(a), "BO|C2|S100|D900|I50|SB30|SA-40|H3|F3|P0|N-103|T3|Y1|M-|@"
                           + EscapeFormatStr(a.Extra->ToString(), true));
    EXPECT_EQ(Describe(a.Extra.get()), QStringLiteral("caption a|b c\\;rule 25;"));  // by has no chain
}

TEST_F(TAbschnittTest, SchnittKeepsCommonFields)
{
    TAbschnitt a = Sample();
    a.Extra = TwoElementChain();
    TAbschnitt b = Sample();
    b.Extra = TwoElementChain();
    b.Breite = 1;
    b.Weiter = 'P';
    b.PageNrTyp = 4;
    b.Mirror = 0;
    // Equal fields stay, and those that differ go back to their own unset marks: NotSet for
    // Breite, -1 for PageNrTyp, 2 for Mirror. B, D, T and M thus vanish from the text.
    a.Schnitt(b);
    EXPECT_EQ(Text(a), "C2|S100|I50|SB30|SA-40|H1|F3|P0|N-103|Y2");
    EXPECT_EQ(a.Extra, nullptr);  // equal chains are still other objects
    EXPECT_EQ(a.Breite, AbschnittTestNotSet);
    EXPECT_EQ(a.PageNrTyp, -1);
    EXPECT_EQ(a.Mirror, 2);
}

TEST_F(TAbschnittTest, TransferChangesKeepsLocalChanges)
{
    const TAbschnitt oa = Sample();
    TAbschnitt na = Sample();
    na.Breite = 1500;
    na.nSpalten = 3;
    na.PrintFooter1 = 2;
    na.Extra = TwoElementChain();
    TAbschnitt a = Sample();
    a.nSpalten = 4;  // changed here: stays
    // A field follows na only where na differs from oa and a still equals oa. Breite goes from
    // 1600 to 1500; nSpalten went from 2 to 3 in na but is 4 here, so it stays 4. The chain is not
    // carried over.
    a.TransferChanges(oa, na);
    EXPECT_EQ(a.Breite, 1500);
    EXPECT_EQ(a.nSpalten, 4);
    EXPECT_EQ(a.PrintFooter1, 2);
    EXPECT_EQ(a.Extra, nullptr);
}

TEST_F(TAbschnittTest, UndefineFreesTheChain)
{
    TAbschnitt a = Sample();
    a.Extra = TwoElementChain();
    a.Undefine();
    EXPECT_EQ(Text(a), QByteArray());
    EXPECT_EQ(a.Extra, nullptr);
    EXPECT_EQ(a.Mirror, 2);
    EXPECT_EQ(a.PageNrStep, -1);
}

TEST_F(TAbschnittTest, RegistrationIsOncePerTypeId)
{
    ExtraFormatRegistry().RegisterType<TCaption>();
    // A second factory for id 7 is ignored, so Create(7) still gives a caption. An id without an
    // entry gives null.
    ExtraFormatRegistry().Add(TCaption::ClassTypeID(), [] { return std::make_unique<TRule>(); });
    EXPECT_NE(dynamic_cast<TCaption*>(ExtraFormatRegistry().Create(7).get()), nullptr);
    EXPECT_EQ(ExtraFormatRegistry().Create(8), nullptr);
}

// A text nesting its chain deeper than the bound keeps the first elements.
TEST_F(TAbschnittTest, DeepChainsInTextAreCut)
{
    // Starts with the innermost rule and wraps it MaxChainLength + 5 times, which makes
    // MaxChainLength + 6 elements. The surplus is dropped silently, whereas a stream that is too
    // long raises an error.
    QByteArray text = "-9|W1";
    for (int i = 0; i < TExtraFormat::MaxChainLength + 5; ++i)
        text = "-9|@" + EscapeFormatStr(text, true);
    int32_t length = 0;
    const auto chain = TExtraFormat::GetFromString(text);
    for (const TExtraFormat* e = chain.get(); e; e = e->Next.get())
        ++length;
    EXPECT_EQ(length, TExtraFormat::MaxChainLength);
}

TEST_F(TAbschnittTest, LongChainsInStreamsAreRefused)
{
    // Replaces the final -1 of an unset section with a chain of rules: the ids, the closing 0,
    // then one Integer of data for each. The data is complete, so the exception for one rule too
    // many comes from the bound and not from a short stream.
    const auto chainOf = [](int32_t length) {
        QByteArray bytes = Written(TAbschnitt()).chopped(4);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::Append);
        for (int32_t i = 0; i < length; ++i)
            StreamWriteInteger(buffer, TRule::ClassTypeID());
        StreamWriteInteger(buffer, 0);
        for (int32_t i = 0; i < length; ++i)
            StreamWriteInteger(buffer, i);
        return bytes;
    };
    int32_t length = 0;
    const TAbschnitt longest = ReadStream(chainOf(TExtraFormat::MaxChainLength));
    for (const TExtraFormat* e = longest.Extra.get(); e; e = e->Next.get())
        ++length;
    EXPECT_EQ(length, TExtraFormat::MaxChainLength);
    EXPECT_THROW(ReadStream(chainOf(TExtraFormat::MaxChainLength + 1)), EStreamReadError);
}
