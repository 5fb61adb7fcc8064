import { describe, expect, it, vi } from "vitest";
import { JobCancelled } from "../export/cancel";
import { patternSettings, ringChart } from "../testing/pattern-document";
import { printFontBytes } from "../testing/print-font-files";
import { writeChecked } from "../testing/pdf-file";
import { run } from "../testing/tools";
import { runPrintPreparation, type PrepareWorker } from "./client";
import { answerPrepareRequest, PREPARE_UNEXPECTED, PrintPrepareError, type PrintPrepareReply, type PrintPrepareRequest } from "./protocol";

const request = (changes: Partial<PrintPrepareRequest> = {}): PrintPrepareRequest => ({
  pattern: ringChart(40, 40, 3),
  settings: patternSettings(5),
  fontBytes: { sans: printFontBytes("sans"), sansBold: printFontBytes("sansBold"), mono: printFontBytes("mono"), monoBold: printFontBytes("monoBold") },
  info: { title: "Harvest Rings" },
  locale: "en-US",
  creationDate: Date.UTC(2026, 0, 1),
  ...changes,
});

/** A worker that answers with the real preparation on this thread, replies copied as a channel would. */
function threadWorker(): PrepareWorker & { terminated: boolean } {
  const worker = {
    onmessage: null as PrepareWorker["onmessage"],
    onmessageerror: null,
    onerror: null,
    terminated: false,
    postMessage(message: PrintPrepareRequest) {
      void answerPrepareRequest(structuredClone(message), (reply) => worker.onmessage?.({ data: structuredClone(reply) } as MessageEvent<PrintPrepareReply>));
    },
    terminate() {
      worker.terminated = true;
    },
  };
  return worker;
}

/** A worker that only records; the test answers for it. */
function scriptedWorker() {
  const worker = { onmessage: null, onmessageerror: null, onerror: null, postMessage: vi.fn(), terminate: vi.fn() } as unknown as PrepareWorker & { postMessage: ReturnType<typeof vi.fn>; terminate: ReturnType<typeof vi.fn> };
  const reply = (data: PrintPrepareReply) => worker.onmessage?.({ data } as MessageEvent<PrintPrepareReply>);
  return { worker, reply };
}

describe("print preparation", () => {
  it("writes a file that qpdf accepts, reads back as text and reports each page, in the worker and on this thread alike", async () => {
    const progress: string[] = [];
    const worker = threadWorker();
    const inWorker = await runPrintPreparation(request(), { createWorker: () => worker, onProgress: (p) => progress.push(`${p.phase} ${p.done}/${p.total}`) });
    const here = await runPrintPreparation(request(), { createWorker: undefined });
    expect(inWorker.bytes).toEqual(here.bytes);
    expect(worker.terminated).toBe(true);
    expect(progress).toEqual(["layout 0/1", ...Array.from({ length: inWorker.pageCount }, (_, i) => `pages ${i + 1}/${inWorker.pageCount}`)]);
    const path = writeChecked("prepared.pdf", inWorker.bytes);
    expect(run("pdfinfo", [path])).toMatch(new RegExp(`Pages: +${inWorker.pageCount}\\n`));
    expect(run("pdftotext", [path, "-"])).toContain("Harvest Rings");
  });

  it("says so in the user's words when every section is off", async () => {
    const off = { cover: false, notes: false, materials: false, chart: false, instructions: false, terms: false };
    await expect(runPrintPreparation(request({ settings: patternSettings(5, { sections: off }) }), { createWorker: threadWorker })).rejects.toEqual(
      new PrintPrepareError("Nothing to print: every section is switched off."),
    );
  });

  it("answers unexpected failures with the general text", async () => {
    const replies: PrintPrepareReply[] = [];
    await answerPrepareRequest({ ...request(), fontBytes: { ...request().fontBytes, sans: new Uint8Array(10) } }, (r) => replies.push(r));
    expect(replies.at(-1)).toEqual({ type: "error", public: true, message: PREPARE_UNEXPECTED });
  });

  it("a signal fired before the call starts no worker", async () => {
    const create = vi.fn(threadWorker);
    await expect(runPrintPreparation(request(), { signal: AbortSignal.abort(), createWorker: create })).rejects.toBeInstanceOf(JobCancelled);
    expect(create).not.toHaveBeenCalled();
  });

  it("a cancel ends the worker at once and a later reply changes nothing", async () => {
    const { worker, reply } = scriptedWorker();
    const controller = new AbortController();
    const onProgress = vi.fn();
    const run = runPrintPreparation(request(), { signal: controller.signal, createWorker: () => worker, onProgress });
    reply({ type: "progress", progress: { phase: "pages", done: 1, total: 9 } });
    controller.abort();
    expect(worker.terminate).toHaveBeenCalledTimes(1);
    reply({ type: "complete", result: { bytes: new Uint8Array([1]), pageCount: 1 } });
    reply({ type: "progress", progress: { phase: "pages", done: 2, total: 9 } });
    await expect(run).rejects.toBeInstanceOf(JobCancelled);
    expect(onProgress).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["a crash with a message", (w: PrepareWorker) => w.onerror?.({ message: "out of memory" } as ErrorEvent), new Error("out of memory")],
    ["a crash without one", (w: PrepareWorker) => w.onerror?.({ message: "" } as ErrorEvent), new Error("The print preparation worker stopped unexpectedly.")],
    ["an unreadable reply", (w: PrepareWorker) => w.onmessageerror?.({} as MessageEvent), new Error("The print preparation worker returned unreadable page data.")],
    ["an error reply", (w: PrepareWorker) => w.onmessage?.({ data: { type: "error", public: true, message: "No." } } as MessageEvent<PrintPrepareReply>), new PrintPrepareError("No.")],
  ])("%s ends the worker and fails the run", async (_name, fail, expected) => {
    const { worker } = scriptedWorker();
    const run = runPrintPreparation(request(), { createWorker: () => worker });
    fail(worker);
    await expect(run).rejects.toEqual(expected);
    expect(worker.terminate).toHaveBeenCalledTimes(1);
  });

  it("a request that cannot be posted fails with the channel's error", async () => {
    const { worker } = scriptedWorker();
    worker.postMessage.mockImplementation(() => {
      throw new DOMException("could not be cloned", "DataCloneError");
    });
    await expect(runPrintPreparation(request(), { createWorker: () => worker })).rejects.toMatchObject({ name: "DataCloneError" });
    expect(worker.terminate).toHaveBeenCalledTimes(1);
  });
});
