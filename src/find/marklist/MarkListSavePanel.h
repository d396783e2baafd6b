// The save sheet of the mark list: the portable file dialog with an accessory choosing plain
// text or RTF; the choice switches the required extension ("txt" or "rtf"). Tests answer it
// through a responder instead of a person.
#pragma once

#include <QFileDialog>

#include <functional>

class QRadioButton;

struct MarkListSaveRequest
{
    QString directory;
    QString fileName; // proposed, without extension
    int saveType = 1; // 0 plain text, 1 RTF
};

struct MarkListSaveAnswer
{
    bool accepted = false;
    QString path;
    int saveType = 1;
};

class MarkListSavePanel : public QFileDialog
{
    Q_OBJECT
public:
    using DidEnd = std::function<void(const MarkListSaveAnswer &)>;
    using Responder = std::function<MarkListSaveAnswer(const MarkListSaveRequest &)>;

    // Shows the panel as a sheet on the window (or asks the responder); didEnd runs once.
    static void begin(const MarkListSaveRequest &request, QWidget *window, DidEnd didEnd);
    static void setResponder(Responder responder);

    MarkListSavePanel(const MarkListSaveRequest &request, QWidget *parent);
    MarkListSaveAnswer answer() const;
    static QString extensionForType(int saveType);
    // The chosen name without its extension, plus the type's.
    static QString pathWithTypeExtension(const QString &path, int saveType);

private:
    void saveTypeChanged();
    int saveType() const;

    QRadioButton *m_plainButton = nullptr;
    QRadioButton *m_richButton = nullptr;
};
