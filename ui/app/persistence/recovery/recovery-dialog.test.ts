import { describe, expect, it } from "vitest";
import {
  crashReportTime,
  recentThumbnailFor,
  recoveryDialogItems,
  recoveryDialogPage,
  recoveryMetaLine,
  relativeTime,
} from "./recovery-dialog";
import type { RecoveryCandidate } from "./session-file";

const NOW = 1_700_000_000_000;
const MIN = 60_000;
const candidate = (i: number, extra: Partial<RecoveryCandidate> = {}): RecoveryCandidate => ({
  docId: `d${i}`,
  path: null,
  name: `Chart ${i}`,
  craft: "c2c",
  cols: 1,
  rows: 1,
  lastChangeAt: NOW - i * MIN,
  snapshot: `d${i}.marrowlace`,
  sessionFile: "session-x.json",
  endedAt: NOW - 30 * MIN,
  announced: false,
  ...extra,
});

describe("recovery dialog", () => {
  it("with 12 candidates shows 5, then 'Show 5 more', then 'Show 2 more', then 'Back to newest'", () => {
    const items = recoveryDialogItems(
      "list",
      Array.from({ length: 12 }, (_, i) => candidate(11 - i)),
    );
    const pages = [0, 1, 2].map((p) => recoveryDialogPage(items, p));
    expect(pages.map((p) => [p.items.length, p.showMore, p.showNewest])).toEqual([
      [5, 5, false],
      [5, 2, false],
      [2, null, true],
    ]);
    expect(pages[0].items[0].docId).toBe("d0");
    expect(recoveryDialogPage(items.slice(0, 5), 0)).toMatchObject({ showMore: null, showNewest: false });
    expect(recoveryDialogPage(items.slice(0, 3), 4).page).toBe(0);
  });

  it("crash mode lists the start-up candidates still pending; list mode all pending", () => {
    const [a, b, c] = [candidate(1), candidate(2), candidate(3)];
    expect(recoveryDialogItems("crash", [b, c], [a, b]).map((x) => x.docId)).toEqual(["d2"]);
    expect(recoveryDialogItems("list", [c, b]).map((x) => x.docId)).toEqual(["d2", "d3"]);
    expect(recoveryDialogItems("crash", [], [a])).toEqual([]);
  });

  it.each([
    [5 * MIN, "5 min. ago"],
    [59 * MIN, "59 min. ago"],
    [60 * MIN, "1 hr. ago"],
    [47 * 60 * MIN, "47 hr. ago"],
    [48 * 60 * MIN, "2 days ago"],
    [(3 * 24 + 11) * 60 * MIN, "3 days ago"],
  ])("relative time %d ms ago", (ago, text) => {
    expect(relativeTime(NOW - ago, NOW, "en")).toBe(text);
  });

  it("meta line: the craft's short name, or the piece count for a garment", () => {
    const t = (key: string, v: Record<string, unknown> = {}) => `${key}${JSON.stringify(v)}`;
    expect(recoveryMetaLine(candidate(5), NOW, t, "en")).toBe(
      'recovery.meta{"craft":"craft.c2c.short{}","time":"5 min. ago"}',
    );
    expect(recoveryMetaLine(candidate(5, { pieces: 3 }), NOW, t, "en")).toBe(
      'recovery.metaGarment{"count":3,"time":"5 min. ago"}',
    );
  });

  it("a recent chart's thumbnail stands in only when it was opened within 10 s after the session ended", () => {
    const c = candidate(1, { path: "/c/a.marrowlace" });
    const recent = (openedAt: number) => [
      {
        path: "/c/a.marrowlace",
        name: "a",
        craft: "c2c" as const,
        cols: 1,
        rows: 1,
        pinned: false,
        openedAt,
        thumb: "data:image/png;base64,AA==",
      },
    ];
    expect(recentThumbnailFor(c, recent(c.endedAt + 10_000))).toBe("data:image/png;base64,AA==");
    expect(recentThumbnailFor(c, recent(c.endedAt + 10_001))).toBeNull();
    expect(recentThumbnailFor(candidate(1), recent(0))).toBeNull();
  });

  it("the crash report's time is the newest change in local hours and minutes", () => {
    const at = new Date(2026, 0, 2, 7, 5).getTime();
    expect(crashReportTime([candidate(1, { lastChangeAt: at - MIN }), candidate(2, { lastChangeAt: at })])).toBe(
      "07:05",
    );
  });
});
