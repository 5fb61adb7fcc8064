// The print preparation worker: lays out one print document and writes its
// PDF file away from the interface thread, reporting each page. A cancel
// ends the worker, so it never checks for one itself.
import { answerPrepareRequest, type PrintPrepareRequest } from "../print/prepare/protocol";

declare const self: DedicatedWorkerGlobalScope;

self.onmessage = (event: MessageEvent<PrintPrepareRequest>) => {
  void answerPrepareRequest(event.data, (reply, transfer) => self.postMessage(reply, transfer ?? []));
};
