#pragma once
#include <cstdint>
#include <string>

namespace vorn {

class TComboBox;
class TEdit;

// Units of a size field: the item indices of its unit list.
enum TSizeUnit : int32_t { kUnitPixel = 0, kUnitCm = 1, kUnitInch = 2, kUnitPercent = 3 };

// The width and height entry pair of the size dialogs. It keeps both sizes
// in pixels, unrounded, and shows each in the unit picked beside it; the
// resolution comes from the caller on every conversion.
class CSizeEdit {
public:
    TEdit* EditX = nullptr;
    TEdit* EditY = nullptr;
    TComboBox* ComboUnitX = nullptr;
    TComboBox* ComboUnitY = nullptr;
    double ReferenceX = 512.0;  // pixels that 100 percent stands for
    double ReferenceY = 512.0;
    int32_t UnitX = kUnitPixel;
    int32_t UnitY = kUnitPixel;
    double ValueX = 512.0;  // pixels
    double ValueY = 512.0;
    // The text each edit held when its value was last set, written there
    // or taken from it, and the resolution it was read at. A key that leaves
    // the text as it was (a modifier let go, an arrow, Tab into the edit)
    // takes nothing at that resolution, so the rounded figure of a cm or
    // inch text never replaces the exact value; at another resolution the
    // text is read again.
    std::string TextX;
    std::string TextY;
    int TextDpiX = 0;
    int TextDpiY = 0;

    // Stores the controls and shows pixel in each unit list given.
    void Attach(TEdit* editX, TComboBox* unitX, TEdit* editY, TComboBox* unitY);
    // The value in the unit as pixels (percent of the axis's reference).
    double ToPixel(double value, int dpi, int32_t unit, bool isWidth) const;
    // The text of pixels in the unit: whole pixels, 2 decimals otherwise;
    // empty for an unknown unit.
    std::string FormatValue(double pixels, int dpi, int32_t unit, bool isWidth) const;
    // The unit list's select handler: shows the value in the new unit.
    void UnitXChanged(int dpi) { UnitChanged(Axis(true), dpi); }
    void UnitYChanged(int dpi) { UnitChanged(Axis(false), dpi); }
    // Restores a remembered unit and shows the value in it.
    void SetUnitX(int32_t unit, int dpi) { SetUnit(Axis(true), unit, dpi); }
    void SetUnitY(int32_t unit, int dpi) { SetUnit(Axis(false), unit, dpi); }
    // The edit's key-up handler: takes over the typed text when it is a
    // finite number, other than the text the value was last set from at
    // this resolution; keeps the value otherwise. True when it took the text.
    bool EditXChanged(int dpi) { return EditChanged(Axis(true), dpi); }
    bool EditYChanged(int dpi) { return EditChanged(Axis(false), dpi); }
    void SetSize(int32_t unitX, int32_t unitY, double x, double y, int dpi);
    // Sets unit and value (which also becomes the percent reference); only
    // on an axis whose edit and unit list are attached.
    void SetX(int32_t unit, double value, int dpi) { Set(Axis(true), unit, value, dpi); }
    void SetY(int32_t unit, double value, int dpi) { Set(Axis(false), unit, value, dpi); }
    // Shows a figure in a unit while no resolution is known to convert it:
    // the pixels stay as they are, and the next EditXChanged (or Y) at a
    // resolution takes the text.
    void ShowWaitingX(int32_t unit, const std::string& text) { ShowWaiting(Axis(true), unit, text); }
    void ShowWaitingY(int32_t unit, const std::string& text) { ShowWaiting(Axis(false), unit, text); }
    // Whether the edit holds text not yet taken: typed, or shown waiting,
    // while no resolution was known.
    bool IsXWaiting() const;
    bool IsYWaiting() const;
    // Stores pixels and shows them in the current unit.
    void SetValueX(double pixels, int dpi) { SetValue(Axis(true), pixels, dpi); }
    void SetValueY(double pixels, int dpi) { SetValue(Axis(false), pixels, dpi); }
    // Shows the stored pixels again at another resolution.
    void SetDpi(int dpi);

private:
    // The fields of one axis.
    struct TAxis {
        TEdit*& edit;
        TComboBox*& combo;
        double& reference;
        int32_t& unit;
        double& value;
        std::string& text;
        int& textDpi;
        bool isWidth;
    };
    TAxis Axis(bool x);
    void UnitChanged(TAxis a, int dpi);
    void SetUnit(TAxis a, int32_t unit, int dpi);
    bool EditChanged(TAxis a, int dpi);
    void Set(TAxis a, int32_t unit, double value, int dpi);
    void SetValue(TAxis a, double pixels, int dpi);
    void ShowWaiting(TAxis a, int32_t unit, const std::string& text);
    void Show(TAxis a, const std::string& text, int dpi);
};

}  // namespace vorn
