#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The configuration file of a VRNA project: where its text and sigla files
// lie, how they are named and how line numbers are laid out. Keys are
// matched with their case, values taken as they stand, later lines win.
struct TVrnaConfig {
    QByteArray Stem = "TXT";
    QByteArray Marker = "Z";        // only its first character is sought
    QString TextDir;                // with a trailing "/", or empty
    QString SiglaDir;
    QByteArray TextExt = ".EDT";
    QByteArray SiglaExt = ".SIG";
    QByteArray Format = "Zeile @@@@@";
    bool GreekText = false;
    bool GreekSigla = false;

    // Reads the file; false when it cannot be opened. Relative folders are
    // taken from the configuration file's own folder.
    bool Read(const QString& path);
    void Parse(const QByteArray& bytes, const QString& ownFolder);

    int32_t Slots() const;  // digits of every line number
    bool Usable() const;
    QByteArray ShowLine(int32_t number) const;
    // The slot (from 1) that ends the group of slots before the one slot k
    // belongs to; 0 when slot k is in the first group.
    int32_t LastSlotOfGroupBefore(int32_t k) const;

    QByteArray FileStem(int32_t textNumber) const;
    QString TextPath(int32_t textNumber) const;
    QString SiglaPath(int32_t textNumber) const;
};

// The file as named, or when it does not exist the one in its folder whose
// name differs only in letter case (DOS names knew no case).
QString FindFileIgnoringCase(const QString& path);
