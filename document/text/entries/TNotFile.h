#pragma once

#include "document/text/entries/TAppNotFile.h"

#include <memory>

// A notes part. Its purpose is a field; the rest of its settings are kept
// as read.
class TNotFile : public TAppNotFile {
public:
    static std::unique_ptr<TNotFile> CreatePhysical(TDateiBasic* ADatei, const QString& AName, bool AReadOnly,
                                                    int32_t ANr);
    static std::unique_ptr<TNotFile> CreateVirtual(TDateiBasic* ADatei, int32_t ANr);

    char IDChar() const override { return 'N'; }
    int32_t StandardTemplateID() const override { return -1024 - Nr; }
    // The notes parts follow the apparatus parts in the numbering of all
    // parts; the format tells each notes part how many there are.
    int32_t DCFileIndex() const override { return Nr + FApparatusCount + 1; }
    void SetApparatusCount(int32_t n) { FApparatusCount = n; }
    TWindowClass WindowClass() const override;

    void TransferSettingsChanges(TDCFile& OAF, TDCFile& NAF, bool ForceAll) override;
    // The note governed by A, read as the text of an XML start tag (element
    // name and attributes, values quoted and escaped); empty for an empty note.
    QByteArray GetXMLEntry(int32_t A);

    uint8_t Purpose = 0;  // 0 standard, 1 XML tagging, 2 indexing, 3 graphic linking

protected:
    using TAppNotFile::TAppNotFile;
    bool ReadOwnSetting(uint32_t Vers, QByteArrayView P) override;
    QByteArray OwnSettingsToString() override;
    void CopyOwnSettings(const TAppNotFile& AF) override;

private:
    int32_t FApparatusCount = 1;
};
