// Writes a document's text as RTF: one font, one size, paragraphs as \par, every character
// outside ASCII as a Unicode escape so the file reads the same under any code page.
#pragma once

#include "fileio/RichTextWriter.h"

#include <QColor>
#include <QList>
#include <QString>

namespace platform {
class AttributedString;
class UserDefaults;
} // namespace platform

class RtfWriter : public RichTextWriter
{
public:
    RtfWriter(QString text, QString fontName, double pointSize);
    // Text with its foreground and background colour attributes, written as colour runs.
    RtfWriter(const platform::AttributedString &text, QString fontName, double pointSize);
    // The text in the rich-text font of the preferences ("Vx5RichFontName", "Vx5RichFontSize").
    static RtfWriter withRichFont(QString text, const platform::UserDefaults &defaults);

    // RTF for the RTF type code; nullopt for every other format.
    std::optional<QByteArray> contents(int documentType) override;

    QByteArray rtfDocument() const;
    // The RTF of a piece of text: control characters, braces, tabs and paragraphs escaped.
    static QByteArray escapedText(const QString &text);
    // The colour table of these colours (index 0, the automatic colour, before them); empty
    // for none.
    static QByteArray colorTable(const QList<QColor> &colors);

private:
    struct ColorRun
    {
        qsizetype start;
        int foreground; // index into the colour table, 0: the default
        int background;
    };
    QByteArray coloredText() const;

    QString m_text;
    QList<QColor> m_colors;
    QList<ColorRun> m_colorRuns;
    QString m_fontName;
    double m_pointSize;
};
