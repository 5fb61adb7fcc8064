import { describe, expect, it } from "vitest";
import { builtinAlphabets } from "../../lettering";
import { letterLogo } from "./logo";
import type { PackGraphic, PackSlot } from "./reader";

const [SAMPLER] = builtinAlphabets();
const PALETTE = [
  { hex: "#101840", name: "Navy" },
  { hex: "#ffffff", name: "White" },
  { hex: "#f0d020", name: "Yellow" },
];

/** A logo of one size filled with one palette index, its slots given. */
function logo(cols: number, rows: number, fill: number, slots: Partial<PackSlot>[]): PackGraphic {
  const art = { palette: PALETTE, cells: new Uint8Array(cols * rows).fill(fill) };
  return {
    id: "logo",
    name: "Logo",
    kind: "logo",
    sizes: [{ cols, rows, full: art, simple: art }],
    logo: {
      slots: slots.map((s, i) => ({
        id: `s${i}`,
        label: "Words",
        sizeIndex: 0,
        x: 0,
        y: 0,
        w: cols,
        h: rows,
        maxChars: 40,
        align: "center",
        ...s,
      })),
    },
  };
}

/** The cells as rows of palette indices ("." for the background index given). */
const picture = (cells: Uint8Array, cols: number, background: number) =>
  Array.from({ length: cells.length / cols }, (_, r) =>
    [...cells.slice(r * cols, (r + 1) * cols)].map((k) => (k === background ? "." : String(k))).join(""),
  );

describe("letterLogo", () => {
  it.each([
    ["the largest block size that fits", "I", 20, 42, { state: "ok", scale: 6, shrunk: false, missing: [] }],
    ["a smaller block size when the largest is too big", "HI", 20, 14, { state: "ok", scale: 2, shrunk: true }],
    ["the letters that would fit when none fits", "HELLO WORLD", 10, 7, { state: "tooBig", maxLetters: 1 }],
    ["nothing for blank words", " \n\t ", 20, 7, { state: "empty" }],
    ["characters the lettering lacks left out", "A€", 20, 7, { state: "ok", scale: 1, missing: ["€"] }],
  ])("letters %s", (_, words, w, h, expected) => {
    const result = letterLogo(logo(w, h, 0, [{}]), 0, "full", { s0: words }, SAMPLER);
    expect(result.slots[0]).toMatchObject({ slotId: "s0", ...expected });
    expect(result.ready).toBe(expected.state !== "tooBig");
  });

  it("centres the words in their box, or starts them at its left, and leaves the art outside untouched", () => {
    const centred = letterLogo(logo(11, 9, 0, [{ x: 2, y: 1, w: 7, h: 8 }]), 0, "full", { s0: "I" }, SAMPLER);
    expect(picture(centred.cells, 11, 0)).toEqual([
      "...........",
      "....111....",
      ".....1.....",
      ".....1.....",
      ".....1.....",
      ".....1.....",
      "....111....",
      "...........",
      "...........",
    ]);
    const left = letterLogo(
      logo(11, 9, 0, [{ x: 2, y: 1, w: 7, h: 8, align: "left" }]),
      0,
      "full",
      { s0: "I" },
      SAMPLER,
    );
    expect(picture(left.cells, 11, 0)[1]).toBe("..111......");
  });

  it("letters a dark box in the lightest colour and a light box in the darkest", () => {
    const onDark = letterLogo(logo(5, 7, 0, [{}]), 0, "full", { s0: "I" }, SAMPLER);
    expect(new Set(onDark.cells)).toEqual(new Set([0, 1]));
    const onLight = letterLogo(logo(5, 7, 1, [{}]), 0, "full", { s0: "I" }, SAMPLER);
    expect(new Set(onLight.cells)).toEqual(new Set([1, 0]));
    const onYellow = letterLogo(logo(5, 7, 2, [{}]), 0, "full", { s0: "I" }, SAMPLER);
    expect(new Set(onYellow.cells)).toEqual(new Set([2, 0]));
  });

  it("keeps only the first 40 letters of longer words, with line breaks and tabs as spaces", () => {
    const result = letterLogo(logo(200, 7, 0, [{}]), 0, "full", { s0: "I".repeat(50) }, SAMPLER);
    // 40 letters three wide with one column between them
    const top = picture(result.cells, 200, 0)[0];
    expect([top.indexOf("1"), top.lastIndexOf("1")]).toEqual([20, 20 + 40 * 3 + 39 - 1]);
    const spaced = letterLogo(logo(30, 7, 0, [{}]), 0, "full", { s0: "I\tI\nI" }, SAMPLER);
    const plain = letterLogo(logo(30, 7, 0, [{}]), 0, "full", { s0: "I I I" }, SAMPLER);
    expect(spaced.cells).toEqual(plain.cells);
  });

  it("letters only the slots of the chosen size and never changes the pack's art", () => {
    const graphic = logo(10, 7, 0, [{}]);
    const two: PackGraphic = { ...graphic, sizes: [graphic.sizes[0], graphic.sizes[0]] };
    const result = letterLogo(two, 1, "simple", { s0: "I" }, SAMPLER);
    expect(result.slots).toEqual([]);
    expect(letterLogo(two, 0, "full", { s0: "I" }, SAMPLER).cells).not.toEqual(two.sizes[0].full.cells);
    expect([...two.sizes[0].full.cells].every((k) => k === 0)).toBe(true);
    expect(() => letterLogo(two, 2, "full", {}, SAMPLER)).toThrow(RangeError);
  });
});
