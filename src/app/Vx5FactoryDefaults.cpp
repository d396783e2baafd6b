#include "app/Vx5FactoryDefaults.h"
#include "platform/UserDefaults.h"
namespace Vx5FactoryDefaults {
QVariantMap factoryDefaults()
{
    return {{"Vx5WindowWidth", 500.0}, {"Vx5WindowHeight", 400.0}, {"Vx5AutoIndent", true},
            {"Vx5ScaleOfView", 1.0}, {"Vx5DocWidthType", 1}, {"Vx5PlainText", true},
            {"Vx5DefaultEncodingValue", 4}, {"Vx5DefaultLineEndings", 3}, {"Vx5TabWidth", 28.0},
            {"Vx5NewDocumentNameType", 0}, {"Vx5SaveWindowAttributes", 7}};
}
void registerFactoryDefaults(platform::UserDefaults &defaults) { defaults.registerDefaults(factoryDefaults()); }
}
