// OpenGL 1.x and GLU on Windows: the system's headers need <windows.h> first.
#pragma once
#include <windows.h>
#include <GL/gl.h>
#include <GL/glu.h>
