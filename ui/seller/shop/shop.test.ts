import { describe, expect, it, vi } from "vitest";
import {
  colourListBox,
  colourListLayout,
  DEFAULT_SHOP_PICTURE_CONFIG,
  DEFAULT_SHOP_SIZES,
  encodeShopPicture,
  movedPeekCenter,
  normaliseShopPictureConfig,
  peekWindow,
  renderShopPicture,
  saveShopPictures,
  shopJpegQuality,
  shopPictureConfig,
  shopPictureFileName,
  usedColours,
  type ShopPicturePlan,
  type ShopPictureSize,
} from "./index";
import { NAME_ONLY_BRAND, ringChart, testListing } from "./testing";
import { fakeFolder } from "./testing/folder";

const size = (id: string, width: number, height: number): ShopPictureSize => ({ id, width, height });
const SQUARE = DEFAULT_SHOP_SIZES[0];

describe("the configuration", () => {
  const twelve = Array.from({ length: 13 }, (_, i) => size(`s${i}`, 800, 600));
  it.each([
    ["a side above 4,096 is skipped", [size("huge", 5000, 5000), size("ok", 400, 400)], ["ok"]],
    ["an id with capitals is skipped", [size("Square", 900, 900), size("ok", 400, 400)], ["ok"]],
    ["a shorter side below 320 is skipped", [size("thin", 300, 900), size("ok", 400, 400)], ["ok"]],
    ["an area above 16,777,216 pixels is skipped", [size("big", 4096, 4096.4), size("ok", 400, 400)], ["big", "ok"]],
    ["a repeated id keeps the first", [size("a", 400, 400), size("a", 500, 500)], ["a"]],
    ["thirteen valid sizes keep the first twelve", twelve, twelve.slice(0, 12).map((s) => s.id)],
    [
      "only invalid sizes give the defaults",
      [size("x", 10, 10), { id: "y", width: "wide" }],
      ["square", "wide", "tall"],
    ],
    ["not a list gives the defaults", "square", ["square", "wide", "tall"]],
  ])("%s", (_name, sizes, ids) => {
    expect(normaliseShopPictureConfig({ sizes }).sizes.map((s) => s.id)).toEqual(ids);
  });

  it("rounds the sides it keeps", () => {
    expect(normaliseShopPictureConfig({ sizes: [size("r", 1000.4, 999.6)] }).sizes).toEqual([size("r", 1000, 1000)]);
  });

  it.each([
    [
      ["closeup", "cover", "cover", "poster"],
      ["cover", "closeup"],
    ],
    [[], []],
    ["cover", ["cover", "chart", "colors"]],
  ])("pictures %j open as %j", (pictures, kinds) => {
    expect(normaliseShopPictureConfig({ pictures }).pictures).toEqual(kinds);
  });

  it.each([
    [
      { min: 60, max: 100, default: 40 },
      { min: 60, max: 100, default: 60 },
    ],
    [
      { min: 1, max: 3, default: 90 },
      { min: 5, max: 5, default: 5 },
    ],
    [
      { min: 30.4, max: "all", default: Number.NaN },
      { min: 30, max: 100, default: 40 },
    ],
    [undefined, { min: 20, max: 100, default: 40 }],
  ])("peek %j becomes %j", (peekPercent, peek) => {
    expect(normaliseShopPictureConfig({ peekPercent }).peek).toEqual(peek);
  });

  it.each([
    [undefined, 12],
    [2, 4],
    [99, 60],
    [7.6, 8],
  ])("close-up cells %j become %j", (closeupCells, cells) => {
    expect(normaliseShopPictureConfig({ closeupCells }).closeupCells).toBe(cells);
  });

  it.each([
    [null, 1_048_576],
    [{ jpegMaxKb: 500 }, 512_000],
    [{ jpegMaxKb: 99 }, 1_048_576],
    [{ jpegMaxKb: "big" }, 1_048_576],
  ])("the JPEG cap of %j is %j bytes", (group, bytes) => {
    expect(shopPictureConfig(group).jpegMaxBytes).toBe(bytes);
  });

  it("reads the JPEG quality from the picture export group", () => {
    expect([shopJpegQuality({ jpegQualityPercent: 80 }), shopJpegQuality(undefined)]).toEqual([0.8, 0.92]);
  });
});

