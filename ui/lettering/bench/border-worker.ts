// The objects worker's message handler on a Node worker thread, for the border benchmark.
import { parentPort } from "node:worker_threads";
import { answerObjectRequest, type ObjectRequest } from "../objects/protocol";

parentPort!.on("message", (request: ObjectRequest) => {
  const { reply, transfer } = answerObjectRequest(request);
  parentPort!.postMessage(reply, transfer as never);
});
