import { describe, expect, it } from "vitest";
import { chart, entry } from "../testing/fixtures";
import { MAX_JOURNAL_BYTES, readTimelapseJournal, writeTimelapseJournal } from "./codec";
import {
  EMPTY_TIMELAPSE_JOURNAL,
  frozenJournal,
  type JournalStep,
  type TimelapseJournal,
  type WholeStep,
} from "./journal";
import { recording } from "./testing";
import { trimTimelapseJournal } from "./trim";

const utf8 = (value: unknown) => new TextEncoder().encode(JSON.stringify(value));
const start = { cols: 4, rows: 2, cellAspect: 1, palette: [entry(1), entry(2)] };
const whole = (cells: number[]): WholeStep => ({
  kind: "snapshot",
  t: 3,
  cols: 4,
  rows: 2,
  cellAspect: 1,
  cells: Uint16Array.from(cells),
  palette: [entry(1)],
});

describe("writeTimelapseJournal and readTimelapseJournal", () => {
  it("write then read gives the journal back, whole steps run-length coded below 30 % runs", () => {
    const steps: JournalStep[] = [
      { kind: "palette", t: 1, palette: [entry(1), entry(2)] },
      {
        kind: "cells",
        t: 2,
        changes: [
          [0, 1],
          [7, 2],
        ],
      },
      whole([1, 1, 1, 1, 1, 1, 2, 2]),
      { ...whole([1, 2, 1, 2, 1, 2, 1, 2]), kind: "reveal" },
    ];
    const journal = frozenJournal(start, steps);
    const text = new TextDecoder().decode(writeTimelapseJournal(journal));
    expect(text.startsWith('{"version":2,"start":')).toBe(true);
    const stored = JSON.parse(text) as { steps: Record<string, unknown>[] };
    expect(stored.steps[2].rle).toEqual([1, 6, 2, 2]);
    expect(stored.steps[3].cells).toEqual([1, 2, 1, 2, 1, 2, 1, 2]);
    expect(readTimelapseJournal(writeTimelapseJournal(journal))).toEqual(journal);
  });

  /** The journal as one JSON text, whole steps' cells listed in full or as key and length of each run. */
  const plainText = (journal: TimelapseJournal): string => {
    if (journal.version === 1) return JSON.stringify(journal);
    const runs = (cells: Uint16Array) => {
      const out: number[] = [];
      for (let i = 0; i < cells.length; ) {
        let j = i + 1;
        while (cells[j] === cells[i]) j++;
        out.push(cells[i], j - i);
        i = j;
      }
      return out;
    };
    const steps = journal.steps.map((s) => {
      if (s.kind !== "snapshot" && s.kind !== "reveal") return s;
      const { cells, palette, ...head } = s;
      const listed = runs(cells).length / 2 < 0.3 * cells.length ? { rle: runs(cells) } : { cells: [...cells] };
      return { ...head, ...listed, palette };
    });
    return JSON.stringify({ version: 2, start: journal.start, steps });
  };
  const plain = (key: number, count: number) => new Uint16Array(count).fill(key);
  it.each([
    { name: "the empty journal", journal: EMPTY_TIMELAPSE_JOURNAL },
    { name: "a legacy journal", journal: { version: 1 as const, steps: [{ kind: "x", cells: [1, 2] }] } },
    {
      name: "every kind of step, names outside ASCII",
      journal: frozenJournal({ ...start, palette: [entry(1, { name: 'Rosé ✿ «a"b»' })] }, [
        { kind: "palette", t: 1, palette: [entry(2, { name: "Ġold\n" })] },
        { kind: "cells", t: 2, changes: [[7, 65535]] },
        whole([1, 1, 1, 1, 1, 1, 2, 2]),
        { ...whole([9, 10, 99, 100, 999, 1000, 65535, 0]), kind: "reveal" },
        { ...whole([]), cols: 0, rows: 0 },
      ]),
    },
    {
      name: "a 2,000 × 2,000 chart of one colour and one of bands",
      journal: frozenJournal(null, [
        { ...whole([]), cols: 2000, rows: 2000, cells: plain(1, 4e6) },
        {
          ...whole([]),
          cols: 2000,
          rows: 2000,
          cells: Uint16Array.from({ length: 4e6 }, (_, i) => 1 + ((i >> 3) % 4)),
        },
      ]),
    },
  ])("$name is stored as its plain JSON text", ({ journal }) => {
    expect(new TextDecoder().decode(writeTimelapseJournal(journal))).toBe(plainText(journal));
  });

  it.each([
    { name: "no bytes", bytes: undefined },
    { name: "not JSON", bytes: new TextEncoder().encode("{oops") },
    { name: "not an object", bytes: utf8([1, 2]) },
    { name: "steps not a list", bytes: utf8({ version: 2, start: null, steps: {} }) },
    { name: "an unknown version", bytes: utf8({ version: 3, start: null, steps: [] }) },
    { name: "a start of cols 10⁹", bytes: utf8({ version: 2, start: { ...start, cols: 1e9 }, steps: [] }) },
    { name: `an entry over ${MAX_JOURNAL_BYTES} bytes`, bytes: new Uint8Array(64 * 1024 * 1024).fill(32) },
  ])("$name reads as the empty journal", ({ bytes }) => {
    expect(readTimelapseJournal(bytes)).toBe(EMPTY_TIMELAPSE_JOURNAL);
  });

  const rle = (cols: number, rows: number, runs: number[]) => ({
    kind: "reveal",
    t: 0,
    cols,
    rows,
    cellAspect: 1,
    rle: runs,
    palette: [entry(1)],
  });
  it.each([
    { name: "a whole step of cols 10⁹", step: rle(1e9, 1e9, [1, 1e18]) },
    { name: "an rle count past the grid", step: rle(4, 2, [1, 8, 1, 1]) },
    { name: "an rle count that overflows", step: rle(4, 2, [1, 2 ** 53, 1, -(2 ** 53) + 8]) },
    { name: "an rle of odd length", step: rle(4, 2, [1, 8, 1]) },
    { name: "an index past the grid", step: { kind: "cells", t: 0, changes: [[8, 1]] } },
    { name: "a negative index", step: { kind: "cells", t: 0, changes: [[-1, 1]] } },
    { name: "key 70,000", step: { kind: "cells", t: 0, changes: [[0, 70_000]] } },
    { name: "a palette key 70,000", step: { kind: "palette", t: 0, palette: [entry(70_000)] } },
    {
      name: "more than 64 million whole-step cells",
      steps: Array.from({ length: 17 }, () => rle(2000, 2000, [1, 4e6])),
    },
  ])("$name: a legacy journal, and the chart opens with one reveal of itself", ({ step, steps }) => {
    const read = readTimelapseJournal(utf8({ version: 2, start, steps: steps ?? [step] }));
    expect(read.version).toBe(1);
    const r = recording(chart({ cols: 4, rows: 2, cells: "1200 0001" }), read);
    expect(r.kinds()).toEqual(["reveal"]);
  });

  it("a 64 MiB entry of text that is a journal is refused without decoding, and the chart opens", () => {
    const head = '{"version":2,"start":null,"steps":[{"kind":"cells","t":0,"changes":[';
    const bytes = new Uint8Array(64 * 1024 * 1024).fill("1".charCodeAt(0));
    bytes.set(new TextEncoder().encode(head));
    const r = recording(chart({ cols: 4, rows: 2, cells: "1200 0001" }), readTimelapseJournal(bytes));
    r.doc.execute({ type: "noop", label: "", apply: () => undefined });
    expect(r.recorder.snapshot.steps.map((s) => s.kind)).toEqual([]);
  });
});

describe("trimTimelapseJournal", () => {
  it("merges the adjacent cells steps closest in time, later keys winning, until the journal fits", () => {
    const journal = frozenJournal(null, [
      { kind: "cells", t: 0, changes: [[0, 1]] },
      {
        kind: "cells",
        t: 100,
        changes: [
          [1, 1],
          [2, 1],
        ],
      },
      {
        kind: "cells",
        t: 150,
        changes: [
          [2, 2],
          [3, 2],
        ],
      },
      { kind: "palette", t: 160, palette: [entry(1)] },
      { kind: "cells", t: 161, changes: [[4, 1]] },
    ]);
    const trimmed = trimTimelapseJournal(journal, 220);
    expect(trimmed.steps).toEqual([
      { kind: "cells", t: 0, changes: [[0, 1]] },
      {
        kind: "cells",
        t: 100,
        changes: [
          [1, 1],
          [2, 2],
          [3, 2],
        ],
      },
      { kind: "palette", t: 160, palette: [entry(1)] },
      { kind: "cells", t: 161, changes: [[4, 1]] },
    ]);
    expect(trimTimelapseJournal(journal, 0).steps.map((s) => s.kind)).toEqual(["cells", "palette", "cells"]);
  });
});
