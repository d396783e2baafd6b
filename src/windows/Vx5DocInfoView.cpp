/*
 * Shows figures about the current document, splitting cheap work from expensive work.
 * updateAllStatus fills in the format, path and menus directly and only raises a request; the
 * timer's tick in spendTime turns the request into a count on a worker, countFinished takes the
 * result, and a later tick writes it to the labels. The flags and the stored counts are touched on
 * the main thread only, so they need no lock, and m_calculating keeps it to one count at a time.
 * The timer runs only while the view is visible, and requests wait until then.
 */
#include "windows/Vx5DocInfoView.h"

#include "document/EncodingPopUpButton.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "fileio/Vx5EncodingManager.h"
#include "platform/LargeBuffer.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using platform::localized;
using platform::Range;

namespace {

// The order is fixed by updateWordsAndVisibles, which fills the labels by row number.
const char *const kRowNames[Vx5DocInfoView::kRowCount] = {
    "Location", "Characters", "Visible Chars", "Words", "Lines", "Paragraphs", "Bytes"};

QLabel *valueLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A copy of the whole text in fresh memory (huge pages where the kernel gives them, as page
// faults dominate copying 100 MB), taken piece by piece so that the storage's gap hardly
// moves. Not a shared copy: the next keystroke would pay for detaching the storage from it.
QString copyOfText(const platform::TextStorage &storage)
{
    const qsizetype length = storage.length();
    QString copy = platform::largeUninitializedString(length);
    constexpr qsizetype kPiece = 1 << 20;
    for (qsizetype at = 0; at < length; at += kPiece) {
        // The last piece is cut to what remains: 2,500,000 units are copied as two pieces of
        // 1,048,576 and one of 402,848. Together they fill the whole uninitialised string; an
        // empty text skips the loop.
        const QStringView piece =
            storage.attributedString().view(Range{at, std::min(kPiece, length - at)});
        std::copy(piece.begin(), piece.end(), copy.data() + at);
    }
    return copy;
}

QString percentText(qsizetype location, qsizetype length)
{
    // An empty text gives 0 instead of a division by zero. Three significant digits are kept:
    // place 1234 of 5000 shows as 24.7 %.
    const double percent = length > 0 ? 100.0 * double(location) / double(length) : 0.0;
    return QString::number(percent, 'g', 3) + QStringLiteral(" %");
}

} // namespace

Vx5DocInfoView::Vx5DocInfoView(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(localized("Selection"), this), 0, 1, Qt::AlignRight);
    grid->addWidget(new QLabel(localized("Document"), this), 0, 2, Qt::AlignRight);
    for (int row = 0; row < kRowCount; ++row) {
        grid->addWidget(new QLabel(localized(kRowNames[row]), this), row + 1, 0);
        m_selection[row] = valueLabel(this, QStringLiteral("selectionForm%1").arg(row));
        m_entire[row] = valueLabel(this, QStringLiteral("entireDoForm%1").arg(row));
        grid->addWidget(m_selection[row], row + 1, 1);
        grid->addWidget(m_entire[row], row + 1, 2);
    }
    m_notes = new QLabel(this);
    m_notes->setObjectName(QStringLiteral("notes"));
    m_notes->setWordWrap(true);
    m_documentType = new QLabel(this);
    m_documentType->setObjectName(QStringLiteral("documentTypeField"));
    m_path = new QLabel(this);
    m_path->setObjectName(QStringLiteral("pathTextView"));
    m_path->setWordWrap(true);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lineEndings = new QComboBox(this);
    m_lineEndings->setObjectName(QStringLiteral("lineEndingMenu"));
    // Items in the order of the line-ending codes 1, 2, 3.
    m_lineEndings->addItems({localized("CR (Classic Mac OS)"), localized("CR+LF (Windows)"),
                             localized("LF (Unix, macOS)")});
    m_encodings = new EncodingPopUpButton(this);
    m_encodings->setObjectName(QStringLiteral("textEncodingMenu"));
    fillEncodings();
    // Everything fits the drawer's width; long names are cut, not scrolled to.
    for (QComboBox *popUp : {m_lineEndings, static_cast<QComboBox *>(m_encodings)}) {
        popUp->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        popUp->setMinimumContentsLength(8);
        QSizePolicy policy = popUp->sizePolicy();
        // Both menus are hidden for rich text; keeping their space stops the rows below from
        // jumping.
        policy.setRetainSizeWhenHidden(true);
        popUp->setSizePolicy(policy);
    }
    for (QLabel *label : {m_path, m_notes, m_documentType})
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *form = new QFormLayout;
    form->addRow(localized("Format:"), m_documentType);
    form->addRow(localized("Encoding:"), m_encodings);
    form->addRow(localized("Line Endings:"), m_lineEndings);
    form->addRow(localized("Path:"), m_path);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_notes);
    layout->addLayout(form);
    layout->addStretch();

    // activated comes only from the user's choice, so the selections made by updateAllStatus and
    // fillEncodings do not change the document.
    connect(m_lineEndings, &QComboBox::activated, this, &Vx5DocInfoView::lineEndingsChanged);
    connect(m_encodings, &QComboBox::activated, this, &Vx5DocInfoView::textEncodingChanged);
    connect(&m_watcher, &QFutureWatcher<Vx5TextStatistics>::finished, this,
            &Vx5DocInfoView::countFinished);
    platform::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("EncodingsListChanged"), this,
        [this](const platform::Notification &) { fillEncodings(); });
    m_spendTimeTimer.setInterval(kTimerInterval);
    connect(&m_spendTimeTimer, &QTimer::timeout, this, &Vx5DocInfoView::spendTime);
}

