// The overview of the preferences window: one button per pane in six columns, grouped by
// category under its display name, or all sorted by label.
#pragma once

#include <QWidget>

#include <vector>

class Vx6PrefPane;
class QGridLayout;

class Vx6PrefOverview : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumns = 6;

    explicit Vx6PrefOverview(QWidget *parent = nullptr);

    // Lays the buttons out again for these panes (in registration order).
    void showPanes(const std::vector<const Vx6PrefPane *> &panes, bool byCategory);

signals:
    void paneClicked(const QString &identifier);

private:
    void clear();
    void addGroup(const QString &title, const std::vector<const Vx6PrefPane *> &panes);
    QWidget *buttonFor(const Vx6PrefPane *pane);

    QGridLayout *m_grid = nullptr;
    int m_nextRow = 0;
};
