// The words of a dense edition's PDF as pdftotext reads them: the main
// text in its order, and the whole text as it read when every character was
// drawn by itself (a golden file). Drawing lines as runs of glyphs must not
// move, drop or join a word.
#include "PdfHarness.h"

#include "print/makeup/MakeupEdition.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// An entry on every line of the main text, and notes; headings in bold,
// italic and colour between its paragraphs. One apparatus part, so that
// the pages do not depend on how a second one is ordered.
void PdfWordsDenseEdition(TMakeupEdition& edition)
{
    edition = TMakeupEdition::Dense(1);
    edition.Apparatus2.clear();
}

QStringList PdfWordsOf(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

QStringList PdfWordsMainText(const QByteArray& text)
{
    // Tags are "{X...\" and "\X}": the words between them are the text's.
    QString plain = QString::fromUtf8(text);
    plain.replace(QRegularExpression(QStringLiteral("\\{[A-Za-z][^\\\\]*\\\\|\\\\[A-Za-z]\\}")), QStringLiteral(" "));
    QStringList words;
    for (const auto& m : QRegularExpression(QStringLiteral("\\bw\\d+\\b")).globalMatch(plain))
        words << m.captured();
    return words;
}

// How far want is found in order among the words "w<n>" of a text (a line
// number may stand right before one): want.size() when whole.
qsizetype PdfWordsFoundInOrder(const QString& text, const QStringList& want)
{
    static const QRegularExpression word(QStringLiteral("(?<![A-Za-z])w\\d+(?!\\d)"));
    qsizetype next = 0;
    for (const auto& m : word.globalMatch(text))
        if (next < want.size() && m.captured() == want[next])
            ++next;
    return next;
}

}  // namespace

TEST(PdfWords, ADenseEditionReadsItsWordsInOrder)
{
    if (RunTool("pdftotext", {"-v"}).Code < 0)
        GTEST_SKIP() << "needs pdftotext";
    TMakeupEdition shaped;
    PdfWordsDenseEdition(shaped);
    TPdfEdition E(QByteArray(), 48, nullptr, PdfWordsDenseEdition);
    E.Make();
    ASSERT_TRUE(QFileInfo::exists(E.Target));
    const QString text = RunTool("pdftotext", {E.Target, "-"}).Out;
    const QStringList got = PdfWordsOf(text);

    const QStringList main = PdfWordsMainText(shaped.Text);
    ASSERT_GT(main.size(), 300);
    const qsizetype found = PdfWordsFoundInOrder(text, main);
    EXPECT_EQ(found, main.size()) << "main text read up to " << (found < main.size() ? main[found].toStdString() : std::string());

    const QString golden = TestData(QStringLiteral("print/pdf/dense-edition-words.txt"));
    if (qEnvironmentVariableIsSet("LECTIORA_UPDATE_GOLDENS")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(got.join('\n').toUtf8() + '\n');
        return;
    }
    QFile in(golden);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << golden.toStdString();
    const QStringList want = PdfWordsOf(QString::fromUtf8(in.readAll()));
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], want[i]) << "word " << i;
}
