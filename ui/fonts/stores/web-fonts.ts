import { FontsOfflineError } from "../../base/services/errors";
import type { FontProbe } from "../index";
import {
  downloadedFilePath,
  readDownloadedFamily,
  type DownloadedFamily,
  type DownloadedFiles,
  type DownloadedFontRecord,
  type DownloadedFontStorage,
  type DownloadedRole,
} from "./downloaded-index";
import { DownloadingFontStore, type DownloadingStoreOptions } from "./downloading-store";

export const WEB_FONT_LIST_FILE = "fonts/fontsource-list.json";
export const WEB_FONT_LIST_PATH = "/api/v1/fonts/google";
export const WEB_FONT_LIST_MAX_AGE_MS = 86_400_000;
export const MAX_WEB_FONT_FILE_BYTES = 16_777_216;
export const MAX_LICENCE_BYTES = 262_144;
export const MAX_PREVIEW_CODE_POINTS = 128;

/** Stored as `origin` on every family this list downloads. */
export const WEB_FONT_ATTRIBUTION =
  "From the Google Fonts collection, as listed by Fontsource, delivered by the Marrowlace font service.";

const FEELS = [
  "Playful",
  "Cute",
  "Childlike",
  "Happy",
  "Calm",
  "Fancy",
  "Sophisticated",
  "Vintage",
  "Loud",
  "Rugged",
  "Futuristic",
  "Artistic",
  "Business",
] as const;
const ICON_IDS = ["material-icons", "material-symbols", "noto-emoji", "noto-color-emoji", "noto-sans-symbols"];
const CATEGORY_WORDS: Readonly<Record<string, string>> = {
  "sans-serif": "SANS_SERIF",
  serif: "SERIF",
  display: "DISPLAY",
  handwriting: "HANDWRITING",
  monospace: "MONOSPACE",
};

/** One family of the web-font list, after checking. */
export interface WebFontEntry {
  readonly id: string;
  readonly family: string;
  readonly subsets: readonly string[];
  readonly weights: readonly number[];
  readonly defSubset: string;
  readonly category: string;
  readonly license: "OFL-1.1" | "Apache-2.0";
  readonly styles?: readonly ("normal" | "italic")[];
  readonly variable?: boolean;
  readonly feel?: readonly string[];
  readonly pixel?: boolean;
  readonly widthClass?: "narrow" | "normal" | "wide";
  readonly hasLowercase?: boolean;
  readonly minRows?: number | null;
}

export interface FeelSource {
  readonly id: string;
  readonly attribution: string;
}

/** A family in the signed catalogue's shape, which the font list reads from either source. */
export interface CatalogueFamily {
  readonly id: string;
  readonly name: string;
  readonly designer: string;
  readonly license: string;
  readonly categories: readonly string[];
  readonly subsets: readonly string[];
  readonly axes: readonly { readonly tag: string; readonly min: number; readonly max: number }[];
  readonly styles: readonly { readonly style: "normal" | "italic"; readonly weight: number; readonly file: string }[];
  readonly files: readonly { readonly name: string; readonly gitBlobSha1: string; readonly bytes: number }[];
  readonly licenseFile: string;
}

export type FontStoreStatus = "off" | "loading" | "ready" | "offline" | "unavailable";

export interface FontStoreState {
  readonly status: FontStoreStatus;
  readonly families: readonly CatalogueFamily[];
  readonly blocked: ReadonlySet<string>;
  readonly issuedAt: string | null;
}

/** What the Text panel and the font list use of either web-font store (the signed catalogue or the web-font list). */
export interface WebFontStore {
  readonly origin: string;
  readonly revision: number;
  getState(): FontStoreState;
  subscribe(listener: () => void): () => void;
  open(): Promise<void>;
  entry(familyId: string): WebFontEntry | null;
  cachedDownloaded(): readonly DownloadedFontRecord[];
  download(familyId: string, options?: { bold?: boolean; italic?: boolean }): Promise<DownloadedFontRecord>;
  readDownloaded(familyId: string): Promise<DownloadedFamily | null>;
  remove(familyId: string): Promise<void>;
  /** The bytes a download would fetch, or null when they are not known before fetching. */
  sizeOf(familyId: string, bold: boolean): number | null;
  /** The regular font's bytes (the downloaded copy, else fetched) and the bytes a download would still fetch. */
  preview(familyId: string, bold: boolean): Promise<{ regular: Uint8Array; size: number }>;
  /** The family's licence text (the downloaded copy, else the service's), or null when it can't be had. */
  licenceText(familyId: string): Promise<string | null>;
  /** The bytes to draw a sample with, where the store fetches a smaller file for a sample's script. */
  previewFont?(familyId: string, sample: string): Promise<Uint8Array>;
}

