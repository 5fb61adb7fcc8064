import { afterEach, describe, expect, it, vi } from "vitest";
import {
  findGarmentEngine,
  screenRecord,
  type DraftIssue,
  type GarmentEngine,
  type GarmentScreenRecord,
} from "../../../garments";
import { derive, GeometryMemory, previewColours, UNCHECKED } from "./derive";
import { blockingErrors, checkMyMeasurements, failureApplies, measureFooter } from "./flow";
import { garmentInput } from "./input";
import { QUIET_MS, SettlingInput } from "./quiet";
import { initialState } from "./state";
import type { PatternMakerState } from "./types";

const engine = (id: string) => findGarmentEngine(id)!;

function derived(
  engineId: string,
  extra: Partial<PatternMakerState> = {},
  memory = new GeometryMemory(),
  over: { engine?: GarmentEngine; record?: GarmentScreenRecord } = {},
) {
  const record = over.record ?? screenRecord(engineId)!;
  const state = initialState(engine(engineId), extra);
  const input = garmentInput(state, record);
  return {
    state,
    derivation: derive(state, over.engine ?? engine(engineId), record, { input, pending: false }, memory),
  };
}

const WORDS = { size: "M", fit: "Classic", houseStitchesPer4in: 12 };

afterEach(() => {
  vi.useRealTimers();
});

