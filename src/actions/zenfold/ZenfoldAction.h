// Convert Width: full-width letters and digits (and the classes and symbols the flag names) to
// half width, or the reverse, in each file through the editor, or in the selection of the front
// document without files. Parameters: "direction" ("toHalf" or "toFull") and "convFlag", the
// flag's 16 hexadecimal digits.
#pragma once

#include "actions/kit/IAction.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace zenfold {

inline constexpr char directionParameter[] = "direction";
inline constexpr char convFlagParameter[] = "convFlag";
inline constexpr char toHalfDirection[] = "toHalf";
inline constexpr char toFullDirection[] = "toFull";
// Latin letters and digits.
inline constexpr char factoryConvFlag[] = "6000000000000000";

class ZenfoldAction : public QObject, public actions::IAction
{
    Q_OBJECT
    Q_INTERFACES(actions::IAction)
public:
    explicit ZenfoldAction(QObject *parent = nullptr);

    QString identifier() const override { return QStringLiteral("Zenfold"); }
    QString name() const override { return QStringLiteral("Convert Width"); }
    QWidget *settingsWidget() override;
    QVariantMap parameters() const override { return m_parameters; }
    void setParameters(const QVariantMap &parameters) override;
    void setParametersChangedHandler(std::function<void()> handler) override;
    actions::ActionResult run(const QStringList &files, actions::IEditor &editor) override;

    bool convertsToHalf() const;
    QString convFlag() const;

private:
    void setParameter(const char *key, const QString &value);

    QVariantMap m_parameters;
    std::function<void()> m_parametersChanged;
    QPointer<QWidget> m_settings;
};

} // namespace zenfold
