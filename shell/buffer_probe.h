// What a buffer swap leaves in the back buffer, probed once before the clock starts, the same
// way on every platform: only the swap itself is the platform's.
#pragma once

using SwapFunction = void (*)(void* pContext);

// Shows a black frame, then a tiny triangle in the probe's colour in the top-left corner of the
// design view, and reads that corner back from the back buffer: true when the swap left the
// frame just shown there. The current colour and the enabled state are left as they were.
bool ProbeSwapKeepsFrame(SwapFunction pfnSwap, void* pContext);
