#include "editor/spelling/TSpellChecker.h"

#include "core/GeneralProcs.h"
#include "core/tables/TLanguageArray.h"
#include "core/text/TTextFile.h"
#include "document/container/TExportFile.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QFile>
#include <algorithm>

namespace {

bool LessNoCase(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

}  // namespace

TSpellChecker::~TSpellChecker()
{
    try {
        SaveCustomDict();
    } catch (...) {
        // nothing can be shown while the dialog goes
    }
}

bool TSpellChecker::SetLanguage(int32_t ID)
{
    return FWorks && SetupLanguage(ID);
}

bool TSpellChecker::SetupLanguage(int32_t ID)
{
    try {
        SaveCustomDict();
        FCustomDict.clear();
        FCustomDictFilename = CustomDictFileOf(ID);
        if (QFile::exists(FCustomDictFilename))
            LoadCustomDict();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString TSpellChecker::CustomDictFileOf(int32_t ID)
{
    return GetAppDataSubDir(QStringLiteral("Dict")) + QString::fromLatin1(TLanguageArray::GetISO639Locale(ID))
           + QStringLiteral(".qrxdict");
}

// Lists written by this program are UTF-8 with a byte-order mark; one
// without a mark is UTF-8 when it reads as such, else the legacy code page.
void TSpellChecker::LoadCustomDict()
{
    auto file = TTextFile::Create(FCustomDictFilename);
    if (file->Typ() == typ8bit && !file->CheckUTF8())
        file->SetConvertAnsi(true);
    QStringList lines;
    file->ReadLines(lines);
    for (const QString& line : lines)
        if (!line.isEmpty())
            AddToCustomDict(line);
}

// Written whole through a file beside it that takes its place when
// complete, so that a failed write leaves the old list and raises
// EFileError with the reason.
void TSpellChecker::SaveCustomDict()
{
    if (FCustomDictFilename.isEmpty() || FCustomDict.isEmpty())
        return;
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& word : FCustomDict)
        bytes += word.toUtf8() + "\r\n";
    WriteExportFile(FCustomDictFilename, bytes);
}

qsizetype TSpellChecker::FindInCustomDict(const QString& Wort, bool& found) const
{
    const auto it = std::lower_bound(FCustomDict.begin(), FCustomDict.end(), Wort, LessNoCase);
    found = it != FCustomDict.end() && QString::compare(*it, Wort, Qt::CaseInsensitive) == 0;
    return it - FCustomDict.begin();
}

bool TSpellChecker::InCustomDict(const QString& Wort) const
{
    bool found = false;
    FindInCustomDict(Wort, found);
    return found;
}

bool TSpellChecker::MustAsk(const QString& Wort, char32_t FollowingChar)
{
    return !InCustomDict(Wort);
}

void TSpellChecker::AddToCustomDict(const QString& Wort)
{
    bool found = false;
    const qsizetype at = FindInCustomDict(Wort, found);
    if (!found)
        FCustomDict.insert(at, Wort);
}

void TSpellChecker::Options(QWidget* Owner)
{
    TAppContext::Current().UI().Beep();
}
