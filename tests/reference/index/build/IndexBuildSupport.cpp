/*
 * Supplies index tests with ready settings, generated editions and two ways of getting an index as
 * text. Build runs a whole index build over the documents set in the fields, while WriteRecords
 * skips the search and hands prepared records to the second pass. Both write through a text file
 * and return it with plain line ends, ready to compare with the stored texts that Golden reads.
 * The free functions put together the bytes of an edition, its words and notes, and single
 * records.
 */
#include "tests/reference/index/build/IndexBuildSupport.h"

#include "core/text/TTextFile.h"
#include "document/text/part/TDCFile.h"
#include "reference/index/TIndexBuilder.h"
#include "reference/index/TIndexOutputText.h"
#include "reference/index/build/TIndexSecondPass.h"
#include "reference/index/build/TIndexStore.h"
#include "reference/index/build/TPrintOutsIndexBuilder.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// Removes the byte order mark and turns CR LF into LF, so expected texts can be written with plain
// line ends.
QString IndexBuildReadBack(const QString& path)
{
    QString text = QString::fromUtf8(ReadAll(path));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace

TIndexBuildTest::TIndexBuildTest()
{
    // Makes fontconfig take its fonts from the test data instead of the configuration of the
    // machine.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData(QStringLiteral("fonts/fonts.conf"))));
}

void TIndexBuildTest::Plain(TIndexBuildFields& B, TDatei* D)
{
    B.SetDocuments({D});
    // Index 1 leaves out line numbers; without chapters or a custom reference only page numbers
    // are asked for.
    B.RGLinesItemIndex = 1;
    B.Separator = QStringLiteral(", ");
    B.AfterLemma = QStringLiteral("\t");
    B.Indent = QStringLiteral("\t");
    B.BisZeichen = QStringLiteral("–");
    B.KapitelBeistrich = QStringLiteral(",");
    B.ToApparatus = QStringLiteral("%s");
}

QString TIndexBuildTest::Build(TIndexBuildFields& B)
{
    TIndexBuilder::Install(std::make_unique<TPrintOutsIndexBuilder>());
    // The result lies next to the temporary folder, not in it, so it doesn't mix with the files a
    // build makes there.
    const QString path = TempFolder() + QStringLiteral("/../index.txt");
    {
        std::unique_ptr<TTextFile> file = TTextFile::CreateWrite(path, typUTF8);
        {
            TIndexOutputText out(B, *file);
            B.OutFile = &out;
            try {
                RunIndexBuild(B);
            } catch (...) {
                // The writer is about to be destroyed, so the fields must not keep pointing at it,
                // and the builder is taken out before the exception goes on to the test.
                B.OutFile = nullptr;
                TIndexBuilder::Install(nullptr);
                throw;
            }
            B.OutFile = nullptr;
        }
        file->Close();
    }
    TIndexBuilder::Install(nullptr);
    return IndexBuildReadBack(path);
}

QString TIndexBuildTest::WriteRecords(TIndexBuildFields& B, const std::vector<TIndexRecord>& Records, bool Database)
{
    const QString path = TempFolder() + QStringLiteral("/../records.txt");
    int32_t depth = 0;
    for (const TIndexRecord& r : Records) {
        // Only the part before the first semicolon counts for the depth. "a:b;c:d" is cut to
        // "a:b", which has one colon and so gives depth 1.
        const QString levels = r.Word.left(r.Word.indexOf(u';') < 0 ? r.Word.size() : r.Word.indexOf(u';'));
        depth = std::max(depth, int32_t(levels.count(u':')));
    }
    {
        std::unique_ptr<TTextFile> file = TTextFile::CreateWrite(path, typUTF8);
        {
            TIndexOutputText out(B, *file);
            B.OutFile = &out;
            TIndexSecondPass pass(B, depth, nullptr);
            // The same records can go through the store or directly as a list, so a test can
            // compare both routes.
            if (Database) {
                TIndexStore store(false);
                for (const TIndexRecord& r : Records)
                    store.Append(r);
                pass.WriteFromStore(store);
            } else {
                pass.WriteInOrderFound(Records);
            }
            B.OutFile = nullptr;
        }
        file->Close();
    }
    return IndexBuildReadBack(path);
}

QString TIndexBuildTest::Golden(const QString& Name, const QString& Text)
{
    const QString path = TestData(QStringLiteral("index/") + Name);
    // With this variable set, the stored text is replaced by the current one before it is read, so
    // a comparison in such a run says nothing about earlier results.
    if (qEnvironmentVariableIsSet("LECTIORA_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(Text.toUtf8());
    }
    return QString::fromUtf8(ReadAll(path));
}

QByteArray IndexEdition(const QByteArray& Text, const QByteArray& Notes, const QByteArray& Apparatus)
{
    const std::pair<QByteArray, QByteArray> parts[] = {
        {"Fonts", "|1|Gentium|"},
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Text", Text},
        {"Notes1", Notes},
        {"Apparatus1", Apparatus},
    };
    // The byte order mark and the format name come first, then two 0x01 bytes; one more closes the
    // file after the last part. Each part stands between its own name, as in
    // "{Notes1\...\Notes1}", followed by a line end.
    QByteArray bytes("\xEF\xBB\xBFQRX_10.04\x01\x01");
    for (const auto& [name, content] : parts)
        bytes += "{" + name + "\\" + content + "\\" + name + "}\r\n";
    return bytes + '\x01';
}

QByteArray IndexEditionWords(int32_t Paragraphs)
{
    QByteArray text;
    // The counter runs on across paragraphs, so each word occurs once and its number gives its
    // place: the second paragraph starts with w41.
    int32_t w = 0;
    for (int32_t p = 0; p < Paragraphs; ++p) {
        for (int32_t k = 0; k < 40; ++k)
            text += (k > 0 ? " w" : "w") + QByteArray::number(++w);
        text += "\r\n";
    }
    return text;
}

QByteArray IndexNoteOn(int32_t W1, int32_t W2, const QByteArray& Ref, const QByteArray& Note)
{
    QByteArray range = QByteArray::number(W1);
    // 3 and 5 give the range "3-5"; a second number that is not greater than the first is left
    // out, so 3 and 3 give "3".
    if (W2 > W1)
        range += "-" + QByteArray::number(W2);
    return "{W" + TDCFile::FlagToStr(0x80) + range + "\\" + Ref + "\\W} " + Note + "\r\n";
}

TIndexRecord IndexRecordOn(const QString& Word, int32_t Page, int32_t Line)
{
    // The count runs on over all calls in the program. Later records have higher counts, but the
    // values themselves depend on what ran before.
    static int32_t count = 0;
    TIndexRecord r;
    r.Count = ++count;
    r.Word = Word;
    r.Key = Word.toUtf8();
    r.Page = Page;
    r.Line = Line;
    r.PageNumber = QString::number(Page);
    return r;
}
