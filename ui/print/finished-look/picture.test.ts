import { describe, expect, it, vi } from "vitest";
import { createPattern, type Pattern } from "../../document";
import { MAX_RGBA_PIXELS } from "../../render";
import { JobCancelled } from "../core/cancel";
import { drawFinishedPicture, type FinishedPictureWorker } from "./client";
import { behindFor, finishedChartOf, finishedLookSize, renderFinishedLook } from "./picture";
import { answerFinishedPictureFile, type FinishedPngEncoder } from "./protocol";

function crochetChart(cols: number, rows: number): Pattern {
  const pattern = createPattern({ craft: "graphghan", cols, rows, title: "Owl" });
  const key = pattern.palette[0].key;
  return { ...pattern, cells: new Uint16Array(cols * rows).fill(key) };
}

describe("finished-look pictures", () => {
  it("keeps a piece of about 5000 × 5000 pixels at 24 a cell under the picture limit", () => {
    const chart = finishedChartOf(crochetChart(208, 208));
    const small = finishedLookSize(chart, {}, 2);
    const size = finishedLookSize(chart);
    // the same piece at 24 pixels a cell would be 12 × the 2-pixel one a side: about 5000
    expect(small.width * 12).toBeGreaterThan(4900);
    expect(size.width * size.height).toBeLessThanOrEqual(MAX_RGBA_PIXELS);
    expect(size.width * size.height).toBeGreaterThan(0.95 * MAX_RGBA_PIXELS);
  });

  it("draws a JPEG asked for with a clear background on white, and a PNG clear", () => {
    expect([behindFor("jpeg", "clear"), behindFor("png", "clear"), behindFor("jpeg", undefined)]).toEqual([
      "white",
      "clear",
      "table",
    ]);
    const chart = finishedChartOf(crochetChart(6, 4));
    const corner = (behind: "white" | "clear") => [
      ...renderFinishedLook(chart, 12, { behind, edge: "plain", drape: false }).image.data.slice(0, 4),
    ];
    expect(corner("white")).toEqual([255, 255, 255, 255]);
    expect(corner("clear")[3]).toBe(0);
  });

  it("ends the picture's worker when cancelled, and refuses a cancelled run before starting one", async () => {
    const chart = finishedChartOf(crochetChart(6, 4));
    const worker: FinishedPictureWorker = {
      onmessage: null,
      onerror: null,
      postMessage: vi.fn(),
      terminate: vi.fn(),
    };
    const stop = new AbortController();
    const run = drawFinishedPicture(
      { chart, cellPx: 12, options: {} },
      { signal: stop.signal, createWorker: () => worker },
    );
    stop.abort();
    await expect(run).rejects.toBeInstanceOf(JobCancelled);
    expect(worker.terminate).toHaveBeenCalledOnce();
    const create = vi.fn(() => worker);
    await expect(
      drawFinishedPicture({ chart, cellPx: 12, options: {} }, { signal: stop.signal, createWorker: create }),
    ).rejects.toBeInstanceOf(JobCancelled);
    expect(create).not.toHaveBeenCalled();
  });

  it("encodes the PNG file where the picture was drawn only when asked, and fails the answer when encoding fails", async () => {
    const chart = finishedChartOf(crochetChart(6, 4));
    const seen: [number, number, number][] = [];
    const encode: FinishedPngEncoder = async ({ width, height, data }) => {
      seen.push([width, height, data.length]);
      return Uint8Array.of(137, 80, 78, 71);
    };
    const plain = await answerFinishedPictureFile({ chart, cellPx: 12, options: {} }, encode);
    expect(plain.ok && plain.png).toBeUndefined();
    expect(seen).toEqual([]);
    const asked = await answerFinishedPictureFile({ chart, cellPx: 12, options: {}, png: true }, encode);
    if (!asked.ok) throw new Error(asked.message);
    expect([...(asked.png ?? [])]).toEqual([137, 80, 78, 71]);
    expect(seen).toEqual([[asked.width, asked.height, asked.width * asked.height * 4]]);
    const failing = await answerFinishedPictureFile({ chart, cellPx: 12, options: {}, png: true }, () =>
      Promise.reject(new Error("no room")),
    );
    expect(failing).toEqual({ ok: false, message: "no room" });
  });
});
