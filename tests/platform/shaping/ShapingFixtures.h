#pragma once

#include <QString>
#include <QStringList>

// Font files of the shaping tests, from the Debian font packages the
// project's fontconfig file lists.
namespace ShapingFonts {
inline const QString NotoSerif = "/usr/share/fonts/truetype/noto/NotoSerif-Regular.ttf";
inline const QString NotoSansArabic = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
inline const QString NotoSansHebrew = "/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf";
inline const QString NotoSansDevanagari = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf";
inline const QString NotoSansEthiopic = "/usr/share/fonts/truetype/noto/NotoSansEthiopic-Regular.ttf";
inline const QString Amiri = "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf";
inline const QString Ezra = "/usr/share/fonts/truetype/ezra/SILEOT.ttf";
inline const QString Libertine = "/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf";
inline const QString LiberationSerif = "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf";
inline const QString DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline QStringList All()
{
    return {NotoSerif, NotoSansArabic, NotoSansHebrew, NotoSansDevanagari, NotoSansEthiopic,
            Amiri,     Ezra,           Libertine,      LiberationSerif,    DejaVuSans};
}
}  // namespace ShapingFonts

// The answer of fontTools (tests/data/shaping/ot_facts.py) as JSON text;
// empty when python3 with fontTools cannot run it.
QString OpenTypeFacts(const QStringList& arguments);
