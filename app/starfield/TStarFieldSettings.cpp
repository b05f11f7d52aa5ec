/*
 * Lays stored numbers over the settings already held. Each number is read with 0 as the fallback,
 * which its range test rejects, so a missing key changes nothing.
 */
#include "app/starfield/TStarFieldSettings.h"

#include "core/files/TQRXIniFile.h"

namespace star_field_settings_detail {

const QString Section = QStringLiteral("Nebulor Screen Saver");
constexpr int32_t MaxStars = 1000;

// A stored number x 1000, taken only when above 0.
void ReadThousandths(TQRXIniFile& ini, const char* name, double& value)
{
    // Whole numbers carry the fraction: a stored 1020 becomes 1.02, while 0 or less leaves value
    // alone.
    const int32_t stored = ini.ReadInteger(Section, QLatin1String(name), 0);
    if (stored > 0)
        value = stored / 1000.0;
}

}  // namespace star_field_settings_detail

void TStarFieldSettings::Read(TQRXIniFile& ini)
{
    namespace detail = star_field_settings_detail;
    const int32_t stars = ini.ReadInteger(detail::Section, QStringLiteral("Stars"), 0);
    if (stars >= 1 && stars <= detail::MaxStars)
        Stars = stars;
    detail::ReadThousandths(ini, "Speed", Speed);
    detail::ReadThousandths(ini, "Acceleration", Acceleration);
    detail::ReadThousandths(ini, "MaxSpeed", MaxSpeed);
    // The held text serves as its own fallback.
    Wav = ini.ReadString(detail::Section, QStringLiteral("WAV"), Wav);
}
