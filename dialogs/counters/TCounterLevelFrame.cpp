/*
 * Shows one counter level as a row of boxes and reads it back. Init fills only the boxes whose
 * values the level marks as given, and OK does the reverse, setting a flag for each value it
 * finds. The row does not remove itself; it emits RemoveRequested and leaves that to its receiver.
 */
#include "dialogs/counters/TCounterLevelFrame.h"

#include "core/markup/MarkupConversion.h"
#include "core/markup/MarkupEscapes.h"
#include "core/tables/DefinitionTables.h"
#include "editor/TQRXUnicodeEdit.h"
#include "editor/counters/TCounterLevel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>

TCounterLevelFrame::TCounterLevelFrame(QWidget* owner) : QWidget(owner)
{
    CBNrType = new QComboBox(this);
    CBNrType->setObjectName(QStringLiteral("CBNrType"));
    FillNumberingStyles(*CBNrType, QStringLiteral(" "));
    // No style is selected until Init finds one. OK treats -1 and the blank first entry alike, as
    // not given.
    CBNrType->setCurrentIndex(-1);
    EBefore = new TQRXUnicodeEdit(this);
    EBefore->setObjectName(QStringLiteral("EBefore"));
    ENr = new TQRXUnicodeEdit(this);
    ENr->setObjectName(QStringLiteral("ENr"));
    EAfter = new TQRXUnicodeEdit(this);
    EAfter->setObjectName(QStringLiteral("EAfter"));
    for (TQRXUnicodeEdit* edit : {EBefore, ENr, EAfter})
        edit->setFixedWidth(EditWidth);
    BClose = new QToolButton(this);
    BClose->setObjectName(QStringLiteral("BClose"));
    BClose->setText(QStringLiteral("\u00D7"));
    BClose->setToolTip(tr("Remove"));
    BClose->setFixedWidth(RemoveWidth);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(CBNrType, 1);
    row->addWidget(EBefore);
    row->addWidget(ENr);
    row->addWidget(EAfter);
    row->addWidget(BClose);

    for (TQRXUnicodeEdit* edit : {EBefore, EAfter})
        connect(edit, &QLineEdit::textChanged, this, [edit] { DropSpaces(edit); });
    connect(BClose, &QToolButton::clicked, this, [this] { emit RemoveRequested(this); });
}

// Removing spaces would move the caret, so it is set back by the number of spaces before it: "a b
// c" with the caret at 4 becomes "abc" with the caret at 2. The inner setText emits textChanged
// again, but that call finds no space and returns.
void TCounterLevelFrame::DropSpaces(TQRXUnicodeEdit* edit)
{
    QString text = edit->text();
    if (!text.contains(u' '))
        return;
    const int32_t caret = edit->cursorPosition();
    const int32_t before = int32_t(edit->text().left(caret).count(u' '));
    text.remove(u' ');
    edit->setText(text);
    edit->setCursorPosition(caret - before);
}

void TCounterLevelFrame::Init(const TCounterLevel& level)
{
    if (level.Has(TCounterLevel::StartGiven))
        ENr->setText(QString::number(level.Nr));
    if (level.Has(TCounterLevel::StyleGiven))
        CBNrType->setCurrentIndex(CBNrType->findData(int32_t(level.NrType)));
    if (level.Has(TCounterLevel::AfterGiven))
        EAfter->setText(MarkupCodesToPlain(level.After, false));
    if (level.Has(TCounterLevel::BeforeGiven))
        EBefore->setText(MarkupCodesToPlain(level.Before, false));
}

void TCounterLevelFrame::OK(TCounterLevel& level) const
{
    // Needed first, because the flags below are only added and the texts are compared with what
    // this leaves in the level.
    level.Initialise();
    const QString nr = ENr->text().trimmed();
    if (!nr.isEmpty()) {
        bool ok = false;
        const int32_t value = nr.toInt(&ok);
        // "12" gives 12; text that is no number, such as "abc", gives 1 and still counts as a
        // given start.
        level.Nr = ok ? value : 1;
        level.Reset |= TCounterLevel::StartGiven;
    }
    // The first entry (" ") leaves the style to the counter before.
    if (CBNrType->currentIndex() >= 1) {
        level.NrType = uint8_t(CBNrType->currentData().toInt());
        level.Reset |= TCounterLevel::StyleGiven;
    }
    const QString before = QString::fromUtf8(StrToMarkup(EBefore->text(), false));
    // Text equal to the initial value is not marked as given; the same holds for the text after
    // the number.
    if (before != level.Before) {
        level.Before = before;
        level.Reset |= TCounterLevel::BeforeGiven;
    }
    const QString after = QString::fromUtf8(StrToMarkup(EAfter->text(), false));
    if (after != level.After) {
        level.After = after;
        level.Reset |= TCounterLevel::AfterGiven;
    }
}
