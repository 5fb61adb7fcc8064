import { describe, expect, it } from "vitest";
import { maskOverlay, parseColor } from "./pick-draw";

const maskOf = (rows: readonly string[]) => ({
  width: rows[0].length,
  height: rows.length,
  data: Uint8Array.from(rows.join(""), (ch) => (ch === "#" ? 255 : 0)),
});

describe("the picker's drawing", () => {
  it.each([
    ["#ff8000", { r: 255, g: 128, b: 0, a: 1 }],
    ["#ff800080", { r: 255, g: 128, b: 0, a: 128 / 255 }],
    ["rgba(0,0,0,0.45)", { r: 0, g: 0, b: 0, a: 0.45 }],
    ["rgb(10 20 30 / 0.5)", { r: 10, g: 20, b: 30, a: 0.5 }],
    ["rgb(10, 20, 30)", { r: 10, g: 20, b: 30, a: 1 }],
    ["tomato", { r: 0, g: 0, b: 0, a: 0.45 }],
  ])("reads %s", (text, color) => {
    expect(parseColor(text)).toEqual(color);
  });

  it("draws the inner edge in the line colour, the outer in ink, and dims the rest only when picked", () => {
    const mask = maskOf(["....", ".##.", "....", "...."]);
    const colors = { dim: parseColor("rgba(0,0,0,0.5)"), line: parseColor("#ffffff"), ink: parseColor("#000000") };
    const alpha = (out: Uint8ClampedArray) => Array.from({ length: 16 }, (_, p) => out[p * 4 + 3]);
    const picked = alpha(maskOverlay(mask, "pick", true, colors));
    expect(picked).toEqual([128, 200, 200, 128, 200, 255, 255, 200, 128, 200, 200, 128, 128, 128, 128, 128]);
    const hover = alpha(maskOverlay(mask, "hover", true, colors));
    expect(hover).toEqual([0, 140, 140, 0, 140, 255, 255, 140, 0, 140, 140, 0, 0, 0, 0, 0]);
  });

  it("draws into a reused buffer exactly as into a fresh one, clearing what the last mask left", () => {
    const colors = { dim: parseColor("rgba(0,0,0,0.5)"), line: parseColor("#ffffff"), ink: parseColor("#000000") };
    const small = maskOf([".....", ".....", "..#..", ".....", "....."]);
    const large = maskOf(["#####", "#####", "#####", "#####", "#####"]);
    const buffer = maskOverlay(small, "pick", true, colors);
    const reused = maskOverlay(large, "pick", true, colors, buffer);
    expect(reused).toBe(buffer);
    expect(reused).toEqual(maskOverlay(large, "pick", true, colors));
    // A buffer of another size is not written.
    expect(maskOverlay(maskOf(["#"]), "pick", true, colors, buffer)).not.toBe(buffer);
  });
});
