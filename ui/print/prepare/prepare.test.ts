import { describe, expect, it, vi } from "vitest";
import { JobCancelled } from "../core/cancel";
import { chartOf } from "../../instructions/testing/fixtures";
import { patternSettings, ringChart, writtenRows } from "../testing/pattern-document";
import { printFontBytes } from "../testing/print-font-files";
import { writeChecked } from "../testing/pdf-file";
import { run } from "../testing/tools";
import { instructionsForPrint } from "../pages/written/for-print";
import { writtenPackageReason } from "../pages/written/export-choice";
import { runPrintPdf, runPrintRows, startBuyerCopies, type PrepareWorker } from "./client";
import { scriptedWorker } from "./testing/workers";
import {
  answerPrepareMessage,
  PREPARE_UNEXPECTED,
  PrintPrepareError,
  type PrepareMessage,
  type PrepareReply,
  type PrintPdfRequest,
} from "./protocol";

const request = (changes: Partial<PrintPdfRequest> = {}): PrintPdfRequest => ({
  pattern: ringChart(40, 40, 3),
  settings: patternSettings(5),
  fontBytes: {
    sans: printFontBytes("sans"),
    sansBold: printFontBytes("sansBold"),
    mono: printFontBytes("mono"),
    monoBold: printFontBytes("monoBold"),
  },
  info: { title: "Harvest Rings" },
  locale: "en-US",
  choice: { lang: "en" },
  creationDate: Date.UTC(2026, 0, 1),
  ...changes,
});

/** A worker that answers with the real preparation on this thread, messages and replies copied (and moved) as a channel would. */
function threadWorker(): PrepareWorker & { terminated: boolean; jobs: string[]; moved: Transferable[] } {
  const batch = {};
  const worker = {
    onmessage: null as PrepareWorker["onmessage"],
    onmessageerror: null,
    onerror: null,
    terminated: false,
    jobs: [] as string[],
    moved: [] as Transferable[],
    postMessage(message: PrepareMessage, transfer: Transferable[]) {
      worker.jobs.push(message.job);
      worker.moved.push(...transfer);
      void answerPrepareMessage(
        structuredClone(message, { transfer }),
        (reply) => worker.onmessage?.({ data: structuredClone(reply) } as MessageEvent<PrepareReply<unknown>>),
        batch,
      );
    },
    terminate() {
      worker.terminated = true;
    },
  };
  return worker;
}

