// The clip-art converter's worker: one drawing's picture turned into cells, or one SVG sanitised,
// per message, its cells handed back instead of copied.
import { answerClipArtRequest, type ClipArtRequest } from "../clipart/convert/protocol";

declare const self: DedicatedWorkerGlobalScope;

self.onmessage = (event: MessageEvent<ClipArtRequest>) => {
  const reply = answerClipArtRequest(event.data);
  self.postMessage(reply, "result" in reply ? [reply.result.cells.buffer] : []);
};
