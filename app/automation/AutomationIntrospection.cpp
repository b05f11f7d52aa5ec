/*
 * Builds D-Bus introspection XML by joining strings, from single annotations and arguments up to
 * whole interfaces. AutoObjectXml walks the interfaces of an object, and AutoInterfaceXml sends
 * each member to MethodXml or PropertyXml according to its kind. Facts for which D-Bus has no
 * element of its own, such as dispatch ids and class ids, travel as annotations. Nothing is kept
 * between calls.
 */
#include "app/automation/AutomationIntrospection.h"

#include "app/automation/AutomationMembers.h"
#include "app/automation/TAutoObject.h"

namespace {

QString Annotation(const QString& name, const QString& value, int indent)
{
    // All three values are filled in by one arg call, so a "%1" inside a value is not replaced
    // again. Escaping keeps quotes and angle brackets in help texts from breaking the attribute.
    return QStringLiteral("%1<annotation name=\"%2\" value=\"%3\"/>\n")
        .arg(QString(indent, u' '), name.toHtmlEscaped(), value.toHtmlEscaped());
}

QString Arg(const QString& name, const QString& type, const char* direction)
{
    return QStringLiteral("      <arg name=\"%1\" type=\"%2\" direction=\"%3\"/>\n")
        .arg(name.toHtmlEscaped(), type.toHtmlEscaped(), QLatin1String(direction));
}

QString MemberAnnotations(const TAutoMember& m)
{
    QString xml = Annotation(QStringLiteral("QRX.DispId"), QString::number(m.DispId), 6);
    // Table strings mark "nothing" by being empty, not null: the first character is read without a
    // null check.
    if (*m.TypeName != 0)
        xml += Annotation(QStringLiteral("QRX.Type"), QLatin1String(m.TypeName), 6);
    if (*m.Help != 0)
        xml += Annotation(QStringLiteral("QRX.HelpString"), QLatin1String(m.Help), 6);
    return xml;
}

// Arguments come first, then the result, then annotations. For Move with "i Count,[b Select]" this
// gives two "in" arguments, no "out" argument, and a QRX.Optional annotation naming Select.
QString MethodXml(const TAutoMember& m)
{
    QString xml = QStringLiteral("    <method name=\"%1\">\n").arg(QLatin1String(m.Name));
    for (const TAutoParam& p : AutoParams(m.In))
        xml += Arg(p.Name, p.Type, "in");
    if (*m.Out != 0)
        xml += Arg(QStringLiteral("Result"), QLatin1String(m.Out), "out");
    if (m.Kind == TAutoKind::GetWithParam)
        xml += Annotation(QStringLiteral("QRX.Kind"), QStringLiteral("property with parameter"), 6);
    // D-Bus arguments cannot be marked optional, so an annotation says it. The second pass over
    // the parameters keeps annotations behind all the arguments.
    for (const TAutoParam& p : AutoParams(m.In))
        if (p.Optional)
            xml += Annotation(QStringLiteral("QRX.Optional"), p.Name, 6);
    return xml + MemberAnnotations(m) + QStringLiteral("    </method>\n");
}

// The type is taken from the result column alone; the parameter column is not looked at, so
// members with parameters must go to MethodXml.
QString PropertyXml(const TAutoMember& m)
{
    const char* access = m.Kind == TAutoKind::GetSet ? "readwrite" : "read";
    return QStringLiteral("    <property name=\"%1\" type=\"%2\" access=\"%3\">\n")
               .arg(QLatin1String(m.Name), QLatin1String(m.Out), QLatin1String(access)) +
           MemberAnnotations(m) + QStringLiteral("    </property>\n");
}

QString BusName(const char* name)
{
    return QLatin1String(AutoBusPrefix) + QLatin1String(name);
}

}  // namespace

