#include "app/Vx5Application.h"

int main(int argc, char **argv)
{
    Vx5Application app(argc, argv);
    return app.run();
}
