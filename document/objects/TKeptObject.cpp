/*
 * Carries an object's stored text through reading and writing unchanged, apart from its data
 * range. ReadData remembers the text and the A1 and A2 that came with it; WriteData hands the same
 * text back until either differs. CreateSame passes on only the kind, and Assign copies the text
 * as well.
 */
#include "document/objects/TKeptObject.h"

TKeptObject::TKeptObject(QByteArray kind, bool hasKind) : FKind(std::move(kind)), FHasKind(hasKind) {}

void TKeptObject::ReadData(const QByteArray& text)
{
    TQRXObject::ReadData(text);
    FText = text;
    FReadA1 = A1;
    FReadA2 = A2;
}

// The range fields are the only ones that change: they are rewritten in
// place, every other byte stays.
QByteArray TKeptObject::WriteData() const
{
    if (A1 == FReadA1 && A2 == FReadA2)
        return FText;
    QList<QByteArray> fields = FText.split('|');
    bool hasN = false;
    bool hasM = false;
    for (QByteArray& field : fields) {
        if (field.isEmpty())
            continue;
        // Either case of the key letter matches and the one found is kept: with A1 = 5, "n10"
        // becomes "n5".
        const char key = char(std::toupper(static_cast<unsigned char>(field[0])));
        if (key == 'N') {
            field = field.left(1) + QByteArray::number(A1);
            hasN = true;
        } else if (key == 'M') {
            field = field.left(1) + QByteArray::number(A2);
            hasM = true;
        }
    }
    QByteArray text = fields.join('|');
    if (!hasN)
        text += "|N" + QByteArray::number(A1);
    if (!hasM)
        text += "|M" + QByteArray::number(A2);
    return text;
}

void TKeptObject::Assign(const TQRXObject& O)
{
    TQRXObject::Assign(O);
    if (const auto* kept = dynamic_cast<const TKeptObject*>(&O)) {
        FKind = kept->FKind;
        FHasKind = kept->FHasKind;
        // The text and its two read positions must travel together, since WriteData decides by
        // them whether the text still holds.
        FText = kept->FText;
        FReadA1 = kept->FReadA1;
        FReadA2 = kept->FReadA2;
    }
}

std::unique_ptr<TQRXObject> TKeptObject::CreateSame() const
{
    return std::make_unique<TKeptObject>(FKind, FHasKind);
}
