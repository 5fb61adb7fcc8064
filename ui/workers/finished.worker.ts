// The finished-look picture worker: draws one whole piece per message, so a
// large chart's picture takes its seconds away from the interface thread.
import { answerFinishedPicture, type FinishedPictureRequest } from "../print/finished-look/protocol";

declare const self: DedicatedWorkerGlobalScope;

self.onmessage = (event: MessageEvent<FinishedPictureRequest>) => {
  const reply = answerFinishedPicture(event.data);
  self.postMessage(reply, reply.ok ? [reply.data.buffer] : []);
};
