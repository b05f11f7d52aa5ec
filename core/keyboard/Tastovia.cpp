#include "core/keyboard/Tastovia.h"

#include "core/files/LegacyIniFile.h"
#include "platform/TAppContext.h"
#include "platform/TKeyboardLibrary.h"
#include "platform/storage/TSettingsLocations.h"
#include "platform/TUserInteraction.h"

#include <QDir>

namespace {

constexpr int32_t StrTastoviaCaption = 54;
constexpr int32_t StrTastoviaMissing = 55;

}  // namespace

TTastoviaBinding& TastoviaBinding()
{
    return TAppContext::Current().Global<TTastoviaBinding>();
}

// A library that cannot be loaded is reported once per run: the message
// would otherwise come back on every later call.
bool TastoviaLibrary()
{
    TTastoviaBinding& binding = TastoviaBinding();
    if (binding.Loaded)
        return true;
    binding.Loaded = KeyboardLibrary::Load(QStringLiteral("Tastovib.DLL"));
    if (binding.Loaded)
        return true;
    binding.KeyboardProgram = 2;
    if (!binding.FailureReported) {
        binding.FailureReported = true;
        ResMessageBox(StrTastoviaMissing, StrTastoviaCaption, MsgBox::Ok);
    }
    return false;
}

// The library has no Linux counterpart, so no call reaches an entry: each
// answers what the callers take for "no keyboard program".
int32_t TastoviaLayoutName(int32_t group, int32_t layout, QByteArray& name)
{
    name.clear();
    TastoviaLibrary();
    return 0;
}

int32_t TastoviaLayoutCount(int32_t group)
{
    TastoviaLibrary();
    return 0;
}

int32_t TastoviaLayoutGroup()
{
    TastoviaLibrary();
    return 0;
}

void TastoviaSetState(int32_t state)
{
    TastoviaLibrary();
}

int32_t TastoviaCharToKey(int32_t c)
{
    TastoviaLibrary();
    return 0;
}

int32_t TastoviaSelectLayout(const QByteArray& name)
{
    TastoviaLibrary();
    return 0;
}

bool TastoviaLayoutNames(QStringList& list)
{
    TastoviaLibrary();
    std::vector<TIniSection> sections = ReadIniFile(QDir(UserConfigFolder()).filePath(QStringLiteral("Tastovia.INI")));
    TIniSection* alias = FindIniSection(sections, QStringLiteral("Alias"));
    if (alias != nullptr)
        for (const auto& item : alias->items)
            list << item.first;
    return !list.isEmpty();
}
