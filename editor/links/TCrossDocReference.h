#pragma once

#include "editor/fields/TTextField.h"

#include <QByteArray>
#include <QString>

class TDatei;
class TDateiFormat;
class TTxtFile;

// A field whose content comes from a document named by Doc: 0 the field's
// own document, n >= 1 entry n of its format's referenced documents.
// Updates never open documents; a target that is not open is reported as
// missing and the content stays.
class TCrossDocReference : public TTextReference {
public:
    using TTextReference::TTextReference;

    bool IsCrossdoc() const override { return true; }
    bool UpdateWithReferences() const override { return true; }
    void Assign(const TTextObject& AT) override;
    void OnPaste(TDateiBasic& DOld) override;

    // The path of Doc in the own document's list; empty without a document.
    QString TargetPath(bool Ask) const;
    // The open target; none (and the path reported as missing) when not open.
    TDatei* TargetDatei() const;
    // The target opened with its windows when needed; none when it cannot be.
    TDatei* OpenTarget() const;
    // The clipboard block of the reference, carrying the own document's path.
    QByteArray GetCopyHandle();
    // The target's file reference as the TEI export writes it; empty for Doc 0.
    QString TEIFileRef() const;

    TDatei* OwnDatei() const;
    TDateiFormat* OwnFormat() const;
    // Marks the target's pagination need NU for the own document.
    void MarkTargetNeed(uint32_t NU) const;

    int32_t Doc = 0;

protected:
    void SetDocFromTEI(const QString& FilePart);
};

// The main text of D, or none.
TTxtFile* MainTextOf(TDatei* D);
// The own document's id of the TEI file part (empty: the own document).
int32_t DocIdFromTEI(TDCFile* AF, const QString& FilePart);
