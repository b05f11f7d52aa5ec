#include "core/files/XsltTransform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

namespace {

// Transform inputs are exports of outside tools; anything larger than this
// is not one we can use, and is refused before parsing.
constexpr qint64 MaxSourceBytes = qint64(256) << 20;

// Entities are left as references (no NOENT), no DTD is loaded (no
// DTDLOAD/DTDATTR), nothing is fetched from the network. CDATA becomes
// text, as the XSLT data model has it.
constexpr int SafeParseOptions = XML_PARSE_NONET | XML_PARSE_NOCDATA;

// What one call of TransformXML has installed into the libraries' global
// hooks, and what its callbacks report. Installed by the constructor,
// restored by the destructor; everything runs on the main thread.
class TTransformScope {
public:
    explicit TTransformScope(const QString& allowedFolder);
    ~TTransformScope();
    TTransformScope(const TTransformScope&) = delete;
    TTransformScope& operator=(const TTransformScope&) = delete;

    static TTransformScope* Active() { return FActive; }
    xsltSecurityPrefsPtr Security() const { return FSecurity; }
    bool MayRead(const char* uri);  // notes a refusal
    void Refuse(const char* uri);
    void AddError(const QString& text) { FErrors += text; }
    // A document the transform reads and cannot have: its result would
    // silently lack that document's part.
    void MissDocument(const QString& path) { FMissed << QFileInfo(path).fileName(); }
    QString Errors() const;
    bool Refused() const { return FRefused; }
    bool Missed() const { return !FMissed.isEmpty(); }

private:
    static TTransformScope* FActive;
    QString FAllowedFolder;  // canonical, with a trailing "/"
    QString FErrors;
    QStringList FMissed;  // file names, in the order the transform asked for them
    bool FRefused = false;
    xsltSecurityPrefsPtr FSecurity = nullptr;  // owned
    xsltSecurityPrefsPtr FOldDefaultSecurity;
    xsltDocLoaderFunc FOldLoader;
    xmlExternalEntityLoader FOldEntityLoader;
    xmlGenericErrorFunc FOldXmlError;
    void* FOldXmlErrorContext;
    xmlGenericErrorFunc FOldXsltError;
    void* FOldXsltErrorContext;
};

TTransformScope* TTransformScope::FActive = nullptr;

void CollectError(void* context, const char* format, ...)
{
    char buffer[2048];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    static_cast<TTransformScope*>(context)->AddError(QString::fromUtf8(buffer));
}

int CheckRead(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char* uri)
{
    TTransformScope* scope = TTransformScope::Active();
    return scope && scope->MayRead(uri) ? 1 : 0;
}

// Writing, making folders and the network: always refused, and the
// refusal fails the transform rather than leaving a silently shorter result.
int RefuseAccess(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char* uri)
{
    if (TTransformScope* scope = TTransformScope::Active())
        scope->Refuse(uri);
    return 0;
}

xmlParserInputPtr RefuseEntity(const char* url, const char*, xmlParserCtxtPtr)
{
    if (TTransformScope* scope = TTransformScope::Active())
        scope->AddError(QStringLiteral("external entity %1 not loaded\n").arg(QString::fromUtf8(url ? url : "")));
    return nullptr;
}

QString LocalPathOf(const char* uri)
{
    const QString text = QString::fromUtf8(uri);
    if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(text);
        const QString host = url.host();
        return host.isEmpty() || host == QLatin1String("localhost") ? url.toLocalFile() : QString();
    }
    return text.contains(QLatin1String("://")) ? QString() : text;
}

std::optional<QByteArray> ReadSource(const QString& path, TTransformScope& scope)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        scope.AddError(QStringLiteral("cannot read %1: %2\n").arg(path, file.errorString()));
        return std::nullopt;
    }
    if (file.size() > MaxSourceBytes) {
        scope.AddError(QStringLiteral("%1 is too large to transform\n").arg(path));
        return std::nullopt;
    }
    return file.readAll();
}

