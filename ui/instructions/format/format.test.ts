import { describe, expect, it } from "vitest";
import { ChartDocument, createPattern, defaultInstructions } from "../../document";
import type { InstructionResult } from "../model/types";
import {
  baseFormatForSettings,
  formatPreset,
  normalizeInstructionFormat,
  normalizeInstructionFormatSetting,
  resolveInstructionFormat,
  singleRowFormat,
} from "./format";
import { setInstructionSettingsCommand } from "./settings-command";

const marrowlace = formatPreset("marrowlace");

describe("format presets", () => {
  it("start from the application's preset and change only their own fields", () => {
    expect(marrowlace).toMatchObject({
      rowPrefix: "{R} {n}{q}: ",
      runSeparator: ", ",
      endMarker: "",
      header: "detailed",
    });
    expect(formatPreset("braced")).toEqual({
      ...marrowlace,
      preset: "braced",
      runStyle: "braced",
      rowPrefix: "{R} {n} :",
      showSide: false,
      showDirection: false,
      showTotal: false,
      endMarker: ",END",
      header: "default",
      showTitle: false,
      showColorKey: false,
      phaseLabels: false,
    });
    expect(formatPreset("full-yarn")).toEqual({
      ...marrowlace,
      preset: "full-yarn",
      colorLabel: "nameCode",
      showColorKey: false,
      yarnKey: "key",
    });
    expect(formatPreset("custom")).toEqual({ ...marrowlace, preset: "custom" });
  });

  it("follow the chart's colour naming in the base format", () => {
    const base = (colorNaming: "letters" | "names" | "full") => baseFormatForSettings({ colorNaming });
    expect([base("letters"), base("names"), base("full")].map((f) => [f.colorLabel, f.keyShowsYarn])).toEqual([
      ["letter", false],
      ["name", false],
      ["letter", true],
    ]);
  });
});

describe("normalizeInstructionFormat", () => {
  const longHeader = "x".repeat(5000);
  it.each([
    ["nothing", undefined, {}, []],
    ["a text", "braced", {}, ["format is not an object"]],
    ["an array", [], {}, ["format is not an object"]],
    [
      "a preset with one field changed",
      { preset: "letters", showTotal: true },
      { ...formatPreset("letters"), showTotal: true },
      [],
    ],
    ["an unknown preset", { preset: "fancy" }, { preset: "custom" }, ['unknown preset "fancy"']],
    ["a wrong boolean", { showSide: "yes" }, {}, ["showSide must be a boolean"]],
    [
      "a wrong choice",
      { runStyle: "tabs" },
      {},
      ["runStyle must be one of countFirst, countAfterX, braced, countFirstCompact"],
    ],
    ["a prefix without {n}", { rowPrefix: "Row:" }, {}, ["rowPrefix must contain {n}"]],
    ["a prefix with a control character", { rowPrefix: "R\u0007{n}\u2028." }, { rowPrefix: "R{n}." }, []],
    ["a separator that is not text", { runSeparator: 3 }, {}, ["runSeparator must be a string"]],
    ["an end marker that is too long", { endMarker: "=".repeat(41) }, {}, ["endMarker longer than 40 characters"]],
    ["an empty end marker", { endMarker: "" }, { endMarker: "" }, []],
    [
      "a header text with line ends and controls",
      { headerText: "a\r\nb\rc\td\u0001" },
      { headerText: "a\nb\nc\td" },
      [],
    ],
    [
      "a header text that is too long",
      { headerText: longHeader },
      { headerText: longHeader.slice(0, 4000) },
      ["headerText longer than 4000 characters; truncated"],
    ],
    ["a header text that is not text", { headerText: null }, {}, ["headerText must be a string"]],
  ])("takes %s", (_, value, changes, problems) => {
    expect(normalizeInstructionFormat(value)).toEqual({ format: { ...marrowlace, ...changes }, problems });
  });

  it("starts from the given base unless a preset is named", () => {
    const base = baseFormatForSettings({ colorNaming: "names" });
    expect(normalizeInstructionFormat({ showTotal: false }, undefined, base).format).toEqual({
      ...base,
      showTotal: false,
    });
    expect(
      normalizeInstructionFormat({ preset: "marrowlace" }, undefined, baseFormatForSettings({ colorNaming: "letters" }))
        .format.colorLabel,
    ).toBe("name");
  });
});

describe("format choice", () => {
  const resultWith = (format?: unknown) =>
    ({
      header: { settings: { ...defaultInstructions("c2c"), colorNaming: "full", ...(format ? { format } : {}) } },
    }) as unknown as InstructionResult;

  it("prefers the given value, then the chart's format, over the base of the chart's settings", () => {
    expect(resolveInstructionFormat(resultWith()).colorLabel).toBe("letter");
    expect(resolveInstructionFormat(resultWith()).keyShowsYarn).toBe(true);
    expect(resolveInstructionFormat(resultWith({ preset: "braced" })).preset).toBe("braced");
    expect(resolveInstructionFormat(resultWith({ preset: "braced" }), { preset: "letters" }).preset).toBe("letters");
  });

  it("words a single row without a header unless asked", () => {
    expect(singleRowFormat({ colorNaming: "names" }, undefined, { showDirection: false })).toMatchObject({
      colorLabel: "name",
      showDirection: false,
      header: "none",
      showTitle: false,
      showColorKey: false,
      showNotes: false,
    });
    expect(singleRowFormat({ colorNaming: "letters" }, undefined, { includeHeader: true })).toMatchObject({
      header: "detailed",
      showNotes: true,
    });
  });

  it.each([
    [null, null],
    ["braced", null],
    [[{ preset: "braced" }], null],
    [new Date(0), null],
    [{ preset: "braced" }, { preset: "braced" }],
    [{ preset: "nope" }, { ...marrowlace, preset: "custom" }],
    [
      { preset: "braced", showTotal: true },
      { ...formatPreset("braced"), showTotal: true },
    ],
  ])("keeps the default-format setting %j as %j", (value, expected) => {
    expect(normalizeInstructionFormatSetting(value)).toEqual(expected);
  });
});

describe("instruction-settings command", () => {
  const docOf = () =>
    new ChartDocument(createPattern({ craft: "graphghan", cols: 2, rows: 2, id: "t", now: new Date(0) }));

  it("stores a custom format whole, over the base of the patched settings", () => {
    const doc = docOf();
    doc.execute(
      setInstructionSettingsCommand({ colorNaming: "names", format: { preset: "custom", runStyle: "countAfterX" } }),
    );
    expect(doc.pattern.instructions.format).toEqual({ ...formatPreset("custom"), runStyle: "countAfterX" });
    doc.execute(setInstructionSettingsCommand({ format: { showTotal: false } }));
    expect(doc.pattern.instructions.format).toEqual({
      ...baseFormatForSettings({ colorNaming: "names" }),
      showTotal: false,
    });
  });

  it("refuses a format with problems and leaves the chart as it was", () => {
    const doc = docOf();
    expect(() =>
      doc.execute(setInstructionSettingsCommand({ terms: "UK", format: { rowPrefix: "Row", showSide: 1 } })),
    ).toThrow("Invalid instruction setting format: showSide must be a boolean; rowPrefix must contain {n}.");
    expect(doc.pattern.instructions).toEqual(defaultInstructions("graphghan"));
  });
});