QString AutoInterfaceXml(const TAutoInterface& i)
{
    QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(BusName(i.Name));
    xml += Annotation(QStringLiteral("QRX.IID"), QLatin1String(i.Iid), 4);
    xml += Annotation(QStringLiteral("QRX.Version"), QLatin1String(i.Version), 4);
    xml += Annotation(QStringLiteral("QRX.HelpString"), QLatin1String(i.Help), 4);
    // Only the name of the base is recorded. Inherited members are not repeated, so ITextWindow,
    // which has none of its own, comes out with annotations only.
    if (i.Base != nullptr)
        xml += Annotation(QStringLiteral("QRX.Base"), BusName(i.Base), 4);
    if (*i.Flags != 0)
        xml += Annotation(QStringLiteral("QRX.Flags"), QLatin1String(i.Flags), 4);
    // A D-Bus property cannot take a parameter, so a getter with one, such as Notes with "i
    // Number", is written as a method.
    for (const TAutoMember& m : i.Members)
        xml += m.Kind == TAutoKind::Method || m.Kind == TAutoKind::GetWithParam ? MethodXml(m) : PropertyXml(m);
    return xml + QStringLiteral("  </interface>\n");
}

QString AutoObjectXml(const TAutoObject& object)
{
    QString xml;
    for (const TAutoInterface* i : object.Interfaces())
        xml += AutoInterfaceXml(*i);
    const TAutoCoClass& c = object.CoClassInfo();
    xml += QStringLiteral("  <interface name=\"%1\">\n").arg(QLatin1String(AutoObjectInterface));
    xml += Annotation(QStringLiteral("QRX.CoClass"), QLatin1String(c.Name), 4);
    xml += Annotation(QStringLiteral("QRX.CLSID"), QLatin1String(c.Clsid), 4);
    xml += Annotation(QStringLiteral("QRX.HelpString"), QLatin1String(c.Help), 4);
    xml += QStringLiteral("    <method name=\"Release\"/>\n  </interface>\n");
    return xml;
}

QString AutoClassObjectXml(const QString& coClass)
{
    const TAutoCoClass* c = FindAutoCoClass(coClass);
    QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(QLatin1String(AutoClassFactoryInterface));
    // An unknown class name only loses the identifying annotations; CreateInstance is described
    // all the same.
    if (c != nullptr) {
        xml += Annotation(QStringLiteral("QRX.ProgID"), BusName(c->Name), 4);
        xml += Annotation(QStringLiteral("QRX.CLSID"), QLatin1String(c->Clsid), 4);
        xml += Annotation(QStringLiteral("QRX.HelpString"), QLatin1String(c->Help), 4);
    }
    xml += QStringLiteral("    <method name=\"CreateInstance\">\n");
    xml += Arg(QStringLiteral("Instance"), QStringLiteral("o"), "out");
    return xml + QStringLiteral("    </method>\n  </interface>\n");
}

QString AutoLibraryXml()
{
    QString xml = QStringLiteral("  <interface name=\"QRX.TypeLibrary\">\n");
    xml += Annotation(QStringLiteral("QRX.Name"), QStringLiteral("QRX"), 4);
    xml += Annotation(QStringLiteral("QRX.HelpString"), QStringLiteral("Lectiora"), 4);
    xml += Annotation(QStringLiteral("QRX.LibraryId"), QStringLiteral("{BE8648E0-61A4-11D5-AF4D-B13CE1887D4F}"), 4);
    xml += Annotation(QStringLiteral("QRX.Version"), QStringLiteral("7.0"), 4);
    xml += Annotation(QStringLiteral("QRX.Locale"), QStringLiteral("0x409"), 4);
    for (const TAutoEnum& e : AutoEnums()) {
        // The id and a blank go before the values. OLE_TRISTATE has no id, so its annotation is
        // just "off=0,on=1,mixed=2".
        const QString guid = *e.Guid != 0 ? QLatin1String(e.Guid) + QStringLiteral(" ") : QString();
        xml += Annotation(QStringLiteral("QRX.Enum.") + QLatin1String(e.Name), guid + QLatin1String(e.Values), 4);
    }
    return xml + QStringLiteral("  </interface>\n");
}

QString AutoChildNodesXml(const QStringList& names)
{
    QString xml;
    // An empty list gives an empty string, which adds no child nodes.
    for (const QString& name : names)
        xml += QStringLiteral("  <node name=\"%1\"/>\n").arg(name.toHtmlEscaped());
    return xml;
}
