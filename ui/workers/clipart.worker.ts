// The clip-art converter's worker: one drawing's picture turned into cells
// per message, its cells handed back instead of copied.
import { answerClipArtRequest, type ClipArtConvertRequest } from "../clipart/convert/protocol";

declare const self: DedicatedWorkerGlobalScope;

self.onmessage = (event: MessageEvent<ClipArtConvertRequest>) => {
  const reply = answerClipArtRequest(event.data);
  self.postMessage(reply, "result" in reply ? [reply.result.cells.buffer] : []);
};
