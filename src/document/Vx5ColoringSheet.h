// The colours sheet: the document's text, background, line-number, mark, insertion-point and
// selection colours. Reset fills the wells from the user defaults; only Set applies them.
#pragma once

#include <QColor>
#include <QDialog>
#include <QPointer>

#include <array>

class QLabel;
class QPushButton;
class Vx5Document;

class Vx5ColoringSheet : public QDialog
{
    Q_OBJECT
public:
    enum Well { Fore, Back, Number, Mark, InsertionPoint, Selection, WellCount };

    explicit Vx5ColoringSheet(QWidget *parent = nullptr);

    void setDocument(Vx5Document *document) { m_document = document; }
    void dispCurrentStates();
    void resetClicked();
    void setClicked();
    void cancelClicked();

    QColor wellColor(Well well) const { return m_colors[well]; }
    void setWellColor(Well well, const QColor &color);
    QString foreColorDescription() const;

private:
    void chooseColor(Well well);

    QPointer<Vx5Document> m_document;
    std::array<QColor, WellCount> m_colors;
    std::array<QPushButton *, WellCount> m_wells{};
    QLabel *m_foreColorDesc;
};
