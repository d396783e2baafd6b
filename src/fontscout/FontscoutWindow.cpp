/*
 * Builds the window and passes clicks, field changes and caret moves on as handler names for the
 * script, which reads the choices back through the window's properties and sets them there. The
 * constructor makes the widgets, hands them to the script and connects the list, size and caret
 * signals last; until start() has loaded a script, runHandler() drops what arrives. m_fontName and
 * m_color hold the choices themselves, while the size lives in its field. Setters raise
 * m_settingFields while they change the list or the size field, so that a value set by the script
 * does not come back as a user's choice.
 */
#include "fontscout/FontscoutWindow.h"

#include "fontscout/FontscoutApplication.h"
#include "fontscout/FontscoutPasteboard.h"
#include "fontscout/FontscoutScript.h"
#include "fontscout/FontscoutTextStorage.h"
#include "fontscout/FontscoutTextView.h"
#include "platform/Localization.h"

#include <QApplication>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString kStringTable = QStringLiteral("Fontscout");

// An invalid colour stands for no choice: a list shorter than three or a negative red gives one.
// (65535, 0, 0) becomes red 1.0, green 0, blue 0.
QColor colorOf(const QVariantList &color)
{
    if (color.size() < 3 || color[0].toDouble() < 0)
        return {};
    return QColor::fromRgbF(color[0].toDouble() / 65535.0, color[1].toDouble() / 65535.0,
                            color[2].toDouble() / 65535.0);
}

QIcon swatchOf(const QColor &color)
{
    QPixmap swatch(28, 16);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setPen(Qt::darkGray);
    if (color.isValid()) {
        painter.setBrush(color);
    } else {
        // No colour chosen: the sample keeps its own, shown as a struck-through box.
        painter.setBrush(Qt::white);
    }
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so 28 by 16
    // is shrunk to 27 by 15 to keep the right and bottom edges inside the pixmap.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    if (!color.isValid())
        painter.drawLine(swatch.rect().bottomLeft(), swatch.rect().topRight());
    return QIcon(swatch);
}

} // namespace

FontscoutWindow::FontscoutWindow(QWidget *parent)
    : QMainWindow(parent), m_application(new FontscoutApplication(this)),
      m_script(new FontscoutScript(this))
{
    setWindowTitle(localized("Fontscout"));
    auto *splitter = new QSplitter(this);
    m_fontList = new QListWidget(splitter);
    m_fontList->setObjectName(QStringLiteral("fontList"));
    m_fontList->setUniformItemSizes(true); // a long list of fonts lays out at once
    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(makeStyleControls());
    m_sample = new QTextEdit(right);
    m_sample->setObjectName(QStringLiteral("sample"));
    m_sample->setAcceptRichText(true);
    m_sample->setPlainText(localized("SampleText"));
    rightLayout->addWidget(m_sample, 1);
    rightLayout->addWidget(makeButtons());
    m_report = new QLabel(right);
    m_report->setObjectName(QStringLiteral("report"));
    m_report->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_report->setWordWrap(true);
    rightLayout->addWidget(m_report);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 460});
    setCentralWidget(splitter);
    makeMenus();
    makeHelpWindow();
    // Needs the sample and the help text, so it follows makeHelpWindow().
    exposeToScript();
    resize(720, 460);

    connect(m_fontList, &QListWidget::currentTextChanged, this, [this](const QString &name) {
        // The name is empty when the list loses its current item; the chosen name then stays.
        if (m_settingFields || name.isEmpty())
            return;
        m_fontName = name;
        runHandler(QStringLiteral("styleChosen"));
    });
    connect(m_sizeField, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!m_settingFields)
            runHandler(QStringLiteral("styleChosen"));
    });
    // QTextEdit takes the typing style from the text wherever the caret goes; the chosen style
    // is what the user types next, so it is set again there.
    connect(m_sample, &QTextEdit::cursorPositionChanged, this,
            [this] { runHandler(QStringLiteral("styleChosen")); });
}

