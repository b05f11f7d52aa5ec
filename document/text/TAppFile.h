#pragma once

#include "document/text/TAppNotFile.h"

#include <memory>

// A critical apparatus part. The witness options the document format needs
// are fields; the rest of its settings are kept as read.
class TAppFile : public TAppNotFile {
public:
    static std::unique_ptr<TAppFile> CreatePhysical(TDateiBasic* ADatei, const QString& AName, bool AReadOnly,
                                                    int32_t ANr);
    static std::unique_ptr<TAppFile> CreateVirtual(TDateiBasic* ADatei, int32_t ANr);

    char IDChar() const override { return 'A'; }
    int32_t StandardTemplateID() const override { return -2048 - Nr; }
    int32_t DCFileIndex() const override { return Nr + 1; }
    TWindowClass WindowClass() const override { return TWindowClass::AppWnd; }

    uint8_t Criticus = 0;  // is a critical apparatus
    uint8_t MssListe = 0;  // records the available text sources

protected:
    using TAppNotFile::TAppNotFile;
    bool ReadOwnSetting(uint32_t Vers, QByteArrayView P) override;
    QByteArray OwnSettingsToString() override;
    void CopyOwnSettings(const TAppNotFile& AF) override;
};
