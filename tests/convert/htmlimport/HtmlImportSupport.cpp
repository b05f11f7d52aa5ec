/*
 * Builds a small document in memory, sends HTML through the program's import converters into it
 * and returns the resulting markup as bytes to compare. The constructor puts the caller's text
 * into a set of standard parts, Import converts in front of a marker word, and Body reads the part
 * back. Two free functions check font spans and build clipboard data.
 */
#include "HtmlImportSupport.h"

#include "convert/TProgramImportConverters.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/transfer/TImportConverters.h"
#include "editor/objects/EditorObjectClasses.h"

THtmlImportDocument::THtmlImportDocument(const QByteArray& text, const QByteArray& apparatus)
{
    QList<std::pair<QByteArray, QByteArray>> parts = GoldenParts();
    for (auto& part : parts) {
        if (part.first == "Text")
            part.second = text + "{S\\\\S}\r\n";
        else if (part.first == "Apparatus1")
            part.second = apparatus;
    }
    const QByteArray bytes = TextContainer(parts);
    D = TDatei::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
    // Import gets its converters through ImportConverters(), so a set has to be installed before
    // the first import.
    SetImportConverters(std::make_unique<TProgramImportConverters>());
    InstallEditorObjectClasses();
}

THtmlImportDocument::~THtmlImportDocument()
{
    D->CloseWithoutSaving();
}

TDCFile& THtmlImportDocument::Text() const
{
    return *D->Format->TxtFile;
}

TDCFile& THtmlImportDocument::Apparatus() const
{
    return *D->Format->AppNotFromNr(QStringLiteral("A1"), false);
}

int32_t THtmlImportDocument::At(TDCFile& F, const char* word)
{
    return F.Search(1, word);
}

bool THtmlImportDocument::Import(const QByteArray& html, const char* before, TDCFile* F)
{
    TDCFile& part = F ? *F : Text();
    // The marker is looked up at each call because an earlier import shifts it.
    return ImportConverters().ImportHTML(html, part, At(part, before));
}

QByteArray THtmlImportDocument::Body(TDCFile* F) const
{
    QByteArray text = PartContent(F ? *F : Text());
    const qsizetype section = text.lastIndexOf("{S\\");
    // Only a call without F drops the mark; passing the main text explicitly keeps it. The default
    // text comes back as "one two" with its line end.
    if (F == nullptr && section >= 0)
        text.truncate(section);
    return text;
}

QByteArray NestedFontSpans(const QByteArray& markup)
{
    int32_t open = 0;
    for (qsizetype i = 0; i + 1 < markup.size(); ++i) {
        if (markup[i] == '^') {
            // Skipping the next byte keeps an escaped brace, as in ^{F, from counting as an
            // opening.
            ++i;  // an escaped character
        } else if (markup[i] == '{' && markup[i + 1] == 'F') {
            if (++open > 1)
                return "nested at " + QByteArray::number(i) + ": " + markup.mid(i, 20);
        } else if (markup.mid(i, 3) == "\\F}") {
            --open;
        }
    }
    return open > 0 ? QByteArray("left open") : QByteArray();
}

QByteArray CfHtml(const QByteArray& before, const QByteArray& fragment, const QByteArray& after)
{
    const auto header = [](qsizetype sh, qsizetype eh, qsizetype sf, qsizetype ef) {
        return QByteArray("Version:0.9\r\nStartHTML:%1\r\nEndHTML:%2\r\nStartFragment:%3\r\nEndFragment:%4\r\n")
            .replace("%1", QByteArray::number(sh).rightJustified(10, '0'))
            .replace("%2", QByteArray::number(eh).rightJustified(10, '0'))
            .replace("%3", QByteArray::number(sf).rightJustified(10, '0'))
            .replace("%4", QByteArray::number(ef).rightJustified(10, '0'));
    };
    // Every offset is padded to ten digits, so a header of zeros already has the final length, 105
    // bytes. With 20 bytes before it, a fragment of 5 runs from 125 to 130.
    const qsizetype length = header(0, 0, 0, 0).size();
    const qsizetype sf = length + before.size();
    const qsizetype ef = sf + fragment.size();
    const qsizetype eh = ef + after.size();
    return header(length, eh, sf, ef) + before + fragment + after;
}
