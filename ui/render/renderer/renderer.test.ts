import { describe, expect, it } from "vitest";
import { RENDER_THEME_DEFAULTS } from "../source/theme";
import { chart, fakeScheduler, settle, setup } from "../testing/renderer-harness";
import { ChartRenderer } from "./chart-renderer";
import { fitInsets } from "./fit";

describe("ChartRenderer frames", () => {
  it("coalesces requests: two setters before the frame give one render; an unchanged hover asks for none", () => {
    const t = setup();
    settle(t);
    const before = t.frames.length;
    t.renderer.setHover({ col: 1, row: 1 });
    t.renderer.setHighlight(2);
    expect(t.fake.frames.size).toBe(1);
    t.fake.runFrames();
    expect(t.frames.length).toBe(before + 1);
    t.renderer.setHover({ col: 1, row: 1 });
    expect(t.fake.frames.size).toBe(0);
  });

  it("repaints only the tile of a changed cell, in the frame of the change", () => {
    const t = setup();
    settle(t);
    const cached = t.frames.at(-1)?.cachedTiles;
    t.renderer.invalidate({ col: 5, row: 5, cols: 1, rows: 1 });
    t.fake.runFrames();
    const f = t.frames.at(-1);
    expect([f?.tilesRepaired, f?.tilesRendered, f?.tilesPending, f?.cellsPainted]).toEqual([1, 0, 0, 1]);
    expect(f?.cachedTiles).toBe(cached);
  });

  it("takes only the box around changed cells to the canvas when nothing else changed, and everything for any other change", () => {
    const t = setup({ getClientRect: () => ({ left: 0, top: 0, width: 800, height: 600 }) });
    settle(t);
    const cell = t.renderer.clientRectForCell(5, 5);
    const from = t.calls.length;
    t.renderer.invalidate({ col: 5, row: 5, cols: 1, rows: 1 });
    t.renderer.invalidate({ col: 6, row: 5, cols: 1, rows: 1 });
    t.fake.runFrames();
    const drawn = t.calls.slice(from);
    expect(drawn.map((c) => c.name)).toEqual(["setTransform", "drawImage"]);
    const [, sx, sy, w, h, x, y] = drawn[1].args as number[];
    expect([sx, sy]).toEqual([x, y]);
    // the two cells and their neighbours, with a few pixels for the lines on their edges
    expect(x).toBeLessThanOrEqual(cell.x - cell.width);
    expect(y).toBeLessThanOrEqual(cell.y - cell.height);
    expect(x + w).toBeGreaterThanOrEqual(cell.x + 3 * cell.width);
    expect(y + h).toBeGreaterThanOrEqual(cell.y + 2 * cell.height);
    expect(w * h).toBeLessThan(6 * 4 * cell.width * cell.height);

    const next = t.calls.length;
    t.renderer.invalidate({ col: 5, row: 5, cols: 1, rows: 1 });
    t.renderer.setHighlight(2);
    t.fake.runFrames();
    expect(t.calls.slice(next).filter((c) => c.name === "fillRect")[0].args).toEqual([0, 0, 800, 600]);
  });

  it("repaints everything for changed cells while a row, column or diagonal is framed (its outline follows the line's colours)", () => {
    const framed: [string, (r: ChartRenderer) => void][] = [
      ["line highlight", (r) => r.setLineHighlight({ row: 40 })],
      [
        "corner-to-corner guide",
        (r) => r.setC2C({ startCorner: "bottomRight", showDiagonals: false, highlightHover: false, current: 3 }),
      ],
      ["progress line", (r) => r.setProgress({ unit: "rows", done: new Set(), current: 40 })],
    ];
    for (const [what, frame] of framed) {
      const t = setup();
      frame(t.renderer);
      settle(t);
      const from = t.calls.length;
      t.renderer.invalidate({ col: 5, row: 5, cols: 1, rows: 1 });
      t.fake.runFrames();
      expect(t.calls.slice(from).find((c) => c.name === "fillRect")?.args, what).toEqual([0, 0, 800, 600]);
    }
  });

  it("asks for a frame on a hover only while the rulers or the corner-to-corner guide show the hovered cell", () => {
    const cases: [string, (r: ChartRenderer) => void, number][] = [
      ["neither", () => {}, 0],
      ["rulers", (r) => r.setDisplay({ rulers: { show: true } }), 1],
      [
        "guide",
        (r) => r.setC2C({ startCorner: "bottomRight", showDiagonals: false, highlightHover: true, current: null }),
        1,
      ],
    ];
    for (const [what, show, frames] of cases) {
      const t = setup();
      show(t.renderer);
      settle(t);
      t.renderer.setHover({ col: 1, row: 1 });
      expect(t.fake.frames.size, what).toBe(frames);
    }
  });

  it("drops every tile for a new cells array of the same size", () => {
    const t = setup();
    settle(t);
    const drawn = t.frames.at(-1)?.tilesDrawn;
    const before = t.frames.length;
    const source = t.renderer.getSource();
    t.renderer.setSource({ ...source, cells: source.cells.slice() });
    settle(t);
    expect(t.frames.slice(before).reduce((n, f) => n + f.tilesRendered, 0)).toBe(drawn);
  });

  it.each([
    [1, 6, 0],
    [2, 3, 3],
    [10, 1, 5],
  ])(
    "renders new tiles only in the first 6 ms of the 8 ms budget (a tile costing %d ms: %d rendered, %d pending)",
    (cost, rendered, pending) => {
      const t = setup();
      // the view needs 6 tiles of 16 cells (320 pixels) a side; each costs `cost` on the fake clock
      const create = t.factory.create.bind(t.factory);
      t.factory.create = (w, h) => {
        if (w === 320) t.fake.clock.t += cost;
        return create(w, h);
      };
      t.renderer.requestRender();
      t.fake.runFrames();
      expect([t.frames[0].tilesRendered, t.frames[0].tilesPending]).toEqual([rendered, pending]);
      // pending tiles ask for the next frame at once, not for a timer
      expect(t.fake.frames.size).toBe(pending > 0 ? 1 : 0);
      expect(t.fake.timers.size).toBe(0);
    },
  );

  it("shows the old zoom's tiles scaled for 120 ms after a zoom step, then renders the new zoom", () => {
    const t = setup();
    settle(t);
    t.renderer.zoomAt(1.25, 400, 300);
    t.fake.runFrames();
    expect(t.frames.at(-1)?.level).toBe("scaled");
    expect([...t.fake.timers.values()].map((x) => x.at - t.fake.clock.t)).toEqual([121]);
    t.fake.advance(60);
    t.renderer.requestRender();
    t.fake.runFrames();
    expect(t.frames.at(-1)?.level).toBe("scaled");
    t.fake.advance(61);
    t.fake.runFrames();
    expect(t.frames.at(-1)?.level).toBe("tiles");
    expect(t.frames.at(-1)?.tilesRendered).toBeGreaterThan(0);
  });

  it.each([
    [0, [4]],
    [2, [3, 1]],
    [10, [1, 1, 1, 1]],
  ])(
    "builds the overview of 2000 × 25 cells 8 rows a slice, slices only in the first 6 ms (clock ticking %d ms a reading: %j per frame)",
    (tick, perFrame) => {
      const fake = fakeScheduler();
      const t = setup(
        { source: chart(2000, 25), scheduler: { ...fake.scheduler, now: () => (fake.clock.t += tick) } },
        1,
      );
      t.renderer.requestRender();
      const slices: number[][] = [];
      while (fake.runFrames() > 0) {
        const map = t.factory.canvases.find((c) => c.canvas.width === 2000 && c.canvas.height === 25);
        const rows = (map?.calls ?? []).filter((c) => c.name === "putImageData").map((c) => c.args[6] as number);
        slices.push(rows.slice(slices.flat().length));
      }
      expect(slices.map((rows) => rows.length)).toEqual(perFrame);
      expect(slices.flat()).toEqual([8, 8, 8, 1]);
      // an unfinished overview counts as pending and asks for the next frame at once, never for a timer
      expect(t.frames.map((f) => [f.level, f.tilesPending])).toEqual(
        perFrame.map((_, i) => ["overview", i < perFrame.length - 1 ? 1 : 0]),
      );
      expect(fake.timers.size).toBe(0);
    },
  );

  it.each([
    [20, "tiles", 0],
    [3, "overview", 0],
  ] as const)(
    "paints a 40 × 40 brick chart at %d pixels a cell directly every frame (level %s, %d cached tiles)",
    (zoom, level, cached) => {
      const t = setup({ source: chart(40, 40, "rows") }, zoom);
      t.renderer.render();
      const f = t.frames[0];
      expect([f.level, f.cachedTiles]).toEqual([level, cached]);
      if (level === "tiles") expect(f.cellsPainted).toBeGreaterThan(0);
    },
  );

  it("wakes for the flash: on 0–350 ms, off until 700, on again and gone after 1400", () => {
    const t = setup();
    settle(t);
    t.renderer.flashColor(2, { times: 2, periodMs: 700 });
    t.fake.runFrames();
    const wakeAt = () => [...t.fake.timers.values()].map((x) => x.at);
    expect(wakeAt()).toEqual([350]);
    t.fake.advance(350);
    t.fake.runFrames();
    expect(wakeAt()).toEqual([700]);
    t.fake.advance(1050);
    t.fake.runFrames();
    t.fake.advance(350);
    t.fake.runFrames();
    expect(wakeAt()).toEqual([]);
  });

  it("counts the spotlit colour's diagonal-only joins, recounts them after an edit, and forgets them without a spotlight", () => {
    const source = chart(4, 4);
    source.cells.set([1, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2]);
    const t = setup({ source });
    expect(t.renderer.getSpotlightJoinCount()).toBeNull();
    t.renderer.setSpotlight({ key: 1 });
    expect(t.renderer.getSpotlightJoinCount()).toBe(1);
    source.cells[10] = 1;
    t.renderer.invalidate({ col: 2, row: 2, cols: 1, rows: 1 });
    expect(t.renderer.getSpotlightJoinCount()).toBe(2);
    t.renderer.setSpotlight(null);
    expect(t.renderer.getSpotlightJoinCount()).toBeNull();
  });

  it("draws nothing and keeps no timer after destroy", () => {
    const t = setup();
    t.renderer.flashColor(1);
    t.renderer.destroy();
    expect(t.fake.frames.size).toBe(0);
    t.renderer.setHighlight(3);
    expect(t.fake.frames.size).toBe(0);
    expect(t.renderer.render().level).toBe("empty");
    expect(t.renderer.memoryBytes()).toBe(0);
  });
});

