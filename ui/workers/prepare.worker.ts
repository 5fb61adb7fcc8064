// The print preparation worker: writes the chart's instruction rows for the
// print dialog, or lays out one print document and writes its PDF file,
// away from the interface thread; or lays out a garment's documents (in its
// size or several) and writes prepared documents as one file; or makes a
// batch of buyer copies, one message each. A cancel ends the worker, so it
// never checks for one itself.
import { answerPrepareMessage, type BuyerCopyBatch, type PrepareMessage } from "../print/prepare/protocol";

declare const self: DedicatedWorkerGlobalScope;

/** The batch of buyer copies this worker makes, when it makes one. */
const batch: BuyerCopyBatch = {};

self.onmessage = (event: MessageEvent<PrepareMessage>) => {
  void answerPrepareMessage(event.data, (reply, transfer) => self.postMessage(reply, transfer ?? []), batch);
};
