#pragma once
#include <cstdint>
#include <string>

namespace vorn {

struct TGridSettings;

// What the grid settings dialog shows: the page (kGridPixels or
// kGridCentimetres), the four size texts and the emphasis interval.
struct TGridFields {
    uint8_t page = 0;
    std::string pixelWidth, pixelHeight;
    std::string cmWidth, cmHeight;
    int32_t emphasis = 8;
};

// The fields for the grid as it is: pixel sizes in decimal, cm sizes with
// two decimals, the page of the grid's unit (the pixel page for any unit
// the dialog has no page for).
TGridFields GridFieldsFrom(const TGridSettings& grid);

// Stores the fields of the page shown into the grid: sizes clamped to their
// ranges, the unit of the page, the emphasis interval clamped to 2..256.
// Text that is no number on that page cancels the whole change (false, the
// grid untouched).
bool ApplyGridFields(const TGridFields& fields, TGridSettings& grid);

}  // namespace vorn
