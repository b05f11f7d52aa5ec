#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The names by which the pages of an HTML export link to each other. Anchor
// names are also ids: they start with a letter, hold only letters, digits
// and "_", and each kind has a prefix of its own, so that a line's anchor
// and a footnote mark's never meet.

// The anchor of the main-text line with the chapter-and-line label Label
// (UTF-8): "line" + the label, every byte but an ASCII letter or digit
// written as "_" and two hexadecimal digits ("1,14" is "line1_2C14").
QByteArray LineAnchor(const QByteArray& Label);

// The anchor of a footnote mark standing at word Word of the main text, and
// of its entry on the part's page.
QByteArray WordAnchor(int32_t Word);

// The file name of a companion page of the export whose main page is
// MainPage (a file name without folder): the main page's name without its
// extension, "_", Role and ".htm" ("ed.htm" and "na" give "ed_na.htm"). Two
// exports into one folder thus never share a notes or frameset page.
QString CompanionPage(const QString& MainPage, const QString& Role);

// A page's file name as a link names it: the UTF-8 bytes, every byte but an
// ASCII letter, a digit, "-", ".", "_" and "~" written as "%" and two
// hexadecimal digits ("Document 2.htm" is "Document%202.htm").
QByteArray FileHref(const QString& FileName);
