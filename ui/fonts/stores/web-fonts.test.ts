import { describe, expect, it } from "vitest";
import { FontsOfflineError } from "../../base/services/errors";
import type { FontAnswer, StorageScope } from "../../base/services/types";
import { box, makeTestFont } from "../testing/make-font";
import { probeFontFile } from "../worker/probe";
import { DOWNLOADED_FONTS_FILE, DownloadedFontIndex } from "./downloaded-index";
import {
  checkWebFontList,
  downloadWeights,
  previewSample,
  previewSubsetName,
  WEB_FONT_ATTRIBUTION,
  WEB_FONT_LIST_FILE,
  WEB_FONT_LIST_MAX_AGE_MS,
  WebFontListStore,
  type WebFontStorage,
} from "./web-fonts";

const FONT = makeTestFont({ glyphs: { A: { contours: [box(0, 0, 100, 700)] } } });
const NOW = Date.parse("2026-05-01T12:00:00Z");

/** Local data in memory, with an unreadable file and moves aside on demand. */
function memoryStorage(initial: Record<string, string> = {}) {
  const files = new Map<string, string | Uint8Array>(Object.entries(initial));
  const aside: string[] = [];
  const key = (scope: StorageScope, name: string) => `${scope}/${name}`;
  const storage: WebFontStorage = {
    async readText(scope, name) {
      const v = files.get(key(scope, name));
      return v === undefined ? null : typeof v === "string" ? v : new TextDecoder().decode(v);
    },
    async writeText(scope, name, text) {
      files.set(key(scope, name), text);
    },
    async keepAside(scope, name) {
      const v = files.get(key(scope, name));
      if (v === undefined) return null;
      files.delete(key(scope, name));
      files.set(key(scope, `${name}.unreadable-1`), v);
      aside.push(name);
      return `${name}.unreadable-1`;
    },
    async readBytes(scope, name) {
      const v = files.get(key(scope, name));
      return v === undefined ? null : typeof v === "string" ? new TextEncoder().encode(v) : v;
    },
    async writeBytes(scope, name, bytes) {
      files.set(key(scope, name), bytes);
    },
    async remove(scope, name) {
      files.delete(key(scope, name));
    },
  };
  return { storage, files, aside };
}

type Route = FontAnswer | Error;
const answer = (status: number, body: Uint8Array | string = new Uint8Array()): FontAnswer => ({
  status,
  etag: null,
  retryAfter: null,
  body: typeof body === "string" ? new TextEncoder().encode(body) : body,
});

/** The font service as a table of paths; unknown paths answer 404; every asked path is recorded. */
function fontService(routes: Record<string, Route> = {}) {
  const asked: string[] = [];
  return {
    asked,
    routes,
    fonts: {
      available: true,
      async get(path: string) {
        asked.push(path);
        const route = routes[path] ?? answer(404);
        if (route instanceof Error) throw route;
        return route;
      },
    },
  };
}

const entry = (id: string, fields: Record<string, unknown> = {}) => ({
  id,
  family: id,
  subsets: ["latin"],
  weights: [400],
  license: "OFL-1.1",
  category: "display",
  ...fields,
});

function setUp(options: { routes?: Record<string, Route>; files?: Record<string, string>; list?: unknown[] } = {}) {
  const memory = memoryStorage(options.files);
  const service = fontService({
    "/api/v1/fonts/google": answer(200, JSON.stringify({ families: options.list ?? [entry("roboto")] })),
    ...options.routes,
  });
  const errors: unknown[] = [];
  const index = new DownloadedFontIndex(memory.storage);
  const store = new WebFontListStore({
    fonts: service.fonts,
    storage: memory.storage,
    index,
    enabled: () => true,
    probe: probeFontFile,
    onError: (e) => errors.push(e),
    now: () => NOW,
  });
  return { ...memory, ...service, store, index, errors };
}