/** A font file the service answered with another status than 200. */
export class FontFileHttpError extends Error {
  override readonly name = "FontFileHttpError";
  constructor(readonly status: number) {
    super(`font file: HTTP ${status}`);
  }
}

const NOT_A_FONT = "font file is not a font";

const isRecord = (v: unknown): v is Record<string, unknown> => !!v && typeof v === "object" && !Array.isArray(v);
const SLUG = /^[a-z0-9][a-z0-9-]*$/;
const plainText = (text: string): boolean => !/[<>\p{Cc}]/u.test(text);
const isSymbolSubset = (s: string): boolean => /^symbols\d*$/.test(s) || ["emoji", "math", "music"].includes(s);

/** The entry's id without hyphens: the family id of its downloads and of the font list. */
export const webFontFamilyId = (entryId: string): string => entryId.replaceAll("-", "");

/** An entry of the service's list as this list keeps it, or undefined when it is dropped (the family-id check is the list's). */
export function checkWebFontEntry(raw: unknown): WebFontEntry | undefined {
  if (!isRecord(raw)) return undefined;
  if (raw.type !== undefined && raw.type !== "google") return undefined;
  let styles: ("normal" | "italic")[] | undefined;
  if (raw.styles !== undefined) {
    if (!Array.isArray(raw.styles) || !raw.styles.includes("normal")) return undefined;
    styles = (["normal", "italic"] as const).filter((s) => (raw.styles as unknown[]).includes(s));
  }
  const license = raw.license;
  if (license !== "OFL-1.1" && license !== "Apache-2.0") return undefined;
  const id = raw.id;
  if (typeof id !== "string" || id.length > 81 || !SLUG.test(id)) return undefined;
  if (ICON_IDS.some((p) => id === p || id.startsWith(`${p}-`))) return undefined;
  const family = typeof raw.family === "string" ? raw.family.trim() : "";
  if (family.length < 1 || family.length > 100 || !plainText(family)) return undefined;
  if (!Array.isArray(raw.subsets) || !Array.isArray(raw.weights)) return undefined;
  if (raw.category === "icons") return undefined;
  const subsets = [
    ...new Set(raw.subsets.filter((s): s is string => typeof s === "string" && s.length <= 40 && SLUG.test(s))),
  ];
  if (subsets.length === 0 || subsets.every(isSymbolSubset)) return undefined;
  const weights = [
    ...new Set(raw.weights.filter((w): w is number => Number.isInteger(w) && w >= 100 && w <= 1000 && w % 100 === 0)),
  ].sort((a, b) => a - b);
  if (weights.length === 0) return undefined;
  const defSubset =
    typeof raw.defSubset === "string" && subsets.includes(raw.defSubset)
      ? raw.defSubset
      : subsets.includes("latin")
        ? "latin"
        : subsets[0];
  const category = typeof raw.category === "string" && /^[a-z-]{1,32}$/.test(raw.category) ? raw.category : "other";
  const entry: Record<string, unknown> = { id, family, subsets, weights, defSubset, category, license };
  if (styles) entry.styles = styles;
  if (typeof raw.variable === "boolean" || isRecord(raw.variable)) entry.variable = raw.variable !== false;
  if (Array.isArray(raw.feel)) entry.feel = FEELS.filter((f) => (raw.feel as unknown[]).includes(f));
  if (typeof raw.pixel === "boolean") entry.pixel = raw.pixel;
  if (raw.widthClass === "narrow" || raw.widthClass === "normal" || raw.widthClass === "wide") {
    entry.widthClass = raw.widthClass;
  }
  if (typeof raw.hasLowercase === "boolean") entry.hasLowercase = raw.hasLowercase;
  if (
    raw.minRows === null ||
    (Number.isInteger(raw.minRows) && (raw.minRows as number) >= 5 && (raw.minRows as number) <= 24)
  ) {
    entry.minRows = raw.minRows as number | null;
  }
  return entry as unknown as WebFontEntry;
}

