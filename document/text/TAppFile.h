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

    // Is a critical apparatus.
    uint8_t GetCriticus() const { return AppNotFlag(afCriticus); }
    void SetCriticus(uint8_t v) { SetAppNotFlag(afCriticus, v); }
    // Records the available text sources.
    uint8_t GetMssListe() const { return AppNotFlag(afMssListe); }
    void SetMssListe(uint8_t v) { SetAppNotFlag(afMssListe, v); }
    uint8_t GetMssListeVerbose() const { return AppNotFlag(afMssListeVerbose); }
    void SetMssListeVerbose(uint8_t v) { SetAppNotFlag(afMssListeVerbose, v); }

protected:
    using TAppNotFile::TAppNotFile;
    bool ReadOwnSetting(uint32_t Vers, QByteArrayView P) override;
    QByteArray OwnSettingsToString() override;
    void CopyOwnSettings(const TAppNotFile& AF) override;
};
