/*
 * Puts small controls beside a text view's scroll bars and sets its scroll bar policies and scroll
 * step. The constructor builds the top buttons once, while the bottom controls come and go with
 * the horizontal scroller, so their pointers can be null. Clicks change no state here: split and
 * collapse go straight to the pane, the rest to the document through the split view, which may be
 * gone by then. Setters called from outside bring images, message and visibility up to date, and
 * tile() works out the button column from the stored flags.
 */
#include "views/Vx5TextScrollView.h"

#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "views/ControlImages.h"
#include "views/EditingViewDocument.h"
#include "views/ScalePopUpButton.h"
#include "views/Vx5SingleTextView.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QToolButton *makeSmallButton(QWidget *parent, const QString &image)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFixedSize(12, 11);
    button->setIconSize(QSize(11, 11));
    button->setFocusPolicy(Qt::NoFocus);
    views::setControlImage(button, image);
    return button;
}

// Tells an unset key from a stored zero: only a missing value gives the fallback, while a stored 0
// comes back as 0.
double defaultsDouble(const QString &key, double fallback)
{
    const QVariant value = platform::UserDefaults::standard().object(key);
    return value.isValid() ? value.toDouble() : fallback;
}
} // namespace

// The text view becomes the QObject parent, so this object is deleted with it at the latest. The
// split view is not owned and is held by a QPointer, which turns null when it goes.
Vx5TextScrollView::Vx5TextScrollView(Vx5TextView *textView, Vx5SplitView *splitView,
                                     Vx5SingleTextView *pane)
    : QObject(textView), m_textView(textView), m_splitView(splitView), m_pane(pane)
{
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    buildButtons();
    setScrollSpeedToSlow(false);
}

Vx5TextScrollView::~Vx5TextScrollView() = default;

void Vx5TextScrollView::buildButtons()
{
    m_buttonsBox = new QWidget;
    m_buttonsBox->setFixedWidth(16);
    auto *layout = new QVBoxLayout(m_buttonsBox);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(2);
    m_rulerButton = makeSmallButton(m_buttonsBox, QStringLiteral("OpenRuler"));
    m_splitButton = makeSmallButton(m_buttonsBox, QStringLiteral("SplitButton"));
    m_colapseButton = makeSmallButton(m_buttonsBox, QStringLiteral("ColapseButton"));
    for (QToolButton *button : {m_rulerButton, m_splitButton, m_colapseButton})
        layout->addWidget(button);
    // The box is made without a parent; adding it to the scroll area hands it over to the text
    // view.
    m_textView->addScrollBarWidget(m_buttonsBox, Qt::AlignTop);

    connect(m_rulerButton, &QToolButton::clicked, this, [this] {
        if (m_splitView && m_splitView->document())
            m_splitView->document()->rulerButtonClicked();
    });
    connect(m_splitButton, &QToolButton::clicked, m_pane, &Vx5SingleTextView::doSplit);
    connect(m_colapseButton, &QToolButton::clicked, m_pane, &Vx5SingleTextView::doColapse);
    // Sets the visibility of all three buttons, so it can run only once they exist.
    tile();
}

