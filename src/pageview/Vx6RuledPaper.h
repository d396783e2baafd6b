// The ruled-paper settings of a document in page view: whether ruled lines are drawn, their
// spacing and the base font the lines are measured for. Kept as an archived record in the user
// defaults ("Vx6RuledPaper") and in the file records ("RuledPaper2").
#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>

#include <optional>

class Vx6RuledPaper
{
public:
    // The factory settings: nothing drawn, no extra spacing, the given base font.
    Vx6RuledPaper(const QString &baseFontName, double baseFontSize);

    bool drawRuledPaper() const { return m_drawRuledPaper; }
    void setDrawRuledPaper(bool draw) { m_drawRuledPaper = draw; }
    float lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(float spacing) { m_lineSpacing = spacing; }
    QFont baseFont() const;
    QString baseFontName() const { return m_baseFontName; }
    double baseFontSize() const { return m_baseFontSize; }

    QByteArray archive() const;
    // Empty for data that is not an archived ruled paper this version can read.
    static std::optional<Vx6RuledPaper> unarchive(const QByteArray &data);

private:
    bool m_drawRuledPaper = false;
    float m_lineSpacing = 0;
    QString m_baseFontName;
    double m_baseFontSize = 12.0;
};
