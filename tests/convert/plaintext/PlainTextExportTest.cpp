/*
 * Exports small editions as plain text and compares the bytes of the written file. Each test
 * builds an edition from marked-up text, sets the options, and lets a helper write the file and
 * read it back whole. The encodings are also judged by the tools file and iconv, and the line
 * breaks by a fake layout that stands in for the installed one while the test exports.
 */
#include "convert/plaintext/PlainTextExport.h"

#include "core/text/TTextFile.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TLineLayout.h"
#include "core/markup/TTextStatus.h"
#include "document/text/part/TDCFile.h"
#include "support/TestSupport.h"
#include "tests/convert/tei/TeiExportFixture.h"
#include "tests/document/text/TFakeLineLayout.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Returns standard output only. A crash is reported as -1, so it can't pass for an exit code the
// program chose.
QByteArray PlainTextRun(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished();
    if (exitCode != nullptr)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

QByteArray PlainTextExport(TTeiEdition& edition, const TPlainTextOptions& options,
                           const QString& name = QStringLiteral("out.txt"))
{
    ExportPlainTextFile(*edition.D().Format->TxtFile, edition.Out(name), options);
    return ReadAll(edition.Out(name));
}

}  // namespace

// Every encoding with its byte-order mark, and the outside tools read the
// text back as written.
TEST(PlainTextExport, EncodingsAsFileAndIconvSeeThem)
{
    TTeiEdition edition(TeiParts("caf\xC3\xA9 \xE2\x82\xAC"));
    struct {
        int32_t filterIndex;
        // The UTF-16 values give their length, 10, because they contain zero bytes: a QByteArray
        // made from the bare literal would end at the first one.
        QByteArray start;
        // Both UTF-16 cases name no byte order, so iconv has to take it from the mark at the start
        // of the file.
        const char* iconvName;
        const char* fileSays;
    } cases[] = {
        {1, "\xEF\xBB\xBF" "caf\xC3\xA9 \xE2\x82\xAC", "UTF-8", "UTF-8"},
        {2, QByteArray("\xFF\xFE" "c\0a\0f\0\xE9\0", 10), "UTF-16", "UTF-16, little-endian"},
        {3, QByteArray("\xFE\xFF\0c\0a\0f\0\xE9", 10), "UTF-16", "UTF-16, big-endian"},
        {4, "caf\xE9 \x80", "WINDOWS-1252", "text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filterIndex);
        TPlainTextOptions options;
        options.FilterIndex = c.filterIndex;
        const QString name = QStringLiteral("out%1.txt").arg(c.filterIndex);
        const QByteArray bytes = PlainTextExport(edition, options, name);
        EXPECT_TRUE(bytes.startsWith(c.start)) << bytes.toHex().constData();
        EXPECT_TRUE(PlainTextRun(QStringLiteral("file"), {edition.Out(name)}).contains(c.fileSays));
        int exitCode = 0;
        const QByteArray utf8 = PlainTextRun(
            QStringLiteral("iconv"), {QStringLiteral("-f"), QString::fromLatin1(c.iconvName), QStringLiteral("-t"),
                                      QStringLiteral("UTF-8"), edition.Out(name)},
            &exitCode);
        EXPECT_EQ(exitCode, 0);
        // A search, not a comparison, because the paragraph's line end follows the text.
        EXPECT_TRUE(utf8.contains("caf\xC3\xA9 \xE2\x82\xAC")) << utf8.constData();
    }
}

TEST(PlainTextExport, WhatTheTextFileHolds)
{
    struct {
        const char* name;
        QByteArray text;
        bool hidden;
        QByteArray want;  // UTF-8 without the byte-order mark
    } cases[] = {
        {"one line per paragraph", "one two\r\nthree", false, "one two\r\nthree\r\n"},
        {"hidden text left out", "a {Fv+\\secret\\F}b", false, "a b\r\n"},
        {"hidden text written on request", "a {Fv+\\secret\\F}b", true, "a secretb\r\n"},
        {"command contents never", "a {Q\\r:x\\Q}b", true, "a b\r\n"},
        {"word separator as zero-width non-joiner", "a\x1D" "b", false, "a\xE2\x80\x8C" "b\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTeiEdition edition(TeiParts(c.text));
        TPlainTextOptions options;
        options.WriteHidden = c.hidden;
        // The default options write UTF-8, whose byte-order mark takes the three bytes skipped
        // here.
        EXPECT_EQ(PlainTextExport(edition, options).mid(3), c.want);
    }
}

// The fake layout, reporting a hyphenation break wherever it cuts a word.
class TPlainTextHyphenatingLayout : public TFakeLineLayout {
public:
    using TFakeLineLayout::TFakeLineLayout;
    // The base class cuts the line first and leaves ActPos at the start of the next one, so the
    // bytes on both sides of the cut can be compared. Two lowercase ASCII letters mean a cut word
    // and set bit 0 of Flags: "ghijklm" at width 5 is cut between k and l and shows "ghijk-".
    // After "one " the blank leaves the bit clear, and so does the "-" of a soft hyphen, which the
    // export has to show by itself.
    TLineHeight NextLine(TDCFile& F, TTextStatus& S) override
    {
        const TLineHeight h = TFakeLineLayout::NextLine(F, S);
        // Cleared for each line, so a break reported for the line before doesn't carry over.
        S.Flags = 0;
        const uint8_t last = F.GetChar(S.ActPos - 1), next = F.GetChar(S.ActPos);
        if (last >= 'a' && last <= 'z' && next >= 'a' && next <= 'z')
            S.Flags |= 1;
        return h;
    }
};

// With line breaks the lines are the layout's, and a line that ends at a
// hyphenation break or a soft hyphen shows "-".
TEST(PlainTextExport, LineBreaksFollowTheLayout)
{
    TTeiEdition edition(TeiParts("one two\r\nabc^-def\r\nghijklm"));
    // Installed before both exports, so that LineBreaks is the only difference between them.
    TLineLayout::Install(std::make_unique<TPlainTextHyphenatingLayout>(5));
    TPlainTextOptions options;
    const QByteArray whole = PlainTextExport(edition, options).mid(3);
    options.LineBreaks = true;
    const QByteArray broken = PlainTextExport(edition, options).mid(3);
    // The installed layout outlives the edition and this test unless it is taken out here.
    TLineLayout::Install(nullptr);
    // Without line breaks the soft hyphen leaves no trace: "abc^-def" becomes "abcdef".
    EXPECT_EQ(whole, "one two\r\nabcdef\r\nghijklm\r\n");
    EXPECT_EQ(broken, "one \r\ntwo\r\nabc-\r\ndef\r\nghijk-\r\nlm\r\n");
}

TEST(PlainTextExport, AFileThatCannotBeCreatedRaises)
{
    TTeiEdition edition(TeiParts("text"));
    // The folders in this path are expected not to exist; the export must throw, with an exception
    // of any type, and not return as if it had written the file.
    EXPECT_ANY_THROW(ExportPlainTextFile(*edition.D().Format->TxtFile,
                                         edition.Out(QStringLiteral("missing/folder/out.txt")), TPlainTextOptions()));
}
