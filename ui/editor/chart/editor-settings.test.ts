import { describe, expect, it } from "vitest";
import { BACKGROUND_KEY_RECORD, ChartDocument, createPattern, setCells, type PaletteKey } from "../../document";
import { editorHarness } from "../testing/harness";
import {
  PLAIN_FILL_RECORD,
  PLAIN_ROWS_RECORD,
  plainRowsAllowed,
  setBackground,
  setPlainFillIntent,
  setPlainRows,
} from "./editor-settings";
import { canWritePlainRows, setInstructionSetting, writePlainRows } from "./settings";

const crochet = () => new ChartDocument(createPattern({ craft: "tapestry", cols: 3, rows: 2 }));

describe("the editor's setting commands", () => {
  it.each([
    [
      "setBackground",
      BACKGROUND_KEY_RECORD,
      (doc: ChartDocument) => setBackground(doc.pattern.palette.at(-1)!.key, "Background"),
      (doc: ChartDocument) => doc.pattern.palette.at(-1)!.key,
    ],
    ["setPlainRows", PLAIN_ROWS_RECORD, () => setPlainRows("Write plain rows"), () => true],
    ["setPlainFillIntent", PLAIN_FILL_RECORD, () => setPlainFillIntent("Fill"), () => true],
  ] as const)(
    "%s stores its value once, under the caller's label, and undo removes the key it added",
    (type, key, command, value) => {
      const doc = crochet();
      expect(doc.execute(command(doc))).toBe(true);
      expect([doc.pattern.extensions[key], doc.history.entries.at(-1)?.type]).toEqual([value(doc), type]);
      expect(doc.execute(command(doc))).toBe(false);
      doc.undo();
      expect(Object.prototype.hasOwnProperty.call(doc.pattern.extensions, key)).toBe(false);
    },
  );

  it("setBackground does nothing for a key the palette lacks or the colour that already is the background", () => {
    const doc = crochet();
    const lowest = Math.min(...doc.pattern.palette.map((e) => e.key));
    expect(doc.execute(setBackground(999, "x"))).toBe(false);
    expect(doc.execute(setBackground(lowest, "x"))).toBe(false);
    expect(doc.history.entries).toHaveLength(0);
  });
});

describe("writing plain rows", () => {
  const drawn = (type: string) => ({ entries: [{ type }], position: 1 });
  const pattern = (coloured: boolean, extensions: Record<string, unknown> = {}) => {
    const doc = crochet();
    if (coloured) doc.execute(setCells([0], 2 as PaletteKey));
    return { ...doc.pattern, extensions };
  };
  it.each([
    ["a chart without colour, even when drawn on", pattern(false), drawn("setCells"), false],
    ["a coloured chart never drawn on", pattern(true), { entries: [], position: 0 }, false],
    ["a coloured chart drawn on", pattern(true), drawn("floodFill"), true],
    [
      "a coloured chart whose drawing is undone",
      pattern(true),
      { entries: [{ type: "setCells" }], position: 0 },
      false,
    ],
    ["a coloured chart whose only step renamed it", pattern(true), drawn("setMeta"), false],
    ["a garment piece", pattern(true, { "marrowlace.patternMaker": {} }), { entries: [], position: 0 }, true],
    [
      "a chart that meant a plain fill",
      pattern(true, { [PLAIN_FILL_RECORD]: true }),
      { entries: [], position: 0 },
      true,
    ],
  ])("%s: %s", (_name, chart, history, allowed) => {
    expect(plainRowsAllowed(chart, history)).toBe(allowed);
  });

  it("writes the flag as one step labelled for the user, only where it is allowed", () => {
    const h = editorHarness({ craft: "tapestry", cols: 3, rows: 2 });
    const core = h.ctl.core;
    expect([canWritePlainRows(core), writePlainRows(core)]).toEqual([false, false]);
    h.doc.execute(setCells([1], 2 as PaletteKey));
    expect(writePlainRows(core)).toBe(true);
    expect([h.doc.pattern.extensions[PLAIN_ROWS_RECORD], h.doc.history.entries.at(-1)?.label]).toEqual([
      true,
      "Write plain rows",
    ]);
  });
});

describe("instruction settings from the chart settings", () => {
  it("changes the row numbering under its own label", () => {
    const h = editorHarness({ craft: "tapestry" });
    expect(setInstructionSetting(h.ctl.core, { rowNumbering: "topDown" }, "history.rowNumbering")).toBe(true);
    expect([h.doc.pattern.instructions.rowNumbering, h.doc.history.entries.at(-1)?.label]).toEqual([
      "topDown",
      "Changed row numbering",
    ]);
  });
});
