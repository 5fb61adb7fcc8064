// The clip-art converter's worker: one drawing's picture turned into cells, or one SVG sanitised
// (and drawn), per message, its cells or pixels handed back instead of copied.
import { answerClipArtRequest, type ClipArtRequest } from "../clipart/convert/protocol";

declare const self: DedicatedWorkerGlobalScope;

self.onmessage = (event: MessageEvent<ClipArtRequest>) => {
  const reply = answerClipArtRequest(event.data);
  const buffer = "result" in reply ? reply.result.cells.buffer : "picture" in reply ? reply.picture.data.buffer : null;
  self.postMessage(reply, buffer ? [buffer] : []);
};
