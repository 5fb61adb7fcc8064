/** The chart archive entry that carries a chart's time-lapse journal. */
export const TIMELAPSE_JOURNAL_ENTRY = "timelapse/journal.json";

/** Entries of the program's own that a chart file carries beside its chart, kept as they are but never called unknown. */
const OWN_ENTRIES: ReadonlySet<string> = new Set([TIMELAPSE_JOURNAL_ENTRY]);

export const isOwnEntry = (name: string): boolean => OWN_ENTRIES.has(name);

const FORBIDDEN = /[\\<>:"|?*\u0000-\u001f]/;
const DEVICE = /^(?:con|prn|aux|nul|com[0-9]|lpt[0-9])(?:\..*)?$/i;

/**
 * Whether a name may be taken from or written into a chart file: it cannot
 * climb out of a folder, name a device, or clash on a case-preserving file
 * system's rules, whatever a later tool does with it.
 */
export function isSafeEntryName(name: unknown): name is string {
  if (typeof name !== "string" || name.length < 1 || name.length > 255) return false;
  if (name.startsWith("/") || name.endsWith("/") || FORBIDDEN.test(name)) return false;
  return name
    .split("/")
    .every(
      (segment) =>
        segment !== "" &&
        segment !== "." &&
        segment !== ".." &&
        segment !== "__proto__" &&
        !segment.endsWith(".") &&
        !segment.endsWith(" ") &&
        !DEVICE.test(segment),
    );
}
