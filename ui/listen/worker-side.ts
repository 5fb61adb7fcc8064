import type { WordRecord } from "./phrases";
import type { FromRecogniser, ToRecogniser } from "./protocol";

/** An opened model; the recogniser reads it. */
export type RecogniserModel = object;

export interface Recogniser {
  SetWords(on: boolean): void;
  /** True when an utterance has ended. */
  AcceptWaveform(address: number, samples: number): boolean;
  /** JSON text with `text` and `result` (words with `word` and `conf`). */
  Result(): string;
  FinalResult(): string;
  delete(): void;
}

/** The recogniser library's operations this engine calls, and no others. */
export interface RecogniserLibrary {
  SetLogLevel(level: number): void;
  readonly FS: {
    writeFile(path: string, bytes: Uint8Array): void;
    unlink(path: string): void;
  };
  readonly ArchiveHelper: {
    Extract(
      archive: string,
      folder: string,
      overwrite: boolean,
      done: () => void,
      failed: (error: unknown) => void,
    ): void;
  };
  readonly Model: new (folder: string) => RecogniserModel;
  readonly Recognizer: new (model: RecogniserModel, sampleRate: number, grammar: string) => Recogniser;
  _malloc(bytes: number): number;
  _free(address: number): void;
  readonly HEAPF32: Float32Array;
}

/** Makes the library from its code bytes; its print and error-print output go nowhere. */
export type InstantiateLibrary = (code: ArrayBuffer) => Promise<RecogniserLibrary>;

/** The worker's end of the channel. */
export interface RecogniserPort {
  onmessage: ((event: MessageEvent<ToRecogniser>) => void) | null;
  postMessage(message: FromRecogniser): void;
}

const ARCHIVE = "/model.zip";
const MODEL_FOLDER = "/model";

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

interface Session {
  readonly id: number;
  readonly recogniser: Recogniser;
  address: number;
  capacity: number;
}

function extract(library: RecogniserLibrary): Promise<void> {
  return new Promise((resolve, reject) =>
    library.ArchiveHelper.Extract(ARCHIVE, MODEL_FOLDER, true, resolve, (error) => reject(new Error(messageOf(error)))),
  );
}

function wordsOf(value: unknown): WordRecord[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((entry: unknown) => {
    if (typeof entry !== "object" || entry === null) return [];
    const { word, conf } = entry as { word?: unknown; conf?: unknown };
    return typeof word === "string" && typeof conf === "number" ? [{ word, conf }] : [];
  });
}

/**
 * Answers the recogniser protocol on `port`: the library and model kept
 * from `load`, one recogniser session at a time, audio copied into one
 * reusable buffer in the library's memory that grows only for a longer
 * chunk. The model archive is unpacked only in the library's own file system.
 */
export function serveRecogniser(port: RecogniserPort, instantiate: InstantiateLibrary): void {
  let library: RecogniserLibrary | null = null;
  let model: RecogniserModel | null = null;
  let session: Session | null = null;

  const sendResult = (id: number, json: string) => {
    const parsed = JSON.parse(json) as { text?: unknown; result?: unknown };
    const text = typeof parsed.text === "string" ? parsed.text.trim() : "";
    if (text !== "") port.postMessage({ type: "result", session: id, text, words: wordsOf(parsed.result) });
  };

  const closeSession = () => {
    if (!session || !library) return;
    if (session.address !== 0) library._free(session.address);
    session.recogniser.delete();
    session = null;
  };

  const load = async (wasm: ArrayBuffer, archive: ArrayBuffer) => {
    try {
      const made = await instantiate(wasm);
      made.SetLogLevel(-1);
      made.FS.writeFile(ARCHIVE, new Uint8Array(archive));
      await extract(made);
      made.FS.unlink(ARCHIVE);
      model = new made.Model(MODEL_FOLDER);
      library = made;
      port.postMessage({ type: "loaded" });
    } catch (error) {
      port.postMessage({ type: "error", stage: "load", message: messageOf(error) });
    }
  };

  const open = (id: number, sampleRate: number, grammar: string[]) => {
    try {
      if (!library || !model) throw new Error("model not loaded");
      closeSession();
      const recogniser = new library.Recognizer(model, sampleRate, JSON.stringify(grammar));
      recogniser.SetWords(true);
      session = { id, recogniser, address: 0, capacity: 0 };
      port.postMessage({ type: "opened", session: id });
    } catch (error) {
      port.postMessage({ type: "error", stage: "open", session: id, message: messageOf(error) });
    }
  };

  const audio = (id: number, samples: Float32Array) => {
    if (!library || !session || session.id !== id) return;
    try {
      if (session.capacity < samples.length) {
        if (session.address !== 0) library._free(session.address);
        session.address = 0;
        session.address = library._malloc(samples.length * 4);
        session.capacity = samples.length;
      }
      library.HEAPF32.set(samples, session.address / 4);
      if (session.recogniser.AcceptWaveform(session.address, samples.length)) {
        sendResult(id, session.recogniser.Result());
      }
    } catch (error) {
      port.postMessage({ type: "error", stage: "audio", session: id, message: messageOf(error) });
    }
  };

  const flush = (id: number) => {
    try {
      if (session?.id === id) sendResult(id, session.recogniser.FinalResult());
    } catch (error) {
      port.postMessage({ type: "error", stage: "audio", session: id, message: messageOf(error) });
    }
    port.postMessage({ type: "flushed", session: id });
  };

  port.onmessage = ({ data }) => {
    switch (data.type) {
      case "load":
        void load(data.wasm, data.model);
        return;
      case "open":
        open(data.session, data.sampleRate, data.grammar);
        return;
      case "audio":
        audio(data.session, data.samples);
        return;
      case "flush":
        flush(data.session);
        return;
      case "close":
        if (session?.id === data.session) closeSession();
        return;
    }
  };
}

/**
 * The library from its code: an ES module whose default export makes the
 * library (with its machine code inside), given where its printed output
 * goes. Loaded from the bytes through an object address, never from a file.
 */
export const instantiateFromModule: InstantiateLibrary = async (code) => {
  const address = URL.createObjectURL(new Blob([code], { type: "text/javascript" }));
  try {
    const module = (await import(/* @vite-ignore */ address)) as {
      default: (options: { print(text: string): void; printErr(text: string): void }) => Promise<RecogniserLibrary>;
    };
    return await module.default({ print: () => undefined, printErr: () => undefined });
  } finally {
    URL.revokeObjectURL(address);
  }
};
