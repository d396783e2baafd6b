// The older form of the ruled-paper settings, kept to read and write the file record
// "RuledPaper" that earlier versions understand. It holds the font itself and keeps the cell
// it measures (cell size, character height, minimum spacing) up to date.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>

#include <optional>

class Vx6RuledPaper;

class Vx5RuledPaper
{
public:
    Vx5RuledPaper();
    // The current form, each field taken over, the spacing raised to this form's minimum.
    explicit Vx5RuledPaper(const Vx6RuledPaper &paper);

    bool drawRuledPaper() const { return m_drawRuledPaper; }
    void setDrawRuledPaper(bool draw) { m_drawRuledPaper = draw; }
    bool fitToPage() const { return m_fitToPage; }
    void setFitToPage(bool fit) { m_fitToPage = fit; }
    QFont baseFont() const { return m_baseFont; }
    void setBaseFont(const QFont &font);
    QString baseCharacter() const { return m_baseCharacter; }
    void setBaseCharacter(const QString &character);
    float lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(float spacing) { m_lineSpacing = spacing; }
    int numOfRows() const { return m_numOfRows; }
    void setNumOfRows(int rows) { m_numOfRows = rows; }
    int numOfColumns() const { return m_numOfColumns; }
    void setNumOfColumns(int columns) { m_numOfColumns = columns; }
    int paperType() const { return m_paperType; }
    void setPaperType(int type) { m_paperType = type; }
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor &color) { m_lineColor = color; }
    float lineThickness() const { return m_lineThickness; }
    void setLineThickness(float thickness) { m_lineThickness = thickness; }

    QSizeF cellSize() const { return m_cellSize; }
    float characterHeight() const { return m_characterHeight; }
    float minimumLineSpacing() const { return m_minimumLineSpacing; }

    // The non-keyed order; the font goes in as a nested record of its family and size.
    QByteArray archive() const;
    // Empty for data that is not an archived older ruled paper.
    static std::optional<Vx5RuledPaper> unarchive(const QByteArray &data);

private:
    // A font that is not installed becomes the system font of 14 points.
    void takeFont(const QString &family, double size);
    void updateCell();

    bool m_drawRuledPaper = false;
    bool m_fitToPage = true;
    QFont m_baseFont;
    QString m_baseCharacter;
    float m_lineSpacing = 0;
    int m_numOfRows = 20;
    int m_numOfColumns = 20;
    int m_paperType = 0;
    QColor m_lineColor = QColor::fromRgbF(0.6f, 0.4f, 0.2f);
    float m_lineThickness = 0.5f;
    QSizeF m_cellSize;
    float m_characterHeight = 0;
    float m_minimumLineSpacing = 0;
};
