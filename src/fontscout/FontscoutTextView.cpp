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
    // With a selection, QTextEdit would restyle the selected text; the typing style follows
    // once the caret is placed (the window asks again when it moves).
    if (m_view->textCursor().hasSelection())
        return;
    QTextCharFormat current = m_view->currentCharFormat();
    current.setFont(current.font().resolve(m_view->document()->defaultFont()));
    if (!current.foreground().style() || !current.foreground().color().isValid())
        current.setForeground(m_view->palette().text());
    m_view->setCurrentCharFormat(typingstyle::applied(current, fontName, size, color));
}
