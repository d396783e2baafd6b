// The application's one colour panel (gColorPanel, made at launch). Whoever opens it names a
// target and what to do with each colour picked; closing it forgets both. While it picks a
// background colour, or while a colour well holds it (gDontChangeTextColor), the text views
// ignore its plain colour change, so picking never recolours text by accident.
#pragma once

#include <QColorDialog>
#include <QPointer>

#include <functional>

class Vx5ColorPanel : public QColorDialog
{
    Q_OBJECT
public:
    using Action = std::function<void(const QColor &)>;

    explicit Vx5ColorPanel(QWidget *parent = nullptr);

    static void createShared();
    static Vx5ColorPanel *shared();

    bool backColorFlag() const { return m_backColorFlag; }
    // Also sets gDontChangeTextColor to the same value.
    void setBackColorFlag(bool on);
    // The action runs for every colour picked while the target lives.
    void setTarget(QObject *target, Action action);
    QObject *target() const { return m_target; }
    bool hasAction() const { return bool(m_action); }
    // Shows the panel in front, remembering the focus widget the plain colour change goes to.
    void orderFront();
    // Resets title, target, action and background mode, then hides the panel.
    void close();

signals:
    void willClose();

protected:
    void done(int result) override;

private:
    void colorPicked(const QColor &color);

    bool m_backColorFlag = false;
    QPointer<QObject> m_target;
    Action m_action;
    QPointer<QWidget> m_firstResponder;
};

extern Vx5ColorPanel *gColorPanel;
extern bool gDontChangeTextColor;
