import { describe, expect, it } from "vitest";
import {
  garmentSaveRequest,
  makePieceKey,
  readChartOrGarment,
  writeGarmentArchive,
  type GarmentDocument,
} from "../../document/garment/index";
import { ChartDocument, createPattern, GARMENT_PIECE_KEY, writeChartArchive, type Pattern } from "../../document/index";
import { readablePiece, garmentRequest } from "../../document/garment/testing";
import { createTranslator, overlayTables } from "../../shell/text/index";
import type { CreateOptions } from "../manager/index";
import {
  COMBINE_STRINGS_EN,
  combinedMessage,
  combineGarment,
  findCombinableGarments,
  MAX_CANDIDATE_FILES,
  pieceOrder,
  type CombineCandidate,
  type CombineCore,
} from "./index";

const JACKET = "varsity-jacket-mens";
const FOLDER = "/charts";

function piece(pieceId: string, extra: Record<string, unknown> = {}, garmentId = JACKET): Pattern {
  const pattern = createPattern({ craft: "graphghan", cols: 3, rows: 2, title: pieceId });
  return {
    ...pattern,
    extensions: {
      [GARMENT_PIECE_KEY]: { version: 1, garmentId, size: "M", pieceId, pieceName: pieceId, setId: "set-1", ...extra },
    },
  };
}

interface FakeFile {
  readonly bytes: Uint8Array;
  readonly mtimeMs: number | null;
}

/** The application object over files in memory; every change to a file is recorded in `changes`. */
function fakeCore(
  files: Record<string, FakeFile>,
  tabs: { path: string | null; pattern: Pattern; readOnly?: string }[] = [],
) {
  const reads: string[] = [];
  const changes: string[] = [];
  const created: CreateOptions[] = [];
  const toasts: { message: string; durationMs?: number }[] = [];
  const logs: [string, Readonly<Record<string, unknown>> | undefined][] = [];
  const fileService = {
    stat: async (path: string) => {
      const file = files[path];
      return file ? { size: file.bytes.length, mtimeMs: file.mtimeMs } : null;
    },
    read: async (path: string) => {
      reads.push(path);
      return files[path].bytes;
    },
    chartsFolder: async () => FOLDER,
    listCharts: async () => Object.keys(files).filter((p) => p.startsWith(`${FOLDER}/`)),
    basename: (path: string) => path.slice(path.lastIndexOf("/") + 1),
    write: async (path: string) => void changes.push(`write ${path}`),
    writeNew: async (path: string) => (changes.push(`writeNew ${path}`), true),
    rename: async (path: string) => (changes.push(`rename ${path}`), path),
    moveToTrash: null,
  };
  const snapshotTabs = tabs.map((tab, i) => ({
    kind: "chart" as const,
    id: `tab-${i}`,
    path: tab.path,
    garment: null,
    doc: new ChartDocument(tab.pattern),
    readOnly: tab.readOnly ?? null,
  }));
  const core = {
    services: { files: fileService },
    documents: {
      getSnapshot: () => ({ tabs: snapshotTabs, activeId: null }),
      fileKey: async (path: string) => path.toLowerCase(),
      chartFiles: () => ({ assets: new Map(), extraEntries: new Map() }),
      createChart: async (options: CreateOptions) => (created.push(options), "tab-new"),
      readChart: async (bytes: Uint8Array) => readChartOrGarment(bytes),
    },
    recents: { list: () => [] },
    log: {
      info: (event: string, fields?: Readonly<Record<string, unknown>>) => void logs.push([event, fields]),
      warn: (event: string, fields?: Readonly<Record<string, unknown>>) => void logs.push([event, fields]),
    },
    overlays: { showToast: (toast: { message: string; durationMs?: number }) => void toasts.push(toast) },
    t: createTranslator(overlayTables(COMBINE_STRINGS_EN)),
  } as unknown as CombineCore;
  return { core, reads, changes, created, toasts, logs };
}

const file = async (pattern: Pattern, mtimeMs: number | null = 1000): Promise<FakeFile> => ({
  bytes: await writeChartArchive(pattern),
  mtimeMs,
});
const inFolder = (name: string) => `${FOLDER}/Varsity jacket · M · ${name}.marrowlace`;

