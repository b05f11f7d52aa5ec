#pragma once

#include "editor/spelling/TSpellChecker.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <memory>

struct Hunhandle;

// The back-end on Hunspell dictionaries: pairs <code>.aff and <code>.dic,
// looked for in each folder in turn (the data folder's "Dict" first, then
// the system's dictionaries). Words go to Hunspell in the dictionary's own
// encoding.
class TSCHunSpell : public TSpellChecker {
public:
    explicit TSCHunSpell(QStringList folders = DefaultFolders());
    ~TSCHunSpell() override;

    static QStringList DefaultFolders();
    // The codes tried for the language ID, in order.
    static QList<QByteArray> Candidates(int32_t ID);

    QString Caption() const override { return QStringLiteral("HunSpell"); }
    bool MustAsk(const QString& Wort, char32_t FollowingChar) override;
    void GetSuggestions(const QString& Wort, QStringList& SL) override;
    // The .aff file of the open dictionary; empty when none is open.
    const QString& OpenDictionary() const { return FOpen; }

protected:
    bool SetupLanguage(int32_t ID) override;

private:
    struct THandleClose {
        void operator()(Hunhandle* h) const;
    };
    bool TryOpen(const QString& folder, const QByteArray& code);
    QByteArray Encode(const QString& Wort);

    std::unique_ptr<Hunhandle, THandleClose> FSpell;  // none: no dictionary open
    QStringList FFolders;
    QString FOpen;
    QStringEncoder FEncoder;
    QStringDecoder FDecoder;
};
