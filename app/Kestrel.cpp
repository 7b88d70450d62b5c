// The kestrel program: the 'Mech design editor.
#include "app/Main.h"

int main(int argc, char** argv) {
    return kestrel::RunKestrel(argc, argv);
}