describe("print preparation", () => {
  it("writes a file that qpdf accepts, reads back as text and reports each page, in the worker and on this thread alike", async () => {
    const progress: string[] = [];
    const worker = threadWorker();
    const inWorker = await runPrintPdf(request(), {
      createWorker: () => worker,
      onProgress: (p) => progress.push(`${p.phase} ${p.done}/${p.total}`),
    });
    const here = await runPrintPdf(request(), { createWorker: undefined });
    expect(inWorker.bytes).toEqual(here.bytes);
    expect(worker.terminated).toBe(true);
    expect(progress).toEqual([
      "layout 0/1",
      ...Array.from({ length: inWorker.pageCount }, (_, i) => `pages ${i + 1}/${inWorker.pageCount}`),
    ]);
    const path = writeChecked("prepared.pdf", inWorker.bytes);
    expect(run("pdfinfo", [path])).toMatch(new RegExp(`Pages: +${inWorker.pageCount}\\n`));
    expect(run("pdftotext", [path, "-"])).toContain("Harvest Rings");
  });

  it("says so in the user's words when every section is off", async () => {
    const off = { cover: false, notes: false, materials: false, chart: false, instructions: false, terms: false };
    await expect(
      runPrintPdf(request({ settings: patternSettings(5, { sections: off }) }), { createWorker: threadWorker }),
    ).rejects.toEqual(new PrintPrepareError("Nothing to print: every section is switched off."));
  });

  it("answers unexpected failures with the general text", async () => {
    const replies: PrepareReply<unknown>[] = [];
    await answerPrepareMessage(
      { job: "pdf", request: { ...request(), fontBytes: { ...request().fontBytes, sans: new Uint8Array(10) } } },
      (r) => replies.push(r),
    );
    expect(replies.at(-1)).toEqual({ type: "error", public: true, message: PREPARE_UNEXPECTED });
  });

  it("a signal fired before the call starts no worker", async () => {
    const create = vi.fn(threadWorker);
    await expect(runPrintPdf(request(), { signal: AbortSignal.abort(), createWorker: create })).rejects.toBeInstanceOf(
      JobCancelled,
    );
    expect(create).not.toHaveBeenCalled();
  });

  it("a cancel ends the worker at once and a later reply changes nothing", async () => {
    const { worker, reply } = scriptedWorker();
    const controller = new AbortController();
    const onProgress = vi.fn();
    const run = runPrintPdf(request(), { signal: controller.signal, createWorker: () => worker, onProgress });
    reply({ type: "progress", progress: { phase: "pages", done: 1, total: 9 } });
    controller.abort();
    expect(worker.terminate).toHaveBeenCalledTimes(1);
    reply({ type: "complete", result: { bytes: new Uint8Array([1]), pageCount: 1 } });
    reply({ type: "progress", progress: { phase: "pages", done: 2, total: 9 } });
    await expect(run).rejects.toBeInstanceOf(JobCancelled);
    expect(onProgress).toHaveBeenCalledTimes(1);
  });

  it.each([
    [
      "a crash with a message",
      (w: PrepareWorker) => w.onerror?.({ message: "out of memory" } as ErrorEvent),
      new Error("out of memory"),
    ],
    [
      "a crash without one",
      (w: PrepareWorker) => w.onerror?.({ message: "" } as ErrorEvent),
      new Error("The print preparation worker stopped unexpectedly."),
    ],
    [
      "an unreadable reply",
      (w: PrepareWorker) => w.onmessageerror?.({} as MessageEvent),
      new Error("The print preparation worker returned unreadable page data."),
    ],
    [
      "an error reply",
      (w: PrepareWorker) =>
        w.onmessage?.({ data: { type: "error", public: true, message: "No." } } as MessageEvent<PrepareReply<unknown>>),
      new PrintPrepareError("No."),
    ],
  ])("%s ends the worker and fails the run", async (_name, fail, expected) => {
    const { worker } = scriptedWorker();
    const run = runPrintPdf(request(), { createWorker: () => worker });
    fail(worker);
    await expect(run).rejects.toEqual(expected);
    expect(worker.terminate).toHaveBeenCalledTimes(1);
  });

  it("a request that cannot be posted fails with the channel's error", async () => {
    const { worker } = scriptedWorker();
    worker.postMessage.mockImplementation(() => {
      throw new DOMException("could not be cloned", "DataCloneError");
    });
    await expect(runPrintPdf(request(), { createWorker: () => worker })).rejects.toMatchObject({
      name: "DataCloneError",
    });
    expect(worker.terminate).toHaveBeenCalledTimes(1);
  });
});

