import { describe, expect, it } from "vitest";
import { setMeta } from "../../document/index";
import { readChartOrGarment, readRawEntries } from "../../document/garment/index";
import { breakChecksum, threePieceGarment, withManifest } from "../../document/garment/testing";
import { CHARTS, managerHarness } from "./testing";

const path = `${CHARTS}/jumper.marrowlace`;
const sleeveEntries = ["pieces/sleeve/pattern.json", "pieces/sleeve/notes.txt"];

describe("garment tabs", () => {
  it("opens a garment with a damaged piece writable and saves that piece byte for byte", async () => {
    const h = managerHarness();
    const broken = breakChecksum(await threePieceGarment(), "pieces/sleeve/pattern.json");
    await h.files.write(path, broken);
    h.tick();
    const id = (await h.manager.openPath(path))!;
    const tab = h.manager.chart(id)!;
    expect(tab.readOnly).toBeNull();
    expect(tab.garment!.pieces.map((p) => [p.key, p.doc !== null])).toEqual([
      ["front", true],
      ["sleeve", false],
      ["back", true],
    ]);
    expect(h.manager.setActivePiece(id, "sleeve")).toBe(false);
    expect(h.manager.setActivePiece(id, "back")).toBe(true);
    h.manager.chart(id)!.doc!.execute(setMeta({ notes: "ribbing" }));
    expect(await h.manager.saveChart(id)).toBe(true);

    const saved = await h.files.read(path);
    const before = readRawEntries(broken, sleeveEntries)!;
    const after = readRawEntries(saved, sleeveEntries)!;
    for (const name of sleeveEntries)
      expect({ ...after.get(name)!, flags: 0 }).toEqual({ ...before.get(name)!, flags: 0 });
    const read = readChartOrGarment(saved);
    expect(read.garment!.manifest.activePiece).toBe("back");
    const back = read.garment!.pieces[2];
    expect(back.status === "ok" && back.pattern.meta.notes).toBe("ribbing");
  });

  it("opens a garment of a newer version read-only and never writes it", async () => {
    const h = managerHarness();
    await h.files.write(path, await withManifest(await threePieceGarment(), (m) => (m.version = 2)));
    const id = (await h.manager.openPath(path))!;
    const tab = h.manager.chart(id)!;
    expect(tab.readOnly).toBe("newerVersion");
    expect(tab.notice).toMatchObject({ kind: "readOnly", reason: "newerVersion" });
    expect(tab.garment!.pieces.every((p) => p.doc?.readOnly)).toBe(true);
    expect(await h.manager.saveNow(id)).toBe(false);
    expect(h.toasts()).toContain("This chart is read-only. Update to edit it.");
  });
});
