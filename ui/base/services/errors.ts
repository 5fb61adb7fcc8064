import { isCommandRejection, rejectionText } from "./transport";

/** Kinds the interface tests; native file kinds without a mapping pass through (for example "locationGone"). */
export type FileErrorKind = "diskFull" | "notFound" | "noPermission" | "other" | (string & {});

export class FileServiceError extends Error {
  override readonly name = "FileServiceError";
  constructor(
    readonly kind: FileErrorKind,
    message: string,
    override readonly cause?: unknown,
  ) {
    super(message);
  }
}

export class ExportExtensionError extends Error {
  override readonly name = "ExportExtensionError";
  constructor(readonly expected: string) {
    super(`The file name must end in .${expected}`);
  }
}

export class ApiOfflineError extends Error {
  override readonly name = "ApiOfflineError";
  constructor(
    message: string,
    override readonly cause?: unknown,
  ) {
    super(message);
  }
}

export class FontsOfflineError extends Error {
  override readonly name = "FontsOfflineError";
  constructor(message = "offline") {
    super(message);
  }
}

export type ModelErrorKind = "unavailable" | "failed" | "cancelled" | "invalid";

export class SubjectFinderError extends Error {
  override readonly name = "SubjectFinderError";
  constructor(
    readonly kind: ModelErrorKind,
    message: string,
  ) {
    super(message);
  }
}

export class AiToolError extends Error {
  override readonly name = "AiToolError";
  constructor(
    readonly kind: ModelErrorKind,
    message: string,
  ) {
    super(message);
  }
}

/**
 * Storage refuses names that could leave their scope ("badName") and text
 * files that are not UTF-8 ("unreadable"), so a store never takes garbage for
 * its data.
 */
export class StorageError extends Error {
  override readonly name = "StorageError";
  constructor(
    readonly kind: "badName" | "unreadable",
    readonly storeName: string,
    message: string,
  ) {
    super(message);
  }
}

const FILE_KIND_OF_NATIVE: Readonly<Record<string, FileErrorKind>> = {
  forbidden: "noPermission",
  invalid: "other",
  wrongExtension: "other",
  exists: "other",
  limitReached: "other",
};

const DISK_FULL = /os error (112|39|28)\b|no space|disk full/;
const NOT_FOUND = /os error (2|3|15|21|53|67|1167)\b|not found|no such file|cannot find/;
const NO_PERMISSION = /os error (5|13|30|19)\b|access is denied|permission denied|forbidden path|not allowed/;

/** Turns any rejection of a file operation into a `FileServiceError`. */
export function toFileServiceError(rejection: unknown): FileServiceError {
  if (rejection instanceof FileServiceError) return rejection;
  if (isCommandRejection(rejection)) {
    const kind = FILE_KIND_OF_NATIVE[rejection.kind] ?? rejection.kind;
    return new FileServiceError(kind, rejectionText(rejection), rejection);
  }
  const text = rejectionText(rejection);
  const lower = text.toLowerCase();
  const kind = DISK_FULL.test(lower)
    ? "diskFull"
    : NOT_FOUND.test(lower)
      ? "notFound"
      : NO_PERMISSION.test(lower)
        ? "noPermission"
        : "other";
  return new FileServiceError(kind, text, rejection);
}

const MODEL_KINDS: ReadonlySet<string> = new Set(["unavailable", "failed", "cancelled", "invalid"]);

/** Turns any rejection of the subject or face commands into a `SubjectFinderError`. */
export function toSubjectFinderError(rejection: unknown): SubjectFinderError {
  if (rejection instanceof SubjectFinderError) return rejection;
  if (isCommandRejection(rejection) && MODEL_KINDS.has(rejection.kind)) {
    return new SubjectFinderError(rejection.kind as ModelErrorKind, rejectionText(rejection));
  }
  return new SubjectFinderError("failed", rejectionText(rejection).slice(0, 200));
}
