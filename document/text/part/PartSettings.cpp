/*
 * Cuts a settings string into items and hands each to the part, after a reset and before
 * ApplySettings.
 */
#include "document/text/part/PartSettings.h"

#include "document/text/part/TDCFile.h"

namespace {

constexpr uint32_t BarSeparatorVersion = 80800;  // from it items are always separated by "|"

}  // namespace

void ReadSettingsString(TDCFile& part, TDateiFormatBasic* Frm, uint32_t Vers, QByteArrayView text, uint8_t mode)
{
    const char separator = Vers >= BarSeparatorVersion || text.isEmpty() ? '|' : text.front();
    part.UndefineSettings();
    part.AnsichtModus = mode;
    part.ShowAbsatzmarken = false;
    qsizetype start = 0;
    // The loop runs one step past the end, so the last item needs no closing separator. From
    // "|A1||B2" the part gets A1 and B2; empty stretches are skipped.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != separator)
            continue;
        if (i > start)
            part.ParamToSettings(Frm, Vers, text.sliced(start, i - start));
        start = i + 1;
    }
    part.ApplySettings(Vers);
}

char SettingKeyAt(QByteArrayView p, qsizetype i)
{
    const char c = i < p.size() ? p[i] : '\0';
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}
