#pragma once

#include "convert/xml/TXmlDom.h"

// The common base of the XML importers: it holds the parser and DOM of one
// import and is freed right after it.
class TDMXML {
public:
    virtual ~TDMXML() = default;

protected:
    TXmlDom Dom;
};
