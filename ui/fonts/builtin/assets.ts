// The interface assets holding the built-in font files (the bundler names
// and hashes them under /assets/).
import jersey10 from "@fontsource/jersey-10/files/jersey-10-latin-400-normal.woff2?url";
import jersey15 from "@fontsource/jersey-15/files/jersey-15-latin-400-normal.woff2?url";
import jacquard12 from "@fontsource/jacquard-12/files/jacquard-12-latin-400-normal.woff2?url";
import jacquard24 from "@fontsource/jacquard-24/files/jacquard-24-latin-400-normal.woff2?url";
import pixelifysans from "@fontsource-variable/pixelify-sans/files/pixelify-sans-latin-wght-normal.woff2?url";
import silkscreen from "@fontsource/silkscreen/files/silkscreen-latin-400-normal.woff2?url";
import silkscreenBold from "@fontsource/silkscreen/files/silkscreen-latin-700-normal.woff2?url";
import tiny5 from "@fontsource/tiny5/files/tiny5-latin-400-normal.woff2?url";
import fredoka from "@fontsource-variable/fredoka/files/fredoka-latin-standard-normal.woff2?url";
import archivoblack from "@fontsource/archivo-black/files/archivo-black-latin-400-normal.woff2?url";
import anton from "@fontsource/anton/files/anton-latin-400-normal.woff2?url";
import rubik from "@fontsource-variable/rubik/files/rubik-latin-wght-normal.woff2?url";
import bungee from "@fontsource/bungee/files/bungee-latin-400-normal.woff2?url";
import graduate from "@fontsource/graduate/files/graduate-latin-400-normal.woff2?url";
import alfaslabone from "@fontsource/alfa-slab-one/files/alfa-slab-one-latin-400-normal.woff2?url";
import youngserif from "@fontsource/young-serif/files/young-serif-latin-400-normal.woff2?url";
import pacifico from "@fontsource/pacifico/files/pacifico-latin-400-normal.woff2?url";
import lobster from "@fontsource/lobster/files/lobster-latin-400-normal.woff2?url";
import satisfy from "@fontsource/satisfy/files/satisfy-latin-400-normal.woff2?url";
import luckiestguy from "@fontsource/luckiest-guy/files/luckiest-guy-latin-400-normal.woff2?url";
import chewy from "@fontsource/chewy/files/chewy-latin-400-normal.woff2?url";

/** Font id → the asset paths of its regular and bold files. */
export const BUILTIN_FONT_ASSETS: Readonly<Record<string, { readonly regular: string; readonly bold?: string }>> = {
  "google:jersey10": { regular: jersey10 },
  "google:jersey15": { regular: jersey15 },
  "google:jacquard12": { regular: jacquard12 },
  "google:jacquard24": { regular: jacquard24 },
  "google:pixelifysans": { regular: pixelifysans },
  "google:silkscreen": { regular: silkscreen, bold: silkscreenBold },
  "google:tiny5": { regular: tiny5 },
  "google:fredoka": { regular: fredoka },
  "google:archivoblack": { regular: archivoblack },
  "google:anton": { regular: anton },
  "google:rubik": { regular: rubik },
  "google:bungee": { regular: bungee },
  "google:graduate": { regular: graduate },
  "google:alfaslabone": { regular: alfaslabone },
  "google:youngserif": { regular: youngserif },
  "google:pacifico": { regular: pacifico },
  "google:lobster": { regular: lobster },
  "google:satisfy": { regular: satisfy },
  "google:luckiestguy": { regular: luckiestguy },
  "google:chewy": { regular: chewy },
};
