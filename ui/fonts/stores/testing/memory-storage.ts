import type { UserFontStorage } from "..";

/** A font store's folder kept in memory: names map to their text or bytes; nothing is ever set aside. */
export function memoryFontStorage(): UserFontStorage {
  const files = new Map<string, string | Uint8Array>();
  return {
    readText: async (_, name) => (files.get(name) as string | undefined) ?? null,
    writeText: async (_, name, text) => void files.set(name, text),
    keepAside: async () => null,
    readBytes: async (_, name) => (files.get(name) as Uint8Array | undefined) ?? null,
    writeBytes: async (_, name, bytes) => void files.set(name, bytes),
    remove: async (_, name) => void files.delete(name),
  };
}
