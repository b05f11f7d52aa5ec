/*
 * Finds the image, and for a zone the polygons, that a TEI facsimile gives for an id, in one
 * forward pass over the XML. While a surface is open, the pass only remembers its image and what
 * the zone of the id gathered; the answer is given at the surface's end tag, so a graphic may also
 * follow the zone. The coordinate readers turn attributes into pixel polygons and answer malformed
 * ones with nullopt, which becomes a hit that is found but not Readable.
 */
#include "convert/teiimport/TeiFacsimileZones.h"

#include "core/text/ValueRoutines.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <cmath>
#include <optional>

namespace {

constexpr size_t MinPolygonPoints = 3;

std::optional<int32_t> ReadPixel(QStringView text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return RoundToInt(value);
}

// "x,y x,y ..." with the older "|" between polygons; nullopt when any
// point is not two numbers or a polygon has fewer than three points.
std::optional<TPolygonArray> ReadPoints(const QString& text)
{
    TPolygonArray polygons;
    // Empty parts are kept, so a leading, trailing or doubled "|" gives a polygon without points
    // and makes the whole attribute unreadable.
    for (const QString& part : text.split(u'|')) {
        TPolygon polygon;
        for (const QString& point : part.split(u' ', Qt::SkipEmptyParts)) {
            const qsizetype comma = point.indexOf(u',');
            if (comma < 0)
                return std::nullopt;
            const std::optional<int32_t> x = ReadPixel(QStringView(point).left(comma));
            // All that follows the first comma must be one number: "1,2,3" leaves "2,3" and is
            // refused.
            const std::optional<int32_t> y = ReadPixel(QStringView(point).mid(comma + 1));
            if (!x || !y)
                return std::nullopt;
            polygon.push_back(TPoint{*x, *y});
        }
        if (polygon.size() < MinPolygonPoints)
            return std::nullopt;
        polygons.push_back(std::move(polygon));
    }
    return polygons;
}

std::optional<TPolygon> ReadRectangle(const QXmlStreamAttributes& attributes)
{
    const std::optional<int32_t> l = ReadPixel(attributes.value(QLatin1String("ulx")));
    const std::optional<int32_t> t = ReadPixel(attributes.value(QLatin1String("uly")));
    const std::optional<int32_t> r = ReadPixel(attributes.value(QLatin1String("lrx")));
    const std::optional<int32_t> b = ReadPixel(attributes.value(QLatin1String("lry")));
    // Compared after rounding: ulx 10.2 and lrx 10.4 both become 10, and the rectangle is refused
    // for want of width.
    if (!l || !t || !r || !b || *l == *r || *t == *b)
        return std::nullopt;
    return TPolygon{{*l, *t}, {*r, *t}, {*r, *b}, {*l, *b}};
}

// The polygons one zone element gives by its own coordinates; a zone with
// none at all may still hold zones that have them.
struct TZoneCoordinates {
    bool Given = false;
    bool Readable = true;
    TPolygonArray Polygons;
};

// When "points" is present it decides alone, and the rectangle is not tried even if the points
// cannot be read. A zone with neither stays Readable, so it does not spoil the zone around it.
TZoneCoordinates ReadZone(const QXmlStreamAttributes& attributes)
{
    TZoneCoordinates zone;
    if (attributes.hasAttribute(QLatin1String("points"))) {
        zone.Given = true;
        const std::optional<TPolygonArray> polygons = ReadPoints(attributes.value(QLatin1String("points")).toString());
        zone.Readable = polygons.has_value();
        if (polygons)
            zone.Polygons = *polygons;
        return zone;
    }
    static const char* const rectangle[] = {"ulx", "uly", "lrx", "lry"};
    for (const char* name : rectangle)
        zone.Given = zone.Given || attributes.hasAttribute(QLatin1String(name));
    if (!zone.Given)
        return zone;
    const std::optional<TPolygon> polygon = ReadRectangle(attributes);
    zone.Readable = polygon.has_value();
    if (polygon)
        zone.Polygons.push_back(*polygon);
    return zone;
}

}  // namespace

TTeiFacsimileHit FindTeiFacsimile(const QByteArray& document, const QString& id)
{
    QXmlStreamReader xml(document);
    bool inFacsimile = false;
    QString url;
    bool graphicHit = false;
    // The zone of id while it is open: its depth among open zones, what it
    // and its inner zones gave.
    int32_t zoneDepth = 0, hitDepth = -1;
    bool zoneFound = false;
    TTeiFacsimileHit zoneHit;
    bool anyGiven = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView name = xml.name();
        if (xml.isStartElement()) {
            if (name == u"facsimile") {
                inFacsimile = true;
            } else if (inFacsimile && name == u"surface" && hitDepth < 0) {
                // Not reached while the zone of the id is open, so a surface nested in that zone
                // leaves the outer image in place.
                url.clear();
                graphicHit = false;
                zoneFound = false;
            } else if (inFacsimile && name == u"graphic" && url.isEmpty()) {
                url = xml.attributes().value(QLatin1String("url")).toString();
                graphicHit = xml.attributes().value(QLatin1String("xml:id")) == id;
            } else if (inFacsimile && name == u"zone") {
                ++zoneDepth;
                const bool opensHit = hitDepth < 0 && !zoneFound && xml.attributes().value(QLatin1String("xml:id")) == id;
                if (opensHit) {
                    hitDepth = zoneDepth;
                    zoneHit = TTeiFacsimileHit();
                    anyGiven = false;
                }
                if (hitDepth > 0) {
                    const TZoneCoordinates zone = ReadZone(xml.attributes());
                    anyGiven = anyGiven || zone.Given;
                    zoneHit.Readable = zoneHit.Readable && zone.Readable;
                    zoneHit.Area.insert(zoneHit.Area.end(), zone.Polygons.begin(), zone.Polygons.end());
                }
            }
        } else if (xml.isEndElement()) {
            if (name == u"facsimile") {
                inFacsimile = false;
            } else if (inFacsimile && name == u"zone") {
                // With the id on a second-level zone hitDepth is 2; an inner zone opens and closes
                // at depth 3, so only the end tag at depth 2 completes the hit.
                if (zoneDepth == hitDepth) {
                    hitDepth = -1;
                    zoneFound = true;
                    zoneHit.Readable = zoneHit.Readable && anyGiven && !zoneHit.Area.empty();
                }
                --zoneDepth;
            } else if (inFacsimile && name == u"surface" && hitDepth < 0 && !url.isEmpty()) {
                if (graphicHit)
                    return {true, true, url, {}};
                if (zoneFound) {
                    zoneHit.Found = true;
                    zoneHit.Url = url;
                    return zoneHit;
                }
            }
        }
    }
    // Malformed XML ends up here too, since atEnd turns true on an error; surfaces closed before
    // it have had their chance to answer.
    return {};
}
