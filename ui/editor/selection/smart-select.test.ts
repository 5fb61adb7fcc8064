import { describe, expect, it, vi } from "vitest";
import { AiToolError } from "../../base/services/errors";
import type { AiGroup, AiMask, RgbaPicture } from "../../base/services/types";
import type { PaletteEntry } from "../../document";
import { SOURCE_PHOTO_KEY } from "../../photo/import";
import { createAiService } from "../../shell/services/desktop/ai";
import { FakeTransport } from "../../shell/services/testing/fake-transport";
import { chartPicture, keyFor, SmartSelectSession, type ThingChart } from "./smart-select";

const entry = (key: number, r: number, g: number, b: number) => ({ key, rgb: { r, g, b } }) as PaletteEntry;
const PALETTE = [entry(1, 200, 30, 35), entry(2, 20, 40, 250)];

function chart(cols: number, rows: number, cells?: number[], extensions: Record<string, unknown> = {}): ThingChart {
  return {
    grid: { cols, rows, cellAspect: 1 },
    cells: Uint16Array.from(cells ?? new Array<number>(cols * rows).fill(1)),
    palette: PALETTE,
    extensions,
  } as ThingChart;
}

const photoRecord = (cols: number, rows: number) => ({
  [SOURCE_PHOTO_KEY]: {
    version: 1,
    image: { dataUrl: "data:image/jpeg;base64,/9j/", width: 60, height: 40 },
    cols,
    rows,
  },
});

/** An AI client whose prepares finish when the test says; masks come from `maskFor`. */
function fakeAi(maskFor: (picture: number) => AiMask = () => ({ width: 1, height: 1, data: new Uint8Array(1) })) {
  const prepares: { picture: RgbaPicture; finish: () => void; fail: (e: Error) => void }[] = [];
  const log: string[] = [];
  let job = 0;
  const ai = {
    claim: () => {
      log.push("claim");
      return { release: async () => void log.push("release") };
    },
    selectPrepare(picture: RgbaPicture) {
      let finish = () => {};
      let fail: (e: Error) => void = () => {};
      const done = new Promise<void>((resolve, reject) => {
        finish = resolve;
        fail = reject;
      });
      prepares.push({ picture, finish, fail });
      return { job: ++job, done };
    },
    selectMask: vi.fn(async (picture: number) => ({ mask: maskFor(picture), score: 1 })),
    cancel: (n: number) => void log.push(`cancel ${n}`),
  } as unknown as AiGroup;
  return { ai, prepares, log };
}

const decodeStub = async (): Promise<RgbaPicture> => ({ width: 60, height: 40, data: new Uint8ClampedArray(9600) });

async function readySession(c: ThingChart, maskFor?: (picture: number) => AiMask) {
  const fake = fakeAi(maskFor);
  const session = new SmartSelectSession(fake.ai, () => {}, decodeStub);
  session.ensure(c, "chart");
  await Promise.resolve();
  fake.prepares[0].finish();
  expect(await session.whenReady()).toBe(true);
  return { session, ...fake };
}

