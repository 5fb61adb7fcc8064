import { FormatError } from "./errors";
import { skippedSection, type SkippedSection } from "./import-safety";

type Context =
  | "top"
  | "meta"
  | "grid"
  | "gauge"
  | "fabric"
  | "palette"
  | "entry"
  | "instructions"
  | "cells"
  | "colour"
  | "colours"
  | "thread"
  | "yarn"
  | "yarns"
  | "format";

interface ContextRule {
  readonly known: ReadonlySet<string>;
  readonly children?: Readonly<Record<string, Context>>;
  /** Arrays: every element is scanned in this context. */
  readonly elements?: Context;
  /** A known name repeated in one object is fatal. */
  readonly strict?: boolean;
}

export const TOP_LEVEL_KEYS = [
  "formatVersion",
  "id",
  "meta",
  "craft",
  "grid",
  "gauge",
  "fabric",
  "palette",
  "cells",
  "instructions",
  "units",
  "extensions",
] as const;
export const META_KEYS = [
  "title",
  "designer",
  "copyright",
  "notes",
  "hook",
  "notions",
  "createdAt",
  "updatedAt",
] as const;
export const GRID_KEYS = ["cols", "rows", "cellAspect", "offset"] as const;
export const GAUGE_KEYS = [
  "stitchesPer4in",
  "rowsPer4in",
  "cellStitches",
  "cellRows",
  "yardsPerCell",
  "wastePercent",
] as const;
export const FABRIC_KEYS = ["count", "color"] as const;
export const ENTRY_KEYS = [
  "key",
  "name",
  "abbrev",
  "rgb",
  "variegated",
  "symbolId",
  "thread",
  "yarn",
  "substitutes",
  "printSymbolColor",
  "order",
] as const;
export const CELLS_KEYS = ["encoding", "rows"] as const;
export const INSTRUCTION_KEYS = [
  "startCorner",
  "leftHanded",
  "rowOrder",
  "rowNumbering",
  "colorNaming",
  "terms",
  "c2cTile",
  "rowStitch",
  "workDirection",
  "stitchesTurned",
] as const;

const set = (...names: readonly string[]) => new Set(names);

const RULES: Readonly<Record<Context, ContextRule>> = {
  top: {
    known: set(...TOP_LEVEL_KEYS),
    strict: true,
    children: {
      meta: "meta",
      grid: "grid",
      gauge: "gauge",
      fabric: "fabric",
      palette: "palette",
      instructions: "instructions",
      cells: "cells",
    },
  },
  meta: { known: set(...META_KEYS) },
  grid: { known: set(...GRID_KEYS), strict: true },
  gauge: { known: set(...GAUGE_KEYS) },
  fabric: { known: set(...FABRIC_KEYS), children: { color: "colour" } },
  palette: { known: set(), elements: "entry" },
  entry: {
    known: set(...ENTRY_KEYS, "nameAuto"),
    strict: true,
    children: {
      rgb: "colour",
      printSymbolColor: "colour",
      thread: "thread",
      yarn: "yarn",
      substitutes: "yarns",
      variegated: "colours",
    },
  },
  instructions: { known: set(...INSTRUCTION_KEYS, "knitConstruction", "format"), children: { format: "format" } },
  cells: { known: set(...CELLS_KEYS), strict: true },
  colour: { known: set("r", "g", "b"), strict: true },
  colours: { known: set(), elements: "colour" },
  thread: { known: set("brand", "code", "name") },
  yarn: {
    known: set(
      "brand",
      "line",
      "colorName",
      "colorCode",
      "weight",
      "fiber",
      "yardsPerSkein",
      "gramsPerSkein",
      "skeinsNeeded",
      "skeinsNeededOverride",
      "hook",
      "note",
      "shopUrl",
      "lots",
      "lineId",
      "strands",
      "beadSize",
      "beadFinish",
    ),
  },
  yarns: { known: set(), elements: "yarn" },
  format: {
    known: set(
      "preset",
      "colorLabel",
      "runStyle",
      "rowPrefix",
      "showSide",
      "showDirection",
      "directionStyle",
      "showTotal",
      "totalStyle",
      "endMarker",
      "runSeparator",
      "blankLineBetweenRows",
      "header",
      "headerText",
      "showTitle",
      "showColorKey",
      "keyShowsYarn",
      "yarnKey",
      "phaseLabels",
      "cornerNotes",
      "showNotes",
    ),
  },
};

const MAX_LISTED = 4096;

/** UTF-8 byte offsets of character positions, asked for in rising order. */
class Utf8Offsets {
  private char = 0;
  private byte = 0;
  constructor(private readonly text: string) {}

  at(position: number): number {
    if (position < this.char) {
      this.char = 0;
      this.byte = 0;
    }
    const { text } = this;
    let { char, byte } = this;
    while (char < position) {
      const c = text.charCodeAt(char);
      if (c < 0x80) byte += 1;
      else if (c < 0x800) byte += 2;
      else if (c >= 0xd800 && c <= 0xdbff && char + 1 < position) {
        const d = text.charCodeAt(char + 1);
        if (d >= 0xdc00 && d <= 0xdfff) {
          byte += 4;
          char += 2;
          continue;
        }
        byte += 3;
      } else byte += 3;
      char++;
    }
    this.char = char;
    this.byte = byte;
    return byte;
  }
}

