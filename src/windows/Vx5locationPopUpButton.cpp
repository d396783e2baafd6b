/*
 * Shows the caret's position as a one-based number in the unit chosen in the combo box, and moves
 * the caret when a number is entered or stepped. The combo box index is the unit itself, so the
 * order of its entries must match the unit constants. updateLocation turns a zero-based character
 * index into the shown number, fieldChanged turns it back, and the stepper edits the field and
 * then runs fieldChanged. updateLocation first lets validateLoactionButton adapt the unit entries
 * to the document.
 */
#include "windows/Vx5locationPopUpButton.h"

#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "platform/Sound.h"
#include "windows/Vx6ToolbarImages.h"
#include "windows/Vx6WindowController.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char *const kUnitImages[] = {"Location_char", "Location_line", "Location_para",
                                   "Location_page"};
const char *const kUnitTips[] = {"Character", "Line", "Paragraph", "Page"};
constexpr int kThreeUnits = 3;

QToolButton *arrowButton(Qt::ArrowType arrow, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setFixedSize(14, 11);
    return button;
}
} // namespace

Vx5locationPopUpButton::Vx5locationPopUpButton(Vx6WindowController *windowController,
                                               QWidget *parent)
    : QWidget(parent), m_windowController(windowController), m_field(new QLineEdit(this)),
      m_button(new QComboBox(this)), m_up(arrowButton(Qt::UpArrow, this)),
      m_down(arrowButton(Qt::DownArrow, this))
{
    // Return gets through just for input the validator accepts. Zero and negative numbers are let
    // in, and fieldChanged takes them as the first unit.
    m_field->setValidator(new QIntValidator(-999999999, 999999999, m_field));
    m_field->setFixedWidth(64);
    m_button->setFixedWidth(52);
    m_field->setAlignment(Qt::AlignRight);
    for (int i = 0; i < kThreeUnits; ++i) {
        m_button->addItem(Vx6ToolbarImages::image(QString::fromLatin1(kUnitImages[i])), QString());
        m_button->setItemData(i, tr(kUnitTips[i]), Qt::ToolTipRole);
    }
    auto *stepper = new QVBoxLayout;
    stepper->setSpacing(0);
    stepper->addWidget(m_up);
    stepper->addWidget(m_down);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_button);
    layout->addWidget(m_field);
    layout->addLayout(stepper);
    // activated reports choices by the user, not setCurrentIndex calls, so changing the index in
    // code does not run buttonSelected.
    connect(m_button, &QComboBox::activated, this, &Vx5locationPopUpButton::buttonSelected);
    connect(m_field, &QLineEdit::returnPressed, this, &Vx5locationPopUpButton::fieldChanged);
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
    m_button->setCurrentIndex(Character);
    validateLoactionButton();
}

Vx5Document *Vx5locationPopUpButton::currentDocument() const
{
    return m_windowController ? m_windowController->currentDocument() : nullptr;
}

int Vx5locationPopUpButton::indexType() const
{
    return m_button->currentIndex();
}

void Vx5locationPopUpButton::setUnitEntryEnabled(int index, bool enabled)
{
    // A combo box uses a QStandardItemModel by default, and an entry is disabled through its item
    // there.
    if (auto *model = qobject_cast<QStandardItemModel *>(m_button->model())) {
        if (QStandardItem *item = model->item(index))
            item->setEnabled(enabled);
    }
}

