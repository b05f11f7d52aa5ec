/*
 * Holds an XSLT 1.0 stylesheet as one string constant and returns it; nothing is parsed or run
 * here. The root template walks the METS file list, writes a numbered page break for each PAGE
 * file and loads that file with document(). The named template "regions" puts the page's regions
 * in order and hands them to the TextRegion template, which writes the paragraph and sends its
 * lines through mode "line" to get their text. With no PAGE file listed, the transformation stops
 * with a message.
 */
#include "resources/Transcribus2Qrx.h"

// PAGE namespaces change with every schema version, so elements are
// matched by their local names.
QString Transcribus2QrxStylesheet()
{
    // The XSL delimiter is needed because the text itself contains )" in its select attributes,
    // and the XML declaration follows the bracket at once because nothing may precede it. Sorting
    // is numeric, so index 10 comes after 2; "readingOrder {index:3;}" yields 3. With two ordered
    // lines and one without an order, the second loop starts again at position 1 and writes its
    // line break only because $ordered is not empty. A line's text comes from its own TextEquiv
    // child, not from those of elements deeper inside it.
    return QStringLiteral(R"XSL(<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:mets="http://www.loc.gov/METS/"
    xmlns:xlink="http://www.w3.org/1999/xlink"
    xmlns="http://www.tei-c.org/ns/1.0"
    exclude-result-prefixes="mets xlink">
  <xsl:output method="xml" encoding="UTF-8" indent="yes"/>
  <xsl:template match="/">
    <xsl:if test="not(//mets:fileGrp[@ID='PAGEXML' or @USE='PAGEXML']/mets:file/mets:FLocat)">
      <xsl:message terminate="yes">the METS file lists no PAGE XML file</xsl:message>
    </xsl:if>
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
            <xsl:call-template name="regions">
              <xsl:with-param name="page" select="document(@xlink:href)"/>
            </xsl:call-template>
          </xsl:for-each>
        </body>
      </text>
    </TEI>
  </xsl:template>
  <!-- The regions of a page in its reading order; regions the order leaves
       out follow in document order. A page without one keeps document order. -->
  <xsl:template name="regions">
    <xsl:param name="page"/>
    <xsl:variable name="regions" select="$page//*[local-name()='TextRegion']"/>
    <xsl:variable name="order" select="$page//*[local-name()='ReadingOrder']/*/*[local-name()='RegionRefIndexed']"/>
    <xsl:choose>
      <xsl:when test="$order">
        <xsl:for-each select="$order">
          <xsl:sort select="@index" data-type="number"/>
          <xsl:apply-templates select="$regions[@id = current()/@regionRef]"/>
        </xsl:for-each>
        <xsl:apply-templates select="$regions[not(@id = $order/@regionRef)]"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:apply-templates select="$regions"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <!-- The lines of a region in their reading order ("readingOrder {index:n;}"
       of their custom attribute); lines without one follow in document order. -->
  <xsl:template match="*[local-name()='TextRegion']">
    <xsl:variable name="lines" select="*[local-name()='TextLine']"/>
    <xsl:variable name="ordered" select="$lines[contains(@custom, 'readingOrder {index:')]"/>
    <p>
      <xsl:for-each select="$ordered">
        <xsl:sort select="substring-before(substring-after(@custom, 'readingOrder {index:'), ';')" data-type="number"/>
        <xsl:if test="position() &gt; 1"><lb/></xsl:if>
        <xsl:apply-templates select="." mode="line"/>
      </xsl:for-each>
      <xsl:for-each select="$lines[not(contains(@custom, 'readingOrder {index:'))]">
        <xsl:if test="position() &gt; 1 or $ordered"><lb/></xsl:if>
        <xsl:apply-templates select="." mode="line"/>
      </xsl:for-each>
    </p>
  </xsl:template>
  <xsl:template match="*" mode="line">
    <xsl:value-of select="*[local-name()='TextEquiv']/*[local-name()='Unicode']"/>
  </xsl:template>
</xsl:stylesheet>
)XSL");
}
