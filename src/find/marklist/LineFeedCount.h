// Counting line feeds in UTF-16 text at memory speed: the paragraph numbers of a million marks
// are counted over a whole text at once.
#pragma once

#include <QChar>
#include <QtGlobal>

qint64 countLineFeeds(const QChar *from, const QChar *to);