/** The kept entries of a list, each family id once (the first wins). */
export function checkWebFontList(raw: readonly unknown[]): WebFontEntry[] {
  const seen = new Set<string>();
  const kept: WebFontEntry[] = [];
  for (const item of raw) {
    const entry = checkWebFontEntry(item);
    if (!entry) continue;
    const familyId = webFontFamilyId(entry.id);
    if (seen.has(familyId) || !/^[a-z0-9_]{1,64}$/.test(familyId)) continue;
    seen.add(familyId);
    kept.push(entry);
  }
  return kept;
}

export function checkFeelSource(raw: unknown): FeelSource | null {
  if (!isRecord(raw)) return null;
  const { id, attribution } = raw;
  if (typeof id !== "string" || !/^[a-z-]{1,40}$/.test(id)) return null;
  if (typeof attribution !== "string" || attribution.length > 600 || /[<>]/.test(attribution)) return null;
  return { id, attribution };
}

/**
 * The weights a download takes: regular 400, else the listed weight closest
 * to 400 (the lighter on a tie); bold 700, else the heaviest, among the
 * weights of 600 and more heavier than the regular, else none.
 */
export function downloadWeights(weights: readonly number[]): { regular: number; bold: number | null } {
  const regular = weights.includes(400)
    ? 400
    : weights.reduce((best, w) =>
        Math.abs(w - 400) < Math.abs(best - 400) || (Math.abs(w - 400) === Math.abs(best - 400) && w < best) ? w : best,
      );
  const heavy = weights.filter((w) => w >= 600 && w > regular);
  const bold = heavy.includes(700) ? 700 : heavy.length > 0 ? Math.max(...heavy) : null;
  return { regular, bold };
}

const keptCodePoint = (cp: number): boolean =>
  cp > 32 && cp <= 0x10ffff && !(cp >= 0x7f && cp <= 0x9f) && !(cp >= 0xd800 && cp <= 0xdfff) && cp !== 0xfeff;

/** "preview-" and the sample's code points in hexadecimal, or null with none or more than 128. */
export function previewSubsetName(sample: string): string | null {
  const codes = [...new Set([...sample].map((c) => c.codePointAt(0) ?? 0))].filter(keptCodePoint).sort((a, b) => a - b);
  if (codes.length === 0 || codes.length > MAX_PREVIEW_CODE_POINTS) return null;
  return `preview-${codes.map((c) => c.toString(16)).join("-")}.ttf`;
}

const SAMPLE_BASE = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,:;'\"!?&-()/";

/** The font list's preview sample: the fixed set, then the user's further characters while the total stays at 128. */
export function previewSample(userText: string): string {
  const chars = new Set(SAMPLE_BASE);
  for (const c of userText) {
    if (chars.size >= MAX_PREVIEW_CODE_POINTS) break;
    if (keptCodePoint(c.codePointAt(0) ?? 0)) chars.add(c);
  }
  return [...chars].join("");
}

/** A TrueType or OpenType file's first bytes: at least 12, starting with 00 01 00 00, "OTTO" or "true". */
export function hasFontSignature(bytes: Uint8Array): boolean {
  if (bytes.length < 12) return false;
  const tag = String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3]);
  return tag === "\0\x01\0\0" || tag === "OTTO" || tag === "true";
}

const fileName = (entry: WebFontEntry, weight: number, style: "normal" | "italic") =>
  `${entry.defSubset}-${weight}-${style}.ttf`;
const familyPath = (entry: WebFontEntry, name: string) => `${WEB_FONT_LIST_PATH}/${entry.id}/${name}`;

/** An entry in the catalogue's shape. */
export function catalogueFamilyOf(entry: WebFontEntry): CatalogueFamily {
  return {
    id: webFontFamilyId(entry.id),
    name: entry.family,
    designer: "",
    license: entry.license,
    categories: [CATEGORY_WORDS[entry.category] ?? "other"],
    subsets: entry.subsets,
    axes: [],
    styles: entry.weights.map((weight) => ({
      style: "normal" as const,
      weight,
      file: fileName(entry, weight, "normal"),
    })),
    files: [
      ...entry.weights.map((w) => ({ name: fileName(entry, w, "normal"), gitBlobSha1: "", bytes: 0 })),
      { name: "LICENSE", gitBlobSha1: "", bytes: 0 },
    ],
    licenseFile: "LICENSE",
  };
}

