import fc from "fast-check";
import { describe, expect, it } from "vitest";
import {
  EMPTY_TIMELAPSE_JOURNAL,
  applyJournalStep,
  journalStartState,
  replayJournal,
  type JournalStep,
  type PaletteEntry,
  type Pattern,
  type TimelapseJournal,
} from "../../document";
import { chart } from "../../document/testing/fixtures";
import { planTimelapse, type TimelapsePlan } from "./plan";
import { timelapseSchedule } from "./schedule";
import {
  cellsStep,
  colour,
  drag,
  journal,
  outline,
  paint,
  palette,
  paletteStep,
  rect,
  startOf,
  wholeStep,
} from "./testing";

const blank = (cols = 20, rows = 20, colours = 3): Pattern => chart({ cols, rows, colors: colours });
const weights = (plan: TimelapsePlan) => plan.units.map((u) => +u.weight.toFixed(4));
const start20 = startOf(20, 20, palette(1, 2, 3));

/** A reveal of a cols × rows chart whose first `ground` cells are key 1 and the rest stripes of keys 2 and 3. */
function revealOf(cols: number, rows: number, groundShare: number) {
  const cells = Array.from({ length: cols * rows }, (_, i) =>
    i < groundShare * cols * rows ? 1 : 2 + (Math.floor(i / cols) % 2),
  );
  return wholeStep("reveal", 5_000, cols, rows, cells, palette(1, 2, 3));
}

/** Every unit applied in order to the plan's start state. */
function replayPlan(pattern: Pattern, plan: TimelapsePlan) {
  const state = journalStartState(pattern, { version: 2, start: plan.start, steps: [] });
  for (const unit of [...plan.lead, ...plan.units]) for (const step of unit.steps) applyJournalStep(state, step);
  return state;
}

/** What a viewer sees of each cell: its colour, or "" for empty. */
function seen(cells: Uint16Array, entries: readonly PaletteEntry[]): string[] {
  const byKey = new Map(entries.map((e) => [e.key as number, `${e.rgb.r},${e.rgb.g},${e.rgb.b}`]));
  return Array.from(cells, (k) => (k === 0 ? "" : (byKey.get(k) ?? "none")));
}

