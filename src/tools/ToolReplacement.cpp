/*
 * Applies a list of replacements to a plain string and sums their effect on its length.
 */
#include "tools/ToolReplacement.h"

QString applyReplacements(QString text, const QList<ToolReplacement> &replacements)
{
    for (auto it = replacements.crbegin(); it != replacements.crend(); ++it)
        text.replace(it->range.location, it->range.length, it->text);
    return text;
}

qsizetype lengthChange(const QList<ToolReplacement> &replacements)
{
    qsizetype change = 0;
    for (const ToolReplacement &replacement : replacements)
        change += replacement.text.size() - replacement.range.length;
    return change;
}