describe("ChartRenderer geometry", () => {
  it("scales client coordinates by 2 for a canvas shown at half its viewport size", () => {
    const t = setup();
    const hit = t.renderer.cellAtClientPoint(10 + 25, 20 + 45);
    // view point (50, 90) at 20 pixels a cell
    expect(hit).toMatchObject({ col: 2, row: 4 });
    expect(t.renderer.clientRectForCell(2, 4)).toEqual({ x: 30, y: 60, width: 10, height: 10 });
  });

  it.each([
    [9, 20],
    [10, 21],
    [100, 28],
    [1000, 34],
  ])("keeps the ruler gutters free when fitting %d rows: 20 on top, %d on the left", (rows, left) => {
    const t = setup({ source: chart(10, rows), display: { rulers: { show: true } } });
    expect(fitInsets((t.renderer as unknown as { s: Parameters<typeof fitInsets>[0] }).s)).toEqual({ top: 20, left });
  });

  it("fits the chart at the first non-empty resize when no viewport was given", () => {
    const t = setup({ viewport: undefined });
    t.renderer.resize(0, 0, 1);
    expect(t.renderer.getViewport().zoom).toBe(20);
    t.renderer.resize(448, 448, 2);
    const vp = t.renderer.getViewport();
    expect(vp.zoom).toBeCloseTo((448 - 48) / 200);
    expect([t.canvas.width, t.canvas.height, vp.dpr]).toEqual([896, 896, 2]);
  });

  it("shows the backdrop at once on a canvas resized to a new size, before the frame", () => {
    const t = setup();
    t.renderer.resize(800, 600, 1);
    expect(t.named("fillRect")).toHaveLength(0);
    t.renderer.resize(640, 480, 1);
    expect(t.named("fillRect").map((c) => [c.fillStyle, ...c.args])).toEqual([
      [RENDER_THEME_DEFAULTS.chartBackdrop, 0, 0, 640, 480],
    ]);
    expect(t.frames).toHaveLength(0);
  });
});