QWidget *FontscoutWindow::makeStyleControls()
{
    auto *controls = new QWidget(this);
    auto *layout = new QHBoxLayout(controls);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sizeField = new QDoubleSpinBox(controls);
    m_sizeField->setObjectName(QStringLiteral("size"));
    // The special text below appears at the minimum, so the range has to start at 0.
    m_sizeField->setRange(0, 999);
    m_sizeField->setDecimals(1);
    m_sizeField->setSuffix(localized(" pt"));
    // 0 keeps the sample's own size.
    m_sizeField->setSpecialValueText(localized("Size as typed"));
    auto *sizeLabel = new QLabel(localized("&Size:"), controls);
    sizeLabel->setBuddy(m_sizeField);
    m_colorButton = new QPushButton(localized("&Colour..."), controls);
    m_colorButton->setObjectName(QStringLiteral("color"));
    // Matches the initial m_color, whose negative red means no colour.
    m_colorButton->setIcon(swatchOf({}));
    connect(m_colorButton, &QPushButton::clicked, this, &FontscoutWindow::openColorPanel);
    layout->addWidget(sizeLabel);
    layout->addWidget(m_sizeField);
    layout->addSpacing(12);
    layout->addWidget(m_colorButton);
    layout->addStretch(1);
    return controls;
}

QWidget *FontscoutWindow::makeButtons()
{
    auto *buttons = new QWidget(this);
    auto *layout = new QHBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    m_clipboardButton = new QPushButton(localized("&Get Style from Clipboard"), buttons);
    m_applyButton = new QPushButton(localized("&Apply Font to All"), buttons);
    m_helpButton = new QPushButton(localized("Help"), buttons);
    connect(m_clipboardButton, &QPushButton::clicked, this,
            [this] { runHandler(QStringLiteral("getStyleFromClipboard")); });
    connect(m_applyButton, &QPushButton::clicked, this,
            [this] { runHandler(QStringLiteral("applyFontToAll")); });
    connect(m_helpButton, &QPushButton::clicked, this,
            [this] { runHandler(QStringLiteral("showHelp")); });
    layout->addWidget(m_clipboardButton);
    layout->addWidget(m_applyButton);
    layout->addStretch(1);
    layout->addWidget(m_helpButton);
    return buttons;
}

void FontscoutWindow::makeMenus()
{
    QMenu *file = menuBar()->addMenu(localized("&File"));
    file->addAction(localized("&Quit"), QKeySequence::Quit, qApp, &QApplication::quit);
    QMenu *help = menuBar()->addMenu(localized("&Help"));
    help->addAction(localized("Fontscout Help"), QKeySequence::HelpContents, this,
                    [this] { runHandler(QStringLiteral("showHelp")); });
}

void FontscoutWindow::makeHelpWindow()
{
    // Qt::Window makes it a window of its own, though the parent still owns and deletes it.
    m_helpWindow = new QWidget(this, Qt::Window);
    m_helpWindow->setWindowTitle(localized("Fontscout Help"));
    m_helpText = new QTextEdit(m_helpWindow);
    m_helpText->setObjectName(QStringLiteral("helpText"));
    m_helpText->setReadOnly(true);
    auto *layout = new QVBoxLayout(m_helpWindow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_helpText);
    m_helpWindow->resize(520, 420);
}

void FontscoutWindow::exposeToScript()
{
    m_sampleView = new FontscoutTextView(m_sample, this);
    m_helpView = new FontscoutTextView(m_helpText, this);
    m_script->addObject(QStringLiteral("application"), m_application);
    // The storage keeps this document's pointer, so the sample must not be given another document
    // afterwards.
    m_script->addObject(QStringLiteral("textStorage"),
                        new FontscoutTextStorage(m_sample->document(), this));
    m_script->addObject(QStringLiteral("textView"), m_sampleView);
    m_script->addObject(QStringLiteral("helpView"), m_helpView);
    m_script->addObject(QStringLiteral("clipboard"), new FontscoutPasteboard(this));
    m_script->addObject(QStringLiteral("window"), this);
}

