#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class TDatei;
class TGraphicLink;
class TNotFile;

// Transcribing a facsimile word by word: each word goes into the main text
// of a document at its window's caret, and a notes entry on that word in
// the target part receives the link to the word's area.
namespace FacsimileTranscription {

// The captions of the open documents, in list order.
QStringList DocumentCaptions();
// The captions of the document's notes parts 1 ... n.
QStringList NotesCaptions(TDatei* D);

// What the "Transcribe to" choice starts with for document D: whether the
// bar is shown (more than one document open, or two or more of D's notes
// parts have windows) and the part box's index (the one notes part with a
// window, else the first).
struct TStartChoice {
    bool ShowTargetBar = false;
    int32_t PartIndex = 0;
};
TStartChoice StartChoice(TDatei* D);

// The notes part whose number is partIndex + 1 in the open document of
// that caption; none when either is missing.
TNotFile* Target(const QString& documentCaption, int32_t partIndex);

// Inserts the transcript at the caret of the main text's window and puts
// the link into a notes entry on the new word of target, as one undo step
// "Transcription". The leading separator is U+001D instead of a space with
// groupSeparator. False, with nothing changed, for a transcript of blanks
// only or no link.
bool TranscribeWord(TNotFile& target, std::unique_ptr<TGraphicLink> link, QString transcript, bool groupSeparator);

// A paragraph break at the caret of the target document's main-text window.
void InsertParagraphBreak(TNotFile& target);

}  // namespace FacsimileTranscription
