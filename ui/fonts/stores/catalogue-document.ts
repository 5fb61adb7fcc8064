// The signed font catalogue as a document: its payload rules, the check of
// a compact JWS against the service's keys (base/signed), and the choice
// between a fetched and the cached catalogue.
import {
  verifySignedDocument,
  type ServiceKeys,
  type SignedResult,
  type VerifyReason,
  type VerifySignature,
} from "../../base/signed";
import { isDownloadedFamilyId, isDownloadedFileName } from "./downloaded-index";
import type { CatalogueFamily } from "./web-fonts";

/** The most characters of a catalogue document; a longer text is refused before any decoding. */
export const MAX_CATALOGUE_CHARS = 8_388_608;
const MAX_FAMILIES = 10_000;

export interface CataloguePayload {
  readonly v: 1;
  readonly serial: number;
  readonly issuedAt: string;
  readonly source: { readonly repo: "google/fonts"; readonly commit: string };
  readonly blocked: readonly string[];
  readonly families: readonly CatalogueFamily[];
}

export type CatalogueResult = SignedResult<CataloguePayload>;

const isRecord = (v: unknown): v is Record<string, unknown> => !!v && typeof v === "object" && !Array.isArray(v);
const HEX40 = /^[0-9a-f]{40}$/;
const ISO_TIME = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2}(\.\d+)?)?(Z|[+-]\d{2}:\d{2})$/;
const plainText = (v: unknown, min: number, max: number): v is string =>
  typeof v === "string" && v.length >= min && v.length <= max && !/[<>\p{Cc}]/u.test(v);
const isFontFileName = (name: string) => /\.(ttf|otf)$/.test(name);
/** The catalogue's file names: the folder rule without the web-font list's "LICENSE". */
const isFileName = (name: unknown): name is string => isDownloadedFileName(name) && name !== "LICENSE";

/** Every item passes `check`, and there are at most `max` (and at least `min`). */
function listOf<T>(v: unknown, min: number, max: number, check: (item: unknown) => item is T): v is T[] {
  return Array.isArray(v) && v.length >= min && v.length <= max && v.every(check);
}

const textMatching =
  (pattern: RegExp) =>
  (v: unknown): v is string =>
    typeof v === "string" && pattern.test(v);

const isAxis = (v: unknown): boolean =>
  isRecord(v) &&
  typeof v.tag === "string" &&
  /^[A-Za-z]{4}$/.test(v.tag) &&
  Number.isFinite(v.min) &&
  Number.isFinite(v.max);

const isStyle = (v: unknown): boolean =>
  isRecord(v) &&
  (v.style === "normal" || v.style === "italic") &&
  typeof v.weight === "number" &&
  v.weight >= 1 &&
  v.weight <= 1000 &&
  isFileName(v.file);

const isFile = (v: unknown): boolean =>
  isRecord(v) &&
  isFileName(v.name) &&
  typeof v.gitBlobSha1 === "string" &&
  HEX40.test(v.gitBlobSha1) &&
  Number.isInteger(v.bytes) &&
  (v.bytes as number) >= 1 &&
  (v.bytes as number) <= 16_777_216;

/** A family of the payload, or the rule it breaks. */
export function checkCatalogueFamily(v: unknown): CatalogueFamily | string {
  if (!isRecord(v)) return "a family is not an object";
  const ok =
    isDownloadedFamilyId(v.id) &&
    plainText(v.name, 1, 100) &&
    plainText(v.designer, 0, 300) &&
    (v.license === "OFL-1.1" || v.license === "Apache-2.0") &&
    listOf(v.categories, 0, 8, textMatching(/^[A-Z_]{1,32}$/)) &&
    listOf(v.subsets, 0, 200, textMatching(/^[a-z0-9-]{1,40}$/)) &&
    listOf(v.axes, 0, 32, (a): a is unknown => isAxis(a)) &&
    listOf(v.styles, 1, 128, (s): s is unknown => isStyle(s)) &&
    listOf(v.files, 2, 128, (f): f is unknown => isFile(f)) &&
    isFileName(v.licenseFile);
  if (!ok) return "a family breaks the rules";
  const family = v as unknown as CatalogueFamily;
  const names = new Set(family.files.map((f) => f.name));
  if (names.size !== family.files.length) return "duplicate file names";
  if (!names.has(family.licenseFile)) return "license file missing from files";
  for (const style of family.styles) {
    if (!names.has(style.file)) return "style points at a file that is not listed";
    if (!isFontFileName(style.file)) return "a style must point at a font file";
  }
  return family;
}

