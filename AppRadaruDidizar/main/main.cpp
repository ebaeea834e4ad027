// Program entry of the planner.
#include "LibCore/error/omerror.h"

#include <QCoreApplication>
#include <iostream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("RadaruDidizar");
    get_omerror();
    std::cout << "RadaruDidizar" << std::endl;
    return 0;
}
