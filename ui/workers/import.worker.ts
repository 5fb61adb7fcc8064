// The photo engine worker: owns the picture being turned into a chart and
// runs the conversions in time slices, so the interface thread stays free
// while sliders move. Every message goes to the engine core; its answers
// come back with their pixel buffers handed over, not copied.
import { PhotoEngineCore } from "../photo/engine/core";
import type { EngineMessage } from "../photo/engine/protocol";

declare const self: DedicatedWorkerGlobalScope;

const core = new PhotoEngineCore((answer, transfer) => self.postMessage(answer, transfer));

self.onmessage = (event: MessageEvent<EngineMessage>) => core.handle(event.data);