/**
 * A catalogue family in the web-font list's entry shape, which the Text panel
 * and the font list read from either store: its normal styles' weights,
 * and italic when the family has an italic style.
 */
export function webFontEntryOf(family: CatalogueFamily): WebFontEntry {
  const category = Object.keys(CATEGORY_WORDS).find((word) => CATEGORY_WORDS[word] === family.categories[0]);
  const weights = [...new Set(family.styles.filter((s) => s.style === "normal").map((s) => s.weight))];
  return {
    id: family.id,
    family: family.name,
    subsets: family.subsets,
    weights: (weights.length > 0 ? weights : [400]).sort((a, b) => a - b),
    defSubset: family.subsets.includes("latin") ? "latin" : (family.subsets[0] ?? "latin"),
    category: category ?? "other",
    license: family.license === "Apache-2.0" ? "Apache-2.0" : "OFL-1.1",
    styles: family.styles.some((s) => s.style === "italic") ? ["normal", "italic"] : ["normal"],
    variable: family.axes.length > 0,
  };
}

export interface WebFontFile {
  readonly role: Exclude<DownloadedRole, "licence">;
  readonly name: string;
  readonly path: string;
}

/** The storage calls the list makes (the services' `storage` group fits). */
export type WebFontStorage = DownloadedFontStorage;

/** `enabled` is the remote setting `fontsource` of the group `lettering`. */
export interface WebFontListOptions extends DownloadingStoreOptions {
  /** The font worker's check: this list is not signed, so no file is kept or handed out before it passes. */
  readonly probe: (bytes: Uint8Array, maxBytes: number) => Promise<FontProbe>;
}

interface CacheFile {
  readonly fetchedAt: number;
  readonly entries: readonly WebFontEntry[];
  readonly feelSource: FeelSource | null;
}

const decodeUtf8 = (bytes: Uint8Array): string => new TextDecoder().decode(bytes);

/**
 * The web-font list: the service's list of Google Fonts families as
 * Fontsource lists them, kept a day in `fonts/fontsource-list.json`, their
 * preview subsets and files, and downloads into the shared index of
 * downloaded families. Its `origin` is "fontsource".
 */
export class WebFontListStore extends DownloadingFontStore<FontStoreState, WebFontListOptions> {
  readonly origin = "fontsource";
  private list: readonly WebFontEntry[] = [];
  private byFamily = new Map<string, WebFontEntry>();
  private feel: FeelSource | null = null;
  private fetchedAt: number | null = null;
  private opened = false;

  constructor(options: WebFontListOptions) {
    super(options, { status: "loading", families: [], blocked: new Set(), issuedAt: null });
  }

  private show(entries: readonly WebFontEntry[], fetchedAt: number, feel: FeelSource | null): void {
    this.list = entries;
    this.byFamily = new Map(entries.map((e) => [webFontFamilyId(e.id), e]));
    this.feel = feel;
    this.fetchedAt = fetchedAt;
    this.store.setState({
      status: "ready",
      families: entries.map(catalogueFamilyOf),
      blocked: new Set(),
      issuedAt: new Date(fetchedAt).toISOString(),
    });
  }

  private setStatus(status: FontStoreStatus): void {
    const state = this.store.getSnapshot();
    if (state.status !== status) this.store.setState({ ...state, status });
  }

  async open(): Promise<void> {
    if (!this.on) {
      this.store.setState({ status: "off", families: [], blocked: new Set(), issuedAt: null });
      return;
    }
    if (!this.opened) {
      this.opened = true;
      await this.readCache();
      this.records = await this.options.index.list();
      this.notify();
    }
    const state = this.store.getSnapshot();
    if (state.status !== "ready") this.setStatus("loading");
    if (
      this.store.getSnapshot().status !== "ready" ||
      this.fetchedAt === null ||
      this.now() - this.fetchedAt >= WEB_FONT_LIST_MAX_AGE_MS
    ) {
      await this.refresh();
    }
  }

