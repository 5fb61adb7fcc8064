// The operations the dispatcher runs, by name. The skein and gauge readers
// bring theirs; keeping the swatch photo needs no reader.
import { GAUGE_OPERATIONS } from "./gauge/operations";
import type { VisionRequest } from "./protocol";
import { SKEIN_OPERATIONS } from "./skein/operations";
import { wholePicture, type VisionOperations, type VisionState } from "./state";

/** Keeps the swatch photo for the gauge operations, in place of the one before (which is dropped even when this one is refused). */
function gaugeStart(request: VisionRequest<"gaugeStart">, state: VisionState): true {
  state.swatch = null;
  state.swatchGrey.clear();
  state.swatch = wholePicture(request.image);
  return true;
}

export const VISION_OPERATIONS: VisionOperations = { ...SKEIN_OPERATIONS, gaugeStart, ...GAUGE_OPERATIONS };
