// The editor's application object.
#pragma once

#include <QApplication>

class Vx5Application : public QApplication
{
    Q_OBJECT
public:
    Vx5Application(int &argc, char **argv);
    int run();
};