  private async readCache(): Promise<void> {
    let text: string | null;
    try {
      text = await this.options.storage.readText("local", WEB_FONT_LIST_FILE);
    } catch (error) {
      this.options.onError(error);
      return;
    }
    if (text === null) return;
    let cache: unknown;
    try {
      cache = JSON.parse(text);
    } catch (error) {
      this.options.onError(error);
      return;
    }
    if (!isRecord(cache) || typeof cache.fetchedAt !== "number" || !Number.isFinite(cache.fetchedAt)) return;
    if (!Array.isArray(cache.entries)) return;
    const entries = checkWebFontList(cache.entries);
    if (entries.length > 0) this.show(entries, cache.fetchedAt, checkFeelSource(cache.feelSource));
  }

  protected async fetchNow(): Promise<void> {
    if (!this.on) {
      this.store.setState({ status: "off", families: [], blocked: new Set(), issuedAt: null });
      return;
    }
    let failed: FontStoreStatus = "unavailable";
    try {
      const answer = await this.options.fonts.get(WEB_FONT_LIST_PATH);
      if (answer.status !== 200) throw new Error(`the web-font list: HTTP ${answer.status}`);
      const body: unknown = JSON.parse(decodeUtf8(answer.body));
      const entries = isRecord(body) && Array.isArray(body.families) ? checkWebFontList(body.families) : [];
      if (entries.length === 0) throw new Error("the web-font list has no usable family");
      const fetchedAt = this.now();
      const feelSource = isRecord(body) ? checkFeelSource(body.feelSource) : null;
      this.show(entries, fetchedAt, feelSource);
      const cache: CacheFile = { fetchedAt, entries, feelSource };
      await this.options.storage
        .writeText("local", WEB_FONT_LIST_FILE, JSON.stringify(cache))
        .catch((error: unknown) => this.options.onError(error));
      return;
    } catch (error) {
      if (error instanceof FontsOfflineError) failed = "offline";
      this.options.onError(error);
    }
    if (this.store.getSnapshot().status !== "ready") this.setStatus(failed);
  }

  family(familyId: string): CatalogueFamily | null {
    const entry = this.byFamily.get(familyId);
    return entry ? catalogueFamilyOf(entry) : null;
  }

  entry(familyId: string): WebFontEntry | null {
    return this.byFamily.get(familyId) ?? null;
  }

  entries(): readonly WebFontEntry[] {
    return this.list;
  }

  feelSource(): FeelSource | null {
    return this.feel;
  }

  /** The records of the shared index as last read (none before `open`). */
  cachedDownloaded(): readonly DownloadedFontRecord[] {
    return this.records;
  }

  /** Every record of the shared index. */
  downloaded(): Promise<readonly DownloadedFontRecord[]> {
    return this.options.index.list();
  }

  /** Sizes are not known before fetching. */
  sizeOf(): null {
    return null;
  }

  filesFor(familyId: string, bold: boolean, italic: boolean): { entry: WebFontEntry; files: WebFontFile[] } {
    const entry = this.byFamily.get(familyId);
    if (!entry) throw new Error(`font family ${familyId} is not in the list`);
    const weights = downloadWeights(entry.weights);
    const file = (role: WebFontFile["role"], weight: number, style: "normal" | "italic"): WebFontFile => {
      const name = fileName(entry, weight, style);
      return { role, name, path: familyPath(entry, name) };
    };
    const files = [file("regular", weights.regular, "normal")];
    const withBold = bold && weights.bold !== null;
    if (withBold) files.push(file("bold", weights.bold as number, "normal"));
    if (italic && entry.styles?.includes("italic")) {
      files.push(file("italic", weights.regular, "italic"));
      if (withBold) files.push(file("boldItalic", weights.bold as number, "italic"));
    }
    return { entry, files };
  }

  /** A font file by path, shared while it runs and kept until downloaded (40 at most); failures are forgotten. */
  private fetchFile(path: string): Promise<Uint8Array> {
    return this.fetches.get(path, () => this.fetchChecked(path));
  }

  private async fetchChecked(path: string): Promise<Uint8Array> {
    const answer = await this.options.fonts.get(path);
    if (answer.status !== 200) throw new FontFileHttpError(answer.status);
    if (answer.body.length > MAX_WEB_FONT_FILE_BYTES || !hasFontSignature(answer.body)) throw new Error(NOT_A_FONT);
    const bytes = answer.body.slice();
    const probe = await this.options.probe(bytes, MAX_WEB_FONT_FILE_BYTES).catch(() => null);
    if (!probe?.ok) throw new Error(NOT_A_FONT);
    return bytes;
  }

