import { describe, expect, it } from "vitest";
import { drawPlan, paintPlan, type DrawPlan, type Matrix } from "./draw";
import { sanitiseSvgTree, SVG_NAMESPACE } from "./sanitise";

const plan = (body: string, root = `viewBox="0 0 200 100"`, side = 100): DrawPlan | undefined =>
  drawPlan(sanitiseSvgTree(`<svg xmlns="${SVG_NAMESPACE}" ${root}>${body}</svg>`), side);
const apply = (m: Matrix, [x, y]: [number, number]) => [m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]];

describe("the worker's own drawing of a sanitised drawing", () => {
  it.each([
    ["a gradient fill", `<linearGradient id="g"/><rect width="5" height="5" fill="url(#g)"/>`],
    [
      "a clip path",
      `<clipPath id="c"><rect width="5" height="5"/></clipPath><rect width="9" height="9" clip-path="url(#c)"/>`,
    ],
    ["text", `<text x="1" y="9">Hi</text>`],
    ["a nested drawing", `<svg width="10" height="10"><rect width="5" height="5"/></svg>`],
    ["a group's opacity", `<g opacity="0.5"><rect width="5" height="5"/></g>`],
    ["a named colour", `<rect width="5" height="5" fill="red"/>`],
    ["a length with a unit", `<rect width="5mm" height="5"/>`],
    ["a stroke width in per cent", `<path d="M0 0L9 9" stroke="#000" stroke-width="5%"/>`],
    ["rounded corners", `<rect width="5" height="5" rx="1"/>`],
    ["one shape's opacity over its fill and stroke", `<rect width="5" height="5" stroke="#000" opacity="0.5"/>`],
    ["an odd count of points", `<polygon points="0 0 4 0 4"/>`],
  ])("leaves %s to the image", (_, body) => {
    expect(plan(body)).toBeUndefined();
  });

  it.each([
    ["a fractional size", `width="100.5" height="50"`],
    ["another fit of the view box", `viewBox="0 0 200 100" preserveAspectRatio="none"`],
    ["a clip path on the root", `viewBox="0 0 200 100" clip-path="url(#c)"`],
  ])("leaves a drawing with %s to the image", (_, root) => {
    expect(plan(`<rect width="5" height="5"/>`, root)).toBeUndefined();
  });

  it("sizes the picture as the image would be, and fits the view box into it", () => {
    const drawn = plan(
      `<rect x="200" y="100" width="1" height="1"/>`,
      `viewBox="100 50 200 100" width="400" height="400"`,
    )!;
    expect([drawn.width, drawn.height]).toEqual([100, 100]);
    // 200 × 100 units centred in 400 × 400, then a quarter of that.
    const [step] = drawn.steps;
    expect(apply(step!.matrix, [100, 50])).toEqual([0, 25]);
    expect(apply(step!.matrix, [300, 150])).toEqual([100, 75]);
  });

  it("carries a group's paints and transforms to its shapes, each shape's opacity into its one paint", () => {
    const drawn = plan(
      `<g transform="translate(10 20) rotate(90 5 5)" fill="#f00" stroke-width="3" stroke-dasharray="1 2" stroke-linecap="round">` +
        `<rect x="1" y="2" width="3" height="4" opacity="0.5" fill-opacity="0.5"/>` +
        `<circle cx="5" cy="5" r="2" fill="none" stroke="#00f"/>` +
        `<polygon points="0,0 4,0 4,4" fill-rule="evenodd"/>` +
        `<line x1="0" y1="0" x2="3" y2="4"/>` +
        `<rect width="0" height="4"/><path d="M0 0L1 1" fill="none"/></g>`,
    )!;
    expect(drawn.steps.map((s) => s.d)).toEqual([
      "M1 2H4V6H1Z",
      "M7 5A2 2 0 0 1 3 5A2 2 0 0 1 7 5Z",
      "M0 0L4 0L4 4Z",
      "M0 0L3 4",
    ]);
    const [rect, circle, polygon] = drawn.steps;
    expect(rect!.fill).toEqual({ color: "#f00", alpha: 0.25, rule: "nonzero" });
    expect(rect!.stroke).toBeUndefined();
    expect(circle!.fill).toBeUndefined();
    expect(circle!.stroke).toEqual({
      color: "#00f",
      alpha: 1,
      width: 3,
      cap: "round",
      join: "miter",
      miterLimit: 4,
      dashes: [1, 2],
      dashOffset: 0,
    });
    expect(polygon!.fill?.rule).toBe("evenodd");
    // Turned a quarter about (5, 5), moved by (10, 20), then halved into the 100-pixel picture.
    expect(apply(rect!.matrix, [5, 0]).map((n) => +n.toFixed(9))).toEqual([10, 12.5]);
  });

  it("paints each shape's fill, then its stroke, with its own transform, giving only the settings and transforms that change", () => {
    const calls: unknown[][] = [];
    const record =
      (name: string) =>
      (...args: unknown[]) =>
        void calls.push([name, ...args]);
    const context = new Proxy(
      {
        setTransform: record("setTransform"),
        setLineDash: record("setLineDash"),
        fill: record("fill"),
        stroke: record("stroke"),
      },
      { set: (_, key, value) => (calls.push([`${String(key)} =`, value]), true) },
    );
    paintPlan(
      context as never,
      plan(
        `<path d="M0 0L9 9" fill="#abc" stroke="#123" stroke-opacity="0.5"/>` +
          `<path d="M1 1" transform="scale(2)" fill="#abc" stroke="#123" stroke-opacity="0.5" stroke-width="2"/>` +
          `<g transform="scale(2)"><path d="M2 2" fill="#abc"/></g>`,
      )!,
      (d) => `path ${d}`,
    );
    expect(calls).toEqual([
      ["setTransform", 0.5, 0, 0, 0.5, 0, 0],
      ["globalAlpha =", 1],
      ["fillStyle =", "#abc"],
      ["fill", "path M0 0L9 9", "nonzero"],
      ["globalAlpha =", 0.5],
      ["strokeStyle =", "#123"],
      ["lineWidth =", 1],
      ["lineCap =", "butt"],
      ["lineJoin =", "miter"],
      ["miterLimit =", 4],
      ["setLineDash", []],
      ["lineDashOffset =", 0],
      ["stroke", "path M0 0L9 9"],
      ["setTransform", 1, 0, 0, 1, 0, 0],
      ["globalAlpha =", 1],
      ["fill", "path M1 1", "nonzero"],
      ["globalAlpha =", 0.5],
      ["lineWidth =", 2],
      ["stroke", "path M1 1"],
      ["globalAlpha =", 1],
      ["fill", "path M2 2", "nonzero"],
    ]);
  });
});
