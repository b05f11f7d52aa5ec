#pragma once

#include "core/format/TSchrift.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TDChild;
class TDCFile;
class TDateiFormat;
class TProgress;

// One kind of paragraph number: a chapter identifier, an inner or an outer
// margin text. Text is typed with caret codes; every "#" stands for the
// number. Step (margins only) numbers every Step-th paragraph.
struct TParagraphNumberKind {
    bool Checked = false;
    QString Text = QStringLiteral("#");
    TSchrift Format = TSchrift::UndefinedInstance();
    QString Step = QStringLiteral("1");
};

// One item of the list of paragraph templates a run applies to.
struct TParagraphTemplateItem {
    QString Name;
    int32_t ID = 0;  // StandardID for the part's own paragraph format
    bool Checked = true;
};

// Numbers the paragraphs of a main text, or deletes such numbers: at the
// start of every paragraph of the scope whose template is chosen it puts a
// chapter identifier, an inner and an outer margin text holding a running
// number. The settings are kept between runs as the user typed them; the
// numbers typed are read when a run starts. Each insertion goes through
// the part's insert operation and is recorded for undo by it.
class TParagraphNumbering {
public:
    virtual ~TParagraphNumbering() = default;

    enum class TScope { FromCursor, SelectedText, NextParagraphs };
    enum class TAction { AddNumbers, DeleteAll };
    enum class TOutcome { Refused, Done };
    static constexpr int32_t StandardID = -2;

    TScope Scope = TScope::FromCursor;
    QString Paragraphs = QStringLiteral("1");  // n of "Next n Paragraphs"
    TAction Action = TAction::AddNumbers;
    TParagraphNumberKind Chapter{true};
    TParagraphNumberKind Inner;
    TParagraphNumberKind Outer;
    QString ChapterAdd;                        // typed text after the chapter identifier
    QString Start = QStringLiteral("1");       // the next number; a run sets it
    int32_t Style = 1;                         // numbering style; -1 none chosen
    QSet<QString> UncheckedTemplates;          // by name, so that they survive a new list
    int32_t LastNr = 1;                        // the start number of the last run

    // "- Standard -" and the document's paragraph templates, each checked
    // unless its name is among the unchecked ones.
    std::vector<TParagraphTemplateItem> TemplateItems(const TDateiFormat& Format) const;

    // Numbers (or clears) the paragraphs of W's main text from the caret's
    // paragraph or the selection's start, under a progress display with
    // Abort. Refused with the warning beep, changing nothing, when no
    // paragraph is asked for, or when adding with no kind checked, a start
    // below 1 or a checked margin's step below 1.
    TOutcome Run(TDChild& W);

    // The fragment of kind Letter ('C', 'I' or 'O') for number Nr.
    QByteArray NumberFragment(char Letter, const TParagraphNumberKind& Kind, int32_t Nr, TDCFile& F) const;

protected:
    // The progress display with Abort that the run reports to.
    virtual std::unique_ptr<TProgress> OpenProgress() const;

private:
    struct TRunState;
    bool Refuses(const TRunState& run) const;
    bool TakesPart(TDCFile& F, int32_t s, const QSet<int32_t>& ids) const;
    int32_t ParagraphEnd(TDCFile& F, int32_t s) const;
    int32_t AddNumbers(TDCFile& F, int32_t s, TRunState& run) const;
    int32_t DeleteNumbers(TDCFile& F, int32_t s, int32_t p) const;
};
