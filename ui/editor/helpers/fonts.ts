import { assertNever } from "../../base/never";

/** The licences under which a font may travel inside a chart file. */
export type FontLicenceId = "OFL-1.1" | "Apache-2.0" | "UFL-1.0";

const LICENCE_NAMES: Readonly<Record<FontLicenceId, string>> = {
  "OFL-1.1": "SIL Open Font License 1.1",
  "Apache-2.0": "Apache License 2.0",
  "UFL-1.0": "Ubuntu Font Licence 1.0",
};

// Each text is its own chunk, loaded only when a licence is shown or carried.
const LICENCE_TEXTS: Readonly<Record<FontLicenceId, () => Promise<{ default: string }>>> = {
  "OFL-1.1": () => import("./licences/OFL-1.1.txt?raw"),
  "Apache-2.0": () => import("./licences/Apache-2.0.txt?raw"),
  "UFL-1.0": () => import("./licences/UFL-1.0.txt?raw"),
};

export function isFontLicenceId(id: unknown): id is FontLicenceId {
  return typeof id === "string" && Object.prototype.hasOwnProperty.call(LICENCE_NAMES, id);
}

/** The licence's full name; nothing for an id that is not one of the embeddable licences. */
export function licenceName(id: string): string | undefined {
  return isFontLicenceId(id) ? LICENCE_NAMES[id] : undefined;
}

const texts = new Map<FontLicenceId, Promise<string>>();

/** The licence's full text, loaded once; nothing for an unknown id. A failed load is tried again next time. */
export function licenceText(id: string): Promise<string | undefined> {
  if (!isFontLicenceId(id)) return Promise.resolve(undefined);
  let text = texts.get(id);
  if (!text) {
    text = LICENCE_TEXTS[id]().then((module) => module.default);
    texts.set(id, text);
    text.catch(() => texts.delete(id));
  }
  return text;
}

/**
 * A font as far as embedding goes: bitmap alphabets, the program's own fonts
 * and catalogue fonts are free to travel; a font file the user added carries
 * its licence and its embedding permission; installed system fonts belong to
 * the computer.
 */
export type EmbeddingFont =
  | { readonly kind: "alphabet" | "program" | "catalogue" | "system" }
  | { readonly kind: "user"; readonly licence?: { readonly id?: string }; readonly embedding?: string };

/** Whether the font may be stored inside a chart file. */
export function fontEmbeddable(font: EmbeddingFont): boolean {
  switch (font.kind) {
    case "alphabet":
    case "program":
    case "catalogue":
      return true;
    case "user":
      return isFontLicenceId(font.licence?.id) && font.embedding === "installable";
    case "system":
      return false;
    default:
      return assertNever(font, "font kind");
  }
}
