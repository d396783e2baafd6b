// The clipboard as Fontscout's script sees it: the style of the first character of its rich
// text.
#pragma once

#include <QObject>
#include <QVariant>

class FontscoutPasteboard : public QObject
{
    Q_OBJECT
public:
    explicit FontscoutPasteboard(QObject *parent);

    Q_INVOKABLE int characterSize() const;
    // (red, green, blue) of 0–65535, or nothing (undefined) without rich text.
    Q_INVOKABLE QVariant characterColor() const;
    Q_INVOKABLE QString fontName() const;
};
