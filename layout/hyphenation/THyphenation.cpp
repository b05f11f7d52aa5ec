// The service's definitions: lookup, automatic dictionary search, settings
// and the limit of bound definitions. The word cache is THyphenationWord.cpp.
#include "layout/hyphenation/THyphenation.h"

#include "core/GeneralProcs.h"
#include "core/files/TQRXIniFile.h"
#include "core/tables/TLanguageArray.h"
#include "document/text/part/TDCFile.h"
#include "layout/hyphenation/HyphenationClock.h"
#include "layout/hyphenation/TTeXHyphenatorList.h"
#include "platform/TAppContext.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// Where Debian's hyphen-* packages install their dictionaries: searched
// after the program's own folders, so that a fresh installation hyphenates.
const QString SystemDictionaryFolder = QStringLiteral("/usr/share/hyphen/");

constexpr int32_t LegacyLatinID = -256;

QString Section(int32_t langID)
{
    return QStringLiteral("Hyphenation\\%1").arg(langID);
}

// No language, or "no proofing": the low byte is 0.
bool IsNoLanguage(int32_t langID)
{
    return langID >= 0 && (langID & 255) == 0;
}

}  // namespace

THyphenation& Hyphenation()
{
    return TAppContext::Current().Global<THyphenation>();
}

// The pattern hyphenators are made first, so that they outlive the service
// that releases them.
THyphenation::THyphenation()
{
    TeXHyphenators();
    EmptyDefinition.reset(new THyphenationDefinition(*this, 0));
}

THyphenation::~THyphenation()
{
    Unwatch();
    ActDefinition = nullptr;
    EmptyDefinition.reset();
    while (!FDefinitions.empty())
        FDefinitions.pop_back();
}

uint32_t THyphenation::HyphenationChar() const
{
    return ActDefinition != nullptr ? ActDefinition->HyphenationChar() : THyphenationDefinition::DefaultHyphen;
}

// The spare definition is handed out for every language; it is set back
// first, so that no setting of the language asked before carries over, and
// the cached word stops using it.
THyphenationDefinition& THyphenation::GetHyphenationDefinition(int32_t LangID)
{
    if (ActDefinition == EmptyDefinition.get())
        ForgetActiveDefinition();
    THyphenationDefinition* candidate = EmptyDefinition.get();
    candidate->ResetSettings();
    candidate->LangID = LangID;
    if (IsNoLanguage(LangID))
        return *candidate;
    for (const auto& d : FDefinitions)
        if (d->LangID == LangID)
            return *d;
    if (IsAbsent(LangID))
        return *candidate;
    if (!FEditing) {
        candidate->Read();
        if (candidate->Mechanism() > 0)
            return *candidate;
    }
    for (const int32_t id : {LangID, TLanguageArray::GetFallBack1(LangID), TLanguageArray::GetFallBack2(LangID)})
        if (id != -1 && SearchDictionary(*candidate, id))
            return *candidate;
    FAbsentLanguages.push_back(LangID < 0 ? LangID : (LangID & 255));
    return *candidate;
}

bool THyphenation::IsAbsent(int32_t langID) const
{
    const auto holds = [this](int32_t id) {
        return std::find(FAbsentLanguages.begin(), FAbsentLanguages.end(), id) != FAbsentLanguages.end();
    };
    return holds(langID) || (langID > 0 && holds(langID & 255));
}

// "hyph_" + ISO 639 code with country, then without, in the user's "Dict",
// the program's "Hyphen" and the system's folder.
bool THyphenation::SearchDictionary(THyphenationDefinition& candidate, int32_t langID)
{
    QString locale = QString::fromLatin1(TLanguageArray::GetISO639Locale(langID));
    locale.replace(u'-', u'_');
    const QString simple = QString::fromLatin1(TLanguageArray::GetISO639Simple(langID));
    for (const QString& folder : {GetAppDataSubDir(QStringLiteral("Dict")), GetProgramSubDir(QStringLiteral("Hyphen")),
                                  SystemDictionaryFolder}) {
        for (const QString& code : {locale, simple}) {
            if (code.isEmpty())
                continue;
            const QString path = folder + QStringLiteral("hyph_") + code + QStringLiteral(".dic");
            if (QFileInfo(path).isFile()) {
                candidate.SetFilename1(path);
                candidate.SetMechanism(-1);
                return true;
            }
        }
    }
    return false;
}

void THyphenation::ReadIni()
{
    TLanguageArray& languages = LanguageArray();
    for (int32_t row = 0; row < languages.Count(); ++row)
        GetHyphenationDefinition(languages.GetID(row));
}

void THyphenation::WriteIni()
{
    FLang = THyphenationDefinition::UnsetLangID;
    TLanguageArray& languages = LanguageArray();
    for (int32_t row = 0; row < languages.Count(); ++row)
        GetHyphenationDefinition(languages.GetID(row)).Write();
}

void THyphenation::ReleaseAll()
{
    ForgetActiveDefinition();
    DropWord();
    while (!FDefinitions.empty())
        FDefinitions.pop_back();
    FAbsentLanguages.clear();
}

void THyphenation::RemapIni()
{
    TQRXIniFile& ini = Settings();
    const QString legacy = Section(LegacyLatinID);
    if (ini.SectionExists(legacy))
        ini.MoveKey(legacy, Section(TLanguageArray::Remap(LegacyLatinID)), true);
}

void THyphenation::AddDefinition(THyphenationDefinition* D)
{
    if (D == EmptyDefinition.get()) {
        FDefinitions.push_back(std::move(EmptyDefinition));
        EmptyDefinition.reset(new THyphenationDefinition(*this, 0));
    }
}

// The definition may be the cached word's: the word and the language are
// dropped before it goes, so that nothing reads it freed.
void THyphenation::RemoveDefinition(THyphenationDefinition* D)
{
    if (D == EmptyDefinition.get())
        return;
    if (D == ActDefinition) {
        ForgetActiveDefinition();
        DropWord();
    }
    const auto at = std::find_if(FDefinitions.begin(), FDefinitions.end(),
                                 [D](const auto& d) { return d.get() == D; });
    if (at == FDefinitions.end())
        return;
    std::unique_ptr<THyphenationDefinition> gone = std::move(*at);
    *at = std::move(FDefinitions.back());
    FDefinitions.pop_back();
}

void THyphenation::ForgetActiveDefinition()
{
    ActDefinition = nullptr;
    FLang = THyphenationDefinition::UnsetLangID;
}

// Releases least recently used definitions until fewer than five are bound.
void THyphenation::LimitLoaded(THyphenationDefinition* D)
{
    const int64_t now = HyphenationTicks();
    for (;;) {
        int32_t loaded = 0;
        THyphenationDefinition* oldest = nullptr;
        for (const auto& d : FDefinitions) {
            if (!d->Loaded())
                continue;
            ++loaded;
            if (d.get() != D && d->TimeStamp < now && (oldest == nullptr || d->TimeStamp < oldest->TimeStamp))
                oldest = d.get();
        }
        if (loaded < MaxLoaded || oldest == nullptr)
            return;
        oldest->Release();
    }
}
