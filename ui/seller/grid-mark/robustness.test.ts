// Chart pages of real copies, drawn by two rasterisers and then changed the
// way a scan, a screenshot or a phone photo changes them. Rows marked "read"
// must give the copy's id; every row may give nothing, but no row may ever
// give another id.
import { execFileSync } from "node:child_process";
import { beforeAll, describe, expect, it } from "vitest";
import { chartCopy, drawPage, readPgm, testMark } from "../leak/testing";
import { readPictureGrid } from "./index";

type Expect = "read" | "report";
/** Label, ImageMagick options, the format the picture passes through, and what it must give. */
const rows: readonly (readonly [string, readonly string[], string, Expect])[] = [
  ["as drawn", [], "pgm", "read"],
  ["scaled to 75 %", ["-resize", "75%"], "pgm", "read"],
  ["scaled to 150 %", ["-resize", "150%"], "pgm", "read"],
  ["scaled to 50 %", ["-resize", "50%"], "pgm", "report"],
  ["turned +1°", ["-background", "white", "-rotate", "1"], "pgm", "read"],
  ["turned −1°", ["-background", "white", "-rotate", "-1"], "pgm", "read"],
  ["turned +3°", ["-background", "white", "-rotate", "3"], "pgm", "read"],
  ["turned −3°", ["-background", "white", "-rotate", "-3"], "pgm", "read"],
  ["turned +5°", ["-background", "white", "-rotate", "5"], "pgm", "report"],
  ["turned −5°", ["-background", "white", "-rotate", "-5"], "pgm", "report"],
  ["JPEG quality 85", ["-quality", "85"], "jpg", "read"],
  ["JPEG quality 60", ["-quality", "60"], "jpg", "read"],
  ["JPEG quality 30", ["-quality", "30"], "jpg", "report"],
  ["blurred σ 1 px", ["-gaussian-blur", "0x1"], "pgm", "read"],
  ["blurred σ 2 px", ["-gaussian-blur", "0x2"], "pgm", "report"],
  ["blurred σ 3 px", ["-gaussian-blur", "0x3"], "pgm", "report"],
  ["with noise", ["-seed", "5", "-attenuate", "0.6", "+noise", "Gaussian"], "pgm", "report"],
  [
    "a phone's 2° turn, 3 % keystone, σ 1.5 blur and JPEG 70",
    [
      "-background",
      "white",
      "-rotate",
      "2",
      "-virtual-pixel",
      "white",
      "-distort",
      "Perspective",
      "0,0 %[fx:w*0.03],0  %[w],0 %[fx:w*0.97],0  0,%[h] 0,%[h]  %[w],%[h] %[w],%[h]",
      "-gaussian-blur",
      "0x1.5",
      "-quality",
      "70",
    ],
    "jpg",
    "report",
  ],
];

/** The picture changed by ImageMagick through the given format, back as grey pixels. */
function changed(pgm: Uint8Array, args: readonly string[], format: string) {
  const options = { maxBuffer: 512 << 20 };
  const out = execFileSync("convert", ["pgm:-", ...args, `${format}:-`], { ...options, input: pgm });
  return readPgm(
    new Uint8Array(
      format === "pgm" ? out : execFileSync("convert", [`${format}:-`, "pgm:-"], { ...options, input: out }),
    ),
  );
}

const pages = new Map<string, Uint8Array>();
const measured: string[] = [];

describe("reading the grid from changed pictures of a chart page", () => {
  beforeAll(async () => {
    for (const cell of [10, 5]) {
      const pdf = await chartCopy({ cell });
      for (const tool of ["pdftoppm", "mutool"] as const) pages.set(`${cell}pt ${tool}`, drawPage(pdf, 1, 300, tool));
    }
    const plain = await chartCopy({ cell: 10, mark: null });
    for (const tool of ["pdftoppm", "mutool"] as const) pages.set(`unmarked ${tool}`, drawPage(plain, 1, 300, tool));
  }, 300_000);

  it.each(rows)("%s", { timeout: 300_000 }, (label, args, format, expected) => {
    const wrong: string[] = [];
    for (const [page, pgm] of pages) {
      const copyId = readPictureGrid([changed(pgm, args, format)])?.copyId;
      measured.push(`${label} · ${page}: ${copyId ?? "nothing"}`);
      const allowed = page.startsWith("unmarked")
        ? [undefined]
        : expected === "read"
          ? [testMark.copyId]
          : [undefined, testMark.copyId];
      if (!allowed.includes(copyId)) wrong.push(`${page}: ${copyId ?? "nothing"}`);
    }
    console.log(measured.splice(0).join("\n"));
    expect(wrong).toEqual([]);
  });
});