describe("the instruction rows for the print dialog", () => {
  it.each([
    [
      "written rows with pieces",
      chartOf("graphghan", "11011 11011 11111", { marks: "00100 00100 00000" }),
      "included",
      null,
    ],
    [
      "a chart of empty cells",
      chartOf("graphghan", "00 00"),
      "unavailable",
      "print.exportChoice.instructionsUnavailable",
    ],
    [
      "a no-stitch hole inside a C2C diagonal",
      chartOf("c2c", "111 101 111", { marks: "000 010 000" }),
      "refused",
      "print.exportChoice.missingC2cShapingMethod",
    ],
    [
      "shaped rows worked side to side",
      chartOf("graphghan", "011 111", { marks: "100 000", settings: { workDirection: "sideToSide" } }),
      "refused",
      "print.exportChoice.instructionsUnavailable",
    ],
  ] as const)(
    "%s come back from the worker as this thread writes them, with the same reason",
    async (_, pattern, state, reason) => {
      const worker = threadWorker();
      const written = await runPrintRows({ pattern }, { createWorker: () => worker });
      expect(worker.jobs).toEqual(["rows"]);
      expect(worker.terminated).toBe(true);
      expect(written).toEqual(instructionsForPrint(pattern, { section: true }));
      expect([written.state, writtenPackageReason(pattern, written)]).toEqual([state, reason]);
    },
  );

  it("move a copy of the chart's cells into the worker, and the chart keeps its own", async () => {
    const pattern = chartOf("graphghan", "12 21");
    const cells = [...pattern.cells];
    const worker = threadWorker();
    await runPrintRows({ pattern }, { createWorker: () => worker });
    expect(worker.moved).toHaveLength(1);
    expect(worker.moved[0]).not.toBe(pattern.cells.buffer);
    expect((worker.moved[0] as ArrayBuffer).byteLength).toBe(0);
    expect([...pattern.cells]).toEqual(cells);
  });

  it("without workers are written here after one turn, and a cancel in that turn writes none", async () => {
    const pattern = chartOf("graphghan", "12 21");
    const controller = new AbortController();
    const cancelled = runPrintRows({ pattern }, { signal: controller.signal, createWorker: undefined });
    controller.abort();
    await expect(cancelled).rejects.toBeInstanceOf(JobCancelled);
    await expect(runPrintRows({ pattern }, { createWorker: undefined })).resolves.toMatchObject({
      state: "included",
      rows: [{ number: 1 }, { number: 2 }],
    });
  });

  it.each([
    [true, true],
    [false, false],
  ])("making essentials asked for (%s) reach the file's materials pages", async (essentials, spelledOut) => {
    const result = await runPrintPdf(request({ includeMakingEssentials: essentials }), {
      createWorker: threadWorker,
    });
    const text = run("pdftotext", [writeChecked("essentials.pdf", result.bytes), "-"]).replace(/\s+/g, " ");
    expect(text.includes("Amount unavailable — measure the material used in a swatch.")).toBe(spelledOut);
  });

  it("the rows the dialog has are the rows the file prints", async () => {
    const given = writtenRows(3);
    const result = await runPrintPdf(
      request({
        written: {
          ...given,
          text: given.text.replace("Start with a chain of 41.", "Start with the rows the dialog has."),
        },
      }),
      { createWorker: threadWorker },
    );
    const text = run("pdftotext", [writeChecked("given-rows.pdf", result.bytes), "-"]);
    expect(text).toContain("Start with the rows the dialog has.");
  });
});

describe("a batch of buyer copies", () => {
  const mark = (name: string, copyId: string) => ({
    name,
    order: "7",
    copyId,
    madeOn: "2026-03-01",
    title: "Harvest Rings",
    placement: "bottom" as const,
  });

  it("prepares the pages once in one worker and makes each copy there, as this thread makes it", async () => {
    const worker = threadWorker();
    let started = 0;
    const batch = startBuyerCopies(request(), {
      createWorker: () => {
        started++;
        return worker;
      },
    });
    const here = startBuyerCopies(request(), { createWorker: undefined });
    const text = (bytes: Uint8Array) => run("pdftotext", [writeChecked("buyer-copy-worker.pdf", bytes), "-"]);
    for (const [name, id] of [
      ["Ann Reader", "f773d32b"],
      ["Łucja", "0a1b2c3d"],
    ] as const) {
      const [there, local] = [await batch.pdf(mark(name, id)), await here.pdf(mark(name, id))];
      // The creation dates are the times each was asked for; the pages are the same.
      expect(text(there)).toBe(text(local));
    }
    expect(started).toBe(1);
    expect(worker.jobs).toEqual(["copy", "copy"]);
    batch.close();
    expect(worker.terminated).toBe(true);
    await expect(batch.pdf(mark("Late", "ffffffff"))).rejects.toThrow();
  });

  it("rejects the copy being made when the batch closes, and reports the worker's words", async () => {
    const { worker, reply } = scriptedWorker();
    const batch = startBuyerCopies(request(), { createWorker: () => worker });
    const waiting = batch.pdf(mark("Ann", "f773d32b"));
    batch.close();
    await expect(waiting).rejects.toBeInstanceOf(JobCancelled);
    const again = startBuyerCopies(request(), { createWorker: () => worker });
    const failing = again.pdf(mark("Ann", "f773d32b"));
    reply({ type: "error", public: true, message: PREPARE_UNEXPECTED });
    await expect(failing).rejects.toEqual(new PrintPrepareError(PREPARE_UNEXPECTED));
  });
});
