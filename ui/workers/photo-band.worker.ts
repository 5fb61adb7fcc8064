// A band worker of the photo engine: runs the pixel passes of one band of
// a large picture's cell rows, and keeps that band until its line colour is
// forced. Started by the photo engine worker's band pool.
import { bandWorkerSide, type BandMessage } from "../photo/engine/band-pool";

declare const self: DedicatedWorkerGlobalScope;

const side = bandWorkerSide();

self.onmessage = (event: MessageEvent<BandMessage>) => {
  const { answer, transfer } = side(event.data);
  self.postMessage(answer, transfer);
};
