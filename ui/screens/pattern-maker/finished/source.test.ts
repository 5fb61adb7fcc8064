import { describe, expect, it, vi } from "vitest";
import { createPattern, setCells, writeChartArchive } from "../../../document";
import type { GarmentSceneResult } from "../../../garments";
import type { GarmentScene, PiecePlacement, SceneLayout } from "../../../video/garment";
import { finishedNotes, followView, initialView, pieceAt } from "./show";
import { GarmentScenePreview, MAX_FINISHED_FILES, REBUILD_QUIET_MS } from "./source";
import { chartOf, fakeCore, fileName, garmentTab, jacket, pieceIdOf, pieceTab, t } from "./testing";

/** The preview's state once its file search has ended. */
async function settled(preview: GarmentScenePreview) {
  await vi.waitFor(() => expect(preview.getSnapshot().loading).toBe(false), { timeout: 10_000 });
  return preview.getSnapshot();
}

describe("collecting the pieces of a garment", () => {
  it("finds a closed piece of separate piece files from its file in the recent charts", async () => {
    const open = jacket.charts.filter((c) => pieceIdOf(c) !== "sleeve");
    const tabs = open.map((c, k) => pieceTab(`t${k}`, c, `/charts/${fileName(pieceIdOf(c))}`));
    const recent = `/elsewhere/${fileName("Sleeve")}`;
    const { core, reads } = fakeCore({ [recent]: await writeChartArchive(chartOf("sleeve")) }, tabs, [recent]);
    const preview = new GarmentScenePreview(core, { set: jacket.set }, false);
    expect(preview.getSnapshot().loading).toBe(true);
    const state = await settled(preview);
    preview.dispose();
    expect(reads).toEqual([recent]);
    expect(state.origins.get("sleeve")).toBe("file");
    expect(state.origins.get("back")).toBe("tab");
    expect(state.built?.missing).toEqual([]);
  });

  it("reads at most 80 files, skipping one it cannot read with a log line", async () => {
    const files: Record<string, Uint8Array> = { [`/charts/${fileName("Broken")}`]: new Uint8Array([1, 2, 3]) };
    const stranger = await writeChartArchive(createPattern({ craft: "graphghan", cols: 2, rows: 2 }));
    for (let k = 0; k < MAX_FINISHED_FILES + 5; k++) files[`/charts/${fileName(`Copy ${k}`)}`] = stranger;
    const back = chartOf("back");
    const { core, reads, logs } = fakeCore(files, [pieceTab("t0", back, null)]);
    const preview = new GarmentScenePreview(core, { set: jacket.set }, false);
    const state = await settled(preview);
    preview.dispose();
    expect(reads).toHaveLength(MAX_FINISHED_FILES);
    expect(logs).toEqual(["pm.finished.readFailed"]);
    expect(state.built?.missing).toContain("sleeve");
  });

  it("never searches files for a garment tab, and shows its damaged piece as an outline", async () => {
    const pieces = jacket.charts.map((c) => (pieceIdOf(c) === "front_left" ? null : c));
    const { core, reads } = fakeCore({ [`/charts/${fileName("Front")}`]: new Uint8Array(4) }, [
      garmentTab("g1", pieces),
    ]);
    const preview = new GarmentScenePreview(core, { set: jacket.set, tabId: "g1" }, false);
    const state = preview.getSnapshot();
    preview.dispose();
    expect(state.loading).toBe(false);
    expect(reads).toEqual([]);
    expect(state.built?.missing).toEqual(["front_left"]);
    const outlines = state.built!.scene.placements.front.filter((p) => p.pieceId === "front_left");
    expect(outlines.length).toBeGreaterThan(0);
    expect(outlines.every((p) => p.missing)).toBe(true);
  });

  it("builds again 120 ms after a stitch is changed in an open piece, not before", () => {
    vi.useFakeTimers();
    try {
      const tab = garmentTab("g1", jacket.charts);
      const { core } = fakeCore({}, [tab]);
      const preview = new GarmentScenePreview(core, { set: jacket.set, tabId: "g1" }, false);
      const before = preview.getSnapshot();
      const doc = tab.garment!.pieces[0].doc!;
      const other = doc.pattern.palette.find((entry) => entry.key !== doc.pattern.cells[0])!;
      doc.execute(setCells([0], other.key));
      vi.advanceTimersByTime(100);
      expect(preview.getSnapshot()).toBe(before);
      vi.advanceTimersByTime(REBUILD_QUIET_MS - 100);
      expect(preview.getSnapshot()).not.toBe(before);
      expect(preview.getSnapshot().built).not.toBeNull();
      preview.dispose();
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("showing the finished garment", () => {
  it.each([
    [1280, "dock", "both"],
    [1279, "dock", "front"],
    [800, "dialog", "both"],
  ] as const)("a window %i wide starts the %s on %s", (width, place, view) => {
    expect(initialView(width, place)).toBe(view);
  });

  /** A square placement from (x0, y0) to (x1, y1) in pixels, under a camera that keeps pixels as they are. */
  const square = (pieceId: string, z: number, [x0, y0, x1, y1]: number[], hidden = false) =>
    ({
      pieceId,
      z,
      hidden,
      theta: 0,
      fx: 0,
      fy: 0,
      ring: Float32Array.from([x0, -y0, x1, -y0, x1, -y1, x0, -y1]),
      holes: [],
    }) as unknown as PiecePlacement;
  const layout = (placements: PiecePlacement[]): SceneLayout => [
    { view: "front", placements, camera: { cx: 50, cy: -50, scale: 1, width: 100, height: 100 } },
  ];

  it.each([
    ["front", "sleeve", "back"],
    ["back", "pocket", "front"],
    ["front", "collar", "front"],
    ["both", "pocket", "both"],
  ] as const)("on %s, a current %s moves the view to %s", (view, pieceId, after) => {
    const placed = (ids: string[]) => ids.map((id) => ({ pieceId: id, hidden: false }));
    const scene = {
      views: ["front", "back"],
      placements: { front: placed(["collar", "pocket"]), back: placed(["collar", "sleeve"]) },
    } as unknown as GarmentScene;
    expect(followView(view, scene, pieceId)).toBe(after);
  });

  it("picks the topmost region under the point", () => {
    const shown = layout([
      square("sleeve", 2, [40, 10, 90, 30]),
      square("front_left", 1, [0, 0, 60, 100]),
      square("pocket", 3, [5, 60, 20, 80], true),
      square("", 4, [0, 90, 10, 100]),
    ]);
    expect(pieceAt(shown, 50, 20)).toBe("sleeve");
    expect(pieceAt(shown, 10, 70)).toBe("front_left");
    expect(pieceAt(shown, 5, 95)).toBeNull();
    expect(pieceAt(shown, 95, 95)).toBeNull();
  });

  const built = (present: Record<string, boolean>): GarmentSceneResult =>
    ({
      scene: {
        pieces: Object.entries(present).map(([id, here]) => ({
          id,
          name: id,
          qty: id === "Sleeve" ? 2 : 1,
          present: here,
        })),
      },
      missing: [],
      approximate: false,
    }) as unknown as GarmentSceneResult;

  it.each([
    [
      { Back: true, Sleeve: false },
      "1 piece isn't open and its saved file wasn't found: Sleeve. It shows as an outline.",
    ],
    [
      { Back: false, Sleeve: false },
      "2 pieces aren't open and their saved files weren't found: Back, Sleeve. They show as outlines.",
    ],
  ])("warns of missing pieces: %o", (present, warning) => {
    const notes = finishedNotes(t, built(present), null, { roomy: false, picking: false });
    expect(notes.warning).toEqual([warning, "Open or save the piece to see it here."]);
    expect(notes.notes).toEqual([]);
  });

  it("counts the pieces in by their quantities when every piece is present", () => {
    const notes = finishedNotes(t, built({ Back: true, Sleeve: true }), "Sleeve", { roomy: true, picking: true });
    expect(notes).toEqual({
      warning: [],
      notes: [
        "Sleeve is open.",
        "All 3 pieces are in, as they are now (2 charts).",
        "Change a stitch in a piece and it changes here.",
        "Click a piece to open it.",
      ],
    });
  });
});
