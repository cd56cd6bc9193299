// OpenGL 1.x and GLU on Linux (libGL and libGLU).
#pragma once
#include <GL/gl.h>
#include <GL/glu.h>
