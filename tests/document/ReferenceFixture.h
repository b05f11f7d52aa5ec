#pragma once

#include "DocumentTestSupport.h"
#include "text/TFakeLineLayout.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

class TAppFile;
class TDatei;
class TDCFile;
class TNotFile;
class TTxtFile;
class TUmbruch;

// A document with one notes and one apparatus part whose references are
// computed, its lines broken by the fake line breaker (so labels do not
// depend on fonts).
class TReferenceDoc {
public:
    TReferenceDoc(const QByteArray& text, const QByteArray& notes, const QByteArray& apparatus,
                  int32_t lineWidth = 40);
    TDatei& D() { return *FD; }
    TTxtFile& Text();
    TNotFile& Notes();
    TAppFile& App();
    TRecordingInteraction& UI() { return FTest.UI(); }
    // Gives the document a stored page-break state: page k (from 1) holds
    // the main-text lines whose starts are pages[k - 1] and ends before the
    // next page's first line, the last at the text's end. Chapter line
    // numbers are still computed by the line breaker.
    TUmbruch& SetPages(const std::vector<std::vector<int32_t>>& pages);
    TDocumentTest& Test() { return FTest; }

private:
    TDocumentTest FTest;
    TFakeLineLayout* FLayout = nullptr;
    TDatei* FD = nullptr;
};

// The text container of such a document: one notes and one apparatus
// part, two sigla.
QByteArray ReferenceContainer(const QByteArray& text, const QByteArray& notes, const QByteArray& apparatus);
// Where the main text's lines start: the text's first position and the
// position after every CR LF (the fake line breaker's lines when no line
// is longer than its width).
std::vector<int32_t> LineStarts(TTxtFile& text);
// The tag positions of a part's entries ("{W"), in text order.
std::vector<int32_t> EntryTags(TDCFile& part);
// The reference text of the entry whose tag is at A.
QByteArray ReferenceText(TDCFile& part, int32_t A);
// The whole text of every part, for comparing before and after.
QByteArray AllParts(TDatei& D);
