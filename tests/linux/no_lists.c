/* Preloaded into the hack: the first display list asked for (the banner's) is had, no later one,
   so every clock's Init fails after its banner is made; a clock drawn all the same would show
   the banner. */
#define _GNU_SOURCE
#include <dlfcn.h>

unsigned int glGenLists(int nRange)
{
    static int s_nCalls = 0;
    if (s_nCalls++ > 0)
        return 0;
    unsigned int (*pfnReal)(int) = (unsigned int (*)(int))dlsym(RTLD_NEXT, "glGenLists");
    return pfnReal ? pfnReal(nRange) : 0;
}
