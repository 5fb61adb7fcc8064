import { describe, expect, it } from "vitest";
import { importThemeFile } from "./import";

const doc = (patch: Record<string, unknown> = {}, tokens: Record<string, unknown> = {}) => ({
  schemaVersion: 1,
  id: "my-theme",
  name: "My theme",
  basedOn: "linen",
  mode: "light",
  tokens: { bg: "#E8DFD0", panel: "#F2ECE1", accent: "#B23A26", ...tokens },
  ...patch,
});

const without = (key: string) => {
  const d: Record<string, unknown> = doc();
  delete d[key];
  return d;
};

describe("importThemeFile refuses", () => {
  it.each([
    ["text that is not JSON", "{schemaVersion: 1", "bad-json", undefined],
    ["a list", [doc()], "not-an-object", undefined],
    ["null", null, "not-an-object", undefined],
    ["JSON text of a number", "3", "not-an-object", undefined],
    ["schema version 0", doc({ schemaVersion: 0 }), "bad-schema-version", undefined],
    ["schema version 1.5", doc({ schemaVersion: 1.5 }), "bad-schema-version", undefined],
    ["schema version as text", doc({ schemaVersion: "1" }), "bad-schema-version", undefined],
    ["no schema version", without("schemaVersion"), "bad-schema-version", undefined],
    ["schema version 2", doc({ schemaVersion: 2 }), "newer-schema-version", "2"],
    ["an upper-case id", doc({ id: "Mine" }), "bad-id", undefined],
    ["an id starting with a hyphen", doc({ id: "-mine" }), "bad-id", undefined],
    ["a 49-character id", doc({ id: "a".repeat(49) }), "bad-id", undefined],
    ["a blank name", doc({ name: "   " }), "bad-name", undefined],
    ["a 41-character name", doc({ name: "n".repeat(41) }), "bad-name", undefined],
    ["a name that is not text", doc({ name: 5 }), "bad-name", undefined],
    ["another mode", doc({ mode: "dim" }), "bad-mode", undefined],
    ["tokens as a list", doc({ tokens: ["#FFFFFF"] }), "missing-tokens", undefined],
    ["no tokens", without("tokens"), "missing-tokens", undefined],
    ["no panel", doc({ tokens: { bg: "#E8DFD0", accent: "#B23A26" } }), "missing-required-token", "panel"],
    ["an accent with alpha", doc({}, { accent: "#B23A2680" }), "bad-hex", "accent"],
    ["a short bg", doc({}, { bg: "#FFF" }), "bad-hex", "bg"],
    ["an ordinary token that is not a colour", doc({}, { ink: "black" }), "bad-hex", "ink"],
  ])("%s", (_, value, error, detail) => {
    expect(importThemeFile(value)).toEqual(detail === undefined ? { ok: false, error } : { ok: false, error, detail });
  });
});

describe("importThemeFile accepts", () => {
  it("a document as text or as a value, trimming the name and upper-casing colours", () => {
    const value = doc({ name: "  My theme  " }, { ink: "#231f17", hover: "#231f170f" });
    const expected = {
      ok: true,
      theme: {
        schemaVersion: 1,
        id: "my-theme",
        name: "My theme",
        basedOn: "linen",
        mode: "light",
        tokens: { bg: "#E8DFD0", panel: "#F2ECE1", accent: "#B23A26", ink: "#231F17", hover: "#231F170F" },
      },
      notes: [],
    };
    expect(importThemeFile(value)).toEqual(expected);
    expect(importThemeFile(JSON.stringify(value))).toEqual(expected);
  });

  it("sets aside guard-rail and unknown tokens with notes, in document order", () => {
    const result = importThemeFile(doc({}, { sparkle: "#FFFFFF", gridLine: "#000000", danger: "oops", glow: 1 }));
    expect(result.ok && result.notes).toEqual([
      { code: "dropped-unknown-tokens", keys: ["sparkle", "glow"] },
      { code: "ignored-guardrail-tokens", keys: ["gridLine", "danger"] },
    ]);
    expect(result.ok && Object.keys(result.theme.tokens)).toEqual(["bg", "panel", "accent"]);
  });

  it.each([
    ["midnight", "light", "midnight", []],
    ["nope", "light", "linen", [{ code: "reset-based-on", value: "nope" }]],
    ["nope", "dark", "charcoal", [{ code: "reset-based-on", value: "nope" }]],
    [42, "dark", "charcoal", [{ code: "reset-based-on", value: 42 }]],
    [null, "light", "linen", []],
    [undefined, "dark", "charcoal", []],
  ])("basedOn %j in %s mode becomes %s", (basedOn, mode, expected, notes) => {
    const result = importThemeFile(doc({ basedOn, mode }));
    expect(result.ok && result.theme.basedOn).toBe(expected);
    expect(result.ok && result.notes).toEqual(notes);
  });

  const long = "a".repeat(48);
  it.each([
    ["linen", [], "linen-2"],
    ["linen", ["linen-2"], "linen-3"],
    ["high-contrast", [], "high-contrast-2"],
    ["mine", ["mine", "mine-2", "mine-3"], "mine-4"],
    [long, [long], `${"a".repeat(44)}-2`],
    ["mine", ["other"], "mine"],
  ])("id %s with %j taken becomes %s", (id, taken, expected) => {
    const result = importThemeFile(doc({ id }), taken);
    expect(result.ok && result.theme.id).toBe(expected);
    expect(result.ok && result.notes).toEqual(expected === id ? [] : [{ code: "renamed-id", from: id, to: expected }]);
  });
});
