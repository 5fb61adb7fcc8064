import { describe, expect, it, vi } from "vitest";
import { createPattern, type Pattern } from "../../document";
import type { PrintDocument } from "../pages/document";
import type { PrintSections } from "../settings/print-settings";
import { decoratedJacket, draw, editPiece, noteJacket } from "../testing/graded-garment";
import { patternSettings } from "../testing/pattern-document";
import { printFontBytes } from "../testing/print-font-files";
import { editRecord, pieceIdOf, savedGarment } from "../testing/saved-garment";
import { buildGarmentScene, findGarmentEngine, piecePicture, pieceRecordOf, pieceSetOf } from "../../garments";
import { coverPictureSize, garmentSceneAspect } from "../../video/garment";
import { translatePrintEnglish } from "../wording/default-wording";
import { runPrintPreparation, type PrepareWorker } from "./client";
import { scriptedWorker } from "./testing/workers";
import { ownDesignSizes } from "../sizes/own-design";
import { blanketChart } from "../testing/own-design-chart";
import {
  PREPARE_CANCELLED,
  PREPARE_UNEXPECTED,
  PrintPrepareError,
  WORKER_STOPPED,
  WORKSHEET_SIZES_UNAVAILABLE,
} from "./errors";
import {
  garmentCoverPicture,
  precheckGradingBudget,
  preparePrint,
  type PrintPrepareProgress,
  type PrintPrepareRequest,
  type SentSizeSet,
} from "./garments";
import { answerPrepareMessage, type PrepareMessage, type PrepareReply } from "./protocol";
import { LEDE_NOT_TRANSFERABLE, packPrintResult } from "./transfer";

const ALL: PrintSections = { cover: true, notes: true, materials: true, chart: true, instructions: true, terms: true };
const TOO_LARGE = translatePrintEnglish("print.prepare.tooLarge");
const fontBytes = {
  sans: printFontBytes("sans"),
  sansBold: printFontBytes("sansBold"),
  mono: printFontBytes("mono"),
  monoBold: printFontBytes("monoBold"),
};

const request = (
  pieces: readonly (Pattern | null)[],
  changes: Partial<PrintPrepareRequest> = {},
): PrintPrepareRequest => ({
  pieces,
  pieceNames: pieces.map((chart) => chart?.meta.title ?? ""),
  title: "Varsity jacket",
  settings: patternSettings(4, { sections: ALL }),
  fontBytes,
  strings: {},
  locale: "en-US",
  choice: { lang: "en" },
  inputOptions: {},
  coverPicture: null,
  renderGarmentCover: false,
  includeCurrentMakingNotes: false,
  yarnLookup: { facts: [], lots: [] },
  ...changes,
});

const phases = (list: readonly PrintPrepareProgress[]) =>
  list.map(({ phase, done, total, size }) => `${phase} ${done}/${total}${size ? ` ${size}` : ""}`);

/** A worker that runs the real preparation here, messages and replies copied as the channel copies them. */
function threadWorker(): PrepareWorker & { terminated: boolean } {
  const worker = {
    onmessage: null as PrepareWorker["onmessage"],
    onmessageerror: null,
    onerror: null,
    terminated: false,
    postMessage(message: PrepareMessage) {
      void answerPrepareMessage(structuredClone(message), (reply) => {
        if (!worker.terminated)
          worker.onmessage?.({ data: structuredClone(reply) } as MessageEvent<PrepareReply<unknown>>);
      });
    },
    terminate() {
      worker.terminated = true;
    },
  };
  return worker;
}

/** What must come out the same in a worker and on this thread: each document's pages and its materials lede. */
const shape = (docs: readonly PrintDocument[]) => docs.map((doc) => [doc.info.title, doc.pages.map((p) => p.kind)]);
const lede = (docs: readonly PrintDocument[]) => docs[0].wording.materialsLede("yarn", "worsted", 3);

const big = (cols: number, rows: number) => createPattern({ craft: "graphghan", cols, rows });
const cancelled = { name: "AbortError", message: PREPARE_CANCELLED };

/** A chart's own size set as the dialog sends it, without the chart it belongs to. */
function sentSizes(chart: Pattern): SentSizeSet {
  const sizes = ownDesignSizes(chart, []);
  if (!sizes.available) return sizes;
  const { source: _, ...sent } = sizes;
  return sent;
}
const WORKSHEET = { version: 1, table: { id: "sheet", sizes: [] }, currentSize: "", backgrounds: {} } as const;

