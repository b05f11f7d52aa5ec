/*
 * Resets, copies and serialises one search pattern. ToString joins keyed entries with bars and
 * escapes the nested texts; FromString walks the entries and picks the member by key, so their
 * order is free. Template names pass through CutTemplateName in both directions.
 */
#include "core/search/TSearchData.h"

#include "core/format/FormatEntries.h"
#include "core/format/FormatFields.h"
#include "core/markup/MarkupConversion.h"

using FormatEntries::TEntryWalker;
using FormatEntries::UpperKey;

namespace {

// A template name as marked-up text, its bars escaped so that the entry
// ends at the next one.
QByteArray TemplateField(const QString& name)
{
    return StrToMarkup(TSearchData::CutTemplateName(name), true);
}

// Cuts again after decoding, since a stored text may hold a longer name than ToString would write.
QString ReadTemplateField(QByteArrayView value)
{
    return TSearchData::CutTemplateName(QString::fromUtf8(ReadFormatField(value)));
}

}  // namespace

TSearchData::TSearchData()
{
    // Inside a constructor this runs TSearchData's own version, also when a TFindData is being
    // built.
    Undefine();
}

void TSearchData::AssignFrom(const TSearchData& f)
{
    Schrift = f.Schrift;
    Absatz = f.Absatz;
    Str = f.Str;
    Template = f.Template;
    FontTemplate = f.FontTemplate;
}

void TSearchData::Undefine()
{
    Schrift.Undefine();
    Absatz.Undefine();
    Str.clear();
    Template.clear();
    FontTemplate.clear();
}

QString TSearchData::CutTemplateName(const QString& name)
{
    if (name.size() <= MaxTemplateName)
        return name;
    QString cut = name.left(MaxTemplateName);
    // With a surrogate pair in units 31 and 32, the cut at 31 leaves half of it, so the name ends
    // up with 30 units.
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

QByteArray TSearchData::ToString() const
{
    const QByteArray schrift = Schrift.ToAnsiString(nullptr, nullptr, 0);
    TAbsatz absatzCopy = Absatz;  // its writer is not const
    const QByteArray absatz = absatzCopy.ToAnsiString(nullptr, nullptr, 0, true);
    // An empty member still gets its key, so reading the text into a pattern already in use
    // reaches all five members.
    return 'T' + StrField(Str) + "|F" + EscapeFormatStr(schrift, true) + "|P" + EscapeFormatStr(absatz, true) +
           "|QP" + TemplateField(Template) + "|QF" + TemplateField(FontTemplate);
}

void TSearchData::FromString(QByteArrayView pc)
{
    for (TEntryWalker walker(pc); !walker.AtEnd(); walker.NextEntry()) {
        const QByteArrayView entry = walker.At();
        switch (UpperKey(entry[0])) {
        case 'F':
            Schrift.FromString(ReadFormatField(entry.sliced(1)), nullptr, nullptr, false);
            break;
        case 'P':
            Absatz.FromString(ReadFormatField(entry.sliced(1)), true, nullptr, nullptr);
            break;
        case 'Q':
            // "Q" needs a second letter: "QF" is the font template, while a plain "F" is the
            // character format.
            if (entry.size() < 2)
                break;
            if (UpperKey(entry[1]) == 'F')
                FontTemplate = ReadTemplateField(entry.sliced(2));
            else if (UpperKey(entry[1]) == 'P')
                Template = ReadTemplateField(entry.sliced(2));
            break;
        case 'T':
            Str = ReadStrField(entry.sliced(1));
            break;
        // The "L" and "S" options of a find pattern end here; TFindData reads them in a pass of
        // its own.
        default:
            break;
        }
    }
}
