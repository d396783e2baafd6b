// The ruled-paper settings of a document in page view: whether rules are drawn, the base font
// and character one cell is measured for, the spacing of the rows, row and column caps, the
// paper type and the rules' colour and thickness, with the cell geometry derived from them.
// Kept as an archived record in the user defaults ("Vx6RuledPaper") and in the file records
// ("RuledPaper2").
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <optional>

class QPainter;
class QRectF;
class Vx5RuledPaper;
namespace platform {
class ArchiveRecord;
}

class Vx6RuledPaper
{
public:
    enum PaperType { Lines = 0, Grid = 1, Boxes = 2 };

    // The factory paper: nothing drawn, fitted to the page, the Japanese sans-serif font at
    // 14 points (the system font when missing), the localized base character, 20 x 20 caps.
    Vx6RuledPaper();
    Vx6RuledPaper(const QString &baseFontName, double baseFontSize);
    // The older form read from a file, each field taken over.
    explicit Vx6RuledPaper(const Vx5RuledPaper &older);

    bool drawRuledPaper() const { return m_drawRuledPaper; }
    void setDrawRuledPaper(bool draw) { m_drawRuledPaper = draw; }
    bool fitToPage() const { return m_fitToPage; }
    void setFitToPage(bool fit) { m_fitToPage = fit; }
    QFont baseFont() const;
    // Keeps the font's family and point size.
    void setBaseFont(const QFont &font);
    QString baseFontName() const { return m_baseFontName; }
    void setBaseFontName(const QString &name) { m_baseFontName = name; }
    double baseFontSize() const { return m_baseFontSize; }
    void setBaseFontSize(double size) { m_baseFontSize = size; }
    QString baseCharacter() const { return m_baseCharacter; }
    void setBaseCharacter(const QString &character) { m_baseCharacter = character; }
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

    // The cell of the base character in the base font.
    QSizeF cellSizeWithVerticalFlag(bool vertical) const;
    double characterHeightWithVerticalFlag(bool vertical) const;
    double characterWidthWithVerticalFlag(bool vertical) const;
    // The spacing below which rows would overlap the cells' line height.
    double minimumLineSpacingWithVerticalFlag(bool vertical) const;
    // How far apart rows are drawn, and the text's lines set on the paper fall.
    double rowPitchWithVerticalFlag(bool vertical) const;
    // What fits a page's text rectangle (the drawing) and a paper's text area (the settings);
    // a text area is never turned for vertical text.
    int maxRowsInPage(QSizeF size, bool vertical) const;
    int maxColumnsInPage(QSizeF size, bool vertical) const;
    int maxRowsInSheet(QSizeF size, bool vertical) const;
    int maxColumnsInSheet(QSizeF size, bool vertical) const;

    // The rules under (or, for vertical text, over) one page's text rectangle, in the
    // rectangle's own coordinates (y down); a vertical caller turns the painter first.
    void drawDocumentRect(QPainter *painter, const QRectF &rect, bool vertical) const;
    // The same, drawing only the rules that touch the dirty rectangle (same coordinates).
    void drawDocumentRect(QPainter *painter, const QRectF &rect, bool vertical,
                          const QRectF &dirty) const;

    // Written in the non-keyed order; records of the keyed form are read too.
    QByteArray archive() const;
    // Empty for data that is not an archived ruled paper this version can read.
    static std::optional<Vx6RuledPaper> unarchive(const QByteArray &data);

private:
    static std::optional<Vx6RuledPaper> fromKeyedRecord(const platform::ArchiveRecord &record);
    static std::optional<Vx6RuledPaper> fromValues(const QList<QVariant> &values);
    void takeFont(const QString &name, double size);
    void useInstalledFont();
    void raiseLineSpacingToMinimum();
    static int fitting(double length, double extent);

    bool m_drawRuledPaper = false;
    bool m_fitToPage = true;
    QString m_baseFontName;
    double m_baseFontSize = 14.0;
    QString m_baseCharacter;
    float m_lineSpacing = 0;
    int m_numOfRows = 20;
    int m_numOfColumns = 20;
    int m_paperType = Lines;
    QColor m_lineColor = QColor::fromRgbF(0.6f, 0.4f, 0.2f);
    float m_lineThickness = 0.5f;
};
