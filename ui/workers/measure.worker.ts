// The measuring worker: finds the smallest readable size of a font that is
// not built in (drawing every capital and digit at 5 to 24 rows), one font
// per message, so the interface stays responsive. The reply repeats the id.
import { answerMeasureRequest, type MeasureRequest } from "../lettering/measure/protocol";

declare const self: DedicatedWorkerGlobalScope;

self.onmessage = (event: MessageEvent<MeasureRequest>) => {
  self.postMessage(answerMeasureRequest(event.data));
};
