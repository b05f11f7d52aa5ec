/*
 * Copies a document's main text, stripped of markup, into a read-only view once, in the
 * constructor, so later edits to the document do not show here. FDatei ties the window to its
 * document: closing the window first asks the document to close, and the window stays open if that
 * is refused.
 */
#include "app/TDocumentStandIn.h"

#include "core/text/PlainText.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/TTxtFile.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QString PlainMainText(TDatei& D)
{
    TDCFile& text = *D.Format->TxtFile;
    const QByteArray markup = text.GetAnsiString(0, text.PosLast());
    const QString plain = QString::fromUtf8(MarkupToPlain(markup, mpKeepCodes | mpMarginText | mpChapterText | mpDropEntries));
    // Newline and tab are themselves Other_Control, so they are let through by name before the
    // category test.
    QString shown;
    for (const QChar c : plain)  // the part's framing and other codes are no text
        if (c == u'\n' || c == u'\t' || !(c.category() == QChar::Other_Control || c.category() == QChar::Other_Format))
            shown += c;
    return shown.trimmed();
}

}  // namespace

TDocumentStandIn::TDocumentStandIn(TDatei& D, QWidget* parent) : QWidget(parent), FDatei(&D)
{
    FText = new QPlainTextEdit(this);
    FText->setReadOnly(true);
    FText->setPlainText(PlainMainText(D));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FText);
    UpdateTitle();
}

void TDocumentStandIn::UpdateTitle()
{
    if (FDatei != nullptr)
        setWindowTitle(FDatei->Caption() + (FDatei->IsReadOnly() ? QStringLiteral(" (read-only)") : QString()));
}

void TDocumentStandIn::closeEvent(QCloseEvent* event)
{
    TDatei* D = FDatei;
    FDatei = nullptr;  // the document's own closing finds this window gone
    if (D != nullptr && !D->M_Close(false)) {
        // The close was refused, so the pointer goes back: UpdateTitle and the next attempt to
        // close still need the document.
        FDatei = D;
        event->ignore();
        return;
    }
    event->accept();
}
