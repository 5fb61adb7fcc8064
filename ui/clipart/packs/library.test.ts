import { describe, expect, it } from "vitest";
import { StoreDownloadError } from "../../base/services/store-download";
import { PackLibrary, type PackListEntry, type PackSource } from "./library";
import { samplePack } from "./testing/sample-pack";

const SPRING: PackListEntry = { id: "spring-logos", name: "Spring", version: 1, downloaded: true };

/** A source over packs given as text by id, counting reads. */
function source(entries: PackListEntry[], files: Record<string, string>) {
  const reads: string[] = [];
  const s: PackSource = {
    list: async () => entries,
    read: async (id, version) => {
      reads.push(`${id}@${version}`);
      if (!(id in files)) throw new StoreDownloadError("missing");
      return files[id];
    },
    download: async (id) => {
      if (id === "offline") throw new StoreDownloadError("network");
      entries = entries.map((e) => (e.id === id ? { ...e, downloaded: true } : e));
      files[id] = JSON.stringify({ ...samplePack(), packId: id });
    },
  };
  return { s, reads };
}

describe("PackLibrary", () => {
  it("lists after a refresh, reads each pack version once, and reads nothing not downloaded", async () => {
    const { s, reads } = source([SPRING, { id: "autumn", name: "Autumn", version: 3, downloaded: false }], {
      "spring-logos": JSON.stringify(samplePack()),
    });
    const library = new PackLibrary(s);
    const statuses: string[] = [];
    library.subscribe(() => statuses.push(library.getSnapshot().status));
    await library.refresh();
    expect(statuses).toEqual(["loading", "ready"]);
    const [first, again] = await Promise.all([library.load("spring-logos"), library.load("spring-logos")]);
    expect(first?.name).toBe("Spring logos");
    expect(again).toBe(first);
    expect(await library.load("autumn")).toBeNull();
    expect(reads).toEqual(["spring-logos@1"]);
  });

  it.each([
    ["a pack that is not a graphics pack", "{}", "content"],
    ["a pack whose id is another listing's", JSON.stringify({ ...samplePack(), packId: "other" }), "content"],
    ["a pack missing from the computer", undefined, "missing"],
  ])("remembers the failure of %s and reads it again next time", async (_, text, reason) => {
    const files: Record<string, string> = text === undefined ? {} : { "spring-logos": text };
    const { s, reads } = source([SPRING], files);
    const library = new PackLibrary(s);
    await library.refresh();
    expect(await library.load("spring-logos")).toBeNull();
    expect(library.getSnapshot().failures).toEqual({ "spring-logos": reason });
    files["spring-logos"] = JSON.stringify(samplePack());
    expect(await library.load("spring-logos")).not.toBeNull();
    expect(library.getSnapshot().failures).toEqual({});
    expect(reads).toHaveLength(2);
  });

  it("downloads a pack and lists it again, or remembers why the download failed", async () => {
    const { s } = source(
      [
        { id: "autumn", name: "Autumn", version: 1, downloaded: false },
        { id: "offline", name: "Offline", version: 1, downloaded: false },
      ],
      {},
    );
    const library = new PackLibrary(s);
    await library.refresh();
    await library.download("autumn");
    expect(library.getSnapshot().packs[0].downloaded).toBe(true);
    expect((await library.load("autumn"))?.packId).toBe("autumn");
    await library.download("offline");
    expect(library.getSnapshot().failures).toEqual({ offline: "network" });
  });

  it("reads a list that cannot be had as no packs", async () => {
    const library = new PackLibrary({
      list: () => Promise.reject(new Error("gone")),
      read: () => Promise.reject(new Error("gone")),
      download: () => Promise.reject(new Error("gone")),
    });
    await library.refresh();
    expect(library.getSnapshot()).toMatchObject({ packs: [], status: "ready" });
  });
});