describe("the garment preparation's client", () => {
  it("checks the signal and the grading budget before any worker exists", async () => {
    const createWorker = vi.fn(() => scriptedWorker().worker);
    const fired = AbortSignal.abort();
    await expect(runPrintPreparation(request([big(2, 2)]), { signal: fired, createWorker })).rejects.toMatchObject(
      cancelled,
    );
    // 1,000,000 cells and one more, in readable pieces; a null piece counts nothing.
    const pieces = [null, big(1000, 1000), big(1, 1)];
    await expect(runPrintPreparation(request(pieces, { requestedSizes: ["S"] }), { createWorker })).rejects.toEqual(
      new PrintPrepareError(TOO_LARGE),
    );
    expect(createWorker).not.toHaveBeenCalled();
    expect(() => precheckGradingBudget({ pieces: [null, big(1000, 1000)], requestedSizes: ["S"] })).not.toThrow();
    expect(() => precheckGradingBudget({ pieces, requestedSizes: undefined })).not.toThrow();
    // Without sizes the same pieces go to the worker.
    const { worker } = scriptedWorker();
    void runPrintPreparation(request(pieces), { createWorker: () => worker }).catch(() => undefined);
    expect(worker.postMessage).toHaveBeenCalledTimes(1);
  });

  it.each([
    // The source's 999,000 cells pass the garment check; with a size laid out from them they do not.
    ["a chart's own sizes", [big(999, 1000)], { blank: sentSizes(blanketChart()) }, ["crib-120x120"]],
    ["a worksheet's layers", [null, big(1001, 1000)], { worksheet: WORKSHEET }, undefined],
  ] as const)("refuses %s over the budget before any worker exists", async (_, pieces, charts, requestedSizes) => {
    const createWorker = vi.fn(() => scriptedWorker().worker);
    const asked = request(pieces, { charts, ...(requestedSizes ? { requestedSizes } : {}) });
    expect(() => precheckGradingBudget(asked)).not.toThrow();
    await expect(runPrintPreparation(asked, { createWorker })).rejects.toEqual(new PrintPrepareError(TOO_LARGE));
    expect(createWorker).not.toHaveBeenCalled();
  });

  it("ends the worker at once on a cancel and ignores a reply already on its way", async () => {
    const { worker, reply } = scriptedWorker();
    const controller = new AbortController();
    const progress: PrintPrepareProgress[] = [];
    const running = runPrintPreparation(request([big(2, 2)]), {
      signal: controller.signal,
      createWorker: () => worker,
      onProgress: (p) => progress.push(p),
    });
    reply({ type: "progress", progress: { phase: "checking", done: 0, total: 1 } });
    controller.abort();
    expect(worker.terminate).toHaveBeenCalledTimes(1);
    reply({ type: "complete", result: { documents: [] } });
    reply({ type: "progress", progress: { phase: "layout", done: 1, total: 1 } });
    await expect(running).rejects.toMatchObject(cancelled);
    expect(phases(progress)).toEqual(["checking 0/1"]);
  });

  it.each([
    ["a crash without a message", (w: PrepareWorker) => w.onerror?.({ message: "" } as ErrorEvent), WORKER_STOPPED],
    ["a crash with one", (w: PrepareWorker) => w.onerror?.({ message: "boom" } as ErrorEvent), "boom"],
    [
      "an unreadable reply",
      (w: PrepareWorker) => w.onmessageerror?.({} as MessageEvent),
      "The print preparation worker returned unreadable page data.",
    ],
  ])("fails on %s with a plain error and ends the worker", async (_, event, message) => {
    const { worker } = scriptedWorker();
    const running = runPrintPreparation(request([big(2, 2)]), { createWorker: () => worker });
    event(worker);
    await expect(running).rejects.toEqual(new Error(message));
    expect(worker.terminate).toHaveBeenCalledTimes(1);
  });

  it("passes the worker's words on as they are, and a failed start or post as it came", async () => {
    const { worker, reply } = scriptedWorker();
    const running = runPrintPreparation(request([big(2, 2)]), { createWorker: () => worker });
    reply({ type: "error", public: true, message: TOO_LARGE });
    await expect(running).rejects.toEqual(new PrintPrepareError(TOO_LARGE));
    const refused = new Error("no workers here");
    await expect(
      runPrintPreparation(request([big(2, 2)]), {
        createWorker: () => {
          throw refused;
        },
      }),
    ).rejects.toBe(refused);
    const { worker: closed } = scriptedWorker();
    closed.postMessage.mockImplementation(() => {
      throw new DOMException("could not be cloned", "DataCloneError");
    });
    await expect(runPrintPreparation(request([big(2, 2)]), { createWorker: () => closed })).rejects.toMatchObject({
      name: "DataCloneError",
    });
    expect(closed.terminate).toHaveBeenCalledTimes(1);
  });

  it("answers a failure it did not expect with the general text, and refuses a lede it cannot rebuild", async () => {
    const replies: PrepareReply<unknown>[] = [];
    const broken = request([noteJacket()[0]], { fontBytes: { ...fontBytes, sans: new Uint8Array(10) } });
    await answerPrepareMessage({ job: "garments", request: broken }, (reply) => replies.push(reply));
    expect(replies.at(-1)).toEqual({ type: "error", public: true, message: PREPARE_UNEXPECTED });

    const prepared = await preparePrint(
      request(noteJacket(), {
        settings: patternSettings(4, {
          sections: { ...ALL, chart: false, instructions: false, notes: false, terms: false },
        }),
      }),
    );
    const [first] = prepared.documents;
    const odd = { ...first, wording: { ...first.wording, materialsLede: () => "Yarn of your choice." } };
    expect(() => packPrintResult({ ...prepared, documents: [odd] }, broken)).toThrow(LEDE_NOT_TRANSFERABLE);
  });

  it("gives the same documents and phases in a worker and on this thread, where a cancel acts at the next yield", async () => {
    const sections = { ...ALL, chart: false, instructions: false, terms: false };
    const asked = request(noteJacket(), { settings: patternSettings(4, { sections }) });
    const seen: PrintPrepareProgress[][] = [[], []];
    const worker = threadWorker();
    const there = await runPrintPreparation(asked, { createWorker: () => worker, onProgress: (p) => seen[0].push(p) });
    const here = await runPrintPreparation(asked, { createWorker: undefined, onProgress: (p) => seen[1].push(p) });
    expect(worker.terminated).toBe(true);
    expect(phases(seen[0])).toEqual(["checking 0/1", "layout 1/1"]);
    expect(seen[1]).toEqual(seen[0]);
    expect(shape(there.documents)).toEqual(shape(here.documents));
    expect(lede(there.documents)).toBe(lede(here.documents));

    const controller = new AbortController();
    const running = runPrintPreparation(asked, {
      createWorker: undefined,
      signal: controller.signal,
      onProgress: () => controller.abort(),
    });
    await expect(running).rejects.toMatchObject(cancelled);
  });
});

