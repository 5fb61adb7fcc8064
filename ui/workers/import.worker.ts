// The photo engine worker: owns the picture being turned into a chart and
// runs the conversions in time slices, so the interface thread stays free
// while sliders move. Every message goes to the engine core; its answers
// come back with their pixel buffers handed over, not copied. The band
// workers that share out a large picture's pixel passes start with it (one
// fewer than the cores, at most 8) and end with it.
import { nextMacrotaskOrTimer } from "../base/macrotask";
import { BandPool, startBandWorker } from "../photo/engine/band-pool";
import { PhotoEngineCore } from "../photo/engine/core";
import type { EngineMessage } from "../photo/engine/protocol";

declare const self: DedicatedWorkerGlobalScope;

const BAND_WORKERS = Math.min(8, (navigator.hardwareConcurrency || 1) - 1);

const bands = typeof Worker === "function" && BAND_WORKERS >= 2 ? new BandPool(startBandWorker, BAND_WORKERS) : null;
// The slices yield by channel or timer, so a conversion does not stall while the page renders.
const core = new PhotoEngineCore((answer, transfer) => self.postMessage(answer, transfer), {
  bands,
  yieldToEvents: nextMacrotaskOrTimer,
});

self.onmessage = (event: MessageEvent<EngineMessage>) => core.handle(event.data);
