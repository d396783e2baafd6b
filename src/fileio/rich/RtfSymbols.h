// Control words of RTF that stand for one character.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace rtf {

// The character of \tab, \emdash, \lquote …; \par, \sect and \row give LF, \page a form feed.
std::optional<QString> characterOfControlWord(QByteArrayView word);

} // namespace rtf
