// The system calls of the ~/.xscreensaver file side on POSIX systems, through seams that tests
// replace to make one of them fail part-way or to change the file while it is being edited.
#pragma once
#include <sys/types.h>

using ListReadFunction = ssize_t (*)(int nFile, void* pBuffer, size_t nSize);
using ListWriteFunction = ssize_t (*)(int nFile, const void* pBuffer, size_t nSize);
using ListFileFunction = int (*)(int nFile); // fsync and close

extern ListReadFunction g_pfnListRead;   // every read of the file, its check before the rename too
extern ListWriteFunction g_pfnListWrite; // the new text and the backup
extern ListFileFunction g_pfnListFsync;  // the new text, the backup, then the folder
extern ListFileFunction g_pfnListClose;  // every descriptor the edit opens