describe("planTimelapse", () => {
  it("gives no lead and no units for an empty journal or none", () => {
    for (const j of [EMPTY_TIMELAPSE_JOURNAL, null, { version: 1, steps: [] } as TimelapseJournal]) {
      expect(planTimelapse(blank(), j)).toEqual({ start: null, lead: [], leadGround: false, units: [] });
    }
  });

  it.each([
    {
      name: "a 60 % ground on 20 × 20: ground, then 4 builds",
      cols: 20,
      rows: 20,
      share: 0.6,
      ground: true,
      builds: 4,
    },
    { name: "exactly 40 %: still a ground", cols: 20, rows: 20, share: 0.4, ground: true, builds: 6 },
    { name: "a big chart: at most 40 builds", cols: 100, rows: 100, share: 0.5, ground: true, builds: 40 },
    { name: "a ground below 40 %: a blank first unit", cols: 20, rows: 20, share: 0.3, ground: false, builds: 10 },
  ])("lone reveal, $name", ({ cols, rows, share, ground, builds }) => {
    const reveal = revealOf(cols, rows, share);
    const plan = planTimelapse(blank(cols, rows), journal(startOf(cols, rows, palette(1, 2, 3)), [reveal]));
    expect(plan.leadGround).toBe(ground);
    expect(plan.units).toEqual([]);
    expect(plan.lead).toHaveLength(1 + builds);
    const first = plan.lead[0].steps[0] as typeof reveal;
    const expected = ground ? reveal.cells.map((k) => (k === 1 ? 1 : 0)) : new Uint16Array(cols * rows);
    expect(first.cells).toEqual(expected);
    // The builds together paint exactly the cells the first unit left out, each once.
    const built = plan.lead.slice(1).flatMap((u) => (u.steps[0].kind === "cells" ? u.steps[0].changes : []));
    expect(new Set(built.map(([i]) => i)).size).toBe(built.length);
    expect(built.length).toBe(reveal.cells.filter((k) => !(ground && k === 1) && k !== 0).length);
    expect(plan.lead.every((u) => u.weight === 1)).toBe(true);
  });

  it("builds a reveal region by region, each breadth first from its lowest cell", () => {
    // Two regions of key 2 and one of key 3 on a 5 × 3 chart without a ground.
    const cells = [2, 2, 0, 3, 3, 0, 2, 0, 0, 3, 2, 0, 0, 2, 0];
    const plan = planTimelapse(
      blank(5, 3),
      journal(startOf(5, 3, palette(1, 2, 3)), [wholeStep("reveal", 1, 5, 3, cells, palette(2, 3))]),
    );
    const order = plan.lead
      .slice(1)
      .flatMap((u) => (u.steps[0].kind === "cells" ? u.steps[0].changes.map(([i]) => i) : []));
    expect(order).toEqual([0, 1, 6, 10, 3, 4, 9, 13]);
  });

  it.each([
    { name: "two quick edits: two units of weight 1", gaps: [0, 300], weights: [1, 1] },
    {
      name: "three edits each within 600 ms: draw units sharing 2",
      gaps: [0, 500, 1000],
      weights: [0.6667, 0.6667, 0.6667],
    },
    { name: "three edits, the last 601 ms later: three units of 1", gaps: [0, 500, 1101], weights: [1, 1, 1] },
  ])("$name", ({ gaps, weights: expected }) => {
    const steps = gaps.map((gap, i) => cellsStep(10_000 + gap, paint([i * 21], 1 + (i % 3))));
    expect(weights(planTimelapse(blank(), journal(start20, steps)))).toEqual(expected);
  });

  it("a drag gives up to 10 move units whose sizes ease in and out", () => {
    const plan = planTimelapse(blank(), journal(start20, drag(20, 10_000, 20, 100, 2)));
    expect(plan.units).toHaveLength(10);
    expect(plan.units.map((u) => u.steps.length)).toEqual([1, 1, 2, 3, 3, 3, 3, 2, 1, 1]);
    // 1.9 s long: the weight is 1 + 1.9 = 2.9, shared.
    expect(weights(plan).reduce((a, b) => a + b)).toBeCloseTo(2.9, 3);
  });

  it("two drags 1 s apart are one move run; 2 s apart, two", () => {
    const first = drag(20, 10_000, 8, 100, 2);
    const one = planTimelapse(blank(), journal(start20, [...first, ...drag(20, 11_700, 8, 100, 3)]));
    // 16 moments in at most 10 units: the eased cuts reach the end after 9.
    expect(one.units).toHaveLength(9);
    expect(weights(one).reduce((a, b) => a + b)).toBeCloseTo(1 + 2.4, 3);
    const two = planTimelapse(blank(), journal(start20, [...first, ...drag(20, 12_800, 8, 100, 3)]));
    // Two runs of 7 units, each weighing at least 2.
    expect(two.units).toHaveLength(14);
    expect(weights(two).reduce((a, b) => a + b)).toBeCloseTo(4, 3);
  });

  it("a drawing burst of 20 quick strokes gives 12 units sharing a weight of 2", () => {
    const steps = Array.from({ length: 20 }, (_, i) => cellsStep(10_000 + i * 200, paint([i * 20, i * 20 + 1], 2)));
    const plan = planTimelapse(blank(), journal(start20, steps));
    expect(plan.units).toHaveLength(12);
    expect(weights(plan).reduce((a, b) => a + b)).toBeCloseTo(2, 3);
  });

  it("a swap of keys of identical colours weighs 0", () => {
    const twins = [colour(1, { r: 9, g: 9, b: 9 }), colour(2, { r: 9, g: 9, b: 9 })];
    const steps = [cellsStep(1_000, paint([0, 1, 2], 1)), cellsStep(5_000, paint([0, 1, 2], 2))];
    expect(weights(planTimelapse(blank(), journal(startOf(20, 20, twins), steps)))).toEqual([1, 0]);
  });

  it.each([
    { name: "a 40-cell outline: two build units of 0.5", cells: outline(20, 2, 2, 12, 10), weights: [0.5, 0.5] },
    { name: "a 40-cell solid fill: one unit", cells: rect(20, 2, 2, 8, 5), weights: [1] },
    { name: "a 39-cell outline: one unit", cells: outline(20, 2, 2, 12, 10).slice(1), weights: [1] },
  ])("$name", ({ cells, weights: expected }) => {
    const plan = planTimelapse(blank(), journal(start20, [cellsStep(1_000, paint(cells, 2))]));
    expect(weights(plan)).toEqual(expected);
    const painted = plan.units.flatMap((u) => u.steps.flatMap((s) => (s.kind === "cells" ? s.changes : [])));
    expect(painted.map(([i]) => i).sort((a, b) => a - b)).toEqual([...cells].sort((a, b) => a - b));
  });

  it("an outline over a ground builds only its own colour; erasing and the ground colour ride with the first unit", () => {
    const ground = wholeStep("snapshot", 1_000, 20, 20, new Array(400).fill(1), palette(1, 2));
    const ring = outline(20, 2, 2, 12, 10);
    const changes = [...paint(ring, 2), ...paint([399], 0)];
    const plan = planTimelapse(blank(), journal(start20, [ground, cellsStep(9_000, changes)]));
    expect(weights(plan)).toEqual([1, 0.5, 0.5]);
    expect(plan.units[1].steps.map((s) => (s.kind === "cells" ? s.changes[0] : s.kind))).toEqual([[399, 0]]);
  });

  it("a snapshot of the same grid plays as the cells that differ; one after a resize replaces the canvas in one unit", () => {
    const before = cellsStep(1_000, paint([0, 1, 2], 1));
    const same = wholeStep("snapshot", 9_000, 20, 20, [1, 1, 2, ...new Array(397).fill(0)], palette(1, 2));
    const plan = planTimelapse(blank(), journal(start20, [before, same]));
    expect(weights(plan)).toEqual([1, 1]);
    const kinds = plan.units[1].steps.map((s) => s.kind);
    expect(kinds).toEqual(["palette", "cells"]);
    expect(plan.units[1].steps[1]).toMatchObject({ changes: [[2, 2]] });

    const resized = wholeStep("snapshot", 9_000, 10, 10, new Array(100).fill(2), palette(2));
    const after = planTimelapse(blank(), journal(start20, [before, resized]));
    expect(after.units.map((u) => [u.weight, u.steps.map((s) => s.kind)])).toEqual([
      [1, ["cells"]],
      [1, ["snapshot"]],
    ]);
  });

  it.each([
    { name: "borrowed from the chart", chartColours: 3, start: palette(1), key: 3, rgb: { r: 3, g: 40, b: 90 } },
    {
      name: "the nearest key met, recoloured under its own key",
      chartColours: 0,
      start: palette(1, 5),
      key: 4,
      rgb: colour(5).rgb,
    },
    { name: "grey with nothing to borrow", chartColours: 0, start: [], key: 9, rgb: { r: 128, g: 128, b: 128 } },
  ])("a key no palette names plays: $name", ({ chartColours, start, key, rgb }) => {
    const pattern = blank(20, 20, chartColours);
    const plan = planTimelapse(pattern, journal(startOf(20, 20, start), [cellsStep(1_000, paint([7], key))]));
    const state = replayPlan(pattern, plan);
    expect(state.palette.find((e) => e.key === key)?.rgb).toEqual(rgb);
    expect(weights(plan)).toEqual([1]);
  });

  it("a palette step keeps the colours still on the canvas", () => {
    const steps: JournalStep[] = [cellsStep(1_000, paint([0], 2)), paletteStep(5_000, palette(1))];
    const state = replayPlan(blank(), planTimelapse(blank(), journal(start20, steps)));
    expect(state.palette.map((e) => e.key)).toEqual([1, 2]);
  });

  it("a journal whose cells lie outside the chart plays as one reveal of the chart", () => {
    const pattern = chart({ cols: 4, rows: 3, cells: "1100 0220 0003" });
    const plan = planTimelapse(pattern, journal(null, [cellsStep(1, [[500, 1]])]));
    expect(plan.lead[0].steps[0]).toMatchObject({ kind: "reveal", cols: 4, rows: 3 });
  });

  it("replays to what the journal replays to, whatever the steps", () => {
    const keyArb = fc.integer({ min: 0, max: 6 });
    const stepArb = fc.oneof(
      fc
        .record({
          dt: fc.integer({ min: 0, max: 2_000 }),
          changes: fc.array(fc.tuple(fc.integer({ min: 0, max: 63 }), keyArb), { maxLength: 70 }),
        })
        .map(({ dt, changes }) => ({ dt, make: (t: number) => cellsStep(t, changes) as JournalStep })),
      fc
        .record({
          dt: fc.integer({ min: 0, max: 2_000 }),
          keys: fc.uniqueArray(fc.integer({ min: 1, max: 6 }), { maxLength: 4 }),
        })
        .map(({ dt, keys }) => ({ dt, make: (t: number) => paletteStep(t, palette(...keys)) as JournalStep })),
      fc
        .record({ dt: fc.integer({ min: 0, max: 2_000 }), cells: fc.array(keyArb, { minLength: 64, maxLength: 64 }) })
        .map(({ dt, cells }) => ({
          dt,
          make: (t: number) => wholeStep("snapshot", t, 8, 8, cells, palette(1, 2)) as JournalStep,
        })),
    );
    fc.assert(
      fc.property(fc.array(stepArb, { maxLength: 30 }), (made) => {
        let t = 1_000;
        const steps = made.map(({ dt, make }) => make((t += dt)));
        const pattern = blank(8, 8, 6);
        const j = journal(startOf(8, 8, palette(1, 2, 3)), steps);
        const plan = planTimelapse(pattern, j);
        const expected = replayJournal(pattern, j);
        const got = replayPlan(pattern, plan);
        expect(Array.from(got.cells)).toEqual(Array.from(expected.cells));
        // Every colour the journal names shows; keys it never named get one too.
        const shown = seen(got.cells, got.palette);
        const named = seen(expected.cells, expected.palette);
        expect(shown.filter((c) => c === "none")).toEqual([]);
        expect(shown.filter((c, i) => named[i] !== "none" && c !== named[i])).toEqual([]);
        expect(plan.units.every((u) => u.weight >= 0)).toBe(true);
      }),
      { numRuns: 150 },
    );
  });
});

