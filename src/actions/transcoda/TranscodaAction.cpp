/*
 * Stores the chosen encoding by name in the parameter map and applies it to documents through the
 * editor. The pop-up's choice goes to the text field, from there through the binding into the map,
 * and on to the host's handler. A run reads the name back with encodingName, so it works without
 * the settings widget having been built.
 */
#include "actions/transcoda/TranscodaAction.h"

#include "actions/kit/EditorDocuments.h"
#include "actions/kit/FileRun.h"
#include "actions/transcoda/EncodingManager.h"
#include "actions/transcoda/EncodingPopUpButton.h"
#include "actions/transcoda/EncodingTextField.h"
#include "platform/Encodings.h"

#include <QFormLayout>
#include <QHBoxLayout>

namespace transcoda {

namespace {
// Tries the platform's own name first and the IANA name second, so both spellings lead to the same
// number; an unknown or empty name gives -1.
qint64 encodingNamed(const QString &name)
{
    const platform::EncodingInfo *info = platform::Encodings::infoForName(name);
    if (!info)
        info = platform::Encodings::infoForIanaName(name);
    return info ? qint64(info->encoding) : noEncodingTag;
}

// The editor ignores a name it does not know and a rich text document has no encoding: a save
// would then write the file unconverted, so the document is asked what it took.
actions::EditorReply setDocumentEncoding(actions::EditorDocuments &documents,
                                         const QString &document, const QString &name)
{
    if (actions::EditorReply set = documents.set(document, QStringLiteral("encoding"), name);
        !set.ok())
        return set;
    const actions::EditorReply taken = documents.get(document, QStringLiteral("encoding"));
    if (!taken.ok())
        return taken;
    // Numbers are compared rather than names, so a document that answers with another spelling of
    // the same encoding passes. The test for -1 is needed as well: two unknown names would both
    // give -1 and look equal.
    if (encodingNamed(taken.first().toString()) == noEncodingTag ||
        encodingNamed(taken.first().toString()) != encodingNamed(name))
        return {{}, QStringLiteral("the document did not take the encoding %1").arg(name)};
    return {};
}
} // namespace

TranscodaAction::TranscodaAction(EncodingManager *manager, QObject *parent)
    : QObject(parent), m_manager(manager ? *manager : EncodingManager::sharedInstance())
{
}

QWidget *TranscodaAction::settingsWidget()
{
    // m_settings is a QPointer, so it turns null when the widget is deleted and the next call
    // builds a new one.
    if (m_settings)
        return m_settings;
    m_settings = new QWidget;
    m_settings->setObjectName(QStringLiteral("TranscodaSettings"));
    // A saved name that is not recognised becomes -1, which starts the pop-up on the first offered
    // encoding.
    auto *popUp = new EncodingPopUpButton(encodingNamed(encodingName()), &m_manager);
    auto *field = new EncodingTextField(*popUp);
    // The pop-up emits no selection signal while it is being filled, so the field needs its first
    // text set by hand.
    field->setText(popUp->stringValue());
    field->setValueBinding([this](const QString &name) { setEncodingName(name); });
    auto *layout = new QFormLayout(m_settings);
    layout->addRow(QStringLiteral("Encoding:"), popUp);
    layout->addRow(QStringLiteral("Name:"), field);
    // What the pop-up shows is what a run uses, from the first showing on.
    if (!m_parameters.contains(QString::fromLatin1(encodingParameter)))
        setEncodingName(popUp->stringValue());
    return m_settings;
}

void TranscodaAction::setParameters(const QVariantMap &parameters)
{
    // Replaces the whole map without calling the handler, so parameters handed in are not
    // announced as a change.
    m_parameters = parameters;
}

void TranscodaAction::setParametersChangedHandler(std::function<void()> handler)
{
    m_parametersChanged = std::move(handler);
}

void TranscodaAction::setEncodingName(const QString &name)
{
    // The map is updated before the handler runs, so a handler that calls parameters() gets the
    // new name.
    m_parameters.insert(QString::fromLatin1(encodingParameter), name);
    if (m_parametersChanged)
        m_parametersChanged();
}

QString TranscodaAction::encodingName() const
{
    // A saved empty name counts as none. The result is empty only when the offered list has
    // nothing to give either, and run refuses to start on that.
    const QString saved = m_parameters.value(QString::fromLatin1(encodingParameter)).toString();
    if (!saved.isEmpty())
        return saved;
    const QList<platform::StringEncoding> offered = m_manager.enabledEncodings();
    return offered.isEmpty() ? QString() : EncodingManager::englishNameOfEncoding(offered.first());
}

actions::ActionResult TranscodaAction::run(const QStringList &files, actions::IEditor &editor)
{
    // The name is read once, so all files of a run get the same encoding even if the settings
    // change meanwhile.
    const QString encoding = encodingName();
    if (encoding.isEmpty())
        return actions::ActionResult::failure(QStringLiteral("Choose an encoding first."));
    const auto setEncoding = [&encoding](actions::EditorDocuments &documents,
                                         const QString &document) {
        return setDocumentEncoding(documents, document, encoding);
    };
    if (!files.isEmpty())
        return actions::runOnFiles(files, editor, setEncoding);
    return actions::runOnFrontDocument(
        editor, setEncoding,
        QStringLiteral("The front document now uses %1; save it to write the file.").arg(encoding));
}

} // namespace transcoda
