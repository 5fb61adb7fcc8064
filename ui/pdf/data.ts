// The data pdf.js asks for while reading (character maps, the standard
// fonts, colour profiles, its image decoders), bundled into the asset table: the reader never
// fetches anything from outside the program.
type DataKind = "cMapUrl" | "standardFontDataUrl" | "iccUrl" | "wasmUrl";

const urls = (files: Record<string, string>): ReadonlyMap<string, string> =>
  new Map(Object.entries(files).map(([path, url]) => [path.slice(path.lastIndexOf("/") + 1), url]));

const TABLES: Record<DataKind, ReadonlyMap<string, string>> = {
  cMapUrl: urls(
    import.meta.glob<string>("../node_modules/pdfjs-dist/cmaps/*.bcmap", {
      eager: true,
      query: "?url",
      import: "default",
    }),
  ),
  standardFontDataUrl: urls(
    import.meta.glob<string>("../node_modules/pdfjs-dist/standard_fonts/*.{pfb,ttf}", {
      eager: true,
      query: "?url",
      import: "default",
    }),
  ),
  iccUrl: urls(
    import.meta.glob<string>("../node_modules/pdfjs-dist/iccs/*.icc", {
      eager: true,
      query: "?url",
      import: "default",
    }),
  ),
  wasmUrl: urls(
    import.meta.glob<string>("../node_modules/pdfjs-dist/wasm/*.{wasm,js}", {
      eager: true,
      query: "?url",
      import: "default",
    }),
  ),
};

/** The base addresses pdf.js insists on; only this factory reads them, as table keys. */
export const DATA_BASES = {
  cMapUrl: "pdf-data/cmaps/",
  standardFontDataUrl: "pdf-data/fonts/",
  iccUrl: "pdf-data/iccs/",
  wasmUrl: "pdf-data/wasm/",
} as const;

/** pdf.js's binary data factory, answered from the asset table. */
export class AssetDataFactory {
  async fetch({ kind, filename }: { readonly kind: DataKind; readonly filename: string }): Promise<Uint8Array> {
    const url = TABLES[kind]?.get(filename);
    if (!url) throw new Error(`No bundled PDF data named ${filename}`);
    const response = await fetch(url);
    if (!response.ok) throw new Error(`PDF data ${filename} did not load (${response.status})`);
    return new Uint8Array(await response.arrayBuffer());
  }
}
