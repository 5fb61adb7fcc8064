// The leak check's worker: reads one file for a buyer mark, away from the
// interface thread. The client ends it after its answer or its deadline.
import { answerLeakCheck, type LeakCheckRequest } from "../seller/leak/protocol";

declare const self: DedicatedWorkerGlobalScope;

self.onmessage = async (event: MessageEvent<LeakCheckRequest>) => {
  self.postMessage(await answerLeakCheck(event.data));
};
