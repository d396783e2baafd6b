#include "app/Vx5Application.h"

Vx5Application::Vx5Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Vellox X"));
}

int Vx5Application::run()
{
    return exec();
}
