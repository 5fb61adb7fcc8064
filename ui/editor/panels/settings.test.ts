import type { Craft } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { ChartDocument, createPattern, type InstructionSettings, type Pattern } from "../../document";
import { formatPreset, INSTRUCTION_LANGUAGE_KEY, setInstructionSettingsCommand } from "../../instructions";
import { t } from "../testing/harness";
import { metaLine } from "./meta";
import { instructionStatus } from "./rows";
import {
  defaultToSave,
  formatChoice,
  languageCommand,
  offersUserDefault,
  pickerPreset,
  settingControls,
} from "./settings";
import { TWO_YARNS } from "../testing/two-yarns";

/** A striped chart of the craft with the given instruction settings and extensions. */
function chart(
  craft: Craft,
  settings: Partial<InstructionSettings> = {},
  extensions: Record<string, unknown> = {},
  cols = 6,
  rows = 4,
): Pattern {
  const pattern = createPattern({ craft, cols, rows, palette: TWO_YARNS });
  for (let i = 0; i < pattern.cells.length; i++) pattern.cells[i] = 1 + (Math.floor(i / cols) % 2);
  return {
    ...pattern,
    instructions: { ...pattern.instructions, ...settings },
    extensions: { ...pattern.extensions, ...extensions },
  };
}

const es = { [INSTRUCTION_LANGUAGE_KEY]: { lang: "es" } };

describe("the settings area's controls", () => {
  it.each([
    ["crossStitch", {}, {}, []],
    ["c2c", {}, {}, ["language", "terms", "format", "startCorner", "leftHanded", "tile"]],
    ["graphghan", { workDirection: "rows" }, {}, ["language", "terms", "format", "rowOrder"]],
    [
      "tapestry",
      { workDirection: "sideToSide" },
      {},
      ["language", "terms", "format", "rowOrder", "startCorner", "turned"],
    ],
    ["filet", {}, {}, ["language", "terms", "format", "rowOrder", "rowNumbers"]],
    ["knitStranded", {}, {}, ["language", "format", "worked", "rowNumbers"]],
    ["c2c", {}, es, ["language", "conventions", "format", "startCorner", "leftHanded", "tile"]],
    ["beadLoom", {}, { [INSTRUCTION_LANGUAGE_KEY]: { lang: "de" } }, ["language", "format", "rowOrder", "rowNumbers"]],
  ] as const)("%s with %j %j offers %j", (craft, settings, extensions, controls) => {
    expect(settingControls(chart(craft, settings, extensions), true)).toEqual(controls);
  });

  it("leaves the format picker out while there are no rows to preview", () => {
    expect(settingControls(chart("c2c"), false)).not.toContain("format");
  });
});

describe("format choices", () => {
  it.each([
    [undefined, "marrowlace"],
    [{ preset: "letters" }, "letters"],
    [{ ...formatPreset("braced"), preset: "braced" }, "custom"],
    [{ preset: "custom" }, "custom"],
  ] as const)("a chart format %j shows as %s", (format, shown) => {
    expect(pickerPreset(chart("c2c", format ? { format } : {}))).toBe(shown);
  });

  it("a preset stores the preset alone; Custom keeps every field in force and only changes the preset", () => {
    const c = chart("graphghan", { workDirection: "rows", format: { preset: "letters" } });
    const status = instructionStatus(c);
    if (status.kind !== "ok") throw new Error(status.kind);
    expect(formatChoice("braced", c, status.result)).toEqual({ format: { preset: "braced" } });
    const custom = formatChoice("custom", c, status.result).format as Record<string, unknown>;
    expect(custom).toEqual({ ...formatPreset("letters"), preset: "custom" });

    const doc = new ChartDocument(c);
    doc.execute(setInstructionSettingsCommand(formatChoice("custom", c, status.result)));
    expect(doc.pattern.instructions.format).toEqual(custom);
    expect(pickerPreset(doc.pattern)).toBe("custom");
  });
});

