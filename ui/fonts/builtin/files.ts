// The built-in font files: the latin subsets of the families' npm font
// packages, each a WOFF2 file that the interface ships as an asset.
export interface BuiltinFileSource {
  /** The npm package the files come from. */
  readonly package: string;
  readonly regular: string;
  readonly bold?: string;
}

/** Font id → package and file paths inside it. */
export const BUILTIN_FILE_SOURCES: Readonly<Record<string, BuiltinFileSource>> = {
  "google:jersey10": { package: "@fontsource/jersey-10", regular: "files/jersey-10-latin-400-normal.woff2" },
  "google:jersey15": { package: "@fontsource/jersey-15", regular: "files/jersey-15-latin-400-normal.woff2" },
  "google:jacquard12": { package: "@fontsource/jacquard-12", regular: "files/jacquard-12-latin-400-normal.woff2" },
  "google:jacquard24": { package: "@fontsource/jacquard-24", regular: "files/jacquard-24-latin-400-normal.woff2" },
  "google:pixelifysans": {
    package: "@fontsource-variable/pixelify-sans",
    regular: "files/pixelify-sans-latin-wght-normal.woff2",
  },
  "google:silkscreen": {
    package: "@fontsource/silkscreen",
    regular: "files/silkscreen-latin-400-normal.woff2",
    bold: "files/silkscreen-latin-700-normal.woff2",
  },
  "google:tiny5": { package: "@fontsource/tiny5", regular: "files/tiny5-latin-400-normal.woff2" },
  "google:fredoka": { package: "@fontsource-variable/fredoka", regular: "files/fredoka-latin-standard-normal.woff2" },
  "google:archivoblack": {
    package: "@fontsource/archivo-black",
    regular: "files/archivo-black-latin-400-normal.woff2",
  },
  "google:anton": { package: "@fontsource/anton", regular: "files/anton-latin-400-normal.woff2" },
  "google:rubik": { package: "@fontsource-variable/rubik", regular: "files/rubik-latin-wght-normal.woff2" },
  "google:bungee": { package: "@fontsource/bungee", regular: "files/bungee-latin-400-normal.woff2" },
  "google:graduate": { package: "@fontsource/graduate", regular: "files/graduate-latin-400-normal.woff2" },
  "google:alfaslabone": { package: "@fontsource/alfa-slab-one", regular: "files/alfa-slab-one-latin-400-normal.woff2" },
  "google:youngserif": { package: "@fontsource/young-serif", regular: "files/young-serif-latin-400-normal.woff2" },
  "google:pacifico": { package: "@fontsource/pacifico", regular: "files/pacifico-latin-400-normal.woff2" },
  "google:lobster": { package: "@fontsource/lobster", regular: "files/lobster-latin-400-normal.woff2" },
  "google:satisfy": { package: "@fontsource/satisfy", regular: "files/satisfy-latin-400-normal.woff2" },
  "google:luckiestguy": { package: "@fontsource/luckiest-guy", regular: "files/luckiest-guy-latin-400-normal.woff2" },
  "google:chewy": { package: "@fontsource/chewy", regular: "files/chewy-latin-400-normal.woff2" },
};
