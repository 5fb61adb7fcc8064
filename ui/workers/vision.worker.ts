// The vision worker: the photo measuring tools' picture analysis off the
// interface thread. It keeps the current skein analysis and swatch photo
// between messages; each reply repeats its request's number.
import { createVisionDispatcher, type DispatchedRequest } from "../vision/dispatcher";
import { VISION_WORKER_READY } from "../vision/protocol";

declare const self: DedicatedWorkerGlobalScope;

const dispatcher = createVisionDispatcher();

self.onmessage = (event: MessageEvent<DispatchedRequest>) => self.postMessage(dispatcher.handle(event.data));
self.postMessage(VISION_WORKER_READY);