describe("file names", () => {
  it.each([
    ["Café Owl's Blanket!", "chart", "square", "jpg", "cafe-owls-blanket-chart-square.jpg"],
    ["", "cover", "wide", "png", "pattern-cover-wide.png"],
    ["  —!—  ", "colors", "tall", "jpg", "pattern-colors-tall.jpg"],
    ["Owl’s Ñandú  №5", "closeup", "square", "png", "owls-nandu-no5-closeup-square.png"],
    ["../../etc/passwd", "cover", "square", "jpg", "etc-passwd-cover-square.jpg"],
    ["CON", "cover", "square", "jpg", "con-cover-square.jpg"],
    ["a".repeat(59) + " b c", "cover", "square", "jpg", `${"a".repeat(59)}-cover-square.jpg`],
    ["日本の毛糸", "cover", "square", "jpg", "pattern-cover-square.jpg"],
  ] as const)("%j as %s at %s in %s is %s", (title, kind, id, extension, name) => {
    expect(shopPictureFileName(title, kind, id, extension)).toBe(name);
  });
});

describe("JPEG under the cap", () => {
  /** An encoder whose files shrink with the quality: `bytesAt(q)`. */
  const encoderOf = (bytesAt: (q: number) => number) => {
    const qualities: number[] = [];
    return {
      qualities,
      encoders: {
        png: async () => new Uint8Array(3),
        jpeg: async (_p: unknown, q: number) => {
          qualities.push(Math.round(q * 100) / 100);
          return new Uint8Array(bytesAt(q));
        },
      },
    };
  };
  const picture = { width: 1, height: 1, data: new Uint8ClampedArray(4) };

  it.each([
    ["a file that fits at once", 0.92, () => 500, [0.92], false],
    ["a file that fits at 0.8", 0.92, (q: number) => (q > 0.81 ? 2000 : 900), [0.92, 0.86, 0.8], true],
    [
      "a file that never fits stops at 0.5, the eighth encoding",
      0.92,
      () => 5000,
      [0.92, 0.86, 0.8, 0.74, 0.68, 0.62, 0.56, 0.5],
      true,
    ],
    [
      "from 0.98 the ninth encoding is the last",
      0.98,
      () => 5000,
      [0.98, 0.92, 0.86, 0.8, 0.74, 0.68, 0.62, 0.56, 0.5],
      true,
    ],
    ["a quality that is not a number starts at 0.92", Number.NaN, () => 10, [0.92], false],
    ["a quality below 0.5 is one encoding at 0.5", 0.1, () => 5000, [0.5], false],
  ])("%s", async (_name, quality, bytesAt, qualities, lowered) => {
    const encoder = encoderOf(bytesAt);
    const result = await encodeShopPicture(picture, "jpeg", quality, 1000, encoder.encoders);
    expect(encoder.qualities).toEqual(qualities);
    expect(result.lowered).toBe(lowered);
    expect(result.quality).toBeCloseTo(qualities.at(-1)!, 5);
  });

  it("writes a PNG once and never lowers it", async () => {
    const encoder = encoderOf(() => 5000);
    expect(await encodeShopPicture(picture, "png", 0.92, 1, encoder.encoders)).toEqual({
      bytes: new Uint8Array(3),
      lowered: false,
    });
    expect(encoder.qualities).toEqual([]);
  });
});

