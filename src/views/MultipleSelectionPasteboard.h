// Our own clipboard and drag type for a multiple selection: the number of lines of each piece,
// written beside the plain text of the pieces joined by single line feeds. A paste cuts the
// text back into its pieces by those counts. Needs no widget.
#pragma once

#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace MultipleSelectionPasteboard {

inline const QString mimeType = QStringLiteral("application/x-vellox-multiple-text-selection");

// The counts as stored: ASCII decimal numbers separated by commas.
QByteArray encodeLineCounts(const QVector<qsizetype> &counts);
// nullopt for anything but a list of positive numbers.
std::optional<QVector<qsizetype>> decodeLineCounts(const QByteArray &data);
std::optional<QVector<qsizetype>> lineCounts(const QMimeData *data);
bool isMultipleSelection(const QMimeData *data);

// Lines of each piece: its line feeds plus one.
QVector<qsizetype> lineCountsOfPieces(const QStringList &pieces);
// Writes the pieces, joined by line feeds, as text with their counts.
void writePieces(QMimeData *data, const QStringList &pieces);

// Piece k holds counts[k] lines; the line feed after it separates it from the next and
// belongs to neither. The last piece runs to the end of the text, also when the counts run out
// first. Empty without counts.
QStringList piecesOfText(const QString &text, const QVector<qsizetype> &counts);
// The pieces of data: its plain text (the text of its RTF when it has none), cut by its counts.
QStringList pieces(const QMimeData *data, bool forcePlain);

// Pasted or dropped text with LF line endings, and U+301C for U+FF5E when
// Vx5_ConvertFullWidthTidle is on: only what is inserted is normalised.
QString normalizedForInsertion(QString text);

} // namespace MultipleSelectionPasteboard
