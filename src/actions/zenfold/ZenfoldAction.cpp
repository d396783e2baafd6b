/*
 * Keeps a direction and a conversion flag as text parameters and turns them into one editor
 * command per document. The settings widget writes both through setParameter, which also informs
 * the host; run reads them through convertsToHalf and convFlag, which supply defaults when nothing
 * is saved. The flag is passed on as text and not parsed here.
 */
#include "actions/zenfold/ZenfoldAction.h"

#include "actions/kit/EditorDocuments.h"
#include "actions/kit/FileRun.h"
#include "actions/zenfold/ParamButton.h"
#include "platform/WidthFlag.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace zenfold {

ZenfoldAction::ZenfoldAction(QObject *parent) : QObject(parent) {}

QWidget *ZenfoldAction::settingsWidget()
{
    if (m_settings)
        return m_settings;
    m_settings = new QWidget;
    m_settings->setObjectName(QStringLiteral("ZenfoldSettings"));
    auto *direction = new QComboBox;
    direction->setObjectName(QStringLiteral("direction"));
    direction->addItem(QStringLiteral("Full width to half width"),
                       QString::fromLatin1(toHalfDirection));
    direction->addItem(QStringLiteral("Half width to full width"),
                       QString::fromLatin1(toFullDirection));
    // The index follows the order of the two addItem calls above. It is set before the signal is
    // connected, so building the widget does not store a parameter.
    direction->setCurrentIndex(convertsToHalf() ? 0 : 1);
    auto *title = new QLabel(QStringLiteral("Conversion flag"));
    auto *field = new QLineEdit(convFlag());
    field->setObjectName(QStringLiteral("paramField"));
    auto *button = new ParamButton(*field, *title);
    // The button hands its symbols to a panel when it opens, so a change of direction shows in the
    // next panel, not in one already open.
    const auto showSymbols = [button](bool toHalf) {
        button->setSymbols(toHalf ? platform::zenkakuSymbols() : platform::hankakuSymbols());
    };
    // Needed once by hand, as the connection below reacts only to later changes.
    showSymbols(convertsToHalf());
    connect(direction, &QComboBox::currentIndexChanged, m_settings,
            [this, direction, showSymbols](int index) {
                // The parameter has to be stored first, because convertsToHalf on the next line
                // reads it back.
                setParameter(directionParameter, direction->itemData(index).toString());
                showSymbols(convertsToHalf());
            });
    // The panel's Set writes the field; the run takes the flag the field shows.
    connect(field, &QLineEdit::textChanged, m_settings,
            [this](const QString &text) { setParameter(convFlagParameter, text); });
    auto *flagRow = new QHBoxLayout;
    flagRow->addWidget(field);
    flagRow->addWidget(button);
    auto *layout = new QFormLayout(m_settings);
    layout->addRow(QStringLiteral("Convert:"), direction);
    layout->addRow(title, flagRow);
    return m_settings;
}

void ZenfoldAction::setParameters(const QVariantMap &parameters)
{
    // The handler is not called, so values set by the caller are not reported back as a change.
    m_parameters = parameters;
}

void ZenfoldAction::setParametersChangedHandler(std::function<void()> handler)
{
    m_parametersChanged = std::move(handler);
}

void ZenfoldAction::setParameter(const char *key, const QString &value)
{
    // Stored before the handler runs, so the handler can already read the new value from
    // parameters().
    m_parameters.insert(QString::fromLatin1(key), value);
    if (m_parametersChanged)
        m_parametersChanged();
}

bool ZenfoldAction::convertsToHalf() const
{
    // A missing or unknown direction counts as "to half width"; only the exact full-width value
    // selects the other way.
    return m_parameters.value(QString::fromLatin1(directionParameter)).toString() !=
           QLatin1String(toFullDirection);
}

QString ZenfoldAction::convFlag() const
{
    const QVariant saved = m_parameters.value(QString::fromLatin1(convFlagParameter));
    // Validity is tested, not emptiness: a field the user has cleared is saved as an empty string
    // and stays empty, while the factory flag is used only when no value was saved.
    return saved.isValid() ? saved.toString() : QString::fromLatin1(factoryConvFlag);
}

actions::ActionResult ZenfoldAction::run(const QStringList &files, actions::IEditor &editor)
{
    const QString command =
        convertsToHalf() ? QStringLiteral("ToHalfWidth") : QStringLiteral("ToFullWidth");
    QVariantMap arguments{{QString::fromLatin1(convFlagParameter), convFlag()}};
    // arguments is captured by reference, so the entry added below for files also reaches the
    // command.
    const auto convert = [&command, &arguments](actions::EditorDocuments &documents,
                                                const QString &document) {
        return documents.command(document, command, arguments);
    };
    if (!files.isEmpty()) {
        // A file is converted as a whole, while the front document is left to its current
        // selection.
        arguments.insert(QStringLiteral("selectAll"), true);
        return actions::runOnFiles(files, editor, convert);
    }
    return actions::runOnFrontDocument(
        editor, convert, QStringLiteral("The selection of the front document was converted."));
}

} // namespace zenfold
