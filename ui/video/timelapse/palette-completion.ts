// Every key a replayed cell shows gets a palette entry: a journal may name
// keys its palette steps never listed (written by another program version,
// or trimmed), and a frame must still give those cells a colour.
import type { JournalChart, JournalStep, PaletteEntry, PaletteKey, ReplayState } from "../../document";

const KEY_SPACE = 65536;

/** The colour of a key that no entry met so far and no chart entry names. */
function greyPlaceholder(key: number): PaletteEntry {
  return { key: key as PaletteKey, name: "", abbrev: "", symbolId: "", order: 0, rgb: { r: 128, g: 128, b: 128 } };
}

/** The entries met while walking the journal (a later entry replaces an earlier one of its key) and the chart's. */
class EntryLender {
  private readonly met = new Map<number, PaletteEntry>();
  private readonly chart: ReadonlyMap<number, PaletteEntry>;

  constructor(private readonly chartPalette: readonly PaletteEntry[]) {
    this.chart = new Map(chartPalette.map((e) => [e.key as number, e]));
  }

  meet(palette: readonly PaletteEntry[]): void {
    for (const entry of palette) this.met.set(entry.key, entry);
  }

  /** The entry met with the key, else the chart's, else a copy of the nearest key's (met first, then the chart's), else grey. */
  entryFor(key: number): PaletteEntry {
    const own = this.met.get(key) ?? this.chart.get(key);
    if (own) return own;
    let nearest: PaletteEntry | undefined;
    for (const candidate of [...this.met.values(), ...this.chartPalette]) {
      if (candidate.key === 0) continue;
      if (!nearest || Math.abs(candidate.key - key) < Math.abs(nearest.key - key)) nearest = candidate;
    }
    return nearest ? { ...nearest, key: key as PaletteKey } : greyPlaceholder(key);
  }
}

/** The keys of `keys` (in order of first appearance, 0 skipped) that `palette` lacks. */
function missingKeys(keys: Iterable<number>, palette: readonly PaletteEntry[]): number[] {
  const listed = new Set<number>(palette.map((e) => e.key));
  const missing: number[] = [];
  for (const key of keys) {
    if (key === 0 || listed.has(key)) continue;
    listed.add(key);
    missing.push(key);
  }
  return missing;
}

/**
 * The journal's steps with complete palettes, walked from the start state: a
 * palette step keeps the entries of colours still on the canvas, a cells step
 * that writes a key the current palette lacks is preceded by a palette step
 * that adds it, and a whole step's palette gains the keys its cells use.
 */
export function completePalettes(
  chart: JournalChart,
  start: ReplayState,
  steps: readonly JournalStep[],
): JournalStep[] {
  const lender = new EntryLender(chart.palette);
  lender.meet(start.palette);
  let current = start.palette;
  const counts = new Uint32Array(KEY_SPACE);
  let cells = start.cells.slice();
  for (const key of cells) counts[key]++;
  const out: JournalStep[] = [];
  const extended = (palette: readonly PaletteEntry[], keys: Iterable<number>): readonly PaletteEntry[] => {
    const missing = missingKeys(keys, palette);
    return missing.length === 0 ? palette : [...palette, ...missing.map((k) => lender.entryFor(k))];
  };
  for (const step of steps) {
    switch (step.kind) {
      case "palette": {
        lender.meet(step.palette);
        const listed = new Set<number>(step.palette.map((e) => e.key));
        const kept = current.filter((e) => !listed.has(e.key) && e.key !== 0 && counts[e.key] > 0);
        const palette = kept.length === 0 ? step.palette : [...step.palette, ...kept];
        out.push(palette === step.palette ? step : { ...step, palette });
        current = palette;
        break;
      }
      case "cells": {
        const palette = extended(
          current,
          step.changes.map(([, key]) => key),
        );
        if (palette !== current) {
          out.push({ kind: "palette", t: step.t, palette });
          current = palette;
        }
        for (const [index, key] of step.changes) {
          counts[cells[index]]--;
          counts[key]++;
          cells[index] = key;
        }
        out.push(step);
        break;
      }
      default: {
        lender.meet(step.palette);
        const palette = extended(step.palette, step.cells);
        out.push(palette === step.palette ? step : { ...step, palette });
        current = palette;
        cells = step.cells.slice();
        counts.fill(0);
        for (const key of cells) counts[key]++;
      }
    }
  }
  return out;
}
