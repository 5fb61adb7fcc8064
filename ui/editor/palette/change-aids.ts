/**
 * The colour panel's aids while one colour of a hard pair changes: whether
 * the colour as it stands is clear of its partner, and yarn shades that
 * would make it clear without making a colour it touches hard to tell from it.
 */
import type { Rgb } from "../../base/vocabulary";
import {
  clearVerdict,
  normalizeColorCheckSettings,
  suggestDistinctShades,
  touchingKeys,
  type ClearVerdict,
} from "../../chart-tools";
import { defaultLibrary, type YarnLibrary, type YarnLine, type YarnShade } from "../../document/yarn-library";
import type { EditorCore } from "../core/core";
import { linesByWeight, orderingWeight } from "./shades";

export interface ShadeChoice {
  readonly line: YarnLine;
  readonly shade: YarnShade;
  /** How far the shade moves the colour (CIEDE2000). */
  readonly shift: number;
}

export interface ChangeAids {
  readonly verdict: ClearVerdict;
  readonly shades: readonly ShadeChoice[];
  /** The library's lines to choose from, those of the yarn weight first. */
  readonly lines: readonly YarnLine[];
}

/**
 * The aids for changing `key` away from `partner`, with shades of one line
 * or, for a null line, of every line; null when either colour is gone. The
 * lines come in the order of `weight` (by default the colour's own yarn
 * weight, else that of the chart's most used line).
 */
export function changeAids(
  core: EditorCore,
  change: { readonly key: number; readonly partner: number },
  lineId: string | null,
  library: YarnLibrary = defaultLibrary,
  weight = orderingWeight(core, change.key, library),
): ChangeAids | null {
  const entry = core.entry(change.key);
  const partner = core.entry(change.partner);
  if (!entry || !partner) return null;
  const settings = normalizeColorCheckSettings(core.props.colorCheck);
  const { grid, cells } = core.pattern;
  const neighbours = touchingKeys({ cols: grid.cols, rows: grid.rows, cells }, change.key, grid.offset)
    .filter((k) => k !== change.partner)
    .flatMap((k) => core.entry(k)?.rgb ?? []);
  const ordered = linesByWeight(library.lines, weight);
  const lines = lineId === null ? ordered : ordered.filter((l) => l.id === lineId);
  const byId = new Map<string, { line: YarnLine; shade: YarnShade; rgb: Rgb }>();
  for (const line of lines)
    for (const shade of line.matchable)
      if (shade.rgb) byId.set(`${line.id}\n${shade.code}`, { line, shade, rgb: shade.rgb });
  const candidates = [...byId].map(([id, { rgb }]) => ({ id, rgb }));
  const suggestions = suggestDistinctShades({
    target: entry.rgb,
    partner: partner.rgb,
    settings,
    neighbours,
    candidates,
  });
  return {
    verdict: clearVerdict(entry.rgb, partner.rgb, settings),
    shades: suggestions.map((s) => ({ line: byId.get(s.id)!.line, shade: byId.get(s.id)!.shade, shift: s.shift })),
    lines: ordered,
  };
}
