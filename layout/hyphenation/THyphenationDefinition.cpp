/*
 * Moves one language's hyphenation settings between the settings stores and a definition, and
 * connects the definition to the procedure that marks breaks. Read and Assign fill the fields and
 * end in SetMechanism, which drops the binding and has the owner list or free the definition.
 * Binding is lazy: Hyphenate and Works call Bind, and the result, even a failed one, stays until
 * Release. The owner also calls Release on definitions not used lately, so a binding can go
 * between two calls and is then made again.
 */
#include "layout/hyphenation/THyphenationDefinition.h"

#include "core/files/TQRXIniFile.h"
#include "layout/hyphenation/HyphenationClock.h"
#include "layout/hyphenation/HyphenationPlugins.h"
#include "layout/hyphenation/THyphenation.h"
#include "layout/hyphenation/TTeXHyphenatorList.h"

#include <QFile>
#include <climits>
#include <dlfcn.h>

namespace {

QString HyphenationDefinitionSection(int32_t langID)
{
    return QStringLiteral("Hyphenation\\%1").arg(langID);
}

// The section a sublanguage without its own inherits from.
int32_t DefaultSublanguage(int32_t langID)
{
    // Keeps the primary language in the low byte and sets sublanguage 1: 3079 gives 7 | 1024 =
    // 1031.
    return (langID & 255) | 1024;
}

bool IsDefaultSublanguage(int32_t langID)
{
    return langID >= 1024 && langID <= 1279;
}

// What one settings store says of a language.
struct TStoredSettings {
    int32_t Type = 0;
    bool Auto = false;
    uint32_t Char = 0;
    int32_t MinBefore = 0, MinAfter = 0;
    QString File1, File2;
    int32_t Codepage = -1;
};

TStoredSettings ReadStore(TQRXIniFile& ini, int32_t langID, uint32_t currentChar)
{
    TStoredSettings s;
    QString section = HyphenationDefinitionSection(langID);
    // INT_MIN tells a missing key from a stored 0: a sublanguage with an explicit 0 keeps its own
    // section and inherits nothing.
    s.Type = ini.ReadInteger(section, QStringLiteral("Type"), INT_MIN);
    if (s.Type == INT_MIN) {
        s.Type = 0;
        if (langID > 0 && !IsDefaultSublanguage(langID)) {
            // The section itself is switched, so the remaining keys come from the same place as
            // the type and are not mixed from two sections.
            section = HyphenationDefinitionSection(DefaultSublanguage(langID));
            s.Type = ini.ReadInteger(section, QStringLiteral("Type"), 0);
        }
    }
    s.Auto = ini.ReadInteger(section, QStringLiteral("Auto"), 0) != 0;
    s.Char = uint32_t(ini.ReadInteger(section, QStringLiteral("Char"), int32_t(currentChar)));
    s.MinBefore = ini.ReadInteger(section, QStringLiteral("MinBefore"), 0);
    s.MinAfter = ini.ReadInteger(section, QStringLiteral("MinAfter"), 0);
    if (s.Type == 1)
        s.File1 = ini.ReadString(section, QStringLiteral("DLL"), QString());
    if (s.Type == 2) {
        s.File1 = ini.ReadString(section, QStringLiteral("TeX-File"), QString());
        s.File2 = ini.ReadString(section, QStringLiteral("TeX-Macros"), QString());
        s.Codepage = ini.ReadInteger(section, QStringLiteral("Codepage"), -1);
    }
    return s;
}

}  // namespace

// Its address also marks a binding that found no mechanism: Loaded() and Auto() compare against
// it.
void NoHyphenation(int32_t, const char16_t*, uint32_t, uint8_t*)
{
}

THyphenationDefinition::THyphenationDefinition(THyphenation& owner, int32_t ALangID)
    : LangID(ALangID), TimeStamp(HyphenationTicks()), FOwner(owner)
{
}

THyphenationDefinition::~THyphenationDefinition()
{
    Release();
}

void THyphenationDefinition::ResetSettings()
{
    // Must run while LangID is still the language that was bound, since the pattern hyphenator is
    // released by that number; the service sets the new LangID afterwards.
    Release();
    // Set directly, without telling the owner: the service resets its spare definition this way,
    // which is not in its list.
    FMechanism = 0;
    FHyphenationChar = DefaultHyphen;
    FMinBefore = FMinAfter = 0;
    FFileName1.clear();
    FFileName2.clear();
    FCodepage = -1;
    FAuto = false;
}

bool THyphenationDefinition::Works()
{
    Bind();
    return Loaded();
}

void THyphenationDefinition::SetMechanism(int32_t Value)
{
    // Released even when the value stays the same, so that changed file names take effect at the
    // next use.
    Release();
    const int32_t old = FMechanism;
    FMechanism = Value;
    // The owner lists definitions with a nonzero mechanism, so only a change from or to 0 concerns
    // it; going from 1 to 2 leaves the list alone.
    if (old == 0 && Value != 0)
        FOwner.AddDefinition(this);
    else if (old != 0 && Value == 0)
        FOwner.RemoveDefinition(this);  // frees this
}

// All fields are read before any is set, since setting the mechanism may
// free a listed definition.
void THyphenationDefinition::Read()
{
    if (FMechanism == -1)
        return;
    TStoredSettings s = ReadStore(Settings(), LangID, FHyphenationChar);
    // Without a mechanism in the first store the second one replaces the whole record, including
    // the automatic flag and the minimum counts.
    if (s.Type < 1)
        s = ReadStore(MachineSettings(), LangID, FHyphenationChar);
    FAuto = s.Auto;
    FHyphenationChar = s.Char;
    FMinBefore = s.MinBefore;
    FMinAfter = s.MinAfter;
    if (s.Type == 1 || s.Type == 2)
        FFileName1 = s.File1;
    if (s.Type == 2) {
        FFileName2 = s.File2;
        FCodepage = s.Codepage;
    }
    SetMechanism(s.Type);
}

