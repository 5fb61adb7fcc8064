import { createHash } from "node:crypto";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { clipArtPath, clipArtPaths, clipArtSvg, clipArtCredits, CLIPART_CATEGORIES, CLIPART_REGISTRY } from ".";

const { sets, items } = CLIPART_REGISTRY;
const count = <T>(list: readonly T[], key: (t: T) => string) =>
  Object.fromEntries([...new Set(list.map(key))].map((k) => [k, list.filter((t) => key(t) === k).length]));

describe("the clip-art registry", () => {
  it("holds the sets and categories at their counts, categories in the dialog's order", () => {
    expect(count(items, (i) => i.set)).toEqual({
      "fluent-emoji-flat": 368,
      "fluent-emoji-hc": 30,
      "originals-bold-geometric": 39,
      "originals-folk-nordic": 39,
      "originals-stitch-pixel": 39,
    });
    expect(count(items, (i) => i.category)).toEqual({
      hearts: 31,
      flowers: 31,
      animals: 90,
      holidays: 30,
      baby: 48,
      sports: 30,
      food: 66,
      nature: 76,
      "shapes-borders": 83,
      "letters-numbers": 30,
    });
    expect([...new Set(items.map((i) => i.category))]).toEqual([...CLIPART_CATEGORIES]);
    // Each of our own sets draws the same subjects.
    const subjects = (set: string) => items.filter((i) => i.set === set).map((i) => `${i.category}/${i.file}`);
    expect(subjects("originals-folk-nordic")).toEqual(subjects("originals-bold-geometric"));
    expect(subjects("originals-stitch-pixel")).toEqual(subjects("originals-bold-geometric"));
  });

  it("gives every item a unique id from its set and file, one to six lower-case tags and a known set", () => {
    expect(new Set(items.map((i) => i.id)).size).toBe(items.length);
    for (const item of items) {
      expect(item.id).toBe(`${item.set}.${item.file.replace(/\.svg$/, "")}`);
      expect(item.tags.length >= 1 && item.tags.length <= 6 && item.tags.every((t) => t === t.toLowerCase())).toBe(
        true,
      );
      expect(sets.some((s) => s.id === item.set)).toBe(true);
    }
  });

  it("matches the shipped files: every path present, every digest and drawing box right, no file unlisted", () => {
    const root = join(import.meta.dirname, "sets");
    const onDisk = readdirSync(root).flatMap((dir) => readdirSync(join(root, dir)).map((f) => `sets/${dir}/${f}`));
    const listed = items.map((item) => clipArtPath(item)!);
    expect([...listed].sort()).toEqual(onDisk.sort());
    expect([...clipArtPaths()].sort()).toEqual(onDisk.sort());
    for (const item of items) {
      const path = clipArtPath(item)!;
      const text = readFileSync(join(import.meta.dirname, path));
      expect(createHash("sha256").update(text).digest("hex"), path).toBe(item.sha256);
      expect(clipArtSvg(path)).toBe(text.toString("utf8"));
      const box = /viewBox="0 0 ([\d.]+) ([\d.]+)"/.exec(text.toString("utf8"));
      expect([Number(box?.[1]), Number(box?.[2])], path).toEqual([item.viewBox.width, item.viewBox.height]);
    }
    expect(clipArtSvg("sets/fluent-emoji-flat/no-such.svg")).toBeUndefined();
  });

  it("names each set's licence text, which ships under legal/", () => {
    for (const set of sets) {
      expect(readFileSync(join(import.meta.dirname, "../../legal", set.licenceFile), "utf8").length).toBeGreaterThan(0);
    }
  });

  it("credits the outside sets only, sorted by name", () => {
    expect(clipArtCredits()).toEqual([
      expect.objectContaining({ setId: "fluent-emoji-flat", name: "Fluent Emoji, Flat", licence: "MIT" }),
      expect.objectContaining({ setId: "fluent-emoji-hc", name: "Fluent Emoji, High Contrast", licence: "MIT" }),
    ]);
    const credits = clipArtCredits({
      formatVersion: 1,
      items: [],
      sets: [
        { ...sets[1], id: "b", name: "Same", attribution: "  Drawn by B  " },
        { ...sets[0], id: "a", name: "Same" },
        { ...sets[2], id: "c", name: "A own" },
      ],
    });
    expect(credits.map((c) => [c.setId, c.credit])).toEqual([
      ["a", "Copyright (c) Microsoft Corporation."],
      ["b", "Drawn by B"],
    ]);
  });
});
