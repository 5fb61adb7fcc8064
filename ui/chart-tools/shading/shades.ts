/**
 * The colours region shading works with: the shadow colour, which colours
 * are already shades of another (and so stay), and the shadow and highlight
 * of each colour, reusing a palette colour when one is close enough.
 */
import type { Rgb } from "../../base/vocabulary";
import {
  ChartLimits,
  deltaE2000,
  labToRgb,
  rgbToLab,
  type Lab,
  type PaletteEntry,
  type PaletteKey,
} from "../../document";

export const WHITE_LAB: Lab = { L: 100, a: 0, b: 0 };

/** Reused instead of a new shade when this close, unless the options say otherwise (the "very close" of yarn closeness). */
export const DEFAULT_REUSE_DELTA_E = 6;

export interface WorkColour {
  readonly key: number;
  readonly lab: Lab;
}

const chroma = (lab: Lab) => Math.hypot(lab.a, lab.b);
const mix = (from: Lab, to: Lab, t: number): Lab => ({
  L: from.L + (to.L - from.L) * t,
  a: from.a + (to.a - from.a) * t,
  b: from.b + (to.b - from.b) * t,
});
const darkestOf = (colours: readonly WorkColour[]) =>
  colours.reduce<WorkColour | undefined>((d, c) => (!d || c.lab.L < d.lab.L ? c : d), undefined);

/** The palette sorted by key, with each colour's Lab value. */
export function workColours(palette: readonly PaletteEntry[]): WorkColour[] {
  return [...palette].sort((a, b) => a.key - b.key).map((e) => ({ key: e.key, lab: rgbToLab(e.rgb) }));
}

/** Shadows lean toward the darkest bluish colour (blue above red and at least green), else the darkest of all. */
export function shadowColour(colours: readonly WorkColour[], palette: readonly PaletteEntry[]): Lab {
  const rgb = new Map<number, Rgb>(palette.map((e) => [e.key, e.rgb]));
  const bluish = colours.filter((c) => {
    const { r, g, b } = rgb.get(c.key)!;
    return b > r && b >= g;
  });
  return (darkestOf(bluish) ?? darkestOf(colours))?.lab ?? { L: 0, a: 0, b: 0 };
}

/** Whether E sits on the straight Lab line from N toward T, short of T, within the threshold. */
export function isShadeOf(e: Lab, n: Lab, t: Lab, threshold: number): boolean {
  if (Math.abs(t.L - n.L) < 6 || Math.abs(e.L - n.L) < 6) return false;
  const f = (e.L - n.L) / (t.L - n.L);
  if (!(f > 0 && f < 0.85)) return false;
  return deltaE2000(e, mix(n, t, f)) <= threshold;
}

export interface ShadeMaker {
  readonly colours: readonly WorkColour[];
  readonly shadow: Lab;
  readonly threshold: number;
  readonly palette: readonly PaletteEntry[];
  /** New entries so far. */
  readonly made: PaletteEntry[];
}

function spreadsheetLabel(n: number): string {
  let label = "";
  for (let k = n + 1; k > 0; k = Math.floor((k - 1) / 26)) label = String.fromCharCode(65 + ((k - 1) % 26)) + label;
  return label;
}

function newEntry(maker: ShadeMaker, source: PaletteEntry, rgb: Rgb): PaletteEntry | undefined {
  const { palette, made } = maker;
  const highest = Math.max(0, ...palette.map((e) => e.key), ...made.map((e) => e.key));
  if (palette.length + made.length >= ChartLimits.maxPaletteEntries || highest + 1 > 65535) return undefined;
  const used = new Set([...palette, ...made].map((e) => e.abbrev));
  let n = palette.length;
  while (used.has(spreadsheetLabel(n))) n++;
  const abbrev = spreadsheetLabel(n);
  const order = Math.max(-1, ...palette.map((e) => e.order)) + made.length + 1;
  const entry: PaletteEntry = {
    key: (highest + 1) as PaletteKey,
    name: `${source.name} ${abbrev}`,
    nameAuto: true,
    abbrev,
    rgb,
    symbolId: "",
    order,
  };
  made.push(entry);
  return entry;
}

/**
 * The shadow ("shadow") or highlight ("highlight") of a colour: its key, a
 * reused colour's, a new entry's, or its own when the shade would be no
 * shade (strength 0, a highlight gaining under 2 in L, a full palette).
 */
export function makeShade(
  maker: ShadeMaker,
  source: PaletteEntry,
  kind: "shadow" | "highlight",
  strength: number,
): number {
  if (strength === 0) return source.key;
  const u = rgbToLab(source.rgb);
  const w = Math.min(1, Math.max(0, (u.L - 75) / 15));
  const c = chroma(u);
  const p = Math.max(8, 1.1 * c);
  const ownDark: Lab = c > 1 ? { L: u.L - 24, a: (u.a * p) / c, b: (u.b * p) / c } : { L: u.L - 24, a: 3, b: 8 };
  const target = kind === "highlight" ? WHITE_LAB : mix(maker.shadow, ownDark, w);
  const rgb = labToRgb(mix(u, target, strength * (kind === "highlight" ? 0.48 : 0.55)));
  const lab = rgbToLab(rgb);
  if (kind === "highlight" && lab.L - u.L < 2) return source.key;
  const veryLightShadow = kind === "shadow" && w === 1;
  const threshold = veryLightShadow ? Math.min(maker.threshold, 2) : maker.threshold;
  const candidates = [...maker.colours, ...maker.made.map((e) => ({ key: e.key, lab: rgbToLab(e.rgb) }))].filter(
    (o) => !veryLightShadow || chroma(o.lab) >= chroma(lab) - 1,
  );
  let nearest: { key: number; d: number } | undefined;
  for (const o of candidates) {
    const d = deltaE2000(lab, o.lab);
    if (!nearest || d < nearest.d) nearest = { key: o.key, d };
  }
  if (nearest && nearest.d <= threshold) return nearest.key;
  return newEntry(maker, source, rgb)?.key ?? source.key;
}