// Parses into the dictionary libxslt hands over, as its own loader does:
// an imported stylesheet must share its importer's dictionary.
xmlDocPtr ParseBytes(const QByteArray& bytes, const QString& url, xmlDictPtr dict, const char* encoding)
{
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser)
        return nullptr;
    if (dict) {
        xmlDictFree(parser->dict);
        parser->dict = dict;
        xmlDictReference(dict);
    }
    const QByteArray urlBytes = QFile::encodeName(url);
    xmlDocPtr doc = xmlCtxtReadMemory(parser, bytes.constData(), int(bytes.size()), urlBytes.constData(), encoding,
                                      SafeParseOptions);
    xmlFreeParserCtxt(parser);
    return doc;
}

// Every document() and xsl:import goes through here: the same folder rule
// as the security check, then our own parse with the safe options.
xmlDocPtr LoadDocument(const xmlChar* uri, xmlDictPtr dict, int, void*, xsltLoadType)
{
    TTransformScope* scope = TTransformScope::Active();
    const char* text = reinterpret_cast<const char*>(uri);
    if (!scope || !text || !scope->MayRead(text))
        return nullptr;
    const QString path = LocalPathOf(text);
    const std::optional<QByteArray> bytes = ReadSource(path, *scope);
    xmlDocPtr doc = bytes ? ParseBytes(*bytes, path, dict, nullptr) : nullptr;
    if (doc == nullptr)
        scope->MissDocument(path);
    return doc;
}

// The path a file has or would have: a file that does not exist (yet) is
// judged by the folder it would be in.
QString CanonicalOrPlanned(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        return info.canonicalFilePath();
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? QString() : folder + u'/' + info.fileName();
}

TTransformScope::TTransformScope(const QString& allowedFolder)
    : FAllowedFolder(allowedFolder.endsWith(u'/') ? allowedFolder : allowedFolder + u'/'),
      FOldDefaultSecurity(xsltGetDefaultSecurityPrefs()),
      FOldLoader(xsltDocDefaultLoader),
      FOldEntityLoader(xmlGetExternalEntityLoader()),
      FOldXmlError(xmlGenericError),
      FOldXmlErrorContext(xmlGenericErrorContext),
      FOldXsltError(xsltGenericError),
      FOldXsltErrorContext(xsltGenericErrorContext)
{
    xmlInitParser();
    FSecurity = xsltNewSecurityPrefs();
    xsltSetSecurityPrefs(FSecurity, XSLT_SECPREF_READ_FILE, CheckRead);
    xsltSetSecurityPrefs(FSecurity, XSLT_SECPREF_WRITE_FILE, RefuseAccess);
    xsltSetSecurityPrefs(FSecurity, XSLT_SECPREF_CREATE_DIRECTORY, RefuseAccess);
    xsltSetSecurityPrefs(FSecurity, XSLT_SECPREF_READ_NETWORK, RefuseAccess);
    xsltSetSecurityPrefs(FSecurity, XSLT_SECPREF_WRITE_NETWORK, RefuseAccess);
    // The default preferences guard xsl:import while the stylesheet compiles.
    xsltSetDefaultSecurityPrefs(FSecurity);
    xsltSetLoaderFunc(LoadDocument);
    xmlSetExternalEntityLoader(RefuseEntity);
    xmlSetGenericErrorFunc(this, CollectError);
    xsltSetGenericErrorFunc(this, CollectError);
    FActive = this;
}

TTransformScope::~TTransformScope()
{
    FActive = nullptr;
    xsltSetGenericErrorFunc(FOldXsltErrorContext, FOldXsltError);
    xmlSetGenericErrorFunc(FOldXmlErrorContext, FOldXmlError);
    xmlSetExternalEntityLoader(FOldEntityLoader);
    xsltSetLoaderFunc(FOldLoader);
    xsltSetDefaultSecurityPrefs(FOldDefaultSecurity);
    xsltFreeSecurityPrefs(FSecurity);
}

// A missing file beside the document may be asked for: reading it fails
// and names it, where a refusal would blame the place.
bool TTransformScope::MayRead(const char* uri)
{
    const QString path = LocalPathOf(uri);
    const QString canonical = path.isEmpty() ? QString() : CanonicalOrPlanned(path);
    if (!canonical.isEmpty() && canonical.startsWith(FAllowedFolder))
        return true;
    Refuse(uri);
    return false;
}

void TTransformScope::Refuse(const char* uri)
{
    if (!FRefused)
        AddError(QStringLiteral("access to %1 is not allowed: a transform reads only files beside its document\n")
                     .arg(QString::fromUtf8(uri ? uri : "")));
    FRefused = true;
}

