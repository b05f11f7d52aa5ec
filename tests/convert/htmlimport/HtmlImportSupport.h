#pragma once

#include "tests/document/DocumentTestSupport.h"

#include <QByteArray>
#include <QString>

class TDatei;
class TDCFile;

// A document in memory whose main text is text (framed with the final
// section mark) and whose first apparatus part is apparatus; HTML is
// imported into it before a marker word of the text.
class THtmlImportDocument {
public:
    explicit THtmlImportDocument(const QByteArray& text = "one two\r\n",
                                 const QByteArray& apparatus = "{W\xC2\x80" "1-1\\one\\W} x\r\n");
    ~THtmlImportDocument();
    THtmlImportDocument(const THtmlImportDocument&) = delete;
    THtmlImportDocument& operator=(const THtmlImportDocument&) = delete;

    TDCFile& Text() const;
    TDCFile& Apparatus() const;
    // The byte position of the first occurrence of word in F.
    static int32_t At(TDCFile& F, const char* word);
    // The import through the program's converters before word; the result.
    bool Import(const QByteArray& html, const char* before = "two", TDCFile* F = nullptr);
    // The part's marked-up text without the final section mark and its end.
    QByteArray Body(TDCFile* F = nullptr) const;

    TDocumentTest FTest;
    TDatei* D = nullptr;
};

// "" when no font span is opened inside another or left open at the end
// of a paragraph run; else where it happens.
QByteArray NestedFontSpans(const QByteArray& markup);

// Clipboard data with the header of byte offsets as Windows programs write
// it: the fragment lies between before and after.
QByteArray CfHtml(const QByteArray& before, const QByteArray& fragment, const QByteArray& after);
