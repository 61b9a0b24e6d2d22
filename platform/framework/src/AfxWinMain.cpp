#include "framework/AfxWinMain.h"

#include <QApplication>

int AfxWinMain(int argc, char** argv)
{
    QApplication application(argc, argv);
    return AfxRunProgram(argc, argv, AfxProgramResources());
}
