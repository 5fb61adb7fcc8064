import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { ChartDocument } from "../chart-document/document";
import { setCells } from "../commands/cell-commands";
import { addLayer } from "../layer-commands/add";
import { LAYERS_KEY } from "../features/keys";
import { chart, entry, key } from "../testing/fixtures";
import type { Pattern } from "../pattern/types";
import { RleError } from "./errors";
import { formatError } from "./testing";
import { describeSkipped, sanitizeNotes } from "./import-safety";
import { readPatternJson } from "./read";
import { decodeCellRow, decodeCellRowBytes } from "./rle";
import { MAX_NESTING } from "./nesting";
import { scanUnknownFields } from "./scan";
import { writePatternBytes, writePatternJson } from "./write";

/** The written text of a small chart as an object, to edit before reading back. */
function fileObject(
  pattern: Pattern = chart({ cols: 5, rows: 1, cells: "00055", colors: 5 }),
): Record<string, unknown> {
  return JSON.parse(writePatternJson(pattern)) as Record<string, unknown>;
}
const text = (record: unknown) => JSON.stringify(record, null, 2);

/** The row texts the writer gives for cells of the given keys. */
function writtenRows(cells: readonly number[], cols: number): unknown {
  const keys = [...new Set(cells)].filter((k) => k !== 0);
  const pattern = chart({ cols, rows: cells.length / cols, colors: 0 });
  return (fileObject({ ...pattern, palette: keys.map((k) => entry(k)), cells: Uint16Array.from(cells) }).cells as Plain)
    .rows;
}
type Plain = Record<string, unknown>;

/** Faulty row texts in a number of columns, with the fault and where it is reported. */
const FAULTY_ROWS: [string, number, string, number][] = [
  ["", 5, "empty row", 0],
  ["3x0  2x5", 5, "expected a run count 1-9\u2026", 4],
  ["05x1", 5, "expected a run count 1-9\u2026", 0],
  ["5x01", 5, "leading zero in key", 2],
  ["5x1 ", 5, "expected a single space between runs", 3],
  ["6x1", 5, "runs exceed 5 cells", 0],
  ["12x1", 11, "runs exceed 11 cells", 1],
  ["2x1 2x1", 5, "runs cover 4 cells, expected 5", 7],
  ["5x65536", 5, "palette key above 65535", 2],
  ["5y1", 5, 'expected "x" after count', 1],
  ["2x1 3", 5, 'expected "x" after count', 5],
  ["5x", 5, "expected a palette key", 2],
  ["5x1,", 5, "expected a single space between runs", 3],
];

/**
 * A row text as bytes `from` up to `to` of a larger buffer: after what was
 * before it, and followed by `after` (nothing when empty).
 */
function embedded(row: string, after: string) {
  const bytes = new TextEncoder().encode(`[ "${row}${after}`);
  return { bytes, from: 3, to: 3 + row.length };
}

/** What decoding a row gives: the cells and keys marked, or the fault. */
function decoded(decode: (target: Uint16Array, used: Uint8Array) => void, cols: number): unknown {
  const target = new Uint16Array(cols);
  const used = new Uint8Array(65_536);
  try {
    decode(target, used);
  } catch (error) {
    return error instanceof RleError ? { fault: error.message, at: error.position } : { error };
  }
  return { cells: [...target], used: [...used.keys()].filter((k) => used[k]) };
}