describe("checking the web-font list", () => {
  it.each([
    ["only symbol subsets", entry("symbolic", { subsets: ["symbols2", "emoji"] }), false],
    ["a symbol subset beside latin", entry("mixed", { subsets: ["symbols2", "latin"] }), true],
    ["an icon family", entry("material-symbols-rounded"), false],
    ["an icon family's prefix inside a word", entry("material-iconsx"), true],
    ["an emoji family", entry("noto-color-emoji"), false],
    ["another source", entry("other", { type: "other" }), false],
    ["no normal style", entry("slanted", { styles: ["italic"] }), false],
    ["another licence", entry("ufl", { license: "UFL-1.0" }), false],
    ["the icons category", entry("glyphs", { category: "icons" }), false],
    ["a bad name", entry("tagged", { family: "<b>Bold</b>" }), false],
    ["weights outside the rule only", entry("odd", { weights: [450, 1100, "400"] }), false],
    ["an id beginning with a hyphen", entry("-roboto"), false],
    ["an id of 82 characters", entry("a".repeat(82)), false],
    ["an id that is 65 characters without hyphens", entry(`${"a".repeat(65)}-b`), false],
  ])("%s", (_, raw, kept) => {
    expect(checkWebFontList([raw]).length).toBe(kept ? 1 : 0);
  });

  it("keeps the first of two entries with the same family id, and derives the missing fields", () => {
    const list = checkWebFontList([
      entry("open-sans", {
        family: "  Open Sans ",
        subsets: ["cyrillic", "latin", "Bad"],
        weights: [700, 300, 300, 400],
        styles: ["normal", "italic", "oblique"],
        category: "Serif!",
        variable: { wght: {} },
        feel: ["Calm", "Spooky"],
        minRows: 30,
      }),
      entry("opensans", { family: "Second" }),
    ]);
    expect(list).toEqual([
      {
        id: "open-sans",
        family: "Open Sans",
        subsets: ["cyrillic", "latin"],
        weights: [300, 400, 700],
        defSubset: "latin",
        category: "other",
        license: "OFL-1.1",
        styles: ["normal", "italic"],
        variable: true,
        feel: ["Calm"],
      },
    ]);
  });
});

describe("the weights and files of a download", () => {
  it.each([
    [[400, 700], 400, 700],
    // Bold is a weight of 600 and more: 500 is not bold.
    [[300, 500], 300, null],
    [[100, 200, 300], 300, null],
    [[300, 500, 600, 800], 300, 800],
    [[100, 900], 100, 900],
    [[500, 600], 500, 600],
    [[700], 700, null],
  ])("%j: regular %d, bold %s", (weights, regular, bold) => {
    expect(downloadWeights(weights)).toEqual({ regular, bold });
  });

  it("names each role's file under the entry's id and default subset", async () => {
    const { store } = setUp({
      list: [entry("open-sans", { weights: [400, 700], styles: ["normal", "italic"], subsets: ["latin-ext"] })],
    });
    await store.open();
    const paths = (bold: boolean, italic: boolean) =>
      store.filesFor("opensans", bold, italic).files.map((f) => `${f.role} ${f.path}`);
    expect(paths(true, true)).toEqual([
      "regular /api/v1/fonts/google/open-sans/latin-ext-400-normal.ttf",
      "bold /api/v1/fonts/google/open-sans/latin-ext-700-normal.ttf",
      "italic /api/v1/fonts/google/open-sans/latin-ext-400-italic.ttf",
      "boldItalic /api/v1/fonts/google/open-sans/latin-ext-700-italic.ttf",
    ]);
    expect(paths(false, true)).toHaveLength(2);
    expect(() => store.filesFor("missing", false, false)).toThrow("font family missing is not in the list");
  });
});

