/*
 * Checks the words that stand for an entry's flag bits, first from flags to words and back with a
 * table, then by reading words in unusual forms. The same bit can have a different word in a
 * reference than in an entry, so both directions must be given the same kind.
 */
#include "convert/css/EntryFlagWords.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(EntryFlagWords, WordsAndBack)
{
    struct {
        const char* name;
        uint16_t flags;
        bool reference;
        QByteArray words;
    } cases[] = {
        {"no entry flag", 0, false, "hidden"},
        {"no reference flag", 0, true, "chapter"},
        {"visible bracket", 5, false, "visible bracket"},
        {"reference words", 1 | 2 | 4 | 16 | 32, true, "index forceShow noChapter page lines"},
        {"common words", 64 | 256 | 512 | 1024, false, "manualFormat smartCompos formatted dontPrint"},
        {"entry words", 2 | 32 | 1024, false, "showAll hideIndexed dontPrint"},
        {"bit 128 has no word", 128, false, "hidden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EntryFlagsToXml(c.flags, c.reference), c.words);
        // Reading sets bit 128 whatever the words are, so 0 comes back as 128 and 5 as 133.
        EXPECT_EQ(XmlToEntryFlags(QString::fromLatin1(c.words), c.reference), uint16_t(c.flags | 128));
    }
}

TEST(EntryFlagWords, ReadingFindsWordsAnywhere)
{
    EXPECT_EQ(XmlToEntryFlags(QStringLiteral("hidden"), false), 128);
    EXPECT_EQ(XmlToEntryFlags(QStringLiteral("visible bracket"), false), 133);
    EXPECT_EQ(XmlToEntryFlags(QStringLiteral("bracketvisible"), false), 133);
    EXPECT_EQ(XmlToEntryFlags(QStringLiteral("Visible"), false), 128);  // case counts
    EXPECT_EQ(XmlToEntryFlags(QStringLiteral("index"), false), 128);    // a reference word in an entry
}
