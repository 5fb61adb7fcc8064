// An embroidery design of our own making for the end-to-end tests: a flower
// of four petals (Red, Yellow, Pink, Purple by the Husqvarna list) sewn as
// satin fills around a Dark Green centre, as a HUS file or a DST file.
import { dstFile, dstRecord } from "../document/embroidery/testing/builders";
import { husFile } from "../document/embroidery/testing/hus-builders";

type HusRecord = ["stitch" | "jump" | "colorChange" | "end", number, number];

/** The flower's thread colours as the design file names them, in sewing order. */
export const FLOWER_THREADS = [
  { r: 255, g: 0, b: 0 },
  { r: 255, g: 255, b: 0 },
  { r: 255, g: 140, b: 165 },
  { r: 132, g: 0, b: 132 },
  { r: 0, g: 132, b: 0 },
];

/** The flower as moves of at most 120 units each way, in sewing order. */
function flowerRecords(): HusRecord[] {
  const records: HusRecord[] = [["stitch", 0, 0]];
  let at = { x: 0, y: 0 };
  const petal = (cx: number, cy: number) => {
    for (let k = 0; k < 24; k++) {
      const w = Math.round(60 * Math.sin((Math.PI * (k + 0.5)) / 24));
      records.push(["jump", cx - w - at.x, cy + 3 * k - 36 - at.y], ["stitch", 0, 0], ["stitch", 2 * w, 0]);
      at = { x: cx + w, y: cy + 3 * k - 36 };
    }
  };
  const centres = [
    [0, 80],
    [80, 0],
    [0, -80],
    [-80, 0],
  ];
  centres.forEach(([cx, cy], i) => {
    if (i > 0) records.push(["colorChange", 0, 0]);
    petal(cx, cy);
  });
  records.push(["colorChange", 0, 0]);
  petal(0, 0);
  records.push(["end", 0, 0]);
  // Moves longer than a signed byte go in steps.
  const split: HusRecord[] = [];
  for (const [c, dx, dy] of records) {
    let x = dx;
    let y = dy;
    while (Math.abs(x) > 120 || Math.abs(y) > 120) {
      const sx = Math.max(-120, Math.min(120, x));
      const sy = Math.max(-120, Math.min(120, y));
      split.push(["jump", sx, sy]);
      x -= sx;
      y -= sy;
    }
    split.push([c, x, y]);
  }
  return split;
}

export function flowerHus(): Uint8Array {
  return husFile({ records: flowerRecords(), colors: [3, 5, 10, 4, 14] });
}

/** The same flower as a DST file, which names no colours (the reader stands its own in). */
export function flowerDst(): Uint8Array {
  return dstFile(flowerRecords().map(([command, dx, dy]) => dstRecord(dx, dy, command)));
}
