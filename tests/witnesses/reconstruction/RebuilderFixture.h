#pragma once

#include "tests/document/DocumentTestSupport.h"

#include "core/witnesses/TBlockMs.h"
#include "document/text/entries/TVariants.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class TAppFile;
class TDatei;

// An entry on the words given ("1" or "1-2") with its readings and
// witness numbers, as an apparatus paragraph.
QByteArray Entry(const QByteArray& words, const QByteArray& body);

TBlockMs Witness(uint32_t ms);

// A document with the main text and the apparatus part given (three
// witnesses, 1 to 3), the keywords om., add., praem., iter. and tr., not
// shown, with the real rebuilder installed unless the caller installs it.
// With witness lists, a second apparatus part keeps them.
class TRebuildEdition {
public:
    TRebuildEdition(const QByteArray& text, const QByteArray& apparatus, bool critical = false,
                    bool installRebuilder = true, const QByteArray& witnessLists = {});

    TDatei& D() { return *FD; }
    TAppFile& App();
    TDocumentTest& Test() { return FTest; }
    QString Out(const QString& name) const { return FTest.Docs() + u'/' + name; }
    int32_t Tag(int32_t k = 0);        // the k-th entry's tag
    TVariant Reading(size_t i, int32_t k = 0);
    int32_t LastWord();

    // The string sink driven as the witness export drives it for the first
    // entry's reading i: GetVariant at the entry's first word, then the
    // rest of the main text. Taken receives GetVariant's answer.
    QByteArray Rebuilt(size_t i, bool* taken = nullptr);
    // What the 8-bit export of witness 1 writes.
    QByteArray Exported();

private:
    TDocumentTest FTest;
    TDatei* FD = nullptr;
};
