#pragma once

#include "document/text/maintext/THdlFile.h"

// The header/footer part of a concatenated layout text: its sections
// follow the sections of that text, generated ones included. It records no
// undo and tells nobody of its changes, so that the generated sections
// never reach the document's change observers.
class TCatHdlFile : public THdlFile {
public:
    static std::unique_ptr<TCatHdlFile> CreatePhysical(TDateiBasic* ADatei, const QString& AName = QString());

    // Only the part's own section cache follows a change.
    void NotifyBeforeInsert(int32_t N, int32_t, int32_t, const char*) override;
    void NotifyAfterInsert(int32_t, int32_t, int32_t, const char*) override {}
    int32_t DCFileIndex() const override { return -1; }

protected:
    using THdlFile::THdlFile;
};
