// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { captureSizes, captureWindowScreenshot, encodeWithin, propertiesToRead, styleText } from "./capture";

/** Canvases of one grey when `uniform`, else with a darker lower half. */
function fakeCanvases(uniform: boolean) {
  const made: { width: number; height: number }[] = [];
  const doc = {
    createElement: () => {
      const canvas = {
        width: 0,
        height: 0,
        getContext: () => ({
          getImageData: (_x: number, _y: number, w: number, h: number) => {
            const data = new Uint8ClampedArray(w * h * 4).fill(200);
            if (!uniform) data.fill(10, (w * h * 4) / 2);
            return { data };
          },
        }),
      };
      made.push(canvas);
      return canvas;
    },
  } as unknown as Document;
  return { doc, made };
}

describe("the window picture", () => {
  it.each([
    [2560, 1440, "1600x900 1200x675 900x506 640x360"],
    [1280, 800, "1280x800 1200x750 900x563 640x400"],
    [800, 600, "800x600 640x480"],
    [500, 400, "500x400"],
  ])("tries a %i × %i window at %s", (width, height, sizes) => {
    expect(
      captureSizes(width, height)
        .map((size) => `${size.width}x${size.height}`)
        .join(" "),
    ).toBe(sizes);
  });

  it.each([
    // A 1,280 px window too large at full width still gives a picture narrower.
    [1280, 800, 1_000_000, 1200],
    [2560, 1440, 1_000_000, 900],
    [1280, 800, 1000, null],
  ])("%i × %i within %i bytes is drawn %s px wide", async (width, height, maxBytes, expected) => {
    const { doc, made } = fakeCanvases(false);
    const shot = await encodeWithin(
      doc,
      width,
      height,
      () => {},
      maxBytes,
      async (canvas) =>
        // Big enough that 1,200 px and below fit a million bytes for 1,280, 900 and below for 2,560.
        new Uint8Array(Math.round(canvas.width * canvas.height * (width === 1280 ? 1 : 1.5))),
    );
    expect(shot?.width ?? null).toBe(expected);
    if (expected === null) expect(made.map((canvas) => canvas.width)).toEqual([1280, 1200, 900, 640]);
  });

  it("gives no picture of a window of one colour", async () => {
    const { doc } = fakeCanvases(true);
    let draws = 0;
    const shot = await encodeWithin(
      doc,
      1280,
      800,
      () => draws++,
      1_000_000,
      async () => new Uint8Array(10),
    );
    expect(shot).toBeNull();
    expect(draws).toBe(2);
  });

  it("never throws: no body or a failing host gives null", async () => {
    const empty = document.implementation.createHTMLDocument("");
    empty.documentElement.removeChild(empty.body);
    expect(await captureWindowScreenshot(empty)).toBeNull();
    const failing = () => Promise.reject(new Error("no picture"));
    expect(await captureWindowScreenshot(document, 1_000_000, { snapshot: failing, timeoutMs: 500 })).toBeNull();
  });

  const BLACK = "rgb(0, 0, 0)";
  const RED = "rgb(255, 0, 0)";
  it.each([
    // name, value, a fresh element's, the parent's: the inline style
    // An author's black on a child of red is written, else the copy inherits red.
    ["color", BLACK, BLACK, RED, `color:${BLACK};`],
    ["color", BLACK, BLACK, BLACK, ""],
    ["color", RED, BLACK, RED, `color:${RED};`],
    // Not inherited: what a fresh element has is what the copy gets, whatever the parent's.
    ["display", "block", "block", "grid", ""],
    ["display", "inline", "block", "inline", "display:inline;"],
    ["background-image", 'url("https://example.org/a.png")', "none", "none", "background-image:none;"],
    [
      "background-image",
      'url("data:image/png;base64,AA")',
      "none",
      "none",
      'background-image:url("data:image/png;base64,AA");',
    ],
  ])("writes %s %s (fresh %s, parent %s) as %j", (name, value, fresh, parent, expected) => {
    expect(styleText([name], [value], new Map([[name, fresh]]), [parent])).toBe(expected);
  });

  it("reads the properties the page's rules and inline styles name, or all for a rule naming all, never a custom one", () => {
    const sheet = document.createElement("style");
    sheet.textContent = ":root{--ink:red} .a{color:var(--ink)} @media (min-width: 1px){.b{padding-left:2px}}";
    document.head.append(sheet);
    document.body.innerHTML = '<div style="letter-spacing:1px"></div>';
    try {
      const every = ["color", "padding-left", "letter-spacing", "width", "word-spacing", "z-index", "--ink"];
      expect(propertiesToRead(document, every)).toEqual(["color", "padding-left", "letter-spacing", "width"]);
      sheet.textContent += ".c{all:unset}";
      expect(propertiesToRead(document, every)).toEqual(every.slice(0, -1));
    } finally {
      sheet.remove();
      document.body.innerHTML = "";
    }
  });
});
