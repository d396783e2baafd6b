/*
 * Joins the text system's parts by hand: the layout gets its font and container before the
 * storage, and the view is shown and focused only once connected.
 */
#include "support/BareTextView.h"

#include <QFont>

BareTextView::BareTextView(const QString &text, int fontPixelSize, QSize viewSize)
{
    storage.setString(text);
    layout.setBackgroundLayoutEnabled(false);
    QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
    font.setPixelSize(fontPixelSize);
    layout.setFont(font);
    layout.setTextContainer(&container);
    storage.addLayoutManager(&layout);
    view.setLayoutManager(&layout);
    view.setUndoManager(&undo);
    view.resize(viewSize);
    view.show();
    view.setFocus();
}
