// The clip-art worker's message handler on a Node worker thread, for the "As blocks" benchmark.
import { parentPort } from "node:worker_threads";
import { answerClipArtRequest, type ClipArtConvertRequest } from "../convert/protocol";

parentPort!.on("message", (request: ClipArtConvertRequest) => {
  parentPort!.postMessage(answerClipArtRequest(request));
});
