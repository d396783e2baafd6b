#include "platform/Regex.h"

namespace platform {

struct Regex::Compiled
{
};

QString RegexMatch::captured(QStringView text, int index) const
{
    const Range r = group(index);
    return r.location == NotFound ? QString() : text.mid(r.location, r.length).toString();
}

Regex::Regex(QStringView pattern, Options options, Syntax syntax, QChar escapeCharacter)
    : m_pattern(pattern.toString()), m_options(options), m_syntax(syntax), m_escape(escapeCharacter)
{
}
int Regex::groupCount() const { return 0; }
int Regex::groupNumber(QStringView) const { return -1; }
QString Regex::syntaxName(Syntax) { return {}; }
Regex::Options Regex::optionsForRange(QStringView, Range, Options options) { return options; }
std::optional<RegexMatch> Regex::firstMatch(QStringView, Range, Options) const { return {}; }
std::optional<RegexMatch> Regex::firstMatch(QStringView) const { return {}; }
void Regex::enumerateMatches(QStringView, Range, const std::function<bool(const RegexMatch &)> &,
                             Options) const
{
}
QList<RegexMatch> Regex::allMatches(QStringView, Range, Options) const { return {}; }
QList<RegexMatch> Regex::allMatches(QStringView) const { return {}; }
std::optional<QString> Regex::expandTemplate(QStringView, const RegexMatch &, QStringView) const
{
    return {};
}
Regex::Replacement Regex::replaceAll(QStringView text, Range, QStringView, Options) const
{
    return {text.toString(), 0};
}

} // namespace platform
