// The video worker's side of the protocol: one job per worker, a stop flag
// set by `cancel`, progress per frame, the file's buffer transferred out.
import { readTimelapseJournal } from "../../document";
import { errorReply, type VideoReply, type VideoRequest } from "./protocol";
import { runGarmentVideo, runTimelapseVideo, threadEnvironment, type VideoJobEnvironment } from "./run";

/** The part of the worker's global scope the protocol uses. */
export interface VideoWorkerPort {
  onmessage: ((event: MessageEvent<VideoRequest>) => void) | null;
  postMessage(message: VideoReply, transfer?: Transferable[]): void;
}

/** Answers the requests arriving at `port`. */
export function serveVideoJobs(port: VideoWorkerPort, env: VideoJobEnvironment = threadEnvironment()): void {
  let stop = false;
  port.onmessage = ({ data }) => {
    if (data.type === "cancel") {
      stop = true;
      return;
    }
    const progress = (done: number, total: number) => port.postMessage({ type: "progress", done, total });
    const cancelled = () => stop;
    const job =
      data.type === "startGarment"
        ? runGarmentVideo(data.scene, data.options, progress, cancelled, env)
        : runTimelapseVideo(
            data.source,
            data.journal && readTimelapseJournal(data.journal),
            data.options,
            progress,
            cancelled,
            env,
          );
    job.then(
      (bytes) => port.postMessage({ type: "done", bytes }, [bytes.buffer]),
      (error: unknown) => port.postMessage(errorReply(error)),
    );
  };
}
