// Change Encoding: each file opens in the editor, takes the chosen encoding and is saved
// through the editor's save road; without files the front document takes the encoding and
// waits for the user to save it. Its parameter "encoding" is the encoding's English name.
#pragma once

#include "actions/kit/IAction.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace transcoda {

class EncodingManager;

inline constexpr char encodingParameter[] = "encoding";

class TranscodaAction : public QObject, public actions::IAction
{
    Q_OBJECT
    Q_INTERFACES(actions::IAction)
public:
    explicit TranscodaAction(EncodingManager *manager = nullptr, QObject *parent = nullptr);

    QString identifier() const override { return QStringLiteral("Transcoda"); }
    QString name() const override { return QStringLiteral("Change Encoding"); }
    QWidget *settingsWidget() override;
    QVariantMap parameters() const override { return m_parameters; }
    void setParameters(const QVariantMap &parameters) override;
    void setParametersChangedHandler(std::function<void()> handler) override;
    actions::ActionResult run(const QStringList &files, actions::IEditor &editor) override;

    // The encoding a run uses: the saved parameter, else the first of the offered list.
    QString encodingName() const;

private:
    void setEncodingName(const QString &name);

    EncodingManager &m_manager;
    QVariantMap m_parameters;
    std::function<void()> m_parametersChanged;
    QPointer<QWidget> m_settings;
};

} // namespace transcoda
