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
    TDocumentTest& Test() { return FTest; }

private:
    TDocumentTest FTest;
    TFakeLineLayout* FLayout = nullptr;
    TDatei* FD = nullptr;
};

// The tag positions of a part's entries ("{W"), in text order.
std::vector<int32_t> EntryTags(TDCFile& part);
// The reference text of the entry whose tag is at A.
QByteArray ReferenceText(TDCFile& part, int32_t A);
// The whole text of every part, for comparing before and after.
QByteArray AllParts(TDatei& D);
