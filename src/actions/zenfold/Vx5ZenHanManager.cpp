/*
 * Holds one 64-bit flag behind a set of check boxes. showPanel parses it from text, a click sets
 * or clears one bit, and setClicked writes it out; the boxes are a view that showStates refreshes
 * from the flag. Set, Cancel and closing the window meet in finish, which takes effect once. The
 * field and the button are held weakly, as either may be deleted while the panel is open.
 */
#include "actions/zenfold/Vx5ZenHanManager.h"

#include "platform/WidthFlag.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zenfold {

namespace {
constexpr int classCount = 4;
constexpr int firstClassBit = 60;
constexpr int symbolCount = 39;
// The same bit as class tag 3, since 60 + 3 = 63.
constexpr quint64 symbolsClassBit = quint64(1) << 63;

// Both the plain and the ideographic space would leave a box without a visible label.
QString symbolTitle(QChar symbol)
{
    return symbol == u' ' || symbol == QChar(0x3000) ? QStringLiteral("Space") : QString(symbol);
}
} // namespace

Vx5ZenHanManager::Vx5ZenHanManager(const QString &symbols, QObject *parent) : QObject(parent)
{
    buildPanel(symbols);
}

Vx5ZenHanManager::~Vx5ZenHanManager()
{
    // The panel is created without a parent, so nothing else in this class would free it.
    delete m_zenHanPanel;
}

void Vx5ZenHanManager::buildPanel(const QString &symbols)
{
    m_zenHanPanel = new QDialog;
    m_zenHanPanel->setObjectName(QStringLiteral("ZenHanManager"));
    auto *layout = new QVBoxLayout(m_zenHanPanel);
    auto *classes = new QHBoxLayout;
    const char *classNames[classCount] = {"Katakana", "Alphabets", "Numbers", "Symbols"};
    for (int tag = 0; tag < classCount; ++tag) {
        auto *box = new QCheckBox(QString::fromLatin1(classNames[tag]));
        box->setObjectName(QStringLiteral("charsMatrix%1").arg(tag));
        // setChecked in showStates emits toggled but not clicked, so showing a flag does not feed
        // back into it.
        connect(box, &QCheckBox::clicked, this,
                [this, tag](bool on) { charsMatrixChanged(tag, on); });
        classes->addWidget(box);
        m_charsMatrix.append(box);
    }
    layout->addLayout(classes);
    m_marksBox = new QGroupBox(QStringLiteral("Symbols"));
    auto *marks = new QGridLayout(m_marksBox);
    for (int tag = 0; tag < symbolCount; ++tag) {
        // When there are fewer labels than bits, the remaining boxes have no title but still
        // switch their bits.
        auto *box = new QCheckBox(tag < symbols.size() ? symbolTitle(symbols.at(tag)) : QString());
        box->setObjectName(QStringLiteral("marksMatrix%1").arg(tag));
        connect(box, &QCheckBox::clicked, this,
                [this, tag](bool on) { marksMatrixChanged(tag, on); });
        // Ten boxes to a row: tag 23 lands in row 2, column 3.
        marks->addWidget(box, tag / 10, tag % 10);
        m_marksMatrix.append(box);
    }
    layout->addWidget(m_marksBox);
    auto *buttons = new QDialogButtonBox;
    QPushButton *reset = buttons->addButton(QStringLiteral("Reset"), QDialogButtonBox::ResetRole);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    QPushButton *set = buttons->addButton(QStringLiteral("Set"), QDialogButtonBox::AcceptRole);
    reset->setObjectName(QStringLiteral("reset"));
    cancel->setObjectName(QStringLiteral("cancel"));
    set->setObjectName(QStringLiteral("set"));
    set->setDefault(true);
    connect(reset, &QPushButton::clicked, this, &Vx5ZenHanManager::resetClicked);
    connect(cancel, &QPushButton::clicked, this, &Vx5ZenHanManager::cancelClicked);
    connect(set, &QPushButton::clicked, this, &Vx5ZenHanManager::setClicked);
    // Closing the panel by its window frame or Escape is a Cancel.
    connect(m_zenHanPanel, &QDialog::rejected, this, [this] {
        if (!m_finished)
            cancelClicked();
    });
    layout->addWidget(buttons);
}

void Vx5ZenHanManager::showPanel(const QString &flagText, const QString &title)
{
    m_zenHanPanel->setWindowTitle(title);
    m_cnvFlag = platform::ConvertHexadecimalStringToUInt64(flagText);
    showStates();
    // The parsed value is kept for Reset. Bits 39-59 have no box and are not masked out, so they
    // pass from the field's text to the text Set writes.
    m_defaultFlag = m_cnvFlag;
    m_zenHanPanel->show();
    m_zenHanPanel->raise();
    m_zenHanPanel->activateWindow();
}

void Vx5ZenHanManager::showStates()
{
    for (int tag = 0; tag < classCount; ++tag)
        m_charsMatrix.at(tag)->setChecked(m_cnvFlag & (quint64(1) << (firstClassBit + tag)));
    // Turning the symbols class off greys the marks but leaves their bits in the flag, so they
    // show again when the class is turned on.
    m_marksBox->setEnabled(m_cnvFlag & symbolsClassBit);
    for (int tag = 0; tag < symbolCount; ++tag)
        m_marksMatrix.at(tag)->setChecked(m_cnvFlag & (quint64(1) << tag));
}

void Vx5ZenHanManager::charsMatrixChanged(int tag, bool on)
{
    if (tag < 0 || tag >= classCount)
        return;
    // Only the class's own bit changes: unticking tag 0 in F000000000000001 clears bit 60 and
    // gives E000000000000001.
    const quint64 bit = quint64(1) << (firstClassBit + tag);
    m_cnvFlag = on ? m_cnvFlag | bit : m_cnvFlag & ~bit;
    m_marksBox->setEnabled(m_cnvFlag & symbolsClassBit);
}

void Vx5ZenHanManager::marksMatrixChanged(int tag, bool on)
{
    // The range check also keeps the shift below the class bits and within 64 bits.
    if (tag < 0 || tag >= symbolCount)
        return;
    const quint64 bit = quint64(1) << tag;
    m_cnvFlag = on ? m_cnvFlag | bit : m_cnvFlag & ~bit;
}

void Vx5ZenHanManager::setClicked()
{
    // Null when no field was set or the field has been deleted; the panel then closes without
    // writing.
    if (m_paramField)
        m_paramField->setText(platform::hexadecimalFlagText(m_cnvFlag));
    finish();
}

void Vx5ZenHanManager::resetClicked()
{
    // Drops the edits since opening and leaves the panel open.
    m_cnvFlag = m_defaultFlag;
    showStates();
}

void Vx5ZenHanManager::cancelClicked()
{
    finish();
}

void Vx5ZenHanManager::finish()
{
    if (m_finished)
        return;
    // Set before the panel is hidden, so a rejected signal from here on does not start a second
    // ending.
    m_finished = true;
    m_zenHanPanel->hide();
    if (m_buttonID)
        m_buttonID->setEnabled(true);
    // finish runs inside the click of one of the panel's buttons, and the destructor deletes the
    // panel with that button. Deleting at once would destroy the sender during its own signal, so
    // it waits for the event loop.
    deleteLater();
}

} // namespace zenfold
