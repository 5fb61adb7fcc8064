import { describe, expect, it } from "vitest";
import type { GraphicPacksGroup } from "../../base/services/types";
import { PackLibrary } from "../../clipart";
import { offeredPackLibrary } from "./graphic-packs";

const SPRING = { id: "spring", name: "Spring", version: 1, downloaded: true };
const group = (offered: () => Promise<readonly (typeof SPRING)[]>): GraphicPacksGroup => ({
  offered,
  read: () => Promise.reject(new Error("store_download:missing")),
});

describe("offeredPackLibrary", () => {
  it.each([
    ["no pack commands", undefined, false],
    ["no packs offered", group(async () => []), false],
    ["a list that cannot be had", group(() => Promise.reject(new Error("gone"))), false],
    ["a pack offered", group(async () => [SPRING]), true],
  ])("gives a library for %s", async (_, graphicPacks, given) => {
    const library = await offeredPackLibrary(graphicPacks ? { graphicPacks } : {});
    expect(library instanceof PackLibrary).toBe(given);
  });

  it("has nothing to download: the packs offered are on the computer", async () => {
    const library = (await offeredPackLibrary({
      graphicPacks: group(async () => [{ ...SPRING, downloaded: false }]),
    }))!;
    await library.refresh();
    await library.download("spring");
    expect(library.getSnapshot().failures).toEqual({ spring: "unavailable" });
  });
});
