/*
 * Writes a rebuilt witness into an XML writer the caller owns: the parts' plain text is escaped on
 * the way in, 8-bit text is converted first, and a note's literal goes in as it stands.
 */
#include "witnesses/reconstruction/TVMXML.h"

#include "convert/css/SgmlText.h"
#include "core/TPreferences.h"
#include "core/files/TXMLFile.h"
#include "platform/Errors.h"

namespace {

constexpr uint8_t NoteLevel = 4;

// Checked in the initialiser list, before Fl is bound to the pointer.
TXMLFile& Writer(TXMLFile* file)
{
    if (!file)
        throw ESilentAbort();
    return *file;
}

}  // namespace

TVMXML::TVMXML(TDatei& ADatei, TXMLFile* AXMLFile)
    : TVMRebuilder(ADatei), Fl(Writer(AXMLFile)), FPrefs(TSgmlPrefs::FromPreferences())
{
}

void TVMXML::BeginNote()
{
    // Read anew at each note, whereas FPrefs is fixed at creation.
    const QByteArray tag = Preferences().XMLRenderCSS == 2 ? "note type=\"app\" class=\"app\"" : "note type=\"app\"";
    Fl.ATag(tag, XmlTag::Opening, NoteLevel);
}

void TVMXML::NoteLiteral(const QByteArray& S)
{
    Fl.Append(S);
}

void TVMXML::EndNote()
{
    Fl.ATag("note", XmlTag::Closing, NoteLevel);
}

// Escaped as character data: the plain text of a part may hold "<" and "&".
void TVMXML::OutTxt(TDCFile& F, int32_t A1, int32_t A2, bool)
{
    Fl.AppendWProcess(QString::fromUtf8(PlainText(F, A1, A2, false)));
}

void TVMXML::AppendText(const QByteArray& S)
{
    Fl.Append(AnsiToSgml(S, false, FPrefs));
}