bool FontscoutWindow::start(const QString &scriptPath)
{
    if (!m_script->load(scriptPath)) {
        showReport(m_script->lastError());
        return false;
    }
    // Set before the first handler, which runHandler() would otherwise drop. It stays set when
    // that handler fails, so later events still reach the script although start() returns false.
    m_started = true;
    runHandler(QStringLiteral("launched"));
    return m_script->lastError().isEmpty();
}

void FontscoutWindow::runHandler(const QString &handler)
{
    if (!m_started)
        return;
    m_script->call(handler);
    if (!m_script->lastError().isEmpty())
        showReport(m_script->lastError());
}

// A non-null m_colorPanel means a panel is open. Closing deletes the panel, and its destroyed
// signal clears the pointer and enables the button again. Cancelling emits no colorSelected, so
// the colour stays as it was.
void FontscoutWindow::openColorPanel()
{
    if (m_colorPanel)
        return;
    m_colorPanel =
        new QColorDialog(colorOf(m_color).isValid() ? colorOf(m_color) : Qt::black, this);
    m_colorPanel->setAttribute(Qt::WA_DeleteOnClose);
    m_colorButton->setEnabled(false);
    connect(m_colorPanel, &QColorDialog::colorSelected, this, [this](const QColor &chosen) {
        const QColor rgb = chosen.toRgb();
        // Scaled to 0–65535: a red of 128 out of 255 becomes 32896. setColor() runs no handler, so
        // styleChosen is run after it.
        setColor({qRound(rgb.redF() * 65535), qRound(rgb.greenF() * 65535),
                  qRound(rgb.blueF() * 65535)});
        runHandler(QStringLiteral("styleChosen"));
    });
    connect(m_colorPanel, &QObject::destroyed, this, [this] {
        m_colorPanel = nullptr;
        m_colorButton->setEnabled(true);
    });
    m_colorPanel->open();
}

// Keeps the name even when no row matches, and then shows no selection. MatchFixedString ignores
// case, so "helvetica" selects a row "Helvetica" while m_fontName keeps the given spelling;
// m_settingFields stops the list's signal from overwriting it.
void FontscoutWindow::setFontName(const QString &name)
{
    m_fontName = name;
    const QScopedValueRollback setting(m_settingFields, true);
    const QList<QListWidgetItem *> items = m_fontList->findItems(name, Qt::MatchFixedString);
    if (items.isEmpty()) {
        m_fontList->setCurrentItem(nullptr);
        m_fontList->clearSelection();
        return;
    }
    m_fontList->setCurrentItem(items.first());
    m_fontList->scrollToItem(items.first());
}

double FontscoutWindow::size() const
{
    return m_sizeField->value();
}

// The field limits what is kept: 1200 becomes 999 and 12.34 becomes 12.3, which size() then
// returns.
void FontscoutWindow::setSize(double size)
{
    const QScopedValueRollback setting(m_settingFields, true);
    m_sizeField->setValue(size);
}

void FontscoutWindow::setColor(const QVariantList &color)
{
    // An empty list is stored as the no-colour triple, so color() still hands the script a red to
    // test.
    m_color = color.isEmpty() ? QVariantList{-1, 0, 0} : color;
    m_colorButton->setIcon(swatchOf(colorOf(m_color)));
}

void FontscoutWindow::setFontNames(const QStringList &names)
{
    // Clearing and refilling the list can change its current row, which must not count as a
    // choice. setFontName() below sets the flag again and its rollback restores true, so the guard
    // holds to the end of this method.
    const QScopedValueRollback setting(m_settingFields, true);
    m_fontList->clear();
    m_fontList->addItems(names);
    // The rows are new, so the chosen name is looked up again.
    setFontName(m_fontName);
}

void FontscoutWindow::showReport(const QString &text)
{
    m_report->setText(text);
}

void FontscoutWindow::showHelpWindow()
{
    // show() does nothing for a window already visible; the next two calls bring it forward.
    m_helpWindow->show();
    m_helpWindow->raise();
    m_helpWindow->activateWindow();
}

QString FontscoutWindow::localized(const char *key)
{
    return platform::localizedString(kStringTable, QString::fromUtf8(key));
}
