/*
 * Turns one rule dictionary of a language set into a compiled rule. The kind it settles on steers
 * Vx5ColoringPass: where the pass ends, which rules it skips and how it looks for a match's end.
 * The end pattern is compiled alone first, and joined with the start only when that fails.
 */
#include "coloring/Vx5ColoringRule.h"

#include "coloring/Vx5LanguageSetKeys.h"
#include "coloring/Vx5SyntaxColoringStore.h"
#include "platform/ArchivedColor.h"

namespace {
std::optional<QColor> colorOfRuleValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return colorFromString(value.toString());
    if (value.typeId() == QMetaType::QByteArray)
        return platform::ArchivedColor::unarchive(value.toByteArray());
    return std::nullopt;
}

QString ruleRegexErrorLine(const QString &pattern)
{
    return QStringLiteral("%1 : Regular Expression Error...").arg(pattern);
}
} // namespace

Vx5ColoringRule Vx5ColoringRule::fromDictionary(const QVariantMap &dictionary,
                                                QStringList *problems)
{
    using platform::Regex;
    Vx5ColoringRule rule;
    const QString startPattern =
        dictionary.value(QLatin1String(languageset::startString)).toString();
    // Goes back with the default kind, EndOfPass, so the pass drops this rule and those after it.
    if (startPattern.isEmpty())
        return rule;
    rule.name = dictionary.value(QLatin1String(languageset::ruleName)).toString();
    rule.color = colorOfRuleValue(dictionary.value(QLatin1String(languageset::color)));
    rule.underline = dictionary.value(QLatin1String(languageset::underline)).toBool();
    rule.exclusive = dictionary.value(QLatin1String(languageset::exclusiveData)).toBool();
    const Regex::Options caseOption =
        dictionary.value(QLatin1String(languageset::ignoreCase)).toBool() ? Regex::IgnoreCase
                                                                          : Regex::NoOptions;

    // Set before anything is compiled, so a return after a failed pattern skips this rule alone
    // instead of ending the pass.
    rule.kind = Kind::Skipped;
    rule.start = Regex(startPattern, caseOption);
    if (!rule.start.isValid()) {
        problems->append(ruleRegexErrorLine(startPattern));
        return rule;
    }
    const QString endPattern = dictionary.value(QLatin1String(languageset::endString)).toString();
    if (endPattern.isEmpty()) {
        rule.kind = Kind::StartOnly;
        return rule;
    }
    rule.end = Regex(endPattern, Regex::Multiline | caseOption);
    if (rule.end.isValid()) {
        rule.kind = Kind::StartAndEnd;
        return rule;
    }
    // The wrapped start becomes group 1 and its own groups move up by one: with start (a|b), \1 in
    // the end stands for the whole start. The pair is tried before the lone start, which colours
    // only itself and does not run on to the text end.
    rule.combined = Regex(QStringLiteral("(%1).*?(%2)|(?<only>%1)").arg(startPattern, endPattern),
                          Regex::Multiline | Regex::CaptureGroup | caseOption);
    if (!rule.combined.isValid()) {
        problems->append(ruleRegexErrorLine(endPattern));
        return rule;
    }
    rule.onlyGroup = rule.combined.groupNumber(u"only");
    rule.kind = Kind::Combined;
    return rule;
}
