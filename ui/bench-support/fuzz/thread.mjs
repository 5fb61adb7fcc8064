// A fuzzing thread's entry: threads do not inherit the TypeScript loader,
// so each registers it, and the reading hooks, before loading its code.
import { register } from "node:module";
import { register as registerTypeScript } from "tsx/esm/api";

registerTypeScript();
register("./hooks.mjs", import.meta.url);
await import("./worker.ts");
