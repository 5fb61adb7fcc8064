import { describe, expect, it, vi } from "vitest";
import { createPattern, type Pattern } from "../../document";
import { resizeChart } from "../../print";
import { createTranslator } from "../../shell/text";
import type { OtherSize, SizeChoice } from "./compute";
import { saveSizeSetToFolder, setTitle, sizeFileName } from "./files";
import { readMultiSizeSettings } from "./settings";
import { OTHER_SIZES_TEXT_EN } from "./text.en";

const t = createTranslator(OTHER_SIZES_TEXT_EN);
const source = createPattern({ craft: "graphghan", cols: 8, rows: 8, id: "owl", now: new Date(0) });

function size(id: string, label = "Baby"): OtherSize {
  const choice: SizeChoice = { id, label, size: { width: 40, length: 40, unit: "in" } };
  return {
    choice,
    target: { cols: 10, rows: 12, basis: "gauge" },
    result: resizeChart(source, { cols: 10, rows: 12 }),
  };
}

function folder(existing: readonly string[] | "fails" = []) {
  const written: { name: string; pattern: Pattern }[] = [];
  const encoded: Pattern[] = [];
  const files = {
    pickExportFolder: vi.fn(async () => "/out"),
    existingInExportFolder: vi.fn(async (_folder: string, names: readonly string[]) => {
      if (existing === "fails") throw new Error("no answer");
      // As a folder that ignores letter case answers: its own spelling of each name asked for.
      const asked = new Set(names.map((name) => name.toLowerCase()));
      return existing.filter((name) => asked.has(name.toLowerCase()));
    }),
    writeExportInFolder: vi.fn(async (_folder: string, name: string) => {
      written.push({ name, pattern: encoded[encoded.length - 1] });
    }),
    releaseExportFolder: vi.fn(async () => Promise.reject(new Error("already released"))),
    join: (a: string, b: string) => `${a}/${b}`,
  };
  const encode = async (pattern: Pattern) => {
    encoded.push(pattern);
    return new Uint8Array(1);
  };
  return { files, written, encode };
}

describe("the set's file names", () => {
  it.each([
    ["the chart's title", "Owl", "Owl tab", "Owl"],
    ["the tab's name for a blank title", "  ", "Owl tab", "Owl tab"],
    ["Pattern when both are blank", "", " ", "Pattern"],
  ])("the set is named after %s", (_what, title, tab, expected) => {
    expect(setTitle(title, tab, t)).toBe(expected);
  });

  it.each([
    ["a preset by its name", "Owl", size("baby"), "Owl – Baby.marrowlace"],
    ["a custom size by its cells", "Owl", size("custom-1", ""), "Owl – 10x12.marrowlace"],
    ["a title with separators and a device name made safe", 'a/b:c*"d"', size("baby"), "a b c d – Baby.marrowlace"],
  ] as const)("%s", (_what, title, of, expected) => {
    expect(sizeFileName(title, of, t)).toBe(expected);
  });

  it("a long title is cut to 220 bytes less the extension and 8, at a character boundary", () => {
    const name = sizeFileName("é".repeat(300), size("baby"), t);
    const stem = name.slice(0, -".marrowlace".length);
    expect(new TextEncoder().encode(stem).length).toBeLessThanOrEqual(220 - "marrowlace".length - 8);
    expect(new TextEncoder().encode(stem).length).toBeGreaterThan(190);
    expect(stem).toMatch(/^é+$/);
  });
});

describe("saving a set into a folder", () => {
  it("takes the first free numbered form, counting names of another letter case as taken", async () => {
    const { files, written, encode } = folder(["Owl – Baby.marrowlace", "owl – baby (2).MARROWLACE"]);
    const paths = await saveSizeSetToFolder([size("baby")], ["Owl – Baby.marrowlace"], {
      files,
      title: "Pick",
      encode,
    });
    expect(paths).toEqual(["/out/Owl – Baby (3).marrowlace"]);
    expect(written.map((w) => w.name)).toEqual(["Owl – Baby (3).marrowlace"]);
    expect(files.existingInExportFolder).toHaveBeenCalledTimes(1);
  });

  it("two sizes of one name get the name and its (2) form, each a new chart titled after its file", async () => {
    const { files, written, encode } = folder("fails");
    const paths = await saveSizeSetToFolder(
      [size("a"), size("b")],
      ["Owl – Baby.marrowlace", "Owl – Baby.marrowlace"],
      {
        files,
        title: "Pick",
        encode,
        onProgress: vi.fn(),
      },
    );
    expect(paths).toEqual(["/out/Owl – Baby.marrowlace", "/out/Owl – Baby (2).marrowlace"]);
    expect(written.map((w) => w.pattern.meta.title)).toEqual(["Owl – Baby", "Owl – Baby (2)"]);
    const ids = written.map((w) => w.pattern.id);
    expect(new Set([...ids, source.id]).size).toBe(3);
    expect(files.pickExportFolder).toHaveBeenCalledWith({ title: "Pick", kind: "sizes", maxWrites: 2 });
  });

  it("no name left is refused, and the folder's grant ends all the same", async () => {
    const taken = ["X.marrowlace", ...Array.from({ length: 8 }, (_, i) => `X (${i + 2}).marrowlace`)];
    const { files, written, encode } = folder(taken);
    await expect(saveSizeSetToFolder([size("a")], ["X.marrowlace"], { files, title: "Pick", encode })).rejects.toThrow(
      "no free file name",
    );
    expect(written).toEqual([]);
    expect(files.releaseExportFolder).toHaveBeenCalled();
  });

  it("without the folder export it says so; a folder not chosen answers null", async () => {
    const { encode } = folder();
    await expect(
      saveSizeSetToFolder([size("a")], ["X.marrowlace"], { files: { join: (a, b) => a + b }, title: "Pick", encode }),
    ).rejects.toThrow("This build cannot save into a folder.");
    const { files } = folder();
    files.pickExportFolder.mockResolvedValueOnce(null as unknown as string);
    expect(await saveSizeSetToFolder([size("a")], ["X.marrowlace"], { files, title: "Pick", encode })).toBeNull();
    expect(files.writeExportInFolder).not.toHaveBeenCalled();
  });
});

describe("the remote settings", () => {
  it.each([
    ["defaults for an empty group", {}, { maxCols: 1000, maxRows: 1000, detailWarnShare: 0.02 }],
    ["the remote 5000 read as the chart limit", { maxCols: 5000, maxRows: 4000 }, { maxCols: 2000, maxRows: 2000 }],
    ["values rounded", { maxCols: 1500.4, maxRows: 50 }, { maxCols: 1500, maxRows: 50 }],
    [
      "values outside their rule take the default",
      { maxCols: 40, maxRows: "900", detailWarnPercent: 101 },
      { maxCols: 1000, maxRows: 1000, detailWarnShare: 0.02 },
    ],
    ["the detail share from a percent", { detailWarnPercent: 5 }, { detailWarnShare: 0.05 }],
    [
      "preset ids that are not a list of texts",
      { presetIds: ["baby", 3] },
      { presetIds: ["baby", "throw", "twin", "queen"] },
    ],
  ])("%s", (_what, group, expected) => {
    expect(readMultiSizeSettings(group)).toMatchObject(expected);
  });
});