describe("the picture Smart Select looks at", () => {
  it.each([
    [100, 80, 1000, 800],
    [1500, 1200, 1500, 1200],
    [2000, 2000, 2000, 2000],
    [7, 3, 1022, 438],
  ])("a %i × %i chart is drawn %i × %i", (cols, rows, width, height) => {
    const picture = chartPicture(chart(cols, rows));
    expect([picture.width, picture.height]).toEqual([width, height]);
  });

  it("paints each cell's block its colour, an empty cell white", () => {
    const picture = chartPicture(chart(2, 1, [2, 0]));
    const at = (x: number) => Array.from(picture.data.subarray(x * 4, x * 4 + 4));
    expect(at(0)).toEqual([20, 40, 250, 255]);
    expect(at(511)).toEqual([20, 40, 250, 255]);
    expect(at(512)).toEqual([255, 255, 255, 255]);
  });

  it("keys a chart by its cells and colours, and a photo by its grid alone", () => {
    const small = chart(3, 2, [1, 2, 0, 1, 1, 2]);
    expect(keyFor(small, "chart")).toBe("chart|3x2|108jow6");
    expect(keyFor(chart(3, 2, [1, 2, 0, 1, 2, 2]), "chart")).not.toBe(keyFor(small, "chart"));
    expect(keyFor({ ...small, palette: [entry(1, 200, 30, 36), PALETTE[1]] }, "chart")).not.toBe(
      keyFor(small, "chart"),
    );
    expect(keyFor(small, "photo")).toBe("photo|3x2");
  });

  it("prepares again after a cell changes colour when looking at the chart, not when looking at the photo", async () => {
    for (const [looksAt, again] of [
      ["chart", 2],
      ["photo", 1],
    ] as const) {
      const fake = fakeAi();
      const session = new SmartSelectSession(fake.ai, () => {}, decodeStub);
      session.ensure(chart(3, 2, [1, 1, 1, 1, 1, 1], photoRecord(3, 2)), looksAt);
      await vi.waitFor(() => expect(fake.prepares).toHaveLength(1));
      fake.prepares[0].finish();
      await session.whenReady();
      session.ensure(chart(3, 2, [2, 1, 1, 1, 1, 1], photoRecord(3, 2)), looksAt);
      await Promise.resolve();
      expect(fake.prepares).toHaveLength(again);
    }
  });

  it("looks at the chart when the source photo was kept for another grid, or is damaged", async () => {
    for (const extensions of [photoRecord(4, 2), { [SOURCE_PHOTO_KEY]: { version: 1, image: "x" } }]) {
      const fake = fakeAi();
      const decode = vi.fn(decodeStub);
      new SmartSelectSession(fake.ai, () => {}, decode).ensure(chart(3, 2, undefined, extensions), "photo");
      await Promise.resolve();
      expect(decode).not.toHaveBeenCalled();
      expect(fake.prepares[0].picture.width).toBe(1023);
    }
  });

  it("is unavailable when the photo cannot be decoded", async () => {
    const fake = fakeAi();
    const session = new SmartSelectSession(
      fake.ai,
      () => {},
      () => Promise.reject(new Error("broken JPEG")),
    );
    session.ensure(chart(3, 2, undefined, photoRecord(3, 2)), "photo");
    expect(await session.whenReady()).toBe(false);
    expect(session.status).toBe("unavailable");
    expect(fake.prepares).toHaveLength(0);
  });
});

describe("preparing", () => {
  it("lets a newer chart cancel the older prepare and win", async () => {
    const fake = fakeAi();
    const changes = vi.fn();
    const session = new SmartSelectSession(fake.ai, changes, decodeStub);
    session.ensure(chart(2, 2), "chart");
    await Promise.resolve();
    session.ensure(chart(2, 2, [2, 2, 2, 2]), "chart");
    await Promise.resolve();
    expect(fake.log).toEqual(["claim", "cancel 1"]);
    fake.prepares[0].fail(new AiToolError("cancelled", "cancelled"));
    fake.prepares[1].finish();
    expect(await session.whenReady()).toBe(true);
    expect(session.point(0, 0, 2, 2, true)).toEqual({ x: 256, y: 256, keep: true });
  });

  it("prepares once more when another owner cancelled the prepare, and is unavailable after a second cancel", async () => {
    const fake = fakeAi();
    const session = new SmartSelectSession(fake.ai, () => {}, decodeStub);
    session.ensure(chart(2, 2), "chart");
    await vi.waitFor(() => expect(fake.prepares).toHaveLength(1));
    fake.prepares[0].fail(new AiToolError("cancelled", "cancelled by the photo screen"));
    await vi.waitFor(() => expect(fake.prepares).toHaveLength(2));
    fake.prepares[1].fail(new AiToolError("cancelled", "cancelled again"));
    expect(await session.whenReady()).toBe(false);
    expect(session.status).toBe("unavailable");
  });

  it("lets a click made while preparing wait, then select", async () => {
    const fake = fakeAi(() => ({ width: 2, height: 2, data: Uint8Array.of(255, 0, 0, 0) }));
    const session = new SmartSelectSession(fake.ai, () => {}, decodeStub);
    session.ensure(chart(2, 2), "chart");
    const click = session.whenReady().then(async (ready) => {
      const p = ready ? session.point(0, 0, 2, 2, true) : null;
      return p && session.select([p], 2, 2, 0);
    });
    await vi.waitFor(() => expect(fake.prepares).toHaveLength(1));
    expect(session.status).toBe("preparing");
    fake.prepares[0].finish();
    expect(await click).toMatchObject({ col: 0, row: 0, cols: 1, rows: 1 });
  });

  it.each([
    ["nothing prepared sends nothing", false, []],
    ["a prepared picture gives the claim back", true, ["claim", "release"]],
  ])("release: %s", async (_case, prepare, log) => {
    const fake = fakeAi();
    const session = new SmartSelectSession(fake.ai, () => {}, decodeStub);
    if (prepare) {
      session.ensure(chart(2, 2), "chart");
      await Promise.resolve();
      fake.prepares[0].finish();
      await session.whenReady();
    }
    session.release();
    await Promise.resolve();
    expect(fake.log).toEqual(log);
    expect(session.status).toBe("off");
  });
});