describe("piece order", () => {
  const drafted = [{ id: "back" }, { id: "front_left" }, { id: "sleeve" }];
  it.each([
    ["back", 0],
    ["front_left_bust", 1.5],
    ["sleeve", 2],
    ["pocket", 3],
    ["pocket_bust", 3],
  ])("%s sorts at %d", (id, at) => expect(pieceOrder(drafted, id)).toBe(at));
});

describe("garment pieces", () => {
  it.each([
    ["Sleeve", [], "sleeve"],
    ["sleeve", ["sleeve"], "sleeve-2"],
    ["★ ★", [], "piece"],
  ])("the name %j with %j taken is keyed %j", (name, taken, key) => expect(makePieceKey(name, taken)).toBe(key));

  it("starts a save request whose first piece is damaged with the first readable one", () => {
    const doc = new ChartDocument(piece("back"));
    const { request } = garmentSaveRequest(
      {
        id: "g",
        active: "back",
        extensions: {},
        pieces: [
          { key: "front", name: "Front", doc: null },
          { key: "back", name: "Back", doc },
        ],
      },
      "Jacket",
      new Map(),
      new Date(0),
    );
    expect(request.pieces.map((p) => p.key)).toEqual(["back", "front"]);
  });
});

describe("finding garments saved as separate piece files", () => {
  it("prefers the open copy of a piece, counts the other as older and reads nothing from the files", async () => {
    const files = {
      [inFolder("Back")]: await file(piece("back"), 5000),
      [inFolder("Sleeve")]: await file(piece("sleeve"), 2000),
      [inFolder("Sleeve (2)")]: await file(piece("sleeve"), 9000),
    };
    const open = piece("sleeve", { pieceName: "open sleeve" });
    const { core, changes } = fakeCore(files, [{ path: "/elsewhere/Sleeve.marrowlace", pattern: open }]);
    const [candidate, ...others] = await findCombinableGarments(core);
    expect(others).toEqual([]);
    expect(candidate.title).toBe("Varsity jacket · M");
    expect(candidate.pieces.map((p) => [p.pieceId, p.open])).toEqual([
      ["back", false],
      ["sleeve", true],
    ]);
    expect(candidate.pieces[1].pattern.extensions[GARMENT_PIECE_KEY]).toMatchObject({ pieceName: "open sleeve" });
    expect(candidate.olderCopies).toBe(2);
    expect(candidate.missing).toContain("front_left");
    expect(candidate.missing).not.toContain("back");
    expect(changes).toEqual([]);
  });

  it("takes the newest copy when none is open, the file's time else the chart's own", async () => {
    const old = { ...piece("sleeve"), meta: { ...piece("sleeve").meta, updatedAt: "2020-01-01T00:00:00Z" } };
    const files = {
      [inFolder("Back")]: await file(piece("back"), Date.parse("2024-01-01T00:00:00Z")),
      [inFolder("Sleeve")]: await file(old, null),
      [inFolder("Sleeve 2")]: await file(piece("sleeve"), Date.parse("2021-01-01T00:00:00Z")),
    };
    const [candidate] = await findCombinableGarments(fakeCore(files).core);
    expect(candidate.pieces.map((p) => p.path)).toEqual([inFolder("Back"), inFolder("Sleeve 2")]);
    expect(candidate.changedAt).toBe(Date.parse("2024-01-01T00:00:00Z"));
  });

  it("skips names of fewer than three parts, other sets, garment files and unreadable files", async () => {
    const garment = await writeGarmentArchive(garmentRequest([readablePiece("back", "Back")]));
    const files = {
      [inFolder("Back")]: await file(piece("back")),
      [inFolder("Sleeve")]: await file(piece("sleeve")),
      [`${FOLDER}/Varsity jacket · Sleeve.marrowlace`]: await file(piece("collar")),
      [inFolder("Garment")]: { bytes: garment, mtimeMs: 1 },
      [inFolder("Broken")]: { bytes: new Uint8Array([1, 2, 3]), mtimeMs: 1 },
      [inFolder("Other set")]: await file(piece("collar", { setId: "set-2" })),
    };
    const { core, reads, logs } = fakeCore(files);
    const set = { key: "set-1", garmentId: JACKET, size: "M", setId: "set-1" };
    const [candidate, ...others] = await findCombinableGarments(core, set);
    expect(others).toEqual([]);
    expect(candidate.pieces.map((p) => p.pieceId)).toEqual(["back", "sleeve"]);
    expect(reads).not.toContain(`${FOLDER}/Varsity jacket · Sleeve.marrowlace`);
    const failed = logs.filter(([event]) => event === "pm.combine.readFailed");
    expect(failed).toHaveLength(1);
    expect(String(failed[0][1]?.error).length).toBeLessThanOrEqual(80);
  });

  it("reads at most 400 files and stops when asked to", async () => {
    const chart = await file(piece("back"));
    const files = Object.fromEntries(
      Array.from({ length: MAX_CANDIDATE_FILES + 1 }, (_, i) => [inFolder(`Back ${i}`), chart]),
    );
    const all = fakeCore(files);
    await findCombinableGarments(all.core);
    expect(all.reads).toHaveLength(MAX_CANDIDATE_FILES);

    const some = fakeCore(files);
    const found = await findCombinableGarments(some.core, undefined, { stopped: () => some.reads.length >= 3 });
    expect([found, some.reads.length]).toEqual([[], 3]);
  });
});

