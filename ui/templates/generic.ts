// The built-in generic templates: common crochet projects with their usual
// sizes and zones, drawn by the zone preview; and the blanket size presets
// other tools offer, taken from them.
import type { Craft } from "../base/vocabulary";
import type { Template, TemplateSize, TemplateZone } from "./template";

const ZONE_FILLS: Readonly<Record<TemplateZone["kind"], string>> = {
  charted: "#d9d4cc",
  plain: "#efece6",
  shaping: "#b9b2a6",
  border: "#8f877b",
  fringe: "#6f685e",
};

const round2 = (n: number) => String(Math.round(n * 100) / 100);
const escapeXml = (text: string) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

/**
 * The template's picture: the piece 100 units on its longer side (in the
 * proportions of its largest size), centred in a 120 × 120 view, each zone
 * filled by its kind, a dashed line at the right edge of a piece worked in
 * the round; titled with the template's name.
 */
export function zonePreviewSvg(template: Pick<Template, "name" | "construction" | "sizes" | "zones">): string {
  const largest = template.sizes.reduce((a, b) => (b.width * b.length > a.width * a.length ? b : a));
  const scale = 100 / Math.max(largest.width, largest.length);
  const [w, h] = [largest.width * scale, largest.length * scale];
  const [x, y] = [10 + (100 - w) / 2, 10 + (100 - h) / 2];
  const rect = (rx: number, ry: number, rw: number, rh: number, rest: string) =>
    `<rect x="${round2(rx)}" y="${round2(ry)}" width="${round2(rw)}" height="${round2(rh)}" ${rest}/>`;
  const zones = template.zones
    .map((z) =>
      rect(x + z.rect.x * w, y + z.rect.y * h, z.rect.width * w, z.rect.height * h, `fill="${ZONE_FILLS[z.kind]}"`),
    )
    .join("");
  const round =
    template.construction === "in-the-round"
      ? `<line x1="${round2(x + w)}" y1="${round2(y)}" x2="${round2(x + w)}" y2="${round2(y + h)}" stroke="#6f685e" stroke-dasharray="3 2"/>`
      : "";
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 120" width="120" height="120"><title>${escapeXml(template.name)}</title>` +
    `${rect(x, y, w, h, 'fill="#f7f5f1"')}${zones}${rect(x, y, w, h, 'fill="none" stroke="#6f685e"')}${round}</svg>`
  );
}

const inches = (
  id: string,
  label: string,
  width: number,
  length: number,
  extra: Partial<TemplateSize> = {},
): TemplateSize => ({
  id,
  label,
  unit: "in",
  measure: "flat",
  width,
  length,
  ...extra,
});

/** One charted zone between bands of `share` of the length at the top and the bottom. */
function banded(kind: "border" | "fringe" | "plain", share: number, label: string): TemplateZone[] {
  if (share === 0)
    return [{ id: "chart", label: "Charted area", kind: "charted", rect: { x: 0, y: 0, width: 1, height: 1 } }];
  return [
    { id: "top", label, kind, rect: { x: 0, y: 0, width: 1, height: share } },
    { id: "chart", label: "Charted area", kind: "charted", rect: { x: 0, y: share, width: 1, height: 1 - 2 * share } },
    { id: "bottom", label, kind, rect: { x: 0, y: 1 - share, width: 1, height: share } },
  ];
}

function generic(
  id: string,
  name: string,
  category: Template["category"],
  construction: Template["construction"],
  suggestedCrafts: readonly Craft[],
  description: string,
  sizes: readonly TemplateSize[],
  zones: readonly TemplateZone[],
  repeatRules: Template["repeatRules"] = null,
): Template {
  const shape = { name, construction, sizes, zones };
  return {
    schemaVersion: 1,
    id,
    version: 1,
    name,
    category,
    description,
    construction,
    suggestedCrafts,
    notes: "",
    status: "placeholder",
    generic: true,
    repeatRules,
    sizes,
    zones,
    preview: { svg: zonePreviewSvg(shape) },
  };
}

const BABY_BLANKETS = [
  inches("stroller", "Stroller", 30, 36),
  inches("baby", "Baby", 40, 40),
  inches("crib", "Crib", 45, 60),
];
const BED_BLANKETS = [
  inches("throw", "Throw", 50, 60),
  inches("twin", "Twin", 66, 90),
  inches("queen", "Queen", 90, 100),
  inches("king", "King", 108, 100),
];
const BEANIES: readonly [string, string, number, number, number, number][] = [
  ["preemie", "Preemie", 11, 5, 12, 13],
  ["newborn", "Newborn", 13, 6, 13, 15],
  ["baby", "Baby", 15, 6.5, 15, 17],
  ["toddler", "Toddler", 17, 7.5, 17, 19],
  ["child", "Child", 18, 8, 19, 20],
  ["teen", "Teen / adult small", 19.5, 8.5, 20, 21.5],
  ["adult-medium", "Adult medium", 20.5, 9, 21.5, 22.5],
  ["adult-large", "Adult large", 21.5, 9.5, 22.5, 24],
];
const WHOLE = banded("border", 0, "");

