#pragma once

#include "tests/document/DocumentTestSupport.h"

#include <QByteArray>
#include <QList>
#include <utility>

class TDatei;
class TDCFile;

// A document opened from text-container parts, with the editor's fields
// installed, whose main text is exported as RTF.
class TRtfEdition {
public:
    explicit TRtfEdition(const QList<std::pair<QByteArray, QByteArray>>& parts);
    ~TRtfEdition();

    TDatei& D() { return *FD; }
    TDocumentTest& Test() { return FTest; }
    // The main text from position 1 to its length - 4, as the file export
    // writes it; ok receives the result.
    QByteArray Export(bool* ok = nullptr);

private:
    TDocumentTest FTest;
    TDatei* FD = nullptr;
};

// The braces of rtf, escaped ones aside, close as they open.
bool RtfBracesBalance(const QByteArray& rtf);

// W1-W2 and the flag of every entry of a part in text order: "3-5/130 7/129".
QByteArray EntryWordsAndFlags(TDCFile& part);
