import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { setCells } from "../commands/cell-commands";
import { addPaletteEntry, removePaletteEntry, updatePaletteEntry } from "../commands/palette-commands";
import { resizeCanvas } from "../restructure/commands";
import { chart, entry, key } from "../testing/fixtures";
import { FUZZ_SEED } from "../testing/random";
import { readTimelapseJournal, writeTimelapseJournal } from "./codec";
import { recording, replayView } from "./testing";
import { trimTimelapseJournal } from "./trim";

type Op =
  | { kind: "paint"; cells: number[]; pick: number }
  | { kind: "fill"; pick: number }
  | { kind: "recolour"; pick: number; r: number }
  | { kind: "add"; r: number }
  | { kind: "remove"; pick: number }
  | { kind: "resize"; right: number; bottom: number }
  | { kind: "undo" }
  | { kind: "redo" }
  | { kind: "flush" };

const op: fc.Arbitrary<Op> = fc.oneof(
  fc.record({
    kind: fc.constant("paint"),
    cells: fc.array(fc.nat(200), { minLength: 1, maxLength: 6 }),
    pick: fc.nat(),
  }),
  fc.record({ kind: fc.constant("fill"), pick: fc.nat() }),
  fc.record({ kind: fc.constant("recolour"), pick: fc.nat(), r: fc.nat(255) }),
  fc.record({ kind: fc.constant("add"), r: fc.nat(255) }),
  fc.record({ kind: fc.constant("remove"), pick: fc.nat() }),
  fc.record({
    kind: fc.constant("resize"),
    right: fc.integer({ min: -2, max: 2 }),
    bottom: fc.integer({ min: -2, max: 2 }),
  }),
  fc.constant({ kind: "undo" as const }),
  fc.constant({ kind: "redo" as const }),
  fc.constant({ kind: "flush" as const }),
);

function run(r: ReturnType<typeof recording>, o: Op): void {
  const { doc } = r;
  const { palette, grid } = doc.pattern;
  const n = grid.cols * grid.rows;
  const keyAt = (pick: number) =>
    pick % (palette.length + 1) === 0 ? 0 : palette[(pick % (palette.length + 1)) - 1].key;
  try {
    switch (o.kind) {
      case "paint":
        doc.execute(
          setCells(
            o.cells.map((c) => c % n),
            key(keyAt(o.pick)),
          ),
        );
        return;
      case "fill":
        doc.execute(
          setCells(
            Array.from({ length: n }, (_, i) => i),
            key(keyAt(o.pick)),
          ),
        );
        return;
      case "recolour":
        if (palette.length > 0)
          doc.execute(updatePaletteEntry(palette[o.pick % palette.length].key, { rgb: { r: o.r, g: 1, b: 2 } }));
        return;
      case "add":
        doc.execute(
          addPaletteEntry({ ...entry(1), name: `Added ${o.r}`, rgb: { r: o.r, g: 3, b: 4 }, key: undefined }),
        );
        return;
      case "remove":
        if (palette.length > 0)
          doc.execute(removePaletteEntry(palette[o.pick % palette.length].key, { clearCells: true }));
        return;
      case "resize":
        if (grid.cols + o.right >= 2 && grid.rows + o.bottom >= 2)
          doc.execute(resizeCanvas({ right: o.right, bottom: o.bottom }));
        return;
      case "undo":
        doc.undo();
        return;
      case "redo":
        doc.redo();
        return;
      case "flush":
        r.tick();
    }
  } catch (error) {
    // Commands the chart refuses (limits, keys in use) change nothing.
    if (!(error instanceof Error && "code" in error)) throw error;
  }
}

describe("TimelapseRecorder on random edits", () => {
  it("replays to the chart at every flush, and its journal reads back as written", () => {
    fc.assert(
      fc.property(fc.boolean(), fc.array(op, { maxLength: 40 }), (startColoured, ops) => {
        const pattern = chart({ cols: 8, rows: 6, colors: 3, cells: startColoured ? "1230 0321" : undefined });
        const r = recording(pattern, undefined, { maxBytes: 3_000 });
        for (const o of ops) {
          run(r, o);
          if (o.kind !== "flush") continue;
          const { journal } = r.recorder;
          // Nothing is recorded until the first edit; the chart as it was arrives with it.
          if (journal.steps.length > 0) {
            const view = replayView(r.doc.pattern, journal);
            expect(view.replay).toEqual(view.chart);
          }
          expect(readTimelapseJournal(writeTimelapseJournal(journal))).toEqual(journal);
        }
        const journal = r.recorder.snapshot;
        if (journal.steps.length > 0) {
          const view = replayView(r.doc.pattern, journal);
          expect(view.replay).toEqual(view.chart);
        }
      }),
      { seed: FUZZ_SEED, numRuns: 200 },
    );
  });

  it("over a budget its first step alone exceeds, keeps the journal that trimming the whole recording gives", () => {
    const budget = 60;
    fc.assert(
      fc.property(fc.array(op, { maxLength: 40 }), fc.array(fc.boolean(), { maxLength: 40 }), (ops, reads) => {
        // A chart each: a document edits its pattern's cells in place.
        const pattern = () => chart({ cols: 8, rows: 6, colors: 3, cells: "1230 0321" });
        const small = recording(pattern(), undefined, { maxBytes: budget });
        const whole = recording(pattern(), undefined, { maxBytes: Infinity });
        let flushes = 0;
        for (const o of ops) {
          run(small, o);
          run(whole, o);
          // The journal is read at some flushes only, so a merged last step is also taken further between reads.
          if (o.kind !== "flush" || !(reads[flushes++] ?? true)) continue;
          expect(small.recorder.journal).toEqual(trimTimelapseJournal(whole.recorder.journal, budget));
        }
        expect(small.recorder.snapshot).toEqual(trimTimelapseJournal(whole.recorder.snapshot, budget));
      }),
      { seed: FUZZ_SEED, numRuns: 200 },
    );
  });
});