describe("saving into a folder", () => {
  const chart = ringChart(24, 20, 5);
  const plans: ShopPicturePlan[] = ["cover", "chart", "colors"].map((kind) => ({
    kind: kind as ShopPicturePlan["kind"],
    size: SQUARE,
  }));
  const names = ["cover", "chart", "colors"].map((k) => `cafe-owls-blanket-${k}-square.jpg`);
  const made = vi.fn(async (plan: ShopPicturePlan) => ({
    bytes: new TextEncoder().encode(plan.kind),
    lowered: plan.kind === "chart",
    downscaled: false,
  }));
  const options = (files: ReturnType<typeof fakeFolder>["files"], confirm = true) => ({
    files,
    folderTitle: "Choose a folder for the pictures",
    format: "jpeg" as const,
    quality: 0.92,
    jpegMaxBytes: 1_048_576,
    background: "plain" as const,
    pictureOptions: { config: DEFAULT_SHOP_PICTURE_CONFIG },
    confirmReplace: vi.fn(async () => confirm),
    onProgress: vi.fn(),
    make: made,
  });

  it("writes every picture under its name, counting the lowered ones", async () => {
    const { files, written } = fakeFolder();
    const o = options(files);
    const result = await saveShopPictures(testListing(chart), plans, o);
    expect(result).toEqual({ folder: "/shop", count: 3, lowered: 1, downscaled: false });
    expect([...written.keys()]).toEqual(names);
    expect(files.pickExportFolder).toHaveBeenCalledWith({ title: "Choose a folder for the pictures", maxWrites: 3 });
    expect(o.confirmReplace).not.toHaveBeenCalled();
    expect(o.onProgress.mock.calls).toEqual([
      [1, 3],
      [2, 3],
      [3, 3],
    ]);
    expect(files.releaseExportFolder).toHaveBeenCalledOnce();
  });

  it("asks once about the two names already there and, refused, writes nothing", async () => {
    const { files, written } = fakeFolder([names[0], names[2], "other.jpg"]);
    const o = options(files, false);
    expect(await saveShopPictures(testListing(chart), plans, o)).toBeNull();
    expect(o.confirmReplace.mock.calls).toEqual([[2]]);
    expect(written.size).toBe(0);
    expect(files.releaseExportFolder).toHaveBeenCalledOnce();
  });

  it("replaces only the names that were there when allowed", async () => {
    const { files, written } = fakeFolder([names[1]]);
    await saveShopPictures(testListing(chart), plans, options(files, true));
    expect(names.map((n) => written.get(n)?.replace)).toEqual([false, true, false]);
  });

  it("gives nothing and writes nothing when the folder choice is cancelled", async () => {
    const { files, written } = fakeFolder([], null);
    expect(await saveShopPictures(testListing(chart), plans, options(files))).toBeNull();
    expect(written.size).toBe(0);
    expect(files.existingInExportFolder).not.toHaveBeenCalled();
  });

  it("keeps the pictures written before a failure and releases the grant", async () => {
    const { files, written } = fakeFolder();
    files.writeExportInFolder.mockImplementationOnce(async (_f, name, bytes) => {
      written.set(name, { bytes, replace: false });
    });
    files.writeExportInFolder.mockRejectedValueOnce({ kind: "diskFull", message: "disk full" });
    await expect(saveShopPictures(testListing(chart), plans, options(files))).rejects.toMatchObject({
      kind: "diskFull",
    });
    expect([...written.keys()]).toEqual([names[0]]);
    expect(files.releaseExportFolder).toHaveBeenCalledOnce();
  });

  it("refuses a file service that cannot pick a folder", async () => {
    const { files } = fakeFolder();
    const { pickExportFolder: _gone, ...without } = files;
    await expect(saveShopPictures(testListing(chart), plans, options(without as typeof files))).rejects.toThrow(
      "shop pictures: this build cannot save to a folder",
    );
  });

  it("names the files from the chart's own title with the title switch off", async () => {
    const { files, written } = fakeFolder();
    await saveShopPictures({ ...testListing(chart), title: "" }, plans.slice(0, 1), options(files));
    expect([...written.keys()]).toEqual([names[0]]);
  });
});

describe("the colour list", () => {
  const { height } = colourListBox(2000, 2000);
  it.each([
    [5, { columns: 1, rowsPerColumn: 5, shown: 5, more: 0 }],
    [9, { columns: 1, rowsPerColumn: 9, shown: 9, more: 0 }],
    [12, { columns: 2, rowsPerColumn: 6, shown: 12, more: 0 }],
    [18, { columns: 2, rowsPerColumn: 9, shown: 18, more: 0 }],
    [25, { columns: 2, rowsPerColumn: 9, shown: 17, more: 8 }],
  ])("%i colours on a 2000 × 2000 picture: %j", (count, layout) => {
    expect(colourListLayout(count, height, 2000)).toMatchObject(layout);
  });

  it("keeps rows at most 12 % of the shorter side", () => {
    expect(colourListLayout(2, height, 2000).rowHeight).toBe(240);
  });

  it("lists the used colours by display order, then key, with their counts", () => {
    const chart = ringChart(10, 10, 3);
    const colours = usedColours({ ...chart, palette: [...chart.palette, { ...chart.palette[0], key: 9 as never }] });
    expect(colours.map((c) => c.entry.name)).toEqual(["Colour 3", "Colour 2", "Colour 1"]);
    expect(colours.reduce((sum, c) => sum + c.count, 0)).toBe(chart.cells.filter((k) => k !== 0).length);
  });
});

describe("the chart peek", () => {
  const peek = DEFAULT_SHOP_PICTURE_CONFIG.peek;
  it.each([
    ["40 % about the centre", 40, null, { col: 37, row: 19, cols: 126, rows: 63 }],
    ["100 % shows all", 100, null, { col: 0, row: 0, cols: 200, rows: 100 }],
    ["a share below the minimum is raised", 1, null, { col: 56, row: 28, cols: 89, rows: 45 }],
    ["a centre near the corner is held inside", 40, { col: 1, row: 99 }, { col: 0, row: 37, cols: 126, rows: 63 }],
  ])("%s", (_name, percent, center, view) => {
    expect(peekWindow({ cols: 200, rows: 100 }, percent, peek, center)).toEqual(view);
  });

  it("moves against a drag to the right, so columns further left show", () => {
    const grid = { cols: 200, rows: 100 };
    const moved = movedPeekCenter({ col: 100, row: 50 }, 72, 0, { width: 720, height: 720 }, grid, 25);
    expect(moved).toEqual({ col: 90, row: 50 });
    expect(peekWindow(grid, 25, peek, moved).col).toBeLessThan(peekWindow(grid, 25, peek, null).col);
    expect(movedPeekCenter({ col: 3, row: 2 }, 5000, -5000, { width: 100, height: 100 }, grid, 100)).toEqual({
      col: 0,
      row: 99,
    });
  });
});