describe("the user's default format", () => {
  const custom = { ...formatPreset("braced"), preset: "custom", endMarker: " ." } as const;

  it.each([
    ["no format, no default", undefined, null, "marrowlace", { preset: "marrowlace" }, false],
    ["no format, a preset default", undefined, { preset: "letters" }, "letters", { preset: "letters" }, false],
    ["no format, a custom default", undefined, custom, "custom", custom, false],
    ["its own preset, no default", { preset: "braced" }, null, "braced", { preset: "braced" }, false],
    [
      "its own preset over a default",
      { preset: "braced" },
      { preset: "letters" },
      "braced",
      { preset: "braced" },
      true,
    ],
    ["its own custom format", custom, { preset: "letters" }, "custom", custom, true],
  ] as const)(
    "a chart with %s: picker, saved default and Use my default",
    (_case, format, userDefault, shown, saved, offered) => {
      const c = chart("filet", format ? { format } : {});
      const status = instructionStatus(c, undefined, userDefault);
      if (status.kind !== "ok") throw new Error(status.kind);
      expect(pickerPreset(c, userDefault)).toBe(shown);
      expect(defaultToSave(c, status.result, userDefault)).toEqual(saved);
      expect(offersUserDefault(c, userDefault)).toBe(offered);
    },
  );

  it("writes a chart without a format of its own in the default, and a chart with one in its own", () => {
    const plain = chart("filet");
    const own = chart("filet", { format: { preset: "braced" } });
    const lines = (c: Pattern, userDefault: { preset: "letters" } | null) => {
      const status = instructionStatus(c, undefined, userDefault);
      return status.kind === "ok" ? status.lines : [];
    };
    expect(lines(plain, { preset: "letters" })).toEqual(lines(chart("filet", { format: { preset: "letters" } }), null));
    expect(lines(plain, { preset: "letters" })).not.toEqual(lines(plain, null));
    expect(lines(own, { preset: "letters" })).toEqual(lines(own, null));
  });
});

describe("choosing a language or a region", () => {
  it("stores the language, drops the default region and keeps a further one, each as one undo step", () => {
    const doc = new ChartDocument(chart("c2c", {}, es));
    doc.execute(languageCommand("es", "419", "Changed instruction language"));
    expect(doc.pattern.extensions[INSTRUCTION_LANGUAGE_KEY]).toEqual({ lang: "es", region: "419" });
    doc.execute(languageCommand("es", "ES", "Changed instruction language"));
    expect(doc.pattern.extensions[INSTRUCTION_LANGUAGE_KEY]).toEqual({ lang: "es" });
    doc.execute(languageCommand("en", undefined, "Changed instruction language"));
    expect(doc.pattern.extensions[INSTRUCTION_LANGUAGE_KEY]).toEqual({ lang: "en" });
    doc.undo();
    expect(doc.pattern.extensions[INSTRUCTION_LANGUAGE_KEY]).toEqual({ lang: "es" });
  });
});

describe("the meta line", () => {
  it.each([
    ["crossStitch", {}, 6, 4, "Cross stitch"],
    ["c2c", { startCorner: "bottomLeft", terms: "UK" }, 6, 4, "C2C · 6 × 4 tiles · start bottom left · UK terms"],
    [
      "knitStranded",
      { knitConstruction: "inTheRound", rowNumbering: "topDown" },
      6,
      4,
      "· stockinette in the round · rounds read from the top",
    ],
    ["knitIntarsia", {}, 6, 4, "· stockinette, worked flat · rows read from the bottom"],
    ["beadLoom", { rowOrder: "alternating" }, 6, 4, "· square stitch, rows turn · rows read from the bottom"],
    ["beadLoom", { rowOrder: "leftToRight" }, 6, 4, "· loom, rows strung one way · rows read from the bottom"],
    ["beadPeyote", {}, 7, 4, "· odd-count, two worked rows to each chart row, turnaround at one edge ·"],
    ["beadPeyote", {}, 6, 4, "· even-count, two worked rows to each chart row ·"],
    ["weaving", {}, 9, 4, "· 9 warp ends · picks read from the bottom"],
    ["tunisian", {}, 6, 4, "· forward and return pass, never turned ·"],
    ["grannyPixel", {}, 6, 4, "· 24 squares to make ·"],
    ["graphghan", { workDirection: "rows", terms: "US" }, 6, 4, "· single crochet (US) · rows read from the bottom"],
    [
      "tapestry",
      { workDirection: "sideToSide", stitchesTurned: true, terms: "UK" },
      6,
      4,
      "· double crochet (UK) · worked side to side",
    ],
  ] as const)("%s with %j (%i × %i) reads …%s", (craft, settings, cols, rows, text) => {
    const c = chart(craft, settings, {}, cols, rows);
    const status = instructionStatus(c);
    const line = metaLine(t, c, status.kind === "ok" ? status.result : null);
    expect(line).toContain(text);
    expect(line.startsWith(craft === "c2c" ? "C2C" : t(`craft.${craft}.short`))).toBe(true);
  });
});
