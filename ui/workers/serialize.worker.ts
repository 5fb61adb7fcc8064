// The serialize worker: writes and reads chart archives away from the
// interface thread. Each message is one job; the reply carries its id.
import { answerSerializerMessage, type SerializerMessage } from "../document/serializer/protocol";

declare const self: DedicatedWorkerGlobalScope;

self.onmessage = (event: MessageEvent<SerializerMessage>) => {
  const { reply, transfer } = answerSerializerMessage(event.data);
  self.postMessage(reply, transfer);
};