describe("drawing", () => {
  const config = DEFAULT_SHOP_PICTURE_CONFIG;
  const small = ringChart(30, 24, 6);
  const pixel = (p: { width: number; picture: { data: Uint8ClampedArray } }, x: number, y: number) => [
    ...p.picture.data.subarray((y * p.width + x) * 4, (y * p.width + x) * 4 + 3),
  ];
  const differs = (a: Uint8ClampedArray, b: Uint8ClampedArray) => a.some((v, i) => v !== b[i]);

  it("draws a requested 200 × 200 at 320 × 320", () => {
    const drawn = renderShopPicture(testListing(small), "colors", size("tiny", 200, 200), { config });
    expect([drawn.width, drawn.height, drawn.picture.data.length]).toEqual([320, 320, 320 * 320 * 4]);
  });

  it("shows the whole chart at 100 % with a border, and fades the edges of a part", () => {
    const at = size("s", 600, 600);
    const options = { config, background: "dark" as const };
    // 30 × 24 cells fill the width between margins of 36 pixels: the paper's left edge is x = 36
    const whole = renderShopPicture(testListing(small), "chart", at, { ...options, peekPercent: 100 });
    expect(pixel(whole, 36, 300)).toEqual([68, 68, 68]);
    const part = renderShopPicture(testListing(small), "chart", at, { ...options, peekPercent: 40 });
    const [r, g, b] = pixel(part, 36, 300);
    expect(Math.max(Math.abs(r - 40), Math.abs(g - 38), Math.abs(b - 36))).toBeLessThanOrEqual(3);
  });

  it("stamps a name-only brand on the cover and adds no watermark there, but marks the peek's centre", () => {
    const plain = testListing(small, NAME_ONLY_BRAND, false);
    const marked = testListing(small, NAME_ONLY_BRAND, true);
    const at = size("s", 480, 480);
    const cover = renderShopPicture(plain, "cover", at, { config });
    expect(differs(cover.picture.data, renderShopPicture(marked, "cover", at, { config }).picture.data)).toBe(false);
    // the stamp: ink in the bottom-right corner
    const inkBottomRight = cover.picture.data.some((v, i) => {
      const p = i >> 2;
      return i % 4 === 0 && p % 480 > 330 && Math.floor(p / 480) > 430 && v < 100;
    });
    expect(inkBottomRight).toBe(true);
    const peek = renderShopPicture(marked, "chart", at, { config }).picture.data;
    const bare = renderShopPicture(plain, "chart", at, { config }).picture.data;
    const changed: number[] = [];
    for (let i = 0; i < peek.length; i += 4) if (peek[i] !== bare[i]) changed.push(i >> 2);
    const xs = changed.map((p) => p % 480);
    const ys = changed.map((p) => Math.floor(p / 480));
    expect(changed.length).toBeGreaterThan(0);
    expect((Math.min(...xs) + Math.max(...xs)) / 2).toBeCloseTo(240, -1);
    expect((Math.min(...ys) + Math.max(...ys)) / 2).toBeCloseTo(240, -1);
  });

  it("leaves no text block on a cover without a title and label, so the piece centres in the margins", () => {
    const drawn = renderShopPicture({ ...testListing(small), title: "" }, "cover", size("s", 480, 480), {
      config,
      previewLabel: false,
      background: "dark",
    });
    const rows = Array.from({ length: 480 }, (_, y) => pixel(drawn, 240, y)).map((p) => p[0] !== 40);
    const top = rows.indexOf(true);
    const bottom = 479 - rows.lastIndexOf(true);
    // the shadow falls a few pixels below the piece; a title's block would move it up by some 60
    expect(Math.abs(top - bottom)).toBeLessThan(24);
  });

  it("draws a chart with no stitches: empty paper and an empty list", () => {
    const empty = { ...small, cells: new Uint16Array(small.cells.length) };
    for (const kind of ["cover", "chart", "colors", "closeup"] as const)
      expect(renderShopPicture(testListing(empty), kind, size("s", 400, 400), { config }).width).toBe(400);
  });
});
