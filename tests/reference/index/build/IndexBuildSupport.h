#pragma once

#include "reference/index/TIndexBuildFields.h"
#include "reference/index/build/TIndexRecord.h"
#include "tests/reference/index/IndexTestSupport.h"

#include <QString>
#include <vector>

class TDatei;

// Index builds in tests: the project's font set (so pages break the same
// on every machine), the real page layout, and the index written through
// the text writer into a UTF-8 file whose text comes back.
class TIndexBuildTest : public TIndexTest {
public:
    TIndexBuildTest();
    // Build fields for D with plain settings: no letters, no line numbers,
    // ", " between references, TAB after the entry and as the indent.
    static void Plain(TIndexBuildFields& B, TDatei* D);
    // Runs the whole build (RunIndexBuild with the real builder) into a
    // text file; its text with CR LF as LF, without the byte-order mark.
    QString Build(TIndexBuildFields& B);
    // The second pass alone over Records, through the database (or in the
    // order given), written into a text file.
    QString WriteRecords(TIndexBuildFields& B, const std::vector<TIndexRecord>& Records, bool Database = true);
    // Golden text of tests/data/index/Name; with LECTIORA_UPDATE_GOLDEN set
    // the file is written from Text first.
    static QString Golden(const QString& Name, const QString& Text);
};

// A document of the project's fonts whose main text is Text, with one notes
// part and one apparatus part holding Notes and Apparatus.
QByteArray IndexEdition(const QByteArray& Text, const QByteArray& Notes, const QByteArray& Apparatus);
// Paragraphs of forty words "w1", "w2" ... numbered on through the text.
QByteArray IndexEditionWords(int32_t Paragraphs);
// An entry of an apparatus or notes part on the main-text words W1 to W2
// with the reference text Ref, then Note and the paragraph's end.
QByteArray IndexNoteOn(int32_t W1, int32_t W2, const QByteArray& Ref, const QByteArray& Note);

// A record on page Page (printed the same), line Line.
TIndexRecord IndexRecordOn(const QString& Word, int32_t Page, int32_t Line = 1);