describe("the live derivation", () => {
  it("checks, draws the front and gives the finished measurements and the figure's numbers", () => {
    const { derivation } = derived("pullover-sweater-mens", { typed: { chest: "41" } });
    expect(derivation.validation.errors).toEqual([]);
    expect(derivation.geometry.front?.kind).toBe("layers");
    expect(derivation.stale).toBe(false);
    expect(derivation.finished).toEqual(engine("pullover-sweater-mens").finishedMeasurements(derivation.input));
    const prefilled = engine("pullover-sweater-mens").prefill("M");
    expect(derivation.numbers).toEqual({ ...prefilled, chest: 41 });
    expect(derivation.draft).toBeNull();
    const zero = derived("pullover-sweater-mens", { typed: { chest: "41", hips: "0" } }).derivation;
    expect(zero.numbers).toEqual({ ...prefilled, chest: 41 });
  });

  it("turns an engine that throws while checking into one unchecked gauge error", () => {
    const base = engine("pullover-sweater-mens");
    const throwing: GarmentEngine = {
      ...base,
      validate: () => {
        throw new TypeError("boom");
      },
    };
    const { derivation } = derived("pullover-sweater-mens", {}, new GeometryMemory(), { engine: throwing });
    expect(derivation.validation).toEqual({ errors: [UNCHECKED], warnings: [] });
    expect(UNCHECKED).toMatchObject({
      code: "unchecked",
      fields: ["gauge"],
      message: "We couldn't check these numbers. Check your gauge and lengths.",
    });
  });

  it.each([
    ["a garment without a back view never asks for back geometry", "pullover-sweater-mens", ["front"]],
    ["a garment with one asks for it while the back is shown", "skirt-womens", ["front", "back"]],
  ])("%s", (_case, engineId, views) => {
    const record = screenRecord(engineId)!;
    const geometry = vi.fn(record.geometry!);
    derived(engineId, { view: "back" }, new GeometryMemory(), { record: { ...record, geometry } });
    expect(geometry.mock.calls.map(([, view]) => view)).toEqual(views);
  });

  it("keeps showing the last good geometry, marked stale, while the input cannot be drawn", () => {
    const memory = new GeometryMemory();
    const good = derived("pullover-sweater-mens", {}, memory).derivation;
    const bad = derived("pullover-sweater-mens", { typed: { chest: "900" } }, memory).derivation;
    expect(bad.validation.errors.length).toBeGreaterThan(0);
    expect(bad.geometry.front).toBe(good.geometry.front);
    expect([bad.stale, bad.finished]).toEqual([true, null]);
    expect(derived("pullover-sweater-mens", { typed: { chest: "900" } }).derivation.geometry.front).toBeUndefined();
  });

  it("drafts on the colour step, with the yarn of the chosen colours", () => {
    const { derivation } = derived("beanie-hat", { step: "colors" });
    expect(derivation.draft).toMatchObject({ ok: true, draft: { garmentId: "beanie-hat" } });
    expect(derivation.draft?.ok && derivation.draft.yarn?.perColor.length).toBeGreaterThan(0);
    expect(failureApplies("colors", derivation)).toBe(false);
  });

  it("gives the preview #rrggbb colours through the fallbacks and the construction choices' sections", () => {
    const sections = engine("varsity-jacket-mens").sections;
    const colours = previewColours(sections, {
      body: { name: "Red", hex: " #AA0000 " },
      sleeves: { name: "Oat", hex: "#ddd" },
      collar: { name: "Named", hex: "tomato" },
    });
    expect(colours.body).toBe("#aa0000");
    expect(colours.sleeves).toBe("#dddddd");
    expect([colours.sleeves_right, colours.sleeves_back, colours.sleeves_right_back]).toEqual([
      "#dddddd",
      "#dddddd",
      "#dddddd",
    ]);
    expect(colours.collar).toBeUndefined();
    for (const hex of Object.values(colours)) expect(hex).toMatch(/^#[0-9a-f]{6}$/);
  });
});

describe("settling input", () => {
  it("checks a lounge-pants change only after 150 ms of quiet, Next waiting meanwhile", () => {
    vi.useFakeTimers();
    const record = screenRecord("lounge-pants-adult")!;
    const pants = engine("lounge-pants-adult");
    const before = initialState(pants, { step: "measure" });
    const settled = vi.fn();
    const settling = new SettlingInput(garmentInput(before, record), settled);
    const typed = { ...before, typed: { waist: "34" } };
    const next = () =>
      measureFooter(
        typed,
        derive(typed, pants, record, { input: settling.input, pending: settling.pending }, new GeometryMemory()),
        WORDS,
      ).primary.enabled;

    settling.follow(garmentInput(typed, record), true);
    vi.advanceTimersByTime(QUIET_MS - 1);
    expect([settling.pending, settling.input.measurements]).toEqual([true, {}]);
    expect(next()).toBe(false);
    vi.advanceTimersByTime(1);
    expect([settling.pending, settling.input.measurements, settled.mock.calls.length]).toEqual([
      false,
      { waist: 34 },
      1,
    ]);
    expect(next()).toBe(true);
  });

  it("follows other garments at once", () => {
    const record = screenRecord("pullover-sweater-mens")!;
    const state = initialState(engine("pullover-sweater-mens"), { typed: { chest: "40" } });
    const settling = new SettlingInput({ size: "M" }, () => undefined);
    settling.follow(garmentInput(state, record), false);
    expect([settling.pending, settling.input.measurements]).toEqual([false, { chest: 40 }]);
  });
});

const issue = (code: string, ...fields: string[]): DraftIssue => ({
  severity: "error",
  code,
  fields,
  params: {},
  message: code,
});

describe("moving on", () => {
  it.each([
    ["a body error blocks in either mode", "swatch", {}, [], issue("chestLow", "chest"), true],
    ["an unchecked input blocks", "swatch", {}, [], UNCHECKED, true],
    ["a gauge error blocks in house mode", "house", {}, [], issue("gaugeLow", "gauge"), true],
    ["a gauge error waits in swatch mode until a count is typed", "swatch", {}, [], issue("gaugeLow", "gauge"), false],
    ["a typed count", "swatch", { stitches: "3", rows: "" }, [], issue("gaugeLow", "gauge"), true],
    ["a flagged gauge", "swatch", {}, ["gauge"], issue("gaugeLow", "gauge"), true],
  ] as const)("%s", (_case, gaugeMode, swatch, flagged, error, blocks) => {
    const state = initialState(engine("pullover-sweater-mens"), {
      gaugeMode,
      swatch: { stitches: "", rows: "", ...swatch },
      flagged,
    });
    expect(blockingErrors(state, [error])).toEqual(blocks ? [error] : []);
  });

  it.each([
    [
      "a back neck band that cannot be drafted",
      "varsity-jacket-mens",
      { backNeckBandHeight: "0" },
      "colors",
      "backNeckBand",
    ],
    ["a measurement out of range", "pullover-sweater-mens", { chest: "900" }, "measure", "chest"],
  ])("Check my measurements after %s goes to the %s step with the field flagged", (_case, id, typed, step, field) => {
    const { state, derivation } = derived(id, { step: "colors", options: { backNeckBand: true }, typed });
    expect(failureApplies("colors", derivation)).toBe(true);
    const checked = checkMyMeasurements(state, derivation);
    expect(checked.step).toBe(step);
    expect(checked.flagged).toContain(field);
  });

  it("the measurements step names the first blocking field, or sums up the size, fit and gauge", () => {
    const bad = derived("pullover-sweater-mens", { step: "measure", typed: { chest: "900" } });
    expect(measureFooter(bad.state, bad.derivation, WORDS)).toMatchObject({
      back: "garment",
      note: { key: "pm.measure.check", vars: { field: "pm.field.chest" } },
      primary: { labelKey: "pm.next.colors", enabled: false },
    });
    const good = derived("pullover-sweater-mens", { step: "measure", unit: "cm" });
    expect(measureFooter(good.state, good.derivation, WORDS)).toMatchObject({
      note: { key: "pm.measure.noteCm", vars: { size: "M", fit: "classic", stitches: "1.2" } },
      primary: { enabled: true },
    });
  });
});
