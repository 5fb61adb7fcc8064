// The chart-read worker: reads printed chart pictures off the interface
// thread, in time slices so that a cancel reaches the read it names.
import { ChartReadRunner } from "../chart-read/worker/runner";
import type { ChartReadMessage } from "../chart-read/worker/protocol";

declare const self: DedicatedWorkerGlobalScope;

const runner = new ChartReadRunner((reply, transfer) => self.postMessage(reply, transfer));

self.onmessage = (event: MessageEvent<ChartReadMessage>) => runner.handle(event.data);
