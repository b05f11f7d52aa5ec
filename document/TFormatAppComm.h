#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

// The apparatus keywords of a document (om., add. ...) with the separator
// between readings and the font template they are set in.
struct TFormatAppComm {
    QString om, add, praem, iter, tr;
    QString FSeparator;
    QString Preceding;  // neither written nor read
    QString FontVorl;   // name of a font template

    // FSeparator, or "; " when it is blank.
    QString Separator() const;
    // Separator as marked-up text without the bar escape.
    QByteArray SeparatorQRX() const;
    QByteArray ToString() const;
    // Items of other letters are ignored; texts are adapted to Version.
    void FromString(uint32_t Version, QByteArrayView text);
    void TransferChanges(const TFormatAppComm& Old, const TFormatAppComm& New);

    bool operator==(const TFormatAppComm&) const = default;
};
