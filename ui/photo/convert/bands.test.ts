import { describe, expect, it, vi } from "vitest";
import {
  BAND_POOL_MIN_PIXELS,
  BandPool,
  bandWorkerSide,
  passesAhead,
  type BandAnswer,
  type BandPort,
} from "../engine/band-pool";
import { PhotoEngineCore } from "../engine/core";
import type { EngineAnswer, EngineRunResult } from "../engine/protocol";
import { facePicture, seeded } from "../testing/pictures";
import { runSteps, type RgbaPicture } from "../types";
import { pixelWords } from "../../base/pixel-words";
import { applyToneSync } from "../picture/tone";
import { combineBands, forceBand, joinForced, planBands, passGrid, runBand } from "./bands";
import { addTallies, detectLineColor, forceLineCells, lineTallier } from "./line-color";
import { sampleArea } from "../picture/sample";
import { convertPicture } from "./convert-picture";
import type { ConversionSettings } from "./settings";

/** A band worker on this thread: structured clones with transfers, each message a macrotask apart. */
function localPort(sent?: { count: number }): BandPort {
  const side = bandWorkerSide();
  let answer: Parameters<BandPort["listen"]>[0] = () => undefined;
  return {
    post(message, transfer) {
      if (sent) sent.count++;
      const copy = structuredClone(message, { transfer });
      setTimeout(() => {
        const out = side(copy);
        const back = structuredClone(out.answer, { transfer: out.transfer });
        setTimeout(() => answer(back));
      });
    },
    listen: (onAnswer) => {
      answer = onAnswer;
    },
    end: () => undefined,
  };
}

/**
 * A light, noisy picture crossed by dark lines one and two pixels wide (a
 * line colour to find and force), with a transparent hole and a half
 * transparent corner; in shared memory when asked.
 */
function linePicture(width: number, height: number, shared = false): RgbaPicture {
  const random = seeded(width * 7 + height);
  const length = width * height * 4;
  const data = shared ? new Uint8ClampedArray(new SharedArrayBuffer(length)) : new Uint8ClampedArray(length);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const at = (y * width + x) * 4;
      const line = x % 11 === 3 || y % 9 === 4 || (x + y) % 17 < 2;
      const hole = (x - width * 0.7) ** 2 + (y - height * 0.3) ** 2 < (width * 0.1) ** 2;
      data[at] = line ? 24 : 150 + ((x * 90) / width + random() * 30);
      data[at + 1] = line ? 20 : 170 + random() * 40;
      data[at + 2] = line ? 36 : 120 + ((y * 100) / height + random() * 20);
      data[at + 3] = hole ? 0 : x < width / 5 && y > (height * 4) / 5 ? 100 : 255;
    }
  }
  return { width, height, data };
}

function asShared(picture: RgbaPicture): RgbaPicture {
  const data = new Uint8ClampedArray(new SharedArrayBuffer(picture.data.length));
  data.set(picture.data);
  return { ...picture, data };
}

const base: ConversionSettings = { craft: "crossStitch", cols: 24, rows: 18, maxColors: 8, mode: "photo" };

const SETTINGS: readonly [string, Partial<ConversionSettings>][] = [
  ["defaults", {}],
  ["dithered", { dither: true }],
  ["no close lines", { closeLines: false }],
  ["crop at the edges", { crop: { x: 0.13, y: 0.61, width: 0.87, height: 0.39 } }],
  ["tone", { brightness: 25, contrast: -40 }],
  ["letterbox place", { place: { col: 3, row: 0, cols: 18, rows: 18 } }],
  ["background by colour", { removeBackground: true, backgroundMethod: "color", backgroundFill: { r: 9, g: 9, b: 9 } }],
  ["one cell row a band", { rows: 5, cols: 40 }],
  ["no edge pass, cleanup 0", { cleanEdges: false, cleanup: 0 }],
];

const PICTURES: readonly [string, () => RgbaPicture][] = [
  ["lines 131 × 97", () => linePicture(131, 97)],
  ["lines 64 × 64 in shared memory", () => linePicture(64, 64, true)],
  ["face 96 × 80", () => facePicture(96, 80)],
  ["fewer pixels than cells, 17 × 11", () => linePicture(17, 11)],
  ["tiny, 3 × 2", () => linePicture(3, 2)],
];

function joinDark(parts: readonly (Uint16Array | Int32Array)[]): Uint16Array | Int32Array {
  const all = new (parts[0].constructor as Uint16ArrayConstructor)(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const part of parts) {
    all.set(part, at);
    at += part.length;
  }
  return all;
}

