/**
 * The native side's names and answer shapes that more than one desktop group
 * relies on. Plugin operations are "<plugin>/<operation>" on the channel;
 * their argument keys are fixed here, once.
 */
import * as z from "zod/mini";

export const CHART_EXTENSION = "marrowlace";
export const PRODUCT_FOLDER = "Marrowlace";

/** Events the native side sends to the page. */
export const EVENTS = {
  openFiles: "open-files",
  subjectProgress: "subject-progress",
  listen: "listen-event",
  closeRequested: "close-requested",
  quitRequested: "quit-requested",
  deepLink: "deep-link-new-url",
  updateDownload: "update-download",
  printFailed: "print-failed",
  printEnded: "print-ended",
} as const;

/** Folders the path resolver knows. */
export type BaseFolder = "appConfig" | "appLocalData" | "home" | "document";

export const chartsFolderInfoSchema = z.object({
  path: z.string(),
  chosen: z.boolean(),
  writable: z.boolean(),
  problem: z.nullable(z.enum(["diskFull", "locationGone", "noPermission", "other"])),
});

export const fileStatusSchema = z.object({
  size: z.number().check(z.nonnegative()),
  mtimeMs: z.nullable(z.number()),
  isFile: z.optional(z.boolean()),
});

export const folderEntriesSchema = z.array(
  z.object({ name: z.string(), isFile: z.boolean(), isDirectory: z.boolean() }),
);

export const textSchema = z.string();
export const textListSchema = z.array(z.string());

/** Paths and file names in headers travel percent-encoded as URI components. */
export function headerText(value: string): string {
  return encodeURIComponent(value);
}

/** POSIX path helpers: the host runs on a case-sensitive POSIX desktop. */
export const posix = {
  join(a: string, b: string): string {
    if (a === "") return b;
    return (a.endsWith("/") ? a.slice(0, -1) : a) + "/" + b;
  },
  basename(path: string): string {
    const trimmed = path.length > 1 && path.endsWith("/") ? path.slice(0, -1) : path;
    return trimmed.slice(trimmed.lastIndexOf("/") + 1);
  },
  dirname(path: string): string {
    const trimmed = path.length > 1 && path.endsWith("/") ? path.slice(0, -1) : path;
    const at = trimmed.lastIndexOf("/");
    if (at < 0) return ".";
    return at === 0 ? "/" : trimmed.slice(0, at);
  },
};