/** The payload when it keeps every rule; `problem` names the first rule it breaks. */
export function checkCataloguePayload(v: unknown): { payload: CataloguePayload } | { problem: string } {
  if (!isRecord(v) || v.v !== 1) return { problem: "not a catalogue of version 1" };
  if (!Number.isSafeInteger(v.serial) || (v.serial as number) < 1) return { problem: "bad serial" };
  if (typeof v.issuedAt !== "string" || !ISO_TIME.test(v.issuedAt) || Number.isNaN(Date.parse(v.issuedAt))) {
    return { problem: "bad issuedAt" };
  }
  const source = v.source;
  if (
    !isRecord(source) ||
    source.repo !== "google/fonts" ||
    typeof source.commit !== "string" ||
    !HEX40.test(source.commit)
  ) {
    return { problem: "bad source" };
  }
  if (!listOf(v.blocked, 0, MAX_FAMILIES, isDownloadedFamilyId)) return { problem: "bad blocked list" };
  if (!Array.isArray(v.families) || v.families.length > MAX_FAMILIES) return { problem: "bad family list" };
  const families: CatalogueFamily[] = [];
  const ids = new Set<string>();
  for (const item of v.families) {
    const family = checkCatalogueFamily(item);
    if (typeof family === "string") return { problem: family };
    if (ids.has(family.id)) return { problem: "duplicate family ids" };
    ids.add(family.id);
    families.push(family);
  }
  if (v.blocked.some((id) => ids.has(id))) return { problem: "a blocked family is still listed" };
  return {
    payload: {
      v: 1,
      serial: v.serial as number,
      issuedAt: v.issuedAt,
      source: { repo: "google/fonts", commit: source.commit },
      blocked: v.blocked,
      families,
    },
  };
}

const CATALOGUE = {
  typ: "fonts+v1",
  maxChars: MAX_CATALOGUE_CHARS,
  readPayload: (value: unknown) => {
    const checked = checkCataloguePayload(value);
    return "payload" in checked ? checked.payload : undefined;
  },
};

/** One catalogue text against the key table; the first failing step gives the reason. */
export const verifyCatalogue = (
  document: unknown,
  keys: ServiceKeys,
  verify: VerifySignature,
): Promise<CatalogueResult> => verifySignedDocument(document, CATALOGUE, keys, verify);

export interface CatalogueChoice {
  readonly payload: CataloguePayload | null;
  /** The text to keep as the new cache, or null. */
  readonly cacheDocument: string | null;
  /** Why a fetched text was refused ("stale" or a check's reason), or null. */
  readonly rejected: VerifyReason | "stale" | null;
}

/**
 * What to use from the cached and a fetched text: a valid fetched catalogue
 * unless the valid cached one has a larger serial ("stale"), else the cached
 * one when valid, else none.
 */
export async function chooseCatalogue(options: {
  readonly cached: string | null;
  readonly fetched: string | null;
  readonly keys: ServiceKeys;
  readonly verify: VerifySignature;
}): Promise<CatalogueChoice> {
  const { keys, verify } = options;
  const cached = options.cached === null ? null : await verifyCatalogue(options.cached, keys, verify);
  let rejected: CatalogueChoice["rejected"] = null;
  if (options.fetched !== null) {
    const fetched = await verifyCatalogue(options.fetched, keys, verify);
    if (!fetched.ok) rejected = fetched.reason;
    else if (cached?.ok && fetched.payload.serial < cached.payload.serial) rejected = "stale";
    else return { payload: fetched.payload, cacheDocument: options.fetched, rejected: null };
  }
  return { payload: cached?.ok ? cached.payload : null, cacheDocument: null, rejected };
}