describe("preparing one chart in several sizes", () => {
  const blanket = blanketChart();
  const asked = request([blanket], {
    title: "Crib blanket",
    charts: { blank: sentSizes(blanket) },
    requestedSizes: ["crib-140x140", "crib-120x120", "crib-130x130"],
  });

  it("makes the asked sizes of the chart's own set in its order, the same in a worker as on this thread", async () => {
    const seen: PrintPrepareProgress[][] = [[], []];
    const there = await runPrintPreparation(asked, {
      createWorker: threadWorker,
      onProgress: (p) => seen[0].push(p),
    });
    const here = await preparePrint(asked, { onProgress: (p) => seen[1].push(p) });
    // In the set's order, whatever the order asked in.
    expect(phases(seen[0])).toEqual([
      "checking 0/3",
      "drafting 1/3 Crib / baby — small · 120 sts × 120 rows",
      "drafting 2/3 Crib / baby — medium · 130 sts × 130 rows",
      "drafting 3/3 Crib / baby — large · 140 sts × 140 rows",
      "layout 3/3",
    ]);
    expect(seen[1]).toEqual(seen[0]);
    const order = ["crib-120x120", "crib-130x130", "crib-140x140"];
    expect(here).toMatchObject({
      chartGrid: { cols: 120, rows: 120 },
      multisize: { sizes: order, excluded: [] },
      writtenAvailable: true,
      currentEssentialsAvailable: false,
      capability: { available: true, sizes: order, currentSize: "crib-130x130" },
    });
    expect(here.documents.length).toBeGreaterThan(0);
    expect(shape(there.documents)).toEqual(shape(here.documents));
    expect(lede(there.documents)).toBe(lede(here.documents));
  });

  it("makes nothing of a chart without a size set, and counts no sizes", async () => {
    const progress: PrintPrepareProgress[] = [];
    const none = await preparePrint(request([blanket], { charts: {}, requestedSizes: ["crib-120x120"] }), {
      onProgress: (p) => progress.push(p),
    });
    expect(none).toEqual({
      documents: [],
      multisize: { sizes: [], excluded: [] },
      writtenAvailable: true,
      currentEssentialsAvailable: false,
      capability: { available: true, sizes: [] },
    });
    expect(phases(progress)).toEqual(["checking 0/1", "layout 0/0"]);
  });

  it("refuses a worksheet's sizes, whose pages are not built, in those words", async () => {
    await expect(preparePrint(request([blanket], { charts: { worksheet: WORKSHEET } }))).rejects.toEqual(
      new PrintPrepareError(WORKSHEET_SIZES_UNAVAILABLE),
    );
  });
});

