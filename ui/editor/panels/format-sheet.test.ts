import { describe, expect, it } from "vitest";
import { formatPreset, HEADER_TEXT_LIMIT, SHORT_TEXT_LIMIT, type InstructionFormat } from "../../instructions";
import { editFormat, sameFormat, sheetControls } from "./format-sheet";

const base = formatPreset("braced");
const fields = (craft: "c2c" | "filet", format: InstructionFormat) => sheetControls(craft, format).map((c) => c.field);

describe("the format sheet's controls", () => {
  it.each([
    [
      "c2c",
      { showDirection: true },
      ["showDirection", "directionStyle", "phaseLabels", "cornerNotes"],
      ["showSide", "headerText"],
    ],
    ["filet", {}, ["showSide"], ["phaseLabels", "cornerNotes", "directionStyle", "totalStyle", "keyShowsYarn"]],
    [
      "filet",
      { showTotal: true, showColorKey: true, header: "custom" },
      ["totalStyle", "keyShowsYarn", "headerText"],
      [],
    ],
    ["filet", { showDirection: true }, ["directionStyle"], []],
  ] as const)("%s with %j shows %j and hides %j", (craft, over, shown, hidden) => {
    const list = fields(craft, { ...base, ...over });
    for (const field of shown) expect(list).toContain(field);
    for (const field of hidden) expect(list).not.toContain(field);
    expect(list.indexOf("header")).toBeGreaterThan(list.indexOf("blankLineBetweenRows"));
  });
});

describe("editing one field of the draft", () => {
  it.each([
    ["runStyle", "countAfterX"],
    ["rowPrefix", "Rnd {n}: "],
    ["runSeparator", " / "],
    ["endMarker", ""],
    ["showSide", true],
    ["header", "custom"],
    ["headerText", "Line one\nLine two"],
  ] as const)("%s = %j changes that field alone and makes the preset custom", (field, value) => {
    const edit = editFormat(base, field, value);
    expect(edit).toEqual({ ok: true, format: { ...base, [field]: value, preset: "custom" } });
  });

  it.each([
    ["a row label without the number", "rowPrefix", "Row: ", "rowLabel"],
    ["a row label with {N} for {n}", "rowPrefix", "{N}", "rowLabel"],
    ["a row label past the limit", "rowPrefix", "{n}".padEnd(SHORT_TEXT_LIMIT + 1, "x"), "tooLong"],
    ["a separator past the limit", "runSeparator", ",".repeat(SHORT_TEXT_LIMIT + 1), "tooLong"],
    ["a header text past the limit", "headerText", "x".repeat(HEADER_TEXT_LIMIT + 1), "tooLong"],
  ] as const)("refuses %s", (_case, field, value, error) => {
    expect(editFormat(base, field, value)).toEqual({ ok: false, error });
  });

  it("tells an unchanged draft from a changed one", () => {
    expect(sameFormat(base, { ...base })).toBe(true);
    expect(sameFormat(base, { ...base, endMarker: "." })).toBe(false);
  });
});
