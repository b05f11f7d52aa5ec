#pragma once

#include "document/text/part/TDateiBasic.h"

#include <QString>
#include <cstdint>
#include <vector>

class TDCFile;

// What a document format needs of the document that owns it, beyond what
// every part knows: the document's path and the few document values that
// travel in the Format part. The document derives from it; each value has
// a neutral default so that a document that keeps none of them reads and
// writes formats unchanged.
class TDateiFormatOwner : public TDateiBasic {
public:
    // The document's file; empty while it has none.
    virtual QString DocumentPath() const = 0;

    // Change counter of the text; negative: not written.
    virtual int32_t GetTextChanged() const { return -1; }
    virtual void SetTextChanged(int32_t value) {}
    // Page counts of a consolidated document and the path of its master.
    virtual QString GetConsolidateMaster() const { return QString(); }
    virtual void SetConsolidateMaster(const QString& path) {}
    // The first ConsolidatedPages entries of ConsolidatedNZeile.
    virtual std::vector<int32_t> GetConsolidated() const { return {}; }
    // Replaces the list; ConsolidatedPages becomes its length.
    virtual void SetConsolidated(const std::vector<int32_t>& pages) {}
    // The document is an AutoSave copy.
    virtual bool GetIsAutoBackup() const { return false; }
    virtual void SetIsAutoBackup(bool value) {}

    // Closes the document window of a part that is about to be freed.
    virtual void ClosePartWindow(TDCFile& part) {}
};
