/*
 * Builds small editions as lists of named parts, opens them as documents, exports them and checks
 * the result. A part list goes into the constructor of TTeiEdition, which writes it to disk as one
 * container and opens that; settings on the document belong between opening and export. The
 * exported bytes are read back from disk into FLast, from which Body cuts, while the xmllint
 * helpers run a separate process on the written file's path.
 */
#include "TeiExportFixture.h"

#include "convert/tei/TDateiToTEI.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/references/TFieldServices.h"
#include "editor/fields/TEditorFieldServices.h"
#include "support/TestSiglum.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>

// Format and the loops use the same two counts, so declared and present parts agree: 4 and 2 give
// Notes1 to Notes4 and Apparatus1 to Apparatus2. Only the first of each kind takes the caller's
// content.
QList<std::pair<QByteArray, QByteArray>> TeiParts(const QByteArray& text, const QByteArray& apparatus,
                                                  const QByteArray& notes, int32_t nNotes, int32_t nApparatus)
{
    QList<std::pair<QByteArray, QByteArray>> parts{
        {"Format", "\\Version=100400\\nNotes=" + QByteArray::number(nNotes) +
                       "\\nApparatus=" + QByteArray::number(nApparatus)},
        {"Sigla", "N|I1|TA|M1|N|I2|TB|M2|N|I3|TC|M3"},
        {"Text", text + "{S\\\\S}\r\n"},
        {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
    };
    for (int32_t i = 1; i <= nNotes; ++i)
        parts.append({"Notes" + QByteArray::number(i), i == 1 ? notes : QByteArray("\r\n")});
    for (int32_t i = 1; i <= nApparatus; ++i)
        parts.append({"Apparatus" + QByteArray::number(i), i == 1 ? apparatus : QByteArray("\r\n")});
    return parts;
}

QByteArray TeiEntry(const QByteArray& words, const QByteArray& lemma, const QByteArray& body, const QByteArray& flag)
{
    return "{W" + flag + words + "\\" + lemma + "\\W} " + body + "\r\n";
}

namespace {

// Entries address words split at blanks and counted from 0, on through the paragraphs: divisa is
// 3, the blanks inside the footnote mark add two, so in is 6 and institutis 20. A change here
// shifts the numbers in TeiSampleEdition. The literal is split after \x82 because a hex escape
// would swallow the digit 2 behind it.
const QByteArray TeiSampleText =
    "{C\\1\\C}Gallia est omnis divisa{ N1|I1\\1\\ } in partes tres, {Q\\i2:Rome:history\\Q}quarum unam"
    "{Q\\i2e:Rome:history\\Q} incolunt {R\xC2\x82" "2-3\\see\\R} Belgae{Q\\r:x\\Q}, aliam{Q\\r:x\\Q} Aquitani.\r\n"
    "{C\\2\\C}Hi omnes {V2\\G\\V} lingua, institutis, legibus inter se {V1\\A\\V} differunt.\r\n"
    "Horum omnium fortissimi sunt Belgae, propterea quod a cultu atque humanitate provinciae longissime absunt, "
    "minimeque ad eos mercatores saepe commeant atque ea quae ad effeminandos animos pertinent important, "
    "proximique sunt Germanis, qui trans Rhenum incolunt, quibuscum continenter bellum gerunt.";
}  // namespace

QList<std::pair<QByteArray, QByteArray>> TeiSampleEdition()
{
    QList<std::pair<QByteArray, QByteArray>> parts = TeiParts(TeiSampleText, "\r\n", "\r\n", 4, 2);
    for (auto& [name, content] : parts) {
        if (name == "Notes1")
            content = TeiEntry("4", "", "Gaul beyond the Alps.");
        else if (name == "Notes2")
            content = TeiEntry("13-14", "", "persName ref=\"#belgae\"");
        else if (name == "Notes3")
            content = TeiEntry("7", "partes", "{Q\\i1:partes\\Q}partes");
        else if (name == "Notes4")
            content = TeiEntry("15", "Aquitani", "leaf 2");
        else if (name == "Apparatus1")
            content = TeiEntry("3", "divisa", "diuisa 2 3") + TeiEntry("13", "Belgae", "Belgi 1; om. 3") +
                      TeiEntry("20-21", "institutis, legibus", "tr. 2");
        else if (name == "Apparatus2")
            content = TeiEntry("6", "in", "[3") + TeiEntry("22", "inter", "3]");
    }
    return parts;
}

// Needs a document opened from TeiSampleEdition, since it reaches for notes part 4 and apparatus
// part 2.
void PrepareTeiSample(TDatei& D)
{
    TDateiFormat& format = *D.Format;
    format.Sigla = {TestSiglum(1, "A", "1"), TestSiglum(2, "G", "2, 3"), TestSiglum(3, "B", "2"),
                    TestSiglum(4, "C", "3")};
    format.AppFile(1)->SetCriticus(1);
    format.AppFile(2)->SetMssListe(1);
    format.NotFile(1)->Bezeichnung = QStringLiteral("Notes");
    format.NotFile(2)->Purpose = 1;
    format.NotFile(3)->Purpose = 2;
    format.NotFile(4)->Purpose = 3;
    format.AppFile(1)->Bezeichnung = QStringLiteral("Critical apparatus");
}

// The brackets make the first [1] pick the first match in the whole file, not one per parent; on
// the ancestor axis [1] is the nearest element. string() turns no match into an empty result. The
// word goes between single quotes, so it must hold no apostrophe.
QString XmlLanguageAt(const QString& path, const QString& word)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"),
               {QStringLiteral("--xpath"),
                QStringLiteral("string((//text()[contains(., '%1')])[1]/ancestor-or-self::*[@xml:lang][1]/@xml:lang)")
                    .arg(word),
                path});
    lint.waitForFinished();
    return QString::fromUtf8(lint.readAllStandardOutput()).trimmed();
}

