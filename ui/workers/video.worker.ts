// The video worker: runs one video job (frames painted and encoded to an
// MP4 file) away from the interface thread, then is ended by its client.
import { serveVideoJobs } from "../video/jobs/worker-side";

declare const self: DedicatedWorkerGlobalScope;

serveVideoJobs(self as unknown as Parameters<typeof serveVideoJobs>[0]);
