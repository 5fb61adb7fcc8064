import { WriteChain } from "../../base/stores";
import {
  isUserFontId,
  mayTravelInChart,
  sanitizeLicence,
  userFontIdOf,
  type FontEmbedding,
  type FontLicenceRecord,
  type FontProbe,
  type ProbeRefusal,
} from "../index";
import type { FontStoreStorage } from "./kept-file";
import { UserFontIndexFile, type UserFontIndexEntry } from "./user-index";

/** The largest font file users may add unless the remote setting says otherwise. */
export const DEFAULT_USER_FONT_MAX_BYTES = 20_971_520;

/** The folder of the kept fonts (local data); each file is "<32 hex digits>.font". */
export const USER_FONT_FOLDER = "fonts/user";

export const userFontFileName = (id: string): string => `${USER_FONT_FOLDER}/${id.slice("user:".length)}.font`;

export interface UserFontRecord {
  readonly id: string;
  readonly family: string;
  readonly style: string;
  readonly fileName: string;
  readonly format: "truetype" | "opentype" | "woff" | "woff2";
  readonly embedding: FontEmbedding;
  readonly bytes: number;
  readonly addedAt: string;
  readonly licence: FontLicenceRecord;
  readonly shareInCharts?: boolean;
}

export type UserFontRefusal = ProbeRefusal | "saveFailed";

export type AddOutcome =
  | { readonly ok: true; readonly record: UserFontRecord; readonly existed: boolean }
  | { readonly ok: false; readonly reason: UserFontRefusal };

/** Whether a font may travel in charts: never, freely (an open licence), or when the user opts in. */
export type TravelRule = "never" | "open" | "optIn";

export function travelRule(record: Pick<UserFontRecord, "embedding" | "licence">): TravelRule {
  if (!mayTravelInChart(record.embedding)) return "never";
  return record.licence.id ? "open" : "optIn";
}

export const mayTravel = (record: UserFontRecord): boolean => {
  const rule = travelRule(record);
  return rule === "open" || (rule === "optIn" && record.shareInCharts === true);
};

/** The storage calls the library makes (the services' `storage` group fits). */
export interface UserFontStorage extends FontStoreStorage {
  readBytes(scope: "local", name: string): Promise<Uint8Array | null>;
  writeBytes(scope: "local", name: string, bytes: Uint8Array): Promise<void>;
  remove(scope: "local", name: string): Promise<void>;
}

const FORMATS: readonly string[] = ["truetype", "opentype", "woff", "woff2"];
const EMBEDDINGS: readonly string[] = ["installable", "editable", "print", "restricted"];

/** A stored entry as a record; the fields the index file does not check get safe values. */
function recordOf(entry: UserFontIndexEntry): UserFontRecord {
  const text = (v: unknown, fallback = ""): string => (typeof v === "string" ? v : fallback);
  return {
    id: entry.id,
    family: entry.family,
    style: text(entry.style),
    fileName: text(entry.fileName),
    format: (FORMATS.includes(entry.format as string) ? entry.format : "truetype") as UserFontRecord["format"],
    embedding: (EMBEDDINGS.includes(entry.embedding as string) ? entry.embedding : "restricted") as FontEmbedding,
    bytes: typeof entry.bytes === "number" ? entry.bytes : 0,
    addedAt: text(entry.addedAt),
    licence: sanitizeLicence(entry.licence) ?? {},
    ...(typeof entry.shareInCharts === "boolean" ? { shareInCharts: entry.shareInCharts } : {}),
  };
}

const withoutExtension = (name: string): string => {
  const dot = name.lastIndexOf(".");
  return dot > 0 ? name.slice(0, dot) : name;
};

/**
 * The user's own font files, kept in local data with their index. Every
 * file is checked by the font worker's probe before it is kept; ids come
 * from the kept bytes' digest. Changes run one after another, each seeing
 * the list the one before left, so two quick adds of one file list it once.
 * No operation throws: reading failures give an empty library, write
 * failures while adding give "saveFailed" and leave the list as it was.
 */
export class UserFontLibrary {
  private records: UserFontRecord[] | undefined;
  private reading: Promise<UserFontRecord[]> | undefined;
  private readonly index: UserFontIndexFile;
  private readonly changes = new WriteChain();
  private readonly listeners = new Set<() => void>();
  revision = 0;

