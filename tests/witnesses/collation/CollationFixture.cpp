/*
 * Writes witness files, runs a collation on them and turns the result into comparable strings. The
 * tests count witnesses from 1 while TCollationChoices counts from 0, and Setup bridges the two
 * when it looks up the siglum. The outcome can be read from the apparatus entries or from the
 * witness rebuilt out of them.
 */
#include "CollationFixture.h"

#include "tests/witnesses/collation/ApparatusEntryList.h"

#include "core/witnesses/TAppEintrag.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/markup/AreaScan.h"
#include "support/TestSupport.h"
#include "document/text/entries/TVariantManager.h"
#include "witnesses/collation/TCollationChoices.h"
#include "witnesses/reconstruction/RebuilderMakers.h"

TCollationEdition::TCollationEdition(const QByteArray& text, const QByteArray& apparatus)
    : FEdition(text, apparatus, true, false)
{
}

QString TCollationEdition::TextWitness(const QString& name, const QByteArray& text)
{
    // The byte-order mark declares the file as UTF-8, so accented and Greek words do not hang on
    // guessing the encoding.
    return Test().Write(name, "\xEF\xBB\xBF" + text);
}

QString TCollationEdition::DocumentWitness(const QString& name, const QByteArray& text, const QByteArray& notes)
{
    const QList<std::pair<QByteArray, QByteArray>> container{
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Sigla", "N|I1|TA|M1"},
        {"Text", text},
        {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", "\r\n"},
        {"Apparatus1", notes},
    };
    return Test().Write(name, TextContainer(container));
}

TCollationSetup TCollationEdition::Setup(int32_t witness)
{
    TCollationChoices choices;
    choices.Witness = witness - 1;
    TCollationSetup setup;
    setup.AppNr = 1;
    setup.Siglum = choices.Identification(D(), App());
    return setup;
}

int32_t TCollationEdition::Collate(const QString& file, TCollationSetup setup, TCollationConfirm confirm)
{
    TCollationRun run(D(), std::move(setup), std::move(confirm), Progress);
    run.Execute(file);
    return run.Added();
}

QString TCollationEdition::RebuiltWitness()
{
    TVariantManager::Install(RebuilderMakers());
    // simplified() folds line breaks and double blanks, so an expected text must be simplified
    // before it is compared.
    return QString::fromLatin1(FEdition.Exported()).simplified();
}

QString TCollationEdition::Entries()
{
    return ApparatusEntryList(App());
}
