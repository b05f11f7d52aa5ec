#pragma once

#include <QString>
#include <QStringList>

class TAutoObject;
struct TAutoInterface;

// Introspection data of the automation objects, generated from the member
// table: interfaces with their methods and properties, dispatch ids, help
// strings and the library's identifiers as annotations. Each routine gives
// the inner part of a node; the bus library adds the node and its own
// interfaces around it.

inline constexpr const char* AutoObjectInterface = "QRX.IObject";
inline constexpr const char* AutoClassFactoryInterface = "QRX.IClassFactory";

QString AutoInterfaceXml(const TAutoInterface& i);
// Every interface the object answers, and QRX.IObject with Release.
QString AutoObjectXml(const TAutoObject& object);
// A class object ("Application", "TextWindow") with CreateInstance.
QString AutoClassObjectXml(const QString& coClass);
// The root: the library's identifiers and enumerations.
QString AutoLibraryXml();
QString AutoChildNodesXml(const QStringList& names);
