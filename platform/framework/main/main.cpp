// The entry point of every program built on the framework.
#include "framework/AfxWinMain.h"

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