// Page is offered while docWindowType() is 1. The count checks add it at three entries and remove
// it at four, so repeated calls neither double it nor remove another unit.
void Vx5locationPopUpButton::validateLoactionButton()
{
    Vx5Document *document = currentDocument();
    if (!document)
        return;
    if (document->docWindowType() == 1) {
        if (m_button->count() == kThreeUnits) {
            m_button->addItem(Vx6ToolbarImages::image(QString::fromLatin1(kUnitImages[Page])),
                              QString());
            m_button->setItemData(Page, tr(kUnitTips[Page]), Qt::ToolTipRole);
        }
        return;
    }
    if (document->allowsNonContiguousLayout())
        setUnitEntryEnabled(Line, false);
    if (m_button->count() == kThreeUnits + 1) {
        // Noted before the removal, which changes the current index by itself.
        const bool wasPage = m_button->currentIndex() == Page;
        m_button->removeItem(Page);
        if (wasPage)
            m_button->setCurrentIndex(Paragraph);
    }
}

void Vx5locationPopUpButton::updateLocation(qsizetype location)
{
    validateLoactionButton();
    Vx5Document *document = currentDocument();
    if (!document)
        return;
    const qsizetype length = document->textStorage()->length();
    // At the end of the text there is no character to look up, so the last one stands in: with
    // length 10, location 10 becomes 9. In an empty text 0 stays 0.
    const qsizetype inText = location == length && location != 0 ? location - 1 : location;
    switch (indexType()) {
    case Character:
        m_field->setText(QString::number(location + 1));
        break;
    case Line:
        m_field->setText(document->allowsNonContiguousLayout()
                             ? QStringLiteral("***")
                             : QString::number(document->lineIndexOfCharacter(inText) + 1));
        break;
    case Paragraph:
        m_field->setText(QString::number(document->paraIndexOfCharacter(inText) + 1));
        break;
    case Page:
        m_field->setText(QString::number(document->pageIndexOfCharacter(location) + 1));
        break;
    default:
        break;
    }
}

void Vx5locationPopUpButton::buttonSelected()
{
    if (Vx5Document *document = currentDocument())
        updateLocation(document->selectedRange().location);
}

void Vx5locationPopUpButton::fieldChanged()
{
    Vx5Document *document = currentDocument();
    if (!document)
        return;
    const qint64 n = m_field->text().toLongLong();
    // A shown 5 is index 4; 0, -3 and text that is no number, such as "***", give index 0.
    const qsizetype index = n <= 0 ? 0 : qsizetype(n - 1);
    qsizetype location = 0;
    switch (indexType()) {
    case Character:
        location = index;
        break;
    case Line:
        if (document->allowsNonContiguousLayout()) {
            platform::Sound::beep();
            m_field->setText(QStringLiteral("***"));
            return;
        }
        // Capped before narrowing to 32 bits, so a huge index cannot wrap round to a small line.
        location = document->lineRangeAtLineIndex(quint32(std::min<qsizetype>(index, 0x7FFFFFFE)))
                       .location;
        break;
    case Paragraph:
        location = document->paragraphRangeAtParaIndex(index).location;
        break;
    case Page:
        if (document->docWindowType() != 1)
            return;
        location = document->pageRangeAtPageIndex(index).location;
        break;
    default:
        return;
    }
    document->setSelectedRange(platform::Range{location, 0}, true);
    // The document may be gone when the timer fires, hence the QPointer; with this as context, the
    // call is dropped if the widget goes first.
    QPointer<Vx5Document> target = document;
    QTimer::singleShot(100, this, [target] {
        if (target)
            target->makeFirstResponder();
    });
}

void Vx5locationPopUpButton::stepBy(int steps)
{
    stepperClicked(m_stepperValue + steps);
}

// Works on the change in value, not the value itself: going from 3 to 4 turns a shown 12 into 11,
// so the up arrow moves towards the start of the text. Results below 1 are held at 1, and
// fieldChanged then moves the caret.
void Vx5locationPopUpButton::stepperClicked(double value)
{
    m_stepperValue = value;
    const qint64 d = qint64(m_stepperValue - m_lastStepperValue); // towards zero
    m_lastStepperValue = m_stepperValue;
    const qint64 shown = m_field->text().toLongLong() - d;
    m_field->setText(QString::number(shown <= 0 ? 1 : shown));
    fieldChanged();
}
