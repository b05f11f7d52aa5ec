#pragma once

#include "app/TCommandTarget.h"

#include <QWidget>

class QPlainTextEdit;
class TDatei;

// Shows a document's main text, read-only, in a child of the main window
// while the document windows of the editor are not part of the program:
// the document is open and visible, commands to it are ignored. Closing it
// closes the document (which may ask to save).
class TDocumentStandIn : public QWidget, public TCommandTarget {
public:
    explicit TDocumentStandIn(TDatei& D, QWidget* parent = nullptr);

    intptr_t PerformCommand(int32_t, intptr_t) override { return 0; }
    TDatei* Document() const override { return FDatei; }
    // The document closes by itself: this window only goes.
    void Forget() { FDatei = nullptr; }
    void UpdateTitle();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TDatei* FDatei;  // not owned; cleared when the document goes first
    QPlainTextEdit* FText;
};