describe("cell rows", () => {
  it.each([
    [[0, 0, 0, 5, 5], 5, "3x0 2x5"],
    [[7, 7, 7, 7, 7], 5, "5x7"],
    [[0], 1, "1x0"],
    [[65535, 1], 2, "1x65535 1x1"],
  ])("writes %j as maximal runs", (cells, cols, row) => {
    expect(writtenRows(cells, cols)).toEqual([row]);
    const back = new Uint16Array(cols);
    decodeCellRow(row, back, 0, cols);
    expect([...back]).toEqual(cells);
  });

  it("reads back every chart it writes", () => {
    const charts = fc
      .record({
        cols: fc.integer({ min: 1, max: 30 }),
        rows: fc.integer({ min: 1, max: 4 }),
        colors: fc.integer({ min: 1, max: 12 }),
      })
      .chain(({ cols, rows, colors }) =>
        fc.tuple(
          fc.constant({ cols, rows, colors }),
          fc.array(fc.integer({ min: 0, max: colors }), { minLength: cols * rows, maxLength: cols * rows }),
        ),
      );
    fc.assert(
      fc.property(charts, ([size, cells]) => {
        const pattern = { ...chart(size), cells: Uint16Array.from(cells) };
        const read = readPatternJson(writePatternJson(pattern));
        expect(read.pattern).toEqual(pattern);
        expect(read.warnings).toEqual([]);
      }),
      { numRuns: 60 },
    );
  });

  it("keeps rows apart", () => {
    expect(writtenRows([1, 1, 1, 1], 2)).toEqual(["2x1", "2x1"]);
  });

  it.each(FAULTY_ROWS)("%j in %i columns fails with %j at %i", (row, cols, message, position) => {
    let error: unknown;
    try {
      decodeCellRow(row, new Uint16Array(cols), 0, cols);
    } catch (e) {
      error = e;
    }
    expect(error).toBeInstanceOf(RleError);
    expect(error).toMatchObject({ message, position });
  });

  it.each(['"', "", "7", "x", " 1x1"])("decodes a row from its bytes as from its text when %j follows it", (after) => {
    const rows: [string, number][] = [
      ["3x0 2x5", 5],
      ["1x65535 1x1", 2],
      ["17x9 3x12", 20],
      ...FAULTY_ROWS.map(([row, cols]): [string, number] => [row, cols]),
    ];
    for (const [row, cols] of rows) {
      const { bytes, from, to } = embedded(row, after);
      const expected = decoded((target, used) => decodeCellRow(row, target, 0, cols, used), cols);
      expect(decoded((target, used) => decodeCellRowBytes(bytes, from, to, target, 0, cols, used), cols)).toEqual(
        expected,
      );
    }
  });
});