describe("preview subsets", () => {
  it.each([
    ["AB😀", "preview-41-42-1f600.ttf"],
    ["BA A", "preview-41-42.ttf"],
    ["\u0085\ufeff\u007f \t", null],
    ["", null],
  ])("%j gives %s", (text, name) => {
    expect(previewSubsetName(text)).toBe(name);
  });

  it("asks for the sample set and the first further characters up to 128 in all", () => {
    const text = Array.from({ length: 200 }, (_, i) => String.fromCodePoint(0x400 + i)).join("");
    const sample = previewSample(text);
    expect([...sample]).toHaveLength(128);
    expect(sample.startsWith("ABC")).toBe(true);
    expect(sample.endsWith(String.fromCodePoint(0x400 + 52))).toBe(true);
    expect(previewSubsetName(sample)).toMatch(/^preview-(?:[0-9a-f]+-){127}[0-9a-f]+\.ttf$/);
    expect(previewSubsetName(`${sample}\u0500`)).toBeNull();
  });

  it("falls back to the regular file when the subset answers 404, and throws other failures", async () => {
    const regular = "/api/v1/fonts/google/roboto/latin-400-normal.ttf";
    const { store, asked, routes } = setUp({ routes: { [regular]: answer(200, FONT) } });
    await store.open();
    expect(await store.previewFont("roboto", "AB")).toEqual(FONT);
    expect(asked.slice(-2)).toEqual(["/api/v1/fonts/google/roboto/preview-41-42.ttf", regular]);
    routes["/api/v1/fonts/google/roboto/preview-43.ttf"] = answer(500);
    await expect(store.previewFont("roboto", "C")).rejects.toThrow("font file: HTTP 500");
  });

  it("refuses a file that is not a font: no signature, or one the font worker cannot open", async () => {
    const regular = "/api/v1/fonts/google/roboto/latin-400-normal.ttf";
    const broken = FONT.slice(0, 40);
    for (const body of [new TextEncoder().encode("<html>not found</html>"), broken]) {
      const { store } = setUp({ routes: { [regular]: answer(200, body) } });
      await store.open();
      await expect(store.previewFont("roboto", "")).rejects.toThrow("font file is not a font");
    }
  });
});

describe("the cached list", () => {
  const cache = (fields: Record<string, unknown>) => ({
    [`local/${WEB_FONT_LIST_FILE}`]: JSON.stringify({ entries: [entry("lobster")], feelSource: null, ...fields }),
  });

  it.each([
    ["fresh", { fetchedAt: NOW - 1000 }, false],
    ["a day old", { fetchedAt: NOW - WEB_FONT_LIST_MAX_AGE_MS }, true],
    ["without fetchedAt", {}, true],
    ["with a text fetchedAt", { fetchedAt: String(NOW) }, true],
  ])("%s: refreshes %s", async (_, fields, refreshes) => {
    const { store, asked } = setUp({ files: cache(fields) });
    await store.open();
    expect(asked.length > 0).toBe(refreshes);
    expect(store.getState().status).toBe("ready");
    expect(store.getState().families.map((f) => f.id)).toEqual(refreshes ? ["roboto"] : ["lobster"]);
  });

  it("keeps a shown list through a failed refresh; without one the failure is the status", async () => {
    const shown = setUp({ files: cache({ fetchedAt: NOW - WEB_FONT_LIST_MAX_AGE_MS }) });
    shown.routes["/api/v1/fonts/google"] = new FontsOfflineError("could not reach the server");
    await shown.store.open();
    expect(shown.store.getState().status).toBe("ready");

    const offline = setUp({ routes: { "/api/v1/fonts/google": new FontsOfflineError() } });
    await offline.store.open();
    expect(offline.store.getState().status).toBe("offline");
    const empty = setUp({ list: [entry("material-icons")] });
    await empty.store.open();
    expect(empty.store.getState().status).toBe("unavailable");
    expect(empty.errors).toHaveLength(1);
  });

  it("presents families in the catalogue's shape and writes the cache", async () => {
    const { store, files } = setUp({ list: [entry("pacifico", { category: "handwriting", weights: [400] })] });
    await store.open();
    expect(store.getState()).toMatchObject({ status: "ready", issuedAt: new Date(NOW).toISOString() });
    expect(store.family("pacifico")).toEqual({
      id: "pacifico",
      name: "pacifico",
      designer: "",
      license: "OFL-1.1",
      categories: ["HANDWRITING"],
      subsets: ["latin"],
      axes: [],
      styles: [{ style: "normal", weight: 400, file: "latin-400-normal.ttf" }],
      files: [
        { name: "latin-400-normal.ttf", gitBlobSha1: "", bytes: 0 },
        { name: "LICENSE", gitBlobSha1: "", bytes: 0 },
      ],
      licenseFile: "LICENSE",
    });
    expect(JSON.parse(files.get(`local/${WEB_FONT_LIST_FILE}`) as string)).toMatchObject({ fetchedAt: NOW });
  });
});