  constructor(
    private readonly storage: UserFontStorage,
    private readonly probe: (bytes: Uint8Array, maxBytes: number) => Promise<FontProbe>,
    private readonly maxBytes: () => number = () => DEFAULT_USER_FONT_MAX_BYTES,
    private readonly now: () => Date = () => new Date(),
  ) {
    this.index = new UserFontIndexFile(storage);
  }

  list(): Promise<readonly UserFontRecord[]> {
    if (this.records) return Promise.resolve(this.records);
    this.reading ??= this.index.read().then((entries) => {
      this.records ??= entries.map(recordOf);
      return this.records;
    });
    return this.reading;
  }

  /** The records already read (empty before the first `list`). */
  cached(): readonly UserFontRecord[] {
    return this.records ?? [];
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private changed(): void {
    this.revision++;
    for (const listener of this.listeners) listener();
  }

  async add(fileName: string, bytes: Uint8Array): Promise<AddOutcome> {
    let probe: FontProbe;
    try {
      probe = await this.probe(bytes, this.maxBytes());
    } catch {
      return { ok: false, reason: "unreadable" };
    }
    if (!probe.ok) return probe;
    const id = await userFontIdOf(probe.bytes);
    return this.changes.run(async () => {
      const records = [...(await this.list())];
      const listed = records.find((r) => r.id === id);
      if (listed) return { ok: true, record: listed, existed: true };
      const { facts } = probe;
      const record: UserFontRecord = {
        id,
        family: facts.family.trim().slice(0, 100) || withoutExtension(fileName).slice(0, 100),
        style: facts.style.trim().slice(0, 60),
        fileName: fileName.slice(0, 200),
        format: probe.format,
        embedding: facts.embedding,
        bytes: probe.bytes.length,
        addedAt: this.now().toISOString(),
        licence: facts.licence,
      };
      try {
        await this.storage.writeBytes("local", userFontFileName(id), probe.bytes);
        await this.index.write([...records, record] as unknown as UserFontIndexEntry[]);
      } catch {
        this.records = records;
        return { ok: false, reason: "saveFailed" };
      }
      this.records = [...records, record];
      this.changed();
      return { ok: true, record, existed: false };
    });
  }

  /** The record and its kept bytes, or null when the id is not listed or its file cannot be read. */
  async read(id: string): Promise<{ record: UserFontRecord; bytes: Uint8Array } | null> {
    if (!isUserFontId(id)) return null;
    const record = (await this.list()).find((r) => r.id === id);
    if (!record) return null;
    const bytes = await this.storage.readBytes("local", userFontFileName(id)).catch(() => null);
    return bytes ? { record, bytes } : null;
  }

  remove(id: string): Promise<void> {
    return this.change(id, async (records) => {
      await this.storage.remove("local", userFontFileName(id)).catch(() => undefined);
      return records.filter((r) => r.id !== id);
    });
  }

  setShareInCharts(id: string, on: boolean): Promise<void> {
    return this.change(id, async (records) => records.map((r) => (r.id === id ? { ...r, shareInCharts: on } : r)));
  }

  /** Stores licence facts on a record that has none (an older record gaining them). */
  setLicenceIfMissing(id: string, licence: FontLicenceRecord): Promise<void> {
    const clean = sanitizeLicence(licence);
    return this.change(id, async (records) =>
      clean && records.some((r) => r.id === id && Object.keys(r.licence).length === 0)
        ? records.map((r) => (r.id === id ? { ...r, licence: clean } : r))
        : records,
    );
  }

  /** One change in the queue: the new list is written and kept; a failed write leaves the list as it was. */
  private change(id: string, next: (records: UserFontRecord[]) => Promise<UserFontRecord[]>): Promise<void> {
    return this.changes.run(async () => {
      const records = [...(await this.list())];
      if (!records.some((r) => r.id === id)) return;
      const changed = await next(records);
      if (changed.length === records.length && changed.every((r, i) => r === records[i])) return;
      try {
        await this.index.write(changed as unknown as UserFontIndexEntry[]);
      } catch {
        return;
      }
      this.records = changed;
      this.changed();
    });
  }
}
