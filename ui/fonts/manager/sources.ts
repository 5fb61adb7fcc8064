import type { FontRegistryEntry } from "../builtin/registry";
import { builtinFontAssets } from "../builtin/registry";
import { userFontIdOf } from "./ids";

type Fetch = (url: string) => Promise<{ ok: boolean; status: number; arrayBuffer(): Promise<ArrayBuffer> }>;

/** The built-in source: both files fetched from the interface's assets at once; a reply that is not OK throws. */
export function builtinSource(
  fetchAsset: Fetch,
): (entry: FontRegistryEntry) => Promise<{ regular: Uint8Array; bold: Uint8Array | null }> {
  const read = async (id: string, path: string): Promise<Uint8Array> => {
    const reply = await fetchAsset(path);
    if (!reply.ok) throw new Error(`font ${id}: HTTP ${reply.status}`);
    return new Uint8Array(await reply.arrayBuffer());
  };
  return async (entry) => {
    const assets = builtinFontAssets(entry.id);
    if (!assets) return Promise.reject(new Error(`font ${entry.id}: no files`));
    const [regular, bold] = await Promise.all([
      read(entry.id, assets.regular),
      assets.bold ? read(entry.id, assets.bold) : null,
    ]);
    return { regular, bold };
  };
}

/**
 * The user source: the user font library first, else the font file the
 * chart carries under that id, but only when the file's digest gives that
 * very id (a chart cannot pass one font off as another).
 */
export function userSource(
  library: ((id: string) => Promise<{ bytes: Uint8Array; family: string } | null>) | undefined,
  chartFont: (id: string) => { bytes: Uint8Array; family: string } | null,
): (id: string) => Promise<{ bytes: Uint8Array; name: string } | null> {
  return async (id) => {
    const kept = await library?.(id);
    if (kept) return { bytes: kept.bytes, name: kept.family };
    const carried = chartFont(id);
    if (!carried || (await userFontIdOf(carried.bytes)) !== id) return null;
    return { bytes: carried.bytes, name: carried.family };
  };
}