describe("sharing the models", () => {
  it("keeps them loaded for a photo screen's pick when the editor lets go, and frees them after both", async () => {
    const host = new FakeTransport().reply("ai_select_prepare", null).reply("ai_release", null);
    const ai = createAiService(host);
    const photoScreen = ai.claim();
    const session = new SmartSelectSession(ai, () => {}, decodeStub);
    session.ensure(chart(2, 2), "chart");
    expect(await session.whenReady()).toBe(true);
    session.release();
    await vi.waitFor(() => expect(host.callsOf("ai_select_prepare")).toHaveLength(1));
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(host.callsOf("ai_release")).toHaveLength(0);
    await photoScreen.release();
    expect(host.callsOf("ai_release")).toHaveLength(1);
  });
});

describe("selecting a thing", () => {
  // A 5 × 5 chart (drawn 1020 pixels a side) and masks of 1000 pixels a side: 200 a cell.
  const five = chart(5, 5);
  const maskOver = (fill: (x: number, y: number) => boolean): AiMask => {
    const data = new Uint8Array(1000 * 1000);
    for (let y = 0; y < 1000; y++) for (let x = 0; x < 1000; x++) data[y * 1000 + x] = fill(x, y) ? 255 : 0;
    return { width: 1000, height: 1000, data };
  };
  const centreCell = maskOver((x, y) => x >= 400 && x < 600 && y >= 400 && y < 600);

  it.each<[string, AiMask, number, { cols: number; rows: number } | null]>([
    ["one cell", centreCell, 0, { cols: 1, rows: 1 }],
    ["one cell grown by 2", centreCell, 2, { cols: 5, rows: 5 }],
    ["one cell shrunk by 1", centreCell, -1, null],
    ["under half of every cell", maskOver((x, y) => x % 200 < 99 && y < 1000), 0, null],
    ["exactly half of each cell", maskOver((x) => x % 200 < 100), 0, { cols: 5, rows: 5 }],
  ])("%s", async (_case, mask, grow, size) => {
    const { session } = await readySession(five, () => mask);
    const result = await session.select([{ x: 500, y: 500, keep: true }], 5, 5, grow);
    expect(result && { cols: result.cols, rows: result.rows }).toEqual(size);
  });

  it("answers the last cell hovered while a preview was out, one request at a time", async () => {
    let answer: () => void = () => {};
    const { session, ai } = await readySession(five, () => centreCell);
    vi.mocked(ai.selectMask).mockImplementation(
      () => new Promise((resolve) => (answer = () => resolve({ mask: centreCell, score: 1 }))),
    );
    const shown: unknown[] = [];
    session.hover(0, 0, 5, 5, 0, (m) => shown.push(m));
    session.hover(1, 1, 5, 5, 0, (m) => shown.push(m));
    session.hover(4, 4, 5, 5, 0, (m) => shown.push(m));
    expect(ai.selectMask).toHaveBeenCalledTimes(1);
    answer();
    await vi.waitFor(() => expect(ai.selectMask).toHaveBeenCalledTimes(2));
    expect(vi.mocked(ai.selectMask).mock.calls[1][1].points[0]).toEqual({ x: 918, y: 918, keep: true });
    answer();
    await vi.waitFor(() => expect(shown).toHaveLength(2));
  });
});
