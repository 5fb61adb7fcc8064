// The photo engine worker: owns the picture being turned into a chart and
// runs the conversions in time slices, so the interface thread stays free
// while sliders move. Every message goes to the engine core; its answers
// come back with their pixel buffers handed over, not copied.
import { nextMacrotaskOrTimer } from "../base/macrotask";
import { PhotoEngineCore } from "../photo/engine/core";
import type { EngineMessage } from "../photo/engine/protocol";

declare const self: DedicatedWorkerGlobalScope;

// The slices yield by channel or timer, so a conversion does not stall while the page renders.
const core = new PhotoEngineCore((answer, transfer) => self.postMessage(answer, transfer), {
  yieldToEvents: nextMacrotaskOrTimer,
});

self.onmessage = (event: MessageEvent<EngineMessage>) => core.handle(event.data);
