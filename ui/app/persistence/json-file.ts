import type { PersistenceStorage } from "./storage";

/** The text parsed as JSON, or undefined when it is not JSON. */
export function parseJson(text: string | null): unknown {
  if (text === null) return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

/** The value when it is a plain object, else null. */
export function asRecord(value: unknown): Record<string, unknown> | null {
  return typeof value === "object" && value !== null && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : null;
}

/**
 * A store's file holding one JSON list. A missing file is an empty list; a
 * file that cannot be read or is not a list also reads as empty, and is
 * moved aside before the store first writes over it, so the user's data is
 * never replaced by a fresh list.
 */
export class JsonListFile {
  private unreadable = false;

  constructor(
    private readonly storage: PersistenceStorage,
    private readonly name: string,
  ) {}

  async read(): Promise<unknown[]> {
    let text: string | null = null;
    try {
      text = await this.storage.readText("local", this.name);
    } catch {
      this.unreadable = true;
      return [];
    }
    const items = text === null ? [] : parseJson(text);
    if (Array.isArray(items)) return items;
    this.unreadable = true;
    return [];
  }

  async write(items: readonly unknown[]): Promise<void> {
    if (this.unreadable) {
      await this.storage.keepAside("local", this.name);
      this.unreadable = false;
    }
    await this.storage.writeText("local", this.name, JSON.stringify(items));
  }
}
