// Fuzz target: the settings file as the tool-option window reads its
// section from it, every key as every kind; then written and read again.
#include "foundation/config_file.h"
#include "fuzz_input.h"
#include "fuzz_target.h"

VORN_FUZZ_TARGET(tool_options)
{
    using namespace vorn;
    static const char* const kKeys[] = {
        "Left", "Top", "Visible", "AntiAliasing", "BrushAA", "BrushCorrection", "BrushDot", "BrushInterpolate",
        "BrushStamp", "ErasePressureSize", "ErasePressureTrans", "EraseSoftEdge", "FillAA", "FillBucketThreshold",
        "FillBucketType", "FillOddEven", "FillWidth", "GradFill", "GradType", "GradWrap", "SelectAA",
        "SelectOddEven", "SelectWandThreshold", "SelectWandType"};
    CConfigFile config;
    config.Load(FuzzInputPath(".xml", data, size));
    for (const char* key : kKeys) {
        bool flag = false;
        int32_t number = 0;
        double real = 0;
        std::string text;
        config.GetBool("ControlWindow", key, flag);
        config.GetNum("ControlWindow", key, number);
        config.GetReal("ControlWindow", key, real);
        config.GetString("ControlWindow", key, text);
    }
    const std::string& again = FuzzInputPath(".xml", nullptr, 0);
    CConfigFile back;
    if (!config.Save(again) || !back.Load(again) || back.ToXml() != config.ToXml()) __builtin_trap();
    return 0;
}