describe("preparing a garment's documents", () => {
  it.each([
    ["by its name", ["Back", "Front"], "The garment piece “Front” could not be read."],
    ["by its place without names", ["", ""], "The garment piece “piece 2” could not be read."],
  ])("names an unreadable piece %s before anything else", async (_, pieceNames, message) => {
    const [back] = noteJacket();
    await expect(preparePrint(request([back, null], { pieceNames, pieceIds: ["nothing"] }))).rejects.toEqual(
      new PrintPrepareError(message),
    );
  });

  it("refuses an empty garment, a bad quantity and a piece that is not there, each in its words", async () => {
    await expect(preparePrint(request([]))).rejects.toEqual(
      new PrintPrepareError("This garment has no readable pieces."),
    );
    const charts = noteJacket();
    const badQty = [charts[0], { ...charts[1], extensions: { ...charts[1].extensions } }];
    editRecord(badQty[1], { qty: -2 });
    await expect(preparePrint(request(badQty, { pieceNames: ["", ""] }))).rejects.toEqual(
      new PrintPrepareError(`The garment piece “${charts[1].meta.title}” has an invalid quantity (-2).`),
    );
    await expect(preparePrint(request(charts, { pieceIds: ["hood", "tail"] }))).rejects.toEqual(
      new PrintPrepareError("The selected garment piece “hood, tail” is unavailable."),
    );
  });

  it("completes without documents when no asked size can be made, listing why, and counts its drafting", async () => {
    const wide = editPiece(noteJacket(), "back", (back) => draw(back, ["#".repeat(80)], 2, 60));
    const progress: PrintPrepareProgress[] = [];
    const result = await preparePrint(request(wide, { requestedSizes: ["S", "XS"] }), {
      onProgress: (p) => progress.push(p),
    });
    expect(result.documents).toEqual([]);
    expect(result.multisize?.sizes).toEqual([]);
    expect(result.multisize?.excluded.map(({ code, size }) => `${code} ${size}`)).toEqual([
      "artworkTooLarge XS",
      "artworkTooLarge S",
    ]);
    expect(result).toMatchObject({ writtenAvailable: true, currentEssentialsAvailable: true });
    expect(result.capability).toMatchObject({ available: true, currentSize: "M", garmentId: "varsity-jacket-mens" });
    expect(phases(progress)).toEqual(["checking 0/2", "drafting 1/2 XS", "drafting 2/2 S"]);
  });

  it("reports layout as the sizes made of those asked for", async () => {
    const progress: PrintPrepareProgress[] = [];
    const wide = editPiece(decoratedJacket(), "back", (back) => draw(back, ["#".repeat(80)], 2, 60));
    const sections = { ...ALL, chart: false, terms: false };
    const result = await preparePrint(
      request(wide, { requestedSizes: ["S", "M", "L"], settings: patternSettings(4, { sections }) }),
      { onProgress: (p) => progress.push(p) },
    );
    expect(phases(progress).slice(-1)).toEqual(["layout 2/3"]);
    expect(result.multisize?.sizes).toEqual(["M", "L"]);
    expect(result.documents.length).toBeGreaterThan(0);
  });

  it("stops the written packages of a craft without written rows, but prints custom sections without them", async () => {
    const stitched = noteJacket().map((chart) => ({ ...chart, craft: "crossStitch" as const }));
    const both = await preparePrint(
      request(stitched, {
        settings: patternSettings(4, { sections: ALL }),
        inputOptions: { includeMakingEssentials: true },
      }),
    );
    expect(both).toMatchObject({ writtenAvailable: false, documents: [], multisize: null });
    const custom = { ...ALL, cover: false, terms: false };
    const printed = await preparePrint(request(stitched, { settings: patternSettings(4, { sections: custom }) }));
    expect(printed.writtenAvailable).toBe(false);
    expect(printed.documents.length).toBeGreaterThan(0);
    expect(printed.documents.every((doc) => doc.pages.every((page) => page.kind !== "instructions"))).toBe(true);
  });

  it("paints a jacket's front and back stacked into a portrait 1,400 pixels high, and a garment without a back as its front", () => {
    const jacket = garmentCoverPicture(savedGarment("varsity-jacket-mens", { size: "M" }))!;
    // The jacket's front alone is wider than tall; with the back beside or under it the nearer-square is upright.
    expect(jacket.height).toBe(1400);
    expect(jacket.width).toBeLessThan(1400);
    expect(jacket.data.some((v) => v > 0)).toBe(true);
    const loop = savedGarment("infinity", { size: findGarmentEngine("infinity")!.sizes[0] });
    const set = pieceSetOf(pieceRecordOf(loop[0])!);
    const scene = buildGarmentScene(set, new Map(loop.map((chart) => [pieceIdOf(chart), piecePicture(chart)!])))!.scene;
    expect(scene.placements.back).toEqual([]);
    expect(garmentCoverPicture(loop)).toMatchObject(coverPictureSize(garmentSceneAspect(scene, "front")));
  });

  it("gives no cover picture for charts that are not a garment", () => {
    expect(garmentCoverPicture([big(4, 4)])).toBeNull();
  });
});
