// How a library built by this project offers its exports to the loader: by
// ordinal, the way the programs import them. A library defines the table
// below with C linkage; the loader finds it by its symbol name and binds each
// import of a program to the entry with the same ordinal.
#pragma once

#include "kernel/wintypes.h"

struct OrdinalExport {
    WORD ordinal;     // 0 ends the table
    const char* name; // for messages only
    void* address;
};

#define OMBRELO_ORDINAL_EXPORTS_SYMBOL "OmbreloOrdinalExports"
