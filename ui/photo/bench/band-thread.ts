// A band worker as a node thread: the same worker side as the program's
// band web workers, behind node's message port. Bundled by the benchmark.
import { parentPort } from "node:worker_threads";
import { bandWorkerSide, type BandMessage } from "../engine/band-pool";

const side = bandWorkerSide();
parentPort!.on("message", (message: BandMessage) => {
  const { answer, transfer } = side(message);
  parentPort!.postMessage(answer, transfer as ArrayBuffer[]);
});
