import { describe, expect, it } from "vitest";
import { addLayer, enhanceCommand, readLayers } from "../../document";
import {
  answerChartToolMessage,
  createEnhancePlanner,
  ENHANCE_WORKER_CELLS,
  type ChartToolMessage,
  type ChartToolReply,
  type ChartToolWorker,
} from "../../chart-tools";
import { editorHarness } from "../testing/harness";
import { setTool } from "../tools/tools";
import { EnhanceReview } from "./enhance";

const WHITE = 1;
const BLACK = 2;

/**
 * A worker on this thread that takes and gives its buffers over as the
 * real one does, so an array the interface kept after posting it is left
 * detached (empty).
 */
class TransferringWorker implements ChartToolWorker {
  onmessage: ((event: MessageEvent<ChartToolReply>) => void) | null = null;
  onerror: ((event: Event) => void) | null = null;
  postMessage(message: ChartToolMessage, transfer: Transferable[] = []): void {
    const taken = structuredClone(message, { transfer });
    setTimeout(() => {
      const { reply, transfer: back } = answerChartToolMessage(taken);
      this.onmessage?.({ data: structuredClone(reply, { transfer: back }) } as MessageEvent<ChartToolReply>);
    });
  }
  terminate(): void {}
}

type Harness = ReturnType<typeof editorHarness>;

/** White with black specks every 37 cells; big enough for the worker when asked. */
function speckled(cols: number, rows: number): Harness {
  const h = editorHarness({ craft: "tapestry", cols, rows });
  h.doc.execute(
    enhanceCommand(
      Array.from(h.doc.pattern.cells, (from, index) => ({ index, from, to: index % 37 === 5 ? BLACK : WHITE })),
    ),
  );
  return h;
}

/** Specks on the bottom layer (active), under a top layer that covers the first rows with black. */
function speckledUnderCover(cols: number, rows: number): Harness {
  const h = speckled(cols, rows);
  h.doc.execute(addLayer({ backgroundName: "Background" }));
  h.doc.execute(enhanceCommand(Array.from({ length: cols * 2 }, (_, index) => ({ index, from: 0, to: BLACK }))));
  h.doc.setActiveLayer(readLayers(h.doc.pattern)!.layers[0]!.id);
  return h;
}

/** Specks on the top layer (active) over a white bottom layer. */
function speckledOnTop(cols: number, rows: number): Harness {
  const h = editorHarness({ craft: "tapestry", cols, rows });
  h.doc.execute(enhanceCommand(Array.from(h.doc.pattern.cells, (from, index) => ({ index, from, to: WHITE }))));
  h.doc.execute(addLayer({ backgroundName: "Background" }));
  h.doc.execute(
    enhanceCommand(
      Array.from({ length: cols * rows }, (_, index) => ({ index, from: 0, to: index % 37 === 5 ? BLACK : WHITE })),
    ),
  );
  return h;
}

/** The chart as it shows with every planned change written in, made here from the chart and the reply. */
function chartWithPlan(h: Harness, review: EnhanceReview): number[] {
  const reply = review.state.reply!;
  const expected = Array.from(h.doc.pattern.cells);
  reply.indices.forEach((index, n) => (expected[index] = reply.after[n]!));
  return expected;
}

async function planned(review: EnhanceReview): Promise<void> {
  await expect.poll(() => review.state.reply, { timeout: 10_000 }).not.toBeNull();
  expect(review.state.reply!.indices.length).toBeGreaterThan(0);
}

const workerSide = Math.ceil(Math.sqrt(ENHANCE_WORKER_CELLS));

describe("Tidy rows and colors review: the preview the plan brings", () => {
  it.each<[string, (cols: number, rows: number) => Harness, number, boolean]>([
    ["a chart without layers, planned here", speckled, 12, false],
    ["a chart without layers, planned in the worker", speckled, workerSide, true],
    ["the bottom layer under a covering one, planned here", speckledUnderCover, 12, false],
    ["the bottom layer under a covering one, planned in the worker", speckledUnderCover, workerSide, true],
    ["the top layer over another", speckledOnTop, 12, false],
  ])("shows %s as the chart with the plan written in", async (_name, make, side, inWorker) => {
    const h = make(side, side);
    const shownBefore = Array.from(h.doc.pattern.cells);
    const review = new EnhanceReview(
      h.ctl.core,
      createEnhancePlanner({ createWorker: () => new TransferringWorker() }),
    );
    review.start();
    expect(review.state.busy).toBe(inWorker);
    await planned(review);
    expect(Array.from(h.renderer.source!.cells)).toEqual(chartWithPlan(h, review));
    // What a layer above covers shows as it did.
    if (make === speckledUnderCover)
      expect(Array.from(h.renderer.source!.cells.subarray(0, side * 2))).toEqual(shownBefore.slice(0, side * 2));
    review.setView("before");
    expect(Array.from(h.renderer.source!.cells)).toEqual(shownBefore);
    review.setView("after");
    expect(Array.from(h.renderer.source!.cells)).toEqual(chartWithPlan(h, review));
    review.dispose();
  });

  it("previews a review opened again from the chart as it is by then", async () => {
    const h = speckled(12, 12);
    const review = new EnhanceReview(h.ctl.core, createEnhancePlanner());
    review.start();
    await planned(review);
    const reply = review.state.reply;
    review.leaveForTool("draw");
    setTool(h.ctl.core, "fill");
    // A cell the plan leaves alone changes meanwhile; the plan still fits.
    const untouched = Array.from(h.doc.pattern.cells.keys()).find((i) => !reply!.indices.includes(i))!;
    h.doc.execute(enhanceCommand([{ index: untouched, from: WHITE, to: BLACK }]));
    h.toasts.at(-1)!.action!.run();
    expect(review.state.reply).toBe(reply);
    expect(h.renderer.source!.cells[untouched]).toBe(BLACK);
    expect(Array.from(h.renderer.source!.cells)).toEqual(chartWithPlan(h, review));
    review.dispose();
  });
});
