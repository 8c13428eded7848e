// Under the leak checker every library a test program loads stays loaded
// until the process ends. A library unloaded before then (the GL driver when
// the display it was opened for closes, a video back end the windowing
// library tried and gave up) takes its name with it: what it never freed is
// reported as the leak of an unknown module, past the suppressions that name
// the system's libraries (tests/lsan.supp). Linked into the test programs of
// the sanitizers' tree, which export it ahead of the C library's.

#include <dlfcn.h>

extern "C" int dlclose(void*) noexcept
{
    return 0;
}