void THyphenationDefinition::Write()
{
    if (LangID == UnsetLangID)
        return;
    TQRXIniFile& ini = Settings();
    const QString section = HyphenationDefinitionSection(LangID);
    // Erased first, so that the early returns below leave no section behind and a later read can
    // inherit.
    ini.EraseSection(section);
    if (FMechanism <= 0)
        return;
    // A sublanguage equal to its default one is not stored, as ReadStore inherits the same values.
    // The lookup may reset the service's spare definition, but with a positive mechanism this one
    // is no longer the spare.
    if (!IsDefaultSublanguage(LangID) && Equals(FOwner.GetHyphenationDefinition(DefaultSublanguage(LangID))))
        return;
    ini.WriteInteger(section, QStringLiteral("Type"), FMechanism);
    if (Auto())
        ini.WriteInteger(section, QStringLiteral("Auto"), 1);
    const auto writeOrDelete = [&](const QString& key, int32_t value, bool write) {
        if (write)
            ini.WriteInteger(section, key, value);
        else
            ini.DeleteKey(section, key);
    };
    writeOrDelete(QStringLiteral("Char"), int32_t(FHyphenationChar), FHyphenationChar != DefaultHyphen);
    writeOrDelete(QStringLiteral("MinBefore"), FMinBefore, FMinBefore > 0);
    writeOrDelete(QStringLiteral("MinAfter"), FMinAfter, FMinAfter > 0);
    if (FMechanism == 1)
        ini.WriteString(section, QStringLiteral("DLL"), FFileName1);
    if (FMechanism == 2) {
        ini.WriteString(section, QStringLiteral("TeX-File"), FFileName1);
        if (!FFileName2.isEmpty())
            ini.WriteString(section, QStringLiteral("TeX-Macros"), FFileName2);
        if (FCodepage >= 0)
            ini.WriteInteger(section, QStringLiteral("Codepage"), FCodepage);
    }
}

// The pattern procedure learns the minimum counts, since a dictionary's
// engine lets them shape its compound rules; a plug-in gets the contract's
// four arguments.
void THyphenationDefinition::Hyphenate(const char16_t* S, uint32_t lS, uint8_t* PH, int32_t minBefore,
                                       int32_t minAfter)
{
    Bind();
    TimeStamp = HyphenationTicks();
    if (HyphProc == TeXHyphProc)
        TeXHyphenate(LangID, S, lS, PH, minBefore, minAfter);
    else
        HyphProc(LangID, S, lS, PH);
}

// A failure of any kind leaves the language without hyphenation, silently,
// until the definition is released.
void THyphenationDefinition::Bind()
{
    // NoHyphenation counts as bound too, so a failed load is not tried again for each word.
    if (HyphProc != nullptr)
        return;
    // Called before binding, so that this definition takes the place made free; it is itself
    // exempt from being released.
    FOwner.LimitLoaded(this);
    if (FMechanism == 1 && !FFileName1.isEmpty()) {
        const QString path = HyphenationPluginPath(FFileName1);
        if (!path.isEmpty())
            HDLL = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        // If the library lacks the entry, the pointer stays null and the fallback below applies;
        // the handle is kept for Release to close.
        if (HDLL != nullptr)
            HyphProc = reinterpret_cast<THyphProc>(dlsym(HDLL, "Hyphenate"));
    } else if ((FMechanism == 2 || FMechanism == -1) && !FFileName1.isEmpty()) {
        try {
            // Set before the call, so that Release also gives back the language when the
            // initialisation returns false or throws.
            FTeXBound = true;
            if (InitTeXHyphenator(LangID, FFileName1, FCodepage, FFileName2))
                HyphProc = TeXHyphProc;
        } catch (const std::exception&) {
            HyphProc = nullptr;
        }
    }
    if (HyphProc == nullptr)
        HyphProc = NoHyphenation;
}

void THyphenationDefinition::Release()
{
    // Null means not bound, so the next Bind starts afresh, also after an earlier failure.
    HyphProc = nullptr;
    if (HDLL != nullptr && dlclose(HDLL) == 0)
        HDLL = nullptr;
    if (FTeXBound) {
        FTeXBound = false;
        ReleaseTeXHyphenator(LangID);
    }
}

// Copies settings but not LangID or the time stamp. The old binding is dropped by SetMechanism at
// the end, once the new file names are in place.
void THyphenationDefinition::Assign(const THyphenationDefinition& H)
{
    FHyphenationChar = H.FHyphenationChar;
    FFileName1 = H.FFileName1;
    FFileName2 = H.FFileName2;
    FMinBefore = H.FMinBefore;
    FMinAfter = H.FMinAfter;
    FCodepage = H.FCodepage;
    SetAuto(H.Auto());
    SetMechanism(H.FMechanism);  // last: it may free this
}

// LangID is left out on purpose of the comparison's use in Write, which sets a sublanguage against
// its default one.
bool THyphenationDefinition::Equals(const THyphenationDefinition& H) const
{
    return FMechanism == H.FMechanism && FHyphenationChar == H.FHyphenationChar && FMinBefore == H.FMinBefore &&
           FMinAfter == H.FMinAfter && FFileName1 == H.FFileName1 && FFileName2 == H.FFileName2 &&
           FCodepage == H.FCodepage && FAuto == H.FAuto;
}
