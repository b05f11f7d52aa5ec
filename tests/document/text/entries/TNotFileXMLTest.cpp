// Notes of an XML-tagging notes part read as XML start tags.
#include "tests/document/DocumentTestSupport.h"
#include "tests/document/ReferenceFixture.h"

#include "document/text/entries/TNotFile.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <random>

namespace {

// The literal is split before the 1 because a hex escape takes every hex digit that follows it, so
// the byte 81 would run on into the digit. The closing line break ends the note's paragraph, so
// notes can be strung together in one part.
QByteArray Note(const QByteArray& body)
{
    return "{W\xC2\x81" "1\\#\\W}" + body + "\r\n";
}

// The XML text of the n-th note of notes, read at a place inside it.
QByteArray XMLOfNote(TReferenceDoc& doc, int32_t n)
{
    const std::vector<int32_t> tags = EntryTags(doc.Notes());
    // The 3 steps over the bytes of \W} to the first byte of the note's body, or to its line break
    // when the body is empty.
    return doc.Notes().GetXMLEntry(doc.Notes().Search(tags.at(size_t(n)), "\\W}") + 3);
}

}  // namespace

TEST(TNotFile, XMLEntry)
{
    struct {
        const char* name;
        QByteArray note;
        // The text between the angle brackets, without them.
        QByteArray want;
    } cases[] = {
        {"values quoted", "note rend=italic n=3", "note rend=\"italic\" n=\"3\""},
        {"a bare word is its own value", "seg cert", "seg cert=\"cert\""},
        {"less-than escaped", "w a=x<y", "w a=\"x&lt;y\""},
        {"ampersand and greater-than in a quoted value", "w a=\"b & c>d\"", "w a=\"b &amp; c&gt;d\""},
        {"blanks collapsed and trimmed", "  note \t rend=italic   n=3  ", "note rend=\"italic\" n=\"3\""},
        {"no value after =", "w a= b", "w a=\"\" b=\"b\""},
        {"closing quote followed by a name", "w a=\"x\"b=y", "w a=\"x\" b=\"y\""},
        {"characters no name may hold dropped", "no-te r.x=1", "note rx=\"1\""},
        {"digits do not start a name", "w 1a=2", "w a=\"2\""},
        {"markup stripped", "{Fi+\\note\\F} n=1", "note n=\"1\""},
        {"only the note's paragraph", "note n=1\r\nmore=2", "note n=\"1\""},
        {"empty note", "", ""},
        {"only blanks", "   ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReferenceDoc doc("a b c\r\n", Note(c.note), "");
        EXPECT_EQ(XMLOfNote(doc, 0), c.want);
    }
}

// An outside parser judges the tags made of generated notes: element names
// starting with a letter, distinct attribute names, values with "&", "<"
// and ">", quoted or bare, and bare words.
TEST(TNotFile, XMLEntriesAreWellFormedTags)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint is not available";
    const QByteArray letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // A list rather than one byte array, so that the two-byte letter is picked whole and the notes
    // stay valid UTF-8. Blank and quote are left out because they would end a bare value early.
    const QByteArrayList valueChars{"a", "b", "1", "&", "<", ">", ";", "=", ":", "\xC3\xA4"};
    QByteArray notes;
    constexpr int32_t Notes = 60;
    for (uint32_t seed = 1; seed <= Notes; ++seed) {
        // Seeding with the loop number makes every run generate the same notes.
        std::mt19937 rng(seed);
        auto pick = [&](const QByteArray& from) { return from[qsizetype(rng() % from.size())]; };
        QByteArray note = QByteArray(1, pick(letters)) + QByteArray::number(seed);
        const int32_t attributes = int32_t(rng() % 5);
        for (int32_t i = 0; i < attributes; ++i) {
            // The index keeps attribute names distinct whatever letter is drawn, for example bx0
            // and bx1; XML forbids the same attribute twice in one tag.
            note += QByteArray(1 + rng() % 3, ' ') + pick(letters) + "x" + QByteArray::number(i);
            switch (rng() % 3) {
            case 0: break;  // a bare word
            case 1: {
                QByteArray value;
                for (uint32_t k = rng() % 6 + 1; k > 0; --k)
                    value += valueChars[qsizetype(rng() % valueChars.size())];
                note += '=' + value;
                break;
            }
            // Blanks may stand in this value because it is quoted.
            default: note += "=\"a <b> & " + QByteArray::number(i) + '"'; break;
            }
        }
        notes += Note(note);
    }
    TReferenceDoc doc("a b c\r\n", notes, "");
    QStringList paths;
    for (int32_t n = 0; n < Notes; ++n) {
        const QByteArray tag = XMLOfNote(doc, n);
        // Each tag becomes a file of its own, since an XML document has exactly one root element.
        paths << doc.Test().Write(QStringLiteral("note%1.xml").arg(n), "<" + tag + "/>");
    }
    QProcess lint;
    // One run checks all the files, and a single malformed one is enough for a nonzero exit code.
    lint.start(QStringLiteral("xmllint"), QStringList{QStringLiteral("--noout")} + paths);
    // The exit code means something only once the process has ended, so a failed start or a
    // timeout stops the test here.
    ASSERT_TRUE(lint.waitForFinished(60000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}