void Vx5TextScrollView::tile()
{
    EditingViewDocument *doc = m_splitView ? m_splitView->document() : nullptr;
    const bool vertical = doc && doc->verticalLayoutFlag();
    const bool onePane = vertical || m_showsPages;
    m_rulerButton->setVisible(!m_hideRulerButton);
    m_splitButton->setVisible(!onePane);
    m_colapseButton->setVisible(!onePane);
    const int shown = int(!m_hideRulerButton) + (onePane ? 0 : 2);
    // A button is 11 high and the spacing is 2, so with the two margins of 1 a column of n buttons
    // needs 13 * n, and one pixel is spare. Three buttons give 40, the ruler button alone 14.
    m_buttonsBox->setFixedHeight(shown == 0 ? 0 : shown * 13 + 1);
    m_buttonsBox->setVisible(shown > 0);
    // Columns run on to the left: vertical text always scrolls sideways.
    m_textView->setHorizontalScrollBarPolicy(
        vertical || m_hasHorizontalScroller ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void Vx5TextScrollView::setShowsPages(bool pages)
{
    m_showsPages = pages;
    tile();
}

void Vx5TextScrollView::setHideRulerButton(bool hide)
{
    m_hideRulerButton = hide;
    tile();
}

void Vx5TextScrollView::setHasHorizontalScroller(bool on)
{
    m_hasHorizontalScroller = on;
    m_textView->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Switching on twice keeps the existing controls and their message. Switching off deletes
    // them, so the next switch on starts with an empty message field.
    if (on && !m_bottomControls)
        buildBottomControls();
    else if (!on)
        removeBottomControls();
}

void Vx5TextScrollView::buildBottomControls()
{
    m_bottomControls = new QWidget;
    auto *layout = new QHBoxLayout(m_bottomControls);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_scaleMenu = new ScalePopUpButton(m_bottomControls);
    m_scaleMenu->setFixedWidth(60);
    m_editingButton = new QToolButton(m_bottomControls);
    m_editingButton->setAutoRaise(true);
    m_editingButton->setFixedWidth(16);
    m_editingButton->setFocusPolicy(Qt::NoFocus);
    m_editingButton->setToolTip(tr("toggle editable and un-editable"));
    m_shortMessageField = new QLabel(m_bottomControls);
    m_shortMessageField->setFixedWidth(120);
    QFont small = m_shortMessageField->font();
    small.setPointSizeF(9);
    m_shortMessageField->setFont(small);
    layout->addWidget(m_scaleMenu);
    layout->addWidget(m_editingButton);
    layout->addWidget(m_shortMessageField);
    m_textView->addScrollBarWidget(m_bottomControls, Qt::AlignLeft);

    EditingViewDocument *doc = m_splitView ? m_splitView->document() : nullptr;
    // The starting scale is selected before the signal is connected, so it cannot come back to the
    // document as a user's choice. Without a document it is 1.0.
    m_scaleMenu->selectItemWithFactor(doc ? doc->scaleFactor() : 1.0f);
    setEditableImage(m_textView->isEditable());
    connect(m_scaleMenu, &ScalePopUpButton::scaleMenuSelected, this, [this](float factor) {
        if (m_splitView && m_splitView->document())
            m_splitView->document()->scaleMenuSelected(factor);
    });
    connect(m_editingButton, &QToolButton::clicked, this, [this] {
        if (m_splitView && m_splitView->document())
            m_splitView->document()->toggleEditable();
    });
}

void Vx5TextScrollView::removeBottomControls()
{
    // Deleting the container takes the menu, button and field with it. Their QPointers turn null,
    // which is what displayShortMessage and setEditableImage test.
    delete m_bottomControls;
    m_bottomControls = nullptr;
}

void Vx5TextScrollView::displayShortMessage(const QString &message, const QColor &color)
{
    if (!m_hasHorizontalScroller || !m_shortMessageField)
        return;
    QPalette palette = m_shortMessageField->palette();
    // The colour is set for each message, so a coloured one does not tint the next; an invalid
    // colour, the default argument, means black.
    palette.setColor(QPalette::WindowText, color.isValid() ? color : QColor(Qt::black));
    m_shortMessageField->setPalette(palette);
    m_shortMessageField->setText(message);
    // repaint() draws at once instead of waiting for the event loop, so the message shows even
    // while the caller goes on working.
    m_shortMessageField->repaint();
}

void Vx5TextScrollView::setEditableImage(bool editable)
{
    if (m_editingButton)
        views::setControlImage(m_editingButton, editable ? QStringLiteral("editable")
                                                         : QStringLiteral("preventEditing"));
}

void Vx5TextScrollView::setRulersVisible(bool visible)
{
    // The image stands for what the next click does, not for the present state.
    views::setControlImage(m_rulerButton,
                           visible ? QStringLiteral("CloseRuler") : QStringLiteral("OpenRuler"));
}

qreal Vx5TextScrollView::rulerHeight() const
{
    return m_textView->isRichText() ? 55.0 : 16.0;
}

qreal Vx5TextScrollView::lineScrollStep(qreal fontSize, int unit, qreal lineSpace, bool slow)
{
    // With font size 14, unit 1 and no line spacing the step is 1.6 * 14 = 22.4, or 11.2 when
    // slow. An unknown unit leaves the line spacing out as well.
    qreal step = fontSize;
    switch (unit) {
    case 0:
        step = 0.7 * fontSize + lineSpace;
        break;
    case 1:
        step = 1.6 * fontSize + lineSpace;
        break;
    case 2:
        step = 3.2 * fontSize + lineSpace;
        break;
    default:
        break;
    }
    return slow ? step / 2 : step;
}

void Vx5TextScrollView::setScrollSpeedToSlow(bool slow)
{
    // The settings are read at each call, so a changed font size, unit or spacing takes effect
    // when this is next called. A fractional unit is cut to an integer.
    const qreal step = lineScrollStep(defaultsDouble(settingskey::plainFontSize, 14.0),
                                      int(defaultsDouble(settingskey::verticalScrollUnit, 1)),
                                      defaultsDouble(settingskey::lineSpacing, 0.0), slow);
    m_textView->setLineScrollStep(step);
}