// The missing documents are named once, together, after what the
// libraries said; a long list is cut.
QString TTransformScope::Errors() const
{
    constexpr qsizetype MaxNamed = 10;
    QString text = FErrors.trimmed();
    if (!FMissed.isEmpty()) {
        QString names = QStringList(FMissed.mid(0, MaxNamed)).join(QStringLiteral(", "));
        if (FMissed.size() > MaxNamed)
            names += QStringLiteral(" and %1 more").arg(FMissed.size() - MaxNamed);
        text = QStringLiteral("%1 of the documents it reads could not be read: %2\n%3")
                   .arg(FMissed.size())
                   .arg(names, text)
                   .trimmed();
    }
    return text;
}

// The libraries' objects, freed in reverse order of making.
struct TTransformParts {
    xmlDocPtr source = nullptr;
    xmlDocPtr styleDoc = nullptr;  // until the stylesheet owns it
    xsltStylesheetPtr style = nullptr;
    xsltTransformContextPtr context = nullptr;
    xmlDocPtr result = nullptr;

    ~TTransformParts()
    {
        xmlFreeDoc(result);
        xsltFreeTransformContext(context);
        xsltFreeStylesheet(style);
        xmlFreeDoc(styleDoc);
        xmlFreeDoc(source);
    }
};

// The stylesheet's load result is checked: a text that is no XML, or XML
// that is no stylesheet, fails here with the parser's words.
bool LoadStylesheet(const QString& styleSheet, const QString& baseName, TTransformParts& parts)
{
    parts.styleDoc = ParseBytes(styleSheet.toUtf8(), baseName, nullptr, "UTF-8");
    if (!parts.styleDoc)
        return false;
    parts.style = xsltParseStylesheetDoc(parts.styleDoc);
    if (!parts.style)
        return false;
    parts.styleDoc = nullptr;  // owned by the stylesheet now
    return parts.style->errors == 0;
}

bool Apply(TTransformParts& parts, TTransformScope& scope)
{
    parts.context = xsltNewTransformContext(parts.style, parts.source);
    if (!parts.context)
        return false;
    xsltSetCtxtSecurityPrefs(scope.Security(), parts.context);
    xsltSetTransformErrorFunc(parts.context, &scope, CollectError);
    parts.result = xsltApplyStylesheetUser(parts.style, parts.source, nullptr, nullptr, nullptr, parts.context);
    return parts.result && parts.context->state == XSLT_STATE_OK && !scope.Refused() && !scope.Missed();
}

// Serialised as the stylesheet's xsl:output asks, but into a buffer with no
// encoder, so the bytes are UTF-8 whatever encoding the output names.
QString ResultAsText(TTransformParts& parts)
{
    xmlOutputBufferPtr buffer = xmlAllocOutputBuffer(nullptr);
    if (!buffer)
        return {};
    xsltSaveResultTo(buffer, parts.result, parts.style);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(xmlOutputBufferGetContent(buffer)),
                                           qsizetype(xmlOutputBufferGetSize(buffer)));
    xmlOutputBufferClose(buffer);
    return text;
}

}  // namespace

bool TransformXML(const QString& docFileName, const QString& styleSheet, QString& resultText, QString& errorText)
{
    resultText.clear();
    errorText.clear();
    const QFileInfo docFile(docFileName);
    TTransformScope scope(docFile.absoluteDir().canonicalPath());
    TTransformParts parts;
    const std::optional<QByteArray> source = ReadSource(docFile.absoluteFilePath(), scope);
    if (source)
        parts.source = ParseBytes(*source, docFile.absoluteFilePath(), nullptr, nullptr);
    bool ok = parts.source != nullptr;
    // Relative names in the stylesheet resolve against the document's
    // folder; the name stands for the text in messages.
    const QString styleSheetName = docFile.absoluteDir().filePath(QStringLiteral("(stylesheet)"));
    ok = ok && LoadStylesheet(styleSheet, styleSheetName, parts) && Apply(parts, scope);
    if (ok)
        resultText = ResultAsText(parts);
    else
        errorText = scope.Errors().isEmpty() ? QStringLiteral("the transform failed") : scope.Errors();
    return ok;
}
