/* Preloaded into the hack: no display list can be had, so every clock's Init fails. */
unsigned int glGenLists(int nRange)
{
    (void)nRange;
    return 0;
}
