#pragma once

#include <QMap>
#include <QString>
#include <cstdint>

// What an online library keeps to stay authorised (its API key and the
// user it belongs to), in the file "Auth" + source type + ".conf" of the
// data folder's "Biblio/auth". The folder is made with mode 0700 and the
// file written with mode 0600 and put in place by one rename, so no other
// user can read the key and a crash leaves the old file or the new one.
class TBiblioAuthStore {
public:
    explicit TBiblioAuthStore(QString path);
    // The store of a source type in the program's data folder.
    static QString PathOf(int32_t sourceType);

    QString Value(const QString& name) const;
    // Writes the file at once; throws EQrxError when it cannot.
    void SetValue(const QString& name, const QString& value);
    QString Path() const { return FPath; }

private:
    void Read();
    void Write() const;

    QString FPath;
    QMap<QString, QString> FValues;
};
