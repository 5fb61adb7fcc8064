import type { ListenCommand, ListenGroup } from "../base/services/types";
import { VoskSessionManager, type VoskSessionDeps } from "./manager";
import { openMicrophone, pageCapture } from "./microphone";

/** Where the recogniser's code module is served from; this build ships none. */
export const RECOGNISER_CODE = "/recogniser/vosk.js";

const isCommand = (value: unknown): value is ListenCommand => {
  if (typeof value !== "object" || value === null) return false;
  const { id, phrases } = value as { id?: unknown; phrases?: unknown };
  return typeof id === "string" && Array.isArray(phrases) && phrases.every((p) => typeof p === "string");
};

async function fetchRecogniserCode(): Promise<ArrayBuffer> {
  const response = await fetch(RECOGNISER_CODE).catch(() => null);
  if (!response?.ok) throw "unavailable";
  return response.arrayBuffer();
}

/** The page's worker, code fetch and microphone; `loadModel` brings the archive. */
export function pageRecogniserDeps(loadModel: () => Promise<ArrayBuffer>): VoskSessionDeps {
  return {
    makeWorker: () => new Worker(new URL("../workers/listen.worker.ts", import.meta.url), { type: "module" }),
    loadCode: fetchRecogniserCode,
    loadModel,
    // The tap's module address is asked for only when listening starts, so
    // importing the services (as node does in tests) needs no bundler.
    openMicrophone: async () => {
      const { default: micTapModule } = await import("./mic-tap.worklet.ts?worker&url");
      return openMicrophone(pageCapture(micTapModule));
    },
  };
}

/**
 * Listening that runs inside the interface, offline: the recogniser in its
 * worker, fed by the microphone. English only; the model comes from
 * `loadModel` (the archive the program checked) each time the recogniser loads.
 */
export function createVoskListenService(
  loadModel: () => Promise<ArrayBuffer>,
  openSettings: ListenGroup["openSettings"],
  deps: VoskSessionDeps = pageRecogniserDeps(loadModel),
): ListenGroup {
  const manager = new VoskSessionManager(deps);
  return {
    available: () => Promise.resolve("vosk"),
    async start(lang, commands, onEvent) {
      if (!lang.toLowerCase().startsWith("en")) throw "languageMissing";
      return manager.start(commands.filter(isCommand), onEvent);
    },
    openSettings,
  };
}
