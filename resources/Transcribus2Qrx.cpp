#include "resources/Transcribus2Qrx.h"

// PAGE namespaces change with every schema version, so elements are
// matched by their local names.
QString Transcribus2QrxStylesheet()
{
    return QStringLiteral(R"XSL(<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:mets="http://www.loc.gov/METS/"
    xmlns:xlink="http://www.w3.org/1999/xlink"
    xmlns="http://www.tei-c.org/ns/1.0"
    exclude-result-prefixes="mets xlink">
  <xsl:output method="xml" encoding="UTF-8" indent="yes"/>
  <xsl:template match="/">
    <TEI>
      <teiHeader>
        <fileDesc>
          <titleStmt><title><xsl:value-of select="normalize-space(//*[local-name()='title'][1])"/></title></titleStmt>
          <publicationStmt><p/></publicationStmt>
          <sourceDesc><p>Transkribus</p></sourceDesc>
        </fileDesc>
      </teiHeader>
      <text>
        <body>
          <xsl:for-each select="//mets:fileGrp[@ID='PAGEXML' or @USE='PAGEXML']/mets:file/mets:FLocat">
            <pb n="{position()}"/>
            <xsl:apply-templates select="document(@xlink:href)//*[local-name()='TextRegion']"/>
          </xsl:for-each>
        </body>
      </text>
    </TEI>
  </xsl:template>
  <xsl:template match="*[local-name()='TextRegion']">
    <p>
      <xsl:for-each select="*[local-name()='TextLine']">
        <xsl:if test="position() &gt; 1"><lb/></xsl:if>
        <xsl:value-of select="*[local-name()='TextEquiv']/*[local-name()='Unicode']"/>
      </xsl:for-each>
    </p>
  </xsl:template>
</xsl:stylesheet>
)XSL");
}
