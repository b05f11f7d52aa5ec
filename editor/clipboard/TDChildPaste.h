#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QWidget;
class TDatei;
class TDCFile;
class TDChild;
class TQRXObjects;
struct TQRXObjRef;
struct TSchrift;

// Paste, cut and copy of one document window. A paste walks the
// clipboard's formats in the clipboard's own order and takes the first it
// can use: the program's fragment, RTF, HTML, text, or what the document's
// object store can make an object of. Positions are byte positions of the
// window's part; N negative means at the caret, N and M above 0 the bytes
// N .. M-1. Lives for one command or drop.
class TDChildPaste {
public:
    explicit TDChildPaste(TDChild& AW);

    // True when anything was pasted; step "Paste" is then closed.
    bool EditPaste(int32_t N, int32_t M, TSchrift& NeuSchr);
    // Pastes one format, from Hnd when given, else from the clipboard; true
    // when the format was taken. The window's PasteData does this after what
    // its part needs first; the short form asks the window at the caret
    // (drops), and the loops of the pastes ask it for every format.
    bool PasteData(const QString& ClipFrm, const QByteArray* Hnd, double DateiID, bool Cut, int32_t N, int32_t M,
                   TSchrift& NeuSchr);
    bool PasteData(const QString& ClipFrm, const QByteArray* Hnd, double DateiID, bool Cut);
    // ClipFrm: a format number; -1 the object store's own paste. Closes a
    // "Paste" step and records the command, unless it beeps.
    void PasteAs(int32_t N, int32_t M, TSchrift& NeuSchr, int32_t ClipFrm);
    void PasteAsDialog(int32_t N, int32_t M, TSchrift& NeuSchr);
    bool CanPaste();
    static bool CanPaste(const QString& ClpFrm, TDatei* D);
    // Copies N .. M (in either order); a cut then deletes the selection.
    bool EditCopy(int32_t N, int32_t M, bool Cut);
    void InsertObjectRef(TQRXObjRef& ORef, int32_t N, int32_t M, TSchrift& NeuSchr);

    // The id of the document the clipboard's fragment came from.
    static double SourceDateiID();

private:
    void PrepareRange(int32_t& N, int32_t& M);
    bool PasteObject(int32_t N, TSchrift& NeuSchr);
    bool PasteObjectData(const QString& ClipFrm, const QByteArray* Hnd, int32_t N, int32_t M, TSchrift& NeuSchr);
    void PastePlainText(const QByteArray& text, int32_t N, int32_t M, TSchrift& NeuSchr, bool atCaret);
    void PasteRtf(const QByteArray& data, int32_t N, bool atCaret);
    void PlaceCaretAfterPaste(int32_t After);
    bool PasteQRXBlock(const QByteArray& data, double DateiID, bool Cut, int32_t N, bool withNotes, bool atCaret);
    bool Restricted() const;
    TQRXObjects* Objects() const;

    TDChild& W;
    TDCFile& F;
    TDatei* D;  // not owned
};

// How the "Paste as" list asks the user: the index chosen, -1 for none.
// Empty: a string popup at the caret; tests put their choice here.
struct TPasteAsChoice {
    std::function<int32_t(QWidget* owner, QPoint screenPos, const QStringList& items)> Choose;
};
TPasteAsChoice& PasteAsChoice();
