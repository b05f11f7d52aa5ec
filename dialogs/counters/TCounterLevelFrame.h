#pragma once

#include <QWidget>

class QComboBox;
class QToolButton;
class TQRXUnicodeEdit;
struct TCounterLevel;

// One row of the "Numbering" dialog: a level's style, the texts before and
// after its number and its start value. What is left empty is not given
// and comes from the counter before.
class TCounterLevelFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int32_t EditWidth = 90;    // pixels of each text box
    static constexpr int32_t RemoveWidth = 48;  // pixels of the remove button

    explicit TCounterLevelFrame(QWidget* owner);

    void Init(const TCounterLevel& level);
    // The level as the row gives it, from an initialised one.
    void OK(TCounterLevel& level) const;

    QComboBox* CBNrType;
    TQRXUnicodeEdit* EBefore;
    TQRXUnicodeEdit* ENr;
    TQRXUnicodeEdit* EAfter;
    QToolButton* BClose;

signals:
    void RemoveRequested(TCounterLevelFrame* frame);

private:
    // Spaces would vanish between the number and its texts unseen, so the
    // texts take none.
    static void DropSpaces(TQRXUnicodeEdit* edit);
};
