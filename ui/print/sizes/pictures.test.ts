// Keeps pictures of one chart resized three ways in build/screenshots, one
// cell a 4 × 4 square of its colour, to look at: resize-source.png and
// resize-60x45.png, resize-240x180.png, resize-pad-200x200.png.
import { spawnSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { readBackstitch, type Pattern } from "../../document";
import { paintChart, rgbPng } from "../testing/cell-picture";
import { pictureChart, relayInTestFont, TEST_FONT_ROWS } from "../testing/resize-charts";
import { resizeChart, type ResizeOptions } from "./resize";

const screenshots = fileURLToPath(new URL("../../../build/screenshots/", import.meta.url));

function keep(name: string, chart: Pattern): string {
  const { width, height, rgb } = paintChart(chart, 4);
  const path = join(screenshots, `resize-${name}.png`);
  writeFileSync(path, rgbPng(width, height, rgb));
  return path;
}

const letters: ResizeOptions = { relayText: relayInTestFont, minTextRows: () => TEST_FONT_ROWS };

describe("pictures of a resized chart", () => {
  it.each([
    { name: "60x45", target: { cols: 60, rows: 45 }, options: letters, sizeRows: 7, lines: 10 },
    { name: "240x180", target: { cols: 240, rows: 180 }, options: letters, sizeRows: 28, lines: 10 },
    {
      name: "pad-200x200",
      target: { cols: 200, rows: 200 },
      options: { ...letters, fit: "pad" },
      sizeRows: 14,
      lines: 10,
    },
  ] as const)("keeps resize-$name.png", ({ name, target, options, sizeRows, lines }) => {
    mkdirSync(screenshots, { recursive: true });
    const source = pictureChart();
    keep("source", source);
    const result = resizeChart(source, target, options);
    expect(result.text).toMatchObject([{ words: "ROSE", how: "restitched", newSizeRows: sizeRows, tooSmall: false }]);
    expect(readBackstitch(result.pattern).size).toBe(lines);
    const path = keep(name, result.pattern);
    const check = spawnSync("pngcheck", [path], { encoding: "utf8" });
    expect(check.stdout).toContain("OK");
  });
});