Vx5DocInfoView::~Vx5DocInfoView()
{
    // The count goes on with its own copies; its result has nowhere to go.
    disconnect(&m_watcher, nullptr, this, nullptr);
}

void Vx5DocInfoView::setDocumentSource(std::function<Vx5Document *()> source)
{
    // A function rather than a pointer, so each use gets the document that is current then; until
    // it is set, document() gives nullptr.
    m_documentSource = std::move(source);
}

void Vx5DocInfoView::fillEncodings()
{
    // Read before setEncodings replaces the list, then selected again; 0 is taken as no selection
    // to restore.
    const platform::StringEncoding selected = m_encodings->selectedNSStringEncoding();
    m_encodings->setEncodings(Vx5EncodingManager::sharedInstance().enabledEncodings());
    if (platform::numberOf(selected) != 0)
        m_encodings->selectWithNSStringEncoding(selected);
}

void Vx5DocInfoView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_spendTimeTimer.start();
}

void Vx5DocInfoView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A count already running goes on; if its document is still the current one when it ends, the
    // result is shown at the first tick after the view appears again.
    m_spendTimeTimer.stop();
}

void Vx5DocInfoView::updateAllStatus()
{
    Vx5Document *current = document();
    if (!current)
        return;
    m_documentType->setText(documentTypeName(current->revertDocumentType()));
    m_path->setText(current->isUntitled() ? QString() : current->documentName());
    const bool plain = !current->isRichText();
    m_lineEndings->setVisible(plain);
    m_encodings->setVisible(plain);
    if (plain) {
        m_encodings->selectWithNSStringEncoding(current->openNSEncoding());
        // Items start at 0 and codes at 1: code 2, CR+LF, selects item 1.
        if (current->revertLineEndings() != LineEnding::None)
            m_lineEndings->setCurrentIndex(numberOf(current->openLineEndings()) - 1);
    }
    // A request made while a count runs stays set and starts another one after it, as that count
    // works on an older copy.
    m_requestToCalculate = true;
}

void Vx5DocInfoView::spendTime()
{
    Vx5Document *current = document();
    // A caret move makes no edit: the selection is compared at each tick instead.
    if (current && current->selectedRanges().value_or(QVector<Range>{}) != m_countedRanges)
        m_requestToCalculate = true;
    // While keys still come (the lazy update is put off by each), no count starts: its copy
    // of a large text would hold up typing.
    if (m_requestToCalculate && !m_calculating && current && !current->isLazyUpdatePending()) {
        m_calculating = true;
        m_requestToCalculate = false;
        m_countedDocument = current;
        // Copies made here: the worker touches nothing else.
        QString text = copyOfText(*current->textStorage());
        const QVector<Range> ranges = current->selectedRanges().value_or(QVector<Range>{});
        // Remembered for the comparison above; otherwise a tick would keep seeing a changed
        // selection and ask for another count.
        m_countedRanges = ranges;
        m_watcher.setFuture(QtConcurrent::run(
            [text = std::move(text), ranges] { return Vx5TextStatistics::count(text, ranges); }));
    }
    // countFinished sets this between ticks, so the figures appear at the tick that follows,
    // normally within the 500 ms interval.
    if (m_dispcWordsAndVisibles) {
        m_dispcWordsAndVisibles = false;
        updateWordsAndVisibles();
    }
}

