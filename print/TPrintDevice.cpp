/*
 * Anchors the destructor of the abstract print target in one source file.
 */
#include "print/TPrintDevice.h"

TPrintDevice::~TPrintDevice() = default;
