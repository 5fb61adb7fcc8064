// The chart-tool worker: plans Tidy rows and colors and runs the colour
// check away from the interface thread. Each message is one request of one
// tool; the reply repeats its id.
import { answerChartToolMessage, type ChartToolMessage } from "../chart-tools/protocol";

declare const self: DedicatedWorkerGlobalScope;

self.onmessage = (event: MessageEvent<ChartToolMessage>) => {
  const { reply, transfer } = answerChartToolMessage(event.data, () => performance.now());
  self.postMessage(reply, transfer);
};
