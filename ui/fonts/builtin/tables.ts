import type { PixelGrid } from "../files/grid";

export type FontGroup = "stitching" | "blocky" | "serif" | "script" | "fun";
export type FontCategory = "DISPLAY" | "SANS_SERIF" | "SERIF" | "HANDWRITING";

/** Which built-in fonts the font list offers, in which group, under which search words. */
export interface FontChoice {
  readonly id: string;
  /** The family's folder name in the public web-font collection. */
  readonly dir: string;
  readonly licenceDir: "ofl" | "apache";
  readonly group: FontGroup;
  readonly tags: readonly string[];
}

/** What was measured of a built-in font's shipped files; lettering relies on these numbers. */
export interface FontMeasured {
  readonly family: string;
  readonly files: { readonly regular: string; readonly bold?: string };
  readonly licence: "OFL-1.1" | "Apache-2.0";
  readonly licenceFile: "OFL.txt" | "LICENSE.txt";
  readonly copyright: string;
  readonly reservedFontNames: readonly string[];
  /** The designer text; absent where the shipped files do not name one. */
  readonly designer?: string;
  readonly category: FontCategory;
  readonly version: string;
  /** Size of the regular file. */
  readonly bytes: number;
  readonly sha256: { readonly regular: string; readonly bold?: string };
  /** The npm package and version the files come from. */
  readonly source: string;
  readonly capHeightUnits: number;
  readonly unitsPerEm: number;
  readonly grid: PixelGrid | null;
  readonly realBold: boolean;
  readonly capitalsOnly: boolean;
  readonly measuredMinRows: number;
  /** The readable minimum lettering uses (may be above what was measured). */
  readonly minReadableRows: number;
}

/** The sizes in rows the readability measurement covers. */
export const MEASURED_ROWS = { min: 5, max: 26 } as const;

/** The choice table, in the font list's order. */
export const FONT_CHOICES: readonly FontChoice[] = [
  { id: "google:jersey10", dir: "jersey10", licenceDir: "ofl", group: "stitching", tags: ["sporty", "team", "knit", "pixel", "jersey"] },
  { id: "google:jersey15", dir: "jersey15", licenceDir: "ofl", group: "stitching", tags: ["sporty", "team", "knit", "pixel", "jersey"] },
  { id: "google:jacquard12", dir: "jacquard12", licenceDir: "ofl", group: "stitching", tags: ["needlepoint", "sampler", "victorian", "knit", "fancy"] },
  { id: "google:jacquard24", dir: "jacquard24", licenceDir: "ofl", group: "stitching", tags: ["needlepoint", "sampler", "victorian", "knit", "fancy", "large"] },
  { id: "google:pixelifysans", dir: "pixelifysans", licenceDir: "ofl", group: "blocky", tags: ["pixel", "friendly", "game"] },
  { id: "google:silkscreen", dir: "silkscreen", licenceDir: "ofl", group: "blocky", tags: ["pixel", "tiny", "small", "capitals"] },
  { id: "google:tiny5", dir: "tiny5", licenceDir: "ofl", group: "blocky", tags: ["pixel", "tiny", "small", "date"] },
  { id: "google:fredoka", dir: "fredoka", licenceDir: "ofl", group: "blocky", tags: ["bubbly", "rounded", "baby", "soft", "cute"] },
  { id: "google:archivoblack", dir: "archivoblack", licenceDir: "ofl", group: "blocky", tags: ["heavy", "bold", "strong"] },
  { id: "google:anton", dir: "anton", licenceDir: "ofl", group: "blocky", tags: ["condensed", "narrow", "tall", "heavy"] },
  { id: "google:rubik", dir: "rubik", licenceDir: "ofl", group: "blocky", tags: ["rounded", "soft", "friendly"] },
  { id: "google:bungee", dir: "bungee", licenceDir: "ofl", group: "blocky", tags: ["sign", "block", "capitals", "street"] },
  { id: "google:graduate", dir: "graduate", licenceDir: "ofl", group: "serif", tags: ["varsity", "college", "team", "slab", "letterman"] },
  { id: "google:alfaslabone", dir: "alfaslabone", licenceDir: "ofl", group: "serif", tags: ["slab", "heavy", "poster"] },
  { id: "google:youngserif", dir: "youngserif", licenceDir: "ofl", group: "serif", tags: ["soft", "classic", "book"] },
  { id: "google:pacifico", dir: "pacifico", licenceDir: "ofl", group: "script", tags: ["cursive", "brush", "handwriting", "surf"] },
  { id: "google:lobster", dir: "lobster", licenceDir: "ofl", group: "script", tags: ["cursive", "christmas", "retro", "handwriting"] },
  { id: "google:satisfy", dir: "satisfy", licenceDir: "apache", group: "script", tags: ["cursive", "handwriting", "elegant", "thin"] },
  { id: "google:luckiestguy", dir: "luckiestguy", licenceDir: "apache", group: "fun", tags: ["comic", "kids", "chunky", "cartoon"] },
  { id: "google:chewy", dir: "chewy", licenceDir: "apache", group: "fun", tags: ["bubbly", "kids", "playful", "hand-cut"] },
];

