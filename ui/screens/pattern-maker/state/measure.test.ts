import { describe, expect, it } from "vitest";
import { findGarmentEngine, screenRecord, type DraftIssue, type ScreenOption } from "../../../garments";
import { derive, GeometryMemory, type Derivation } from "./derive";
import { measureFooter } from "./flow";
import { garmentInput } from "./input";
import {
  adjustLength,
  applySuggestion,
  bustNoteKey,
  finishedEmptyKey,
  issueText,
  keepWarning,
  labelGaugeVars,
  optionText,
  pickFit,
  shownIssues,
  sizeNote,
  typeField,
  typeSwatch,
  warningKey,
} from "./measure";
import { initialState } from "./state";
import type { PatternMakerState } from "./types";

const engine = (id: string) => findGarmentEngine(id)!;

function derived(state: PatternMakerState): Derivation {
  const record = screenRecord(state.engineId)!;
  const input = garmentInput(state, record);
  return derive(state, engine(state.engineId), record, { input, pending: false }, new GeometryMemory());
}

const jacket = (extra: Partial<PatternMakerState> = {}) =>
  initialState(engine("varsity-jacket-mens"), { step: "measure", size: "L", ...extra });

const issue = (code: string, fields: string[], extra: Partial<DraftIssue> = {}): DraftIssue => ({
  severity: "error",
  code,
  fields,
  params: {},
  message: code,
  ...extra,
});

/** A derivation whose checks are the ones given. */
const checked = (state: PatternMakerState, errors: DraftIssue[], warnings: DraftIssue[] = []): Derivation => ({
  ...derived(state),
  validation: { errors, warnings },
});

describe("the warnings' actions", () => {
  it("writes a suggestion in the current unit: 38.5 inches in centimetres is 97.8", () => {
    const warning = issue("unlikelyHigh", ["hips"], { severity: "warning", suggested: 38.5 });
    const flagged = jacket({ unit: "cm", flagged: ["hips"] });
    expect(applySuggestion(flagged, warning)).toMatchObject({ typed: { hips: "97.8" }, flagged: [] });
    expect(applySuggestion(jacket(), warning).typed.hips).toBe("38.5");
  });

  it("brings a kept warning back when its value changes: kept at 44 inches, typing 45", () => {
    let state = jacket({ typed: { chest: "36", waist: "44" } });
    const open = () => shownIssues(state, derived(state));
    expect(open()).toMatchObject({ warning: { fields: ["upperArm"] }, more: 2 });
    const keep = () => (state = keepWarning(state, warningKey(state, derived(state), open().warning!)));
    keep();
    expect(open()).toMatchObject({ warning: { fields: ["waist"], params: { value: 44 } }, more: 1 });
    keep();
    expect(open().warning?.fields).toEqual(["hips"]);
    state = typeField(state, "waist", "45");
    expect(open()).toMatchObject({ warning: { fields: ["waist"], params: { value: 45 } } });
  });

  it("keys a gauge warning by the two swatch counts joined by x", () => {
    const state = jacket({ gaugeMode: "swatch", swatch: { stitches: "30", rows: "12" } });
    const key = warningKey(state, derived(state), issue("gaugeUnlikely", ["gauge"], { severity: "warning" }));
    expect(key).toBe("gaugeUnlikely|gauge=30x12");
  });
});

