// The objects worker: draws large lettering (long words in stitch
// alphabets at big sizes) away from the interface thread while the user
// types. Each message is one request; the reply repeats its id and hands
// over the stamp's cells.
import { answerObjectRequest, type ObjectRequest } from "../lettering/objects/protocol";

declare const self: DedicatedWorkerGlobalScope;

self.onmessage = (event: MessageEvent<ObjectRequest>) => {
  const { reply, transfer } = answerObjectRequest(event.data);
  self.postMessage(reply, transfer);
};
