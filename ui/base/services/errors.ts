import { isCommandRejection, rejectionText } from "./transport";

/**
 * What the interface tells apart about a failed file operation. The native
 * side sends its kind as data; nothing is read from message texts.
 */
export type FileErrorKind =
  | "diskFull"
  | "notFound"
  | "noPermission"
  | "locationGone"
  | "nameTooLong"
  | "notAFile"
  | "other";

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

/** Speech was made but nothing can play it: there is no sound output. */
export class NoSoundOutputError extends Error {
  override readonly name = "NoSoundOutputError";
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

/** Every kind the native file commands and file-system operations send, and what it means here. */
const FILE_KIND_OF_NATIVE: Readonly<Record<string, FileErrorKind>> = {
  diskFull: "diskFull",
  locationGone: "locationGone",
  noPermission: "noPermission",
  nameTooLong: "nameTooLong",
  notAFile: "notAFile",
  other: "other",
  forbidden: "noPermission",
  invalid: "other",
  wrongExtension: "other",
  exists: "other",
  limitReached: "other",
};

/**
 * Turns any rejection of a file operation into a `FileServiceError`; a
 * rejection without a known kind is "other". Reads name a path that is not
 * there "notFound" (`reading`); the file commands' "locationGone" stays.
 */
export function toFileServiceError(rejection: unknown, reading = false): FileServiceError {
  if (rejection instanceof FileServiceError) return rejection;
  const native =
    isCommandRejection(rejection) && Object.hasOwn(FILE_KIND_OF_NATIVE, rejection.kind) ? rejection.kind : null;
  const kind = native === null ? "other" : FILE_KIND_OF_NATIVE[native]!;
  return new FileServiceError(
    reading && kind === "locationGone" ? "notFound" : kind,
    rejectionText(rejection),
    rejection,
  );
}

const MODEL_KINDS: ReadonlySet<string> = new Set(["unavailable", "failed", "cancelled", "invalid"]);

function toModelError<E extends Error>(rejection: unknown, own: new (kind: ModelErrorKind, message: string) => E): E {
  if (rejection instanceof own) return rejection;
  if (isCommandRejection(rejection) && MODEL_KINDS.has(rejection.kind)) {
    return new own(rejection.kind as ModelErrorKind, rejectionText(rejection));
  }
  return new own("failed", rejectionText(rejection).slice(0, 200));
}

/** Turns any rejection of the subject or face commands into a `SubjectFinderError`. */
export function toSubjectFinderError(rejection: unknown): SubjectFinderError {
  return toModelError(rejection, SubjectFinderError);
}

/** Turns any rejection of the AI commands into an `AiToolError`; unknown kinds become "failed", cut to 200 characters. */
export function toAiToolError(rejection: unknown): AiToolError {
  return toModelError(rejection, AiToolError);
}