describe("which issues show", () => {
  it("shows two errors at most, and no warning beside them", () => {
    const state = jacket();
    const three = [issue("a", ["chest"]), issue("b", ["waist"]), issue("c", ["hips"])];
    const shown = shownIssues(state, checked(state, three, [issue("w", ["chest"], { severity: "warning" })]));
    expect(shown.errors.map((entry) => entry.code)).toEqual(["a", "b"]);
    expect(shown.warning).toBeUndefined();
  });

  it("in swatch mode with empty counts shows no gauge error until a count is edited; the footer asks for the counts", () => {
    let state = jacket({ gaugeMode: "swatch" });
    const words = { size: "L", fit: "Classic", houseStitchesPer4in: 14 };
    expect(derived(state).validation.errors.map((entry) => entry.code)).toEqual(["gaugeInvalid"]);
    expect(shownIssues(state, derived(state))).toMatchObject({ errors: [], more: 0 });
    expect(shownIssues(state, derived(state)).gaugeError).toBeUndefined();
    expect(measureFooter(state, derived(state), words).note).toEqual({ key: "pm.measure.swatchNote" });
    state = typeSwatch(state, "stitches", "");
    expect(shownIssues(state, derived(state)).gaugeError?.code).toBe("gaugeInvalid");
    expect(finishedEmptyKey(state, derived(state))).toBe("pm.finish.emptySwatch");
    expect(finishedEmptyKey(jacket(), checked(jacket(), [issue("a", ["chest"])]))).toBe("pm.finish.empty");
  });

  it("words the gauge codes with the garment's rows or rounds and the span, and the others' messages too", () => {
    const t = (key: string, vars: Record<string, string | number> = {}) =>
      `${key}(${Object.entries(vars)
        .map(([name, value]) => `${name}=${value}`)
        .join(",")})`;
    const hat = screenRecord("beanie-hat")!;
    expect(issueText(issue("gaugeInvalid", ["gauge"]), hat, "cm", t)).toBe(
      "pm.issue.gaugeInvalid(lines=pm.lines.rounds(),span=pm.stitches.span(n=10.16,unit=cm))",
    );
    const message = issue("x", ["gauge"], { message: "Count the rows in 4 in." });
    expect(issueText(message, hat, "in", t)).toBe("Count the rounds in pm.stitches.span(n=4,unit=in).");
    expect(issueText(message, screenRecord("varsity-jacket-mens")!, "in", t)).toBe(
      "Count the rows in pm.stitches.span(n=4,unit=in).",
    );
    const converted = issue("unlikelyHigh", ["hips"], { message: "Hips of 45.275590551181 in for a 36.5 in chest." });
    expect(issueText(converted, hat, "cm", t)).toBe("Hips of 45.28 in for a 36.5 in chest.");
  });
});

describe("the step's controls", () => {
  it.each([
    ["a garment with 8 measurements gets the short note", "fit-flare-dress-girls", "6", "pm.size.noteShort"],
    ["one with 7 the long one", "varsity-jacket-mens", "L", "pm.size.note"],
  ])("%s", (_case, id, size, key) => {
    expect(sizeNote(screenRecord(id)!, engine(id), size, "in").key).toBe(key);
  });

  it("names the size's place value in the unit and marks estimated sizes", () => {
    const record = screenRecord("varsity-jacket-mens")!;
    expect(sizeNote(record, engine(record.engineId), "L", "cm")).toEqual({
      key: "pm.size.note",
      value: "109.2",
      estimated: false,
    });
    expect(sizeNote(record, engine(record.engineId), "XS", "in").estimated).toBe(true);
  });

  it("stops the longer body length at +6 inches after thirteen presses", () => {
    const body = screenRecord("varsity-jacket-mens")!.adjusts.find((adjuster) => adjuster.kind === "body")!;
    let state = jacket();
    for (let press = 0; press < 13; press += 1) state = adjustLength(state, body, 1);
    expect([state.lengthAdjust, state.sleeveAdjust]).toEqual([6, 0]);
    expect(adjustLength(state, body, -1).lengthAdjust).toBe(5.5);
  });

  it.each([
    ["A", "pm.bust.noteBasic"],
    ["B", "pm.bust.noteBasic"],
    ["C", "pm.bust.noteRows"],
    ["D", "pm.bust.noteRows"],
  ])("cup %s gets %s", (cup, key) => {
    expect(bustNoteKey(cup)).toBe(key);
  });

  it("cuts a text option to its maximum and upper-cases it, as plain text", () => {
    const option: ScreenOption = { id: "letterChest", kind: "text", initial: "", maxLength: 6 };
    expect(optionText(option, "straße kings")).toBe("STRASS");
    expect(optionText(option, "<b>")).toBe("<B>");
  });

  it("does not pick a fit the size does not offer", () => {
    const state = jacket();
    expect(pickFit(state, engine("varsity-jacket-mens"), "snug")).toBe(state);
    const hat = initialState(engine("beanie-hat"));
    expect(pickFit(hat, engine("beanie-hat"), "snug").fit).toBe("snug");
  });

  it("works out the label-gauge sentence's numbers in the unit", () => {
    expect(labelGaugeVars(52, 14, "in")).toEqual({ label: "12 × 15", instead: "52", around: "61", unit: "in" });
    expect(labelGaugeVars(52, 14, "cm")).toMatchObject({ instead: "132", around: "154" });
  });
});
