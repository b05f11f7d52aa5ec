#pragma once

#include "platform/draw/TDeviceContext.h"

#include <QString>

// Points fontconfig at the project's font set before a test makes a font
// store, and starts the GUI application that painting needs, once.
void PrepareDrawTests();

// The isotropic mapping that makes one logical unit 1/100 mm / scale.
void SetUpHundredthsOfMm(TDeviceContext& dc, double scale = 1.0);

// A font key of the given face and logical height.
TFontKey Font(const char* face, int32_t height, int32_t weight = 400);