const run = (picture: RgbaPicture, settings: ConversionSettings, passes?: Parameters<typeof convertPicture>[2]) =>
  runSteps(convertPicture(picture, settings, passes));

describe("band pool", () => {
  it.each(PICTURES)("gives the single-thread chart for every setting and pool size: %s", async (_, make) => {
    const picture = make();
    for (const size of [1, 2, 5, 40]) {
      const pool = new BandPool(localPort, size);
      await pool.ready();
      for (const [name, change] of SETTINGS) {
        const settings = { ...base, ...change };
        const passes = await passesAhead(pool, picture, settings, null, 0);
        expect(passes, name).not.toBeNull();
        expect(run(picture, settings, { passes: passes! }), `${name}, ${size} bands`).toEqual(run(picture, settings));
      }
    }
  });

  // One test a picture: the settings and band counts of all five took longer than a test may on a loaded machine.
  it.each(PICTURES)(
    "adds up to the cells, tallies, dark counts and forced cells of the whole crop in one band: %s",
    (name, make) => {
      for (const [setting, change] of SETTINGS) {
        const settings = { ...base, ...change };
        const picture = make();
        const toned = applyToneSync(picture, settings);
        const grid = passGrid(toned.width, toned.height, settings);
        const { rect, cols, rows } = grid;
        const pixels = { words: pixelWords(toned), width: toned.width, top: 0 };
        const tallier = lineTallier(pixels, rect, cols, rows, {
          from: rect.y,
          to: rect.y + rect.height,
          r0: 0,
          r1: rows,
        });
        tallier.run(rect.y + rect.height);
        const whole = tallier.result;
        const sampled = runSteps(sampleArea(toned, rect, cols, rows));
        const line = runSteps(detectLineColor(toned, rect, cols, rows));
        const forced = line && runSteps(forceLineCells(toned, rect, cols, rows, line, sampled.rgb.slice(), null));
        for (const count of [2, 3, 7, 40]) {
          const label = `${name}, ${setting}, ${count} bands`;
          // Each band gets a copy of only the rows it was planned to read, toned by itself, as the pool hands them to web workers.
          const tone = { brightness: settings.brightness, contrast: settings.contrast };
          const { width } = picture;
          const runs = planBands(grid, count).map((band) =>
            runBand({
              grid,
              band,
              tone,
              pixels: { width, top: band.top, data: picture.data.slice(band.top * width * 4, band.bottom * width * 4) },
            }),
          );
          const combined = combineBands(
            grid,
            runs.map((r) => r.part),
          );
          expect(combined.grid, label).toEqual(sampled);
          expect(combined.line, label).toEqual(grid.lines ? (line?.rgb ?? null) : null);
          if (!grid.lines) continue;
          expect(addTallies(runs.map((r) => r.part.tally!)), label).toEqual(whole.tally);
          const dark = whole.darkPixels && joinDark(runs.map((r) => r.kept.darkPixels!));
          expect(dark, label).toEqual(whole.darkPixels);
          if (forced)
            expect(
              joinForced(
                grid,
                runs.map((r) => forceBand(r.kept, line.rgb)),
              ),
              label,
            ).toEqual(forced);
        }
      }
    },
  );

  it("finds and forces the line colour through the bands as on one thread", async () => {
    const picture = linePicture(131, 97);
    const pool = new BandPool(localPort, 3);
    await pool.ready();
    const passes = await passesAhead(pool, picture, base, null, 0);
    expect(passes!.line?.rgb).toEqual({ r: 24, g: 20, b: 36 });
    expect(passes!.line!.forced.some((f) => f === 1)).toBe(true);
    // The same bands read from shared memory (no copies) agree too.
    expect(await passesAhead(pool, asShared(picture), base, null, 0)).toEqual(passes);
  });

  it("copies a pass's bands into the buffers the workers handed back after the pass before", async () => {
    const picture = linePicture(131, 97);
    // Per band message: the length of the band's rows and of the buffer they came in.
    const sent: [number, number][] = [];
    const pool = new BandPool(() => {
      const port = localPort();
      return {
        ...port,
        post(message, transfer) {
          if (message.type === "band")
            sent.push([message.job.pixels.data.length, message.job.pixels.data.buffer.byteLength]);
          port.post(message, transfer);
        },
      };
    }, 3);
    await pool.ready();
    sent.length = 0;
    await pool.passes(picture, base);
    const whole = sent.splice(0);
    expect(whole.every(([rows, buffer]) => rows === buffer)).toBe(true);
    const lowerHalf = { ...base, crop: { x: 0, y: 0.5, width: 1, height: 0.5 } };
    const passes = await pool.passes(picture, lowerHalf);
    expect(sent.map(([, buffer]) => buffer)).toEqual(whole.map(([rows]) => rows));
    expect(sent.every(([rows, buffer]) => rows < buffer)).toBe(true);
    expect(run(picture, lowerHalf, { passes })).toEqual(run(picture, lowerHalf));
  });

  it("splits cell rows into bands whose pixel rows cover the crop once, halos inside the crop", () => {
    for (const [width, height, settings, count] of [
      [131, 97, base, 4],
      [17, 11, base, 6],
      [200, 150, { ...base, rows: 7, crop: { x: 0, y: 0.5, width: 1, height: 0.5 } }, 40],
    ] as const) {
      const grid = passGrid(width, height, settings);
      const bands = planBands(grid, count);
      const { y, height: h } = grid.rect;
      expect(bands.length).toBe(Math.min(count, grid.rows));
      expect(bands[0]).toMatchObject({ r0: 0, from: y });
      expect(bands.at(-1)).toMatchObject({ r1: grid.rows, to: y + h });
      bands.forEach((band, i) => {
        expect(band.r1).toBeGreaterThan(band.r0);
        if (i > 0) expect(band).toMatchObject({ r0: bands[i - 1].r1, from: bands[i - 1].to });
        expect(band.top).toBeGreaterThanOrEqual(y);
        expect(band.bottom).toBeLessThanOrEqual(y + h);
        expect(band.top).toBeLessThanOrEqual(band.from);
        expect(band.bottom).toBeGreaterThanOrEqual(band.to);
      });
    }
  });

  it("gives the bands a slow worker has not reached to the others, and forces each where it was tallied", async () => {
    const picture = linePicture(131, 97);
    // Band messages per worker. The first worker holds its answers until the second has been idle for a turn of the event loop.
    const bands = [0, 0];
    let held: (() => void)[] = [];
    let made = 0;
    const pool = new BandPool(() => {
      const port = localPort();
      const worker = made++;
      return {
        ...port,
        post(message, transfer) {
          if (message.type === "band") bands[worker]++;
          port.post(message, transfer);
        },
        listen: (onAnswer, onFail) =>
          port.listen((answer) => {
            if (worker === 0) {
              held.push(() => onAnswer(answer));
              return;
            }
            const before = bands[1];
            onAnswer(answer);
            setTimeout(() => {
              if (bands[1] !== before) return;
              const release = held;
              held = [];
              release.forEach((answer) => answer());
            });
          }, onFail),
      };
    }, 2);
    await pool.ready();
    bands.fill(0);
    const passes = await passesAhead(pool, picture, base, null, 0);
    expect(bands).toEqual([1, 5]);
    expect(passes!.line!.forced.some((f) => f === 1)).toBe(true);
    expect(run(picture, base, { passes: passes! })).toEqual(run(picture, base));
  });

  it("takes no late answer of a failed pass for one of the next", async () => {
    const picture = linePicture(131, 97);
    // After the warm-up, the first worker refuses its next band at once; the other is slow, answering everything in order 30 ms late.
    let made = 0;
    const pool = new BandPool(() => {
      const port = localPort();
      const refuses = made++ === 0;
      let bands = 0;
      let answer: (answer: BandAnswer) => void = () => undefined;
      return {
        ...port,
        post(message, transfer) {
          if (refuses && message.type === "band" && ++bands === 2) {
            setTimeout(() => answer({ type: "failed", message: "refused" }));
          } else port.post(message, transfer);
        },
        listen(onAnswer, onFail) {
          answer = onAnswer;
          port.listen(refuses ? onAnswer : (a) => setTimeout(() => onAnswer(a), 30), onFail);
        },
      };
    }, 2);
    await pool.ready();
    await expect(pool.passes(picture, base)).rejects.toThrow("refused");
    const next = { ...base, cols: 30, crop: { x: 0.1, y: 0.2, width: 0.8, height: 0.7 } };
    const passes = await passesAhead(pool, picture, next, null, 0);
    expect(passes).not.toBeNull();
    expect(run(picture, next, { passes: passes! })).toEqual(run(picture, next));
  });

  it("is left out where one thread is used", async () => {
    const picture = linePicture(40, 30);
    const pool = new BandPool(localPort, 2);
    await pool.ready();
    const cases: [string, ConversionSettings, number][] = [
      ["below the least pixel count", base, 40 * 30 + 1],
      ["pixel art", { ...base, mode: "pixelArt" }, 0],
      ["settings the conversion refuses", { ...base, cols: 0 }, 0],
    ];
    for (const [name, settings, least] of cases)
      expect(await passesAhead(pool, picture, settings, null, least), name).toBeNull();
    // Cold workers are slower than the engine's own thread: the pool serves once their warm-up is done.
    const cold = new BandPool(localPort, 2);
    expect(await passesAhead(cold, picture, base, null, 0), "before the warm-up").toBeNull();
    await cold.ready();
    expect(await passesAhead(cold, picture, base, null, 0), "after the warm-up").not.toBeNull();
    const failing = new BandPool(
      () => ({
        post: () => undefined,
        listen: (_, onFail) => setTimeout(() => onFail("stopped")),
        end: () => undefined,
      }),
      2,
    );
    failing.start();
    await new Promise((resolve) => setTimeout(resolve));
    expect(failing.failed).toBe(true);
    expect(await passesAhead(failing, picture, base, null, 0)).toBeNull();
  });
});

