/*
 * Checks words and collects suggestions through a Hunspell handle that is open for one language at
 * a time. SetupLanguage turns the language ID into candidate file names and opens the first .aff
 * and .dic pair that works. TryOpen also sets the encoder and decoder for that dictionary, which
 * MustAsk and GetSuggestions rely on.
 */
#include "editor/spelling/TSCHunSpell.h"

#include "core/GeneralProcs.h"
#include "core/tables/TLanguageArray.h"

#include <QFile>
#include <hunspell.h>

namespace {

// Where Debian's dictionary packages put theirs.
const QString SystemDictionaries = QStringLiteral("/usr/share/hunspell/");

QString WithSlash(const QString& folder)
{
    return folder.endsWith('/') ? folder : folder + '/';
}

}  // namespace

void TSCHunSpell::THandleClose::operator()(Hunhandle* h) const
{
    Hunspell_destroy(h);
}

TSCHunSpell::TSCHunSpell(QStringList folders) : FFolders(std::move(folders))
{
    FWorks = true;  // the library is linked in
}

TSCHunSpell::~TSCHunSpell() = default;

QStringList TSCHunSpell::DefaultFolders()
{
    return {GetAppDataSubDir(QStringLiteral("Dict")), SystemDictionaries};
}

// The code with country, the primary language's simple code, then the
// primary language's default variety; each also with "_" for "-".
QList<QByteArray> TSCHunSpell::Candidates(int32_t ID)
{
    QList<QByteArray> codes;
    auto add = [&codes](const QByteArray& code) {
        if (code.isEmpty())
            return;
        for (const QByteArray& c : {code, QByteArray(code).replace('-', '_')})
            if (!codes.contains(c))
                codes << c;
    };
    add(TLanguageArray::GetISO639Locale(ID));
    // For ID 2055 the primary language is 2055 & 255 = 7, and its default variety is 7 + 1024 =
    // 1031.
    if (ID >= 1) {
        add(TLanguageArray::GetISO639Simple(ID & 255));
        add(TLanguageArray::GetISO639Locale((ID & 255) + 1024));
    }
    return codes;
}

bool TSCHunSpell::SetupLanguage(int32_t ID)
{
    // The old dictionary is closed first, so a failed search leaves none open rather than one for
    // the wrong language.
    FSpell.reset();
    FOpen.clear();
    const QList<QByteArray> codes = Candidates(ID);
    // Folders come before codes: a less exact code in the first folder wins over the exact one in
    // the next.
    for (const QString& folder : FFolders)
        for (const QByteArray& code : codes)
            if (TryOpen(WithSlash(folder), code))
                return TSpellChecker::SetupLanguage(ID);
    return false;
}

bool TSCHunSpell::TryOpen(const QString& folder, const QByteArray& code)
{
    const QString aff = folder + QString::fromLatin1(code) + QStringLiteral(".aff");
    const QString dic = folder + QString::fromLatin1(code) + QStringLiteral(".dic");
    if (!QFile::exists(aff) || !QFile::exists(dic))
        return false;
    FSpell.reset(Hunspell_create(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData()));
    if (!FSpell)
        return false;
    FOpen = aff;
    const char* encoding = Hunspell_get_dic_encoding(FSpell.get());
    FEncoder = QStringEncoder(encoding != nullptr ? encoding : "UTF-8");
    FDecoder = QStringDecoder(encoding != nullptr ? encoding : "UTF-8");
    // Both converters are replaced together, so words and suggestions always use the same
    // encoding.
    if (!FEncoder.isValid() || !FDecoder.isValid()) {
        FEncoder = QStringEncoder(QStringEncoder::Utf8);
        FDecoder = QStringDecoder(QStringDecoder::Utf8);
    }
    return true;
}

QByteArray TSCHunSpell::Encode(const QString& Wort)
{
    return FEncoder.encode(Wort);
}

bool TSCHunSpell::MustAsk(const QString& Wort, char32_t FollowingChar)
{
    // Nonzero means Hunspell accepts the word. Otherwise, or with no dictionary open, the base
    // class decides.
    if (FSpell && Hunspell_spell(FSpell.get(), Encode(Wort).constData()) != 0)
        return false;
    return TSpellChecker::MustAsk(Wort, FollowingChar);
}

void TSCHunSpell::GetSuggestions(const QString& Wort, QStringList& SL)
{
    if (!FSpell)
        return;
    char** list = nullptr;
    const int n = Hunspell_suggest(FSpell.get(), &list, Encode(Wort).constData());
    for (int i = 0; i < n; ++i)
        SL << FDecoder.decode(QByteArrayView(list[i]));
    // Hunspell allocated the list, so it must free it, with the same handle and count.
    Hunspell_free_list(FSpell.get(), &list, n);
}