describe("timelapseSchedule", () => {
  it.each([
    {
      name: "all weights 0: every unit at the last frame",
      weights: [0, 0, 0],
      frames: 4,
      speed: "linear",
      out: [0, 0, 0, 3],
    },
    { name: "linear", weights: [1, 1, 1, 1], frames: 4, speed: "linear", out: [1, 2, 3, 4] },
    { name: "a unit of weight 0 appears with the next", weights: [1, 0, 1], frames: 2, speed: "linear", out: [1, 3] },
    { name: "negative weights count 0", weights: [1, -5, 1], frames: 2, speed: "linear", out: [1, 3] },
    { name: "no frames count as one", weights: [1, 1], frames: 0, speed: "linear", out: [2] },
    { name: "fractional frames are floored", weights: [1, 1], frames: 2.9, speed: "linear", out: [1, 2] },
    { name: "no units", weights: [], frames: 3, speed: "speedsUp", out: [0, 0, 0] },
  ])("$name", ({ weights: w, frames, speed, out }) => {
    expect(timelapseSchedule(w, frames, speed)).toEqual(out);
  });

  it("speedsUp starts at 0.6 times the average pace and ends at 1.4 times it", () => {
    const entries = timelapseSchedule(new Array(10_000).fill(1), 100, "speedsUp");
    expect(entries[0]).toBe(61); // 10,000 × (0.6 × 0.01 + 0.4 × 0.0001) = 60.4: units starting below it
    expect(entries[99] - entries[98]).toBeGreaterThanOrEqual(139);
    expect(entries[99] - entries[98]).toBeLessThanOrEqual(141);
  });

  it("never decreases and ends at all units", () => {
    fc.assert(
      fc.property(
        fc.array(fc.double({ min: -1, max: 10, noNaN: true }), { maxLength: 50 }),
        fc.integer({ min: 0, max: 400 }),
        fc.constantFrom("speedsUp", "linear"),
        (w, frames, speed) => {
          const entries = timelapseSchedule(w, frames, speed);
          expect(entries).toHaveLength(Math.max(1, frames));
          entries.forEach((e, i) => i > 0 && expect(e).toBeGreaterThanOrEqual(entries[i - 1]));
          expect(entries.at(-1)).toBe(w.length);
        },
      ),
    );
  });
});
