#include "fontscout/FontscoutTextView.h"

#include "fontscout/TypingStyle.h"

#include <QTextEdit>

FontscoutTextView::FontscoutTextView(QTextEdit *view, QObject *parent)
    : QObject(parent), m_view(view)
{
}

void FontscoutTextView::setTypingAttributesByFontName(const QString &fontName, double size,
                                                      const QVariantList &color)
{
    QTextCharFormat current = m_view->currentCharFormat();
    current.setFont(current.font().resolve(m_view->document()->defaultFont()));
    if (!current.foreground().style() || !current.foreground().color().isValid())
        current.setForeground(m_view->palette().text());
    m_view->setCurrentCharFormat(typingstyle::applied(current, fontName, size, color));
}
