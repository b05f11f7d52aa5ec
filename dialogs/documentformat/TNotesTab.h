#pragma once

#include <QWidget>

class QLineEdit;
class TDateiFormat;

// The "Notes" tab of the document format dialog, as far as the frame needs
// it: the spacings around the notes blocks, in centimetres.
class TNotesTab : public QWidget {
    Q_OBJECT
public:
    explicit TNotesTab(QWidget* parent);

    void Fill(const TDateiFormat& Frm);
    // Boxes that hold no number keep their lengths.
    void Read(TDateiFormat& Frm) const;

    QLineEdit* ESpacing0 = nullptr;  // above the text
    QLineEdit* ESpacing1 = nullptr;  // between text and notes
    QLineEdit* ESpacing2 = nullptr;  // between notes parts
    QLineEdit* EMaxSpace = nullptr;  // free space that breaks the notes
};
