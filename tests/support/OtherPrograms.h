// Files made at test time by the programs users bring them from: LibreOffice (headless, one
// conversion at a time with the run's own profile, each input converted once per build folder)
// and pandoc.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace otherprograms {

// Empty when the program is not installed.
QString officePath();
QString pandocPath();

// Converts source with LibreOffice into outputFolder ("rtf", "doc", "docx", "html", "txt:Text"
// …); the path of the file made, or empty with why in *error.
QString convertWithOffice(const QString &source, const QString &format, const QString &outputFolder,
                          QString *error);
// The text's bytes as iconv writes them in the encoding ("SHIFT_JIS"); empty without iconv.
QByteArray convertedWithIconv(const QString &text, const char *encoding);
// Runs pandoc with the arguments in folder; false with why in *error.
bool runPandoc(const QStringList &arguments, const QString &folder, QString *error);

} // namespace otherprograms