describe("the engine core with a band pool", () => {
  /** A core and a function that runs a job on it to its result. */
  function core(bands: BandPool | null, options: { answers?: EngineAnswer[]; turns?: { count: number } } = {}) {
    let settle: (result: EngineRunResult) => void = () => undefined;
    const { answers, turns } = options;
    const engine = new PhotoEngineCore(
      (answer: EngineAnswer) => {
        answers?.push(answer);
        if (answer.type === "result") settle(answer.result);
        if (answer.type === "error") throw new Error(answer.message);
      },
      {
        bands,
        // Counted turns of the event loop, and slices long enough that a job yields only between runs.
        ...(turns && {
          sliceMs: 1e9,
          yieldToEvents: () => {
            turns.count++;
            return new Promise<void>((resolve) => setTimeout(resolve));
          },
        }),
      },
    );
    let job = 0;
    const run = (settings: ConversionSettings) =>
      new Promise<EngineRunResult>((resolve) => {
        settle = resolve;
        engine.handle({ type: "run", job: ++job, settings });
      });
    return { engine, run };
  }

  it("gives the chart of a core without one, and leaves the pixels alone when the kept cells serve", async () => {
    const picture = linePicture(1300, Math.ceil(BAND_POOL_MIN_PIXELS / 1300));
    const sent = { count: 0 };
    const pool = new BandPool(() => localPort(sent), 3);
    const banded = core(pool);
    const single = core(null);
    banded.engine.handle({ type: "load", image: picture });
    single.engine.handle({ type: "load", image: picture });
    // The first run is the engine's own; the workers start after it and each runs a warm-up band and its forcing.
    const settings = { ...base, cols: 60, rows: 50 };
    expect(await banded.run(settings)).toEqual(await single.run(settings));
    await pool.ready();
    expect(sent.count).toBe(6);
    // Three bands a worker, then each worker's forcing.
    const wider = { ...settings, cols: 70 };
    expect(await banded.run(wider)).toEqual(await single.run(wider));
    expect(sent.count).toBe(18);
    const fewer = { ...wider, maxColors: 5 };
    expect(await banded.run(fewer)).toEqual(await single.run(fewer));
    expect(sent.count).toBe(18);
  });

  it("warms its own conversion code once, after its band workers start, and posts nothing for it", async () => {
    const picture = linePicture(1300, Math.ceil(BAND_POOL_MIN_PIXELS / 1300));
    const answers: EngineAnswer[] = [];
    const turns = { count: 0 };
    const banded = core(new BandPool(localPort, 2), { answers, turns });
    const single = core(null);
    banded.engine.handle({ type: "load", image: picture });
    single.engine.handle({ type: "load", image: picture });
    const settings = { ...base, cols: 60, rows: 50 };
    const chart = await banded.run(settings);
    const posted = answers.length;
    expect(chart).toEqual(await single.run(settings));
    // A turn of the event loop before the run, then one before each of the eight warm-up conversions.
    await vi.waitFor(() => expect(turns.count).toBe(9));
    expect(answers.length).toBe(posted);
    const wider = { ...settings, cols: 70 };
    expect(await banded.run(wider)).toEqual(await single.run(wider));
    expect(turns.count).toBe(10);
  });

  it("runs a run that waits before the warm-up conversions", async () => {
    const picture = linePicture(1300, Math.ceil(BAND_POOL_MIN_PIXELS / 1300));
    const turns = { count: 0 };
    const banded = core(new BandPool(localPort, 2), { turns });
    const single = core(null);
    banded.engine.handle({ type: "load", image: picture });
    single.engine.handle({ type: "load", image: picture });
    const settings = { ...base, cols: 60, rows: 50 };
    await banded.run(settings);
    const fewer = { ...settings, maxColors: 4 };
    const chart = await banded.run(fewer);
    expect(turns.count).toBe(2);
    expect(chart).toEqual(await single.run(fewer));
    await vi.waitFor(() => expect(turns.count).toBe(10));
  });
});
