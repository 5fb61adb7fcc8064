// The built-in size sheets: blank blanket, scarf and pillow charts at set
// stitch counts in single or half double crochet.
import type { Template, TemplateSize } from "./template";

const NOTE =
  "Sizes are stitch counts: stitches across × rows, worked in single crochet (sc) or half double crochet (hdc) — UK double crochet (dc) or half treble (htr). The finished measurement depends on your yarn, hook and tension, so work a swatch first.";

const GRID = "#d9d4cc";
const PAPER = "#f7f5f1";
const INK = "#6f685e";

/** Grid lines every `step` inside the rectangle. */
function grid(x: number, y: number, width: number, height: number, step: number): string {
  let lines = "";
  for (let at = x + step; at < x + width - 1e-9; at += step)
    lines += `<line x1="${+at.toFixed(2)}" y1="${y}" x2="${+at.toFixed(2)}" y2="${y + height}"/>`;
  for (let at = y + step; at < y + height - 1e-9; at += step)
    lines += `<line x1="${x}" y1="${+at.toFixed(2)}" x2="${x + width}" y2="${+at.toFixed(2)}"/>`;
  return (
    `<rect x="${x}" y="${y}" width="${width}" height="${height}" fill="${PAPER}" stroke="${INK}"/>` +
    `<g stroke="${GRID}" stroke-width="0.6">${lines}</g>`
  );
}

const picture = (title: string, body: string) =>
  `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 120" width="120" height="120"><title>${title.replace(/&/g, "&amp;").replace(/</g, "&lt;")}</title>${body}</svg>`;

const dashed = (x: number, y: number, width: number, height: number) =>
  `<rect x="${x}" y="${y}" width="${width}" height="${height}" fill="none" stroke="${INK}" stroke-dasharray="3 2"/>`;

const SHEET_PICTURES = {
  blanket: (name: string) => picture(name, dashed(20, 32, 80, 56) + dashed(32, 20, 56, 80) + grid(35, 35, 50, 50, 5)),
  scarf: (name: string) => picture(name, grid(6, 51, 108, 18, 6)),
  // A cushion: the square's corners joined by sides bowed 8 units inward.
  pillow: (name: string) =>
    picture(
      name,
      `<path d="M16 16Q60 24 104 16Q96 60 104 104Q60 96 16 104Q24 60 16 16Z" fill="none" stroke="${INK}"/>` +
        grid(32, 32, 56, 56, 7),
    ),
};

/** A size labelled by its group, its shape when the group has several, and its counts. */
const size = (id: string, group: string, cols: number, rows: number, shape?: string): TemplateSize => ({
  id,
  label: shape ? `${group} — ${shape} · ${cols} sts × ${rows} rows` : `${group} — ${cols} sts × ${rows} rows`,
  unit: "stitches",
  measure: "flat",
  width: cols,
  length: rows,
  cols,
  rows,
});

function sheet(
  id: string,
  category: "blanket" | "scarf" | "pillow",
  name: string,
  description: string,
  sizes: readonly TemplateSize[],
): Template {
  return {
    schemaVersion: 1,
    id,
    version: 2,
    name,
    category,
    description,
    construction: "flat",
    suggestedCrafts: ["graphghan"],
    notes: NOTE,
    status: "published",
    generic: false,
    kind: "size",
    stitches: ["sc", "hdc"],
    repeatRules: null,
    sizes,
    zones: [{ id: "chart", label: "Charted area", kind: "charted", rect: { x: 0, y: 0, width: 1, height: 1 } }],
    preview: { svg: SHEET_PICTURES[category](name) },
  };
}

export const SIZE_SHEETS: readonly Template[] = [
  sheet(
    "blanket-sizes",
    "blanket",
    "Blankets — crib to king",
    "Blank blanket charts at set stitch counts: crib / baby, afghan / twin, queen and king, each square and, from afghan up, portrait or landscape too.",
    [
      size("crib-120x120", "Crib / baby", 120, 120, "small"),
      size("crib-130x130", "Crib / baby", 130, 130, "medium"),
      size("crib-140x140", "Crib / baby", 140, 140, "large"),
      size("afghan-150x150", "Afghan / twin", 150, 150, "square"),
      size("afghan-150x200", "Afghan / twin", 150, 200, "portrait"),
      size("afghan-200x150", "Afghan / twin", 200, 150, "landscape"),
      size("queen-200x200", "Queen", 200, 200, "square"),
      size("queen-200x250", "Queen", 200, 250, "portrait"),
      size("queen-250x200", "Queen", 250, 200, "landscape"),
      size("king-250x250", "King", 250, 250, "square"),
      size("king-250x300", "King", 250, 300, "portrait"),
      size("king-300x250", "King", 300, 250, "landscape"),
    ],
  ),
  sheet(
    "scarf-sizes",
    "scarf",
    "Scarves — child to big & tall",
    "Blank scarf charts at set stitch counts: child (5+), standard adult, and large / big & tall. Each chart runs along the scarf: the first number is stitches across, the second is rows.",
    [
      size("child-150x25", "Child (5+)", 150, 25),
      size("child-175x30", "Child (5+)", 175, 30),
      size("adult-250x30", "Adult", 250, 30),
      size("adult-250x35", "Adult", 250, 35),
      size("large-275x35", "Large / big & tall", 275, 35),
      size("large-300x35", "Large / big & tall", 300, 35),
    ],
  ),
  sheet(
    "pillow-panel-sizes",
    "pillow",
    "Pillows, wall hangings & back panels",
    "Blank panel charts at set stitch counts for a pillow front, a wall hanging or the back panel of a garment: small, medium and large.",
    [
      size("small-60x60", "Small", 60, 60),
      size("small-60x80", "Small", 60, 80),
      size("medium-80x80", "Medium", 80, 80),
      size("medium-80x100", "Medium", 80, 100),
      size("large-100x100", "Large", 100, 100),
      size("large-90x100", "Large", 90, 100),
    ],
  ),
];
