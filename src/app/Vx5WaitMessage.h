// A small "please wait" panel with a spinner, shown around long operations. Create it before the
// work and destroy it after; it never takes the keyboard focus.
#pragma once

#include <QString>

#include <memory>

class QDialog;
class QLabel;

class Vx5WaitMessage
{
public:
    Vx5WaitMessage(const QString &title, const QString &message);
    ~Vx5WaitMessage();

    void show();
    void hide();
    bool isVisible() const;
    QString title() const { return m_title; }
    QString message() const { return m_message; }

private:
    QString m_title;
    QString m_message;
    std::unique_ptr<QDialog> m_panel;
};
