#pragma once

#include "witnesses/reconstruction/TVMRebuilder.h"

class TAppFile;
class TTxtFile;

// Rebuilds into a new document: the text of the witness becomes its main
// text, and a variant that goes into a note becomes an entry of its one
// critical apparatus part, on the lemma's words. The new document has the
// format of the source document with one notes and one apparatus part; it
// is saved under FileName in Complete.
class TVMQRXFile : public TVMRebuilder {
public:
    // Raises EFileError when FileName's folder takes no file.
    TVMQRXFile(TDatei& ADatei, const QString& AFileName);
    // Closes the new document; never raises.
    ~TVMQRXFile() override;

    void BeginVariant() override;
    void EndLemma() override;
    void BeginNote() override;
    void NoteText(TDCFile& F, int32_t A1, int32_t A2) override;
    void NoteLiteral(const QByteArray& S) override;
    void EndNote() override;
    void OutTxt(TDCFile& F, int32_t A1, int32_t A2, bool InVariant) override;
    void AppendText(const QByteArray& S) override;
    // Saves the document (without the save dialog or the recent files) and
    // closes it; ESilentAbort after the user was told of a failed save.
    void Complete() override;

private:
    TTxtFile& NewText() const;
    TAppFile& NewApp() const;
    int32_t InsertionPoint() const;  // before its byte
    int32_t WordBeforeInsertionPoint() const;  // -1 while the text is empty

    TDatei* ExpFile = nullptr;  // owned through the open-document list until closed
    int32_t Ins3 = 0;           // distance of the insertion point from the main text's end
    int32_t VarW1 = 0, VarW2 = 0;
    int32_t VarCaret = 0;       // one after the insertion place in the note; a mark while open
    bool FMarked = false;
    QString FileName;
};
