// The OpenGL side of the saver's window that every platform's shell shares: the initial state,
// the 640 by 480 design view, and the probe of what a buffer swap leaves in the back buffer.
// Only the swap itself is the platform's.
#pragma once
#include "clocks/Clock.h"
#include "shell/view_layout.h"

// The state set once after the context is made current; always true.
bool InitGLState();

// The model's design view: viewport, projection, and the model's view fields (a height of 0
// counts as 1).
void SetClockView(CClock& clock, const ViewRect& view);

// Shows a black frame, then a tiny triangle in the probe's colour, and reads the view's top-left
// corner back from the back buffer: true when the swap left the frame just shown there.
using SwapFunction = void (*)(void* pContext);
bool ProbeSwapKeepsFrame(SwapFunction pfnSwap, void* pContext);
