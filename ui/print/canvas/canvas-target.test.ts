import { describe, expect, it } from "vitest";
import type { AnyContext2d, CanvasFactory } from "../../render";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { prepareChartPreview, PrintCanvasTarget } from "./canvas-target";

const fonts = loadTestPrintFonts();
const red = { r: 255, g: 0, b: 0 };

interface Call {
  readonly name: string;
  readonly args: unknown[];
  /** The context's state when the call was made. */
  readonly state: Record<string, unknown>;
}

/** A 2D context that records its calls and the state each was made in. */
function recordingContext(): { ctx: AnyContext2d; calls: Call[] } {
  const calls: Call[] = [];
  const state: Record<string, unknown> = {
    globalAlpha: 1,
    imageSmoothingEnabled: true,
    lineWidth: 1,
    fillStyle: "",
    strokeStyle: "",
  };
  const ctx = new Proxy(state, {
    get(target, prop: string) {
      if (prop in target) return target[prop];
      return (...args: unknown[]) => {
        calls.push({ name: prop, args, state: { ...target } });
        if (prop === "createImageData")
          return { data: new Uint8ClampedArray((args[0] as number) * (args[1] as number) * 4) };
        return undefined;
      };
    },
    set(target, prop: string, value) {
      target[prop] = value;
      return true;
    },
  });
  return { ctx: ctx as unknown as AnyContext2d, calls };
}

function countingFactory(): CanvasFactory & { made: number; contexts: ReturnType<typeof recordingContext>[] } {
  const factory = {
    made: 0,
    contexts: [] as ReturnType<typeof recordingContext>[],
    create(width: number, height: number) {
      factory.made++;
      const made = recordingContext();
      factory.contexts.push(made);
      return { width, height, getContext: () => made.ctx } as unknown as OffscreenCanvas;
    },
  };
  return factory;
}

function setUp() {
  const { ctx, calls } = recordingContext();
  const factory = countingFactory();
  const target = new PrintCanvasTarget(ctx, fonts, { scale: 2, canvasFactory: factory });
  calls.length = 0;
  const named = (name: string) => calls.filter((c) => c.name === name);
  return { target, calls, named, factory };
}

describe("PrintCanvasTarget", () => {
  it("sets one point to scale pixels", () => {
    const { ctx, calls } = recordingContext();
    new PrintCanvasTarget(ctx, fonts, { scale: 3 });
    expect(calls[0]).toMatchObject({ name: "setTransform", args: [3, 0, 0, 3, 0, 0] });
  });

  it.each<[string, (t: PrintCanvasTarget) => void]>([
    ["a rectangle of width 0", (t) => t.fillRect(0, 0, 0, 5, red)],
    ["a polygon of two points", (t) => t.polygon([0, 0, 10, 10], red)],
    ["empty text", (t) => t.text("", 0, 0, "sans", 10, red)],
    ["a symbol of size 0", (t) => t.symbol(0, 0, 0, 0, red)],
    ["a picture at alpha 0", (t) => t.image(0, 0, 10, 10, 1, 1, new Uint8Array(4), 0)],
    ["a picture short of bytes", (t) => t.image(0, 0, 10, 10, 2, 1, new Uint8Array(7))],
    ["cells of 0 columns", (t) => t.cellsImage(0, 0, 10, 10, 0, 1, new Uint8Array(3))],
    ["cells short of bytes", (t) => t.cellsImage(0, 0, 10, 10, 2, 2, new Uint8Array(11))],
  ])("draws nothing for %s", (_, draw) => {
    const { target, calls, factory } = setUp();
    draw(target);
    expect(calls).toEqual([]);
    expect(factory.made).toBe(0);
  });

  it("blends with an alpha below 1 for that one operation, then restores the context's alpha", () => {
    const { target, named } = setUp();
    target.fillRect(1, 2, 3, 4, red, 0.25);
    target.fillRect(1, 2, 3, 4, { r: 300, g: -4, b: 10.4 });
    const [blended, solid] = named("fillRect");
    expect(blended.state).toMatchObject({ globalAlpha: 0.25, fillStyle: "rgb(255, 0, 0)" });
    // channels outside 0..255 are clamped and rounded
    expect(solid.state).toMatchObject({ globalAlpha: 1, fillStyle: "rgb(255, 0, 10)" });
  });

  it("draws lines at least 0.6 device pixels wide, dashed only when asked", () => {
    const { target, named } = setUp();
    target.line(0, 0, 10, 0, red, 0.1, [2, 1]);
    target.line(0, 0, 10, 0, red, 2);
    const [thin, wide] = named("stroke");
    expect(thin.state.lineWidth).toBe(0.3);
    expect(wide.state.lineWidth).toBe(2);
    expect(named("setLineDash").map((c) => c.args[0])).toEqual([[2, 1], []]);
  });

  it("sets text from glyph outlines, advancing by each glyph's width, nonzero filled", () => {
    const { target, named } = setUp();
    target.text("Hi", 10, 20, "sans", 12, red);
    const unit = 12 / fonts.sans.metrics.unitsPerEm;
    const moves = named("translate").map((c) => c.args);
    expect(moves[0]).toEqual([10, 20]);
    expect(moves[1][0]).toBeCloseTo(10 + fonts.sans.advance(fonts.sans.glyphId(72)) * unit, 9);
    expect(named("scale")[0].args).toEqual([unit, -unit]);
    expect(named("fill").map((c) => c.args.at(-1))).toEqual(["nonzero", "nonzero"]);
  });

  it("fills a symbol even-odd, scaled from its 100-unit box into the square", () => {
    const { target, named } = setUp();
    target.symbol(1, 5, 6, 20, red);
    expect(named("translate")[0].args).toEqual([5, 6]);
    expect(named("scale")[0].args).toEqual([0.2, 0.2]);
    expect(named("fill")[0].args.at(-1)).toBe("evenodd");
  });

  it("turns a byte array into a picture once, and draws cells without smoothing, restoring it after", () => {
    const { target, named, factory } = setUp();
    const cells = new Uint8Array([255, 0, 0, 0, 0, 255]);
    target.cellsImage(0, 0, 20, 10, 2, 1, cells);
    target.cellsImage(0, 10, 20, 10, 2, 1, cells);
    expect(factory.made).toBe(1);
    const written = factory.contexts[0].calls.find((c) => c.name === "putImageData")!.args[0] as ImageData;
    expect([...written.data]).toEqual([255, 0, 0, 255, 0, 0, 255, 255]);
    const draws = named("drawImage");
    expect(draws.map((c) => c.state.imageSmoothingEnabled)).toEqual([false, false]);
    target.image(0, 0, 4, 4, 1, 1, new Uint8Array([1, 2, 3, 4]), 0.5);
    expect(named("drawImage")[2].state).toMatchObject({ imageSmoothingEnabled: true, globalAlpha: 0.5 });
  });

  it("draws a chart preview made ready ahead without converting its bytes again", () => {
    const { target, factory } = setUp();
    const picture = { cols: 2, rows: 1, rgb: new Uint8Array([255, 0, 0, 0, 0, 255]) };
    prepareChartPreview(picture, factory);
    expect(factory.made).toBe(1);
    target.cellsImage(0, 0, 20, 10, picture.cols, picture.rows, picture.rgb);
    expect(factory.made).toBe(1);
  });
});
