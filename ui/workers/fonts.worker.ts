// The font worker: checks font files the user adds (size, format, WOFF2
// conversion, facts, a test opening) away from the interface thread, before
// anything keeps them. Each message is one file; the reply repeats its id.
import { answerFontProbe, type FontProbeRequest } from "../fonts/worker/protocol";

declare const self: DedicatedWorkerGlobalScope;

self.onmessage = (event: MessageEvent<FontProbeRequest>) => {
  void answerFontProbe(event.data).then(({ reply, transfer }) => self.postMessage(reply, transfer));
};
