/*
 * Sets up a document whose bibliographies all read one copied library, and builds citation and
 * list markup by hand, without the field classes. The library copy is made before the first
 * AddBiblio, which stores its path. Put places markup in the text, and OwnCitations recovers from
 * the processor's call log what was formatted.
 */
#include "tests/editor/bibliography/BiblioFieldTestSupport.h"

#include "core/format/FormatFields.h"
#include "core/tables/UniqueIds.h"
#include "document/format/TDateiFormat.h"
#include "reference/biblio/TBiblio.h"
#include "reference/biblio/sources/TBiblioSourceList.h"

#include <QFile>

TBiblioFieldScene::TBiblioFieldScene(const QByteArray& text)
    : t(text), Processor(UseRecordingProcessor()), Dialogs(UseScriptedDialogs())
{
    // Has to come before the first NewBiblio, whose result AddBiblio casts to TBiblio and uses at
    // once.
    TBiblioBasic::Install(&TBiblio::Make);
    Library = t.fx.Context().TempFolder() + QStringLiteral("/library.json");
    QFile::copy(BiblioData(QStringLiteral("ten-items.json")), Library);
    B = AddBiblio(QStringLiteral("Main"));
}

TBiblioFieldScene::~TBiblioFieldScene()
{
    BiblioSources().Clear();
}

TBiblio* TBiblioFieldScene::AddBiblio(const QString& name) const
{
    auto* biblio = dynamic_cast<TBiblio*>(t.D->Format->NewBiblio(true));
    biblio->SetName(name);
    biblio->SetSourceType(5);
    biblio->SetSourcePath(Library);
    biblio->SetStyleName(QStringLiteral("apa"));
    return biblio;
}

QByteArray TBiblioFieldScene::Citation(const TBiblio* B, const QStringList& keys)
{
    QByteArray p = "{T10";
    if (B != nullptr)
        p += "|B" + IdToLetters(B->ID());
    p += "|C|P" + EscapeFormatStr("|U0", true);
    for (const QString& key : keys)
        p += "|R" + EscapeFormatStr("K" + StrField(key) + "|LT9|LL|EP|ES|AS0|AO0", true);
    return p + "\\x\\T}";
}

QByteArray TBiblioFieldScene::List(const TBiblio* B, const QStringList& keys)
{
    QByteArray p = "{E11";
    if (B != nullptr)
        p += "|B" + IdToLetters(B->ID());
    for (const QString& key : keys)
        p += "|R" + StrField(key);
    return p + "\\list\\E}";
}

void TBiblioFieldScene::Put(const char* s, const QByteArray& markup, int n) const
{
    // Insert replaces what lies strictly between its bounds, so p - 1 and p only add.
    const int32_t p = t.At(s, n);
    t.F()->Insert(p - 1, p, markup.constData());
}

QStringList TBiblioFieldScene::OwnCitations() const
{
    QStringList own;
    QString last;
    for (const QString& call : Processor.FCalls) {
        if (call == QLatin1String("reset") && !last.isEmpty()) {
            own << last;
            last.clear();
        } else if (call.startsWith(QLatin1String("citation qrx-"))) {
            // Takes all after the second blank, so the text may contain blanks itself. A later
            // citation in the same run overwrites it.
            last = call.section(QLatin1Char(' '), 2);
        }
    }
    // The last run may have no reset after it.
    if (!last.isEmpty())
        own << last;
    return own;
}
