// Kelvarinth 3: the desktop program.
#include "shell/demarrage.h"

int main(int argc, char** argv)
{
    return kelvarinth::LancerKelvarinth(argc, argv);
}