  /** The bytes to draw a sample with: the downloaded regular file, else the sample's preview subset, else the regular file. */
  async previewFont(familyId: string, sample: string): Promise<Uint8Array> {
    const downloaded = await this.readDownloaded(familyId);
    if (downloaded) return downloaded.regular;
    const { entry, files } = this.filesFor(familyId, false, false);
    const subset = previewSubsetName(sample);
    if (subset) {
      try {
        return await this.fetchFile(familyPath(entry, subset));
      } catch (error) {
        if (!(error instanceof FontFileHttpError && error.status === 404)) throw error;
      }
    }
    return this.fetchFile(files[0].path);
  }

  /** The regular font's bytes and the bytes fetched for the files not yet downloaded. */
  async preview(familyId: string, bold: boolean): Promise<{ regular: Uint8Array; size: number }> {
    const { files } = this.filesFor(familyId, bold, false);
    const record = await this.options.index.find(familyId);
    const have = new Set(Object.values(record?.files ?? {}));
    let size = 0;
    let regular: Uint8Array | null = null;
    for (const file of files) {
      if (have.has(file.name)) continue;
      const bytes = await this.fetchFile(file.path);
      size += bytes.length;
      if (file.role === "regular") regular = bytes;
    }
    regular ??= (await this.readDownloaded(familyId))?.regular ?? (await this.fetchFile(files[0].path));
    return { regular, size };
  }

  /** The family's licence text: the downloaded one, else the service's (at most 256 KiB), else null. */
  async licenceText(familyId: string): Promise<string | null> {
    const downloaded = await this.readDownloaded(familyId);
    if (downloaded?.licenceText) return downloaded.licenceText;
    const entry = this.byFamily.get(familyId);
    if (!entry) return null;
    const bytes = await this.fetchLicence(entry).catch(() => null);
    return bytes ? decodeUtf8(bytes) : null;
  }

  private async fetchLicence(entry: WebFontEntry): Promise<Uint8Array | null> {
    const answer = await this.options.fonts.get(familyPath(entry, "LICENSE"));
    return answer.status === 200 && answer.body.length >= 1 && answer.body.length <= MAX_LICENCE_BYTES
      ? answer.body.slice()
      : null;
  }

  /** Downloads the family's files (regular, bold and italic as asked and listed) and its licence; returns its record. */
  async download(familyId: string, options: { bold?: boolean; italic?: boolean } = {}): Promise<DownloadedFontRecord> {
    const { entry, files } = this.filesFor(familyId, options.bold ?? false, options.italic ?? false);
    const { storage, index } = this.options;
    const known = await index.find(familyId);
    const { licenseUrl: _dropped, ...kept } = known ?? {
      familyId,
      name: entry.family,
      license: entry.license,
      designer: "",
      categories: [CATEGORY_WORDS[entry.category] ?? "other"],
      files: { regular: "" },
      bytes: 0,
      downloadedAt: new Date(this.now()).toISOString(),
    };
    let bytes = kept.bytes;
    const names: Record<string, string> = { ...kept.files };
    const have = new Set(Object.values(kept.files));
    for (const file of files) {
      if (!have.has(file.name)) {
        const body = await this.fetchFile(file.path);
        await storage.writeBytes("local", downloadedFilePath(familyId, file.name), body);
        this.fetches.forget(file.path);
        bytes += body.length;
      }
      names[file.role] = file.name;
    }
    if (!names.licence) {
      try {
        const licence = await this.fetchLicence(entry);
        if (licence) {
          await storage.writeBytes("local", downloadedFilePath(familyId, "LICENSE"), licence);
          names.licence = "LICENSE";
          bytes += licence.length;
        }
      } catch (error) {
        this.options.onError(error);
      }
    }
    const record: DownloadedFontRecord = {
      ...kept,
      license: entry.license,
      origin: WEB_FONT_ATTRIBUTION,
      files: names as unknown as DownloadedFiles,
      bytes,
    };
    this.records = await index.update((records) => [...records.filter((r) => r.familyId !== familyId), record]);
    this.notify();
    return record;
  }

  /** The downloaded family's files, or null when it has no readable regular file. */
  async readDownloaded(familyId: string): Promise<DownloadedFamily | null> {
    return readDownloadedFamily(this.options.storage, await this.options.index.find(familyId));
  }
}