/** The measured table, by font id. */
export const FONT_MEASURED: Readonly<Record<string, FontMeasured>> = {
  "google:jersey10": {"family": "Jersey 10", "files": {"regular": "jersey-10-latin-400-normal.woff2"}, "licence": "OFL-1.1", "licenceFile": "OFL.txt", "copyright": "Copyright 2023 The Soft Type Project Authors (https://github.com/scfried/soft-type-jersey)", "reservedFontNames": [], "category": "DISPLAY", "version": "Version 1.001; ttfautohint (v1.8.4.7-5d5b)", "bytes": 13276, "sha256": {"regular": "a606eb9b440abe7386c0e8aa2c081fb40d4a241758e2b0e49fdd963741ac4590"}, "source": "@fontsource/jersey-10@5.3.0", "capHeightUnits": 750, "unitsPerEm": 1400, "grid": {"unitsPerCell": 75, "capCells": 10}, "realBold": false, "capitalsOnly": false, "measuredMinRows": 7, "minReadableRows": 10},
  "google:jersey15": {"family": "Jersey 15", "files": {"regular": "jersey-15-latin-400-normal.woff2"}, "licence": "OFL-1.1", "licenceFile": "OFL.txt", "copyright": "Copyright 2023 The Soft Type Project Authors (https://github.com/scfried/soft-type-jersey)", "reservedFontNames": [], "category": "DISPLAY", "version": "Version 1.001; ttfautohint (v1.8.4.7-5d5b)", "bytes": 16580, "sha256": {"regular": "244065acc0429b77f9eb21b4f79ccb5547a8eec944ae1c07d4901f1e9ccd8f3b"}, "source": "@fontsource/jersey-15@5.3.0", "capHeightUnits": 750, "unitsPerEm": 1350, "grid": {"unitsPerCell": 50, "capCells": 15}, "realBold": false, "capitalsOnly": false, "measuredMinRows": 9, "minReadableRows": 15},
  "google:jacquard12": {"family": "Jacquard 12", "files": {"regular": "jacquard-12-latin-400-normal.woff2"}, "licence": "OFL-1.1", "licenceFile": "OFL.txt", "copyright": "Copyright 2023 The Soft Type Project Authors (https://github.com/scfried/soft-type-jacquard)", "reservedFontNames": [], "category": "DISPLAY", "version": "Version 1.002; ttfautohint (v1.8.4.7-5d5b)", "bytes": 18440, "sha256": {"regular": "41e240a6612fc41979467e614efb14ae2647a7cfb988cee032fdfcc3cd63cac5"}, "source": "@fontsource/jacquard-12@5.3.0", "capHeightUnits": 720, "unitsPerEm": 1260, "grid": {"unitsPerCell": 60, "capCells": 12}, "realBold": false, "capitalsOnly": false, "measuredMinRows": 15, "minReadableRows": 12},
  "google:jacquard24": {"family": "Jacquard 24", "files": {"regular": "jacquard-24-latin-400-normal.woff2"}, "licence": "OFL-1.1", "licenceFile": "OFL.txt", "copyright": "Copyright 2023 The Soft Type Project Authors (https://github.com/scfried/soft-type-jacquard)", "reservedFontNames": [], "category": "DISPLAY", "version": "Version 1.002; ttfautohint (v1.8.4.7-5d5b)", "bytes": 35376, "sha256": {"regular": "9d2cf508084a032b44160357968bd9f0cfb47ed69a17d167cb0f069a15229ad5"}, "source": "@fontsource/jacquard-24@5.3.0", "capHeightUnits": 750, "unitsPerEm": 1290, "grid": {"unitsPerCell": 30, "capCells": 25}, "realBold": false, "capitalsOnly": false, "measuredMinRows": 18, "minReadableRows": 25},
  "google:pixelifysans": {"family": "Pixelify Sans", "files": {"regular": "pixelify-sans-latin-wght-normal.woff2"}, "licence": "OFL-1.1", "licenceFile": "OFL.txt", "copyright": "Copyright 2021 The Pixelify Sans Project Authors (https://github.com/eifetx/Pixelify-Sans)", "reservedFontNames": [], "category": "DISPLAY", "version": "Version 1.000", "bytes": 12016, "sha256": {"regular": "4a5633a0c9c1b73abd133a56d3716c2d8df2ed03cb987346f72194aeb224f382"}, "source": "@fontsource-variable/pixelify-sans@5.3.0", "capHeightUnits": 631, "unitsPerEm": 1000, "grid": null, "realBold": true, "capitalsOnly": false, "measuredMinRows": 7, "minReadableRows": 7},
  "google:silkscreen": {"family": "Silkscreen", "files": {"regular": "silkscreen-latin-400-normal.woff2", "bold": "silkscreen-latin-700-normal.woff2"}, "licence": "OFL-1.1", "licenceFile": "OFL.txt", "copyright": "Copyright 2001 The Silkscreen Project Authors (https://github.com/googlefonts/silkscreen)", "reservedFontNames": [], "category": "DISPLAY", "version": "Version 1.001; ttfautohint (v1.8.4.7-5d5b)", "bytes": 8404, "sha256": {"regular": "e6c72ea4702249202bcdd79d3343057e4e25ef1f04e3fcffd8602ab53b40b4cc", "bold": "5741b7f01a127f40ed70281fa2f686e8fc2cfe241930a120e4d1a1cebe78f995"}, "source": "@fontsource/silkscreen@5.3.0", "capHeightUnits": 625, "unitsPerEm": 1000, "grid": {"unitsPerCell": 125, "capCells": 5}, "realBold": true, "capitalsOnly": true, "measuredMinRows": 5, "minReadableRows": 5},
  "google:tiny5": {"family": "Tiny5", "files": {"regular": "tiny5-latin-400-normal.woff2"}, "licence": "OFL-1.1", "licenceFile": "OFL.txt", "copyright": "Copyright 2024 The tiny5 Project Authors (https://github.com/Gissio/font_tiny5)", "reservedFontNames": [], "category": "SANS_SERIF", "version": "Version 1.002; ttfautohint (v1.8.4.7-5d5b)", "bytes": 9036, "sha256": {"regular": "96bf1ee2d463f06156284a6f1096ce9c3056b130c5a9a24ae860020777f9226f"}, "source": "@fontsource/tiny5@5.3.0", "capHeightUnits": 640, "unitsPerEm": 1024, "grid": {"unitsPerCell": 128, "capCells": 5}, "realBold": false, "capitalsOnly": false, "measuredMinRows": 5, "minReadableRows": 5},
  "google:fredoka": {"family": "Fredoka", "files": {"regular": "fredoka-latin-standard-normal.woff2"}, "licence": "OFL-1.1", "licenceFile": "OFL.txt", "copyright": "Copyright 2016 The Fredoka Project Authors (https://github.com/hafontia/Fredoka-One)", "reservedFontNames": [], "category": "SANS_SERIF", "version": "Version 2.001", "bytes": 67820, "sha256": {"regular": "03a56ba04b9376995e0872beef14b789bd7255f362700385cf7e7f344ee80929"}, "source": "@fontsource-variable/fredoka@5.3.0", "capHeightUnits": 688, "unitsPerEm": 1000, "grid": null, "realBold": true, "capitalsOnly": false, "measuredMinRows": 8, "minReadableRows": 8},
  "google:archivoblack": {"family": "Archivo Black", "files": {"regular": "archivo-black-latin-400-normal.woff2"}, "licence": "OFL-1.1", "licenceFile": "OFL.txt", "copyright": "Copyright 2017 The Archivo Black Project Authors (https://github.com/Omnibus-Type/ArchivoBlack)", "reservedFontNames": [], "category": "SANS_SERIF", "version": "Version 1.006", "bytes": 18604, "sha256": {"regular": "25f33e61cf995abd6be62931cf03bf427286259177b43618cc410ee0157cfd30"}, "source": "@fontsource/archivo-black@5.3.0", "capHeightUnits": 688, "unitsPerEm": 1000, "grid": null, "realBold": false, "capitalsOnly": false, "measuredMinRows": 10, "minReadableRows": 10},
  "google:anton": {"family": "Anton", "files": {"regular": "anton-latin-400-normal.woff2"}, "licence": "OFL-1.1", "licenceFile": "OFL.txt", "copyright": "Copyright 2020 The Anton Project Authors (https://github.com/googlefonts/AntonFont.git)", "reservedFontNames": [], "category": "DISPLAY", "version": "Version 2.116; ttfautohint (v1.8.3)", "bytes": 18612, "sha256": {"regular": "d0fa07ff63dd60cbc0e2f58e29c802dca2a5ae0276c999f59c6111ab7bbaec3b"}, "source": "@fontsource/anton@5.3.0", "capHeightUnits": 1760, "unitsPerEm": 2048, "grid": null, "realBold": false, "capitalsOnly": false, "measuredMinRows": 11, "minReadableRows": 11},
  "google:rubik": {"family": "Rubik", "files": {"regular": "rubik-latin-wght-normal.woff2"}, "licence": "OFL-1.1", "licenceFile": "OFL.txt", "copyright": "Copyright 2015 The Rubik Project Authors (https://github.com/googlefonts/rubik)", "reservedFontNames": [], "category": "SANS_SERIF", "version": "Version 2.300;gftools[0.9.30]", "bytes": 35348, "sha256": {"regular": "691cd1d9b4c0cdf31a1dcf04259c86f92c85e69f6622abab7964d81e36890691"}, "source": "@fontsource-variable/rubik@5.3.0", "capHeightUnits": 700, "unitsPerEm": 1000, "grid": null, "realBold": true, "capitalsOnly": false, "measuredMinRows": 8, "minReadableRows": 8},
  "google:bungee": {"family": "Bungee", "files": {"regular": "bungee-latin-400-normal.woff2"}, "licence": "OFL-1.1", "licenceFile": "OFL.txt", "copyright": "Copyright 2023 The Bungee Project Authors (https://github.com/djrrb/Bungee)", "reservedFontNames": [], "category": "DISPLAY", "version": "Version 2.000", "bytes": 14344, "sha256": {"regular": "126eec706b7931682dbcf6c6efc274132c603f181fbf912678e6cfeb341e721b"}, "source": "@fontsource/bungee@5.3.0", "capHeightUnits": 720, "unitsPerEm": 1000, "grid": null, "realBold": false, "capitalsOnly": true, "measuredMinRows": 7, "minReadableRows": 7},
  "google:graduate": {"family": "Graduate", "files": {"regular": "graduate-latin-400-normal.woff2"}, "licence": "OFL-1.1", "licenceFile": "OFL.txt", "copyright": "Copyright (c) 2012, Eduardo Tunni (http://www.tipo.net.ar), with Reserved Font Name \"Graduate\"", "reservedFontNames": ["Graduate"], "category": "SERIF", "version": "Version 1.001", "bytes": 6040, "sha256": {"regular": "be007a2cb32338395f23479de12114f74e3a2184aec585fd195514fb515a24cd"}, "source": "@fontsource/graduate@5.3.0", "capHeightUnits": 750, "unitsPerEm": 1000, "grid": null, "realBold": false, "capitalsOnly": false, "measuredMinRows": 7, "minReadableRows": 7},
  "google:alfaslabone": {"family": "Alfa Slab One", "files": {"regular": "alfa-slab-one-latin-400-normal.woff2"}, "licence": "OFL-1.1", "licenceFile": "OFL.txt", "copyright": "Copyright 2016 The Alfa Slab One Project Authors (http://www.jmsole.cl | info@jmsole.cl), with Reserved Font Name \"Alfa Slab\".", "reservedFontNames": ["Alfa Slab"], "category": "DISPLAY", "version": "Version 2.000", "bytes": 19052, "sha256": {"regular": "48a110c7fda81f9921a6437e1a813dcea56df5a9f52f778c7b2f2151e36e4f2c"}, "source": "@fontsource/alfa-slab-one@5.3.0", "capHeightUnits": 778, "unitsPerEm": 1000, "grid": null, "realBold": false, "capitalsOnly": false, "measuredMinRows": 9, "minReadableRows": 9},
  "google:youngserif": {"family": "Young Serif", "files": {"regular": "young-serif-latin-400-normal.woff2"}, "licence": "OFL-1.1", "licenceFile": "OFL.txt", "copyright": "Copyright 2023 The Young Serif Project Authors (https://github.com/noirblancrouge/YoungSerif)", "reservedFontNames": [], "category": "SERIF", "version": "Version 3.003; ttfautohint (v1.8.4.7-5d5b);gftools[0.9.33]", "bytes": 26992, "sha256": {"regular": "6ba68b9927ad2a640d32cbea050ffc2b5d0ae6cbaa785afe470da9d6bf0ef39f"}, "source": "@fontsource/young-serif@5.3.0", "capHeightUnits": 750, "unitsPerEm": 1000, "grid": null, "realBold": false, "capitalsOnly": false, "measuredMinRows": 11, "minReadableRows": 11},
  "google:pacifico": {"family": "Pacifico", "files": {"regular": "pacifico-latin-400-normal.woff2"}, "licence": "OFL-1.1", "licenceFile": "OFL.txt", "copyright": "Copyright 2018 The Pacifico Project Authors (https://github.com/googlefonts/Pacifico)", "reservedFontNames": [], "category": "HANDWRITING", "version": "Version 3.001", "bytes": 32280, "sha256": {"regular": "99ec044ad9040a708e38f90ebd5984ca03fc46afeee26d5c77c4769c66ed89e2"}, "source": "@fontsource/pacifico@5.3.0", "capHeightUnits": 847, "unitsPerEm": 1000, "grid": null, "realBold": false, "capitalsOnly": false, "measuredMinRows": 11, "minReadableRows": 11},
  "google:lobster": {"family": "Lobster", "files": {"regular": "lobster-latin-400-normal.woff2"}, "licence": "OFL-1.1", "licenceFile": "OFL.txt", "copyright": "Copyright 2010 The Lobster Project Authors (https://github.com/impallari/The-Lobster-Font), with Reserved Font Name \"Lobster\".", "reservedFontNames": ["Lobster"], "category": "DISPLAY", "version": "Version 2.100", "bytes": 33844, "sha256": {"regular": "aed68c73817364906ff95d97be87246d106bd38d5e4397e4866ec831ee22f7ba"}, "source": "@fontsource/lobster@5.3.0", "capHeightUnits": 750, "unitsPerEm": 1000, "grid": null, "realBold": false, "capitalsOnly": false, "measuredMinRows": 17, "minReadableRows": 17},
  "google:satisfy": {"family": "Satisfy", "files": {"regular": "satisfy-latin-400-normal.woff2"}, "licence": "Apache-2.0", "licenceFile": "LICENSE.txt", "copyright": "Copyright (c) 2011 by Font Diner, Inc. All rights reserved.", "reservedFontNames": [], "category": "HANDWRITING", "version": "Version 1.001", "bytes": 22724, "sha256": {"regular": "efed75fb59ebfac3006c1a815cef791a300d1a4f7e75b0bf0654fa4f6884098e"}, "source": "@fontsource/satisfy@5.3.0", "capHeightUnits": 751, "unitsPerEm": 1024, "grid": null, "realBold": false, "capitalsOnly": false, "measuredMinRows": 13, "minReadableRows": 13},
  "google:luckiestguy": {"family": "Luckiest Guy", "files": {"regular": "luckiest-guy-latin-400-normal.woff2"}, "licence": "Apache-2.0", "licenceFile": "LICENSE.txt", "copyright": "Copyright (c) 2010 by Brian J. Bonislawsky DBA Astigmatic (AOETI). All rights reserved. Available under the Apache 2.0 licence.\rhttp://www.apache.org/licenses/LICENSE-2.0.html", "reservedFontNames": [], "category": "DISPLAY", "version": "Version 1.001", "bytes": 17360, "sha256": {"regular": "3877b522181765adf66ba89bd68d288ecb9f2483b441baab3424646b0c7aaa0a"}, "source": "@fontsource/luckiest-guy@5.3.0", "capHeightUnits": 1442, "unitsPerEm": 2048, "grid": null, "realBold": false, "capitalsOnly": true, "measuredMinRows": 9, "minReadableRows": 9},
  "google:chewy": {"family": "Chewy", "files": {"regular": "chewy-latin-400-normal.woff2"}, "licence": "Apache-2.0", "licenceFile": "LICENSE.txt", "copyright": "Copyright (c) 2010 by Font Diner, Inc DBA Sideshow. All rights reserved.", "reservedFontNames": [], "category": "DISPLAY", "version": "Version 1.001", "bytes": 19920, "sha256": {"regular": "5fb894030e4ade4d9f76ede985bc96d468bcb923fcd4b908a5d8e38178819dc4"}, "source": "@fontsource/chewy@5.3.0", "capHeightUnits": 753, "unitsPerEm": 1024, "grid": null, "realBold": false, "capitalsOnly": false, "measuredMinRows": 5, "minReadableRows": 5},
};