void Vx5DocInfoView::countFinished()
{
    // Cleared before the tests, since a dropped result must still allow the next count.
    m_calculating = false;
    // The first test is needed as well: with the counted document deleted and no current one, two
    // null pointers would compare equal.
    if (!m_countedDocument || m_countedDocument != document())
        return;
    m_counts = m_watcher.result();
    m_dispcWordsAndVisibles = true;
}

// Lines are counted only where the whole text is laid out.
void Vx5DocInfoView::calcRowsAndParas(Vx5Document *current)
{
    m_rowsInDoc = m_parasInDoc = m_rowsInSelection = m_parasInSelection = 0;
    const qsizetype length = current->textStorage()->length();
    if (length == 0)
        return;
    const bool lines = !current->allowsNonContiguousLayout();
    const auto indexes = [&](qsizetype index) {
        // Where layout is not contiguous the line lookup is not called at all, and the line
        // figures stay 0.
        return std::pair{lines ? current->lineIndexOfCharacter(index) : 0u,
                         current->paraIndexOfCharacter(index)};
    };
    const auto [lastLine, lastPara] = indexes(length - 1);
    m_rowsInDoc = lines ? lastLine + 1 : 0;
    m_parasInDoc = lastPara + 1;
    for (const Range &range : current->selectedRanges().value_or(QVector<Range>{})) {
        if (range.length <= 0)
            continue;
        const auto [firstLine, firstPara] = indexes(range.location);
        // The last selected character, not the end after it: a selection ending with a line break
        // would otherwise reach into the next line.
        const auto [endLine, endPara] = indexes(range.end() - 1);
        m_rowsInSelection += lines ? endLine - firstLine + 1 : 0;
        m_parasInSelection += endPara - firstPara + 1;
    }
}

void Vx5DocInfoView::updateWordsAndVisibles()
{
    Vx5Document *current = document();
    if (!current)
        return;
    // Lines, paragraphs, length and caret are taken from the document now, while words, visible
    // characters and bytes come from the last finished count and may trail behind the latest
    // edits.
    calcRowsAndParas(current);
    const qsizetype length = current->textStorage()->length();
    const qsizetype caret = current->selectedRange().location;
    const bool noLines = current->allowsNonContiguousLayout();
    const auto number = [](qint64 value) { return QString::number(value); };
    // Row 0 uses its columns differently: with the caret at 250 of 1000, the document column shows
    // 25 % and the selection column 250.
    m_entire[0]->setText(percentText(caret, length));
    m_selection[0]->setText(number(caret));
    m_entire[1]->setText(number(length));
    m_selection[1]->setText(number(m_counts.charactersInSelection));
    m_entire[2]->setText(number(m_counts.visiblesInDocument));
    m_selection[2]->setText(number(m_counts.visiblesInSelection));
    m_entire[3]->setText(number(m_counts.wordsInDocument));
    m_selection[3]->setText(number(m_counts.wordsInSelection));
    m_entire[4]->setText(noLines ? QString() : number(m_rowsInDoc));
    m_selection[4]->setText(noLines ? QString() : number(m_rowsInSelection));
    m_entire[5]->setText(number(m_parasInDoc));
    m_selection[5]->setText(number(m_parasInSelection));
    m_entire[6]->setText(number(m_counts.bytesInDocument));
    m_selection[6]->setText(number(m_counts.bytesInSelection));
    m_notes->setText(noLines ? localized("Row numbers will not be shown when Leopard "
                                         "non-contiguous layouting.")
                             : QString());
}

void Vx5DocInfoView::lineEndingsChanged(int index)
{
    // Reverses the mapping in updateAllStatus: item 1 goes back to code 2.
    if (Vx5Document *current = document())
        current->changeLineEndingFromToolbar(lineEndingFromNumber(index + 1));
}

void Vx5DocInfoView::textEncodingChanged(int)
{
    // The item's index is ignored because the list varies with the enabled encodings; the pop-up
    // gives the encoding itself.
    if (Vx5Document *current = document())
        current->changeEncodingFromToolbar(m_encodings->selectedNSStringEncoding());
}