QString XmlLintErrors(const QString& path, const QString& relaxNg)
{
    QStringList args{QStringLiteral("--noout"), QStringLiteral("--nonet")};
    if (!relaxNg.isEmpty())
        args << QStringLiteral("--relaxng") << relaxNg;
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), args << path);
    // False when xmllint cannot be started, and also when the default wait of 30 seconds runs out.
    if (!lint.waitForFinished())
        return QStringLiteral("xmllint did not run");
    if (lint.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("xmllint crashed");
    // Validity errors (an xml:id that is no NCName) leave the exit code 0;
    // a file that meets the schema is reported as one that "validates".
    QString errors = QString::fromUtf8(lint.readAllStandardError());
    if (!relaxNg.isEmpty() && errors.trimmed() == path + QStringLiteral(" validates"))
        errors.clear();
    // Messages count even with exit code 0, and a silent failure gets a text, so an empty result
    // means success.
    return lint.exitCode() == 0 ? errors : (errors.isEmpty() ? QStringLiteral("xmllint failed") : errors);
}

TTeiEdition::TTeiEdition(const QList<std::pair<QByteArray, QByteArray>>& parts)
{
    // Replaces the services for the whole process, so a test with its own must install them after
    // constructing the edition.
    TFieldServices::Install(std::make_unique<TEditorFieldServices>());
    FD = TDatei::Open(FTest.Write(QStringLiteral("edition.qrx"), TextContainer(parts)), nullptr, false);
}

TTeiEdition::~TTeiEdition()
{
    TFieldServices::Install(nullptr);
}

QByteArray TTeiEdition::Export(int32_t docType, bool* ok, const QString& name)
{
    const bool written = ExportTEIFile(*FD, Out(name), docType);
    if (ok)
        *ok = written;
    // Set after a failed export too, so Body cannot return the text of an earlier one.
    FLast = QFile::exists(Out(name)) ? ReadAll(Out(name)) : QByteArray();
    return FLast;
}

QByteArray TTeiEdition::Body() const
{
    const qsizetype start = FLast.indexOf("<body");
    const qsizetype end = FLast.indexOf("</body>");
    // The 7 is the length of the closing tag, which is thus included.
    return start < 0 || end < 0 ? QByteArray() : FLast.mid(start, end + 7 - start);
}
