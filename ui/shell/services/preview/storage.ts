import { base64Of } from "../../../base/base64";
import { StorageError } from "../../../base/services/errors";
import { asideName, checkStoreName } from "../storage-names";
import type { StorageGroup, StorageScope } from "../../../base/services/types";

const VALUE_PREFIX = "marrowlace-preview:";
const TIME_PREFIX = "marrowlace-preview-mtime:";

/** The part of the browser's local storage the preview uses. */
export type KeyValueStore = Pick<Storage, "getItem" | "setItem" | "removeItem" | "key" | "length">;

export function fromBase64(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/**
 * The storage scopes of the browser preview, in local storage. When local
 * storage is missing or refuses a write (full, private mode), the value
 * lives in memory for the life of the page instead; reads look in local
 * storage first, then in memory.
 */
export function createPreviewStorage(local: KeyValueStore | null, now: () => number): StorageGroup {
  const memory = new Map<string, string>();
  const keyOf = (scope: StorageScope, name: string) => `${VALUE_PREFIX}${scope}:${checkStoreName(name)}`;

  const get = (key: string): string | null => {
    let value: string | null = null;
    try {
      value = local?.getItem(key) ?? null;
    } catch {
      // fall back to memory
    }
    return value ?? memory.get(key) ?? null;
  };
  const set = (key: string, value: string) => {
    const time = String(now());
    try {
      if (!local) throw new Error("no local storage");
      local.setItem(key, value);
      local.setItem(TIME_PREFIX + key, time);
      memory.delete(key);
      memory.delete(TIME_PREFIX + key);
    } catch {
      // A half-done write to local storage would shadow the memory copy.
      try {
        local?.removeItem(key);
        local?.removeItem(TIME_PREFIX + key);
      } catch {
        // nothing more to undo
      }
      memory.set(key, value);
      memory.set(TIME_PREFIX + key, time);
    }
  };
  const drop = (key: string) => {
    for (const k of [key, TIME_PREFIX + key]) {
      memory.delete(k);
      try {
        local?.removeItem(k);
      } catch {
        // memory is already clear
      }
    }
  };
  const allKeys = (): string[] => {
    const keys = new Set(memory.keys());
    try {
      for (let i = 0; local && i < local.length; i++) {
        const key = local.key(i);
        if (key !== null) keys.add(key);
      }
    } catch {
      // only the memory keys then
    }
    return [...keys];
  };

  return {
    readText: async (scope, name) => get(keyOf(scope, name)),
    async readBytes(scope, name) {
      const text = get(keyOf(scope, name));
      if (text === null) return null;
      try {
        return fromBase64(text);
      } catch {
        throw new StorageError("unreadable", name, `${name} does not hold bytes`);
      }
    },
    writeText: async (scope, name, text) => set(keyOf(scope, name), text),
    writeBytes: async (scope, name, bytes) => set(keyOf(scope, name), base64Of(bytes)),
    async createExclusive(scope, name, text) {
      const key = keyOf(scope, name);
      if (get(key) !== null) return false;
      set(key, text);
      return true;
    },
    remove: async (scope, name) => drop(keyOf(scope, name)),
    async list(scope, folder) {
      const prefix = `${VALUE_PREFIX}${scope}:${checkStoreName(folder, { folder: true })}${folder === "" ? "" : "/"}`;
      return allKeys()
        .filter((k) => k.startsWith(prefix) && !k.slice(prefix.length).includes("/") && k.length > prefix.length)
        .map((k) => k.slice(prefix.length));
    },
    async modifiedAt(scope, name) {
      const time = get(TIME_PREFIX + keyOf(scope, name));
      return time === null || !/^\d+$/.test(time) ? null : Number(time);
    },
    async keepAside(scope, name) {
      const key = keyOf(scope, name);
      const value = get(key);
      if (value === null) return null;
      const aside = asideName(name, now());
      set(keyOf(scope, aside), value);
      drop(key);
      return aside;
    },
  };
}
