import { FontError } from "../core/errors";

/**
 * Reads the Unicode character map from the `cmap` table at `at`. Format 12
 * (platform 3 encoding 10, or platform 0) is preferred over format 4
 * (platform 3 encoding 1, or platform 0); codes whose glyph is 0 are left out.
 */
export function readUnicodeCmap(view: DataView, at: number): Map<number, number> {
  let best = 0;
  let bestAt = -1;
  const count = view.getUint16(at + 2);
  for (let i = 0; i < count; i++) {
    const record = at + 4 + 8 * i;
    const platform = view.getUint16(record);
    const encoding = view.getUint16(record + 2);
    const subtable = at + view.getUint32(record + 4);
    const rank = subtableRank(platform, encoding, view.getUint16(subtable));
    if (rank > best) {
      best = rank;
      bestAt = subtable;
    }
  }
  if (best === 0) throw new FontError("Font has no Unicode cmap.");
  return best === 3 ? readFormat12(view, bestAt) : readFormat4(view, bestAt);
}

function subtableRank(platform: number, encoding: number, format: number): number {
  if (format === 12 && ((platform === 3 && encoding === 10) || platform === 0)) return 3;
  if (format === 4 && ((platform === 3 && encoding === 1) || platform === 0)) return 2;
  return 0;
}

function readFormat4(view: DataView, at: number): Map<number, number> {
  const map = new Map<number, number>();
  const segX2 = view.getUint16(at + 6);
  const ends = at + 14;
  const starts = ends + segX2 + 2;
  const deltas = starts + segX2;
  const rangeOffsets = deltas + segX2;
  for (let s = 0; s < segX2; s += 2) {
    const end = view.getUint16(ends + s);
    const start = view.getUint16(starts + s);
    const delta = view.getUint16(deltas + s);
    const rangeAt = rangeOffsets + s;
    const rangeOffset = view.getUint16(rangeAt);
    for (let code = start; code <= end && code < 0xffff; code++) {
      let glyph: number;
      if (rangeOffset === 0) {
        glyph = (code + delta) & 0xffff;
      } else {
        const raw = view.getUint16(rangeAt + rangeOffset + 2 * (code - start));
        glyph = raw === 0 ? 0 : (raw + delta) & 0xffff;
      }
      if (glyph !== 0) map.set(code, glyph);
    }
  }
  return map;
}

const LAST_CODE_POINT = 0x10ffff;

function readFormat12(view: DataView, at: number): Map<number, number> {
  const map = new Map<number, number>();
  const groups = view.getUint32(at + 12);
  for (let i = 0; i < groups; i++) {
    const group = at + 16 + 12 * i;
    const start = view.getUint32(group);
    const end = Math.min(view.getUint32(group + 4), LAST_CODE_POINT);
    const glyph = view.getUint32(group + 8);
    for (let code = start; code <= end; code++) {
      const id = glyph + (code - start);
      if (id !== 0) map.set(code, id);
    }
  }
  return map;
}
