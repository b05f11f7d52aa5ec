#pragma once

#include "core/format/TSchrift.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TDatei;
class TDChild;
class TFrameSorting;
class THeaderRefs;
struct TQRXObjRef;

// The "Sort Paragraphs" dialog after OK: its sorting frame and choices.
class TSortChoice {
public:
    virtual ~TSortChoice() = default;
    virtual TFrameSorting& Sorting() = 0;
    // The byte-wise comparable key of a paragraph's text (at most the
    // frame's SortKeySize characters).
    virtual QByteArray SortKey(const QString& Text) = 0;
    virtual bool Descending() const = 0;
};

// The dialogs, pop-ups and viewers the window's text operations open, and
// the page layout they look up. The windowed start installs the ones the
// program has; each default dialog says that its command is not available
// and cancels, and the default knows no page layout. Tests install
// recording fakes.
class TTextOpsDialogs {
public:
    virtual ~TTextOpsDialogs() = default;

    // The sort dialog; none when cancelled.
    virtual std::unique_ptr<TSortChoice> SortParagraphs(TDChild& W);
    // The sigla dialog fills Chosen, one byte per siglum of the document's
    // format; false when cancelled.
    virtual bool ChooseSigla(TDChild& W, std::vector<uint8_t>& Chosen);
    // Shows the sigla window that stays open beside the text; false when
    // there is none (the default), and the sigla dialog stands in for it.
    virtual bool ShowSiglaWindow(TDChild& W) { return false; }
    // The alternates pop-up for the character Text at the window's client
    // point At in the font Schrift, offering the alternates of Kind (bits
    // 10-14): the chosen alternate's number (0 none chosen), or none when
    // cancelled or when there is nothing to choose.
    virtual std::optional<int32_t> ChooseAlternate(TDChild& W, const QString& Text, QPoint At,
                                                   const TSchrift& Schrift, int32_t Kind);
    // The "Scale Object" dialog on the reference's parameters; false when
    // cancelled.
    virtual bool ScaleObject(TQRXObjRef& Ref);
    // The "Header Reference" dialog on a tag's parameter text: the complete
    // new tag, or none when cancelled.
    virtual std::optional<QByteArray> HeaderReference(TDChild& W, const QByteArray& Params);
    // The running-header references of the document's page layout when it
    // has one already; null otherwise.
    virtual THeaderRefs* ExistingHeaderRefs(TDatei& D) { return nullptr; }

    static TTextOpsDialogs& Current();
    // Null puts the defaults back.
    static void Install(std::unique_ptr<TTextOpsDialogs> dialogs);
};
