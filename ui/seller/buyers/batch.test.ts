import { mkdtempSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { decodeBuyerMarkPayload } from "../buyer-mark/payload";
import { encodeBuyerMarkPayload, type BuyerMark } from "../../print";
import { makeBuyerCopies, type BuyerCopiesBatch } from "./batch";
import { BUYER_COPY_LOG, readBuyerCopyLog } from "./log";

/** The folder export over a real temporary folder: names are written as given, never over a file. */
function diskFiles(folder: string) {
  const released: string[] = [];
  return {
    released,
    files: {
      pickExportFolder: () => Promise.resolve(folder),
      existingInExportFolder: (_: string, names: readonly string[]) =>
        Promise.resolve(names.filter((n) => readdirSync(folder).includes(n))),
      writeExportInFolder: (dir: string, name: string, bytes: Uint8Array) => {
        if (name.includes("/") || name.includes("\u0000") || name === "..") throw new Error(`Bad name ${name}`);
        writeFileSync(join(dir, name), bytes, { flag: "wx" });
        return Promise.resolve();
      },
      releaseExportFolder: () => {
        released.push(folder);
        return Promise.resolve();
      },
    },
  };
}

function memoryStorage(initial?: string) {
  const data = new Map<string, string>(initial === undefined ? [] : [[BUYER_COPY_LOG, initial]]);
  const writes: number[] = [];
  return {
    data,
    writes,
    storage: {
      readText: (_: string, name: string) => Promise.resolve(data.get(name) ?? null),
      writeText: (_: string, name: string, text: string) => {
        data.set(name, text);
        writes.push((JSON.parse(text) as { copies: unknown[] }).copies.length);
        return Promise.resolve();
      },
      remove: (_: string, name: string) => Promise.resolve(void data.delete(name)),
      keepAside: (_: string, name: string) => {
        const text = data.get(name);
        data.delete(name);
        if (text !== undefined) data.set(`${name}.unreadable-1`, text);
        return Promise.resolve(`${name}.unreadable-1`);
      },
    },
  };
}

const pdfOf = (mark: BuyerMark) =>
  Promise.resolve(new TextEncoder().encode(`%PDF-1.7 ${encodeBuyerMarkPayload(mark)}`));

function batchFor(folder: string, buyers: BuyerCopiesBatch["buyers"], extra: Partial<BuyerCopiesBatch> = {}) {
  const disk = diskFiles(folder);
  const store = memoryStorage();
  const batch: BuyerCopiesBatch = {
    buyers,
    placement: "bottom",
    patternKey: "p-1",
    title: "T",
    fallbackTitle: "Pattern",
    madeOn: "2026-03-01",
    makePdf: pdfOf,
    files: disk.files,
    storage: store.storage,
    folderTitle: "Choose",
    ...extra,
  };
  return { batch, disk, store };
}

describe("the buyer copies batch", () => {
  it("writes hostile names inside the folder, replacing nothing, and logs each copy as it is written", async () => {
    const folder = mkdtempSync(join(tmpdir(), "buyer-copies-"));
    writeFileSync(join(folder, "T – Wren – 1.pdf"), "kept");
    const buyers = [
      { name: "Wren", order: "1" },
      { name: "Wren", order: "1" },
      { name: "a/../../b", order: "" },
      { name: "..", order: ".." },
      { name: "nul\u0000byte", order: "" },
      { name: "x".repeat(300), order: "" },
    ];
    const { batch, disk, store } = batchFor(folder, buyers);
    const result = await makeBuyerCopies(batch);
    expect(result).toMatchObject({ folder, made: 6, total: 6, stopped: false });
    expect(result!.files.slice(0, 4)).toEqual([
      "T – Wren – 1 (2).pdf",
      "T – Wren – 1 (3).pdf",
      "T – a .. .. b.pdf",
      "T.pdf",
    ]);
    expect(readdirSync(folder).sort()).toEqual([...result!.files, "T – Wren – 1.pdf"].sort());
    expect(readFileSync(join(folder, "T – Wren – 1.pdf"), "utf8")).toBe("kept");
    expect(store.writes).toEqual([1, 2, 3, 4, 5, 6]);
    const log = await readBuyerCopyLog(store.storage);
    expect(log.map((e) => e.file)).toEqual(result!.files);
    expect(new Set(log.map((e) => e.copyId)).size).toBe(6);
    const marked = decodeBuyerMarkPayload(readFileSync(join(folder, result!.files[0]), "latin1").split(" ")[1]);
    expect(marked).toMatchObject({ name: "Wren", order: "1", copyId: log[0].copyId, title: "T" });
    expect(disk.released).toEqual([folder]);
  });

  it("stops after two copies with two files and two log entries", async () => {
    const folder = mkdtempSync(join(tmpdir(), "buyer-copies-"));
    let done = 0;
    const buyers = ["A", "B", "C", "D", "E"].map((name) => ({ name, order: "" }));
    const { batch, store } = batchFor(folder, buyers, {
      onProgress: (n) => (done = n),
      cancelled: () => done >= 2,
    });
    expect(await makeBuyerCopies(batch)).toMatchObject({ made: 2, total: 5, stopped: true });
    expect(readdirSync(folder)).toHaveLength(2);
    expect(await readBuyerCopyLog(store.storage)).toHaveLength(2);
  });

  it("keeps the copies made before a failure on disk and in the log, and moves an unreadable log aside", async () => {
    const folder = mkdtempSync(join(tmpdir(), "buyer-copies-"));
    const buyers = ["A", "B", "C"].map((name) => ({ name, order: "" }));
    const { batch, disk, store } = batchFor(folder, buyers, {
      makePdf: (mark) => (mark.name === "C" ? Promise.reject(new Error("full")) : pdfOf(mark)),
    });
    store.data.set(BUYER_COPY_LOG, "{not json");
    await expect(makeBuyerCopies(batch)).rejects.toThrow("full");
    expect(readdirSync(folder)).toHaveLength(2);
    expect((await readBuyerCopyLog(store.storage)).map((e) => e.name)).toEqual(["A", "B"]);
    expect(store.data.get(`${BUYER_COPY_LOG}.unreadable-1`)).toBe("{not json");
    expect(disk.released).toEqual([folder]);
  });

  it("gives another copy id to a buyer whose id the log already has, and nothing when the folder choice is cancelled", async () => {
    const folder = mkdtempSync(join(tmpdir(), "buyer-copies-"));
    const first = batchFor(folder, [{ name: "Ann", order: "" }]);
    await makeBuyerCopies(first.batch);
    const again = await makeBuyerCopies({ ...first.batch, storage: first.store.storage });
    const log = await readBuyerCopyLog(first.store.storage);
    expect(again?.files).toEqual(["T – Ann (2).pdf"]);
    expect(log[0].copyId).not.toBe(log[1].copyId);
    const files = { ...first.batch.files, pickExportFolder: () => Promise.resolve(null) };
    expect(await makeBuyerCopies({ ...first.batch, files })).toBeNull();
  });
});
