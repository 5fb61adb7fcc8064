import { cutFileName } from "../../../base/file-names";
import { fileExtension } from "../../../document/index";

/** Longest chart name in characters (code points). */
export const MAX_CHART_NAME_CHARS = 120;

/**
 * Longest chart name in UTF-8 bytes. A chart's file name is the name, a
 * number a free-name search may add (" " and up to 13 digits) and
 * ".marrowlace"; the native writer puts it inside a temporary name with up to
 * 37 further bytes. 180 keeps all of that within the 255-byte file-name
 * limit of Linux file systems, and within the 240 bytes file commands take.
 */
export const MAX_CHART_NAME_BYTES = 180;

const CONTROL = /[\u0000-\u001f\u007f]/g;
const SEPARATORS = /[\\/:*?"<>|]/g;
const EDGE_DOTS_AND_SPACE = /^[.\s]+|[.\s]+$/g;
const RESERVED = /^(con|prn|aux|nul|com[1-9]|lpt[1-9])$/i;

const tidyEdges = (text: string) => text.trim().replace(EDGE_DOTS_AND_SPACE, "");

/**
 * Turns a title into a name that is safe as a file name on every system:
 * no control characters or separators, single spaces, no dots or spaces at
 * either end, at most 120 characters and 180 UTF-8 bytes, never a reserved
 * device name. An empty result is `fallback`.
 */
export function sanitizeChartName(text: string, fallback: string): string {
  let name = tidyEdges(text.replace(CONTROL, "").replace(SEPARATORS, " ").replace(/\s+/g, " "));
  const points = Array.from(name);
  if (points.length > MAX_CHART_NAME_CHARS) name = points.slice(0, MAX_CHART_NAME_CHARS).join("");
  // A cut can leave a dot or a space at the end again.
  name = tidyEdges(cutFileName(name, MAX_CHART_NAME_BYTES));
  if (name === "") return fallback;
  return RESERVED.test(name) ? `${name} chart` : name;
}

const EXTENSION_SUFFIX = `.${fileExtension}`;

export function withChartExtension(name: string): string {
  return `${name}${EXTENSION_SUFFIX}`;
}

export function hasChartExtension(fileName: string): boolean {
  return fileName.toLowerCase().endsWith(EXTENSION_SUFFIX);
}

/** The name without ".marrowlace" (any case), or else without its last dot-suffix. */
export function stripChartExtension(fileName: string): string {
  if (hasChartExtension(fileName)) return fileName.slice(0, -EXTENSION_SUFFIX.length);
  const dot = fileName.lastIndexOf(".");
  return dot > 0 ? fileName.slice(0, dot) : fileName;
}