describe("writing", () => {
  it("lays the text out with two-space indents, known keys first and one closing line feed", () => {
    const pattern = chart({ cols: 5, rows: 1, cells: "00055", colors: 5 });
    const written = writePatternJson({
      ...pattern,
      meta: { ...pattern.meta, zeta: "é/\u0001\ud800", notes: "a\tb" },
      palette: [{ ...entry(5), order: 1e-7, extra: [] } as never, entry(1), entry(2), entry(3), entry(4)],
    });
    expect(written.endsWith("}\n") && !written.endsWith("\n\n")).toBe(true);
    expect(Object.keys(JSON.parse(written))).toEqual([
      "formatVersion",
      "id",
      "meta",
      "craft",
      "grid",
      "gauge",
      "palette",
      "cells",
      "instructions",
      "units",
      "extensions",
    ]);
    expect(written).toContain('"zeta": "é/\\u0001\\ud800"');
    expect(written).toContain('"order": 1e-7,\n      "extra": []');
    expect(written).toContain('"cells": {\n    "encoding": "rle",\n    "rows": [\n      "3x0 2x5"\n    ]\n  }');
    expect(written).toContain('"extensions": {}\n}');
  });

  it("gives the same bytes after a write, a read and a second write", () => {
    const pattern = chart({ cols: 5, rows: 2, cells: "00055 12345", colors: 5 });
    const file = fileObject(pattern);
    file.later = { kept: [1, 2] };
    (file.extensions as Record<string, unknown>)["marrowlace.future"] = { version: 9, data: "x" };
    const first = writePatternJson(readPatternJson(text(file)).pattern);
    const second = writePatternJson(readPatternJson(first).pattern);
    expect(second).toBe(first);
    expect(first.trimEnd().endsWith('"later": {\n    "kept": [\n      1,\n      2\n    ]\n  }\n}')).toBe(true);
  });

  /** A chart whose top row is one run of the largest key and whose other rows take turns between keys. */
  function wideChart(cols: number, rows: number): Pattern {
    const pattern = chart({ cols, rows, colors: 3 });
    pattern.cells.fill(65535, 0, cols);
    for (let i = cols; i < pattern.cells.length; i++) pattern.cells[i] = Math.floor(i / 7) % 4;
    return { ...pattern, palette: [...pattern.palette, entry(65535, { name: "Größte" })] };
  }

  it.each<[string, () => Pattern]>([
    [
      "names in several scripts",
      () => {
        const p = chart({ cols: 3, rows: 2, cells: "012 210", colors: 2 });
        return {
          ...p,
          meta: { ...p.meta, title: "Ça va", designer: "Zoë Łucja" },
          palette: [entry(1, { name: "Rosé 深緑" }), entry(2, { name: "\u{1f9f6} yarn", abbrev: "ß" })],
        };
      },
    ],
    [
      "lone surrogates, quotes and control characters",
      () => {
        const p = chart({ cols: 1, rows: 1, colors: 1 });
        return { ...p, meta: { ...p.meta, notes: 'a"b\\c\u0001\ud800', "é\udc00": "\u2028" } };
      },
    ],
    [
      "unknown members with non-ASCII, numeric and reserved names",
      () => {
        const p = chart({ cols: 2, rows: 1, cells: "11", colors: 1 });
        const unknown = JSON.parse('{"zé": null, "7": ["ü"], "__proto__": {"ключ": 1}}') as Record<string, unknown>;
        return { ...p, extensions: { "marrowlace.ключ": { ü: [1, "ß"] }, $unknownTopLevel: unknown } };
      },
    ],
    ["rows of long runs and the largest key", () => wideChart(2000, 3)],
  ])("writes the bytes of JSON.stringify's text of the chart: %s", (_name, make) => {
    const pattern = make();
    const bytes = writePatternBytes(pattern);
    const written = new TextDecoder("utf-8", { fatal: true }).decode(bytes);
    expect(bytes).toEqual(new TextEncoder().encode(`${JSON.stringify(JSON.parse(written), null, 2)}\n`));
    expect(writePatternJson(pattern)).toBe(written);
    expect(readPatternJson(written).pattern.cells).toEqual(pattern.cells);
  });

  it("writes the stored form of records that live decoded in an open document", () => {
    const doc = new ChartDocument(chart({ cols: 4, rows: 2, colors: 2 }));
    doc.execute(addLayer());
    doc.execute(setCells([1, 2, 5], key(2)));
    const stored = JSON.parse(JSON.stringify(doc.pattern.extensions[LAYERS_KEY])) as unknown;
    expect(stored).toMatchObject({ version: expect.any(Number) });
    const read = readPatternJson(writePatternJson(doc.pattern));
    expect(read.pattern.extensions[LAYERS_KEY]).toEqual(stored);
    expect([...new ChartDocument(read.pattern).pattern.cells]).toEqual([...doc.pattern.cells]);
  });

  it.each([
    [
      "a newer format",
      (p: Pattern) => ({ ...p, formatVersion: 2 }),
      "NEWER_VERSION_READ_ONLY",
      "This pattern uses format 2 (newer than 1); saving would lose data.",
    ],
    [
      "notes over the limit",
      (p: Pattern) => ({ ...p, meta: { ...p.meta, notes: "n".repeat(262_145) } }),
      "INVALID_PATTERN",
      "Notes exceed the persisted limit of 262144 characters.",
    ],
    [
      "cells of the wrong length",
      (p: Pattern) => ({ ...p, cells: new Uint16Array(4) }),
      "INVALID_PATTERN",
      "cells.length 4 \u2260 5\u00d71.",
    ],
    // The writer never writes what the reader refuses.
    [
      "a cell key without an entry",
      (p: Pattern) => ({ ...p, cells: Uint16Array.of(9, 0, 0, 0, 0) }),
      "INVALID_PATTERN",
      "cells: The chart cannot be verified because it uses missing palette colours: 9",
    ],
    [
      "a duplicate palette key",
      (p: Pattern) => ({ ...p, palette: [entry(1), entry(1)] }),
      "INVALID_PATTERN",
      "palette[1].key: duplicate key 1",
    ],
    [
      "a non-finite cell aspect",
      (p: Pattern) => ({ ...p, grid: { ...p.grid, cellAspect: NaN } }),
      "INVALID_PATTERN",
      "grid.cellAspect: must be a finite number > 0",
    ],
    [
      "a non-finite colour",
      (p: Pattern) => ({ ...p, palette: [entry(1, { rgb: { r: Infinity, g: 0, b: 0 } })], cells: new Uint16Array(5) }),
      "INVALID_PATTERN",
      "palette[0].rgb: must be {r,g,b} integers 0..255",
    ],
  ])("refuses %s", (_name, change, code, message) => {
    const error = formatError(() => writePatternJson(change(chart({ cols: 5, rows: 1 }))));
    expect({ code: error.code, message: error.message }).toEqual({ code, message });
  });
});

