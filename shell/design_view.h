// The OpenGL side of the design view, shared by the platforms' shells: the fixed state that every
// frame relies on, and a model's 640 by 480 design view on a rectangle of its window.
#pragma once
#include "clocks/Clock.h"
#include "shell/pixel_shift.h"
#include "shell/view_layout.h"

// Texturing and blending on, white, no depth or scissor test, black clear colour.
bool InitGLState();

// The viewport and the projection of the design units on the view, and the model's view fields
// (a height of 0 counts as 1).
void ApplyDesignView(CClock& clock, const ViewRect& view);

// A whole picture drawn shifted reaches past its view: that part is cleared again, so that bars
// and other monitors show nothing of it. Partial redraws stay well inside the view.
void ClearPixelShiftSpill(const ViewRect& view, const PixelShift& shift);
