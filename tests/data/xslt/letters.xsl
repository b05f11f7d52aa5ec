<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:pg="http://example.org/page" exclude-result-prefixes="pg">
  <xsl:output method="xml" indent="yes"/>
  <xsl:template match="/pg:Page">
    <TEI facs="{@imageFilename}">
      <xsl:for-each select="pg:TextRegion">
        <xsl:sort select="@order" data-type="number"/>
        <p n="{position()}" id="{@id}">
          <xsl:for-each select="pg:TextLine">
            <lb n="{count(preceding-sibling::pg:TextLine) + 1}"/>
            <xsl:value-of select="normalize-space(pg:Unicode)"/>
          </xsl:for-each>
        </p>
      </xsl:for-each>
      <xsl:comment> regions: <xsl:value-of select="count(pg:TextRegion)"/> </xsl:comment>
    </TEI>
  </xsl:template>
</xsl:stylesheet>
