// The size a dropped picture or film is shown at, read from the file's header alone: images
// through the image reader (nothing decoded), MP4 and QuickTime films from the first video
// track's header, MPEG from its sequence header, Flash from its frame rectangle. No reader
// touches more than the first 64 KB it is given; anything unreadable answers nullopt.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

class QIODevice;

namespace MediaDimensions {

inline constexpr qint64 maxBytesRead = 64 * 1024;

std::optional<QSize> imageSize(const QString &path);
// By the file's contents, whatever its extension: MP4/QuickTime, MPEG or Flash.
std::optional<QSize> movieSize(const QString &path);
std::optional<QSize> flashSize(const QString &path);

// The same from the first bytes of a file (a remote one's header).
std::optional<QSize> imageSizeOfData(const QByteArray &head);
std::optional<QSize> movieSizeOfData(const QByteArray &head);

// The readers over a device (files, network replies, fuzzing); they read at most
// maxBytesRead bytes of it.
std::optional<QSize> isoMovieSize(QIODevice &device);
std::optional<QSize> mpegSize(const QByteArray &head);
std::optional<QSize> flashSize(const QByteArray &head);
// The bytes read from device are counted here by the readers above.
qint64 lastBytesRead();

} // namespace MediaDimensions
