/*
 * Moves a header or footer template between its stored paragraph form and a text view, and builds
 * the small controls that edit it. showParagraphText fills the view and paragraphTextOf reads it
 * back; in between, the view's document holds the text and alignment. Loading and the alignment
 * buttons both go through setAlignment, which formats all blocks alike, so the first block stands
 * for the whole text when it is read back.
 */
#include "pageview/HeaderFooterEditing.h"

#include "pageview/HeaderVariables.h"
#include "platform/Localization.h"
#include "platform/text/ParagraphStyle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

using platform::localized;
using platform::ParagraphText;
using platform::TextAlignment;

namespace pageview::headerfooterediting {

namespace {

TextAlignment editedAlignmentOf(const QTextEdit *view)
{
    const QTextBlockFormat format = view->document()->firstBlock().blockFormat();
    // alignment() answers left for a block with none set, so the property itself has to be tested
    // to tell Natural from Left.
    if (!format.hasProperty(QTextFormat::BlockAlignment))
        return TextAlignment::Natural;
    const Qt::Alignment alignment = format.alignment();
    if (alignment.testFlag(Qt::AlignHCenter))
        return TextAlignment::Center;
    if (alignment.testFlag(Qt::AlignJustify))
        return TextAlignment::Justified;
    if (alignment.testFlag(Qt::AlignRight))
        return TextAlignment::Right;
    return TextAlignment::Left;
}

} // namespace

void setAlignment(QTextEdit *view, TextAlignment alignment)
{
    QTextCursor all(view->document());
    all.select(QTextCursor::Document);
    if (alignment == TextAlignment::Natural) {
        // Replacing the format removes the alignment property, which a merge could not do, so
        // editedAlignmentOf then reads Natural. Other block formatting goes with it.
        all.setBlockFormat(QTextBlockFormat());
        return;
    }
    QTextBlockFormat format;
    format.setAlignment(platform::qtAlignment(alignment));
    all.mergeBlockFormat(format);
}

ParagraphText paragraphTextOf(const QTextEdit *view)
{
    ParagraphText text;
    text.text = view->toPlainText();
    text.alignment = editedAlignmentOf(view);
    return text;
}

void showParagraphText(QTextEdit *view, const ParagraphText &text, const QColor &background,
                       const QColor &foreground)
{
    view->clear();
    view->setPlainText(text.text);
    setAlignment(view, text.alignment);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, background);
    view->setPalette(palette);
    QTextCharFormat typing;
    typing.setForeground(foreground);
    QTextCursor all(view->document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(typing);
    // The merge above colours the characters already there; this sets the colour for what is typed
    // next, also in an empty view.
    view->setCurrentCharFormat(typing);
}

QWidget *makeAlignmentBar(QWidget *parent, QTextEdit *view, const char *name)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QString::fromLatin1(name));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char *, TextAlignment> choices[] = {
        {"Natural", TextAlignment::Natural},
        {"Left", TextAlignment::Left},
        {"Center", TextAlignment::Center},
        {"Right", TextAlignment::Right},
        {"Justify", TextAlignment::Justified}};
    for (const auto &[title, alignment] : choices) {
        auto *choice = new QToolButton(bar);
        choice->setText(localized(title));
        // The view is the connection's context, so a button does nothing once the view is
        // destroyed.
        QObject::connect(choice, &QToolButton::clicked, view,
                         [view, alignment] { setAlignment(view, alignment); });
        row->addWidget(choice);
    }
    row->addStretch();
    bar->hide();
    return bar;
}

QComboBox *makeVariablePopup(QWidget *parent, QTextEdit *view, const char *name)
{
    auto *popup = new QComboBox(parent);
    popup->setObjectName(QString::fromLatin1(name));
    popup->addItem(localized("Insert Variable"));
    for (const char *variable : kHeaderVariables)
        popup->addItem(QString::fromLatin1(variable));
    QObject::connect(popup, &QComboBox::activated, view, [popup, view](int item) {
        // Item 0 is the title and inserts nothing; item 1 inserts kHeaderVariables[0].
        if (item >= 1 && item <= int(kHeaderVariables.size()))
            view->insertPlainText(QString::fromLatin1(kHeaderVariables[item - 1]));
        // Shows the title again after a pick. Setting the index from code doesn't emit activated,
        // so this can't recurse.
        popup->setCurrentIndex(0);
    });
    return popup;
}

} // namespace pageview::headerfooterediting
