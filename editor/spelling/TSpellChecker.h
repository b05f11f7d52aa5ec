#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

// A spelling back-end as the spell check dialog asks it: whether a word must
// be shown, the suggestions for it, and the custom word list of the current
// language, which every back-end keeps in the data folder's "Dict" as the
// language's code with country plus ".qrxdict". One language at a time: a
// change of language and the destruction write the old list back first; an
// empty list is never written.
class TSpellChecker {
public:
    TSpellChecker() = default;
    virtual ~TSpellChecker();  // writes the list back; a failure is lost quietly
    TSpellChecker(const TSpellChecker&) = delete;
    TSpellChecker& operator=(const TSpellChecker&) = delete;

    // The only way a language is chosen: true when the service works and
    // takes the language.
    bool SetLanguage(int32_t ID);
    bool Works() const { return FWorks; }

    virtual QString Caption() const = 0;
    virtual bool CanOptions() const { return false; }
    // True when the word is to be shown to the user.
    virtual bool MustAsk(const QString& Wort, char32_t FollowingChar);
    // The service's suggestions, in its order, appended to SL.
    virtual void GetSuggestions(const QString& Wort, QStringList& SL) {}
    virtual void AddToCustomDict(const QString& Wort);
    virtual void Options(QWidget* Owner);
    // Forgets what the service keeps about the last word.
    virtual void CleanUp() {}

    // Raises EFileError with the reason; the file then keeps the old list.
    void SaveCustomDict();
    bool InCustomDict(const QString& Wort) const;
    const QStringList& CustomDict() const { return FCustomDict; }
    const QString& CustomDictFilename() const { return FCustomDictFilename; }
    // The custom word list file of the language ID.
    static QString CustomDictFileOf(int32_t ID);

protected:
    // Takes the language: the base writes the old list and loads the one of
    // ID; false when that failed.
    virtual bool SetupLanguage(int32_t ID);

    bool FWorks = false;

private:
    void LoadCustomDict();
    qsizetype FindInCustomDict(const QString& Wort, bool& found) const;

    QStringList FCustomDict;  // sorted without regard to case, no duplicates
    QString FCustomDictFilename;  // empty before the first language
};
