#pragma once

#include "document/text/part/TDCFile.h"
#include "document/text/part/TDocumentEvents.h"

// A part that belongs to an open document: it tells the document about
// every change and remembers from where the page layout must be redone.
class TDocumentDCFile : public TDCFile {
public:
    void NotifyBeforeInsert(int32_t N, int32_t M, int32_t lPC, const char* PC) override;
    void NotifyAfterInsert(int32_t N, int32_t M, int32_t lPC, const char* PC) override;
    // The window takes the new document format.
    virtual void OnDocumentFormatChange();

    // The document's change handling; a stand-in that does nothing when the
    // document has none.
    TDocumentEvents& Events() const;

    int32_t PrintInvalid = -1;        // lowest position whose page layout is stale; -1 none
    bool ChangingEntryWords = false;  // entry word numbers are being rewritten in place

protected:
    using TDCFile::TDCFile;

private:
    int32_t LayoutStart(int32_t N, int32_t M, const char* PC);
};
