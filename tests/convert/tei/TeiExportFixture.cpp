#include "TeiExportFixture.h"

#include "convert/tei/TDateiToTEI.h"
#include "document/TDatei.h"
#include "document/text/references/TFieldServices.h"
#include "editor/fields/TEditorFieldServices.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>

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

QString XmlLintErrors(const QString& path)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), path});
    if (!lint.waitForFinished())
        return QStringLiteral("xmllint did not run");
    if (lint.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("xmllint crashed");
    // Validity errors (an xml:id that is no NCName) leave the exit code 0.
    const QString errors = QString::fromUtf8(lint.readAllStandardError());
    return lint.exitCode() == 0 ? errors : (errors.isEmpty() ? QStringLiteral("xmllint failed") : errors);
}

TTeiEdition::TTeiEdition(const QList<std::pair<QByteArray, QByteArray>>& parts)
{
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
    FLast = QFile::exists(Out(name)) ? ReadAll(Out(name)) : QByteArray();
    return FLast;
}

QByteArray TTeiEdition::Body() const
{
    const qsizetype start = FLast.indexOf("<body");
    const qsizetype end = FLast.indexOf("</body>");
    return start < 0 || end < 0 ? QByteArray() : FLast.mid(start, end + 7 - start);
}
