#pragma once

#include "document/text/TDocumentDCFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

// The common base of the apparatus and notes parts: a part numbered within
// its kind whose text is a list of entries tied to main-text words. Of its
// settings it holds the few the document format works with (title,
// placement, space choice); every other setting of its kind is kept as read
// and written back unchanged, in the order read, so that nothing is lost on
// saving.
class TAppNotFile : public TDocumentDCFile {
public:
    virtual char IDChar() const { return '\0'; }
    QString IDStr() const override;
    QString Caption() const override;
    bool IsPrinted() const { return PrintAs != 1; }

    QByteArray SettingsToString() override;
    void ParamToSettings(TDateiFormatBasic* Frm, uint32_t Vers, QByteArrayView P) override;
    void UndefineSettings() override;
    void ModifySettings(TDCFile& AF) override;

    int32_t Nr = 0;           // number within its kind, from 1
    QString Bezeichnung;      // the part's title
    uint8_t PrintAs = 2;      // placement: 1 not printed, 2 footnotes, 4, 8, 16 end notes
    uint8_t SpaceVorKlammer = 0;

protected:
    using TDocumentDCFile::TDocumentDCFile;

    // Reads a setting of the kind into a field; false when the kind keeps it
    // as it stands.
    virtual bool ReadOwnSetting(uint32_t Vers, QByteArrayView P);
    virtual QByteArray OwnSettingsToString();
    virtual void CopyOwnSettings(const TAppNotFile& AF) {}

    std::vector<QByteArray> FKeptSettings;  // items as read, key and value
};
