// Starts the border benchmark's worker thread with TypeScript loading.
import { register } from "tsx/esm/api";

register();
await import("./border-worker.ts");
