/*
 * Finds URLs and then DOIs in UTF-8 marked-up text and puts break marks at the places where a line
 * may be split. RewriteMatches copies the text between matches unchanged and hands each match to
 * UrlWithMarks or DoiWithMarks.
 */
#include "reference/biblio/BiblioBreakMarks.h"

#include <QRegularExpression>
#include <QString>

namespace {

constexpr qsizetype ShortestMarkedText = 12;
const QString BreakMark = QStringLiteral("^!");

// A mark is not doubled where the text already has one.
bool BreakMarkFollows(const QString& s, qsizetype i)
{
    return s.mid(i, 2) == BreakMark;
}

QString UrlWithMarks(const QString& url)
{
    QString out = url;
    for (qsizetype i = url.size() - 2; i >= 1; --i) {
        const QChar c = url[i];
        if (c == QLatin1Char('&') && !(i >= 2 && url.mid(i - 2, 2) == BreakMark))
            out.insert(i, BreakMark);
        else if (c == QLatin1Char('/') && url[i - 1] != QLatin1Char('/') && url[i + 1] != QLatin1Char('/') &&
                 !BreakMarkFollows(url, i + 1))
            out.insert(i + 1, BreakMark);
        else if ((c == QLatin1Char('=') || c == QLatin1Char('?')) && !BreakMarkFollows(url, i + 1))
            out.insert(i + 1, BreakMark);
    }
    return out;
}

QString DoiWithMarks(const QString& doi)
{
    QString out = doi;
    for (qsizetype i = doi.size() - 2; i >= 1; --i)
        if ((doi[i] == QLatin1Char('.') || doi[i] == QLatin1Char('/')) && !BreakMarkFollows(doi, i + 1))
            out.insert(i + 1, BreakMark);
    return out;
}

// Each match rewritten once; the search goes on behind the rewritten text.
template <class TRewrite>
QString RewriteMatches(const QString& text, const QRegularExpression& pattern, TRewrite rewrite)
{
    QString out;
    qsizetype from = 0;
    for (QRegularExpressionMatch m = pattern.match(text, from); m.hasMatch(); m = pattern.match(text, from)) {
        out += text.mid(from, m.capturedStart() - from) + rewrite(m.captured(0));
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

}  // namespace

QByteArray BiblioBreakMarks::Insert(const QByteArray& markup)
{
    if (markup.size() < ShortestMarkedText)
        return markup;
    static const QRegularExpression url(
        QStringLiteral(R"((https?|ftp)://[^\s/$.?#\^].[^\s\^{}\\]*[/&][^\s\^{}\\]*[^/=\^\s\?{}\\])"));
    static const QRegularExpression doi(QStringLiteral(R"(\b([Dd]oi:)?\d{2}(\.\d{4,9})+/[^\s{}\\]*[^./\^\s{}\\])"));
    QString text = QString::fromUtf8(markup);
    text = RewriteMatches(text, url, UrlWithMarks);
    text = RewriteMatches(text, doi, DoiWithMarks);
    return text.toUtf8();
}
