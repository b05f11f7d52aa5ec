#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TAppFile;
class TDCFile;
class TDateiBasic;

// Rebuilds the text of one witness from the main text and the apparatus
// into a sink. The witness tools provide the rebuilder and its sinks; the
// callers here drive it word by word and choose the sink. Without an
// installed maker no sink can be made and Create* throw EQrxError.
class TVariantManager {
public:
    virtual ~TVariantManager() = default;

    // Writes the main text from word W up to the entry whose tag is at ET,
    // then the text as it reads with the entry's reading T1..T2 (the
    // witness's annotation K1..K2, -1 when none), and moves NextTextWord
    // past the entry. NotPositive is set for every reading but the first.
    // False when the reading is a comment and not a true variant; then
    // nothing is written.
    virtual bool GetVariant(TAppFile& App, int32_t W, int32_t& NextTextWord, int32_t ET,
                            int32_t T1, int32_t T2, int32_t K1, int32_t K2, bool NotPositive) = 0;
    // Writes the main text from the start of word W1 to the end of W2.
    virtual void TakeText(int32_t W1, int32_t W2, bool InVariant) = 0;
    // Writes the separator before main-text word W.
    virtual void TakeSpaceBefore(int32_t W, bool InVariant) = 0;
    virtual void AppendText(const QByteArray& S) = 0;
    // From here on the readings stand for main-text words W1..W2 alone, in
    // a place of their own: the separators before W1 and after W2 are the
    // caller's and are not written, and each reading starts afresh.
    virtual void SetReadingSpan(int32_t W1, int32_t W2) = 0;

    // The reading last given to GetVariant was an addition note.
    virtual bool CommAdd() const = 0;
    // What a markup sink collected (the parts' UTF-8 markup); empty for others.
    virtual QByteArray Txt() const { return {}; }

    // File sinks write and close their file here and throw EFileError when
    // that fails. A file sink destroyed without Complete leaves no file, so
    // an aborted export leaves nothing behind.
    virtual void Complete() {}

    // The file kinds a rebuilt witness can be written to.
    enum class TFileKind { Document, UnicodeText, AnsiText };

    struct TMakers {
        // Appends the rebuilt text, 8-bit, to Out.
        std::function<std::unique_ptr<TVariantManager>(TDateiBasic& D, QByteArray& Out)> String;
        // Collects marked-up text of the main-text part TxtFile (read with Txt()).
        std::function<std::unique_ptr<TVariantManager>(TDateiBasic& D, TDCFile& TxtFile)> Markup;
        // Writes into a new file of the kind; a document is a copy of D's
        // format with one notes part and one critical apparatus part.
        std::function<std::unique_ptr<TVariantManager>(TDateiBasic& D, const QString& FileName, TFileKind Kind)> File;
    };

    static std::unique_ptr<TVariantManager> CreateString(TDateiBasic& D, QByteArray& Out);
    static std::unique_ptr<TVariantManager> CreateMarkup(TDateiBasic& D, TDCFile& TxtFile);
    static std::unique_ptr<TVariantManager> CreateFile(TDateiBasic& D, const QString& FileName, TFileKind Kind);
    // Installs the makers of the current application context and gives
    // back the ones installed before.
    static TMakers Install(TMakers makers);
};
