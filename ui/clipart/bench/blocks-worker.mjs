// Starts the clip-art benchmark's worker thread with TypeScript loading.
import { register } from "tsx/esm/api";

register();
await import("./blocks-worker.ts");
