// The open panel of the drawer's Add button: the portable file dialog choosing several files
// and folders at once, showing only what the drawer would take (listed and excluded files are
// hidden, folders that can be searched stay visible).
#pragma once

#include <QFileDialog>

#include <functional>

class Vx5MultiFileOpenPanel : public QFileDialog
{
    Q_OBJECT
public:
    using ShowTest = std::function<bool(const QString &path)>;

    Vx5MultiFileOpenPanel(ShowTest shouldShowFilename, QWidget *parent = nullptr);

    // The paths chosen with Open (files and folders alike).
    QStringList chosenPaths() const { return m_chosen; }

public slots:
    void accept() override;

private:
    QStringList m_chosen;
};
