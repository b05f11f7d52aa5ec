#pragma once

#include "tests/document/DocumentTestSupport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <utility>

class TDatei;

// The parts of a small edition: one notes and one apparatus part, three
// witnesses with the sigla A, B and C. The text is the main text's last
// paragraph without its end; the section tag and the end are added.
QList<std::pair<QByteArray, QByteArray>> TeiParts(const QByteArray& text, const QByteArray& apparatus = "\r\n",
                                                  const QByteArray& notes = "\r\n", int32_t nNotes = 1,
                                                  int32_t nApparatus = 1);

// An entry tag on the words given ("3" or "3-5") with its lemma and body,
// as the paragraph of an apparatus or notes part; flag 0x82 is show all
// (not visible: its lemma is hidden).
QByteArray TeiEntry(const QByteArray& words, const QByteArray& lemma, const QByteArray& body,
                    const QByteArray& flag = "\xC2\x82");

// The sample edition of the golden exports: four notes parts (one with
// each purpose) and two apparatus parts (critical, and a witness list),
// chapters, a footnote mark, index entries, a cross reference, named ranges
// and siglum references in the main text.
QList<std::pair<QByteArray, QByteArray>> TeiSampleEdition();
// Its sigla, part kinds, purposes and titles, set after opening.
void PrepareTeiSample(TDatei& D);

// What xmllint says about a file: empty when it is well-formed and every
// xml:id is an NCName (and it meets the RELAX NG schema given); else its
// messages, or why it did not run.
QString XmlLintErrors(const QString& path, const QString& relaxNg = {});

// The xml:lang in force at the first text of an XML file that holds word,
// as xmllint reads it; empty when none is.
QString XmlLanguageAt(const QString& path, const QString& word);

// A document opened from parts, exported with ExportTEIFile.
class TTeiEdition {
public:
    explicit TTeiEdition(const QList<std::pair<QByteArray, QByteArray>>& parts);
    ~TTeiEdition();

    TDatei& D() { return *FD; }
    TDocumentTest& Test() { return FTest; }
    QString Out(const QString& name = QStringLiteral("out.xml")) const { return FTest.Docs() + u'/' + name; }
    // Exports to Out(name); the file's bytes, empty when none was written.
    QByteArray Export(int32_t docType = 1, bool* ok = nullptr, const QString& name = QStringLiteral("out.xml"));
    // The body of the last export: from "<body" to "</body>".
    QByteArray Body() const;

private:
    TDocumentTest FTest;
    TDatei* FD = nullptr;
    QByteArray FLast;
};