describe("downloading a family", () => {
  const base = "/api/v1/fonts/google/open-sans";

  it("fetches the weights the rule gives, keeps a licence of at most 256 KiB and records the family", async () => {
    const { store, files, asked } = setUp({
      list: [entry("open-sans", { family: "Open Sans", weights: [300, 500] })],
      routes: {
        [`${base}/latin-300-normal.ttf`]: answer(200, FONT),
        [`${base}/LICENSE`]: answer(200, "x".repeat(300_000)),
      },
    });
    await store.open();
    const record = await store.download("opensans", { bold: true });
    expect(asked).not.toContain(`${base}/latin-500-normal.ttf`);
    expect(record).toEqual({
      familyId: "opensans",
      name: "Open Sans",
      license: "OFL-1.1",
      designer: "",
      categories: ["DISPLAY"],
      files: { regular: "latin-300-normal.ttf" },
      bytes: FONT.length,
      downloadedAt: new Date(NOW).toISOString(),
      origin: WEB_FONT_ATTRIBUTION,
    });
    expect(files.get("local/fonts/opensans/latin-300-normal.ttf")).toEqual(FONT);
    expect(files.has("local/fonts/opensans/LICENSE")).toBe(false);
    expect(JSON.parse(files.get(`local/${DOWNLOADED_FONTS_FILE}`) as string)).toEqual([record]);
    expect((files.get(`local/${DOWNLOADED_FONTS_FILE}`) as string).split("\n")[1]).toBe(" {");
    expect((await store.readDownloaded("opensans"))?.regular).toEqual(FONT);
  });

  it("adds the italic to a downloaded family, then reads and removes it", async () => {
    const { store, files, asked } = setUp({
      list: [entry("open-sans", { styles: ["normal", "italic"] })],
      routes: {
        [`${base}/latin-400-normal.ttf`]: answer(200, FONT),
        [`${base}/latin-400-italic.ttf`]: answer(200, FONT),
        [`${base}/LICENSE`]: answer(200, "Open Font License"),
      },
    });
    await store.open();
    await store.download("opensans");
    const record = await store.download("opensans", { italic: true });
    expect(asked.filter((p) => p.endsWith("normal.ttf"))).toHaveLength(1);
    expect(record.files).toEqual({
      regular: "latin-400-normal.ttf",
      italic: "latin-400-italic.ttf",
      licence: "LICENSE",
    });
    const read = await store.readDownloaded("opensans");
    expect(read?.italic).toEqual(FONT);
    expect(read?.licenceText).toBe("Open Font License");
    await store.remove("opensans");
    expect([...files.keys()].filter((k) => k.startsWith("local/fonts/opensans/"))).toEqual([]);
    expect(await store.downloaded()).toEqual([]);
  });
});

describe("the downloaded index", () => {
  it("keeps an unreadable index aside before the next download writes", async () => {
    const { store, files, aside } = setUp({
      files: { [`local/${DOWNLOADED_FONTS_FILE}`]: '[{"familyId": "anton", ' },
      routes: { "/api/v1/fonts/google/roboto/latin-400-normal.ttf": answer(200, FONT) },
    });
    await store.open();
    expect(await store.downloaded()).toEqual([]);
    await store.download("roboto");
    expect(aside).toEqual([DOWNLOADED_FONTS_FILE]);
    expect(files.get(`local/${DOWNLOADED_FONTS_FILE}.unreadable-1`)).toBe('[{"familyId": "anton", ');
  });

  it("drops ids and file names that would lead outside the family's folder", async () => {
    const stored = [
      { familyId: "../secrets", files: { regular: "a.ttf" } },
      { familyId: "anton", files: { regular: "../../settings.json", licence: "OFL.txt" } },
      { familyId: "lobster", files: { regular: "Lobster-Regular.ttf", bold: "/etc/passwd", italic: "a..b.ttf" } },
      { familyId: 7 },
    ];
    const { storage } = memoryStorage({ [`local/${DOWNLOADED_FONTS_FILE}`]: JSON.stringify(stored) });
    const index = new DownloadedFontIndex(storage);
    expect((await index.list()).map((r) => [r.familyId, r.files])).toEqual([
      ["anton", { regular: "", licence: "OFL.txt" }],
      ["lobster", { regular: "Lobster-Regular.ttf" }],
    ]);
  });
});