describe("reading", () => {
  it.each([
    [0, "MIGRATION_MISSING", "No migration from format version 0 to 1."],
    [1.5, "INVALID_PATTERN", "formatVersion must be a non-negative integer (got 1.5)."],
    ["1", "INVALID_PATTERN", 'formatVersion must be a non-negative integer (got "1").'],
  ])("refuses formatVersion %j", (version, code, message) => {
    const error = formatError(() => readPatternJson(text({ ...fileObject(), formatVersion: version })));
    expect({ code: error.code, message: error.message }).toEqual({ code, message });
  });

  it("opens a newer version read-only, fails its faults as UNSUPPORTED_VERSION and will not write it back", () => {
    const file = { ...fileObject(), formatVersion: 2 };
    const read = readPatternJson(text(file));
    expect(read).toMatchObject({ readOnly: true, fileFormatVersion: 2, hasDroppedEntries: false });
    expect(read.warnings[0]).toBe("File format 2 is newer than this app supports (1); opened read-only.");
    expect(formatError(() => writePatternJson(read.pattern)).code).toBe("NEWER_VERSION_READ_ONLY");
    const bad = { ...file, palette: [{ ...entry(5), rgb: { r: 300, g: 0, b: 0 } }] };
    expect(formatError(() => readPatternJson(text(bad))).code).toBe("UNSUPPORTED_VERSION");
  });

  it("runs migration steps and reports their failures", () => {
    const file = { ...fileObject(), formatVersion: 0, craft: "oldName" };
    const read = readPatternJson(text(file), { migrations: { 0: (r) => ({ ...r, craft: "c2c" }) } });
    expect(read.pattern.formatVersion).toBe(1);
    expect(read.warnings).toContain("Upgraded file from format 0 to 1.");
    expect(formatError(() => readPatternJson(text(file), { migrations: { 0: () => 5 } })).message).toBe(
      "Migration 0 \u2192 1 did not return an object.",
    );
    const thrown = formatError(() =>
      readPatternJson(text(file), {
        migrations: {
          0: () => {
            throw new Error("boom");
          },
        },
      }),
    );
    expect(thrown).toMatchObject({ code: "MIGRATION_FAILED", message: "Migration 0 \u2192 1 failed." });
    expect((thrown.cause as Error).message).toBe("boom");
  });

  it("carries an unknown top-level field through, with its byte range", () => {
    const written = writePatternJson(chart({ cols: 1, rows: 1, colors: 1 })).replace(
      '"formatVersion"',
      '"x": "é",\n  "formatVersion"',
    );
    const read = readPatternJson(written);
    expect(read.readOnly).toBe(false);
    expect(read.pattern.extensions.$unknownTopLevel).toEqual({ x: "é" });
    const offset = new TextEncoder().encode(written.slice(0, written.indexOf('"x"'))).length;
    expect(read.skippedSections).toEqual([{ type: "JSON field x (preserved)", offset, size: 9 }]);
    expect(read.warnings).toEqual([`skipped: JSON field x (preserved) at offset ${offset}, 9 bytes`]);
    const again = writePatternJson(read.pattern);
    expect(again.indexOf('"x": "é"')).toBeGreaterThan(again.indexOf('"extensions"'));
  });

  it("lists unknown fields in nested records by path and caps the list", () => {
    const file = fileObject();
    // Escaped quotes and backslashes, one ending a string, before the unknown fields.
    (file.meta as Record<string, unknown>).title = 'one " quote, a { brace and a \\';
    (file.palette as Record<string, unknown>[])[0].yarn = { colorCode: "12", mystery: 1 };
    (file.meta as Record<string, unknown>).extra = true;
    (file.extensions as Record<string, unknown>).anything = { goes: 1 };
    expect(scanUnknownFields(text(file)).map((s) => s.type)).toEqual([
      "JSON field meta.extra (preserved)",
      "JSON field palette.0.yarn.mystery (preserved)",
    ]);
    const many = Object.fromEntries(Array.from({ length: 4100 }, (_, i) => [`u${i}`, i]));
    const sections = scanUnknownFields(text({ ...fileObject(), ...many }));
    expect(sections).toHaveLength(4097);
    expect(sections[4096]).toMatchObject({
      type: "4 additional unknown JSON fields (preserved; diagnostics capped)",
      offset: 0,
    });
  });

  it.each([
    [
      "grid",
      '"craft"',
      '"grid": {"cols": 1, "rows": 1, "cellAspect": 1},\n  "craft"',
      "The chart cannot be verified because grid appears twice.",
    ],
    [
      "a colour channel",
      '"r": 1,',
      '"r": 1, "r": 2,',
      "The chart cannot be verified because palette.0.rgb.r appears twice.",
    ],
    ["a meta title", '"title": ""', '"title": "a", "title": ""', undefined],
    [
      "grid, once by an escaped name",
      '"craft"',
      '"title\\u0020": "a \\\\", "gr\\u0069d": {"cols": 1, "rows": 1, "cellAspect": 1},\n  "craft"',
      "The chart cannot be verified because grid appears twice.",
    ],
  ])("a repeated %s is fatal only where it makes the chart ambiguous", (_name, find, replace, message) => {
    const doubled = writePatternJson(chart({ cols: 1, rows: 1, colors: 1 })).replace(find, replace);
    if (message) expect(formatError(() => readPatternJson(doubled)).message).toBe(message);
    else expect(() => readPatternJson(doubled)).not.toThrow();
  });

  it("repairs bad fields with a warning per repair", () => {
    const file = fileObject(chart({ cols: 5, rows: 1, craft: "crossStitch", colors: 5 }));
    delete file.instructions;
    file.units = "cubits";
    file.id = "";
    (file.meta as Record<string, unknown>).designer = 7;
    (file.grid as Record<string, unknown>).offset = "diagonal";
    (file.palette as Record<string, unknown>[])[1].order = null;
    file.fabric = { count: 14, color: { r: 1, g: 2 } };
    file.extensions = { "marrowlace.filetYarnKey": 99, $unknownTopLevel: { craft: "filet" } };
    const read = readPatternJson(text(file));
    expect(read.readOnly).toBe(false);
    expect(read.pattern.instructions.rowNumbering).toBe("bottomUp");
    expect(read.pattern).toMatchObject({ units: "imperial", grid: { cols: 5, rows: 1, cellAspect: 1 } });
    expect(read.pattern.fabric).toBeUndefined();
    expect(read.pattern.extensions).toEqual({});
    expect(read.pattern.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4/);
    expect(read.warnings).toEqual([
      "id: missing; generated a new id",
      'grid.offset: unknown value "diagonal"; treated as an unstaggered grid',
      "extensions: reserved key $unknownTopLevel replaced",
      "meta.designer: not a string; cleared",
      "palette[1].order: missing; using array position",
      "instructions: missing; using defaults",
      'units: invalid "cubits"; using imperial',
      "extensions.marrowlace.filetYarnKey: invalid palette key; ignored",
      "fabric: invalid; ignored",
    ]);
  });

  it.each<[string, (f: Record<string, unknown>) => void, string, string]>([
    [
      "an unknown craft",
      (f) => {
        f.craft = "knotting";
      },
      "UNSUPPORTED_CRAFT",
      'This pattern uses a craft ("knotting") that this version of the app does not support yet.',
    ],
    [
      "an oversized grid",
      (f) => {
        f.grid = { cols: 2001, rows: 1, cellAspect: 1 };
      },
      "GRID_TOO_LARGE",
      "grid: Grid 2001×1 exceeds the 2000×2000 limit.",
    ],
    [
      "a palette over the limit",
      (f) => {
        f.palette = Array.from({ length: 65_535 }, (_, i) => ({ key: i + 1, rgb: { r: 0, g: 0, b: 0 } }));
      },
      "PALETTE_TOO_LARGE",
      "palette: more than 65534 entries",
    ],
    [
      "a missing colour",
      (f) => {
        (f.cells as { rows: string[] }).rows = ["4x0 1x9"];
      },
      "INVALID_PATTERN",
      "cells: The chart cannot be verified because it uses missing palette colours: 9",
    ],
    [
      "missing colours, named in the cells' order",
      (f) => {
        (f.cells as { rows: string[] }).rows = ["1x12 1x1 1x9 1x12 1x7"];
      },
      "INVALID_PATTERN",
      "cells: The chart cannot be verified because it uses missing palette colours: 12, 9, 7",
    ],
    [
      "a bad row",
      (f) => {
        (f.cells as { rows: string[] }).rows = ["2x1 2x1"];
      },
      "INVALID_PATTERN",
      "cells.rows[0]: runs cover 4 cells, expected 5 (at character 7)",
    ],
    [
      "a palette key above 65535",
      (f) => {
        (f.cells as { rows: string[] }).rows = ["5x65536"];
      },
      "INVALID_PATTERN",
      "cells.rows[0]: palette key above 65535 (at character 2)",
    ],
    [
      "a row count off",
      (f) => {
        (f.cells as { rows: string[] }).rows = [];
      },
      "INVALID_PATTERN",
      "cells.rows: has 0 rows, grid says 1",
    ],
  ])("refuses %s", (_name, change, code, message) => {
    const file = fileObject();
    change(file);
    const error = formatError(() => readPatternJson(text(file)));
    expect({ code: error.code, message: error.message }).toEqual({ code, message });
  });

  it("refuses text that is not a JSON object and takes a leading byte-order mark", () => {
    expect(formatError(() => readPatternJson("{")).code).toBe("INVALID_JSON");
    expect(formatError(() => readPatternJson("[]")).message).toBe("pattern.json must contain a JSON object.");
    expect(readPatternJson(`\ufeff${text(fileObject())}`).skippedSections).toEqual([]);
  });

  it("cuts notes over the limit and opens read-only", () => {
    const file = fileObject();
    (file.meta as Record<string, unknown>).notes = "n".repeat(300_000);
    const read = readPatternJson(text(file));
    expect(read).toMatchObject({ readOnly: true, hasDroppedEntries: true });
    expect(read.pattern.meta.notes).toHaveLength(262_144);
    expect(read.warnings).toContain("meta.notes: capped at 262144 characters; opened view-only");
  });

  it("keeps a legacy orientation in memory only", () => {
    const file = fileObject();
    file.extensions = { "marrowlace.patternMaker": { version: 1, piece: "front" } };
    const read = readPatternJson(text(file));
    expect(read.pattern.extensions["marrowlace.patternMaker"]).toEqual({
      version: 1,
      piece: "front",
      chartOrientation: "legacy",
    });
    expect(writePatternJson(read.pattern)).not.toContain("chartOrientation");
  });
});

