#pragma once

#include "reference/index/TIndexBuilder.h"

// The index builder of the program: the build runs over the page layout
// of the group (TPrintOuts::MakeIndex); a group without a layout of the
// page-layout manager is laid out here for the build alone.
class TPrintOutsIndexBuilder : public TIndexBuilder {
public:
    void MakeIndex(TPrintOutsBasic* PO, TIndexBuildFields& Ind) override;
};
