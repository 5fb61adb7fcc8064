import type { StorageScope } from "../../../base/services/types";
import type { PersistenceStorage } from "../storage";

type Operation =
  | "readText"
  | "readBytes"
  | "writeText"
  | "writeBytes"
  | "createExclusive"
  | "remove"
  | "list"
  | "modifiedAt"
  | "keepAside";

interface StoredFile {
  bytes: Uint8Array;
  modifiedAt: number;
}

/**
 * Storage in memory with the services' semantics (null for a missing file,
 * an empty list or ignored failure where the services ignore them), every
 * call logged, and failures that tests switch on per operation and name.
 */
export class MemoryStorage implements PersistenceStorage {
  readonly files = new Map<string, StoredFile>();
  readonly log: { readonly op: Operation; readonly name: string }[] = [];
  private failing: ((op: Operation, name: string) => boolean) | null = null;

  constructor(private readonly now: () => number = () => Date.now()) {}

  /** Makes matching calls fail (as the disk would) until called again with null. */
  failWhen(rule: ((op: Operation, name: string) => boolean) | null): void {
    this.failing = rule;
  }

  text(name: string): string | null {
    const file = this.files.get(name);
    return file ? new TextDecoder().decode(file.bytes) : null;
  }

  json(name: string): unknown {
    const text = this.text(name);
    return text === null ? null : JSON.parse(text);
  }

  put(name: string, content: string | Uint8Array, modifiedAt = this.now()): void {
    const bytes = typeof content === "string" ? new TextEncoder().encode(content) : content;
    this.files.set(name, { bytes, modifiedAt });
  }

  names(): string[] {
    return [...this.files.keys()].sort();
  }

  async readText(_scope: StorageScope, name: string): Promise<string | null> {
    this.enter("readText", name);
    return this.text(name);
  }

  async readBytes(_scope: StorageScope, name: string): Promise<Uint8Array | null> {
    this.enter("readBytes", name);
    return this.files.get(name)?.bytes ?? null;
  }

  async writeText(scope: StorageScope, name: string, text: string): Promise<void> {
    await this.writeBytes(scope, name, new TextEncoder().encode(text));
  }

  async writeBytes(_scope: StorageScope, name: string, bytes: Uint8Array): Promise<void> {
    this.enter("writeBytes", name);
    this.put(name, bytes.slice());
  }

  async createExclusive(_scope: StorageScope, name: string, text: string): Promise<boolean> {
    this.enter("createExclusive", name);
    if (this.files.has(name)) return false;
    this.put(name, text);
    return true;
  }

  async remove(_scope: StorageScope, name: string): Promise<void> {
    this.log.push({ op: "remove", name });
    if (this.failing?.("remove", name)) return;
    this.files.delete(name);
  }

  async list(_scope: StorageScope, folder: string): Promise<string[]> {
    this.log.push({ op: "list", name: folder });
    if (this.failing?.("list", folder)) return [];
    const prefix = folder === "" ? "" : `${folder}/`;
    return this.names()
      .filter((n) => n.startsWith(prefix) && !n.slice(prefix.length).includes("/"))
      .map((n) => n.slice(prefix.length));
  }

  async modifiedAt(_scope: StorageScope, name: string): Promise<number | null> {
    this.log.push({ op: "modifiedAt", name });
    return this.failing?.("modifiedAt", name) ? null : (this.files.get(name)?.modifiedAt ?? null);
  }

  async keepAside(_scope: StorageScope, name: string): Promise<string | null> {
    this.enter("keepAside", name);
    const file = this.files.get(name);
    if (!file) return null;
    const aside = `${name}.unreadable-${this.now()}`;
    this.files.set(aside, file);
    this.files.delete(name);
    return aside;
  }

  private enter(op: Operation, name: string): void {
    this.log.push({ op, name });
    if (this.failing?.(op, name)) throw new Error(`disk failure (${op} ${name})`);
  }
}
