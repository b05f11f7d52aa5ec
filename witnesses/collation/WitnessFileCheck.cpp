#include "witnesses/collation/WitnessFileCheck.h"

#include "core/text/TTextFile.h"
#include "platform/Errors.h"

#include <memory>

namespace {

constexpr int32_t CharactersLookedAt = 65536;

// Tab, line feed, form feed and carriage return belong to text; the other
// C0 and C1 controls and undecodable bytes do not.
bool IsForeignControl(char32_t c)
{
    if (c == '\t' || c == '\n' || c == '\f' || c == '\r')
        return false;
    return c < 32 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFD;
}

}  // namespace

TWitnessTextCheck CheckWitnessText(const QString& fileName)
{
    TWitnessTextCheck check;
    try {
        const std::unique_ptr<TTextFile> file = TTextFile::Create(fileName);
        if (file->Typ() == typ8bit && !file->CheckUTF8())
            file->SetConvertAnsi(true);
        while (check.Characters < CharactersLookedAt && !file->Eof()) {
            if (IsForeignControl(file->ReadChar32()))
                ++check.Controls;
            ++check.Characters;
        }
    } catch (const EQrxError&) {
        // What cannot be read is left to the import, which says so.
    }
    return check;
}
