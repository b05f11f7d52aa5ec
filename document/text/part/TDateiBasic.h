#pragma once

#include <cstdint>
#include <memory>

class TDCFile;
class TDateiFormatBasic;
class TQRXObjectsBasic;
class TUndo;

// What a part knows of the document that owns it. The document derives from
// it; a part without a document (a free-standing copy) holds none.
class TDateiBasic {
public:
    virtual ~TDateiBasic() = default;

    // The document has an undo store; it gets one when it is first shown.
    virtual bool HasUndos() const = 0;
    // Hands a record to the undo store, which takes it over. Stop above 0
    // also closes the current step under that string-table id.
    virtual void AddUndo(std::unique_ptr<TUndo> U, int32_t Stop = 0) = 0;
    // Closes the current undo step under the string-table id ID.
    virtual void SetUndo(int32_t ID, bool InRedo) = 0;

    // The document's parts by index (main text, header/footer, apparatus,
    // notes), for the undo records that name a part by its index.
    virtual int32_t GetDCFileCount() { return 0; }
    virtual TDCFile* GetDCFile(int32_t i) { return nullptr; }
    // Redraws every window of the document.
    virtual void Update() {}

    virtual TDateiFormatBasic* DateiFormat() = 0;
    virtual TDCFile* TxtFile() = 0;  // the main-text part
    // Applies the queued word-number changes to apparatus and notes.
    virtual void UpdateWordChanges() = 0;
    // Drawn anew each time the document is read; fragments carry it.
    virtual double DateiID() const = 0;
    // The document's embedded objects; none by default.
    virtual TQRXObjectsBasic* Objects() { return nullptr; }
};
