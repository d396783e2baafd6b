// Values the office formats share: fonts, colours, Word's highlight colours, lengths.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace rich::office {

QFont font(const QString &family, double pointSize, bool bold, bool italic);

// "FF0000" or "#ff0000"; empty for "auto" and anything that is no colour.
std::optional<QColor> hexColor(const QString &text);
QString hexOf(const QColor &color); // "FF0000"

// The colours a Word highlight can take, by name ("yellow", "darkBlue" …).
std::optional<QColor> highlightColor(const QString &name);
// The highlight whose colour is nearest.
QString nearestHighlight(const QColor &color);

// Lengths in points from "2cm", "0.5in", "12pt", "3mm", "1pc", "10px".
std::optional<double> points(const QString &length);
// A length in points with its unit, "12.5pt".
QString pointLength(double points);

// A number of an attribute; fallback when absent or not a number.
double number(const QString &text, double fallback);

} // namespace rich::office
