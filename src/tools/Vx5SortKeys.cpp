// The key conversions of reading order and width-blind order.
#include "tools/Vx5LineSorter.h"

namespace sorttools {

namespace {
QString withoutVoicingMarks(const QString &key)
{
    QString decomposed = key.normalized(QString::NormalizationForm_D);
    decomposed.removeIf([](QChar c) { return c == QChar(0x3099) || c == QChar(0x309A); });
    return decomposed.normalized(QString::NormalizationForm_C);
}
} // namespace

KeyConverters standardKeyConverters()
{
    KeyConverters converters;
    converters.withoutVoicingMarks = withoutVoicingMarks;
    return converters;
}

} // namespace sorttools
