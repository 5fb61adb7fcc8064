/** The licences under which a font may travel. */
export type FontLicenceId = "OFL-1.1" | "Apache-2.0" | "UFL-1.0";

/** A font's licence facts, sanitised: every text cleaned of NUL, trimmed, cut to its limit; empty texts left out. */
export interface FontLicenceRecord {
  readonly copyright?: string;
  readonly description?: string;
  readonly url?: string;
  readonly id?: FontLicenceId;
  /** The full licence text, kept only with a recognised `id`. */
  readonly text?: string;
}

const LIMITS = { copyright: 2000, description: 8000, url: 500, text: 65536 } as const;
const LICENCE_IDS: readonly string[] = ["OFL-1.1", "Apache-2.0", "UFL-1.0"];

const clean = (v: unknown, max: number): string | undefined => {
  if (typeof v !== "string") return undefined;
  const text = v.replace(/\0/g, "").trim().slice(0, max);
  return text === "" ? undefined : text;
};

/** An http or https address without white space, angle brackets or double quotes. */
const cleanUrl = (v: unknown): string | undefined => {
  const url = clean(v, LIMITS.url);
  return url && /^https?:\/\/[^\s<>"]+$/i.test(url) ? url : undefined;
};

/** The sanitised record, or undefined when nothing is left of it. */
export function sanitizeLicence(value: unknown): FontLicenceRecord | undefined {
  if (!value || typeof value !== "object" || Array.isArray(value)) return undefined;
  const v = value as Record<string, unknown>;
  const id = typeof v.id === "string" && LICENCE_IDS.includes(v.id) ? (v.id as FontLicenceId) : undefined;
  const record: Record<string, string> = {};
  const put = (key: string, text: string | undefined) => {
    if (text !== undefined) record[key] = text;
  };
  put("copyright", clean(v.copyright, LIMITS.copyright));
  put("description", clean(v.description, LIMITS.description));
  put("url", cleanUrl(v.url));
  put("id", id);
  if (id) put("text", clean(v.text, LIMITS.text));
  return Object.keys(record).length === 0 ? undefined : (record as FontLicenceRecord);
}

// "not" followed within 60 characters, without a full stop, by a licensing word.
const NOT_LICENSED = /\bnot\b[^.]{0,60}?\b(licensed|licenced|under)\b/i;
const REFUSED = /prohibit|no redistribution/i;

const RULES: readonly { id: FontLicenceId; words: RegExp; link: RegExp }[] = [
  {
    id: "OFL-1.1",
    words: /licen[cs]ed under the SIL Open Font Licen[cs]e/i,
    link: /\b(openfontlicense\.org|scripts\.sil\.org\/OFL)/i,
  },
  {
    id: "Apache-2.0",
    words: /licen[cs]ed under the Apache Licen[cs]e/i,
    link: /\bapache\.org\/licenses\/LICENSE-2\.0/i,
  },
  {
    id: "UFL-1.0",
    words: /licen[cs]ed under the Ubuntu Font Licen[cs]e/i,
    link: /\b(font\.ubuntu\.com\/(ufl|licence|license)|ubuntu\.com\/legal\/font-licence)/i,
  },
];

/**
 * The licence id a font's licence description and url name, or undefined.
 * A description that says the font is not licensed, prohibits something or
 * allows no redistribution gives no id whatever the url says.
 */
export function licenceIdOf(description: string | undefined, url: string | undefined): FontLicenceId | undefined {
  const text = description ?? "";
  if (NOT_LICENSED.test(text) || REFUSED.test(text)) return undefined;
  const both = `${text}\n${url ?? ""}`;
  return RULES.find((r) => r.words.test(both) || r.link.test(both))?.id;
}
