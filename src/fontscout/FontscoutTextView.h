// A text view as Fontscout's script sees it: the sample, or the help window's text.
#pragma once

#include <QObject>
#include <QVariantList>

class QTextEdit;

class FontscoutTextView : public QObject
{
    Q_OBJECT
public:
    FontscoutTextView(QTextEdit *view, QObject *parent);

    QTextEdit *view() const { return m_view; }

    // colour: (red, green, blue) of 0–65535, a negative red keeping the current colour; size 0
    // and an empty name keep the current size and font. Selected text is left as it is.
    Q_INVOKABLE void setTypingAttributesByFontName(const QString &fontName, double size,
                                                   const QVariantList &color);

private:
    QTextEdit *m_view;
};
