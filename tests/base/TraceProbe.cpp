// Writes one trace event, with the text given, to the trace OMBRELO_TRACE
// names, as a program does at its first event; exits 0 when the trace was
// written, 1 when it was not.
#include "base/Trace.h"

int main(int argc, char** argv)
{
    if (!platform::base::traceEnabled())
        return 1;
    platform::base::TraceEvent("probe").str("text", argc > 1 ? argv[1] : "").write();
    return 0;
}
