/*
 * Opens saved documents for the link and table of contents tests and checks XML with the external
 * xmllint program. The constructor installs the editor's field services before it opens the first
 * document, and the destructor installs plain ones again, since the installation outlives the
 * fixture. Text reads and searches go to the main text of that first document.
 */
#include "tests/editor/links/LinkTestSupport.h"

#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/references/TFieldServices.h"
#include "editor/fields/TEditorFieldServices.h"

#include <QProcess>
#include <QTemporaryFile>

TLinkFixture::TLinkFixture(const QByteArray& text, const QString& name)
{
    TFieldServices::Install(std::make_unique<TEditorFieldServices>());
    D = Open(text, name);
}

TLinkFixture::~TLinkFixture()
{
    TFieldServices::Install(std::make_unique<TFieldServices>());
}

TDatei* TLinkFixture::Open(const QByteArray& text, const QString& name)
{
    TDatei* doc = fx.MakeDocument(text);
    doc->SaveAs(fx.Context().TempFolder() + u'/' + name, false);
    return doc;
}

TTxtFile* TLinkFixture::F() const
{
    return D->Format->TxtFile.get();
}

QByteArray TLinkFixture::Text() const
{
    return F()->GetAnsiString(0, F()->PosLast() - 1);
}

int32_t TLinkFixture::At(const char* s, int n) const
{
    int32_t p = F()->Search(0, s);
    // A failed search ends the loop, so a missing n-th match comes back negative; n = 1 gives the
    // second match.
    while (n-- > 0 && p >= 0)
        p = F()->Search(p + 1, s);
    return p;
}

QString XmlLintErrors(const QByteArray& xml)
{
    QTemporaryFile file;
    if (!file.open())
        return QStringLiteral("no temporary file");
    file.write(xml);
    // xmllint reads the file by name from another process, so buffered bytes must be written out
    // first.
    file.flush();
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file.fileName()});
    if (!lint.waitForFinished())
        return QStringLiteral("xmllint did not run");
    const QString errors = QString::fromUtf8(lint.readAllStandardError());
    return lint.exitCode() == 0 ? QString() : errors + QStringLiteral(" (exit %1)").arg(lint.exitCode());
}
