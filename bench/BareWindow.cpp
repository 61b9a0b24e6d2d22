// The peer of the start-up benchmark: a bare Qt 6 window of the size given
// on the command line, shown at once, with nothing else.
#include <QApplication>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    int width = argc > 2 ? std::atoi(argv[1]) : 520;
    int height = argc > 2 ? std::atoi(argv[2]) : 432;
    window.resize(width, height);
    window.show();
    return application.exec();
}
