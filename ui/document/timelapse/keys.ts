import { paletteKeys } from "../pattern/queries";
import type { PaletteEntry } from "../pattern/types";

const KEY_SPACE = 65536;
const MAX_KEY = KEY_SPACE - 1;

/** JSON text with object keys sorted at every depth, so equal values give equal text whatever their field order. */
export function canonicalJson(value: unknown): string {
  return JSON.stringify(value, (_key, v: unknown) => {
    if (typeof v !== "object" || v === null || Array.isArray(v)) return v;
    const sorted: Record<string, unknown> = {};
    for (const k of Object.keys(v).sort()) sorted[k] = (v as Record<string, unknown>)[k];
    return sorted;
  });
}

const sigs = new WeakMap<readonly PaletteEntry[], string>();

/**
 * The text the recorder compares palettes by. Palette lists are replaced,
 * never changed, so each list's text is made once: the recorder compares
 * the chart's palette after every edit of a stroke.
 */
export function paletteSig(palette: readonly PaletteEntry[]): string {
  let sig = sigs.get(palette);
  if (sig === undefined) {
    sig = canonicalJson(palette);
    sigs.set(palette, sig);
  }
  return sig;
}

/** An entry's identity: every field but its key, by value; fields without a value do not count. */
function identityOf(entry: PaletteEntry): string {
  const { key: _key, ...rest } = entry;
  return canonicalJson(rest);
}

export function highestKey(palette: readonly PaletteEntry[]): number {
  let max = 0;
  for (const e of palette) if (e.key > max) max = e.key;
  return max;
}

/**
 * The map from chart keys to journal keys. The chart may give a key to
 * another colour after a palette edit while earlier frames still show the
 * old colour under that key, so cells are recorded under journal keys.
 */
export class JournalKeyMap {
  /** Journal key by chart key; identity unless remapped. */
  readonly lut = new Uint16Array(KEY_SPACE);
  /** Replay cells per journal key. */
  readonly refs = new Uint32Array(KEY_SPACE);
  private readonly mapped = new Set<number>();
  private readonly seen = new Set<number>();
  /** Palette text of the chart at the last resolution ("" forces the next one). */
  livePaletteSig = "";
  maxJournalKey = 0;

  constructor() {
    for (let k = 0; k < KEY_SPACE; k++) this.lut[k] = k;
  }

  /** Every remapping dropped; nothing seen. */
  reset(): void {
    for (const k of this.mapped) this.lut[k] = k;
    this.mapped.clear();
    this.seen.clear();
    this.livePaletteSig = "";
  }

  /** After a whole step of the chart: identity, with every key of its palette seen. */
  resetTo(palette: readonly PaletteEntry[]): void {
    this.reset();
    for (const e of palette) this.seen.add(e.key);
    this.livePaletteSig = paletteSig(palette);
  }

  raise(key: number): void {
    if (key > this.maxJournalKey) this.maxJournalKey = key;
  }

  recount(cells: Uint16Array): void {
    const { refs } = this;
    refs.fill(0);
    for (let i = 0; i < cells.length; i++) refs[cells[i]]++;
    for (let k = MAX_KEY; k > this.maxJournalKey; k--) {
      if (refs[k] > 0) {
        this.maxJournalKey = k;
        break;
      }
    }
  }

  /**
   * The palette the replay shows: the chart's entries under their journal
   * keys, then the replay's colours that cells still show. The chart's own
   * list while no key is remapped and nothing is added.
   */
  shownPalette(chart: readonly PaletteEntry[], replay: readonly PaletteEntry[]): readonly PaletteEntry[] {
    const { lut, refs } = this;
    const remapped = chart.some((e) => lut[e.key] !== e.key);
    const mapped = remapped
      ? chart.map((e) => (lut[e.key] === e.key ? e : { ...e, key: lut[e.key] as PaletteEntry["key"] }))
      : chart;
    let added: PaletteEntry[] | null = null;
    for (const e of replay) {
      if (e.key !== 0 && refs[e.key] > 0 && !paletteKeys(mapped).has(e.key)) (added ??= []).push(e);
    }
    return added ? [...mapped, ...added] : mapped;
  }

  /**
   * Gives every chart palette entry a journal key against the replay's
   * palette; true when any mapping changed (cells must then be compared
   * whole).
   */
  resolve(chart: readonly PaletteEntry[], replay: readonly PaletteEntry[]): boolean {
    const replayByKey = new Map(replay.map((e) => [e.key as number, e]));
    const replayIds = replay.map(identityOf);
    const ids = chart.map(identityOf);
    const taken = new Set<number>();
    const result = new Map<number, number>();
    const give = (chartKey: number, journalKey: number) => {
      result.set(chartKey, journalKey);
      taken.add(journalKey);
    };
    // Seen keys keep their journal keys; then own keys showing the same colour;
    // then the key of a replay entry with the same colour.
    for (const e of chart) {
      const current = this.lut[e.key];
      if (this.seen.has(e.key) && !taken.has(current)) give(e.key, current);
    }
    chart.forEach((e, i) => {
      if (result.has(e.key) || taken.has(e.key)) return;
      const same = replayByKey.get(e.key);
      if (same && identityOf(same) === ids[i]) give(e.key, e.key);
    });
    chart.forEach((e, i) => {
      if (result.has(e.key)) return;
      const at = replay.findIndex((r, j) => replayIds[j] === ids[i] && !taken.has(r.key));
      if (at >= 0) give(e.key, replay[at].key);
    });
    for (const e of chart) {
      if (result.has(e.key)) continue;
      const shown = replayByKey.has(e.key) && this.refs[e.key] > 0;
      give(e.key, taken.has(e.key) || shown ? this.freshKey(taken, replayByKey) : e.key);
    }
    let changed = false;
    for (const [chartKey, journalKey] of result) {
      if (this.lut[chartKey] !== journalKey) changed = true;
      this.lut[chartKey] = journalKey;
      if (journalKey === chartKey) this.mapped.delete(chartKey);
      else this.mapped.add(chartKey);
      this.seen.add(chartKey);
      this.raise(journalKey);
    }
    return changed;
  }

  /** The first free key above the highest in use, else from 1; when every key is in use, the highest. */
  private freshKey(taken: ReadonlySet<number>, replay: ReadonlyMap<number, PaletteEntry>): number {
    const free = (k: number) => !taken.has(k) && !replay.has(k) && this.refs[k] === 0;
    for (let k = this.maxJournalKey + 1; k <= MAX_KEY; k++) if (free(k)) return k;
    for (let k = 1; k <= MAX_KEY; k++) if (free(k)) return k;
    return this.maxJournalKey;
  }
}
