// Font names in the font list are drawn in their own font. A built-in font's
// face comes from its asset; an installed font or a font file is registered
// with the page from its checked bytes, once, when its row first comes into
// view. Faces load one at a time, the most recently asked first, so opening
// a long list of installed fonts does not read them all at once.
import { builtinFontAssets } from "../../fonts";

export type FaceBytes = () => Promise<Uint8Array | null>;
/** Registers a face under a family name with the page; false where the page cannot use the bytes. */
export type RegisterFace = (family: string, source: string | Uint8Array) => Promise<boolean>;
type Waiting = { readonly load: FaceBytes; readonly ready: Set<(family: string | null) => void> };

export class OwnFaces {
  /** A key's family, or null where its face could not be drawn. */
  private readonly families = new Map<string, string | null>();
  /** Keys waiting in the order they were last asked for, with who waits on each. */
  private readonly waiting = new Map<string, Waiting>();
  private running = false;
  private count = 0;

  constructor(private readonly register: RegisterFace) {}

  /** The family of a face already loaded, null for one that failed, undefined while unknown. */
  known(key: string): string | null | undefined {
    return this.families.get(key);
  }

  /** A built-in font's family, registered from its asset on first use. */
  builtin(id: string, url: string): string {
    const key = `builtin:${id}`;
    const family = this.families.get(key);
    if (family) return family;
    const name = this.nextFamily();
    this.families.set(key, name);
    void this.register(name, `url("${url}")`);
    return name;
  }

  /** Asks for a key's face; `ready` hears its family (or null) once. The answer cancels the wait. */
  request(key: string, load: FaceBytes, ready: (family: string | null) => void): () => void {
    const family = this.families.get(key);
    if (family !== undefined) {
      ready(family);
      return () => undefined;
    }
    const entry: Waiting = this.waiting.get(key) ?? { load, ready: new Set() };
    entry.ready.add(ready);
    // Asking again moves the key to the front.
    this.waiting.delete(key);
    this.waiting.set(key, entry);
    void this.run();
    return () => {
      entry.ready.delete(ready);
      if (entry.ready.size === 0 && this.waiting.get(key) === entry) this.waiting.delete(key);
    };
  }

  private nextFamily(): string {
    this.count += 1;
    return `vq-face-${this.count}`;
  }

  private async run(): Promise<void> {
    if (this.running) return;
    this.running = true;
    try {
      for (let next = this.newest(); next; next = this.newest()) {
        const [key, entry] = next;
        this.waiting.delete(key);
        const family = await this.loadFace(entry.load);
        this.families.set(key, family);
        for (const ready of entry.ready) ready(family);
      }
    } finally {
      this.running = false;
    }
  }

  private newest(): [string, Waiting] | undefined {
    let last: [string, Waiting] | undefined;
    for (const item of this.waiting) last = item;
    return last;
  }

  private async loadFace(load: FaceBytes): Promise<string | null> {
    try {
      const bytes = await load();
      if (!bytes) return null;
      const family = this.nextFamily();
      return (await this.register(family, bytes)) ? family : null;
    } catch {
      return null;
    }
  }
}

/** The page's own font loading; absent where the page has none. */
const pageRegister: RegisterFace = async (family, source) => {
  if (typeof FontFace === "undefined" || typeof document === "undefined") return false;
  try {
    // A copy: the page takes only bytes of its own (never a shared buffer).
    const face = new FontFace(family, typeof source === "string" ? source : source.slice());
    document.fonts.add(face);
    await face.load();
    return true;
  } catch {
    return false;
  }
};

export const listFaces = new OwnFaces(pageRegister);

/** A built-in font's family for drawing its name; undefined where the page has no font loading. */
export function builtinFaceFamily(id: string): string | undefined {
  const assets = builtinFontAssets(id);
  if (!assets || typeof FontFace === "undefined" || typeof document === "undefined") return undefined;
  return listFaces.builtin(id, assets.regular);
}
