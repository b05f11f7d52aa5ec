#pragma once

#include "platform/TDeviceMapping.h"

#include <cstdint>

// Conversions between the system's length units, all in one place:
//   tmm          1/10 mm     document geometry in format records
//   logical unit 1/100 mm    (divided by the scale) on every drawing device after SetupDC
//   fine unit    1/10000 mm  line-layout arithmetic
//   deci-point   1/10 pt     font sizes and character positions
//   twip         1/20 pt     RTF
// "Round" is to the nearest integer, halves to even; "div" truncates toward
// zero after a product taken in 32-bit integers (wrapping beyond them, as the
// layout's arithmetic always did). The conversions noted "undefined passes"
// return the not-set field value 0x80000001 unchanged.

int64_t RoundThousandfold(double x);
int32_t TmmToFine(int32_t x);
int32_t TmmFloatToLu(double x);
int32_t TmmToLu(int32_t x);
int32_t TmmToPixelX(const TDeviceMapping& dc, int32_t x);
int32_t FineToLu(int32_t x);
int32_t FineToTmm(int32_t x);
int32_t FineToPixelY(const TDeviceMapping& dc, int32_t x);
double FineToDeciPt(int32_t x);
int32_t DeciPtToFine(int32_t x);
int32_t DeciPtFloatToLu(double x);
int32_t DeciPtToLu(int32_t x);
int32_t LuToFine(int32_t x);
double LuToTmmFloat(int32_t x);
// Device coordinates of a point on an axis, through the full mapping
// (origins included): distances only when the origins are zero.
int32_t LuToPixelX(const TDeviceMapping& dc, int32_t x);
int32_t LuToPixelY(const TDeviceMapping& dc, int32_t x);
int32_t PixelToLuX(const TDeviceMapping& dc, int32_t x);
int32_t PixelToLuY(const TDeviceMapping& dc, int32_t x);
int32_t PixelToFineX(const TDeviceMapping& dc, int32_t x);
int32_t PixelToFineY(const TDeviceMapping& dc, int32_t x);
double TmmToInch(double x);
int32_t TwipsToTmm(int32_t x);     // undefined passes
int32_t TmmToTwips(int32_t x);     // undefined passes
int32_t TwipsToDeciPt(int32_t x);  // undefined passes
int32_t DeciPtToTwips(int32_t x);  // undefined passes
int32_t DeciPtToTmm(int32_t x);    // undefined passes
int32_t TmmToDeciPt(int32_t x);    // undefined passes
int32_t TmmFloatToDeciPt(double x);

// Prepares a device for drawing in logical units of (1/100 mm) / scale:
// transparent background, text on its baseline advancing the current
// position, isotropic mapping with window extent 32766. A scale that is not
// a positive finite number raises EQrxError.
void SetupDC(TDeviceMapping& dc, double scale);
