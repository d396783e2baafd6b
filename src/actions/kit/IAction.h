// An action of the action host: a plug-in library in the host's action folder that shows its
// settings, keeps them as a parameter record and runs on files through the editor.
#pragma once

#include "actions/kit/IEditor.h"

#include <QStringList>
#include <QVariantMap>
#include <QtPlugin>

#include <functional>

class QWidget;

namespace actions {

struct ActionResult
{
    bool done = false;
    QString message; // why it failed, or what the user should know of a run that was done

    static ActionResult success(const QString &message = QString()) { return {true, message}; }
    static ActionResult failure(const QString &message) { return {false, message}; }
};

class IAction
{
public:
    virtual ~IAction() = default;

    // The name the command line uses ("Transcoda") and the one the host's list shows.
    virtual QString identifier() const = 0;
    virtual QString name() const = 0;
    // The settings view, made on first use; the host takes it into its window.
    virtual QWidget *settingsWidget() = 0;
    virtual QVariantMap parameters() const = 0;
    virtual void setParameters(const QVariantMap &parameters) = 0;
    // Called whenever the settings view changed the parameters, so the host can keep them.
    virtual void setParametersChangedHandler(std::function<void()> handler) = 0;
    // Runs on the files (absolute paths), or on the editor's front document without files.
    virtual ActionResult run(const QStringList &files, IEditor &editor) = 0;
};

} // namespace actions

#define VX_IACTION_IID "org.vellox.VelloxX.IAction/1.0"
Q_DECLARE_INTERFACE(actions::IAction, VX_IACTION_IID)
