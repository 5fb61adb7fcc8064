import { describe, expect, it } from "vitest";
import { applyHomography, homographyFromRect, invertHomography, type Homography } from "../../base/page-geometry";
import { upright } from "./rectify";
import type { GrayPicture } from "./types";

const [WIDTH, HEIGHT] = [1400, 1100];
const [COLS, ROWS, CELL, MARGIN] = [40, 30, 24, 220];

/**
 * A flat page with a 40 × 30 grid of 24-pixel cells (every tenth line and
 * the border heavier), as a camera sees it: `camera` takes page points to
 * picture points.
 */
function photographed(camera: Homography): GrayPicture {
  const toPage = invertHomography(camera)!;
  const gray = new Uint8Array(WIDTH * HEIGHT).fill(255);
  for (let y = 0; y < HEIGHT; y++)
    for (let x = 0; x < WIDTH; x++) {
      const p = applyHomography(toPage, x + 0.5, y + 0.5);
      const [gx, gy] = [(p.x - MARGIN) / CELL, (p.y - MARGIN) / CELL];
      if (gx < -0.2 || gy < -0.2 || gx > COLS + 0.2 || gy > ROWS + 0.2) continue;
      const [lx, ly] = [Math.round(gx), Math.round(gy)];
      const half = (line: number) => (line % 10 === 0 || line === COLS || line === ROWS ? 2 : 1);
      const onX = lx >= 0 && lx <= COLS && gy >= 0 && gy <= ROWS && Math.abs(gx - lx) * CELL < half(lx);
      const onY = ly >= 0 && ly <= ROWS && gx >= 0 && gx <= COLS && Math.abs(gy - ly) * CELL < half(ly);
      if (onX || onY) gray[y * WIDTH + x] = 40;
    }
  return { width: WIDTH, height: HEIGHT, gray };
}

/** The centres of the dark runs along one row ("h") or column ("v"), each weighted by its darkness. */
function lineCentres(picture: GrayPicture, along: "h" | "v", at: number): number[] {
  const length = along === "h" ? picture.width : picture.height;
  const value = (i: number) => 255 - picture.gray[along === "h" ? at * picture.width + i : i * picture.width + at];
  const centres: number[] = [];
  for (let i = 0; i < length; i++) {
    if (value(i) < 60) continue;
    let [weight, moment] = [0, 0];
    for (; i < length && value(i) >= 60; i++) [weight, moment] = [weight + value(i), moment + i * value(i)];
    centres.push(moment / weight);
  }
  return centres;
}

/** The line centres across the picture near `at`, from a row (or column) that runs along no line. */
function crossing(picture: GrayPicture, along: "h" | "v", at: number): number[] {
  const tries = [0, 5, 11].map((d) => lineCentres(picture, along, at + d));
  return tries.reduce((a, b) => (b.length > a.length ? b : a));
}

/** The largest distance of the positions from their least-squares line over their index. */
function unevenness(positions: readonly number[]): number {
  const n = positions.length;
  const [mi, mp] = [(n - 1) / 2, positions.reduce((a, b) => a + b, 0) / n];
  let [sip, sii] = [0, 0];
  positions.forEach((p, i) => ([sip, sii] = [sip + (i - mi) * (p - mp), sii + (i - mi) ** 2]));
  const slope = sip / sii;
  return Math.max(...positions.map((p, i) => Math.abs(p - (mp + slope * (i - mi)))));
}

describe("turning and rectifying a picture by its grid box", () => {
  it("brings a grid seen at a slant back to straight, evenly spaced lines within a pixel", () => {
    // The far edge 5 % narrower and a little lower on one side, as a hand-held phone sees a page.
    const camera = homographyFromRect(WIDTH, HEIGHT, [
      { x: 0.05 * WIDTH, y: 0.01 * HEIGHT },
      { x: 0.95 * WIDTH, y: 0.02 * HEIGHT },
      { x: 1.0 * WIDTH, y: HEIGHT },
      { x: 0, y: 0.99 * HEIGHT },
    ])!;
    const slanted = photographed(camera);
    const straight = upright(slanted);
    expect(straight).not.toBe(slanted);
    const rows = crossing(straight, "v", Math.round(straight.width / 2));
    const cols = crossing(straight, "h", Math.round(straight.height / 2));
    expect([cols.length, rows.length]).toEqual([COLS + 1, ROWS + 1]);
    // Measured between the lines near both ends of the grid, in the middle of a cell.
    const [top, bottom] = [(rows[1] + rows[2]) / 2, (rows[ROWS - 2] + rows[ROWS - 1]) / 2];
    const [left, right] = [(cols[1] + cols[2]) / 2, (cols[COLS - 2] + cols[COLS - 1]) / 2];
    const [atTop, atBottom] = [
      lineCentres(straight, "h", Math.round(top)),
      lineCentres(straight, "h", Math.round(bottom)),
    ];
    const [atLeft, atRight] = [
      lineCentres(straight, "v", Math.round(left)),
      lineCentres(straight, "v", Math.round(right)),
    ];
    for (const [a, b] of [
      [atTop, atBottom],
      [atLeft, atRight],
    ]) {
      expect(a.length).toBe(b.length);
      expect(Math.max(...a.map((x, i) => Math.abs(x - b[i])))).toBeLessThan(1);
      expect(unevenness(a)).toBeLessThan(1);
    }
  });

  it("leaves a square-on picture and one without a grid as they are", () => {
    const squareOn = photographed([1, 0, 0, 0, 1, 0, 0, 0, 1]);
    expect(upright(squareOn)).toBe(squareOn);
    const blank: GrayPicture = { width: 400, height: 300, gray: new Uint8Array(400 * 300).fill(255) };
    expect(upright(blank)).toBe(blank);
  });
});
