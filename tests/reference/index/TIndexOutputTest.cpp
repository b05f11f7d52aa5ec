/*
 * Checks the two index writers, one into a text file and one into a part of a document. Both are
 * driven through the same calls: text first, then the paragraph type, then EndParagraph. The
 * document writer gathers its output in a temporary file and replaces the given range only at
 * Finish, so the tests look at the main text after finished, abandoned and failing runs. A file
 * operations class that fails one chosen call leads the writer through its error paths.
 */
#include "reference/index/TIndexOutputDCFile.h"
#include "reference/index/TIndexOutputText.h"

#include "core/text/TTextFile.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/Errors.h"
#include "reference/index/TIndexBuildFields.h"
#include "platform/storage/TFileOps.h"
#include "support/TestSupport.h"
#include "tests/reference/index/IndexTestSupport.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>

namespace {

// A few entries as a builder writes them: two letters, each with a heading.
void WriteIndexLetters(TIndexOutput& out)
{
    out.NewLetter();
    out.Write(QStringLiteral("A"));
    // The type belongs to the paragraph still open, so it has to be set before EndParagraph; -1
    // marks a letter heading.
    out.SetParagraphType(-1);
    out.EndParagraph();
    out.Write(QStringLiteral("alpha"));
    out.WriteAfterLemma();
    out.Write(QStringLiteral("1"));
    out.WriteSeparator();
    out.Write(QStringLiteral("2"));
    out.EndParagraph();
    out.NewLetter();
    out.Write(QStringLiteral("B"));
    out.SetParagraphType(-1);
    out.EndParagraph();
    out.Write(QStringLiteral("beta"));
    out.EndParagraph();
}

QString TextIndex(TIndexTest& t, TIndexBuildFields& b, const std::function<void(TIndexOutput&)>& write)
{
    // Each call writes to the same path, so the result has to be read back before the next call.
    const QString path = t.TempFolder() + QStringLiteral("/index.txt");
    {
        std::unique_ptr<TTextFile> file = TTextFile::CreateWrite(path, typUTF8);
        TIndexOutputText out(b, *file);
        write(out);
        file->Close();
    }
    QByteArray bytes = ReadAll(path);
    // The byte order mark is dropped so that the expected strings hold only what the writer put
    // out.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

// Fails the failAt-th operation on the writer's own temporary file: the one
// opened for reading and writing without being created (the document's
// stores create theirs).
class TIndexFileFaults : public TFileOps {
public:
    explicit TIndexFileFaults(int failAt) : FFailAt(failAt) {}
    int Open(const QString& path, int flags, mode_t mode) override
    {
        // Opening with O_TRUNC but without O_CREAT tells the writer's file from the others. Only
        // the descriptor from such a call is followed in the reads and writes below.
        const bool watched = (flags & O_CREAT) == 0 && (flags & O_TRUNC) != 0;
        if (watched && Fail())
            return -1;
        const int fd = TFileOps::Open(path, flags, mode);
        if (watched && fd >= 0)
            FWatched = fd;
        return fd;
    }
    ssize_t PRead(int fd, void* buffer, size_t count, off_t offset) override
    {
        // The descriptor is compared first, so Fail runs, and counts, only for the watched file.
        return fd == FWatched && Fail() ? -1 : TFileOps::PRead(fd, buffer, count, offset);
    }
    ssize_t PWrite(int fd, const void* buffer, size_t count, off_t offset) override
    {
        return fd == FWatched && Fail() ? -1 : TFileOps::PWrite(fd, buffer, count, offset);
    }
    int Close(int fd) override
    {
        // The system may hand out the same number again after the close, so it must be forgotten
        // or another file would be taken for the watched one.
        if (fd == FWatched)
            FWatched = -1;
        return TFileOps::Close(fd);
    }
    bool Fired() const { return FFired; }

private:
    bool Fail()
    {
        // Fails once only. With failAt 3 the first two watched operations pass and the third
        // fails; after that all of them pass, so the clean-up runs on working files.
        if (FFired || ++FCalls < FFailAt)
            return false;
        FFired = true;
        errno = EIO;
        return true;
    }
    int FFailAt;
    int FCalls = 0;
    int FWatched = -1;
    bool FFired = false;
};

int32_t IndexTextAt(TDatei& D, const char* s)
{
    return D.Format->TxtFile->Search(0, s);
}

}  // namespace

TEST(TIndexOutputText, LetterHeadingsAndKwic)
{
    TIndexTest t;
    TIndexBuildFields b;
    b.AfterLemma = QStringLiteral("\t");
    b.Separator = QStringLiteral(", ");
    b.Alphabet = 2;
    // Alphabet 2 puts an empty line before each letter, the first one included; Alphabet 1, below,
    // starts the letters without one.
    EXPECT_EQ(TextIndex(t, b, WriteIndexLetters), QStringLiteral("\r\nA\r\nalpha\t1, 2\r\n\r\nB\r\nbeta\r\n"));
    b.Alphabet = 1;
    EXPECT_EQ(TextIndex(t, b, WriteIndexLetters), QStringLiteral("A\r\nalpha\t1, 2\r\nB\r\nbeta\r\n"));
    const QString kwic = TextIndex(t, b, [](TIndexOutput& out) {
        out.Write(QStringLiteral("arma virumque "));
        out.StartKWICCore();
        out.Write(QStringLiteral("cano"));
        out.EndParagraph();
    });
    // StartKWICCore shows as a tab and an asterisk directly before the core word.
    EXPECT_EQ(kwic, QStringLiteral("arma virumque \t*cano\r\n"));
}

TEST(TIndexOutputDCFile, PicksTemplatesByParagraphType)
{
    TIndexTest t;
    TDatei* D = t.NewDocument("Gallia XYZ omnis\r\n");
    TIndexBuildFields b;
    b.EntriesTemplate = 5;
    b.NewLetterTemplate = 6;
    // Paragraph type n takes the entry n - 1: type 1 gets 7 and type 4 gets 9. The negative
    // entries for types 2 and 3 fall back to the entries template 5, and type -1 takes the
    // template for new letters.
    b.LevelTemplates = {7, -2, -1, 9};
    b.Alphabet = 1;
    const int32_t a = IndexTextAt(*D, "XYZ");
    {
        // The range from a to a + 3 is exactly "XYZ", with the end position not included; the
        // index takes its place.
        TIndexOutputDCFile out(b, *D->Format->TxtFile, a, a + 3);
        struct {
            int32_t type;
            bool newLetter;
            const char* text;
        } paragraphs[] = {
            {0, false, "entry"}, {1, false, "level 1"}, {2, false, "standard level"}, {3, false, "no level"},
            {4, false, "level 4"}, {-1, true, "heading"}, {0, true, "first of a letter"}, {0, false, ""},
        };
        // The first entry after NewLetter gets the letter template 6 although its type is 0. The
        // last paragraph is empty and leaves no trace in the text.
        for (const auto& p : paragraphs) {
            if (p.newLetter)
                out.NewLetter();
            out.Write(QString::fromUtf8(p.text));
            out.SetParagraphType(p.type);
            out.EndParagraph();
        }
        out.Write(QStringLiteral("open at the end"));
        // Finish also closes the paragraph still open, which therefore gets its template tag and
        // line end like the others.
        out.Finish();
    }
    EXPECT_EQ(TIndexTest::MainText(*D), QByteArray("Gallia entry{P\\P5\\P}\r\nlevel 1{P\\P7\\P}\r\n"
                                                   "standard level{P\\P5\\P}\r\nno level{P\\P5\\P}\r\n"
                                                   "level 4{P\\P9\\P}\r\nheading{P\\P6\\P}\r\n"
                                                   "first of a letter{P\\P6\\P}\r\nopen at the end{P\\P5\\P}\r\n"
                                                   " omnis\r\n"));
    EXPECT_TRUE(t.TempFiles().isEmpty());
}

TEST(TIndexOutputDCFile, StandardTemplatesWriteNoTagAndEmptyIndexIsMarked)
{
    TIndexTest t;
    TDatei* D = t.NewDocument("Gallia XYZ omnis\r\n");
    TIndexBuildFields b;
    b.EntriesTemplate = -2;
    const int32_t a = IndexTextAt(*D, "XYZ");
    {
        TIndexOutputDCFile out(b, *D->Format->TxtFile, a, a + 3);
        out.Write(QStringLiteral("entry"));
        out.EndParagraph();
        out.Finish();
    }
    EXPECT_EQ(TIndexTest::MainText(*D), QByteArray("Gallia entry\r\n omnis\r\n"));
    {
        // Without Finish the destructor must drop the output, so "entry", the five characters from
        // a on, stays.
        TIndexOutputDCFile abandoned(b, *D->Format->TxtFile, a, a + 5);
        abandoned.Write(QStringLiteral("half an index"));
    }
    EXPECT_EQ(TIndexTest::MainText(*D), QByteArray("Gallia entry\r\n omnis\r\n")) << "a failed build changes nothing";
    const int32_t e = IndexTextAt(*D, "entry");
    {
        // Seven characters are "entry" with its line end. The single empty paragraph counts as no
        // index at all, so the marker is written in their place.
        TIndexOutputDCFile out(b, *D->Format->TxtFile, e, e + 7);
        out.EndParagraph();
        out.Finish();
    }
    EXPECT_EQ(TIndexTest::MainText(*D), QByteArray("Gallia {Fv+\\Empty Index\\F} omnis\r\n"));
    EXPECT_TRUE(t.TempFiles().isEmpty());
}

// Every file operation fails in turn: the part keeps its text or gets the
// whole index, and the writer's temporary file is always gone.
TEST(TIndexOutputDCFile, TemporaryFileGoesWhateverFails)
{
    // Each round starts afresh and moves the failure one operation further. The upper limit only
    // ends the loop if no round ever gets through without a failure.
    for (int failAt = 1; failAt < 500; ++failAt) {
        SCOPED_TRACE(failAt);
        TIndexTest t;
        TDatei* D = t.NewDocument("Gallia XYZ omnis\r\n");
        TIndexBuildFields b;
        // The failing operations go in once the document exists, so making it is not disturbed.
        auto& files = t.Test().UseFiles(std::make_unique<TIndexFileFaults>(failAt));
        const int32_t a = IndexTextAt(*D, "XYZ");
        bool failed = false;
        try {
            TIndexOutputDCFile out(b, *D->Format->TxtFile, a, a + 3);
            for (int i = 0; i < 3000; ++i) {  // more than one flush
                out.Write(QStringLiteral("entry number %1 with some text").arg(i));
                out.EndParagraph();
            }
            out.Finish();
        } catch (const EFileError&) {
            failed = true;
        }
        EXPECT_TRUE(t.TempFiles().isEmpty());
        const QByteArray text = TIndexTest::MainText(*D);
        if (failed) {
            EXPECT_EQ(text, QByteArray("Gallia XYZ omnis\r\n"));
            continue;
        }
        EXPECT_TRUE(text.startsWith("Gallia entry number 0 with"));
        EXPECT_TRUE(text.endsWith("entry number 2999 with some text\r\n omnis\r\n"));
        // The index is whole here. If the fault did not fire, failAt lies beyond the last watched
        // operation and every one before it has been tried; if it fired without an exception, the
        // rounds go on.
        if (!files.Fired())
            return;
    }
    ADD_FAILURE() << "the writer never ran without a failure";
}

TEST(TIndexOutput, PlainTextOfAPartLosesControlCharacters)
{
    TIndexTest t;
    TDatei* D = t.NewDocument("Gallia\x1f est\tomnis\xC2\x85 divisa\r\n");
    TTxtFile& text = *D->Format->TxtFile;
    const int32_t a = IndexTextAt(*D, "Gallia");
    // The end position is included here: "divisa" has six letters, and + 5 points at its last one.
    // The control character U+001F and the two-byte U+0085 are dropped, while the tab stays.
    const int32_t b = IndexTextAt(*D, "divisa") + 5;
    EXPECT_EQ(TIndexOutput::PlainFromFile(text, a, b), QStringLiteral("Gallia est\tomnis divisa"));
}
