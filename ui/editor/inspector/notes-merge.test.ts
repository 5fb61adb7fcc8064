import { describe, expect, it } from "vitest";
import { setMetaFields } from "../chart/settings";
import { editorHarness } from "../testing/harness";
import { NotesMergeKey } from "./notes-merge";

/** Types `text` a letter at a time, `gapMs` apart, into the notes; returns the history labels. */
function typeNotes(bursts: readonly { text: string; gapMs: number; pauseBeforeMs?: number; refocus?: boolean }[]) {
  const h = editorHarness();
  let now = 0;
  const merge = new NotesMergeKey(() => now);
  let notes = "";
  for (const burst of bursts) {
    now += burst.pauseBeforeMs ?? 0;
    if (burst.refocus) merge.restart();
    for (const ch of burst.text) {
      notes += ch;
      setMetaFields(h.ctl.core, { notes }, merge.next());
      now += burst.gapMs;
    }
  }
  return { entries: h.doc.history.entries.length, notes: h.doc.pattern.meta.notes };
}

describe("typing into the notes", () => {
  it.each([
    ["steady typing for ten seconds is one step", [{ text: "x".repeat(50), gapMs: 200 }], 1],
    [
      "a two-second pause starts a second step",
      [
        { text: "first", gapMs: 150 },
        { text: " second", gapMs: 150, pauseBeforeMs: 2000 },
      ],
      2,
    ],
    ["exactly one second between letters still merges", [{ text: "abc", gapMs: 1000 }], 1],
    ["just over a second does not", [{ text: "abc", gapMs: 1001 }], 3],
    [
      "leaving and coming back to the field starts a new step",
      [
        { text: "ab", gapMs: 100 },
        { text: "cd", gapMs: 100, refocus: true },
      ],
      2,
    ],
  ] as const)("%s", (_name, bursts, steps) => {
    const typed = typeNotes(bursts);
    expect(typed.entries).toBe(steps);
    expect(typed.notes).toBe(bursts.map((b) => b.text).join(""));
  });
});