export const GENERIC_TEMPLATES: readonly Template[] = [
  generic(
    "blanket-baby-c2c",
    "Baby blanket (C2C)",
    "blanket",
    "c2c",
    ["c2c"],
    "A baby blanket worked corner to corner.",
    BABY_BLANKETS,
    WHOLE,
  ),
  generic(
    "blanket-baby-flat",
    "Baby blanket (flat)",
    "blanket",
    "flat",
    ["graphghan", "tapestry"],
    "A baby blanket worked in rows, with a border at the top and bottom.",
    BABY_BLANKETS,
    banded("border", 0.05, "Border"),
  ),
  generic(
    "blanket-bed-c2c",
    "Bed blanket (C2C)",
    "blanket",
    "c2c",
    ["c2c"],
    "A throw or bed blanket worked corner to corner.",
    BED_BLANKETS,
    WHOLE,
  ),
  generic(
    "blanket-bed-flat",
    "Bed blanket (flat)",
    "blanket",
    "flat",
    ["graphghan", "tapestry"],
    "A throw or bed blanket worked in rows, with a border at the top and bottom.",
    BED_BLANKETS,
    banded("border", 0.04, "Border"),
  ),
  generic(
    "lovey-c2c",
    "Lovey (C2C)",
    "blanket",
    "c2c",
    ["c2c"],
    "A small square security blanket worked corner to corner.",
    [
      { id: "small", label: "Small", unit: "tiles", measure: "flat", width: 50, length: 50 },
      { id: "large", label: "Large", unit: "tiles", measure: "flat", width: 66, length: 66 },
    ],
    WHOLE,
  ),
  generic(
    "scarf-skinny",
    "Skinny scarf",
    "scarf",
    "flat",
    ["graphghan"],
    "A narrow scarf with a fringe at both ends.",
    [inches("skinny", "Skinny", 4, 60)],
    banded("fringe", 0.05, "Fringe"),
  ),
  generic(
    "scarf-standard",
    "Scarf",
    "scarf",
    "flat",
    ["graphghan"],
    "A scarf for a child or an adult.",
    [inches("child", "Child", 6, 50), inches("adult", "Adult", 8, 70)],
    WHOLE,
  ),
  generic(
    "beanie-size-run",
    "Beanie size run",
    "hat",
    "in-the-round",
    ["tapestry"],
    "A beanie worked in the round, from preemie to adult large, measured around and from brim to crown.",
    BEANIES.map(([id, label, around, height, min, max]) =>
      inches(id, label, around, height, { measure: "circumference", headCircumferenceIn: { min, max } }),
    ),
    [
      { id: "crown", label: "Crown shaping", kind: "shaping", rect: { x: 0, y: 0, width: 1, height: 0.25 } },
      { id: "chart", label: "Charted area", kind: "charted", rect: { x: 0, y: 0.25, width: 1, height: 0.6 } },
      { id: "brim", label: "Brim", kind: "border", rect: { x: 0, y: 0.85, width: 1, height: 0.15 } },
    ],
    { horizontalRepeatMustDivide: true },
  ),
  generic(
    "pillow-square",
    "Square pillow",
    "pillow",
    "flat",
    ["graphghan"],
    "A square pillow front with seam allowances.",
    [inches("square-16", "16 in", 16, 16), inches("square-18", "18 in", 18, 18), inches("square-20", "20 in", 20, 20)],
    banded("plain", 0.03, "Seam allowance"),
  ),
  generic(
    "dishcloth",
    "Dishcloth",
    "decor",
    "flat",
    ["graphghan", "filet"],
    "A square dishcloth with a border.",
    [inches("dishcloth", "Dishcloth", 8, 8)],
    banded("border", 0.08, "Border"),
  ),
  generic(
    "bookmark",
    "Bookmark",
    "accessory",
    "flat",
    ["graphghan", "filet"],
    "A bookmark at a set stitch count.",
    [{ id: "bookmark", label: "Bookmark", unit: "stitches", measure: "flat", width: 21, length: 96 }],
    WHOLE,
  ),
  generic(
    "placemat",
    "Placemat",
    "decor",
    "flat",
    ["graphghan", "tapestry"],
    "A placemat with a border.",
    [{ id: "placemat", label: "Placemat", unit: "cm", measure: "flat", width: 45, length: 30 }],
    banded("border", 0.06, "Border"),
  ),
];

export interface BlanketSizePreset {
  readonly id: string;
  readonly label: string;
  readonly width: number;
  readonly length: number;
  readonly unit: "in" | "cm";
}

/** For each wanted id in order, the first flat blanket size of that id in inches or centimetres among the generic templates. */
export function blanketSizePresets(
  wanted: readonly string[] = ["baby", "throw", "twin", "queen"],
): BlanketSizePreset[] {
  const sizes = GENERIC_TEMPLATES.filter((t) => t.category === "blanket").flatMap((t) => t.sizes);
  return wanted.flatMap((id) => {
    const size = sizes.find((s) => s.id === id && s.measure === "flat" && (s.unit === "in" || s.unit === "cm"));
    return size
      ? [{ id, label: size.label, width: size.width, length: size.length, unit: size.unit as "in" | "cm" }]
      : [];
  });
}