describe("combining", () => {
  const candidateOf = async (more: Partial<CombineCandidate> = {}) => {
    const files = {
      [inFolder("Sleeve")]: await file(piece("sleeve")),
      [inFolder("Back")]: await file(piece("back")),
    };
    const fake = fakeCore(files);
    const [candidate] = await findCombinableGarments(fake.core);
    return { ...fake, candidate: { ...candidate, ...more } };
  };

  it("makes one new unsaved tab on the back, writing nothing to the separate files", async () => {
    const { core, candidate, created, changes, toasts, logs } = await candidateOf();
    expect(await combineGarment(core, candidate)).toBe("tab-new");
    const [options] = created;
    const garment = options.garment as GarmentDocument;
    expect([options.baseName, options.numbered, options.newPattern]).toEqual(["Varsity jacket · M", false, false]);
    expect(garment.pieces.map((p) => [p.key, p.name])).toEqual([
      ["back", "Back"],
      ["sleeve", "Sleeve"],
    ]);
    expect(garment.activePiece).toBe("back");
    expect(options.pattern).toBe(garment.pieces[0].pattern);
    expect(garment.extensions[GARMENT_PIECE_KEY]).toEqual({
      garmentId: JACKET,
      size: "M",
      setId: "set-1",
      combinedFrom: 2,
    });
    expect(logs.find(([event]) => event === "pm.combine.done")?.[1]).toEqual({
      pieces: 2,
      older: 0,
      missing: 8,
      opened: 0,
    });
    expect(toasts[0].durationMs).toBe(9000);
    expect(changes).toEqual([]);
  });

  it("refuses a piece of a newer format with its toast and makes nothing", async () => {
    const { core, candidate, created, toasts } = await candidateOf();
    const newer = { ...candidate, pieces: [candidate.pieces[0], { ...candidate.pieces[1], readOnly: true }] };
    expect(await combineGarment(core, newer)).toBeNull();
    expect(created).toEqual([]);
    expect(toasts.map((t) => t.message)).toEqual([
      "A piece uses a newer or unsupported file format. Update Marrowlace before combining it. Your old files are unchanged.",
    ]);
  });

  it.each([
    [
      "one of each",
      { olderCopies: 1, missing: ["collar"] },
      "Varsity jacket · M is now one file with 2 pieces. Save it when you're ready. 1 older copy of a piece was left out. 1 piece wasn't found: Collar. The 3 separate files are still in your folder, unchanged.",
    ],
    [
      "several",
      { olderCopies: 2, missing: ["collar", "front_left"] },
      "Varsity jacket · M is now one file with 2 pieces. Save it when you're ready. 2 older copies of pieces were left out. 2 pieces weren't found: Collar, Left front. The 4 separate files are still in your folder, unchanged.",
    ],
    [
      "nothing left out",
      { olderCopies: 0, missing: [] },
      "Varsity jacket · M is now one file with 2 pieces. Save it when you're ready. The 2 separate files are still in your folder, unchanged.",
    ],
  ])("tells of a combination with %s", async (_what, more, message) => {
    const { core, candidate } = await candidateOf(more);
    expect(combinedMessage(core, candidate)).toBe(message);
  });
});