describe("deeply nested fields", () => {
  const arrays = (levels: number) => "[".repeat(levels) + "]".repeat(levels);
  const objects = (levels: number) => '{"a": '.repeat(levels) + "1" + "}".repeat(levels);
  /** A small chart's text with `members` spliced in as the first top-level members and as extensions. */
  const withMembers = (members: string, extensions = "{}") =>
    writePatternJson(chart({ cols: 1, rows: 1, colors: 1 }))
      .replace('"formatVersion"', `${members},\n  "formatVersion"`)
      .replace('"extensions": {}', `"extensions": ${extensions}`);

  // The chart text is level 1, so a top-level member's value may nest MAX_NESTING - 1 levels.
  it.each<[string, string, string, readonly string[]]>([
    ["an unknown field of 5,000 nested arrays", `"x": ${arrays(5000)}, "y": 1`, "{}", ["x"]],
    ["an unknown field one level past the bound", `"x": ${arrays(MAX_NESTING)}, "y": 1`, "{}", ["x"]],
    [
      "a deep array in a feature record",
      `"y": 1`,
      `{"f": {"keep": 1, "deep": ${arrays(5000)}}}`,
      ["extensions.f.deep"],
    ],
    ["5,000 nested objects", `"x": ${objects(5000)}, "y": 1`, "{}", [`x${".a".repeat(MAX_NESTING - 1)}`]],
  ])("leaves out %s with a warning, opens read-only, and the rest still writes", (_, members, extensions, dropped) => {
    const read = readPatternJson(withMembers(members, extensions));
    expect(read).toMatchObject({ readOnly: true, hasDroppedEntries: true });
    expect(read.warnings.filter((w) => w.includes("levels deep"))).toEqual(
      dropped.map((path) => `${path}: nested more than ${MAX_NESTING} levels deep; left out`),
    );
    const again = readPatternJson(writePatternJson(read.pattern));
    expect(again.pattern.extensions).toEqual(read.pattern.extensions);
    expect(again.hasDroppedEntries).toBe(false);
    expect(again.pattern.extensions.$unknownTopLevel).toMatchObject({ y: 1 });
  });

  it("carries a field nested right up to the bound through unchanged", () => {
    const written = withMembers(`"x": ${arrays(MAX_NESTING - 1)}`, `{"f": ${objects(MAX_NESTING - 2)}}`);
    const read = readPatternJson(written);
    expect(read).toMatchObject({ readOnly: false, hasDroppedEntries: false });
    expect(read.warnings.filter((w) => w.includes("levels deep"))).toEqual([]);
    expect(JSON.parse(writePatternJson(read.pattern))).toEqual(JSON.parse(written));
  });
});

describe("import-safety helpers", () => {
  it("turns notes written as HTML into plain text", () => {
    expect(
      sanitizeNotes("a<!-- x --><script>bad()</script><B>b</b><br/>c</P>&amp;&#x41;&#0;&NBSP;\u0007", "html"),
    ).toBe("ab\nc\n&A ");
  });

  it("describes a skipped section", () => {
    expect(describeSkipped({ type: "t", offset: 3, size: 4 })).toBe("skipped: t at offset 3, 4 bytes");
  });
});
