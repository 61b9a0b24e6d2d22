// A library that offers two entries by ordinal, for the loader's tests.
#include "kernel/ordinals.h"

namespace {

int answer()
{
    return 42;
}
int twice(int value)
{
    return 2 * value;
}

} // namespace

extern "C" const OrdinalExport OmbreloOrdinalExports[] = {
    { 3, "Answer", reinterpret_cast<void*>(&answer) },
    { 9, "Twice", reinterpret_cast<void*>(&twice) },
    { 0, nullptr, nullptr },
};
