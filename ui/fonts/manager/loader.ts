import type { FontRegistryEntry } from "../builtin/registry";
import type { OutlineFont } from "../files/outline";
import { isOutlineFontId } from "./ids";

export type FontLoadState = "loading" | "ready" | "missing" | "failed";

/** Where the loader finds a font's bytes; each source may be absent. */
export interface FontSources {
  readonly builtinFont?: (id: string) => FontRegistryEntry | undefined;
  readonly builtin?: (entry: FontRegistryEntry) => Promise<{ regular: Uint8Array; bold: Uint8Array | null }>;
  readonly downloaded?: (familyId: string) => Promise<{
    regular: Uint8Array;
    bold: Uint8Array | null;
    italic: Uint8Array | null;
    boldItalic: Uint8Array | null;
    name: string;
  } | null>;
  readonly system?: (
    family: string,
    italic: boolean,
  ) => Promise<{ regular: Uint8Array; bold: Uint8Array | null; name: string } | null>;
  readonly user?: (id: string) => Promise<{ bytes: Uint8Array; name: string } | null>;
}

interface Slot {
  font?: OutlineFont;
  state?: FontLoadState;
  pending?: Promise<OutlineFont | null>;
}

const keyOf = (id: string, italic: boolean): string => (italic ? `${id}#italic` : id);

/**
 * The cache of opened outline fonts, keyed by font id (and "#italic" for
 * the italic drawing). Concurrent requests for one key share one load; a
 * load that fails stays failed, and one that finds nothing stays missing,
 * until the id is forgotten.
 */
export class FontLoader {
  private readonly slots = new Map<string, Slot>();

  constructor(
    private readonly sources: FontSources,
    private readonly changed: (id: string) => void,
  ) {}

  /** The opened font, or null; starts a load when none has run for the key. Never waits. */
  get(id: string, italic = false): OutlineFont | null {
    const slot = this.slots.get(keyOf(id, italic));
    if (slot?.font) return slot.font;
    if (!slot?.pending && slot?.state !== "missing" && slot?.state !== "failed") void this.load(id, italic);
    return null;
  }

  status(id: string, italic = false): FontLoadState {
    const slot = this.slots.get(keyOf(id, italic));
    return slot?.font ? "ready" : (slot?.state ?? "loading");
  }

  load(id: string, italic = false): Promise<OutlineFont | null> {
    const key = keyOf(id, italic);
    const slot = this.slots.get(key) ?? {};
    this.slots.set(key, slot);
    if (slot.font) return Promise.resolve(slot.font);
    if (slot.pending) return slot.pending;
    slot.state = "loading";
    const pending = this.fetch(id, italic).then(
      (font) => {
        if (font) slot.font = font;
        slot.state = font ? "ready" : "missing";
        return font;
      },
      () => {
        slot.state = "failed";
        return null;
      },
    );
    slot.pending = pending.finally(() => {
      slot.pending = undefined;
      this.changed(id);
    });
    return slot.pending;
  }

  /** Drops both drawings of the id, so the next `get` loads again. */
  forget(id: string): void {
    this.slots.delete(keyOf(id, false));
    this.slots.delete(keyOf(id, true));
  }

  private async fetch(id: string, italic: boolean): Promise<OutlineFont | null> {
    if (!isOutlineFontId(id)) return null;
    // The font file parser loads with the first font opened, not with the program.
    const { openOutlineFont } = await import("../files/outline");
    const s = this.sources;
    if (id.startsWith("system:")) {
      const family = id.slice("system:".length);
      const files = (italic ? await s.system?.(family, true) : null) ?? (await s.system?.(family, false));
      return files ? openOutlineFont(files.regular, { id, family: files.name, boldBytes: files.bold }) : null;
    }
    if (id.startsWith("user:")) {
      const file = await s.user?.(id);
      return file ? openOutlineFont(file.bytes, { id, family: file.name }) : null;
    }
    const entry = s.builtinFont?.(id);
    if (entry) {
      const files = await s.builtin?.(entry);
      return files
        ? openOutlineFont(files.regular, {
            id,
            family: entry.family,
            boldBytes: files.bold,
            capHeight: entry.capHeightUnits,
            grid: entry.grid,
          })
        : null;
    }
    const files = await s.downloaded?.(id.slice("google:".length));
    if (!files) return null;
    const useItalic = italic && files.italic;
    return openOutlineFont(useItalic ? files.italic! : files.regular, {
      id,
      family: files.name,
      boldBytes: useItalic ? files.boldItalic : files.bold,
    });
  }
}