const isSpace = (c: number) => c === 0x20 || c === 0x09 || c === 0x0a || c === 0x0d || c === 0xfeff;

/** Characters after `after` lie `bytes` further on in the chart text's bytes than the text says. */
export interface TextShift {
  readonly after: number;
  readonly bytes: number;
}

/**
 * Lists the member names of a chart text that this version does not know,
 * without building values, so that each can be reported with its byte range.
 * Feature records in `extensions` are never looked into. A known name
 * repeated where a repeat would make the chart ambiguous is fatal. `shift`
 * is for a text that stands in for bytes with part of them left out.
 */
export function scanUnknownFields(text: string, shift?: TextShift): SkippedSection[] {
  const sections: SkippedSection[] = [];
  let unlisted = 0;
  const utf8Offsets = new Utf8Offsets(text);
  const offsets = {
    at: (position: number) => utf8Offsets.at(position) + (shift && position > shift.after ? shift.bytes : 0),
  };
  const n = text.length;

  const skipSpace = (at: number) => {
    while (at < n && isSpace(text.charCodeAt(at))) at++;
    return at;
  };
  // The first backslash at or after `slashFrom` (n for none): strings are
  // skipped with the engine's own search, as the rows of cells are most of
  // a large chart's text, and most strings hold no escape.
  let slashFrom = n + 1;
  let slashAt = n;
  const nextSlash = (from: number) => {
    if (from < slashFrom || from > slashAt) {
      slashFrom = from;
      const found = text.indexOf("\\", from);
      slashAt = found < 0 ? n : found;
    }
    return slashAt;
  };
  /** Index just past the closing quote of the string opening at `at`. */
  const stringEnd = (at: number) => {
    for (let i = at + 1; ; ) {
      const quote = text.indexOf('"', i);
      if (quote < 0) return n;
      const slash = nextSlash(i);
      if (slash > quote) return quote + 1;
      // An escape before the quote: go on after the escaped character.
      i = slash + 2;
    }
  };
  /** Index of the comma or closing bracket that ends the value starting at `at` (or the text's end). */
  const valueEnd = (at: number) => {
    let depth = 0;
    for (let i = at; i < n; i++) {
      const c = text.charCodeAt(i);
      if (c === 0x22) i = stringEnd(i) - 1;
      else if (c === 0x7b || c === 0x5b) depth++;
      else if (c === 0x7d || c === 0x5d) {
        if (depth === 0) return i;
        depth--;
      } else if (c === 0x2c && depth === 0) return i;
    }
    return n;
  };
  /** Position after trailing white space is dropped: a value's last character. */
  const trimEnd = (start: number, end: number) => {
    while (end > start && isSpace(text.charCodeAt(end - 1))) end--;
    return end;
  };

  const scan = (start: number, context: Context, path: string) => {
    const rule = RULES[context];
    const isArray = rule.elements !== undefined;
    let at = skipSpace(start);
    if (text.charCodeAt(at) !== (isArray ? 0x5b : 0x7b)) return;
    at++;
    const seen = rule.strict ? new Set<string>() : undefined;
    for (let index = 0; ; index++) {
      at = skipSpace(at);
      if (at >= n) return;
      const c = text.charCodeAt(at);
      if (c === 0x7d || c === 0x5d) return;
      if (c === 0x2c) {
        at = skipSpace(at + 1);
        if (at >= n) return;
        const next = text.charCodeAt(at);
        if (next === 0x7d || next === 0x5d) return;
      }
      const memberStart = at;
      let name: string;
      let valueStart: number;
      if (isArray) {
        name = String(index);
        valueStart = at;
      } else {
        if (text.charCodeAt(at) !== 0x22) return;
        const nameEnd = stringEnd(at);
        // Without an escape a name is the text between its quotes, whether
        // JSON takes it or refuses it (as it does a raw control character).
        name = nextSlash(at) < nameEnd ? decodeName(text.slice(at, nameEnd)) : text.slice(at + 1, nameEnd - 1);
        valueStart = skipSpace(skipSpace(nameEnd) + 1);
      }
      const end = valueEnd(valueStart);
      const memberPath = path === "" ? name : `${path}.${name}`;
      if (isArray) {
        scan(valueStart, rule.elements!, memberPath);
      } else if (!rule.known.has(name)) {
        if (sections.length < MAX_LISTED) {
          const offset = offsets.at(memberStart);
          const size = offsets.at(trimEnd(memberStart, end)) - offset;
          sections.push(skippedSection(`JSON field ${memberPath.slice(0, 200)} (preserved)`, offset, size));
        } else unlisted++;
      } else {
        if (seen) {
          if (seen.has(name)) {
            throw new FormatError(
              "INVALID_PATTERN",
              `The chart cannot be verified because ${memberPath.slice(0, 200)} appears twice.`,
            );
          }
          seen.add(name);
        }
        const child = rule.children?.[name];
        if (child) scan(valueStart, child, memberPath);
      }
      at = end;
    }
  };

  scan(0, "top", "");
  if (unlisted > 0) {
    sections.push(
      skippedSection(`${unlisted} additional unknown JSON fields (preserved; diagnostics capped)`, 0, offsets.at(n)),
    );
  }
  return sections;
}

function decodeName(quoted: string): string {
  try {
    const value: unknown = JSON.parse(quoted);
    return typeof value === "string" ? value : quoted;
  } catch {
    return quoted.slice(1, -1);
  }
}
